// Which preset of the result list is current, stepping to the previous or next preset and
// loading the selected preset through the preset manager. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Encoder fractions at or beyond this count as one more step.
constexpr float kStepThreshold = 0.55f;
} // namespace

// Makes a row the current one in the model alone: neither the selected rows nor the view change
// here. An empty path means that there is no current preset, while a path whose id has instrument
// 0 is ignored and the model stays as it was.
void PresetBrowserController::SetCurrentRow(const PresetDataId& id, const std::string& path, int32_t index)
{
    if (!path.empty() && id.mInstrument == 0)
        return;
    if (path.empty())
    {
        mModel.mCurrentPreset = PresetDataId();
        mModel.mCurrentPath.clear();
        mModel.mCurrentIndex = -1;
        return;
    }
    mModel.mCurrentPreset = id;
    mModel.mCurrentPath = path;
    mModel.mCurrentIndex = index;
    // The pending index takes precedence over the current row when stepping starts, so it has to
    // go once a row is current. The two early exits above leave it in place, which is why callers
    // that must drop it do so themselves.
    mFilters.mPendingIndex = -1;
}

// Selects the first row whose path equals the given one exactly, or clears the current preset if
// there is none. The path may be a reference to mModel.mCurrentPath itself, as in
// SetLibraryFilter, so it must not be read again once the model has been written.
bool PresetBrowserController::SelectPresetInList(const std::string& path)
{
    const auto& rows = mFilters.mPresetList;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].filePath != path)
            continue;
        mModel.mCurrentPreset = rows[i].id;
        mModel.mCurrentPath = rows[i].filePath;
        mModel.mCurrentIndex = static_cast<int32_t>(i);
        mFilters.mPendingIndex = -1;
        mModel.mSelectedRows = {static_cast<int32_t>(i)};
        ShowSelectionInView();
        return true;
    }
    ClearCurrentPreset();
    return false;
}

void PresetBrowserController::ClearCurrentPreset()
{
    mModel.mCurrentPreset = PresetDataId();
    mModel.mCurrentPath.clear();
    mModel.mCurrentIndex = -1;
    mModel.mSelectedRows.clear();
    ShowSelectionInView();
}

// Passes the model's selected rows on to the view, so the model has to be updated first. Without a
// view or a result list the selection stays in the model only.
void PresetBrowserController::ShowSelectionInView()
{
    IBrowserResultList* list = mBrowserView != nullptr ? mBrowserView->GetResultList() : nullptr;
    if (list == nullptr)
        return;
    list->SelectRows(mModel.mSelectedRows, ShouldNotifySelection());
    list->RefreshHeader(mModel.mSelectedRows.size(), mFilters.mPresetList.size());
}

int32_t PresetBrowserController::FindCurrentRow() const
{
    return FindPresetIndex(mFilters.mPresetList, mModel.mCurrentPreset, mModel.mCurrentIndex);
}

// Collects encoder fractions across calls and turns them into at most one extra step per call.
// With two deltas of 0.3 the sum reaches 0.6, so the second call returns step + 1 and keeps -0.4.
// Turning back by 0.2 then gives -0.6, which returns step - 1 and keeps 0.4.
int32_t PresetBrowserController::ApplyStepRemainder(int32_t step, float delta)
{
    mStepRemainder += delta;
    if (mStepRemainder >= kStepThreshold)
    {
        mStepRemainder -= 1.0f;
        return step + 1;
    }
    if (mStepRemainder <= -kStepThreshold)
    {
        mStepRemainder += 1.0f;
        return step - 1;
    }
    return step;
}

