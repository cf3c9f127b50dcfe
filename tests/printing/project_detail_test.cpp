/*
 * Drives the 3D project screen against the sample workshop's server and checks both what the user
 * reads and what was sent or stored. A test opens a section, works its forms by their visible
 * labels, and compares the answer on the screen with the server's tables and recorded requests.
 * Many tests make the server refuse, fail, hold or lose an answer, because a write of unknown
 * outcome must be told apart from a refused one. Such faults are armed before the press that meets
 * them, and most apply to one request only.
 */
#include "core/sha256.h"
#include "printing_test.h"
#include "screens/printing/three_d_image_preview.h"
#include "services/api/server_reachability.h"
#include "services/printing/verified_files.h"
#include "support/pouring_server.h"
#include "widgets/kit/kit.h"

namespace dizur {

using ThreeDDetail = PrintingTest;

TEST_F(ThreeDDetail, FilamentIsBookedAndThenCorrectedWithAVerifiedReceipt)
{
    const auto balance = [&] { return workshop.table("consumables").row(3)["quantity"]; };
    openProject("Delar & CAD");
    // This is revision 3, whose id is in the path of the request below.
    select("Aktiv modellrevision", "Snäppklips · v0.1");
    click("Nytt utskriftsförsök");
    type("Faktisk åtgång (gram)", "9,5");
    finishWith("Spara utskrift");
    // Comparing the raw text also fixes the order of the keys. An empty number goes as null and an
    // empty text as "", while the comma in "9,5" becomes a decimal point.
    EXPECT_EQ(workshop.last("POST /api/print3d/revisions/3/prints").body,
        R"({"printer":"Bambu Lab A1","material":"PLA","filament_color":"","consumable_id":null,"nozzle_mm":0.4,)"
        R"("layer_mm":0.2,"support_type":"","support_angle":null,"slicer_grams":null,"slicer_minutes":null,)"
        R"("actual_grams":9.5,"actual_minutes":null,"result":"planerad","notes":""})");
    // Recording what a print used leaves the stock alone; only a booking draws from it.
    EXPECT_EQ(balance(), 820);

    click("Utskrifter");
    // Print 2 is unbooked as well and offers the same button. The filter leaves only the new
    // print, which is number 3 in the requests below.
    select("Filtrera del", "Snäppklips");
    click("Bekräfta uttag (g)");
    EXPECT_EQ(valueOf("Faktiskt förbrukat (g)"), "9.5");
    type("Faktiskt förbrukat (g)", "10");
    // No filament is chosen yet, so the form refuses this press itself; the count of two requests
    // at the end shows that nothing was sent.
    click("Bekräfta lageruttag");
    see(containing("Välj filament, ange giltiga gram"));
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    click("Bekräfta lageruttag");
    see("Bokfört: 10.0 g · Filament #3");
    EXPECT_EQ(balance(), 810);

    click("Korrigera uttag");
    EXPECT_FALSE(isEnabled("Filamentpost i Förbrukning"));
    // A correction states the new total and not the difference: going from 10 to 7 returns 3 g,
    // and the balance rises from 810 to 813.
    type("Ny TOTAL förbrukning (g)", "7");
    see("Återför 3 g till Förbrukning (+3 g).");
    type("Orsak till korrigering (obligatorisk)", "Vägde om");
    click("Bekräfta korrigering");
    see("Verifierat: 3 g återförda till Förbrukning. Nytt saldo: 813.0 g.");
    click("Filamentjournal (2 händelser)");
    see(containing("Vägde om"));

    const auto bookings = workshop.requests("POST /api/print3d/prints/3/filament/*");
    // The withdrawal and its correction are two separate operations, so they must not share a key,
    // or the server could take the second for a repeat of the first.
    ASSERT_EQ(bookings.size(), 2);
    EXPECT_EQ(bookings[0].json["idempotency_key"].text().size(), 32);
    EXPECT_NE(bookings[0].json["idempotency_key"], bookings[1].json["idempotency_key"]);
}

TEST_F(ThreeDDetail, TourOfFilamentThatCannotBeBookedWhichSaysWhyBeneathEachField)
{
    openProject("Delar & CAD");
    select("Aktiv modellrevision", "Snäppklips · v0.1");
    click("Nytt utskriftsförsök");
    finishWith("Spara utskrift");
    click("Utskrifter");
    select("Filtrera del", "Snäppklips");
    click("Bekräfta uttag (g)");
    const QString grams = "Faktiskt förbrukat (g)";
    // These are refused while they are typed, before any press. Units, "nan" and a minus sign make
    // the text no valid number; 0 is a number but too small for a withdrawal, and four decimals
    // are one too many.
    const std::pair<QString, QString> refused[] = {{"12 g", "Ogiltigt tal: " + grams + "."},
        {"nan", "Ogiltigt tal: " + grams + "."}, {"-3", "Ogiltigt tal: " + grams + "."}, {"0", "Ange mer än 0 g."},
        {"1,2345", "Högst tre decimaler."}};
    for (const auto& [typed, refusal] : refused) {
        type(grams, typed);
        see(refusal);
    }
    // An emptied field is not blamed at once: the demand for a value appears only after a press,
    // and then beneath each field that lacks one.
    type(grams, "");
    EXPECT_FALSE(shows("Obligatoriskt"));
    click("Bekräfta lageruttag");
    see(containing("Välj filament, ange giltiga gram"));
    EXPECT_EQ(count("Obligatoriskt"), 2); // the filament and the grams
    snap("3d-filament-refused-beneath");
    type(grams, "10");
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    seeGone("Obligatoriskt");
    click("Bekräfta lageruttag");
    see("Bokfört: 10.0 g · Filament #3");

    click("Korrigera uttag");
    type("Ny TOTAL förbrukning (g)", "7");
    // The outer spaces do not count, which leaves two characters of the three needed. Unlike a bad
    // number, a short reason is mentioned only after the press.
    type("Orsak till korrigering (obligatorisk)", " ab ");
    EXPECT_FALSE(shows("Minst 3 tecken."));
    click("Bekräfta korrigering");
    see("Minst 3 tecken.");
    // The refusal must not reset the rest of the form.
    EXPECT_EQ(valueOf("Ny TOTAL förbrukning (g)"), "7");
    type("Orsak till korrigering (obligatorisk)", "Vägde om");
    seeGone("Minst 3 tecken.");
    click("Bekräfta korrigering");
    see("Verifierat: 3 g återförda till Förbrukning. Nytt saldo: 813.0 g.");
    // One withdrawal and one correction: neither of the refused presses reached the server.
    EXPECT_EQ(workshop.requests("POST /api/print3d/prints/3/filament/*").size(), 2);
}

TEST_F(ThreeDDetail, TourOfAPrintWhoseNumbersCannotBeReadAndIsNotSentWithout)
{
    const QString prints = "POST /api/print3d/revisions/3/prints";
    openProject("Delar & CAD");
    select("Aktiv modellrevision", "Snäppklips · v0.1");
    click("Nytt utskriftsförsök");
    // Each field gets its own kind of unreadable number. 1e309 is well formed but lies beyond the
    // largest double, about 1.8e308, and must not be sent as infinity.
    const std::pair<QString, QString> mistyped[] = {{"Munstycke (mm)", "0,4 mm"}, {"Slicer: beräknat gram", "abc"},
        {"Faktisk tid (minuter)", "1e309"}, {"Faktisk åtgång (gram)", "-9,5"}};
    for (const auto& [field, typed] : mistyped) {
        type(field, typed);
        see("Ogiltigt tal: " + field + ".");
    }
    // While a number cannot be read the print cannot be saved; otherwise it might be stored with
    // that value silently left out.
    EXPECT_FALSE(isEnabled("Spara utskrift"));
    snap("3d-print-numbers-refused");
    // Point, comma and whole number are all accepted, and an emptied field is valid and goes as
    // null.
    type("Munstycke (mm)", "0.6");
    type("Slicer: beräknat gram", "");
    type("Faktisk tid (minuter)", "42");
    type("Faktisk åtgång (gram)", "9,5");
    finishWith("Spara utskrift");
    const Json sent = workshop.last(prints).json;
    EXPECT_EQ(sent["nozzle_mm"], Json(0.6));
    EXPECT_TRUE(sent["slicer_grams"].isNull());
    EXPECT_EQ(sent["actual_minutes"], Json(42.0));
    EXPECT_EQ(sent["actual_grams"], Json(9.5));
    EXPECT_EQ(workshop.count(prints), 1);
}

TEST_F(ThreeDDetail, ABookingWhoseAnswerIsLostIsNotRepeatedAndAFailedReloadIsShown)
{
    const QString withdrawal = "POST /api/print3d/prints/2/filament/withdrawal";
    openProject("Utskrifter");
    // The server carries out the booking and only its answer is lost, so the client cannot know
    // whether it was stored.
    workshop.loseNextAnswer(withdrawal);
    click("Bekräfta uttag (g)");
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    click("Bekräfta lageruttag");
    see("Bokföringen kunde inte verifieras: Anslutningen till servern bröts. Ändringen kan redan vara sparad – "
        "kontrollera innan du försöker igen.");
    // The screen learned of the booking by reading the project again. The count of one proves that
    // it did not repeat the request to find out.
    see("Bokfört: 12.5 g · Filament #3");
    EXPECT_EQ(workshop.count(withdrawal), 1);

    // A single failed read is enough to show the error; the next reload gets the ordinary answer
    // again.
    workshop.once("GET /api/print3d/projects/1/final-results", ServerAnswer::error(500, "Databasen är låst."));
    click("Uppdatera");
    see("Databasen är låst.");

    // Here only the list of projects to link to fails. The cards must still be shown, and the
    // earlier error must go.
    workshop.refuse("GET /api/projects", 500);
    click("Uppdatera");
    see("Bokfört: 12.5 g · Filament #3");
    EXPECT_FALSE(shows("Databasen är låst."));
}

// The server failed after the booking had reached it: the card is read again, and the next booking of the print sends
// the same key, so that the server can tell it from a second one.
TEST_F(ThreeDDetail, ABookingOfUnknownOutcomeIsReadAgainAndItsNextTrySendsTheSameKey)
{
    const QString withdrawal = "POST /api/print3d/prints/2/filament/withdrawal";
    openProject("Utskrifter");
    const qsizetype reads = workshop.count("GET /api/print3d/projects/1");
    // This answer takes the place of the booking, so nothing is drawn from the stock, though the
    // client cannot tell that from a failure after the fact.
    workshop.once(withdrawal, ServerAnswer::error(503));
    const auto book = [&] {
        click("Bekräfta uttag (g)");
        select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
        click("Bekräfta lageruttag");
    };
    book();
    see(containing(u"Ändringen kan redan vara sparad – kontrollera innan du försöker igen."_s));
    // Exactly one more read of the project: the card is refreshed once by itself, without a press.
    EXPECT_EQ(workshop.count("GET /api/print3d/projects/1"), reads + 1);
    see("Ej bokfört i Förbrukning");

    book();
    see("Bokfört: 12.5 g · Filament #3");
    const QList<ServerRequest> sent = workshop.requests(withdrawal);
    ASSERT_EQ(sent.size(), 2);
    // A new form was opened in between, so the key must be remembered for the print and not only
    // for the form.
    EXPECT_EQ(sent[1].json["idempotency_key"], sent[0].json["idempotency_key"]);
    // The stock was drawn from once: 820 less 12.5.
    EXPECT_EQ(workshop.table("consumables").row(3)["quantity"], 807.5);
}

// The correction was booked, but the journal that would tell whether it booked what was asked cannot be read: that
// is no failure of the correction, which may be saved, and its next try sends the same key.
TEST_F(ThreeDDetail, ACorrectionWhoseCheckCannotBeReadMayBeSavedAndItsNextTrySendsTheSameKey)
{
    const QString correction = "POST /api/print3d/prints/2/filament/correction";
    openProject("Utskrifter");
    click("Bekräfta uttag (g)");
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    click("Bekräfta lageruttag");
    see("Bokfört: 12.5 g · Filament #3");
    const auto correct = [&] {
        click("Korrigera uttag");
        type("Ny TOTAL förbrukning (g)", "10");
        type("Orsak till korrigering (obligatorisk)", "Vägde om");
        click("Bekräfta korrigering");
    };
    workshop.hold(correction);
    correct();
    workshop.waitFor(correction);
    // Armed only when the correction is already waiting at the server, so that no earlier read of
    // the journal can use up the failure. The release then lets the correction through, and the
    // check that follows it fails.
    workshop.once("GET /api/print3d/prints/2/filament", ServerAnswer::error(500, "Databasen är låst."));
    workshop.release();
    see(containing(u"Databasen är låst. Ändringen kan redan vara sparad – kontrollera innan du försöker igen."_s));

    correct();
    // The first try did take effect, so the total is already 10 and the second one changes
    // nothing.
    see("Ingen saldoändring: den nya totalen är samma som den redan bokförda.");
    const QList<ServerRequest> sent = workshop.requests(correction);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json["idempotency_key"], sent[0].json["idempotency_key"]);
}

