/*
 * Gives the program one shared connection for each SQLite file and turns rows into JSON values and
 * back. open() creates or upgrades the tables before anyone gets the database. Statements then run
 * through guarded(), which takes the connection's mutex and turns SQLite's exceptions into Error
 * with a text for the user. A Transaction holds the same mutex for its whole life, so other
 * threads wait while its own thread goes on calling the methods. Writes report a disk step before
 * and after they are committed, either one by one or once for a whole transaction.
 */
#include "core/database.h"

#include "core/disk_steps.h"
#include "core/files.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <array>
#include <map>
#include <numeric>

namespace dizur {
namespace {

constexpr int busyTimeoutMs = 5000;

// Guards the map below, whose keys are normalised paths, so that different spellings of one path
// share a connection.
std::mutex openMutex;
std::map<QString, std::unique_ptr<Database>> openDatabases;

std::mutex lockWatcherMutex;
std::function<void(const QString&)> lockWatcher;

// Doubles inner quotes, as SQL asks for in names: a"b becomes "a""b". Values are never put into
// the text this way; they are bound.
QString quotedName(QString name)
{
    return u'"' + name.replace(u'"', u"\"\""_s) + u'"';
}

SQLite::Statement prepare(SQLite::Database& connection, const QString& sql, const JsonList& parameters)
{
    SQLite::Statement statement(connection, sql.toStdString());
    int index = 0;
    for (const Json& value : parameters) {
        // SQLite numbers its placeholders from 1. Booleans are stored as 1 and 0, and whatever is
        // not null, boolean or a number is bound as text.
        ++index;
        if (value.isNull())
            statement.bind(index);
        else if (value.isBool())
            statement.bind(index, value.asBool() ? 1 : 0);
        else if (value.isInt())
            statement.bind(index, int64_t(value.asInt()));
        else if (value.isReal())
            statement.bind(index, value.asNumber());
        else
            statement.bind(index, value.asString().toStdString());
    }
    return statement;
}

/// Lets the cells of one result share their equal texts, such as categories and units. Fresh memory is most of what
/// a large result costs.
class RecentTexts {
public:
    QString textOf(std::string_view utf8)
    {
        // The hash picks one of 256 slots, and a different text there is simply overwritten. A
        // unit such as "kg" repeated down a column is thus converted once, until another text
        // takes its slot. Results hold shared copies, so overwriting a slot does not change them.
        Entry& entry = m_entries[std::hash<std::string_view>()(utf8) % m_entries.size()];
        if (entry.utf8 != utf8) {
            entry.utf8 = utf8;
            entry.text = QString::fromUtf8(utf8.data(), std::ssize(utf8));
        }
        return entry.text;
    }

private:
    struct Entry {
        std::string utf8;
        QString text = u""_s;
    };

