// The result list's current-preset marker (for a preset manager that recommends presets): where it
// shows, and what a click on it does; the first row's mark.

#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "tests/builder/SlotCalls.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

class Recommendations : public DeclarativeUI::Slots
{
public:
    Recommendations() { RegisterSlot<void()>("Heard", DeclarativeUI::e_void_void, [this] { ++mCount; }); }
    int mCount = 0;
};

class ResultListMarker : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
        mList = mPage->GetPresetList();
        ASSERT_TRUE(DeclarativeUI::SignalConnector(*mList, mHeard).Connect("OpenRecommendation", "Heard"));
    }
    // The preset of the row becomes the loaded one, as after its load.
    void MakeLoaded(int inRow)
    {
        const PresetRow& record = mController->GetFilters().mPresetList[size_t(inRow)];
        PresetData preset;
        preset.mId = record.id;
        mManager.SetCurrentPreset(preset, record.filePath, 0);
    }
    // A click at the right end of the row, where the marker is.
    void ClickMarker(int inRow)
    {
        const int h = mList->GetRowHeight();
        MouseClick(*mView, mView->getLocalPoint(mList, juce::Point<int>(mList->getWidth() - 3, inRow * h + h / 2)).toFloat());
    }
    PresetsResultList* mList = nullptr;
    Recommendations mHeard;
};

TEST_F(ResultListMarker, ThisProductShowsNoMarkerAndTheRowsRightEndIsARowClick)
{
    EXPECT_FALSE(mList->mMarkerMode);
    MakeLoaded(3);
    EXPECT_EQ(mList->GetCurrentPresetRow(), -1);
    mList->SetSelection({3}, false);
    ClickMarker(3);
    EXPECT_EQ(mHeard.mCount, 0);
    ClickMarker(5);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{5});
    const std::vector<PresetRow>& records = mController->GetFilters().mPresetList;
    EXPECT_EQ(mManager.mLoadedPaths, (std::vector<std::string>{records[3].filePath, records[5].filePath}));
}

TEST_F(ResultListMarker, TheMarkerGoesWithTheSingleSelectionOrTheLoadedRowAndAClickRevealsTheSelection)
{
    mList->mMarkerMode = true;
    MakeLoaded(4);
    EXPECT_EQ(mList->GetCurrentPresetRow(), 4);
    mList->SetSelection({1, 4}, false);
    EXPECT_EQ(mList->GetMarkerRow(), 4);
    mList->SetSelection({2}, false);
    EXPECT_EQ(mList->GetMarkerRow(), 2);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mList), "browser", "result_list_marker"));

    // On the selected row the marker reveals the selection and loads nothing.
    ClickMarker(2);
    EXPECT_EQ(mHeard.mCount, 1);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(mManager.mLoadedPaths.empty());
    // On another row it is a click on that row.
    ClickMarker(5);
    EXPECT_EQ(mHeard.mCount, 1);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{5});
    EXPECT_EQ(mManager.mLoadedPaths.size(), 1u);
    // The slot does what the marker does.
    ASSERT_TRUE(CallSlot<void()>(*mList, "OpenRecommendation"));
    EXPECT_EQ(mHeard.mCount, 2);
}

// The first row's mark: off as the element builds it; on, a frame in the first-row colour (opaque
// white) around row 0 alone, selected or not.
TEST_F(ResultListMarker, TheFirstRowsMarkIsAFrameInItsColourAroundThatRowAlone)
{
    EXPECT_FALSE(mList->HasFirstRowHighlight());
    EXPECT_EQ(mList->GetFirstRowColour(), juce::Colours::white);
    const int w = mList->getWidth();
    const int h = mList->GetRowHeight();
    const juce::Point<int> frame[] = {{w / 2, 0}, {0, h / 2}, {w - 1, h / 2}, {w / 2, h - 1}};
    for (const bool selected : {false, true})
    {
        SCOPED_TRACE(selected ? "row 0 selected" : "nothing selected");
        mList->SetSelection(selected ? std::vector<int>{0} : std::vector<int>{}, false);
        mList->SetFirstRowHighlight(false);
        const juce::Image plain = RenderComponent(*mList);
        mList->SetFirstRowHighlight(true);
        const juce::Image marked = RenderComponent(*mList);
        for (const juce::Point<int> at : frame)
        {
            EXPECT_EQ(marked.getPixelAt(at.x, at.y), juce::Colours::white) << at.toString();
            EXPECT_NE(plain.getPixelAt(at.x, at.y), juce::Colours::white) << at.toString();
        }
        const juce::Rectangle<int> rest{0, h, w, mList->getHeight() - h};
        EXPECT_EQ(ComparePictures(marked.getClippedImage(rest), plain.getClippedImage(rest), 0).mDifferingPixels, 0);
    }
}

} // namespace
} // namespace Corvane::Test
