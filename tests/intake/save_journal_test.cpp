/*
 * Drives the journal that stores a batch of save requests with copies of their images in a local
 * database, sends them, stores the receipts and closes the batch once the server agrees. The order
 * is prepare, resume, closeReviewedBatch; submitConfirmedBatch prepares and sends in one call. The
 * tests break into that path with lost answers, restarts, damaged rows, crashes and a second
 * program, then count what reached the sample server. JournaledAccount holds the sandbox, server
 * and settings that they share.
 */
#include "services/intake/online_inventory_journal.h"

#include "core/database.h"
#include "core/lists.h"
#include "core/text.h"
#include "sample/sample_workshop.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/intake/save_journal_database.h"
#include "support/crash_test.h"
#include "support/power_cut_disk.h"

namespace dizur {
namespace {

const QString createRoute = "POST /api/workshops/7/inventory/receipt-v2/create";
const QString uploadRoute = "POST /api/workshops/7/inventory/image-receipt-v1/*/*";

struct JournaledAccount {
    // Opened anew at each call with the settings as they are then, so a test can restart the
    // sandbox or change the user between two calls without holding on to an old journal.
    OnlineInventoryJournal journal() const { return OnlineInventoryJournal::open(settings); }

    InventorySaveIntent newLot(const QString& name, const QByteArrayList& images = {}) const
    {
        // An intent carries paths, not bytes, so each image is first written to a file with a
        // fresh name.
        const QStringList paths =
            mapped(images, [&](const QByteArray& image) { return sandbox.makeFile(newUuid(), image); });
        // 5.0 would show if a stored body were encoded anew as 5, since the bodies are later
        // compared byte for byte.
        const Json row = Json::object({{"name", name}, {"quantity", 1}, {"value_number", 5.0}});
        return listInventorySaveIntent(row, save_operation::create, 7, paths);
    }

    qsizetype lotCount() { return server.table("lots").rows.size(); }
    QByteArrayList uploads() const
    {
        return mapped(
            server.requests(uploadRoute), [](const ServerRequest& request) { return request.part("file").content; });
    }

