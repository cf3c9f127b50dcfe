/*
 * Lays out the facts about a lot as a column of cards. Most values are functions made by textOf
 * and numberOf, which field joins with a label and a text to show when they are empty. Whether the
 * model holds an offline copy, and whether the user is signed in, chooses between cards that work
 * through the ApiService and content from the synchronised data. The surface passed along is where
 * links report failure and where the package help opens.
 */
#include "screens/stock/lot/lot_facts.h"

#include "platform/opener.h"
#include "screens/stock/lot/lot_model.h"
#include "screens/stock/lot/lot_offline_documents.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"
#include "widgets/review/inventory_ai_value_card.h"
#include "widgets/review/inventory_library_card.h"
#include "widgets/stock/field_row.h"
#include "widgets/stock/offline_library_card.h"

namespace dizur {
namespace {

using Accessor = QString (StockLot::*)() const;

Text textOf(const StockLot& lot, Accessor accessor)
{
    // The lot is held by reference, so an edited lot gives its new value the next time the text is
    // read. In return the lot must outlive every view built from it.
    return [&lot, accessor] { return (lot.*accessor)(); };
}

/// In the form in which it arrived: 5.0 stays 5.0.
Text numberOf(const StockLot& lot, const char* key)
{
    // Only the pointer to the key is kept, not its characters, so the key has to be a string
    // literal or something that lives as long.
    return [&lot, key] { return lot[key].rowText(); };
}

// The fallback can be replaced because "not given" and "could not be verified" tell the reader
// different things, as for the part number and the package.
View field(const QString& label, Text value, const QString& whenEmpty = u"Ej angivet"_s)
{
    return fieldRow(label, fieldValue(std::move(value), whenEmpty)).alignItems(Qt::AlignTop);
}

View linkButton(Surface& page, const LotModel& model, const QString& label, Icon glyph, Accessor link)
{
    // The address is read again at each press, so an edited link opens in its new form. The button
    // is hidden when the link is empty, and for an offline copy even when there is one.
    const Text address = textOf(model.lot(), link);
    return textButton(label, glyph, [&page, address] { openLink(page, address()); }).visibleWhen([&model, address] {
        return !model.offline() && !address().isEmpty();
    });
}

View origin(const StockLot& lot)
{
    // A title "Radio" and a public id "F-12" give "Radio · F-12", and if one is missing the other
    // stands alone. The internal id is used only when both are empty, but its text is put together
    // regardless, hence the value_or(0) for a lot without a find.
    const auto find = [&lot] {
        return orElse(joinNonEmpty({lot.sourceFindTitle(), lot.sourceFindPublicId()}, u" · "),
            u"Internt fynd-ID "_s + intText(lot.sourceFindId().value_or(0)));
    };
    const auto isFind = [&lot] { return lot.sourceFindId().has_value(); };
    return listRow(u"Härkomst: Kvarnlo"_s).leading(Icon::Recycling).subtitle(find).asCard().visibleWhen(isFind);
}

View aiValues(const LotModel& model)
{
    // Being signed in is tested first, so the offline values are used only by a model that is not.
    // With neither there is nothing to show. The card is given a pointer to the model's lot, which
    // has to stay valid while the card is in use.
    if (model.isSignedIn())
        return inventoryAiValueCard(ApiService(model.settings()), &model.lot());
    if (!model.offline() || model.offline()->aiValues.isEmpty())
        return {};
    return forEach(model.offline()->aiValues,
        [](const AiValue& value) { return field(u"AI-värde (tolkat, ej verifierat)"_s, value.label()); });
}

View identityRows(const LotModel& model)
{
    const StockLot& lot = model.lot();
    return column({
        field(u"Namn"_s, textOf(lot, &StockLot::name)),
        field(u"Artikelnummer"_s, textOf(lot, &StockLot::partNumber), u"Exakt artikelnummer kunde inte verifieras"_s),
        field(u"Tillverkare"_s, textOf(lot, &StockLot::manufacturer)),
        field(u"Kategori"_s, textOf(lot, &StockLot::category)),
        field(u"Typ / variant"_s, textOf(lot, &StockLot::subtype)),
        field(u"Värde"_s, textOf(lot, &StockLot::valueLabel)),
        aiValues(model),
    });
}

View technicalRows(Surface& page, const StockLot& lot)
{
    const View package = fieldValue(textOf(lot, &StockLot::package), u"Kapsling kunde inte verifieras"_s);
    return column({
        field(u"Montering"_s, textOf(lot, &StockLot::mountingType)),
        field(u"Tolerans %"_s, numberOf(lot, "tolerance_percent")),
        field(u"Märkspänning V"_s, numberOf(lot, "voltage_rating_v")),
        field(u"Effekt W"_s, numberOf(lot, "power_rating_w")),
        field(u"Dielektrikum"_s, textOf(lot, &StockLot::dielectric)),
        field(u"Polaritet / riktning"_s, textOf(lot, &StockLot::polarity)),
        field(u"Antal pinnar"_s, numberOf(lot, "pin_count")),
        field(u"Pitch mm"_s, numberOf(lot, "pitch_mm")),
        field(u"Hona / hane"_s, textOf(lot, &StockLot::gender)),
        fieldRow(u"Kapsling"_s, row({package, packageHelpButton(page)}).gap(4)),
    });
}

View stockRows(Surface& page, const LotModel& model)
{
    const StockLot& lot = model.lot();
    const bool offline = model.offline().has_value();
    // Offline, the lot's own number dates from the last synchronisation, and the model's
    // preliminary balance gets a row of its own beside it. Otherwise one row is enough.
    return column({
        field(offline ? u"Antal vid senaste synk"_s : u"Antal"_s, [&lot] { return intText(lot.quantity()); }),
        onlyIf(offline, field(u"Preliminärt saldo"_s, intText(model.quantity()))),
        field(u"Lagerplats"_s, textOf(lot, &StockLot::location)),
        field(u"Nypris/st"_s, numberOf(lot, "estimated_new_price")),
        field(u"Datablad"_s, textOf(lot, &StockLot::datasheetUrl),
            u"Datablad kunde inte verifieras – exakt artikelnummer/tillverkare kan saknas"_s),
        linkButton(page, model, u"Öppna datablad"_s, Icon::Description, &StockLot::datasheetUrl),
    });
}

View library(const LotModel& model)
{
    // Unlike in aiValues, the offline copy is tested before the sign-in, so its stored entries are
    // shown whenever there is a copy.
    if (model.offline())
        return offlineLibraryCard(model.offline()->libraryEntries);
    if (!model.isSignedIn())
        return {};
    // The library card depends on the name and the part number. A change to either builds it
    // again, while a new quantity or place leaves the pair equal and the card as it is.
    const auto identity = [&lot = model.lot()] { return std::pair(lot.name(), lot.partNumber()); };
    return rebuildOn(identity, [&model] {
        return make<InventoryLibraryCard>(
            ApiService(model.settings()), model.settings().workshopId(), StockSection::Components, model.lot().id());
    });
}

View purchase(Surface& page, const LotModel& model)
{
    return card(column({
        field(u"Inköpslänk"_s, textOf(model.lot(), &StockLot::purchaseUrl), u"Inköpsställe har inte verifierats"_s),
        linkButton(page, model, u"Köp fler / öppna inköpsställe"_s, Icon::ShoppingCart, &StockLot::purchaseUrl),
    }));
}

} // namespace

void openLink(Surface& page, const QString& address)
{
    // The error ends here, so that linkButton can call this from a plain action with nothing
    // around it to report a failure. The user gets a fixed sentence and not the error's own text.
    try {
        Opener::get().openLink(address);
    } catch (const Error&) {
        page.showMessage(u"Kunde inte öppna länken."_s);
    }
}

View lotFacts(Surface& page, const LotModel& model)
{
    // The offline documents stand behind a conditional operator and not onlyIf, because a
    // function's arguments are worked out before the call, and without an offline copy there is
    // nothing to dereference.
    return column().gap(16).of({
        origin(model.lot()),
        titledCard(u"Komponentinformation"_s,
            {identityRows(model), divider(), technicalRows(page, model.lot()), divider(), stockRows(page, model)}),
        model.offline() ? offlineDocuments(*model.offline()) : View(),
        library(model),
        purchase(page, model),
    });
}

View packageHelpButton(Surface& opener)
{
    const QString question = u"Vad betyder kapsling?"_s;
    const QString answer =
        u"Kapsling beskriver komponentens fysiska form, storlek och hur den monteras på kretskortet. "
        u"Exempel är DIP-8, SOIC-8, SOT-23 och 0805. Två komponenter kan ha samma elektriska funktion men olika "
        u"kapsling och därför inte passa på samma kretskort."_s;
    // The explanation opens on the surface that holds the button, which is the page for the facts
    // and the dialog itself for the edit form. That surface is held by reference and must outlive
    // the button.
    const auto explain = [&opener, question, answer] { return inform(opener, question, answer, u"OK"_s); };
    return iconButton(Icon::InfoOutline, question, explain).dense();
}

} // namespace dizur
