// Opening and closing the store, choosing a pack in a pack list, the store's timers, and the base
// operations the store changes while it is open (preset stepping, hidden presets).

#include "basictools/CTiming.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/SoundStore/CatalogueFeed.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kClosingMs = 20;
// Delay between stepping to a row and loading its preset.
constexpr int kPresetLoadMs = 1000;

} // namespace

// Connects each named panel to its controller in both directions. mAllPacks serves two panels, one
// of which is looked up in the browser view instead of in lists. A name without a panel is
// skipped, and if a name occurs more than once in lists the last non-null panel is used.
void SoundStoreController::AttachStoreLists(IStorePanel* panel,
                                            const std::vector<std::pair<std::string, IFilterPanel*>>& lists)
{
    mStorePanel = panel;
    constexpr const char* kHomeList = "Home Store Preview Banks List";
    const std::vector<std::pair<std::string, SmartFilledController*>> controllers = {
        {"Sound Banks List", &mAllPacks},
        {kHomeList, &mAllPacks},
        {"My Library List", &mLibraryPacks},
        {"Store Genres Filter", &mGenres},
        {"Store Subgenres Filter", &mSubgenres},
    };
    for (const auto& [name, controller] : controllers)
    {
        IFilterPanel* view = nullptr;
        if (name == kHomeList)
            view = GetBrowserView() != nullptr ? GetBrowserView()->FindFilterPanel(name) : nullptr;
        else
            for (const auto& [listName, list] : lists)
                if (listName == name && list != nullptr)
                    view = list;
        if (view == nullptr)
            continue;
        view->SetModel(controller);
        controller->AddView(view);
    }
}

void SoundStoreController::DetachStorePanel(const IStorePanel* panel)
{
    // The comparison lets a panel that has already been replaced detach late without disconnecting
    // its successor.
    if (mStorePanel == panel)
        ReleasePanelGui();
}

// Drops the raw pointers to the widgets so that nothing here calls into them afterwards.
// Selections and the pack state are left alone.
void SoundStoreController::ReleasePanelGui()
{
    mStorePanel = nullptr;
    mPackPage = nullptr;
    mPanelGuiLoaded = false;
    for (SmartFilledController* controller :
         std::initializer_list<SmartFilledController*>{&mAllPacks, &mLibraryPacks, &mGenres, &mSubgenres})
        controller->mViews.clear();
}

void SoundStoreController::SetStoreOpen(bool open)
{
    // Closing is only scheduled here; mStoreOpen stays true until the timer runs CloseStore.
    // Opening again before that stops the timer and so cancels the close.
    if (!open)
    {
        StartStoreTimer(kClosingTimer, kClosingMs);
        return;
    }
    StopStoreTimer(kClosingTimer);
    mStoreOpen = true;
    if (!mStoreInitialised)
    {
        mStoreInitialised = true;
        EnsureTemporaryDirectory(mTemporaryDirectory.Path());
    }
    UpdatePackLists(true);
    // Remembers what to load again on closing. A modified sound has no file that matches it, so it
    // is written to a temporary one; if that fails the path is emptied and CloseStore restores
    // nothing. An unmodified sound is remembered by its own path.
    mSoundToRestoreIsTemporary = mPresetManager != nullptr && mPresetManager->IsModified();
    if (mSoundToRestoreIsTemporary)
    {
        if (!mPresetManager->WriteCurrentPresetToTemp(mSoundToRestore))
        {
            mSoundToRestoreIsTemporary = false;
            mSoundToRestore.clear();
        }
    }
    else
        mSoundToRestore = mPresetManager != nullptr ? mPresetManager->GetCurrentPresetPath() : std::string();
    uint64_t count = 0;
    GetDatabase().execute("SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp", &ReadCountRow, &count);
    // The browser panel's manager keeps it, with the preferences saved later.
    if (mPresetManager != nullptr && GetBrowserView() != nullptr)
        mPresetManager->SetPreferenceValue("Pref_SoundStore_PacksViewedCount", false, 0, static_cast<float>(count));
    if (mStorePanel != nullptr)
        mStorePanel->EmitStoreInitializing(count == 0 ? 1 : 0);
    // mCurrentPackList is used without a null test, here and in CloseStore and SelectPack, so it
    // must always point to one of the pack lists.
    if (!mCurrentPackList->mSelection.empty())
        mCurrentPackList->ClearSelection(true);
    ReportStoreEvent("Open", nullptr);
}

