#pragma once

// The preset database connection. SQLite is bound at run time by symbol name; the owner builds
// one Database, after which any thread may call it. A thread that registered a connection of its
// own (OpenThreadConnection) runs on it, every other thread shares the main connection, which is
// why the library must run in its serialized threading mode.
//
// Values from outside never become SQL text: they travel as bound parameters of the
// parameterised execute. The plain execute is for fixed statement texts only.
//
// Every connection keeps its compiled parameterised statements (a few dozen, by text): an
// indexing runs the same handful of statements for every preset file. A connection waiting
// for another's write lock retries every millisecond up to its busy timeout, and a worker that
// commits a batch lets the statements already waiting on the shared connection through before
// it writes again, so the message thread never waits for a whole indexing.
//
// A statement that meets a damaged file marks the database (IsDamageSeen); its owner replaces
// the file at a quiet moment (ReplaceFile). Each thread's failed statements are counted, so that
// a writer knows whether all of its writes reached the file.
//
// A worker's connection may take a commit guard: its commits then go through only while a
// condition, read on a connection of the guard's own, holds (a writer that must stop once another
// took its place: no write of its lands after that).

#include "basictools/DynamicLibrary.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Corvane::JuceCorvaneLib
{

class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string& message, int code);
    ~DatabaseError() override;
    int code = 0;
};

// One bound value: integer, text or SQL NULL.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

class Database
{
public:
    using RowCallback = int (*)(void* userData, int columnCount, char** values, char** names);
    static constexpr int kNotLoaded = 0xDEAD;   // execute's code when the library is not loaded
    static constexpr int kSqliteRow = 100;
    static constexpr int kSqliteDone = 101;

    // Any thread, once: binds the library and opens the main connection. Throws what the
    // library lookup throws and DatabaseError when the file cannot be opened.
    Database(const std::string& path, int busyTimeoutMs);
    ~Database();   // after every other thread has stopped using it
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void OpenConnection(const std::string& path, sqlite3*& handle, int busyTimeoutMs);

    // Any thread. Fixed statement texts; never throws a statement failure (logged, code returned).
    int execute(const std::string& sql, RowCallback callback = nullptr, void* userData = nullptr);
    // Any thread. One statement whose "?" placeholders take the parameters in order; rows are
    // handed to the callback in the same form as the plain execute.
    int execute(const std::string& sql, const SqlParams& params, RowCallback callback = nullptr,
                void* userData = nullptr);

    bool EmptyDatabase();
    int GetUserVersion();
    void SetUserVersion(int version);
    void Checkpoint(uint8_t mode);

    // False (and no transaction) when the BEGIN failed. An immediate one takes the write lock at
    // once: a writer then waits once, for the busy timeout, instead of at each of its statements.
    bool BeginTransaction(bool immediate = false);
    bool CommitTransaction();
    void RollbackTransaction();
    // A transaction is open on the calling thread's connection (its writes are not yet seen by
    // the other connections).
    bool IsTransactionOpen();
    // Commits the calling thread's batch and begins the next; a worker lets statements waiting on
    // the shared connection run in between (at most kYieldAfterCommitMs).
    void CommitAndBegin();
    static constexpr int kYieldAfterCommitMs = 500;
    static constexpr size_t kCachedStatementsPerConnection = 64;
    static constexpr int kMaxBusyRetries = 3;

    // Worker threads: before the first statement and before the thread ends. A connection that
    // does not wait for locks answers SQLITE_BUSY at once while another holds the write lock.
    void OpenThreadConnection(bool waitForLocks = true);
    bool HasThreadConnection() { return CurrentThreadConnection() != nullptr; }
    void CloseThreadConnection();

    // Differs from an earlier stamp of the same thread whenever the database may have changed in
    // between: a row written on the thread's connection, a commit by any other connection (another
    // thread or process), a schema change, another Database or connection. A failed read gives a
    // stamp equal to none.
    struct ChangeStamp
    {
        uint64_t database = 0, connection = 0;
        int64_t changes = -1, dataVersion = -1, schemaVersion = -1;
        bool IsRead() const { return dataVersion >= 0; }
        bool operator==(const ChangeStamp& other) const;
        bool operator!=(const ChangeStamp& other) const { return !(*this == other); }
    };
    ChangeStamp GetChangeStamp();

    // Statements that failed on the calling thread, and the code of its last failure: a caller
    // compares the count before and after its writes to know whether they all reached the file.
    struct Failures
    {
        uint64_t count = 0;
        int lastCode = 0;
        uint64_t locked = 0;   // of them, those another connection's lock refused (busy or locked)
    };
    Failures GetThreadFailures();
    static bool IsLockCode(int code);

