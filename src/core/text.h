#pragma once

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace dizur {

using namespace Qt::StringLiterals;

/// Unicode white space, and the byte order mark.
bool isBlank(QChar character);
bool isBlank(QStringView text);

/// Use these in place of QString::trimmed() and simplified(), which keep the byte order mark.
QString trim(QStringView text);
QString trimEnd(QStringView text);
QString collapseBlanks(QStringView text);
QStringList splitWords(QStringView text);

/// The text for a field of one line: each run of line breaks, tabs and other control characters becomes one blank.
QString singleLine(QStringView text);

/// The trimmed text, or nothing when that is empty.
std::optional<QString> nonBlank(QStringView text);

/// The trimmed text, written as the first of `known` that differs from it only in letter case, so that a name
/// typed again in other letters is not taken for a new one.
QString asWrittenIn(QStringView text, const QStringList& known);

inline QString orElse(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString joinNonEmpty(const QStringList& parts, QStringView separator);

/// Whether the text, with blanks and closing quotes or brackets after it left aside, ends in . ! ? or an ellipsis.
bool endsSentence(QStringView text);

/// The trimmed text with a full stop added unless it already ends its sentence; empty stays empty.
QString sentence(QStringView text);

/// `first` as a sentence, a blank, then `next` as it is: a message made of a prefix and an error text ends each
/// sentence once.
QString joinSentences(QStringView first, QStringView next);

/// At most `length` UTF-16 units; never half a surrogate pair.
QString truncate(const QString& text, qsizetype length);

/// Orders the lower-cased texts by UTF-16 unit.
int compareLowerCase(const QString& left, const QString& right);

/// Nothing when the bytes are not valid UTF-8. A leading byte order mark is dropped.
std::optional<QString> decodeUtf8(QByteArrayView bytes);

/// A regular expression in which `$` is the very end (unless multi-line) and `\s` is what isBlank() accepts.
/// `\b`, `\d` and `\w` are ASCII. Keep it in a static.
QRegularExpression pattern(QStringView source, QRegularExpression::PatternOptions options = {});

/// A random UUID v4 in lower case.
QString newUuid();
bool isCanonicalUuid(const QString& text);

/// 64 lower-case hexadecimal digits.
bool isSha256(QStringView text);

/// The indexes of the texts that contain `wanted`, in ascending order. A long list is searched on several threads at
/// once, so that a key typed into its search field keeps within a frame.
QList<qsizetype> indexesContaining(const QStringList& texts, const QString& wanted);

} // namespace dizur
