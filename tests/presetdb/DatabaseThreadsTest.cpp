#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TempFolder;
using Corvane::JuceCorvaneLib::Test::TrimLines;

namespace
{
int KeepCount(void* out, int count, char** values, char**)
{
    if (count == 1 && values[0] != nullptr)
        *static_cast<int*>(out) = std::atoi(values[0]);
    return 0;
}
} // namespace

// Writers on their own connections and readers on the shared main connection at the same time:
// every row arrives once and the same name always yields one key.
TEST(DatabaseThreads, OwnConnectionsAndSharedMainConnection)
{
    TempFolder folder;
    PresetBrowserModel model(folder.File("presets.db"), {});
    constexpr int kWriters = 3;
    constexpr int kRows = 60;
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            model.GetDatabase().OpenThreadConnection();
            model.GetDatabase().OpenThreadConnection();   // a second call opens nothing new
            for (int i = 0; i < kRows; ++i)
            {
                ScopedTransaction transaction(model.GetDatabase());
                if (model.GetOrAddSoundDesigner("shared " + std::to_string(i % 7)) <= 0)
                    failed = true;
                model.GetOrAddArtist("writer " + std::to_string(w) + " row " + std::to_string(i));
                if (!transaction.Commit())
                    failed = true;
            }
            model.GetDatabase().CloseThreadConnection();
        });
    threads.emplace_back([&] {
        for (int i = 0; i < 40; ++i)
        {
            int count = -1;
            if (model.GetDatabase().execute("SELECT COUNT(*) FROM Artists", &KeepCount, &count) != 0 || count < 0)
                failed = true;
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(failed);
    int artists = 0;
    int designers = 0;
    model.GetDatabase().execute("SELECT COUNT(*) FROM Artists", &KeepCount, &artists);
    model.GetDatabase().execute("SELECT COUNT(*) FROM Sound_Designers", &KeepCount, &designers);
    EXPECT_EQ(artists, kWriters * kRows);
    EXPECT_EQ(designers, 7);
}

// A worker's connection reuses its compiled statements: the same text with new values, the same
// text again from inside a row callback, more texts than it keeps, and a table dropped and made
// again under a kept statement all give what a fresh compile gives; the connection then closes
// (a statement left unfinalised would keep it open and the file locked).
TEST(DatabaseThreads, KeptStatementsGiveFreshResults)
{
    TempFolder folder;
    Database database(folder.File("kept.db"), 1000);
    ASSERT_TRUE(database.IsLoaded());
    ASSERT_EQ(database.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)"), 0);
    std::thread worker([&] {
        database.OpenThreadConnection();
        for (int64_t i = 0; i < 100; ++i)
            EXPECT_EQ(database.execute("INSERT INTO t (k, v) VALUES (?, ?)", {i, "v" + std::to_string(i)}), 0);
        int count = 0;
        EXPECT_EQ(database.execute("SELECT COUNT(*) FROM t WHERE k < ?", {int64_t(40)}, &KeepCount, &count), 0);
        EXPECT_EQ(count, 40);

        struct Nested
        {
            Database* database;
            int inner = 0;
        } nested{&database};
        auto outer = [](void* data, int, char** values, char**) {
            auto& n = *static_cast<Nested*>(data);
            int c = 0;
            n.database->execute("SELECT COUNT(*) FROM t WHERE k < ?", {int64_t(std::atoi(values[0]))}, &KeepCount, &c);
            n.inner += c;
            return 0;
        };
        EXPECT_EQ(database.execute("SELECT COUNT(*) FROM t WHERE k < ?", {int64_t(3)}, outer, &nested), 0);
        EXPECT_EQ(nested.inner, 3);

        for (int64_t i = 0; i < int64_t(Database::kCachedStatementsPerConnection) + 20; ++i)
        {
            int got = -1;
            const std::string text = "SELECT COUNT(*) + " + std::to_string(i) + " FROM t WHERE k >= ?";
            EXPECT_EQ(database.execute(text, {int64_t(90)}, &KeepCount, &got), 0);
            EXPECT_EQ(got, 10 + i);
        }

        EXPECT_EQ(database.execute("DROP TABLE t"), 0);
        EXPECT_EQ(database.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)"), 0);
        EXPECT_EQ(database.execute("INSERT INTO t (k, v) VALUES (?, ?)", {int64_t(7), "again"}), 0);
        EXPECT_EQ(database.execute("SELECT COUNT(*) FROM t WHERE k < ?", {int64_t(40)}, &KeepCount, &count), 0);
        EXPECT_EQ(count, 1);
        database.CloseThreadConnection();
    });
    worker.join();
    int count = 0;
    EXPECT_EQ(database.execute("SELECT COUNT(*) FROM t", &KeepCount, &count), 0);
    EXPECT_EQ(count, 1);
}

// A worker's commits under a guard land while its condition holds. Once another process changed
// the row it asks for, neither a single statement nor a transaction of the worker lands; after the
// guard's end the worker writes again. Only a connection of a thread's own takes a guard.
TEST(DatabaseThreads, AGuardedConnectionCommitsOnlyWhileItsConditionHolds)
{
    TempFolder folder;
    const std::string path = folder.File("db.sqlite");
    Database database(path, 1000);
    ASSERT_EQ(database.execute("CREATE TABLE owner (name TEXT); CREATE TABLE numbers (n INTEGER); INSERT INTO owner VALUES ('me')"), 0);
    const SqlParams me{std::string("me")};
    EXPECT_FALSE(database.GuardThreadCommits("SELECT 1 FROM owner WHERE name = ?", me));
    std::async(std::launch::async, [&] {
        database.OpenThreadConnection();
        EXPECT_TRUE(database.GuardThreadCommits("SELECT 1 FROM owner WHERE name = ?", me));
        auto insertInTransaction = [&](int n) {
            ScopedTransaction transaction(database);
            database.execute("INSERT INTO numbers VALUES (?)", {int64_t(n)});
            return transaction.Commit();
        };
        EXPECT_EQ(database.execute("INSERT INTO numbers VALUES (1)"), 0);
        EXPECT_TRUE(insertInTransaction(2));
        EXPECT_FALSE(database.IsThreadCommitRefused());
        RunSqlite3(path, "UPDATE owner SET name = 'another'");
        EXPECT_NE(database.execute("INSERT INTO numbers VALUES (3)"), 0);
        EXPECT_FALSE(insertInTransaction(4));
        EXPECT_TRUE(database.IsThreadCommitRefused());
        EXPECT_TRUE(database.EndThreadCommitGuard());
        EXPECT_EQ(database.execute("INSERT INTO numbers VALUES (5)"), 0);
        database.CloseThreadConnection();
    }).get();
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT group_concat(n) FROM numbers")), "1,2,5");
}
