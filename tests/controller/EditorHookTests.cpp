// What the controller passes on when the user edits: widget notices and the edited part to the
// editor view, the focused part to the mapping manager, the save indicator to the hardware.

#include "ControllerTestUtils.h"
#include "HardwareManagerDouble.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Calls go into one list as text, so a single vector comparison checks their order as well as
// their arguments.
struct View : IEditorView
{
    void OnGuiValueSet(uint32_t inId, float inExtra) override { mHeard.push_back("set " + Text(inId, inExtra)); }
    void OnGuiEditBegan(uint32_t inId, float inExtra) override { mHeard.push_back("began " + Text(inId, inExtra)); }
    void OnGuiEditEnded(uint32_t inId, float inExtra) override { mHeard.push_back("ended " + Text(inId, inExtra)); }
    void ShowPartEditor(uint32_t inPart) override { mHeard.push_back("part " + std::to_string(inPart)); }
    // The cast drops the fraction, so the tests pass whole numbers: id 7 with 2.0f reads "7 2",
    // and 2.9f would read the same.
    static std::string Text(uint32_t inId, float inExtra) { return std::to_string(inId) + " " + std::to_string(int(inExtra)); }
    std::vector<std::string> mHeard;
};

// The controller owns this object through a unique_ptr, so the record lives in the test's vector
// and is held by reference. That vector has to outlive the manager.
struct Mappings : IParamMappingManager
{
    explicit Mappings(std::vector<std::string>& ioHeard, uint32_t inCurrentSlot) : mHeard(ioHeard), mSlot(inCurrentSlot) {}
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t) override {}
    void SwapSlotRecords(uint32_t) override {}
    void SetFocusedPart(uint32_t inPart) override { mHeard.push_back("focus " + std::to_string(inPart)); }
    uint32_t GetCurrentSlot() const override { return mSlot; }
    void SetAssignMode(bool inOn) override { mHeard.push_back(inOn ? "assign on" : "assign off"); }
    std::vector<std::string>& mHeard;
    uint32_t mSlot;
};

// The indicator set here is read back through GetSaveIndicator. That lets the controller see that
// a mark is already in place, which the repeated mark step depends on.
struct Hardware : HardwareManagerDouble
{
    Hardware() { mBuildsBrowser = true; }
    bool GetSaveIndicator() const override { return mIndicator; }
    void SetSaveIndicator(bool inModified) override { mIndicator = inModified; }
    void RefreshScreen() override { ++mScreenRefreshes; }
    void UpdateSaveLed(bool inPressed) override { mLedPresses.push_back(inPressed); }
    bool mIndicator = false;
    int mScreenRefreshes = 0;
    std::vector<bool> mLedPresses;
};

class EditorHooks : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    // The factory set outlives a test, and one test stores a lambda in it that refers to a local
    // variable. Clearing the set here keeps that lambda from being called after the local is gone.
    void TearDown() override { GetControllerServiceFactories() = {}; }
    BaseController& Controller() { return *mInstance.mController; }

    ControllerInstance mInstance;
};
} // namespace

TEST_F(EditorHooks, WidgetNoticesReachTheOpenViewOnly)
{
    // No view: nothing to tell, nothing fails.
    Controller().NotifyGuiValueSet(1, 2.0f);
    Controller().ShowPartEditor(1);

    View view;
    Controller().SetEditorView(&view);
    Controller().NotifyGuiEditBegan(7, 1.0f);
    Controller().NotifyGuiValueSet(7, 2.0f);
    Controller().NotifyGuiEditEnded(7, 3.0f);
    EXPECT_EQ(view.mHeard, (std::vector<std::string>{"began 7 1", "set 7 2", "ended 7 3"}));
    // The view is a local while the controller belongs to the fixture, so the pointer is taken
    // back before the view goes. The count staying at 3 shows that the later notice had no
    // receiver.
    Controller().SetEditorView(nullptr);
    Controller().NotifyGuiValueSet(7, 2.0f);
    EXPECT_EQ(view.mHeard.size(), 3u);
}

