#include "core/json.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <unordered_map>

namespace dizur {

/// Builds a Json from the parser's events. The values of all open containers lie on one stack.
class JsonReader {
public:
    Json result() { return std::move(m_stack.front().value); }

    bool null() { return add({}); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(std::int64_t value) { return add(value); }
    bool number_unsigned(std::uint64_t value)
    {
        return value > std::uint64_t(std::numeric_limits<qint64>::max()) ? add(double(value)) : add(value);
    }
    bool number_float(double value, const std::string&) { return add(value); }
    bool string(std::string& value) { return add(decode(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }

    bool start_array(std::size_t) { return open(); }
    bool start_object(std::size_t) { return open(); }

    bool key(std::string& name)
    {
        auto [entry, isNew] = m_keys.try_emplace(name);
        if (isNew)
            entry->second.text = decode(name);
        // A key last seen before this object began cannot be a repeat within it.
        m_open.back().mayRepeat |= entry->second.lastSeen > m_open.back().openedAt;
        entry->second.lastSeen = ++m_keyCount;
        m_key = entry->second.text;
        return true;
    }

    bool end_array()
    {
        JsonList items;
        items.reserve(std::ssize(contents()));
        for (JsonMember& member : contents())
            items.append(std::move(member.value));
        return close(std::move(items));
    }

    bool end_object()
    {
        if (!m_open.back().mayRepeat)
            return close(Json::fromMembers(contents()));
        Json object = Json::object();
        for (auto& [name, value] : contents())
            object.set(name, std::move(value));
        return close(std::move(object));
    }

    bool parse_error(std::size_t position, const std::string&, const std::exception&)
    {
        throw Error::format(u"Ogiltig JSON vid tecken %1."_s.arg(position));
    }

private:
    struct Container {
        size_t first;
        size_t openedAt;
        bool mayRepeat = false;
    };
    struct Key {
        QString text;
        size_t lastSeen = 0;
    };

    static QString decode(const std::string& utf8)
    {
        // fromUtf8() would swallow a byte order mark that begins the text.
        const QString text = QString::fromUtf8(utf8.data(), std::ssize(utf8));
        return utf8.starts_with("\xEF\xBB\xBF") ? QChar(QChar::ByteOrderMark) + text : text;
    }

    std::span<JsonMember> contents() { return std::span(m_stack).subspan(m_open.back().first); }

    bool add(Json value)
    {
        m_stack.push_back({std::move(m_key), std::move(value)});
        return true;
    }

    bool open()
    {
        if (m_open.size() >= 256)
            throw Error::format(u"JSON-texten är för djupt nästlad."_s);
        add({});
        m_open.push_back({m_stack.size(), m_keyCount});
        return true;
    }

    bool close(Json value)
    {
        m_stack.resize(m_open.back().first);
        m_open.pop_back();
        m_stack.back().value = std::move(value);
        return true;
    }

    std::vector<JsonMember> m_stack;
    std::vector<Container> m_open;
    std::unordered_map<std::string, Key> m_keys; // equal keys share one QString
    size_t m_keyCount = 0;
    QString m_key;
};

Json Json::parse(QByteArrayView utf8)
{
    // The parser would take a zero byte for the end of the text.
    if (const qsizetype zero = utf8.indexOf('\0'); zero >= 0)
        throw Error::format(u"Ogiltig JSON vid tecken %1."_s.arg(zero + 1));
    JsonReader reader;
    nlohmann::json::sax_parse(utf8.begin(), utf8.end(), &reader);
    return reader.result();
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
