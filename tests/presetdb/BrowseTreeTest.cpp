#include "BrowserViewDoubles.h"

#include <stdexcept>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{
std::vector<std::string> ChildNames(const BrowseNode& node)
{
    // Order and duplicates are kept, so comparing the result with a list also catches a branch
    // that was filled twice or in another order.
    std::vector<std::string> names;
    for (const auto& child : node.mChildren)
        names.push_back(child->mName);
    return names;
}

// The root's first child of the kind.
BrowseNode& Category(BrowseNode& root, BrowseNodeKind kind)
{
    // Looks at direct children only. The reference points into the live tree, so it must be
    // fetched again after BuildBrowseTree, which replaces the categories.
    for (const auto& child : root.mChildren)
        if (child->mKind == kind)
            return *child;
    // A missing category ends the test here instead of giving callers a null to dereference.
    throw std::runtime_error("no such category");
}

using BrowseTree = ViewedBrowserTest;
} // namespace

TEST_F(BrowseTree, WithoutPanelsOnlyTheFavouritesWithTheMenuTags)
{
    // This reference is used again after later rebuilds, so the root must remain the same object
    // while its children are replaced.
    BrowseNode& root = browser->GetBrowseRoot();
    EXPECT_EQ(root.mName, "Root");
    EXPECT_EQ(root.mKind, BrowseNodeKind::ListItem);
    // The characteristics count as bound from construction; nothing else does without panels.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"My Favorites", "Characteristics"}));
    Filters().mCharacteristics.mBound = false;
    browser->BuildBrowseTree();
    // The first pass checks the branch as BuildBrowseTree made it, the second as the refill at the
    // end of the first pass left it.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        // Fatal on a mismatch, because the next line dereferences the first child.
        ASSERT_EQ(ChildNames(root), std::vector<std::string>{"My Favorites"});
        const BrowseNode& favourites = *root.mChildren[0];
        EXPECT_EQ(favourites.mKind, BrowseNodeKind::MyFavorites);
        // The default tags shown in menus, by display name.
        EXPECT_EQ(ChildNames(favourites), (std::vector<std::string>{"Liked Sounds", "Red", "Orange", "Yellow"}));
        EXPECT_EQ(favourites.mChildren[0]->mKind, BrowseNodeKind::LikedSounds);
        EXPECT_EQ(favourites.mChildren[1]->mKind, BrowseNodeKind::Tag);
        EXPECT_EQ(favourites.mChildren[1]->mParent, &favourites);
        browser->RebuildFavoritesBrowseNode();   // refilled in place, never doubled
    }

    // A current node inside a rebuilt branch moves up to the branch; a whole rebuild drops it.
    BrowseNode* favourites = root.mChildren[0].get();
    // Child 2 is "Orange", after "Liked Sounds" and "Red". The refill replaces that node, so
    // keeping it as the current one would leave a dangling pointer; the branch node itself
    // survives and can take its place.
    browser->SetCurrentBrowseNode(favourites->mChildren[2].get());
    browser->RebuildFavoritesBrowseNode();
    EXPECT_EQ(browser->GetCurrentBrowseNode(), favourites);
    EXPECT_EQ(browser->GetBrowseDisplayTexts().contextText, "My Favorites");
    browser->BuildBrowseTree();
    EXPECT_EQ(browser->GetCurrentBrowseNode(), nullptr);
}

