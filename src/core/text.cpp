/*
 * Trims, splits, joins, compares and checks text, with one notion of a blank shared by the
 * trimming, the word splitting and the sentence ends. pattern() carries a similar notion into
 * regular expressions by rewriting their source before it is compiled. The functions keep no state
 * between calls besides constant tables, and only the search through a list may spread over
 * several threads.
 */
#include "core/text.h"

#include "core/task.h"

#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <numeric>

namespace dizur {

bool isBlank(QChar character)
{
    // isSpace() does not count the byte order mark, which is a format character.
    return character.isSpace() || character == QChar::ByteOrderMark;
}

bool isBlank(QStringView text)
{
    return std::ranges::all_of(text, [](QChar character) { return isBlank(character); });
}

QString trim(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    return trimEnd(text);
}

QString trimEnd(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

QStringList splitWords(QStringView text)
{
    QStringList words;
    qsizetype start = 0;
    // Runs one step past the end, so that the last word is closed like the others. In "a  b" the
    // second blank finds i equal to start and adds no empty word.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBlank(text[i]))
            continue;
        if (i > start)
            words.append(text.sliced(start, i - start).toString());
        start = i + 1;
    }
    return words;
}

QString collapseBlanks(QStringView text)
{
    return splitWords(text).join(u' ');
}

QString singleLine(QStringView text)
{
    const auto breaks = [](QChar character) {
        return character.category() == QChar::Other_Control || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator;
    };
    QString line;
    line.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Only the first of a run of breaks gives a blank: "a\r\nb" becomes "a b". A tab is a
        // control character too, so it counts as a break.
        if (!breaks(text[at]))
            line += text[at];
        else if (at == 0 || !breaks(text[at - 1]))
            line += u' ';
    }
    return line;
}

std::optional<QString> nonBlank(QStringView text)
{
    return isBlank(text) ? std::nullopt : std::optional(trim(text));
}

QString asWrittenIn(QStringView text, const QStringList& known)
{
    const QString typed = trim(text);
    const QString wanted = typed.toLower();
    // The first match wins and lends its spelling: "pla" with "PLA" known gives "PLA".
    const auto match = std::ranges::find_if(known, [&](const QString& name) { return name.toLower() == wanted; });
    return match == known.end() ? typed : *match;
}

QString joinNonEmpty(const QStringList& parts, QStringView separator)
{
    QStringList kept = parts;
    // A null string equals an empty one in Qt, so this drops both; a part of blanks alone stays.
    kept.removeAll(QString());
    return kept.join(separator);
}

bool endsSentence(QStringView text)
{
    static const QString closing = u")]}\"'\u00BB\u2019\u201D"_s;
    qsizetype end = text.size();
    // Looks behind closing quotes and brackets, so that a text ending in .") gets no second full
    // stop.
    while (end > 0 && (isBlank(text[end - 1]) || closing.contains(text[end - 1])))
        --end;
    static const QString stops = u".!?\u2026\u203C\u2047\u2048\u2049"_s;
    return end > 0 && stops.contains(text[end - 1]);
}

QString sentence(QStringView text)
{
    QString result = trim(text);
    if (!result.isEmpty() && !endsSentence(result))
        result += u'.';
    return result;
}

QString joinSentences(QStringView first, QStringView next)
{
    const QString head = sentence(first);
    return head.isEmpty() || next.isEmpty() ? head + next.toString() : head + u' ' + next.toString();
}

QString truncate(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // Cutting between the halves of a surrogate pair would leave a lone one, so the cut moves one
    // unit back: a single emoji cut to length 1 gives an empty string.
    return text.left(length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length);
}

int compareLowerCase(const QString& left, const QString& right)
{
    return left.toLower().compare(right.toLower());
}

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error, rather than something kept for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to QString is what runs the decoder, so hasError() means something only after
    // it.
    QString text = decoder(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

QRegularExpression pattern(QStringView source, QRegularExpression::PatternOptions options)
{
    // Without brackets, so that it can go inside a class that is already open: \s becomes [...]
    // outside a class, while [\s,] only gains the contents.
    const QString blanks = uR"(\s\p{Z}\x{FEFF})"_s;
    QString cured;
    bool inClass = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar character = source[i];
        if (character == u'\\' && i + 1 < source.size()) {
            const QChar escaped = source[++i];
            if (escaped == u's')
                cured += inClass ? blanks : u'[' + blanks + u']';
            else if (escaped == u'S' && !inClass)
                cured += u"[^"_s + blanks + u']';
            else
                cured += source.sliced(i - 1, 2);
        } else if (character == u'$' && !inClass && !options.testFlag(QRegularExpression::MultilineOption)) {
            // A plain $ also matches before a final line feed, while \z matches at the very end
            // alone. An escaped \$ never gets here, as the branch above takes it whole.
            cured += uR"(\z)";
        } else {
            inClass = character == u'[' || (inClass && character != u']');
            cured += character;
        }
    }
    QRegularExpression expression(cured, options);
    Q_ASSERT(expression.isValid());
    return expression;
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isCanonicalUuid(const QString& text)
{
    // Since pattern() turns the $ into \z, an otherwise good text with a line feed after it is
    // refused.
    static const auto canonical = pattern(u"^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$");
    return text.contains(canonical);
}

bool isSha256(QStringView text)
{
    return text.size() == 64
        && std::ranges::all_of(text, [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QList<qsizetype> indexesContaining(const QStringList& texts, const QString& wanted)
{
    if (wanted.isEmpty()) {
        QList<qsizetype> every(texts.size());
        std::iota(every.begin(), every.end(), 0);
        return every;
    }
    // Bands are joined in order, so the indexes come out ascending: 40,000 texts make three bands,
    // starting at 0, 16,384 and 32,768. Each call fills a list of its own and only reads what is
    // shared.
    return inBands<qsizetype>(texts.size(), [&](qsizetype first, qsizetype last) {
        QList<qsizetype> found;
        for (qsizetype at = first; at < last; ++at) {
            if (texts[at].contains(wanted))
                found.append(at);
        }
        return found;
    });
}

} // namespace dizur
