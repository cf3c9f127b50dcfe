#pragma once

#include "models/stock/stock_search.h"
#include "widgets/kit/fields.h"

// The controls above a stock list, the same online and offline. They change the screen's StockFilter in place:
// keep the hits in a Memo whose key holds the filter.
namespace dizur {

struct UnifiedInventoryFilters {
    StockFilter& filter;
    /// Whether "Sök & filter" is unfolded.
    bool& open;
    Value<FilterOptions> options;
    Value<qsizetype> hitCount;
    /// Type, package, mounting, value origin and the electric value.
    Condition componentFilters = true;
    /// False leaves only the search field and the hit count.
    Condition showSelectors = true;
};

/// `trailing` stands at the end of the hit count's line.
AnyView inventoryFilters(const UnifiedInventoryFilters& panel, const View& trailing = {});

/// A chip for each key: "overview", "locations" or a stock section's. A tap on the selected one is reported too.
AnyView inventorySectionTabs(Value<QStringList> sections, Text selected, Handler<QString> onSelected);

/// The panel's selectors, for a screen that arranges its own. A chosen text that the options lack shows as
/// `allLabel`, but stays in force.
FieldView textSelector(const QString& allLabel, QString& chosen, Value<QStringList> options);
FieldView imageSelector(ImageFilter& chosen);
FieldView levelSelector(LevelFilter& chosen);

} // namespace dizur
