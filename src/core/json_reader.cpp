#include "core/json.h"

#include <QStringDecoder>
#include <QThread>

#include <atomic>
#include <charconv>
#include <exception>
#include <numeric>
#include <thread>
#include <unordered_map>

namespace dizur {

namespace {

Error overBudget(qint64 budget)
{
    return Error::format(
        u"JSON-texten skulle ta mer än "_s + QString::number(budget >> 20) + u" MiB i minnet och lästes inte."_s);
}

} // namespace

/// What the readers of one text may build, in bytes, shared by those that read its pieces at once.
struct JsonBudget {
    explicit JsonBudget(qint64 bytes) : total(bytes), left(bytes) {}

    /// False once the bytes would pass what is left.
    bool spend(qint64 bytes) { return left.fetch_sub(bytes, std::memory_order_relaxed) >= bytes; }
    void refund(qint64 bytes) { left.fetch_add(bytes, std::memory_order_relaxed); }

    const qint64 total;
    std::atomic<qint64> left;
};

/// A strict recursive-descent parser. The values of all open containers lie on one stack. What it builds is counted
/// as it is made, in the bytes that it takes: a slot for every element as a list grows, a member for every key and
/// value of an object, and the characters of every text.
class JsonReader {
public:
    JsonReader(QByteArrayView utf8, JsonBudget& budget) : m_text(utf8.data(), size_t(utf8.size())), m_budget(budget) {}

    Json document()
    {
        skip("\xEF\xBB\xBF");
        Json result = value(0);
        skipBlanks();
        if (m_at != m_text.size())
            fail();
        return result;
    }

    /// The items of an array whose brackets lie outside the text: the whole text is `item (, item)*`.
    JsonList items()
    {
        JsonList result;
        do
            append(result, value(1));
        while (skipToken(','));
        skipBlanks();
        if (m_at != m_text.size())
            fail();
        return result;
    }

private:
    struct Key {
        std::string_view spelling;
        QString text;
        size_t lastSeen = 0;
        Key* follower = nullptr;
    };

    [[noreturn]] void fail() const { throw Error::format(u"Ogiltig JSON vid tecken %1."_s.arg(m_at + 1)); }

    /// What a container or a text holds besides its elements or characters: its header and its share of the heap's
    /// own bookkeeping.
    static constexpr qint64 overhead = 64;

    void spend(qint64 bytes)
    {
        if (!m_budget.spend(bytes))
            throw overBudget(m_budget.total);
    }

    /// A list's room, or the stack's, grows by doubling, as QList's own does. The room that it moves to is counted
    /// before it is taken, while the room that it leaves is still held.
    template <class List>
    void grow(List& items, qint64 itemSize)
    {
        const qint64 held = qint64(items.capacity());
        const qint64 grown = std::max<qint64>(4, held * 2);
        spend(grown * itemSize);
        items.reserve(decltype(items.size())(grown));
        m_budget.refund(held * itemSize);
    }

    void append(JsonList& items, Json item)
    {
        if (items.size() == items.capacity())
            grow(items, sizeof(Json));
        items.append(std::move(item));
    }

    /// Zero at the end, which nothing accepts.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    bool skip(char expected) { return peek() == expected && ++m_at; }
    bool skip(std::string_view word) { return m_text.substr(m_at).starts_with(word) && (m_at += word.size()); }

