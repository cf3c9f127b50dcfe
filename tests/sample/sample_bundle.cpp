/*
 * Builds a small repair bundle in memory and packs it as a ZIP archive. The constructor fills the
 * manifest, the journal and the other files, which can then be changed one by one. Sizes and
 * hashes are computed only when the full set of files is asked for, so changes made before that
 * are reflected in the manifest's list.
 */
#include "sample/sample_bundle.h"

#include "core/sha256.h"
#include "sample/sample_workshop.h"

namespace dizur {

SampleBundle::SampleBundle()
{
    manifest =
        R"({"format": "dizur-reparationsunderlag/1", "bundle_id": "brum-1", "generated_at": "2025-03-08T10:00:00Z",
        "project_hint": {"title": " förstärkare med BRUM"}, "origin": {"label": "Samtal om nätdelen"}})"_json;
    // The entries stand in the order 2, 1, 5, so their place in the file differs from their
    // "order", which also has a gap.
    journal = R"({"format": "dizur-reparationsjournal/1", "bundle_id": "brum-1",
        "coverage": {"complete": false, "included_sources": ["Samtalet 3–7 mars"],
                     "missing_sources": ["Foto av undersidan"], "notes": "Ett foto gick inte att hämta."},
        "entries": [
        {"id": "rippel", "order": 2, "title": "Rippelmätning", "kind": "measurement", "evidence_status": "observed",
         "attachments": ["media/Kort.PNG"], "source_refs": ["rad 12"], "body_md": "Rippel 1,8 V."},
        {"id": "symptom", "order": 1, "title": "Symptom", "kind": "note", "evidence_status": "reported",
         "attachments": [], "source_refs": [],
         "body_md": "Första kvällen.\n**Användarens originaltext:**\nDet brummar i vänster kanal, även med volymen nere.\n**Assistentens ordagranna utdrag (historik):**\n# Börja i nätdelen\nMät ripplet över **C12** med oscilloskop.\n\nMer än 200 mV tyder på en torr kondensator."},
        {"id": "byte", "order": 5, "title": "Byt C12", "kind": "plan", "evidence_status": "proposed",
         "attachments": [], "source_refs": [], "body_md": "Byt mot 470 µF."}]})"_json;
    // "media/Kort.PNG" must match the attachment path in the journal, case included. The id "m1"
    // occurs in both measurements and components, so it is unique only within its file.
    files = {{"raw/transcript.md", "# Samtal\nDet brummar."}, {"media/Kort.PNG", samplePicture(1)},
        {"media/schema.svg", "<svg/>"},
        {"data/measurements.json", R"([{"id": "m1", "entry_id": "rippel"}, {"id": "m2", "entry_id": null}])"},
        {"data/measurement_plans.json", "[]"}, {"data/components.json", R"([{"id": "m1"}])"},
        {"data/hypotheses.json", "[]"}, {"data/decisions.json", "[]"}, {"data/references.json", "[]"}};
}

void SampleBundle::setInEntry(const char* key, const Json& value)
{
    // This list is a copy, so it has to be set back into the journal after the change. There must
    // be at least one entry.
    JsonList entries = journal["entries"].items();
    entries.first().set(key, value);
    journal.set("entries", entries);
}

void SampleBundle::setInCoverage(const char* key, const Json& value)
{
    journal.set("coverage", journal["coverage"].with(key, value));
}

QMap<QString, QByteArray> SampleBundle::allFiles() const
{
    // A "journal.json" in the files replaces the one made from the journal here.
    QMap<QString, QByteArray> all{{"journal.json", journal.toUtf8()}};
    all.insert(files);
    JsonList list;
    for (const auto& [path, content] : all.asKeyValueRange())
        list.append(Json::object({{"path", path}, {"size", content.size()}, {"sha256", sha256(content)}}));
    // The manifest is added after the list is made, so it does not list itself. The list goes into
    // a copy, which lets the next call compute fresh hashes.
    all.insert("manifest.json", manifest.with("files", manifest["files"].orElse(list)).toUtf8());
    return all;
}

// Packs the map as it stands, without recomputing the manifest. Content changed after allFiles()
// therefore no longer matches its listed hash.
QByteArray SampleBundle::pack(const QMap<QString, QByteArray>& files, ZipWriter::Method method)
{
    ZipWriter writer;
    for (const auto& [path, content] : files.asKeyValueRange())
        writer.addBytes(path, content, method);
    return writer.toBytes();
}

} // namespace dizur
