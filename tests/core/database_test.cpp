#include "core/database.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

class DatabaseTest : public testing::Test {
protected:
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
    open().insert("t", R"({"a": "'); DROP TABLE t; -- Ω\u0000!", "b": null})"_json);
    EXPECT_EQ(open().insert("t", R"({"id": 1})"_json, Database::OnConflict::Ignore), 0);
    EXPECT_EQ(errorOf([&] { open().insert("t", R"({"id": 1})"_json); }).kind(), Error::Kind::Database);
    sandbox.restart();
    EXPECT_EQ(Json(open().query("SELECT a, b FROM t")).encode(),
        R"([{"a":5,"b":5.0},{"a":"'); DROP TABLE t; -- Ω\u0000!","b":null}])");
}

TEST_F(DatabaseTest, ATransactionThatIsNotCommittedLeavesNothing)
{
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
                                    if (std::exchange(fails, false))
                                        throw Error("Fel");
                                }};
    EXPECT_THROW(open(next), Error);
    EXPECT_TRUE(open(next).hasColumn("t", "c"));
    EXPECT_EQ(open().queryValue("PRAGMA user_version"), 2);
}

TEST_F(DatabaseTest, ADamagedFileIsReportedAndKept)
{
    const QByteArray rubbish(4096, 'x');
    const QString path = sandbox.makeFile("å/t.db", rubbish);
    EXPECT_EQ(errorOf([&] { open(); }).kind(), Error::Kind::Database);
    EXPECT_EQ(readFile(path), rubbish);
}

} // namespace
} // namespace dizur
