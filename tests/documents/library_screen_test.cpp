#include "library_screen_test.h"

namespace dizur {

class LibraryScreen : public LibraryScreenTest {};

TEST_F(LibraryScreen, NeedsAServerAccount)
{
    show<DocumentLibraryScreen>(AppSettings{.mode = StorageMode::Local, .serverUrl = server.url()});
    see("Dokumentbiblioteket kräver ett serverkonto.");
    // Gives a request that should not happen the time to arrive before the count is read.
    settle();
    EXPECT_EQ(server.count(), 0);
}

TEST_F(LibraryScreen, FetchesPageByPageAndFiltersWithoutTheServer)
{
    // 49 documents on top of the two of the fixture make 51, one more than the first page of 50.
    for (int number = 3; number <= 51; ++number)
        library.add(u"Blad "_s + intText(number), {}, number == 51 ? u"sds"_s : u"other"_s);
    showLibrary();
    // Spaces and case are ignored, and the type counts as well as the title: LM317 has no such
    // word in its name.
    type("Sök i hämtade dokument", u" DATABLAD "_s);
    see("1 träffar av 50 hämtade dokument · fler kan finnas");

    // A page in this form is refused as a whole. The 50 documents already fetched stay, and the
    // same button tries again.
    server.once(library.route("GET"), R"({"items": [{"id": 52}, {"id": 51}]})"_json);
    click("Hämta fler dokument");
    see("Dokumentbiblioteket kunde inte hämtas. Kontrollera serveranslutningen och försök igen.");
    click("Hämta fler dokument");
    // Document 51 matches too, through its type, since its title is "Blad 51".
    see("2 träffar av 51 hämtade dokument");
    EXPECT_FALSE(shows("Hämta fler dokument"));

    select("Dokumenttyp", u"Certifikat"_s);
    see("Inga träffar bland hämtade dokument.");
    // The first page, the refused one and the repeated one; the search and the type filter worked
    // on what was already fetched.
    EXPECT_EQ(server.count(), 3);
}

TEST_F(LibraryScreen, ImportsEditsLinksAndRevisesADocument)
{
    const QByteArray pdf = "%PDF-1.7" + QByteArray(100, 'x');
    // Both items have ID 17, so a link is right only if its section is kept along with the ID.
    library.addStockItem(u"components"_s, 17, u"Motstånd"_s);
    library.addStockItem(u"tools"_s, 17, u"Lödstation"_s);
    showLibrary();

    // A plus sign, a letter outside ASCII and an extension in capitals: the name must come through
    // the upload unchanged, and the title is the name without its extension.
    sandbox.pickers.willPickAll({sandbox.makeFile(u"Löd+station.PDF"_s, pdf)});
    click("Importera PDF");
    click("Importera och spara");
    see("Löd+station.PDF: Verifierad – sparad eller återanvänd.");
    click("Stäng");
    see("1 av 1 PDF-filer verifierade. 0 behöver kontrolleras.");
    EXPECT_EQ(library.documents[3].pdf, pdf);

    command("Löd+station", "Redigera uppgifter");
    type("Dokumentnamn", u" "_s);
    // A name of blanks counts as empty.
    EXPECT_FALSE(isEnabled("Spara uppgifter"));
    type("Dokumentnamn", u" Handbok "_s);
    type("Revision", u"B"_s);
    click("Spara uppgifter");
    see("Dokumentuppgifter sparade. Originalfilen är oförändrad.");
    // Compared as text, so the order of the fields matters too. The title arrives trimmed, fields
    // left empty are sent as null, and the token is the one that came with document 3.
    EXPECT_EQ(server.last(library.route("POST", "/3/metadata")).body,
        R"({"confirmed":true,"metadata_token":"m3","metadata":{"document_type":"manual","title":"Handbok",)"
        R"("manufacturer":null,"model":null,"language":null,"revision":"B"}})");

    command("Handbok", "Koppla lagerposter");
    click("Lödstation");
    type("Sök namn, modell eller ID", u"mot"_s);
    // The chosen item stays chosen while the filter hides it: the one hit is "Motstånd", the one
    // choice "Lödstation".
    see("1 valda · 1 träffar");
    click("Bekräfta 1 kopplingar");
    see("1 lagerkopplingar verifierade.");
    settle();

    command("Handbok", "Revisionshistorik");
    click(beside(u"LM317"_s, "Lägg till"));
    see("LM317 (#2). Original och lagerkopplingar ändras inte.");
    click("Bekräfta");
    see("Revisionshistoriken uppdaterad. Originalfilerna bevaras.");
    // The history is opened again because LM317 can be chosen as the current one only after it has
    // joined the group.
    command("Handbok", "Revisionshistorik");
    click("Välj aktuell");
    click("Bekräfta");
    // Waits for the second post on this route, as the first one added the document to the group.
    // The request names the state of both the group and the target by their tokens.
    EXPECT_EQ(server.waitFor(library.route("POST", "/3/revisions"), 2).json,
        R"({"confirmed": true, "action": "select", "target_id": 2, "revision_token": "r2",
            "target_metadata_token": "m2"})"_json);

