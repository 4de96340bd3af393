// The third-generation controller's filter screen built from XML: the rows of each filter
// category with their icons, the mode and selection following the preset browser's filter
// information, the value remembered per category and highlighted again, the screen shown when a
// category has no values, Back, and what is logged for texts it does not know.

#include "ScreenTreeSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "tests/common/LogCapture.h"
#include "tests/presetdb/BrowserViewDoubles.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3BrowseFiltersScreen.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3Browser.h"

using namespace Corvane::VodizivUdo;
using namespace HardwareTest;

namespace
{
// A title of kind 40 (rows with icons) and its row count.
Bytes Title(std::string_view inTitle, uint8_t inRows)
{
    return Join({{40, 0}, Text(inTitle), {0, 2, 0, inRows, 0}});
}
// A row added below with its icon, unmarked, and the selection.
Bytes Row(std::string_view inText, uint8_t inIcon, uint8_t inSelected)
{
    return Join({{21, 0}, Text(inText), {0, 1, inIcon, 0, 2, 0, 0, 3, 0, inSelected, 0}});
}
Bytes Scroll(uint8_t inSelected)
{
    return {21, 3, 0, inSelected, 0};
}

class FilterScreen : public ScreenTree
{
protected:
    void SetUp() override
    {
        ScreenTree::SetUp();
        // The preset browser's categories exist while its view shows their panels.
        Corvane::JuceCorvaneLib::PresetBrowserController& presets = *mManager->FindBrowserController();
        presets.setBrowserComponent(&mView);
        presets.SetBrowserVisible(true);
        ASSERT_TRUE(Build("<tastra3_browser title=\"B\"><tastra3_browse_filters title=\"F\"/></tastra3_browser>"));
        mScreen = &Find<Tastra3BrowseFiltersScreen>("F");
        Fill();
    }
    void TearDown() override
    {
        Corvane::JuceCorvaneLib::PresetBrowserController& presets = *mManager->FindBrowserController();
        presets.SetBrowserVisible(false);
        presets.resetBrowserComponent();
        ScreenTree::TearDown();
    }
    // The filter values the screen lists, in place of the database's.
    void Fill()
    {
        Corvane::JuceCorvaneLib::PresetFilters& filters = mManager->FindBrowserController()->GetFilters();
        filters.mTypes.mItems = {"Bass", "", "Lead", "Pad"};
        filters.mSubtypes.mHasAllEntry = false;
        filters.mSubtypes.mSubtypesByType = {{"Bass", {"Sub", "Synth"}}};
        filters.mVariations.mItems = {mInstrument, "Unknown Thing"};
        filters.mCharacteristics.mItems.clear();
    }
    // What the screen sends for the step, once its refresh pacing has let everything out.
    std::vector<Bytes> Sent(const std::function<void()>& inStep)
    {
        EXPECT_TRUE(PumpUntil([&] { return !mScreen->isTimerRunning(0); }));
        mSent.clear();
        inStep();
        EXPECT_TRUE(PumpUntil([&] { return !mScreen->isTimerRunning(0); }));
        return mSent;
    }
    void Info(const std::string& inValue, const std::string& inCategory)
    {
        mManager->GetSysexBrowser()->mFiltersChanged(FilterInfo{inValue, inCategory});
    }
    bool Dispatch(int32_t inType, bool inPressed)
    {
        HardwareEvent event;
        event.type = inType;
        event.pressed = inPressed;
        return mManager->DispatchHardwareEvent(event);
    }

    Corvane::JuceCorvaneLib::Test::RecordingView mView{Corvane::JuceCorvaneLib::Test::AllPanelNames()};
    Tastra3BrowseFiltersScreen* mScreen = nullptr;
    const std::string mInstrument = Corvane::JuceCorvaneLib::GetInstrumentBaseName(37);
};
} // namespace

TEST_F(FilterScreen, ItsRowsAndModeFollowTheBrowsersFilterInformation)
{
    // The types with their icons; an empty value is left out.
    EXPECT_EQ(Sent([&] { mScreen->UpdateScreenContent(true); }),
              (std::vector<Bytes>{Title("TYPES", 3), Row("Bass", 1, 0), Row("Lead", 6, 0), Row("Pad", 8, 0)}));
    // The browser's value moves the selection; a type name as category lists its sub-types under
    // the type's icon, with the value selected.
    EXPECT_EQ(Sent([&] { Info("Lead", "Types"); }), std::vector<Bytes>{Scroll(1)});
    EXPECT_EQ(Sent([&] { Info("Synth", "Bass"); }),
              (std::vector<Bytes>{Title("Bass", 2), Row("Sub", 1, 0), Row("Synth", 1, 0), Scroll(1)}));
    EXPECT_EQ(mScreen->GetMode(), Tastra3BrowseFiltersScreen::kSubtypes);
    // Instruments: the icon of the instrument the value names, none for an unknown one.
    EXPECT_EQ(Sent([&] { Info("", "Instruments"); }),
              (std::vector<Bytes>{Title("INSTRUMENTS", 2), Row(mInstrument, 29, 0),
                                  Join({{21, 0}, Text("Unknown Thing"), {0, 2, 0, 0, 3, 0, 0, 0}})}));
    // A category without values: the two-line message, and Back there goes home.
    EXPECT_EQ(Sent([&] { Info("", "Characteristics"); }),
              std::vector<Bytes>{Join({{13, 0}, Text("No presets found"), {0, 1, 1, 0, 2, 1, 1, 1, 0, 3},
                                       Text("CLEAR BROWSING FILTERS"), {0, 4, 0, 0}})});
    EXPECT_EQ(mScreen->GetMode(), Tastra3BrowseFiltersScreen::kGenres);
    auto& browser = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    browser.SetState(Tastra3Browser::kEditPreset, false);
    EXPECT_TRUE(Dispatch(HardwareEvent::kBack, true));
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kBrowsingPresets);
    // With values, Back at the top of the category is left to the Back button.
    Fill();
    Info("", "Types");
    EXPECT_TRUE(mScreen->HasValues());
    EXPECT_FALSE(Dispatch(HardwareEvent::kBack, true));
    EXPECT_FALSE(Dispatch(HardwareEvent::kBack, false));
}