void SoundStoreController::CloseStore()
{
    StopStoreTimer(kClosingTimer);
    SetCurrentPackPhase(PhaseNone);
    // Has to be reset before the preset list is filtered below: while it is true, an empty pack
    // selection gives the condition "1=0" and presets of the temporary directory count as visible.
    mStoreOpen = false;
    mSearchText.clear();
    if (mStorePanel != nullptr)
        mStorePanel->ClearSearchBar();
    if (!mCurrentPackList->mSelection.empty())
        mCurrentPackList->ClearSelection(true);
    filterPresetList(true, true);
    if (mPresetManager != nullptr && !mSoundToRestore.empty())
    {
        OnPresetPathRequested(mSoundToRestore);
        PresetLoadRequest request;
        request.path = mSoundToRestore;
        mPresetManager->LoadThroughPresetLoader(request);
    }
    // The flag separates a temporary copy, which is deleted, from the path of an ordinary preset,
    // which must stay on disk. The error code overload keeps a failed removal from throwing, so
    // the state below is still reset.
    if (mSoundToRestoreIsTemporary)
    {
        boost::system::error_code error;
        fs::remove(mSoundToRestore, error);
        if (error)
            CLOG("soundstore", 3, "The temporary sound ", mSoundToRestore, " could not be removed: ", error.message());
    }
    mSoundToRestore.clear();
    mSoundToRestoreIsTemporary = false;
    SetPacksNewFlag(0);
}

// Recognises the list by its address. A pack choice opens that pack, a genre choice only rebuilds
// the pack lists, and any other controller refilters the presets.
void SoundStoreController::OnListSelectionChanged(SmartFilledController& controller)
{
    if (&controller == &mAllPacks || &controller == &mLibraryPacks)
    {
        CTiming timing("[SoundStore] PurchasablePackSelected");
        SelectPack(static_cast<PurchasablePacksController&>(controller));
        return;
    }
    if (&controller == &mGenres || &controller == &mSubgenres)
    {
        UpdatePackLists(false);
        return;
    }
    filterPresetList(true, true);
}

void SoundStoreController::SelectPack(PurchasablePacksController& list)
{
    if (list.mSelection.empty())
    {
        UpdatePackPresetsList();
        SetCurrentPackPhase(PhaseNone);
        return;
    }
    // Only one pack list holds a selection at a time. The other set is emptied directly, not
    // through ClearSelection, so no notification leads back into this method.
    if (mCurrentPackList != &list)
        mCurrentPackList->mSelection.clear();
    mCurrentPackList = &list;
    // A choice made while the store is closed is discarded, though the list has already become the
    // current one.
    if (!mStoreOpen)
    {
        list.mSelection.clear();
        return;
    }
    const std::string name = *list.mSelection.begin();
    // Choosing the same pack again only refreshes the page and its presets: no event is reported,
    // the record is not reloaded and the phase is left as it is.
    if (name == mSelectedPackName)
    {
        UpdatePackPresetsList();
        if (mStorePanel != nullptr)
        {
            mStorePanel->PreparePackPage();
            mStorePanel->SelectFirstPreset();
        }
        UpdateDemoSongUrl();
        return;
    }
    mSelectedPackName = name;
    ReportStoreEvent("Selected", nlohmann::json(name));
    {
        CTiming timing("[SoundStore] InitCurrentPresetPackInfo");
        // Must come before UpdateDemoSongUrl, which reads the product id from the loaded record.
        LoadCurrentPackRecord(name);
    }
    ChangePhase(Checking);
    mInstallRequested = false;
    UpdatePackPresetsList();
    if (mStorePanel != nullptr)
    {
        mStorePanel->PreparePackPage();
        mStorePanel->SelectFirstPreset();
    }
    UpdateDemoSongUrl();
    AdvanceCurrentPackPhase();
}

// Without a demo song, or with a refused address, the empty string is still passed on, so the
// preview of the previously chosen pack does not linger. With several songs the query has no
// ordering, so which one it returns is not defined.
void SoundStoreController::UpdateDemoSongUrl()
{
    std::string url;
    GetDatabase().execute("SELECT d.url FROM Purchasable_Packs_DemoSongs p JOIN Demo_Songs d ON p.song_id = d.key_id "
                          "WHERE p.product_id = ? LIMIT 1",
                          {int64_t(mCurrentPack.productId)}, &Database::KeepSingleColumn, &url);
    if (!url.empty() && !IsAllowedPreviewUrl(url, GetPresetsFolder()))
    {
        CLOG("soundstore", 3, "Demo song address refused: ", url);
        url.clear();
    }
    if (mPresetManager != nullptr)
        mPresetManager->SetSoundPreviewUrl(url);
}

