// A hardware controller browses the filter categories, tags and playlists as a tree with an
// encoder and a few buttons: a turn moves the highlight among the current node's children (or
// list items), a push enters the highlighted one, back goes one level up. Entering an item makes
// it the only selection of its category, so the result list follows the walk. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowseComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Mode that BrowseBack passes to BrowseEnter when it goes down again into a level it has just
// left. The other values in use are 0, which skips the entered notification, 1 for a push and 2
// for a step to a sibling.
constexpr int32_t kReenterMode = 3;

// Looks at the direct children only and returns the first of that kind, or null. The tree keeps
// ownership, so the pointer lasts no longer than the child it points to.
BrowseNode* FindCategory(BrowseNode& root, BrowseNodeKind kind)
{
    for (const std::unique_ptr<BrowseNode>& child : root.mChildren)
        if (child->mKind == kind)
            return child.get();
    return nullptr;
}

// Compares addresses, not names or kinds, because the result is used as mCurrentIndex. A node that
// is not a direct child gives -1, the same value that stands for no highlight.
int32_t IndexOfChild(const BrowseNode& node, const BrowseNode* child)
{
    for (size_t i = 0; i < node.mChildren.size(); ++i)
        if (node.mChildren[i].get() == child)
            return static_cast<int32_t>(i);
    return -1;
}

std::string BrowsingAnnouncement(const BrowseDisplayTexts& texts)
{
    return "Browsing " + texts.contextText + ", " + texts.itemText;
}

// What the hardware's quick type buttons select: the type, or the instrument category "Multi".
struct TypeCategory
{
    int32_t category;
    // Chooses the filter that receives the name: true for mFilters.mVariations, false for
    // mFilters.mTypes.
    bool isVariation;
    const char* name;
};
// Category 0 has no entry here on purpose of SelectTypeCategory: it is the value for "no type", so
// the lookup matches nothing and selects nothing. The names are handed to the filters as selection
// values, so they must match the filters' own spelling.
constexpr TypeCategory kTypeCategories[] = {
    {1, false, "Piano"}, {2, false, "Electric Piano"}, {3, false, "Organ"},    {4, false, "Pad"},  {5, false, "Bass"},
    {6, false, "Lead"},  {7, false, "Sequence"},       {8, false, "Keys"},     {9, true, "Multi"},
};
} // namespace

// ---- the hardware's operations ----

void PresetBrowserController::HardwareBrowseStart()
{
    mStepRemainder = 0.0f;
    const bool playlistMode = IsPlaylistMode();
    // mBrowsing must be read before it is set below, since it tells the first press on a playlist
    // from a later one.
    if (!playlistMode || (mBrowsing && MayLeavePlaylist()))
    {
        if (mPlaylistController != nullptr && mPlaylistController->HasMenu())
            mPlaylistController->SetMenuHighlight(-1);
        if (IsPlaylistMode())
        {
            mPlaylistController->SetPlaylistMode(false);
            if (mPlaylistController->HasMenu())
                mPlaylistController->RefreshViewsAsync();
        }
    }
    else
    {
        // The first press while a playlist is current browses the playlist itself.
        mBrowsing = true;
        // A push loads an entry only for a cursor of 0 or more, so a cursor that is not on an
        // entry yet is moved forward first.
        if (mPlaylistController->GetCursorIndex() < 0)
            MovePlaylistCursor(*mPlaylistController, +1);
    }
    mBrowsing = true;
    // With no current node this lands on the root. The texts are read afterwards because the step
    // back can change both the node and its highlighted item.
    BrowseBack(true);
    const BrowseDisplayTexts texts = GetBrowseDisplayTexts();
    Announce(BrowsingAnnouncement(texts));
    ShowBrowseTextOnDevice(texts);
    // 0 is sent when a walk begins; HardwareBrowseExit and ResetControllerBrowsing send 1 when it
    // is over.
    if (mPresetManager != nullptr)
        mPresetManager->SetBrowseState(0.0f);
}

