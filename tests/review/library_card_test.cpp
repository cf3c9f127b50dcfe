/*
 * Tests the library card of a stock item and the form for its purchase links against a sample
 * server. The card reads the item's library, shows references and PDF states, and sends each
 * change only after a confirmation, usually followed by a new read. `confirmed` carries most of
 * these steps: it accepts the question and returns the body that was sent. Other tests cover a
 * form that survives a refused or lost answer, a server that comes back, and which links may be
 * opened. Date and address rules are tested directly on the draft, without the view.
 */
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/review/inventory_library_card.h"
#include "widgets/review/library_link_dialog.h"

namespace dizur {
namespace {

const QString readRoute = "GET /api/workshops/7/library/components/8";
// The two wildcards stand for section and item, so the route also matches the tests that use tool
// 1.
const QString linkRoute = "POST /api/workshops/7/library/*/*/manage-link";

// One reply with a case for each branch of the card. The link of "Gamla boden" lacks
// "identity_changed", which is taken as changed, and the datasheet's source is plain http. Among
// the PDFs, one job id is the text "7" and not a number, and "blocked" is a state the card does
// not know.
const char* const fullLibrary = R"({"identity": {"token": "as read"},
    "items": [
        {"kind": "specification", "identity_changed": false, "reference": {"label": "Matning", "value": 16, "unit": "V",
         "conditions": "Högst", "evidence": {"match": "family", "checked_at": "2025-01-02", "description": "Sida 4",
         "url": "https://example.com/spec"}}},
        {"kind": "datasheet", "identity_changed": false, "reference": {"title": "Timer",
         "evidence": {"match": "exact", "checked_at": "2025-01-02", "url": "http://example.com/oskyddad"}}},
        {"kind": "purchase_link", "reference": {"supplier": "Gamla boden", "evidence": {"checked_at": "2024-05-01"}}},
        {"kind": "purchase_link", "identity_changed": false, "source": {"favorite": true}, "reference": {
         "supplier": "Delbutiken", "manufacturer_part_number": "NE555P", "supplier_part_number": "73-555",
         "evidence": {"match": "exact", "checked_at": "2025-01-02", "url": "https://example.com/butik/555"}}}],
    "pdf_status": [
        {"state": "stored", "url": "https://example.com/a.pdf", "primary": true, "document_id": 31},
        {"state": "stored", "url": "https://example.com/b.pdf", "preferred": true, "document_id": 32},
        {"state": "not_queued", "url": "https://example.com/c.pdf"},
        {"state": "not_queued", "url": "https://example.com/d.pdf"},
        {"state": "failed", "url": "https://example.com/e.pdf", "job": {"id": 5, "paused": true, "error": "Svarar inte"}},
        {"state": "corrupt_file", "url": "https://example.com/f.pdf", "job": {"id": 6}},
        {"state": "missing_file", "url": "https://example.com/g.pdf", "job": {"id": "7"}},
        {"state": "blocked", "url": "https://example.com/h.pdf", "job": {"id": 8}}]})";

class LibraryCard : public UiTest {
protected:
    // The defaults match `readRoute`. A test for another item has to give both section and id.
    void showCard(StockSection section = StockSection::Components, Id item = 8)
    {
        showView(scrollable(column({make<InventoryLibraryCard>(ApiService(settings), 7, section, item)})));
    }

    /// Confirms, and gives what was sent.
    Json confirmed(const QString& question, const QString& route)
    {
        see(question);
        // Earlier requests on the same route are dropped first, so `waitFor` cannot return an old
        // one. As a result, counts taken after this function start from its last confirmation.
        workshop.forgetRequests();
        click("Bekräfta");
        const Json body = workshop.waitFor(route).json;
        // Lets the answer and the read that may follow reach the card before the test goes on.
        settle();
        return body;
    }

    SampleWorkshop workshop;
    // Comes after `workshop` because signing in needs it, and members are initialised in the order
    // they are declared.
    AppSettings settings = workshop.signIn();
};

