// The slot being edited and the hardware's slot buttons, over a table of parameters: the value of
// "MapControllerTab" in thirds chooses the slot, a button held marks its slot selected and the
// split point's mode on, and let go asks the preset browser to move to its slot.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/common/LogCapture.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

struct SlotSelection : ::testing::Test
{
    Host mHost;
    ParamMappingMgr mManager{mHost};
    uint32_t mTab = 0;
    uint32_t mSplit = 0;

    void SetUp() override
    {
        mHost.AddSlotSelection();
        mTab = mHost.Id("MapControllerTab");
        mSplit = mHost.Id("SplitPointMode");
        const ConfigFolder folder("<rootnode/>");
        mManager.Init(kInstrument, folder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
    }
    void Button(uint32_t inSlot, float inValue)
    {
        mHost.Change(5, mHost.Id("ControllerTabSelect" + std::to_string(inSlot + 1)), inValue);
    }
};

// The tab's value in thirds (clamped) chooses the slot edited, assign mode ending; a preset's or
// a state's value chooses nothing; the hardware's part button (origin 5) only holds slot 0 and
// the split point's mode. A load of a preset without parts edits the whole instrument again.
TEST_F(SlotSelection, TheTabsValueChoosesTheSlotEdited)
{
    struct Case
    {
        int32_t mOrigin;
        float mValue;
        uint32_t mEdited;
    };
    const Case cases[] = {{3, 0.5f, 1}, {3, 1.0f, 2}, {4, 0.0f, 2}, {2, 0.0f, 0}, {3, 0.34f, 1}, {5, 0.0f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mOrigin << " " << c.mValue);
        mManager.SetAssignMode(true);
        const bool changes = c.mEdited != mManager.GetEditedSlot();
        mHost.Change(c.mOrigin, mTab, c.mValue);
        EXPECT_EQ(mManager.GetEditedSlot(), c.mEdited);
        EXPECT_EQ(mManager.GetCurrentSlot(), c.mEdited);
        EXPECT_EQ(mManager.IsAssignModeOn(), !changes);
        mManager.SetAssignMode(false);
    }
    mHost.Change(5, mTab, 1.0f);
    EXPECT_EQ(mManager.GetEditedSlot(), 1u);
    EXPECT_TRUE(mManager.IsPartSelected(0));
    EXPECT_FLOAT_EQ(mHost.Float(mSplit), 1.0f);
    mHost.Change(5, mTab, 0.0f);
    EXPECT_FALSE(mManager.IsPartSelected(0));
    EXPECT_FLOAT_EQ(mHost.Float(mSplit), 0.0f);

    // A preset without parts loaded: the whole instrument is edited, and the tab says so.
    mHost.Change(3, mTab, 1.0f);
    ASSERT_EQ(mManager.GetEditedSlot(), 2u);
    mManager.ReloadSlots();
    EXPECT_EQ(mManager.GetEditedSlot(), 0u);
    EXPECT_EQ(mManager.GetCurrentSlot(), 0u);
    EXPECT_FLOAT_EQ(mHost.Float(mTab), 0.0f);
}

// A slot button held marks its slot and the split point's mode; let go, it asks the browser to
// move to its slot, and the tab follows only when the browser takes it. Both parts' buttons held
// together select nothing, nor does a release without its press (which rewrites nothing) or a
// button in assign mode.
TEST_F(SlotSelection, ASlotButtonLetGoAsksTheBrowserForItsSlot)
{
    Button(1, 1.0f);
    EXPECT_TRUE(mManager.IsPartSelected(1));
    EXPECT_FLOAT_EQ(mHost.Float(mSplit), 1.0f);
    mHost.mBrowserTakesSlot = false;
    Button(1, 0.0f);
    EXPECT_FALSE(mManager.IsPartSelected(1));
    EXPECT_FLOAT_EQ(mHost.Float(mSplit), 0.0f);
    EXPECT_EQ(mHost.mSlotRequests, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}}));
    EXPECT_EQ(mManager.GetEditedSlot(), 0u);

    mHost.mBrowserTakesSlot = true;
    Button(2, 1.0f);
    Button(2, 0.0f);
    EXPECT_FLOAT_EQ(mHost.Float(mTab), 1.0f);
    EXPECT_EQ(mManager.GetEditedSlot(), 2u);

    mHost.mSlotRequests.clear();
    Button(1, 1.0f);
    Button(2, 1.0f);
    Button(1, 0.0f);
    Button(2, 0.0f);
    EXPECT_TRUE(mHost.mSlotRequests.empty());
    // The combination is over: the next release selects again.
    Button(1, 1.0f);
    Button(1, 0.0f);
    EXPECT_EQ(mHost.mSlotRequests, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 1}}));
    EXPECT_EQ(mManager.GetEditedSlot(), 1u);

    mHost.mSlotRequests.clear();
    const size_t writes = mHost.mWrites.size();
    Button(0, 0.0f);
    EXPECT_EQ(mHost.mWrites.size(), writes);
    mManager.SetAssignMode(true);
    Button(0, 1.0f);
    EXPECT_FALSE(mManager.IsPartSelected(0));
    mManager.SetAssignMode(false);
    // A held button that served as a modifier selects nothing when let go.
    Button(0, 1.0f);
    mManager.SetSlotButtonConsumed();
    Button(0, 0.0f);
    EXPECT_TRUE(mHost.mSlotRequests.empty());

    // Without a preset manager nothing is taken.
    mHost.mBrowserTakesSlot.reset();
    EXPECT_FALSE(mManager.SelectSlotFromHardware(1, 0));
    EXPECT_EQ(mManager.GetEditedSlot(), 1u);
}

// While a part is edited, a touched parameter becomes a destination of the part's edited macro:
// the part's own parameters go into the first free slot at its end (the part's family holds the
// stored target), the instrument's parameters are refused with a message.
TEST_F(SlotSelection, APartsMacroTakesThePartsParametersOnly)
{
    constexpr uint32_t kPart = 1'000'000;
    mManager.BuildSlot(1, kInstrument);
    mManager.SwapSlotRecords(1);
    const SlotRecord& part = mManager.GetSlot(1);
    ASSERT_EQ(part.mFamilies.count("Macro1_Mapped"), 1u);
    // The part's macro, its slot parameters and a target of the part, as the controller has them.
    for (const int32_t id : part.mFamilies.at("Macro1_Mapped").mSlotParams)
    {
        mHost.AddParamAt(uint32_t(id));
        mHost.SetStored(uint32_t(id), -1);
    }
    mHost.AddParamAt(kPart + Host::kMacro);
    mHost.AddParamAt(kPart + Host::kCutoff);
    mHost.Change(3, mTab, 0.5f);
    ASSERT_EQ(mManager.GetEditedSlot(), 1u);

    Corvane::Test::LogCapture log({"macro"}, "part-macro");
    mManager.SetAssignMode(true);
    EXPECT_FALSE(mManager.AssignParamToMacro(Host::kCutoff));
    EXPECT_TRUE(log.Contains("Cannot assign main parameter on a macro of a part.")) << log.All();

    mManager.SetAssignMode(true);
    EXPECT_TRUE(mManager.AssignParamToMacro(kPart + Host::kCutoff));
    const MappingFamily& family = mManager.GetSlot(1).mFamilies.at("Macro1_Mapped");
    EXPECT_EQ(mHost.Stored(uint32_t(family.mSlotParams[0])), int32_t(kPart + Host::kCutoff));
    EXPECT_EQ(family.mTargets[0], int32_t(kPart + Host::kCutoff));
    // Slot 0's macro is not touched.
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 1)), -1);
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
