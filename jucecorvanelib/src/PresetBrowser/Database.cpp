/*
 * Runs SQL on one SQLite file through a library loaded at run time, over a main connection shared
 * by threads or one a thread has opened for itself. Execute picks the calling thread's connection
 * and repeats busy runs; RunOnce hands plain text straight to the library and parameterised text
 * to RunPrepared, which borrows a compiled statement from that connection's cache. Failures come
 * back as result codes and are tallied per thread. Transactions are recorded per connection, and a
 * guard may refuse a thread's commit. Swapping the file needs thread connections closed, no
 * recorded transaction and no running statement.
 */
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdlib>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "database";
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
// The library copies bound text before the call returns.
const auto kTransient = reinterpret_cast<void (*)(void*)>(-1);

// Key of the calling thread in mConnections and mFailures. The system may give the same id to a
// new thread once the old one has ended, so a thread should call CloseThreadConnection before it
// exits.
uint64_t ThisThread()
{
    return static_cast<uint64_t>(pthread_self());
}

// The signature is deduced from the std::function member, so the cast follows that member's
// declaration and nothing checks it against the library. A missing symbol leaves the holder empty.
template <class R, class... A>
bool BindSymbol(DynamicLibrary& library, std::function<R(A...)>& holder, const char* name)
{
    void* address = library.GetSymbol(name, false);
    if (address == nullptr)
        return false;
    holder = reinterpret_cast<R (*)(A...)>(address);
    return true;
}

// Numbers are unique within the process and start at 1. Reopen draws a new one too, so a serial
// stands for one opening of a file rather than for one Database object.
uint64_t NextDatabaseSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// Row callback of GetChangeStamp. A row of another shape or with a null leaves the stamp as it
// was, and returning 0 lets the query go on.
int ReadVersions(void* stamp, int count, char** values, char**)
{
    auto* out = static_cast<Database::ChangeStamp*>(stamp);
    if (count == 2 && values[0] != nullptr && values[1] != nullptr)
    {
        out->dataVersion = std::strtoll(values[0], nullptr, 10);
        out->schemaVersion = std::strtoll(values[1], nullptr, 10);
    }
    return 0;
}

// Parses the digits at the start and ignores the rest: "12abc" gives 12, and empty text gives 0.
int LeadingInteger(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}
} // namespace

DatabaseError::DatabaseError(const std::string& message, int errorCode) : std::runtime_error(message), code(errorCode) {}
DatabaseError::~DatabaseError() = default;

// Doubles single quotes for text placed inside a quoted SQL literal: it's becomes it''s. The
// surrounding quotes are left to the caller.
std::string EscapeSqlQuotes(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + 2);
    for (const char c : text)
    {
        escaped.push_back(c);
        if (c == '\'')
            escaped.push_back('\'');
    }
    return escaped;
}

// A missing library, or one without a required function, is logged and leaves mLoaded false;
// execute then returns kNotLoaded. A database file that can't be opened is different: openDatabase
// lets the DatabaseError out of the constructor.
Database::Database(const std::string& path, int busyTimeoutMs)
    : mPath(path), mSerial(NextDatabaseSerial()), mBusyTimeoutMs(busyTimeoutMs)
{
    const std::string sqlite_lib_path = Resources::GetLibraryFilePath("libsqlite");
    boost::system::error_code error;
    if (!boost::filesystem::exists(sqlite_lib_path, error) || error)
    {
        CLOG_ERROR(kCategory, "Failed to find sqlite dynamic library ", sqlite_lib_path);
        return;
    }
    const bool loadLibrarySuccess = mSharedSQLite.Open(sqlite_lib_path.c_str(), false);
    CLOG_CHECK(loadLibrarySuccess, kCategory, "Failed to load sqlite dynamic library from ", sqlite_lib_path);
    if (!loadLibrarySuccess)
        return;

    // The &= form does not short-circuit, so the remaining symbols are still looked up after one
    // is missing.
    bool all = true;
    all &= BindSymbol(mSharedSQLite, sqlite3_close, "sqlite3_close");
    all &= BindSymbol(mSharedSQLite, sqlite3_open, "sqlite3_open");
    all &= BindSymbol(mSharedSQLite, sqlite3_busy_handler, "sqlite3_busy_handler");
    all &= BindSymbol(mSharedSQLite, sqlite3_exec, "sqlite3_exec");
    BindSymbol(mSharedSQLite, sqlite3_exec_blob, "sqlite3_exec_blob");   // optional
    all &= BindSymbol(mSharedSQLite, sqlite3_free, "sqlite3_free");
    all &= BindSymbol(mSharedSQLite, sqlite3_wal_checkpoint_v2, "sqlite3_wal_checkpoint_v2");
    all &= BindSymbol(mSharedSQLite, sqlite3_errmsg, "sqlite3_errmsg");
    all &= BindSymbol(mSharedSQLite, sqlite3_prepare, "sqlite3_prepare");
    all &= BindSymbol(mSharedSQLite, sqlite3_prepare_v2, "sqlite3_prepare_v2");
    all &= BindSymbol(mSharedSQLite, sqlite3_bind_blob, "sqlite3_bind_blob");
    all &= BindSymbol(mSharedSQLite, sqlite3_step, "sqlite3_step");
    all &= BindSymbol(mSharedSQLite, sqlite3_finalize, "sqlite3_finalize");
    all &= BindSymbol(mSharedSQLite, sqlite3_reset, "sqlite3_reset");
    all &= BindSymbol(mSharedSQLite, sqlite3_clear_bindings, "sqlite3_clear_bindings");
    all &= BindSymbol(mSharedSQLite, sqlite3_column_bytes, "sqlite3_column_bytes");
    all &= BindSymbol(mSharedSQLite, sqlite3_column_blob, "sqlite3_column_blob");
    all &= BindSymbol(mSharedSQLite, sqlite3_bind_text, "sqlite3_bind_text");
    all &= BindSymbol(mSharedSQLite, sqlite3_bind_int64, "sqlite3_bind_int64");
    all &= BindSymbol(mSharedSQLite, sqlite3_bind_null, "sqlite3_bind_null");
    all &= BindSymbol(mSharedSQLite, sqlite3_bind_parameter_count, "sqlite3_bind_parameter_count");
    all &= BindSymbol(mSharedSQLite, sqlite3_column_count, "sqlite3_column_count");
    all &= BindSymbol(mSharedSQLite, sqlite3_column_text, "sqlite3_column_text");
    all &= BindSymbol(mSharedSQLite, sqlite3_column_name, "sqlite3_column_name");
    all &= BindSymbol(mSharedSQLite, sqlite3_total_changes, "sqlite3_total_changes");
    all &= BindSymbol(mSharedSQLite, sqlite3_commit_hook, "sqlite3_commit_hook");
    all &= BindSymbol(mSharedSQLite, sqlite3_get_autocommit, "sqlite3_get_autocommit");
    if (!all)
    {
        CLOG_ERROR(kCategory, "Failed to load sqlite functions");
        return;
    }
    // Set before openDatabase, because that method, OpenConnection's handler setup and execute all
    // test it.
    mLoaded = true;
    openDatabase(path, busyTimeoutMs);
}

