/*
 * Checks that KeptRows answers a repeated statement from memory while the database is unchanged
 * and runs it again otherwise. The statements draw a random number, so two equal answers show that
 * rows were handed on again and different ones show a new run. The fixture turns each row into a
 * line of text, which the tests compare before and after a change. Stopped callbacks, failed
 * statements and the limit on kept statements are covered as well.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/KeptRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TempFolder;

namespace
{
// Has the shape of an SQLite row callback and expects out to point to a vector of strings. A row
// becomes text such as "name=one|note=NULL|draw=5"; an SQL NULL arrives as a null pointer and must
// not be put into a string directly. Returning 0 asks for the next row.
int CollectKeptRows(void* out, int count, char** values, char** names)
{
    std::string row;
    for (int i = 0; i < count; ++i)
        row += std::string(i ? "|" : "") + (names[i] ? names[i] : "?") + "=" + (values[i] ? values[i] : "NULL");
    static_cast<std::vector<std::string>*>(out)->push_back(row);
    return 0;
}

// Keeps the row before asking to stop, so the caller sees exactly one. The non-zero return makes
// the execution end with 4, SQLite's code for an abort.
int StopAtFirstRow(void* out, int count, char** values, char** names)
{
    CollectKeptRows(out, count, values, names);
    return 1;
}

// A table of two rows; the statement's random column tells a run from a kept answer.
class KeptRowsTest : public ::testing::Test
{
protected:
    KeptRowsTest()
    {
        database.execute("CREATE TABLE Items (name TEXT, note TEXT)");
        database.execute("INSERT INTO Items VALUES ('one', NULL), ('two', 'x')");
    }
    std::vector<std::string> Rows(KeptRows& rows, const SqlText& statement)
    {
        std::vector<std::string> out;
        EXPECT_EQ(rows.Execute(database, statement, &CollectKeptRows, &out), 0);
        return out;
    }
    // Declared before the database so that it is destroyed after it: the connection is closed
    // before the folder is deleted.
    TempFolder folder;
    Database database{folder.File("db.sqlite"), 1000};
    // The bound "a" sorts before both names, so both rows come; "p" in a later test lets only
    // "two" through.
    const SqlText statement{"SELECT name, note, random() AS draw FROM Items WHERE name >= ? ORDER BY name", {"a"}};
};
} // namespace

TEST_F(KeptRowsTest, TheSameStatementIsReadAgainOnlyWhenTheDatabaseChanged)
{
    struct Case
    {
        const char* between;
        std::function<void(Database&, const std::string&)> change;
        bool kept;
    };
    // The expectation follows the writing, not the result: setting note to itself and a rolled
    // back delete leave the rows as they were, yet both must lead to a new run.
    const Case cases[] = {
        {"nothing", [](Database&, const std::string&) {}, true},
        {"a read", [](Database& db, const std::string&) { db.execute("SELECT COUNT(*) FROM Items"); }, true},
        {"a row written on this connection", [](Database& db, const std::string&) { db.execute("UPDATE Items SET note = note"); }, false},
        {"a commit of another process", [](Database&, const std::string& path) { RunSqlite3(path, "UPDATE Items SET note = 'y' WHERE name = 'one';"); }, false},
        {"a table made on this connection", [](Database& db, const std::string&) { db.execute("CREATE TABLE Other (a)"); }, false},
        {"a transaction rolled back", [](Database& db, const std::string&) {
             db.BeginTransaction();
             db.execute("DELETE FROM Items");
             db.RollbackTransaction();
         }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.between);
        // Each case starts with nothing kept, but the database is shared and earlier changes stay
        // in it. The table still has two rows throughout, as the only delete is rolled back.
        KeptRows rows;
        const std::vector<std::string> first = Rows(rows, statement);
        // Without rows there would be no random number, and two empty answers would look like a
        // kept one.
        ASSERT_EQ(first.size(), 2u);
        c.change(database, folder.File("db.sqlite"));
        const std::vector<std::string> second = Rows(rows, statement);
        EXPECT_EQ(second == first, c.kept);
        // What is read again is the database's now, and is itself kept.
        EXPECT_EQ(Rows(rows, statement), second);
    }
}

TEST_F(KeptRowsTest, KeptRowsAreHandedOnAsTheDatabaseHandsThem)
{
    KeptRows rows;
    const std::vector<std::string> first = Rows(rows, statement);
    ASSERT_EQ(first.size(), 2u);
    // rfind with position 0 tests for a prefix; the random number after "draw=" cannot be known
    // beforehand.
    EXPECT_EQ(first[0].rfind("name=one|note=NULL|draw=", 0), 0u) << first[0];
    EXPECT_EQ(first[1].rfind("name=two|note=x|draw=", 0), 0u) << first[1];
    EXPECT_EQ(Rows(rows, statement), first);

    // Other values, or another text, are other statements.
    EXPECT_EQ(Rows(rows, SqlText(statement.sql, {"p"})).size(), 1u);
    // One trailing space makes another text, although SQL gives it the same meaning.
    EXPECT_NE(Rows(rows, SqlText(statement.sql + " ", {"a"})), first);
    EXPECT_EQ(Rows(rows, statement), first);

    // A callback that stops is told of the kept rows as of the database's: stopped, one row.
    std::vector<std::string> stopped;
    EXPECT_EQ(rows.Execute(database, statement, &StopAtFirstRow, &stopped), 4);
    // The row carries the random number of the first run, so it came from the kept rows and not
    // from a new run.
    EXPECT_EQ(stopped, std::vector<std::string>{first[0]});
    EXPECT_EQ(rows.Execute(database, statement, nullptr, nullptr), 0);
}

TEST_F(KeptRowsTest, FailedStoppedAndLeastRecentlyUsedStatementsRunAgain)
{
    KeptRows rows(2);
    const SqlText broken("SELECT name FROM Missing");
    std::vector<std::string> out;
    EXPECT_NE(rows.Execute(database, broken, &CollectKeptRows, &out), 0);
    database.execute("CREATE TABLE Missing (name TEXT)");
    database.execute("INSERT INTO Missing VALUES ('found')");
    EXPECT_EQ(Rows(rows, broken), std::vector<std::string>{"name=found"});

    // A run its callback stopped is not kept.
    const SqlText other("SELECT random() AS draw FROM Items");
    std::vector<std::string> stopped;
    EXPECT_EQ(rows.Execute(database, other, &StopAtFirstRow, &stopped), 4);
    // Had the stopped run been kept, this would give its single row; two rows with another random
    // number show a full run.
    const std::vector<std::string> full = Rows(rows, other);
    EXPECT_EQ(full.size(), 2u);
    EXPECT_NE(full[0], stopped[0]);

    // Two kept at most: the one used longest ago goes.
    const std::vector<std::string> first = Rows(rows, statement);   // "broken" goes
    // The order of these two reads matters: "statement" is used last, which leaves "other" as the
    // oldest when "third" needs room.
    EXPECT_EQ(Rows(rows, other), full);
    EXPECT_EQ(Rows(rows, statement), first);
    const SqlText third("SELECT random() AS draw");
    Rows(rows, third);   // "other" goes
    EXPECT_EQ(Rows(rows, statement), first);
    EXPECT_NE(Rows(rows, other), full);
}
