// The slider features that show values from the engine or edit further values, over fake
// parameters: feedback with its history, the modulation display and its dead zones, highlighted
// regions, random faders, and the fade and fold animations stepped at chosen instants.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/sliders/features/TimedFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"

#include <cstring>

namespace {

// The fixture adds a byte-level writer to the shared slider fixture. In the tests below, id 7 is
// the main parameter "Cutoff", held in mGenerator.mParameter, while Param(8) and Param(9) stand
// for "Upper" and "Lower". The tests set a fake's value first and then call ParameterValueChanged
// by hand, so the order of these two steps decides what a feature sees.
class SliderFeedback : public Sliders
{
protected:
    // Resizes the parameter's data to fit the floats exactly, then copies their raw bytes. The
    // size matters as much as the content, because the features check their windows against it.
    static void SetFloats(FakeParameter& ioParameter, std::vector<float> inValues)
    {
        ioParameter.mData.resize(inValues.size() * 4);
        std::memcpy(ioParameter.mData.data(), inValues.data(), ioParameter.mData.size());
    }
};

const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kShiftLeft(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);

} // namespace

// ---- feedback ---------------------------------------------------------------------------------------------

TEST_F(SliderFeedback, FeedbackWindowsAndTheirErrors)
{
    // Sixteen bytes are four floats. The last error row asks for 12 bytes from offset 8, which
    // would end at byte 20.
    Param(8).mData.assign(16, 0);
    // The string starts with the ">" that closes the slider's start tag, so the attributes under
    // test must be put in front of it.
    const std::string children = R"(><multiple_params param="Cutoff" title="main"/>
                                      <multiple_params param="Upper" title="feedback"/></slider>)";
    for (const auto& [attributes, error] : std::vector<std::pair<const char*, const char*>>{
             {R"(feedback-data-type="double")", "s: feedback-data-type unknown: double"},
             {R"(feedback-data-size="6")", "s: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
             {R"(feedback-data-offset="8" feedback-data-size="12")",
              "s: bad data size. Param has size 16, feedback-data-offset is 8, feedback-data-size is 12(total: 20)."},
         })
        EXPECT_EQ(ErrorOf(std::string(R"(<slider param="Cutoff" type="feedback" )") + attributes + children), error)
            << attributes;
    // The six bytes refused for floats are accepted for the byte type, since the multiple-of-4
    // rule belongs to floats.
    auto bytes = Build(std::string(R"(<slider param="Cutoff" type="feedback" feedback-data-type="byte" feedback-data-size="6")") +
                       children);
    // With an offset but no size, the window takes the rest of the data: 16 - 4 = 12 bytes.
    auto slider = Build(std::string(R"(<slider param="Cutoff" type="feedback" feedback-data-offset="4")") + children);
    auto& feedback = FeatureOf<WithFeedback>(*slider);
    EXPECT_EQ(feedback.mDataSize, 12u);
    // This 12 counts values, while the 12 of mDataSize counts bytes, that is three floats.
    EXPECT_EQ(feedback.mHistorySize, 12u);
    // A mean of -1 marks a record that has not yet received a value.
    EXPECT_EQ(feedback.mRecord.mMean, -1.0f);
    // Each notification brings the window's three floats; the history keeps the newest twelve.
    SetFloats(Param(8), {9.0f, 0.2f, 0.9f, 0.1f});
    // Five rounds bring 15 values, three more than the history holds, so the first window drops
    // out and four whole ones stay.
    for (int i = 0; i < 5; ++i)
        slider->ParameterValueChanged(8);
    EXPECT_EQ(feedback.mHistory.size(), 12u);
    EXPECT_FLOAT_EQ(feedback.mRecord.mMinimum, 0.1f);
    // The 9.0 lies in the four bytes skipped by the offset; a maximum of 9 here would mean that
    // the window was read from the start.
    EXPECT_FLOAT_EQ(feedback.mRecord.mMaximum, 0.9f);
    // The history holds 0.1 four times. Position 1 is the newest end, so the latest of equal
    // minimums gives the position.
    EXPECT_FLOAT_EQ(feedback.mRecord.mMinimumPosition, 1.0f);
    // Switched off by its slot, the history empties.
    CallSlot<void(int)>(*slider, "ShowHideFeedback", 0);
    EXPECT_FALSE(feedback.mAssigned);
    EXPECT_TRUE(feedback.mHistory.empty());
    EXPECT_EQ(feedback.mRecord.mMean, -1.0f);
    // This slot takes the opposite sense of ShowHideFeedback: 0 switches the feedback on.
    CallSlot<void(int)>(*slider, "HideShowFeedback", 0);
    EXPECT_TRUE(feedback.mAssigned);
}

