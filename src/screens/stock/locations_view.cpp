/*
 * Shows the storage places as an indented tree beside the lots of the selected one, or above them
 * on a narrow window. Both halves work on the one StockModel in the context: a tap in the tree
 * writes selectedLocationId, and the row's highlight, its menu button and the lot list read it
 * back. Folding goes the same way, through toggleCollapsed and isCollapsed. Menu entries and drops
 * hand over to the location operations, and nothing here changes a location itself.
 */
#include "screens/stock/location_actions.h"
#include "screens/stock/lot_list.h"
#include "screens/stock/stock_views.h"
#include "widgets/kit/drag_drop.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/popup.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

using Branch = LocationTree::Branch;

// Together with deepestIndent this caps the left padding at 8 * 18 = 144: a row at depth 3 starts
// at 54, and rows at depths 8 and 12 both start at 144.
constexpr int indentPerLevel = 18;
/// Deeper levels are indented no further, so that their names keep their room.
constexpr int deepestIndent = 8;

QList<MenuItem> locationMenu(StockContext stock, const Location& location, bool wide)
{
    // The actions capture by copy, so each carries its own Location and does not depend on the
    // branch that the reference came from.
    return {
        {wide ? u"Ny underplacering…"_s : u"Ny underplacering"_s, [=] { return createLocation(stock, location.id()); },
            Icon::CreateNewFolder},
        {wide ? u"Byt namn…"_s : u"Byt namn"_s, [=] { return renameLocation(stock, location); }, Icon::Edit},
        {wide ? u"Flytta till…"_s : u"Flytta"_s, [=] { return moveLocationDialog(stock, location); },
            Icon::DriveFileMove},
        {.label = wide ? u"Ta bort…"_s : u"Ta bort"_s,
            .action = [=] { return deleteLocation(stock, location); },
            .icon = Icon::Delete,
            .startsGroup = true},
    };
}

View nodeLabel(StockModel& model, const Location& location, const Condition& selected)
{
    // Asked from the catalog each time the caption is read. A count of 3 gives "3 direkt
    // placerade", while 0 gives an empty caption rather than a zero.
    const auto direct = [&model, id = location.id()] {
        const qsizetype count = model.catalog().countDirectlyAt(id);
        return count > 0 ? intText(count) + u" direkt placerade"_s : QString();
    };
    const QString name = location.name();
    // One span covers the whole name, and its weight comes from the condition, so that the label
    // can turn bold without being built again.
    const auto weight = [=] { return QList<Span>{{.length = name.size(), .bold = selected(), .color = {}}}; };
    return column({text(name).lines(1).spans(weight), caption(direct).lines(1)}).gap(0).align(Qt::AlignVCenter);
}

View foldArrow(StockModel& model, const Branch& branch)
{
    // A location with nothing below it gets an empty panel in place of the arrow, which keeps its
    // icon and name in line with those of its foldable siblings.
    if (!branch.hasChildren)
        return panel().width(32);
    const Id id = branch.location.id();
    const auto glyph = [&model, id] { return model.isCollapsed(id) ? Icon::ChevronRight : Icon::ExpandMore; };
    const auto name = [&model, id] { return model.isCollapsed(id) ? u"Fäll ut"_s : u"Fäll ihop"_s; };
    return iconButton(glyph, name, [&model, id] { model.toggleCollapsed(id); }).dense();
}

View nodeRow(StockContext stock, const Branch& branch, bool wide)
{
    StockModel& model = stock.model;
    const Location& location = branch.location;
    // The functions below run long after this one has returned. They therefore hold the id by
    // value, and only the model by reference, which has to outlive the row.
    const Id id = location.id();
    const Condition selected = [&model, id] { return model.selectedLocationId == id; };
    const Action select = [&model, id] { model.selectedLocationId = id; };
    const Action fold = [&model, id] { model.toggleCollapsed(id); };

    // In the wide tree the menu belongs to the right button; the selected row offers it to the keyboard too.
    const View menu = menuButton(
        Icon::MoreVert, u"Åtgärder för "_s + location.name(), [=] { return locationMenu(stock, location, wide); })
                          .dense()
                          .visibleWhen([=] { return !wide || selected(); });
    const View handle = icon(Icon::DragIndicator).size(18).color(Tone::Outline).tooltip(u"Dra för att flytta"_s);
    const View content = row().gap(2).of({
        foldArrow(model, branch),
        icon(locationIcon(location.kind())).size(20).color(Tone::Primary),
        panel(nodeLabel(model, location, selected)).padding({8, 0}).radius(8).height(44).grow().onTap(select),
        menu,
        onlyIf(wide, handle),
    });
    // A tap on the row outside the label folds a branch that has children but selects one that has
    // none. The label has its own tap, which selects in both cases, so a parent can be selected
    // without being folded.
    return panel(content)
        .padding({indentPerLevel * std::min(branch.depth, deepestIndent), 0, 6, 0})
        .radius(10)
        .background([selected] { return selected() ? Tone::Selected : Tone::Transparent; })
        .onTap(branch.hasChildren ? fold : select);
}