// Turns the encoder movement into whole steps and applies them to the playlist or to the tree. The
// caller gets the texts to display; this method announces the song name in playlist mode and the
// highlighted item in the tree.
BrowseDisplayTexts PresetBrowserController::HardwareBrowseTurn(int32_t step, float delta, bool clamp)
{
    const int32_t turn = ApplyStepRemainder(step, delta);
    if (IsPlaylistMode())
    {
        IPlaylistController& playlists = *mPlaylistController;
        // The tree position also decides what a turn does in a playlist: at a leaf, or without a
        // node, it moves through the entries, otherwise from song to song. A playlist with a
        // single song is stepped by entries in either case.
        const bool atLeaf = mCurrentBrowseNode == nullptr || mCurrentBrowseNode->mChildren.empty();
        if (playlists.GetSongs().size() == 1 || atLeaf)
            MovePlaylistCursor(playlists, turn < 1 ? -1 : +1);
        else if (turn > 0)
            playlists.NextSong();
        else if (turn < 0)
            playlists.PreviousSong();
        BrowseDisplayTexts texts;
        texts.contextText = playlists.GetCurrentSongName();
        texts.itemText = GetPlaylistCursorText(playlists);
        Announce(texts.contextText);
        return texts;
    }
    // Called for a turn of 0 as well: when there is no current node, that is enough to start in
    // the types. OnBrowseMoved is kept for real movement.
    BrowseMove(turn, 1, clamp);
    if (turn != 0)
        OnBrowseMoved();
    BrowseDisplayTexts texts = GetBrowseDisplayTexts();
    Announce(texts.itemText);
    return texts;
}

// In playlist mode a push loads the entry under the cursor and leaves the tree as it is; otherwise
// it enters the highlighted node. With selectItem false the node is entered without making its
// item the selection.
BrowseDisplayTexts PresetBrowserController::HardwareBrowsePush(bool selectItem)
{
    if (IsPlaylistMode())
    {
        IPlaylistController& playlists = *mPlaylistController;
        const int32_t cursor = playlists.GetCursorIndex();
        const std::vector<PlaylistEntry>& entries = playlists.GetEntries();
        // Song headers share the list with the presets but are not loaded. The lower bound is
        // tested first because the cast would turn a cursor of -1 into a huge index.
        if (cursor >= 0 && static_cast<size_t>(cursor) < entries.size() && !entries[static_cast<size_t>(cursor)].isSongHeader)
            playlists.LoadEntry(cursor, false);
        BrowseDisplayTexts texts;
        texts.itemText = GetPlaylistCursorText(playlists);
        texts.contextText = playlists.GetCurrentSongName();
        return texts;
    }
    BrowseEnter(1, selectItem);
    // Taken before a first preset may be loaded, so the returned texts describe the node just
    // entered.
    const BrowseDisplayTexts texts = GetBrowseDisplayTexts();
    // A push that lands inside a category (not on the categories themselves) loads the first
    // preset of the new list on controllers that ask for it.
    if (mHardwareOptions.LoadFirstPresetAfterEnter && mCurrentBrowseNode != nullptr &&
        mCurrentBrowseNode->mParent != nullptr && mCurrentBrowseNode->mParent->mName != "Root")
        LoadFirstListedPreset();
    return texts;
}

void PresetBrowserController::HardwareBrowseBack()
{
    BrowseBack(true);
    ShowBrowseTextOnDevice(GetBrowseDisplayTexts());
}

// Drops the position in the tree without touching the filters, so the result list found by the
// walk stays. The next turn starts again in the types.
void PresetBrowserController::EndBrowseWalk()
{
    mBrowsing = false;
    mStepRemainder = 0.0f;
    if (mCurrentBrowseNode != nullptr)
    {
        // The index is reset and redrawn while the node is still current: RefreshBrowseHighlight
        // returns at once when there is none, and the old highlight would stay on screen.
        mCurrentBrowseNode->mCurrentIndex = -1;
        RefreshBrowseHighlight();
        mCurrentBrowseNode = nullptr;
    }
}

// Ends the walk but keeps its filters, then returns the preset that a step of zero yields. In
// playlist mode that preset is not sent to the device display.
PresetDataId PresetBrowserController::HardwareBrowseExit(bool showInView)
{
    EndBrowseWalk();
    const PresetDataId result = StepPreset(0, 0.0f);
    if (mPresetManager != nullptr)
    {
        mPresetManager->SetBrowseState(1.0f);
        if (!IsPlaylistMode())
            ShowPresetOnDevice(result);
    }
    if (showInView && mBrowserView != nullptr)
    {
        mBrowserView->RefreshBrowseState();
        if (!mBrowserView->IsExploreShowing() && !mBrowserView->IsLibraryPageShowing())
            mBrowserView->SwitchToExplore();
    }
    return result;
}

