/*
 * Drives the diagnostics screen as a user would, by clicking, typing and reading the texts shown,
 * and then checks the session file on the disk. Boards and sessions are stored first and the
 * screen is opened after that, since it works on the copy it has loaded. Saves go through the
 * store, so a full disk or a session changed elsewhere surfaces as a message on the screen. With a
 * server, the sandbox clock decides when syncs run. The "Tour" tests also take pictures along the
 * way.
 */
#include "core/lists.h"
#include "pcb/workspace_fixture.h"
#include "screens/diagnostics/diagnostic_workspace_screen.h"
#include "stored_sessions.h"

namespace dizur {

class Diagnostics : public PcbScreen {
protected:
    // Without a service the screen is local only. The compact toolbar is set before the screen is
    // built, so tests that need the full one show the screen themselves. Settling lets the first
    // load end before a test clicks.
    void open(std::optional<ApiService> api = {})
    {
        sandbox.preferences.set("pcb_view_toolbar_mode_v1", "compact");
        showView(make<DiagnosticWorkspaceScreen>(pcbProject, api));
        settle();
    }

    void submit(const Target& field, const QString& text)
    {
        type(field, text);
        click("Spara");
        settle();
    }

    /// One plan with one step, which has these members too.
    static DiagnosticSession sessionWithStep(const Json& members = Json::object())
    {
        // The given members are merged in last, so a test can add to the step or replace what it
        // has here.
        const Json step = R"({"id": "s", "title": "Rippel", "unit": "mV"})"_json.merge(members);
        const Json plan = R"({"id": "p", "title": "Nätdelen"})"_json.with("steps", Json::array({step}));
        return with(sessionCalled("Brum"), "plans", Json::array({plan}));
    }

    // The points lie exactly where pointA and pointB are, so clicking those positions on the photo
    // hits R12 and C4.
    static PcbBoard boardWithPoints()
    {
        return withPoint(withPoint(photographedBoard("Nätkort"), "R12", pointA), "C4", pointB);
    }

    // Settles first, so that a save just started has reached the disk. The first session by title
    // is returned, or an empty one if there is none.
    DiagnosticSession storedSession()
    {
        settle();
        return storedSessions().value(0).session();
    }
    MeasuringStep storedStep() { return storedSession().plans().value(0).steps().value(0); }

    /// The editors of a session with a step, by the button that opens each: its required field, a field and a status
    /// that it also has, and its refusal of a blank required field.
    struct Editor {
        const char* button;
        const char* required;
        const char* other;
        const char* status;
        const char* refusal;
    };
    // The tests open these in turn on the same session, so later rows work on what earlier ones
    // saved. A nullptr marks a field or status that the editor lacks or that the tests leave out.
    static constexpr Editor editors[] = {
        {"Ändra plan", "Mätplanens namn *", nullptr, "Pågående", "Ange ett namn på mätplanen."},
        {"Redigera", "Vad ska mätas? *", "Mätmetod", "Pågår", "Ange vad som ska mätas."},
        {"Manuellt värde utan PCB", "Mätvärde *", "Kommentar", nullptr, "Mätvärdet får inte vara tomt."},
        {"Ny åtgärd", "Utförd åtgärd *", nullptr, "Inspektion", "Ange åtgärden."},
    };

