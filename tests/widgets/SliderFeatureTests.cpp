// The slider features that show more values or tie the slider to further parameters, over fake
// parameters: secondary parameter, magnetism, hide-on-default and varying colour, switch and
// parameter sum (their algorithms as tables, their errors, and gestures as the mouse makes them), and
// the ghost span.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/sliders/features/SwitchAndSumFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/ValueFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"

namespace {

// Adds the shift-drag modifiers to the slider fixture. The tests set fake parameter values
// directly and then call ParameterValueChanged where the slider has to learn of the change.
class SliderFeatures : public Sliders
{
protected:
    static const juce::ModifierKeys kShift;
};

// Includes the left button because a real shift-drag reports both; shift alone would describe a
// mouse with no button down.
const juce::ModifierKeys SliderFeatures::kShift(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);

// Writes zones as text so that a whole table row is compared at once: drag range, colon, value
// range, and an "s" if the zone is skipped when a drag starts on it. A blank follows each zone,
// which is why the expected strings end in one.
std::string Zones(const std::vector<MagnetZone>& inZones)
{
    std::string text;
    // Four %g numbers of at most 13 characters, the separators and the terminating zero need 60
    // bytes, so nothing is cut off.
    char item[96];
    for (const MagnetZone& zone : inZones)
    {
        // %g keeps six significant digits, which hides float rounding: a sum that is not quite
        // 0.35 still prints as 0.35.
        std::snprintf(item, sizeof item, "%g..%g:%g..%g%s ", double(zone.mDragFrom), double(zone.mDragTo),
                      double(zone.mValueFrom), double(zone.mValueTo), zone.mSkipAtDragStart ? "s" : "");
        text += item;
    }
    return text;
}

} // namespace

// ---- secondary parameter ----------------------------------------------------------------------------------

TEST_F(SliderFeatures, ASecondaryParameterIsEditedWithShiftAndListedInTheTooltip)
{
    // Titles are compared with their case: "Secondary" with a capital does not count as
    // "secondary".
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="double"><multiple_params param="Upper" title="Secondary"/></slider>)"),
              "(s) WithSecondaryParam requires a multiple-param with title \"secondary\" ");
    mGenerator.mParameter.mValue = 0.5f;
    Param(8).mValue = 0.2f;
    auto slider = Build(R"(<softknob param="Cutoff" type="double" unbounded-drag="0">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="secondary"/></softknob>)");
    // A shift-drag edits the secondary parameter and shows it while it lasts.
    slider->mouseDown(At(*slider, {30, 50}, kShift));
    // The painted parameter switches on the press already, before any movement.
    EXPECT_EQ(slider->mPaintedParamIdx, 1);
    slider->mouseDrag(At(*slider, {30, 25}, kShift));
    // 25 px up at 0.004 per pixel is 0.1, so the secondary value goes from 0.2 to 0.3 while the
    // main one stays at 0.5.
    EXPECT_NEAR(Param(8).mValue, 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    std::vector<ParamDisplayInfo> infos;
    slider->GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].mParamId, 8);
    EXPECT_TRUE(infos[1].mShown);
    // Released without shift on purpose: the gesture must still end on the parameter it began on,
    // as the "end" in that parameter's journal shows.
    slider->mouseUp(At(*slider, {30, 25}, {}));
    EXPECT_EQ(slider->mPaintedParamIdx, 0);
    EXPECT_EQ(Param(8).mJournal.front(), "begin");
    EXPECT_EQ(Param(8).mJournal.back(), "end");
    // A plain drag edits the main one.
    Drag(*slider, {{30, 50}, {30, 25}});
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.6f, 1e-5);
    // The secondary drag has the slider's own sensitivity; with ctrl the slider chooses.
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(At(*slider, {0, 0}), 8, 0.2f), slider->mSensitivity);
    // With ctrl the feature returns this constant in place of a number, which leaves the choice of
    // sensitivity to the slider.
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(At(*slider, {0, 0}, juce::ModifierKeys::ctrlModifier), 8, 0.2f),
                    ISlider::kAttributeSensitivity);

    auto hidden = Build(R"(<slider param="Cutoff" type="double" hide-secondary-tooltip="true">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="secondary"/></slider>)");
    hidden->GetParamsToDisplay(infos);
    // The vector still held two entries from the first slider, so a size of 1 also shows that the
    // call replaces the contents and does not append to them.
    EXPECT_EQ(infos.size(), 1u);
}

// ---- ghost --------------------------------------------------------------------------------------------------