    command("Handbok", beside(u"tools #17 – Aktuell"_s, "Ta bort lagerkoppling"));
    click("Ta bort koppling");
    see("Lagerkopplingen borttagen. PDF-filen bevaras.");
    settle();
    click("Handbok");
    // With its last link gone the document is shown as standing alone.
    see("Fristående dokument");
}

// Whatever the server answered, or did not, each action says the one sentence and reads nothing again: the user
// updates the library before trying again. The edit form keeps what was typed, and says it too.
TEST_F(LibraryScreen, AnActionThatFailsCannotBeConfirmedAndReadsNothingAgain)
{
    // Gives the detach action a link to remove.
    const Json link = R"([{"section": "tools", "item_id": 1, "current": true, "link_token": "l"}])"_json;
    library.addStockItem(u"tools"_s, 2, u"Tång 2"_s);
    server.on(library.route("GET", "/legacy-preview"), R"({"datasheet_ids": [4]})"_json);
    server.on(library.route("POST", "/legacy-adopt"), ServerAnswer::ok());
    const struct {
        const char* name;
        const char* verb;
        const char* tail;
        std::function<void()> press;
        // Checks what this action shows beyond the common sentence, and closes its form if it has
        // one.
        std::function<void()> after = {};
        /// A read whose connection breaks is sent again by itself.
        bool isRead = false;
        // How long the client waits for an answer; the clock is moved by exactly this much.
        std::chrono::seconds limit = 30s;
    } actions[] = {
        {"metadata", "POST", "/1/metadata",
            [&] {
                command("Oscilloskop", "Redigera uppgifter");
                type("Revision", u"B"_s);
                click("Spara uppgifter");
            },
            [&] {
                see(actionFailed);
                EXPECT_EQ(valueOf("Revision"), "B");
                click("Avbryt");
            }},
        {"attach", "POST", "/1/attach",
            [&] {
                command("Oscilloskop", "Koppla lagerposter");
                click("Tång 2");
                click("Bekräfta 1 kopplingar");
            },
            [&] { see("0 av 1 kopplingar verifierade. Import stoppad; kontrollera biblioteket före nytt försök."); }},
        {"detach", "POST", "/1/detach",
            [&] {
                command("Oscilloskop", beside(u"tools #1 – Aktuell"_s, "Ta bort lagerkoppling"));
                click("Ta bort koppling");
            }},
        {"revision", "POST", "/1/revisions",
            [&] {
                command("Oscilloskop", "Revisionshistorik");
                click(beside(u"LM317"_s, "Lägg till"));
                click("Bekräfta");
            }},
        {"revision group", "GET", "/1/revisions", [&] { command("Oscilloskop", "Revisionshistorik"); }, {}, true},
        {"adopt", "POST", "/legacy-adopt",
            [&] {
                click("Registrera befintliga dokument");
                click("Registrera");
            },
            {}, false, 120s},
    };
    const struct {
        const char* name;
        // Empty stands for an answer that is held back until the client gives up.
        std::optional<ServerAnswer> answer;
        bool breaks = false;
    } spoils[] = {
        {"lost", ServerAnswer::drop(), true},
        {"500", ServerAnswer::error(500, u"Internt fel."_s)},
        {"401", ServerAnswer::error(401, u"Ogiltig token."_s)},
        {"time-out", std::nullopt},
    };
    const QString list = library.route("GET");
    // Six actions with four spoils each, less the one pair skipped below, make 23 rounds.
    for (const auto& action : actions) {
        const QString route = library.route(action.verb, action.tail);
        for (const auto& spoil : spoils) {
            // The repeated read would get a good answer, so there would be no failure to see.
            if (action.isRead && spoil.breaks)
                continue;
            SCOPED_TRACE(std::string(action.name) + ", " + spoil.name);
            // Starts each round from the same links and group, since an earlier round may have
            // changed them on the server.
            library.documents[1].record.set("links", link);
            library.documents[1].group = {1};
            showLibrary();
            // The server counts across all rounds, so the checks below compare with the figures
            // from before the press.
            const qsizetype reads = server.count(list);
            const qsizetype sent = server.count(route);
            // Must be in place before the press, or the request would get the ordinary answer.
            if (spoil.answer)
                server.replaceNextAnswer(route, *spoil.answer);
            else
                server.hold(route);
            action.press();
            server.waitFor(route, sent + 1);
            if (!spoil.answer) {
                // The request can reach the server before the client has set its alarm. Moving the
                // clock too early would leave the alarm a full limit ahead, and the time-out would
                // not come.
                waitUntil([&] { return sandbox.clock.hasAlarmIn(action.limit); });
                sandbox.clock.advance(action.limit);
            }
            // Comes before the common check: for the edit form it closes the form, so that the
            // check sees the sentence on the library screen.
            if (action.after)
                action.after();
            see(actionFailed);
            EXPECT_FALSE(shows(containing(u"kan redan vara"_s)));
            // Lets a held answer arrive late; the counts below show that it sets off neither a
            // reading nor another attempt.
            server.release();
            settle();
            EXPECT_EQ(server.count(list), reads);
            EXPECT_EQ(server.count(route), sent + 1);
        }
    }
}