void PresetBrowserController::SwitchToCategoryFiltering()
{
    // Starting twice would not be harmless: HardwareBrowseStart goes up a level, clears the
    // filters and can leave a playlist, so a walk in progress is left where it is.
    if (!mBrowsing)
        HardwareBrowseStart();
}

// Tells the manager and the view that browsing is over. Unlike EndBrowseWalk, this code does not
// itself reset mBrowsing or the current node.
void PresetBrowserController::ResetControllerBrowsing()
{
    CancelPendingSelection(false);
    if (mPresetManager != nullptr)
        mPresetManager->SetBrowseState(1.0f);
    if (mBrowserView != nullptr)
        mBrowserView->RefreshBrowseState();
}

// Jumps straight to a category instead of walking there. The step back comes first and its effects
// remain even when the category is not found; in that case only the error is logged and nothing is
// announced.
void PresetBrowserController::SetCurrentFilterCategory(BrowseNodeKind kind, bool resetLibraryFilter)
{
    mBrowsing = false;
    BrowseBack(resetLibraryFilter);
    BrowseNode* category = FindCategory(mBrowseRoot, kind);
    if (category == nullptr)
    {
        CLOG("controllers", CLog::kError, "PresetBrowserController", ":", __LINE__, " [", "SetCurrentFilterCategory",
             "] ", ": Subvisitable not found - ", static_cast<int32_t>(kind));
        return;
    }
    mCurrentBrowseNode = category;
    // Set before the highlight and the texts, since both are taken from the current node's index.
    category->mCurrentIndex = 0;
    RefreshBrowseHighlight();
    PressNodeComponent(category);
    const BrowseDisplayTexts texts = GetBrowseDisplayTexts();
    Announce(BrowsingAnnouncement(texts));
    ShowBrowseTextOnDevice(texts);
}

// Replaces the whole filter state with one quick type and loads a preset from the new list. The
// order matters: playlist mode ends and old filters go first, then the selection is set, then the
// query runs, and only then is there a list to step in.
bool PresetBrowserController::SelectTypeCategory(int32_t previous, int32_t category)
{
    if (mBrowserView != nullptr)
    {
        mBrowserView->SetSearchBarText("");
        mActiveFilters.Clear();
        mBrowserView->ResetResultHeader();
        mBrowserView->EmitFiltersReset();
    }
    // The same button twice clears the type filter.
    const int32_t chosen = category == previous ? 0 : category;
    if (IsPlaylistMode())
    {
        mPlaylistController->SetPlaylistMode(false);
        if (mPlaylistController->HasMenu())
            mPlaylistController->RefreshViewsAsync();
        if (mBrowserView != nullptr)
        {
            mBrowserView->EmitSignal("OpenGuiPageLibrary");
            mBrowserView->SwitchToExplore();
        }
    }
    // False leaves the query out, so the one run below covers both the clearing and the new
    // selection.
    ClearFilters(false);
    for (const TypeCategory& entry : kTypeCategories)
    {
        if (entry.category != chosen)
            continue;
        // The cast gives both branches of the conditional the same base type, so that one
        // reference can stand for either filter.
        SmartFilledController& controller =
            entry.isVariation ? static_cast<SmartFilledController&>(mFilters.mVariations) : mFilters.mTypes;
        controller.SetSelection({entry.name}, false);
    }
    // Announced from the filters, not from the table, so clearing the type by a second press
    // announces no name.
    if (mFilters.mTypes.mSelection.size() == 1)
        Announce("Select " + *mFilters.mTypes.mSelection.begin());
    else if (mFilters.mVariations.mSelection.size() == 1)
        Announce("Select " + *mFilters.mVariations.mSelection.begin());
    RunPresetQuery(0.0f);
    RebuildActiveFilters();
    if (mPresetManager != nullptr)
        mPresetManager->OnTypeCategorySelected(static_cast<float>(chosen));
    // A step of zero settles on a preset in the new list without moving on, and LoadSteppedPreset
    // then loads it.
    mStepRemainder = 0.0f;
    StepPreset(0, 0.0f);
    LoadSteppedPreset();
    return true;
}

