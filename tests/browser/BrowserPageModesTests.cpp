// The browser page's browse modes and its filter panels that open one at a time, from a document
// with the page's buttons: each mode shows its presets (the liked ones, the user's, all) and
// closes the filter panels, the explore page keeps the home page's mode, an opened panel is the
// only one kept matching, a closed one gives the focus to its button, Escape in the filter panel
// goes back to the button that is on, and the search's focus waits once after the home page. A
// preset or a bank chosen from elsewhere brings back the explore page (not over the banks page),
// and clearing the filters is told. The MIDI controls show the controller's state from the start
// and follow it.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

std::string ModesDocument()
{
    return PageDocumentWith(R"(
      <button title="Home Page Button" x="0" y="0" w="10" h="10"/>
      <smartcomponent title="Home Panel" x="0" y="150" w="10" h="10"/>
      <button title="Browser Sound Banks Button" x="10" y="0" w="10" h="10"/>
      <button title="User Filter Button" x="20" y="0" w="10" h="10"/>
      <button title="Types Filter Button" x="30" y="0" w="10" h="10"/>
      <button title="Packs Filter Button" x="40" y="0" w="10" h="10"/>
      <label title="Browse Panel Title Current Tag" x="50" y="0" w="40" h="10"/>
      <smartcomponent title="Grid Filter Panel" x="0" y="160" w="50" h="50"/>
      <button title="filter_button" x="0" y="285" w="10" h="10" bg-color="FF404040" text="F"/>)");
}

class BrowserPageModes : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        std::vector<LibrarySpec> presets = SmallLibrary();
        presets.push_back({"Mine", "My Pad", "Pad", "Me", "", true});
        ASSERT_NE(BuildPage(presets, ModesDocument()), nullptr);
        const DeclarativeUI::SignalInfo* closed = mPage->FindSignal("CloseFilterPanels");
        ASSERT_NE(closed, nullptr);
        mClosedConnection = boost::any_cast<DeclarativeUI::Signal<void()>*>(closed->value)->connect([this] { ++mClosed; });
    }
    void SetOn(const std::string& inButton, bool inOn) { dynamic_cast<Button&>(*Find(inButton)).SetToggleState(inOn); }
    std::vector<bool> Open() const
    {
        PresetFilters& f = mController->GetFilters();
        return {f.mVariations.mFilterVisible, f.mTypes.mFilterVisible, f.mCharacteristics.mFilterVisible,
                f.mPacks.mFilterVisible,      f.mDesigners.mFilterVisible, f.mArtists.mFilterVisible};
    }

    int mClosed = 0;
    boost::signals2::scoped_connection mClosedConnection;
};

} // namespace

TEST_F(BrowserPageModes, EachModeShowsItsPresetsAndClosesTheFilterPanels)
{
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Echo Pad'");
    ASSERT_TRUE(mController->SetFavorite(key, true, false, -1, true));
    // A filter in force: the liked and tag pages start without it.
    mController->GetFilters().mTypes.SelectItem("Bass", false, true, true);
    ASSERT_EQ(RowNames(), (Strings{"Deep Bass", "Fuzz Bass"}));

    struct Row
    {
        const char* mSlot;
        int mArgument;   // -1: a slot without one
        LibraryFilter mMode;
        Strings mRows;   // empty: every preset
    };
    const Row rows[] = {
        {"SetLikedMode", -1, Library::Liked, {"Echo Pad"}},
        {"ToggleUserMode", 1, Library::User, {"My Pad"}},
        {"ToggleUserMode", 0, Library::All, {}},
        {"SetTagsMode", -1, Library::Tag, {}},
        {"SetHomeMode", -1, Library::All, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.mSlot) + " " + std::to_string(row.mArgument));
        const int closed = mClosed;
        ASSERT_TRUE(row.mArgument < 0 ? CallSlot<void()>(*mPage, row.mSlot) : CallSlot<void(int)>(*mPage, row.mSlot, row.mArgument));
        EXPECT_EQ(mClosed, closed + 1);
        EXPECT_EQ(mController->GetLibraryFilter(), row.mMode);
        EXPECT_TRUE(mController->GetFilters().mTypes.mSelection.empty());
        if (row.mMode != Library::Tag)
            EXPECT_EQ(RowNames().size(), row.mRows.empty() ? 8u : row.mRows.size());
        if (!row.mRows.empty())
            EXPECT_EQ(RowNames(), row.mRows);
    }
    EXPECT_EQ(Find("User Filter Button")->getTitle(),
              "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.");

    // The explore page keeps the home page's mode while the home page is on.
    ASSERT_TRUE(CallSlot<void()>(*mPage, "SetLikedMode"));
    SetOn("Home Page Button", true);
    ASSERT_TRUE(CallSlot<void()>(*mPage, "SetExploreMode"));
    EXPECT_EQ(mController->GetLibraryFilter(), Library::Liked);
    SetOn("Home Page Button", false);
    ASSERT_TRUE(CallSlot<void()>(*mPage, "SetExploreMode"));
    EXPECT_EQ(mController->GetLibraryFilter(), Library::All);
}

