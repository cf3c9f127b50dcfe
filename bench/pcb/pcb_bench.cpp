/*
 * Holds the board tools to their budgets: drawing the photo overlay with all its markers, saving
 * one reading among thousands, and syncing large photos. The boards come from measuredBoard, and
 * enlargePhotos swaps their pictures for large files where size matters. Uploads go to a server on
 * its own thread, which must have published its address before the sync service can be built.
 */
#include "budget.h"
#include "pcb/workspace_fixture.h"
#include "platform/images.h"
#include "services/pcb/pcb_board_list.h"
#include "services/pcb/pcb_sync_service.h"
#include "widgets/pcb/overlay_photo_viewer.h"

#include <QRandomGenerator>
#include <QThread>

#include <future>

namespace dizur {

namespace {

constexpr QSize photoSize(6000, 4000);

QPointF anywhere(QRandomGenerator& random)
{
    return {random.generateDouble(), random.generateDouble()};
}

PcbBoard measuredBoard(int points, int readings)
{
    // The fixed seed puts the points in the same places on every run, so that results can be
    // compared.
    QRandomGenerator random(1);
    PcbBoard board = photographedBoard(u"Moderkort"_s);
    for (int i = 0; i < points; ++i)
        board.addPoint(
            PcbPoint::place(PcbSide::Front, anywhere(random)).withId(newUuid()).withName(board.nextPointName()));
    const QList<PcbPoint> all = board.points();
    // Each full round over the points widens the step by one. With 500 points, reading 0 joins
    // points 0 and 1, and reading 500 joins points 0 and 2. No pair repeats while the step stays
    // below half the points; a step equal to points would join a point to itself.
    for (int i = 0; i < readings; ++i)
        board.measureBetween(all[i % points], all[(i + 1 + i / points) % points], {.value = intText(i)}, nowLocal());
    return board;
}

void enlargePhotos(PcbBoard& board, const std::function<QByteArray(int)>& content)
{
    for (const PcbSide side : {PcbSide::Front, PcbSide::Back}) {
        // Overwrites the file that the board already names, then sets the photo again so that the
        // board records the new size. The content need not be a picture: the upload test writes
        // plain bytes.
        writeFile(*board.photo(side), content(int(side)));
        board.setPhoto(side, {*board.photo(side), photoSize});
    }
}

/// Takes uploads on a thread of its own, so that the server's work is not counted as the client's.
class UploadSink : public QThread {
public:
    UploadSink() { start(); }
    ~UploadSink() override
    {
        // Ends exec() and waits for run() to return, so that the server, a local there, is gone
        // before the thread object is.
        quit();
        wait();
    }

    // Blocks until run() has the server listening. A promise gives out its future only once, so
    // call this once per sink.
    QString url() { return m_url.get_future().get(); }

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread and is served by the event loop
        // that exec() starts.
        StandInServer server;
        server.on(StandInServer::anyRoute,
            Json::object({{"enabled", true}, {"schemaVersion", 1}, {"revision", 1}, {"assetId", newUuid()}}));
        // Published after the route is set, so no client can ask before there is an answer.
        m_url.set_value(server.url());
        exec();
    }

private:
    std::promise<QString> m_url;
};

} // namespace

TEST_F(PcbScreen, PansAndZoomsAFullBoardWithinAFrame)
{
    PcbBoard board = measuredBoard(500, 1000);
    enlargePhotos(board, [](int side) { return encodeJpeg(decodeImage(samplePicture(side)).scaled(photoSize)); });
    board.setCalibration({}, {.enabled = true, .degrees = 3});
    // The workspace never shows links and quick targets at once; the budget is for both.
    PcbMarkers markers = PcbMarkers::onOverlay({.board = board});
    QRandomGenerator random(2);
    for (int i = 0; i < 300; ++i)
        markers.targets.append({anywhere(random), u"S"_s + intText(i), intText(i) + u" Ω"_s, true});
    // Confirms that every reading became a link of its own; fewer would make the frames cheaper
    // than the budget assumes.
    ASSERT_EQ(markers.links.size(), 1000);

    PhotoMemory photos;
    showView(overlayViewer(photos, {.path = *board.photo(PcbSide::Front), .photoSize = photoSize, .markers = markers},
        {.path = *board.photo(PcbSide::Back), .opacity = 0.55, .alignment = PcbAlignment::fromBoard(board)}));
    PhotoCanvas* viewer = canvas();
    double slowest = 0;
    for (const double scale : {1.0, 1.5, 3.0, 12.0}) {
        int frame = 0;
        const auto nextFrame = [&] {
            ++frame;
            // Zoom and offset change a little with every frame, so no frame can simply repeat the
            // one before.
            viewer->setZoom({scale + frame * 0.002, QPointF(frame, frame)});
            viewer->repaint();
        };
        slowest = std::max(slowest, millisecondsOf(nextFrame, 31));
    }
    budget("A frame of the overlay, at its slowest zoom", slowest, 12);
    budget("Memory with two 24 MP photos", residentMiB(), 600, "MiB");
    // Empties the view while photos, a local that the viewer was given, still exists.
    showView({});
}

TEST(PcbBench, SavesAReadingAlmostAsFastAsTheDiskTakesIt)
{
    Sandbox sandbox;
    QList<PcbBoard> boards;
    // Ten boards of 500 readings make the 5,000 of the budget.
    for (int i = 0; i < 10; ++i)
        boards.append(measuredBoard(50, 500));
    storeBoards(boards);
    PcbBoardList list(pcbProject);
    await(list.load());
    const auto saveReading = [&] {
        PcbBoard board = list.boards().at(4);
        board.addMeasurement(PcbMeasurement::create(u"a"_s, u"b"_s, {.value = u"0,80"_s}, nowLocal()));
        list.put(board);
        await(list.save());
    };
    // One save before the timing leaves the file as the list writes it. Its bytes are then what
    // the plain write stores, so both sides of the ratio write about the same amount and the speed
    // of the disk cancels out.
    saveReading();
    const QByteArray bytes = readFile(list.repository().boardsPath());
    const auto writePlainly = [&] { writeFile(sandbox.path(u"plain.json"_s), bytes); };
    budget("Saving a reading among 5,000, against a plain synced write", ratioOf(saveReading, writePlainly, 31), 3,
        "times");
}

TEST(PcbBench, UploadsPhotosWithoutStallingTheUi)
{
    Sandbox sandbox;
    UploadSink server;
    const PcbSyncService service(ApiService(server.url()), pcbProject);
    PcbBoard board = measuredBoard(50, 500);
    // The letter differs by side, so the two files have different contents and different hashes.
    enlargePhotos(board, [](int side) { return QByteArray(15 << 20, char('a' + side)); });
    storeBoards({board});
    budget("The longest stall while two 15 MiB photos are hashed and uploaded",
        longestStallOf([&] { EXPECT_EQ(await(service.sync()).uploaded, 1); }), 16);
}

} // namespace dizur
