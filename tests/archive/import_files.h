#pragma once

#include "support/testing.h"

namespace dizur::imports {

inline const char* const batchFormat = "dizur-lager-samlad-batch/1";
inline const char* const libraryFormat = "dizur-lager-bibliotek/2";
inline const char* const correctionFormat = "dizur-lager-korrigering/1";

inline Json source()
{
    return Json::object({{"owner_id", 7}, {"export_id", "export-1"}, {"lager_json_sha256", QString(64, u'a')}});
}

inline Json document(const char* format, const JsonList& items)
{
    return Json::object({{"format", format}, {"source", source()}, {"items", items}});
}

inline Json package(const JsonList& documents)
{
    return Json::object({{"format", "dizur-lager-paket/1"}, {"source", source()}, {"documents", documents}});
}

/// A stock lot that is no more than its identity.
inline Json plainLot(Id id)
{
    return Json::object({{"id", id}, {"component_id", 10'000 + id}, {"name", "Del " + intText(id)}, {"quantity", 1}});
}

/// Proposes these fields for a lot, and an AI value if one is given.
inline Json item(const Json& lot, const Json& proposed, const Json& aiValue = {})
{
    Json result = Json::object({{"lot_id", lot["id"]}, {"component_id", lot["component_id"]},
        {"source_name", lot["name"]}, {"source_part_number", lot["part_number"]}});
    if (proposed.isObject()) {
        Json baseline = Json::object();
        for (const QString& field : proposed.keys())
            baseline.set(field, lot[field]);
        result.set("baseline", baseline).set("proposed", proposed).set("evidence", JsonList());
    }
    return result.setUnlessNull("ai_value", aiValue);
}

inline Json aiValue()
{
    return R"({"kind": "resistance", "number": "4.7", "unit": "kΩ"})"_json;
}

/// A datasheet link for each of the plain lots from `first` on.
inline JsonList linkItems(Id first, int count)
{
    JsonList items;
    for (Id id = first; id < first + count; ++id)
        items.append(item(plainLot(id), Json::object({{"datasheet_url", "https://example.com/" + intText(id)}})));
    return items;
}

} // namespace dizur::imports
