/*
 * Builds the card that tells how an offline lot's datasheets stood at the last sync, with buttons
 * for the local PDFs and a repair hint when copies are damaged. All of it comes from the data
 * handed in, and nothing is fetched. The damaged paths are cut down to file names once, and each
 * status row looks its document up among them.
 */
#include "screens/stock/lot/lot_offline_documents.h"

#include "core/files.h"
#include "core/lists.h"
#include "models/offline/offline_component_detail_data.h"
#include "models/stock/reference_texts.h"
#include "platform/opener.h"
#include "services/offline/inventory_datasheet_cache.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

struct Status {
    QString text;
    Tone tone = Tone::Inherit;
};

// The order decides: damage to the local copy outranks a verified local copy, which outranks
// whatever the server last said. A document in state "stored" that is also verified locally thus
// shows as verified.
Status statusOf(const DatasheetDetail& document, const QStringList& damagedNames)
{
    // The match relies on local copies being named by their hash: a sha256 of "ab12" is looked for
    // as "ab12.pdf", in the same letter case.
    if (damagedNames.contains(document.sha256() + u".pdf"_s))
        return {u"Den lokala PDF-kopian är skadad och öppnas inte"_s, Tone::Error};
    static const Status underWay{u"Väntar på eller hämtar PDF"_s, Tone::Warning};
    // Built on the first call and then shared by all rows.
    static const QHash<QString, Status> byState{
        {u"stored"_s, {u"Sparad på servern vid senaste kontroll – lokal PDF ej verifierad"_s, Tone::Info}},
        {u"missing_file"_s, {u"PDF saknades på servern"_s, Tone::Error}},
        {u"corrupt_file"_s, {u"PDF var skadad på servern"_s, Tone::Error}},
        {u"unreadable_file"_s, {u"PDF kunde inte läsas på servern"_s, Tone::Error}},
        {u"failed"_s, {u"Hämtning misslyckades"_s, Tone::Error}},
        {u"pending"_s, underWay},
        {u"running"_s, underWay},
        {u"retry_wait"_s, underWay},
        {u"not_queued"_s, {u"Ej kölagd"_s}},
    };
    if (document.isLocallyVerified())
        return {u"Verifierad lokal PDF"_s, Tone::Success};
    // A state missing from the table is shown as it came, in the inherited tone: "paused" would
    // read "Serverstatus: paused".
    return byState.value(document.state(), {u"Serverstatus: "_s + document.state()});
}

View statusRow(const DatasheetDetail& document, const QStringList& damagedNames)
{
    const Status status = statusOf(document, damagedNames);
    // Left empty without a check time, so that joinNonEmpty drops the whole line instead of
    // showing a bare label.
    const QString checked = document.checkedAt().isEmpty() ? QString() : u"Kontrollerad: "_s + document.checkedAt();
    return listRow(datasheetRoleText(document.isPrimary()))
        .dense()
        .leading(icon(document.isLocallyVerified() ? Icon::OfflinePin : Icon::InfoOutline).color(status.tone))
        .below(caption(joinNonEmpty({status.text, document.url(), checked}, u"\n")).size(13).selectable())
        .padding({0, 4});
}

View fileButton(const QString& path)
{
    // The path is copied into the action, which runs long after the reference is gone.
    return outlinedButton(baseName(path), Icon::PictureAsPdf, [path] { Opener::get().openFile(path); });
}

} // namespace

View offlineDocuments(const OfflineComponentDetailData& offline)
{
    // Compared by name alone, so the folder of a damaged copy plays no part. The row builder below
    // keeps its own copy of the list.
    const QStringList damagedNames = mapped(offline.damagedPdfFiles, baseName);
    const View statuses = offline.pdfDetails.isEmpty()
        ? View(text(u"Individuell dokumentstatus saknas – synka PDF-biblioteket online."_s).muted())
        : forEach(offline.pdfDetails,
              [damagedNames](const DatasheetDetail& document) { return statusRow(document, damagedNames); });
    const View files =
        column({divider(), title(u"Verifierade PDF-datablad offline"_s), forEach(offline.pdfFiles, fileButton)});
    const View repair = text(InventoryDatasheetCache::damagedLine(offline.damagedPdfFiles,
                                 u"Välj Uppdatera lagerkopia igen när servern är tillgänglig"_s))
                            .color(Tone::Error)
                            .selectable();
    // The statuses, or the note that they are missing, are always shown; the other two parts
    // depend on their lists being non-empty.
    return titledCard(u"Dokumentstatus vid senaste PDF-synk"_s,
        {statuses, onlyIf(!offline.pdfFiles.isEmpty(), files), onlyIf(!damagedNames.isEmpty(), repair)});
}

} // namespace dizur
