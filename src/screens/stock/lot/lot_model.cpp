/*
 * Carries out the changes that a lot's page makes, and keeps the page's copy of the lot in step
 * with what was stored. A change takes the shared busy hold, writes through the workshop store,
 * the stock API or the booking helper, and puts the stored lot in m_lot. Writes whose answer may
 * get lost go through UnclearWrite::once, mostly with a step that reads the state again. Reading
 * pictures has a hold and tickets of its own, so it does not count as a change.
 */
#include "screens/stock/lot/lot_model.h"

#include "core/lists.h"
#include "models/stock/lot_identity.h"
#include "platform/clock.h"
#include "services/local/workshop_store.h"
#include "widgets/kit/unclear_write.h"
#include "widgets/stock/count_change.h"
#include "widgets/stock/stock_booking.h"

namespace dizur {

LotModel::LotModel(
    TaskOwner& owner, AppSettings settings, StockLot lot, std::optional<OfflineComponentDetailData> offline)
    : m_owner(owner), m_settings(std::move(settings)), m_lot(std::move(lot)), m_offline(std::move(offline))
{
}

Task<> LotModel::report(Task<> task)
{
    if (const auto error = co_await failureOf(std::move(task)))
        m_owner.showMessage(error->text());
}

Task<> LotModel::loadImages()
{
    // An offline copy or a local lot returns with no failure noted, so imagesUnread() stays false
    // for it.
    if (!isOnServer())
        co_return;
    const auto loading = m_loadingImages.hold();
    // Reads may overlap. If ticket 2 is taken while 1 still waits, the outcome of 1 is dropped, be
    // it a list or a failure.
    const int ticket = m_imageLoads.next();
    try {
        const JsonList images = co_await ApiService(m_settings).stock().listInventoryImages(m_lot.id());
        if (m_imageLoads.isCurrent(ticket)) {
            m_imageIds = mapped(images, [](const Json& image) { return image["id"].asInt(); });
            m_imagesRead = true;
            m_imagesFailure.clear();
        }
    } catch (const std::exception&) {
        if (m_imageLoads.isCurrent(ticket))
            m_imagesFailure = Error::current().message();
        // Thrown on even when a later read has taken over, so each caller hears about its own
        // read.
        throw;
    }
}

Task<> LotModel::addImage(QString path)
{
    const auto busy = m_busy.hold();
    const auto upload = [&] { return ApiService(m_settings).stock().uploadInventoryImage(m_lot.id(), path); };
    co_await UnclearWrite::once(upload, [this] { return loadImages(); });
    // The upload's answer is not used: the new picture's id comes from this read.
    co_await loadImages();
}

Task<> LotModel::adjustQuantity(qint64 delta)
{
    // With 5 pieces, -5 is booked and -6 is ignored without a message. Nothing is awaited between
    // this test and the hold below, so no second change can slip in between.
    if (m_busy || delta == 0 || delta < -quantity())
        co_return;
    const auto busy = m_busy.hold();
    co_await book(delta);
}

Task<> LotModel::setQuantity(qint64 quantity)
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    // Booking takes a difference, so the stored count must be fresh. If the page shows 10, the
    // store holds 8 and 12 is asked for, +4 is booked and not +2.
    m_lot = co_await storedLot(m_settings, m_lot.id());
    if (quantity != m_lot.quantity())
        co_await book(quantity - m_lot.quantity());
}

// Takes no hold itself: both callers hold m_busy before they come here.
Task<> LotModel::book(qint64 delta)
{
    co_await changeCount(
        m_owner, replaceLot(bookStockChange(m_settings, m_lot.id(), delta)), [this] { return reload(); },
        [](const Error& error) { return error.text(); });
}

Task<> LotModel::replaceLot(Task<StockLot> change)
{
    // Noted before the wait, so the answer is matched with the lot that was asked about.
    const Id asked = m_lot.id();
    m_lot = answeredFor(co_await change, asked);
}

Task<> LotModel::reload()
{
    if (auto stored = co_await orNothing(storedLot(m_settings, m_lot.id())))
        m_lot = std::move(*stored);
}

Task<> LotModel::remove()
{
    const auto busy = m_busy.hold();
    const auto remove = [this] { return WorkshopStore::of(m_settings)->deleteInventory(m_lot.id()); };
    co_await UnclearWrite::once(remove, [this] { return readAfterRemoval(); }, UnclearWrite::deleted);
}

Task<> LotModel::readAfterRemoval()
{
    // Two layers: the outer one is empty when the read failed, the inner one when the read worked
    // but found no lot. Only the second case sets m_gone; after a failed read the old lot stays.
    const auto stored = co_await orNothing(WorkshopStore::of(m_settings)->getInventory(m_lot.id()));
    m_gone = stored && !*stored;
    if (stored && *stored)
        m_lot = std::move(**stored);
}