TEST_F(SliderFeedback, HistoryStatistics)
{
    // One call of ComputeRecord with its expected result. The history runs from oldest to newest,
    // and a window of 0 averages all of it.
    struct Row
    {
        std::vector<float> mHistory;
        size_t mSize;
        uint32_t mWindow;
        bool mReverse;
        ValueRangeRecord mRecord;
    };
    // A position is the value's one-based place divided by the history size: in {0.2, 0.9, 0.1}
    // the 0.9 is second of three, giving 2/3. With three values in a history of four, the first
    // counts as second, giving 2/4. Reversal turns each value v into 1 - v but keeps the roles, so
    // the raw minimum 0.2 is reported as a minimum of 0.8, above the maximum of 0.4. An empty
    // history gives zeros, not the -1 of an unset record.
    for (const Row& row : std::vector<Row>{
             {{0.4f}, 1, 0, false, {0.4f, 0.4f, 0.4f, 1.0f, 1.0f}},
             {{0.2f, 0.9f, 0.1f}, 3, 0, false, {0.1f, 0.9f, 0.4f, 1.0f, 2.0f / 3.0f}},
             {{0.9f, 0.2f, 0.1f}, 3, 0, false, {0.1f, 0.9f, 0.4f, 1.0f, 1.0f / 3.0f}},
             // The mean of the newest two; a history not yet full sits at the newest end.
             {{0.9f, 0.2f, 0.1f}, 4, 2, false, {0.1f, 0.9f, 0.15f, 1.0f, 0.5f}},
             {{0.2f, 0.6f}, 2, 0, true, {0.8f, 0.4f, 0.6f, 0.5f, 1.0f}},
             {{}, 3, 0, false, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
         })
    {
        const ValueRangeRecord record = WithFeedback::ComputeRecord(row.mHistory, row.mSize, row.mWindow, row.mReverse);
        EXPECT_NEAR(record.mMinimum, row.mRecord.mMinimum, 1e-6);
        EXPECT_NEAR(record.mMaximum, row.mRecord.mMaximum, 1e-6);
        EXPECT_NEAR(record.mMean, row.mRecord.mMean, 1e-6);
        EXPECT_NEAR(record.mMinimumPosition, row.mRecord.mMinimumPosition, 1e-6);
        EXPECT_NEAR(record.mMaximumPosition, row.mRecord.mMaximumPosition, 1e-6);
    }
}

TEST_F(SliderFeedback, TheAssignedParameterShowsAndHidesTheFeedbackAndTheMainValue)
{
    Param(8).mValue = 0.3f;
    // A value of 1 on the "assigned" parameter means assigned, and 0 means not assigned.
    Param(9).mValue = 1.0f;
    auto slider = Build(R"(<softknob param="Cutoff" type="feedback" feedback-hide-main-param="true"
                                     hide-slider-if-not-assigned="true">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="feedback"/>
                             <multiple_params param="Lower" title="assigned"/></softknob>)");
    auto& feedback = FeatureOf<WithFeedback>(*slider);
    // Visibility is set by hand so that the later hiding comes from the change of the assigned
    // parameter.
    slider->setVisible(true);
    slider->ParameterValueChanged(8);
    EXPECT_FLOAT_EQ(feedback.mRecord.mMean, 0.3f);   // without history: the last value shown
    Param(9).mValue = 0.0f;
    slider->ParameterValueChanged(9);
    EXPECT_FALSE(feedback.mAssigned);
    EXPECT_FALSE(slider->isVisible());
    // The main value is left out only while feedback is assigned; without it the slider returns to
    // painting everything, even though it is hidden at this point.
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintAll);
    Param(9).mValue = 1.0f;
    slider->ParameterValueChanged(9);
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintWithoutValue);
}