Task<> dropOnto(StockContext stock, Id dragged, Id target)
{
    // A drag carries only the id, so the location is looked up when it is dropped. If it has left
    // the catalog in the meantime, the drop does nothing.
    const std::optional<Location> location = stock.model.catalog().locations().byId(dragged);
    return location ? moveLocation(stock, *location, target) : ready();
}

View movableNode(StockContext stock, const Branch& branch)
{
    const Location& location = branch.location;
    const Id id = location.id();
    const View node =
        withContextMenu(nodeRow(stock, branch, true), [=] { return locationMenu(stock, location, true); });
    return dropTarget(
        draggable(node, id, location.name()),
        [=](const Json& dragged) {
            // A location must not end up below itself. With A over B over C, dropping A on C is
            // refused, since C is among the descendants of A.
            return !stock.model.catalog().locations().descendantIds(dragged.asInt()).contains(id);
        },
        [=](const Json& dragged) { return dropOnto(stock, dragged.asInt(), id); });
}

PanelView locationTree(StockContext stock, bool wide)
{
    const auto node = [=](const Branch& branch) {
        // Dragging and the context menu exist only in the wide tree. In the narrow one each row
        // shows its menu button instead, and a location is moved through the dialog.
        return wide ? movableNode(stock, branch) : nodeRow(stock, branch, false);
    };
    const View create = filledButton(u"Skapa förvaringsställe"_s, Icon::Add, [=] { return createLocation(stock); });
    const View tree = virtualList([=] { return stock.model.locationOutline(); }, node)
                          .empty(emptyState(Icon::AccountTree, u"Inga placeringar ännu."_s, create))
                          .gap(2)
                          .padding(8);
    return panel(tree).background(Tone::Surface);
}

View locationContent(StockContext stock)
{
    StockModel& model = stock.model;
    const auto lots = [&model] { return model.lotsOfSelectedLocation(); };
    const auto contentOf = [=, &model](std::optional<Id> selected) -> View {
        if (!selected)
            return emptyState(Icon::TouchApp, u"Välj en placering i trädet."_s);
        // An id can be selected without the model finding a location for it. The heading then
        // takes the path of an empty Location instead of reading an optional that holds nothing.
        const View header = column().gap(12).of({
            heading([&model] { return model.selectedLocation().value_or(Location()).path(); }),
            stockImageSizeToggle().hiddenWhen([lots] { return lots().isEmpty(); }),
        });
        const View empty = emptyState(Icon::Inbox, u"Placeringen och dess underplaceringar är tomma."_s);
        return lotList(stock, lots, empty).header(header);
    };
    // Built again when another id is selected. The heading and the list read the model through
    // functions, so they do not depend on a rebuild for changes within the same location.
    return rebuildOn([&model] { return model.selectedLocationId; }, contentOf).grow();
}

} // namespace

View locationsView(StockContext stock)
{
    const auto sideBySide = [=] {
        const View line = panel().background(Tone::Divider).width(1);
        return row({locationTree(stock, true).width(360), line, locationContent(stock)}).gap(0).stretchItems();
    };
    const auto stacked = [=] {
        return column({locationTree(stock, false).height(300), divider(), locationContent(stock)}).gap(0);
    };
    // The layout also decides the wide flag given to the tree, so crossing stockWideFrom changes
    // the menu texts and the dragging as well as the placing of the two halves.
    return responsive(stockWideFrom, sideBySide, stacked);
}

} // namespace dizur
