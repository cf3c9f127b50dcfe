/*
 * Takes the screens that review, correct and undo a lot's identity through whole visits against a
 * simulated server. The review screen loads an audit file and compares its rows with the server; a
 * row leads to the correction, and a history screen can undo the latest one. The audit is made
 * while the fixture is built, so whatever a test books afterwards makes its rows out of date. Both
 * the correction and the history answer their opener, with true when the lot has or may have
 * changed.
 */
#include "driver/ui_test.h"
#include "sample/sample_review.h"
#include "sample/sample_stock.h"
#include "screens/review/inventory_identity_correction_screen.h"
#include "screens/review/inventory_identity_history_screen.h"
#include "screens/review/inventory_identity_review_screen.h"
#include "services/account/settings_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/picture.h"

namespace dizur {
namespace {

const QString split = "POST /api/inventory/1/identity-split";
const QString undo = "POST /api/inventory/1/identity-undo";
// The title of a row whose state the server has confirmed. An unverified row reads "Lagerpost 1 ·
// Komponent", so seeing this text also proves the check against the server.
const QString firstRow = "Lagerpost 1 · Motstånd 4,7 kΩ";

class IdentityScreens : public UiTest {
protected:
    void openAudit(const QByteArray& file)
    {
        // The choice is laid ready before the click, since the button asks for a file at once.
        sandbox.pickers.willPick(sandbox.makeFile("granskning.json", file));
        click("Öppna granskningsunderlag (JSON)");
        settle();
    }

    void showAudit()
    {
        show<InventoryIdentityReviewScreen>(settings);
        openAudit(audit.toUtf8());
    }

    // The result is pending until the screen closes: true after a correction or one whose answer
    // was lost, and nothing when the visit sent none.
    auto openCorrection(Id lot, Id component)
    {
        return host().open<InventoryIdentityCorrectionScreen>(CorrectionOperations::ofLot(settings, lot, component));
    }

    // 9001 is the component that the first split of lot 1 creates, so the defaults fit only after
    // that correction.
    auto openHistory(Id lot = 1, Id component = 9001)
    {
        return host().open<InventoryIdentityHistoryScreen>(HistoryOperations::ofLot(settings, lot, component));
    }

    // The correction and the undo carry the same two consents, and their buttons stay off without
    // them.
    void tickBoth()
    {
        click(containing("Jag har granskat"));
        click(containing("Jag har kontrollerat"));
    }

    // The decimal comma and the spaces around the reason are deliberate: the request has to carry
    // 47.5 and the trimmed text.
    void fillCorrection()
    {
        type("Namn", "Motstånd 47 kΩ");
        type("Tekniskt värde", "47,5");
        type("Enhet", "kΩ");
        type("Motivering och underlag", " Färgkoden läst igen ");
        tickBoth();
    }

    // Fits lot 1 only while it shares component 101. Once it has its own component, the buttons
    // read "Granska och korrigera" and "Bekräfta korrigering".
    void splitFirstLot()
    {
        fillCorrection();
        click("Granska och separera");
        click("Bekräfta separation");
    }

    void correctFirstLot()
    {
        const auto visit = openCorrection(1, 101);
        splitFirstLot();
        click("Stäng");
    }

    void fillUndo()
    {
        click("Förhandsgranska ångring av senaste korrigering");
        tickBoth();
        // A reason of blanks counts as none, so the button stays off even with both consents
        // ticked.
        type("Motivering", "  ");
        EXPECT_FALSE(isEnabled("Ångra tekniska värden"));
        type("Motivering", "Fel påse");
    }