// Moves the pending row, or the playlist's cursor, without loading anything; LoadSteppedPreset
// does the loading afterwards. Returns the id it stopped at, or a default id for an empty list.
PresetDataId PresetBrowserController::StepPreset(int32_t step, float delta)
{
    if (IsPlaylistMode())
    {
        // The playlist's cursor moves instead, over song headers and without wrapping.
        if (step != 0)
            MovePlaylistCursor(*mPlaylistController, step);
        else
            mPlaylistController->SelectCurrentEntry();
        Announce(GetPlaylistCursorText(*mPlaylistController));
        return GetPendingPresetId();
    }
    PresetDataId result;
    step = ApplyStepRemainder(step, delta);
    // A walk already under way goes on from its pending row; otherwise it starts at the current
    // row, or at row 0 when that is not in the list.
    int32_t start = mFilters.mPendingIndex;
    if (start < 0)
        start = std::max(FindCurrentRow(), 0);
    const auto n = static_cast<int32_t>(mFilters.mPresetList.size());
    // Wraps at both ends, the second modulo being there because % keeps the sign in C++. With 10
    // rows, start 2 and step -5, -3 % 10 is -3, plus 10 is 7, so row 7 comes next. The sum is made
    // in 64 bits so that a large step cannot overflow, and a start beyond a list that has shrunk
    // is folded back into range.
    int64_t candidate = n > 0 ? ((int64_t(start) + step) % n + n) % n : 0;
    // Rows with instrument 0 are passed over in strides of the same step. The limit of n tries
    // ends the search when no row on the way qualifies; the last row tried then stays pending. A
    // step of 0 remains on its row whatever its instrument.
    for (int32_t tried = 0; tried < n; ++tried)
    {
        mFilters.mPendingIndex = static_cast<int32_t>(candidate);
        result = mFilters.mPresetList[static_cast<size_t>(candidate)].id;
        if (result.mInstrument != 0)
            break;
        candidate = ((candidate + step) % n + n) % n;
    }
    if (mBrowserView != nullptr)
    {
        if (mBrowserView->IsLibraryPageShowing())
        {
            mBrowserView->EmitSignal("OpenGuiPageLibrary");
            mBrowserView->SwitchToExplore();
        }
        if (IBrowserResultList* list = mBrowserView->GetResultList())
            list->ShowPendingRow(mFilters.mPendingIndex, mStepRemainder);
        if (mPresetManager != nullptr)
            mPresetManager->SetBrowseState(1.0f);
        if (mToolbar != nullptr)
            mToolbar->RefreshPresetDisplay();
    }
    if (n == 0)
        return result;
    // Compared with the starting row, so a step that ends where it began, such as a step of 1 in a
    // list of one row, is not reported as a move.
    if (mFilters.mPendingIndex != start)
        OnPendingSelectionMoved();
    return result;
}

// Loads what StepPreset left pending. With nothing pending, the current row is loaded again; a
// pending index outside the list is dropped without a load. Exceptions from the list's branch are
// logged and reported to the preset manager instead of reaching the caller.
void PresetBrowserController::LoadSteppedPreset()
{
    if (IsPlaylistMode())
    {
        const int32_t cursor = mPlaylistController->GetCursorIndex();
        const std::vector<PlaylistEntry>& entries = mPlaylistController->GetEntries();
        // The cursor can rest on a song header, which has no preset to load.
        if (cursor >= 0 && static_cast<size_t>(cursor) < entries.size() && !entries[static_cast<size_t>(cursor)].isSongHeader)
            mPlaylistController->LoadEntry(cursor, false);
        return;
    }
    try
    {
        const int32_t pending = mFilters.mPendingIndex;
        if (pending == -1)
        {
            if (mModel.mCurrentIndex != -1)
                LoadPresetAtIndex(mModel.mCurrentIndex);
        }
        else if (pending >= 0 && static_cast<size_t>(pending) < mFilters.mPresetList.size())
        {
            const PresetRow& row = mFilters.mPresetList[static_cast<size_t>(pending)];
            SetCurrentRow(row.id, row.filePath, pending);
            // Needed although SetCurrentRow resets the index too, because it returns before that
            // for a row with an empty path or instrument 0.
            mFilters.mPendingIndex = -1;
            LoadPresetAtIndex(pending);
        }
        else
        {
            mFilters.mPendingIndex = -1;
        }
        // Sent whether or not a preset was loaded above, except while LoadFirstListedPreset is
        // running.
        if (mBrowserView != nullptr && !mLoadingFirst)
            mBrowserView->EmitSignal("OpenGuiPageInstrument");
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "Error during preset loading ! ", exception.what());
        if (mPresetManager != nullptr)
            mPresetManager->OnPresetLoadFailed(0, false);
    }
    catch (...)
    {
        CLOG_ERROR("preset", "Error during preset loading !");
        if (mPresetManager != nullptr)
            mPresetManager->OnPresetLoadFailed(0, false);
    }
}

void PresetBrowserController::ClearPlaylistCursor()
{
    if (mPlaylistController != nullptr)
        mPlaylistController->LoadEntry(-1, false);
}

void PresetBrowserController::StepAndLoadPreset(int32_t step)
{
    // A fraction left by the encoder must not change a plain step. A delta of 1.6, for example,
    // leaves 0.6, which would turn the next step of 1 into 2.
    mStepRemainder = 0.0f;
    StepPreset(step, 0.0f);
    LoadSteppedPreset();
}

