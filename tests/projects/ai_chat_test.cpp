/*
 * Runs the AI chat of a project against a fake workshop server and compares what the user sees
 * with the JSON that was sent. Typical steps are to prepare server tables or an offline copy, open
 * the chat, press controls by their Swedish labels, and then read the last request back through
 * sent(). Questions, memory syncing and picture analysis all post to the same chat route, so
 * counts and held answers on that route cover all three. What a test puts in the tables or the
 * stock copy is normally set up before the view that shows it is opened or refreshed.
 */
#include "project_test.h"
#include "screens/projects/assistant/document_citations.h"
#include "screens/projects/assistant/image_analysis.h"
#include "services/documents/offline_technical_document_cache.h"
#include "services/offline/offline_inventory_cache.h"
#include "support/fake_document_library.h"

namespace dizur {
namespace {

const QString chatRoute = u"POST /api/workshop/projects/1/chat"_s;
// The star stands for the id of the answer whose sources are asked for; the handler in citeManual
// reads it back as request.id(0).
const QString citationsRoute = u"GET /api/workshop/projects/1/chat/*/document-citations"_s;
// Finds the question field both for typing and for reading back what is left in it, so a changed
// label breaks both.
const char* const questionField = "Fråga AI om projektet...";
const char* const unverified = "Dokumentkällan eller dess original-PDF saknas eller kunde inte verifieras.";

class AiChatTest : public ProjectTest {
protected:
    ProjectWorkspace& openChat()
    {
        ProjectWorkspace& workspace = openProject();
        click("AI-chat");
        return workspace;
    }

    // Makes the offline stock copy that the picker reads. It goes through the same settings as the
    // app under test, which is how the open project finds it. The copy is switched on and its
    // sections chosen before prepare fetches them, here without pictures.
    void downloadStock()
    {
        const OfflineInventoryCache cache(settings);
        cache.setEnabled(true);
        cache.setSelectedSections(allStockSections());
        await(cache.prepare(ApiService(settings), allStockSections(), {.refreshImages = false}));
    }

    // Narrows the picker to one item before clicking it. The search text stays behind, so a caller
    // that wants the whole list again must empty the field itself.
    void mark(const QString& name)
    {
        type("Sök bland valda lagerdelar", name);
        click(name);
    }

    /// Makes every answer cite page 12 of a manual.
    DocumentVersion citeManual(const QString& title = u"Servicemanual"_s)
    {
        // The library title is fixed, while the title parameter goes only into the citation. A
        // test can thus give the citation an odd title without touching the document itself.
        const Json document = library.add(u"Servicemanual"_s);
        const Json row = Json::object({{"source_id", "D1"}, {"document_id", document["id"]},
            {"sha256", document["sha256"]}, {"page", 12}, {"title", title}, {"needs_ocr", true}});
        // The row is captured by value because the handler runs long after this function has
        // returned. It echoes the id it was asked about, so one handler serves any number of
        // answers.
        workshop.on(citationsRoute, [row](const ServerRequest& request) {
            return Json::object({{"message_id", request.id(0)}, {"document_citations", Json::array({row})}});
        });
        return {document["id"].asInt(), document["sha256"].asString()};
    }

    // Stores an answer straight in the server's table, for tests that need something with sources
    // but no question. Callers do this before opening the chat.
    void addAnswer()
    {
        workshop.table("ai_messages").add(R"({"project_id": 1, "role": "assistant", "content": "Se manualen."})"_json);
    }

    // Reads the latest request at the moment of the call. To compare two requests, keep the first
    // in a variable before the second is sent.
    Json sent() const { return workshop.last(chatRoute).json; }

