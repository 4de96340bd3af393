/*
 * Collects rows into one growing VALUES text with a matching list of bound values and executes it
 * whenever 500 rows are reached, so the caller must end with Finish to write the remainder.
 */
#include "jucecorvanelib/src/UserPresets/BatchedInsert.h"

#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

namespace Corvane::JuceCorvaneLib
{

BatchedInsert::BatchedInsert(Database& database, std::string head, size_t columns)
    : mDatabase(database), mHead(std::move(head)), mGroup("(" + PlaceholderList(columns) + ")")
{
}

bool BatchedInsert::Add(SqlParams row)
{
    if (mFailed)
        return false;
    mValues += mValues.empty() ? mGroup : ", " + mGroup;
    mParams.insert(mParams.end(), std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    return ++mRows < kRowsPerStatement || Finish();
}

bool BatchedInsert::Finish()
{
    // With nothing collected no statement runs, and the earlier outcome is returned.
    if (!mFailed && !mValues.empty())
        mFailed = mDatabase.execute(mHead + mValues, mParams) != 0;
    mValues.clear();
    mParams.clear();
    mRows = 0;
    return !mFailed;
}

} // namespace Corvane::JuceCorvaneLib
