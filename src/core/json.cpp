/*
 * Implements a JSON value as a variant whose arrays and objects sit behind shared pointers, so a
 * copy shares its container with the original. Reads go through items(), members() and find(),
 * which answer an unfitting type or a missing element with an empty container or a shared null, so
 * lookups chain without checks. Changes go through append() and ownObject(), which clone a
 * container that is still shared before touching it. The strict accessors test the type first and
 * throw through failType().
 */
#include "core/json.h"

#include "core/text.h"

#include <QHash>

#include <algorithm>

namespace dizur {
namespace {

// One null for the whole program, so at() and operator[] can return a reference even where there
// is no element to refer to.
const Json& nothing()
{
    static const Json null;
    return null;
}

template <class T, class Variant>
std::optional<T> held(const Variant& variant)
{
    const T* value = std::get_if<T>(&variant);
    return value ? std::optional(*value) : std::nullopt;
}

} // namespace

bool JsonKey::matches(const QString& key) const
{
    // A null literal marks a key that was built from a QString; the other kind leaves m_text
    // unset.
    if (m_literal.isNull())
        return key == m_text;
    return key.size() == m_literal.size() && key == m_literal;
}

struct Json::Object {
    /// Up to this size a scan beats a hash.
    static constexpr size_t scanLimit = 64;

    std::vector<JsonMember> members;
    // Maps a key to its position in `members`. Stays empty up to scanLimit, so small objects pay
    // nothing for it.
    QHash<QString, qsizetype> index;

    qsizetype indexOf(const JsonKey& key) const
    {
        if (members.size() > scanLimit)
            return index.value(key.toString(), -1);
        for (size_t i = 0; i < members.size(); ++i) {
            if (key.matches(members[i].key))
                return qsizetype(i);
        }
        return -1;
    }

    void add(JsonMember member)
    {
        members.push_back(std::move(member));
        updateIndex();
    }

