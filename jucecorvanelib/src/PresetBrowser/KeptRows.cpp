/*
 * Runs SQL statements through a recording callback and, while the database's change stamp stays
 * the same, answers a repeated statement from the recorded rows instead of the database. Execute
 * empties the store when the stamp moves, then either replays a match or runs the statement with
 * Record between it and the caller's callback. Keep takes in rows that were read on another
 * connection, and Store evicts the least recently used entry when full. StatementStamp applies a
 * similar test for callers that hold their own results.
 */
#include "jucecorvanelib/src/PresetBrowser/KeptRows.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kAborted = 4;   // SQLITE_ABORT: the callback stopped the rows

// The same text with other bound values reads other rows, so both must match.
bool SameStatement(const SqlText& left, const SqlText& right)
{
    return left.sql == right.sql && left.params == right.params;
}
} // namespace

// rows is the size of the caller's own list now; a list that changed size since Remember fails the
// test even over an unchanged database.
bool StatementStamp::Holds(const SqlText& statement, const Database::ChangeStamp& stamp, size_t rows) const
{
    return mRan && rows == mRows && stamp == mStamp && SameStatement(statement, mStatement);
}

void StatementStamp::Remember(const SqlText& statement, const Database::ChangeStamp& stamp, size_t rows)
{
    mRan = true;
    mStatement = statement;
    mStamp = stamp;
    mRows = rows;
}

struct KeptRows::Recording
{
    Rows& rows;
    Database::RowCallback callback;
    void* userData;
};

int KeptRows::Record(void* recording, int count, char** values, char** names)
{
    auto& into = *static_cast<Recording*>(recording);
    Rows& kept = into.rows;
    if (kept.count == 0)
        for (int c = 0; c < count; ++c)
            kept.names.emplace_back(names != nullptr && names[c] != nullptr ? names[c] : "");
    // Rows of 3, 3 and 2 columns move count from 0 to 1, to 2, then to size_t(-1), where it stays;
    // the callback still gets each row.
    if (kept.count != size_t(-1) && size_t(count) == kept.names.size())
    {
        for (int c = 0; c < count; ++c)
            kept.cells.push_back(values[c] != nullptr ? std::optional<std::string>(values[c]) : std::nullopt);
        ++kept.count;
    }
    else
        kept.count = size_t(-1);   // rows of several shapes are not kept
    return into.callback != nullptr ? into.callback(into.userData, count, values, names) : 0;
}

int KeptRows::Replay(const Rows& kept, Database::RowCallback callback, void* userData)
{
    if (callback == nullptr)
        return 0;
    const size_t columns = kept.names.size();
    std::vector<char*> names(columns), values(columns);
    for (size_t c = 0; c < columns; ++c)
        names[c] = const_cast<char*>(kept.names[c].c_str());
    for (size_t row = 0; row < kept.count; ++row)
    {
        for (size_t c = 0; c < columns; ++c)
        {
            // With 3 columns, row 2 and column 1 give cell 7; an empty optional goes out as null,
            // just as the null value came in.
            const std::optional<std::string>& cell = kept.cells[row * columns + c];
            values[c] = cell ? const_cast<char*>(cell->c_str()) : nullptr;
        }
        if (callback(userData, int(columns), values.data(), names.data()) != 0)
            return kAborted;
    }
    return 0;
}

int KeptRows::Execute(Database& database, const SqlText& statement, Database::RowCallback callback, void* userData)
{
    // Taken before the run: a change made while the statement runs leaves the rows under the old
    // stamp, so the next call drops them.
    const Database::ChangeStamp stamp = database.GetChangeStamp();
    if (stamp != mStamp)
    {
        mKept.clear();
        mStamp = stamp;
    }
    ++mUses;
    const auto found = std::find_if(mKept.begin(), mKept.end(),
                                    [&](const Kept& kept) { return SameStatement(kept.statement, statement); });
    if (found != mKept.end())
    {
        found->lastUse = mUses;
        return Replay(found->rows, callback, userData);
    }

    Kept kept;
    kept.statement = statement;
    kept.lastUse = mUses;
    Recording recording{kept.rows, callback, userData};
    const int result = JuceCorvaneLib::Execute(database, statement, &KeptRows::Record, &recording);
    // A failed or stopped run, or one over a stamp that could not be read, is not kept.
    if (result != 0 || kept.rows.count == size_t(-1) || !stamp.IsRead())
        return result;
    Store(std::move(kept));
    return result;
}

int KeptRows::Read(Database& database, const SqlText& statement, Rows& rows)
{
    rows = Rows();
    Recording recording{rows, nullptr, nullptr};
    return JuceCorvaneLib::Execute(database, statement, &KeptRows::Record, &recording);
}

void KeptRows::Keep(const SqlText& statement, const Database::ChangeStamp& stamp, Rows rows)
{
    if (rows.count == size_t(-1) || !stamp.IsRead())
        return;
    if (stamp != mStamp)
    {
        mKept.clear();
        mStamp = stamp;
    }
    // Keeps one entry per statement: Execute stops at the first match, so an older copy would hide
    // the new rows.
    mKept.erase(std::remove_if(mKept.begin(), mKept.end(),
                               [&](const Kept& kept) { return SameStatement(kept.statement, statement); }),
                mKept.end());
    Store(Kept{statement, std::move(rows), ++mUses});
}

void KeptRows::Store(Kept kept)
{
    if (mCapacity == 0)
        return;
    if (mKept.size() >= mCapacity)
        mKept.erase(std::min_element(mKept.begin(), mKept.end(),
                                     [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; }));
    mKept.push_back(std::move(kept));
}

} // namespace Corvane::JuceCorvaneLib
