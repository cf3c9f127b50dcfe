/*
 * Decodes the JSON texts stored in a journal row and checks a server's answer against the request.
 * Each call parses its column again, and a text that does not parse reads as null instead of
 * throwing.
 */
#include "models/intake/save_journal_row.h"

#include "models/intake/inventory_save_intent.h"

#include <algorithm>

namespace dizur {
namespace {

Json decoded(const Json& column)
{
    return Json::tryParse(column.text().toUtf8()).value_or(Json());
}

} // namespace

Json SaveJournalRow::payload() const
{
    return decoded(m_json["payload_json"]);
}

bool SaveJournalRow::hasConsistentPayload() const
{
    return payload()["request_id"] == Json(requestId());
}

std::optional<QStringList> SaveJournalRow::imagePaths() const
{
    const Json paths = decoded(m_json["image_paths_json"]);
    // One entry that is no text voids the whole list, so no image is dropped unnoticed.
    if (!paths.isArray() || !std::ranges::all_of(paths.items(), &Json::isString))
        return std::nullopt;
    return paths.texts();
}

Json SaveJournalRow::receipt() const
{
    return decoded(m_json["receipt_json"]);
}

bool SaveJournalRow::acceptsReceipt(const Json& answer) const
{
    // An empty optional is less than 1, so a missing id is refused as well.
    if (answer["id"].optInt() < 1 || answer["component_id"].optInt() < 1)
        return false;
    // A refill of lot 17 must be answered with lot 17. A from-component answer must name the
    // requested component, and a create accepts any positive ids.
    if (operation() == save_operation::adjust)
        return answer["id"].asInt() == targetId();
    return operation() != save_operation::fromComponent || answer["component_id"] == payload()["component_id"];
}

} // namespace dizur