Database::~Database()
{
    if (!mLoaded)
        return;
    // Statements go before their connection, since sqlite3_close refuses to close one that still
    // has compiled statements.
    FinalizeAll(mMainStatements);
    sqlite3_close(mMainConnection);
    for (auto& entry : mConnections)
        CloseConnection(*entry.second);
}

// Finalises statements whether or not they are marked in use, so the caller must make sure that
// none of this cache is still running.
void Database::FinalizeAll(StatementCache& cache)
{
    std::lock_guard<std::mutex> lock(mStatementLock);
    for (auto& entry : cache.statements)
        sqlite3_finalize(entry.second.statement);
    cache.statements.clear();
}

// The guard ends first, while the handle is still open, because its hook has to be taken off that
// handle. Clearing the handle afterwards makes CurrentThreadConnection treat the entry as having
// no connection.
void Database::CloseConnection(ThreadConnection& connection)
{
    EndCommitGuard(connection);
    // A connection with statements left unfinalised would never close.
    FinalizeAll(connection.cache);
    if (connection.handle != nullptr)
        sqlite3_close(connection.handle);
    connection.handle = nullptr;
}

// Busy handler: 0 gives up, 1 asks the library to try the lock again. The count of earlier tries
// stands in for elapsed milliseconds, so a timeout of 200 allows 200 sleeps of at least 1 ms each,
// and the real wait can be longer.
int Database::RetryEveryMillisecond(void* timeoutMs, int retries)
{
    // The library's own busy wait sleeps longer and longer; a writer that only commits for a
    // moment would then keep the lock for a waiter's whole back-off.
    if (retries >= static_cast<const std::atomic<int>*>(timeoutMs)->load(std::memory_order_relaxed))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void Database::openDatabase(const std::string& path, int busyTimeoutMs)
{
    if (!mLoaded)
        return;
    CLOG_NOTICE(kCategory, "openDatabase");
    OpenConnection(path, mMainConnection, busyTimeoutMs);
    try
    {
        std::string mode;
        // The current mode is read first so that a file already in write-ahead mode is not asked
        // to switch. Outcomes of these settings are not reported; the connection stays usable with
        // the defaults.
        const int result = execute("PRAGMA journal_mode", &Database::KeepSingleColumn, &mode);
        if (result == 0 && mode != "wal" && mode != "WAL")
            execute("PRAGMA journal_mode=WAL");
        // A negative size is counted in KiB rather than pages, so this allows about 20 MB whatever
        // the page size.
        execute("PRAGMA cache_size=-20000");
    }
    catch (const DatabaseError&)
    {
    }
    NoteOpenedFile();
}

// Remembers which file lies behind mPath by device and inode. Both are 0 if it can't be examined,
// and IsFileReplacedElsewhere takes inode 0 as nothing to compare with.
void Database::NoteOpenedFile()
{
    struct stat file{};
    const bool exists = ::stat(mPath.c_str(), &file) == 0;
    std::lock_guard<std::mutex> lock(mOpenedFileLock);
    mOpenedDevice = exists ? static_cast<uint64_t>(file.st_dev) : 0;
    mOpenedInode = exists ? static_cast<uint64_t>(file.st_ino) : 0;
}

// Tells whether the path now leads to another file than the one opened. Renaming a new file over
// the path changes the inode and gives true; writing into the same file keeps it and gives false.
// A path that can't be examined, such as a deleted file, also gives false.
bool Database::IsFileReplacedElsewhere()
{
    struct stat file{};
    if (::stat(mPath.c_str(), &file) != 0)
        return false;
    std::lock_guard<std::mutex> lock(mOpenedFileLock);
    return mOpenedInode != 0 && (static_cast<uint64_t>(file.st_dev) != mOpenedDevice || static_cast<uint64_t>(file.st_ino) != mOpenedInode);
}

// Either returns with a usable handle or throws DatabaseError with the handle set to null. The
// message is copied into text before the close, because it belongs to the handle.
void Database::OpenConnection(const std::string& path, sqlite3*& handle, int busyTimeoutMs)
{
    const int result = sqlite3_open(path.c_str(), &handle);
    if (result != 0)
    {
        const char* message = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
        std::string text = "Failed to open/create database : " + path + " : " + (message ? message : "");
        sqlite3_close(handle);   // a failed open still allocates a handle
        handle = nullptr;
        throw DatabaseError(text, result);
    }
    if (mLoaded)
    {
        mBusyTimeoutMs.store(busyTimeoutMs, std::memory_order_relaxed);
        // The handler gets the address of mBusyTimeoutMs, not its value: connections of this
        // object share one timeout, a later change reaches the ones already open, and the field
        // must outlive them.
        sqlite3_busy_handler(handle, &Database::RetryEveryMillisecond, &mBusyTimeoutMs);
        // With the write-ahead log a crash keeps the file consistent; only the last commits
        // before a power loss may be missing, which a rescan restores.
        sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
}

// Gives null for a thread without an entry and for an entry whose open failed. The pointer stays
// good after the lock is released, because the entry is held by unique_ptr and
// CloseThreadConnection removes just the calling thread's own.
Database::ThreadConnection* Database::CurrentThreadConnection()
{
    std::lock_guard<std::mutex> lock(mConnectionLock);
    const auto found = mConnections.find(ThisThread());
    return found != mConnections.end() && found->second->handle != nullptr ? found->second.get() : nullptr;
}

// Threads without their own connection share the main one. Null is possible after Reopen could not
// open the file, so callers have to test for it.
sqlite3* Database::CurrentConnection()
{
    ThreadConnection* own = CurrentThreadConnection();
    return own != nullptr ? own->handle : mMainConnection;
}

// Finds the cache belonging to a connection. A connection that is neither the main one nor the
// calling thread's has none, and AcquireStatement then compiles a statement for that single run.
Database::StatementCache* Database::CacheOf(sqlite3* connection)
{
    if (connection == mMainConnection)
        return &mMainStatements;
    ThreadConnection* own = CurrentThreadConnection();
    return own != nullptr && own->handle == connection ? &own->cache : nullptr;
}

// Hands out a compiled statement for exclusive use until ReleaseStatement. The cached flag must be
// passed on to that call, since it decides between putting the statement back and finalising it.
// On null, result holds a nonzero code.
sqlite3_stmt* Database::AcquireStatement(sqlite3* connection, const std::string& sql, bool& cached, int& result)
{
    cached = false;
    result = 0;
    StatementCache* cache = CacheOf(connection);
    bool keep = false;
    if (cache != nullptr)
    {
        std::lock_guard<std::mutex> lock(mStatementLock);
        const auto found = cache->statements.find(sql);
        if (found != cache->statements.end())
        {
            // A row callback, or another thread on the shared connection, may run the same text
            // while it runs: that run compiles its own.
            if (!found->second.inUse)
            {
                found->second.inUse = true;
                found->second.lastUse = ++cache->uses;
                cached = true;
                return found->second.statement;
            }
        }
        else
        {
            if (cache->statements.size() >= kCachedStatementsPerConnection)
            {
                // Texts made for one call (lists of placeholders) make way for the ones in use.
                auto oldest = cache->statements.end();
                // Picks the idle entry with the lowest lastUse: with idle entries at 4, 9 and 2,
                // the one at 2 goes. Entries in use are skipped, so if all are busy nothing is
                // dropped and the new statement stays uncached.
                for (auto it = cache->statements.begin(); it != cache->statements.end(); ++it)
                    if (!it->second.inUse && (oldest == cache->statements.end() || it->second.lastUse < oldest->second.lastUse))
                        oldest = it;
                if (oldest != cache->statements.end())
                {
                    sqlite3_finalize(oldest->second.statement);
                    cache->statements.erase(oldest);
                }
            }
            keep = cache->statements.size() < kCachedStatementsPerConnection;
        }
    }
    sqlite3_stmt* statement = nullptr;
    // Compiled without holding mStatementLock, so a slow compile does not stop other threads from
    // taking statements. The cache may change meanwhile, hence the second look below. The null
    // tail argument means that just the first statement in the text is compiled.
    result = sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result != 0 || statement == nullptr)
    {
        if (statement != nullptr)
            sqlite3_finalize(statement);
        // Empty text or a lone comment compiles without error to no statement. Turning that 0 into
        // 1 keeps callers from taking a null statement for success.
        if (result == 0)
            result = 1;
        return nullptr;
    }
    if (keep)
    {
        std::lock_guard<std::mutex> lock(mStatementLock);
        // Another thread may have kept the same text meanwhile: this one then stays its own.
        if (cache->statements.size() < kCachedStatementsPerConnection &&
            cache->statements.emplace(sql, CachedStatement{statement, true, ++cache->uses}).second)
            cached = true;
    }
    return statement;
}

// Counterpart of AcquireStatement, called once for each statement obtained there.
void Database::ReleaseStatement(sqlite3* connection, const std::string& sql, sqlite3_stmt* statement, bool cached)
{
    if (!cached)
    {
        sqlite3_finalize(statement);
        return;
    }
    // Reset and cleared while still marked in use: once inUse is false another thread may take the
    // statement. The reset also ends its read or write on the connection, and clearing drops the
    // bound text.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    StatementCache* cache = CacheOf(connection);
    std::lock_guard<std::mutex> lock(mStatementLock);
    if (cache != nullptr)
        if (const auto found = cache->statements.find(sql); found != cache->statements.end() && found->second.statement == statement)
            found->second.inUse = false;
}

// Binds values in order and stops at the first failure. SQL parameters count from 1, so params[0]
// goes to index 1. A value that is neither an integer nor a string is bound as null.
int Database::Bind(sqlite3_stmt* statement, const SqlParams& params)
{
    int result = 0;
    for (size_t i = 0; i < params.size() && result == 0; ++i)
    {
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = params[i];
        if (const auto* number = std::get_if<int64_t>(&value))
            result = sqlite3_bind_int64(statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&value))
            result = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), kTransient);
        else
            result = sqlite3_bind_null(statement, index);
    }
    return result;
}

