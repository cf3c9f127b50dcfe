/*
 * Checks a kit archive held in memory and gives back its manifest, or throws at the first rule
 * that fails. The tests run from the outside in: the archive's size, its entries by name and size,
 * the manifest's outline and parts, then attachments and build steps. The entry limits are thus
 * tested before an entry is read, and the steps can rely on attachments whose files and checksums
 * have been matched.
 */
#include "models/kits/kit_archive.h"

#include "core/portable_name.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/zip.h"
#include "models/kits/building_kit.h"

#include <QRegularExpression>
#include <QSet>

namespace dizur {
namespace {

constexpr qsizetype maxEntries = 80;
constexpr qint64 maxTotalSize = 45 << 20;
constexpr qint64 maxManifestSize = 250'000;
constexpr qsizetype maxParts = 500;
constexpr qint64 maxPartQuantity = 100'000;
constexpr qsizetype maxSteps = 100;
constexpr qsizetype maxStepText = 2500;
constexpr QStringView manifestName = u"manifest.json";

/// Below assets/, without a way out, and of a kind of file that cannot run.
bool hasSafeAssetForm(const QString& path)
{
    static const QStringList extensions{u".svg"_s, u".png"_s, u".jpg"_s, u".jpeg"_s, u".webp"_s, u".pdf"_s, u".md"_s,
        u".txt"_s, u".csv"_s, u".json"_s, u".kicad_sch"_s, u".kicad_pcb"_s};
    // Windows reads a backslash as a separator and a colon as part of a drive or stream name, so
    // splitting at slashes alone would miss them.
    if (!path.startsWith(u"assets/") || path.size() > 180 || path.contains(u'\\') || path.contains(u':'))
        return false;
    const QStringList segments = path.split(u'/');
    const auto isName = [](const QString& segment) {
        return !segment.isEmpty() && segment != u"." && segment != u"..";
    };
    const QString& name = segments.last();
    const qsizetype point = name.lastIndexOf(u'.');
    // The folder assets and the file name count among the five segments, so at most three folders
    // fit between them. The last point must follow at least one character: "assets/a.PNG" passes,
    // "assets/.png" does not.
    return segments.size() <= 5 && std::ranges::all_of(segments, isName) && point > 0
        && extensions.contains(name.sliced(point).toLower());
}

bool isText(const Json& value, qsizetype maxLength = maxManifestSize)
{
    return value.isString() && !isBlank(value.asString()) && value.asString().size() <= maxLength;
}

bool hasTexts(const Json& object, std::initializer_list<const char*> keys)
{
    return std::ranges::all_of(keys, [&](const char* key) { return object[key].isString(); });
}

void verifyEntries(const QList<ZipEntry>& entries)
{
    require(entries.size() <= maxEntries, u"Arkivet innehåller för många filer."_s);
    qint64 total = 0;
    for (const ZipEntry& entry : entries) {
        // A folder entry is refused too. With this limit tested first, 80 entries add at most 800
        // MiB, so the total cannot overflow before it is tested.
        require(entry.isFile() && entry.size <= maxKitEntrySize,
            u"Arkivet innehåller otillåten filtyp eller filstorlek."_s);
        total += entry.size;
        const bool isAllowed = entry.name == manifestName || hasSafeAssetForm(entry.name);
        require(total <= maxTotalSize && isAllowed && !entry.isDuplicate,
            u"Arkivet har osäkra filnamn, dubbletter eller för stor totalstorlek."_s);
        requirePortablePath(entry.name);
    }
}

Json readManifest(const ZipReader& zip)
{
    const QString refusal = u"manifest.json saknas eller är för stor."_s;
    const ZipEntry* entry = zip.find(manifestName.toString());
    require(entry && entry->size <= maxManifestSize, refusal);
    try {
        return Json::parse(zip.read(*entry));
    } catch (const ZipSizeError&) {
        // A size error while unpacking gets the same refusal as a manifest that is missing or too
        // large.
        throw Error::format(refusal);
    }
}

void verifyOutline(const Json& manifest)
{
    require(manifest["format"] == "dizur-byggprojekt" && manifest["schema_version"] == 1,
        u"Okänt byggprojektformat eller schemaversion."_s);
    require(isText(manifest["id"], 120) && isText(manifest["title"], 200),
        u"Byggprojektet saknar giltigt ID eller namn."_s);
    const bool hasObjects =
        manifest["source"].isObject() && manifest["board"].isObject() && manifest["layout"].isObject();
    const bool hasLists = manifest["nets"].isArray() && manifest["bom"].isArray() && manifest["attachments"].isArray();
    require(hasObjects && hasLists, u"Byggprojektet saknar schema, BOM eller källmetadata."_s);
}

void verifyParts(const JsonList& parts)
{
    require(!parts.isEmpty() && parts.size() <= maxParts, u"Ogiltigt antal komponentrader."_s);
    for (const Json& part : parts) {
        // A quantity that gives no integer becomes 0 and fails the range below, where
        // KitPart::quantity() would read 1.
        const qint64 quantity = part["qty"].optInt().value_or(0);
        require(isText(part["name"]) && quantity >= 1 && quantity <= maxPartQuantity, u"Ogiltig komponentrad i BOM."_s);
    }
}

bool holds(const ZipReader& zip, const KitAttachment& attachment)
{
    const ZipEntry* entry = zip.find(attachment.path());
    if (!entry)
        return false;
    try {
        Sha256 digest;
        // The archive's own CRC is ignored because the SHA-256 from the manifest is the stricter
        // test of the same bytes.
        zip.readInChunks(*entry, [&](QByteArrayView chunk) { digest.add(chunk); }, ZipReader::Crc::Ignore);
        return digest.finish() == attachment.sha256();
    } catch (const ZipSizeError&) {
        return false;
    }
}

void verifyAttachments(const BuildingKit& kit, const ZipReader& zip)
{
    QSet<QString> paths;
    QSet<QString> roles;
    // Unlike objects(), items() keeps entries of the wrong type, so hasTexts can refuse them.
    for (const KitAttachment& attachment : records<KitAttachment>(kit.manifest["attachments"].items())) {
        require(hasTexts(attachment, {"path", "sha256", "role"}), u"Ogiltiga bilagemetadata."_s);
        const QString path = attachment.path();
        require(isSafeAssetPath(path) && !paths.contains(path), u"Ogiltig eller upprepad bilagesökväg."_s);
        require(holds(zip, attachment), u"Bilaga saknas eller har fel kontrollsumma: "_s + path);
        paths.insert(path);
        roles.insert(attachment.role());
    }
    // Each path is distinct and has its entry, and verifyEntries has refused duplicates, so equal
    // counts leave no room for an unlisted file. Three attachments need four entries, the fourth
    // being manifest.json.
    require(zip.entries().size() == paths.size() + 1, u"Arkivet innehåller filer som inte finns i manifestet."_s);
    const QSet<QString> neededOffline{u"schematic"_s, u"assembly"_s, u"layout"_s};
    require(!kit.offlineComplete() || roles.contains(neededOffline),
        u"Ofullständigt offlineunderlag felaktigt märkt komplett."_s);
}

void verifySteps(const BuildingKit& kit)
{
    static const QRegularExpression stepId = pattern(u"^[a-z0-9_-]{1,60}$");
    const Json& steps = kit.manifest["build_steps"];
    require(steps.isNull() || (steps.isArray() && steps.size() <= maxSteps), u"Ogiltig byggguide."_s);
    QSet<QString> ids;
    for (const BuildStep& step : records<BuildStep>(steps.items())) {
        const bool hasNewId = stepId.match(step.id()).hasMatch() && !ids.contains(step.id());
        require(hasTexts(step, {"id", "title", "instruction", "check", "phase"}) && hasNewId,
            u"Byggsteg saknar giltiga fält eller har dubblerat ID."_s);
        ids.insert(step.id());
        // hasTexts has only settled the type; blank and overlong texts are refused here.
        for (const char* key : {"title", "instruction", "check", "phase"})
            require(isText(step[key], maxStepText), u"Byggsteg innehåller ogiltig text."_s);
        // hasAttachment looks in the manifest alone, which suffices because verifyAttachments has
        // already matched each listed path with the archive.
        require(!step.hasDiagram() || (step["diagram"].isString() && kit.hasAttachment(step.diagramPath())),
            u"Byggsteg hänvisar till en saknad ritning."_s);
    }
}

} // namespace

Json verifyKitArchive(const QByteArray& bytes)
{
    require(!bytes.isEmpty() && bytes.size() <= maxKitArchiveSize, u"Byggprojektarkivet är tomt eller över 22 MB."_s);
    const ZipReader zip = ZipReader::fromBytes(bytes);
    verifyEntries(zip.entries());
    // The kit has no id or file name yet and only lends its accessors to the tests below.
    const BuildingKit kit{{}, {}, readManifest(zip)};
    verifyOutline(kit.manifest);
    verifyParts(kit.manifest["bom"].items());
    verifyAttachments(kit, zip);
    verifySteps(kit);
    return kit.manifest;
}

bool isSafeAssetPath(const QString& path)
{
    return hasSafeAssetForm(path) && isPortablePath(path);
}

} // namespace dizur
