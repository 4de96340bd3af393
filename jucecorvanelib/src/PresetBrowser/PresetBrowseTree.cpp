// The tree through which a hardware controller browses the categories, favourites and playlists,
// and the texts it shows for the current position. Message thread.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool InRange(int32_t index, size_t count)
{
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The node's items come from its filter controller; the placeholder child takes the item being
// entered.
void MakeListNode(PresetBrowserController& controller, BrowseNode& node, int32_t selectionMode)
{
    // The single child stands for whichever item is entered, so a list of many items needs just
    // one branch. GetBrowseNodeItemCount therefore counts the filter's items for such a node, not
    // its children.
    node.mIsList = true;
    node.mSelectionMode = selectionMode;
    controller.AddBrowseChild(node, "", BrowseNodeKind::ListItem, nullptr, nullptr)->mAutoPosition = true;
}
} // namespace

BrowseNode PresetBrowserController::MakeBrowseRoot()
{
    BrowseNode root;
    root.mName = "Root";
    root.mKind = BrowseNodeKind::ListItem;
    root.mAutoPosition = true;
    return root;
}

bool PresetBrowserController::IsPlaylistMode() const
{
    return mPlaylistController != nullptr && mPlaylistController->IsPlaylistMode();
}

// The returned pointer stays valid while siblings are added, since the vector holds owning
// pointers and the node itself does not move. It dies when the parent's children are cleared.
BrowseNode* PresetBrowserController::AddBrowseChild(BrowseNode& node, const std::string& name, BrowseNodeKind kind,
                                                    SmartFilledController* controller, IBrowseComponent* component)
{
    auto child = std::make_unique<BrowseNode>();
    child->mName = name;
    child->mFilterController = controller;
    child->mKind = kind;
    child->mComponent = component;
    child->mParent = &node;
    child->mCurrentIndex = 0;
    child->mIsList = false;
    child->mAutoPosition = true;
    child->mExitPending = false;
    child->mSelectionMode = 0;
    node.mChildren.push_back(std::move(child));
    return node.mChildren.back().get();
}

// Reusing the node keeps its place among its siblings when a branch is rebuilt. Kind and name must
// both match.
BrowseNode* PresetBrowserController::FindOrAddBrowseChild(BrowseNode& node, const std::string& name, BrowseNodeKind kind)
{
    for (const std::unique_ptr<BrowseNode>& child : node.mChildren)
        if (child->mKind == kind && child->mName == name)
            return child.get();
    return AddBrowseChild(node, name, kind, nullptr, nullptr);
}

// Rebuilds the whole tree. A category gets a branch only when the panel binds its filter, and the
// order of the calls is the order in which the controller steps through the branches.
void PresetBrowserController::BuildBrowseTree()
{
    // The current node may point into the branches about to go.
    mCurrentBrowseNode = nullptr;
    mBrowseRoot.mChildren.clear();
    mBrowseRoot.mIsList = false;
    mBrowseRoot.mChildren.reserve(5);
    auto component = [this](BrowseNodeKind kind) {
        return mBrowserView != nullptr ? mBrowserView->GetCategoryComponent(kind) : nullptr;
    };

    // This category must be enabled as well as bound.
    if (mFilters.mVariations.mEnabled && mPanelBinding.IsBound(mFilters.mVariations))
    {
        BrowseNode* node = AddBrowseChild(mBrowseRoot, "Instruments", BrowseNodeKind::Instruments, &mFilters.mVariations,
                                          component(BrowseNodeKind::Instruments));
        MakeListNode(*this, *node, 0);
    }
    if (mPanelBinding.IsBound(mFilters.mTypes))
    {
        IBrowseComponent* typesComponent = component(BrowseNodeKind::Types);
        // Types has one level more than the others: the list of types holds a node for the
        // subtypes, itself a list, and only that one holds the placeholder item.
        BrowseNode* types = AddBrowseChild(mBrowseRoot, "Types", BrowseNodeKind::Types, &mFilters.mTypes, typesComponent);
        types->mIsList = true;
        types->mSelectionMode = 0;
        BrowseNode* subtypes = AddBrowseChild(*types, "", BrowseNodeKind::Subtypes, &mFilters.mSubtypes, typesComponent);
        subtypes->mCurrentIndex = 0;
        subtypes->mAutoPosition = true;
        MakeListNode(*this, *subtypes, 2);
    }
    // Called here, these two land after Types and before Characteristics. A later rebuild finds
    // the existing node and keeps that place; a playlists node made for the first time later goes
    // to the end.
    RebuildFavoritesBrowseNode();
    RebuildPlaylistsBrowseNode();
    if (mPanelBinding.IsBound(mFilters.mCharacteristics))
    {
        BrowseNode* node = AddBrowseChild(mBrowseRoot, "Characteristics", BrowseNodeKind::Characteristics,
                                          &mFilters.mCharacteristics, component(BrowseNodeKind::Characteristics));
        MakeListNode(*this, *node, 2);
    }
    if (mPanelBinding.IsBound(mFilters.mPacks))
    {
        BrowseNode* node = AddBrowseChild(mBrowseRoot, "Sound Banks", BrowseNodeKind::SoundBanks, &mFilters.mPacks,
                                          component(BrowseNodeKind::SoundBanks));
        MakeListNode(*this, *node, 0);
    }
    if (mPanelBinding.IsBound(mFilters.mArtists))
    {
        BrowseNode* node = AddBrowseChild(mBrowseRoot, "Artists", BrowseNodeKind::Artists, &mFilters.mArtists,
                                          component(BrowseNodeKind::Artists));
        MakeListNode(*this, *node, 2);
    }
}

