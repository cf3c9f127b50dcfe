#pragma once

#include "models/bom/saved_bom.h"
#include "models/stock/bom_requirement.h"
#include "models/stock/inventory_matcher.h"

#include <QHash>

namespace dizur {

/// What saved BOMs hold of the stock.
struct ReservedStock {
    /// Those of the BOM that is open.
    QList<BomReservation> own;
    /// Over all BOMs, the open one included, by the lot's id as text.
    QHash<QString, qint64> byLot;

    bool operator==(const ReservedStock&) const = default;
};

/// The stock, prepared for matching. Slow to make and cheap to copy.
struct BomStock {
    explicit BomStock(const QList<StockLot>& stock = {}) : lots(stock), matcher(stock) {}

    QList<StockLot> lots;
    InventoryMatcher matcher;
};

/// A requirement and the lots that fit it, best first, as places in the stock.
struct BomLine {
    BomRequirement requirement;
    QString key;
    QList<qint32> safe;
    QList<qint32> candidates;
    /// Only for the lots that can come to be listed: a vague line fits thousands.
    QHash<qint32, QStringList> reasons;
};

struct ListedLot {
    StockLot row;
    QStringList reasons;
    /// What other BOMs and the lines above have left of it.
    qint64 free = 0;

    bool operator==(const ListedLot&) const = default;
};

struct BomAllocation {
    StockLot row;
    qint64 qty = 0;

    bool operator==(const BomAllocation&) const = default;
};

/// What the stock holds for one line. Candidates are never allocated, cost nothing and do not lower `missing`.
struct RequirementStock {
    enum class Status { Complete, Partial, CandidatesOnly, Missing };
    static constexpr qsizetype listedLots = 5;

    std::shared_ptr<const BomLine> line;
    /// The first `listedLots` of each kind; the sums are over all of them.
    QList<ListedLot> safe;
    QList<ListedLot> candidates;
    qint64 safeFree = 0;
    qint64 candidateFree = 0;
    qint64 missing = 0;
    double knownCost = 0;
    qint64 qtyWithoutCost = 0;
    QList<BomAllocation> allocations;

    const BomRequirement& requirement() const { return line->requirement; }
    Status status() const;
    bool operator==(const RequirementStock&) const = default;
};

struct BomResult {
    QList<RequirementStock> lines;

    qsizetype count(RequirementStock::Status status) const;
    double knownCost() const;
    qint64 qtyWithoutCost() const;
    /// A line such as "6 x BC547" for each requirement that is short.
    QString shortageText() const;
};

/// A component list matched against the stock. Matching is the slow half, so it is done once, when this is made.
class BomCheck {
public:
    BomCheck() = default;
    BomCheck(const QList<BomRequirement>& requirements, const BomStock& stock);

    /// The lines take their turns at one pool of free pieces, so that no piece is promised twice.
    BomResult allocate(const MatchOverrides& overrides, const ReservedStock& reserved) const;

private:
    QList<StockLot> m_lots;
    QHash<Id, qint32> m_positionOfId;
    QList<std::shared_ptr<const BomLine>> m_lines;
};

} // namespace dizur