// ---- modulation display ---------------------------------------------------------------------------------------

TEST_F(SliderFeedback, InAssignModeDragsEditTheAmountAndTheSignalTellsIt)
{
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="modulation"/>)"),
              "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
    mGenerator.mParameter.mValue = 0.5f;
    // An amount of 0.5 is the neutral middle, meaning no modulation.
    Param(8).mValue = 0.5f;
    auto slider = Build(R"(<softknob param="Cutoff" type="modulation" mod-reverse="true" unbounded-drag="0">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="mod-amount"/></softknob>)");
    auto& modulation = FeatureOf<WithModulationDisplay>(*slider);
    std::vector<int> told;
    modulation.mHasModulationSignal->connect([&](int inValue) { told.push_back(inValue); });
    // Outside assign mode a drag edits the value.
    Drag(*slider, {{30, 50}, {30, 40}});
    // Ten pixels up add 0.04, so the main value moves by 1/250 per pixel, faster than the amount
    // does further down.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.54f, 1e-5);
    CallSlot<void(int)>(*slider, "ShowHideModulation", 1);
    EXPECT_TRUE(modulation.mAssignMode);
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintWithoutValue);
    // A plain drag now edits the amount (reversed: up lowers it), 1/375 per pixel.
    Param(8).mValue = 0.6f;
    // Press, drag and release are sent one by one: 15 pixels up at 1/375 make 0.04, and the
    // reversal takes it from 0.6 to 0.56.
    slider->mouseDown(At(*slider, {30, 50}));
    slider->mouseDrag(At(*slider, {30, 35}));
    slider->mouseUp(At(*slider, {30, 35}, {}));
    EXPECT_NEAR(Param(8).mValue, 0.56f, 1e-5);
    // The main value must stay where the earlier drag left it, which shows that the drag was sent
    // to the other parameter.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.54f, 1e-5);
    EXPECT_EQ(told.back(), 1);
    // A shift-drag the value.
    Drag(*slider, {{30, 50}, {30, 40}}, kShiftLeft);
    // With shift the main value's own rate applies again: ten pixels lift it from 0.54 to 0.58.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.58f, 1e-5);
    // The tooltip lists the amount.
    std::vector<ParamDisplayInfo> infos;
    slider->GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].mParamId, 8);
    EXPECT_EQ(infos[1].mColour, modulation.mModColor);
    // Back to 0.5: no modulation.
    Param(8).mValue = 0.5f;
    // The notification makes the feature look at the amount again; the signal then tells 0 because
    // the amount is back at its neutral middle.
    slider->ParameterValueChanged(8);
    EXPECT_EQ(told.back(), 0);
    CallSlot<void(int)>(*slider, "ShowHideModulation", 0);
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintAll);

    // With mod-assign-always-on the slot's 0 does not leave assign mode.
    auto always = Build(R"(<slider param="Cutoff" type="modulation" mod-assign-always-on="true" mod-amount-click="alt">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="mod-amount"/></slider>)");
    CallSlot<void(int)>(*always, "ShowHideModulation", 0);
    EXPECT_TRUE(FeatureOf<WithModulationDisplay>(*always).mAssignMode);
    // With "alt" for the amount: plain and alt+shift edit the value, alt the amount.
    for (const auto& [mods, id] : std::vector<std::pair<int, int32_t>>{
             {0, 7}, {juce::ModifierKeys::altModifier, 8},
             {juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier, 7}})
    {
        // HandleMouseAction redirects an action by overwriting this id, so it is reset for each
        // row; otherwise the 8 left by the alt row would carry over into the next one.
        int32_t paramId = 7;
        always->HandleMouseAction(ISlider::kPress, At(*always, {0, 0}, juce::ModifierKeys(mods)), paramId);
        EXPECT_EQ(paramId, id) << mods;
    }
}

