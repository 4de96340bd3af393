#pragma once

// The tree through which a hardware controller browses the presets with an encoder and a few
// buttons: the root, one node per filter category, the favourites and the playlists. The
// preset-browser controller owns the root; every node owns its children. Message thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IBrowseComponent;
class SmartFilledController;

enum class BrowseNodeKind : int32_t
{
    Instruments = 0,
    Types = 1,
    Subtypes = 2,
    SoundBanks = 3,
    Characteristics = 4,
    ListItem = 5,
    MyFavorites = 6,
    LikedSounds = 7,
    Tag = 8,
    MyPlaylists = 9,
    Playlist = 10,
    Artists = 11,
};

struct BrowseNode
{
    std::string mName;
    // Supplies the items of a list node and receives selections (not owned; may be null).
    SmartFilledController* mFilterController = nullptr;
    BrowseNode* mParent = nullptr;
    // Declared after the name so that children go before the node's own texts.
    std::vector<std::unique_ptr<BrowseNode>> mChildren;
    BrowseNodeKind mKind = BrowseNodeKind::ListItem;
    // The page button or panel of the browser view that stands for the node (not owned; null
    // without a view).
    IBrowseComponent* mComponent = nullptr;
    int32_t mCurrentIndex = -1;
    // The node's items are its filter controller's; its only child is a ListItem placeholder.
    bool mIsList = false;
    bool mAutoPosition = true;
    bool mExitPending = false;
    int32_t mSelectionMode = 0;
};

// The item highlighted in a node: a list node's item of its filter controller at the node's
// index, else the name of the child at that index; empty outside the range.
std::string GetHighlightedBrowseName(const BrowseNode& node);

// Capability flags of the connected hardware controller (all false until one is configured).
struct HardwareBrowseOptions
{
    bool StepPresetsAtLeaf = false;
    bool SelectTypeOnEnter = false;
    bool ExitSubtypesOnBack = false;
    bool LoadFirstPresetAfterEnter = false;
    bool StayInSubtypesAtStart = false;
    bool ShowLinkButton = false;
};

// What a hardware controller shows for the current browse position; all empty and false when
// nothing is being browsed.
struct BrowseDisplayTexts
{
    std::string itemText;
    std::string contextText;
    std::string extraText;
    bool isCurrent = false;
};

} // namespace Corvane::JuceCorvaneLib