TEST(PurchaseLinkDraft, TakesOnlyAProductPageAndARealDateUpToToday)
{
    using Draft = PurchaseLinkDraft;
    // Sets one field by its member pointer and validates only that one, so empty other fields do
    // not matter. The day is fixed at 2025-03-09 to keep the date cases independent of the clock.
    // An empty answer means no complaint.
    const auto accepts = [](Draft::Field field, const QString& text) {
        Draft draft;
        draft.*field = text;
        return draft.validate(field, QDate(2025, 3, 9)).isEmpty();
    };
    // Blanks around the address and an upper-case scheme are accepted.
    for (const char* url : {" https://a.se/p/1 ", "HTTPS://a.se/p"})
        EXPECT_TRUE(accepts(&Draft::url, url)) << url;
    // Refused in turn: no path, only a query after the root, no encryption, a user name before the
    // host, no host, and nothing at all. A shop's front page is thus not enough; the address has
    // to lead to a page below it.
    for (const char* url : {"https://a.se", "https://a.se/?p=1", "http://a.se/p", "https://u@a.se/p", "https:///p", ""})
        EXPECT_FALSE(accepts(&Draft::url, url)) << url;
    // Today is the last accepted day, and tomorrow is the first case below. The others are a day
    // that does not exist, a month without its zero, a two-digit year, slashes, and a time after
    // the date.
    EXPECT_TRUE(accepts(&Draft::checkedAt, " 2025-03-09"));
    for (const char* date : {"2025-03-10", "2025-02-30", "2025-3-01", "25-03-01", "2025/03/01", "2025-03-01 10:00"})
        EXPECT_FALSE(accepts(&Draft::checkedAt, date)) << date;
}

TEST_F(LibraryCard, APurchaseLinkIsAddedFavouredEditedAndDeleted)
{
    showCard(StockSection::Tools, 1);
    see("Inga importerade referenser ännu");
    see("Teknisk dokumentation");
    EXPECT_FALSE(shows("PDF-status på servern"));

    click("Inköpsställen");
    click("Lägg till inköpslänk");
    type("Direktlänk", " https://example.com/p/1 ");
    click("Granska ändring");
    see("Obligatoriskt");
    // Only the address is filled in, so supplier, date and evidence are each marked. The part
    // numbers are not, as they are optional.
    EXPECT_EQ(count("Obligatoriskt"), 3);
    type("Leverantör", "Delbutiken");
    type("Kontrolldatum (ÅÅÅÅ-MM-DD)", "2025-03-01");
    type("Källbevis / kommentar", "Samma modell");
    click("Granska ändring");
    Json sent = confirmed("Lägg till inköpslänk?", linkRoute);
    // The identity is checked by its section alone and then set to null, so that the rest can be
    // compared as a whole.
    EXPECT_EQ(sent["identity"]["section"], "tools");
    // A new link has neither id nor revision. The address has lost its blanks and is repeated as
    // that of the evidence, and the part numbers left empty are sent as null and not as empty
    // text.
    EXPECT_EQ(sent.with("identity", nullptr), R"({"action": "add", "id": null, "revision": null, "identity": null,
        "link": {"supplier": "Delbutiken", "url": "https://example.com/p/1", "manufacturer_part_number": null,
            "supplier_part_number": null, "evidence": {"url": "https://example.com/p/1", "match": "alternative",
            "checked_at": "2025-03-01", "description": "Samma modell"}},
        "favorite": false, "confirmed": true})"_json);
    see("Delbutiken · Okänt MPN");

    select("Hantera inköpslänk", "Markera som favorit");
    EXPECT_EQ(confirmed("Ändra favorit?", linkRoute)["favorite"], true);
    select("Hantera inköpslänk", "Redigera");
    EXPECT_EQ(valueOf("Källbevis / kommentar"), "Samma modell");
    type("Tillverkarartikelnummer", "T-1");
    click("Granska ändring");
    sent = confirmed("Spara länkändring?", linkRoute);
    // The edit form does not ask about the favourite, so the mark set before has to be carried
    // along or the edit would remove it. The revision is 2, as adding and marking the link came
    // first.
    EXPECT_EQ(sent["favorite"], true);
    EXPECT_EQ(sent["revision"], 2);
    see("Delbutiken · T-1");

    select("Hantera inköpslänk", "Ta bort länk");
    click("Avbryt");
    settle();
    // The one request is the edit confirmed above, since `confirmed` forgot those before it. The
    // cancelled deletion added none.
    EXPECT_EQ(workshop.count(linkRoute), 1);
    // An empty object answers just the next request. It acknowledges nothing, so the card cannot
    // tell whether the link is gone and says so. The link is still there afterwards, and the
    // second deletion gets the ordinary answer.
    workshop.once(linkRoute, Json::object());
    select("Hantera inköpslänk", "Ta bort länk");
    confirmed("Ta bort inköpslänk?", linkRoute);
    see("Länkändringen kunde inte kvitteras. Läs om biblioteket. Oklar serverkvittens. "
        "Ändringen kan redan vara sparad – kontrollera innan du försöker igen.");
    select("Hantera inköpslänk", "Ta bort länk");
    confirmed("Ta bort inköpslänk?", linkRoute);
    see("Inga importerade referenser ännu");
}