    // Members are made in this order and destroyed in reverse: the sandbox must exist before the
    // server and the settings, and api and settings both need the server.
    Sandbox sandbox;
    SampleWorkshop server{SampleWorkshop::Content::Empty};
    ApiService api{server.url()};
    AppSettings settings = server.signIn();
};

class SaveJournal : public testing::Test, public JournaledAccount {
protected:
    QString prepare(const QList<InventorySaveIntent>& intents) const
    {
        return await(journal().prepare(intents, api, {}));
    }
    QString resumeError(const QString& batch) const { return errorOf(journal().resume(batch, api, {})).message(); }
    QString closeError(const QString& batch) const
    {
        return errorOf(journal().closeReviewedBatch(batch, api, {})).message();
    }
    // Resume comes first, because a batch with an unacknowledged row cannot be closed. It may be
    // called again on rows already sent: those with a receipt are not booked twice.
    void finish(const QString& batch) const
    {
        await(journal().resume(batch, api, {}));
        await(journal().closeReviewedBatch(batch, api, {}));
        EXPECT_FALSE(journal().activeBatch());
    }
    static void sql(const QString& script) { saveJournalDatabase().executeScript(script); }
};

TEST_F(SaveJournal, ABatchCutOffAfterItsSecondBookingIsResumedWithTheSameBodies)
{
    // The explicit length 5 keeps the zero byte, which a plain C string would lose. 5 × 120,000
    // gives 600,000 bytes, more than one stored chunk holds.
    const QByteArray photo = QByteArray("foto\0", 5).repeated(120'000);
    const QList intents = {newLot("Ett"), newLot("Två", {photo, "b"}), newLot("Tre")};
    // Once the first lot is booked, the answer to the second create is dropped: the server has
    // booked it, but the journal gets no receipt.
    const SaveCheck cutAfterFirst = [&] {
        if (lotCount() == 1)
            server.loseNextAnswer(createRoute);
        return ready();
    };
    QString batch;
    const auto onPrepared = [&](const QString& id) {
        batch = id;
        // The batch is stored and its id handed over before anything is sent, so the id is known
        // even though the submit then fails.
        EXPECT_EQ(server.count(createRoute), 0);
    };
    EXPECT_EQ(errorOf(journal().submitConfirmedBatch(intents, api, onPrepared, cutAfterFirst)).kind(),
        Error::Kind::Transport);
    EXPECT_EQ(lotCount(), 2);

    sandbox.restart();
    // With the file gone, the image can be uploaded only from the journal's own copy.
    removeFile(intents[1].imagePaths.first());
    EXPECT_EQ(journal().activeBatch(), batch);
    EXPECT_EQ(closeError(batch), "Okvitterad eller inkonsekvent rad. Inget avslutas.");
    // One open batch blocks the next, so an unresolved booking cannot be passed over.
    EXPECT_EQ(errorOf([&] { prepare({newLot("Fyra")}); }).message(), "Tidigare sparomgång måste granskas först.");

    // The first image reaches the server but its answer is lost. The next resume must find the
    // server's image receipt instead of uploading again, which is why uploads() holds the photo
    // once.
    server.loseNextAnswer(uploadRoute);
    EXPECT_EQ(errorOf(journal().resume(batch, api, {})).kind(), Error::Kind::Transport);
    finish(batch);
    const auto sent = server.requests(createRoute);
    // "Ett", "Två" whose answer was lost, "Två" again, and "Tre": four requests but three lots,
    // because the repeated one carries the same body and is not booked twice.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[1].body, sent[2].body);
    EXPECT_EQ(sent[2].body, journal().inspect(batch)[1].payloadText().toUtf8());
    EXPECT_EQ(sent[2].header("X-Inventory-Epoch"), server.epoch);
    EXPECT_EQ(lotCount(), 3);
    EXPECT_EQ(uploads(), (QByteArrayList{photo, "b"}));
}

TEST_F(SaveJournal, ARefusedPreparationWritesNothing)
{
    InventorySaveIntent foreign = newLot("A");
    foreign.targetId = 8;
    InventorySaveIntent lostImage = newLot("A");
    lostImage.imagePaths = {sandbox.path("borta.png")};
    InventorySaveIntent manyImages = newLot("A", {"x"});
    // The same path 501 times: the limit counts the entries, not the distinct files.
    manyImages.imagePaths.fill(manyImages.imagePaths.first(), 501);
    // The adjust row is refused for its empty body; with expected_inventory in it, the same target
    // 3 is accepted in AReceiptForAnotherLotIsNotStored.
    const std::pair<QList<InventorySaveIntent>, const char*> cases[] = {
        {{}, "En sparomgång måste innehålla 1–500 rader."},
        {QList<InventorySaveIntent>(501, newLot("A")), "En sparomgång måste innehålla 1–500 rader."},
        {{foreign}, "Ogiltig eller ofullständig sparbegäran."},
        {{{"adjust", 3, Json::object(), {}}}, "Ogiltig eller ofullständig sparbegäran."},
        {{lostImage}, "Bildfil saknas eller bildgränsen har nåtts. Ingen sparomgång skapad."},
        {{newLot("A", {""})}, "Bildfilen är tom eller för stor. Ingen sparomgång skapad."},
        {{newLot("A", {QByteArray(save_limits::imageBytes + 1, 'x')})},
            "Bildfilen är tom eller för stor. Ingen sparomgång skapad."},
        {{manyImages}, "För många bilder i sparomgången."},
    };
    for (const auto& [intents, message] : cases)
        EXPECT_EQ(errorOf(journal().prepare(intents, api, {})).message(), message);
    EXPECT_EQ(errorOf(journal().prepare({newLot("A")}, ApiService("http://other"), {})).message(),
        "Sparjournalen tillhör en annan server.");
    const FullDisk full(".db");
    // Just that there is an error matters here, not which one: "(no error)" is what errorOf
    // reports when nothing was thrown.
    EXPECT_NE(errorOf([&] { prepare({newLot("A")}); }).message(), "(no error)");
    // Covers the refusals above as well: had one of them left a batch behind, it would be found
    // here.
    EXPECT_FALSE(journal().activeBatch());
}

TEST_F(SaveJournal, NothingIsSentAfterAFailedCheck)
{
    // 262,145 bytes take two chunks, and the one at position 1 holds a single byte. Below, x'00'
    // keeps that length and is caught by the checksum, while x'0000' is already refused as a chunk
    // of the wrong size.
    const QString batch = prepare({newLot("A", {QByteArray(262'145, 'x')})});
    const SaveCheck stop = []() -> Task<> { throw Error::state("Stopp"); };
    EXPECT_EQ(errorOf(journal().resume(batch, api, stop)).message(), "Stopp");
    // The journal keeps the epoch it was prepared under, so a changed one on the server stops the
    // sending. It is put back afterwards, so that the next refusals come from the damage alone.
    server.epoch[0] = '2';
    EXPECT_EQ(resumeError(batch), "Servergenerationen har ändrats. Endast granskning.");
    server.epoch[0] = '1';

    // No damage is undone, so they add up and their order matters: resume must meet each one
    // before those applied earlier.
    const std::pair<const char*, const char*> damages[] = {
        {"UPDATE online_inventory_image_chunks SET data = x'00' WHERE chunk_position = 1",
            "Bildens kontrollsumma stämmer inte."},
        {"UPDATE online_inventory_image_chunks SET data = x'0000' WHERE chunk_position = 1", "Skadat bildblock."},
        {"UPDATE online_inventory_image_chunks SET chunk_position = 2 WHERE chunk_position = 1",
            "Ogiltig bildblocksordning."},
        {"DELETE FROM online_inventory_image_chunks", "Bildblock saknas eller är extra."},
        {"DELETE FROM online_inventory_images", "Bildkopior saknas eller är ofullständiga. Endast granskning."},
        {"UPDATE online_inventory_requests SET image_paths_json = '[]', payload_json = '{}'",
            "Sparjournalen är inkonsekvent. Inget skickas."},
    };
    for (const auto& [damage, message] : damages) {
        sql(damage);
        EXPECT_EQ(resumeError(batch), message);
    }
    // Damage to an image alone also keeps its lot from being booked: the stored images are
    // verified before the create is sent.
    EXPECT_EQ(server.count(createRoute), 0);
}

TEST_F(SaveJournal, AReceiptForAnotherLotIsNotStored)
{
    const QString batch = prepare({{"adjust", 3, R"({"expected_inventory": {}})"_json, {}}});
    // The request is for lot 3 and the receipt names lot 4. It is not stored, so the row stays
    // unacknowledged and its request is kept.
    server.on("POST /api/workshops/7/inventory/receipt-v2/adjust/3", R"({"id": 4, "component_id": 1})"_json);
    EXPECT_EQ(resumeError(batch), "Ogiltigt serverkvitto. Begäran bevaras.");
    EXPECT_FALSE(journal().inspect(batch).first().hasReceipt());
}

TEST_F(SaveJournal, ABatchStaysOpenWhileTheServerDisagrees)
{
    const QString batch = prepare({newLot("A", {"x"})});
    await(journal().resume(batch, api, {}));

    // Changes one key inside the receipt that the server has stored, while the journal's copy
    // stays as it was.
    const auto tamper = [&](const char* table, const char* key, const Json& value) {
        Json& record = server.table(table).rows.first();
        record.set("receipt", record["receipt"].with(key, value));
    };
    tamper("receipts", "quantity", 2);
    EXPECT_EQ(closeError(batch), "Lagerkvittot kunde inte avstämmas. Inget avslutas.");
    tamper("receipts", "quantity", 1);

    JsonList& imageReceipts = server.table("image_receipts").rows;
    const JsonList genuine = imageReceipts;
    // As long as a SHA-256 in hex, so it is the comparison with the local receipt that fails, not
    // the format.
    tamper("image_receipts", "stored_sha256", QString(64, '0'));
    EXPECT_EQ(resumeError(batch), "Lokalt bildkvitto avviker.");
    EXPECT_EQ(closeError(batch), "Bildkvittot avviker eller bilden är otillgänglig. Inget avslutas.");
    imageReceipts.clear();
    EXPECT_EQ(resumeError(batch), "Bildkvittot saknas, är motstridigt eller bilden är otillgänglig.");
    imageReceipts = genuine;

    // The check runs between the review and the closing, and changes a row meanwhile. Closing must
    // compare the journal with what was reviewed, or it would close something nobody has seen.
    const SaveCheck meddle = [] {
        sql("UPDATE online_inventory_requests SET acknowledged_at = 'later'");
        return ready();
    };
    EXPECT_EQ(errorOf(journal().closeReviewedBatch(batch, api, meddle)).message(), "Sparjournalen har ändrats.");
    finish(batch);
    // The repeated resumes, failed and successful, sent the image no second time.
    EXPECT_EQ(uploads().size(), 1);
    // The database itself refuses these two updates, whereas acknowledged_at of a request could be
    // changed above.
    EXPECT_THROW(sql("UPDATE online_inventory_image_receipts SET acknowledged_at = 'x'"), Error);
    EXPECT_THROW(sql("UPDATE online_inventory_batches SET server_epoch = 'x'"), Error);
}

TEST_F(SaveJournal, BelongsToOneServerAndOwner)
{
    // Outer spaces and trailing slashes go, but the case of the host stays as written.
    EXPECT_EQ(OnlineInventoryJournal::normalizeServer(" https://Verkstad.example/a// "), "https://Verkstad.example/a");
    for (const char* bad : {"ftp://a", "https://u@a", "https://@a", "https://a?x", "https://a/#", "/api", "http://:80"})
        EXPECT_EQ(errorOf([&] { OnlineInventoryJournal::normalizeServer(bad); }).message(), "Ogiltig serveradress.")
            << bad;

    const QString batch = prepare({newLot("A", {"x"})});
    const QString request = journal().inspect(batch).first().requestId();
    // The same database read as another user: the batch, its rows and its images must all be out
    // of reach, even when their ids are known.
    settings.userId = 8;
    EXPECT_FALSE(journal().activeBatch());
    EXPECT_TRUE(journal().inspect(batch).isEmpty());
    EXPECT_EQ(errorOf(journal().readVerifiedImage(request, 0)).message(), "Säkrad bild saknas för detta konto.");
}

TEST_F(SaveJournal, OlderFilesAreUpgradedWithTheirRowsAndANewerOneIsRefused)
{
    // Newest step first. first(4 - version) picks how many to undo: version 3 drops the image
    // receipts alone, version 1 runs all three. Each round starts from the current schema, because
    // reopening has upgraded the file again.
    const QStringList undo = {"DROP TABLE online_inventory_image_receipts;",
        "DROP TABLE online_inventory_image_chunks; DROP TABLE online_inventory_images;",
        "DROP TRIGGER online_inventory_epoch_immutable; DROP TRIGGER online_inventory_epoch_required;"
        "ALTER TABLE online_inventory_batches DROP COLUMN server_epoch;"};
    const auto objects = [] { return saveJournalDatabase().query("SELECT name FROM sqlite_master ORDER BY name"); };
    const QString batch = prepare({newLot("A")});
    const JsonList current = objects();
    for (int version = 3; version >= 1; --version) {
        sql(undo.first(4 - version).join("") + "PRAGMA user_version = " + intText(version));
        sandbox.restart();
        // Version 1 had no server_epoch column, so the upgrade has nothing to fill it with. The
        // rows survive with an empty epoch, and such a batch can then be neither resumed nor
        // closed.
        EXPECT_EQ(journal().inspect(batch).first().serverEpoch(), version == 1 ? "" : server.epoch);
        EXPECT_EQ(objects(), current);
    }
    EXPECT_EQ(resumeError(batch), "Ursprunglig servergeneration saknas. Endast granskning.");
    EXPECT_EQ(closeError(batch), "Ursprunglig servergeneration saknas. Endast granskning.");

    sql("PRAGMA user_version = 5");
    sandbox.restart();
    EXPECT_EQ(errorOf([&] { journal(); }).message(), "Sparjournalen får inte nedgraderas.");
}

/// Whatever the crash left, resuming books the batch whole and once.
void expectBookedWholeAndOnce(CrashTest::Failure failure)
{
    CrashTest crash(
        [] {
            // The lambda captures nothing: it finds its account and its image through the settings
            // and the documents folder that the loop below prepares.
            const AppSettings settings = SettingsService::load();
            const QStringList photo = {joinPath(Folders::get().documents(), "foto")};
            // The same intent is sent twice in one batch and must give two lots: requests are told
            // apart by their id, not by their content.
            const InventorySaveIntent intent{save_operation::create, 7, R"({"name": "A"})"_json, photo};
            await(OnlineInventoryJournal::open(settings).submitConfirmedBatch(
                {intent, intent}, ApiService(settings), {}, {}));
        },
        failure);
    while (crash.hasStepsLeft()) {
        JournaledAccount account;
        writeFile(joinPath(account.sandbox.folders.documents(), "foto"), "bild");
        crash.run(account.sandbox);

        const OnlineInventoryJournal journal = account.journal();
        // A failure before the batch was stored leaves none to resume. The count below is then 0,
        // and the server must hold neither lots nor images.
        if (const auto batch = journal.activeBatch()) {
            await(journal.resume(*batch, account.api, {}));
            await(journal.closeReviewedBatch(*batch, account.api, {}));
        }
        const qint64 batches =
            saveJournalDatabase().queryValue("SELECT COUNT(*) FROM online_inventory_batches").asInt();
        // A batch is two lots with one image each, so 0 or 1 batches give 0 or 2 of both.
        EXPECT_EQ(account.lotCount(), 2 * batches);
        EXPECT_EQ(account.uploads(), QByteArrayList(2 * batches, "bild"));
    }
}

TEST(SaveJournalCrash, ABatchIsBookedWholeAndOnceOrNotAtAll)
{
    expectBookedWholeAndOnce(CrashTest::Failure::Kill);
}

TEST(SaveJournalCrash, APowerCutLosesNothingThatWasStored)
{
    if (!PowerCutDisk::isAvailable())
        GTEST_SKIP() << "The disk cannot tell files apart here.";
    expectBookedWholeAndOnce(CrashTest::Failure::PowerCut);
}

TEST(SaveJournalRace, AReceiptStoredByAnotherProgramMeanwhileIsKept)
{
    OtherProgram other([] {
        const AppSettings settings = SettingsService::load();
        const OnlineInventoryJournal journal = OnlineInventoryJournal::open(settings);
        await(journal.resume(journal.activeBatch().value(), ApiService(settings), {}));
    });
    JournaledAccount account;
    const QString batch = await(account.journal().prepare({account.newLot("Ett")}, account.api, {}));
    const QString receiptQuery = "SELECT receipt_json, acknowledged_at FROM online_inventory_requests";
    std::optional<Json> stored;
    // Before the create is sent, the count is 0 and commits pass untouched. Setting stored keeps
    // later commits from starting the other program again.
    const DiskObserver meanwhile([&](DiskStep step, const QString&) {
        // This program is about to store its receipt, and the other sends the same request and stores it first.
        if (step == DiskStep::Commit && account.server.count(createRoute) == 1 && !stored) {
            other.runUntilEndedOrBlocked(account.sandbox);
            stored = saveJournalDatabase().queryRow(receiptQuery);
        }
    });
    await(account.journal().resume(batch, account.api, {}));
    EXPECT_EQ(other.result(), "");

    ASSERT_TRUE(stored && !(*stored)["receipt_json"].isNull());
    // acknowledged_at is compared too, so the receipt stored first must stay exactly as it was,
    // not be written over by an equal one.
    EXPECT_EQ(saveJournalDatabase().queryRow(receiptQuery), stored);
    await(account.journal().closeReviewedBatch(batch, account.api, {}));
    // Both programs sent the request, and the server booked it once.
    EXPECT_EQ(account.lotCount(), 1);
}

} // namespace
} // namespace dizur