// Makes the row current and hands its preset to the loader. True means that the request was passed
// on, not that the load succeeded, since the loader's result is not looked at.
bool PresetBrowserController::LoadPresetAtIndex(int32_t index)
{
    const auto& rows = mFilters.mPresetList;
    if (index >= 0 && rows.empty() && IsRefillPending())
    {
        // The rows are still being read, so the index is kept and RunPendingRefreshes calls this
        // method again when they are there. Only the latest index is remembered, and the false
        // returned here can still be followed by a load.
        mIndexAwaitingRows = index;
        return false;
    }
    if (index < 0 || rows.empty() || static_cast<size_t>(index) >= rows.size())
        return false;
    // A copy, not a reference, so that the id used further down stays valid should one of the
    // calls in between rebuild the list.
    const PresetRow row = rows[static_cast<size_t>(index)];
    if (row.filePath.empty() || !row.isAllowed)
        return false;
    SetCurrentRow(row.id, row.filePath, index);
    if (mPresetManager == nullptr)
        return false;
    mPresetManager->OnPresetSelectedInBrowser(false);
    PresetLoadRequest request;
    request.path = mModel.mCurrentPath;
    request.preset.mId = row.id;
    // A preset chosen in the browser is no playlist entry any more.
    ClearPlaylistCursor();
    OnPresetPathRequested(mModel.mCurrentPath);
    mPresetManager->LoadThroughPresetLoader(request);
    ClearPlaylistCursor();
    return true;
}

// Loads a preset by its path, independently of the result list; the current row is matched later,
// when NotifyPresetLoaded runs. An empty path is accepted only with a nonzero keep, and a value of
// 0 takes the playlist off its entry.
bool PresetBrowserController::LoadPresetFromPath(int32_t value, int32_t keep, const std::string& path, int32_t)
{
    if (keep == 0 && path.empty())
        return false;
    if (mPresetManager != nullptr && mPresetManager->IsPresetInfoEdited())
    {
        CLOG("preset", CLog::kWarning, "Do not load the preset when we changed its info through the info panel");
        return false;
    }
    if (!IsPresetFileAvailable(path))
        return false;
    std::string target = path;
    boost::system::error_code error;
    // A path not found as given is taken as relative to the preset folder and looked up among the
    // shipped presets. With the error_code overload a failing file check counts as "does not
    // exist" instead of throwing.
    if (!target.empty() && !fs::exists(target, error))
        target = FindShippedPresetFile(GetPresetFolder() + target);
    if (value == 0)
        ClearPlaylistCursor();
    OnPresetPathRequested(target);
    if (mPresetManager == nullptr)
        return true;
    PresetLoadRequest request;
    request.path = target;
    return mPresetManager->LoadThroughPresetLoader(request);
}

void PresetBrowserController::NotifyPresetLoaded(bool fromPlaylist)
{
    // A preset loaded from the playlist leaves the browser's current row alone. FollowLoadedPreset
    // uses the preset manager without a check, so the null test here is its precondition.
    if (!fromPlaylist && mPresetManager != nullptr)
        FollowLoadedPreset();
    if (mBrowserView != nullptr)
        mBrowserView->RefreshCurrentPresetDisplay();
    if (mToolbar != nullptr)
        mToolbar->RefreshAfterPresetLoaded();
}

void PresetBrowserController::FollowLoadedPreset()
{
    // Paths are compared as plain strings below, so "a/b/../c" has to become "a/c" before it can
    // match a row.
    const std::string loaded = fs::path(mPresetManager->GetCurrentPresetPath()).lexically_normal().string();
    mModel.mSecondaryPathIndex = -1;
    // Only part 0 is followed in the list; for another part no row is current and the secondary
    // index stays at -1.
    if (mPresetManager->GetCurrentPart() != 0)
    {
        ClearCurrentPreset();
        return;
    }
    const auto& rows = mFilters.mPresetList;
    bool found = false;
    for (size_t i = 0; i < rows.size() && !found; ++i)
    {
        if (rows[i].filePath != loaded)
            continue;
        // The id comes from the preset manager, not from the row. The selected rows are not
        // changed on a match, unlike in SelectPresetInList.
        SetCurrentRow(mPresetManager->GetCurrentPreset().mId, loaded, static_cast<int32_t>(i));
        found = true;
    }
    if (!found)
        ClearCurrentPreset();
    // Searched whether or not the list had the preset, so the secondary index can be set while
    // there is no current row.
    for (size_t i = 0; i < mModel.mPathPairs.size(); ++i)
        if (mModel.mPathPairs[i].second == loaded)
        {
            mModel.mSecondaryPathIndex = static_cast<int32_t>(i);
            break;
        }
}

PresetDataId PresetBrowserController::GetLoadedPresetId() const
{
    return mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId : PresetDataId();
}