TEST_F(SliderFeatures, AGhostSpansFromTheValueToTheGhostValueInItsColour)
{
    mGenerator.mParameter.mValue = 0.2f;
    auto knob = Build(R"(<softknob param="Cutoff" type="ghost" ghost-color="ffff4040" bg-color="ff3a3a40"
                                   fg-color="ff4fb3ff" ring-thickness="0.25"/>)",
                      {0, 0, 48, 48});
    // The reference picture, taken before any ghost value is set; the later renderings are
    // compared with it.
    const juce::Image plain = RenderComponent(*knob);
    // None until the slider is told a ghost value.
    knob->SetGhostValue(-1.0f);
    // A negative ghost value means there is none, so the picture must be identical, with no
    // tolerance.
    EXPECT_EQ(ComparePictures(RenderComponent(*knob), plain, 0).mDifferingPixels, 0);
    knob->SetGhostValue(0.8f);
    const juce::Image ghost = RenderComponent(*knob);
    // The span from 0.2 to 0.8 covers much of the ring, so well over a hundred pixels must change.
    EXPECT_GT(ComparePictures(ghost, plain, 12).mDifferingPixels, 100);
    // A ghost back at the value draws nothing.
    knob->SetGhostValue(0.2f);
    EXPECT_EQ(ComparePictures(RenderComponent(*knob), plain, 12).mDifferingPixels, 0);
}

// ---- magnetism --------------------------------------------------------------------------------------------