TEST_F(FilterScreen, AValueChosenInACategoryIsHighlightedWhenTheCategoryComesBack)
{
    mManager->SetFilterCategory(0);
    Fill();
    mScreen->UpdateScreenContent(false);
    Info("Pad", "Types");
    // The release applies the value and remembers it for the types.
    Dispatch(HardwareEvent::kEncoderPress, true);
    Dispatch(HardwareEvent::kEncoderPress, false);
    Fill();
    EXPECT_EQ(mManager->GetRememberedFilterSelection(), "Pad");

    mManager->SetFilterCategory(3);
    Fill();
    Info(mInstrument, "Instruments");
    EXPECT_EQ(mScreen->GetList().selected, 0u);
    EXPECT_FALSE(mManager->IsFilterSelectionRestorePending());

    // Back in the types, the remembered value wins over the browser's and the browser's
    // highlight goes to it.
    mManager->SetFilterCategory(0);
    Fill();
    EXPECT_EQ(Sent([&] { Info("Bass", "Types"); }),
              (std::vector<Bytes>{Title("TYPES", 3), Row("Bass", 1, 0), Row("Lead", 6, 0), Row("Pad", 8, 0), Scroll(2)}));
    EXPECT_EQ(mScreen->GetList().selected, 2u);
    const Corvane::JuceCorvaneLib::BrowseNode* level = mManager->FindBrowserController()->GetCurrentBrowseNode();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mKind, Corvane::JuceCorvaneLib::BrowseNodeKind::Types);
    EXPECT_EQ(level->mCurrentIndex, 3);   // "Pad" among the items with the empty one
    // Leaving the sub-types for the types restores nothing.
    Info("Sub", "Bass");
    Info("Lead", "Types");
    EXPECT_EQ(mScreen->GetList().selected, 1u);
}

TEST_F(FilterScreen, TextsItDoesNotKnowAreLogged)
{
    mScreen->UpdateScreenContent(false);
    Corvane::Test::LogCapture log({"controllers"}, "sysex-filter-screen", true);
    mScreen->SetSelected("Nope");
    Info("", "Nope");
    Info("", "Sound Banks");
    Info("", "Bass");
    const std::vector<std::string> expected = {
        "Filter Nope not found in list view",
        "Cannot set filtering mode to Nope: unknown type",
        "Cannot set filtering mode to Bass: unknown mode",
    };
    for (const std::string& text : expected)
        EXPECT_TRUE(log.Contains(text)) << text << "\n" << log.All();
    EXPECT_EQ(mScreen->GetMode(), Tastra3BrowseFiltersScreen::kBanks);
    EXPECT_EQ(mScreen->GetList().title, "BANKS");
}

// The browser's filter buttons open their category in the preset browser, whose filters they
// clear first (this product's browser has no instruments category).
TEST_F(FilterScreen, TheBrowsersFilterButtonsOpenTheirCategory)
{
    using Kind = Corvane::JuceCorvaneLib::BrowseNodeKind;
    Corvane::JuceCorvaneLib::PresetBrowserController& presets = *mManager->FindBrowserController();
    MidiControllerBrowser& browser = *mManager->GetSysexBrowser();
    const std::vector<std::pair<std::string, Kind>> buttons = {
        {"OpenGenresFilter", Kind::Characteristics},
        {"OpenBanksFilter", Kind::SoundBanks},
        {"OpenTypesFilter", Kind::Types},
    };
    for (const auto& [slot, kind] : buttons)
    {
        presets.GetFilters().mTypes.SetSelection({"Bass"}, false);
        boost::any_cast<std::function<void()>>(browser.FindSlot(slot)->value)();
        const Corvane::JuceCorvaneLib::BrowseNode* level = presets.GetCurrentBrowseNode();
        ASSERT_NE(level, nullptr) << slot;
        EXPECT_EQ(level->mKind, kind) << slot;
        EXPECT_TRUE(presets.GetFilters().mTypes.mSelection.empty()) << slot;
    }
}
