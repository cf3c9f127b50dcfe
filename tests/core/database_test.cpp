/*
 * Checks the database wrapper against real files in a sandbox: values, transactions, upgrades and
 * the Swedish text of its errors. The tests reach the database through open(), which gives the
 * same connection until sandbox.restart(), so a transaction begun on one call covers the
 * statements of the next. Where a test depends on what the file itself holds, it restarts first
 * and opens again.
 */
#include "core/database.h"
#include "support/sandbox.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace dizur {
namespace {

class DatabaseTest : public testing::Test {
protected:
    // The columns a and b have no type, so SQLite stores 5 and 5.0 as they are given.
    static void create(Database& db) { db.executeScript("CREATE TABLE t (id INTEGER PRIMARY KEY, a, b)"); }
    Database& open(const Database::Schema& schema = {1, create})
    {
        return Database::open(sandbox.path("å/t.db"), schema);
    }

    Sandbox sandbox;
};

TEST_F(DatabaseTest, ValuesKeepTheirTypesAndAreNeverSql)
{
    open().insert("t", R"({"a": 5, "b": 5.0})"_json);
    // The text holds a quote, SQL and a NUL character; it must come back whole, neither run nor
    // cut short.
    open().insert("t", R"({"a": "'); DROP TABLE t; -- Ω\u0000!", "b": null})"_json);
    // The two rows above took ids 1 and 2. Ignore answers the duplicate with 0, the default with
    // an error.
    EXPECT_EQ(open().insert("t", R"({"id": 1})"_json, Database::OnConflict::Ignore), 0);
    EXPECT_EQ(errorOf([&] { open().insert("t", R"({"id": 1})"_json); }).kind(), Error::Kind::Database);
    sandbox.restart();
    EXPECT_EQ(Json(open().query("SELECT a, b FROM t")).encode(),
        R"([{"a":5,"b":5.0},{"a":"'); DROP TABLE t; -- Ω\u0000!","b":null}])");
}

TEST_F(DatabaseTest, ATransactionThatIsNotCommittedLeavesNothing)
{
    // The first pass ends without a commit and is rolled back as the transaction goes out of
    // scope; the second leaves the one row.
    for (const bool commit : {false, true}) {
        Database::Transaction transaction(open());
        open().insert("t", Json::object({{"a", commit}}));
        if (commit)
            transaction.commit();
    }
    EXPECT_EQ(Json(open().query("SELECT a FROM t")), R"([{"a": 1}])"_json);
}

TEST_F(DatabaseTest, AFailedUpgradeChangesNothingAndIsTriedAgain)
{
    open();
    sandbox.restart();
    bool fails = true;
    const Database::Schema next{2, create, [&](Database& db, int oldVersion) {
                                    EXPECT_EQ(oldVersion, 1);
                                    db.executeScript("ALTER TABLE t ADD COLUMN c");
                                    // Throws after the column was added, and the first time only.
                                    // If the column were not rolled back, the second try would
                                    // fail on adding it again.
                                    if (std::exchange(fails, false))
                                        throw Error("Fel");
                                }};
    EXPECT_THROW(open(next), Error);
    EXPECT_TRUE(open(next).hasColumn("t", "c"));
    EXPECT_EQ(open().queryValue("PRAGMA user_version"), 2);
}

const QString damaged = u"Databasfel i t.db: Filen är skadad eller ingen databas. Ingenting har ändrats i den. Stäng "
                        "Dizur och lägg tillbaka filen från en säkerhetskopia (se ”Where the data lies” i README)."_s;

TEST_F(DatabaseTest, ADamagedFileIsNamedInSwedishAndKept)
{
    open().executeScript("CREATE TABLE big (text); CREATE INDEX big_text ON big (text)");
    {
        Database::Transaction transaction(open());
        for (int row = 0; row < 200; ++row)
            open().execute("INSERT INTO big VALUES (?)", {QString(100, QChar(u'a' + row % 26))});
        transaction.commit();
    }
    sandbox.restart();
    const QString path = sandbox.path("å/t.db");
    QByteArray pages = readFile(path);
    const qsizetype pageSize = 4096;
    ASSERT_GT(pages.size(), 4 * pageSize);
    // Spoils the start of the third page and leaves the header on the first as it is, so the file
    // still looks like a database and the damage is met further in.
    pages.replace(2 * pageSize, 100, QByteArray(100, '\xff'));
    const std::pair<const char*, QByteArray> files[] = {{"rubbish", QByteArray(4096, 'x')}, {"a broken page", pages}};
    for (const auto& [what, content] : files) {
        sandbox.restart();
        writeFile(path, content);
        const Error error = errorOf([&] {
            // The count can use the index and the deletion concerns the table, so the two together
            // reach for the pages of both.
            open().query("SELECT count(*) FROM big WHERE text > 'b'");
            open().execute("DELETE FROM big");
        });
        EXPECT_EQ(error.kind(), Error::Kind::Database) << what;
        EXPECT_EQ(error.message(), damaged) << what;
        EXPECT_EQ(readFile(path), content) << what;
    }
}

TEST_F(DatabaseTest, AWriteThatCannotBeStoredSaysWhyInSwedish)
{
    const QString prefix = u"Databasfel i t.db: "_s;
    const QString locked = u"En annan Dizur eller ett annat program har profilen öppen, så databasen är låst. Stäng "
                           "det och försök igen."_s;
    const QString full = u"Disken är full. Ändringen sparades inte. Frigör utrymme och försök igen."_s;
    const QString readOnly = u"Filen eller mappen är skrivskyddad. Ändringen sparades inte. Ge Dizur rätt att skriva "
                             "där och försök igen."_s;
    open().insert("t", R"({"a": 1})"_json);
    // Without a wait, the locked case fails at once.
    open().executeScript("PRAGMA busy_timeout = 0");
    SQLite::Database other(sandbox.path("å/t.db").toStdString(), SQLite::OPEN_READWRITE);

    // Each case gives a step that makes the write impossible and one that follows it. The page
    // limit is not lifted again: SQLite does not set it below the size the file has, so the file
    // cannot grow to take the long text.
    const std::tuple<const char*, std::function<void()>, std::function<void()>, QString> cases[] = {
        {"another program writes", [&] { other.exec("BEGIN EXCLUSIVE"); }, [&] { other.exec("ROLLBACK"); }, locked},
        {"the disk is full", [&] { open().executeScript("PRAGMA max_page_count = 2"); }, [] {}, full},
        {"the file is read-only", [&] { open().executeScript("PRAGMA query_only = 1"); },
            [&] { open().executeScript("PRAGMA query_only = 0"); }, readOnly},
    };
    for (const auto& [what, before, after, cause] : cases) {
        before();
        const Error error = errorOf([&] {
            Database::Transaction transaction(open());
            open().insert("t", Json::object({{"a", QString(20'000, u'x')}}));
            transaction.commit();
        });
        // Comes before the checks, so that the lock and the write ban are gone when the rows are
        // counted.
        after();
        EXPECT_EQ(error.kind(), Error::Kind::Database) << what;
        EXPECT_EQ(error.message(), prefix + cause) << what;
        EXPECT_EQ(open().queryValue("SELECT count(*) FROM t"), 1) << what;
    }

    // The path is a folder, which SQLite cannot open as a file.
    const Error unopenable = errorOf([&] { Database::open(sandbox.path("å"), {1, create}); });
    EXPECT_EQ(unopenable.message(),
        u"Databasfel i å: Filen kunde inte öppnas eller skapas. Kontrollera att mappen inte är skrivskyddad och att "
        "disken är ansluten."_s);

    // A refusal of the file's own, such as a trigger's, keeps its words.
    open().executeScript("CREATE TRIGGER no BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'Raden är låst.'); END");
    EXPECT_EQ(errorOf([&] { open().execute("DELETE FROM t"); }).message(), prefix + "Raden är låst.");
}

} // namespace
} // namespace dizur
