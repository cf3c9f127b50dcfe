/*
 * Tests the notes that are written while the server is away: they are kept in a local queue and
 * booked in the journal once it answers again. The tests start and stop the fake server, spoil its
 * answers, fill the disk or crash the program, and then look at the queue, the requests and the
 * journal table. A note keeps its client id from one sending to the next, which lets the server
 * book it once however often it arrives.
 */
#include "project_test.h"

#include "core/lists.h"
#include "services/account/settings_service.h"
#include "support/crash_test.h"

namespace dizur {

class OfflineNotesTest : public ProjectTest {
protected:
    // Adds a note through the form on the read copy, so openReadCopy must have run first.
    void write(const QString& text)
    {
        type(noteField, text);
        click("Lägg till lokalt");
    }

    static inline const QString noteField = u"Vad har du mätt, gjort eller kommit fram till?"_s;
    static inline const QString panel = u"Lokalt sparade · väntar på synk"_s;
    // The star stands for the project id, so this covers the bookings of any project.
    static inline const QString booking = u"POST /api/projects/*/log/offline"_s;
    // Built on the same settings as the program, so it sees the notes the screens store, and notes
    // added here are sent by them.
    const OfflineJournalQueue queue{settings};
};

TEST_F(OfflineNotesTest, ANoteOnTheReadCopyIsBookedOnceWhenTheServerIsBack)
{
    openReadCopy();
    write(u"Felskrivet"_s);
    click("Ta bort osynkroniserad anteckning");
    click("Ta bort");
    seeGone(panel);
    write(u"12 V"_s);
    click("Ändra lokal anteckning");
    type("Text", u"12,1 V på TP3"_s);
    click("Spara lokalt");
    see("12,1 V på TP3");

    workshop.start();
    workshop.forgetRequests();
    type(noteField, u"skriver"_s);
    // The clock passes the time of a re-check, but the half-written text holds it back: no request
    // at all is made.
    sandbox.clock.advance(30s);
    settle();
    EXPECT_EQ(workshop.count(), 0);

    // With the field empty again, the next re-check may go ahead.
    type(noteField, {});
    // The server books the note but its answer is lost, so the program cannot tell and has to send
    // it again.
    workshop.loseNextAnswer(booking);
    sandbox.clock.advance(30s);
    see(containing(u"Synk påbörjad; väntar på bekräftelse"_s));
    click("Synka");
    see("1 lokala journalanteckningar synkroniserade.");
    // The four entries of the project and the note, which is counted once.
    see("Båda · Alla typer · 5/5");
    EXPECT_FALSE(shows(panel));
    EXPECT_EQ(workshop.table("journal").where("text", "12,1 V på TP3").size(), 1);
    const auto sent = workshop.requests(booking);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json["client_id"], sent[0].json["client_id"]) << "the server knows the note by it";
}

// The segment begun in the online composer is kept for when the online journal shows again, so it holds no re-check.
TEST_F(OfflineNotesTest, TheReCheckWaitsOnlyOnTheNoteBeingWrittenOnTheReadCopy)
{
    openProject();
    type("Textstycke", u"Byt C12 först"_s);
    workshop.stop();
    click("Uppdatera");
    see(containing(u"OFFLINE – läskopia från"_s));
    // Adding the note empties the field, so nothing on the read copy holds back the re-check.
    write(u"12,1 V på TP3"_s);
    see(panel);

    workshop.start();
    // No button is pressed: the re-check alone finds the server, books the note and brings back
    // the online journal.
    sandbox.clock.advance(30s);
    see("Båda · Alla typer · 5/5");
    EXPECT_FALSE(shows(panel));
    EXPECT_EQ(workshop.table("journal").where("text", "12,1 V på TP3").size(), 1);
    EXPECT_EQ(valueOf("Textstycke"), "Byt C12 först");
}

TEST_F(OfflineNotesTest, TryingAgainAsksBeforeTheOnlineJournalTakesThePlaceOfANoteBeingWritten)
{
    // Both buttons lead to the online journal, so both must ask first.
    for (const char* button : {"Försök igen", "Uppdatera"}) {
        openReadCopy();
        type(noteField, u"12,1 V på TP3"_s);
        workshop.start();
        click(button);
        click("Avbryt");
        EXPECT_EQ(valueOf(noteField), "12,1 V på TP3") << button;
        click(button);
        click("Kasta");
        seeGone(noteField);
        see("Textstycke");
        EXPECT_FALSE(closingAsks()) << "the note went with the read copy";
    }
    // The discarded text was never added to the queue, so there was nothing to book.
    EXPECT_EQ(workshop.count(booking), 0);
}

