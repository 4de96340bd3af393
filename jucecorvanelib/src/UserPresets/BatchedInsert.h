#pragma once

// Many rows of one table inserted as multi-row INSERT statements of bound values, in batches that
// stay below the statement's limit of bound values. The caller's transaction groups them.

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class BatchedInsert
{
public:
    // head: "INSERT INTO Table (a, b) VALUES ", one "?" per column and row follows.
    BatchedInsert(Database& database, std::string head, size_t columns);
    // False when a statement failed; the rows after it are not written.
    bool Add(SqlParams row);
    bool Finish();

private:
    static constexpr size_t kRowsPerStatement = 500;

    Database& mDatabase;
    std::string mHead;
    std::string mGroup;
    std::string mValues;
    SqlParams mParams;
    size_t mRows = 0;
    bool mFailed = false;
};

} // namespace Corvane::JuceCorvaneLib