// The server took the change and answered with a record that does not show it. The action could not be confirmed, as
// any failed action says; the edit form says it and keeps what was typed. Nothing is read again on its own: the user
// is asked to update the library first.
TEST_F(LibraryScreen, TourOfChangesWhoseReceiptDoesNotShowThem)
{
    library.addStockItem(u"tools"_s, 1, u"Tång 1"_s);
    library.documents[1].record.set(
        "links", R"([{"section": "tools", "item_id": 1, "current": true, "link_token": "l"}])"_json);
    const struct {
        const char* name;
        std::function<void()> press;
        const char* route;
        QString told;
    } changes[] = {
        {"metadata",
            [&] {
                command("Oscilloskop", "Redigera uppgifter");
                type("Revision", u"B"_s);
                click("Spara uppgifter");
            },
            "/1/metadata", actionFailed},
        {"detach",
            [&] {
                command("Oscilloskop", beside(u"tools #1 – Aktuell"_s, "Ta bort lagerkoppling"));
                click("Ta bort koppling");
            },
            "/1/detach", actionFailed},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        showLibrary();
        const qsizetype reads = server.count(library.route("GET"));
        // Sends the record as it stands before the press, so it lacks the new revision and still
        // has the link.
        server.replaceNextAnswer(library.route("POST", change.route), library.documents[1].record);
        change.press();
        see(change.told);
        settle();
        EXPECT_EQ(server.count(library.route("GET")), reads);
        // An unclear receipt must not lead to a second post.
        EXPECT_EQ(server.count(library.route("POST", change.route)), 1);
        snap(u"documents-unclear-receipt-"_s + QString::fromUtf8(change.name));
    }
}