    static constexpr QPointF pointA{0.25, 0.4};
    static constexpr QPointF pointB{0.7, 0.6};
    const QString put = "PUT /api/projects/*/diagnostics/sessions/*";
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
};

TEST_F(Diagnostics, TourFromTwoClicksOnThePhotoToAMeasuredStepThatSyncs)
{
    storeBoards({boardWithPoints()});
    open(ApiService(workshop.signIn()));
    snap("diagnostics-empty");
    click("Nätkort");
    // A step needs a plan and a plan needs a session, so the button is pressed too early twice to
    // see both refusals.
    click("Nytt mätsteg");
    see("Skapa en felsökningssession innan du skapar ett mätsteg.");
    click("Ny session");
    type("Symptom", "100 Hz i båda kanalerna");
    snap("diagnostics-session-editor");
    submit("Titel *", " Brum ");
    click("Nytt mätsteg");
    see(containing("Skapa först en mätplan i högra panelen."));
    click("Mätplan");
    submit("Mätplanens namn *", "Nätdelen");

    click("Nytt mätsteg");
    clickPhoto(pointA);
    see("Punkt A är vald. Klicka på punkt B (samma kretskort).");
    snap("diagnostics-visual-step");
    // The same point twice is refused without losing point A, so the next click still completes
    // the pair.
    clickPhoto(pointA);
    see("Punkt A och B måste vara två olika punkter.");
    clickPhoto(pointB);
    // Cancelling the form steps back to choosing point B; point A remains and need not be clicked
    // again.
    click("Avbryt");
    see("Mätsteget är inte sparat. Välj punkt B igen eller avbryt.");
    clickPhoto(pointB);
    EXPECT_EQ(valueOf("Vad ska mätas? *"), "R12 – C4");
    snap("diagnostics-step-form");
    submit("Förväntat värde", "0,8");
    see("Planerade punkter: A: vald · B: vald");
    see("Aktivt mätsteg");

    // These two seconds separate the step's save from the measurement's. The upload waits four
    // seconds from the latest save: at 3999 ms after the measurement, almost six seconds after the
    // step, nothing has been sent yet.
    sandbox.clock.advance(2s);
    click("Fler verktyg");
    click("Mätläge");
    clickPhoto(pointA);
    clickPhoto(pointB);
    type("Uppmätt värde", "0,80");
    click("Spara mätning");
    see("Mätningen är sparad i Kretskort & schema och kopplad till mätsteget.");
    see("0,80 V · DC-spänning · Nätkort");
    see("1 sessioner väntar på synk · lokala kopior bevaras alltid.");
    snap("diagnostics-measured");
    // The members are compared in order too, so a new or moved member in the stored format shows
    // up here.
    EXPECT_EQ(storedSession().json().keys().join(' '), "schemaVersion id plans actions title symptom notes status");
    EXPECT_EQ(storedStep().json().keys().join(' '),
        "id title method expected unit conditions notes status manualReadings pcbTarget pcbRefs");
    EXPECT_EQ(storedStep().status(), "done");

    sandbox.clock.advance(3999ms);
    settle();
    EXPECT_EQ(workshop.count(put), 0);
    sandbox.clock.advance(1ms);
    see("0 sessioner väntar på synk · lokala kopior bevaras alltid.");
    // The upload must carry the session as it is stored after the measurement, not an earlier one.
    EXPECT_EQ(workshop.last(put).json["session"], storedSession().json());
    EXPECT_FALSE(shows(containing("Mätningen är sparad")));

    click("Ny åtgärd");
    select("Status", "Byte av komponent");
    snap("diagnostics-action-editor");
}

TEST_F(Diagnostics, EditorsCreateMissingListsAndKeepWhatTheyDoNotKnow)
{
    // The session has a member and a status that the screen does not know, and null where its
    // actions should be a list.
    DiagnosticSession session = sessionWithStep(R"({"extra": 1, "status": "okänd"})"_json);
    storeSession(with(with(session, "actions", nullptr), "status", "paused"));
    open();
    see("Lokal lagring – ingen serverkoppling i detta läge.");
    click("Redigera session");
    EXPECT_EQ(valueOf("Status"), "Pausad");
    submit("Titel *", "  ");
    see("Ange en titel.");
    click("Avbryt");

    // The unknown status is shown as planned, which is why the control is found by "Planerad".
    select("Planerad", "Hoppa över");
    see("Mätsteget är nu överhoppad.");
    click("Manuellt värde utan PCB");
    submit("Mätvärde *", " 4,5 ");
    // The unit comes from the step and the time from the sandbox clock; the number stays as typed,
    // with its comma.
    see(containing("Manuellt uppmätt (utan PCB): 4,5 mV · 2025-03-09T12:00:00."));
    click("Redigera");
    submit("Mätmetod", "AC");
    click("Ändra plan");
    submit("Mätplanens namn *", "Likriktaren");
    click("Ny åtgärd");
    select("Status", "Byte av komponent");
    submit("Utförd åtgärd *", "Bytte C4");
    see(containing("Byte av komponent · 2025-03-09T"));
    see("Likriktaren · Planerad");
    EXPECT_EQ(storedStep()["extra"], 1);
    EXPECT_EQ(storedStep().method(), "AC");
    // The manual reading marks the step as done, although it had been set to be skipped before.
    EXPECT_EQ(storedStep().status(), "done");
    EXPECT_EQ(storedStep().manualReadings().size(), 1);

    session = with(storedSession(), "actions", "ingen lista");
    storeSession(session);
    // The first round fails because the open screen still holds the earlier copy. Opening anew at
    // the end of the round loads the changed session, so the second save gets as far as the
    // actions that are no list. Neither round may alter the file.
    for (const char* refusal : {"Sessionen ändrades medan du redigerade.", "är ingen lista."}) {
        click("Ny åtgärd");
        submit("Utförd åtgärd *", "Lödde om");
        see(containing(refusal));
        EXPECT_EQ(storedSession(), session);
        open();
    }
}

// A plan received without an id cannot be found again: its step editor and its reading editor open nothing, say
// nothing and store nothing.
TEST_F(Diagnostics, EditorsOfAPlanThatCannotBeFoundDoNothing)
{
    const Json step = R"({"id": "s", "title": "Rippel", "unit": "mV"})"_json;
    const Json plan = R"({"title": "Nätdelen"})"_json.with("steps", Json::array({step}));
    const DiagnosticSession session = with(sessionCalled("Brum"), "plans", Json::array({plan}));
    storeSession(session);
    open();
    see("Rippel");
    // Comparing the complete list of texts catches an opened editor as well as any message.
    const QStringList shown = shownTexts();
    for (const char* button : {"Lägg till mätsteg", "Redigera", "Manuellt värde utan PCB"}) {
        click(button);
        settle();
        EXPECT_FALSE(shows("Vad ska mätas? *")) << button;
        EXPECT_FALSE(shows("Mätvärde *")) << button;
        EXPECT_EQ(shownTexts(), shown) << button;
        EXPECT_EQ(storedSession(), session) << button;
    }
}

TEST_F(Diagnostics, TourOfAReadingTheDiskRefusedThatStaysInItsFormForAnotherTry)
{
    storeSession(sessionWithStep());
    open();
    click("Manuellt värde utan PCB");
    type("Mätvärde *", u"4,5"_s);
    type("Kommentar", u"Efter uppvärmning"_s);
    {
        // The disk is full only within this block, so the same form can be saved again after it
        // without retyping.
        const FullDisk full("diagnostics");
        click("Spara");
        see(containing("Disken är full"));
        snap("diagnostics-reading-disk-full");
    }
    EXPECT_EQ(valueOf("Mätvärde *"), "4,5");
    EXPECT_EQ(valueOf("Kommentar"), "Efter uppvärmning");
    EXPECT_TRUE(storedStep().manualReadings().isEmpty());

    click("Spara");
    see(containing("Manuellt uppmätt (utan PCB): 4,5 mV"));
    // One reading, not two: the refused attempt has left nothing behind that the second adds to.
    EXPECT_EQ(storedStep().manualReadings().size(), 1);
}

TEST_F(Diagnostics, TourOfABlankRequiredFieldThatKeepsTheEditorOpenWithAllThatWasTyped)
{
    storeSession(sessionWithStep());
    open();
    for (const auto& editor : editors) {
        // Read anew for each editor, since the previous round saved its own change.
        const DiagnosticSession before = storedSession();
        click(editor.button);
        if (editor.other)
            type(editor.other, "behålls");
        submit(editor.required, "  ");
        see(editor.refusal);
        see("Obligatoriskt");
        if (editor.other)
            EXPECT_EQ(valueOf(editor.other), "behålls");
        if (QString(editor.button) == u"Redigera"_s)
            snap("diagnostics-step-editor-refused");
        EXPECT_EQ(storedSession(), before) << editor.button;
        // Only the required field is filled in again. The other field was typed before the
        // refusal, so finding it in the stored session shows that the editor kept it.
        submit(editor.required, "ifyllt");
        seeGone(editor.refusal);
        EXPECT_NE(storedSession(), before) << editor.button;
    }
    EXPECT_EQ(storedSession().plans().value(0).title(), "ifyllt");
    EXPECT_EQ(storedStep().method(), "behålls");
    EXPECT_EQ(storedStep().manualReadings().value(0).note(), "behålls");

    click("Ny session");
    type("Symptom", "100 Hz i båda kanalerna");
    submit("Titel *", " ");
    see("Ange en titel.");
    EXPECT_EQ(valueOf("Symptom"), "100 Hz i båda kanalerna");
    // The refused session has not been stored; only the one set up at the start is there.
    EXPECT_EQ(storedSessions().size(), 1);
    submit("Titel *", "Surr");
    seeGone("Ange en titel.");
    EXPECT_EQ(storedSessions().size(), 2);
}

// Each editor's refusal is about its required field alone: the other fields and the status leave it, and a full disk
// is about none of them and stays until the next press.
TEST_F(Diagnostics, AnEditorsRefusalWaitsForItsRequiredFieldAndAFullDiskForTheNextPress)
{
    storeSession(sessionWithStep());
    open();
    for (const auto& editor : editors) {
        SCOPED_TRACE(editor.button);
        // Changes everything but the required field, where the editor has it, to show that this
        // does not clear a message.
        const auto changeTheRest = [&] {
            if (editor.other)
                type(editor.other, valueOf(editor.other) + "x");
            if (editor.status)
                select("Status", editor.status);
        };
        click(editor.button);
        submit(editor.required, " ");
        see(editor.refusal);
        changeTheRest();
        EXPECT_TRUE(shows(editor.refusal));
        type(editor.required, "ifyllt");
        seeGone(editor.refusal);
        {
            const FullDisk full("diagnostics");
            click("Spara");
            see(containing("Disken är full"));
        }
        // The required field clears its own refusal but not the disk's, which no field can put
        // right. The next press does, since the disk has room again.
        type(editor.required, "ifyllt igen");
        changeTheRest();
        EXPECT_TRUE(shows(containing("Disken är full")));
        click("Spara");
        seeGone(containing("Disken är full"));
    }
    // The last typed value was stored, so the failed save did not fix the form to what it held at
    // that time.
    EXPECT_EQ(storedSession().plans().value(0).title(), "ifyllt igen");
    EXPECT_EQ(storedStep().manualReadings().value(0).value(), "ifyllt igen");
}

TEST_F(Diagnostics, ANewSessionsRefusalGoesOnceItsTitleIsTyped)
{
    open();
    click("Ny session");
    // Saving the untouched form counts as a blank title, just as the single blank further down
    // does.
    click("Spara");
    see("Ange en titel.");
    type("Symptom", "Brum");
    EXPECT_TRUE(shows("Ange en titel."));
    type("Titel *", "Brum i förstärkaren");
    seeGone("Ange en titel.");
    submit("Titel *", " ");
    see("Ange en titel.");
    EXPECT_TRUE(storedSessions().isEmpty());
}

TEST_F(Diagnostics, TourOfLinkingEarlierMeasurementsAndPlanningPoints)
{
    PcbBoard board = boardWithPoints();
    for (const char* value : {"1", "2"})
        board.addMeasurement(PcbMeasurement::create("R12", "C4", {.value = value}, nowLocal()));
    storeBoards({board});
    // The step has an old single link to a measurement that no stored board has, and its target is
    // on a board that does not exist here either.
    storeSession(sessionWithStep(R"({"pcbRef": {"boardId": "annat", "measurementId": "borta"},
        "pcbTarget": {"boardId": "annat", "pointAId": "X"}})"_json));
    open();
    see("PCB-mätning finns inte lokalt ännu · borta");
    click("Manuellt värde utan PCB");
    see(containing("Då sparas mätningen bara en gång."));

    click("Välj flera PCB-mätningar");
    click("2 V · DC-spänning · Nätkort");
    click("1 V · DC-spänning · Nätkort");
    snap("diagnostics-links");
    // Two were ticked, but the link to the measurement that was not found counts too, so the
    // dialog must keep what it cannot show as a measurement.
    click("Spara 3 länkar");
    see("PCB-mätningar (3)");
    // The links follow the board's own order of measurements, and the one that was not found comes
    // last.
    EXPECT_EQ(mapped(storedStep().links(), &PcbLink::measurementId),
        (QStringList{board.measurements()[0].id(), board.measurements()[1].id(), "borta"}));
    click(nth(2, "Ta bort denna länk (raderar inte mätningen)"));
    see("PCB-mätningar (2)");

    click("Fokus: mätplan");
    snap("diagnostics-plan-focus");
    // The plan fills the screen at this moment, so showing a linked measurement must first bring
    // back the split view to make its highlighted points visible.
    click("1 V · DC-spänning · Nätkort");
    EXPECT_TRUE(isSelected("Delad vy"));
    EXPECT_TRUE(canvas()->markers().points.at(0).highlighted);
    click("Välj punkt B");
    clickPhoto(pointB);
    see("Planerad punkt B sparad på samma kretskort.");
    // Planning on this board replaces the target on the other board altogether: the old point X is
    // gone, and point B alone is set.
    EXPECT_EQ(storedStep().target(), PcbTarget::on(board.id()).withPoint(PointSlot::B, "C4"));
    click("Välj punkt A");
    // Point B is already C4, so the same spot is refused for point A. The choice stays open, and
    // the next click on the photo still counts.
    clickPhoto(pointB);
    see("Punkt A och B kan inte vara samma fysiska punkt.");
    clickPhoto(pointA);
    see("Planerade punkter: A: vald · B: vald");
}

// The dialog answers with the ticked links, and a save that fails says why in the status line; the stored session is
// left as it was.
TEST_F(Diagnostics, TourOfLinksWhoseSaveFailsWhichSayWhyInTheStatusLine)
{
    PcbBoard board = boardWithPoints();
    for (const char* value : {"1", "2"})
        board.addMeasurement(PcbMeasurement::create("R12", "C4", {.value = value}, nowLocal()));
    storeBoards({board});
    const DiagnosticSession session = sessionWithStep();
    const DiagnosticSession changedElsewhere = with(session, "notes", "Ändrad på en annan dator");
    for (const bool diskIsFull : {true, false}) {
        SCOPED_TRACE(diskIsFull ? "a full disk" : "a session changed elsewhere");
        const QString reason = diskIsFull ? u"Disken är full"_s : u"Sessionen ändrades medan du redigerade."_s;
        // Stored again at the start of each round, which puts back the original over what the
        // previous round left.
        storeSession(session);
        open();
        click("Välj flera PCB-mätningar");
        click("2 V · DC-spänning · Nätkort");
        {
            // An optional lets the full disk exist in one round only and end with the block. In
            // the other round the file is replaced while the dialog is open, so the save is based
            // on a stale copy.
            std::optional<FullDisk> full;
            if (diskIsFull)
                full.emplace("diagnostics");
            else
                storeSession(changedElsewhere);
            click("Spara 1 länkar");
            // The dialog closes although the save fails, so the status line is the only place left
            // for the reason.
            seeGone("Spara 1 länkar");
            see(containing(reason));
            if (diskIsFull)
                snap("diagnostics-links-refused");
        }
        EXPECT_EQ(storedSession(), diskIsFull ? session : changedElsewhere);
        EXPECT_FALSE(shows("PCB-mätningar (1)"));
    }
}

TEST_F(Diagnostics, ChoosingAPlannedPointAsksBeforeAReadingTypedInTheQuickSearchIsDropped)
{
    const QString reading = u"1k / 4,7k / 2.2M"_s;
    storeBoards({boardWithPoints()});
    storeSession(sessionWithStep());
    // The quick search is used with the full toolbar, which open() would set back to compact.
    sandbox.preferences.set("pcb_view_toolbar_mode_v1", "full");
    showView(make<DiagnosticWorkspaceScreen>(pcbProject, std::nullopt));
    click("Nätkort");
    click("Snabbsökning");
    select("Mätmetod", "Resistans");
    click("Starta");
    clickPhoto({0.5, 0.8});
    type(reading, "4,7k");

    click("Välj punkt A");
    see("Kasta ändringarna?");
    click("Avbryt");
    // After "Avbryt" the typed value must still be there, and the point is not being chosen yet;
    // the second try is needed to go on.
    EXPECT_EQ(valueOf(reading), "4,7k");
    click("Välj punkt A");
    click("Kasta");
    see(containing("Välj punkt A i kretskortspanelen."));
    seeGone(reading);
}

TEST_F(Diagnostics, ShowingAStepOnAnotherBoardAsksBeforeAReadingTypedOnTheOpenOneIsDropped)
{
    const QString reading = u"1k / 4,7k / 2.2M"_s;
    // This board is the step's target with only point A planned, hence "B: ej vald" in the text
    // clicked below.
    PcbBoard amplifier = withPoint(withPoint(photographedBoard("Slutsteg"), "Q3", pointA), "Q4", pointB);
    amplifier.addMeasurement(PcbMeasurement::create("Q3", "Q4", {.value = "5"}, nowLocal()));
    const DiagnosticSession session =
        sessionWithStep(Json::object({{"pcbTarget", Json::object({{"boardId", amplifier.id()}, {"pointAId", "Q3"}})}}));
    sandbox.preferences.set("pcb_view_toolbar_mode_v1", "full");
    // Stores boards and session afresh for each way, because the last way saves a link into the
    // step.
    const auto showAnew = [&] {
        storeBoards({boardWithPoints(), amplifier});
        storeSession(session);
        showView(make<DiagnosticWorkspaceScreen>(pcbProject, std::nullopt));
    };
    const auto typeAReading = [&] {
        click("Snabbsökning");
        select("Mätmetod", "Resistans");
        click("Starta");
        clickPhoto({0.5, 0.8});
        type(reading, "4,7k");
    };
    const auto typeAReadingOn = [&](const char* board) {
        showAnew();
        click(board);
        typeAReading();
    };
    const struct {
        const char* name;
        std::function<void()> show;
    } ways[] = {
        {"Mät visuellt", [this] { click("Mät visuellt"); }},
        {"the planned points", [this] { click("Planerade punkter: A: vald · B: ej vald"); }},
        {"a measurement linked on it",
            [this] {
                click("Välj flera PCB-mätningar");
                click("5 V · DC-spänning · Slutsteg");
                click("Spara 1 länkar");
            }},
    };
    /// "Avbryt" keeps the reading; "Kasta" lets the step's board take the place of the open one.
    const auto asksBeforeTheReadingGoes = [&](const std::function<void()>& leave, const std::function<void()>& again) {
        leave();
        see("Kasta ändringarna?");
        click("Avbryt");
        EXPECT_EQ(valueOf(reading), "4,7k");
        EXPECT_TRUE(shows("Nätkort"));
        again();
        click("Kasta");
        seeGone(reading);
        see("Slutsteg");
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        typeAReadingOn("Nätkort");
        // By the second attempt the link dialog has been answered, so "Mät visuellt" is used for
        // each way; it leads to the same board.
        asksBeforeTheReadingGoes(way.show, [this] { click("Mät visuellt"); });
    }

    // On the board that it shows, the step takes nothing away, and asks nothing.
    typeAReadingOn("Slutsteg");
    click("Mät visuellt");
    see("Aktivt mätsteg");
    EXPECT_FALSE(shows("Kasta ändringarna?"));
    EXPECT_EQ(valueOf(reading), "4,7k");

    // Another session no longer shows the step's points, and the board that showed them would come back.
    storeSession(sessionCalled("Surr"));
    showAnew();
    // Shows the step's points on its own board first, then goes back to the list and opens the
    // other board, where the reading is typed.
    click("Mät visuellt");
    see("Slutsteg");
    click("Alla kretskort");
    click("Nätkort");
    typeAReading();
    // Checking the selector before each choice shows that "Avbryt" left the old session selected
    // there too.
    const auto anotherSession = [this] {
        EXPECT_EQ(valueOf("Felsökningssession"), "Brum • lokalt ändrad");
        select("Felsökningssession", "Surr • lokalt ändrad");
    };
    asksBeforeTheReadingGoes(anotherSession, anotherSession);
    EXPECT_EQ(valueOf("Felsökningssession"), "Surr • lokalt ändrad");
}

TEST_F(Diagnostics, AStepFromThePhotoAsksForItsPlanAndOutlivesAFailedSave)
{
    storeBoards({boardWithPoints()});
    DiagnosticSession session = sessionWithStep();
    // With two plans the screen cannot know where the step belongs, so it asks before the first
    // point is clicked.
    session.putPlan(MeasurementPlan::create(Json::object({{"title", "Slutsteget"}})));
    storeSession(session);
    open();
    click("Nätkort");
    click("Nytt mätsteg");
    click("Slutsteget");
    clickPhoto(pointA);
    clickPhoto(pointB);
    type("Mätmetod", u"DC"_s);
    {
        // The save fails once and a blank name is refused once, and both times the form keeps its
        // fields.
        const FullDisk full("diagnostics");
        click("Spara");
        see(containing("Kunde inte skapa mätsteget: Disken är full"));
    }
    EXPECT_EQ(valueOf("Mätmetod"), "DC");
    type("Driftförhållande (på/av, DC/AC)", "på");
    submit("Vad ska mätas? *", " ");
    see("Ge mätsteget ett namn innan du sparar.");
    submit("Vad ska mätas? *", "R12 – C4");
    see("Aktivt mätsteg");
    EXPECT_EQ(storedSession().plans().at(1).steps().value(0).method(), "DC");
    // Exactly one step: the failed save and the refused one have not added any of their own.
    EXPECT_EQ(storedSession().plans().at(1).steps().size(), 1);
    EXPECT_EQ(storedSession().plans().at(1).steps().value(0).conditions(), "på");

    click("Nytt mätsteg");
    see("Klicka på punkt A i kretskortspanelen.");
    click("Avbryt");
    see(containing("Det visuella mätsteget avbröts."));
}

// A save that ends after another session was chosen selects the session it saved, and a planned point's save shows
// its step's points.
TEST_F(Diagnostics, ASaveThatEndsAfterAnotherSessionIsChosenSelectsTheSavedSession)
{
    const DiagnosticSession brum = sessionWithStep();
    const DiagnosticSession surr = sessionCalled("Surr");
    // Each way starts one save from the screen and names the text that reports it and whether
    // points are highlighted afterwards.
    const struct {
        const char* name;
        std::function<void()> save;
        QString said;
        bool showsPoints;
    } ways[] = {
        {"a step's status", [this] { select("Planerad", "Hoppa över"); }, "Mätsteget är nu överhoppad.", false},
        {"a planned point",
            [this] {
                click("Välj punkt A");
                clickPhoto(pointA);
            },
            "Planerad punkt A sparad på samma kretskort.", true},
    };
    storeBoards({boardWithPoints()});
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Writes the session as it was, since the previous round changed its step; otherwise
        // "Planerad" might not be there to select.
        storeSession(brum);
        storeSession(surr);
        open();
        click("Nätkort");
        EXPECT_EQ(valueOf("Felsökningssession"), "Brum • lokalt ändrad");
        SlowDisk disk(DiagnosticStore(pcbProject).folder());
        way.save();
        // The other session may be chosen only once the save is held at the disk. Chosen earlier,
        // it would not test a save that ends after the switch.
        waitUntil([&] { return disk.isHolding(); });
        select("Felsökningssession", "Surr • lokalt ändrad");
        disk.release();
        see(way.said);
        // The selector returns to the saved session, although the user had moved on to the other
        // one.
        EXPECT_EQ(valueOf("Felsökningssession"), "Brum • lokalt ändrad");
        EXPECT_EQ(std::ranges::any_of(canvas()->markers().points, &PointMarker::highlighted), way.showsPoints);
    }
}