TEST_F(ThreeDDetail, TourOfAFailedBookingThatEndsTheServersSentenceOnce)
{
    const QString withdrawal = "POST /api/print3d/prints/2/filament/withdrawal";
    openProject("Utskrifter");
    // The lost answer comes last because that booking is in fact stored, after which the print no
    // longer offers a withdrawal. The refusal with 409 leaves it unbooked and the button in place.
    for (const bool lost : {false, true}) {
        if (lost)
            workshop.loseNextAnswer(withdrawal);
        else
            workshop.once(withdrawal, ServerAnswer::error(409, "Saldot räcker inte."));
        click("Bekräfta uttag (g)");
        select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
        click("Bekräfta lageruttag");
        // A refusal is certain and only advises a refresh before the next try, while a lost answer
        // warns that the change may be stored.
        see(QString(u"Bokföringen kunde inte verifieras: "_s
            + (lost ? u"Anslutningen till servern bröts. Ändringen kan redan vara sparad – kontrollera innan du "
                      "försöker igen."_s
                    : u"Saldot räcker inte. Uppdatera journal och saldo före nytt försök."_s)));
        snap(lost ? "3d-booking-unclear" : "3d-booking-refused");
        // The sandbox's clock is moved on instead of waiting, so that the second round does not
        // start at the moment of the first.
        sandbox.clock.advance(5s);
        settle();
    }
}