// ---- moving through the tree ----

void PresetBrowserController::StepBrowseSibling(int32_t direction)
{
    BrowseNode* node = mCurrentBrowseNode;
    if (node == nullptr || node->mParent == nullptr)
        return;
    // Clears the highlight among this node's own children before the walk leaves it.
    node->mCurrentIndex = -1;
    RefreshBrowseHighlight();
    BrowseNode* parent = node->mParent;
    mCurrentBrowseNode = parent;
    if (parent->mParent != nullptr && parent->mParent->mFilterController != nullptr)
    {
        // The level above keeps its item selected while this level moves.
        mCurrentBrowseNode = parent->mParent;
        SelectCurrentBrowseItem();
        mCurrentBrowseNode = parent;
    }
    // The mode 0 given here has no effect, as BrowseMove uses it only when there is no current
    // node.
    BrowseMove(direction, 0, true);
    BrowseEnter(2, true);
}

// Moves the highlight among the current node's children or list items. Depending on the options, a
// move at a leaf steps through presets or goes back up, and a move back past the start can leave
// the level, so the current node may differ afterwards or be null.
void PresetBrowserController::BrowseMove(int32_t step, int32_t mode, bool clamp)
{
    if (mCurrentBrowseNode == nullptr)
    {
        // A first turn starts in the types.
        mCurrentBrowseNode = &mBrowseRoot;
        BrowseNode* types = FindCategory(mBrowseRoot, BrowseNodeKind::Types);
        if (types == nullptr)
        {
            BrowseBack(true);
            return;
        }
        // BrowseEnter goes into the child at this index, so it must be set first. The step itself
        // is not applied: the first turn just opens the types.
        mBrowseRoot.mCurrentIndex = IndexOfChild(mBrowseRoot, types);
        BrowseEnter(mode, true);
        return;
    }

    BrowseNode& node = *mCurrentBrowseNode;
    // A node without children is a leaf, where the result list is what remains to browse. Without
    // StepPresetsAtLeaf a turn leaves the leaf instead, and passes over the subtypes on the way
    // up.
    if (node.mChildren.empty())
    {
        if (mHardwareOptions.StepPresetsAtLeaf)
        {
            StepPreset(step, 0.0f);
            return;
        }
        BrowseBack(true);
        if (mCurrentBrowseNode != nullptr && mCurrentBrowseNode->mKind == BrowseNodeKind::Subtypes)
            BrowseBack(true);
        return;
    }

    const int32_t old = node.mCurrentIndex;
    int32_t index = 0;
    if (node.mIsList)
    {
        // The controller picks the next index because a list can hold items that are not visible.
        // A list without a controller stays at 0.
        if (node.mFilterController != nullptr)
            index = node.mFilterController->GetNextVisibleIndex(old, step, clamp);
    }
    else
    {
        // The second modulo is needed because the C++ remainder keeps the sign. With 9 children at
        // index 0, a step of -1 gives 8; a step of -12 gives -3 first, then 6. Without wrapping,
        // the same steps stop at 0. The empty case has returned above, so n is at least 1.
        const auto n = static_cast<int64_t>(node.mChildren.size());
        if (node.mFilterController != nullptr && node.mFilterController->mWrapAround)
            index = static_cast<int32_t>(((n + step + old) % n + n) % n);
        else
            index = static_cast<int32_t>(std::clamp<int64_t>(int64_t(old) + step, 0, n - 1));
    }

    // A clamped step back from 0 gives 0 again, which counts as past the start. An index of -1
    // needs its own test, since clamping turns it into 0 and that looks like a move. When
    // wrapping, 0 becomes the last index and the walk goes on.
    if (step < 0 && (old == -1 || old == index))
    {
        // Moving back past the start of the list.
        const bool subtypes = node.mKind == BrowseNodeKind::Subtypes;
        if (mHardwareOptions.ExitSubtypesOnBack && subtypes)
        {
            // The node stays current with nothing highlighted. The next BrowseEnter sees the flag
            // and goes back instead of entering; a move that takes effect clears it.
            node.mExitPending = true;
            node.mCurrentIndex = -1;
            return;
        }
        if (mHardwareOptions.StayInSubtypesAtStart && subtypes)
            return;
        // Going back from the types ends the position altogether, and the next turn starts there
        // again. From other nodes it goes up a level. When presets are stepped at leaves, the
        // highlight just stays at the start.
        if (!mHardwareOptions.StepPresetsAtLeaf)
        {
            if (node.mKind != BrowseNodeKind::Types)
                BrowseBack(true);
            else
                mCurrentBrowseNode = nullptr;
        }
        return;
    }
    node.mExitPending = false;
    // Stored before the redraw, which takes the highlight from this index.
    node.mCurrentIndex = index;
    PressNodeComponent(&node);
    RefreshBrowseHighlight();
}