// The form stays open while its link is sent: a declined confirmation, a refusal and a lost answer each keep what was
// typed, and pressing again sends the same link.
TEST_F(LibraryCard, TourOfALinkThatIsNotStoredWhichStaysInItsFormWithAllThatWasTyped)
{
    const QString toolRead = "GET /api/workshops/7/library/tools/1";
    const QString mayBeStored = "Ändringen kan redan vara sparad – kontrollera innan du försöker igen.";
    const QStringList fields{"Leverantör", "Direktlänk", "Kontrolldatum (ÅÅÅÅ-MM-DD)", "Källbevis / kommentar"};
    const QStringList typed{"Delbutiken", "https://example.com/p/1", "2025-03-01", "Samma modell"};
    const auto fillIn = [&] {
        showCard(StockSection::Tools, 1);
        click("Inköpsställen");
        click("Lägg till inköpslänk");
        for (qsizetype i = 0; i < fields.size(); ++i)
            type(fields[i], typed[i]);
    };
    const auto keptAsTyped = [&] {
        for (qsizetype i = 0; i < fields.size(); ++i)
            EXPECT_EQ(valueOf(fields[i]), typed[i]) << fields[i].toStdString();
    };
    // `unclear` separates the outcomes: after a 422 the server has said no, but after a lost
    // answer or a 500 the link may be stored, and the user must be told.
    const struct {
        const char* name;
        ServerAnswer answer;
        QString said;
        bool unclear;
    } cases[] = {
        {"refused", ServerAnswer::error(422, "Länken finns redan."), "Länken finns redan.", false},
        {"answer lost", ServerAnswer::drop(), mayBeStored, true},
        {"500 after storing", ServerAnswer::error(500, "Internt fel."), mayBeStored, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fillIn();
        click("Granska ändring");
        see("Lägg till inköpslänk?");
        click("Avbryt");
        seeGone("Lägg till inköpslänk?");
        keptAsTyped();

        // The workshop is shared by all rounds and the requests add up, so the checks compare with
        // the numbers at this point.
        const qsizetype sent = workshop.count(linkRoute);
        const qsizetype read = workshop.count(toolRead);
        // An unclear case replaces the answer to a request that may have been stored, while the
        // refusal is given in place of the ordinary handling.
        if (each.unclear)
            workshop.replaceNextAnswer(linkRoute, each.answer);
        else
            workshop.once(linkRoute, each.answer);
        click("Granska ändring");
        click("Bekräfta");
        see(containing(each.said));
        if (each.answer.dropped)
            snap("library-link-may-be-stored");
        keptAsTyped();
        EXPECT_EQ(workshop.count(linkRoute), sent + 1);
        // When the outcome is unclear the card reads the library again by itself, to show whether
        // the link is there.
        if (each.unclear)
            workshop.waitFor(toolRead, read + 1);
        const Json first = workshop.last(linkRoute).json;

        click("Granska ändring");
        click("Bekräfta");
        seeGone("Granska ändring");
        EXPECT_EQ(workshop.count(linkRoute), sent + 2);
        // The second attempt must send the very same body, which shows that the failed one changed
        // nothing in the form.
        EXPECT_EQ(workshop.last(linkRoute).json, first);
        see(containing("Delbutiken · Okänt MPN"));
    }

    // While the link is on its way, the form sends nothing more.
    fillIn();
    const qsizetype sent = workshop.count(linkRoute);
    // Holds the answer back so the form can be examined between request and reply. The wait below
    // makes sure that the request has arrived before the button is checked.
    workshop.hold(linkRoute);
    click("Granska ändring");
    click("Bekräfta");
    workshop.waitFor(linkRoute, sent + 1);
    EXPECT_FALSE(isEnabled("Granska ändring"));
    workshop.release();
    seeGone("Granska ändring");
    EXPECT_EQ(workshop.count(linkRoute), sent + 1);
}

TEST_F(LibraryCard, EachPdfStateOffersItsOwnRequest)
{
    const QString posts = "POST /api/workshops/7/library/components/8/";
    workshop.on(readRoute, Json::parse(fullLibrary));
    // A general answer for all posts, so each step below only needs to check route and body.
    workshop.on("POST /**", ServerAnswer::ok());
    showCard();
    click("PDF-status på servern");
    see("Okänd status\nhttps://example.com/h.pdf");
    see("Misslyckad · Pausad\nhttps://example.com/e.pdf\nSvarar inte");
    // Of the two damaged files only the one with the numeric job id 6 can be repaired; the id "7"
    // given as text offers no button.
    EXPECT_EQ(count("Reparera"), 1);
    EXPECT_EQ(count("Försök igen"), 1);

    // Remembers how far the page was scrolled, because the card is built anew after a request and
    // must not throw the reader back to the top. The check for more than 0 keeps the comparison
    // from holding trivially at the top.
    auto* page = widget<Scroller>();
    click("Kölägg alla saknade jobb");
    const int scrolled = page->offset();
    // Just the two PDFs in state "not_queued" are sent. The identity goes back exactly as it was
    // read, here and in the later requests.
    EXPECT_EQ(confirmed("Kölägg datablad?", posts + "queue-datasheets"), R"({"identity": {"token": "as read"},
        "urls": ["https://example.com/c.pdf", "https://example.com/d.pdf"], "confirmed": true})"_json);
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(page->offset(), scrolled);
    click("Försök igen");
    confirmed("Försök hämta igen?", "POST /api/inventory/datasheets/queue/5/retry");
    click("Välj primärt visningsdokument");
    EXPECT_EQ(confirmed("Välj primärt visningsdokument?", posts + "primary-document")["document_id"], 31);
    click("Återställ ursprungligt visningsval");
    // Null for both address and document means that no choice applies any more.
    EXPECT_EQ(confirmed("Återställ primärt visningsdokument?", posts + "primary-document"),
        R"({"identity": {"token": "as read"}, "url": null, "document_id": null, "confirmed": true})"_json);

    workshop.refuse(posts + "repair-datasheet", 409, "Jobbet pågår.");
    click("Reparera");
    EXPECT_EQ(confirmed("Reparera originalets PDF?", posts + "repair-datasheet")["job_id"], 6);
    see("PDF-kön kunde inte kvitteras: Jobbet pågår.");
    // A refused request is followed by one new read as well, and the refusal stays visible after
    // it.
    EXPECT_EQ(workshop.count(readRoute), 1);
}

