#pragma once

#include <QList>
#include <QString>

namespace dizur {

/// The system's reason why a file or folder could not be used, in Swedish and in lower case, such as "disken är full"
/// or "filen används av ett annat program". A reason the system gives that is not among the known ones stays as the
/// system wrote it, in the language of the system.
QString fileFaultCause(const QString& systemText);

namespace detail {

/// What the system's reason for a failed write says of the disk.
enum class WriteFault { Other, DiskFull, ReadOnly };
WriteFault writeFaultOf(const QString& systemReason);

/// The reasons that Dizur says in its own words.
enum class FileCause {
    Missing,
    NotAFolder,
    NoRight,
    ReadOnly,
    DiskFull,
    QuotaFull,
    IsAFolder,
    Exists,
    NotEmpty,
    NameTooLong,
    InvalidName,
    TooManyOpen,
    InUse,
    OtherDisk,
    DiskError,
};

/// The system's code, whose text qt_error_string() gives, and the reason that it stands for.
using KnownFileFault = std::pair<int, FileCause>;

/// The codes of this system that Dizur says in its own words.
QList<KnownFileFault> knownFileFaults();

} // namespace detail
} // namespace dizur