TEST_F(ThreeDDetail, APrintOffersNothingAgainWhileItsBookingOrLinkIsOnItsWay)
{
    const QString creation = "POST /api/print3d/projects/1/final-results";
    const QString withdrawal = "POST /api/print3d/prints/2/filament/withdrawal";
    // The project appears without any final result, so the press below has to create the default
    // one.
    workshop.once("GET /api/print3d/projects/1/final-results", Json::array());
    openProject("Utskrifter");
    click("Ej bokfört");

    workshop.hold(creation);
    click("Använd i slutresultatet");
    // Waits until the request has reached the server and is held there; the button could otherwise
    // be checked before anything was sent.
    workshop.waitFor(creation);
    EXPECT_FALSE(isEnabled("Använd i slutresultatet"));
    // The creation and what follows from it must end before the booking starts, or the disabled
    // button below could be due to either.
    workshop.release();
    settle();

    workshop.hold(withdrawal);
    click("Bekräfta uttag (g)");
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    click("Bekräfta lageruttag");
    // The same rule for the booking: while it is on its way, a second press must not be possible.
    workshop.waitFor(withdrawal);
    EXPECT_FALSE(isEnabled("Bekräfta uttag (g)"));
    workshop.release();
    settle();
}

// The default final result was created, and its answer names no id: it may be there, and the project is read again.
TEST_F(ThreeDDetail, ADefaultFinalResultWhoseAnswerLacksItsIdMayBeStored)
{
    const QString creation = "POST /api/print3d/projects/1/final-results";
    openProject("Utskrifter");
    // Filters the list to the booked print, so that only its button is left to press.
    click("Bokfört");
    const qsizetype reads = workshop.count("GET /api/print3d/projects/1/final-results");
    // The server still creates the result; only the answer is swapped for an empty object, which
    // has no id to link the print to.
    workshop.replaceNextAnswer(creation, Json::object());
    click("Använd i slutresultatet");
    click("Ja, delen används");
    see("Kunde inte skapa standard-slutresultat: Slutresultat saknar ID. Det kan redan vara sparat – kontrollera "
        "innan du sparar igen.");
    EXPECT_EQ(workshop.count("GET /api/print3d/projects/1/final-results"), reads + 1);

    // A second press uses the result that the first one stored.
    click("Använd i slutresultatet");
    click("Ja, delen används");
    see("Använd i slutresultat");
    // The second press found the stored result and linked to it, so no second one was created.
    EXPECT_EQ(workshop.count(creation), 1);
}