    FakeDocumentLibrary library{workshop, SampleWorkshop::ownerId};
};

TEST_F(AiChatTest, TourOfAQuestionWithStockPicturesAndCitedPages)
{
    downloadStock();
    citeManual();
    openChat();
    // With no text in the field, the press gives a hint instead of starting the review.
    click("Skicka");
    see("Skriv en fråga först.");
    snap("project-ai-empty");
    click("Välj lagerunderlag");
    // The order of marking matters: the meter is marked before the diode, and the prompt is later
    // checked to name them in that order.
    mark(u"Multimeter"_s);
    mark(u"Likriktardiod 1N4007"_s);
    type("Sök bland valda lagerdelar", {});
    snap("project-ai-stock-picker");
    click("Använd valda artiklar");
    click("Välj projektbilder");
    // Picture 2 is clicked before picture 1, and the request is expected to carry [2, 1]: the ids
    // follow the clicks, not the numbering.
    click("Svälld kondensator");
    snap("project-ai-images");
    click("Kortet före reparation");
    click("Använd 2 bilder");
    // Web search is ticked before the document search, yet the request expected below has
    // allow_web false together with a document_query.
    click("Tillåt webbsökning");
    click("Sök i dokumentbiblioteket");
    click("Vave · felsökning");
    type(questionField, u" Varför brummar den? "_s);
    see(containing("2 lagerartiklar valda · Senast hämtat 2025-03-09"));
    snap("project-ai-composer");

    // The answer has to be held before the question is sent; otherwise it could arrive before the
    // waiting text and the disabled button are checked.
    workshop.hold(chatRoute);
    click("Skicka");
    // Keeps the exact text shown for review. It is compared with the sent message further down, so
    // what the user approved is what leaves the computer.
    const QString reviewed = see(containing("[SLUT PÅ LAGERUPPGIFTER]"))->accessibleName();
    snap("project-ai-review");
    click("Skicka fråga och underlag");
    // The step cannot be confirmed until there are search words. The spaces typed around the word
    // are gone in the request, where it is just "brum".
    EXPECT_FALSE(isEnabled("Använd dokumentunderlag"));
    type("Sökord, t.ex. NE555 timer", u" brum "_s);
    snap("project-ai-documents");
    click("Använd dokumentunderlag");
    // The request must have reached the server before the clock moves. The three seconds then show
    // up both in the waiting text and in the line about the latest call.
    workshop.waitFor(chatRoute);
    sandbox.clock.advance(3s);
    see("Väntar på svar från AI-servern… (3 s)");
    EXPECT_FALSE(isEnabled("Skicka"));
    workshop.release();

    see("Senaste anropet: Vave · begärd modell: provmodell-vave · 3 s · kostnad ca 0.0412 kr");
    // The line at the answer itself has the same mode, model and cost as the receipt, but not the
    // elapsed time.
    see("Vave · begärd modell: provmodell-vave · kostnad ca 0.0412 kr");
    see("Varför brummar den?");
    EXPECT_TRUE(reviewed.startsWith(u"Varför brummar den?\n\n[VALDA"));
    EXPECT_LT(reviewed.indexOf(u"Multimeter"), reviewed.indexOf(u"Likriktardiod"));
    // The session id is copied from the request into the expected value, so it takes no part in
    // the comparison; every other key must match exactly.
    EXPECT_EQ(sent(),
        R"({"image_ids": [2, 1], "allow_web": false, "confirm_cost": true, "sync_only": false, "confirm_radov": false,
        "include_unsynced_log": true, "analysis_mode": "vave", "document_query": "brum"})"_json
            .with("message", reviewed)
            .with("session_id", sent()["session_id"]));
    // A successful answer empties the field and drops the chosen stock items, pictures and
    // document search, so they do not follow along with the next question.
    EXPECT_EQ(valueOf(questionField), "");
    EXPECT_FALSE(isSelected("Sök i dokumentbiblioteket") || isSelected("Tillåt webbsökning"));
    EXPECT_FALSE(shows(containing("lagerartiklar valda")) || shows(containing("projektbilder bifogas")));
    snap("project-ai-answer");

