#include "screens/bom/bom_model.h"

#include "core/text.h"
#include "services/api/api_service.h"
#include "services/local/workshop_store.h"
#include "widgets/kit/unclear_write.h"

namespace dizur {
namespace {

struct ReservationPlan {
    QList<ReservationItem> items;
    qsizetype incompleteLines = 0;
};

ReservationPlan planReservation(const BomResult& result)
{
    ReservationPlan plan;
    for (const RequirementStock& stock : result.lines) {
        qint64 remaining = stock.requirement().quantity;
        for (const auto& [lot, quantity] : stock.allocations) {
            if (!lot.optId())
                continue;
            plan.items.append({lot.id(), stock.line->key, quantity});
            remaining -= quantity;
        }
        plan.incompleteLines += remaining > 0;
    }
    return plan;
}

/// Freed on a worker too: it shares the whole stock, whose freeing would hold up the window.
std::shared_ptr<const BomCheck> checkOf(const QList<BomRequirement>& requirements, const BomStock& stock)
{
    return {new BomCheck(requirements, stock),
        [](const BomCheck* check) { destroyInBackground(std::unique_ptr<const BomCheck>(check)); }};
}

} // namespace

BomModel::BomModel(TaskOwner& owner, AppSettings settings, std::optional<Id> projectId)
    : m_owner(owner), m_settings(std::move(settings)), m_projectOfNewList(projectId), m_projectId(projectId)
{
}

Task<QString> BomModel::shortageText()
{
    co_await allocate();
    co_return result().shortageText();
}

Task<> BomModel::load()
{
    const auto loading = m_loading.hold();
    const int ticket = m_loads.next();
    m_error.clear();
    try {
        QList<StockLot> lots = co_await readWorkshop(ticket);
        // Indexed on a worker, and the stock that it replaces freed there: a workshop may hold hundreds of thousands.
        BomStock stock = co_await inBackground([&lots] { return BomStock(std::exchange(lots, {})); });
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::move(stock));
        destroyInBackground(std::exchange(m_stock, std::move(stock)));
        co_await match();
        co_await readOwnReservations();
        co_await allocate();
    } catch (const Error& error) {
        if (m_loads.isCurrent(ticket))
            m_error = error.text();
    }
}

Task<> BomModel::analyze()
{
    m_checkedText = source;
    if (co_await match() && result().lines.isEmpty())
        m_owner.showMessage(u"Jag hittade inga BOM-rader att kontrollera."_s);
}

void BomModel::clear()
{
    source.clear();
    m_checkedText.clear();
    m_matches.next();
    allocateNothing();
}

void BomModel::newBom()
{
    clear();
    title.clear();
    m_savedBomId.reset();
    m_savedSource.clear();
    m_projectId = m_projectOfNewList;
    m_matchOverrides = {};
    m_unstoredMatches = false;
    m_reserved.own.clear();
    m_reservationsFailure.clear();
    allocateNothing();
}

Task<> BomModel::confirmMatch(QString requirementKey, StockLot lot)
{
    if (!lot.optId())
        co_return;
    m_matchOverrides.confirm(requirementKey, lot.id());
    // Beside the write, which the allocation does not wait for.
    m_owner.run(allocate());
    if (!m_savedBomId)
        co_return;

    const Id bom = *m_savedBomId;
    const BomChange change{.matchOverridesJson = m_matchOverrides.encode()};
    const auto turn = co_await m_writes.enter();
    // A failure is not shown: the confirmation goes along with the next one, or with the next save. Until then it is
    // unsaved input, which leaving the list asks before it discards.
    const bool stored = !co_await failureOf(api().updateBom(bom, change));
    if (m_savedBomId == bom && (!stored || change.matchOverridesJson == m_matchOverrides.encode()))
        m_unstoredMatches = !stored;
    if (!stored)
        co_return;
    // The BOM is opened again from this list, and its next write would otherwise undo the confirmation.
    for (SavedBom& saved : m_savedBoms) {
        if (saved["id"] == bom)
            saved = saved.withMatchOverrides(change.matchOverridesJson);
    }
}

