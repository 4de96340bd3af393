#include "jucecorvanelib/src/PresetBrowser/KeptRows.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kAborted = 4;   // SQLITE_ABORT: the callback stopped the rows

bool SameStatement(const SqlText& left, const SqlText& right)
{
    return left.sql == right.sql && left.params == right.params;
}
} // namespace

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
    Kept& kept;
    Database::RowCallback callback;
    void* userData;
};

int KeptRows::Record(void* recording, int count, char** values, char** names)
{
    auto& into = *static_cast<Recording*>(recording);
    Kept& kept = into.kept;
    if (kept.rows == 0)
        for (int c = 0; c < count; ++c)
            kept.names.emplace_back(names != nullptr && names[c] != nullptr ? names[c] : "");
    if (size_t(count) == kept.names.size())
    {
        for (int c = 0; c < count; ++c)
            kept.cells.push_back(values[c] != nullptr ? std::optional<std::string>(values[c]) : std::nullopt);
        ++kept.rows;
    }
    else
        kept.rows = size_t(-1);   // rows of several shapes are not kept
    return into.callback != nullptr ? into.callback(into.userData, count, values, names) : 0;
}

int KeptRows::Replay(const Kept& kept, Database::RowCallback callback, void* userData)
{
    if (callback == nullptr)
        return 0;
    const size_t columns = kept.names.size();
    std::vector<char*> names(columns), values(columns);
    for (size_t c = 0; c < columns; ++c)
        names[c] = const_cast<char*>(kept.names[c].c_str());
    for (size_t row = 0; row < kept.rows; ++row)
    {
        for (size_t c = 0; c < columns; ++c)
        {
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
        return Replay(*found, callback, userData);
    }

    Kept kept;
    kept.statement = statement;
    kept.lastUse = mUses;
    Recording recording{kept, callback, userData};
    const int result = JuceCorvaneLib::Execute(database, statement, &KeptRows::Record, &recording);
    // A failed or stopped run, or one over a stamp that could not be read, is not kept.
    if (result != 0 || kept.rows == size_t(-1) || !stamp.IsRead() || mCapacity == 0)
        return result;
    if (mKept.size() >= mCapacity)
        mKept.erase(std::min_element(mKept.begin(), mKept.end(),
                                     [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; }));
    mKept.push_back(std::move(kept));
    return result;
}

} // namespace Corvane::JuceCorvaneLib
