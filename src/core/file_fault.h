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

/// One known reason: the system's code, whose text qt_error_string() gives, how Dizur says it, and what it means for
/// a write.
struct KnownFileFault {
    int code;
    const char16_t* cause;
    WriteFault write = WriteFault::Other;
};

/// The reasons this system gives that Dizur says in its own words.
QList<KnownFileFault> knownFileFaults();

} // namespace detail
} // namespace dizur