    void skipBlanks()
    {
        while (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')
            ++m_at;
    }

    bool skipToken(char expected)
    {
        skipBlanks();
        return skip(expected);
    }

    void expect(char expected)
    {
        if (!skipToken(expected))
            fail();
    }

    Json value(int depth)
    {
        skipBlanks();
        if (skip('"'))
            return decode(quoted());
        if (peek() == '{' || peek() == '[') {
            if (depth >= 256)
                throw Error::format(u"JSON-texten är för djupt nästlad."_s);
            return m_text[m_at++] == '{' ? object(depth + 1) : array(depth + 1);
        }
        if (skip("null"))
            return {};
        if (skip("true"))
            return true;
        if (skip("false"))
            return false;
        return number();
    }

    Json array(int depth)
    {
        JsonList items;
        spend(overhead);
        if (skipToken(']'))
            return items;
        do
            append(items, value(depth));
        while (skipToken(','));
        expect(']');
        return items;
    }

    Json object(int depth)
    {
        spend(overhead);
        if (skipToken('}'))
            return Json::object();
        const size_t first = m_stack.size();
        const size_t openedAt = m_keyCount;
        bool mayRepeat = false;
        do {
            expect('"');
            Key& key = keyFor(quoted());
            // A key last seen before this object began is no repeat, unless escapes spell it in another way.
            mayRepeat |= m_escaped || std::exchange(key.lastSeen, ++m_keyCount) > openedAt;
            expect(':');
            Json member = value(depth);
            // In the object, and in its index once it is past the size that is scanned; the stack that holds the
            // members until then grows as a list does.
            spend(qint64(sizeof(JsonMember)) + 16);
            if (m_stack.size() == m_stack.capacity())
                grow(m_stack, sizeof(JsonMember));
            m_stack.push_back({key.text, std::move(member)});
        } while (skipToken(','));
        expect('}');

        const std::span members = std::span(m_stack).subspan(first);
        Json result = Json::fromMembers(mayRepeat ? members.first(0) : members);
        for (size_t i = 0; mayRepeat && i < members.size(); ++i)
            result.set(members[i].key, std::move(members[i].value));
        m_stack.resize(first);
        return result;
    }

    /// Rows repeat their keys in order, so the one that followed last time is tried first.
    Key& keyFor(std::string_view spelling)
    {
        Key*& expected = m_lastKey->follower;
        if (!expected || expected->spelling != spelling) {
            const auto [entry, isNew] = m_keys.try_emplace(spelling);
            if (isNew) {
                spend(overhead + sizeof(Key));
                entry->second = {spelling, decode(spelling)};
            }
            expected = &entry->second;
        }
        return *(m_lastKey = expected);
    }

    void digits()
    {
        const size_t from = m_at;
        while (peek() >= '0' && peek() <= '9')
            ++m_at;
        if (m_at == from)
            fail();
    }

    Json number()
    {
        const size_t from = m_at;
        skip('-');
        if (!skip('0'))
            digits();
        const size_t wholeEnd = m_at;
        if (skip('.'))
            digits();
        const size_t mantissaEnd = m_at;
        if (skip('e') || skip('E')) {
            if (!skip('+'))
                skip('-');
            digits();
        }
        const char* const begin = m_text.data() + from;
        const char* const end = m_text.data() + m_at;
        if (qint64 whole = 0; m_at == wholeEnd && std::from_chars(begin, end, whole).ec == std::errc())
            return whole;
        double real = 0;
        const std::string_view mantissa = m_text.substr(from, mantissaEnd - from);
        const std::string_view exponent = m_text.substr(mantissaEnd, m_at - mantissaEnd);
        if (std::from_chars(begin, end, real).ec != std::errc() && !isBelowRange(mantissa, exponent))
            fail();
        return real;
    }

    /// Whether a number out of a double's range lies below it, and so reads as zero, rather than above it.
    static bool isBelowRange(std::string_view mantissa, std::string_view exponent)
    {
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        // The power of ten of the first significant digit is enough: the range ends hundreds of powers from one.
        const qint64 order = qint64(point) - qint64(mantissa.find_first_of("123456789"));
        int power = 0;
        if (!exponent.empty()) {
            exponent.remove_prefix(exponent[1] == '+' ? 2 : 1);
            if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec != std::errc())
                return exponent.starts_with('-');
        }
        return order + power < 0;
    }

    /// The spelling up to the closing quote. Notes what decode() must do with it.
    std::string_view quoted()
    {
        const size_t from = m_at;
        unsigned char seen = 0;
        m_escaped = false;
        for (unsigned char byte; (byte = peek()) != '"'; ++m_at) {
            if (byte < 0x20)
                fail();
            seen |= byte;
            if (byte == '\\') {
                m_escaped = true;
                ++m_at;
            }
        }
        m_ascii = seen < 0x80;
        return m_text.substr(from, m_at++ - from);
    }

    QString decode(std::string_view spelling)
    {
        spend(overhead + 2 * qint64(spelling.size()));
        if (m_ascii && !m_escaped)
            return QString::fromLatin1(spelling.data(), std::ssize(spelling));
        QString text = m_decoder(QByteArrayView(spelling.data(), std::ssize(spelling)));
        if (m_decoder.hasError())
            fail();
        return m_escaped ? unescape(text) : text;
    }

    QString unescape(QStringView spelling) const
    {
        QString text;
        text.reserve(spelling.size());
        for (qsizetype i = 0; i < spelling.size(); ++i) {
            if (spelling[i] != u'\\') {
                text += spelling[i];
            } else if (const qsizetype named = QStringView(u"\"\\/bfnrt").indexOf(spelling[++i]); named >= 0) {
                text += QStringView(u"\"\\/\b\f\n\r\t")[named];
            } else {
                const QByteArray hex = spelling.mid(i + 1, 4).toLatin1();
                unsigned unit = 0;
                if (spelling[i] != u'u' || hex.size() < 4
                    || std::from_chars(hex.begin(), hex.end(), unit, 16).ptr != hex.end())
                    fail();
                text += QChar(unit);
                i += 4;
            }
        }
        return text;
    }

