#include "models/documents/page_query.h"

#include "core/error.h"
#include "core/text.h"

namespace dizur {
namespace {

using FoldTable = std::array<char16_t, 0x180>;

FoldTable makeFoldTable()
{
    FoldTable table{};
    for (size_t unit = 0; unit < table.size(); ++unit)
        table[unit] = char16_t(unit);
    // Each group is a base letter and the letters that fold to it.
    for (const QString& group : splitWords(u"aàáâãäåāăą eèéêëēėę iìíîïī oòóôõöō uùúûüū yýÿ cçćč nñń")) {
        for (const QChar letter : group)
            table[letter.unicode()] = group.front().unicode();
    }
    return table;
}

bool isCombiningMark(QChar unit)
{
    return unit.unicode() >= 0x300 && unit.unicode() <= 0x36f;
}

/// Lower case without accents. Each unit of the text gives one unit or, if it is a combining mark, none: an offset in
/// the result leads back to the text through textOffset(). QString::toLower() would make "İ" two units.
QString fold(QStringView text)
{
    static const FoldTable table = makeFoldTable();
    QString folded(text.size(), Qt::Uninitialized);
    QChar* const units = folded.data();
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (isCombiningMark(unit))
            continue;
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A letter beyond the first plane lower-cases to another such letter, or stays.
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(unit, text[i + 1]));
            const bool isPair = QChar::requiresSurrogates(lower);
            const QChar low = text[++i];
            units[length++] = isPair ? QChar(QChar::highSurrogate(lower)) : unit;
            units[length++] = isPair ? QChar(QChar::lowSurrogate(lower)) : low;
            continue;
        }
        const char16_t lower = unit.toLower().unicode();
        units[length++] = lower < table.size() ? table[lower] : lower;
    }
    folded.truncate(length);
    return folded;
}

/// Where the unit at `foldedOffset` of fold(text) stands in the text.
qsizetype textOffset(QStringView text, qsizetype foldedOffset)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isCombiningMark(text[i]))
            continue;
        if (kept++ == foldedOffset)
            return i;
    }
    return text.size();
}

/// Whether the character that the unit at `index` is, or is half of, is a letter or a digit.
bool isInWord(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return false;
    if (index > 0 && text[index].isLowSurrogate() && text[index - 1].isHighSurrogate())
        --index;
    if (index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(text[index], text[index + 1]));
    return text[index].isLetterOrNumber();
}

qsizetype indexOfWord(const QString& text, const QString& word)
{
    qsizetype at = text.indexOf(word);
    while (at >= 0 && (isInWord(text, at - 1) || isInWord(text, at + word.size())))
        at = text.indexOf(word, at + 1);
    return at;
}

/// `position` held within the text, and moved out of a surrogate pair.
qsizetype cutPoint(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    return position > 0 && position < text.size() && text[position].isLowSurrogate() ? position - 1 : position;
}

} // namespace

PageQuery::PageQuery(const QString& text)
{
    static const QRegularExpression word = pattern(uR"([\p{L}\p{N}]+)");
    for (const QRegularExpressionMatch& match : word.globalMatch(fold(text)))
        m_words.append(match.captured());
    if (text.toUcs4().size() > 256 || m_words.isEmpty() || m_words.size() > 16)
        throw Error::format(u"Ogiltiga sökord"_s);
}

std::optional<QString> PageQuery::excerptOf(const QString& page) const
{
    const QString folded = fold(page);
    qsizetype first = folded.size();
    for (const QString& word : m_words) {
        const qsizetype at = indexOfWord(folded, word);
        if (at < 0)
            return std::nullopt;
        first = std::min(first, at);
    }
    const qsizetype start = cutPoint(page, textOffset(page, first) - 80);
    const qsizetype end = cutPoint(page, start + 400);
    return (start > 0 ? u"… "_s : QString()) + page.sliced(start, end - start)
        + (end < page.size() ? u" …"_s : QString());
}

} // namespace dizur