    // The stock block sent with the question is folded away in the dialog and has to be opened
    // before its lines can be seen.
    click("Visa bifogat lagerunderlag");
    see(containing("- Verktyg: Multimeter"));
    click("Dokumentkällor");
    see("Fysisk sida 12 · OCR kan behövas");
    snap("project-ai-citations");
    click("[D1] Servicemanual");
    see("PDF öppnad. Gå till fysisk sida 12 i PDF-läsaren.");
    EXPECT_EQ(sandbox.opener.files.size(), 1);
}

TEST_F(AiChatTest, TourOfRadovThatNeedsApprovalEachTimeAndAFailedQuestionThatIsKept)
{
    openChat();
    click("Radov · fördjupad");
    click("Tillåt webbsökning");
    type(questionField, u"Varför?"_s);
    click("Skicka");
    see(containing("med Radov (provmodell-radov)."));
    snap("project-ai-radov");
    click("Avbryt");
    // Gives a wrongly sent request time to arrive; without it, a count of zero would prove little.
    settle();
    EXPECT_EQ(workshop.count(chatRoute), 0);

    workshop.once(chatRoute, ServerAnswer::error(402, "Budgeten är slut."));
    click("Skicka");
    click("Godkänn Radov för denna fråga");
    see("Exception: Budgeten är slut.");
    snap("project-ai-failed");
    click("Dölj meddelandet");
    // A copy of the refused request. The retry below types nothing and must still equal it,
    // session id included, so a failure loses neither the text nor the choices.
    const Json refused = sent();
    click("Skicka");
    // Approval covers one attempt: the retry of the same question has to be approved again.
    click("Godkänn Radov för denna fråga");
    see(containing("Senaste anropet: Radov"));
    EXPECT_EQ(sent(), refused);
    EXPECT_TRUE(refused["confirm_radov"].isTrue() && refused["allow_web"].isTrue());
    // Unlike the text, the web choice outlives a successful answer.
    EXPECT_TRUE(isSelected("Tillåt webbsökning"));
}

TEST_F(AiChatTest, TourOfAQuestionWhoseAnswerIsLostThatSaysItMayBeAnsweredAndShowsWhatIsStored)
{
    // A lambda, because the same preparation is used here and handed to checkUnclearWrites below.
    const auto asking = [this] {
        openChat();
        type(questionField, u"Varför brummar den?"_s);
    };
    asking();
    workshop.loseNextAnswer(chatRoute);
    click("Skicka");
    see(containing("servern bröts. Frågan kan redan vara besvarad – kontrollera AI-dialogen innan du frågar igen."));
    // The dialog shows the stored answer although its reply never came through, so the user can
    // see that asking again is unnecessary.
    see(containing("Brum som inte följer volymen"));
    snap("project-ai-unclear");

    checkUnclearWrites(workshop,
        {{"question", asking, "Skicka", chatRoute, "GET /api/projects/1/ai/messages", questionField,
            "Varför brummar den?"}});
}

TEST_F(AiChatTest, ThePicturesChosenForTheAiAreNotDroppedUnasked)
{
    openChat();
    click("Välj projektbilder");
    // Nothing has been chosen yet, so Escape closes the picker at once. After a choice, the same
    // key has to ask first.
    press(Qt::Key_Escape);
    seeGone("Välj projektbilder till AI");
    click("Välj projektbilder");
    click("Svälld kondensator");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    // Declining to discard returns to the picker with the choice intact: the button further down
    // still counts one picture.
    click("Avbryt");
    EXPECT_TRUE(closingAsks());
    click("Använd 1 bild");
    see("1 projektbilder bifogas");
}

TEST_F(AiChatTest, APictureThatWasDeletedIsNoLongerSent)
{
    openChat();
    click("Välj projektbilder");
    click("Svälld kondensator");
    click("Använd 1 bild");
    see("1 projektbilder bifogas");
    // Picture 2 disappears on the server after it was chosen. The refresh must take it out of the
    // choice as well, and the question still goes out, with an empty list.
    workshop.table("project_images").remove(2);
    click("Uppdatera");
    type(questionField, u"Varför?"_s);
    click("Skicka");
    EXPECT_EQ(workshop.waitFor(chatRoute).json["image_ids"], Json::array());
}