TEST_F(ThreeDDetail, AFinalResultTakesAPrintAndAPhotoThatThenLeadsTheGallery)
{
    openProject("Bildgalleri");
    // With no final photo chosen, the dated name leads; the same pair is compared the other way
    // round further down.
    EXPECT_TRUE(standsBefore("IMG_20250207_101500.png", "forsta-provet.png"));
    click("Utskrifter");
    click("Bokfört");
    click("Använd i slutresultatet");
    click("Ja, delen används");
    see("Använd i slutresultat");
    EXPECT_FALSE(shows("Använd i slutresultatet"));
    // The default result takes the project's title and makes no claim: its mechanics are
    // unassessed and its safety unverified.
    EXPECT_EQ(workshop.last("POST /api/print3d/projects/1/final-results").json,
        R"({"title": "Batterilucka till radio", "mechanical_status": "ej_bedomd", "safety_status": "ej_verifierad"})"_json);

    click("Slutresultat");
    see("Lucka · v1 · utskriftsstatus: misslyckad");
    click("Välj slutbild");
    // The search ignores case and looks at part and revision too: the photo that stays has neither
    // word in its file name.
    type("Sök bland befintliga poster", "LUCKA V1");
    seeGone("IMG_20250207_101500.png");
    finishWith("forsta-provet.png");
    click("Bildgalleri");
    see("Slutbild");
    EXPECT_TRUE(standsBefore("forsta-provet.png", "IMG_20250207_101500.png"));

    click("Slutresultat");
    // Both photo and print are linked here, so the button is picked by the photo it stands beside.
    // Only the link is removed.
    click(beside("forsta-provet.png", "Ta bort enbart kopplingen"));
    finishWith("Ta bort koppling");
    EXPECT_FALSE(shows("forsta-provet.png"));
    // The linked print leads to the revision it was made from, which becomes the active one.
    click("Utskrift #1");
    EXPECT_EQ(valueOf("Aktiv modellrevision"), "Lucka · v1");
}

TEST_F(ThreeDDetail, VerifiedSafetyNeedsEvidenceAndTheFormKeepsWhatWasTyped)
{
    workshop.table("3d_results").add(R"({"project_id": 1, "title": "Första"})"_json);
    openProject("Slutresultat");
    click("Ny slutvariant");
    // A blank name counts as none. The result is then named after the project, with "variant 2"
    // added because one result already exists.
    type("Namn (valfritt – projektets namn används annars)", " ");
    select("Säkerhet – separat från passform", "Verifierad med dokumenterat underlag");
    // Sixteen characters as typed but fourteen without the outer spaces, one short of the fifteen
    // required. The text typed next has exactly fifteen.
    type("Säkerhetsunderlag / kvarstående risker", " Fjorton tecken ");
    click("Spara");
    see("Ange tillräckligt säkerhetsunderlag för den valda statusen.");
    type("Säkerhetsunderlag / kvarstående risker", "Femton tecken!!");
    click("Spara");
    see("Batterilucka till radio – variant 2");
    see("Säkerhet: underlag registrerat");

    click("Utskrifter");
    click("Ej bokfört");
    click("Använd i slutresultatet");
    // With several final results the user is asked which one to use. Choosing the same one again
    // must not add a second reference.
    finishWith("Första");
    click("Använd i slutresultatet");
    click("Första");
    see("Utskriften är redan kopplad – ingen dubblett skapad.");
}

TEST_F(ThreeDDetail, TourOfSafetyEvidenceThatIsTooShortWhichSaysSoBeneathItsField)
{
    workshop.table("3d_results").add(R"({"project_id": 1, "title": "Första"})"_json);
    openProject("Slutresultat");
    click("Ny slutvariant");
    select("Säkerhet – separat från passform", "Verifierad med dokumenterat underlag");
    type("Säkerhetsunderlag / kvarstående risker", " Fjorton tecken ");
    // As long as nothing has been pressed, the short note is not blamed.
    EXPECT_FALSE(shows("Minst 15 tecken för den valda statusen."));
    click("Spara");
    see("Minst 15 tecken för den valda statusen.");
    snap("3d-final-result-safety-refused");
    // The required length belongs to the chosen status, so a status without that demand clears the
    // message although the note is unchanged.
    select("Säkerhet – separat från passform", "Kräver granskning");
    seeGone("Minst 15 tecken för den valda statusen.");
    // The field keeps the text as it was typed, outer spaces included; they are disregarded only
    // when it is judged.
    EXPECT_EQ(valueOf("Säkerhetsunderlag / kvarstående risker"), " Fjorton tecken ");
}

// The refusal of too little evidence is about the safety status and its note: it goes as either changes, and stays as
// the rest of the form does. What the server said is about no field and stays until the next press.
TEST_F(ThreeDDetail, TooLittleSafetyEvidenceIsRefusedUntilTheStatusOrTheNoteChanges)
{
    workshop.table("3d_results").add(R"({"project_id": 1, "title": "Första"})"_json);
    openProject("Slutresultat");
    click("Ny slutvariant");
    const QString refusal = u"Ange tillräckligt säkerhetsunderlag för den valda statusen."_s;
    // Each pair is a field that clears the refusal and the value it is given. "Kort" is still too
    // short: the refusal goes because the note changed, not because it became long enough.
    const std::pair<QString, QString> about[] = {
        {"Säkerhetsunderlag / kvarstående risker", "Kort"}, {"Säkerhet – separat från passform", "Ej verifierad"}};
    for (const auto& [field, value] : about) {
        SCOPED_TRACE(field);
        // Both fields are set afresh, since the round before changed one of them.
        select("Säkerhet – separat från passform", "Verifierad med dokumenterat underlag");
        type("Säkerhetsunderlag / kvarstående risker", "Fjorton tecken");
        click("Spara");
        see(refusal);
        // Three fields that have nothing to do with the refusal, which must outlast changes to all
        // of them.
        type("Sammanfattning", "Tryckt i PETG");
        select("Mekanisk status", "Kräver ändring");
        type("Namn (valfritt – projektets namn används annars)", "Lucka");
        EXPECT_TRUE(shows(refusal));
        if (field == "Säkerhet – separat från passform")
            select(field, value);
        else
            type(field, value);
        seeGone(refusal);
        // Restored so that selecting "Kräver ändring" in the next round is a change again.
        select("Mekanisk status", "Ej bedömd");
    }

    // The loop ended on a status that asks for no evidence, so this press passes the form's own
    // check and reaches the server.
    workshop.once("POST /api/print3d/projects/1/final-results", ServerAnswer::error(409, "Namnet är upptaget."));
    click("Spara");
    const QString failure = u"Kunde inte spara slutresultatet: Namnet är upptaget."_s;
    see(failure);
    type("Namn (valfritt – projektets namn används annars)", "Lucka 2");
    // Even the two fields that clear the form's own refusal leave the server's message standing;
    // the next press replaces it.
    select("Säkerhet – separat från passform", "Kräver granskning");
    type("Säkerhetsunderlag / kvarstående risker", "Granskas av elansvarig");
    EXPECT_TRUE(shows(failure));
    click("Spara");
    see("Lucka 2");
}