TEST_F(SliderFeedback, TheAmountStopsAtZeroAndWhereTheRangeMeetsAnEnd)
{
    Param(8).mValue = 0.5f;
    auto slider = Build(R"(<slider param="Cutoff" type="modulation">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="mod-amount"/></slider>)");
    // One drag step: the main value, the amount at the anchor, the distance dragged, and the
    // expected amount with its re-anchoring flag.
    struct Row
    {
        float mMain, mBase, mDelta, mValue;
        bool mRebase;
    };
    // The amount spans twice its distance from 0.5, so with a main value of 0.8 the far end is 0.8
    // + 2 * 0.1 = 1 at an amount of 0.6. The rows fit a dead zone of 0.075 past a stop. Dragging
    // to 0.45 is 0.05 past 0.5 and is held there; dragging to 0.4 is 0.1 past, which leaves 0.5 -
    // 0.025 = 0.475. Likewise 0.71 is 0.11 past 0.6 and gives 0.635. Starting on 0.5 itself, the
    // full distance counts.
    for (const Row& row : std::vector<Row>{
             {0.5f, 0.55f, -0.1f, 0.5f, false},     // held at zero
             {0.5f, 0.55f, -0.15f, 0.475f, true},   // past the dead zone: re-anchored
             {0.5f, 0.5f, 0.005f, 0.505f, false},
             {0.5f, 0.5f, 0.02f, 0.52f, true},
             {0.8f, 0.55f, 0.1f, 0.6f, false},      // the far end reaches 1 at 0.6
             {0.8f, 0.55f, 0.16f, 0.635f, true},
             {0.8f, 0.55f, 0.02f, 0.57f, false},
             {0.01f, 0.55f, -0.1f, 0.5f, false},    // a main value at an end: no range stop
         })
    {
        mGenerator.mParameter.mValue = row.mMain;
        const DraggedValue dragged = slider->ComputeDraggedValue(8, row.mBase, row.mDelta);
        EXPECT_NEAR(dragged.mValue, row.mValue, 1e-5) << row.mMain << " " << row.mBase << " " << row.mDelta;
        EXPECT_EQ(dragged.mRebase, row.mRebase) << row.mMain << " " << row.mBase << " " << row.mDelta;
    }
    // The main parameter has no stops of this kind: the result is simply base plus distance.
    EXPECT_FLOAT_EQ(slider->ComputeDraggedValue(7, 0.3f, 0.1f).mValue, 0.4f);
}

// ---- highlighted region ---------------------------------------------------------------------------------------

