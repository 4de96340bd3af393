// The step velocity lane of float parameters ("velocityroll") built with its slider children: the
// sliders follow their notes' pitch, length, velocity and step state; a click selects one; a drag
// on one selected slider drags the others by the same offset, as one undo step.
#include "jucecorvanelib/src/widgets/VelocityRollWithFloatParams.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TestParam;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

// It only counts transactions. The undo and redo functions given to AddFunctionChange are dropped,
// so a test can check how many steps a gesture made but cannot take one back.
struct History : DeclarativeUI::IUndoTransactions
{
    // Tells a caller whether a step is already open, so that it need not begin a second one.
    bool IsTransactionOpen() const override { return mOpen; }
    void BeginTransaction(const std::string&, bool) override
    {
        mOpen = true;
        // A begin inside an open transaction counts too, so a drag that opened one transaction for
        // each slider would show up as more than one step.
        ++mSteps;
    }
    void EndTransaction() override { mOpen = false; }
    void AddFunctionChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool mOpen = false;
    int mSteps = 0;
};

class UndoBuilder : public Corvane::Test::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    // The history is a member of the builder, so the pointer is valid only as long as the builder
    // lives.
    DeclarativeUI::IUndoTransactions* GetUndoTransactions() override { return &mHistory; }
    History mHistory;
};

// Two steps of one voice on a lane of 256 x 100 pixels.
class VelocityLane : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    VelocityLane()
    {
        PianoRollWithFloatParams::ParamsIdx indices;
        // The names come back as one flat list and indices receives the position where each role
        // starts, which is why the loop below tells roles apart by comparing k with those starts.
        mNames = PianoRollWithFloatParams::RoleNames(2, 1, indices);
        for (uint32_t k = 0; k < mNames.size(); ++k)
        {
            TestParam param{mNames[k]};
            // 129 entries make index 128 selectable, one past the highest pitch 127; the test of
            // the followed notes uses it as the pitch that hides a slider.
            if (k >= indices.mPitch && k < indices.mLength)
                param = {mNames[k], std::vector<std::string>(129, "p"), 60};
            else if (k >= indices.mLength && k < indices.mVelocity)
                param = {mNames[k], std::vector<std::string>(128, "l"), 1};
            else if (k >= indices.mVelocity && k < indices.mStepState)
                param.mValue = 0.5f;
            else if (k == indices.mTrackLength)
                param = {mNames[k], std::vector<std::string>(2, "t"), 1};
            else if (k >= indices.mStepState)
                param.mValue = 1.0f;
            // A parameter's id is 200 plus its position in mNames. Param and Changed turn a name
            // back into its id by the same sum, so the three must change together.
            mParams[200 + k] = param;
        }
    }
    void Load()
    {
        std::string params;
        for (const std::string& name : mNames)
            params += R"(<multiple_params param=")" + name + R"(" title=")" + name + R"("/>)";
        // The sliders are bound to the velocities.
        const std::string sliders =
            R"(<slider title="Vel_Slider_S0_I0" param="Velocity_S0_I0" x="0" y="0" w="128" h="100" type="fader" fader-size="10" fader-color="ff808080" check-bounds="0"/>
               <slider title="Vel_Slider_S1_I0" param="Velocity_S1_I0" x="128" y="0" w="128" h="100" type="fader" fader-size="10" fader-color="ff808080" check-bounds="0"/>)";
        // Two steps on 256 pixels give columns of 128, the width and the x offset the two slider
        // elements use.
        ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <velocityroll title="Vel" x="0" y="0" w="256" h="100" steps-count="2" max-steps-per-column="1"
                steps-color="FFFF0000">)" + params + sliders + "</velocityroll></components></gui>"))
            << mBuilder->GetLastError();
        Lane().UpdateLayout();
    }
    VelocityRollWithFloatParams& Lane() { return dynamic_cast<VelocityRollWithFloatParams&>(*Find("Vel")); }
    // Writing through the returned reference changes the stored value only. The lane hears of it
    // when Changed is called for the same name.
    TestParam& Param(const std::string& inName)
    {
        // An unknown name gives k = mNames.size(), an id that was not filled in the constructor,
        // so at() throws instead of returning some other parameter.
        const size_t k = size_t(std::find(mNames.begin(), mNames.end(), inName) - mNames.begin());
        return mBuilder->mParams.at(uint32_t(200 + k));
    }
    void Changed(const std::string& inName)
    {
        const size_t k = size_t(std::find(mNames.begin(), mNames.end(), inName) - mNames.begin());
        Lane().ParameterValueChanged(int32_t(200 + k));
    }
    std::vector<std::string> mNames;
};

} // namespace

