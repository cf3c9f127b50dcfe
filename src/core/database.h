#pragma once

#include "core/json.h"

#include <functional>
#include <mutex>

namespace SQLite {
class Database;
}

namespace dizur {

/// One SQLite file. Rows are objects keyed by column, and parameters fill the `?`s in order; true and false are stored
/// as 1 and 0. Failures are errors of the kind Database. Threads take turns, a whole transaction at a time.
class Database {
public:
    struct Schema {
        int version = 1;
        /// Builds the current version in a new file.
        std::function<void(Database&)> create;
        /// Brings a file of an older version up to date.
        std::function<void(Database&, int oldVersion)> upgrade;
        /// Runs first on a new connection, outside any transaction. It may throw to refuse the file.
        std::function<void(Database&)> configure = {};
        /// Runs last on a new connection, on a file of the current version: what such a file may lack without being
        /// of another version, such as an index that only makes reading quicker. It must not fail on a file that has
        /// it.
        std::function<void(Database&)> complete = {};
    };

    enum class OnConflict { Fail, Ignore, Replace };

    /// Rolls back unless committed. It never spans a `co_await`, where other tasks would write into it.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        Transaction(const Transaction&) = delete;
        ~Transaction();
        void commit();

    private:
        Database& m_database;
        std::scoped_lock<std::recursive_mutex> m_turn;
        bool m_committed = false;
    };

    /// The process's one connection to the file, so ask for it at each use. The first call creates the file and its
    /// folder, or upgrades it, in one transaction. A newer file keeps its tables, and is marked with this version.
    static Database& open(const QString& path, const Schema& schema);
    /// Nothing may be using them.
    static void closeAll();
    /// While set, hears on the waiting thread each time a connection finds the file locked by another program, before
    /// it waits its turn. For tests; it must not throw.
    static void setLockWatcher(std::function<void(const QString& path)> watcher);

    /// One or more statements without parameters.
    void executeScript(const QString& sql);
    /// Gives the number of rows changed.
    int execute(const QString& sql, const JsonList& parameters = {});
    /// As execute(), with `blob` for the last `?`.
    int executeWithBlob(const QString& sql, const JsonList& parameters, QByteArrayView blob);
    /// Gives the new row's id, or 0 when the row was ignored.
    Id insert(const QString& table, const Json& row, OnConflict onConflict = OnConflict::Fail);
    /// Gives the number of rows changed.
    int update(const QString& table, const Json& values, const QString& where, const JsonList& parameters);

    JsonList query(const QString& sql, const JsonList& parameters = {});
    std::optional<Json> queryRow(const QString& sql, const JsonList& parameters = {});
    /// The first column of the first row; null without a row.
    Json queryValue(const QString& sql, const JsonList& parameters = {});
    /// As queryValue(); nothing unless the value is a blob.
    std::optional<QByteArray> queryBlob(const QString& sql, const JsonList& parameters = {});
    bool hasColumn(const QString& table, const QString& column);
    /// The version of the file's schema; 0 for a new file.
    int storedVersion();

    ~Database();

private:
    explicit Database(const QString& path);
    static int waitForLock(void* database, int tries) noexcept;
    void migrate(const Schema& schema);
    int write(const QString& sql, const JsonList& parameters, std::optional<QByteArrayView> blob);
    template <class Work>
    auto guarded(Work work);

    QString m_path;
    std::unique_ptr<SQLite::Database> m_connection;
    std::recursive_mutex m_mutex;
    bool m_inTransaction = false;
};

} // namespace dizur