TEST_F(SliderFeedback, AHighlightedRegionIsEditedAndCleared)
{
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="highlight"/>)"),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component s");
    // Four bytes hold one float, but a region needs two, its start and its end.
    Param(8).mData.assign(4, 0);
    const std::string children = R"(><multiple_params param="Cutoff" title="main"/>
                                      <multiple_params param="Upper" title="highlighted-region"/>
                                      <multiple_params param="Lower" title="highlight-edit"/></softbar>)";
    EXPECT_EQ(ErrorOf(R"(<softbar param="Cutoff" type="highlight")" + children),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max value)s");
    // A start and end of -1 stand for no region.
    SetFloats(Param(8), {-1.0f, -1.0f});
    // The "highlight-edit" parameter is on, so the drags below move the region and not the
    // slider's value.
    Param(9).mValue = 1.0f;
    auto slider = Build(R"(<softbar param="Cutoff" type="highlight" unbounded-drag="0")" + children);
    auto& highlight = FeatureOf<WithHighlightedRegion>(*slider);
    std::vector<int> told;
    highlight.mHasHighlightSignal->connect([&](int inValue) { told.push_back(inValue); });
    const auto region = [&] {
        const auto r = highlight.ReadRegion();
        return std::pair<float, float>(r.mStart, r.mEnd);
    };
    // Added at the value by the container; at 0.98 it keeps 0.05 below the end.
    for (const auto& [value, expected] : std::vector<std::pair<float, std::pair<float, float>>>{
             {0.9f, {0.9f, 1.0f}}, {0.98f, {0.95f, 1.0f}}})
    {
        // Each row starts without a region, so the previous row's region cannot affect where the
        // new one lands.
        highlight.RemoveHighlight();
        mGenerator.mParameter.mValue = value;
        highlight.BeginHighlightEdit(nullptr, At(*slider, {0, 0}));
        EXPECT_EQ(region(), expected) << value;
    }
    EXPECT_EQ(told.back(), 1);
    // A double click puts one at the value.
    mGenerator.mParameter.mValue = 0.5f;
    slider->mouseDoubleClick(At(*slider, {30, 50}));
    // A new region is 0.25 wide where there is room. At 0.9 above, the end was cut off at 1.
    EXPECT_EQ(region(), (std::pair<float, float>(0.5f, 0.75f)));
    // Dragging the end down to the start pushes it down; at 0 the end stops at 0.05.
    Param(8).mJournal.clear();
    // Each drag is measured from this press at 1/250 per pixel, starting from an end of 0.75: 50
    // pixels down give 0.55 and 75 give 0.45. The region keeps a width of at least 0.05, so an end
    // of 0.45 pushes the start to 0.4.
    slider->mouseDown(At(*slider, {30, 50}));
    slider->mouseDrag(At(*slider, {30, 100}));   // end 0.55: start 0.5 kept
    EXPECT_NEAR(region().second, 0.55f, 1e-5);
    EXPECT_NEAR(region().first, 0.5f, 1e-5);
    slider->mouseDrag(At(*slider, {30, 125}));   // end 0.45
    EXPECT_NEAR(region().first, 0.4f, 1e-5);
    slider->mouseDrag(At(*slider, {30, 300}));
    EXPECT_EQ(region(), (std::pair<float, float>(0.0f, 0.05f)));
    slider->mouseUp(At(*slider, {30, 300}, {}));
    // The whole drag is one gesture on the region parameter, opened by the press and closed by the
    // release.
    EXPECT_EQ(Param(8).mJournal.front(), "begin");
    EXPECT_EQ(Param(8).mJournal.back(), "end");
    // With shift the start moves, pushing the end up to the top.
    slider->mouseDown(At(*slider, {30, 50}, kShiftLeft));
    // The pointer goes far beyond the top, so the start stops at 0.95, which leaves the least
    // width below 1.
    slider->mouseDrag(At(*slider, {30, -500}, kShiftLeft));
    slider->mouseUp(At(*slider, {30, -500}, {}));
    EXPECT_EQ(region(), (std::pair<float, float>(0.95f, 1.0f)));
    CallSlot<void()>(*slider, "RemoveHighlight");
    EXPECT_EQ(region(), (std::pair<float, float>(-1.0f, -1.0f)));
    EXPECT_EQ(told.back(), 0);
}

// ---- random faders --------------------------------------------------------------------------------------------

