#include "services/update/powershell.h"

#include "core/files.h"
#include "core/text.h"

namespace dizur {

QString powerShellLiteral(const QString& value)
{
    // PowerShell also ends a literal at a typographic single quote.
    static const QRegularExpression quote = pattern(u"(['\u2018-\u201B])");
    return u'\'' + QString(value).replace(quote, u"\\1\\1"_s) + u'\'';
}

QByteArray powerShellScript(const QString& name, const QHash<QString, QString>& code)
{
    static const QRegularExpression placeholder = pattern(u"__[A-Z]+(?:_[A-Z]+)*__");
    const QString source = QString::fromUtf8(readFile(u":/update/"_s + name));

    // In one pass, so that a value which looks like a placeholder stays as it is.
    QString script;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(source)) {
        Q_ASSERT(code.contains(match.captured()));
        script += source.mid(copied, match.capturedStart() - copied) + code[match.captured()];
        copied = match.capturedEnd();
    }
    script += source.mid(copied);
    return "\xEF\xBB\xBF" + script.toUtf8();
}

} // namespace dizur