TEST_F(BrowserPageModes, AnOpenedFilterPanelIsTheOnlyOneKeptMatchingAndAClosedOneFocusesItsButton)
{
    // A page that opens its panels by buttons starts with them closed.
    EXPECT_EQ(Open(), std::vector<bool>(6, false));
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "SetTypesFilterVisible", 1));
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, false, false, false, false}));
    // The opened panel has its matching names: a search for "bass" leaves only Bass available.
    mController->SetSearchText("bass");
    mController->filterPresetList(true, true);
    mController->UpdateSmartFilledMatchingNames();
    EXPECT_EQ(mController->GetFilters().mTypes.mAvailable, (std::set<std::string>{"Bass"}));
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "SetPacksFilterVisible", 1));
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false, true, false, false}));

    ASSERT_NO_FATAL_FAILURE(Show());
    // The buttons take the focus as the keyboard walk makes them.
    for (const char* name : {"Types Filter Button", "Packs Filter Button"})
        Find(name)->setWantsKeyboardFocus(true);
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "SetPacksFilterVisible", 0));
    EXPECT_EQ(Open(), std::vector<bool>(6, false));
    EXPECT_TRUE(Find("Packs Filter Button")->hasKeyboardFocus(false));
    // Variations have no button: the focus stays.
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "SetVariationsFilterVisible", 0));
    EXPECT_TRUE(Find("Packs Filter Button")->hasKeyboardFocus(false));

    // Escape in the filter panel: back to the button that is on, the panels closed; elsewhere
    // Escape is not the page's.
    SetOn("Types Filter Button", true);
    const int closed = mClosed;
    EXPECT_TRUE(Find("Grid Filter Panel")->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(Find("Types Filter Button")->hasKeyboardFocus(false));
    EXPECT_EQ(mClosed, closed + 1);
    EXPECT_FALSE(Find("Home Panel")->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(mClosed, closed + 1);

    // From the home page the explore page keeps its own focus once; then the search takes it.
    SetOn("Home Page Button", true);
    mPage->ShowExplorePage();
    SetOn("Home Page Button", false);
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "FocusSearchBar", 1));
    EXPECT_FALSE(mPage->GetSearchBar()->hasKeyboardFocus(true));
    ASSERT_TRUE(CallSlot<void(int)>(*mPage, "FocusSearchBar", 1));
    EXPECT_TRUE(mPage->GetSearchBar()->GetEditor().hasKeyboardFocus(false));
}

TEST_F(BrowserPageModes, TheCurrentTagNamesTheTagPage)
{
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SetCurrentTag", std::string("Liked")));
    EXPECT_EQ(Find("Browse Panel Title Current Tag")->GetText(), "Liked Presets");
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SetCurrentTag", std::string("Red")));
    EXPECT_EQ(Find("Browse Panel Title Current Tag")->GetText(), "Red");
}

TEST_F(BrowserPageModes, TheMidiControlsShowTheControllersStateFromTheStartAndFollowIt)
{
    std::string page = ModesDocument();
    page.insert(page.find("\n    </presetbrowser>"), R"(
      <label title="Midi Controller Name" x="100" y="280" w="100" h="20"/>
      <smartcomponent title="Link Midi Button" x="200" y="280" w="10" h="10" hide="1"/>
      <smartcomponent title="Midi Focus Light" x="210" y="280" w="10" h="10" hide="1"/>)");
    page.replace(page.find("<actions>"), std::string("<actions>").size(), R"(<actions>
    <connect src="Browser" signal="ChangeMidiController" dest="Midi Controller Name" slot="SetText"/>
    <connect src="Browser" signal="ShowLinkMidiControllerBtn" dest="Link Midi Button" slot="OpenOrClose"/>
    <connect src="Browser" signal="ChangeMidiFocusBtnState" dest="Midi Focus Light" slot="OpenOrClose"/>)");
    mController->SetMidiControllerName("KeyLab 61");
    mController->SetMidiFocusButtonState(1);
    mController->GetHardwareOptions().ShowLinkButton = true;
    ASSERT_TRUE(Build(page)) << Error();
    mPage = dynamic_cast<PresetBrowser*>(Find("Browser"));
    ASSERT_NE(mPage, nullptr);
    EXPECT_EQ(Find("Midi Controller Name")->GetText(), "KeyLab 61");
    EXPECT_TRUE(Find("Link Midi Button")->isVisible());
    EXPECT_TRUE(Find("Midi Focus Light")->isVisible());

    mController->GetHardwareOptions().ShowLinkButton = false;
    mController->SetMidiControllerName("Pad Controller");
    mController->SetMidiFocusButtonState(0);
    EXPECT_EQ(Find("Midi Controller Name")->GetText(), "Pad Controller");
    EXPECT_FALSE(Find("Link Midi Button")->isVisible());
    EXPECT_FALSE(Find("Midi Focus Light")->isVisible());

    // A controller chosen by name goes to the preset manager, which hands it to the plug-in.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectMidiController", std::string("Tastra mk3")));
    EXPECT_EQ(mManager.mMidiControllers, std::vector<std::string>{"Tastra mk3"});
}