// A filament's booking is refused as a whole: whichever of its fields is changed next, the refusal goes.
TEST_F(ThreeDDetail, ARefusedFilamentBookingGoesAsAnyOfItsFieldsChanges)
{
    const QString refusal = u"Välj filament, ange giltiga gram med högst tre decimaler och orsak vid korrigering."_s;
    openProject("Utskrifter");
    // Opens the form, fills it in to be refused, and changes one field.
    const auto refusedUntil = [&](const char* opens, const char* confirms, const std::function<void()>& fill,
                                  const std::function<void()>& change) {
        click(opens);
        fill();
        click(confirms);
        see(refusal);
        change();
        seeGone(refusal);
        click("Avbryt");
    };
    const auto nothing = [] {};
    // Nothing has to be filled in here: the grams are prefilled from the print, and the missing
    // filament is enough for a refusal.
    refusedUntil("Bekräfta uttag (g)", "Bekräfta lageruttag", nothing,
        [&] { select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g"); });
    refusedUntil("Bekräfta uttag (g)", "Bekräfta lageruttag", nothing, [&] { type("Faktiskt förbrukat (g)", "12"); });
    // Only a booked print can be corrected, so a real withdrawal has to be made before the
    // remaining two cases.
    click("Bekräfta uttag (g)");
    select("Filamentpost i Förbrukning", "PLA-filament svart · 820 g");
    click("Bekräfta lageruttag");
    see("Bokfört: 12.5 g · Filament #3");

    const auto tooShortAReason = [&] {
        type("Ny TOTAL förbrukning (g)", "10");
        // Two characters, one fewer than a reason needs.
        type("Orsak till korrigering (obligatorisk)", "Vä");
    };
    refusedUntil("Korrigera uttag", "Bekräfta korrigering", tooShortAReason,
        [&] { type("Orsak till korrigering (obligatorisk)", "Väg"); });
    // The reason is still too short, yet changing the total is enough to remove the refusal.
    refusedUntil(
        "Korrigera uttag", "Bekräfta korrigering", tooShortAReason, [&] { type("Ny TOTAL förbrukning (g)", "9"); });
}

// The refusal names the title and the text, so it goes as either is typed, whatever their labels, and no other field.
TEST_F(ThreeDDetail, AJournalEntryRefusedForItsTitleOrTextWaitsForOneOfThem)
{
    openProject("Översikt & journal");
    click("Ny anteckning");
    const QString refusal = u"Ange både rubrik och journaltext."_s;
    // One round for each field that may clear the refusal; in both, the entry starts without title
    // and text.
    for (const char* field : {"Rubrik", "Vad gjorde vi och vad blev resultatet?"}) {
        SCOPED_TRACE(field);
        type("Rubrik", "");
        type("Vad gjorde vi och vad blev resultatet?", "");
        click("Spara");
        see(refusal);
        // The revision and the date are not named in the refusal, so changing them must leave it
        // in place.
        select("Koppla till revision (valfritt)", "Lucka · v2");
        type("Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)", "2025-03-09");
        EXPECT_TRUE(shows(refusal));
        type(field, "Materialval");
        seeGone(refusal);
        // Puts the two unrelated fields back, so that setting them in the next round changes them
        // again.
        select("Koppla till revision (valfritt)", "Projektgemensam anteckning");
        type("Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)", "");
    }
}

TEST_F(ThreeDDetail, AJournalEntryIsWrittenFoundAndNotSavedOverAnothersChange)
{
    openProject("Översikt & journal");
    click("Ny anteckning");
    // Only the text is given at first, and the missing title alone is enough for a refusal.
    type("Vad gjorde vi och vad blev resultatet?", "PETG tål värmen bättre.");
    click("Spara");
    see("Ange både rubrik och journaltext.");
    type("Rubrik", "Materialval");
    select("Koppla till revision (valfritt)", "Lucka · v2");
    finishWith("Spara");
    // The empty date goes as null, and the chosen label is sent as the id of its revision.
    EXPECT_EQ(workshop.last("POST /api/print3d/projects/1/manual-journal").json,
        R"({"title": "Materialval", "text": "PETG tål värmen bättre.", "kind": "anteckning", "occurred_on": null,
            "revision_id": 2})"_json);

    // The search drops outer spaces and ignores case. It finds prints as well as notes, which the
    // filter on notes then narrows further.
    type("Sök i journalen", " petg ");
    see("Utskriftsförsök · utskriven");
    click("Anteckningar");
    seeGone("Utskriftsförsök · utskriven");
    EXPECT_FALSE(shows("Mätte öppningen"));

    // Changes the stored note behind the screen's back. The open page still has the old time of
    // change, by which the server sees that the save would overwrite someone else's work.
    workshop.table("3d_notes").update(2, R"({"updated_at": "senare"})"_json);
    click("Materialval");
    type("Rubrik", "Val av material");
    click("Spara");
    see("Kunde inte spara journalanteckningen: Posten har ändrats av någon annan.");
    // The typed title survives the conflict, so the user does not lose it.
    EXPECT_EQ(valueOf("Rubrik"), "Val av material");
}

TEST_F(ThreeDDetail, TourOfAJournalDateThatIsNoCalendarDayRefusedAndKept)
{
    const QString refusal = u"Ange händelsedatum som ÅÅÅÅ-MM-DD, t.ex. 2025-03-09."_s;
    openProject("Översikt & journal");
    click("Ny anteckning");
    type("Rubrik", "Provmontering");
    type("Vad gjorde vi och vad blev resultatet?", "Luckan passar.");
    // A day that does not exist, another way of writing dates, and a word. Each is refused as it
    // is typed and left in the field to be corrected.
    for (const QString& bad : {u"2025-02-30"_s, u"9/3 2025"_s, u"igår"_s}) {
        type("Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)", bad);
        see(refusal);
        EXPECT_FALSE(isEnabled("Spara"));
        EXPECT_EQ(valueOf("Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)"), bad);
        EXPECT_EQ(valueOf("Rubrik"), "Provmontering");
    }
    EXPECT_EQ(workshop.count("POST /api/print3d/projects/1/manual-journal"), 0);
    snap("3d-journal-date-refused");
    // Outer spaces are accepted and removed: the date is sent without them.
    type("Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)", " 2025-03-09 ");
    finishWith("Spara");
    EXPECT_EQ(workshop.last("POST /api/print3d/projects/1/manual-journal").json["occurred_on"], "2025-03-09");
}

TEST_F(ThreeDDetail, OpenCardsAndTheScrollPositionSurviveAChange)
{
    openProject("Delar & CAD");
    click("Lucka");
    click("Revision v2");
    click("Konstruktionskod");
    sandbox.pickers.willPick(sandbox.path("kod.scad"));
    finishWith("Hämta original med SHA-256-kontroll");
    EXPECT_EQ(readFile(sandbox.path("kod.scad")), "cube([62, 38, 2]);");

    const int offset = widget<Scroller>()->offset();
    // At offset 0 the comparison at the end would also hold for a page that had jumped to the top,
    // so the page must be scrolled down here.
    ASSERT_GT(offset, 0);
    // Added directly on the server, so the screen can only show it by reading the project again
    // and rebuilding its cards.
    workshop.table("3d_tests").add(R"({"revision_id": 2, "outcome": "delvis", "description": "Glappar."})"_json);
    finishWith("Uppdatera");
    see("delvis · Glappar.");
    // This file stands in a card opened above; seeing it without another click shows that the card
    // stayed open.
    see("lucka.scad");
    EXPECT_EQ(widget<Scroller>()->offset(), offset);
}

TEST_F(ThreeDDetail, TourOfFilamentsAndProjectsThatCouldNotBeReadWhichSayWhyAndComeOnceTheServerIsBack)
{
    // Only the first read of each list fails. The one that follows the server's return is answered
    // normally.
    workshop.once("GET /api/workshops/*/consumables", ServerAnswer::error(503));
    workshop.once("GET /api/projects", ServerAnswer::error(503));
    openProject("Delar & CAD");
    see("Filamentposterna i Förbrukning kunde inte hämtas. Kunde inte läsa förbrukningsmaterial (503). Det går ändå att "
        "registrera utskrifter utan lagerkoppling.");
    // A list that could not be read must not be presented as an empty one.
    EXPECT_FALSE(shows(containing("Inga filamentposter hittades")));
    snap("printing-filaments-not-read");
    click("Länka");
    see("Projekten kunde inte hämtas. Kunde inte läsa projekt (503).");

    watchServer(settings.serverUrl); // what the shell does, up to its announcement of the return
    // A return needs a loss before it, so the server is first marked as out of reach.
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    see("Filament från Förbrukning kan väljas i utskriftsformuläret.");
    click("Länka");
    select("Välj projekt", workshop.table("projects").row(1)["title"].text());
    click("Länka");
    see("Projekt #1");
    // Ends the watch begun above, so that it does not carry over into other tests.
    watchServer({});
}

TEST_F(ThreeDDetail, ATestAndALinkAreRegisteredAndARefusedFormKeepsItsText)
{
    openProject("Delar & CAD");
    // One failure without a clear outcome. The form stays open with its text, and the second press
    // sends it without anything being typed again.
    workshop.once("POST /api/print3d/revisions/1/tests", ServerAnswer::error(500));
    click("Registrera fysiskt test");
    select("Resultat", "Fungerar inte");
    type("Observation / testförfarande", "Haken brast.");
    click("Spara prov");
    see("3D-åtgärden misslyckades (500). Det kan redan vara sparat – kontrollera innan du sparar igen.");
    finishWith("Spara prov");
    EXPECT_EQ(workshop.last("POST /api/print3d/revisions/1/tests").body,
        R"({"outcome":"fungerar_ej","description":"Haken brast.","measurements":"","next_change":""})");

    click("Länka");
    select("Välj projekt", workshop.table("projects").row(1)["title"].text());
    click("Länka");
    see("Projekt #1");
}

TEST_F(ThreeDDetail, ANewRecordWhoseAnswerIsLostSaysItMayBeStored)
{
    const QString project = "GET /api/print3d/projects/1";
    const auto inSection = [this](QString section, QList<std::function<void()>> steps) {
        // The section and the steps are copied into the returned function, because it runs after
        // this call has ended and its parameters are gone.
        return [this, section, steps] {
            openProject(section);
            for (const auto& step : steps)
                step();
        };
    };
    const auto newProject = [this] {
        show<ThreeDProjectsScreen>(settings);
        click("Nytt 3D-projekt");
        type("Namn, t.ex. Klädhängare", "Väggkrok");
    };
    const auto part = inSection("Delar & CAD", {[this] { click("Ny del"); }, [this] { type("Delens namn", "Krok"); }});
    const auto revision = inSection("Delar & CAD",
        {[this] { click("Snäppklips"); }, [this] { click("Ny revision"); },
            [this] { type("Version, t.ex. v0.1", "v0.9"); }});
    const auto print = inSection("Delar & CAD",
        {[this] { select("Aktiv modellrevision", "Snäppklips · v0.1"); }, [this] { click("Nytt utskriftsförsök"); },
            [this] { type("Faktisk åtgång (gram)", "9,5"); }});
    const auto test = inSection("Delar & CAD",
        {[this] { click("Registrera fysiskt test"); },
            [this] { type("Observation / testförfarande", "Haken brast."); }});
    // The repair's title is read from the table and not written out, so the sample data may change
    // it.
    const QString repair = workshop.table("projects").row(1)["title"].text();
    const auto link =
        inSection("Delar & CAD", {[this] { click("Länka"); }, [this, repair] { select("Välj projekt", repair); }});
    const auto note = inSection("Översikt & journal",
        {[this] { click("Ny anteckning"); }, [this] { type("Rubrik", "Materialval"); },
            [this] { type("Vad gjorde vi och vad blev resultatet?", "PETG."); }});
    // The only step is to have a file ready for the picker: the button under test opens the picker
    // and sends the file itself.
    const auto file = inSection(
        "Delar & CAD", {[this] { sandbox.pickers.willPick(sandbox.makeFile("krok.stl", QByteArray("solid krok"))); }});
    // Each row holds a name, the steps up to the press, the button, the write, the read that
    // fetches the record's surroundings, and a field with the text typed into it. An upload has no
    // such field and leaves the last two empty. Paths with an asterisk leave the id open.
    checkUnclearWrites(workshop,
        {
            {"project", newProject, "Skapa 3D-projekt", "POST /api/print3d/projects", "GET /api/print3d/projects",
                "Namn, t.ex. Klädhängare", "Väggkrok"},
            {"part", part, "Spara del", "POST /api/print3d/projects/1/parts", project, "Delens namn", "Krok"},
            {"revision", revision, "Spara revision", "POST /api/print3d/parts/*/revisions", project,
                "Version, t.ex. v0.1", "v0.9"},
            {"print", print, "Spara utskrift", "POST /api/print3d/revisions/*/prints", project, "Faktisk åtgång (gram)",
                "9,5"},
            {"test", test, "Spara prov", "POST /api/print3d/revisions/*/tests", project, "Observation / testförfarande",
                "Haken brast."},
            {"link", link, "Länka", "POST /api/print3d/projects/1/links", project, "Välj projekt", repair},
            {"note", note, "Spara", "POST /api/print3d/projects/1/manual-journal", project, "Rubrik", "Materialval"},
            {"file", file, "Bifoga STL / 3MF / CAD-fil", "POST /api/print3d/revisions/*/files", project, {}, {}},
        });
}

TEST_F(ThreeDDetail, TourOfAnUploadAnsweredWithAnotherDigestThatIsNotToldAsStored)
{
    const QString upload = "POST /api/print3d/revisions/*/files";
    openProject("Delar & CAD");
    sandbox.pickers.willPick(sandbox.makeFile("krok.stl", QByteArray("solid krok")));
    // The server stored what reached it, which was not the file as it is on this disk.
    workshop.replaceNextAnswer(upload, R"({"id": 99, "original_name": "krok.stl", "sha256": "0"})"_json);
    // Counted before the press, so that the wait below can tell a new read from those made while
    // opening the page.
    const qsizetype read = workshop.count("GET /api/print3d/projects/1");
    click("Bifoga STL / 3MF / CAD-fil");
    see(containing(
        "Servern returnerade fel kontrollsumma. Det kan redan vara sparat – kontrollera innan du sparar igen."));
    // The message may be seen before the project is read again, hence a wait and not an immediate
    // comparison.
    waitUntil([&] { return workshop.count("GET /api/print3d/projects/1") > read; });
    snap("3d-upload-other-digest");
    EXPECT_FALSE(shows(containing("Originalfilen är sparad med SHA-256.")));

    // The picker is given its file again for the second upload. Only the next answer was replaced,
    // so this one carries the real digest and is reported as stored.
    sandbox.pickers.willPick(sandbox.makeFile("krok.stl", QByteArray("solid krok")));
    click("Bifoga STL / 3MF / CAD-fil");
    see("Originalfilen är sparad med SHA-256.");
}

TEST_F(ThreeDDetail, AChangeWhoseAnswerIsLostSaysItMayBeDone)
{
    const QString project = "GET /api/print3d/projects/1";
    // Kept as it was before any change, so that the menu steps can put the project back.
    const Json before = workshop.table("3d_projects").row(1);
    const Json note = workshop.table("3d_notes").add(R"({"project_id": 1, "title": "Materialval", "text": "PETG.",
        "kind": "note", "updated_at": "2025-02-07T10:00:00Z"})"_json);
    const auto fromMenu = [this, before](const char* entry) {
        return [this, before, entry] {
            // Once archived, the project offers to be reactivated instead. Restoring the row makes
            // the entry available however often these steps are run.
            workshop.table("3d_projects").update(1, before);
            openProject("Delar & CAD");
            select("Projektinställningar", entry);
        };
    };
    const auto edit = [this, note] {
        // Restores the text and the time of change, so that neither an earlier edit nor a conflict
        // gets in the way.
        workshop.table("3d_notes").update(note["id"].asInt(), note);
        openProject("Översikt & journal");
        click("Materialval");
        type("Vad gjorde vi och vad blev resultatet?", "PETG, inte PLA.");
    };
    const auto editResult = [this] {
        const Json result = R"({"project_id": 1, "title": "Första", "updated_at": "2025-02-07T10:00:00Z"})"_json;
        // An earlier row may already have created a final result. One is added only if there is
        // none, and the first is then given known contents, so that the page has one result to
        // edit.
        if (workshop.table("3d_results").rows.isEmpty())
            workshop.table("3d_results").add(result);
        workshop.table("3d_results").update(workshop.table("3d_results").rows.first()["id"].asInt(), result);
        openProject("Slutresultat");
        click("Redigera");
        type("Sammanfattning", "Lucka v2 med kamfäste.");
    };
    const auto use = [this] {
        // A print that is already linked would not lead to the same question again, so earlier
        // references are removed.
        workshop.table("3d_references").rows.clear();
        openProject("Bildgalleri");
        click("Utskrifter");
        click("Bokfört");
        click("Använd i slutresultatet");
    };
    // These writes alter existing records. Status, cover and use have no text field to check
    // afterwards and leave the last two values empty; the menu rows name the button or picture
    // that confirms the choice.
    checkUnclearWrites(workshop,
        {
            {"use", use, "Ja, delen används", "POST /api/print3d/projects/1/final-results/*/references", project, {},
                {}},
            {"status", fromMenu("Arkivera projekt"), "Arkivera", "PUT /api/print3d/projects/1/status", project, {}, {}},
            {"cover", fromMenu("Välj omslagsbild"), "IMG_20250207_101500.png", "PUT /api/print3d/projects/1/cover",
                project, {}, {}},
            {"note", edit, "Spara", "PUT /api/print3d/projects/1/manual-journal/*", project,
                "Vad gjorde vi och vad blev resultatet?", "PETG, inte PLA."},
            {"result", editResult, "Spara", "PUT /api/print3d/projects/1/final-results/*", project, "Sammanfattning",
                "Lucka v2 med kamfäste."},
        });
}