// Enters the highlighted child: selects it if asked, makes it current, places its highlight and
// goes straight on through levels with a single choice. At a leaf it loads the stepped preset
// where StepPresetsAtLeaf is set. Both the name and the selection belong to the node being left,
// so they are dealt with before the current node changes.
void PresetBrowserController::BrowseEnter(int32_t mode, bool selectItem)
{
    if (mCurrentBrowseNode == nullptr)
        return;
    if (mCurrentBrowseNode->mExitPending)
    {
        mCurrentBrowseNode->mExitPending = false;
        BrowseBack(true);
        return;
    }
    mStepRemainder = 0.0f;
    BrowseNode& node = *mCurrentBrowseNode;
    std::string name = GetHighlightedBrowseName(node);

    BrowseNode* highlighted = nullptr;
    if (!node.mChildren.empty())
    {
        if (&node == &mBrowseRoot && mBrowserView != nullptr && !mBrowserView->IsExploreShowing())
        {
            mBrowserView->EmitSignal("OpenGuiPageLibrary");
            mBrowserView->SwitchToExplore();
        }
        const auto last = static_cast<int32_t>(node.mChildren.size()) - 1;
        // A list has one child that stands for all its items, whichever is highlighted. For other
        // nodes the index is clamped, so that -1, nothing highlighted, enters the first child.
        highlighted = node.mIsList ? node.mChildren.front().get()
                                   : node.mChildren[static_cast<size_t>(std::clamp(node.mCurrentIndex, 0, last))].get();
        // Must come before mCurrentBrowseNode moves on, because it selects the current node's
        // item.
        if (selectItem)
            SelectCurrentBrowseItem();
        if (highlighted->mComponent != nullptr)
            PressNodeComponent(highlighted);
        if (highlighted->mKind == BrowseNodeKind::Tag)
        {
            // The node carries the display name, so the tag's own name is looked up. It is set
            // before the library filter that depends on it is switched on.
            SetCurrentTagName(mModel.GetTagNameFromDisplayName(highlighted->mName));
            SetLibraryFilter(Library::Tag, true);
        }
        else if (highlighted->mKind == BrowseNodeKind::LikedSounds)
        {
            SetLibraryFilter(Library::Liked, true);
        }
    }
    else if (mHardwareOptions.StepPresetsAtLeaf)
    {
        // At a leaf, turns have only stepped through the presets; the push is what loads the one
        // reached.
        LoadSteppedPreset();
    }

    if (mHardwareOptions.SelectTypeOnEnter && highlighted != nullptr && highlighted->mKind == BrowseNodeKind::ListItem)
    {
        // Entering a subtype list's item selects the type the list stands for and stops there.
        if (node.mKind == BrowseNodeKind::Subtypes)
            mFilters.mTypes.SetSelection({node.mName}, false);
        if (!mHardwareOptions.StepPresetsAtLeaf)
        {
            mBrowsing = false;
            if (mBrowserView != nullptr)
                mBrowserView->RefreshBrowseState();
        }
        return;
    }

    // Counted after the selection, which can change the number of items. The index is checked
    // against this count below and falls back to 0, with the name read again to match.
    const int32_t count = GetBrowseNodeItemCount(node);
    BrowseNode* entered = nullptr;
    if (!node.mChildren.empty() || count > 0)
    {
        // The name stays the one taken before the selection: selecting can change what a list
        // shows at the index (a subtype list follows the selected type).
        if (node.mCurrentIndex < 0 || node.mCurrentIndex >= count)
        {
            node.mCurrentIndex = 0;
            name = GetHighlightedBrowseName(node);
        }
        if (node.mIsList)
        {
            entered = node.mChildren.front().get();
            // The shared child takes the name of the item entered, so that later code can tell
            // which item it stands for at the moment.
            entered->mName = name;
        }
        else
        {
            entered = node.mChildren[static_cast<size_t>(node.mCurrentIndex)].get();
        }
        mCurrentBrowseNode = entered;

        if (entered->mChildren.empty())
        {
            // The filters are complete at a leaf, so the walk passes from filter items to presets,
            // and the hardware is told that filter browsing is over.
            StepPreset(0, 0.0f);
            if (mBrowserView != nullptr)
                mBrowserView->RefreshBrowseState();
            if (IOutputHWManager* hardware = GetOutputHWManager())
                hardware->SetFilterBrowsing(false);
        }
        else
        {
            // Starts on the first visible item: searching one step forward from -1 also finds item
            // 0. Without mAutoPosition the node keeps the index from its last visit.
            if (entered->mAutoPosition)
            {
                if (entered->mIsList)
                    entered->mCurrentIndex = entered->mFilterController != nullptr
                                                 ? entered->mFilterController->GetNextVisibleIndex(-1, 1, true)
                                                 : 0;
                else
                    entered->mCurrentIndex = 0;
            }
            RefreshBrowseHighlight();
            // Re-entry stops here. If it went on through levels with a single choice, a step back
            // would lead forward again.
            if (mode == kReenterMode)
            {
                OnBrowseNodeEntered();
            }
            else
            {
                // A list with a single choice is entered at once.
                const int32_t items = GetBrowseNodeItemCount(*entered);
                // Selection mode 1 needs exactly one item and selects it. Mode 2 also passes
                // through an empty list, and selects nothing.
                if (entered->mIsList && entered->mSelectionMode == 1 && items == 1)
                    BrowseEnter(1, true);
                else if (entered->mIsList && entered->mSelectionMode == 2 && items <= 1)
                    BrowseEnter(1, false);
                if (mode != 0)
                    OnBrowseNodeEntered();
            }
        }
    }

    // Only a playlist just entered: a push on the playlist itself has no item to make current.
    if (entered != nullptr && entered->mKind == BrowseNodeKind::Playlist && mPlaylistController != nullptr)
        mPlaylistController->SetPlaylist(name);
}