// Runs one parameterised statement to its end, handing rows to the callback in the form
// sqlite3_exec uses, so one callback serves both paths. Unlike sqlite3_exec it does not run
// further statements after a semicolon.
int Database::RunPrepared(sqlite3* connection, const std::string& sql, const SqlParams& params,
                          RowCallback callback, void* userData, std::string& error)
{
    bool cached = false;
    int result = 0;
    sqlite3_stmt* statement = AcquireStatement(connection, sql, cached, result);
    if (statement == nullptr)
    {
        if (const char* message = sqlite3_errmsg(connection))
            error = message;
        return result;
    }
    // Unbound parameters would count as null and quietly change the result. For a text with two
    // question marks and one value, 2 differs from 1 and the call ends with code 25 before any
    // step.
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size()))
    {
        ReleaseStatement(connection, sql, statement, cached);
        error = "parameter count does not match the statement";
        return 25;   // SQLITE_RANGE
    }
    result = Bind(statement, params);
    std::vector<char*> values;
    std::vector<char*> names;
    while (result == 0)
    {
        const int step = sqlite3_step(statement);
        if (step == kSqliteDone)
            break;
        if (step != kSqliteRow)
        {
            result = step;
            break;
        }
        if (callback == nullptr)
            continue;
        const int count = sqlite3_column_count(statement);
        values.assign(static_cast<size_t>(count), nullptr);
        names.assign(static_cast<size_t>(count), nullptr);
        for (int c = 0; c < count; ++c)
        {
            // The text belongs to the statement and lasts until the next step or reset, so a
            // callback must copy what it keeps. A null column arrives as a null pointer.
            values[static_cast<size_t>(c)] = reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(statement, c)));
            names[static_cast<size_t>(c)] = const_cast<char*>(sqlite3_column_name(statement, c));
        }
        int stop = 0;
        try
        {
            stop = callback(userData, count, values.data(), names.data());
        }
        catch (...)
        {
            // An unfinalised statement would keep the connection from ever closing.
            ReleaseStatement(connection, sql, statement, cached);
            throw;
        }
        if (stop != 0)
        {
            result = 4;   // SQLITE_ABORT, as the plain execute reports a stopped callback
            break;
        }
    }
    // The message is fetched before the release, because resetting or finalising can change the
    // connection's last error.
    if (result != 0)
        if (const char* message = sqlite3_errmsg(connection))
            error = message;
    ReleaseStatement(connection, sql, statement, cached);
    return result;
}