Task<> BomModel::open(SavedBom bom)
{
    const auto busy = m_busy.hold();
    const Id id = bom.id();
    newBom();
    m_savedBomId = id;
    m_projectId = bom.projectId();
    m_matchOverrides = bom.matchOverrides();
    title = bom.title();
    source = m_checkedText = m_savedSource = bom.sourceText();
    co_await match();
    co_await toldByNotice(readOwnReservations());
    co_await allocate();
}

Task<> BomModel::save(QString name, std::optional<Id> projectId)
{
    const auto busy = m_busy.hold();
    const QString text = source;
    auto turn = co_await m_writes.enter();
    const QString overrides = m_matchOverrides.encode();
    auto request = m_savedBomId ? api().updateBom(*m_savedBomId, {name, text, projectId, true, overrides})
                                : api().createBom(m_settings.workshopId(), {name, text, projectId, overrides});
    const std::optional<Id> asked = m_savedBomId;
    SavedBom saved(co_await request);
    if (asked)
        saved = answeredFor(saved, *asked);
    turn.reset();
    m_savedBomId = saved.id();
    m_savedSource = text;
    if (overrides == m_matchOverrides.encode())
        m_unstoredMatches = false;
    m_projectId = saved.projectId();
    title = saved.title(name);
    if (m_owner.isShown())
        co_await load();
}

Task<> BomModel::reserve()
{
    if (!m_savedBomId)
        co_return m_owner.showMessage(u"Spara BOM:en först, sedan kan komponenter reserveras."_s);
    const auto busy = m_busy.hold();
    const Id bom = *m_savedBomId;
    // Another computer may have reserved the same lots since the last load, so the plan is made from what is
    // reserved now; an allocation from the screen alone would reserve more than the lot holds.
    auto byLotRequest = api().reservedInventoryByLot(m_settings.workshopId());
    auto ownRequest = api().listBomReservations(bom);
    const QHash<QString, qint64> reservedNow = co_await byLotRequest;
    const JsonList ownNow = co_await ownRequest;
    if (m_savedBomId != bom)
        co_return;
    m_reserved.byLot = reservedNow;
    m_reserved.own = records<BomReservation>(ownNow);
    m_reservationsFailure.clear();
    co_await allocate();
    if (m_savedBomId != bom)
        co_return;
    const ReservationPlan plan = planReservation(result());
    if (plan.items.isEmpty())
        co_return m_owner.showMessage(u"Inga säkra lagerträffar kunde reserveras."_s);
    co_await replaceReservations(plan.items);
    // What the reload shows is what the message says, also when the set changed again meanwhile.
    const qsizetype incomplete = planReservation(result()).incompleteLines;
    m_owner.showMessage(incomplete == 0
            ? u"BOM-komponenterna är reserverade."_s
            : u"Säkra träffar reserverade. "_s + intText(incomplete) + u" BOM-rader är fortfarande ofullständiga."_s);
}

Task<> BomModel::clearReservations()
{
    return m_savedBomId ? replaceReservations({}) : ready();
}

BomApi BomModel::api() const
{
    return ApiService(m_settings).bom();
}

/// Gives the stock. What else the server holds is kept only when all of it has arrived.
Task<QList<StockLot>> BomModel::readWorkshop(int ticket)
{
    const auto store = WorkshopStore::of(m_settings);
    auto stockRequest = store->listInventory();
    if (!isServer())
        co_return co_await stockRequest;

    auto projectsRequest = store->listProjects();
    auto bomsRequest = api().listBoms(m_settings.workshopId());
    auto reservedRequest = api().reservedInventoryByLot(m_settings.workshopId());
    const QList<StockLot> lots = co_await stockRequest;
    const QList<Project> projects = co_await projectsRequest;
    const JsonList boms = co_await bomsRequest;
    const QHash<QString, qint64> reserved = co_await reservedRequest;
    if (m_loads.isCurrent(ticket)) {
        m_projects = projects;
        m_savedBoms = records<SavedBom>(boms);
        m_reserved.byLot = reserved;
    }
    co_return lots;
}