// Goes up one level, or to the root when there is no node or no parent. With resetLibraryFilter
// the filters are cleared first, so a level between has to select its parent's item again to keep
// the list in line with the position.
void PresetBrowserController::BrowseBack(bool resetLibraryFilter)
{
    if (resetLibraryFilter)
    {
        // Written directly: the clear below runs the query once.
        mFilters.mState.libraryFilter = Library::All;
        SelectPresetInList(mModel.mCurrentPath);
        ClearFilters(true);
    }
    mStepRemainder = 0.0f;
    if (mCurrentBrowseNode != nullptr)
    {
        mCurrentBrowseNode = mCurrentBrowseNode->mParent;
        PressNodeComponent(mCurrentBrowseNode);
        RefreshBrowseHighlight();
    }

    if (mCurrentBrowseNode != nullptr && mCurrentBrowseNode != &mBrowseRoot)
    {
        BrowseNode* parent = mCurrentBrowseNode->mParent;
        if (parent != nullptr && parent->mFilterController != nullptr)
        {
            // Goes one level further up and enters again. For example, from a leaf below the
            // subtypes, the types become current, the type is selected again and the walk ends in
            // the subtypes.
            mCurrentBrowseNode = parent;
            BrowseEnter(kReenterMode, true);
        }
        else
        {
            OnBrowseNodeEntered();
        }
        // Levels with a single choice are passed over.
        const BrowseNode* current = mCurrentBrowseNode;
        if (current != nullptr && current->mSelectionMode != 0)
        {
            // A list is measured by its items, since it has a single child whatever it shows;
            // other nodes by their children. Each pass goes further up, so the recursion ends at
            // the root at the latest.
            const bool stays = current->mIsList ? GetBrowseNodeItemCount(*current) >= 2 : current->mChildren.size() >= 2;
            if (!stays)
                BrowseBack(true);
        }
        return;
    }

    mCurrentBrowseNode = &mBrowseRoot;
    // The index of -1 is there for the redraw, which takes the highlight off every category; 0
    // then makes the first category the one a push would enter.
    mBrowseRoot.mCurrentIndex = -1;
    RefreshBrowseHighlight();
    mBrowseRoot.mCurrentIndex = 0;
    if (mPresetManager == nullptr)
    {
        BrowseEnter(kReenterMode, true);
        return;
    }
    // The third-generation keyboards show the categories themselves.
    if (IOutputHWManager* hardware = mPresetManager->GetOutputHWManager(); hardware != nullptr && !hardware->IsTastra3())
        BrowseEnter(kReenterMode, true);
}