TEST_F(SliderFeedback, RandomFadersGenerateAroundTheValue)
{
    // The triangular draw's median: 0.168 of the amount above 0.2, none at 0.5.
    EXPECT_NEAR(WithFaderRandom::Deviation(0.5f, 0.2f, 0.0f, true), 0.0f, 1e-6);
    // For a triangular draw over 0 to 1 with its peak at 0.2, the median is 1 - sqrt(0.8 / 2) =
    // 0.3675, which is 0.1675 above the peak. The next check halves this with the amount.
    EXPECT_NEAR(WithFaderRandom::Deviation(0.2f, 1.0f, 0.0f, true), 0.1675f, 1e-4);
    EXPECT_NEAR(WithFaderRandom::Deviation(0.2f, 0.5f, 0.0f, true), 0.5f * 0.1675f, 1e-4);
    // Without the triangular draw the deviation comes back unchanged, and the amount of 0.5 is not
    // applied.
    EXPECT_FLOAT_EQ(WithFaderRandom::Deviation(0.2f, 0.5f, -0.3f, false), -0.3f);

    mGenerator.mParameter.mValue = 0.5f;
    Param(8).mValue = 0.2f;
    Param(9).mValue = 1.0f;   // deviation 1
    const std::string children = R"(><multiple_params param="Cutoff" title="main"/>
                                      <multiple_params param="Upper" title="rand-amount"/>
                                      <multiple_params param="Lower" title="deviation"/></slider>)";
    auto scaled = Build(R"(<slider param="Cutoff" type="randomfader" fader-size="4")" + children);
    scaled->ParameterValueChanged(8);
    scaled->ParameterValueChanged(9);
    // 0.7 is the value 0.5 plus the amount 0.2 at full deviation. Without the amount, 0.5 + 1
    // passes the top and is held at 1.
    EXPECT_FLOAT_EQ(FeatureOf<WithFaderRandom>(*scaled).GeneratedValue(true), 0.7f);
    EXPECT_FLOAT_EQ(FeatureOf<WithFaderRandom>(*scaled).GeneratedValue(false), 1.0f);

    // The tooltip compares the generated value with the initial one; a press re-centres it.
    mGenerator.mParameter.mMapping = Linear(0.0f, 100.0f, -1, -1);
    auto tooltip = Build(R"(<slider param="Cutoff" type="radomfaderandtooltip" fader-size="4")" + children);
    tooltip->ParameterValueChanged(8);
    tooltip->ParameterValueChanged(9);
    auto& random = FeatureOf<WithFaderRandomAndTooltip>(*tooltip);
    // The mapping from 0 to 100 turns the generated 0.7 into 70.
    EXPECT_EQ(random.GeneratedText(), "Generated: 70 / Initial: @");
    // The parameter's middle, 0.5, means no deviation. At 0.51 the deviation is too small for a
    // text, so the text is empty.
    Param(9).mValue = 0.51f;
    tooltip->ParameterValueChanged(9);
    EXPECT_EQ(random.GeneratedText(), "");
    Param(9).mValue = 0.0f;
    int32_t id = 7;
    tooltip->HandleMouseAction(ISlider::kPress, At(*tooltip, {30, 50}), id);
    // The press writes the middle back, replacing the 0 set just before.
    EXPECT_FLOAT_EQ(Param(9).mValue, 0.5f);
    // Octaves: five positions, numbered from -2.
    random.mIsOctave = true;
    mGenerator.mParameter.mCount = 5;
    mGenerator.mParameter.mValue = 0.5f;
    random.mDeviation = -1.0f;
    random.mRandAmount = 0.4f;
    // Five positions lie 0.25 apart and are numbered from -2, so 0.5 is number 0 and 0.25 is
    // number -1, the number shown in the text below.
    EXPECT_FLOAT_EQ(random.FaderPosition(), 0.25f);
    EXPECT_EQ(random.GeneratedText(), "Generated: -1 / Initial: @");
}

// ---- fading and folding ---------------------------------------------------------------------------------------

