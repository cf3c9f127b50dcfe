/*
 * Defines the tables of the save journal and brings older files up to the current version. A new
 * file gets all the script parts at once, and an old one gets those it lacks, so both end with the
 * same tables. Triggers and constraints in the file itself guard the rules that the store's code
 * relies on.
 */
#include "services/intake/save_journal_database.h"

#include "core/database.h"
#include "platform/folders.h"

namespace dizur {
namespace {

constexpr int currentVersion = 4;

// The partial index covers open batches only, so an account can have many closed batches but a
// second open one is refused. server_epoch allows null and stands last because ALTER TABLE adds it
// that way to older files.
const QString batchesAndRequests = uR"(
    CREATE TABLE online_inventory_batches (
        batch_id TEXT PRIMARY KEY,
        server_url TEXT NOT NULL,
        owner_id INTEGER NOT NULL,
        created_at TEXT NOT NULL,
        closed_at TEXT,
        server_epoch TEXT);
    CREATE UNIQUE INDEX online_inventory_one_open_batch
        ON online_inventory_batches (server_url, owner_id) WHERE closed_at IS NULL;
    CREATE TABLE online_inventory_requests (
        request_id TEXT PRIMARY KEY,
        batch_id TEXT NOT NULL REFERENCES online_inventory_batches(batch_id),
        position INTEGER NOT NULL,
        operation TEXT NOT NULL CHECK(operation IN ('create','from-component','adjust')),
        target_id INTEGER NOT NULL CHECK(target_id > 0),
        payload_json TEXT NOT NULL,
        image_paths_json TEXT NOT NULL,
        receipt_json TEXT,
        acknowledged_at TEXT,
        UNIQUE(batch_id, position));)"_s;

// A batch from version 1 has a null epoch and keeps it: IS NOT treats null as a value, so filling
// it in later also counts as a change. The second trigger asks for an epoch in new batches only.
const QString epochGuard = uR"(
    CREATE TRIGGER online_inventory_epoch_immutable BEFORE UPDATE OF server_epoch ON online_inventory_batches
        WHEN OLD.server_epoch IS NOT NEW.server_epoch
        BEGIN SELECT RAISE(ABORT, 'server_epoch immutable'); END;
    CREATE TRIGGER online_inventory_epoch_required BEFORE INSERT ON online_inventory_batches
        WHEN NEW.server_epoch IS NULL OR length(NEW.server_epoch) = 0
        BEGIN SELECT RAISE(ABORT, 'server_epoch required'); END;)"_s;

// The bounds repeat constants in the code: 20971520 is 20 * 1024 * 1024, as in
// save_limits::imageBytes, and 262144 is 256 * 1024, as in chunkBytes. Raising a constant alone
// makes the insert fail. The typeof test keeps out text, whose length SQLite would count in
// characters.
const QString images = uR"(
    CREATE TABLE online_inventory_images (
        request_id TEXT NOT NULL REFERENCES online_inventory_requests(request_id),
        image_position INTEGER NOT NULL CHECK(image_position >= 0),
        byte_count INTEGER NOT NULL CHECK(byte_count BETWEEN 1 AND 20971520),
        sha256 TEXT NOT NULL CHECK(length(sha256) = 64),
        PRIMARY KEY(request_id, image_position));
    CREATE TABLE online_inventory_image_chunks (
        request_id TEXT NOT NULL,
        image_position INTEGER NOT NULL,
        chunk_position INTEGER NOT NULL CHECK(chunk_position >= 0),
        data BLOB NOT NULL CHECK(typeof(data) = 'blob' AND length(data) BETWEEN 1 AND 262144),
        PRIMARY KEY(request_id, image_position, chunk_position),
        FOREIGN KEY(request_id, image_position) REFERENCES online_inventory_images(request_id, image_position));)"_s;

// The primary key refuses a second receipt for an image and the trigger refuses a changed one, so
// the first stays.
const QString imageReceipts = uR"(
    CREATE TABLE online_inventory_image_receipts (
        request_id TEXT NOT NULL,
        image_position INTEGER NOT NULL,
        parent_sha256 TEXT NOT NULL CHECK(length(parent_sha256) = 64),
        receipt_json TEXT NOT NULL CHECK(length(receipt_json) > 0),
        acknowledged_at TEXT NOT NULL,
        PRIMARY KEY(request_id, image_position),
        FOREIGN KEY(request_id, image_position) REFERENCES online_inventory_images(request_id, image_position));
    CREATE TRIGGER online_inventory_image_receipt_immutable BEFORE UPDATE ON online_inventory_image_receipts
        BEGIN SELECT RAISE(ABORT, 'image receipt immutable'); END;)"_s;

void configure(Database& database)
{
    // A file from a newer version is refused before any statement runs on it.
    if (database.storedVersion() > currentVersion)
        throw Error::state(u"Sparjournalen får inte nedgraderas."_s);
    // SQLite does not remember foreign_keys in the file, so it must be set for each connection.
    database.executeScript(u"PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL"_s);
}

void create(Database& database)
{
    database.executeScript(batchesAndRequests + epochGuard + images + imageReceipts);
}

void upgrade(Database& database, int oldVersion)
{
    if (oldVersion < 1)
        throw Error::state(u"Okänd journalversion. Ingen migrering utförs."_s);
    // The steps add up: version 1 runs all three, version 2 the last two and version 3 only the
    // last. A new version needs its own condition around the last step.
    if (oldVersion < 2)
        database.executeScript(u"ALTER TABLE online_inventory_batches ADD COLUMN server_epoch TEXT;"_s + epochGuard);
    if (oldVersion < 3)
        database.executeScript(images);
    database.executeScript(imageReceipts);
}

} // namespace

Database& saveJournalDatabase()
{
    // The store's methods call this function themselves, so a transaction begun by a caller covers
    // them only if they get the same database.
    return Database::open(applicationSupportPath(u"dizur_online_inventory_journal_v1.db"_s),
        {.version = currentVersion, .create = create, .upgrade = upgrade, .configure = configure});
}

} // namespace dizur
