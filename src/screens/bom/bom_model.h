#pragma once

#include "core/task_owner.h"
#include "core/text.h"
#include "models/bom/bom_check.h"
#include "models/projects/project.h"
#include "services/account/app_settings.h"
#include "widgets/kit/value.h"

namespace dizur {

class BomApi;
struct ReservationItem;

/// The component list that is being checked, and the stock, saved BOMs and reservations that it is checked against.
/// Local mode has only the stock.
class BomModel {
public:
    /// A new list is linked to `projectId`.
    BomModel(TaskOwner& owner, AppSettings settings, std::optional<Id> projectId);

    QString source;
    QString title;

    bool isServer() const { return m_settings.isServer(); }
    bool isLoading() const { return bool(m_loading); }
    const QString& error() const { return m_error; }
    /// A save, a reservation, a release or the opening of a saved BOM is running.
    const BusyFlag& busy() const { return m_busy; }
    /// The list is being matched against the stock, or its allocation worked out again.
    const BusyFlag& checking() const { return m_checking; }
    bool isSaved() const { return m_savedBomId.has_value(); }
    std::optional<Id> projectId() const { return m_projectId; }
    const QList<Project>& projects() const { return m_projects; }
    const QList<SavedBom>& savedBoms() const { return m_savedBoms; }
    qsizetype reservationCount() const { return m_reserved.own.size(); }
    /// Why the open BOM's own reservations could not be read; empty once they were, and for a BOM not saved.
    const QString& reservationsFailure() const { return m_reservationsFailure; }
    /// For the text as it was when it was last checked. While `checking()`, what was worked out before: the
    /// allocation is worked out again on a worker, and each press that acts on it awaits that first.
    const BomResult& result() const { return m_allocation.result; }
    /// The shortage of an allocation that is up to date.
    Task<QString> shortageText();
    /// A list that was typed, pasted or imported and differs from the saved BOM that is open, or that no saved BOM
    /// holds, and a confirmed match that the open saved BOM could not store.
    bool hasUnsavedInput() const { return (!isBlank(source) && source != m_savedSource) || m_unstoredMatches; }

    Task<> load();
    /// Reads what the last load or opening could not: the whole stock, or the open BOM's reservations.
    Task<> readAgain();
    Task<> analyze();
    /// Empties the text and its result; a saved BOM stays open.
    void clear();
    void newBom();
    Task<> confirmMatch(QString requirementKey, StockLot lot);

    Task<> open(SavedBom bom);
    Task<> save(QString name, std::optional<Id> projectId);
    Task<> reserve();
    Task<> clearReservations();

private:
    using Check = std::shared_ptr<const BomCheck>;
    using AllocationKey = std::tuple<Check, MatchOverrides, ReservedStock>;
    struct Allocation {
        AllocationKey key;
        BomResult result;
    };

    AllocationKey allocationKey() const { return {m_check, m_matchOverrides, m_reserved}; }
    /// A list without lines allocates nothing, which needs no worker.
    void allocateNothing();

    BomApi api() const;
    Task<QList<StockLot>> readWorkshop(int ticket);
    Task<> readOwnReservations();
    /// This BOM's and every lot's, as stored.
    Task<> readReservations();
    /// As `reading`, but a failure to read the BOM's own reservations is left to the notice that says what it means.
    Task<> toldByNotice(Task<> reading);
    Task<bool> match();
    /// Works the allocation out again, on a worker, until it is that of the list, the confirmations and the
    /// reservations as they are when it ends; each change of them is followed by this.
    Task<> allocate();
    Task<> replaceReservations(QList<ReservationItem> items);

    TaskOwner& m_owner;
    const AppSettings m_settings;
    const std::optional<Id> m_projectOfNewList;

    BomStock m_stock;
    QList<Project> m_projects;
    QList<SavedBom> m_savedBoms;
    ReservedStock m_reserved;

    std::optional<Id> m_savedBomId;
    std::optional<Id> m_projectId;
    MatchOverrides m_matchOverrides;
    /// A confirmation that the open saved BOM did not store when it was sent; the next confirmation or save sends it.
    bool m_unstoredMatches = false;
    QString m_checkedText;
    /// The list as the open saved BOM holds it.
    QString m_savedSource;
    Check m_check = std::make_shared<BomCheck>();
    Allocation m_allocation{allocationKey(), {}};

    BusyFlag m_loading;
    BusyFlag m_checking;
    BusyFlag m_busy;
    QString m_error;
    QString m_reservationsFailure;
    Generation m_loads;
    Generation m_matches;
    /// Each write of the confirmations holds them all, so an older one must not overtake a newer.
    TaskQueue m_writes;
    /// One allocation at a time: one that waits finds what the one before it made, if nothing changed meanwhile.
    TaskQueue m_allocations;
};

} // namespace dizur