TEST_F(LibraryScreen, TourOfAnEditWhoseAnswerIsLost)
{
    showLibrary();
    command("Oscilloskop", "Redigera uppgifter");
    type("Revision", u"B"_s);
    server.loseNextAnswer(library.route("POST", "/1/metadata"));
    click("Spara uppgifter");
    see(actionFailed);
    snap("documents-edit-unclear");
    click("Avbryt");
    // The sentence is still told on the library screen after the form that showed it is gone.
    see(actionFailed);
    snap("documents-edit-unclear-closed");
}

TEST_F(LibraryScreen, TourOfAnImportThatGoesOnPastFilesThatFail)
{
    showLibrary();
    // One file above the limit of 100. The whole choice is turned down, so the files need not
    // exist.
    sandbox.pickers.willPickAll(QStringList(101, u"a.pdf"_s));
    click("Importera PDF");
    see("Välj högst 100 PDF-filer per importomgång.");

    const auto file = [&](const QString& name, qsizetype size) {
        return sandbox.makeFile(name, QByteArray(size, 'x'));
    };
    // The sizes lie on both sides of the bounds: 64 bytes and 1 MiB are accepted, 63 bytes and 1
    // MiB plus one byte are not.
    sandbox.pickers.willPickAll({file(u"a.pdf"_s, 64), file(u"b.pdf"_s, 63), file(u"c.pdf"_s, (1 << 20) + 1),
        file(u"e.pdf"_s, 64), file(u"d.pdf"_s, 1 << 20)});
    // The two prepared answers go to a.pdf and e.pdf, because b.pdf and c.pdf are turned down
    // before they are sent. The first receipt describes another document, the second is an error,
    // and d.pdf gets the ordinary answer.
    server.once(library.route("POST", "/upload/pdf"), library.documents[1].record);
    server.once(library.route("POST", "/upload/pdf"), ServerAnswer::error(413, "Filen är större än serverns gräns"));
    click("Importera PDF");
    type("Dokumentnamn", u" "_s);
    EXPECT_FALSE(isEnabled("Importera och spara"));
    type("Dokumentnamn", u"A"_s);
    select("Gemensam dokumenttyp", u"Certifikat"_s);
    // Carries the common type over to the files; the stored certificate below comes from this
    // step.
    click("Använd för alla");
    click("Importera och spara");
    see("a.pdf: Oklar serverkvittens – kontrollera biblioteket före nytt försök.\n"
        "b.pdf: Lokal fil kunde inte läsas eller har ogiltig storlek.\n"
        "c.pdf: Lokal fil kunde inte läsas eller har ogiltig storlek.\n"
        "e.pdf: Oklar serverkvittens – kontrollera biblioteket före nytt försök.\n"
        "d.pdf: Verifierad – sparad eller återanvänd.");
    snap("documents-import-result");
    click("Stäng");
    see("1 av 5 PDF-filer verifierade. 4 behöver kontrolleras.");
    // The prepared answers stored nothing, so d.pdf is the first new document and gets number 3.
    EXPECT_EQ(library.documents[3].record["document_type"], "certificate");
    // Five files less the two refused locally.
    EXPECT_EQ(server.count(library.route("POST", "/upload/pdf")), 3);
}

TEST_F(LibraryScreen, LinkingStopsAtTheFirstUnclearReceipt)
{
    for (const Id item : {1, 2, 3, 4})
        library.addStockItem(u"tools"_s, item, u"Tång "_s + intText(item));
    const Json links = R"([{"section": "tools", "item_id": 1, "current": true},
        {"section": "tools", "item_id": 2, "current": false}])"_json;
    Json& record = library.documents[1].record.set("links", links);
    // Answers each attach with the same record, in which item 2 alone is linked. It confirms the
    // link to item 2 and no other.
    server.on(library.route("POST", "/1/attach"), record.with("links", JsonList{links.at(1).with("current", true)}));
    showLibrary();

    command("Oscilloskop", "Koppla lagerposter");
    // A current link cannot be chosen again, whereas the outdated one of item 2 can be renewed.
    EXPECT_FALSE(isEnabled("Tång 1"));
    // Chosen backwards on purpose. Item 2 is still sent first and verified, then item 3 gets a
    // receipt without its link and item 4 is not sent; in the order of the clicks, no link would
    // have been verified.
    for (const char* item : {"Tång 4", "Tång 3", "Tång 2"})
        click(item);
    click("Bekräfta 3 kopplingar");
    see("1 av 3 kopplingar verifierade. Import stoppad; kontrollera biblioteket före nytt försök.");
    see(actionFailed);
    settle();
    EXPECT_EQ(server.count(library.route("POST", "/1/attach")), 2);
    EXPECT_EQ(server.count(library.route("GET")), 1);

    // Neither page can be used: the first holds an item of owner 8 while the account is user 7,
    // the second is empty and yet points to a further page.
    for (const Json& page : {R"({"items": [{"owner_id": 8, "section": "components", "item_id": 1}]})"_json,
             R"({"items": [], "next_after_id": 0})"_json}) {
        server.once(library.route("GET", "/inventory-picker"), page);
        command("Oscilloskop", "Koppla lagerposter");
        see(actionFailed);
    }
}