    // The size of the index stands for the number of members already in it, which counts on
    // distinct keys. Adding the 65th member finds an empty index and enters positions 0 to 64; the
    // 66th then enters just position 65.
    void updateIndex()
    {
        for (qsizetype i = index.size(); members.size() > scanLimit && i < std::ssize(members); ++i)
            index.insert(members[i].key, i);
    }
};

Json::Json() = default;
Json::Json(const Json&) = default;
// A moved-from value is null. Moving the alternative and then emptying it costs a third of an exchange, and rows of
// values are moved often.
Json::Json(Json&& other) noexcept : m_value(std::move(other.m_value))
{
    // A moved-from variant keeps its alternative, so without this an array would be left with a
    // null pointer that isArray() accepts and items() dereferences.
    other.m_value.emplace<std::monostate>();
}
Json::~Json() = default;
Json::Json(double value) : m_value(value) {}
Json::Json(QString value) : m_value(std::move(value)) {}
Json::Json(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
Json::Json(JsonList items) : m_value(std::make_shared<JsonList>(std::move(items))) {}

Json& Json::operator=(const Json& other)
{
    // Through a copy, since `other` may live inside this value.
    return *this = Json(other);
}

Json& Json::operator=(Json&& other) noexcept
{
    // Moving a value onto itself must leave it as it is; without the test the next lines would end
    // by emptying it.
    if (this != &other) {
        m_value = std::move(other.m_value);
        other.m_value.emplace<std::monostate>();
    }
    return *this;
}

Json Json::object()
{
    return fromMembers(std::vector<JsonMember>());
}

Json Json::object(std::initializer_list<JsonMember> members)
{
    Json result = object();
    for (const auto& [key, value] : members)
        result.set(key, value);
    return result;
}

Json Json::fromMembers(std::span<JsonMember> members)
{
    auto object = std::make_shared<Object>();
    object->members.assign(std::move_iterator(members.begin()), std::move_iterator(members.end()));
    object->updateIndex();
    Json result;
    result.m_value = std::move(object);
    return result;
}

Json Json::fromMembers(std::vector<JsonMember>&& members)
{
    auto object = std::make_shared<Object>();
    object->members = std::move(members);
    object->updateIndex();
    Json result;
    result.m_value = std::move(object);
    return result;
}

Json Json::array(std::initializer_list<Json> items)
{
    return JsonList(items);
}

bool Json::isNull() const
{
    return std::holds_alternative<std::monostate>(m_value);
}
bool Json::isBool() const
{
    return std::holds_alternative<bool>(m_value);
}
bool Json::isInt() const
{
    return std::holds_alternative<qint64>(m_value);
}
bool Json::isReal() const
{
    return std::holds_alternative<double>(m_value);
}
bool Json::isString() const
{
    return std::holds_alternative<QString>(m_value);
}
bool Json::isArray() const
{
    return std::holds_alternative<ArrayPtr>(m_value);
}
bool Json::isObject() const
{
    return std::holds_alternative<ObjectPtr>(m_value);
}

void Json::failType(QStringView expected) const
{
    // In the order of the variant's alternatives, since index() picks the name. A new alternative
    // needs its name at the same place.
    static constexpr QStringView names[] = {
        u"inget värde", u"ett sanningsvärde", u"ett heltal", u"ett decimaltal", u"en text", u"en lista", u"ett objekt"};
    throw Error::type(u"Oväntat dataformat: väntade %1 men fick %2."_s.arg(expected, names[m_value.index()]));
}

bool Json::asBool() const
{
    if (!isBool())
        failType(u"ett sanningsvärde");
    return std::get<bool>(m_value);
}

qint64 Json::asInt() const
{
    if (!isInt())
        failType(u"ett heltal");
    return std::get<qint64>(m_value);
}

double Json::asNumber() const
{
    if (!isNumber())
        failType(u"ett tal");
    return *optNumber();
}

qint64 Json::asTruncated() const
{
    // An integer must not pass through asNumber(): a double would turn 9007199254740993 into
    // 9007199254740992.
    return isInt() ? asInt() : truncateToInteger(asNumber());
}

const QString& Json::asString() const
{
    if (!isString())
        failType(u"en text");
    return std::get<QString>(m_value);
}

const JsonList& Json::asArray() const
{
    if (!isArray())
        failType(u"en lista");
    return items();
}

const Json& Json::asObject() const
{
    if (!isObject())
        failType(u"ett objekt");
    return *this;
}

const JsonList& Json::asObjects() const
{
    // Called for the throw alone: the first element that is no object ends the loop with a type
    // error.
    for (const Json& item : asArray())
        item.asObject();
    return items();
}

std::optional<bool> Json::optBool() const
{
    return held<bool>(m_value);
}
std::optional<qint64> Json::optInt() const
{
    return held<qint64>(m_value);
}
std::optional<QString> Json::optString() const
{
    return held<QString>(m_value);
}

std::optional<double> Json::optNumber() const
{
    // The integer is widened to double, which is exact up to 2^53 in size and rounded beyond.
    return isInt() ? double(asInt()) : held<double>(m_value);
}

std::optional<qint64> Json::optTruncated() const
{
    return isReal() ? truncateToInteger(asNumber()) : optInt();
}

std::optional<qint64> Json::parsedInt() const
{
    return isString() ? parseInteger(asString()) : optTruncated();
}

std::optional<double> Json::parsedNumber() const
{
    return isString() ? parseNumber(asString()) : optNumber();
}

QString Json::text(const QString& whenNull) const
{
    if (isNull())
        return whenNull;
    if (isString())
        return asString();
    if (isBool())
        return asBool() ? u"true"_s : u"false"_s;
    if (isNumber())
        return isInt() ? intText(asInt()) : realText(asNumber());

    // One of the two loops finds nothing, because items() is empty for an object and members() for
    // an array. A nested null is written as "null", whatever `whenNull` says: {"a": [1, null]}
    // gives {a: [1, null]}. Strings are neither quoted nor escaped, so the result is not JSON.
    QStringList parts;
    for (const Json& item : items())
        parts.append(item.text(u"null"_s));
    for (const auto& [key, value] : members())
        parts.append(key + u": "_s + value.text(u"null"_s));
    return isArray() ? u'[' + parts.join(u", ") + u']' : u'{' + parts.join(u", ") + u'}';
}

QString Json::rowText() const
{
    // The ends are tested first, so that a text with nothing to trim is returned without calling
    // trim().
    const QString plain = text();
    return plain.isEmpty() || (!isBlank(plain.front()) && !isBlank(plain.back())) ? plain : trim(plain);
}

QString Json::shownText() const
{
    return isNumber() && !isInt() ? numberText(asNumber()) : rowText();
}

qsizetype Json::size() const
{
    return isArray() ? items().size() : std::ssize(members());
}

const JsonList& Json::items() const
{
    static const JsonList none;
    return isArray() ? *std::get<ArrayPtr>(m_value) : none;
}

JsonList Json::objects() const
{
    // The copy detaches from this value's list when elements are removed, so the original keeps
    // them.
    JsonList result = items();
    result.removeIf([](const Json& item) { return !item.isObject(); });
    return result;
}

QStringList Json::texts() const
{
    QStringList result;
    for (const Json& item : items())
        result.append(item.text());
    return result;
}

const Json& Json::at(qsizetype index) const
{
    return index >= 0 && index < items().size() ? items()[index] : nothing();
}

void Json::append(Json item)
{
    if (isNull())
        *this = array();
    // Throws for a value that is neither null nor an array, before std::get is reached.
    asArray();
    auto& array = std::get<ArrayPtr>(m_value);
    // Other values may hold the same list, and they must not see the new element. This also covers
    // appending an array to itself: `item` then shares the list, so the list is cloned and does
    // not come to contain itself.
    if (array.use_count() > 1)
        array = std::make_shared<JsonList>(*array);
    array->append(std::move(item));
}

const std::vector<JsonMember>& Json::members() const
{
    static const std::vector<JsonMember> none;
    return isObject() ? std::get<ObjectPtr>(m_value)->members : none;
}

QStringList Json::keys() const
{
    QStringList result;
    for (const JsonMember& member : members())
        result.append(member.key);
    return result;
}

// The pointer leads into the member vector, so it must not be kept across a change of the object.
// A key that holds null is found, which is how has() tells it from an absent one.
const Json* Json::find(const JsonKey& key) const
{
    const qsizetype at = isObject() ? std::get<ObjectPtr>(m_value)->indexOf(key) : -1;
    return at < 0 ? nullptr : &members()[at].value;
}

bool Json::has(const JsonKey& key) const
{
    return find(key);
}

const Json& Json::operator[](const JsonKey& key) const
{
    const Json* value = find(key);
    return value ? *value : nothing();
}

// Every change of an object starts here. Null becomes an empty object, another type throws, and a
// shared object is cloned together with its index, whose positions stay right for the clone.
Json::Object& Json::ownObject()
{
    if (isNull())
        *this = object();
    asObject();
    auto& object = std::get<ObjectPtr>(m_value);
    if (object.use_count() > 1)
        object = std::make_shared<Object>(*object);
    return *object;
}

Json& Json::set(const JsonKey& key, Json value)
{
    // Ownership comes before the search, so that the position and the reference belong to the
    // object that is changed.
    Object& object = ownObject();
    if (const qsizetype at = object.indexOf(key); at >= 0)
        object.members[at].value = std::move(value);
    else
        object.add({key.toString(), std::move(value)});
    return *this;
}

Json& Json::setUnlessNull(const JsonKey& key, Json value)
{
    // A null value does not clear a key that is already there; its old value stays.
    return value.isNull() ? *this : set(key, std::move(value));
}

Json& Json::merge(const Json& other)
{
    // The handle also keeps the source's members alive and unchanged during the loop, as the first
    // set() clones an object that is shared with it. Values are replaced whole; nested objects are
    // not merged.
    const Json source = other; // NOLINT(performance-unnecessary-copy-initialization): `other` may live inside this
    for (const auto& [key, value] : source.members())
        set(key, value);
    return *this;
}

void Json::remove(const JsonKey& key)
{
    // Without this an absent key would give position -1 to erase(), a null would turn into an
    // object, and a shared object would be cloned for nothing.
    if (!has(key))
        return;
    Object& object = ownObject();
    object.members.erase(object.members.begin() + object.indexOf(key));
    // Every member behind the erased one has moved down by one, so the positions are built anew.
    // Going from 65 members to 64 leaves the index empty, and lookups scan again.
    object.index.clear();
    object.updateIndex();
}

Json Json::with(const JsonKey& key, Json value) const
{
    Json copy = *this;
    copy.set(key, std::move(value));
    return copy;
}

Json Json::sorted() const
{
    if (isArray()) {
        JsonList result;
        for (const Json& item : items())
            result.append(item.sorted());
        return result;
    }
    if (!isObject())
        return *this;
    std::vector<JsonMember> result;
    for (const auto& [key, value] : members())
        result.push_back({key, value.sorted()});
    // By UTF-16 code unit and not by language, so "B" comes before "a". Arrays keep their order;
    // only the objects in them are sorted.
    std::ranges::sort(result, std::less(), &JsonMember::key);
    return fromMembers(result);
}

bool Json::operator==(const Json& other) const
{
    // Settles scalars of one type, and containers that share one pointer, without a walk through
    // their content.
    if (m_value == other.m_value)
        return true;
    // Two integers or two reals that get here have already proved unequal, so just a mixed pair
    // such as 5 and 5.0 is compared as doubles.
    if (isNumber() && other.isNumber())
        return isInt() != other.isInt() && asNumber() == other.asNumber();
    if (isArray() && other.isArray())
        return items() == other.items();
    // With equal sizes and distinct keys, finding every member of one side in the other is enough.
    // The pointer test keeps {"a": null} apart from {"b": null}.
    return isObject() && other.isObject() && size() == other.size()
        && std::ranges::all_of(members(), [&](const JsonMember& member) {
               const Json* value = other.find(member.key);
               return value && *value == member.value;
           });
}

} // namespace dizur