TEST_F(OfflineNotesTest, SendingStopsAtAConflictOrABadReceipt)
{
    const OfflineJournalEntry conflicting = queue.add(1, u"note"_s, u"Första"_s);
    const OfflineJournalEntry elsewhere = queue.add(2, u"note"_s, u"Andra"_s);
    // Meets the first note, which is sent when the project opens.
    workshop.once(booking, ServerAnswer::error(409, "Upptaget"));
    openProject();
    see(containing(u"Synk kräver åtgärd"_s));
    // Sending stopped at the conflict, so the note for project 2 has not been sent and can still
    // be edited.
    EXPECT_TRUE(queue.forProject(2)[0].editable());

    // The client id is that of the second note, but the server id is a text. This is not taken as
    // a receipt: none count as synced and the note stays.
    workshop.once(
        booking, Json::object({{"client_id", elsewhere.clientId}, {"server_id", "9"}, {"status", "created"}}));
    click("Synka");
    see(containing(u"0 anteckningar synkade. Kvarvarande ligger säkert lokalt. "_s));
    click("Synka");
    see("1 lokala journalanteckningar synkroniserade.");
    // Three posts: the conflict, the bad receipt and the booking that succeeded. The note in
    // conflict is still in the queue.
    EXPECT_EQ(workshop.count(booking), 3);
    EXPECT_EQ(queue.forProject(1)[0].clientId, conflicting.clientId);
}

// A 303 says that the journal holds the note, so a conflict or an absence where it points is none of the note's: the
// note waits for its receipt, which the server gives again for its client id.
class SavedNoteTest : public OfflineNotesTest, public testing::WithParamInterface<int> {};

TEST_P(SavedNoteTest, IsSentAgainWhateverItsAddressAnswers)
{
    const OfflineJournalEntry note = queue.add(1, u"note"_s, u"Sparad"_s);
    // The note is booked but the answer is replaced by a redirect, and following it leads to the
    // error set up below.
    workshop.replaceNextAnswer(
        booking, ServerAnswer::error(303).withHeader("Location", workshop.url().toUtf8() + "/api/saved-note"));
    workshop.once("GET /api/saved-note", ServerAnswer::error(GetParam(), "Upptaget"));
    openProject();
    see(containing(u"Synk påbörjad; väntar på bekräftelse"_s));
    EXPECT_FALSE(shows(containing(u"Synk kräver åtgärd"_s)));
    EXPECT_FALSE(shows(containing(u"Journal-ID-konflikt"_s)));
    // Still waiting, and not marked as a conflict.
    EXPECT_EQ(queue.allPending().size(), 1);

    click("Synka");
    see("1 lokala journalanteckningar synkroniserade.");
    EXPECT_TRUE(queue.forProject(1).isEmpty());
    EXPECT_EQ(workshop.table("journal").where("client_id", note.clientId).size(), 1);
    const auto sent = workshop.requests(booking);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json["client_id"], note.clientId);
    EXPECT_EQ(sent[1].json["client_id"], note.clientId);
}

// Had they been answers to the booking itself, these would have spoken of the note; a 409 there
// does demand action, as the test above shows.
INSTANTIATE_TEST_SUITE_P(FollowUps, SavedNoteTest, testing::Values(409, 404));

TEST_F(OfflineNotesTest, ANoteThatIsEditedWhileAnEarlierOneIsSentKeepsTheEdit)
{
    ProjectWorkspace& workspace = openProject();
    // Added after the project has opened, so that opening it does not already send them.
    queue.add(1, u"note"_s, u"Första"_s);
    const OfflineJournalEntry waiting = queue.add(1, u"note"_s, u"Andra"_s);
    workshop.hold(booking);
    Task<int> flush = workspace.notes.flush();
    workshop.waitFor(booking);
    // A flush that finds another under way returns 0 at once and does not send the notes a second
    // time.
    EXPECT_EQ(await(workspace.notes.flush()), 0);
    // The second note is changed while the first is on its way. The running flush must read it
    // from the queue when its turn comes, not use a copy taken at the start.
    workspace.notes.edit(waiting, u"result"_s, u"Rättad"_s);
    workshop.release();
    EXPECT_EQ(await(std::move(flush)), 2);
    EXPECT_EQ(workshop.last(booking).json["text"], "Rättad");
}

