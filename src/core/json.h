#pragma once

#include "core/error.h"
#include "core/numbers.h"

#include <QList>
#include <QStringList>

#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace dizur {

class Json;
struct JsonMember;
using JsonList = QList<Json>;

/// An object's key: an ASCII literal or a QString.
class JsonKey {
public:
    JsonKey(const char* literal) : m_literal(literal) {}
    JsonKey(QString text) : m_text(std::move(text)) {}

    bool matches(const QString& key) const;
    QString toString() const { return m_literal.isNull() ? m_text : QString(m_literal); }

private:
    QLatin1StringView m_literal;
    QString m_text;
};

/// A JSON value that keeps key order, keeps 5 apart from 5.0 and absent apart from null, and is cheap to copy.
///
///     Json body = Json::object({{"name", name}, {"parent_id", parentId}}); // an empty optional becomes null
///     const Id id = answer["id"].asInt();
///
/// `asX()` throws a type error on any other type; `optX()` gives nothing. Initialise with `=` or `()`, not braces.
class Json {
public:
    Json();
    Json(std::nullptr_t) : Json() {}
    Json(std::nullopt_t) : Json() {}
    template <std::same_as<bool> T>
    Json(T value) : m_value(value)
    {
    }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : m_value(static_cast<qint64>(value))
    {
    }
    Json(double value);
    Json(QString value);
    Json(const char* utf8);
    Json(JsonList items);
    template <class T>
    Json(const std::optional<T>& value) : Json(value ? Json(*value) : Json())
    {
    }

    static Json object(std::initializer_list<JsonMember> members);
    static Json object();
    /// Moves the members out of the span.
    static Json fromMembers(std::span<JsonMember> members);
    /// Takes the members whole, with no member moved.
    static Json fromMembers(std::vector<JsonMember>&& members);
    static Json array(std::initializer_list<Json> items = {});

    /// An array of texts, ids or records.
    template <class Range>
    static Json arrayOf(const Range& range)
    {
        Json result = array();
        for (const auto& item : range)
            result.append(item);
        return result;
    }

    /// Throws a format error for malformed text, invalid UTF-8 and nesting deeper than 256, and an error when memory
    /// runs out.
    static Json parse(QByteArrayView utf8);
    /// The same, and a format error as soon as what it has built takes more than `budget` bytes: a text that is short
    /// enough may still hold a value for every two of its bytes.
    static Json parse(QByteArrayView utf8, qint64 budget);
    static Json parseText(QStringView text, qint64 budget = unlimited) { return parse(text.toUtf8(), budget); }
    /// The same for Latin-1 bytes. Their UTF-8, two bytes for each byte of 0x80 or more, is counted against the budget
    /// before it is made, so that a text that could not be read within it is refused before it is copied.
    static Json parseLatin1(QByteArrayView latin1, qint64 budget = unlimited);
    static std::optional<Json> tryParse(QByteArrayView utf8);

    static constexpr qint64 unlimited = std::numeric_limits<qint64>::max();

    /// Compact when `indent` is 0. Only quotes, backslashes, control characters and lone surrogates are escaped.
    /// Throws a format error for a real that is not finite.
    QByteArray toUtf8(int indent = 0) const;
    QString encode(int indent = 0) const { return QString::fromUtf8(toUtf8(indent)); }

    bool isNull() const;
    bool isBool() const;
    bool isInt() const;
    bool isReal() const;
    bool isNumber() const { return isInt() || isReal(); }
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    bool isTrue() const { return optBool() == true; }
    bool isFalse() const { return optBool() == false; }

    bool asBool() const;
    qint64 asInt() const;
    double asNumber() const;
    /// Any number, rounded towards zero; an integer stays exact, as large ids must. Throws as asNumber() does.
    qint64 asTruncated() const;
    const QString& asString() const;
    const JsonList& asArray() const;
    const Json& asObject() const;
    /// An array whose every element is an object.
    const JsonList& asObjects() const;

    std::optional<bool> optBool() const;
    std::optional<qint64> optInt() const;
    std::optional<double> optNumber() const;
    std::optional<QString> optString() const;
    /// Any number, rounded towards zero.
    std::optional<qint64> optTruncated() const;
    /// A number, or a text that reads as one.
    std::optional<qint64> parsedInt() const;
    std::optional<double> parsedNumber() const;

    /// The plain text form: a string as it is, `5.0`, `true`, `[a, 1]`, `{k: v}`; `whenNull` for null or absent.
    QString text(const QString& whenNull = {}) const;
    /// The plain text form, trimmed.
    QString rowText() const;
    /// As rowText(), with a real number as people read it, without trailing zeros (470.0 gives 470).
    QString shownText() const;

    /// This value, or `fallback` when it is null.
    Json orElse(const Json& fallback) const { return isNull() ? fallback : *this; }

    /// Elements or members; 0 for anything else.
    qsizetype size() const;

    /// The elements; none unless this is an array.
    const JsonList& items() const;
    /// Those elements that are objects.
    JsonList objects() const;
    /// The plain text form of each element.
    QStringList texts() const;
    /// Null when there is no such element.
    const Json& at(qsizetype index) const;
    /// A null value becomes an array first.
    void append(Json item);

    /// The members in order; none unless this is an object.
    const std::vector<JsonMember>& members() const;
    QStringList keys() const;
    bool has(const JsonKey& key) const;
    /// Null when the key is absent or this is no object, so lookups chain.
    const Json& operator[](const JsonKey& key) const;
    /// An existing key keeps its place. A null value becomes an object first.
    Json& set(const JsonKey& key, Json value);
    /// Leaves the key out for a null value.
    Json& setUnlessNull(const JsonKey& key, Json value);
    Json& merge(const Json& other);
    void remove(const JsonKey& key);
    [[nodiscard]] Json with(const JsonKey& key, Json value) const;
    /// The same value with the keys of every object in order.
    [[nodiscard]] Json sorted() const;

    /// By value: 5 equals 5.0, and key order plays no part.
    bool operator==(const Json& other) const;

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

private:
    friend class JsonReader;
    struct Object;
    using ArrayPtr = std::shared_ptr<JsonList>;
    using ObjectPtr = std::shared_ptr<Object>;

    const Json* find(const JsonKey& key) const;
    Object& ownObject();
    [[noreturn]] void failType(QStringView expected) const;

    std::variant<std::monostate, bool, qint64, double, QString, ArrayPtr, ObjectPtr> m_value;
};

struct JsonMember {
    QString key;
    Json value;
};

/// The base of typed views: a record names its keys in accessors, and keeps those that it does not know.
class Record {
public:
    Record() = default;
    explicit Record(Json json) : m_json(std::move(json)) {}

    const Json& json() const { return m_json; }
    operator const Json&() const { return m_json; }
    const Json& operator[](const JsonKey& key) const { return m_json[key]; }
    bool operator==(const Record& other) const = default;

protected:
    Json m_json;
};

/// The answer to a change of the record with this id, named by that id where the answer names none.
template <class T>
T answeredFor(const T& answer, Id id)
{
    return answer["id"].isNull() ? T(answer.json().with("id", id)) : answer;
}

template <class T>
QList<T> records(const JsonList& rows)
{
    QList<T> result;
    result.reserve(rows.size());
    for (const Json& row : rows)
        result.append(T(row));
    return result;
}

} // namespace dizur
