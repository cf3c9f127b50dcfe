/*
 * Takes new components into stock, starting from a sheet that offers a photo, a list or typing by
 * hand. The photo and manual ways end in the same lot form and differ in the photos and the
 * suggestion it starts with. The list way visits another screen and reloads the model afterwards.
 * Each step is awaited before the next, so a step that gives no result ends the flow there.
 */
#include "screens/stock/add_stock.h"

#include "screens/stock/lot_entry_dialog.h"
#include "screens/stock/photo_identification.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_source_dialog.h"

namespace dizur {

namespace {

// Runs the form until a lot is saved or the form closes without one. The parameters are taken by
// value because the coroutine still needs them after its first suspension.
Task<> enterLot(StockContext stock, QStringList photos = {}, std::optional<Json> suggestion = {})
{
    LotEntry entry = LotEntry::startingFrom(suggestion);
    entry.draft.locationId = stock.model.lastLocationId();
    entry.lockLocation = stock.model.lockLocation;
    entry.photos = photos;
    // Declared outside the loop, so that every retry of the same form goes through the same
    // object.
    UnclearWrite saving;
    // A lot that could not be saved brings its form back as it was.
    while (std::optional<NewLot> lot = co_await stock.page.open<LotEntryDialog>(entry, stock.model.catalog())) {
        // The photos belong to the entry, not to what the form returns, so they are put back on
        // the lot for each attempt.
        lot->photos = entry.photos;
        const std::optional<Error> failure = co_await failureOf(
            saving.attempt([&] { return stock.model.addLot(*lot); }, [&] { return stock.model.load(); }));
        if (!failure)
            break;
        entry.refusal = failure->text();
        entry.cameBack = true;
    }
}

} // namespace

Task<> addChoice(StockContext stock)
{
    enum class Way { Photo, List, Manual };
    const QList<Option<Way>> ways{
        {Way::Photo, u"Foto / AI-identifiera"_s, Icon::PhotoCamera},
        {Way::List, u"Lista / sortimentslåda"_s, Icon::GridView},
        {Way::Manual, u"Lägg in manuellt"_s, Icon::Edit},
    };
    const std::optional<Way> way = co_await choose<Way>(stock.page, {}, ways, ChoiceStyle::Sheet);
    if (way == Way::Photo)
        co_await photoIdentify(stock);
    else if (way == Way::List)
        co_await openBulkImport(stock);
    else if (way == Way::Manual)
        co_await enterLot(stock);
}

Task<> openBulkImport(StockContext stock)
{
    const bool allSaved = co_await go(stock.page, stock.model.settings(), to::BulkIntake{});
    // Server mode reloads whatever the visit returned; local mode does so only when it returned
    // true.
    if (allSaved || stock.model.settings().isServer())
        co_await stock.model.load();
}

Task<> photoIdentify(StockContext stock)
{
    // Local mode says so before it asks for anything, and asks for the one photo that it keeps.
    if (!stock.model.settings().isServer()) {
        stock.page.showMessage(u"AI-identifiering kräver serverläge. Lokal profil sparar en bild med komponenten."_s);
        const auto photo = co_await pickPhoto(stock.page, u"Komponentbild"_s, u"Fotografera komponent"_s);
        // The page may have gone out of view while the photo was being picked, and then there is
        // nowhere to open the form.
        if (photo && stock.page.isShown())
            co_await enterLot(stock, {*photo});
        co_return;
    }
    const QStringList photos = co_await pickAiPhotos(stock.page);
    if (photos.isEmpty())
        co_return;
    if (const auto suggestion = co_await identifyFromPhotos(stock.page, stock.model.settings(), photos))
        co_await enterLot(stock, photos, suggestion);
}

} // namespace dizur
