/*
 * Builds the search field, the selectors and the section chips that stand above a stock list. The
 * controls hold references into the caller's StockFilter and write to it directly, so the filter
 * must outlive the views. Options, hit count and selected tab arrive as functions, which are
 * called when a value is needed and not copied once. The selectors for components are built along
 * with the others and shown only while componentFilters holds.
 */
#include "widgets/stock/stock_filters.h"

#include "widgets/kit/kit.h"

namespace dizur {

namespace {

constexpr int selectorWidth = 190;

/// Gives a typed number this unit, in place of any that it has. Any other text stays.
void applyUnit(QString& value, const QString& unit)
{
    // The number may have a decimal comma or point, and the unit may be missing or in either case.
    // The set before F accepts both Unicode forms of the micro sign, and a plain u.
    static const QRegularExpression number =
        pattern(uR"(^\s*(\d+(?:[.,]\d+)?)\s*(?:MΩ|kΩ|Ω|pF|nF|[µμu]F)?\s*$)", QRegularExpression::CaseInsensitiveOption);
    // Only the number is kept, and it is not converted: "100nF" with the chip µF becomes "100 µF".
    // An empty field does not match and stays empty.
    if (const auto match = number.match(value); match.hasMatch())
        value = match.captured(1) + u' ' + unit;
}

View electricValueRow(QString& value)
{
    Views chips;
    // Each handler copies its `unit`, as the list in this loop is gone when a chip is pressed;
    // `value` is the caller's string and is referred to.
    for (const QString& unit : {u"Ω"_s, u"kΩ"_s, u"MΩ"_s, u"pF"_s, u"nF"_s, u"µF"_s})
        chips.push_back(
            chip(unit, Icon::None, [&value, unit] { applyUnit(value, unit); }).tooltip(u"Använd "_s + unit));
    return wrap({textField(u"Elektriskt värde"_s, value).hint(u"100 nF / 10 kΩ"_s).width(240),
        wrap(chips).gap(4).padding({0, 6, 0, 0})});
}

FieldView originSelector(ValueOrigin& chosen)
{
    return dropdown({}, chosen,
        {{ValueOrigin::All, u"Alla värden"_s}, {ValueOrigin::Registered, u"Registrerat värde"_s},
            {ValueOrigin::Ai, u"AI-tolkat värde"_s}, {ValueOrigin::Missing, u"Saknar värde"_s}})
        .notInput()
        .hint(u"Alla värden"_s);
}

View selectors(const UnifiedInventoryFilters& panel)
{
    // Names the caller's filter itself, so the clearing handler below can refer to it after
    // `panel` is gone.
    StockFilter& filter = panel.filter;
    const Condition forComponents = panel.componentFilters;
    // A pointer to a member picks the list, so one lambda serves five selectors. The options are
    // asked for at each read, and a list that arrives later is therefore seen.
    const auto among = [options = panel.options](QStringList FilterOptions::* list) -> Value<QStringList> {
        return [options, list] { return options().*list; };
    };
    return column({
        grid(selectorWidth,
            {
                textSelector(u"Alla kategorier"_s, filter.category, among(&FilterOptions::categories)),
                textSelector(u"Alla lagerplatser"_s, filter.location, among(&FilterOptions::locations)),
                textSelector(u"Alla typer"_s, filter.type, among(&FilterOptions::types)).visibleWhen(forComponents),
                textSelector(u"Alla kapslingar"_s, filter.package, among(&FilterOptions::packages))
                    .visibleWhen(forComponents),
                textSelector(u"Alla monteringssätt"_s, filter.mount, among(&FilterOptions::mounts))
                    .visibleWhen(forComponents),
                imageSelector(filter.image),
                levelSelector(filter.stock),
                originSelector(filter.valueOrigin).visibleWhen(forComponents),
            }),
        view(electricValueRow(filter.electricValue)).visibleWhen(forComponents),
        textButton(u"Rensa filter"_s, Icon::Clear, [&filter] { filter = {}; }).dense(),
    });
}

QString tabLabel(const QString& key)
{
    // Stock sections are tried first, then the two tabs that are no section; an unknown key
    // becomes its own label.
    if (const auto section = sectionFromKey(key))
        return sectionLabel(*section);
    return key == u"overview" ? u"Översikt"_s : key == u"locations" ? u"Lagerplatser"_s : key;
}

} // namespace

AnyView inventoryFilters(const UnifiedInventoryFilters& panel, const View& trailing)
{
    const auto header = listRow(u"Sök & filter"_s).subtitle(u"Samma filter online och offline"_s).leading(Icon::Tune);
    // A count of 1 gives "1 träff", while 0 and 2 give "0 träffar" and "2 träffar".
    const auto hits = [count = panel.hitCount] {
        return intText(count()) + (count() == 1 ? u" träff"_s : u" träffar"_s);
    };
    // The expander's function holds a copy of `panel`, but the reference members in that copy
    // still name the caller's filter and flag.
    return view(column({
        textField(u"Sök i lagret"_s, panel.filter.text)
            .hint(u"T.ex. 4,7 kΩ, 4700 Ω, SMD, 1N4007…"_s)
            .prefixIcon(Icon::Search),
        expander(header, [panel] { return selectors(panel); })
            .open(panel.open)
            .asCard()
            .visibleWhen(panel.showSelectors),
        row({text(hits).size(13).medium().muted().grow(), trailing}),
    }));
}

AnyView inventorySectionTabs(Value<QStringList> sections, Text selected, Handler<QString> onSelected)
{
    const auto tab = [=](const QString& key) {
        return chip(tabLabel(key), Icon::None, [=] { return onSelected(key); }).selectedWhen([=] {
            return selected() == key;
        });
    };
    return view(scrollableRow(forEach(row({}).gap(6), [sections] { return sections(); }, tab)));
}

FieldView textSelector(const QString& allLabel, QString& chosen, Value<QStringList> options)
{
    // The memo's key is the list of option texts, so the entries need not be built again while
    // those are equal. The first entry pairs an empty string with `allLabel`; picking it empties
    // `chosen`, which lifts the restriction.
    const auto entries = [=, memo = Memo<QStringList, QList<Option<QString>>>()] {
        return memo.get(
            options(), [&] { return QList<Option<QString>>{{QString(), allLabel}} + textOptions(options()); });
    };
    const auto shown = [&chosen, options] {
        return !chosen.isEmpty() && options().contains(chosen) ? chosen : QString();
    };
    return dropdown({}, bound(shown, [&chosen](const QString& picked) { chosen = picked; }), entries)
        .notInput()
        .hint(allLabel);
}

FieldView imageSelector(ImageFilter& chosen)
{
    return dropdown({}, chosen,
        {{ImageFilter::All, u"Bild: alla"_s}, {ImageFilter::With, u"Med bild"_s},
            {ImageFilter::Without, u"Utan bild"_s}})
        .notInput()
        .hint(u"Bild: alla"_s);
}

FieldView levelSelector(LevelFilter& chosen)
{
    return dropdown({}, chosen,
        {{LevelFilter::All, u"Lager: alla"_s}, {LevelFilter::In, u"I lager"_s}, {LevelFilter::Low, u"Lågt saldo"_s},
            {LevelFilter::Out, u"Slut"_s}})
        .notInput()
        .hint(u"Lager: alla"_s);
}

} // namespace dizur