TEST_F(BrowserPageModes, APresetOrABankChosenFromElsewhereShowsTheExplorePage)
{
    int explore = 0;
    boost::signals2::scoped_connection connection =
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mPage->FindSignal("OpenGuiPageExplore")->value)->connect([&] { ++explore; });
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Echo Pad'");
    ASSERT_TRUE(mController->SetFavorite(key, true, false, -1, true));

    struct Row
    {
        const char* mName;
        std::function<bool()> mCall;
        const char* mLoaded;   // null: nothing
    };
    const Row rows[] = {
        {"SwitchToFilterModePreset", [&] { return CallSlot<void()>(*mPage, "SwitchToFilterModePreset"); }, nullptr},
        {"SelectFirstPreset", [&] { return CallSlot<void()>(*mPage, "SelectFirstPreset"); }, "Amber Pad"},
        {"SetSelectedPreset", [&] { return CallSlot<void(const std::string&, int)>(*mPage, "SetSelectedPreset", std::string(), 2); },
         "Cold Lead"},
        {"SelectPackInBrowser", [&] { return CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string("Extra")); },
         nullptr},
    };
    for (const bool banksPage : {false, true})
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.mName) + (banksPage ? " over the banks page" : ""));
            SetOn("Browser Sound Banks Button", banksPage);
            ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string()));
            mManager.mLoadedPaths.clear();
            const int closed = mClosed, opened = explore;
            ASSERT_TRUE(row.mCall());
            EXPECT_GT(mClosed, closed);
            EXPECT_EQ(explore, banksPage ? opened : opened + 1);
            if (row.mLoaded == nullptr)
                EXPECT_TRUE(mManager.mLoadedPaths.empty());
            else
                ASSERT_EQ(mManager.mLoadedPaths.size(), 1u) << row.mLoaded;
            if (row.mLoaded != nullptr)
                EXPECT_NE(mManager.mLoadedPaths[0].find(row.mLoaded), std::string::npos) << mManager.mLoadedPaths[0];
        }
    // A bank chosen while the liked presets show lists all of the bank's presets.
    ASSERT_TRUE(CallSlot<void()>(*mPage, "SetLikedMode"));
    ASSERT_EQ(RowNames(), Strings{"Echo Pad"});
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string("Extra")));
    EXPECT_EQ(mController->GetLibraryFilter(), Library::All);
    EXPECT_EQ(RowNames(), (Strings{"Echo Pad", "Fuzz Bass", "Glass Keys"}));

    // Clearing every filter is told to a screen reader, and stays on the page.
    std::vector<std::string> told;
    PresetBrowserController::SetAnnouncementsEnabled(true);
    PresetBrowserController::SetAnnouncementPoster([&](const std::string& inText) { told.push_back(inText); });
    const int opened = explore;
    ASSERT_TRUE(CallSlot<void()>(*mPage, "ClearAllFilters"));
    EXPECT_EQ(told, Strings{"Clear all filters"});
    EXPECT_EQ(explore, opened);
    EXPECT_EQ(RowNames().size(), 8u);
    PresetBrowserController::SetAnnouncementPoster({});
    PresetBrowserController::SetAnnouncementsEnabled(false);
}

// A press on "filter_button" runs the query again (here: a search text the controller was given
// without a query).
TEST_F(BrowserPageModes, TheFilterButtonRunsTheQueryAgain)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::vector<std::string> all = RowNames();
    mController->SetSearchText("My Pad");
    EXPECT_EQ(RowNames(), all);
    const juce::Component& button = *Find("filter_button");
    MoveTo(button.getScreenBounds().getCentre());
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == std::vector<std::string>{"My Pad"}; }, std::chrono::seconds(20)))
        << ::testing::PrintToString(RowNames());
}

} // namespace Corvane::Test