Task<QList<Location>> LotModel::locations()
{
    const auto busy = m_busy.hold();
    const auto locations = co_await orNothing(WorkshopStore::of(m_settings)->listLocations());
    co_return locations.value_or(QList<Location>());
}

std::optional<QList<Id>> LotModel::sharedLotIds(const StockLot& opened) const
{
    if (!isOnServer() || opened.componentLotCount() <= 1)
        return std::nullopt;
    QList<Id> ids = opened.componentLotIds();
    // A count of 3 with only 2 ids is refused, since the user would otherwise confirm an
    // incomplete list.
    if (ids.size() != opened.componentLotCount())
        throw Error::state(u"Läs om komponenten innan gemensam redigering."_s);
    return ids;
}

Task<> LotModel::save(
    StockLot opened, LotFields fields, LotFields shown, std::optional<QList<Id>> confirmedSharedLotIds)
{
    const auto busy = m_busy.hold();
    // Nothing refuses a stale copy in the local file, so there the lot is read just before it is written.
    std::optional<StockLot> current;
    if (!m_settings.isServer())
        current = co_await storedLot(m_settings, m_lot.id());
    const auto store = [&] {
        const auto workshop = WorkshopStore::of(m_settings);
        // Whether `current` was read picks the path. If the user changed only the price while the
        // notes were changed elsewhere, the local path writes the new price and keeps the new
        // notes.
        return current
            ? workshop->updateInventory(m_lot.id(), fields.rebasedOn(shown, LotFields::of(*current)))
            : workshop->updateInventory(m_lot.id(), fields, inventoryReuseSnapshot(opened), confirmedSharedLotIds);
    };
    const Id asked = m_lot.id();
    m_lot = answeredFor(co_await UnclearWrite::once(store, [this] { return reload(); }, UnclearWrite::changed), asked);
}

QString LotModel::nextAnalysisId() const
{
    if (m_unclearAnalysis)
        return m_unclearAnalysis->id;
    // Lot 42 gets "component-42-" and the UTC time in milliseconds, so an id made later differs
    // from this one.
    return u"component-"_s + intText(m_lot.id()) + u'-' + intText(nowUtc().milliseconds());
}

Task<LotModel::Reserve> LotModel::analysisReserve(QString analysisId)
{
    constexpr double usualReserve = 3;
    const auto busy = m_busy.hold();
    Reserve reserve{.sek = usualReserve};
    try {
        const Json budget = co_await ApiService(m_settings).workshop().workshopBudget(analysisId);
        // An answer without the figure gives 3 and leaves `unread` empty; a failed request gives 3
        // and says why in `unread`.
        reserve.sek = budget["deep_identify_reserve_sek"].optNumber().value_or(usualReserve);
    } catch (const Error& error) {
        reserve.unread = error.message();
    }
    co_return reserve;
}

Task<DeepIdentification> LotModel::analyse(QString analysisId, bool allowWeb)
{
    const auto busy = m_busy.hold();
    // Another question than the lost one is another analysis.
    if (m_unclearAnalysis && m_unclearAnalysis->allowWeb != allowWeb) {
        // The reset must come first, or nextAnalysisId() would hand back the id of the lost
        // analysis.
        m_unclearAnalysis.reset();
        analysisId = nextAnalysisId();
    }
    const auto send = [&] {
        return ApiService(m_settings).stock().deepIdentifyInventory(m_lot.id(), analysisId, allowWeb);
    };
    try {
        const Json result = co_await UnclearWrite::once(send, {}, UnclearWrite::analysed);
        m_unclearAnalysis.reset();
        co_return DeepIdentification(result);
    } catch (const Error& error) {
        // Only an unknown outcome is remembered. A definite refusal clears it, so the next press
        // starts under a new id.
        m_unclearAnalysis = error.isOutcomeUnknown() ? std::optional(Analysis{analysisId, allowWeb}) : std::nullopt;
        throw;
    }
}

Task<> LotModel::accept(DeepIdentification result)
{
    if (m_lot.componentLotCount() > 1) {
        m_owner.showMessage(
            u"AI-resultatet gäller en lagerpost. Granska eller separera den gemensamma komponenten först."_s);
        co_return;
    }
    // The current lot serves both as the opened and as the shown one, so only what the result
    // altered counts as changed. save() takes the busy hold itself.
    co_await save(m_lot, result.appliedTo(m_lot), LotFields::of(m_lot));
    m_owner.showMessage(u"Det verifierade AI-resultatet har sparats."_s);
}

} // namespace dizur
