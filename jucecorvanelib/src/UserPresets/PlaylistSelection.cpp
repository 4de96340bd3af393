// Playing a playlist: loading an element's preset and moving the current and selected element,
// by element, by song and by number.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

// Makes a row of mElements the current one. A preset row is loaded, or with markOnly just
// recorded; -1 clears the current element; a song header changes nothing but still announces the
// element that was current and returns true. mSelecting turns away nested calls while a selection
// runs, so every exit after it is set must reset it. With five rows, -1 to 4 are accepted.
bool PlaylistController::SelectElement(int32_t index, bool markOnly)
{
    const auto count = static_cast<int32_t>(mElements.size());
    if (index < -1 || (index >= 0 && index >= count) || mSelecting)
        return false;
    mSelecting = true;
    if (index == -1)
    {
        mCurrentElement = -1;
        mCurrentPresetUuid.clear();
    }
    else if (!mElements[static_cast<size_t>(index)].isSong)
    {
        // Copied, not referenced: a reload set off by the load may replace mElements, and the path
        // and uuid must outlive that.
        const PlaylistPresetInfo preset = mElements[static_cast<size_t>(index)].preset;
        if (markOnly)
        {
            mCurrentElement = index;
            mCurrentPresetUuid = preset.uuid;
        }
        else
        {
            // Kept so that a failed load can put back both the row and its uuid; the two have to
            // change together.
            const int32_t previousElement = mCurrentElement;
            const std::string previousUuid = mCurrentPresetUuid;
            // Set before the load, so that the reloads the preset change sets off find it.
            mCurrentElement = index;
            mCurrentPresetUuid = preset.uuid;
            if (!mPresetBrowserController->LoadPresetFromPath(1, 0, preset.filePath, 2))
            {
                mCurrentElement = previousElement;
                mCurrentPresetUuid = previousUuid;
                mSelecting = false;
                return false;
            }
        }
    }
    // Nothing below runs after a clear. For a preset the list size is read afresh, because the
    // load may have changed the list.
    if (mCurrentElement != -1)
    {
        const auto size = static_cast<int32_t>(mElements.size());
        if (mCurrentElement >= 0 && mCurrentElement <= size)
            TellShow(mCurrentElement);
        if (mCurrentElement < size)
        {
            // The selection follows the current element. This has to come before
            // ShowSelectedPresetOnHardware, which gives up when mSelectedElement is -1.
            mSelectedElement = mCurrentElement;
            TellSelected(mSelectedElement);
            if (mSelectedElement >= 0 && mSelectedElement <= size)
                TellShow(mSelectedElement);
        }
        ShowSelectedPresetOnHardware();
        for (IView* view : mViews)
            view->OnCurrentElementChanged(mCurrentElement);
        if (mPresetManager != nullptr)
            mPresetManager->SetPlaylistPositionParameter(static_cast<float>(mCurrentElement));
    }
    mSelecting = false;
    return true;
}

// Sends the selected preset's name and the song name to the hardware, but only while the hardware
// reports that it is showing the playlist, so that another display there is not overwritten.
// Without a preset manager, a hardware manager or a selected element it does nothing.
void PlaylistController::ShowSelectedPresetOnHardware()
{
    if (mPresetManager == nullptr || mSelectedElement == -1)
        return;
    IOutputHWManager* hardware = mPresetManager->GetOutputHWManager();
    if (hardware == nullptr || !hardware->IsShowingPlaylist())
        return;
    BrowseDisplayTexts texts;
    texts.itemText = GetSelectedPresetDisplayName(true);
    texts.contextText = GetCurrentSongName();
    hardware->ShowPlaylistPreset(texts);
}

void PlaylistController::OnPlaylistClicked()
{
    if (mPresetBrowserController != nullptr)
        mPresetBrowserController->NotifyPlaylistClick();
}

// Marks the first preset row with this uuid as current without loading it; if a uuid occurs twice,
// the upper row wins. The result tells whether a row was found, not what SelectElement answered.
bool PlaylistController::SelectElementByUuid(const std::string& uuid)
{
    for (size_t i = 0; i < mElements.size(); ++i)
        if (!mElements[i].isSong && mElements[i].preset.uuid == uuid)
        {
            SelectElement(static_cast<int32_t>(i), true);
            return true;
        }
    return false;
}

// Takes a position in mSongs and a position within that song's presets. It relies on songIdx being
// the song's position in mSongs and on a song's presets following its header directly: with the
// header at row 4, preset 2 is row 4 + 1 + 2 = 7.
bool PlaylistController::SelectSongPreset(int32_t song, int32_t preset, bool markOnly)
{
    if (song < 0 || preset < 0 || static_cast<size_t>(song) >= mSongs.size() ||
        static_cast<size_t>(preset) >= mSongs[static_cast<size_t>(song)].presets.size())
        return false;
    for (size_t i = 0; i < mElements.size(); ++i)
        if (mElements[i].isSong && mElements[i].songIdx == song)
            return SelectElement(static_cast<int32_t>(i) + 1 + preset, markOnly);
    return false;
}

// Gives the list a starting selection unless the current element is already a preset with a
// database idx. It moves the selection alone: no preset is loaded and mCurrentElement stays. Row 1
// is taken when row 0 is a header with a row after it, otherwise row 0.
void PlaylistController::SelectDefaultElement()
{
    if (mCurrentElement >= 0 && static_cast<size_t>(mCurrentElement) < mElements.size() &&
        !mElements[static_cast<size_t>(mCurrentElement)].isSong && mElements[static_cast<size_t>(mCurrentElement)].preset.idx != -1)
        return;
    if (mElements.empty())
        return;
    mSelectedElement = mElements.size() >= 2 && mElements[0].isSong ? 1 : 0;
    TellSelected(mSelectedElement);
    TellShow(mSelectedElement);
}