std::string PresetBrowserController::GetPresetInstrumentName(const PresetDataId& id) const
{
    return GetBrowserInstrumentName(ToInstrumentId(id.mInstrument));
}

std::string PresetBrowserController::GetBrowserInstrumentName(InstrumentId id) const
{
    // An id outside the instrument table gives an empty name instead of a lookup past its end.
    return id < kInstrumentCount ? GetInstrumentName(id, false) : std::string();
}

// Puts the path together as database folder, instrument name, "Factory" or "User", bank and name.
// It is normalised in the same way as the loaded path in FollowLoadedPreset; whether the file
// exists is not checked.
std::string PresetBrowserController::BuildPresetPath(const PresetDataId& id) const
{
    const fs::path path = fs::path(mModel.GetDatabaseFolder()) / GetInstrumentName(ToInstrumentId(id.mInstrument), true) /
                          (id.mIsFactory ? "Factory" : "User") / id.mBank / id.mName;
    return path.lexically_normal().string();
}

void PresetBrowserController::SelectPreviousPreset(bool force)
{
    SelectAdjacentPreset(-1, force);
}

void PresetBrowserController::SelectNextPreset(bool force)
{
    SelectAdjacentPreset(1, force);
}

void PresetBrowserController::SelectAdjacentPreset(int32_t direction, bool force)
{
    if (IsPlaylistMode())
    {
        StepPlaylist(direction, force);
        return;
    }
    if (mPresetManager != nullptr)
        mPresetManager->OnPresetNavigation();
    // While browsing, an unforced step moves among the browse siblings instead of loading the
    // neighbouring preset.
    if (!mBrowsing || force)
        StepAndLoadPreset(direction);
    else
        StepBrowseSibling(direction);
}

// Relies on the caller having checked IsPlaylistMode, as the playlist controller is used here
// without a null test.
void PresetBrowserController::StepPlaylist(int32_t direction, bool force)
{
    IPlaylistController& playlists = *mPlaylistController;
    // A hardware controller browsing a playlist of several songs steps from song to song.
    if (!mBrowsing || force || playlists.GetSongs().size() < 2)
        LoadAdjacentPlaylistEntry(direction);
    else if (direction < 0)
        playlists.PreviousSong();
    else
        playlists.NextSong();
    // The cursor is brought to the entry that is loaded now, and set before the two notifications
    // so that listeners asking for it find the new position. With no valid loaded entry it stays
    // where it is.
    const int32_t loaded = playlists.GetLoadedIndex();
    if (loaded >= 0 && static_cast<size_t>(loaded) < playlists.GetEntries().size())
    {
        playlists.SetCursorIndex(loaded);
        playlists.NotifyCursorMoving(loaded);
        playlists.NotifyCursorMoved(loaded);
    }
}

// Marks the first row as pending if no row is current, without loading it. For an empty list
// StepPreset is still called, which lets the view and the toolbar refresh.
void PresetBrowserController::SelectFirstPresetIfNone()
{
    if (IsPlaylistMode())
    {
        mPlaylistController->SelectCurrentEntry();
        return;
    }
    if (mModel.mCurrentIndex >= 0)
        return;
    if (!mFilters.mPresetList.empty())
        mFilters.mPendingIndex = 0;
    StepPreset(0, 0.0f);
}

void PresetBrowserController::SelectFirstPreset()
{
    if (IsPlaylistMode())
    {
        const std::vector<PlaylistEntry>& entries = mPlaylistController->GetEntries();
        const int32_t cursor = mPlaylistController->GetCursorIndex();
        // A cursor that is already on a preset is kept; only one on a song header or outside the
        // entries moves to the first preset entry.
        if (cursor >= 0 && size_t(cursor) < entries.size() && !entries[size_t(cursor)].isSongHeader)
            return;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].isSongHeader)
            {
                mPlaylistController->SetCursorIndex(int32_t(i));
                mPlaylistController->SelectCurrentEntry();
                return;
            }
        return;
    }
    if (mPresetManager != nullptr && mPresetManager->IsPresetLoading())
        return;
    if (mFilters.mPresetList.empty())
        return;
    mFilters.mPendingIndex = 0;
    StepPreset(0, 0.0f);
}

void PresetBrowserController::LoadFirstListedPreset()
{
    if (mFilters.mPresetList.empty())
        return;
    // Keeps LoadSteppedPreset from sending the signal that opens the instrument page, so this load
    // leaves the shown page as it is.
    mLoadingFirst = true;
    mFilters.mPendingIndex = 0;
    LoadSteppedPreset();
    mLoadingFirst = false;
}