    std::string_view m_text;
    JsonBudget& m_budget;
    size_t m_at = 0;
    std::vector<JsonMember> m_stack;
    std::unordered_map<std::string_view, Key> m_keys; // equal keys share one QString
    Key m_noKey;
    Key* m_lastKey = &m_noKey;
    size_t m_keyCount = 0;
    bool m_ascii = true;
    bool m_escaped = false;
    QStringDecoder m_decoder{
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

namespace {

/// Below this, one thread reads a text sooner than several can start.
constexpr qsizetype parallelSize = 1 << 20;
constexpr int mostPieces = 8;

/// The quote that ends a text begun before `from`, found by a quick search rather than byte by byte: it is the
/// first one after an even number of backslashes. The end of the text when there is none.
size_t closingQuote(std::string_view text, size_t from)
{
    for (size_t quote; (quote = text.find('"', from)) != std::string_view::npos; from = quote + 1) {
        size_t backslashes = 0;
        while (backslashes < quote - from && text[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote;
    }
    return text.size();
}

/// Where the items of a long array at the top of the text lie, cut at commas between items into pieces of about
/// equal length. Nothing when the text is no such array or seems malformed: the reader then finds out for itself.
std::optional<std::vector<std::string_view>> arrayPieces(std::string_view text, int pieces)
{
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at == text.size() || text[at] != '[')
        return std::nullopt;
    std::vector<std::string_view> result;
    const size_t step = text.size() / size_t(pieces);
    size_t pieceStart = ++at;
    size_t depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            at = closingQuote(text, at + 1);
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (c == ']') {
            break;
        } else if (c == ',' && depth == 0 && at - pieceStart >= step) {
            result.push_back(text.substr(pieceStart, at - pieceStart));
            pieceStart = at + 1;
        }
    }
    if (at >= text.size() || result.empty())
        return std::nullopt;
    result.push_back(text.substr(pieceStart, at - pieceStart));
    for (++at; at < text.size(); ++at) {
        if (!isBlank(text[at]))
            return std::nullopt;
    }
    return result;
}

/// A long list from the server is read in pieces on several threads at once. Any fault in a piece leaves the whole
/// text to the one reader, which gives the same value and the same error as ever.
std::optional<Json> parsedInParallel(QByteArrayView utf8, JsonBudget& budget)
{
    const int threads = std::min(QThread::idealThreadCount(), mostPieces);
    if (utf8.size() < parallelSize || threads < 2)
        return std::nullopt;
    const auto pieces = arrayPieces(std::string_view(utf8.data(), size_t(utf8.size())), threads);
    if (!pieces)
        return std::nullopt;
    std::vector<JsonList> lists(pieces->size());
    std::vector<char> failed(pieces->size(), 0);
    const auto read = [&](size_t index) {
        try {
            const std::string_view piece = (*pieces)[index];
            lists[index] = JsonReader(QByteArrayView(piece.data(), std::ssize(piece)), budget).items();
        } catch (...) {
            failed[index] = 1;
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (size_t index = 1; index < pieces->size(); ++index)
            helpers.emplace_back(read, index);
        read(0);
    }
    // The reader gives the same error, and starts with what the pieces spent returned.
    if (std::ranges::find(failed, 1) != failed.end())
        return std::nullopt;
    const qsizetype count = std::accumulate(lists.begin(), lists.end(), qsizetype(0),
        [](qsizetype sum, const JsonList& list) { return sum + list.size(); });
    // The pieces' lists are held until all of their items are in the one.
    if (!budget.spend(count * qint64(sizeof(Json))))
        return std::nullopt;
    JsonList items;
    items.reserve(count);
    for (JsonList& list : lists) {
        for (Json& item : list)
            items.append(std::move(item));
    }
    return Json(std::move(items));
}

} // namespace

Json Json::parse(QByteArrayView utf8)
{
    return parse(utf8, unlimited);
}

namespace {

/// Parsed within the budget, of which `spent` has gone already.
Json parsedWithin(QByteArrayView utf8, qint64 budget, qint64 spent = 0)
{
    try {
        JsonBudget pieces(budget);
        pieces.spend(spent);
        if (std::optional<Json> parallel = parsedInParallel(utf8, pieces))
            return std::move(*parallel);
        JsonBudget whole(budget);
        whole.spend(spent);
        return JsonReader(utf8, whole).document();
    } catch (const std::bad_alloc&) {
        throw Error::current();
    } catch (const std::length_error&) {
        throw Error::current();
    }
}

} // namespace

Json Json::parse(QByteArrayView utf8, qint64 budget)
{
    return parsedWithin(utf8, budget);
}

Json Json::parseLatin1(QByteArrayView latin1, qint64 budget)
{
    const qint64 high = std::ranges::count_if(latin1, [](char byte) { return byte & 0x80; });
    // Text of ASCII alone is its own UTF-8.
    if (high == 0)
        return parse(latin1, budget);
    const qint64 size = latin1.size() + high;
    if (size > budget)
        throw overBudget(budget);
    QByteArray utf8(size, Qt::Uninitialized);
    char* out = utf8.data();
    for (const char byte : latin1) {
        const auto code = uchar(byte);
        if (code < 0x80) {
            *out++ = byte;
            continue;
        }
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    }
    return parsedWithin(utf8, budget, size);
}

std::optional<Json> Json::tryParse(QByteArrayView utf8)
{
    try {
        return parse(utf8);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace dizur