void SoundStoreController::timerCallback(int timerId)
{
    switch (timerId)
    {
    case kClosingTimer:
        CloseStore();
        return;
    case kDownloadRetryTimer:
        StopStoreTimer(kDownloadRetryTimer);
        // The phase may have moved on while the timer was waiting; the retry goes ahead only if
        // the pack is still being checked.
        if (mCurrentPackPhase == Checking)
            DownloadPack(mCurrentPack.productId, mCurrentPack.name, mDownloadRetriesLeft);
        return;
    case kInstallQueueTimer:
        if (!mInstallQueue.empty())
        {
            const int32_t id = mInstallQueue.front();
            // One pack is taken per tick, and it is removed before the install so that the test
            // below sees only what still waits. With three queued packs, the first two ticks
            // re-arm the timer and the third stops it.
            mInstallQueue.pop_front();
            InstallPack(id, GetPackName(id).value_or(""));
        }
        // The scheduler's timers fire once: the queue re-arms its own while packs wait.
        if (mInstallQueue.empty())
            StopStoreTimer(kInstallQueueTimer);
        else
            StartStoreTimer(kInstallQueueTimer, 50);
        return;
    case kPresetLoadTimer:
    {
        StopStoreTimer(kPresetLoadTimer);
        if (mStorePanel == nullptr || !mStorePanel->HasPresetList())
            return;
        // The row is read when the timer fires, not when it was started, and is checked against
        // the list as it is now, since the rows may have been replaced meanwhile.
        const int row = mStorePanel->GetCurrentPresetRow();
        const auto& rows = mStorePanel->GetPresetRows();
        if (row >= 0 && row < int(rows.size()) && !rows[size_t(row)].filePath.empty())
        {
            // Copied because rows refers to the panel's own list, which the calls that follow
            // could change.
            const std::string path = rows[size_t(row)].filePath;
            mStorePanel->SelectPresetRow(row);
            LoadPresetFromPath(0, 0, path, 3);
        }
        return;
    }
    default:
        PresetBrowserController::timerCallback(timerId);
    }
}

// Highlights the row at once but leaves loading to the timer. The panel must not be null; both
// callers check it first.
void SoundStoreController::GoToPresetRow(int row)
{
    mStorePanel->SelectPresetRow(row);
    mStorePanel->ShowPresetComment(row);
    StartStoreTimer(kPresetLoadTimer, kPresetLoadMs);
}

void SoundStoreController::SelectNextPreset(bool force)
{
    if (!mStoreOpen || mStorePanel == nullptr || !mStorePanel->HasPresetList())
    {
        PresetBrowserController::SelectNextPreset(force);
        return;
    }
    const int current = mStorePanel->GetCurrentPresetRow();
    // No current row is reported as -1, and stepping forward then starts at row 0. At the last row
    // nothing happens: with three rows and current row 2, 2 + 1 is not below 3.
    if (current < 0)
    {
        if (!mStorePanel->GetPresetRows().empty())
            GoToPresetRow(0);
    }
    else if (current + 1 < int(mStorePanel->GetPresetRows().size()))
        GoToPresetRow(current + 1);
}

void SoundStoreController::SelectPreviousPreset(bool force)
{
    if (!mStoreOpen || mStorePanel == nullptr || !mStorePanel->HasPresetList())
    {
        PresetBrowserController::SelectPreviousPreset(force);
        return;
    }
    const int current = mStorePanel->GetCurrentPresetRow();
    // Row 0 and the -1 of a missing row both stay put, so there is no wrap to the end.
    if (current > 0)
        GoToPresetRow(current - 1);
}

SqlText SoundStoreController::GetHiddenPresetCondition(bool ignoreStore)
{
    if (mStoreOpen && !ignoreStore && !mTemporaryDirectory.Path().empty())
    {
        try
        {
            // canonical throws for a path that does not exist, so existence is tested first. A
            // filesystem error is logged and falls through to the plain condition.
            if (fs::exists(mTemporaryDirectory.Path()))
            {
                // LIKE pattern characters of the path are matched as themselves.
                std::string pattern;
                const std::string folder = fs::canonical(mTemporaryDirectory.Path()).string();
                for (char c : folder)
                {
                    // A folder "/tmp/my_dir" becomes "/tmp/my\_dir" and, with the final wildcard,
                    // matches the paths that begin with it. Unescaped, the underscore would match
                    // any character.
                    if (c == '%' || c == '_' || c == '\\')
                        pattern += '\\';
                    pattern += c;
                }
                return SqlText("(pi.hide_in_browser = 0 OR pi.file_path LIKE ? ESCAPE '\\')", {pattern + "%"});
            }
        }
        catch (const fs::filesystem_error& error)
        {
            CLOG("soundstore", 4, "SoundStoreController: temporary directory error: ", error.what());
        }
    }
    return SqlText("(pi.hide_in_browser = 0)");
}

} // namespace Corvane::JuceCorvaneLib
