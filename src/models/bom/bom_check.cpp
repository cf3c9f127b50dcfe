/*
 * Matches each requirement against the stock once, then deals out the free pieces anew for each
 * set of overrides and reservations. A lot is named by its position in `m_lots` throughout: in the
 * matched lines, in the id index and in the pool. allocate() makes a fresh Pool and passes it
 * through the lines in list order, so what an earlier line takes is gone for a later one. The
 * order of the requirements therefore decides who runs short.
 */
#include "models/bom/bom_check.h"

#include "core/text.h"

namespace dizur {
namespace {

/// The free quantity of each lot, by its place in the stock. Worked out for a lot when a line first looks at it: the
/// stock may hold hundreds of thousands of lots, and a list touches few of them. The open BOM's own reservations are
/// part of the totals, and are free to itself.
class Pool {
public:
    Pool(const QList<StockLot>& lots, const ReservedStock& reserved) : m_lots(lots), m_heldByAll(reserved.byLot)
    {
        for (const BomReservation& reservation : reserved.own) {
            if (const auto lot = reservation.lotId())
                m_heldByItself[*lot] += reservation.quantity();
        }
    }

    // Gives a reference, so that take() lowers the count that the following lines see. A lot that
    // is used up stands at 0, not at `unknown`, and is not worked out again.
    qint64& operator[](size_t position)
    {
        qint64& free = m_free[position];
        if (free == unknown)
            free = freeOf(m_lots[qsizetype(position)]);
        return free;
    }

private:
    qint64 freeOf(const StockLot& lot) const
    {
        // A negative quantity counts as empty stock, which also keeps the upper bound of the clamp
        // below from falling under its lower one.
        const qint64 stock = std::max<qint64>(lot.quantity(), 0);
        const auto id = lot.optId();
        // With 10 in stock and 7 held over all BOMs, 3 of them by the open one, others hold 4 and
        // 6 are free. A difference below zero is clamped to 0, so the result never exceeds the
        // stock.
        const qint64 heldByOthers = id ? m_heldByAll.value(intText(*id)) - m_heldByItself.value(*id) : 0;
        return stock - std::clamp<qint64>(heldByOthers, 0, stock);
    }

