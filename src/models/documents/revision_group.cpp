/*
 * Checks revision groups from the server, for editing and for offline use. forEditing() keeps the
 * answer whole, with its token, while snapshot() builds a reduced copy under stricter rules. Both
 * wrap the JSON in a group and then ask that group through holds(), by bare id or by version.
 * isChangedIn() puts the same questions to the reply after a change.
 */
#include "models/documents/revision_group.h"

#include "core/lists.h"

namespace dizur {
namespace {

constexpr int maxMembers = 100;

Error invalidHistory()
{
    return Error::format(u"Ogiltig revisionshistorik"_s);
}

Json memberSnapshots(const JsonList& items)
{
    Json result = Json::array();
    QSet<Id> seen;
    for (const TechnicalDocument& member : records<TechnicalDocument>(items)) {
        // Members are told apart by id alone, so the same id twice is refused even if the digests
        // differ.
        if (!member.hasValidVersion() || seen.contains(member.id()))
            throw Error::format(u"Ogiltig revisionsidentitet"_s);
        seen.insert(member.id());
        const std::optional<QString> title = snapshotText(member["title"]);
        const std::optional<QString> revision = snapshotText(member["revision"]);
        if (!title || !revision)
            throw Error::format(u"Ogiltiga revisionsuppgifter"_s);
        result.append(
            Json::object({{"id", member.id()}, {"sha256", member.sha256()}, {"title", title}, {"revision", revision}}));
    }
    return result;
}

} // namespace

RevisionGroup RevisionGroup::forEditing(const Json& answer, Id documentId)
{
    const RevisionGroup group(answer);
    // An empty list passes all_of; it is the holds() tests below that refuse it.
    const bool wellFormed = std::ranges::all_of(answer["items"].items(), &Json::isObject) && group.activeId().isInt()
        && answer["revision_token"].isString();
    if (!wellFormed || !group.holds(documentId) || !group.holds(group.activeId()))
        throw invalidHistory();
    return group;
}

RevisionGroup RevisionGroup::snapshot(const Json& answer, const DocumentVersion& version)
{
    const JsonList& items = answer["items"].items();
    const Json& series = answer["series_id"];
    const Json& generation = answer["generation"];
    const Json& active = answer["active_document_id"];
    // A missing generation is an empty optional, less than 0, and is refused. A missing series is
    // allowed here and judged below.
    if (items.isEmpty() || items.size() > maxMembers || !active.isInt() || generation.optInt() < 0
        || (!series.isNull() && series.optInt() < 1))
        throw invalidHistory();

    const RevisionGroup group(Json::object({{"series_id", series}, {"generation", generation},
        {"active_document_id", active}, {"items", memberSnapshots(items)}}));
    // Without a series id, only a single document at generation 0 is accepted. Two members, or one
    // member at generation 1, need a series.
    const bool standsAlone = items.size() == 1 && generation == 0;
    if (!group.holds(active) || !group.holds(version) || (series.isNull() && !standsAlone))
        throw Error::format(u"Fel revisionsgrupp"_s);
    return group;
}

QList<TechnicalDocument> RevisionGroup::candidatesAmong(const QList<TechnicalDocument>& documents) const
{
    // Membership goes by id, so a document whose id is already in the group is not offered,
    // whatever its digest.
    return filtered(documents,
        [this](const TechnicalDocument& document) { return document.hasMetadataToken() && !holds(document["id"]); });
}

bool RevisionGroup::isChangedIn(const Json& reply, const RevisionChoice& change) const
{
    const RevisionGroup changed(reply);
    // Selecting must make the target active, while adding must leave the active member as it was:
    // if 7 is active and 9 is added, the reply must hold 9 and still name 7. This group must
    // therefore be the one from before the change.
    const Json& expected = change.action == RevisionChoice::Action::Select ? change.target["id"] : activeId();
    return changed.holds(change.target.version()) && changed.activeId() == expected;
}

bool RevisionGroup::holds(const Json& id) const
{
    return std::ranges::any_of(m_json["items"].items(), [&](const Json& member) { return member["id"] == id; });
}

bool RevisionGroup::holds(const DocumentVersion& version) const
{
    return std::ranges::any_of(members(), [&](const TechnicalDocument& member) { return member.is(version); });
}

} // namespace dizur