// A link whose measurement could not be read says so, rather than that it is not on this computer, until a load reads
// the board file again.
TEST_F(Diagnostics, TourOfLinksWhoseMeasurementsCouldNotBeReadThatSayWhyUntilTheyAreRead)
{
    PcbBoard board = boardWithPoints();
    board.addMeasurement(PcbMeasurement::create("R12", "C4", {.value = "5"}, nowLocal()));
    const QString measurement = board.measurements()[0].id();
    // Only the measurements are damaged, a number where a list belongs, so the board itself keeps
    // its id and the link still refers to it.
    writeFile(
        PcbRepository(pcbProject).boardsPath(), Json::array({board.json().with("measurements", Json(5))}).toUtf8(2));
    storeSession(sessionWithStep(
        Json::object({{"pcbRef", Json::object({{"boardId", board.id()}, {"measurementId", measurement}})}})));
    open(ApiService(workshop.signIn()));
    see("PCB-mätningen kunde inte läsas · " + measurement);
    see("Mätningarna på projektets kretskort kunde inte läsas. Kretskortets mätningar är ingen lista.");
    snap("diagnostics-measurements-unread");

    // The repaired file alone changes nothing on the screen; the sync that is clicked next makes
    // it load the boards again.
    storeBoards({board});
    click("Synka mätplaner och sessioner med servern");
    see("5 V · DC-spänning · Nätkort");
    EXPECT_FALSE(shows(containing("Mätningarna på projektets kretskort")));
}

