#pragma once

#include <QList>
#include <QString>

namespace dizur {

/// The system's reason why a file or folder could not be used, in Swedish and in lower case, such as "disken är full"
/// or "filen används av ett annat program". A reason the system gives that is not among the known ones stays as the
/// system wrote it, in the language of the system.
QString fileFaultCause(const QString& systemText);

namespace detail {

/// One known reason: the system's code, whose text qt_error_string() gives, and how Dizur says it.
struct KnownFileFault {
    int code;
    const char16_t* cause;
};

/// The reasons this system gives that Dizur says in its own words.
QList<KnownFileFault> knownFileFaults();

} // namespace detail
} // namespace dizur