TEST_F(AiChatTest, TourOfRadovWhoseSettingCouldNotBeReadWhichSaysWhyAndIsReadAgain)
{
    // Only the first reading fails. Pressing Radov then reports the failure, leaves Radov
    // unselected and starts a second reading, which makes the later press succeed.
    workshop.once("GET /api/workshop/ai/models", ServerAnswer::error(503));
    openChat();
    click("Radov · fördjupad");
    see("Radovs inställning kunde inte läsas. Kunde inte läsa Tryvos AI-modeller (503).");
    snap("projects-ai-models-not-read");
    EXPECT_FALSE(isSelected("Radov · fördjupad"));
    workshop.waitFor("GET /api/workshop/ai/models", 2);
    settle();
    click("Radov · fördjupad");
    EXPECT_TRUE(isSelected("Radov · fördjupad"));
}

// Radov is pressed twice while its setting is unread: the second read answers first, and the first one's failure,
// arriving after it, does not take Radov away again.
TEST_F(AiChatTest, AnOlderFailureToReadTheModelsDoesNotUndoTheNewerReading)
{
    const QString models = u"GET /api/workshop/ai/models"_s;
    // Two failures are queued: one for the reading when the chat opens, one for the reading that
    // the first press starts.
    workshop.once(models, ServerAnswer::error(503));
    workshop.once(models, ServerAnswer::error(503));
    openChat();
    click("Radov · fördjupad");
    see("Radovs inställning kunde inte läsas. Kunde inte läsa Tryvos AI-modeller (503).");
    workshop.waitFor(models, 2);
    settle();
    workshop.once(models, ServerAnswer::error(503));
    workshop.hold(models);
    click("Radov · fördjupad");
    // The third request must have arrived before the next press, so that the queued failure goes
    // to it and the fourth gets the normal answer.
    workshop.waitFor(models, 3);
    click("Radov · fördjupad");
    workshop.waitFor(models, 4);
    answerNewestFirst(workshop, models);
    click("Radov · fördjupad");
    EXPECT_TRUE(isSelected("Radov · fördjupad"));
}

TEST_F(AiChatTest, SyncingIsCheapAndLeavesTheQuestionAlone)
{
    workshop.refuse("GET /api/workshop/ai/models", 500);
    // Marks log entry 1 as the last one synced, which leaves the three later changes announced
    // below.
    workshop.table("projects").update(1, R"({"last_ai_sync_log_id": 1})"_json);
    openChat();
    click("Vave · felsökning");
    click("Radov · fördjupad");
    see("Radovs inställning kunde inte läsas. Kunde inte läsa Tryvos AI-modeller (500).");
    // A refused switch to Radov leaves the previous mode selected.
    EXPECT_TRUE(isSelected("Vave · felsökning"));
    type(questionField, u"Senare"_s);
    see("3 nya ändringar sedan senaste AI-synk.");
    click("Synka med AI");
    see("AI-minnet är synkat · 0.041 kr");
    see("AI är uppdaterad med arbetsjournalen.");
    // Syncing sends no message and uses the mode "vurod" even though Vave is selected. Both sides
    // get a null session id, which keeps it out of the comparison.
    EXPECT_EQ(sent().with("session_id", nullptr), R"({"session_id": null, "message": null, "image_ids": [],
        "allow_web": false, "confirm_cost": true, "sync_only": true, "include_unsynced_log": true,
        "analysis_mode": "vurod", "confirm_radov": false})"_json);
    EXPECT_EQ(valueOf(questionField), "Senare");
    EXPECT_FALSE(isEnabled("Synka med AI") || shows(containing("Senaste anropet")));
}