Task<> BomModel::readOwnReservations()
{
    const auto bom = m_savedBomId;
    if (!bom)
        co_return;
    try {
        const JsonList reservations = co_await api().listBomReservations(*bom);
        if (m_savedBomId == bom) {
            m_reserved.own = records<BomReservation>(reservations);
            m_reservationsFailure.clear();
        }
    } catch (const std::exception&) {
        // Unread, what the BOM holds counts as another's among the lots' totals, and the screen says so.
        if (m_savedBomId == bom)
            m_reservationsFailure = Error::current().message();
        throw;
    }
}

Task<> BomModel::readAgain()
{
    if (!m_error.isEmpty())
        return load();
    return m_reservationsFailure.isEmpty() ? ready() : toldByNotice(readReservations());
}

Task<> BomModel::toldByNotice(Task<> reading)
{
    if (const auto failure = co_await failureOf(std::move(reading)); failure && m_reservationsFailure.isEmpty())
        throw *failure;
}

/// False when a newer text or stock has come meanwhile.
Task<bool> BomModel::match()
{
    const auto checking = m_checking.hold();
    const int ticket = m_matches.next();
    // Allocated there too, as the screen will ask: against a long stock that takes several frames. The copy of the
    // stock is let go on the worker, in case a newer load has replaced it meanwhile.
    const MatchOverrides overrides = m_matchOverrides;
    const ReservedStock reserved = m_reserved;
    auto [check, result] = co_await inBackground([&, text = m_checkedText, stock = m_stock]() mutable {
        const Check made = checkOf(parseBomText(text), std::exchange(stock, BomStock()));
        return std::pair(made, made->allocate(overrides, reserved));
    });
    if (!m_matches.isCurrent(ticket))
        co_return false;
    m_check = check;
    m_allocation = {{check, overrides, reserved}, std::move(result)};
    // The confirmations or the reservations may have changed meanwhile.
    co_await allocate();
    co_return m_matches.isCurrent(ticket);
}

Task<> BomModel::replaceReservations(QList<ReservationItem> items)
{
    const auto busy = m_busy.hold();
    const auto replace = [&] { return api().replaceBomReservations(*m_savedBomId, items); };
    const JsonList reservations =
        co_await UnclearWrite::once(replace, [this] { return readReservations(); }, UnclearWrite::changed);
    m_reserved.own = records<BomReservation>(reservations);
    m_reservationsFailure.clear();
    m_reserved.byLot = co_await api().reservedInventoryByLot(m_settings.workshopId());
    co_await allocate();
}

Task<> BomModel::readReservations()
{
    auto byLotRequest = api().reservedInventoryByLot(m_settings.workshopId());
    co_await readOwnReservations();
    m_reserved.byLot = co_await byLotRequest;
    co_await allocate();
}

Task<> BomModel::allocate()
{
    const auto checking = m_checking.hold();
    const auto turn = co_await m_allocations.enter();
    while (m_allocation.key != allocationKey()) {
        // The key holds what the worker reads, so that nothing it reads changes under it.
        AllocationKey key = allocationKey();
        BomResult result = co_await inBackground([&key] {
            const auto& [check, overrides, reserved] = key;
            return check->allocate(overrides, reserved);
        });
        if (key == allocationKey())
            m_allocation = {std::move(key), std::move(result)};
    }
}

void BomModel::allocateNothing()
{
    m_check = std::make_shared<BomCheck>();
    m_allocation = {allocationKey(), {}};
}

} // namespace dizur