TEST_F(ThreeDDetail, TheMenuSetsTheCoverAndArchives)
{
    openProject("Delar & CAD");
    select("Projektinställningar", "Välj omslagsbild");
    finishWith("IMG_20250207_101500.png");
    // The id of the picture that was chosen by its file name.
    EXPECT_EQ(workshop.table("3d_projects").row(1)["cover_file_id"], 7);

    select("Projektinställningar", "Arkivera projekt");
    click("Arkivera");
    see("Arkiverat 3D-projekt");
    // A clear refusal, so the message gives only the server's reason and no warning that the
    // change may be stored.
    workshop.refuse("PUT /api/print3d/projects/1/status", 403, "Nekad.");
    select("Projektinställningar", "Återaktivera projekt");
    click("Återaktivera");
    see("Kunde inte ändra projektstatus: Nekad.");
}

TEST_F(ThreeDDetail, TheGalleryComesInPagesThatASearchStartsOver)
{
    // With the sample's two photos this makes 40. A page holds 36, which leaves the 4 that the
    // button names.
    for (int number = 0; number < 38; ++number)
        workshop.table("3d_files").add(R"({"revision_id": 3, "original_name": "prov.png"})"_json);
    openProject("Bildgalleri");
    click("Visa fler (4 kvar)");
    seeGone(containing("Visa fler"));
    // The search matches the part's name and finds the 38 new photos. The button is back with 2
    // left because the list starts again at one page; had it stayed expanded, all 38 would be
    // shown.
    type("Sök filnamn, del eller revision", "snäpp");
    see("Visa fler (2 kvar)");
}

