#pragma once

// What the browser reads again and again over an unchanged database (each opening of the page,
// each filter turned on and off again) is kept with the database's change stamp. A statement
// whose text and values are those of the last run, over a database that has not changed since,
// need not run again. Message thread (the stamps are those of the calling thread's connection).

#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The last run of one statement, for a caller that keeps what it read itself (the preset list).
class StatementStamp
{
public:
    // The database's stamp now, to be taken before the statement runs.
    static Database::ChangeStamp Take(Database& database) { return database.GetChangeStamp(); }
    // The statement ran last with these values over a database of this stamp, and what it read
    // has as many rows as it had then.
    bool Holds(const SqlText& statement, const Database::ChangeStamp& stamp, size_t rows) const;
    // After a run that succeeded; Forget after one that failed.
    void Remember(const SqlText& statement, const Database::ChangeStamp& stamp, size_t rows);
    void Forget() { mRan = false; }

private:
    bool mRan = false;
    SqlText mStatement;
    Database::ChangeStamp mStamp;
    size_t mRows = 0;
};

// The rows of the last few statements of a caller: a kept statement's rows are handed to the
// callback as the database would hand them, without running it.
class KeptRows
{
public:
    // What one run of a statement read.
    struct Rows
    {
        std::vector<std::string> names;
        std::vector<std::optional<std::string>> cells;   // row after row, names.size() a row
        size_t count = 0;                                  // size_t(-1): rows of several shapes
    };

    explicit KeptRows(size_t statements = 8) : mCapacity(statements) {}
    // As Execute(database, statement, callback, userData); only a complete run is kept.
    int Execute(Database& database, const SqlText& statement, Database::RowCallback callback, void* userData);
    void Clear() { mKept.clear(); }
    // Any thread, on its own connection, keeping nothing: the statement's rows; its code.
    static int Read(Database& database, const SqlText& statement, Rows& rows);
    // Rows another connection read for the statement over a database of this stamp (the caller's
    // connection's, taken before that read began and still its stamp now): the next Execute of
    // the statement over that stamp hands them back. A read of several shapes is not kept.
    void Keep(const SqlText& statement, const Database::ChangeStamp& stamp, Rows rows);

private:
    struct Kept
    {
        SqlText statement;
        Rows rows;
        uint64_t lastUse = 0;
    };
    struct Recording;
    static int Record(void* recording, int count, char** values, char** names);
    static int Replay(const Rows& rows, Database::RowCallback callback, void* userData);
    void Store(Kept kept);

    size_t mCapacity;
    Database::ChangeStamp mStamp;
    std::vector<Kept> mKept;
    uint64_t mUses = 0;
};

} // namespace Corvane::JuceCorvaneLib