// Null params selects sqlite3_exec, which accepts several statements in one text. An empty but
// non-null list still takes the prepared path, as GetChangeStamp does.
int Database::RunOnce(sqlite3* connection, const std::string& sql, const SqlParams* params,
                      RowCallback callback, void* userData, std::string& error)
{
    error.clear();
    if (params != nullptr)
        return RunPrepared(connection, sql, *params, callback, userData, error);
    char* message = nullptr;
    const int result = sqlite3_exec(connection, sql.c_str(), callback, userData, &message);
    if (message != nullptr)
    {
        error = message;
        // The message was allocated by the library and must go back to its own free function,
        // after it has been copied.
        sqlite3_free(message);
    }
    return result;
}

int Database::execute(const std::string& sql, RowCallback callback, void* userData)
{
    return Execute(sql, nullptr, callback, userData);
}

int Database::execute(const std::string& sql, const SqlParams& params, RowCallback callback, void* userData)
{
    return Execute(sql, &params, callback, userData);
}

// Common path of both execute overloads. It returns 0 or an error code and does not let a row
// callback's exception out, so callers have to look at the result. Without a library it returns
// before anything is tallied.
int Database::Execute(const std::string& sql, const SqlParams* params, RowCallback callback, void* userData,
                      int busyRetries)
{
    if (!mLoaded)
        return kNotLoaded;
    CLOG_NOTICE(kCategory, "[execute] ", sql);
    const RunningStatement running(*this);
    int result = 1;
    std::string error;
    int runs = 0;
    sqlite3* connection = CurrentConnection();
    const bool shared = connection == mMainConnection;
    // CommitAndBegin watches this count to let work on the shared connection through between two
    // batches.
    if (shared)
        mSharedStatementsRunning.fetch_add(1);
    try
    {
        // A replaced file that could not be opened again leaves no connection.
        result = connection == nullptr ? kNotLoaded : RunOnce(connection, sql, params, callback, userData, error);
        runs = 1;
        // Comes on top of the busy handler's own wait. With busyRetries at 2 a statement runs up
        // to 3 times, 50 ms apart. A repeat starts from the beginning, so a callback may receive
        // rows it has already had.
        while (result == kBusy && runs <= busyRetries)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            result = RunOnce(connection, sql, params, callback, userData, error);
            ++runs;
        }
    }
    catch (...)
    {
        CLOG_NOTICE(kCategory, "[execute] PREVIOUS CMD THROW");
        // runs is still 0 when the first run threw, which gives the general error 1; a throw
        // during a repeat reports the busy state that led to it.
        result = runs == 0 ? 1 : kBusy;
    }
    if (shared)
        mSharedStatementsRunning.fetch_sub(1);
    if (result == 0)
        return 0;
    {
        std::lock_guard<std::mutex> lock(mFailureLock);
        Failures& failures = mFailures[ThisThread()];
        ++failures.count;
        failures.lastCode = result;
        if (IsLockCode(result))
            ++failures.locked;
    }
    // Remembered for the whole object, whichever thread met the damage, until Reopen puts another
    // file in place.
    if (IsDamageCode(result))
        mDamageSeen.store(true);
    CLOG_ERROR(kCategory, "[execute] query failed with error code ", result, " (",
               error.empty() ? std::string("Unknown sqlite error") : error, "): ", sql);
    return result;
}

