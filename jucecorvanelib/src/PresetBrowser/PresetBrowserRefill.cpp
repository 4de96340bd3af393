// The controller's refills read off the message thread: what the browser's refresh will query is
// read by a worker first and kept, so that the refresh itself finds every statement's rows.
// Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <system_error>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Reads over a database that keeps changing (an indexing commits between them) give way to one
// refresh on the message thread after this many.
constexpr int kRefillTries = 3;
} // namespace

void PresetBrowserController::RefreshBrowser()
{
    UpdateSmartFilledControllers(false);
    // The query brings the filter columns' available items along.
    filterPresetList(true, true);
    if (mBrowserView != nullptr)
        mBrowserView->SelectCurrentPreset();
}

void PresetBrowserController::RefreshAfterWrite(bool select)
{
    // Read at once, the list is there before the caller makes the saved preset the current one,
    // whose row it then selects; read later, the row is selected here.
    auto later = std::make_shared<bool>(false);
    RefillInBackground([this, select, later] {
        UpdateSmartFilledControllers(false);
        filterPresetList(true, select);
        if (*later && select && mBrowserView != nullptr)
            mBrowserView->SelectCurrentPreset();
    });
    *later = true;
}

void PresetBrowserController::RefillAfterPress()
{
    RefillInBackground([this] { filterPresetList(true, true); });
}

void PresetBrowserController::RefillInBackground(std::function<void()> refresh, std::vector<SqlText> suggestions)
{
    mPendingRefreshes.push_back(std::move(refresh));
    mPendingSuggestions = std::move(suggestions);
    StartRefill(kRefillTries);
}

void PresetBrowserController::RunPendingRefreshes()
{
    mRefill.Cancel();
    std::vector<std::function<void()>> refreshes;
    refreshes.swap(mPendingRefreshes);
    mPendingSuggestions.clear();
    for (const std::function<void()>& refresh : refreshes)
        refresh();
    // A row asked for before the list had any (a program change at start-up), once it has them.
    if (mIndexAwaitingRows >= 0 && !IsRefillPending())
        LoadPresetAtIndex(std::exchange(mIndexAwaitingRows, -1));
}

void PresetBrowserController::StartRefill(int triesLeft)
{
    Database& database = GetDatabase();
    if (!mRefill.HasPoster() || triesLeft <= 0 || mFilters.mState.randomOrder || database.IsTransactionOpen())
    {
        RunPendingRefreshes();
        return;
    }
    auto job = std::make_shared<RefillJob>();
    job->stamp = database.GetChangeStamp();
    if (!job->stamp.IsRead())
    {
        RunPendingRefreshes();
        return;
    }
    // What the refresh will run, with the filter state as it is now. A statement the refresh then
    // builds otherwise (a selection the new items no longer hold) runs on this thread.
    const PresetListStatements list = mFilters.BuildListStatements();
    if (mFilters.HoldsListOf(list.list, job->stamp))
    {
        RunPendingRefreshes();
        return;
    }
    job->list = list.list;
    if (mBrowserPrepared)
        for (const FilterItemsStatement& items : mPanelBinding.ItemsStatements())
            job->reads.push_back({&items.controller->mKeptRows, items.statement, {}, false});
    job->reads.push_back({&mFilters.GetKeptInstruments(), list.instruments, {}, false});
    for (const FilterItemsStatement& matching : mPanelBinding.MatchingNamesStatements(list.where))
        job->reads.push_back({&matching.controller->mKeptRows, matching.statement, {}, false});
    for (const SqlText& suggestion : mPendingSuggestions)
        job->reads.push_back({&mFilters.GetKeptSuggestions(), suggestion, {}, false});

    try
    {
        mRefill.Start(job, [this, triesLeft](RefillJob& read) {
            if (GetDatabase().GetChangeStamp() != read.stamp)
            {
                // Written in between: what was read may be older than the database.
                StartRefill(triesLeft - 1);
                return;
            }
            if (read.listComplete)
                mFilters.KeepList(read.list, read.stamp, std::move(read.listRows), std::move(read.notAllowedPaths));
            for (RefillRead& statement : read.reads)
                if (statement.complete)
                    statement.owner->Keep(statement.statement, read.stamp, std::move(statement.rows));
            RunPendingRefreshes();
        });
    }
    catch (const std::system_error& error)
    {
        CLOG_ERROR("database", "[RefillInBackground] no worker: ", error.what());
        RunPendingRefreshes();
    }
}

} // namespace Corvane::JuceCorvaneLib
