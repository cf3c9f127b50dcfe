#include "core/file_fault.h"

#include <QHash>

namespace dizur {

QString fileFaultCause(const QString& systemText)
{
    // The file classes keep only the system's text, in the system's language, so it is matched against the text that
    // the system gives for each known code.
    static const QHash<QString, QString> causes = [] {
        QHash<QString, QString> byText;
        for (const detail::KnownFileFault& fault : detail::knownFileFaults())
            byText.insert(qt_error_string(fault.code), QString::fromUtf16(fault.cause));
        return byText;
    }();
    return causes.value(systemText, systemText);
}

} // namespace dizur
