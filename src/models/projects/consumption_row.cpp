/*
 * Works out what a project's stock movements cost and how many units of each lot are still out.
 * The sign of the delta gives the direction: quantity() drops it, and the sums put it back through
 * isTaken(), so that a return cancels an equal taking.
 */
#include "models/projects/consumption_row.h"

#include "core/text.h"

#include <cmath>

namespace dizur {

qint64 ConsumptionRow::quantity() const
{
    return truncateToInteger(std::abs(double(delta())));
}

std::optional<double> ConsumptionRow::cost() const
{
    const std::optional<double> unitCost = m_json["effective_unit_cost"].optNumber();
    // This is not negative for a return of goods with a positive price, so whoever adds up costs
    // must subtract returns.
    return unitCost ? std::optional(*unitCost * double(quantity())) : std::nullopt;
}

QString ConsumptionRow::name(const QString& whenMissing) const
{
    return m_json["component_name"].text(whenMissing);
}

QString ConsumptionRow::details() const
{
    const auto field = [this](const char* key) { return m_json[key].rowText(); };
    // Empty fields are left out together with their separators, so a row with only a package shows
    // no stray dots or blank lines.
    const QString value = joinNonEmpty({m_json["value_number"].shownText(), field("value_unit")}, u" ");
    const QString partNumber = field("part_number");
    return joinNonEmpty({joinNonEmpty({value, field("package"), field("location")}, u" · "),
                            partNumber.isEmpty() ? QString() : u"Art.nr "_s + partNumber, field("created_at")},
        u"\n");
}

QString ConsumptionRow::offlineDetails() const
{
    return u"Antal: "_s + m_json["quantity_delta"].text(u"?"_s) + u" · "_s + m_json["created_at"].text();
}

ConsumptionSummary ConsumptionSummary::of(const QList<ConsumptionRow>& rows)
{
    ConsumptionSummary summary;
    for (const ConsumptionRow& row : rows) {
        // Three units taken at 10 and one returned at 10 give 30 - 10 = 20.
        if (const std::optional<double> cost = row.cost())
            summary.knownCost += row.isTaken() ? *cost : -*cost;
        else if (row.isTaken())
            summary.unitsWithoutCost += row.quantity();
    }
    return summary;
}

qint64 unitsStillOut(const QList<ConsumptionRow>& rows, Id lot)
{
    qint64 out = 0;
    for (const ConsumptionRow& row : rows) {
        // A delta of 0 is not a taking, and subtracts 0 units here.
        if (row.lotId() == lot)
            out += row.isTaken() ? row.quantity() : -row.quantity();
    }
    return out;
}

ConsumptionTotals ConsumptionTotals::of(const QList<ConsumptionRow>& rows)
{
    ConsumptionTotals totals{ConsumptionSummary::of(rows), {}};
    for (const ConsumptionRow& row : rows) {
        // A lot starts at 0 when it is first met, and stays in the hash when all is returned: -4
        // and then 4 leave 0. Rows without a lot are skipped.
        if (const std::optional<Id> lot = row.lotId())
            totals.stillOut[*lot] += row.isTaken() ? row.quantity() : -row.quantity();
    }
    return totals;
}

QString formatSek(double amount)
{
    // What rounding leaves when everything has been returned must not read "-0,00 kr".
    return withComma(fixedText(std::abs(amount) < 0.005 ? 0 : amount, 2)) + u" kr"_s;
}

} // namespace dizur
