/*
 * Predicates on JSON replies, from single values up to the relations between the fields of a
 * preview. Those for single values test the type before they read, so a wrong type gives false,
 * and the choice of error is left to the caller.
 */
#include "models/review/reply_checks.h"

#include "core/text.h"
#include "models/stock/identity_fields.h"

#include <QSet>

#include <algorithm>

namespace dizur::checks {

bool isId(const Json& value)
{
    return value.isInt() && value.asInt() > 0;
}

bool isCount(const Json& value)
{
    return value.isInt() && value.asInt() >= 0;
}

bool isDigest(const Json& value)
{
    return value.isString() && isSha256(value.asString());
}

bool isEpoch(const Json& value)
{
    return value.isString() && isInventoryEpoch(value.asString());
}

bool isTextOrNull(const Json& value)
{
    return value.isNull() || value.isString();
}

bool hasPrefix(const Json& value, QStringView prefix)
{
    return value.isString() && value.asString().startsWith(prefix);
}

bool isIdList(const Json& value)
{
    QSet<Id> ids;
    for (const Json& item : value.items()) {
        if (isId(item))
            ids.insert(item.asInt());
    }
    // Repeats collapse in the set and items that are no ids are skipped, so either leaves it
    // smaller than the list: [4, 4, 7] gives two ids for three items. An empty array passes.
    return value.isArray() && ids.size() == value.size();
}

bool hasExactly(const Json& object, const QStringList& keys)
{
    // With equal counts and every wanted key present there is no room for another key. This needs
    // a key list without repeats.
    return object.size() == keys.size()
        && std::ranges::all_of(keys, [&](const QString& key) { return object.has(key); });
}

bool agreesOn(const Json& object, const Json& expected, const QStringList& keys)
{
    return std::ranges::all_of(
        keys, [&](const QString& key) { return object.has(key) && object[key] == expected[key]; });
}

bool hasConsistentBlockers(const Json& preview)
{
    const Json& blockers = preview["blockers"];
    const auto isNamed = [](const Json& blocker) { return blocker.isString() && !blocker.asString().isEmpty(); };
    // If eligible gives no boolean, the optional is empty and equals neither true nor false, so
    // the preview fails.
    return blockers.isArray() && std::ranges::all_of(blockers.items(), isNamed)
        && preview["eligible"].optBool() == (blockers.size() == 0);
}

bool isSoleLotOf(const Json& lot, const Json& preview)
{
    return lot.isObject() && lot["id"] == preview["lot_id"] && lot["quantity"] == preview["quantity"]
        && lot["location"] == preview["location"] && lot["component_lot_count"] == 1
        && lot["component_total_quantity"] == preview["quantity"]
        && lot["component_lot_ids"] == Json::array({preview["lot_id"]});
}

} // namespace dizur::checks