TEST_F(BrowseTree, BoundPanelsGiveTheCategoriesInOrder)
{
    auto playlists = std::make_unique<FakePlaylists>();
    // The names go in before the move below, which leaves this local pointer null.
    playlists->names = {"Gig", "Rehearsal"};
    browser->SetPlaylistController(std::move(playlists));
    // This product has no instrument variations: no instruments category, even with its panel.
    ShowView();
    EXPECT_EQ(browser->GetBrowseRoot().mChildren.front()->mName, "Types");
    // Enabling the filter adds the category only once the tree is built again, which moves "Types"
    // from index 0 to 1.
    Filters().mVariations.mEnabled = true;
    browser->BuildBrowseTree();

    // One row per child of the root, in order: row i is compared with child i. The two rows with a
    // null controller, favourites and playlists, hold nodes of their own instead of a filter's
    // items.
    struct Expected
    {
        const char* name;
        BrowseNodeKind kind;
        SmartFilledController* controller;
        bool isList;
        int32_t selectionMode;
    };
    const Expected expected[] = {
        {"Instruments", BrowseNodeKind::Instruments, &Filters().mVariations, true, 0},
        {"Types", BrowseNodeKind::Types, &Filters().mTypes, true, 0},
        {"My Favorites", BrowseNodeKind::MyFavorites, nullptr, false, 0},
        {"My Playlists", BrowseNodeKind::MyPlaylists, nullptr, false, 0},
        {"Characteristics", BrowseNodeKind::Characteristics, &Filters().mCharacteristics, true, 2},
        {"Sound Banks", BrowseNodeKind::SoundBanks, &Filters().mPacks, true, 0},
        {"Artists", BrowseNodeKind::Artists, &Filters().mArtists, true, 2},
    };
    const BrowseNode& root = browser->GetBrowseRoot();
    // Stops here on a wrong count, since the loop indexes the children by table row.
    ASSERT_EQ(root.mChildren.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const Expected& e = expected[i];
        const BrowseNode& node = *root.mChildren[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(node.mName, e.name);
        EXPECT_EQ(node.mKind, e.kind);
        EXPECT_EQ(node.mFilterController, e.controller);
        EXPECT_EQ(node.mIsList, e.isList);
        EXPECT_EQ(node.mSelectionMode, e.selectionMode);
        if (e.controller != nullptr)
        {
            // Addresses are compared, as the node has to refer to the view's own component for
            // that kind and not to an equal one.
            EXPECT_EQ(node.mComponent, &view.components[e.kind]);
        }
        // Favourites and playlists are not lists, and Types holds a real child that is checked
        // after the loop. That leaves Instruments, Characteristics, Sound Banks and Artists for
        // the placeholder checks.
        if (!e.isList || e.kind == BrowseNodeKind::Types)
            continue;
        ASSERT_EQ(node.mChildren.size(), 1u);
        EXPECT_EQ(node.mChildren[0]->mKind, BrowseNodeKind::ListItem);
        EXPECT_EQ(node.mChildren[0]->mName, "");
        EXPECT_FALSE(node.mChildren[0]->mIsList);
    }
    // Types hold one Subtypes list node on the same component, itself with a placeholder.
    const BrowseNode& types = *root.mChildren[1];
    // The fixed indices from here on follow the table: 1 is Types, 2 My Favorites, 3 My Playlists.
    // They hold only while Instruments takes index 0.
    ASSERT_EQ(types.mChildren.size(), 1u);
    const BrowseNode& subtypes = *types.mChildren[0];
    EXPECT_EQ(subtypes.mKind, BrowseNodeKind::Subtypes);
    EXPECT_EQ(subtypes.mFilterController, &Filters().mSubtypes);
    EXPECT_EQ(subtypes.mComponent, types.mComponent);
    EXPECT_TRUE(subtypes.mIsList);
    EXPECT_EQ(subtypes.mSelectionMode, 2);
    ASSERT_EQ(subtypes.mChildren.size(), 1u);
    EXPECT_EQ(subtypes.mChildren[0]->mKind, BrowseNodeKind::ListItem);
    EXPECT_EQ(ChildNames(*root.mChildren[3]), (std::vector<std::string>{"Gig", "Rehearsal"}));
    EXPECT_EQ(root.mChildren[3]->mChildren[0]->mKind, BrowseNodeKind::Playlist);
    EXPECT_EQ(root.mChildren[2]->mChildren[0]->mComponent, &view.components[BrowseNodeKind::LikedSounds]);

    // A list node counts its controller's items, not its placeholder.
    EXPECT_GE(Filters().mTypes.mItems.size(), 3u);
    // Types has a single child, so with three or more items a count taken from the children would
    // differ from this one.
    EXPECT_EQ(browser->GetBrowseNodeItemCount(types), static_cast<int32_t>(Filters().mTypes.mItems.size()));
    // Without a controller the children themselves are counted: "Gig" and "Rehearsal" give 2.
    EXPECT_EQ(browser->GetBrowseNodeItemCount(*root.mChildren[3]), 2);
}

TEST_F(BrowseTree, PlaylistsBranchStaysUntilTheTreeIsRebuilt)
{
    // Unbinding the characteristics leaves the favourites as the only other category, so the
    // playlists branch is easy to see come and go.
    Filters().mCharacteristics.mBound = false;
    browser->BuildBrowseTree();
    browser->RebuildPlaylistsBrowseNode();   // no playlist controller: no branch
    EXPECT_EQ(ChildNames(browser->GetBrowseRoot()), std::vector<std::string>{"My Favorites"});

    auto owned = std::make_unique<FakePlaylists>();
    // Moving the unique_ptr hands over ownership but not the object's address, so this reference
    // stays usable while the browser keeps the controller.
    FakePlaylists& playlists = *owned;
    browser->SetPlaylistController(std::move(owned));
    playlists.names = {"Gig"};
    browser->RebuildPlaylistsBrowseNode();
    // With no names left, the refill keeps the old branch and even its "Gig" child; only the full
    // build further down drops the branch.
    playlists.names.clear();
    browser->RebuildPlaylistsBrowseNode();
    const BrowseNode& root = browser->GetBrowseRoot();
    ASSERT_EQ(ChildNames(root), (std::vector<std::string>{"My Favorites", "My Playlists"}));
    EXPECT_EQ(ChildNames(*root.mChildren[1]), std::vector<std::string>{"Gig"});
    browser->BuildBrowseTree();
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"My Favorites"});
}