    std::array<Entry, 256> m_entries;
};

Json valueOf(const SQLite::Column& column, RecentTexts& texts)
{
    const int type = column.getType();
    if (type == SQLite::INTEGER)
        return column.getInt64();
    if (type == SQLite::FLOAT)
        return column.getDouble();
    if (type == SQLite::Null)
        return {};
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form.
    // Blobs would also be read as text here; queryBlob() is the way to get their bytes.
    const char* text = column.getText();
    return texts.textOf({text, size_t(column.getBytes())});
}

JsonList readRows(SQLite::Statement& statement)
{
    QStringList names;
    for (int column = 0; column < statement.getColumnCount(); ++column)
        names.append(QString::fromUtf8(statement.getColumnName(column)));
    JsonList rows;
    RecentTexts texts;
    // A column reads the current row, so each is made once: making one takes a counted reference to the statement.
    std::vector<SQLite::Column> columns;
    while (statement.executeStep()) {
        // Fills `columns` on the first row. After that it is as long as `names`, and the loop ends
        // at once.
        for (int column = int(columns.size()); column < names.size(); ++column)
            columns.push_back(statement.getColumn(column));
        std::vector<JsonMember> members;
        members.reserve(columns.size());
        for (size_t column = 0; column < columns.size(); ++column)
            members.push_back({names.at(qsizetype(column)), valueOf(columns[column], texts)});
        rows.append(Json::fromMembers(std::move(members)));
    }
    return rows;
}

/// What happened, and what to do, where the user can do something about it. Any other failure keeps SQLite's words,
/// which may be the file's own, such as a trigger's refusal.
QString causeOf(const SQLite::Exception& failure)
{
    // The low byte is the primary code, so extended codes fall into the same cases: 517, a variant
    // of busy, is 2 * 256 + 5 and gives 5, SQLITE_BUSY.
    switch (failure.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"En annan Dizur eller ett annat program har profilen öppen, så databasen är låst. Stäng det och försök "
               "igen."_s;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return u"Filen är skadad eller ingen databas. Ingenting har ändrats i den. Stäng Dizur och lägg tillbaka filen "
               "från en säkerhetskopia (se ”Where the data lies” i README)."_s;
    case SQLITE_FULL: return u"Disken är full. Ändringen sparades inte. Frigör utrymme och försök igen."_s;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return u"Filen eller mappen är skrivskyddad. Ändringen sparades inte. Ge Dizur rätt att skriva där och försök "
               "igen."_s;
    case SQLITE_CANTOPEN:
        return u"Filen kunde inte öppnas eller skapas. Kontrollera att mappen inte är skrivskyddad och att disken är "
               "ansluten."_s;
    case SQLITE_IOERR:
        return u"Disken kunde inte läsas eller skrivas. Kontrollera att den är ansluten och försök igen."_s;
    default: return QString::fromUtf8(failure.what());
    }
}

} // namespace

// The lock is taken again by nested calls, as when insert() calls execute() or a transaction runs
// statements, so `m_mutex` must be recursive.
template <class Work>
auto Database::guarded(Work work)
{
    const std::scoped_lock turn(m_mutex);
    try {
        return work();
    } catch (const SQLite::Exception& failure) {
        throw Error(u"Databasfel i "_s + baseName(m_path) + u": "_s + causeOf(failure), Error::Kind::Database);
    }
}

Database::Transaction::Transaction(Database& database) : m_database(database), m_turn(database.m_mutex)
{
    // Immediate, so that what is read inside still holds when it is written, even with a second program running.
    m_database.executeScript(u"BEGIN IMMEDIATE"_s);
    // Set only after BEGIN has succeeded. While it is set, write() leaves the disk steps to
    // commit().
    m_database.m_inTransaction = true;
}

Database::Transaction::~Transaction()
{
    m_database.m_inTransaction = false;
    // Also reached when COMMIT itself failed, since `m_committed` is set only after it. tryExec()
    // returns an error code instead of throwing, as a destructor needs.
    if (!m_committed)
        m_database.m_connection->tryExec("ROLLBACK");
}

void Database::Transaction::commit()
{
    reachDiskStep(DiskStep::Commit, m_database.m_path);
    m_database.executeScript(u"COMMIT"_s);
    m_committed = true;
    m_database.m_inTransaction = false;
    reachDiskStep(DiskStep::Committed, m_database.m_path);
}

Database& Database::open(const QString& path, const Schema& schema)
{
    // Held through the migration, so a second thread asking for the same file waits until its
    // tables are ready. The mutex is not recursive: a schema's functions must not call open() or
    // closeAll().
    const std::scoped_lock lock(openMutex);
    std::unique_ptr<Database>& known = openDatabases[normalizePath(path)];
    if (!known) {
        std::unique_ptr<Database> database(new Database(path));
        database->migrate(schema);
        // Stored only when the migration has succeeded. After a failure the entry stays null, and
        // the next open() starts over.
        known = std::move(database);
    }
    return *known;
}

void Database::closeAll()
{
    const std::scoped_lock lock(openMutex);
    // Destroys the connections, so references that open() has returned are invalid from here on.
    openDatabases.clear();
}

Database::Database(const QString& path) : m_path(path)
{
    // SQLite creates a missing file but not the folder around it.
    createFolder(parentPath(path));
    constexpr int noMutex = 0x8000; // SQLITE_OPEN_NOMUTEX: m_mutex does that work
    const int flags = SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | noMutex;
    guarded([&] {
        m_connection = std::make_unique<SQLite::Database>(path.toUtf8().constData(), flags);
        // Installed before the first statement runs, so that even the migration waits for another
        // program's lock. The handler gets this object, which owns the connection and so outlives
        // its use.
        sqlite3_busy_handler(m_connection->getHandle(), &Database::waitForLock, this);
    });
}

void Database::setLockWatcher(std::function<void(const QString&)> watcher)
{
    const std::scoped_lock lock(lockWatcherMutex);
    lockWatcher = std::move(watcher);
}

/// Waits as SQLite's own busy timeout does, and lets a test see that it waits.
int Database::waitForLock(void* database, int tries) noexcept
{
    {
        // The watcher runs with this mutex held, so it must not call setLockWatcher(). It must not
        // throw either, because this function is noexcept.
        const std::scoped_lock lock(lockWatcherMutex);
        if (lockWatcher)
            lockWatcher(static_cast<Database*>(database)->m_path);
    }
    constexpr std::array pausesMs = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const auto firstPauses = pausesMs.begin() + std::min<qsizetype>(tries, pausesMs.size());
    // SQLite passes only the number of earlier tries, so the time waited is worked out again from
    // the table. Its 12 pauses sum to 328 ms, and each later one is 100 ms: at 58 tries that is
    // 328 + 46 * 100 = 4928.
    const int waitedMs =
        std::accumulate(pausesMs.begin(), firstPauses, 0) + std::max(0, tries - int(pausesMs.size())) * pausesMs.back();
    // Zero tells SQLite to give up and report the database as busy; any other value makes it try
    // again.
    if (waitedMs >= busyTimeoutMs)
        return 0;
    const int pauseMs = tries < int(pausesMs.size()) ? pausesMs.at(size_t(tries)) : pausesMs.back();
    // The last pause is cut to end at the limit: after 4928 ms it is 72 ms instead of 100.
    sqlite3_sleep(std::min(pauseMs, busyTimeoutMs - waitedMs));
    return 1;
}

Database::~Database() = default;

void Database::migrate(const Schema& schema)
{
    // Runs at every opening and outside the transaction, since some settings, such as a change to
    // write-ahead logging, cannot be made inside one.
    if (schema.configure)
        schema.configure(*this);
    // Room for a whole stock's pages, and for sorting a table of it in memory, where SQLite's 2 MB would have its
    // sort spill to temporary files. The pages are taken as they are read.
    executeScript(u"PRAGMA cache_size = -16384"_s);
    if (storedVersion() != schema.version) {
        Transaction transaction(*this);
        const int version = storedVersion(); // a second program may have come first
        // A new SQLite file has version 0, so this means that there are no tables yet.
        if (version == 0)
            schema.create(*this);
        else if (version < schema.version && schema.upgrade)
            schema.upgrade(*this, version);
        executeScript(u"PRAGMA user_version = "_s + intText(schema.version));
        transaction.commit();
    }
    // Runs at every opening, whether or not the version changed, and after the transaction has
    // ended.
    if (schema.complete)
        schema.complete(*this);
}

void Database::executeScript(const QString& sql)
{
    guarded([&] { m_connection->exec(sql.toStdString()); });
}

int Database::execute(const QString& sql, const JsonList& parameters)
{
    return write(sql, parameters, std::nullopt);
}

int Database::executeWithBlob(const QString& sql, const JsonList& parameters, QByteArrayView blob)
{
    return write(sql, parameters, blob);
}

int Database::write(const QString& sql, const JsonList& parameters, std::optional<QByteArrayView> blob)
{
    return guarded([&] {
        // Outside a transaction SQLite commits each statement by itself, so the steps around the
        // commit are reported here.
        if (!m_inTransaction)
            reachDiskStep(DiskStep::Commit, m_path);
        SQLite::Statement statement = prepare(*m_connection, sql, parameters);
        // The blob takes the placeholder after the parameters: with two of them it is the third.
        // Its bytes are not copied, so they have to stay valid until the statement has run.
        if (blob)
            statement.bindNoCopy(int(parameters.size()) + 1, static_cast<const void*>(blob->data()), int(blob->size()));
        const int changed = statement.exec();
        if (!m_inTransaction)
            reachDiskStep(DiskStep::Committed, m_path);
        return changed;
    });
}

Id Database::insert(const QString& table, const Json& row, OnConflict onConflict)
{
    QStringList columns;
    JsonList values;
    // Names and values are appended together, so the n-th placeholder belongs to the n-th column.
    // The row needs at least one member, because SQLite does not accept an empty column list.
    for (const auto& [column, value] : row.members()) {
        columns.append(quotedName(column));
        values.append(value);
    }
    const QString verb = onConflict == OnConflict::Ignore ? u"INSERT OR IGNORE"_s
        : onConflict == OnConflict::Replace               ? u"INSERT OR REPLACE"_s
                                                          : u"INSERT"_s;
    // Filling all four places in one call keeps a % in a name from being taken for a place of its
    // own.
    const QString sql = u"%1 INTO %2 (%3) VALUES (%4)"_s.arg(
        verb, quotedName(table), columns.join(u','), QStringList(values.size(), u"?"_s).join(u','));
    // One lock spans the insert and the reading of its row id, so another thread's insert cannot
    // come between. A row left out by OR IGNORE changes nothing and gives 0.
    return guarded([&] { return execute(sql, values) > 0 ? Id(m_connection->getLastInsertRowid()) : 0; });
}

int Database::update(const QString& table, const Json& values, const QString& where, const JsonList& parameters)
{
    QStringList assignments;
    JsonList all;
    for (const auto& [column, value] : values.members()) {
        assignments.append(quotedName(column) + u" = ?"_s);
        all.append(value);
    }
    // The SET placeholders stand before those of `where`, so their values must come first: with
    // two values and one parameter, the parameter is the third. `where` enters the SQL as it is,
    // so values belong in `parameters`.
    return execute(
        u"UPDATE %1 SET %2 WHERE %3"_s.arg(quotedName(table), assignments.join(u','), where), all + parameters);
}

JsonList Database::query(const QString& sql, const JsonList& parameters)
{
    return guarded([&] {
        SQLite::Statement statement = prepare(*m_connection, sql, parameters);
        return readRows(statement);
    });
}

std::optional<Json> Database::queryRow(const QString& sql, const JsonList& parameters)
{
    // All rows are read before the first is picked, so the SQL should limit a large result itself.
    const JsonList rows = query(sql, parameters);
    return rows.isEmpty() ? std::nullopt : std::optional<Json>(std::in_place, rows.first());
}

Json Database::queryValue(const QString& sql, const JsonList& parameters)
{
    const JsonList rows = query(sql, parameters);
    // The first column of the first row. A null result can mean either no row or a stored NULL.
    return rows.isEmpty() ? Json() : rows.first().members().front().value;
}

std::optional<QByteArray> Database::queryBlob(const QString& sql, const JsonList& parameters)
{
    return guarded([&]() -> std::optional<QByteArray> {
        SQLite::Statement statement = prepare(*m_connection, sql, parameters);
        // No row and a value of another type both give none, while a stored blob of length zero
        // gives an empty array.
        if (!statement.executeStep() || !statement.getColumn(0).isBlob())
            return std::nullopt;
        const SQLite::Column column = statement.getColumn(0);
        const auto* bytes = static_cast<const char*>(column.getBlob());
        // Copies the bytes, since SQLite's memory for them ends with the statement.
        return QByteArray(bytes, column.getBytes());
    });
}

int Database::storedVersion()
{
    return int(queryValue(u"PRAGMA user_version"_s).asInt());
}

bool Database::hasColumn(const QString& table, const QString& column)
{
    return !query(u"SELECT 1 FROM pragma_table_info(?) WHERE name = ?"_s, {table, column}).isEmpty();
}

} // namespace dizur
