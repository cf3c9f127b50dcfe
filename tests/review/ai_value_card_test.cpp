#include "driver/ui_test.h"
#include "sample/sample_stock.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"
#include "widgets/review/inventory_ai_value_card.h"

namespace dizur {
namespace {

const QString menu = "Fler åtgärder för AI-värde";
const QString editButton = "Rätta/ange separat AI-värde";
const QString numberField = "Nominellt värde (positivt tal)";

class AiValueCard : public UiTest {
protected:
    // In a card, as the lot's facts show it.
    void showCard() { showView(scrollable(column({card(inventoryAiValueCard(ApiService(settings), &lot))}))); }

    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
    StockLot lot{sample::lot(workshop, 3).with("name", "Motstånd MÄRKT 472")};
};

TEST_F(AiValueCard, AValueIsSuggestedCorrectedAndDismissedAtItsLatestRevision)
{
    showCard();
    see("Ej angivet");
    select(menu, "Tolka märkning");
    click("Spara som ej verifierat");
    see("4700 Ω");
    see("AI-tolkat · ej uppmätt");

    click(editButton);
    select("Storhet", "Kapacitans");
    EXPECT_EQ(valueOf("Enhet"), "pF");
    type(numberField, "många");
    click("Spara rättning");
    // A refusal stays in the form, with what was chosen and typed.
    see("Ange ett positivt tal.");
    EXPECT_EQ(valueOf("Storhet"), "Kapacitans");
    EXPECT_EQ(valueOf(numberField), "många");

    select("Storhet", "Resistans");
    type(numberField, " 4,7 ");
    select("Enhet", "kΩ");
    click("Spara rättning");
    see("Rättat · ej uppmätt");
    EXPECT_EQ(workshop.last().json,
        R"({"component_id": 103, "expected_revision": 1, "kind": "resistance", "number": "4,7", "unit": "kΩ"})"_json);

    select(menu, "Avfärda AI-värde");
    click("Avfärda");
    see("Spärrat");
    select(menu, "Visa underlag");
    see("Avfärdat – kan inte skrivas över automatiskt\nMärkning: 472\nRevision: 3\n"
        "Ordinarie registrerat värde, saldo och lagerplats ändras inte.");
}

// A change whose answer was lost, or that the server failed, may have been made: the form says so and keeps what was
// typed, and the card keeps the value that it showed. It never reads the value again on its own; opened again, it does.
TEST_F(AiValueCard, AChangeWhoseAnswerIsLostSaysItMayBeStoredAndReadsNothingAgain)
{
    const QString markingField = "Avläst märkning (t.ex. 101 eller 472)";
    const QString read = "GET /api/inventory/3/ai-value";
    const QString mayBeStored = "Ändringen kan redan vara sparad – kontrollera innan du försöker igen.";
    const auto spoil = [&](const QString& route, const ServerAnswer& answer) {
        workshop.replaceNextAnswer(route, answer);
        return workshop.count(read);
    };

    // Only a lot without a value is offered a suggestion, so the lost answer is the one case here.
    showCard();
    see("Ej angivet");
    select(menu, "Tolka märkning");
    type(markingField, "103");
    qsizetype reads = spoil("POST /api/inventory/3/ai-value/suggest", ServerAnswer::drop());
    click("Spara som ej verifierat");
    see(containing(mayBeStored));
    EXPECT_EQ(valueOf(markingField), "103");
    click("Avbryt");
    see("Ej angivet");
    settle();
    EXPECT_EQ(workshop.count(read), reads);
    showCard();
    see("10000 Ω");

    for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(500, u"Internt fel."_s)}) {
        SCOPED_TRACE(spoiled.status);
        click(editButton);
        type(numberField, "4,7");
        select("Enhet", "kΩ");
        reads = spoil("PUT /api/inventory/3/ai-value", spoiled);
        click("Spara rättning");
        see(containing(mayBeStored));
        EXPECT_EQ(valueOf(numberField), "4,7");
        click("Avbryt");
        see("AI-tolkat · ej uppmätt");
        settle();
        EXPECT_EQ(workshop.count(read), reads);
    }

    reads = spoil("POST /api/inventory/3/ai-value/dismiss", ServerAnswer::drop());
    select(menu, "Avfärda AI-värde");
    click("Avfärda");
    see(containing(mayBeStored));
    see("10000 Ω");
    settle();
    EXPECT_EQ(workshop.count(read), reads);
    showCard();
    see("Rättat · ej uppmätt");
}

TEST_F(AiValueCard, TourOfAValueThatIsAnotherLotsWhichIsNeitherShownNorKept)
{
    const Json others = R"({"lot_id": 5, "status": "ai", "kind": "resistance", "display_number": 47,
        "display_unit": "Ω", "revision": 4})"_json;
    const QString refusal = "Servern svarade med ID 5 när ID 3 efterfrågades, så svaret används inte.";
    workshop.once("GET /api/inventory/3/ai-value", others);
    showCard();
    see("AI-värdet kunde inte hämtas: " + refusal);
    see("Kunde inte hämtas");
    snap("ai-value-another-lot");

    workshop.replaceNextAnswer("POST /api/inventory/3/ai-value/suggest", others);
    select(menu, "Tolka märkning");
    click("Spara som ej verifierat");
    see(refusal + " Ändringen kan redan vara sparad – kontrollera innan du försöker igen.");
    click("Avbryt");
    // The change attempt took the read's failure away, and nothing was read since.
    see("Ej angivet");
    EXPECT_FALSE(shows("47 Ω"));
}

// A value that the server could not give stays unread while the card is shown, also once the shell finds the server
// back: the card never reloads on its own.
TEST_F(AiValueCard, AnUnreadValueIsNotReadAgainOnItsOwn)
{
    const QString route = "GET /api/inventory/3/ai-value";
    workshop.once(route, ServerAnswer::error(503, "AI-tjänsten startar om"));
    showCard();
    see("AI-värdet kunde inte hämtas: AI-tjänsten startar om");
    see("Kunde inte hämtas");
    const qsizetype asked = workshop.count(route);
    shellFindsServerBack();
    settle();
    EXPECT_EQ(workshop.count(route), asked);
    see("Kunde inte hämtas");
    // The card of the page opened again reads it.
    showCard();
    see("Ej angivet");
    EXPECT_FALSE(shows(containing(u"AI-värdet kunde inte hämtas"_s)));
}

TEST_F(AiValueCard, AnotherLotStartsAfreshAndOnlyResistorsAndCapacitorsAreInterpreted)
{
    workshop.refuse("GET /api/inventory/3/ai-value", 500, "Nere");
    showCard();
    see("AI-värdet kunde inte hämtas: Nere");
    see("Kunde inte hämtas");

    lot = StockLot(sample::lot(workshop, 8));
    stateChanged();
    see("Ej angivet");
    select(menu, "Tolka märkning");
    see("Komponenttypen måste först vara entydigt identifierad.");
}

TEST_F(AiValueCard, Tour)
{
    showCard();
    select(menu, "Tolka märkning");
    see("Spara som ej verifierat");
    snap("ai-value-interpret");
    click("Spara som ej verifierat");
    see("AI-tolkat · ej uppmätt");
    snap("ai-value");
    click(editButton);
    see("Spara rättning");
    snap("ai-value-edit");
    type(numberField, "många");
    click("Spara rättning");
    see("Ange ett positivt tal.");
    snap("ai-value-edit-refused");
    click("Avbryt");
    select(menu, "Visa underlag");
    see(containing("Ordinarie registrerat värde"));
    snap("ai-value-evidence");
}

} // namespace
} // namespace dizur