void PresetBrowserController::RebuildFavoritesBrowseNode()
{
    BrowseNode* node = FindOrAddBrowseChild(mBrowseRoot, "My Favorites", BrowseNodeKind::MyFavorites);
    // The children are about to be destroyed. A current position on one of them moves up to the
    // parent, so the pointer does not dangle.
    if (mCurrentBrowseNode != nullptr && mCurrentBrowseNode->mParent == node)
        mCurrentBrowseNode = node;
    node->mChildren.clear();
    node->mIsList = false;
    node->mChildren.reserve(8);
    AddBrowseChild(*node, "Liked Sounds", BrowseNodeKind::LikedSounds, nullptr,
                   mBrowserView != nullptr ? mBrowserView->GetCategoryComponent(BrowseNodeKind::LikedSounds) : nullptr);
    // Each tag becomes a leaf without a filter controller, so SelectCurrentBrowseItem does nothing
    // on it.
    for (const MenuTag& tag : mModel.GetMenuTags(true))
        AddBrowseChild(*node, tag.displayName, BrowseNodeKind::Tag, nullptr, nullptr);
}

void PresetBrowserController::RebuildPlaylistsBrowseNode()
{
    // Without playlists no node is made, so the controller does not meet an empty branch.
    if (mPlaylistController == nullptr || mPlaylistController->GetPlaylistNames().empty())
        return;
    const std::vector<std::string>& names = mPlaylistController->GetPlaylistNames();
    BrowseNode* node = FindOrAddBrowseChild(mBrowseRoot, "My Playlists", BrowseNodeKind::MyPlaylists);
    // As for the favourites, the position leaves a child before the children are cleared.
    if (mCurrentBrowseNode != nullptr && mCurrentBrowseNode->mParent == node)
        mCurrentBrowseNode = node;
    node->mChildren.clear();
    node->mIsList = false;
    node->mChildren.reserve(names.size());
    for (const std::string& name : names)
        AddBrowseChild(*node, name, BrowseNodeKind::Playlist, nullptr, nullptr);
}

int32_t PresetBrowserController::GetBrowseNodeItemCount(const BrowseNode& node) const
{
    // A list filled with 12 items has one placeholder child, yet its count is 12.
    if (node.mIsList && node.mFilterController != nullptr)
        return static_cast<int32_t>(node.mFilterController->mItems.size());
    return static_cast<int32_t>(node.mChildren.size());
}

// For a list the index counts the filter's items, otherwise the children. An index outside the
// children gives an empty text.
std::string GetHighlightedBrowseName(const BrowseNode& node)
{
    if (node.mIsList)
        return node.mFilterController != nullptr ? node.mFilterController->GetItemAt(node.mCurrentIndex) : std::string();
    if (InRange(node.mCurrentIndex, node.mChildren.size()))
        return node.mChildren[static_cast<size_t>(node.mCurrentIndex)]->mName;
    return {};
}

void PresetBrowserController::SelectCurrentBrowseItem()
{
    if (mCurrentBrowseNode == nullptr || mCurrentBrowseNode->mFilterController == nullptr)
        return;
    SmartFilledController& controller = *mCurrentBrowseNode->mFilterController;
    // Taken as a copy before the filters are cleared, so the selection does not depend on what
    // clearing leaves in the list.
    const std::string name = GetHighlightedBrowseName(*mCurrentBrowseNode);
    // The filter's own entry for everything is not a real item, so it is not set as a selection.
    // The active filters are rebuilt in both cases.
    if (!(controller.mHasAllEntry && name == SmartFilledController::kAllEntry))
    {
        ClearFilters(false);
        controller.SetSelection({name}, true);
    }
    RebuildActiveFilters();
}

// Playlist mode comes before the tree. Within the tree a pending exit comes first, then the preset
// at a leaf, then the highlighted entry.
BrowseDisplayTexts PresetBrowserController::GetBrowseDisplayTexts()
{
    BrowseDisplayTexts texts;
    if (IsPlaylistMode())
    {
        IPlaylistController& playlists = *mPlaylistController;
        // A negative cursor means that no entry is chosen yet, so this call may move the cursor
        // and not only read it.
        if (playlists.GetCursorIndex() < 0)
            MovePlaylistCursor(playlists, +1);
        texts.itemText = GetPlaylistCursorText(playlists);
        texts.contextText = playlists.GetCurrentSongName();
        return texts;
    }
    if (mCurrentBrowseNode == nullptr)
        return texts;

    const BrowseNode& node = *mCurrentBrowseNode;
    texts.contextText = node.mName;
    if (node.mExitPending)
    {
        texts.itemText = "Back";
    }
    else if (node.mChildren.empty() && mHardwareOptions.StepPresetsAtLeaf)
    {
        const std::vector<PresetRow>& rows = mFilters.mPresetList;
        // A pending row, where -1 means none, is shown ahead of the loaded one. With 7 pending and
        // 3 current, the text is that of row 7 and isCurrent is false.
        const int32_t row = mFilters.mPendingIndex != -1 ? mFilters.mPendingIndex : mModel.mCurrentIndex;
        if (InRange(row, rows.size()))
        {
            const PresetDataId& id = rows[static_cast<size_t>(row)].id;
            texts.itemText = id.mName;
            // The mark comes from the hardware manager, so without one a favourite shows no extra
            // text.
            if (IOutputHWManager* hardware = GetOutputHWManager(); hardware != nullptr && id.mIsFavorite)
                texts.extraText = hardware->GetFavoriteMark();
            texts.isCurrent = row == mModel.mCurrentIndex;
        }
    }
    else
    {
        texts.itemText = GetHighlightedBrowseName(node);
    }
    return texts;
}

} // namespace Corvane::JuceCorvaneLib