TEST_F(OfflineNotesTest, TheTextStaysWhenItCannotBeStored)
{
    openReadCopy();
    type("Sök i sparad journal (offline)", u"SVÄLLT"_s);
    see("C12 har svällt och läckt.");
    EXPECT_EQ(count("Egen"), 1);

    // The disk counts as full until this goes out of scope, here at the end of the test.
    const FullDisk full;
    write(u"Viktigt"_s);
    see(containing(u"Lokal lagring misslyckades. Texten finns kvar i formuläret: "_s));
    // Nothing was stored, so the field holds the only copy of the text and must not be emptied.
    EXPECT_EQ(valueOf(noteField), "Viktigt");
}

TEST_F(OfflineNotesTest, TourOfAnEditThatCannotBeStoredWhichStaysInItsDialog)
{
    openReadCopy();
    write(u"12 V"_s);
    click("Ändra lokal anteckning");
    {
        const FullDisk full;
        type("Text", u"12,1 V på TP3"_s);
        click("Spara lokalt");
        see(containing(u"Lokal lagring misslyckades. Texten finns kvar i formuläret: "_s));
        EXPECT_EQ(valueOf("Text"), "12,1 V på TP3");
        snap("offline-note-edit-refused");
    }
    // The disk has room again outside the block, and the dialog still holds the edit, so pressing
    // once more is enough.
    click("Spara lokalt");
    seeGone("Ändra osynkroniserad anteckning");
    EXPECT_EQ(mapped(queue.allPending(), &OfflineJournalEntry::text), QStringList{"12,1 V på TP3"});
}

// Nothing was stored, so what the disk said stays as the text is changed, until the next press.
TEST_F(OfflineNotesTest, AnEditThatTheDiskRefusedSaysSoUntilTheNextPress)
{
    openReadCopy();
    write(u"12 V"_s);
    click("Ändra lokal anteckning");
    const QString refused = u"Lokal lagring misslyckades. Texten finns kvar i formuläret: "_s;
    {
        const FullDisk full;
        // Refused even with the text unchanged, so that the message is already there when the
        // typing starts.
        click("Spara lokalt");
        see(containing(refused));
        type("Text", u"12,1 V på TP3"_s);
        EXPECT_TRUE(shows(containing(refused)));
        click("Spara lokalt");
        see(containing(refused));
    }
    click("Spara lokalt");
    seeGone("Ändra osynkroniserad anteckning");
}

/// What runs the notes' flush when no screen is open.
class Unseen : public TaskOwner {
public:
    // The flush is awaited directly by the test, so a task handed to the owner would be one that
    // nobody waits for.
    void run(Task<>) override { ADD_FAILURE() << "Nothing was to be run."; }
    bool isShown() const override { return true; }
    void showMessage(const QString&, std::chrono::milliseconds) override {}
};

TEST(OfflineNotesCrash, EachNoteIsBookedOnceAndInTheOrderWritten)
{
    // This is the part that gets interrupted. It loads the settings from storage, where the
    // sign-in below has put them, and does not share objects with the test.
    CrashTest crash([] {
        Unseen owner;
        await(OfflineNotes(owner, SettingsService::load(), 1).flush(true));
    });
    // Each round has its own sandbox and server, so what one crash leaves behind cannot reach the
    // next.
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        SampleWorkshop workshop;
        const AppSettings settings = workshop.signIn();
        const OfflineJournalQueue queue(settings);
        queue.add(1, u"note"_s, u"Först"_s);
        queue.add(1, u"measurement"_s, u"Sedan"_s);
        crash.run(sandbox);

        Unseen owner;
        // A new start after the crash has to finish whatever was left.
        await(OfflineNotes(owner, settings, 1).flush(true));
        EXPECT_TRUE(queue.forProject(1).isEmpty());
        for (const QString& text : {u"Först"_s, u"Sedan"_s})
            EXPECT_EQ(workshop.table("journal").where("text", text).size(), 1) << text;
        QStringList sent = mapped(workshop.requests(u"POST /api/projects/1/log/offline"_s),
            [](const ServerRequest& request) { return request.json["text"].text(); });
        // A crash between sending and noting the receipt makes a note go out twice, which is
        // allowed. Först, Först, Sedan becomes Först, Sedan, and the order is what counts.
        sent.removeDuplicates();
        EXPECT_EQ(sent, (QStringList{u"Först"_s, u"Sedan"_s}));
    }
}

} // namespace dizur
