/*
 * Gives the sample server a library of building kits that can be listed, uploaded and downloaded,
 * and fills it with one ready-made kit. A kit is packed from its manifest and files into a zip
 * archive, and addKit stores such an archive in the table "kits" with its title and its SHA-256.
 * The hash ties the parts together: an upload is compared with it to find duplicates, and a
 * download is looked up by it. The constructor has to parse the manifest before it attaches files,
 * since each attachment is also listed there.
 */
#include "sample/sample_kits.h"

#include "core/sha256.h"
#include "core/zip.h"

namespace dizur {
namespace {

// The attachment list starts out empty and is filled by attach(). The diagrams named in the steps,
// "schema.svg" and "montering.png", match files that the constructor puts under "assets/", so a
// renamed file must be changed in both places.
const char* const blinker = R"({
    "format": "dizur-byggprojekt", "schema_version": 1, "id": "blinkare", "title": "Blinkare med NE555",
    "description": "En astabil vippa som blinkar en lysdiod ungefär en gång i sekunden. Drivs med 9 V.",
    "source": {"author": "Maja Lind"}, "board": {"type": "stripboard"}, "layout": {}, "nets": [],
    "offline_complete": true, "attachments": [],
    "bom": [
        {"ref": "U1", "name": "NE555P", "qty": 10, "notes": "Sätt den gärna i en sockel."},
        {"ref": "R1, R2", "name": "Motstånd 4,7 kohm", "qty": 2},
        {"ref": "D1", "name": "Röd LED 5 mm", "qty": 1},
        {"ref": "BT1", "name": "Batterikontakt 9 V", "qty": 1}],
    "build_steps": [
        {"id": "motstand", "phase": "Montering", "title": "Löd motstånden", "diagram": "schema.svg",
         "instruction": "Böj benen på R1 och R2, sätt dem enligt schemat och löd från undersidan.",
         "check": "Båda motstånden sitter plant mot kortet"},
        {"id": "lysdiod", "phase": "Montering", "title": "Löd lysdioden", "diagram": "montering.png", "critical": true,
         "instruction": "Det långa benet är anoden och ska sitta närmast R2.", "check": "Polariteten är kontrollerad"},
        {"id": "prov", "phase": "Provning", "title": "Anslut batteriet",
         "instruction": "Mät först att matningen inte är kortsluten.", "check": "Lysdioden blinkar"}]})";

ServerAnswer download(SampleWorkshop& workshop, const ServerRequest& request)
{
    // The path carries the archive's hash, not the row's id. With an unknown hash the list is
    // empty, value(0) gives a default Json, and file() is asked for row 0.
    const JsonList found = workshop.table("kits").where("sha256", request.arguments.first());
    return workshop.table("kits").file(found.value(0)["id"].optInt().value_or(0));
}

void addRoutes(SampleWorkshop& workshop)
{
    workshop.on("GET /api/building-kits", [&](const ServerRequest&) { return workshop.table("kits").rows; });
    // The answer is 201 also for an archive that is already stored, because addKit then returns
    // the known row like a new one.
    workshop.on("POST /api/building-kits",
        [&](const ServerRequest& request) { return ServerAnswer(sample::addKit(workshop, request.body), 201); });
    workshop.route("GET /api/building-kits/*/download", download);
}

void addData(SampleWorkshop& workshop)
{
    // Packed once per process, so that each workshop gets the same bytes and thereby the same
    // hash. Packing again here could change both.
    static const QByteArray archive = sample::Kit().archive();
    sample::addKit(workshop, archive);
}

const SampleFeature feature(addRoutes, addData);

} // namespace

sample::Kit::Kit() : manifest(Json::parse(blinker))
{
    static const QByteArray schematic = samplePicture(3);
    static const QByteArray assembly = samplePicture(4);
    attach("assets/schema.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", "schematic");
    attach("assets/schema.png", schematic, "preview");
    attach("assets/montering.png", assembly, "assembly");
    attach("assets/docs/layout.txt", "Rad A: +9 V\nRad H: jord\n", "layout");
}

// The hash is taken from the content at this moment. Editing an entry in files afterwards leaves
// the old hash in the manifest, which is one way to build a kit whose parts disagree.
void sample::Kit::attach(const QString& path, const QByteArray& content, const QString& role)
{
    files.append({path, content});
    Json attachments = manifest["attachments"];
    attachments.append(Json::object({{"path", path}, {"sha256", sha256(content)}, {"role", role}}));
    manifest.set("attachments", attachments);
}

// Packs the manifest and files as they stand at the call, so changes made to either one before it
// end up in the archive.
QByteArray sample::Kit::archive() const
{
    ZipWriter writer;
    writer.addBytes("manifest.json", manifest.toUtf8());
    for (const auto& [path, content] : files)
        writer.addBytes(path, content);
    return writer.toBytes();
}

Json sample::addKit(SampleWorkshop& workshop, const QByteArray& archive)
{
    // The same bytes give the same id, so a second upload returns the first row without unpacking
    // anything. One changed byte makes it another kit, even under the same title.
    const QString id = sha256(archive);
    if (const JsonList known = workshop.table("kits").where("sha256", id); !known.isEmpty())
        return known.first();
    const ZipReader zip = ZipReader::fromBytes(archive);
    const ZipEntry* manifest = zip.find("manifest.json");
    // Thrown before the table is touched, so a refused archive leaves no row behind.
    if (!manifest)
        throw ServerAnswer::error(422, "Arkivet saknar manifest.");
    const Json title = Json::parse(zip.read(*manifest))["title"];
    return workshop.table("kits").addFile(Json::object({{"sha256", id}, {"title", title}}), archive);
}

} // namespace dizur