    // Both are references, so the lots and the totals must outlive the pool; allocate() keeps it
    // within one call.
    const QList<StockLot>& m_lots;
    const QHash<QString, qint64>& m_heldByAll;
    QHash<Id, qint64> m_heldByItself;
    static constexpr qint64 unknown = -1; ///< what is free is never less than nothing
    std::vector<qint64> m_free = std::vector<qint64>(size_t(m_lots.size()), unknown);
};

BomLine matchLine(const BomRequirement& requirement, const InventoryMatcher& matcher)
{
    BomLine line{requirement, bomRequirementKey(requirement), {}, {}, {}};
    for (const InventoryMatch& match : matcher.matchRequirement(requirement)) {
        QList<qint32>& kind = match.strong ? line.safe : line.candidates;
        // One more than is listed, to fill the place of a lot that is confirmed.
        if (kind.size() <= RequirementStock::listedLots)
            line.reasons.insert(qint32(match.position), match.reasons);
        kind.append(qint32(match.position));
    }
    return line;
}

// Moves the smaller of what is free and what is missing. With 10 free and 4 missing, 4 are
// allocated, 6 stay in the pool and nothing is missing, so further lots of the line add no
// allocation.
void take(RequirementStock& stock, const StockLot& lot, qint64& free)
{
    const qint64 taken = std::min(free, stock.missing);
    if (taken <= 0)
        return;
    if (const auto cost = lot.unitCost())
        stock.knownCost += double(taken) * *cost;
    else
        stock.qtyWithoutCost += taken;
    stock.allocations.append({lot, taken});
    stock.missing -= taken;
    free -= taken;
}

RequirementStock stockFor(const std::shared_ptr<const BomLine>& line, std::optional<qint32> confirmed,
    const QList<StockLot>& lots, Pool& pool)
{
    RequirementStock stock;
    stock.line = line;
    stock.missing = line->requirement.quantity;

    const auto list = [&](QList<ListedLot>& kind, qint32 lot) {
        if (kind.size() >= RequirementStock::listedLots)
            return;
        // When the first candidate is confirmed, the candidates list shows the second to the sixth
        // instead, which is why matchLine() keeps six sets of reasons.
        const QStringList reasons = lot == confirmed ? QStringList{u"bekräftad manuellt"_s} : line->reasons[lot];
        kind.append({lots[lot], reasons, pool[size_t(lot)]});
    };
    // Listing and summing come before take(), so both show what was free before this line took its
    // share.
    const auto addSafe = [&](qint32 lot) {
        list(stock.safe, lot);
        stock.safeFree += pool[size_t(lot)];
        take(stock, lots[lot], pool[size_t(lot)]);
    };

    // The confirmed lot is drawn from first and counts as safe, even if the matcher held it for a
    // mere candidate or did not find it.
    if (confirmed)
        addSafe(*confirmed);
    for (const qint32 lot : line->safe) {
        if (lot != confirmed)
            addSafe(lot);
    }
    for (const qint32 lot : line->candidates) {
        if (lot == confirmed)
            continue;
        list(stock.candidates, lot);
        // Nothing is taken here, so the same free pieces can count as candidates for several
        // lines.
        stock.candidateFree += pool[size_t(lot)];
    }
    return stock;
}

} // namespace

RequirementStock::Status RequirementStock::status() const
{
    // The order of the tests matters. If 10 are needed and the safe lots had 4 free, `missing` is
    // 6 and `safeFree` still 4, which gives Partial; candidates are looked at only when the safe
    // lots had nothing.
    if (missing == 0)
        return Status::Complete;
    if (safeFree > 0)
        return Status::Partial;
    return candidateFree > 0 ? Status::CandidatesOnly : Status::Missing;
}

qsizetype BomResult::count(RequirementStock::Status status) const
{
    return std::ranges::count(lines, status, &RequirementStock::status);
}

double BomResult::knownCost() const
{
    double sum = 0;
    for (const RequirementStock& stock : lines)
        sum += stock.knownCost;
    return sum;
}

qint64 BomResult::qtyWithoutCost() const
{
    qint64 sum = 0;
    for (const RequirementStock& stock : lines)
        sum += stock.qtyWithoutCost;
    return sum;
}

QString BomResult::shortageText() const
{
    QStringList shortages;
    for (const RequirementStock& stock : lines) {
        if (stock.missing > 0)
            shortages.append(intText(stock.missing) + u" x "_s + stock.requirement().label);
    }
    return orElse(shortages.join(u'\n'), u"Inget saknas enligt de säkra lagerträffarna."_s);
}

BomCheck::BomCheck(const QList<BomRequirement>& requirements, const BomStock& stock) : m_lots(stock.lots)
{
    // Backwards, so that the first of two lots with one id wins.
    for (auto position = qint32(m_lots.size()); position-- > 0;) {
        if (const auto id = m_lots.at(position).optId())
            m_positionOfId.insert(*id, position);
    }
    for (const BomRequirement& requirement : requirements)
        m_lines.append(std::make_shared<const BomLine>(matchLine(requirement, stock.matcher)));
}

BomResult BomCheck::allocate(const MatchOverrides& overrides, const ReservedStock& reserved) const
{
    Pool pool(m_lots, reserved);
    BomResult result;
    for (const auto& line : m_lines) {
        std::optional<qint32> confirmed;
        // A confirmed lot that is no longer in the stock is passed over, and the line falls back
        // to its own matches.
        if (const auto id = overrides.lotFor(line->key); id && m_positionOfId.contains(*id))
            confirmed = m_positionOfId[*id];
        result.lines.append(stockFor(line, confirmed, m_lots, pool));
    }
    return result;
}

} // namespace dizur