TEST_F(SliderFeatures, MagnetZonesFromTheirElementsAndTheirErrors)
{
    struct Row
    {
        const char* mChildren;
        const char* mZones;
    };
    // In the first row each magnet adds 0.1 of travel in which the value stands still. The range
    // up to 0.25 is followed by a hold from 0.25 to 0.35, the next range takes its natural 0.25
    // and ends at 0.6, and after the second hold the travel ends at 1.2: the value range of 1 plus
    // two holds.
    for (const Row& row : std::vector<Row>{
             {R"(<magnet-values norm-values="0.25,0.5"/>)",
              "0..0.25:0..0.25 0.25..0.35:0.25..0.25s 0.35..0.6:0.25..0.5 0.6..0.7:0.5..0.5s 0.7..1.2:0.5..1 "},
             // Magnets at 0, 1 or repeated make no point zone.
             {R"(<magnet-values norm-values="0,0.5,0.5,1" dead-zone-size="0.2"/>)",
              "0..0.5:0..0.5 0.5..0.7:0.5..0.5s 0.7..1.2:0.5..1 "},
             {R"(<zone val="0" size="1"/><zone val="0.5" size="1"/><zone val="1" size="1"/>)",
              "0..1:0..0 1..2:0.5..0.5 2..3:1..1 "},
             // A range keeps its natural length; "from"/"to" place a zone anywhere.
             {R"(<zone val-to="0.4"/><zone val="0.4" to="0.6" skip-at-drag-start="true"/><zone val-to="1"/>)",
              "0..0.4:0..0.4 0.4..0.6:0.4..0.4s 0.6..1.2:0.4..1 "},
         })
    {
        auto slider = Build(std::string(R"(<slider param="Cutoff" type="magnetic">)") + row.mChildren + "</slider>");
        EXPECT_EQ(Zones(FeatureOf<WithMagnetism>(*slider).mZones), row.mZones) << row.mChildren;
    }
    auto normalised = Build(R"(<slider param="Cutoff" type="magnetic" normalize-drag="1">
                                 <magnet-values norm-values="0.25,0.5"/></slider>)");
    // Unscaled, these two magnets give a travel of 1.2, as in the first row above; normalising
    // shrinks the zones so that the last one ends at 1.
    EXPECT_FLOAT_EQ(FeatureOf<WithMagnetism>(*normalised).mZones.back().mDragTo, 1.0f);

    struct Error
    {
        const char* mChildren;
        const char* mText;
    };
    // Each row breaks one rule, and the whole message is compared. A zone whose "from" equals its
    // "to" counts as a point, so it cannot span a value range as well.
    for (const Error& row : std::vector<Error>{
             {R"(<zone val="0.5" size="1"/><magnet-values norm-values="0.5"/>)",
              "(s) WithMagnetism: <zone> and <magnet-values> are exclusive."},
             {"", "(s) WithMagnetism: need at least one <zone>."},
             {R"(<zone val="0.5"/>)", "(s) WithMagnetism: zones with val or mapped-val must have a size or from/to attributes"},
             {R"(<zone val-from="0.2" val-to="0.5" from="1" to="1"/>)",
              "(s) WithMagnetism: punctual zone can't have a val-from and a val-to"},
             {R"(<zone val="0.5" from="2" to="1"/>)", "(s) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
             {R"(<zone val-to="0.5" skip-at-drag-start="true"/>)",
              "(s) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
             {R"(<magnet-values/>)", "(s) magnet-values: needs either norm-values or mapped-values attribute."},
         })
        EXPECT_EQ(ErrorOf(std::string(R"(<slider param="Cutoff" type="magnetic">)") + row.mChildren + "</slider>"),
                  row.mText)
            << row.mChildren;
}

TEST_F(SliderFeatures, AMagneticDragHoldsAtEachMagnet)
{
    mGenerator.mParameter.mValue = 0.1f;
    auto slider = Build(R"(<slider param="Cutoff" type="magnetic"><magnet-values norm-values="0.25,0.5"/></slider>)");
    auto& magnets = FeatureOf<WithMagnetism>(*slider);
    // From 0.1 the value rises linearly to the magnet, holds there for 0.1 of travel, then goes on.
    struct Row
    {
        float mDelta, mValue;
    };
    // The start value 0.1 lies at drag position 0.1. A delta of 0.2 leads to 0.3, inside the first
    // hold, so the value is 0.25. A delta of 0.3 leads to 0.4, which is 0.05 past the hold, so it
    // is 0.3. The last row shows that the result is not clamped: position -0.1 gives -0.1.
    for (const Row& row : std::vector<Row>{{0.1f, 0.2f}, {0.2f, 0.25f}, {0.3f, 0.3f}, {0.6f, 0.5f}, {1.0f, 0.9f},
                                           {-0.2f, -0.1f}})
        EXPECT_NEAR(slider->ComputeDraggedValue(7, 0.1f, row.mDelta).mValue, row.mValue, 1e-5) << row.mDelta;
    // A drag that starts on a magnet leaves it at once in its direction and re-anchors after it
    // first moved.
    mGenerator.mParameter.mValue = 0.25f;
    int32_t id = 7;
    // The press tells the feature that the drag starts on a magnet. It has to come before the
    // calculations below, which depend on it.
    slider->HandleMouseAction(ISlider::kPress, At(*slider, {0, 0}), id);
    // Without the skip the value would stay at 0.25 for the first 0.1 of travel; here 0.02 of
    // movement shows at once, upwards and downwards.
    EXPECT_NEAR(slider->ComputeDraggedValue(7, 0.25f, 0.02f).mValue, 0.27f, 1e-5);
    EXPECT_NEAR(slider->ComputeDraggedValue(7, 0.25f, -0.02f).mValue, 0.23f, 1e-5);
    mGenerator.mParameter.mValue = 0.27f;
    // The value has left the magnet by now, and this drag event lets the feature notice it. The
    // next calculation then asks the slider to take a new starting point.
    slider->HandleMouseAction(ISlider::kDrag, At(*slider, {0, 0}), id);
    EXPECT_TRUE(magnets.mJustMoved);
    EXPECT_TRUE(slider->ComputeDraggedValue(7, 0.25f, 0.02f).mRebase);
    // Another parameter is not the feature's.
    EXPECT_NEAR(slider->ComputeDraggedValue(8, 0.25f, 0.02f).mValue, 0.27f, 1e-6);
}

TEST_F(SliderFeatures, TheWheelJumpsBetweenMagnetsAndZoneTooltipsFollowTheValue)
{
    mGenerator.mParameter.mValue = 0.0f;
    auto slider = Build(R"(<slider param="Cutoff" type="magnetic">
                             <zone val="0" size="1"/><zone val="0.5" size="1" tooltip="half {nval*100:1} %"/>
                             <zone val="1" size="1" tooltip="{zval}"/></slider>)");
    const auto wheel = [&](float inDelta) {
        juce::MouseWheelDetails details{0.0f, inDelta, false, false, false};
        int32_t id = 7;
        return slider->HandleMouseWheel(At(*slider, {0, 0}, {}), details, id);
    };
    // The third step is already at the last magnet: it still counts as handled, but the value
    // stays at 1.
    for (const float expected : {0.5f, 1.0f, 1.0f})
    {
        EXPECT_TRUE(wheel(1.0f));
        EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, expected);
    }
    EXPECT_TRUE(wheel(-1.0f));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    // Four wheel steps leave three groups in the journal, because the step that could not go
    // further wrote nothing. Each jump is a complete gesture of its own with begin and end.
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0.5", "end", "begin", "set 1", "end", "begin", "set 0.5", "end"}));
    EXPECT_FALSE(slider->mSliderTooltip);
    std::vector<ParamDisplayInfo> infos;
    slider->GetParamsToDisplay(infos);
    ASSERT_FALSE(infos.empty());
    // "{nval*100:1}" is the value times 100 with one decimal: 0.5 gives 50.0.
    EXPECT_EQ(infos.back().mText, "half 50.0 %");
    mGenerator.mParameter.mValue = 1.0f;
    // No change was announced to the slider, so the zone text is chosen from the parameter's value
    // at the time of the call.
    slider->GetParamsToDisplay(infos);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().mText, "1.00");

    // Inside a range the slider makes its own wheel step.
    auto ranges = Build(R"(<slider param="Cutoff" type="magnetic"><magnet-values norm-values="0.5"/></slider>)");
    mGenerator.mParameter.mValue = 0.3f;
    juce::MouseWheelDetails details{0.0f, 1.0f, false, false, false};
    int32_t id = 7;
    // 0.3 lies between the magnets. False means that the feature did not handle the wheel, in
    // contrast to the point zones above, which return true.
    EXPECT_FALSE(ranges->HandleMouseWheel(At(*ranges, {0, 0}, {}), details, id));
}