TEST_F(ThreeDDetail, APreviewShowsOnlyVerifiedPicturesOfAModestSize)
{
    const QString digest = sha256(samplePicture(1));
    const auto preview = [&](const ThreeDImage& image) {
        // Forgets earlier requests, so that the counts below concern this preview alone.
        workshop.forgetRequests();
        showView(column({threeDImagePreview(ApiService(settings), image, {150, 110}, "Provet")})).grab();
        settle();
    };
    // A stated size one byte past the limit is enough to refuse the picture, and no request is
    // made.
    preview({2, maxThreeDPreviewBytes + 1, digest});
    EXPECT_EQ(workshop.count(), 0);

    // Digests are compared exactly: the right one in capital letters counts as another.
    preview({2, 0, digest.toUpper()});
    see("Bilden kunde inte förhandsvisas; originalet kan hämtas");
    EXPECT_FALSE(shows("Klicka för att förstora bilden"));
    // Whatever failed, the one tooltip says it, and the failure's own words are neither shown nor read out.
    EXPECT_FALSE(shows(containing("avviker")));

    // A stated size of exactly the limit is still allowed.
    preview({2, maxThreeDPreviewBytes, digest});
    finishWith("Klicka för att förstora bilden");
    see("Provet");
    // The enlarged view uses the picture already fetched and does not ask for it again.
    EXPECT_EQ(workshop.count(), 1);

    // Without a digest, the stated size tells a picture whose server closed half-way, naming no length.
    const qint64 size = samplePicture(1).size();
    workshop.once("GET /api/print3d/files/2", ServerAnswer::untilClosed(samplePicture(1).left(size / 2)));
    EXPECT_EQ(errorOf(fetchVerifiedImage(ApiService(settings).printing(), {2, size})).message(),
        u"Anslutningen till servern bröts efter "_s + intText(size / 2) + u" av "_s + intText(size) + u" byte."_s);

    // This record states neither size nor digest, so the limit has to be applied to what arrives,
    // here one byte too much.
    workshop.on("GET /api/print3d/files/2", ServerAnswer::bytes(QByteArray(maxThreeDPreviewBytes + 1, 'x')));
    EXPECT_EQ(errorOf(fetchVerifiedImage(ApiService(settings).printing(), {2})).message(),
        "Bildfil för stor för miniatyrvisning");
}

// A preview past its limit is refused as it always was, without being received whole: whether its record names a
// digest or a larger size.
TEST_F(ThreeDDetail, APreviewPastItsLimitIsNotReceivedWhole)
{
    constexpr qint64 mebibyte = 1 << 20;
    // The first image has a digest but no size, so its size is known only as it arrives. The
    // second has no digest and openly states 64 MiB. Both must end in the same refusal.
    for (const ThreeDImage& image : {ThreeDImage{2, 0, sha256("x")}, ThreeDImage{2, 64 * mebibyte}}) {
        // The server is ready to pour out 64 blocks of one mebibyte, far more than a preview may
        // take.
        PouringServer pouring("", QByteArray(mebibyte, 'x'), 64);
        EXPECT_EQ(errorOf(fetchVerifiedImage(ApiService(pouring.url()).printing(), image)).message(),
            "Bildfil för stor för miniatyrvisning")
            << image.size;
        // A sender may already have passed on some bytes that the receiver has not read when it
        // breaks off, so the bound is the limit plus that allowance and not the limit itself.
        EXPECT_LT(pouring.poured(), maxThreeDPreviewBytes + PouringServer::inFlight) << image.size;
    }
}

} // namespace dizur
