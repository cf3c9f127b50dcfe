/*
 * Turns the bytes of a repair bundle into a preview by checking its documents against each other.
 * inspect unpacks the archive and runs the readers in a fixed order, since the later ones lean on
 * what the earlier ones stored: the journal must repeat the manifest's bundle id, and data files
 * may refer only to entries of the journal. A failed check throws at once, so a preview is
 * returned only when all of them hold.
 */
#include "models/projects/repair_bundle_inspector.h"

#include "core/json.h"
#include "core/lists.h"
#include "core/portable_name.h"
#include "core/sha256.h"
#include "core/text.h"
#include "models/projects/repair_bundle_archive.h"

#include <QSet>

namespace dizur {
namespace {

using namespace repair_bundle;

constexpr qsizetype maxItems = 2000;

// True when the value was new, which lets a duplicate test stand inside a larger condition. The
// comma operator turns the insertion into true.
template <class T>
bool insertNew(QSet<T>& seen, const T& value)
{
    return !seen.contains(value) && (seen.insert(value), true);
}

// An empty array passes, since all_of holds when there are no items.
bool isArrayOfTexts(const Json& value)
{
    return value.isArray() && std::ranges::all_of(value.items(), &Json::isString);
}

bool namesFile(const Json& path, const Files& files)
{
    return path.isString() && files.contains(path.asString());
}

// Puts the path in front of a parse error, so that the user sees which file is wrong. Meant for
// the documents whose content unpack keeps; for other files, and for a path not in the map, the
// content is empty.
Json document(const Files& files, const QString& path)
{
    try {
        return Json::parse(files[path].content);
    } catch (const Error& error) {
        throw Error::format(path + u" innehåller ogiltig UTF-8/JSON: "_s + error.text());
    }
}

Json object(const Files& files, const QString& path)
{
    const Json value = document(files, path);
    require(value.isObject(), path + u" måste vara ett JSON-objekt."_s);
    return value;
}

JsonList array(const Files& files, const QString& path)
{
    const Json value = document(files, path);
    require(value.isArray(), path + u" måste vara en JSON-array."_s);
    return value.items();
}

// The limit counts UTF-16 units, and the text is returned as it stands, not trimmed.
QString text(const Json& value, const QString& name, qsizetype maximum)
{
    require(value.isString() && !isBlank(value.asString()) && value.asString().size() <= maximum,
        u"Felaktigt textfält: "_s + name);
    return value.asString();
}

QStringList textList(const Json& value, const QString& name)
{
    const auto isShort = [](const Json& item) { return item.asString().size() <= 2000; };
    // The type test comes first, so isShort only ever sees strings.
    require(isArrayOfTexts(value) && value.size() <= maxItems && std::ranges::all_of(value.items(), isShort),
        u"Felaktig käll-/lucklista: "_s + name);
    return value.texts();
}

void checkFileList(const Json& list, const Files& files)
{
    // The manifest does not count itself: a ZIP of 10 files needs 9 items. As the loop also
    // demands that each path exists and is new, a repeated path cannot make up the number.
    require(list.isArray() && list.size() == files.size() - 1, u"Manifestets filantal avviker från ZIP."_s);
    QSet<QString> listed;
    for (const Json& item : list.items()) {
        const QString path = item["path"].text();
        require(namesFile(item["path"], files) && insertNew(listed, path),
            u"Manifestet har dubbla eller saknade filposter."_s);
        const File file = files[path];
        // Compares with the size and digest measured while unpacking, not with what the ZIP
        // headers claim.
        require(item["size"].isInt() && item["size"] == file.size && item["sha256"] == file.sha256,
            u"Storlek eller SHA-256 avviker för "_s + shownName(path));
    }
    require(std::ranges::all_of(requiredPaths(), [&](const QString& path) { return listed.contains(path); }),
        u"Obligatoriska filer saknas eller ZIP innehåller olistade filer."_s);
}

void readManifest(const Files& files, RepairBundlePreview& preview)
{
    // The size is limited before the JSON is parsed. The file is known to exist, because unpack
    // refuses an archive without it.
    require(files[manifestPath].size <= 250'000, u"manifest.json saknas eller är för stor."_s);
    const Json manifest = object(files, manifestPath);
    // The format is settled first, so that another version is reported as such and not as some
    // missing field.
    require(manifest["format"] == "dizur-reparationsunderlag/1", u"Reparationsformatet stöds inte (kräver /1)."_s);
    preview.bundleId = text(manifest["bundle_id"], u"bundle_id"_s, 160);
    preview.generatedAt = text(manifest["generated_at"], u"generated_at"_s, 80);
    require(manifest["project_hint"].isObject() && manifest["origin"].isObject(),
        u"Projektledtråd eller källuppgift saknas."_s);
    preview.projectHintTitle = text(manifest["project_hint"]["title"], u"project_hint.title"_s, 200);
    preview.originLabel = text(manifest["origin"]["label"], u"origin.label"_s, 300);
    checkFileList(manifest["files"], files);
}

// Checks only the texts that must not be blank. The other fields are taken as they come and judged
// in readEntries; an order that is not an integer becomes 0, which fails the test for 1 or more
// there.
RepairPreviewEntry readEntry(const Json& item)
{
    require(item.isObject(), u"Ogiltig journalpost."_s);
    return {
        .id = text(item["id"], u"entry.id"_s, 160),
        .attachments = item["attachments"].texts(),
        .order = item["order"].isInt() ? item["order"].asInt() : 0,
        .title = text(item["title"], u"entry.title"_s, 300),
        .bodyMd = text(item["body_md"], u"entry.body_md"_s, 250'000),
        .kind = item["kind"].text(),
        .evidenceStatus = item["evidence_status"].text(),
    };
}

QList<RepairPreviewEntry> readEntries(const JsonList& items, const Files& files)
{
    static const QStringList kinds{"note", "measurement", "plan", "component", "diagram", "hypothesis", "decision",
        "action", "safety", "outcome", "source", "raw"};
    static const QStringList evidence{"observed", "reported", "verified", "hypothesis", "proposed", "unknown"};
    // An attachment must lie under media/; a path such as "raw/transcript.md" is refused even
    // though the file exists.
    const auto isMedia = [&](const QString& path) { return path.startsWith(u"media/") && files.contains(path); };

    QList<RepairPreviewEntry> entries;
    QSet<QString> ids;
    QSet<qint64> orders;
    for (const Json& item : items) {
        const RepairPreviewEntry entry = readEntry(item);
        // Ids and orders must be unique, but orders may have gaps: 1, 5, 9 passes and 1, 5, 5 does
        // not.
        require(insertNew(ids, entry.id) && entry.order >= 1 && insertNew(orders, entry.order)
                && kinds.contains(entry.kind) && evidence.contains(entry.evidenceStatus)
                && isArrayOfTexts(item["source_refs"]) && isArrayOfTexts(item["attachments"])
                && std::ranges::all_of(entry.attachments, isMedia),
            u"Ogiltig journalpost eller bilagereferens: "_s + entry.title);
        entries.append(entry);
    }
    sortBy(entries, &RepairPreviewEntry::order);
    return entries;
}

void readJournal(const Files& files, RepairBundlePreview& preview)
{
    const Json journal = object(files, journalPath);
    // Needs the bundleId that readManifest has stored, so the manifest must be read before the
    // journal.
    require(journal["format"] == "dizur-reparationsjournal/1" && journal["bundle_id"] == preview.bundleId,
        u"Journalformat eller paket-ID stämmer inte."_s);
    const Json& coverage = journal["coverage"];
    const JsonList& entries = journal["entries"].items();
    require(coverage["complete"].isBool() && !entries.isEmpty() && entries.size() <= maxItems,
        u"Journal eller täckningsrapport saknas."_s);
    preview.complete = coverage["complete"].isTrue();
    preview.includedSources = textList(coverage["included_sources"], u"included_sources"_s);
    preview.missingSources = textList(coverage["missing_sources"], u"missing_sources"_s);
    // Only this combination is refused. A bundle that is not complete may leave the list of
    // missing sources empty.
    require(
        !preview.complete || preview.missingSources.isEmpty(), u"Paketet är samtidigt komplett och har källluckor."_s);
    preview.notes = coverage["notes"].text();
    preview.entries = readEntries(entries, files);
}

// The caller's set decides the scope: readDataFiles starts a new one for each file, so the same id
// may occur in two data files but not twice in one.
bool hasNewId(const Json& item, QSet<QString>& ids)
{
    return item["id"].isString() && insertNew(ids, item["id"].asString());
}

void readDataFiles(const Files& files, RepairBundlePreview& preview)
{
    // Gathered once for all data files, which is why the journal must have been read by now.
    QSet<QString> entryIds;
    for (const RepairPreviewEntry& entry : preview.entries)
        entryIds.insert(entry.id);
    for (const QString& name : dataNames()) {
        const QString path = dataPath(name);
        const JsonList items = array(files, path);
        require(items.size() <= maxItems, u"För många objekt i "_s + path);
        QSet<QString> ids;
        for (const Json& item : items) {
            const Json& entry = item["entry_id"];
            // An item may stand on its own with a null entry_id, but a reference that is given
            // must match a journal entry.
            require(
                hasNewId(item, ids) && (entry.isNull() || (entry.isString() && entryIds.contains(entry.asString()))),
                u"Felaktigt ID eller journalreferens i "_s + path);
        }
        // An empty array is valid and is counted as 0.
        preview.dataCounts.insert(name, items.size());
    }
}

void checkAssets(const Files& files)
{
    const JsonList items = array(files, assetsPath);
    require(items.size() <= maxItems, u"För många bilagereferenser i assets.json"_s);
    QSet<QString> ids;
    for (const Json& item : items) {
        // namesFile comes before the lookup, so the digest is always that of a file in the bundle.
        // Only the id must be unique; two ids may share one path.
        require(hasNewId(item, ids) && namesFile(item["path"], files)
                && item["sha256"] == files[item["path"].asString()].sha256,
            u"Ogiltigt bilageregister i assets.json"_s);
    }
}

} // namespace

RepairBundlePreview RepairBundleInspector::inspect(const QByteArray& bytes)
{
    const Files files = unpack(bytes);
    RepairBundlePreview preview;
    readManifest(files, preview);
    readJournal(files, preview);
    readDataFiles(files, preview);
    // An optional file that must still be a JSON object. Only the check matters; the value is
    // dropped.
    if (files.contains(originPath))
        object(files, originPath);
    if (files.contains(assetsPath))
        checkAssets(files);
    // The transcript is known to exist, since checkFileList demands every required path. Only its
    // encoding is judged, and the preview does not keep its text.
    require(decodeUtf8(files[transcriptPath].content).has_value(), transcriptPath + u" är inte giltig UTF-8."_s);

    // QMap iterates in key order, which is what leaves `media` sorted by path. The expanded size
    // sums all files, the manifest included.
    for (const auto& [path, file] : files.asKeyValueRange()) {
        preview.expandedBytes += file.size;
        if (path.startsWith(u"media/"))
            preview.media.append({path, file.size});
    }
    preview.fileCount = files.size();
    // The digest of the ZIP as received, unlike those in the manifest, which cover the unpacked
    // files.
    preview.zipSha256 = sha256(bytes);
    return preview;
}

} // namespace dizur