TEST_F(BrowseTree, TheHighlightedItemBecomesTheOnlySelection)
{
    ShowView();
    BrowseNode& types = Category(browser->GetBrowseRoot(), BrowseNodeKind::Types);
    types.mCurrentIndex = Filters().mTypes.IndexOfItem("Lead");
    // A negative index would mean that "Lead" is not listed, and the selection below would then
    // test something else.
    ASSERT_GE(types.mCurrentIndex, 0);
    browser->SetCurrentBrowseNode(&types);
    // Works on the current node and its mCurrentIndex, so both have to be set before this call.
    // Here "Lead" becomes the type filter, which narrows the list to two presets and puts one
    // entry in the strip.
    browser->SelectCurrentBrowseItem();
    EXPECT_EQ(Filters().mTypes.mSelection, std::set<std::string>{"Lead"});
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Beta", "Epsilon"}));
    EXPECT_EQ(view.strip.items, std::vector<std::string>{"Lead"});

    // A plain node on the artists: outside its children the empty name is selected; its "All"
    // item changes no selection and only rebuilds the active filters.
    SmartFilledController& artists = Filters().mArtists;
    BrowseNode* node = browser->AddBrowseChild(browser->GetBrowseRoot(), "Test", BrowseNodeKind::Artists, &artists, nullptr);
    browser->AddBrowseChild(*node, "All", BrowseNodeKind::ListItem, nullptr, nullptr);
    browser->SetCurrentBrowseNode(node);
    // The node has one child, so index 3 lies outside its children.
    node->mCurrentIndex = 3;
    browser->SelectCurrentBrowseItem();
    EXPECT_EQ(artists.mSelection, std::set<std::string>{""});

    // Written straight into the controller, replacing the empty name selected above, so that any
    // change made by the "All" item would show.
    artists.mSelection = {"Zed"};
    artists.mHasAllEntry = true;
    node->mCurrentIndex = 0;
    // Taken just before the call, so that the comparison below counts the refills of this one
    // selection.
    const int fills = view.strip.fills;
    browser->SelectCurrentBrowseItem();
    EXPECT_EQ(artists.mSelection, std::set<std::string>{"Zed"});
    EXPECT_EQ(view.strip.fills, fills + 1);
    // The artist's selection above cleared the other filters first, the type among them.
    EXPECT_EQ(Filters().mTypes.mSelection, std::set<std::string>{});
    // "Zed" never went through a browse selection, so its presence shows that the refill reads the
    // controllers' selections as they stand.
    EXPECT_EQ(view.strip.items, (std::vector<std::string>{"Zed"}));
}

