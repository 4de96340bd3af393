/*
 * Runs an SQLite wrapper and the preset tables built on it against database files in temporary
 * folders. Results are read back through the Database under test, with CollectRows gathering rows,
 * or through RunSqlite3, which looks at the file from outside the tested connection. Several tests
 * put the Database or model in an inner scope, so that it is destroyed before the file is
 * inspected. The schema tests share a fixture that supplies a fresh path and a reference schema,
 * and they build a PresetBrowserModel on that path because its constructor does the creation or
 * rebuild.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;
using Corvane::JuceCorvaneLib::Test::TempFolder;

namespace
{
// Row callback for execute. The out pointer must be a std::vector<std::string>*, since the cast is
// unchecked. Columns are joined with a bar and a null column becomes the text NULL, so the values
// 1 and null give "1|NULL". Rows are appended, so a vector used twice must be cleared in between.
// Returning 0 lets SQLite go on to the next row; another value would abort the statement.
int CollectRows(void* out, int count, char** values, char**)
{
    std::string row;
    for (int i = 0; i < count; ++i)
        row += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
    static_cast<std::vector<std::string>*>(out)->push_back(row);
    return 0;
}

// The schema as the engine stores it, one object per record, separated by a byte that no
// statement holds.
const char* kMasterQuery = ".mode ascii\nSELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid;\n";
} // namespace

TEST(EscapeSqlQuotes, DoublesEverySingleQuote)
{
    // Only single quotes change: two of them become four, while double quotes and the LIKE
    // wildcards % and _ pass through untouched.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"plain", "plain"}, {"it's", "it''s"}, {"''", "''''"}, {"end'", "end''"}, {"\"%_;", "\"%_;"}};
    for (const auto& [in, out] : cases)
    {
        SCOPED_TRACE(in);
        EXPECT_EQ(EscapeSqlQuotes(in), out);
    }
}

TEST(Database, NewFileIsInWalModeAndVersionsRoundTrip)
{
    TempFolder folder;
    const std::string path = folder.File("db.sqlite");
    {
        Database database(path, 1000);
        ASSERT_TRUE(database.IsLoaded());
        EXPECT_EQ(database.GetUserVersion(), 0);
        database.SetUserVersion(50);
        EXPECT_EQ(database.GetUserVersion(), 50);
        database.SetUserVersion(-3);
        EXPECT_EQ(database.GetUserVersion(), -3);
    }
    // The journal mode can be checked after the Database is gone because SQLite records WAL in the
    // file itself, unlike the other journal modes.
    EXPECT_EQ(TrimLines(RunSqlite3(path, "PRAGMA journal_mode")), "wal");
}

TEST(Database, UnopenableFileThrowsDatabaseError)
{
    TempFolder folder;
    try
    {
        // The parent folders missing/sub do not exist, and SQLite creates a database file but not
        // its directories, so opening must fail.
        Database database(folder.File("missing/sub/db.sqlite"), 1000);
        FAIL() << "no exception";
    }
    catch (const DatabaseError& error)
    {
        EXPECT_NE(error.code, 0);
        EXPECT_NE(std::string(error.what()).find("Failed to open/create database : "), std::string::npos);
    }
}

// The calling thread's failures are counted with the last code; a damage code marks the database.
TEST(Database, FailuresAreCountedPerThreadAndDamageIsMarked)
{
    TempFolder folder;
    Database database(folder.File("db.sqlite"), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE t (name TEXT)"), 0);
    // Taken after the successful CREATE TABLE, so the one failing SELECT below accounts for the
    // whole difference of 1.
    const uint64_t before = database.GetThreadFailures().count;
    EXPECT_NE(database.execute("SELECT * FROM nowhere"), 0);
    EXPECT_EQ(database.GetThreadFailures().count, before + 1);
    EXPECT_EQ(database.GetThreadFailures().lastCode, 1);
    // A new thread starts with its own count of 0 even though this thread has already failed once.
    // Calling get() waits for the check to finish before the test goes on.
    std::async(std::launch::async, [&] { EXPECT_EQ(database.GetThreadFailures().count, 0u); }).get();
    EXPECT_FALSE(database.IsDamageSeen());
    int code = 0;
    EXPECT_EQ(database.QuickCheck(code), "ok");
    // SQLite keeps the primary result code in the low byte of an extended one: 11 | (1 << 8) is
    // 267, and 267 & 0xff is 11 again, so the extended form must count as damage too.
    EXPECT_TRUE(Database::IsDamageCode(11) && Database::IsDamageCode(26) && Database::IsDamageCode(11 | (1 << 8)));
    EXPECT_FALSE(Database::IsDamageCode(5) || Database::IsDamageCode(8));
}

// The file is replaced only while nothing uses it: not inside a transaction, not while another
// thread has a connection of its own; afterwards the new file is the one in use.
TEST(Database, AFileIsReplacedOnlyWhileTheDatabaseIsQuiet)
{
    TempFolder folder;
    const std::string path = folder.File("db.sqlite");
    Database database(path, 1000);
    ASSERT_EQ(database.execute("CREATE TABLE old (a)"), 0);
    int replacements = 0;
    // Moves the database aside and removes its WAL and shared-memory companions, which belong to
    // the old content and must not be paired with the new file. Those two may be absent, so their
    // removal uses the error_code overload, which does not throw; a failed rename does throw.
    const auto replace = [&](const std::string& file) {
        ++replacements;
        EXPECT_EQ(file, path);
        boost::filesystem::rename(file, file + ".kept");
        boost::system::error_code ignored;
        boost::filesystem::remove(file + "-wal", ignored);
        boost::filesystem::remove(file + "-shm", ignored);
    };
    {
        ScopedTransaction transaction(database);
        EXPECT_FALSE(database.ReplaceFile(replace));
    }
    // The two promises fix the order: opened guarantees that the worker's connection exists before
    // ReplaceFile is tried, and release keeps it open until the refusal has been checked. Waiting
    // on worker.get() then ensures the connection is closed before the attempt that must succeed.
    std::promise<void> opened, release;
    auto worker = std::async(std::launch::async, [&] {
        database.OpenThreadConnection();
        opened.set_value();
        release.get_future().wait();
        database.CloseThreadConnection();
    });
    opened.get_future().wait();
    EXPECT_FALSE(database.ReplaceFile(replace));
    release.set_value();
    worker.get();
    // Both refusals must happen before the callback runs, otherwise the file would already have
    // been moved.
    EXPECT_EQ(replacements, 0);

    EXPECT_TRUE(database.ReplaceFile(replace));
    EXPECT_EQ(replacements, 1);
    EXPECT_NE(database.execute("SELECT * FROM old"), 0);
    EXPECT_EQ(database.execute("CREATE TABLE fresh (a)"), 0);
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT name FROM sqlite_master")), "fresh");
    EXPECT_EQ(TrimLines(RunSqlite3(path + ".kept", "SELECT name FROM sqlite_master")), "old");
}

TEST(Database, FailedStatementReportsCodeAndBoundValuesStayLiteral)
{
    TempFolder folder;
    Database database(folder.File("db.sqlite"), 1000);
    EXPECT_NE(database.execute("SELECT * FROM nowhere"), 0);
    ASSERT_EQ(database.execute("CREATE TABLE t (name TEXT)"), 0);
    // Spliced into the SQL text, this value would end the string and drop the table. Bound as a
    // parameter it is stored and matched as plain text.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_EQ(database.execute("INSERT INTO t (name) VALUES (?)", {hostile}), 0);
    std::vector<std::string> rows;
    ASSERT_EQ(database.execute("SELECT name FROM t WHERE name = ?", {hostile}, &CollectRows, &rows), 0);
    EXPECT_EQ(rows, std::vector<std::string>{hostile});
    // A parameter count that does not match the statement runs nothing.
    EXPECT_NE(database.execute("INSERT INTO t (name) VALUES (?)", SqlParams{}), 0);
    // CollectRows appends, so the earlier row has to go first. The count of 1 shows both that the
    // table survived and that the mismatched INSERT added nothing.
    rows.clear();
    database.execute("SELECT COUNT(*) FROM t", &CollectRows, &rows);
    EXPECT_EQ(rows, std::vector<std::string>{"1"});
}

TEST(Database, TransactionGuardsNestAndRollBack)
{
    TempFolder folder;
    Database database(folder.File("db.sqlite"), 1000);
    database.execute("CREATE TABLE t (v INTEGER)");
    auto count = [&] {
        std::vector<std::string> rows;
        database.execute("SELECT COUNT(*) FROM t", &CollectRows, &rows);
        return rows.at(0);
    };
    {
        // Leaves scope without Commit, so the destructor rolls the insert back and the count stays
        // 0.
        ScopedTransaction guard(database);
        database.execute("INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(count(), "0");
    {
        ScopedTransaction outer(database);
        database.execute("INSERT INTO t VALUES (1)");
        {
            ScopedTransaction inner(database);   // does not begin: the connection has one
            database.execute("INSERT INTO t VALUES (2)");
            EXPECT_FALSE(inner.Commit());
        }
        // Makes rows 1 and 2 permanent and opens a new transaction, which row 3 joins and
        // outer.Commit() ends. Row 2 survives because the inner guard, which began nothing,
        // neither commits nor rolls back when it is destroyed. The final count is therefore 3.
        database.CommitAndBegin();
        database.execute("INSERT INTO t VALUES (3)");
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(count(), "3");
}

TEST(Database, EmptyDatabaseDropsIndexesAndTablesButKeepsInternalNames)
{
    TempFolder folder;
    const std::string path = folder.File("db.sqlite");
    // Two awkward cases: UNIQUE makes SQLite create an internal index that DROP INDEX refuses and
    // that disappears only with its table, and the second table's name contains a double quote,
    // which must be doubled when the name is quoted in a DROP statement.
    RunSqlite3(path, "CREATE TABLE a (x UNIQUE); CREATE INDEX ia ON a(x); CREATE TABLE \"odd \"\"name\" (y);", true);
    Database database(path, 1000);
    EXPECT_TRUE(database.EmptyDatabase());
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT COUNT(*) FROM sqlite_master")), "0");
    EXPECT_TRUE(database.EmptyDatabase());   // nothing left to drop
}

class PresetSchema : public ::testing::Test
{
protected:
    // Builds a second database from the checked-in SQL and dumps it with the same query as the
    // tested file, so both sides pass through the same formatting. If the SQL file cannot be read,
    // the script is empty and the record count asserted by the caller fails.
    std::string ReferenceSchema()
    {
        const std::string reference = folder.File("reference.sqlite");
        std::ifstream file(std::string(LUMO_SOURCE_DIR) + "/tests/presetdb/data/reference_schema.sql");
        std::stringstream sql;
        sql << file.rdbuf();
        RunSqlite3(reference, sql.str(), true);
        return RunSqlite3(reference, kMasterQuery, true);
    }

    // Cuts the dump at the record separator 0x1E instead of at line ends, because stored CREATE
    // statements can span several lines. Text after the last separator is dropped: "a", 0x1E, "b",
    // 0x1E gives two records and no empty third.
    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> records;
        std::string current;
        for (const char c : text)
        {
            if (c == '\x1e')
            {
                records.push_back(current);
                current.clear();
            }
            else
                current.push_back(c);
        }
        return records;
    }

    // Must stay declared before path, whose initialiser calls folder.File; members are initialised
    // in declaration order.
    TempFolder folder;
    std::string path = folder.File("presets.db");
};

TEST_F(PresetSchema, NewDatabaseHasTheExactSchemaAndVersion)
{
    {
        PresetBrowserModel model(path, {});
    }
    const std::vector<std::string> expected = Split(ReferenceSchema());
    const std::vector<std::string> actual = Split(RunSqlite3(path, kMasterQuery, true));
    ASSERT_EQ(expected.size(), 37u + 40u);   // 37 tables, 7 indexes and 33 automatic ones
    // Has to be an ASSERT: the loop below indexes both vectors by the expected size. Records are
    // compared by position, so the order in which objects are created matters as well as their
    // text.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "object " << i;
    EXPECT_EQ(TrimLines(RunSqlite3(path, "PRAGMA user_version")), "50");
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT group_concat(value) FROM Booleans")), "0,1");
    // SQLite keeps the text of a CREATE TABLE statement as it was written, so backticks, tabs and
    // spaces inside it are part of what is compared.
    const std::string presetId = TrimLines(RunSqlite3(path, "SELECT sql FROM sqlite_master WHERE name = 'Preset_Id'"));
    EXPECT_NE(presetId.find("`name`\tTEXT NOT NULL"), std::string::npos);
    EXPECT_NE(presetId.find("`instrument_variation_key_id`\tINTEGER DEFAULT 1, `featured_idx` INTEGER DEFAULT 10000"), std::string::npos);
}

TEST_F(PresetSchema, DefaultsOfAPresetRow)
{
    {
        PresetBrowserModel model(path, {});
        model.GetDatabase().execute(
            "INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) VALUES ('p', 37, 0, 0, '/x', '0')");
    }
    // None of these columns is named in the INSERT, so each shows its default. The sqlite3 shell
    // prints both NULL and an empty string as nothing, so the two empty fields, comment and
    // instrument_version, do not tell those apart.
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT type, type_v2, subtype_v2, rating, comment, time_last_open, favorite, instrument_variation_key_id, featured_idx, mode, "
                                    "instrument_key_part1, instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, "
                                    "instrument_version, hide_in_browser, instrument_renamed, orvisk_factory, sample_duration, artist FROM Preset_Id")),
              "0|0|0|0.0||0|0|1|10000|0|0|0|1|1||0|0|0|0|0");
}

TEST_F(PresetSchema, StartUpByStoredVersion)
{
    struct Case
    {
        const char* name;
        const char* prepare;   // sqlite3 input run on the file first
        bool keepsRows;
    };
    // A file at version 50 that already holds a table is left as it is, even with only Packs in
    // it, hence the table count of 1. Version 50 with no tables still gets the full set of 37.
    const Case cases[] = {
        {"older version is rebuilt", "CREATE TABLE Packs (name TEXT); INSERT INTO Packs VALUES ('old'); PRAGMA user_version = 12;", false},
        {"negative version is rebuilt", "CREATE TABLE Packs (name TEXT); INSERT INTO Packs VALUES ('old'); PRAGMA user_version = -1;", false},
        {"current version keeps rows", "CREATE TABLE Packs (name TEXT); INSERT INTO Packs VALUES ('old'); PRAGMA user_version = 50;", true},
        {"current version without tables is created", "PRAGMA user_version = 50;", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(std::string(c.name) + ".db");
        RunSqlite3(file, c.prepare, true);
        {
            PresetBrowserModel model(file, {});
        }
        EXPECT_EQ(TrimLines(RunSqlite3(file, "PRAGMA user_version")), "50");
        const std::string tables = TrimLines(RunSqlite3(file, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
        if (c.keepsRows)
        {
            EXPECT_EQ(tables, "1");
            EXPECT_EQ(TrimLines(RunSqlite3(file, "SELECT name FROM Packs")), "old");
        }
        else
            EXPECT_EQ(tables, "37");
    }
}

TEST_F(PresetSchema, SecondCreationLeavesDataAndVersion)
{
    PresetBrowserModel model(path, {});
    model.GetOrAddPack("Bank", false);
    // Running creation again on a filled database must neither recreate Packs nor renumber it:
    // Bank keeps key 1.
    model.CreateTables();
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 50);
    EXPECT_EQ(model.GetPackKey("Bank", false), "1");
}

TEST_F(PresetSchema, InstrumentsAreRegistered)
{
    const InstrumentInfo* own = GetInstrumentInfo(kOwnInstrumentId);
    ASSERT_NE(own, nullptr);
    // The unknown name is skipped, while the repeated one yields its id twice in GetInstrumentIds
    // but only a single row in Instruments.
    PresetBrowserModel model(path, {own->name, "no such instrument", own->name});
    EXPECT_EQ(model.GetInstrumentIds(), (std::vector<std::string>{std::to_string(kOwnInstrumentId), std::to_string(kOwnInstrumentId)}));
    EXPECT_EQ(TrimLines(RunSqlite3(path, "SELECT key_id, name, version FROM Instruments")),
              std::to_string(kOwnInstrumentId) + "|" + own->name + "|" + std::to_string(own->majorVersion));
}