TEST_F(SliderFeedback, AutoFadeInIdleAndOutAtChosenInstants)
{
    auto slider = Build(R"(<slider param="Cutoff" type="autofade" fade-in-time-ms="300" hide-when-transparent="1"/>)");
    auto& fade = FeatureOf<WithAutoFade>(*slider);
    EXPECT_EQ(fade.mIdleTimeMs, 300);
    int64_t now = 1000000000;
    // The clock counts nanoseconds and is replaced by a local variable, so the animation's
    // progress does not depend on how fast the test runs.
    fade.mFadeTimer->mClock = [&] { return now; };
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    // The first notification after loading does not fade in; a change of the value does.
    slider->ParameterValueChanged(7);
    EXPECT_FALSE(fade.mFadeTimer->isTimerRunning());
    mGenerator.mParameter.mValue = 0.6f;
    slider->ParameterValueChanged(7);
    EXPECT_TRUE(fade.mFadeTimer->isTimerRunning());
    // Moves the clock on by some milliseconds, runs one timer tick by hand and returns the alpha
    // it leaves.
    const auto at = [&](int64_t inMs) {
        now += inMs * 1000000;
        fade.mFadeTimer->timerCallback();
        return slider->getAlpha();
    };
    // The component keeps its alpha in 8 bits.
    constexpr float kStep = 1.0f / 255.0f;
    // Half of the 300 ms fade-in has passed. 0.5 has no exact 8-bit form, hence the tolerance of
    // one step; 0 and 1 are exact and can be compared directly.
    EXPECT_NEAR(at(150), 0.5f, kStep);
    EXPECT_EQ(at(151), 1.0f);   // the fade-in is over: the next tick after the idle time
    EXPECT_EQ(at(300), 1.0f);   // the fade-out starts
    // The fade-out takes 100 ms, so after 60 ms an alpha of 0.4 is left.
    EXPECT_NEAR(at(60), 0.4f, kStep);
    // A change now fades in again from 0.4, reaching 1 after 60% of the fade-in.
    mGenerator.mParameter.mValue = 0.7f;
    slider->ParameterValueChanged(7);
    // 0.4 + 90 / 300 = 0.7. The missing 0.6 takes 180 ms in all, which the next tick passes by
    // one.
    EXPECT_NEAR(at(90), 0.7f, kStep);
    EXPECT_EQ(at(91), 1.0f);
    // The first tick ends the idle time and starts the fade-out; the second, 101 ms later,
    // finishes it. One long step would not do both.
    at(300);
    at(101);
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    // Hiding at zero alpha comes from hide-when-transparent, and the timer stops since nothing is
    // left to animate.
    EXPECT_FALSE(slider->isVisible());
    EXPECT_FALSE(fade.mFadeTimer->isTimerRunning());
    // Forced in, it stays until released.
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 1);
    EXPECT_TRUE(slider->isVisible());
    at(301);
    // These ticks go well past the idle time of 300 ms, yet the forced state holds the alpha at 1.
    at(1000);
    EXPECT_EQ(at(1000), 1.0f);
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 0);
    // After the release, this tick starts the fade-out, and the next one, 50 ms later, shows it
    // under way.
    at(1000);
    EXPECT_LT(at(50), 1.0f);
}

TEST_F(SliderFeedback, AutoFoldUnfoldsOnEnterWithAnEasedAnimation)
{
    EXPECT_FLOAT_EQ(WithAutoFoldFader::Ease(0.5f), 0.5f);
    // The easing is quadratic and symmetric: 2 * 0.25² = 0.125 in the first half, and 1 - 2 *
    // 0.25² = 0.875 at 0.75.
    EXPECT_FLOAT_EQ(WithAutoFoldFader::Ease(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(WithAutoFoldFader::Ease(0.75f), 0.875f);
    auto slider = Build(R"(<slider param="Cutoff" type="autofold" fader-size="4" fader-padding-width="2"
                                   fader-padding-height="2" fader-padding-fold-height="10" fader-padding-fold-width="4"/>)");
    auto& fold = FeatureOf<WithAutoFoldFader>(*slider);
    // The slider starts folded, with the fold paddings of 4 and 10; the plain paddings of 2 and 2
    // are its unfolded state.
    EXPECT_EQ(fold.mPaddingWidth, 4);
    EXPECT_EQ(fold.mPaddingHeight, 10);
    int64_t now = 1000000000;
    fold.mClock = [&] { return now; };
    fold.mHoverListener.mouseEnter(At(*slider, {10, 10}));
    EXPECT_TRUE(fold.mAnimationTimer.isTimerRunning());
    now += 250 * 1000000;
    fold.AnimationStep();
    // 250 ms is the middle of the animation, where the easing also gives 0.5: the width is halfway
    // from 4 to 2 and the height halfway from 10 to 2.
    EXPECT_EQ(fold.mPaddingWidth, 3);
    EXPECT_EQ(fold.mPaddingHeight, 6);
    // Leaving half-way folds back from there.
    fold.mHoverListener.mouseExit(At(*slider, {10, 10}));
    // The way back starts from the padding reached so far, so the slider does not jump when the
    // pointer leaves early.
    EXPECT_FLOAT_EQ(fold.mStartPadding.mHeight, 6.0f);
    now += 501 * 1000000;
    fold.AnimationStep();
    EXPECT_EQ(fold.mPaddingHeight, 10);
    // Once the target is reached the timer must stop, or it would keep ticking with nothing to
    // change.
    EXPECT_FALSE(fold.mAnimationTimer.isTimerRunning());
}
