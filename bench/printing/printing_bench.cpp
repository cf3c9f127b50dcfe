/*
 * Holds the 3D printing screens to budgets for stalls, frames, key presses, memory and the number
 * of covers fetched. Most tests follow one path: set the answer, hold it, show the screen, wait
 * for its request, and release the answer inside the measured stretch, so that building the data
 * is not counted. The gallery test instead fills the workshop's tables and redirects file requests
 * to a server on its own thread.
 */
#include "budget.h"
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/printing/three_d_model_library_screen.h"
#include "screens/printing/three_d_project_detail_screen.h"
#include "screens/printing/three_d_projects_screen.h"
#include "widgets/kit/scrolling.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <future>
#include <thread>

namespace dizur {
namespace {

/// Serves one file from a thread of its own. The stand-in server would send it on the UI thread, and count as a stall.
class FileServer {
public:
    // The complete answer is built here, before the thread starts, and moves into its lambda, so
    // the thread shares no bytes with the caller.
    explicit FileServer(const QByteArray& content)
        : m_thread([this, answer = ServerAnswer::bytes(content).withHeader("Connection", "close").onTheWire()] {
              serve(answer);
          })
    {
    }
    ~FileServer()
    {
        // The idle loop looks at the flag about every 20 ms, so join() returns soon after it is
        // set.
        m_stop = true;
        m_thread.join();
    }

    /// For the stand-in server to answer with.
    ServerAnswer redirect()
    {
        // Waits until the thread is listening and has published its port. The future can be taken
        // only once, so call redirect() once and reuse its answer.
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(m_port.get_future().get());
        return ServerAnswer::error(302).withHeader("Location", address + "/file");
    }

private:
    void serve(const QByteArray& answer)
    {
        QTcpServer listener;
        // No port is given, so the system picks a free one, which is then handed over through the
        // promise.
        listener.listen(QHostAddress::LocalHost);
        m_port.set_value(listener.serverPort());
        while (!m_stop) {
            // The short wait brings the loop back to m_stop even if nobody connects. Pending
            // connections are asked for first, since several may have arrived during the last
            // answer.
            if (!listener.hasPendingConnections() && !listener.waitForNewConnection(20))
                continue;
            const std::unique_ptr<QTcpSocket> socket(listener.nextPendingConnection());
            // The request is awaited but not parsed: whatever the path, the answer is the one
            // file.
            socket->waitForReadyRead();
            socket->write(answer);
            // This thread runs no event loop, so the bytes have to be pushed out here. Leaving
            // earlier would destroy the socket with part of the file unsent. A failed wait ends
            // the loop.
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten()) {
            }
        }
    }