// Marks a statement as running and waits while the file is being replaced. It is a count and not a
// flag, so holders may nest: GetChangeStamp holds one while its execute takes another. Reopen sees
// the outer one, withdraws, and the inner one goes on.
Database::RunningStatement::RunningStatement(Database& database) : mDatabase(database)
{
    // Counted first, then the replacement looked at: a replacement either sees this statement or
    // is seen by it.
    for (mDatabase.mStatementsRunning.fetch_add(1); mDatabase.mReplacing.load(); mDatabase.mStatementsRunning.fetch_add(1))
    {
        mDatabase.mStatementsRunning.fetch_sub(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Database::RunningStatement::~RunningStatement()
{
    mDatabase.mStatementsRunning.fetch_sub(1);
}

bool Database::ReplaceFile(const std::function<void(const std::string& path)>& replaceFile)
{
    return Reopen(replaceFile, {});
}

// The file is left to the caller: the callback does nothing, and the connection is closed and
// opened again at newPath. An empty newPath reopens the present file.
bool Database::MoveToFile(const std::string& newPath)
{
    return Reopen([](const std::string&) {}, newPath);
}

// Closes the main connection, lets replaceFile act on the old path and opens the result. It does
// not wait: an open thread connection, a recorded transaction or a running statement makes it
// return false with nothing changed. True means that the exchange ran; if the new file can't be
// opened, that is logged and mMainConnection stays null.
bool Database::Reopen(const std::function<void(const std::string& path)>& replaceFile, const std::string& newPath)
{
    if (!mLoaded)
        return false;
    std::lock_guard<std::mutex> connections(mConnectionLock);
    std::lock_guard<std::mutex> transactions(mTransactionLock);
    if (!mConnections.empty() || !mTransactions.empty())
        return false;
    // Raised before the count is read, matching RunningStatement, which counts first and reads
    // this flag second. In the opposite order a statement could start between the check and the
    // close.
    mReplacing.store(true);
    if (mStatementsRunning.load() != 0)
    {
        mReplacing.store(false);
        return false;
    }
    FinalizeAll(mMainStatements);
    sqlite3_close(mMainConnection);
    mMainConnection = nullptr;
    replaceFile(mPath);
    if (!newPath.empty())
        mPath = newPath;
    // Stamps from before must not equal later ones. The change counter restarts at 0 with a new
    // connection, which may even get the old address, so the serial is what tells the two apart.
    mSerial.store(NextDatabaseSerial());
    mDamageSeen.store(false);
    try
    {
        OpenConnection(mPath, mMainConnection, mBusyTimeoutMs.load(std::memory_order_relaxed));
        sqlite3_exec(mMainConnection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(mMainConnection, "PRAGMA cache_size=-20000", nullptr, nullptr, nullptr);
    }
    catch (const DatabaseError& error)
    {
        CLOG_ERROR(kCategory, error.what());
    }
    NoteOpenedFile();
    mReplacing.store(false);
    return true;
}

// Returns a copy of the calling thread's tally. Execute adds to it and a success does not reset
// it, so comparing two copies shows whether statements in between failed.
Database::Failures Database::GetThreadFailures()
{
    std::lock_guard<std::mutex> lock(mFailureLock);
    const auto found = mFailures.find(ThisThread());
    return found != mFailures.end() ? found->second : Failures{};
}

// Extended codes keep the primary code in the low byte: 267 is 256 + 11, and masking gives 11,
// which is kCorrupt.
bool Database::IsDamageCode(int code)
{
    const int primary = code & 0xff;
    return primary == kCorrupt || primary == kNotADatabase;
}

bool Database::IsLockCode(int code)
{
    const int primary = code & 0xff;
    return primary == kBusy || primary == kLocked;
}

// Makes commits on the calling thread's own connection depend on a query: they pass while it
// yields a row. The thread must have called OpenThreadConnection. An earlier guard is dropped
// first, so after a false return no guard is in place.
bool Database::GuardThreadCommits(const std::string& query, const SqlParams& params)
{
    ThreadConnection* own = CurrentThreadConnection();
    if (own == nullptr)
        return false;
    EndCommitGuard(*own);
    auto guard = std::make_unique<CommitGuard>();
    guard->database = this;
    try
    {
        // A separate reader sees what is already committed, not the pending changes of the
        // transaction being judged.
        OpenConnection(mPath, guard->reader, mBusyTimeoutMs.load(std::memory_order_relaxed));
    }
    catch (const DatabaseError& error)
    {
        CLOG_ERROR(kCategory, "No commit guard: ", error.what());
        return false;
    }
    // Compiled and bound once: the commit asks it without taking any of this object's locks.
    if (sqlite3_prepare_v2(guard->reader, query.c_str(), static_cast<int>(query.size()), &guard->statement, nullptr) != 0 ||
        guard->statement == nullptr || sqlite3_bind_parameter_count(guard->statement) != static_cast<int>(params.size()) ||
        Bind(guard->statement, params) != 0)
    {
        CLOG_ERROR(kCategory, "No commit guard: ", sqlite3_errmsg(guard->reader), ": ", query);
        sqlite3_finalize(guard->statement);
        sqlite3_close(guard->reader);
        return false;
    }
    // The hook keeps a raw pointer to the guard. Moving the unique_ptr leaves the object where it
    // is, so the pointer holds until EndCommitGuard removes the hook.
    sqlite3_commit_hook(own->handle, &Database::AskCommitGuard, guard.get());
    own->guard = std::move(guard);
    return true;
}

// Called by the library during a commit; returning 1 turns that commit into a rollback.
int Database::AskCommitGuard(void* data)
{
    // The committing connection may run nothing here: the guard reads on its own.
    auto* guard = static_cast<CommitGuard*>(data);
    const bool holds = guard->database->sqlite3_step(guard->statement) == kSqliteRow;
    // Without the reset the next commit would step on through the old result instead of asking
    // again, and the reader would keep its old view of the file.
    guard->database->sqlite3_reset(guard->statement);
    // Stays true once set, so a later commit that passes does not hide an earlier refusal.
    guard->refused = guard->refused || !holds;
    return holds ? 0 : 1;
}

// Safe order matters here: the hook goes first because it points at the guard, then the statement,
// then the reader it was compiled on, and the memory last.
void Database::EndCommitGuard(ThreadConnection& connection)
{
    if (connection.guard == nullptr)
        return;
    if (connection.handle != nullptr)
        sqlite3_commit_hook(connection.handle, nullptr, nullptr);
    sqlite3_finalize(connection.guard->statement);
    sqlite3_close(connection.guard->reader);
    connection.guard.reset();
}

// Removes the calling thread's guard and tells whether it refused a commit while it was in place.
// Without a guard the answer is false.
bool Database::EndThreadCommitGuard()
{
    ThreadConnection* own = CurrentThreadConnection();
    if (own == nullptr || own->guard == nullptr)
        return false;
    const bool refused = own->guard->refused;
    EndCommitGuard(*own);
    return refused;
}

bool Database::IsThreadCommitRefused()
{
    ThreadConnection* own = CurrentThreadConnection();
    return own != nullptr && own->guard != nullptr && own->guard->refused;
}

// On success returns SQLite's own verdict, "ok" or the first problem found, so code 0 by itself
// does not mean that the file is sound. If the check could not run, the text describes the error
// instead.
std::string Database::QuickCheck(int& code)
{
    std::string first;
    code = execute("PRAGMA quick_check(1)", &Database::KeepSingleColumn, &first);
    if (code != 0)
        return "error " + std::to_string(code) + (mLoaded ? std::string(": ") + sqlite3_errmsg(CurrentConnection()) : "");
    return first;
}

// Row callback for queries with one value. Later rows overwrite earlier ones, a null becomes empty
// text, and rows with more columns are ignored.
int Database::KeepSingleColumn(void* text, int count, char** values, char**)
{
    if (count == 1 && text != nullptr)
        *static_cast<std::string*>(text) = values[0] != nullptr ? values[0] : "";
    return 0;
}

// Row callback that appends the first column of each row and leaves out nulls.
int Database::CollectFirstColumn(void* list, int count, char** values, char**)
{
    if (count >= 1 && list != nullptr && values[0] != nullptr)
        static_cast<std::vector<std::string>*>(list)->emplace_back(values[0]);
    return 0;
}

// Drops the file's own indexes and tables in one transaction and then shrinks the file. The return
// value reflects the commit alone.
bool Database::EmptyDatabase()
{
    if (!mLoaded)
        return false;
    CLOG_NOTICE(kCategory, "EmptyDatabase");
    ScopedTransaction transaction(*this);
    struct Kind
    {
        const char* query;
        const char* drop;
    };
    // Indexes come first: dropping a table takes its indexes along, and dropping them by name
    // afterwards would fail. Names starting with sqlite_ are internal objects that can't be
    // dropped.
    static const Kind kKinds[] = {
        {"SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY rootpage DESC", "DROP INDEX "},
        {"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rootpage DESC", "DROP TABLE "},
    };
    for (const Kind& kind : kKinds)
    {
        // Names are gathered before anything is dropped, because a table can't be dropped while a
        // query on the same connection is still reading.
        std::vector<std::string> names;
        execute(kind.query, &Database::CollectFirstColumn, &names);
        for (const std::string& name : names)
        {
            CLOG_DEBUG(kCategory, kind.drop, name);
            // Names come from the file itself: quoted as identifiers so that none is read as SQL.
            std::string quoted = "\"";
            for (const char c : name)
            {
                quoted.push_back(c);
                if (c == '"')
                    quoted.push_back('"');
            }
            // A table named a"b is dropped as "a""b".
            execute(kind.drop + quoted + "\"");
        }
    }
    bool result = transaction.Commit();
    if (!result)
        CLOG_WARNING(kCategory, "Database was not cleaned correctly.");
    // VACUUM can't run inside a transaction, so it has to follow the commit.
    execute("VACUUM");
    return result;
}

bool Database::ChangeStamp::operator==(const ChangeStamp& other) const
{
    // An unread stamp equals no stamp, not even itself.
    return IsRead() && database == other.database && connection == other.connection &&
           changes == other.changes && dataVersion == other.dataVersion && schemaVersion == other.schemaVersion;
}

// Takes a snapshot to compare with a later one; equal stamps mean that no change was noticed in
// between. The connection is part of it because its counters mean nothing when compared with those
// of another connection.
Database::ChangeStamp Database::GetChangeStamp()
{
    ChangeStamp stamp;
    if (!mLoaded)
        return stamp;
    const RunningStatement running(*this);
    sqlite3* connection = CurrentConnection();
    if (connection == nullptr)
        return stamp;
    stamp.database = mSerial;
    stamp.connection = reinterpret_cast<uintptr_t>(connection);
    // Covers rows written through this connection, which data_version leaves out. The schema
    // version read below adds changes to tables and indexes.
    stamp.changes = sqlite3_total_changes(connection);
    // data_version moves with every other connection's commit, not with this one's writes.
    if (execute("SELECT * FROM pragma_data_version(), pragma_schema_version()", SqlParams{}, &ReadVersions, &stamp) != 0)
        stamp.dataVersion = -1;
    return stamp;
}

// A failed query leaves the text empty and so gives 0, the same answer as for a file whose version
// was never set.
int Database::GetUserVersion()
{
    std::string text;
    execute("PRAGMA user_version", &Database::KeepSingleColumn, &text);
    return LeadingInteger(text);
}

void Database::SetUserVersion(int version)
{
    execute("PRAGMA user_version = " + std::to_string(version));
}

// Passes mode on to the library unchanged and drops the result. The null name stands for all
// databases attached to the connection.
void Database::Checkpoint(uint8_t mode)
{
    if (!mLoaded)
        return;
    const RunningStatement running(*this);
    if (sqlite3* connection = CurrentConnection())
        sqlite3_wal_checkpoint_v2(connection, nullptr, mode, nullptr, nullptr);
}

// One transaction at a time is recorded for a connection; a second request gets false instead of
// nesting. Threads that share the main connection therefore exclude one another here, while
// threads with their own can each have one.
bool Database::BeginTransaction(bool immediate)
{
    sqlite3* connection = CurrentConnection();
    std::lock_guard<std::mutex> lock(mTransactionLock);
    if (mTransactions.count(connection) != 0)
    {
        CLOG_ERROR(kCategory, "ScopedTransaction: could not begin a transaction on this connection.");
        return false;
    }
    // Taking the write lock is the busy handler's wait alone: it waited the whole busy timeout
    // when it gives up.
    if ((immediate ? Execute("BEGIN IMMEDIATE", nullptr, nullptr, nullptr, 0) : execute("BEGIN")) != 0)
        return false;
    mTransactions[connection] = true;
    return true;
}

// The record is erased even if COMMIT fails. RollbackTransaction can still undo the work, as it
// asks the library about an open transaction and does not consult the record.
bool Database::CommitTransaction()
{
    std::lock_guard<std::mutex> lock(mTransactionLock);
    const int result = execute("COMMIT");
    mTransactions.erase(CurrentConnection());
    return result == 0;
}

void Database::RollbackTransaction()
{
    std::lock_guard<std::mutex> lock(mTransactionLock);
    // A refused commit (a guard's) has rolled back already.
    if (sqlite3* connection = CurrentConnection(); connection != nullptr && sqlite3_get_autocommit(connection) == 0)
        execute("ROLLBACK");
    mTransactions.erase(CurrentConnection());
}

bool Database::IsTransactionOpen()
{
    sqlite3* connection = CurrentConnection();
    std::lock_guard<std::mutex> lock(mTransactionLock);
    return mTransactions.count(connection) != 0;
}

// Ends one batch and starts the next. The record in mTransactions stays throughout, so to other
// callers the transaction remains open during the pause.
void Database::CommitAndBegin()
{
    std::lock_guard<std::mutex> lock(mTransactionLock);
    execute("COMMIT");
    // On the shared connection there is no point in waiting, since other statements there don't
    // compete with this batch for the file lock.
    if (CurrentThreadConnection() != nullptr)
    {
        // Statements of the shared connection that began before this commit are retrying for the
        // lock every millisecond: let them through before this batch's next write takes it again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kYieldAfterCommitMs);
        while (mSharedStatementsRunning.load() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    execute("BEGIN");
}

// Gives the calling thread its own connection; calling it again while that is open changes
// nothing. If the open throws, an entry without a handle remains: the thread uses the main
// connection until a later call succeeds or CloseThreadConnection removes the entry.
void Database::OpenThreadConnection(bool waitForLocks)
{
    // Without a library there is nothing to open: the thread goes on with the main (absent)
    // connection and every statement reports that the library is not loaded.
    if (!sqlite3_open)
        return;
    std::lock_guard<std::mutex> lock(mConnectionLock);
    std::unique_ptr<ThreadConnection>& connection = mConnections[ThisThread()];
    if (connection == nullptr)
        connection = std::make_unique<ThreadConnection>();
    if (connection->handle == nullptr)
    {
        OpenConnection(mPath, connection->handle, mBusyTimeoutMs.load(std::memory_order_relaxed));
        // Without a handler a locked file is reported as kBusy at once; the repeats in Execute
        // still apply.
        if (!waitForLocks)
            sqlite3_busy_handler(connection->handle, nullptr, nullptr);
    }
}

// Must run on the thread that opened the connection, as the entry is found by thread id. The entry
// has to go too, because Reopen refuses while mConnections holds any.
void Database::CloseThreadConnection()
{
    std::lock_guard<std::mutex> lock(mConnectionLock);
    const auto found = mConnections.find(ThisThread());
    if (found == mConnections.end())
        return;
    if (sqlite3_close)
        CloseConnection(*found->second);
    mConnections.erase(found);
}

// If no transaction could be started, for instance because one is already recorded on this
// connection, the object stays passive: it neither commits nor rolls back what someone else began.
ScopedTransaction::ScopedTransaction(Database& database, bool immediate) : mDatabase(database)
{
    mStarted = mDatabase.BeginTransaction(immediate);
}

// Undoes the work on early returns, exceptions and failed commits. Nothing may escape, since an
// exception leaving a destructor ends the program.
ScopedTransaction::~ScopedTransaction()
{
    if (mStarted && !mCommitted)
    {
        try
        {
            mDatabase.RollbackTransaction();
        }
        catch (...)
        {
        }
    }
}

// Returns false if the transaction never started or COMMIT failed; in the second case mCommitted
// stays false and the destructor rolls back.
bool ScopedTransaction::Commit()
{
    if (mStarted)
        mCommitted = mDatabase.CommitTransaction();
    return mCommitted;
}

} // namespace Corvane::JuceCorvaneLib