// Loads the first preset of the next or previous song that has presets, wrapping at both ends.
// With three songs, stepping forward from song 2 gives 3 >= 3 and so song 0; stepping back from
// song 0 gives song 2.
void PlaylistController::StepSong(bool forward)
{
    const auto songs = static_cast<int32_t>(mSongs.size());
    if (songs < 2)
        return;
    const int32_t start = GetSongOfElement(mCurrentElement).idx;
    int32_t song = start;
    do
    {
        song = forward ? (song + 1 >= songs ? 0 : song + 1) : (song - 1 < 0 ? songs - 1 : song - 1);
        // Back at the starting song: no other song has presets, so the current preset stays.
        if (song == start)
            return;
    } while (mSongs[static_cast<size_t>(song)].presets.empty() && song != start);
    for (size_t i = 0; i < mElements.size(); ++i)
        if (mElements[i].isSong && mElements[i].songIdx == song)
        {
            // The loop above stopped at a song with presets, so the row after its header is a
            // preset.
            SelectElement(static_cast<int32_t>(i) + 1, false);
            return;
        }
}

// Moves the selection down to a following song without loading anything and, unlike StepSong,
// without wrapping. It lands on the song's header or, with toFirstPreset, on its first preset.
void PlaylistController::SelectNextSong(bool toFirstPreset)
{
    if (mElements.empty())
        return;
    const auto count = static_cast<int32_t>(mElements.size());
    int32_t lastSong = -1;
    // Finds the header of the last song, whose songIdx is mSongs.size() - 1. From that row on
    // there is no next song, so the selection stays where it is.
    for (int32_t i = 0; i < count; ++i)
        if (mElements[static_cast<size_t>(i)].isSong &&
            mElements[static_cast<size_t>(i)].songIdx + 1 == static_cast<int32_t>(mSongs.size()))
        {
            lastSong = i;
            break;
        }
    if (lastSong >= 0 && mSelectedElement >= lastSong)
        return;
    const std::string current = GetCurrentSongName();
    for (int32_t i = mSelectedElement + 1; i < count; ++i)
    {
        const PlaylistElement& element = mElements[static_cast<size_t>(i)];
        if (!element.isSong || element.songName == current)
            continue;
        if (!toFirstPreset)
        {
            SelectOnly(i);
            return;
        }
        // A song without presets has no first preset to land on, so the search goes on to the
        // songs below it.
        if (element.songPresets.empty())
            continue;
        if (i + 1 < count && !mElements[static_cast<size_t>(i + 1)].isSong)
            SelectOnly(i + 1);
        return;
    }
}

// The upward counterpart of SelectNextSong, again without loading. Rows 0 and 1, the first header
// and its first preset, have no song above them, hence the early return.
void PlaylistController::SelectPreviousSong(bool toFirstPreset)
{
    if (mSelectedElement <= 1)
        return;
    const std::string current = GetCurrentSongName();
    // The cap brings a selection beyond the end back to the last row: with 5 rows and a selection
    // of 8, the search starts at row 4.
    for (int32_t i = std::min(mSelectedElement, static_cast<int32_t>(mElements.size())) - 1; i >= 0; --i)
    {
        const PlaylistElement& element = mElements[static_cast<size_t>(i)];
        if (!element.isSong || element.songName == current || (toFirstPreset && element.songPresets.empty()))
            continue;
        if (!toFirstPreset)
            SelectOnly(i);
        else if (static_cast<size_t>(i + 1) < mElements.size() && !mElements[static_cast<size_t>(i + 1)].isSong)
            SelectOnly(i + 1);
        return;
    }
    // No song above qualifies, so the selection is cleared.
    SelectOnly(-1);
}

// Changes the selection without touching the current element or loading a preset; -1 is announced
// as a selection but there is no row to show.
void PlaylistController::SelectOnly(int32_t index)
{
    mSelectedElement = index;
    TellSelected(index);
    if (index >= 0)
        TellShow(index);
}

// Loads a preset by its zero-based number, counted from the chosen song. If no song was chosen,
// the first becomes the chosen one and stays so for later calls. Returns false when the number
// runs past the last preset of the list.
bool PlaylistController::SelectPresetByNumber(int32_t number)
{
    if (number < 0 || mChosenSongIndex >= static_cast<int32_t>(mSongs.size()))
        return false;
    if (mChosenSongIndex == -1)
        mChosenSongIndex = 0;
    int32_t header = -1;
    for (size_t i = 0; i < mElements.size(); ++i)
        if (mElements[i].isSong && mElements[i].songIdx == mChosenSongIndex)
        {
            header = static_cast<int32_t>(i);
            break;
        }
    if (header < 0)
        return false;
    // Counts presets from the chosen song's header on, skipping the headers of the songs after it.
    int32_t target = header;
    // With rows header, preset, preset, header, preset and song 0 chosen, number 2 starts with
    // left = 3: rows 1 and 2 bring it to 1, row 3 is a header and does not count, row 4 brings it
    // to 0 and is selected.
    for (int32_t left = number + 1; left > 0;)
    {
        ++target;
        if (static_cast<size_t>(target) >= mElements.size())
            return false;
        if (!mElements[static_cast<size_t>(target)].isSong)
            --left;
    }
    return SelectElement(target, false);
}

} // namespace Corvane::JuceCorvaneLib