    // The calling thread's connection (one of its own, OpenThreadConnection) commits only while
    // `query` with its parameters answers a row: asked at each commit, on the guard's connection,
    // which then sees every other connection's commit (the committing one holds the write lock).
    // A refused commit rolls its transaction back and its statement fails. False, and no guard,
    // when the thread has no connection of its own or the guard's cannot be opened.
    bool GuardThreadCommits(const std::string& query, const SqlParams& params);
    // Ends the calling thread's guard (also closing its connection does); true when it refused a
    // commit.
    bool EndThreadCommitGuard();
    // The calling thread's guard refused a commit.
    bool IsThreadCommitRefused();
    // A statement of any thread met a damaged file (SQLITE_CORRUPT or SQLITE_NOTADB).
    bool IsDamageSeen() const { return mDamageSeen.load(); }
    static bool IsDamageCode(int code);
    // Closes the main connection, lets replaceFile put a new file in place (it is told the path)
    // and opens the main connection on what is there then. Only while no statement runs, no
    // transaction is open and no thread has a connection of its own (false then, nothing done);
    // statements of other threads wait for it meanwhile. The damage mark is cleared. Any thread.
    bool ReplaceFile(const std::function<void(const std::string& path)>& replaceFile);
    // As ReplaceFile, but the main connection opens the file at newPath, which becomes the
    // database's path (a temporary file instead of one that cannot be used).
    bool MoveToFile(const std::string& newPath);
    // Another connection (another instance's Database, another program) replaced the file since
    // the main connection opened it: the file at the path is another one now. Any thread.
    bool IsFileReplacedElsewhere();
    // "ok", or the library's first complaint, or "error <code>: <message>" when the check itself
    // failed (a damaged header fails it with SQLITE_NOTADB).
    std::string QuickCheck(int& code);

    bool IsLoaded() const { return mLoaded; }
    const std::string& GetPath() const { return mPath; }

    // Callback helpers: keep the text of a one-column row; append every first column.
    static int KeepSingleColumn(void* text, int count, char** values, char** names);
    static int CollectFirstColumn(void* list, int count, char** values, char** names);

private:
    struct CachedStatement
    {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
        uint64_t lastUse = 0;
    };
    struct StatementCache
    {
        std::unordered_map<std::string, CachedStatement> statements;
        uint64_t uses = 0;
    };
    // What a commit of a guarded connection asks first (GuardThreadCommits).
    struct CommitGuard
    {
        Database* database = nullptr;
        sqlite3* reader = nullptr;
        sqlite3_stmt* statement = nullptr;
        bool refused = false;
    };
    // A worker thread's connection with the statements it compiled.
    struct ThreadConnection
    {
        sqlite3* handle = nullptr;
        StatementCache cache;
        std::unique_ptr<CommitGuard> guard;
    };

    // While one lives on a thread, the file is not replaced (it waits for a replacement under way).
    class RunningStatement
    {
    public:
        explicit RunningStatement(Database& database);
        ~RunningStatement();
        RunningStatement(const RunningStatement&) = delete;
        RunningStatement& operator=(const RunningStatement&) = delete;

    private:
        Database& mDatabase;
    };

    void openDatabase(const std::string& path, int busyTimeoutMs);
    bool Reopen(const std::function<void(const std::string& path)>& replaceFile, const std::string& newPath);
    sqlite3* CurrentConnection();
    ThreadConnection* CurrentThreadConnection();
    void CloseConnection(ThreadConnection& connection);
    void FinalizeAll(StatementCache& cache);
    StatementCache* CacheOf(sqlite3* connection);
    sqlite3_stmt* AcquireStatement(sqlite3* connection, const std::string& sql, bool& cached, int& result);
    void ReleaseStatement(sqlite3* connection, const std::string& sql, sqlite3_stmt* statement, bool cached);
    static int RetryEveryMillisecond(void* timeoutMs, int retries);
    static int AskCommitGuard(void* guard);
    void EndCommitGuard(ThreadConnection& connection);
    // A busy statement runs again up to busyRetries times (for the waits the busy handler is not
    // asked about, as when two readers both want to write).
    int Execute(const std::string& sql, const SqlParams* params, RowCallback callback, void* userData,
                int busyRetries = kMaxBusyRetries);
    int RunOnce(sqlite3* connection, const std::string& sql, const SqlParams* params,
                RowCallback callback, void* userData, std::string& error);
    int Bind(sqlite3_stmt* statement, const SqlParams& params);
    int RunPrepared(sqlite3* connection, const std::string& sql, const SqlParams& params,
                    RowCallback callback, void* userData, std::string& error);