// ---- hide on default and varying colour -------------------------------------------------------------------

TEST_F(SliderFeatures, VaryingColourFollowsTheValueAndHidingFollowsTheDefault)
{
    auto slider = Build(R"(<slider param="Cutoff" type="hiddenandvarying" hide-component-mode="true"/>)");
    auto& varying = FeatureOf<WithVaryingColor>(*slider);
    // The default range of 0.5 gives the table below: half opaque at the middle value 0.5 and
    // opaque at both ends. At 0.75, halfway to the top, the alpha is 0.75 of 255, or 191.
    EXPECT_FLOAT_EQ(varying.mAlphaRange, 0.5f);
    const juce::Colour grey(0xFF808080u);
    struct Row
    {
        float mValue;
        juce::uint8 mAlpha;
    };
    for (const Row& row : std::vector<Row>{{0.5f, 128}, {0.0f, 255}, {1.0f, 255}, {0.75f, 191}})
        EXPECT_EQ(varying.ColourAt(row.mValue, grey).getAlpha(), row.mAlpha) << row.mValue;
    varying.mNeutralColor = grey;
    varying.mPositiveColor = juce::Colour(0xFFFF0000u);
    // 0.75 lies halfway between the neutral grey and the positive red: red goes from 0x80 to 0xBF,
    // green and blue from 0x80 to 0x40. The alpha is the 191 of the table, 0xBF.
    EXPECT_EQ(varying.ColourAt(0.75f, grey).getARGB(), 0xFFBF4040u);
    EXPECT_EQ(varying.ColourAt(0.25f, grey).getARGB(), 0x7FBFBFBFu);

    // Hidden exactly at the default, 0.25 in the fake.
    mGenerator.mParameter.mValue = 0.25f;
    slider->ParameterValueChanged(7);
    // In this mode the component as a whole becomes transparent, so the test reads the component's
    // alpha and not a colour.
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    mGenerator.mParameter.mValue = 0.2501f;
    slider->ParameterValueChanged(7);
    // A distance of 0.0001 from the default is enough to show the slider again; the comparison has
    // no tolerance to speak of.
    EXPECT_EQ(slider->getAlpha(), 1.0f);

    // The rows cover a minimum above 1, a maximum below the minimum and a negative origin.
    for (const auto& [xml, error] : std::vector<std::pair<const char*, const char*>>{
             {R"(<slider param="Cutoff" type="hiddenandvarying" min-alpha="1.2"/>)",
              "(s) WithVaryingColor: Invalid min alpha"},
             {R"(<slider param="Cutoff" type="hiddenandvarying" min-alpha="0.5" max-alpha="0.4"/>)",
              "(s) WithVaryingColor: Invalid max alpha"},
             {R"(<slider param="Cutoff" type="hiddenandvarying" alpha-origin="-0.1"/>)",
              "(s) WithVaryingColor: Invalid alpha origin"},
         })
        EXPECT_EQ(ErrorOf(xml), error);
}

// ---- switch -----------------------------------------------------------------------------------------------

