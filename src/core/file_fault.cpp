#include "core/file_fault.h"

#include <QHash>

namespace dizur {

namespace {

/// The file classes keep only the system's text, in the system's language, so it is matched against the text that
/// the system gives for each known code.
const QHash<QString, detail::KnownFileFault>& knownByText()
{
    static const QHash<QString, detail::KnownFileFault> known = [] {
        QHash<QString, detail::KnownFileFault> byText;
        for (const detail::KnownFileFault& fault : detail::knownFileFaults())
            byText.insert(qt_error_string(fault.code), fault);
        return byText;
    }();
    return known;
}

} // namespace

QString fileFaultCause(const QString& systemText)
{
    const auto found = knownByText().constFind(systemText);
    return found == knownByText().cend() ? systemText : QString::fromUtf16(found->cause);
}

detail::WriteFault detail::writeFaultOf(const QString& systemReason)
{
    const auto found = knownByText().constFind(systemReason);
    return found == knownByText().cend() ? WriteFault::Other : found->write;
}

} // namespace dizur
