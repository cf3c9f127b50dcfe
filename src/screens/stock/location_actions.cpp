/*
 * Creates, renames, moves and deletes storage locations, each through a dialog on the page and
 * then a call on the stock model. Creating and renaming share one name dialog, which saves while
 * it is still open. Moving goes in two steps, first the choice of a parent and then a confirmation
 * that tells how much follows along. The location tree supplies both the parents on offer and the
 * check against moving a location into itself.
 */
#include "screens/stock/location_actions.h"

#include "core/lists.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// Offered when a location is created, which also picks its default from these words. A kind that
// locationIcon() does not recognise, such as the last one, gets a folder.
QStringList locationKinds()
{
    return {u"Skåp"_s, u"Hylla"_s, u"Låda"_s, u"Fack"_s, u"Påse"_s, u"Ask"_s, u"Förvaringsställe"_s, u"Annat"_s};
}

/// Saves before it closes, so that a refusal shows in the dialog and keeps what was typed. A blank name closes it, and
/// nothing is sent or said.
Task<bool> askForName(Surface& opener, QString title, QString& name, QString accept, Action save, View more = {})
{
    // Returns the dialog's task without awaiting it, so its own parameters are gone while the
    // dialog is open. Hence the save action is moved into the handler, and the name refers to the
    // caller's variable, which must live until the task is done.
    return ask(opener,
        {
            .title = title,
            .content = column({textField(u"Namn"_s, name).selectsOnFocus().autofocus(), more}).gap(12),
            .accept = accept,
            .onAccept = [&name, save = std::move(save)] { return isBlank(name) ? ready() : save(); },
            .acceptsOnEnter = true,
            .width = 430,
        });
}

QList<Option<std::optional<Id>>> possibleParents(const LocationTree& tree, Id moved)
{
    // The set includes the moved location itself, so with two locations below it three are left
    // out. Offering one of them would let the tree form a loop.
    const QSet<Id> barred = tree.descendantIds(moved);
    QList<Location> others = filtered(tree.all(), [&](const Location& other) { return !barred.contains(other.id()); });
    sortBy(others, &Location::path);
    // No id stands for the root and comes first, ahead of the sorted locations.
    QList<Option<std::optional<Id>>> options{{std::nullopt, u"Rotnivå / inget förvaringsställe"_s}};
    for (const Location& other : std::as_const(others))
        options.append({other.id(), other.label()});
    return options;
}

QString moveQuestion(const StockCatalog& catalog, const Location& location, std::optional<Id> newParentId)
{
    const std::optional<Location> parent = catalog.locations().byId(newParentId);
    return u"Flytta “%1” till “%2”?\n\n%3 underplaceringar och %4 lagerposter följer med automatiskt."_s.arg(
        location.name(), parent ? parent->path() : u"Rotnivå"_s,
        intText(catalog.locations().descendantIds(location.id()).size() - 1),
        intText(catalog.lotsUnder(location.id()).size()));
}

} // namespace

// Matches a word anywhere in the kind, whatever its case. The order of the table decides when
// several fit: “Hylla med låda” gets the shelf icon, since “hylla” stands before “låda”.
Icon locationIcon(const QString& kind)
{
    static constexpr std::pair<QStringView, Icon> symbols[] = {{u"skåp", Icon::Kitchen}, {u"hylla", Icon::TableRows},
        {u"låda", Icon::Inventory2}, {u"fack", Icon::GridView}, {u"påse", Icon::ShoppingBag}};
    const QString lowered = kind.toLower();
    for (const auto& [word, symbol] : symbols) {
        if (lowered.contains(word))
            return symbol;
    }
    return Icon::Folder;
}

Task<> createLocation(StockContext stock, std::optional<Id> parentId)
{
    const QString title = parentId ? u"Ny underplacering"_s : u"Nytt förvaringsställe"_s;
    QString name;
    QString kind = parentId ? u"Fack"_s : u"Förvaringsställe"_s;
    UnclearWrite saving;
    // Captures by reference, so the name and kind are read at the moment of saving, after the user
    // has edited them. Awaiting the dialog below keeps these locals alive.
    const auto create = [&] { return stock.model.createLocation(trim(name), kind, parentId); };
    const auto save = [&] { return saving.attempt(create, [&] { return stock.model.load(); }); };
    co_await askForName(
        stock.page, title, name, u"Skapa"_s, save, dropdown(u"Typ"_s, kind, textOptions(locationKinds())));
}

Task<> renameLocation(StockContext stock, Location location)
{
    QString name = location.name();
    // Leaves setParent out, so the empty parent here does not mean a move to the root.
    const auto save = [&] { return stock.model.updateLocation(location.id(), {.name = trim(name), .parentId = {}}); };
    co_await askForName(stock.page, u"Byt namn på placering"_s, name, u"Spara"_s, save);
}

Task<> moveLocationDialog(StockContext stock, Location location)
{
    // Starts without an id, which is the root option, so accepting at once proposes a move to the
    // root.
    std::optional<Id> parentId;
    const auto parents = possibleParents(stock.model.catalog().locations(), location.id());
    const bool chosen = co_await ask(stock.page,
        {
            .title = u"Flytta "_s + location.name(),
            .content = dropdown(u"Ny överordnad placering"_s, parentId, parents),
            .accept = u"Fortsätt"_s,
        });
    if (chosen)
        co_await moveLocation(stock, location, parentId);
}

Task<> moveLocation(StockContext stock, Location location, std::optional<Id> newParentId)
{
    // Checked here too, since this function takes any parent and not just those the dialog offers.
    // A move to the root has no id and skips the check.
    if (newParentId && stock.model.catalog().locations().descendantIds(location.id()).contains(*newParentId))
        co_return stock.page.showMessage(u"En placering kan inte flyttas in i sig själv eller sin underplacering."_s);
    const auto move = [&] {
        // The flag tells an empty parent that means the root from one that means no change, as in
        // a rename.
        return stock.model.updateLocation(location.id(), {.name = {}, .parentId = newParentId, .setParent = true});
    };
    co_await ask(stock.page,
        {
            .title = u"Flytta placering?"_s,
            .message = moveQuestion(stock.model.catalog(), location, newParentId),
            .accept = u"Flytta"_s,
            .onAccept = move,
        });
}

// The location is held by value, because its id is still needed after the user has answered.
Task<> deleteLocation(StockContext stock, Location location)
{
    const QString question = u"Ta bort “"_s + location.path() + u"”? Placeringen måste vara tom."_s;
    if (co_await confirmDestructive(stock.page, u"Ta bort placering?"_s, question, u"Ta bort"_s))
        co_await stock.model.deleteLocation(location.id());
}

} // namespace dizur