    std::promise<quint16> m_port;
    std::atomic<bool> m_stop = false;
    // Declared last, because the thread starts as soon as it is built and uses the promise and the
    // flag at once.
    std::thread m_thread;
};

Json record(Id id, const Json& members)
{
    // Scatters the dates so that they do not follow the ids, which gives a sorting screen real
    // work. Id 1 gets minute 7,919, and id 64 gets 506,816 % 500,000 = 6,816, which is earlier.
    // The two numbers share no factor, so ids up to 500,000 get different minutes.
    const Timestamp start = *Timestamp::parse("2024-01-01T00:00:00Z");
    return members.with("id", id).with("created_at", (start + std::chrono::minutes(id * 7919 % 500'000)).iso());
}

/// 40 parts of 10 revisions, with 4,000 files and 1,000 prints.
Json largeProject()
{
    JsonList parts;
    // One counter numbers files, prints, revisions and parts alike, so no two of them share an id.
    // Children are numbered before the record that holds them.
    Id id = 0;
    for (int part = 0; part < 40; ++part) {
        JsonList revisions;
        for (int version = 0; version < 10; ++version) {
            Json revision = Json::object({{"label", 'v' + intText(version)}});
            JsonList files;
            JsonList prints;
            // Even files are pictures and odd ones models, so half of the 4,000 can appear in the
            // gallery.
            for (int file = 0; file < 10; ++file)
                files.append(record(
                    ++id, Json::object({{"original_name", "fil" + intText(file) + (file % 2 ? ".stl" : ".png")}})));
            // Even versions get 2 prints and odd ones 3: 25 for each part and 1,000 in all, the
            // number that ALargeProject waits to see.
            for (int print = 0; print < 2 + version % 2; ++print)
                prints.append(
                    record(++id, R"({"printer": "Skrivare", "material": "PLA", "result": "utskriven"})"_json));
            revisions.append(record(++id, revision.set("files", files).set("prints", prints)));
        }
        parts.append(record(++id, Json::object({{"name", "Detalj " + intText(part)}, {"revisions", revisions}})));
    }
    return record(1, Json::object({{"title", "Stort"}, {"parts", parts}}));
}

class Printing : public UiTest {
protected:
    double keyPressTime(const Target& field)
    {
        type(field, "detalj ");
        bool typed = false;
        const auto pressAndPaint = [&] {
            // Types a 1 and deletes it in turn, so the query switches between "detalj " and
            // "detalj 1" and never grows however often it is timed. Each press therefore changes
            // the search.
            press(std::exchange(typed, !typed) ? Qt::Key_Backspace : Qt::Key_1);
            flushUpdates();
            rootWidget().repaint();
        };
        return millisecondsOf(pressAndPaint, 21);
    }

    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    const AppSettings settings = workshop.signIn();
};

} // namespace

TEST_F(Printing, ALargeProject)
{
    workshop.on("GET /api/print3d/projects/1", largeProject());
    workshop.on("GET /api/print3d/files/*", ServerAnswer::bytes(samplePng()));
    // Held before the screen is shown, so that the answer can only arrive inside the timed
    // function.
    workshop.hold("GET /api/print3d/projects/1");
    show<ThreeDProjectDetailScreen>(settings, 1);
    workshop.waitFor("GET /api/print3d/projects/1");
    const auto answerAndPaint = [&] {
        workshop.release();
        see("1000 registrerade utskrifter");
        rootWidget().repaint();
    };
    budget("From the answer until it is painted", millisecondsOf(answerAndPaint), 300);
    budget("A key press in the journal's search", keyPressTime("Sök i journalen"), 16);
    click("Bildgalleri");
    budget("A key press in the gallery's search", keyPressTime("Sök filnamn, del eller revision"), 16);
    budget("Showing its 40 parts", millisecondsOf([&] { click("Delar & CAD"), rootWidget().repaint(); }), 300);
}

TEST_F(Printing, AGalleryPageOfLargePhotos)
{
    // Zero bytes after the end of the picture bring the file to 5 MB without changing what is
    // decoded. A longer file would be left as it is.
    const QByteArray photo = sampleJpeg({4000, 3000}).leftJustified(5'000'000, '\0');
    FileServer files(photo);
    workshop.on("GET /api/print3d/files/*", files.redirect());
    // Project, part and revision are each the first row of their table, and the rows below refer
    // to them by id 1.
    workshop.table("3d_projects").add(R"({"title": "Foton"})"_json);
    workshop.table("3d_parts").add(R"({"project_id": 1})"_json);
    workshop.table("3d_revisions").add(R"({"part_id": 1})"_json);
    const Json file = Json::object({{"revision_id", 1}, {"original_name", "foto.jpg"}, {"sha256", sha256(photo)}});
    for (int number = 0; number < 36; ++number)
        workshop.table("3d_files").add(file);
    show<ThreeDProjectDetailScreen>(settings, 1);
    see("36 bildkopplingar");

    const auto lookAtAll = [&] {
        click("Bildgalleri");
        Scroller* list = widget<Scroller>();
        // Scrolls 200 at a time until the offset stops changing, which is the end of the list.
        // With an end at 450 it paints at 0, 200, 400 and 450. Starting from -1 makes sure that
        // the top is painted too.
        for (int before = -1; std::exchange(before, list->offset()) != list->offset(); list->scrollTo(before + 200)) {
            rootWidget().repaint();
            settle();
        }
    };
    double stall = 0;
    // One pass gives both figures: the stall is measured inside the function whose memory is
    // measured.
    budget("Memory for 36 photos of 12 MP", addedMemoryOf([&] { stall = longestStallOf(lookAtAll); }), 400, "MiB");
    budget("The longest stall meanwhile", stall, 25);
    EXPECT_GT(count("Klicka för att förstora bilden"), 0);
    // The 36 files have the same content and hash, yet each must be asked for at least once.
    EXPECT_GE(workshop.count("GET /api/print3d/files/*"), 36);
}

TEST_F(Printing, ALongList)
{
    JsonList projects;
    for (Id id = 1; id <= 300; ++id)
        projects.append(record(id, Json::object({{"title", "Projekt"}, {"cover_file_id", id}})));
    workshop.on("GET /api/print3d/projects", projects);
    workshop.on("GET /api/print3d/files/*", ServerAnswer::bytes(samplePng()));
    show<ThreeDProjectsScreen>(settings);
    workshop.waitFor("GET /api/print3d/files/*");
    settle();
    // The limit is a count and not a time: no more covers may be fetched than there are titles in
    // the view, far fewer than 300 if only the rows near the visible part are built.
    budget("Covers fetched for 300 projects", workshop.count("GET /api/print3d/files/*"), count("Projekt"), "covers");
}

TEST_F(Printing, AModelLibraryOf200000StaysWithinAFrame)
{
    JsonList projects;
    projects.reserve(200'000);
    for (Id id = 1; id <= 200'000; ++id) {
        const Json part = record(id, Json::object({{"name", "Fäste"}, {"description", "Till hyllan"}}));
        projects.append(record(id,
            Json::object({{"title", "Modell nr " + intText(id)}, {"goal", "Reservdel"}, {"parts", JsonList{part}}})));
    }
    const QString list = u"GET /api/print3d/library"_s;
    // Moved rather than copied, as the list holds 200,000 records.
    workshop.on(list, Json(std::move(projects)));
    workshop.hold(list);
    show<ThreeDModelLibraryScreen>(settings);
    workshop.waitFor(list);
    const double stall = longestStallOf([&] {
        workshop.release();
        see("Modell nr 1");
        settle();
    });
    budget("Longest stall while a model library of 200,000 is read", stall, 16);
    budget("A scrolled frame of it", scrolledFrameTime(ancestorOf<Scroller>(see("Modell nr 1"))), 16);
    budget("A key press in its search", keyPressTime("Sök projekt och modeller"), 16);
    workshop.forgetRequests();
}

TEST_F(Printing, AProjectListOf200000StaysWithinAFrame)
{
    JsonList projects;
    projects.reserve(200'000);
    for (Id id = 1; id <= 200'000; ++id) {
        // Every tenth project is archived, which leaves 20,000 for the archived view, and the part
        // counts run from 0 to 6.
        projects.append(record(id,
            Json::object({{"title", "Hylla nr " + intText(id)}, {"goal", "Reservdel till verkstaden"},
                {"status", id % 10 ? "active" : "archived"}, {"parts_count", id % 7}})));
    }
    const QString list = u"GET /api/print3d/projects"_s;
    workshop.on(list, Json(std::move(projects)));
    workshop.on("GET /api/print3d/files/*", ServerAnswer::bytes(samplePng()));
    workshop.hold(list);
    show<ThreeDProjectsScreen>(settings);
    workshop.waitFor(list);
    const double stall = longestStallOf([&] {
        workshop.release();
        // Matches any title in the list, since which projects come first is of no interest here.
        see(containing("Hylla nr"));
        settle();
    });
    budget("Longest stall while 200,000 3D projects are read", stall, 16);
    budget("A scrolled frame of them", scrolledFrameTime(ancestorOf<Scroller>(see(containing("Hylla nr")))), 16);
    budget("A key press in their search", keyPressTime("Sök 3D-projekt"), 16);
    const double archived = longestStallOf([&] {
        click("Arkiverade projekt");
        settle();
    });
    budget("Longest stall while the archived ones are chosen", archived, 16);
    workshop.forgetRequests();
}

} // namespace dizur