TEST_F(LibraryCard, TourOfAReadThatFoundNoServerWhichSaysWhyAndIsMadeAgainOnceTheShellFindsItBack)
{
    workshop.on(readRoute, Json::parse(fullLibrary));
    // The server is stopped before the card is shown, so the first read finds nobody and is not
    // counted by the workshop.
    workshop.stop();
    showCard();
    see(beside("Biblioteket kunde inte hämtas", "Servern tar inte emot anslutningar."));
    snap("library-card-unreached");
    workshop.start();
    watchServer(settings.serverUrl); // what the shell does, up to its announcement of the return
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    stateChanged();
    see("Tekniskt referensbibliotek");
    // Exactly one read reaches the server after its return: the card asks again without a click,
    // and asks only once.
    EXPECT_EQ(workshop.count(readRoute), 1);
    // The watched address is set through a free function and not through the fixture, so it is
    // cleared here by hand.
    watchServer({});
}

TEST_F(LibraryCard, OpensOnlyCurrentHttpsLinksAndRecoversFromAMalformedAnswer)
{
    workshop.on(readRoute, Json::parse(fullLibrary));
    // Applies to the first read only; reading again gets the full library. An item with an empty
    // reference makes the whole answer unreadable.
    workshop.once(readRoute, R"({"identity": {}, "items": [{"reference": {}}]})"_json);
    showCard();
    see("Biblioteket kunde inte hämtas");
    click("Läs om biblioteket");

    click("Ytterligare databladslänkar");
    click("Öppna källa");
    click("Inköpsställen");
    // The warning and the single menu belong together: the link without a confirmed identity is
    // marked and cannot be managed. The favourite comes first although the reply has it last.
    see(containing("VARNING: lageridentitet ändrad"));
    EXPECT_LT(shownTexts().indexOf("Delbutiken · NE555P"), shownTexts().indexOf("Gamla boden · Okänt MPN"));
    EXPECT_EQ(count("Hantera inköpslänk"), 1);
    click("Öppna produktsida");
    click("Öppna");
    settle();
    // The datasheet's source was clicked too, but it is plain http and is missing from this list.
    // Only the shop's page was opened, after its own confirmation.
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.com/butik/555"});
}

TEST_F(LibraryCard, Tour)
{
    workshop.on(readRoute, Json::parse(fullLibrary));
    showCard();
    click("Tekniska specifikationer");
    click("Inköpsställen");
    snap("library-card");
    click("PDF-status på servern");
    snap("library-card-pdfs");
    // The evidence of this link has no description, which the form requires, so pressing the
    // button leaves the form open for the picture.
    select("Hantera inköpslänk", "Redigera");
    click("Granska ändring");
    snap("library-link");
}

} // namespace
} // namespace dizur
