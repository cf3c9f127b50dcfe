/*
 * Shows the cached stock copy while the server is out of reach and lets the user act on it. The
 * body has three states, picked from the model: loading, a notice, or a header above two stacked
 * lists that take turns being visible. The views read the model through lambdas, so a reload
 * reaches them without new wiring. Withdrawals and deposits go to the change dialogs together with
 * the model. A sync checks the server, sends the queue, reloads the model, reports, and last asks
 * the opener to go online.
 */
#include "screens/offline/offline_inventory_browser.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "screens/offline/offline_change_dialogs.h"
#include "screens/offline/offline_item_views.h"
#include "screens/offline/offline_queue_panel.h"
#include "services/api/server_reachability.h"
#include "services/offline/inventory_datasheet_cache.h"
#include "services/offline/offline_inventory_sync.h"
#include "widgets/kit/kit.h"
#include "widgets/navigation/destinations.h"
#include "widgets/stock/lot_card.h"
#include "widgets/stock/stock_filters.h"

namespace dizur {
namespace {

/// The header stays in place, but scrolls within itself rather than squeeze the list out of a low window.
class HeaderOverList : public Box {
public:
    HeaderOverList(const View& header, const View& list) : m_header(header.widget()), m_list(list.widget())
    {
        sizing.fillsWidth = sizing.fillsHeight = true;
        add(m_header);
        add(m_list);
    }

protected:
    void arrange(QRect area) override
    {
        // The header gets the height it wants up to 70 percent of the area, and the list takes the
        // rest. In an area 600 high, a header that wants 300 gets 300, while one that wants 500 is
        // held at 420 and leaves 180 for the list.
        const int height = std::min(heightOf(m_header, area.width()), area.height() * 7 / 10);
        place(m_header, {area.topLeft(), QSize(area.width(), height)});
        place(m_list, area.adjusted(0, height, 0, 0));
    }

private:
    QWidget* m_header;
    QWidget* m_list;
};

QString syncedLine(const OfflineInventorySnapshot& snapshot)
{
    // The time is optional, so a copy without one reads "okänt" instead of being dereferenced.
    const auto time = snapshot.syncedAt();
    return u"Senast hämtad: "_s + (time ? time->localMinuteText() : u"okänt"_s)
        + u" · saldon är preliminära tills servern kvitterar ändringar."_s;
}

View datasheetLine(const OfflineStock& stock)
{
    // Yields an empty view when the copy leaves out components or holds no datasheet status, so
    // that no row of zeros is shown for something that was not fetched.
    const Json status = stock.snapshot().pdfStatus();
    if (!stock.sections().contains(StockSection::Components) || status.size() == 0)
        return {};
    const DatasheetTally tally = DatasheetTally::fromJson(status);
    const QString line =
        u"PDF-datablad: %1 på servern, %2 nyhämtade, %3 återanvända, %4 fel, %5 bara webblänk. "
        "PDF-kopior sparas beständigt i appens kontobundna lagring."_s.arg(intText(tally.serverDocuments),
            intText(tally.downloaded), intText(tally.reused), intText(tally.failed), intText(tally.linkOnly));
    return caption(line).color(tally.failed > 0 ? Tone::Error : Tone::OnSurfaceVariant);
}

View downloadNotes(const std::shared_ptr<const OfflineStock>& stock)
{
    const qint64 warnings = stock->snapshot().warningCount();
    return column().gap(2).of({
        datasheetLine(*stock),
        onlyIf(warnings > 0,
            caption(u"Observera: %1 bild-/PDF-hämtningar kunde inte slutföras."_s.arg(warnings)).color(Tone::Error)),
    });
}

View locationRow(const OfflineLocationRow& row)
{
    return listRow(row.path)
        .leading(Icon::Folder)
        .subtitle(u"Typ: %1 · ID: %2"_s.arg(row.location.kind(), row.location["id"].text()));
}

QString syncMessage(const OfflineInventorySyncResult& result)
{
    const QString counts = u"Kvitterade uttag/påfyllningar: %1. Granskning: %2. Försök senare: %3."_s.arg(
        intText(result.acknowledged), intText(result.review), intText(result.failed));
    // The parts are optional and joined with spaces, the blank ones dropped. A result without a
    // snapshot asks the user to check the date of the copy, since the lists may then still show
    // older stock. The error text comes last.
    return joinNonEmpty({counts, unbookedNote(result),
                            result.snapshot ? u"Lagerkopia uppdaterad."_s : u"Kontrollera lagerkopians datum."_s,
                            result.error.value_or(QString())},
        u" ");
}

} // namespace

OfflineInventoryBrowser::OfflineInventoryBrowser(
    AppSettings settings, QString initialKind, Action onRetryOnline, const QString& initialQuery)
    : m_model(std::move(settings), std::move(initialKind), initialQuery), m_onRetryOnline(std::move(onRetryOnline))
{
    // The key holds just the loading flag and whether a notice exists. A notice whose wording
    // changes leaves the key equal, which is why noticeView reads its text through a lambda and
    // not as a fixed string.
    const auto phase = [this] { return std::pair(m_model.isLoading(), m_model.notice().isEmpty()); };
    setBody(rebuildOn(phase, [this]() -> View {
        if (m_model.isLoading())
            return loadingState();
        return m_model.notice().isEmpty() ? make<HeaderOverList>(header(), lists()) : noticeView();
    }));
}

QString OfflineInventoryBrowser::refusal() const
{
    // The second argument is the text to fall back on when there is no particular reason. It is
    // empty here, so callers can test the result with isEmpty; syncQueue passes a real sentence
    // instead.
    return offlineReason(m_model.settings().serverUrl, {});
}

View OfflineInventoryBrowser::noticeView()
{
    // The same test steers the heading and the red line, so a refused connection is not presented
    // as a server that is merely offline.
    const Condition refused = [this] { return !refusal().isEmpty(); };
    return centered(520,
        column()
            .gap(12)
            .alignItems(Qt::AlignHCenter)
            .of({
                icon(Icon::CloudOff).size(56).color(Tone::OnSurfaceVariant),
                heading([this] {
                    return refusal().isEmpty() ? u"Servern är offline"_s : u"Osäker anslutning stoppad"_s;
                }).centered(),
                text([this] { return refusal(); }).color(Tone::Error).centered().selectable().visibleWhen(refused),
                text([this] { return m_model.notice(); }).muted().centered().selectable(),
                outlinedButton(u"Försök online igen"_s, Icon::Refresh, m_onRetryOnline),
            }));
}

View OfflineInventoryBrowser::header()
{
    // Until the user has touched the panel it is open exactly when something waits or needs
    // review: 0 pending and 1 for review opens it. Once m_queueOpen is set the user's choice wins,
    // even if the counts change later.
    const auto queueOpen = [this] {
        return m_queueOpen.value_or(m_model.queue().pending + m_model.queue().review > 0);
    };
    // The queue panel keeps the address of the summary it is given, so m_model.queue() has to
    // return a reference into the model and not a temporary.
    return scrollable()
        .padding({16, 12, 16, 8})
        .of(column({
            status(),
            offlineQueuePanel(m_model.queue(), bound(queueOpen, [this](bool open) { m_queueOpen = open; }), m_syncing,
                [this] { return syncQueue(); }),
            rebuildOn([this] { return m_model.stock(); }, downloadNotes),
            inventorySectionTabs([this] { return m_model.tabs(); }, [this] { return m_model.tab(); },
                [this](const QString& tab) { m_model.chooseTab(tab); }),
            inventoryFilters({
                .filter = m_model.filter,
                .open = m_filtersOpen,
                .options = [this] { return m_model.options(); },
                .hitCount = [this] { return m_model.hitCount(); },
                .componentFilters = [this] { return m_model.showsComponents(); },
                .showSelectors = [this] { return !m_model.showsLocations(); },
            }),
        }));
}

View OfflineInventoryBrowser::status()
{
    return panel()
        .background(Tone::WarningContainer)
        .radius(12)
        .padding({16, 8, 8, 8})
        .of(row({
            icon(Icon::CloudOff),
            column().gap(0).padding({4, 0}).grow().of({
                text(u"OFFLINE – lagerkopia, uttag och påfyllning"_s).bold(),
                text([this] { return syncedLine(m_model.stock()->snapshot()); }).size(13),
                // Not the server's absence but this computer's refusal, which the user can mend.
                text([this] { return refusal(); }).size(13).bold().selectable().visibleWhen([this] {
                    return !refusal().isEmpty();
                }),
            }),
            iconButton(Icon::FileDownload, u"Exportera lagerkopia till ChatGPT"_s, [this] { return exportCached(); })
                .busyWhile(m_exporting),
            iconButton(Icon::Refresh, u"Kontrollera serveranslutningen"_s, m_onRetryOnline),
        }));
}

View OfflineInventoryBrowser::lists()
{
    // Both lists are built once and share this condition, one hidden and the other visible by it.
    // Using two separate tests could leave both or neither on screen.
    const Condition showsLocations = [this] { return m_model.showsLocations(); };
    return stack({
        virtualList([this] { return m_model.hits(); }, [this](const Row& row) { return rowCard(row); })
            .padding({16, 4, 16, 16})
            .empty(emptyState(Icon::SearchOff, u"Inga poster matchar sökningen."_s))
            .hiddenWhen(showsLocations),
        virtualList([this] { return m_model.locationHits(); }, locationRow)
            .gap(0)
            .padding({8, 0, 8, 16})
            .visibleWhen(showsLocations),
    });
}

View OfflineInventoryBrowser::rowCard(const Row& shown)
{
    // Each action captures its own copy of the Row handle, because it runs long after this
    // function has returned. The dialogs get the dereferenced row, the model to reload, and this
    // browser as the surface to open on.
    const auto withdraw = [this, shown] { return withdrawOffline(*this, m_model, *shown); };
    const auto deposit = [this, shown] { return depositOffline(*this, m_model, *shown); };
    const View trailing =
        row()
            .gap(4)
            .padding({0, 0, 8, 0})
            .of({
                onlyIf(shown->isLot(), iconButton(Icon::RemoveCircleOutline, u"Registrera uttag offline"_s, withdraw)),
                onlyIf(shown->isLot(), iconButton(Icon::AddCircleOutline, u"Lägg till saldo offline"_s, deposit)),
                offlineQuantity(*shown),
            });
    return unifiedInventoryLotCard(offlineThumbnail(m_model.settings(), *m_model.stock(), *shown),
        offlineRowInfo(*shown), trailing, [this, shown] { return openDetails(shown); });
}

Task<> OfflineInventoryBrowser::openDetails(Row row)
{
    // Settings and stock are held in locals across the waits below. The model may be reloaded
    // meanwhile, and the details should still come from the one copy that the row was shown from.
    const AppSettings settings = m_model.settings();
    const auto stock = m_model.stock();
    // Without an id there is nothing to look up pictures or datasheets by, so the tap does
    // nothing.
    if (!row->item.optId())
        co_return;
    // Rows that are not lots get the simple read-only dialog. It takes references to the locals of
    // this coroutine, so the task is awaited here and not just started.
    if (!row->isLot())
        co_return co_await showOfflineItem(*this, settings, *stock, *row);

    const Id lotId = row->item.id();
    OfflineComponentDetailData data;
    // The snapshot lists the pictures that belong to the lot, but a file may be absent from the
    // cache. Those are skipped, so imageFiles can be shorter than the list of ids.
    for (const Id imageId : stock->snapshot().imageIds(row->section, lotId)) {
        if (const auto file = OfflineInventoryCache(settings).imageFile(row->section, lotId, imageId))
            data.imageFiles.append(*file);
    }
    // Datasheet copies are kept per user, so without a user id both file lists stay empty. Damaged
    // copies are passed on separately from the verified ones.
    if (settings.userId) {
        const DatasheetCopies copies = co_await InventoryDatasheetCache::copies(*settings.userId, lotId);
        data.pdfFiles = copies.verified;
        data.damagedPdfFiles = copies.damaged;
    }
    // Must come after pdfFiles is filled, as the details are looked up by the base names of the
    // verified files.
    data.pdfDetails = stock->datasheetDetails(*row, mapped(data.pdfFiles, baseName));
    data.aiValues = stock->aiValues(*row);
    data.libraryEntries = stock->libraryEntries(*row);
    data.quantity = row->preliminaryQuantity();
    data.onWithdraw = [this, row] { run(withdrawOffline(*this, m_model, *row)); };
    data.onDeposit = [this, row] { run(depositOffline(*this, m_model, *row)); };
    // The lot is handed over as JSON with its location replaced by the full path from the offline
    // copy.
    co_await go(*this, settings, to::Lot{row->item.json().with("location", row->locationPath), data});
}

Task<> OfflineInventoryBrowser::syncQueue()
{
    // The flag is tested and then held with no wait in between, so a second press cannot start a
    // parallel sync. The hold lasts until the coroutine ends, also when an error is thrown.
    if (m_syncing)
        co_return;
    const auto syncing = m_syncing.hold();
    try {
        const ApiService api(m_model.settings());
        // A check that fails gives nothing and one that answers false gives false; both differ
        // from true and stop the sync before the queue is sent. The error is caught below, so the
        // user sees the reason after "Synk kunde inte köras: ".
        if (co_await orNothing(api.healthCheck()) != true)
            throw Error::state(joinSentences(
                offlineReason(m_model.settings().serverUrl, u"Servern är offline."_s), u"Köade uttag finns kvar."_s));
        const OfflineInventorySyncResult result = co_await OfflineInventorySync::sync(m_model.settings(), api);
        // The model is reloaded before the message is shown, so the counts and quantities on
        // screen already match what it says.
        co_await m_model.load();
        showMessage(syncMessage(result));
        // The user may have left during the waits, and then the opener is not asked. The call
        // comes last because it can put the online screen in place of this browser.
        if (isShown())
            co_await m_onRetryOnline();
    } catch (const Error& error) {
        showMessage(u"Synk kunde inte köras: "_s + error.text());
    }
}

Task<> OfflineInventoryBrowser::exportCached()
{
    const auto exporting = m_exporting.hold();
    try {
        // The success message comes through this callback with the path of the saved file.
        // Returning from the export destination says nothing by itself, since the user may have
        // closed it without saving.
        const auto onSaved = [this](const QString& path) { showMessage(u"Lagerfil sparad: "_s + path); };
        co_await go(*this, m_model.settings(), to::OfflineExport{onSaved});
    } catch (const Error& error) {
        showMessage(u"Export avbruten: "_s + error.text());
    }
}

} // namespace dizur