    // Changes the stored account while the screens go on with the settings they were given, which
    // is the difference they have to notice.
    void switchAccount() { SettingsService::saveLocal("Maja", "lokal"); }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
    // Built from the workshop declared above, once for each test and before its first step.
    const Json audit = sample::auditFile(workshop, {1, 5, 9, 12});
};

} // namespace

TEST_F(IdentityScreens, TourCorrectsAnAuditedLotAndUndoesIt)
{
    // Lot 9 changes and lot 12 disappears after the audit. Of the four audited lots only 1 and 5
    // can still be reviewed, hence "2 att granska"; lot 12 has no name left to show.
    sample::book(workshop, 9, -1);
    workshop.table("lots").remove(12);
    showAudit();
    see("0/4 korrigerade enligt aktuell revision · 2 att granska · 0 ångrade");
    see("Ny granskning krävs");
    see("Lagerpost 12 · Komponent");
    snap("identity_review");

    click(firstRow);
    see("Obekräftat avläsningsunderlag: 47 kΩ\nAvläst från foto.");
    // The registered tolerance is offered but not filled in; it counts only once its button has
    // been pressed. fillCorrection() leaves that field alone, so the 1 in the request comes from
    // this step.
    EXPECT_EQ(valueOf("Tolerans (%)"), "");
    click("Använd registrerat värde för Tolerans (%)");
    settle();
    snap("identity_correction");
    click("Visa befintliga bilder");
    click("Bild 1 (ID 1)");
    settle();
    snap("identity_photo");
    click("Stäng bild");
    click("Stäng bilder");
    fillCorrection();
    snap("identity_correction_consent");
    click("Granska och separera");
    click("Bekräfta separation");
    see(containing("Nytt komponent-ID: 9001 · Revision: 1"));
    snap("identity_correction_receipt");
    const Json sent = workshop.last(split).json;
    EXPECT_EQ(sent["reason"], "Färgkoden läst igen");
    EXPECT_EQ(sent["metadata"]["value_number"], 47.5);
    EXPECT_EQ(sent["metadata"]["tolerance_percent"], 1);
    // Nothing was entered for the part number, and it goes as null and not as an empty text.
    EXPECT_TRUE(sent["metadata"]["part_number"].isNull());
    click("Stäng");
    see(containing("Nuvarande: 47.5 kΩ / 1.0 % · revision 1"));
    // The first filter takes away the corrected lot 1, and the second lot 5, which has a storage
    // place.
    select("Status", "Alla som inte är verifierat korrigerade");
    seeGone("Korrigerad enligt revision");
    select("Lagerplats", "Utan plats (0/2)");
    seeGone(containing("Lagerpost 5"));

    auto changed = openHistory();
    click("Individuell separation · revision 1");
    see("Komponent-ID 101 → 9001");
    settle();
    snap("identity_history");
    fillUndo();
    snap("identity_undo");
    click("Ångra tekniska värden");
    click("Bekräfta ångring");
    see("Ångringen kvitterades i revision 2. Läs om lagerposten.");
    click("Tillbaka");
    EXPECT_EQ(await(std::move(changed)), true);
    // The undo brings back the value 4.7 but not component 101: the lot keeps 9001. The next
    // correction therefore changes that component in place, and counts on from revision 2 to 3.
    EXPECT_EQ(sample::lot(workshop, 1)["value_number"], 4.7);

    showAudit();
    see("Ångrad – granska igen");
    click(firstRow);
    see("Lagerpost 1 · komponent-ID 9001");
    fillCorrection();
    click("Granska och korrigera");
    click("Bekräfta korrigering");
    see(containing("Bevarat komponent-ID: 9001 · Revision: 3"));
}

TEST_F(IdentityScreens, ABadFileLeavesTheRowsUnverified)
{
    show<InventoryIdentityReviewScreen>(settings);
    // 2 MiB is 2 · 1024 · 1024 = 2097152 bytes. The padding is trailing spaces, which JSON allows,
    // so this file is exactly at the limit and still read, while one byte more is refused.
    openAudit(audit.toUtf8().leftJustified(2'097'152));
    see(firstRow);
    const std::pair<QByteArray, const char*> cases[] = {
        {audit.toUtf8().leftJustified(2'097'153), "För stor granskningsfil."},
        {audit.with("source", R"({"owner_id": 8})"_json).toUtf8(), "Fel granskningsformat eller användare."},
    };
    // A refused file leaves the earlier rows in place but takes away their confirmed state, so the
    // titles fall back to the general name.
    for (const auto& [file, message] : cases) {
        openAudit(file);
        see(message);
        see("Serverstatus ej verifierad");
        see("Lagerpost 1 · Komponent");
    }
    // The rows are confirmed again without the file being picked once more, so the last good audit
    // was kept.
    click("Läs om serverstatus");
    see(firstRow);
}

TEST_F(IdentityScreens, AnAuditedLotThatMovesIsNeitherOpenedNorCorrected)
{
    showAudit();
    // Booked while the list is on show. The row still looks valid, so the lot has to be checked at
    // the click.
    sample::book(workshop, 5, -1);
    click(containing("Lagerpost 5"));
    see("Posten har ändrats. Ny granskning krävs.");

    click(firstRow);
    see("Namn");
    // The same change, now with the form already open. The lot is checked once more after the
    // confirmation and before the post, which is why the count of splits stays at 0.
    sample::book(workshop, 1, -1);
    splitFirstLot();
    see(containing("den gamla begäran.\nPosten har ändrats. Ny granskning krävs."));
    EXPECT_EQ(workshop.count(split), 0);
    click("Stäng");
    settle();
    switchAccount();
    click("Läs om serverstatus");
    see("Server eller konto har ändrats. Stäng och öppna lagret igen.");
}

TEST_F(IdentityScreens, RefusedInputAndADeclinedQuestionSendNothing)
{
    auto changed = openCorrection(1, 101);
    EXPECT_FALSE(isEnabled("Granska och separera"));
    tickBoth();
    click("Granska och separera");
    see("Namn krävs");
    see("Motivering krävs");
    type("Namn", "Motstånd");
    type("Motivering och underlag", "Läst");
    // A count of pins has to be written as a whole number: "8.0" is refused although its value is
    // whole, and "8" is taken.
    type("Antal ben", "8.0");
    click("Granska och separera");
    see("Ogiltigt tal: Antal ben.");
    type("Antal ben", "8");
    click("Granska och separera");
    // Declining the question leads back to the form with its contents, not out of the screen.
    click("Avbryt");
    EXPECT_EQ(valueOf("Antal ben"), "8");
    click("Stäng");
    EXPECT_EQ(await(std::move(changed)), std::nullopt);
    EXPECT_EQ(workshop.count(split), 0);
}

TEST_F(IdentityScreens, TourOfNumbersThatCannotBeRightRefusedBeneathTheirOwnFields)
{
    auto changed = openCorrection(1, 101);
    type("Namn", "Motstånd");
    type("Motivering och underlag", "Läst");
    tickBoth();
    // Each typing is wrong in its own way: a unit after the number, a fraction where pins are
    // counted, a negative tolerance, and "nan", which number parsers often accept as a number.
    const std::pair<const char*, const char*> typings[] = {
        {"Märkspänning (V)", "10 V"},
        {"Antal ben", "2,5"},
        {"Tolerans (%)", "-1"},
        {"Delning (mm)", "nan"},
    };
    for (const auto& [field, typed] : typings) {
        type(field, typed);
        // Said as it is typed, beneath the field, before anything is pressed.
        see(beside(field, "Ogiltigt tal: " + QString::fromUtf8(field) + "."));
    }
    type("Tekniskt värde", "-4,7");
    click("Granska och separera");
    // The line at the foot names the first field, as well.
    see(nth(1, "Ogiltigt tal: Tolerans (%)."));
    // Four lines beneath the fields and one at the foot make 5, so the negative technical value
    // gives none. The foot names the tolerance although it was typed third, so the order is that
    // of the form.
    EXPECT_EQ(count(containing("Ogiltigt tal: ")), 5);
    snap("identity-correction-numbers-refused");
    for (const auto& [field, typed] : typings)
        EXPECT_EQ(valueOf(field), typed);
    click("Stäng");
    EXPECT_EQ(await(std::move(changed)), std::nullopt);
    EXPECT_EQ(workshop.count(split), 0);
}

TEST_F(IdentityScreens, WhatWasTypedAndNotSentIsNotLeftWithoutAQuestion)
{
    auto correction = openCorrection(1, 101);
    see("Motivering och underlag");
    EXPECT_FALSE(closingAsks());
    for (const char* field : {"Motivering och underlag", "Tekniskt värde"}) {
        type(field, "4,7");
        EXPECT_TRUE(closingAsks()) << field;
        // A blank takes the place of the text and counts as nothing typed, so each field is tried
        // alone and the form is unchanged after the loop.
        type(field, " ");
    }
    EXPECT_FALSE(closingAsks());
    splitFirstLot();
    see(containing("Nytt komponent-ID: 9001"));
    // Once the receipt is there, the typed text has been sent and there is nothing left to lose.
    EXPECT_FALSE(closingAsks());
    click("Stäng");
    EXPECT_EQ(await(std::move(correction)), true);

    auto history = openHistory();
    click("Förhandsgranska ångring av senaste korrigering");
    see("Motivering");
    EXPECT_FALSE(closingAsks());
    type("Motivering", "Fel påse");
    click("Tillbaka");
    see("Kasta ändringarna?");
    // "Avbryt" answers the question about discarding, so the screen stays and the typed reason is
    // still there for the undo below.
    click("Avbryt");
    EXPECT_TRUE(closingAsks());
    tickBoth();
    click("Ångra tekniska värden");
    click("Bekräfta ångring");
    see("Ångringen kvitterades i revision 2. Läs om lagerposten.");
    EXPECT_FALSE(closingAsks());
    click("Tillbaka");
    EXPECT_EQ(await(std::move(history)), true);
}

TEST_F(IdentityScreens, ALostAnswerIsFinalAndCountsAsAChange)
{
    auto changed = openCorrection(1, 101);
    // Holding the answer gives time to press "Tillbaka" while the split is under way. That does
    // not close the screen: the release then drops the answer, and the screen is still there to
    // say so.
    workshop.hold(split);
    workshop.loseNextAnswer(split);
    splitFirstLot();
    workshop.waitFor(split);
    click("Tillbaka");
    workshop.release();
    see(containing("Korrigeringen är inte bekräftad."));
    // The form is gone, so the same split cannot be sent a second time by hand; the count below
    // shows that it was not repeated automatically either.
    EXPECT_FALSE(shows("Granska och separera"));
    click("Stäng");
    EXPECT_EQ(await(std::move(changed)), true);
    EXPECT_EQ(workshop.count(split), 1);
}

TEST_F(IdentityScreens, AnotherAccountStopsTheUndo)
{
    correctFirstLot();
    auto changed = openHistory();
    fillUndo();
    click("Ångra tekniska värden");
    // Switched between the button and the confirmation, so a check made only before the question
    // would miss it.
    switchAccount();
    click("Bekräfta ångring");
    see(containing("den gamla begäran.\nServer eller konto har ändrats. Läs om lagret."));
    EXPECT_FALSE(isEnabled("Ångra tekniska värden"));
    EXPECT_EQ(workshop.count(undo), 0);
    click("Tillbaka");
    // True although no undo was posted: the lot has to be read again, as the message says.
    EXPECT_EQ(await(std::move(changed)), true);
}

TEST_F(IdentityScreens, AFailedPreviewCanBeRepeatedAndABlockedOneOffersNothing)
{
    correctFirstLot();
    // Changed after the correction, so an undo would overwrite newer data. The preview reports it
    // as metadata_changed, and the form for the undo is not offered.
    workshop.table("lots").update(1, R"({"notes": "Ändrad efteråt"})"_json);
    const auto visit = openHistory();
    workshop.once("GET /api/inventory/1/identity-undo/preview", ServerAnswer::error(409));
    click("Förhandsgranska ångring av senaste korrigering");
    see(containing("Identitetskorrigering: HTTP 409. Ny förhandsgranskning krävs."));
    click("Förhandsgranska ångring av senaste korrigering");
    see("Ångring är spärrad: metadata_changed");
    EXPECT_FALSE(shows("Motivering"));
    settle();
    // The correction in correctFirstLot() and the history read the picture once each; neither the
    // failed nor the repeated preview reads it again.
    EXPECT_EQ(workshop.count("GET /api/inventory/1/images/*/thumbnail"), 2) << "once for each screen";
    click("Tillbaka");
}

TEST_F(IdentityScreens, PicturesFailInPlace)
{
    // Two kinds of failure: the small picture is refused by the server, while the large one
    // arrives with bytes that are no image. Each has its own message, and the screen stays usable.
    workshop.refuse("GET /api/inventory/8/images/*/thumbnail", 500);
    workshop.on("GET /api/inventory/8/images/*/file", ServerAnswer::bytes("ingen bild"));
    const auto visit = openCorrection(8, 108);
    see("Miniatyrbilden kunde inte läsas. Kunde inte läsa komponentbilden (500).");
    click("Visa befintliga bilder");
    click("Bild 2 (ID 4)");
    see("Bildfilen är oläsbar.");
    click("Stäng bild");
    click("Stäng bilder");
    // Added behind the back of the open screen, so the list no longer agrees with what the screen
    // knows and is turned down as a whole.
    sample::addLotImage(workshop, 8, samplePng());
    click("Visa befintliga bilder");
    see(containing("Bildlistan har ändrats eller är ogiltig."));
    click("Stäng bilder");
    click("Stäng");
}

// A photo that the server did not give says why, and is asked for again once the shell finds the server back.
TEST_F(IdentityScreens, TourOfAPhotoThatDidNotComeAndIsAskedForAgainWhenTheServerReturns)
{
    const QString thumbnail = u"GET /api/inventory/8/images/*/thumbnail"_s;
    workshop.once(thumbnail, ServerAnswer::error(503, "Bildlagret startar om"));
    workshop.once("GET /api/inventory/8/images", ServerAnswer::error(503, "Bildlagret startar om"));
    const auto visit = openCorrection(8, 108);
    see("Miniatyrbilden kunde inte läsas. Bildlagret startar om.");
    click("Visa befintliga bilder");
    see("Bilderna kunde inte läsas. Bildlagret startar om.");
    snap("review-identity-photo-failed");
    // The open list is read again as well.
    shellFindsServerBack();
    see("Bild 1 (ID 3)");
    EXPECT_FALSE(shows(containing("Bilderna kunde inte läsas")));
    click("Stäng bilder");
    // The second request only shows that the picture was asked for again. The wait after it covers
    // the time until the answer has replaced the message.
    workshop.waitFor(thumbnail, 2);
    waitUntil([this] { return !shows(containing(u"Miniatyrbilden kunde inte läsas"_s)); });
    click("Stäng");
}

TEST_F(IdentityScreens, AHistoryThatCouldNotBeReadIsReadAgainWhenTheServerReturns)
{
    correctFirstLot();
    const QString history = "GET /api/inventory/1/identity-history";
    workshop.once(history, ServerAnswer::error(503, "Historiken startar om"));
    const auto visit = openHistory();
    see(containing("Historiken kunde inte verifieras: Identitetskorrigering: HTTP 503."));
    shellFindsServerBack();
    // The first reading is the failed one from the opening; the second comes without a click.
    workshop.waitFor(history, 2);
    see("Förhandsgranska ångring av senaste korrigering");
    EXPECT_FALSE(shows(containing("Historiken kunde inte verifieras")));
    click("Tillbaka");
}

// A row's photo that the server did not give is asked for again once the shell finds the server back.
TEST_F(IdentityScreens, ARowsPhotoThatDidNotComeIsAskedForAgainWhenTheServerReturns)
{
    retryFailedPicturesOn([] { return serverReturns(); });
    // The hook is set outside the screen and would stay for later tests. The guard clears it
    // however this test ends, also when it returns early.
    const auto forget = qScopeGuard([] { retryFailedPicturesOn({}); });
    const QString thumbnails = "GET /api/inventory/*/images/*/thumbnail";
    workshop.once(thumbnails, ServerAnswer::error(503, "Bildlagret startar om"));
    showAudit();
    see("Bildlagret startar om");
    settle();
    // Several rows ask for pictures of their own, so the number is taken once they have settled
    // and one more is awaited, instead of a fixed count.
    const qsizetype asked = workshop.count(thumbnails);
    shellFindsServerBack();
    workshop.waitFor(thumbnails, asked + 1);
    seeGone("Bildlagret startar om");
}

} // namespace dizur
