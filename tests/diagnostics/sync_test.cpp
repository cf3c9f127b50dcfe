/*
 * Syncs locally stored sessions with a sample server and checks what moves in each direction and
 * what stays. Each local file has a revision and a dirty flag, and comparing these with the
 * server's revision decides between upload, download and conflict. A conflict leaves the local
 * copy alone and adds a message to the report. The tests also save during a running sync and let
 * the server refuse or answer with unusable content.
 */
#include "services/diagnostics/diagnostic_sync_service.h"
#include "stored_sessions.h"

namespace dizur {

class SessionSync : public testing::Test {
protected:
    Task<DiagnosticSyncReport> sync() { return DiagnosticSyncService(pcbProject, api).sync(); }

    // The id can differ from the session's own, which gives a server row whose content does not
    // belong to it.
    void serve(const DiagnosticSession& session, const Json& revision, const QString& id = {})
    {
        workshop.table("diagnostic_sessions")
            .add(Json::object({{"project_id", pcbProject}, {"sessionId", orElse(id, session.id())},
                {"session", session.json()}, {"revision", revision}}));
    }

    SessionFile stored(const DiagnosticSession& session)
    {
        return SessionFile(Json::parse(readFile(sessionPath(session.id()))));
    }

    const QString put = "PUT /api/projects/*/diagnostics/sessions/*";
    const QString get = "GET /api/projects/*/diagnostics/sessions/*";
    Sandbox sandbox;
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    ApiService api{workshop.signIn()};
};

TEST_F(SessionSync, EachStateIsSettledOrLeftAlone)
{
    enum Server { Absent, Same, Different };
    // The base is the revision that the local copy came from. A changed copy is uploaded when the
    // server is still at its base, so 3 becomes 4, and a base of 0 with nothing on the server is a
    // new session. The numbered titles keep the stored files in the order of the cases.
    const struct {
        const char* title;
        bool dirty;
        int base;
        Server server;
        int serverRevision;
        int revisionAfter;
        bool dirtyAfter;
    } cases[] = {
        {"1 ny", true, 0, Absent, 0, 1, false},
        {"2 ändrad här", true, 3, Different, 3, 4, false},
        {"3 redan där", true, 3, Same, 4, 4, false},
        {"4 båda", true, 3, Different, 4, 3, true},
        {"5 borttagen", true, 5, Absent, 0, 5, true},
        {"6 saknas", false, 2, Absent, 0, 2, false},
        {"7 i fas", false, 2, Same, 2, 2, false},
        {"8 ändrad där", false, 2, Different, 6, 6, false},
    };
    for (const auto& state : cases) {
        const DiagnosticSession session = sessionCalled(state.title);
        storeSession(session, state.base, state.dirty);
        // Sorted keys make the text differ while the content is equal, and the sync must treat
        // that as the same session.
        if (state.server == Same)
            serve(DiagnosticSession(session.json().sorted()), state.serverRevision);
        else if (state.server == Different)
            serve(with(session, "notes", "serverns"), state.serverRevision);
    }
    serve(sessionCalled("9 bara där"), 2);
    serve(sessionCalled("Text som revision"), "7");
    serve(sessionCalled("Osäkert id"), 1, "../x");

    const DiagnosticSyncReport report = await(sync());
    // Uploaded are 1 and 2, fetched is 9, updated is 8, unchanged are 3 and 7, and in conflict are
    // 4, 5 and 6. The text revision and the unsafe id are not counted.
    EXPECT_EQ(report.summary(), "2 uppladdade, 1 hämtade, 1 uppdaterade, 2 oförändrade, 3 konflikter.");
    EXPECT_EQ(report.messages,
        (QStringList{"4 båda: ändrad eller borttagen på servern. Lokal kopia bevarad.",
            "5 borttagen: ändrad eller borttagen på servern. Lokal kopia bevarad.",
            "6 saknas: sessionen saknas på servern. Lokal kopia bevarad."}));
    EXPECT_EQ(workshop.count(put), 2);
    // The four reads match the sessions whose server revision differs from the local one: 3, 4, 8
    // and 9.
    EXPECT_EQ(workshop.count(get), 4);
    const QList<SessionFile> files = storedSessions();
    ASSERT_EQ(files.size(), 9);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].title);
        EXPECT_EQ(files[i].revision(), cases[i].revisionAfter);
        EXPECT_EQ(files[i].isDirty(), cases[i].dirtyAfter);
        EXPECT_EQ(files[i].session().notes(), i == 7 ? "serverns" : "");
    }
}

TEST_F(SessionSync, ASaveDuringAnUploadOrADownloadIsKept)
{
    const DiagnosticSession going = sessionCalled("A");
    const DiagnosticSession coming = sessionCalled("B");
    storeSession(going);
    storeSession(coming, 1, false);
    serve(with(coming, "notes", "serverns"), 2);
    // Holding the upload keeps the sync open, so the second sync is refused and both local saves
    // land in the middle of it.
    workshop.hold(put);
    auto running = sync();
    workshop.waitFor(put);
    EXPECT_EQ(errorOf(sync()).message(), "Synkronisering av projektets mätplaner pågår redan.");
    for (const DiagnosticSession& session : {going, coming})
        await(DiagnosticStore(pcbProject).saveLocal(with(session, "notes", "min"), session));
    workshop.release();

    EXPECT_EQ(await(std::move(running)).messages, QStringList{"B: ändrades lokalt under nedladdningen."});
    // The server accepted the older content as revision 1, but the newer notes stay dirty and go
    // up at the next sync. The other session drops its download and keeps revision 1.
    EXPECT_EQ(stored(going), SessionFile::of(1, true, with(going, "notes", "min")));
    EXPECT_EQ(stored(coming), SessionFile::of(1, true, with(coming, "notes", "min")));
    EXPECT_EQ(await(sync()).uploaded, 1);
}

TEST_F(SessionSync, RefusalsAndUnusableAnswersChangeNothing)
{
    const DiagnosticSession mine = sessionCalled("A");
    const DiagnosticSession clean = sessionCalled("B");
    const QString unknown = newUuid();
    storeSession(mine);
    storeSession(clean, 1, false);
    // The row under the clean session's id holds another session, and the next row's content is no
    // usable session.
    serve(sessionCalled("Fel session"), 2, clean.id());
    serve({}, 1, unknown);
    const QList<SessionFile> before = storedSessions();

    EXPECT_EQ(errorOf(DiagnosticSyncService(pcbProject, {}).sync()).message(), "Projektet är i lokalt läge.");
    // The prepared answer serves a single request, so each failure below meets a server that is
    // otherwise normal.
    workshop.once("GET /api/projects/*/diagnostics/status", R"({"enabled": true, "schemaVersion": 2})"_json);
    EXPECT_EQ(errorOf(sync()).message(), "Serverns diagnostik-API har fel schemaversion.");
    workshop.once(put, ServerAnswer::error(500, "Låst"));
    EXPECT_TRUE(errorOf(sync()).message().contains("Låst"));
    workshop.once(put, ServerAnswer::error(409));
    EXPECT_EQ(await(sync()).messages,
        (QStringList{"A: versionskonflikt. Lokal kopia bevarad.", "B: kunde inte läsa senaste serverversionen.",
            unknown + ": serveruppgift kunde inte hämtas."}));
    // The comparison covers revision and dirty flag as well as content.
    EXPECT_EQ(storedSessions(), before);
}

} // namespace dizur