TEST_F(BrowseTree, DisplayTextsOfTheBrowsePosition)
{
    const BrowseDisplayTexts none = browser->GetBrowseDisplayTexts();
    // The joined string is empty only if the three texts are each empty.
    EXPECT_EQ(none.itemText + none.contextText + none.extraText, "");
    EXPECT_FALSE(none.isCurrent);

    ShowView();
    BrowseNode& root = browser->GetBrowseRoot();
    BrowseNode& types = Category(root, BrowseNodeKind::Types);
    types.mCurrentIndex = 1;
    browser->SetCurrentBrowseNode(&types);
    BrowseDisplayTexts texts = browser->GetBrowseDisplayTexts();
    EXPECT_EQ(texts.contextText, "Types");
    EXPECT_EQ(texts.itemText, Filters().mTypes.mItems.at(1));
    // While an exit is pending, the item text is "Back" whatever index is highlighted.
    types.mExitPending = true;
    EXPECT_EQ(browser->GetBrowseDisplayTexts().itemText, "Back");

    // A leaf shows the preset that stepping reached, with the hardware's favourite mark.
    BrowseNode& liked = *Category(root, BrowseNodeKind::MyFavorites).mChildren[0];
    browser->SetCurrentBrowseNode(&liked);
    EXPECT_EQ(browser->GetBrowseDisplayTexts().itemText, "");   // not stepping through presets
    // This option makes a leaf show presets; the hardware flag after it is needed for the
    // favourite mark. Both must be set before the texts are read.
    browser->GetHardwareOptions().StepPresetsAtLeaf = true;
    hardwareManager.withHardware = true;
    ASSERT_TRUE(browser->SelectPresetInList(paths["Beta"]));
    texts = browser->GetBrowseDisplayTexts();
    EXPECT_EQ(texts.contextText, "Liked Sounds");
    EXPECT_EQ(texts.itemText, "Beta");
    EXPECT_EQ(texts.extraText, "F ");
    EXPECT_TRUE(texts.isCurrent);
    // A pending index takes precedence over the selected preset: entry 2 of the list is shown
    // instead of "Beta", and isCurrent turns false because that preset has only been stepped to.
    Filters().mPendingIndex = 2;   // Delta, not liked
    texts = browser->GetBrowseDisplayTexts();
    EXPECT_EQ(texts.itemText, "Delta");
    EXPECT_EQ(texts.extraText, "");
    EXPECT_FALSE(texts.isCurrent);
    // Reset first so that the text is about the liked "Beta" again; the mark then disappears
    // because of the hardware alone.
    Filters().mPendingIndex = -1;
    hardwareManager.withHardware = false;
    EXPECT_EQ(browser->GetBrowseDisplayTexts().extraText, "");

    // The spoken prefix counts the listed presets at such a node.
    EXPECT_EQ(browser->AnnounceBrowsing("Beta", "Liked Sounds"), "Browsing Liked Sounds, 5presets, Beta");
}