// Sessions that could not be listed are no project without sessions, and are listed again at the next load.
TEST_F(Diagnostics, TourOfSessionsThatCouldNotBeListedWhichSayWhyUntilTheyAre)
{
    storeSession(sessionCalled("Brum"));
    // The name is a proper session id, so the listing opens the file and fails on it instead of
    // passing over it.
    const QString damaged = sessionPath("abcdefab-0b7e-4c1e-9a43-7f2e6b1d8c01");
    writeFile(damaged, "[]");
    open(ApiService(workshop.signIn()));
    see("Felsökningssessionerna kunde inte läsas. Ogiltig lokal felsökningssession.");
    // A failed listing must not be shown as an empty one, since a session does exist on the disk.
    EXPECT_FALSE(shows(containing("Inga felsökningssessioner ännu")));
    snap("diagnostics-sessions-unread");

    ASSERT_TRUE(QFile::remove(damaged));
    click("Synka mätplaner och sessioner med servern");
    select("Felsökningssession", "Brum");
    EXPECT_FALSE(shows(containing("Felsökningssessionerna kunde inte läsas")));
}

// A sync that could not reach the server is made again once the shell has found it back, not at its next turn.
TEST_F(Diagnostics, ASyncThatDidNotReachTheServerIsMadeAgainWhenTheServerReturns)
{
    const QString status = "GET /api/projects/*/diagnostics/status";
    storeSession(sessionCalled("Brum"));
    open(ApiService(workshop.signIn()));
    // The first sync has to be over before the server stops, so that the one clicked is the one
    // that fails.
    workshop.waitFor(status);
    settle();
    workshop.stop();
    click("Synka mätplaner och sessioner med servern");
    see(containing("Servern kunde inte nås. Dina mätplaner är sparade lokalt. "));

    workshop.start();
    // The count is taken before the server is found again, so that the wait below needs a new
    // request. The clock is not moved, so the regular interval cannot be what causes it.
    const qsizetype checks = workshop.count(status);
    shellFindsServerBack();
    workshop.waitFor(status, checks + 1);
    seeGone(containing("Servern kunde inte nås."));
}