PresetDataId PresetBrowserController::GetPendingPresetId() const
{
    if (IsPlaylistMode())
    {
        const int32_t cursor = mPlaylistController->GetCursorIndex();
        const std::vector<PlaylistEntry>& entries = mPlaylistController->GetEntries();
        if (cursor < 0 || static_cast<size_t>(cursor) >= entries.size())
            return PresetDataId();
        return entries[static_cast<size_t>(cursor)].preset;
    }
    // Chooses the row as StepPreset chooses its start: pending, then current, then row 0. The size
    // check below also covers the empty list, where index 0 is already out of range.
    int32_t index = mFilters.mPendingIndex;
    if (index < 0)
        index = std::max(FindCurrentRow(), 0);
    if (static_cast<size_t>(index) >= mFilters.mPresetList.size())
        return PresetDataId();
    return mFilters.mPresetList[static_cast<size_t>(index)].id;
}

// Turns the pending row into the current one without loading it. Returns the current index, which
// is the earlier one if nothing valid was pending and -1 if there is no current preset.
int32_t PresetBrowserController::CommitPendingSelection()
{
    const int32_t pending = mFilters.mPendingIndex;
    if (pending >= 0 && static_cast<size_t>(pending) < mFilters.mPresetList.size())
    {
        const PresetRow& row = mFilters.mPresetList[static_cast<size_t>(pending)];
        SetCurrentRow(row.id, row.filePath, pending);
    }
    mFilters.mPendingIndex = -1;
    return mModel.mCurrentIndex;
}

PresetDataId PresetBrowserController::CancelPendingSelection(bool inUpdateView)
{
    EndBrowseWalk();
    if (mPlaylistController != nullptr && mPlaylistController->HasMenu())
        mPlaylistController->SetMenuHighlight(-1);
    if (inUpdateView && mBrowserView != nullptr)
        mBrowserView->RefreshBrowseState();
    // Read last, so that the id reflects the state after the browse walk has ended.
    return GetPendingPresetId();
}

bool PresetBrowserController::SelectPreset(const PresetDataId& id)
{
    const int index = FindPresetIndex(mFilters.mPresetList, id, mModel.mCurrentIndex);
    if (index < 0)
    {
        ClearCurrentPreset();
        return false;
    }
    // The id is turned into a path first, so if several rows share that path the first of them is
    // selected.
    return SelectPresetInList(mFilters.mPresetList[static_cast<size_t>(index)].filePath);
}

void PresetBrowserController::SetLibraryFilter(LibraryFilter filter, bool clearAll)
{
    const LibraryFilter previous = mFilters.mState.libraryFilter;
    if (previous == filter)
        return;
    mFilters.mState.libraryFilter = filter;
    if (filter == Library::All)
    {
        // Going from the user page to the full library keeps the other filters even when clearAll
        // is set; from the remaining pages clearAll drops them.
        if (previous != Library::User && clearAll)
            ClearFilters(true);
        else
            filterPresetList(true, true);
    }
    else
    {
        // These two pages start without the other filters. The list is queried once for every page
        // of this branch further down.
        if (filter == Library::Liked || filter == Library::Tag)
            ClearFilters(false);
        if (IBrowserResultList* list = mBrowserView != nullptr ? mBrowserView->GetResultList() : nullptr)
            list->ScrollToFirstRow();
        filterPresetList(true, true);
    }
    if (IOutputHWManager* hardware = GetOutputHWManager();
        hardware != nullptr && (previous == Library::Liked || filter == Library::Liked))
        hardware->SetLikedMode(filter == Library::Liked);
    if (mCurrentBrowseNode != nullptr)
    {
        // The browse position follows when the new filter leaves its highlighted item unselected.
        BrowseNode& node = *mCurrentBrowseNode;
        // In a list node the highlighted name must still be in its filter's selection; in other
        // nodes the current index must still point at a child.
        const bool stays = node.mIsList ? node.mFilterController != nullptr &&
                                              node.mFilterController->mSelection.count(GetHighlightedBrowseName(node)) != 0
                                        : node.mCurrentIndex >= 0 && static_cast<size_t>(node.mCurrentIndex) < node.mChildren.size();
        if (stays)
            PressNodeComponent(&node);
        else
            BrowseMove(-1, 2, true);
    }
    ShowBrowseTextOnDevice(GetBrowseDisplayTexts());
    // Row numbers may have changed with the filter, so the current preset is found again by its
    // path. If the new list does not hold it, no preset is current any more.
    SelectPresetInList(mModel.mCurrentPath);
}

} // namespace Corvane::JuceCorvaneLib
