/*
 * Turns the stock found for one BOM line into a card: need and status, the line's facts, costs,
 * and the lots that surely or possibly fit. The figures come worked out in RequirementStock and
 * are only put into words here. The one way back is the button on a candidate, which confirms the
 * lot in the model; the allocation that follows gives new figures.
 */
#include "screens/bom/requirement_card.h"

#include "screens/bom/bom_model.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// There is no default, so that a compiler can warn when a status is added. Missing leaves the
// switch for the last return, which also serves a value outside the enumeration.
View statusBadge(RequirementStock::Status status)
{
    switch (status) {
    case RequirementStock::Status::Complete: return badge(u"FINNS"_s, Tone::PrimaryContainer);
    case RequirementStock::Status::Partial: return badge(u"DELVIS"_s, Tone::WarningContainer);
    case RequirementStock::Status::CandidatesOnly: return badge(u"KANDIDAT"_s, Tone::TertiaryContainer);
    case RequirementStock::Status::Missing: break;
    }
    return badge(u"SAKNAS"_s, Tone::ErrorContainer);
}

// A fact that the line does not state becomes an empty text, which the join drops. A value of 100
// nF, package 0805, 50 V and X7R give "100 nF · 0805 · ≥ 50 V · X7R".
QString factsOf(const BomRequirement& line)
{
    // Tests whether a number was given, not its size, so a stated 0 is shown.
    const auto rating = [](const QString& before, std::optional<double> number, const QString& after) {
        return number ? before + realText(*number) + after : QString();
    };
    const QStringList facts{
        line.partNumber ? u"MPN "_s + *line.partNumber : QString(),
        line.category.value_or(QString()),
        line.value ? realText(line.value->number) + u' ' + line.value->unit : QString(),
        line.package.value_or(QString()),
        rating(u"≥ "_s, line.voltage, u" V"_s),
        rating(u"≥ "_s, line.power, u" W"_s),
        rating(u"±"_s, line.tolerance, u" %"_s),
        line.dielectric.value_or(QString()),
    };
    return joinNonEmpty(facts, u" · ");
}

// A need of 10 with 6 surely free and 4 missing gives "Behövs 10 · säkert fritt 6 · saknas 4".
// Candidates are in none of these figures.
QString needText(const RequirementStock& stock)
{
    return u"Behövs %1 · säkert fritt %2 · saknas %3"_s.arg(
        intText(stock.requirement().quantity), intText(stock.safeFree), intText(stock.missing));
}

QString candidatesText(const RequirementStock& stock)
{
    if (stock.candidateFree == 0)
        return {};
    return u"Dessutom %1 st möjliga kandidater – räknas inte som säkert lager."_s.arg(stock.candidateFree);
}

QString costText(const RequirementStock& stock)
{
    if (stock.safeFree == 0)
        return {};
    const QString cost = bomCostText(stock.knownCost);
    if (stock.qtyWithoutCost == 0)
        return u"Beräknad kostnad för behovet: "_s + cost;
    return u"Känd kostnad: %1 · %2 st saknar inköpskostnad"_s.arg(cost, intText(stock.qtyWithoutCost));
}

QString metadataOf(const StockLot& lot)
{
    // Without a number the unit is left out too. The trim removes the space that a missing unit
    // would leave.
    const Json& number = lot["value_number"];
    const QString value = number.isNull() ? QString() : trim(number.shownText() + u' ' + lot.valueUnit());
    return orElse(joinNonEmpty({value, lot.package(), lot.location()}, u" · "), u"Ingen extra metadata"_s);
}

View safeRow(const ListedLot& match)
{
    const StockLot& lot = match.row;
    // A lot without a cost gets an empty text rather than 0 kr, which would read as free of
    // charge.
    const auto cost = lot.unitCost();
    return listRow(u"%1 · fritt %2 / saldo %3"_s.arg(lot.name(), intText(match.free), intText(lot.quantity())))
        .dense()
        .padding({0, 4})
        .leading(icon(Icon::CheckCircle).size(20).color(Tone::Success))
        .subtitle(metadataOf(lot) + u" · "_s + match.reasons.join(u", "))
        .trailing(text(cost ? bomCostText(*cost) + u"/st"_s : QString()).muted());
}

// The button keeps its own copies of the key and the lot, as a press may come after the list that
// they were read from is replaced. The model is held by reference and has to outlive the row.
View candidateRow(const ListedLot& match, const QString& key, BomModel& model)
{
    const StockLot& lot = match.row;
    return listRow(lot.name() + u" · saldo "_s + intText(lot.quantity()))
        .dense()
        .padding({0, 4})
        .leading(icon(Icon::HelpOutline).size(20).color(Tone::Warning))
        .subtitle(match.reasons.join(u", "))
        .trailing(outlinedButton(u"Använd denna"_s, [&model, key, lot] { return model.confirmMatch(key, lot); })
                .disabledWhen(model.checking())
                .dense());
}

// A group without lots gives an empty view, so that no heading stands over nothing.
template <class Build>
View lotGroup(const QString& name, const QList<ListedLot>& lots, Build build)
{
    if (lots.isEmpty())
        return {};
    return column({divider(), text(name).medium(), forEach(lots, build).gap(0)}).padding({0, 8, 0, 0});
}

} // namespace

View requirementCard(const RequirementStock& stock, BomModel& model)
{
    // Copies the key instead of holding on to `stock`, which belongs to a result that the next
    // allocation replaces.
    const auto candidate = [&model, key = stock.line->key](
                               const ListedLot& lot) { return candidateRow(lot, key, model); };
    return card(column().gap(4).of({
        row({text(stock.requirement().label).size(16).bold().grow(), statusBadge(stock.status())}),
        text(factsOf(stock.requirement())).muted(),
        text(needText(stock)).medium().color(stock.missing > 0 ? Tone::Error : Tone::Primary),
        caption(candidatesText(stock)),
        text(costText(stock)),
        lotGroup(u"Säkra lagerträffar:"_s, stock.safe, &safeRow),
        lotGroup(u"Möjliga kandidater – kontrollera manuellt:"_s, stock.candidates, candidate),
    }));
}

// 12.5 becomes "12.50" and then "12,50 kr".
QString bomCostText(double kronor)
{
    return withComma(fixedText(kronor, 2)) + u" kr"_s;
}

} // namespace dizur