TEST_F(Diagnostics, SyncsReportConflictsAndShowWhatAFailedOneFetched)
{
    const QString status = "GET /api/projects/*/diagnostics/status";
    // The local copy claims revision 2 and is unchanged, while the server has no such session;
    // that is reported as a conflict.
    storeSession(sessionCalled("Brum"), 2, false);
    open(ApiService(workshop.signIn()));
    see(containing("1 konflikter. Brum: sessionen saknas på servern."));

    for (const DiagnosticSession& session : {sessionCalled("Hämtad"), sessionCalled("Utebliven")}) {
        workshop.table("diagnostic_sessions")
            .add(Json::object({{"project_id", pcbProject}, {"sessionId", session.id()}, {"session", session.json()},
                {"revision", 1}}));
        // One of the two downloads fails, so the sync ends in an error after it may already have
        // stored the other session.
        if (session.title() == "Utebliven")
            workshop.refuse("GET /api/projects/*/diagnostics/sessions/" + session.id(), 500);
    }
    workshop.hold(status);
    // Two minutes on the clock bring the next regular sync. Holding its status request keeps it
    // running, and meanwhile the buttons that would start an edit are disabled.
    sandbox.clock.advance(120s);
    workshop.waitFor(status, 2);
    EXPECT_FALSE(isEnabled("Ny session") || isEnabled("Mätplan"));
    workshop.release();
    see(containing("Synken misslyckades. Dina mätplaner är sparade lokalt. "));
    // The session that did arrive can be selected although the sync as a whole failed, so the
    // screen lists the sessions again after a failure too.
    select("Felsökningssession", "Hämtad");

    // A server that ends the session has answered; only one that does not answer was not reached.
    workshop.endSessions();
    sandbox.clock.advance(120s);
    see(containing("Synken misslyckades. Dina mätplaner är sparade lokalt. Inte inloggad"));
    workshop.stop();
    sandbox.clock.advance(120s);
    see(containing("Servern kunde inte nås. Dina mätplaner är sparade lokalt. "));
}

