#pragma once

#include <QHash>
#include <QString>

namespace dizur {

inline const QString powerShellProgram = QStringLiteral("powershell.exe");

/// `value` as a single-quoted PowerShell literal, out of which no text can break.
QString powerShellLiteral(const QString& value);

/// The embedded script `name` with each __PLACEHOLDER__ replaced by the code given for it, as the bytes of a file that
/// Windows PowerShell reads as UTF-8.
QByteArray powerShellScript(const QString& name, const QHash<QString, QString>& code);

} // namespace dizur
