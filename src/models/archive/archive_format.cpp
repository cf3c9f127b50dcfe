/*
 * Builds the JSON documents and file paths of a stock export. The add methods gather entries for
 * images and datasheets in ArchiveContents; stockDocument() writes those entries out with the
 * stock, while manifest() and index() give counts and lists of files or parts. Entries therefore
 * have to be added before these documents are built. The export id from ArchiveIdentity ties the
 * documents together.
 */
#include "models/archive/archive_format.h"

#include "core/build_settings.h"
#include "core/lists.h"
#include "core/sha256.h"

namespace dizur {
namespace {

Json fileEntry(const ArchivedFile& file)
{
    return Json::object({{"path", file.path}, {"sha256", file.sha256}, {"bytes", file.bytes}, {"part", file.part}});
}

Json partEntry(const ArchivePart& part)
{
    return Json::object({{"filename", part.filename}, {"sha256", part.sha256}, {"bytes", part.bytes}});
}

// The record goes whole into "metadata", so that none of its members can collide with the path,
// digest and length of the file.
Json storedAs(const ArchivedFile& file, const Json& record)
{
    return Json::object({{"path", file.path}, {"sha256", file.sha256}, {"bytes", file.bytes}, {"metadata", record}});
}

Json datasheetEntry(const Json& lot)
{
    return Json::object({{"lot_id", lot["id"].optTruncated()}, {"component_id", lot["component_id"]}});
}

} // namespace

QString timeDigits(Timestamp time)
{
    // 2025-03-09T14:05:06.789Z becomes 20250309140506789. A time with microseconds gives three
    // digits more, so the length is not fixed.
    QString text = time.toUtc().iso();
    return text.removeIf([](QChar character) { return !character.isDigit(); });
}

// The section belongs in the path because lot ids are unique only within one: lot 7 of two
// sections would otherwise share a folder.
QString archivedImagePath(StockSection section, Id lot, Id image)
{
    return u"bilder/%1/lot_%2/image_%3.jpg"_s.arg(sectionKey(section), intText(lot), intText(image));
}

// sourceRow() puts this path into its rows, so a PDF has to be stored under the same path to be
// found from them.
QString archivedDatasheetPath(Id lot, Id document)
{
    return u"datablad/lot_%1/document_%2.pdf"_s.arg(intText(lot), intText(document));
}

// The digest is taken from the member because `content` has been moved from. This needs `bytes`
// declared before `sha256`, as members are initialised in order of declaration.
Attachment::Attachment(QByteArray content) : bytes(std::move(content)), sha256(dizur::sha256(bytes)) {}

Json StockSnapshot::toJson() const
{
    Json bySection = Json::object();
    for (const auto& [section, lots] : sections)
        bySection.set(sectionKey(section), lots);
    // The privacy flag states the choice and filters nothing here; checkedSnapshot() is what takes
    // the private members out of the lots.
    return Json::object({
        {"locations", locations},
        {"sections", bySection},
        {"ai_values", aiValues},
        {"library_references_v2", libraryReferences},
        {"library_references_omitted_for_privacy", !includePrivate},
    });
}

void ArchiveContents::addImage(StockSection section, const Json& lot, const Json& image, const ArchivedFile& file)
{
    Json entry = Json::object({{"section", sectionKey(section)}, {"lot_id", lot["id"].optTruncated()}});
    if (section == StockSection::Components)
        entry.set("component_id", lot["component_id"]);
    m_images.append(entry.set("image_id", image["id"].optTruncated()).merge(storedAs(file, image)));
}

void ArchiveContents::addLinkedDatasheet(const Json& lot)
{
    // Linked and stored datasheets share one list, told apart by "status". The linked kind also
    // has a counter, which must rise with each such entry.
    m_datasheets.append(datasheetEntry(lot).set("status", "linked_not_stored").set("source_url", lot["datasheet_url"]));
    ++m_linkedOnly;
}

void ArchiveContents::addStoredDatasheet(const Json& lot, const Json& datasheet, const ArchivedFile& file)
{
    Json entry = datasheetEntry(lot).set("document_id", datasheet["id"].optTruncated()).set("status", "stored");
    m_datasheets.append(entry.merge(storedAs(file, datasheet)));
}

Json ArchiveContents::counts() const
{
    Json counts = Json::object();
    for (const StockSection section : stockSections)
        counts.set(sectionKey(section), lotCount(section));
    // Any state but "stored" counts as lacking a PDF. This figure is about approved sources, not
    // about entries from addLinkedDatasheet(), so the two may differ.
    const auto lacksPdf = [](const Json& source) { return source["state"] != "stored"; };
    return counts.merge(Json::object({
        {"images", imageCount()},
        {"stored_pdfs", storedPdfCount()},
        {"linked_only_datasheets", linkedOnlyCount()},
        {"approved_datasheet_sources", m_sources.size()},
        {"approved_sources_without_pdf", std::ranges::count_if(m_sources, lacksPdf)},
    }));
}

Json ArchiveContents::stockDocument(const ArchiveIdentity& identity) const
{
    Json document = Json::object({
        {"format", "dizur-lagerarkiv/1"},
        {"export_id", identity.exportId()},
        {"client_version", build::version},
        {"exported_at_utc", identity.timeText()},
        {"owner_id", identity.ownerId},
        {"source", "authenticated_online_reads"},
        {"privacy", Json::object({{"include_costs_notes_find_references", m_stock.includePrivate}})},
    });
    document.merge(m_stock.toJson());
    return document.merge(Json::object({
        {"images", m_images},
        {"datasheets", m_datasheets},
        {"datasheet_sources_v1", m_sources},
        {"datasheet_sources_omitted_for_privacy", !m_stock.includePrivate},
    }));
}

Json ArchiveContents::manifest(
    const ArchiveIdentity& identity, const QStringList& parts, const QList<ArchivedFile>& files) const
{
    // "complete" and "consistency" are fixed values, not the result of a check made here: call
    // this only once all reading and comparing has succeeded.
    return Json::object({
        {"format", "dizur-lagerarkiv-manifest/2"},
        {"export_id", identity.exportId()},
        {"owner_id", identity.ownerId},
        {"client_version", build::version},
        {"exported_at_utc", identity.timeText()},
        {"complete", true},
        {"consistency", "double-read metadata, images, datasheet lists and approved sources when included"},
        {"read_only", true},
        {"notice", "Exporten kan innehålla privata uppgifter. Detta är inte en importfil."},
        {"counts", counts()},
        {"parts", Json::arrayOf(parts)},
        {"files", mapped(files, fileEntry)},
    });
}

Json ArchiveContents::index(
    const ArchiveIdentity& identity, const QList<ArchivePart>& parts, qint64 totalMediaBytes) const
{
    // Each part is listed with its length and digest, which are known only when the part is
    // finished, so the index comes after the parts. The manifest lists them by name alone.
    return Json::object({
        {"format", "dizur-lagerarkiv-index/2"},
        {"export_id", identity.exportId()},
        {"exported_at_utc", identity.timeText()},
        {"client_version", build::version},
        {"complete", true},
        {"metadata_part", identity.metadataName()},
        {"parts", mapped(parts, partEntry)},
        {"counts", counts()},
        {"total_media_bytes", totalMediaBytes},
        {"notice",
            "Alla ZIP-delar och denna indexfil krävs för fullständig granskning. Kontrollera SHA-256. "
            "Detta är skrivskyddad export, inte import."},
    });
}

Json partManifest(const ArchiveIdentity& identity, int number, const QList<ArchivedFile>& files)
{
    // `files` is written as given, without a look at the part that each entry names, so the caller
    // passes only those of part `number`.
    return Json::object({
        {"format", "dizur-lagerarkiv-del/2"},
        {"export_id", identity.exportId()},
        {"del", number},
        {"files", mapped(files, fileEntry)},
    });
}

} // namespace dizur