TEST_F(Diagnostics, TheBoardKeepsItsStateWhateverRoomItGets)
{
    storeBoards({boardWithPoints()});
    open();
    // Gives the screen itself the wanted width: the root keeps what it has beside the screen, so a
    // screen of 700 in a root of 900 needs a root of 1200 to become 1000.
    const auto resize = [this](int width) {
        QWidget* screen = widget<DiagnosticWorkspaceScreen>();
        rootWidget().resize(rootWidget().width() - screen->width() + width, 800);
        waitUntil([&] { return screen->width() == width; });
        settle();
    };
    resize(1000);
    click("Nätkort");
    QWidget* boards = widget<PcbWorkspaceScreen>();
    EXPECT_EQ(boards->width(), 600);
    // Twenty presses are more than enough to reach either end, so the widths are the limits of the
    // divider at this size: 350 at the least and 740 at the most.
    for (const auto [key, width] : {std::pair(Qt::Key_Left, 350), std::pair(Qt::Key_Right, 740)}) {
        see("Ändra panelernas bredd")->setFocus();
        for (int i = 0; i < 20; ++i)
            press(key);
        EXPECT_EQ(boards->width(), width);
    }
    // At 600 there is no room for both panels and the board is hidden. Once focused it takes the
    // full width, and "Alla kretskort" shows that the same board is still open and has not been
    // loaded as a new list.
    resize(600);
    seeGone("Alla kretskort");
    click("Fokus: kretskort");
    see("Alla kretskort");
    EXPECT_EQ(boards->width(), 600);
}

} // namespace dizur