TEST_F(BrowseTree, PlaylistModeShowsTheCursorEntryAndItsSong)
{
    EXPECT_FALSE(browser->IsPlaylistMode());   // no playlist controller
    // A leading # makes an entry a song header, and its text without the # becomes the context of
    // the presets that follow: "Alpha" belongs to "Intro", "Gamma" to "Outro".
    auto owned = std::make_unique<FakePlaylists>(std::vector<std::string>{"#Intro", "Alpha", "Beta", "#Outro", "Gamma"});
    FakePlaylists& playlists = *owned;
    browser->SetPlaylistController(std::move(owned));
    EXPECT_TRUE(browser->IsPlaylistMode());

    // Reading the texts is not free of side effects here: it can move the cursor and notify
    // listeners.
    BrowseDisplayTexts texts = browser->GetBrowseDisplayTexts();
    EXPECT_EQ(playlists.cursor, 1);   // moved off the song header before the list
    // One move sends two notices, "moving" and then "moved", both with the index of the
    // destination.
    EXPECT_EQ(playlists.heard, (std::vector<std::string>{"moving 1", "moved 1"}));
    EXPECT_EQ(texts.itemText, "Alpha*");
    EXPECT_EQ(texts.contextText, "Intro");
    EXPECT_EQ(texts.extraText, "");
    EXPECT_FALSE(texts.isCurrent);

    playlists.cursor = 3;   // a song header shows no preset
    texts = browser->GetBrowseDisplayTexts();
    EXPECT_EQ(texts.itemText, "");
    EXPECT_EQ(texts.contextText, "Outro");

    // The controller is still set, so playlist mode depends on its mode flag as well as on its
    // presence. The texts then come from the browse node again, and none is current.
    playlists.mode = false;
    EXPECT_FALSE(browser->IsPlaylistMode());
    EXPECT_EQ(browser->GetBrowseDisplayTexts().contextText, "");
}

// A step skips headers until it meets a preset or runs out of entries. If it finds none, the
// cursor stays where it was, even outside the list at -1.
TEST(PlaylistCursor, MovesToTheNearestPresetWithoutWrapping)
{
    struct Case
    {
        int32_t from;
        int32_t direction;
        bool moved;
        int32_t to;
    };
    // Entries: 0 header, 1 preset, 2 preset, 3 header, 4 preset.
    const Case cases[] = {
        {-1, +1, true, 1}, {1, +1, true, 2}, {2, +1, true, 4}, {4, +1, false, 4},
        {4, -1, true, 2},  {1, -1, false, 1}, {-1, -1, false, -1}, {9, -1, true, 4},
    };
    // From 2 a step forward passes header 3 and lands on 4. From 1 a step back meets only header
    // 0, so nothing moves. From 9, beyond the five entries, a step back lands on the last preset,
    // 4.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.direction));
        // A fresh list for each case starts with no notices heard, so the count below belongs to
        // this move alone.
        FakePlaylists playlists({"#A", "a1", "a2", "#B", "b1"});
        playlists.cursor = c.from;
        EXPECT_EQ(MovePlaylistCursor(playlists, c.direction), c.moved);
        EXPECT_EQ(playlists.cursor, c.to);
        EXPECT_EQ(playlists.heard.size(), c.moved ? 2u : 0u);
    }
}

TEST_F(BrowseTree, AnnouncementsReachThePosterOnlyWhileOn)
{
    std::vector<std::string> posted;
    // The poster is static and captures a local by reference, so it must be removed before this
    // test returns, or a later announcement would write to a dead vector.
    PresetBrowserController::SetAnnouncementPoster([&posted](const std::string& text) { posted.push_back(text); });
    // The switch is static too and outlives a browser, so the test sets its starting state itself
    // and turns it off again at the end.
    PresetBrowserController::SetAnnouncementsEnabled(false);
    browser->AnnounceBrowsing("Bass", "Types");
    PresetBrowserController::SetAnnouncementsEnabled(true);
    browser->AnnounceBrowsing("Lead", "Types");
    // "Styles" differs from the remembered "Types", so the prefix is spoken again.
    browser->AnnounceBrowsing("Warm", "Styles");
    PresetBrowserController::SetAnnouncementsEnabled(false);
    PresetBrowserController::SetAnnouncementPoster(nullptr);
    // The prefix was remembered while silent, so the first spoken text is the item alone.
    EXPECT_EQ(posted, (std::vector<std::string>{"Lead", "Browsing Styles, Warm"}));
}
