/*
 * Runs the full archive export and the inventory sync, and turns their outcomes into messages for
 * the user. Each action holds its own busy flag, so it cannot overlap itself, while the two do not
 * block each other. The export asks first, shows a progress message and ends in a dialog; the sync
 * reloads the model and leaves its report in a message that stays up.
 */
#include "screens/stock/stock_transfers.h"

#include "models/stock/inventory_full_archive_result.h"
#include "services/offline/offline_inventory_sync.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/window.h"

#include <QDir>

namespace dizur {

namespace {

/// As long as a timer can run.
constexpr std::chrono::days untilClosed(24);

QString exportReport(const InventoryFullArchiveResult& result)
{
    // Empty entries become blank lines in the joined text, and the part paths are joined
    // beforehand so that each stands on a line of its own.
    const QStringList lines{
        u"Komponenter: "_s + intText(result.components),
        u"Övriga lagerposter: "_s + intText(result.otherItems),
        u"Originalbilder: "_s + intText(result.images),
        u"Sparade PDF:er: "_s + intText(result.storedPdfs),
        u"Endast databladslänk: "_s + intText(result.linkedOnlyDatasheets),
        u"ZIP-delar: "_s + intText(result.partPaths.size()),
        u"Totalt "_s + intText(result.totalPartBytes) + u" byte i ZIP-delar"_s,
        {},
        u"Indexfil: "_s + QDir::toNativeSeparators(result.indexPath),
        {},
        u"Alla delar:"_s,
        QDir::toNativeSeparators(result.partPaths.join(u'\n')),
        {},
        u"Skicka INDEX.json samt samtliga ZIP-delar för fullständig granskning."_s,
    };
    return lines.join(u'\n');
}

QString syncReport(const OfflineInventorySyncResult& result)
{
    // Without a snapshot the figures come from a default result, so the report can still be put
    // together.
    const InventorySyncResult copy = result.snapshot.value_or(InventorySyncResult());
    const QString shortfall = shortfallNote(copy);
    const QString unbooked = unbookedNote(result);
    const bool whole = shortfall.isEmpty() && unbooked.isEmpty();
    const QString figures = (whole ? u"Lager synkat. "_s : u"Lager synkat med fel. "_s)
        + u"%1 poster; %2 bilder hämtade, %3 återanvända. PDF på servern: %4; "
          "PDF hämtade: %5; återanvända: %6; PDF-fel: %7; endast länk: %8. Väntar/granskning: %9. "_s.arg(
              intText(copy.items), intText(copy.imagesDownloaded), intText(copy.imagesReused), intText(copy.serverPdfs),
              intText(copy.pdfsDownloaded), intText(copy.pdfsReused), intText(copy.pdfFailures), intText(copy.linkOnly),
              intText(result.open));
    // The figures' text ends in a blank, which is trimmed so that it does not double the joining
    // one. Empty notes drop out.
    return joinNonEmpty(
        {figures.trimmed(), unbooked, shortfall, setAsideNote(copy), result.error.value_or(QString())}, u" ");
}

void hideMessage(const QString& text)
{
    if (Window* window = Window::current())
        window->hideSnack(text);
}

} // namespace

// Has three outcomes: false and true are the two buttons, and nothing means that no choice was
// made, which ends the export.
Task<std::optional<bool>> StockTransfers::askIncludePrivate()
{
    const QString explanation =
        u"Originalbilder, komponentdata, AI-värden och redan sparade PDF-datablad följer med. Enbart länkade datablad "
        "redovisas som saknade offlinekopior.\n\n"
        "Arkivet delas vid behov upp i ZIP-filer under 400 MiB. Alla delar och INDEX.json behövs. Exporten är "
        "skrivskyddad och ingen data skickas automatiskt till ChatGPT.\n\n"
        "Välj om även inköpskostnader, anteckningar och fyndreferenser ska ingå."_s;
    return choose<bool>(m_stock.page, u"Exportera komplett lagerarkiv (ZIP-delar)"_s,
        {{false, u"Utan privata fält"_s}, {true, u"Med alla fält"_s}}, ChoiceStyle::Buttons, explanation);
}

Task<> StockTransfers::exportFullArchive()
{
    const std::optional<bool> includePrivate = co_await askIncludePrivate();
    // The flag is tested after the dialog, since another export may have begun while it was open.
    // Nothing suspends between this test and the hold, so two exports cannot both pass.
    if (!includePrivate || m_exporting)
        co_return;
    const auto hold = m_exporting.hold();
    const QString progress = u"Skapar komplett lagerarkiv med originalbilder och PDF:er. Låt Dizur vara öppet tills "
                             "slutrapporten visas."_s;
    m_stock.page.showMessage(progress, std::chrono::minutes(20));

    // When the export ends with neither an archive nor an error, both stay empty and no closing
    // dialog is shown.
    std::optional<InventoryFullArchiveResult> saved;
    std::optional<QString> failure;
    try {
        // The callback writes to a local of this coroutine, which stays alive because the export
        // is awaited here.
        const to::ArchiveExport request{*includePrivate, [&saved](const auto& result) { saved = result; }};
        co_await go(m_stock.page, m_stock.model.settings(), request);
    } catch (const ArchiveLeftBehind& error) {
        // Handled ahead of the general case, whose text says that no incomplete file was kept;
        // here the user gets the paths to delete by hand.
        failure = error.text() + u"\n\nExporten kunde inte ta bort allt som den hade skrivit:\n"_s
            + error.leftBehind().join(u'\n') + u"\n\nTa bort det för hand. Lagret ändrades inte."_s;
    } catch (const Error& error) {
        failure = error.text() + u"\n\nIngen ofullständig exportfil behölls. Lagret ändrades inte."_s;
    }
    // Stands after the handlers, so that the progress message goes on success and on a caught
    // failure alike, before the dialog opens.
    hideMessage(progress);
    if (failure)
        co_await inform(m_stock.page, u"ZIP-exporten avbröts"_s, *failure, u"OK"_s);
    else if (saved)
        co_await inform(m_stock.page, u"Komplett lagerarkiv – alla delar sparade"_s, exportReport(*saved));
}

Task<> StockTransfers::syncInventory()
{
    if (m_syncing)
        co_return;
    const auto hold = m_syncing.hold();
    // A copy, so that the whole sync works with one account's settings even across its
    // suspensions.
    const AppSettings settings = m_stock.model.settings();
    // Messages are hidden by their text, which is why the last report is kept as a member.
    hideMessage(m_syncReport);
    try {
        const auto result =
            co_await OfflineInventorySync::sync(settings, ApiService(settings), {.refreshImages = true});
        // Follows the sync, so that the screen shows the stock as the sync left it.
        co_await m_stock.model.load();
        m_syncReport = syncReport(result);
    } catch (const Error& error) {
        m_syncReport = u"Lagersynk misslyckades. Gammal kopia bevaras: "_s + error.text();
    }
    // 24 days are 2,073,600,000 ms, just within a signed 32-bit count of 2,147,483,647; 25 days
    // would exceed it.
    m_stock.page.showMessage(m_syncReport, untilClosed);
}

} // namespace dizur
