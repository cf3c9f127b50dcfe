/*
 * Drives the client's API calls against the sample workshop and reads back through one call what
 * another has changed. It covers stock, registers, a project's journal and pictures, and the video
 * folder. Repeated offline bookings and notes must take effect once, and a change based on an
 * outdated view of a lot must be refused. The last test restarts the server on the same port to
 * see what becomes of earlier tokens.
 */
#include "core/text.h"
#include "models/stock/lot_identity.h"
#include "sample/sample_stock.h"
#include "services/account/session_service.h"
#include "services/api/api_service.h"
#include "support/sandbox.h"

namespace dizur {

/// The real client against the sample workshop, which the other features' tests rely on.
class SampleWorkshopTest : public testing::Test {
protected:
    // Built first and destroyed last, since signIn() below leaves its tokens in the sandbox's
    // secure store.
    Sandbox sandbox;
    SampleWorkshop workshop;
    ApiService api{workshop.signIn()};
};

TEST_F(SampleWorkshopTest, KeepsStockAndRefusesChangesToALotThatHasMoved)
{
    const StockApi stock = api.stock();
    const Location shelf = await(stock.createLocation(7, "Ask 1", "Ask", 2));
    const StockLot read = await(stock.listInventory(7)).first();
    EXPECT_EQ(read.totalQuantity(), 135);
    const Json snapshot = inventoryReuseSnapshot(read);

    const OfflineBooking booking{newUuid(), read.id(), 20, snapshot};
    // The second submission carries the same uuid, so it is recognised as a repeat and project 2
    // gets a single consumption entry.
    EXPECT_EQ(await(api.offline().submitOfflineInventoryWithdrawal(booking, 2))["status"], "applied");
    EXPECT_EQ(await(api.offline().submitOfflineInventoryWithdrawal(booking, 2))["status"], "already_applied");
    EXPECT_EQ(await(api.projects().listProjectConsumption(2)).size(), 1);

    LotFields fields = LotFields::of(read);
    fields.locationId = shelf.id();
    // The snapshot was taken before the withdrawal of 20 and is still accepted, so the quantity is
    // not part of what it compares. The location is, as the next check shows.
    const StockLot moved = await(stock.updateInventory(read.id(), fields, snapshot, read.componentLotIds()));
    EXPECT_EQ(inventoryReuseSnapshot(moved),
        snapshot.with("location_id", shelf.id()).with("location", "Skåp A / Låda 1 / Ask 1"));
    // The withdrawal counted once: a second 20 would have left 80.
    EXPECT_EQ(moved.quantity(), 100);
    // The snapshot still names the old location, so the deposit is handed back for review instead
    // of being booked on the moved lot.
    EXPECT_THROW(await(api.offline().submitOfflineInventoryDeposit({newUuid(), read.id(), 1, snapshot}, "other")),
        OfflineInventoryReviewRequired);

    EXPECT_EQ(await(api.registers().adjustConsumable(1, -0.5)).quantity(), 249.5);
    const Id picture = await(api.registers().listTools(7)).first().thumbnailImageId().value();
    EXPECT_FALSE(
        QImage::fromData(await(api.registers().workshopItemImageBytes(RegisterKind::Tool, 1, picture))).isNull());
}

TEST_F(SampleWorkshopTest, KeepsAProjectsJournalAndPictures)
{
    const ProjectsApi projects = api.projects();
    const Id project = await(projects.createProject(7, {"Radio", "repair"})).id();
    const Id first = await(projects.addProjectLog(project, "note", "Ett"))["id"].asInt();
    // The client id "c" is the same in each call and the time is not, so the repeat is recognised
    // by its id.
    const auto sendNote = [&] {
        return await(api.offline().appendOfflineProjectLog(project, "c", nowUtc(), "note", "Två"));
    };
    const Id second = sendNote()["server_id"].asInt();
    EXPECT_EQ(sendNote()["status"], "already_saved");
    EXPECT_EQ(await(projects.reorderProjectLog(project, {second, first})).first()["text"], "Två");

    await(projects.uploadProjectImage(project, {.path = sandbox.makeFile("a.png", samplePng()), .logEntryId = first}));
    const Json image = await(projects.listProjectImages(project)).value(0);
    EXPECT_EQ(image["log_entry_id"], first);
    EXPECT_EQ(await(projects.projectImageBytes(project, image["id"].asInt())), samplePng());
}

TEST_F(SampleWorkshopTest, KeepsTheVideoFolderAndMovesItsVideosWhenAsked)
{
    const WorkshopApi workshopApi = api.workshop();
    await(api.projects().uploadProjectVideo(1, sandbox.makeFile("a.mp4", "video")));
    const Json before = await(workshopApi.videoStorageSettings());
    EXPECT_EQ(before["video_count"], 1);
    // The file's content is the five bytes of "video".
    EXPECT_EQ(before["video_bytes"], 5);

    // Without the request to move, the folder changes and the one video stays where it was. The
    // next call moves it and also shows that spaces around the path are dropped.
    EXPECT_EQ(await(workshopApi.updateVideoStorageSettings("/mnt/video", false))["moved"], 0);
    EXPECT_EQ(await(workshopApi.updateVideoStorageSettings(" /mnt/arkiv ", true))["moved"], 1);
    EXPECT_EQ(await(workshopApi.videoStorageSettings())["root_path"], "/mnt/arkiv");
}

// Each run of the server hands out tokens of its own, so that a restart ends every session: a token from before it is
// refused, also once another client has logged in.
TEST(SampleWorkshopRestart, RefusesTheTokensOfEarlierRuns)
{
    Sandbox sandbox;
    // An optional lets the test destroy the server and build another while `api` lives on.
    std::optional<SampleWorkshop> workshop(std::in_place);
    const ApiService api(workshop->signIn());
    const QString access = await(SessionService::accessToken()).value();
    const QString refresh = await(SessionService::refreshToken()).value();
    EXPECT_FALSE(await(api.registers().listTools(SampleWorkshop::ownerId)).isEmpty());

    const auto port = quint16(QUrl(workshop->url()).port());
    // The first server has to be gone before the second can listen on the same port, which `api`
    // still calls.
    workshop.reset();
    workshop.emplace(SampleWorkshop::Content::Sample, port);
    await(api.login(SampleWorkshop::username, SampleWorkshop::password));
    EXPECT_FALSE(await(api.registers().listTools(SampleWorkshop::ownerId)).isEmpty());
    EXPECT_NE(await(SessionService::accessToken()), access);
    EXPECT_NE(await(SessionService::refreshToken()), refresh);

    // Puts the first run's pair back over the valid one. The access token is refused and the
    // refresh token cannot renew it, so the call ends as not logged in.
    await(SessionService::saveTokens(access, refresh));
    const Error refused = errorOf(api.registers().listTools(SampleWorkshop::ownerId));
    EXPECT_EQ(refused.message(), "Inte inloggad.");
}

} // namespace dizur