// Redraws the highlight from the current node's index and changes no selection. The tag name and
// the playlist menu highlight are cleared first and set again only if the highlighted item calls
// for it.
void PresetBrowserController::RefreshBrowseHighlight()
{
    if (mCurrentBrowseNode == nullptr)
        return;
    const BrowseNode& node = *mCurrentBrowseNode;
    SetCurrentTagName("");
    const bool playlistsMenu = mPlaylistController != nullptr && mPlaylistController->HasMenu();
    if (playlistsMenu)
        mPlaylistController->SetMenuHighlight(-1);
    if (node.mFilterController != nullptr)
        node.mFilterController->SetFocusedIndex(node.mCurrentIndex, mStepRemainder);
    if (node.mIsList)
    {
        if (!node.mChildren.empty())
            if (IBrowseComponent* component = node.mChildren.front()->mComponent)
            {
                component->SetHighlighted(node.mCurrentIndex != 0);
                component->Repaint();
            }
    }
    else
    {
        for (size_t i = 0; i < node.mChildren.size(); ++i)
        {
            const BrowseNode& child = *node.mChildren[i];
            const bool current = static_cast<int32_t>(i) == node.mCurrentIndex;
            if (child.mComponent != nullptr)
            {
                child.mComponent->SetHighlighted(current);
                child.mComponent->Repaint();
            }
            if (current && child.mKind == BrowseNodeKind::Tag)
                SetCurrentTagName(mModel.GetTagNameFromDisplayName(child.mName));
        }
    }
    // An index of -1 is let through and leaves the menu without a highlight. The size is cast to a
    // signed type because an unsigned comparison would reject -1.
    if (node.mKind == BrowseNodeKind::MyPlaylists && playlistsMenu &&
        node.mCurrentIndex >= -1 && node.mCurrentIndex < static_cast<int32_t>(mPlaylistController->GetPlaylistNames().size()))
        mPlaylistController->SetMenuHighlight(node.mCurrentIndex);
}

void PresetBrowserController::PressNodeComponent(BrowseNode* node)
{
    // A component that is already on is not pressed again, so the callers can repeat this freely
    // while moving through the same node.
    if (node == nullptr || node->mComponent == nullptr || node->mComponent->IsOn())
        return;
    IBrowseComponent& component = *node->mComponent;
    component.SetHighlighted(true);
    component.PressAndRelease();
    component.SetHighlighted(false);
    component.Repaint();
}

// ---- the linked MIDI controller ----

void PresetBrowserController::SetMidiControllerName(const std::string& name)
{
    // The view is optional. The name is stored either way, so it is kept even when there is no
    // view to receive the signals.
    if (mBrowserView != nullptr)
    {
        mBrowserView->EmitSignal("ChangeMidiController", name);
        mBrowserView->EmitSignal("ShowLinkMidiControllerBtn", static_cast<int32_t>(mHardwareOptions.ShowLinkButton));
    }
    mMidiControllerName = name;
}

void PresetBrowserController::SetMidiFocusButtonState(int32_t state)
{
    if (mBrowserView != nullptr)
        mBrowserView->EmitSignal("ChangeMidiFocusBtnState", state);
    mMidiFocusState = state;
}

void PresetBrowserController::FlashMidiLed()
{
    if (mBrowserView != nullptr)
        mBrowserView->EmitSignal("FlashMidiLed");
}

} // namespace Corvane::JuceCorvaneLib