TEST_F(AiChatTest, ThePickerNeedsAStockCopyAndTakesEightItems)
{
    openChat();
    click("Välj lagerunderlag");
    see(containing("Kunde inte välja lagerunderlag: Exception: Aktivera Lager och inventering offline"));
    click("Dölj meddelandet");
    // The copy is made while the chat is already open; the next press on the picker finds it
    // without reopening the project.
    downloadStock();
    click("Välj lagerunderlag");
    for (const char* name : {"Lödstation", "Multimeter", "ESD-pincett", "Isopropanol", "Krympslang 3 mm",
             "Timerkrets NE555", "Stiftlist 1×40", "Motstånd 220 Ω"})
        mark(name);
    click("Använd valda artiklar");

    click("Välj lagerunderlag");
    select("Kategori", u"Lödning"_s);
    // The first number counts all marked items, the second those that pass the filter. At eight,
    // unmarked items are disabled, but a marked one can still be removed to make room.
    see("8 av maximalt 8 artiklar valda · 2 artiklar i aktuellt filter");
    EXPECT_FALSE(isEnabled("Lödtenn 0,5 mm"));
    click("Lödstation");
    EXPECT_TRUE(isEnabled("Lödtenn 0,5 mm"));
    select("Lagerdel", u"Verktyg"_s);
    // Three tools cannot fit among the two items of the category chosen before, so choosing a
    // stock section also lifts the category filter.
    see("7 av maximalt 8 artiklar valda · 3 artiklar i aktuellt filter");
    // Cancelling discards the removal made in the picker: seven were marked there, but the chat
    // still has eight.
    click("Avbryt");
    see(containing("8 lagerartiklar valda"));
    click("Välj lagerunderlag");
    click("Rensa urval");
    settle();
    EXPECT_FALSE(shows(containing("lagerartiklar valda")));
}

TEST_F(AiChatTest, ThePickerAsksBeforeEscapeDropsAnItemThatTheSearchHides)
{
    downloadStock();
    openChat();
    click("Välj lagerunderlag");
    // A search on its own is not a change, so Escape closes the picker without asking.
    type("Sök bland valda lagerdelar", u"Lödstation"_s);
    press(Qt::Key_Escape);
    seeGone("Använd valda artiklar");

    click("Välj lagerunderlag");
    mark(u"Multimeter"_s);
    type("Sök bland valda lagerdelar", u"Lödstation"_s);
    // Waits until the filter has hidden the marked item. The question about discarding must count
    // hidden marks too.
    seeGone("Multimeter");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    click("Avbryt");
    see("1 av maximalt 8 artiklar valda · 1 artiklar i aktuellt filter");
    press(Qt::Key_Escape);
    click("Kasta");
    seeGone("Använd valda artiklar");
    EXPECT_FALSE(shows(containing("lagerartiklar valda")));
}

TEST_F(AiChatTest, ACitedDocumentThatHasChangedIsNotOpened)
{
    const QString longTitle(2049, u'x');
    // The letters are swapped after the citation took its hash. The length stays the same, so the
    // content no longer matches although the size does.
    library.documents.at(citeManual(longTitle).id).pdf.replace("PDF", "FDP");
    addAnswer();
    openChat();
    click("Dokumentkällor");
    // With this overlong title the sources cannot be stored for offline use, but they are still
    // listed and can be clicked.
    see("Källorna kunde inte sparas för offlinebruk.");
    click("Dölj meddelandet");
    click(containing("Fysisk sida 12"));
    see(unverified);
    EXPECT_TRUE(sandbox.opener.files.isEmpty());
}

TEST_F(AiChatTest, CitationsAreDroppedWhenTheirAnswerGoesAway)
{
    addAnswer();
    ProjectWorkspace& workspace = openChat();
    workshop.hold(citationsRoute);
    click("Dokumentkällor");
    // Makes sure the sources are on their way before their answer is removed. When they arrive,
    // neither the list nor an error may appear.
    workshop.waitFor(citationsRoute);
    workshop.table("ai_messages").rows.clear();
    await(workspace.load());
    workshop.release();
    settle();
    EXPECT_FALSE(shows("Verifierade dokumentkällor") || shows(unverified));
}