// The preset manager's part change reaches the editor (parts 1 and 2 only) and the mapping
// manager; focusing the instrument itself while the manager edits a part's mappings ends assign mode.
TEST_F(EditorHooks, FocusedPartReachesEditorAndMappings)
{
    struct Case
    {
        int32_t mPart;
        uint32_t mManagerSlot;
        std::vector<std::string> mHeard;
    };
    // For {0, 1} the view hears nothing, since part 0 has no editor, and the mappings hear "focus
    // 0" and then "assign off" because their slot is not 0. For {2, 1} the slots differ too, but a
    // real part has the focus, so assign mode is left alone.
    const Case kCases[] = {
        {0, 0, {"focus 0"}},
        {0, 1, {"focus 0", "assign off"}},
        {0, 2, {"focus 0", "assign off"}},
        {1, 0, {"part 1", "focus 1"}},
        {2, 1, {"part 2", "focus 2"}},
        {2, 2, {"part 2", "focus 2"}},
    };
    View view;
    Controller().SetEditorView(&view);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mPart) + " on slot " + std::to_string(c.mManagerSlot));
        std::vector<std::string> heard;
        Controller().SetParamMappingManager(std::make_unique<Mappings>(heard, c.mManagerSlot));
        view.mHeard.clear();
        // Parts 0 and 2 come up in consecutive cases, so setting the part that is already current
        // has to notify as well.
        Controller().GetPresetManager()->SetCurrentPart(c.mPart);
        // The view's entries are put in front of the mappings' entries. The order inside each list
        // is checked, but not which of the two receivers was told first.
        heard.insert(heard.begin(), view.mHeard.begin(), view.mHeard.end());
        EXPECT_EQ(heard, c.mHeard);
        // The manager refers to this round's list, so it is removed before the list goes out of
        // scope.
        Controller().SetParamMappingManager(nullptr);
    }
    Controller().SetEditorView(nullptr);
}

TEST_F(EditorHooks, PartsBeyondTheSlotsAreRefused)
{
    View view;
    std::vector<std::string> heard;
    Controller().SetEditorView(&view);
    Controller().SetParamMappingManager(std::make_unique<Mappings>(heard, 1));
    // 3 is the first number past part 2, and 0xFFFFFFFF is the largest the type holds, which would
    // wrap to 0 if one were added.
    for (uint32_t part : {3u, 7u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(part);
        EXPECT_NO_THROW(Controller().ShowPartEditor(part));
        EXPECT_NO_THROW(Controller().SetMappingFocusedPart(part));
    }
    Controller().ShowPartEditor(0);   // the instrument itself has no part editor
    EXPECT_TRUE(view.mHeard.empty());
    // Part 0 was passed to ShowPartEditor alone, because for the mappings it is a valid focus and
    // would have been recorded here.
    EXPECT_TRUE(heard.empty());
    Controller().SetParamMappingManager(nullptr);
    Controller().SetEditorView(nullptr);
}

TEST_F(EditorHooks, HardwareSaveIndicatorFollowsTheModifiedPreset)
{
    // Without the hardware manager both are no-ops.
    Controller().UpdateHardwareSaveIndicator();
    Controller().MarkHardwareSaveIndicator();

    Hardware* hardware = nullptr;
    // The raw pointer is kept before ownership moves to the controller. SetUp has already
    // initialised the controller, so the factory takes effect through the explicit create call
    // below.
    GetControllerServiceFactories().mOutputHWManager = [&hardware](BaseController&) {
        auto made = std::make_unique<Hardware>();
        hardware = made.get();
        return made;
    };
    Controller().CreateOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    Corvane::JuceCorvaneLib::PresetManager& manager = *Controller().GetPresetManager();

    struct Step
    {
        bool mModified;      // the preset manager's flag
        bool mMark;          // Mark instead of Update
        bool mIndicator;     // afterwards
        int mRefreshes;      // screen refreshes so far
    };
    // Steps build on one another. Updating with the flag set turns the indicator on (1 refresh),
    // updating with it clear turns it off (2), and a mark turns it on although the flag is clear
    // (3). The second mark leaves the count at 3, and the last update brings it to 4.
    const Step kSteps[] = {
        {true, false, true, 1}, {false, false, false, 2}, {false, true, true, 3},
        {false, true, true, 3},   // already set: nothing is done
        {false, false, false, 4},
    };
    for (const Step& s : kSteps)
    {
        SCOPED_TRACE(std::to_string(s.mModified) + (s.mMark ? " mark" : " update"));
        manager.SetModified(s.mModified);
        if (s.mMark)
            Controller().MarkHardwareSaveIndicator();
        else
            Controller().UpdateHardwareSaveIndicator();
        EXPECT_EQ(hardware->mIndicator, s.mIndicator);
        EXPECT_EQ(hardware->mScreenRefreshes, s.mRefreshes);
        // The LED is updated as often as the screen and with "not pressed" each time, so after the
        // third step the list holds three false entries.
        EXPECT_EQ(hardware->mLedPresses, std::vector<bool>(size_t(s.mRefreshes), false));
    }
}

TEST_F(EditorHooks, ForwardToPresetManagerAnswersItsInfoEditFlag)
{
    EXPECT_FALSE(Controller().ForwardToPresetManager());
    Controller().GetPresetManager()->SetPresetInfoEdited(true);
    EXPECT_TRUE(Controller().ForwardToPresetManager());
    // The flag is still set at this point, but terminate drops the preset manager, so the answer
    // has to fall back to false.
    Controller().terminate();
    EXPECT_FALSE(Controller().ForwardToPresetManager());
}