    using ExecCallback = int (*)(void*, int, char**, char**);
    using ExecBlobCallback = int (*)(void*, int, char**, char**, int*);
    using Destructor = void (*)(void*);

    std::function<int(sqlite3*)> sqlite3_close;
    std::function<int(const char*, sqlite3**)> sqlite3_open;
    std::function<int(sqlite3*, int (*)(void*, int), void*)> sqlite3_busy_handler;
    std::function<int(sqlite3*, const char*, ExecCallback, void*, char**)> sqlite3_exec;
    std::function<int(sqlite3*, const char*, ExecBlobCallback, void*, char**)> sqlite3_exec_blob;
    std::function<void(void*)> sqlite3_free;
    std::function<int(sqlite3*, const char*, int, int*, int*)> sqlite3_wal_checkpoint_v2;
    std::function<const char*(sqlite3*)> sqlite3_errmsg;
    std::function<int(sqlite3*, const char*, int, sqlite3_stmt**, const char**)> sqlite3_prepare;
    std::function<int(sqlite3*, const char*, int, sqlite3_stmt**, const char**)> sqlite3_prepare_v2;
    std::function<int(sqlite3_stmt*, int, const void*, int, Destructor)> sqlite3_bind_blob;
    std::function<int(sqlite3_stmt*)> sqlite3_step;
    std::function<int(sqlite3_stmt*)> sqlite3_finalize;
    std::function<int(sqlite3_stmt*)> sqlite3_reset;
    std::function<int(sqlite3_stmt*)> sqlite3_clear_bindings;
    std::function<int(sqlite3_stmt*, int)> sqlite3_column_bytes;
    std::function<const void*(sqlite3_stmt*, int)> sqlite3_column_blob;
    // Parameter binding and row reading of the parameterised execute.
    std::function<int(sqlite3_stmt*, int, const char*, int, Destructor)> sqlite3_bind_text;
    std::function<int(sqlite3_stmt*, int, int64_t)> sqlite3_bind_int64;
    std::function<int(sqlite3_stmt*, int)> sqlite3_bind_null;
    std::function<int(sqlite3_stmt*)> sqlite3_bind_parameter_count;
    std::function<int(sqlite3_stmt*)> sqlite3_column_count;
    std::function<const unsigned char*(sqlite3_stmt*, int)> sqlite3_column_text;
    std::function<const char*(sqlite3_stmt*, int)> sqlite3_column_name;
    std::function<int(sqlite3*)> sqlite3_total_changes;
    std::function<void*(sqlite3*, int (*)(void*), void*)> sqlite3_commit_hook;
    std::function<int(sqlite3*)> sqlite3_get_autocommit;

    DynamicLibrary mSharedSQLite;
    sqlite3* mMainConnection = nullptr;
    std::mutex mConnectionLock;
    std::unordered_map<uint64_t, std::unique_ptr<ThreadConnection>> mConnections;
    std::string mPath;
    // Unique among the process's databases and the files one of them replaced.
    std::atomic<uint64_t> mSerial;
    // Statements running on any connection, and a file replacement under way (which they wait for).
    std::atomic<int> mStatementsRunning{0};
    std::atomic<bool> mReplacing{false};
    // Read by the busy handler of every connection, on any thread.
    std::atomic<int> mBusyTimeoutMs{0};
    std::atomic<int> mSharedStatementsRunning{0};
    StatementCache mMainStatements;
    std::mutex mStatementLock;   // the caches' maps and in-use marks, never held while a statement runs
    bool mLoaded = false;
    std::mutex mTransactionLock;
    std::unordered_map<sqlite3*, bool> mTransactions;
    std::mutex mFailureLock;
    std::unordered_map<uint64_t, Failures> mFailures;   // by thread
    std::atomic<bool> mDamageSeen{false};
    // The file the main connection opened (device and inode); zero before it exists.
    std::mutex mOpenedFileLock;
    uint64_t mOpenedDevice = 0;
    uint64_t mOpenedInode = 0;
    void NoteOpenedFile();
};

// Copy in which every single quote is doubled.
std::string EscapeSqlQuotes(std::string_view text);

// Begins a transaction on the calling thread's connection unless one is open there already;
// rolls back on destruction unless committed.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(Database& database, bool immediate = false);
    bool IsStarted() const { return mStarted; }
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;
    bool Commit();

private:
    Database& mDatabase;
    bool mCommitted = false;
    bool mStarted = false;
};

} // namespace Corvane::JuceCorvaneLib