TEST_F(VelocityLane, TheSlidersFollowTheirNotes)
{
    Load();
    ISlider& first = *Lane().GetSlider(0);
    // Length index 1 is one step: half the lane; index 0 half a step, 3 two steps.
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.getWidth(), 128);
    struct Case
    {
        // A row with mIndex of 0 or more sets the index of a choice parameter; -1 sets mValue
        // instead. A width of -1 leaves the width unchecked.
        const char* mParam;
        int mIndex;
        float mValue;
        bool mVisible;
        int mWidth;
    };
    // The rows build on each other, since nothing is reset between them. Pitch 127 shows the
    // slider again after 128 hid it, and only then can the step state rows prove that they hide
    // and show it themselves. With columns of 128 pixels, length index 0 gives 128 / 2 = 64 and
    // index 3 gives 128 x 2 = 256.
    const Case cases[] = {
        {"Length_S0_I0", 0, 0.0f, true, 64},  {"Length_S0_I0", 3, 0.0f, true, 256}, {"Pitch_S0_I0", 128, 0.0f, false, -1},
        {"Pitch_S0_I0", 127, 0.0f, true, -1}, {"StepState_S0", -1, 0.0f, false, -1}, {"StepState_S0", -1, 0.25f, true, -1},
    };
    for (const Case& c : cases)
    {
        if (c.mIndex >= 0)
            Param(c.mParam).mIndex = c.mIndex;
        else
            Param(c.mParam).mValue = c.mValue;
        Changed(c.mParam);
        EXPECT_EQ(first.isVisible(), c.mVisible) << c.mParam << " " << c.mIndex << " " << c.mValue;
        if (c.mWidth >= 0)
            EXPECT_EQ(first.getWidth(), c.mWidth) << c.mParam << " " << c.mIndex;
    }
    // Red at velocity 0 is 40 % saturated, at 1 fully.
    EXPECT_NEAR(Lane().GetNoteColour(0.0f).getSaturation(), 0.4f, 0.01f);
    EXPECT_NEAR(Lane().GetNoteColour(1.0f).getSaturation(), 1.0f, 0.01f);
}

TEST_F(VelocityLane, AClickSelectsAndADragMovesEverySelectedSlider)
{
    // The builders of this test keep an undo history.
    mBuilder.reset();
    mView = std::make_unique<DeclarativeUI::SmartComponent>("View Component");
    mView->setSize(400, 300);
    auto builder = std::make_unique<UndoBuilder>(mView.get(), 0);
    // The reference stays valid after the move below, because moving the unique_ptr hands over
    // ownership and leaves the object where it is.
    UndoBuilder& undo = *builder;
    // Copied before the build, so that the parameters exist when the document names them. From
    // here on Param reads the builder's copy, not the fixture's.
    builder->mParams = mParams;
    mBuilder = std::move(builder);
    std::string params;
    for (const std::string& name : mNames)
        params += R"(<multiple_params param=")" + name + R"(" title=")" + name + R"("/>)";
    ASSERT_TRUE(mBuilder->BuildUI(Write("gui.xml", R"(<gui><components x="0" y="0" w="PW" h="PH">
            <velocityroll title="Vel" x="0" y="0" w="256" h="100" steps-count="2" max-steps-per-column="1">)" + params +
                                                      R"(<slider title="Vel_Slider_S0_I0" param="Velocity_S0_I0" x="0" y="0" w="128" h="100" type="fader" fader-size="10" fader-color="ff808080"/>
               <slider title="Vel_Slider_S1_I0" param="Velocity_S1_I0" x="128" y="0" w="128" h="100" type="fader" fader-size="10" fader-color="ff808080"/>
            </velocityroll></components></gui>)"),
                                  {}))
        << mBuilder->GetLastError();
    Lane().UpdateLayout();
    ShowOnScreen();
    ISlider& first = *Lane().GetSlider(0);
    ISlider& second = *Lane().GetSlider(1);
    // In screen coordinates, because the click below moves the X server's real pointer. The thumb
    // is where a velocity of 0.5 puts it, the value both steps start with.
    const juce::Point<int> thumb = first.localPointToGlobal(first.GetThumbBounds(0.5f, 2.0f).getCentre()).roundToInt();
    // A click on the first slider selects it alone.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(thumb.x), std::to_string(thumb.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    // The click arrives through the event queue, so messages must run before the selection can
    // change. If 3 s pass without one, the size check below fails.
    UiSession::RunUntil([&] { return !Lane().GetSelection().empty(); }, 3s);
    ASSERT_EQ(Lane().GetSelection().size(), 1u);
    // The second joins the selection through the slot's operation; a drag of the first moves both.
    Lane().SelectNote(1, 0);
    const float before = Param("Velocity_S1_I0").mValue;
    // Read after the click, so that only steps of the drag are counted.
    const int stepsBefore = undo.mHistory.mSteps;
    // The gesture takes points of the view, so the screen position is converted back first. It
    // goes 20 pixels up from the thumb.
    PointerGesture(DragPoints(*mView, mView->getLocalPoint(nullptr, thumb), mView->getLocalPoint(nullptr, thumb) - juce::Point<int>(0, 20)));
    const float moved = Param("Velocity_S0_I0").mValue - 0.5f;
    EXPECT_NE(moved, 0.0f);
    // The offsets are compared, not the final values; 0.03 leaves room for rounding the pointer's
    // path to pixels.
    EXPECT_NEAR(Param("Velocity_S1_I0").mValue - before, moved, 0.03f);
    EXPECT_EQ(undo.mHistory.mSteps, stepsBefore + 1);
    (void)second;
    // Both selected sliders raised together.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Lane()), "builder", "velocity-lane-moved"));
}