TEST_F(SliderFeatures, PushingPastTheEndEngagesTheSwitch)
{
    // None of these sliders has a switch parameter, yet the second and third report something
    // else: the conflicting ends and the image are checked before the parameter is looked up.
    for (const auto& [xml, error] : std::vector<std::pair<const char*, const char*>>{
             {R"(<slider param="Cutoff" type="switch"/>)", "Can't find switch parameter for component s"},
             {R"(<slider param="Cutoff" type="switch" switch-on-min="true" switch-on-max="true"/>)",
              "Can't have both switch-on-min & switch-on-max in Switch Slider s"},
             {R"(<slider param="Cutoff" type="switch" switch-img="nowhere.png"/>)",
              "Can't find switch image nowhere.png for component s"},
         })
        EXPECT_EQ(ErrorOf(xml), error);
    mGenerator.mParameter.mValue = 0.1f;
    // Neither end is named in the attributes, and the gesture below shows that the switch then
    // sits at the minimum.
    auto slider = Build(R"(<slider param="Cutoff" type="switch" unbounded-drag="0">
                             <multiple_params param="Cutoff" title="main"/>
                             <multiple_params param="Upper" title="Switch"/></slider>)");
    // Down to 0 (25 px at 0.004), then 40 px (0.16) further: the switch engages.
    slider->mouseDown(At(*slider, {30, 50}));
    slider->mouseDrag(At(*slider, {30, 75}));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.0f);
    // Reaching 0 is not enough to engage the switch; the drag has to go on past the end.
    EXPECT_EQ(Param(8).mValue, 0.0f);
    slider->mouseDrag(At(*slider, {30, 115}));
    EXPECT_EQ(Param(8).mValue, 1.0f);
    // While the switch is engaged the slider's own painting is off.
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintNothing);
    // Back up by more than the threshold: released, the main value untouched meanwhile.
    slider->mouseDrag(At(*slider, {30, 70}));
    // From 115 back to 70 is 45 px, or 0.18 of travel.
    EXPECT_EQ(Param(8).mValue, 0.0f);
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintAll);
    // Measured from the press, 20 px down would mean 0.1 - 0.08 = 0.02, but the value stays at 0
    // during the drag that releases the switch.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.0f);
    slider->mouseUp(At(*slider, {30, 70}, {}));
    EXPECT_EQ(Param(8).mJournal.front(), "begin");
    // The switch parameter's changes are enclosed by a begin and an end, with the end coming no
    // later than the mouse release.
    EXPECT_EQ(Param(8).mJournal.back(), "end");
    // A change from outside sets the state; a click without movement releases it.
    Param(8).mValue = 1.0f;
    slider->ParameterValueChanged(8);
    EXPECT_EQ(slider->mPaintingState, ISlider::kPaintNothing);
    slider->mouseDown(At(*slider, {30, 50}));
    slider->mouseUp(At(*slider, {30, 50}, {}));
    // Press and release at the same point: here the click alone writes the 0, without any drag.
    EXPECT_EQ(Param(8).mValue, 0.0f);
}

// ---- parameter sum ----------------------------------------------------------------------------------------

TEST_F(SliderFeatures, AParameterSumKeepsResultEqualToBasePlusOffset)
{
    // The base is given but the offset is not; the message names both titles whichever one is
    // absent.
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="parametersum"><multiple_params param="Upper" title="sum-base"/></slider>)"),
              "(s) WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"");
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="parametersum" sum-offset-type="up">
                           <multiple_params param="Upper" title="sum-base"/>
                           <multiple_params param="Lower" title="sum-offset"/></slider>)"),
              "(s) WithParamSum invalid offset type up");
    // The start values are already in balance: the offset 0.75 stands for 2 * 0.75 - 1 = 0.5, and
    // 0.3 + 0.5 = 0.8.
    mGenerator.mParameter.mValue = 0.8f;
    Param(8).mValue = 0.3f;
    Param(9).mValue = 0.75f;
    auto slider = Build(R"(<slider param="Cutoff" type="parametersum">
                             <multiple_params param="Cutoff" title="sum-result"/>
                             <multiple_params param="Upper" title="sum-base"/>
                             <multiple_params param="Lower" title="sum-offset"/></slider>)");
    mGenerator.Take();
    // The result moved: the offset follows (bipolar: 0.2 is 0.6).
    mGenerator.mParameter.mValue = 0.5f;
    slider->ParameterValueChanged(7);
    // The result 0.5 minus the base 0.3 leaves an offset of 0.2, stored as (0.2 + 1) / 2 = 0.6.
    EXPECT_NEAR(Param(9).mValue, 0.6f, 1e-6);
    // The offset moved: the result follows, clamped.
    Param(9).mValue = 1.0f;
    slider->ParameterValueChanged(9);
    // A stored 1 is an offset of +1, so the sum 1.3 is cut to 1. Below, a stored 0 is -1, and -0.7
    // is cut to 0.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 1.0f);
    Param(9).mValue = 0.0f;
    slider->ParameterValueChanged(9);
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.0f);
    // The same value again writes nothing.
    mGenerator.Take();
    slider->ParameterValueChanged(9);
    // The comparison has to be with the clamped sum: the result already holds 0, although base
    // plus offset is -0.7.
    EXPECT_TRUE(mGenerator.Take().empty());
}
