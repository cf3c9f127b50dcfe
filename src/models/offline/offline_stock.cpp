/*
 * Joins an offline copy with the counted queue changes into rows that can be searched and
 * filtered. The constructor does all of this once: it fills a view for each selected section and
 * appends it to the overview, so a row and its search entry have the same index in both. The
 * methods after it only read, and those for a single row go back to the copy or the library for
 * what the row does not carry. Nothing updates the rows later, so a changed queue or copy needs a
 * new object.
 */
#include "models/offline/offline_stock.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/registers/register_item.h"
#include "models/stock/location_paths.h"

namespace dizur {
namespace {

QString registeredValue(const StockLot& item)
{
    // A number wins over the texts: 47 with the unit "nF" gives "47 nF", and trimming removes the
    // space that a missing unit leaves. Without a number it is "value_text", then "value".
    if (const QString number = item["value_number"].rowText(); !number.isEmpty())
        return trim(number + u' ' + item.valueUnit());
    return orElse(item["value_text"].rowText(), item["value"].rowText());
}

// A value holds for a lot only while the lot has the component that the value was made for. The
// lot's component id is tested on its own because two missing ids would compare as equal.
bool describes(const AiValue& value, const StockLot& lot)
{
    return !value.isDismissed() && value.lotId() == lot.optId() && lot.componentId()
        && value["component_id"].optTruncated() == lot.componentId();
}

StockLevel levelOf(const OfflineStockRow& row)
{
    const RegisterItem item(row.item.json());
    // These two sections are measured against their own reorder level. The others are counted with
    // the queued changes: 10 in the copy, 3 withdrawn and 1 deposited give 8. For a row that is
    // not a lot the delta is 0.
    if (row.section == StockSection::Consumables || row.section == StockSection::Materials)
        return StockLevel::measured(item.quantity(), item.alertEnabled(), item.reorderLevel());
    return StockLevel::counted(item.quantity() + double(row.counted.delta()));
}

// `marking` is handed in because the row does not keep it; it is there to be searched, not shown.
SearchRow searchRowOf(const OfflineStockRow& row, const QString& marking, const QString& technicalText)
{
    const StockLot& item = row.item;
    const QStringList primary = {item.name(), item.partNumber(), item.manufacturer(), item["model"].rowText(),
        item.category(), item.subtype(), item.package(), item.mountingType(), item.dielectric(), item.polarity(),
        item["marking"].rowText(), item.notes(), item.location(), row.locationPath, row.registeredValue,
        row.interpretedValue, marking};
    SearchRow search{.primary = SearchText(primary.join(u' ')),
        .technical = SearchText(technicalText),
        .category = item.category(),
        .location = row.locationPath,
        .type = item.subtype(),
        .package = item.package(),
        .mount = item.mountingType(),
        .hasImage = row.imageId.has_value(),
        .level = levelOf(row)};
    // For the other sections `values` stays as it is by default. The registered value comes first,
    // then the interpreted one, and the flag tells whether there is an interpreted value.
    if (row.section == StockSection::Components)
        search.values = {
            SearchText(row.registeredValue), SearchText(row.interpretedValue), !row.interpretedValue.isEmpty()};
    return search;
}

std::optional<Id> shownImage(const OfflineInventorySnapshot& snapshot, StockSection section, const StockItem& item)
{
    const QList<Id> ids = item.optId() ? snapshot.imageIds(section, item.id()) : QList<Id>();
    if (ids.isEmpty())
        return std::nullopt;
    const auto thumbnail = item.thumbnailImageId();
    // The thumbnail counts only if the copy lists it: with images 4 and 7, thumbnail 7 gives 7,
    // but thumbnail 9 gives 4.
    return thumbnail && ids.contains(*thumbnail) ? *thumbnail : ids.first();
}

} // namespace

QString OfflineStockRow::quantityText() const
{
    const QString unit = item["unit"].rowText();
    // Both sums must be 0 for the plain text, so 2 out and 2 in still get the second line although
    // the quantity is the same. With 10 in the copy, 3 out and 1 in, the first line says 8 and the
    // second −3 / +1.
    if (counted.isEmpty())
        return trim(item["quantity"].rowText() + u' ' + unit);
    return trim(intText(preliminaryQuantity()) + u' ' + unit)
        + u"\n(preliminärt, −%1 / +%2)"_s.arg(intText(counted.withdrawn), intText(counted.deposited));
}

// Members are initialised in the order of their declaration, so m_snapshot must stay declared
// before m_library, which is built from it.
OfflineStock::OfflineStock(OfflineInventorySnapshot snapshot, StockSections sections,
    const QHash<Id, CountedChange>& counted, std::optional<Id> ownerId)
    : m_snapshot(std::move(snapshot)),
      m_sections(std::move(sections)),
      m_ownerId(ownerId),
      m_library(m_snapshot.libraryReferences())
{
    const QList<Location> locations = m_snapshot.locations();
    const QHash<Id, QString> paths = locationPaths(locations);
    // Both lists must grow together, because findLocations() uses one index for the two. A
    // location without a path shows its name.
    for (const Location& location : locations) {
        const QString path = paths.value(location.id());
        m_locations.append({location, orElse(path, location.name())});
        m_locationTexts.append(SearchText(location.name() + u' ' + path));
    }

    // Dismissed values are taken out before the lookup is built, so `active` cannot return one.
    const AiValues aiValues(filtered(m_snapshot.aiValues(), std::not_fn(&AiValue::isDismissed)));
    for (const StockSection section : m_sections) {
        View& view = m_views[section];
        for (const StockLot& item : records<StockLot>(m_snapshot.rows(section))) {
            OfflineStockRow row;
            row.section = section;
            row.item = item;
            // A location id that the copy does not list falls back on the item's own location
            // text.
            row.locationPath = item.locationId() ? paths.value(*item.locationId(), item.location()) : item.location();
            row.registeredValue = registeredValue(item);
            row.imageId = shownImage(m_snapshot, section, item);
            QString marking;
            // The keys of `counted` are lot ids. Without this test a register item with the same
            // id would show a lot's changes.
            if (row.isLot()) {
                row.counted = counted.value(item.id());
                // Finding a value by lot id is not enough: the lot may have another component by
                // now.
                if (const auto value = aiValues.active(item.id()); value && describes(*value, item)) {
                    row.interpretedValue = value->label();
                    marking = value->rawMarking();
                }
            }
            view.rows.append(row);
            view.search.append(searchRowOf(row, marking, m_library.technical(item, section, m_ownerId)));
        }
        // Both are derived from the finished search list, so they have to follow the loop.
        view.options = FilterOptions::of(view.search);
        view.texts = joinedTexts(view.search);
        m_overview.rows += view.rows;
        m_overview.search += view.search;
    }
    m_overview.options = FilterOptions::of(m_overview.search);
    m_overview.texts = joinedTexts(m_overview.search);
}

QList<OfflineLocationRow> OfflineStock::findLocations(const QString& query) const
{
    const SearchValueMatcher matcher(query);
    QList<OfflineLocationRow> found;
    for (qsizetype index = 0; index < m_locations.size(); ++index) {
        if (matcher.matches(m_locationTexts.at(index)))
            found.append(m_locations.at(index));
    }
    return found;
}

QList<LibraryReference> OfflineStock::libraryEntries(const OfflineStockRow& row) const
{
    return m_library.entries(row.item, row.section, m_ownerId);
}

QList<AiValue> OfflineStock::aiValues(const OfflineStockRow& lot) const
{
    // Searches the copy's whole list, so a lot with several values gets them all, while its row
    // shows the label of one.
    return filtered(m_snapshot.aiValues(), [&](const AiValue& value) { return describes(value, lot.item); });
}

QList<DatasheetDetail> OfflineStock::datasheetDetails(
    const OfflineStockRow& lot, const QStringList& verifiedFileNames) const
{
    QList<DatasheetDetail> details;
    for (const DatasheetDetail& detail : m_snapshot.pdfDetails()) {
        // Without an owner no identity can be compared, and the list stays empty. Verified files
        // are looked up by their digest with ".pdf" after it.
        if (m_ownerId && identityNamesLot(detail.identity(), *m_ownerId, lot.item))
            details.append(detail.withLocallyVerified(verifiedFileNames.contains(detail.sha256() + u".pdf"_s)));
    }
    return details;
}

} // namespace dizur