// A connection that the server refused carried nothing out, yet the line is the same sentence: a link action may have
// verified some links before it, which its status line tells, and the edit form keeps what was typed.
TEST_F(LibraryScreen, TourOfActionsThatFindTheServerGone)
{
    for (const Id item : {1, 2})
        library.addStockItem(u"tools"_s, item, u"Tång "_s + intText(item));
    const struct {
        const char* name;
        std::function<void()> press;
        QString status;
    } actions[] = {
        {"attach",
            [&] {
                command("Oscilloskop", "Koppla lagerposter");
                click("Tång 1");
                click("Tång 2");
                // The first link gets its answer and is verified; the second finds no server.
                server.stopAfterNextAnswer(library.route("POST", "/1/attach"));
                click("Bekräfta 2 kopplingar");
            },
            u"1 av 2 kopplingar verifierade. Import stoppad; kontrollera biblioteket före nytt försök."_s},
        {"metadata",
            [&] {
                command("Oscilloskop", "Redigera uppgifter");
                type("Revision", u"B"_s);
                server.stop();
                click("Spara uppgifter");
                see(actionFailed);
                EXPECT_EQ(valueOf("Revision"), "B");
                click("Avbryt");
            }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        // The action before left the server stopped, and the library has to be fetched before the
        // next one can be pressed.
        server.start();
        showLibrary();
        action.press();
        see(actionFailed);
        if (!action.status.isEmpty())
            see(action.status);
        snap(u"documents-server-gone-"_s + QString::fromUtf8(action.name));
    }
    // The second link was refused at the connection, so the server counted one post.
    EXPECT_EQ(server.count(library.route("POST", "/1/attach")), 1);
}

TEST_F(LibraryScreen, RegistersOlderDocumentsOnlyWhenConfirmed)
{
    // The prepared single answer is used first, so the first preview is empty and the later ones
    // offer 4 and 9.
    server.once(library.route("GET", "/legacy-preview"), R"({"datasheet_ids": []})"_json);
    server.on(library.route("GET", "/legacy-preview"), R"({"datasheet_ids": [4, 9]})"_json);
    server.once(library.route("POST", "/legacy-adopt"), ServerAnswer::ok());
    showLibrary();
    click("Registrera befintliga dokument");
    see("Inga befintliga PDF-filer att registrera.");
    click("Registrera befintliga dokument");
    click("Avbryt");
    // One listing for opening the screen and two more for the two runs above. Waiting for them
    // keeps a late reading from disturbing the next click.
    server.waitFor(library.route("GET"), 3);

    click("Registrera befintliga dokument");
    click("Registrera");
    see("Registreringen slutförd.");
    // What is registered is the list the user was shown in the preview.
    EXPECT_EQ(server.last(library.route("POST", "/legacy-adopt")).json["datasheet_ids"], "[4, 9]"_json);
}

TEST_F(LibraryScreen, AHitOpensTheVerifiedFileAndNamesItsPage)
{
    showLibrary();
    click("Sök i innehåll");
    type("Sök i dokumentens innehåll", u"säkringen"_s);
    press(Qt::Key_Return);
    see("1 hämtade sidträffar");
    click("Oscilloskop · Sida 2");
    // The file is opened outside the screen, so the page is told in words.
    see("PDF öppnad. Gå till fysisk sida 2 i PDF-läsaren.");
    EXPECT_EQ(readFile(sandbox.opener.files.value(0)), library.documents[1].pdf);

    server.hold(library.route("GET", "/1/file"));
    click("Oscilloskop · Sida 2");
    server.waitFor(library.route("GET", "/1/file"), 2);
    // Changing the search text while the file is on its way gives up the opening. The released
    // answer must then open nothing, which the last line of the test checks.
    type("Sök i dokumentens innehåll", u"annat"_s);
    server.release();
    settle();

    // Changes the content and not the record, so the downloaded file no longer matches its
    // checksum.
    library.documents[1].pdf[20] = '!';
    click("Sök dokument");
    type("Sök i hämtade dokument", {});
    command("Oscilloskop", "Öppna PDF");
    see(actionFailed);
    // Still the one file from the first click: neither the late answer nor the altered PDF was
    // handed to the opener.
    EXPECT_EQ(sandbox.opener.files.size(), 1);
}

// A search that found no server says that it failed. It runs again when the user asks, not on its own once the shell
// finds the server back.
TEST_F(LibraryScreen, ASearchWithoutTheServerSaysItFailedAndRunsAgainWhenAskedFor)
{
    const QString search = library.route("GET", "/search");
    showLibrary();
    click("Sök i innehåll");
    type("Sök i dokumentens innehåll", u"säkringen"_s);
    server.stop();
    click("Sök");
    see("Dokumentsökningen misslyckades. Försök igen.");
    server.start();
    // Counted after the restart and before the shell notices it, so that a search started by the
    // shell's discovery would show.
    const qsizetype asked = server.count(search);
    shellFindsServerBack();
    settle();
    EXPECT_EQ(server.count(search), asked);
    see(containing(u"Dokumentsökningen misslyckades"_s));
    click("Sök");
    server.waitFor(search, asked + 1);
    see("1 hämtade sidträffar");
    EXPECT_FALSE(shows(containing(u"Dokumentsökningen misslyckades"_s)));
}

TEST_F(LibraryScreen, ContentSearchPagesExplainsFailuresAndDropsLateAnswers)
{
    // One hit more than a page of 50 holds.
    library.add(u"Lång"_s, QStringList(51, u"diod"_s));
    const QString search = library.route("GET", "/search");
    showLibrary();
    click("Sök i innehåll");
    type("Sök i dokumentens innehåll", u"diod"_s);
    server.once(search, ServerAnswer::error(503));
    click("Sök");
    see("Dokumentsökningen är tillfälligt otillgänglig.");
    // No hits and yet a next offset: the answer contradicts itself and is told as a failed search.
    server.once(search, R"({"items": [], "next_offset": 60})"_json);
    click("Sök");
    see("Dokumentsökningen misslyckades. Försök igen.");
    click("Sök");
    see("50 hämtade sidträffar");
    click("Hämta fler träffar");
    see("51 hämtade sidträffar");
    click("Sök");
    // Two failed searches, a good one, its second page and this one make five. The error prepared
    // next must not be set earlier, or this search would use it up instead of the button for more
    // hits.
    server.waitFor(search, 5);
    server.once(search, ServerAnswer::error(500, u"Indexet är trasigt"_s));
    click("Hämta fler träffar");
    const QWidget* error = see("Indexet är trasigt");
    // Being present is not enough: below 50 hits the message could lie outside the visible part.
    EXPECT_TRUE(eventually([error] { return !error->visibleRegion().isEmpty(); })) << "scrolled into sight";

    server.hold(search);
    click("Sök");
    server.waitFor(search, 7);
    type("Sök i dokumentens innehåll", u"regulator"_s);
    // The new text drops the search under way, so the button is free although the answer is still
    // held.
    EXPECT_TRUE(isEnabled("Sök"));
    server.release();
    settle();
    // Neither the old hits nor those of the late answer may stand under the new search text.
    EXPECT_FALSE(shows(containing(u"Sida"_s)));
}

} // namespace dizur
