/*
 * Checks a package of import documents as one unit before handing its parts on unchanged.
 * InventoryImportBundle::parse tests the envelope and the export identity, then readPart tests
 * each part and feeds its items to a single ItemRegister shared by all of them. The register
 * refuses repeated items and conflicting identities as they arrive. Its checkWhole runs last,
 * because the limits it tests depend on every part having been read.
 */
#include "models/archive/inventory_import_bundle.h"

#include "core/text.h"
#include "models/stock/stock_section.h"

#include <map>
#include <set>

namespace dizur {
namespace {

// Equal counts plus the presence of each listed key leave no room for an extra member. This holds
// as long as the list itself names no key twice.
bool hasExactly(const Json& object, std::initializer_list<const char*> keys)
{
    return object.size() == qsizetype(keys.size())
        && std::ranges::all_of(keys, [&](const char* key) { return object.has(key); });
}

bool isId(const Json& value)
{
    return value.optInt() > 0;
}

bool isFilledText(const Json& value)
{
    return value.isString() && !isBlank(value.asString());
}

bool isExportIdentity(const Json& source, Id ownerId)
{
    return hasExactly(source, {"owner_id", "export_id", "lager_json_sha256"}) && source["owner_id"].optInt() == ownerId
        && isFilledText(source["export_id"]) && source["export_id"].asString().size() <= 120
        && isSha256(source["lager_json_sha256"].optString().value_or(QString()));
}

/// The items of all parts, which must agree with one another.
class ItemRegister {
public:
    void add(ImportKind kind, const Json& item)
    {
        // keyOf also validates the item, so it must come before anything is registered.
        const Key key = keyOf(kind, item);
        // A lot may occur once for each kind across the whole package. Lot 7 may stand in a
        // combined batch and in a correction, but not in two correction parts.
        require(m_keysByKind.emplace(kind, key).second, u"Dubblerad post i samma deltyp.");

        const Json identity = Json::array({item["component_id"], item["source_name"], item["source_part_number"]});
        // emplace leaves an existing entry alone and returns it. The first sighting is thus
        // compared with itself, and later ones with the first.
        require(m_identities.emplace(key, identity).first->second == identity, u"Motstridiga identiteter.");

        const auto component = item["component_id"].optInt();
        // Items outside the component section have a null component id, as keyOf demands, and take
        // no part in the rename check.
        if (!component)
            return;
        // This counts items, not lots, so two lots of one component make 2, and so does one lot in
        // two kinds of part.
        ++m_itemsByComponent[*component];
        if (kind == ImportKind::Corrections) {
            const Json& proposed = item["proposed"];
            require(proposed.isObject(), u"Korrigering saknar förslag.");
            // The mere presence of either member counts as a rename, whatever value it has.
            if (proposed.has("name") || proposed.has("part_number"))
                m_renamed.insert(*component);
        }
    }

    void checkWhole() const
    {
        // A lot that occurs in several kinds of part counts once towards the limit.
        require(std::ssize(m_identities) <= maxImportItems, u"Max 500 unika lagerposter.");
        // Once renamed, a component no longer has the identity that the other items name it by.
        for (const Id component : m_renamed) {
            // The one permitted item is the correction itself. If lots 7 and 9 share component 3
            // and lot 7 is renamed, the count is 2 and the package is refused. The lookup always
            // succeeds, since add() counts a component before marking it as renamed.
            require(m_itemsByComponent.at(component) == 1,
                u"Namn-/artikeländring överlappar annan del. Korrigera först och exportera på nytt.");
        }
    }

private:
    using Key = std::pair<StockSection, Id>;

    static Key keyOf(ImportKind kind, const Json& item)
    {
        require(item.isObject(), u"Ogiltig lagerpost.");
        const bool isLibrary = kind == ImportKind::Library;
        // Only library items name their section; the other kinds are always about components. A
        // library item in the component section therefore shares its key with the lot of the same
        // id.
        const std::optional section = isLibrary ? sectionFromKey(item["section"].text()) : StockSection::Components;
        const Json& id = item[isLibrary ? "item_id" : "lot_id"];
        const Json& component = item["component_id"];
        const Json& partNumber = item["source_part_number"];
        // The section is tested first because the rest of the condition and the returned key
        // depend on it. A component id is required for components and must be null elsewhere.
        require(section && isId(id) && (section == StockSection::Components ? isId(component) : component.isNull())
                && isFilledText(item["source_name"]) && (partNumber.isNull() || partNumber.isString()),
            u"Ogiltig identitet.");
        return {*section, id.asInt()};
    }

    std::set<std::pair<ImportKind, Key>> m_keysByKind;
    std::map<Key, Json> m_identities;
    std::map<Id, int> m_itemsByComponent;
    std::set<Id> m_renamed;
};

void readPart(const Json& part, const Json& source, ItemRegister& seen)
{
    require(hasExactly(part, {"format", "source", "items"}), u"Fel deldokument.");
    const ImportKind kind = importKindOf(part);
    // A package inside a package is refused, so there is no nesting to follow.
    require(kind != ImportKind::Unknown && kind != ImportKind::Package, u"Okänt delformat.");
    // Equality with the package's source extends the owner and export checks made in parse() to
    // every part.
    require(part["source"] == source, u"Deldokument har annan export.");
    const JsonList& items = part["items"].items();
    const qsizetype limit = kind == ImportKind::Corrections ? 100 : maxImportItems;
    require(!items.isEmpty() && items.size() <= limit, u"Fel antal i deldokument.");
    for (const Json& item : items)
        seen.add(kind, item);
}

} // namespace

ImportKind importKindOf(const Json& document)
{
    const Json& format = document["format"];
    if (format == "dizur-lager-paket/1")
        return ImportKind::Package;
    if (format == "dizur-lager-samlad-batch/1")
        return ImportKind::CombinedBatch;
    if (format == "dizur-lager-bibliotek/2")
        return ImportKind::Library;
    if (format == "dizur-lager-korrigering/1")
        return ImportKind::Corrections;
    return ImportKind::Unknown;
}

InventoryImportBundle InventoryImportBundle::parse(const Json& package, Id ownerId)
{
    // The size is that of the package written out as UTF-8 here, which can differ from the size of
    // the text it was read from.
    require(hasExactly(package, {"format", "source", "documents"}) && importKindOf(package) == ImportKind::Package
            && package.toUtf8().size() <= maxImportFileBytes,
        u"Fel paketformat eller storlek.");
    require(isExportIdentity(package["source"], ownerId), u"Fel exportidentitet.");
    const JsonList& parts = package["documents"].items();
    require(!parts.isEmpty() && parts.size() <= 16, u"Paketet kräver 1–16 deldokument.");

    ItemRegister seen;
    for (const Json& part : parts)
        readPart(part, package["source"], seen);
    seen.checkWhole();
    return InventoryImportBundle(parts);
}

} // namespace dizur