TEST_F(AiChatTest, CitationsThatWereSeenOnlineOpenFromTheOfflineLibrary)
{
    const DocumentVersion version = citeManual();
    addAnswer();
    addAnswer();
    const OfflineTechnicalDocumentCache cache(settings);
    await(cache.save(ApiService(settings), version, [] { return true; }, false));
    openChat();
    // Only the first answer's sources are opened online. That stores them for offline use, while
    // the second answer later has none to show.
    click(nth(0, "Dokumentkällor"));
    click("Stäng");

    openReadCopy();
    click("AI-chat");
    see("AI-meddelanden – lokal läskopia");
    EXPECT_EQ(count("Se manualen."), 2);
    EXPECT_FALSE(shows("Skicka"));
    snap("project-ai-offline");
    click(nth(1, "Dokumentkällor"));
    see("Inga lokalt sparade källor. Öppna dokumentkällorna online först.");
    click(nth(0, "Dokumentkällor"));
    see("Tidigare sparade dokumentkällor (offline)");
    click("[D1] Servicemanual");
    see("PDF öppnad. Gå till fysisk sida 12 i PDF-läsaren.");
    EXPECT_EQ(sandbox.opener.files, QStringList{*await(cache.verifiedFile(version))});
}

TEST_F(AiChatTest, APictureIsAnalysedWithItsNoteOrAnOwnQuestion)
{
    ProjectWorkspace& workspace = openProject();
    // Starts the analysis on the workspace directly, without the chat view. The workspace stays
    // busy until the result is closed, not just until the answer arrives.
    workspace.page.run(analyzeProjectImage(workspace, workspace.images.at(1)));
    click("Bild + anteckning");
    see("AI-analys");
    see(containing("Brum som inte följer volymen"));
    EXPECT_TRUE(workspace.busy);
    click("Stäng");
    settle();
    const Json first = sent();
    EXPECT_EQ(first.with("session_id", nullptr),
        R"({"session_id": null, "image_ids": [2], "allow_web": false,
        "confirm_cost": true, "sync_only": false, "include_unsynced_log": false, "analysis_mode": "vave",
        "confirm_radov": false})"_json.with("message",
            "Analysera den bifogade bilden utifrån denna anteckning i arbetsjournalen:\n\nC12 har svällt och läckt.\n\n"
            "Vad ser du, vilka slutsatser är rimliga och vad bör jag kontrollera härnäst?"));
    // The question and its answer have both been added to the project's dialog.
    EXPECT_EQ(workspace.aiMessages.size(), 2);

    workshop.refuse(chatRoute, 503, "AI svarar inte.");
    workspace.page.run(analyzeProjectImage(workspace, workspace.images.at(0)));
    // This picture has no note, so the choice that would build the question from one is not
    // offered.
    see(containing("Bilden saknar segmentanteckning."));
    EXPECT_FALSE(shows("Bild + anteckning"));
    click("Egen fråga");
    type(containing("Är den här lödningen dålig?"), u" Kallödning? "_s);
    click("Analysera");
    see("Exception: AI svarar inte. Frågan kan redan vara besvarad – kontrollera AI-dialogen innan du frågar igen.");
    EXPECT_EQ(sent()["message"], "Kallödning?");
    // A later analysis continues in the session of the first, even though it concerns another
    // picture.
    EXPECT_EQ(sent()["session_id"], first["session_id"]);
    EXPECT_FALSE(workspace.busy);
    workspace.page.run(analyzeProjectImage(workspace, workspace.images.at(0)));
    click("Egen fråga");
    // The failed question is waiting when the same picture is analysed again, now without the
    // spaces around it.
    EXPECT_EQ(valueOf(containing("Är den här lödningen dålig?")), "Kallödning?");
}

TEST_F(AiChatTest, LocalModeSaysWhatNeedsTheServer)
{
    openLocalProject();
    click("AI-chat");
    see("AI-dialogen kräver serverläge.");
    click("Förbrukat");
    see("Projektförbrukning kräver serverläge.");
    click("Identifiera komponent");
    see(containing("AI-identifiering kräver serverkontakt."));
    EXPECT_FALSE(shows("Ta bilder"));
}

} // namespace
} // namespace dizur
