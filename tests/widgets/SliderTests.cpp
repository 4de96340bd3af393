// Sliders and knobs over a fake parameter: the common attributes and their errors, the factory's
// vocabulary, value <-> position with snapping, value texts, drags with their sensitivities,
// double-click resets, the glide back to the default, the wheel, the soft knob's and soft bar's
// attributes and geometry, and pictures of both views in their states.
#include "tests/widgets/SliderTestSupport.h"

// ---- attributes and vocabulary ---------------------------------------------------------------------

TEST_F(Sliders, CommonAttributesDefaultsAndErrors)
{
    // Only some attributes are given here; the fine sensitivity, fine tuning and unbounded drag
    // checked below are what the slider works out or assumes without them.
    auto slider = Build(R"(<slider param="Cutoff" sensitivity="0.008" horizontal="1" snap-to-precision="none"
                                   show-standard-tooltip="Cut @" custom-reset-value="0.75"/>)");
    EXPECT_FLOAT_EQ(slider->mSensitivity, 0.008f);
    // Not in the element: it is the given sensitivity divided by 16, 0.008 / 16 = 0.0005.
    EXPECT_FLOAT_EQ(slider->mFineSensitivity, 0.0005f);
    EXPECT_EQ(slider->mDragDirection, ISliderAttribute::kHorizontal);
    EXPECT_EQ(slider->mSnapToPrecision, ISliderAttribute::kSnapNone);
    EXPECT_TRUE(slider->mCustomResetGiven);
    EXPECT_TRUE(slider->mFineTune);
    EXPECT_TRUE(slider->mUnboundedDrag);

    struct Row
    {
        const char* mXml;
        const char* mError;
    };
    // Each element breaks one rule, and building it must throw with this text. mapping-min alone,
    // for instance, asks for mapping-max, and a softbar takes its inner width or its margin, not
    // both.
    for (const Row& row : std::vector<Row>{
             {R"(<slider param="Cutoff" mapping-min="0"/>)", "Attribute (mapping-max) required not defined"},
             {R"(<slider param="Cutoff" snap-to-precision="2"/>)", "Unknown value for snap-to-precision: 2"},
             {R"(<slider param="Cutoff" drag-release-pos="top"/>)", "slider: unknown drag-release-pos : 'top'"},
             {R"(<slider param="Cutoff" view="knob"/>)", "ISlider: view unknown:'knob'"},
             {R"(<softbar param="Cutoff" type="mappedsensitivity"/>)",
              "ISlider: slider unknown. view:'softbar', type='mappedsensitivity'"},
             {R"(<softbar param="Cutoff" inner-width="10" margin-width="4"/>)",
              "Can't have both inner-width and margin-width for slider s"},
             {R"(<softbar param="Cutoff" bar-drop-shadow-position="middle"/>)",
              "softbar: unknown shadow position : 'middle'"},
         })
        EXPECT_EQ(ErrorOf(row.mXml), row.mError) << row.mXml;

    struct Modifiers
    {
        const char* mText;
        uint32_t mMask;
    };
    // Names combine into one bit mask, 18 being 16 + 2. With "any" in the list the result is 1
    // alone: no bit of the ctrl named beside it remains.
    for (const Modifiers& row : std::vector<Modifiers>{{"", 0}, {"ctrl+left", 18}, {"ctrl+any+shift", 1},
                                                       {"alt+cmd+right+middle", 108}})
        EXPECT_EQ(ParseMouseModifiers(row.mText), row.mMask) << row.mText;
    // An unknown name throws instead of being skipped, so a misspelt modifier in a layout is
    // noticed.
    EXPECT_THROW(ParseMouseModifiers("ctrl+hyper"), CException);
}

TEST_F(Sliders, TheFactoryPicksViewAndFeatureSet)
{
    struct Row
    {
        const char* mXml;
        const char* mView;
    };
    // The view attribute chooses the view only for the general "slider" element; in the last row
    // the element's own name, softbar, wins over view="softknob".
    for (const Row& row : std::vector<Row>{
             {R"(<slider param="Cutoff"/>)", "slider"},
             {R"(<slider param="Cutoff" view="softbar"/>)", "softbar"},
             {R"(<slider param="Cutoff" view="softknob" type="slider"/>)", "softknob"},
             {R"(<softknob param="Cutoff" type=""/>)", "softknob"},
             {R"(<softbar param="Cutoff" view="softknob"/>)", "softbar"},
         })
    {
        auto slider = Build(row.mXml);
        EXPECT_EQ(slider->GetViewName(), row.mView) << row.mXml;
        // type="slider", an empty type and no type at all all give the plain feature set, whose
        // name is empty.
        EXPECT_EQ(slider->GetTypeName(), "") << row.mXml;
    }
    // The name check is narrower than what can be built: it accepts "softknob", refuses "softbar"
    // although that is an element too, and is case-sensitive.
    EXPECT_TRUE(IsSliderViewName("softknob"));
    EXPECT_FALSE(IsSliderViewName("softbar"));
    EXPECT_FALSE(IsSliderViewName("SoftKnob"));

    auto knob = Build(R"(<softknob param="Cutoff"/>)");
    const AttributesMap& map = knob->GetAttributesMap();
    EXPECT_EQ(map.GetName(), "softknob");
    // The map holds no values itself: the getter reads from the slider passed to it.
    EXPECT_EQ(std::string(map.GetAttribute("type").mGetter(*knob).AsString()), "");
    // One map lists the view's own attributes, such as ring-thickness, together with the ones
    // common to the sliders, such as use-wheel.
    EXPECT_NE(map.FindAttribute("ring-thickness"), nullptr);
    EXPECT_NE(map.FindAttribute("use-wheel"), nullptr);

    std::vector<std::string> used;
    CreateSlider(*Parse(R"(<softbar param="Cutoff"/>)"), "b", mShared, &used);
    // The optional last argument collects names in order, the common part first and then the view.
    EXPECT_EQ(used, (Strings{"ISlider", "softbar"}));
}

// ---- values --------------------------------------------------------------------------------------------------

TEST_F(Sliders, ValuesSnapToStepsAndPrecisionsAndReadBack)
{
    // A discrete parameter of five values: positions land on the steps, the index is told.
    mGenerator.mParameter.mCount = 5;
    auto discrete = Build(R"(<slider param="Cutoff" discrete-value-offset="1"/>)");
    std::vector<int> indices;
    // The signal has to be registered by name before FindSignal can return it, so this comes
    // before the connection.
    ASSERT_TRUE(discrete->onSmartComponentSignalRegistered(discrete.get(), "DiscreteParameterValueChanged"));
    boost::any_cast<Signal<void(int)>*>(discrete->FindSignal("DiscreteParameterValueChanged")->value)
        ->connect([&](int inIndex) { indices.push_back(inIndex); });
    struct Step
    {
        float mPosition, mWritten;
        const char* mText;
    };
    // With five values the steps lie 0.25 apart: 0.45 goes to 0.5, which is index 2. The text
    // shows the index plus discrete-value-offset, so "3".
    for (const Step& row : std::vector<Step>{{0.99f, 1.0f, "5"}, {0.0f, 0.0f, "1"}, {0.45f, 0.5f, "3"}, {0.21f, 0.25f, "2"}})
    {
        // The id -1 stands for the slider's main parameter, here 7. The return value is the
        // position after snapping.
        EXPECT_FLOAT_EQ(discrete->SetNormalizedValue(-1, discrete->GetMappingFor(-1), false, row.mPosition), row.mWritten);
        EXPECT_EQ(discrete->GetValueText(-1), row.mText);
    }
    // The signal carries the zero-based index without the offset: position 0.99 is told as 4 while
    // its text is "5".
    EXPECT_EQ(indices, (std::vector<int>{4, 0, 2, 1}));

    // A continuous parameter of 0..100 shown with one decimal (two while fine-tuning).
    mGenerator.mParameter.mCount = 0;
    mGenerator.mParameter.mMapping = Linear(0.0f, 100.0f, 1, 2);
    mGenerator.mParameter.mValue = 0.0f;
    auto slider = Build(R"(<slider param="Cutoff"/>)");
    struct Snap
    {
        float mPosition;
        bool mFine;
        float mWritten;
        const char* mText;
    };
    // Snapping happens on the displayed scale: 0.12345 is 12.345, rounds to 12.3 with one decimal
    // and is written as 0.123; the fine row keeps two decimals, 12.35. A position of 1.2 is
    // limited to 1.
    for (const Snap& row : std::vector<Snap>{{0.12345f, false, 0.123f, "12.3"},
                                             {0.12345f, true, 0.1235f, "12.35"},
                                             {0.5f, false, 0.5f, "50.0"},
                                             {1.2f, false, 1.0f, "100.0"}})
    {
        const float written = slider->SetNormalizedValue(-1, slider->GetMappingFor(-1), row.mFine, row.mPosition);
        EXPECT_NEAR(written, row.mWritten, 1e-5) << row.mPosition;
        // The text must show the decimals of the last write, so after the fine one it reads
        // "12.35" and not "12.3".
        EXPECT_EQ(slider->GetValueText(-1), row.mText) << row.mPosition;
    }
    // "snap-to-precision" none writes the position as it is; "reverse" writes 1 - position.
    auto unsnapped = Build(R"(<slider param="Cutoff" snap-to-precision="none" reverse="1"/>)");
    EXPECT_FLOAT_EQ(unsnapped->SetNormalizedValue(-1, unsnapped->GetMappingFor(-1), false, 0.12345f), 0.12345f);
    // Only the parameter sees the reversed value: the slider's side, both the return value above
    // and GetPosition below, keeps 0.12345.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 1.0f - 0.12345f);
    EXPECT_FLOAT_EQ(unsnapped->GetPosition(-1), 0.12345f);
    // The slider's own mapping and precision.
    auto own = Build(R"(<slider param="Cutoff" mapping-min="-1" mapping-max="1" mapping-precision="3"/>)");
    mGenerator.mParameter.mValue = 0.75f;
    // The slider's range replaces the parameter's 0 to 100: -1 + 0.75 * 2 = 0.5, with the three
    // decimals of mapping-precision.
    EXPECT_EQ(own->GetValueText(-1), "0.500");
}

TEST_F(Sliders, TooltipsShowTheValueInTheirTemplate)
{
    mGenerator.mParameter.mValue = 0.5f;
    std::vector<ParamDisplayInfo> infos;
    // The parameter has no mapping here, so the value text is the controller's own, and "@" marks
    // its place in the template.
    Build(R"(<slider param="Cutoff" show-standard-tooltip="Cut @ now"/>)")->GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mText, "Cut text 0.500000 now");
    Build(R"(<slider param="Cutoff" show-standard-tooltip="Cut"/>)")->GetParamsToDisplay(infos);
    // A template without "@" has no place for the value and is dropped: the plain value text
    // shows, not "Cut".
    EXPECT_EQ(infos[0].mText, "text 0.500000");
    Build(R"(<slider param="Cutoff" slider-tooltip="0"/>)")->GetParamsToDisplay(infos);
    // The call clears the list it gets: the entry of the previous call is gone, not merely left
    // without a successor.
    EXPECT_TRUE(infos.empty());
}

// ---- the mouse -------------------------------------------------------------------------------------------------

TEST_F(Sliders, DragsFollowTheSensitivityAndAreOneGesture)
{
    // A drag up raises the value; y grows downwards, so the points run from 60 to 10.
    mGenerator.mParameter.mValue = 0.5f;
    auto slider = Build(R"(<slider param="Cutoff" unbounded-drag="0"/>)");
    // 50 pixels up at 0.004 per pixel.
    Drag(*slider, {{30, 60}, {30, 40}, {30, 10}});
    // 50 * 0.004 = 0.2 on top of 0.5.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.7f, 1e-5);
    const Strings journal = mGenerator.Take();
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");
    // The two drag moves share one "begin": a gesture spans press to release, not each move, which
    // is what a host needs to record one change.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin"), 1);

    // With ctrl: 0.00025 per pixel, 40 pixels down.
    Drag(*slider, {{30, 10}, {30, 50}}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier |
                                                           juce::ModifierKeys::ctrlModifier));
    // 40 * 0.00025 = 0.01 taken from 0.7.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.69f, 1e-5);
    // Dragging beyond the end stops there.
    Drag(*slider, {{30, 90}, {30, -200}});
    // 290 pixels would add 1.16; the value is limited to the range.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 1.0f);

    // Sensitivities of discrete parameters, and of a knob following the mouse.
    struct Row
    {
        const char* mXml;
        int32_t mCount;
        juce::ModifierKeys mMods;
        float mSensitivity;
    };
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    // The right button counts as fine tuning just as ctrl does, unless fine-tune is 0. Discrete
    // parameters ignore the sensitivity attribute: 40 values have 39 steps, so 0.06666667 / 39.
    // Fine tuning divides by 4 for five values (0.005 to 0.00125) but by 16 for a continuous one.
    // With follow-mouse, 0.01 equals the full range over the slider's 100 pixels of height.
    for (const Row& row : std::vector<Row>{
             {R"(<slider param="Cutoff"/>)", 0, left, 0.004f},
             {R"(<slider param="Cutoff"/>)", 0, right, 0.00025f},
             {R"(<slider param="Cutoff" fine-tune="0"/>)", 0, right, 0.004f},
             {R"(<slider param="Cutoff" sensitivity="0.5"/>)", 40, left, 0.06666667f / 39.0f},
             {R"(<slider param="Cutoff"/>)", 5, left, 0.005f},
             {R"(<slider param="Cutoff"/>)", 5, right, 0.00125f},
             {R"(<slider param="Cutoff" discrete-auto-sensitivity="0"/>)", 5, left, 0.004f},
             {R"(<slider param="Cutoff" follow-mouse="1"/>)", 0, left, 0.01f},
         })
    {
        // Set before the slider is built; the record outlives each row, so a row must state its
        // count even when it is 0.
        mGenerator.mParameter.mCount = row.mCount;
        auto knob = Build(row.mXml);
        EXPECT_FLOAT_EQ(knob->GetEffectiveSensitivity(At(*knob, {0, 0}, row.mMods), -1, 0.0f), row.mSensitivity)
            << row.mXml << " " << row.mCount;
    }
}

TEST_F(Sliders, AWrappingSliderContinuesFromZero)
{
    mGenerator.mParameter.mValue = 0.9f;
    auto slider = Build(R"(<slider param="Cutoff" value-wrap="1" unbounded-drag="0"/>)");
    Drag(*slider, {{30, 60}, {30, 10}});   // +0.2
    // 0.9 + 0.2 = 1.1, which wraps to 0.1 instead of stopping at 1.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.1f, 1e-5);
}

TEST_F(Sliders, DoubleClicksResetAndTheAutomaticResetGlidesBack)
{
    mGenerator.mParameter.mValue = 0.8f;
    auto slider = Build(R"(<slider param="Cutoff"/>)");
    // The reset goes to the parameter's default, 0.25 in an untouched record.
    slider->mouseDoubleClick(At(*slider, {10, 10}));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.25f);
    // The reset is a complete gesture of its own with a single write.
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0.25", "end"}));
    auto custom = Build(R"(<slider param="Cutoff" custom-reset-value="0.6"/>)");
    custom->mouseDoubleClick(At(*custom, {10, 10}));
    // custom-reset-value takes the place of the parameter's default.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.6f);

    // 100 ms: ten steps of 10 ms from the released value to the default, one gesture.
    mGenerator.mParameter.mValue = 0.5f;
    auto gliding = Build(R"(<slider param="Cutoff" automatic-reset-ms="100" unbounded-drag="0"/>)");
    mGenerator.Take();
    Drag(*gliding, {{30, 60}, {30, 35}});   // +0.1
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.6f, 1e-5);
    // Drops what the drag journaled, so that the entries counted next come from the glide alone.
    // It must run before the message loop does, or steps of the glide would be lost.
    mGenerator.Take();
    // Eleven entries are ten writes and the closing "end". The glide needs the message loop to
    // run, and the generous limit allows for a slow machine.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mGenerator.mParameter.mJournal.size() >= 11; },
                                    std::chrono::milliseconds(3000)));
    const Strings glide = mGenerator.Take();
    // The way from 0.6 to 0.25 is 0.35, so each of the ten steps takes 0.035 and the first write
    // is 0.565.
    EXPECT_EQ(glide.front(), "set 0.565");
    // The last write lands on the default itself, and the gesture ends only after it.
    EXPECT_EQ(glide[glide.size() - 2], "set 0.25");
    EXPECT_EQ(glide.back(), "end");
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.25f);
}

TEST_F(Sliders, TheWheelStepsItemsOrSimulatesADrag)
{
    const auto wheel = [](float inDelta, bool inSmooth) {
        // The empty braces zero the other fields, so a wheel event differs only in its vertical
        // travel and its smoothness.
        juce::MouseWheelDetails details{};
        details.deltaY = inDelta;
        details.isSmooth = inSmooth;
        return details;
    };
    mGenerator.mParameter.mValue = 0.5f;
    auto off = Build(R"(<slider param="Cutoff"/>)");
    // The wheel is off unless use-wheel is set; the value must stay as it was.
    off->mouseWheelMove(At(*off, {10, 10}), wheel(1.0f, false));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);

    // Simulated drags of 20 pixels per unit, the first step too (after the pointer entered).
    auto slider = Build(R"(<slider param="Cutoff" use-wheel="1"/>)");
    slider->mouseEnter(At(*slider, {10, 10}));
    slider->mouseWheelMove(At(*slider, {10, 10}), wheel(1.0f, false));
    // One unit is 20 pixels at 0.004 per pixel, 0.08.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.58f, 1e-5);
    slider->mouseWheelMove(At(*slider, {10, 10}), wheel(1.0f, false));
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.66f, 1e-5);
    slider->mouseWheelMove(At(*slider, {10, 10}), wheel(-0.5f, false));
    // Half a unit back is 10 pixels, 0.04, so travel scales and keeps its sign.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.62f, 1e-5);

    // Discrete steps of a smooth wheel wait for 0.1 of travel.
    mGenerator.mParameter.mCount = 11;
    mGenerator.mParameter.mValue = 0.5f;
    // Eleven values lie 0.1 apart, and wheel-nb-items-offset="2" moves two of them per step: 0.5
    // becomes 0.7.
    auto items = Build(R"(<slider param="Cutoff" use-wheel="1" discrete-wheel="1" wheel-nb-items-offset="2"/>)");
    mGenerator.Take();
    items->mouseWheelMove(At(*items, {10, 10}), wheel(0.06f, true));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    // The travel adds up over events: 0.06 alone is too little, but the second makes 0.12, past
    // the 0.1 that triggers a step.
    items->mouseWheelMove(At(*items, {10, 10}), wheel(0.06f, true));
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.7f, 1e-5);
    // Neither gesture nor write comes from the first, too short movement: the journal holds one
    // step only.
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0.7", "end"}));
}

TEST_F(Sliders, CommonSlotsChangeWheelReverseAndTooltip)
{
    mGenerator.mParameter.mValue = 0.2f;
    auto slider = Build(R"(<slider param="Cutoff" reverse="1"/>)");
    EXPECT_FLOAT_EQ(slider->GetPosition(-1), 0.8f);
    // Slots act on a built slider. The parameter keeps 0.2; only the position read from it changes
    // from 1 - 0.2 to 0.2.
    CallSlot<void(int)>(*slider, "Reverse", 0);
    EXPECT_FLOAT_EQ(slider->GetPosition(-1), 0.2f);
    // The argument is a flag to disable, so 0 switches the wheel on, even for a slider built
    // without use-wheel.
    CallSlot<void(int)>(*slider, "DisableWheel", 0);
    EXPECT_TRUE(slider->mUseWheel);
    CallSlot<void(int)>(*slider, "DisableWheel", 1);
    EXPECT_FALSE(slider->mUseWheel);
    CallSlot<void(const std::string&)>(*slider, "SetSliderTooltip", std::string("@ Hz"));
    EXPECT_EQ(slider->mStandardTooltip, "@ Hz");
}

// ---- the soft knob -------------------------------------------------------------------------------------------

TEST_F(Sliders, SoftKnobAttributesTheirDefaultsAndChecks)
{
    auto knob = Build<SoftKnob>(R"(<softknob param="Cutoff"/>)");
    EXPECT_FLOAT_EQ(knob->mAngle, 2.670354f);
    EXPECT_FLOAT_EQ(knob->mLeftAngle, 2.670354f);
    EXPECT_FLOAT_EQ(knob->mRingThickness, 0.4f);
    // Ring and centre are derived from each other so that they add up to 0.94: 0.94 - 0.4 = 0.54.
    // The hover size follows the centre size when not given.
    EXPECT_FLOAT_EQ(knob->mCenterSize, 0.54f);
    EXPECT_FLOAT_EQ(knob->mHoverCenterSize, 0.54f);
    // There is no centre until a colour for it is set, whatever its size.
    EXPECT_FALSE(knob->HasCenter());

    struct Sizes
    {
        const char* mXml;
        float mRing, mCenter;
    };
    // A size that is given is kept as it is, so the first row stays at 0.4 and 0.3.
    // ring-thickness="0" means derive it from the centre, 0.94 - 0.3 = 0.64; a given ring of 0.2
    // leaves 0.74 for the centre.
    for (const Sizes& row : std::vector<Sizes>{
             {R"(<softknob param="Cutoff" center-size="0.3"/>)", 0.4f, 0.3f},
             {R"(<softknob param="Cutoff" center-size="0.3" ring-thickness="0"/>)", 0.64f, 0.3f},
             {R"(<softknob param="Cutoff" ring-thickness="0.2"/>)", 0.2f, 0.74f},
         })
    {
        auto sized = Build<SoftKnob>(row.mXml);
        EXPECT_FLOAT_EQ(sized->mRingThickness, row.mRing) << row.mXml;
        EXPECT_FLOAT_EQ(sized->mCenterSize, row.mCenter) << row.mXml;
    }
    auto centred = Build<SoftKnob>(R"(<softknob param="Cutoff" center-color="ff404040" center-hover-color="00ffffff"
                                              center-position="over-outlines"/>)");
    EXPECT_TRUE(centred->HasCenter());
    // The fully transparent hover colour counts as not set, so the centre's own colour is used
    // under the pointer.
    EXPECT_EQ(centred->mCenterHoverColour.getARGB(), 0xff404040u);
    EXPECT_EQ(centred->mCenterPosition, SoftKnob::kOverOutlines);

    struct Row
    {
        const char* mXml;
        const char* mError;
    };
    // The span's minimum may be 0 but not 1 and its maximum 1 but not 0, and they may not be
    // equal, so a valid span has some length. The texts are compared letter by letter, so they
    // stand here exactly as thrown.
    for (const Row& row : std::vector<Row>{
             {R"(<softknob param="Cutoff" bipolar="1" reverse-ring-drawing="1"/>)",
              "softknob: bipolar and reverse-ring-drawing can't be used at the same time."},
             {R"(<softknob param="Cutoff" background-value-span-min="1"/>)",
              "softknob: value of background-value-span-min should be in [0;1["},
             {R"(<softknob param="Cutoff" background-value-span-max="0"/>)",
              "softknob: value of background-value-span-max should be in ]0;1]"},
             {R"(<softknob param="Cutoff" background-value-span-min="0.5" background-value-span-max="0.5"/>)",
              "softknob: value of background-value-span-min should be strictly less than value of "
              "background-value-span-max"},
             {R"(<softknob param="Cutoff" ring-outline-3D="1" background-value-span-max="0.8"/>)",
              "softknob: background-value-span-min and background-value-span-maxcan't be used with ring-outline-3D"},
             {R"(<softknob param="Cutoff" center-position="top"/>)",
              "softknob: unknown center-shadow-position : 'top'"},
             {R"(<softknob param="Cutoff" ring-drop-shadow-position="top"/>)",
              "softknob: unknown ring shadow position : 'top'"},
         })
        EXPECT_EQ(ErrorOf(row.mXml), row.mError) << row.mXml;
    // The 3D outline by itself is accepted; in the table it fails only because a value span is
    // given with it.
    EXPECT_EQ(ErrorOf(R"(<softknob param="Cutoff" ring-outline-3D="1"/>)"), "no exception");

    // Run-time attributes: a changed value repaints, the centre colours decide the centre.
    const AttributesMap& map = knob->GetAttributesMap();
    // The setter reaches the same state as the XML attribute: an opaque colour creates the centre,
    // a transparent one removes it again.
    map.GetAttribute("center-color").mSetter(*knob, AttributeValue(juce::Colour(0xff00ff00u)));
    EXPECT_TRUE(knob->HasCenter());
    map.GetAttribute("center-color").mSetter(*knob, AttributeValue(juce::Colour(0x00ffffffu)));
    EXPECT_FALSE(knob->HasCenter());
    // A direction reads back as four numbers in one text, each with six decimals.
    EXPECT_EQ(std::string(map.GetAttribute("ring-gradient-direction").mGetter(*knob).AsString()),
              "0.000000,0.000000,0.000000,1.000000");
    CallSlot<void(const std::string&)>(*knob, "SetCenterValueColor", std::string("ff00ff00"));
    // A text with a single colour also sets the colour for the maximum, not just the one for the
    // minimum.
    EXPECT_EQ(knob->mCenterValueMaxColour.getARGB(), 0xff00ff00u);
    CallSlot<void(const std::string&)>(*knob, "SetCenterValueColor", std::string("green"));
    // A colour name is not understood here: the colour ends up unset and does not keep the green
    // of the call before.
    EXPECT_EQ(knob->mCenterValueColour.getARGB(), ISlider::kUnsetArgb);
}

TEST_F(Sliders, SoftKnobGeometryAndZones)
{
    auto knob = Build<SoftKnob>(R"(<softknob param="Cutoff" hittest-radius="0.5"/>)", {0, 0, 100, 60});
    // Half of the smaller side, so the knob stays round in a 100 by 60 area.
    EXPECT_FLOAT_EQ(knob->GetHalfSize(), 30.0f);
    // Angles are in radians with 0 at the top: the range runs from -2.67 on the left over the top
    // to +2.67 on the right, which leaves a gap at the bottom.
    EXPECT_NEAR(knob->AngleOf(0.0f), -2.670354f, 1e-5);
    EXPECT_NEAR(knob->AngleOf(1.0f), 2.670354f, 1e-5);
    EXPECT_NEAR(knob->AngleOf(0.5f), 0.0f, 1e-5);
    // The thumb of the middle position straight above the centre at 0.8 of the radius.
    const auto thumb = knob->GetThumbBounds(0.5f, 8.0f);
    EXPECT_NEAR(thumb.getCentreX(), 50.0f, 1e-4);
    // 0.8 * 30 = 24 pixels above the centre, and up means a smaller y.
    EXPECT_NEAR(thumb.getCentreY(), 30.0f - 24.0f, 1e-4);
    // The hit test: 15 pixels from the centre.
    EXPECT_TRUE(knob->hitTest(50 + 15, 30));
    // hittest-radius is a part of the half size, 0.5 * 30 = 15. A distance of exactly 15 still
    // hits; 16 does not.
    EXPECT_FALSE(knob->hitTest(50 + 16, 30));
    auto odd = Build<SoftKnob>(R"(<softknob param="Cutoff"/>)", {0, 0, 41, 60});
    // An odd width is halved in whole pixels: 41 gives 20, not 20.5.
    EXPECT_FLOAT_EQ(odd->GetHalfSize(), 20.0f);

    // A knob with a centre but no feature picking another parameter stays one zone.
    auto centred = Build<SoftKnob>(R"(<softknob param="Cutoff" center-color="ff303030"/>)", {0, 0, 100, 100});
    // The point is 40 pixels from the middle of a knob of radius 50, well out on the ring.
    centred->mouseMove(At(*centred, {50, 10}, {}));
    EXPECT_EQ(centred->GetMouseZone(), 2);
    EXPECT_TRUE(centred->FeaturesMayHandleMouse());
}

// The value span: from the start, from the end with "reverse-ring-drawing", from the top when bipolar.
TEST_F(Sliders, SoftKnobRingSpanStartsWhereItsModeSays)
{
    struct Case
    {
        // Added to the common attributes as raw text, so it must be empty or a complete attribute.
        const char* mAttributes;
        bool mLeft, mRight;   // the span reaches into the left or the right half
    };
    mGenerator.mParameter.mValue = 0.25f;
    // At 0.25 the value's angle is about -1.34. The plain span runs from -2.67 to there, all on
    // the left. Reversed, it runs from +2.67 back to -1.34, over the whole right half and the top
    // of the left. Bipolar, it runs from 0 to -1.34, again on the left.
    for (const Case& c : {Case{"", true, false}, Case{R"(reverse-ring-drawing="1")", true, true},
                          Case{R"(bipolar="1")", true, false}})
    {
        SCOPED_TRACE(c.mAttributes);
        // With a transparent background, the strong blue pixels can only come from the value span.
        auto knob = Build(std::string(R"(<softknob param="Cutoff" bg-color="00000000" fg-color="ff0000ff" )") +
                              c.mAttributes + "/>",
                          {0, 0, 64, 64});
        const juce::Image image = RenderPainted(64, 64, [&](juce::Graphics& g) { knob->PaintContent(g); });
        int left = 0, right = 0;
        // The two middle columns are left out: a span that starts at the top has its smoothed edge
        // there and would count on both sides. The thresholds skip faint edge pixels as well.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (x != 31 && x != 32 && image.getPixelAt(x, y).getBlue() > 200 && image.getPixelAt(x, y).getAlpha() > 200)
                    ++(x < 32 ? left : right);
        EXPECT_EQ(left > 0, c.mLeft) << left;
        EXPECT_EQ(right > 0, c.mRight) << right;
        if (c.mRight)
            EXPECT_GT(right, 2 * left) << "three quarters of the ring, most of it on the right";
    }
}

// ---- the soft bar --------------------------------------------------------------------------------------------

TEST_F(Sliders, SoftBarTrackAndThumbs)
{
    struct Row
    {
        const char* mXml;
        float mTrackWidth;
    };
    // Sizes above 1 are pixels, and 1 means the full width. margin-width is the total of both
    // sides: 100 - 10 = 90.
    for (const Row& row : std::vector<Row>{{R"(<softbar param="Cutoff" inner-width="10"/>)", 10.0f},
                                           {R"(<softbar param="Cutoff" margin-width="10"/>)", 90.0f},
                                           {R"(<softbar param="Cutoff" inner-width="1"/>)", 100.0f},
                                           {R"(<softbar param="Cutoff"/>)", 100.0f}})
    {
        auto bar = Build<SoftBar>(row.mXml, {0, 0, 100, 20});
        EXPECT_FLOAT_EQ(bar->GetTrackBounds().getWidth(), row.mTrackWidth) << row.mXml;
        // The track stays centred whatever its width, so a margin is split evenly over both sides.
        EXPECT_FLOAT_EQ(bar->GetTrackBounds().getCentreX(), 50.0f) << row.mXml;
    }
    auto bar = Build<SoftBar>(R"(<softbar param="Cutoff" horizontal="1" full-position="0" margin-width="10"/>)",
                              {0, 0, 100, 20});
    // The track runs from 5 to 95, and a thumb of 8 at the end position finishes with it: 95 - 8 =
    // 87.
    EXPECT_EQ(bar->GetThumbBounds(1.0f, 8.0f), juce::Rectangle<float>(87.0f, 0.0f, 8.0f, 20.0f));
    // Positions are parts of the track, not of the component: 5 + 0.25 * 90 = 27.5 and a length of
    // 0.25 * 90 = 22.5.
    EXPECT_EQ(bar->GetTrackPart(0.25f, 0.5f), juce::Rectangle<float>(27.5f, 0.0f, 22.5f, 20.0f));
    const AttributesMap& map = bar->GetAttributesMap();
    EXPECT_EQ(std::string(map.GetAttribute("bar-inner-shadow-offset").mGetter(*bar).AsString()), "0,0");
    map.GetAttribute("bar-drop-shadow-offset").mSetter(*bar, AttributeValue(std::string("5,7.9")));
    // The offsets are whole pixels, and a fraction is cut, not rounded: 7.9 becomes 7.
    EXPECT_EQ(bar->mDropShadow.mOffset, juce::Point<int>(5, 7));
    CallSlot<void(const std::string&)>(*bar, "SetForegroundGradientColor", std::string("0,ff000000;1,ffffffff"));
    // An assertion rather than an expectation, because the next line reads the optional. The
    // slot's text lists stops as position,colour, separated by semicolons.
    ASSERT_TRUE(bar->GetDrawable().mForeground.GetOwnGradient().has_value());
    EXPECT_EQ(bar->GetDrawable().mForeground.GetOwnGradient()->mColors.size(), 2u);
}

// ---- drag features ----------------------------------------------------------------------------------------

TEST_F(Sliders, MappedSensitivityFollowsTheValue)
{
    // Zero is refused just like a negative number: with it, a drag could not move the value at
    // all. The "(s)" is the name that Build gives its sliders.
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="mapped_sensitivity" min-sensitivity="0"/>)"),
              "(s) WithMappedSensitivity: Invalid min sensitivity");
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="mapped_sensitivity" max-sensitivity="-1"/>)"),
              "(s) WithMappedSensitivity: Invalid max sensitivity");
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    struct Row
    {
        const char* mXml;
        float mValue;
        juce::ModifierKeys mMods;
        float mSensitivity;
    };
    // Without limits the usual 0.004 applies. With them the sensitivity rises with the value:
    // 0.001 + 0.5 * 0.008 = 0.005 at the middle, and a sixteenth of it with the right button. The
    // bipolar rows expect the minimum at 0.25 and the maximum at 0.
    for (const Row& row : std::vector<Row>{
             {R"(<slider param="Cutoff" type="mapped_sensitivity"/>)", 0.3f, left, 0.004f},
             {R"(<slider param="Cutoff" type="mapped_sensitivity" min-sensitivity="0.001" max-sensitivity="0.009"/>)",
              0.5f, left, 0.005f},
             {R"(<slider param="Cutoff" type="mapped_sensitivity" min-sensitivity="0.001" max-sensitivity="0.009"/>)",
              0.5f, right, 0.005f / 16.0f},
             {R"(<softknob param="Cutoff" type="mapped_sensitivity" min-sensitivity="0.001" max-sensitivity="0.009"
                           bipolar-sensitivity="1"/>)",
              0.25f, left, 0.001f},
             {R"(<softknob param="Cutoff" type="discretizedmappedsensitivity" min-sensitivity="0.001"
                           max-sensitivity="0.009" bipolar-sensitivity="1"/>)",
              0.0f, left, 0.009f},
         })
    {
        mGenerator.mParameter.mValue = row.mValue;
        auto slider = Build(row.mXml);
        // The value is passed in as well as stored, since the sensitivity depends on it. The
        // tolerance is tight because the results go down to about 0.0003.
        EXPECT_NEAR(slider->GetEffectiveSensitivity(At(*slider, {0, 0}, row.mMods), 7, row.mValue), row.mSensitivity,
                    1e-7)
            << row.mXml;
    }
}

TEST_F(Sliders, AConstrainedSliderStaysBetweenItsLimits)
{
    // One limit is enough, but with neither the type makes no sense and building fails.
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="constrained"/>)"),
              "(s) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
              "\"constrain-lower\"");
    mGenerator.mParameters[8].mValue = 0.6f;
    mGenerator.mParameters[9].mValue = 0.1f;
    mGenerator.mParameter.mValue = 0.3f;
    // The titles tell which parameter plays which part; "main" is the one that is dragged.
    auto slider = Build(R"(<slider param="Cutoff" type="constrained" constrain-upper-margin="0.1" unbounded-drag="0">
                               <multiple_params param="Cutoff" title="main"/>
                               <multiple_params param="Upper" title="constrain-upper"/>
                               <multiple_params param="Lower" title="constrain-lower"/></slider>)");
    // The limits are known once their parameters report a change.
    slider->ParameterValueChanged(8);
    // Called by hand because the values were assigned directly to the records, which notifies
    // nobody.
    slider->ParameterValueChanged(9);
    Drag(*slider, {{30, 90}, {30, -200}});
    // The margin is kept from the upper limit: 0.6 - 0.1 = 0.5, though the drag alone would reach
    // the end of the range.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    Drag(*slider, {{30, 10}, {30, 300}});
    // No margin was given for the lower limit, so the value may come down to 0.1 itself.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.1f);
    // The limits hold for the main parameter only: another one adds its drag freely, 0.6 + 0.3.
    EXPECT_FLOAT_EQ(slider->ComputeDraggedValue(8, 0.6f, 0.3f).mValue, 0.9f);
}

TEST_F(Sliders, ACustomResetAndDiscretizedDrags)
{
    mGenerator.mParameter.mValue = 0.9f;
    auto reset = Build(R"(<softbar param="Cutoff" type="customreset" custom-reset-value="0.6"/>)");
    reset->mouseDoubleClick(At(*reset, {10, 10}));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.6f);
    // With ctrl the feature leaves the click to the slider, which keeps the value.
    mGenerator.mParameter.mValue = 0.9f;
    reset->mouseDoubleClick(At(*reset, {10, 10}, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier)));
    // The click with ctrl resets to neither the custom value nor the default.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.9f);
    auto plain = Build(R"(<softbar param="Cutoff" type="customreset"/>)");
    plain->mouseDoubleClick(At(*plain, {10, 10}));
    // Without custom-reset-value this type resets to the middle, 0.5, and not to the parameter's
    // default.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    CallSlot<void(int)>(*plain, "UseCustomReset", 0);
    plain->mouseDoubleClick(At(*plain, {10, 10}));
    // With the feature switched off, the slider's own reset is back and goes to the default, 0.25.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.25f);

    // Five steps of 0..100: 0, 25, 50, 75, 100.
    mGenerator.mParameter.mMapping = Linear(0.0f, 100.0f, -1, -1);
    mGenerator.mParameter.mValue = 0.5f;
    auto stepped = Build(R"(<softknob param="Cutoff" type="discretized" steps="5" unbounded-drag="0"/>)");
    Drag(*stepped, {{30, 60}, {30, 55}, {30, 50}});   // +0.04: stays
    // 0.54 is nearer to 0.5 than to 0.75, so the value does not move.
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    // The small moves have to add up unsnapped over the drag: each is only 0.04, and snapping them
    // one by one would never leave 0.5. Together they reach 0.66, which is nearer to 0.75.
    Drag(*stepped, {{30, 60}, {30, 50}, {30, 40}, {30, 30}, {30, 20}});   // +0.16: the next step
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.75f);
    struct Row
    {
        float mBase, mDelta, mSnapped;
    };
    // Base plus movement goes to the nearest step: 0.7 to 0.75, and 0.37 to 0.25, only just nearer
    // than 0.5. A sum below the range, -0.2, ends at 0.
    for (const Row& row : std::vector<Row>{{0.5f, 0.2f, 0.75f}, {0.5f, -0.13f, 0.25f}, {0.1f, -0.3f, 0.0f}})
        EXPECT_FLOAT_EQ(stepped->ComputeDraggedValue(7, row.mBase, row.mDelta).mValue, row.mSnapped) << row.mDelta;
    // Only while shift is down.
    auto shifted = Build(R"(<slider param="Cutoff" type="discretized" steps="5" apply-discretization-only-on="shift"/>)");
    // ComputeDraggedValue gets no event, so the feature looks at JUCE's global modifier state,
    // which the test sets itself.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_FLOAT_EQ(shifted->ComputeDraggedValue(7, 0.5f, 0.2f).mValue, 0.7f);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ(shifted->ComputeDraggedValue(7, 0.5f, 0.2f).mValue, 0.75f);
    // The state is global to the process; shift left down here would reach the tests that run
    // afterwards.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

// ---- the fader and the gesture features ---------------------------------------------------------------------

TEST_F(Sliders, FaderAttributesAndTheirErrors)
{
    struct Row
    {
        const char* mXml;
        const char* mError;
    };
    // A fader needs something to show as its handle, an image or a size, and a hover image needs a
    // normal one. Moving text and static text exclude each other.
    for (const Row& row : std::vector<Row>{
             {R"(<slider param="Cutoff" type="fader"/>)", "Fader s needs a fader-image or a fader-size"},
             {R"(<slider param="Cutoff" type="fader" fader-size="10" fader-shape="star"/>)",
              "s: Fader shape star doesn't exist."},
             {R"(<slider param="Cutoff" type="fader" fader-image="missing.png"/>)", "Fader image missing.png doesn't exist."},
             {R"(<slider param="Cutoff" type="fader" fader-size="10" fader-image-hover="h.png"/>)",
              "Fader s needs a fader-image to have a fader-image-hover"},
             {R"(<slider param="Cutoff" type="fader" fader-size="10" fader-with-text="1" fader-with-static-text="1"/>)",
              "s: cannot have both fader-display-text and fader-display-static-text."},
         })
        EXPECT_EQ(ErrorOf(row.mXml), row.mError) << row.mXml;

    auto fader = Build(R"(<slider param="Cutoff" type="fader" fader-size="10" fader-color="ff808080"/>)");
    EXPECT_EQ(fader->GetTypeName(), "fader");
    // Where the pointer reappears after a drag: at the value by default, in the middle when the
    // value returns by itself, and wherever drag-release-pos says if it is given.
    EXPECT_EQ(fader->mDragReleasePos, ISliderAttribute::kReleaseAtValue);
    EXPECT_EQ(Build(R"(<slider param="Cutoff" type="fader" fader-size="10" automatic-reset-ms="50"/>)")->mDragReleasePos,
              ISliderAttribute::kReleaseAtMiddle);
    EXPECT_EQ(Build(R"(<slider param="Cutoff" type="fader" fader-size="10" drag-release-pos="click"/>)")->mDragReleasePos,
              ISliderAttribute::kReleaseAtClick);
    const AttributesMap& map = fader->GetAttributesMap();
    // The map keeps the name of the view, though it also contains the attributes that the fader
    // type adds.
    EXPECT_EQ(map.GetName(), "slider");
    EXPECT_EQ(map.GetAttribute("fader-size").mGetter(*fader).AsFloat(), 10.0);
}

TEST_F(Sliders, AFaderJumpsToThePressAndMayBeHitOnlyOnItsHandle)
{
    mGenerator.mParameter.mValue = 0.5f;
    auto fader = Build(R"(<slider param="Cutoff" type="fader" fader-size="10" fader-color="ff808080"
                                   enable-hit-test="1" unbounded-drag="0"/>)",
                       {0, 0, 40, 100});
    // The handle of 10 pixels at 0.5: from 45 to 55.
    EXPECT_TRUE(fader->hitTest(20, 45));
    EXPECT_TRUE(fader->hitTest(20, 54));
    // The handle's range is half open: 45 belongs to it and 55 does not, which makes exactly 10
    // rows.
    EXPECT_FALSE(fader->hitTest(20, 55));
    EXPECT_FALSE(fader->hitTest(20, 10));
    // A press on the handle drags from where it is; beside it the value jumps to the press.
    mGenerator.Take();
    Drag(*fader, {{20, 50}, {20, 45}});
    // The press inside the handle does not jump; only the 5 pixels of the drag count, 5 * 0.004 =
    // 0.02.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.52f, 1e-5);
    // A press without any movement is enough to jump: the bottom edge is 0.
    Drag(*fader, {{20, 100}});
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.0f);
    Drag(*fader, {{20, 0}, {20, 25}});
    // The press at the top jumps to 1 first, then 25 pixels down take away 0.1.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.9f, 1e-5);
    const Strings journal = mGenerator.Take();
    // Each of the three presses opens exactly one gesture, so the jump and the drag that follows
    // it belong together.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "end"), 3);

    // Transparent and without an image: never hit.
    auto invisible = Build(R"(<slider param="Cutoff" type="fader" fader-size="10" enable-hit-test="1"/>)");
    // Neither a colour nor an image was given, so the handle cannot be seen, and its middle is not
    // hit either.
    EXPECT_FALSE(invisible->hitTest(20, 50));
    // Discrete parameters of a vertical slider: half the range per height.
    mGenerator.mParameter.mCount = 3;
    auto discrete = Build(R"(<slider param="Cutoff" type="fader" fader-size="10"/>)", {0, 0, 40, 100});
    // 0.5 / 100 pixels = 0.005, so the full range takes twice the slider's height.
    EXPECT_FLOAT_EQ(discrete->GetEffectiveSensitivity(At(*discrete, {0, 0}), 7, 0.5f), 0.005f);
}

TEST_F(Sliders, NotifyOnReleaseAndMouseDownParameters)
{
    // The type copies its value to a second parameter, so it cannot be built without one.
    EXPECT_EQ(ErrorOf(R"(<slider param="Cutoff" type="mouseupnotifier"/>)"),
              "(s) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
    mGenerator.mParameter.mValue = 0.5f;
    mGenerator.mParameters[8].mValue = 0.0f;
    auto notifier = Build(R"(<slider param="Cutoff" type="mouseupnotifier" unbounded-drag="0">
                                 <multiple_params param="Cutoff" title="main"/>
                                 <multiple_params param="Upper" title="secondary"/></slider>)");
    Drag(*notifier, {{30, 60}, {30, 35}, {30, 10}});
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.7f, 1e-5);
    EXPECT_NEAR(mGenerator.mParameters[8].mValue, 0.7f, 1e-5);
    // The second parameter gets one write, the final value: the 0.6 that the drag passes through
    // never reaches it.
    EXPECT_EQ(mGenerator.mParameters[8].mJournal, (Strings{"begin", "set 0.7", "end"}));
    // The main parameter's gesture must be closed too, even though the release also serves the
    // other one.
    EXPECT_EQ(mGenerator.Take().back(), "end");

    mGenerator.mParameters[9].mJournal.clear();
    auto pressed = Build(R"(<slider param="Cutoff" type="mousedownparam" unbounded-drag="0">
                                <multiple_params param="Cutoff" title="main"/>
                                <multiple_params param="Lower" title="mouse-down-param"/></slider>)");
    pressed->mouseDown(At(*pressed, {30, 50}));
    EXPECT_FLOAT_EQ(mGenerator.mParameters[9].mValue, 1.0f);
    pressed->mouseUp(At(*pressed, {30, 50}, {}));
    EXPECT_FLOAT_EQ(mGenerator.mParameters[9].mValue, 0.0f);
    // Press and release are two separate gestures, so no gesture stays open while the button is
    // held.
    EXPECT_EQ(mGenerator.mParameters[9].mJournal, (Strings{"begin", "set 1", "end", "begin", "set 0", "end"}));
}

TEST_F(Sliders, PicturesOfFaders)
{
    struct Item
    {
        std::string mXml;
        float mValue;
        juce::Rectangle<int> mArea;
    };
    // Shared attributes for the rows; each row puts the element's name before them and closes the
    // element itself.
    const std::string track = R"(param="Cutoff" type="fader" bg-color="ff3a3a40" fg-color="ff4fb3ff" )";
    const std::vector<Item> items = {
        {"<softbar " + track + R"(inner-width="6" fader-size="14" fader-color="ffd8d8d8" fader-corners-size="3"/>)", 0.3f,
         {0, 0, 30, 100}},
        {"<softbar " + track + R"(inner-width="6" fader-size="14" fader-color="ffd8d8d8" fader-border-thickness="2"
                                  fader-border-color="ff4fb3ff" fader-shadow-size="4" fader-shadow-y="2"/>)",
         0.8f, {40, 0, 30, 100}},
        {"<softbar " + track + R"(horizontal="1" inner-height="4" fader-size="16" fader-shape="circle"
                                  fader-color="ffffffff" fader-border-thickness="2" fader-border-color="ff303036"/>)",
         0.6f, {80, 10, 140, 20}},
        {"<softbar " + track + R"(horizontal="1" inner-height="4" fader-size="30" fader-color="ff505058"
                                  fader-with-text="1" text-color="ffffffff" text-size="10"/>)",
         0.25f, {80, 50, 140, 20}},
    };
    const juce::Image picture = RenderPainted(230, 100, [&](juce::Graphics& g) {
        for (const Item& item : items)
        {
            // Set before the slider is built, so that it already reads this value when it binds to
            // the parameter.
            mGenerator.mParameter.mValue = item.mValue;
            auto slider = Build(item.mXml, {0, 0, item.mArea.getWidth(), item.mArea.getHeight()});
            // Restores the origin at the end of each round; setOrigin adds to the current one, so
            // the offsets would pile up otherwise.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(item.mArea.getPosition());
            slider->PaintContent(g);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "faders"));
}

// ---- the simple slider -------------------------------------------------------------------------------------

TEST_F(Sliders, SimpleSliderElementsAndTheirErrors)
{
    struct Row
    {
        const char* mXml;
        int32_t mImages;
        Slider::Style mStyle;
    };
    // The image count comes from the number at the end of the file name, 31 in knob_31, unless
    // image-nb gives it: 12 beats the 3 of k_3. Style names are case-sensitive, and an unknown one
    // falls back to the rotary knob without an error.
    for (const Row& row : std::vector<Row>{
             {R"(<knob image="knobs/knob_31.png"/>)", 31, Slider::kRotaryKnob},
             {R"(<fader style="kVerticalFader" image="fader.png"/>)", 0, Slider::kVerticalFader},
             {R"(<fader style="kverticalfader"/>)", 0, Slider::kRotaryKnob},
             {R"(<knob image="k_3.png" image-nb="12" style="kHorizontalBar"/>)", 12, Slider::kHorizontalBar},
         })
    {
        const Slider::SSliderAttribute record = Slider::ReadAttributes(Parse(row.mXml), mShared);
        EXPECT_EQ(record.mNbImages, row.mImages) << row.mXml;
        EXPECT_EQ(record.mStyle, row.mStyle) << row.mXml;
    }
    // Does for simple sliders what ErrorOf does for composed ones, with the same cut at the last
    // bracket.
    const auto error = [&](const char* inXml) {
        try
        {
            BuildSimple(inXml);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.rfind("("));
        }
        return std::string("no exception");
    };
    // The name has no number at its end, so a rotary knob has to be told how many images its strip
    // holds.
    EXPECT_EQ(error(R"(<knob param="Cutoff" image="knob.png"/>)"), "Attribute (image-nb) required not defined");
    EXPECT_EQ(error(R"(<knob param="Cutoff" mapping="linear"/>)"), "Attribute (mapping-min) required not defined");
    // Parameter 7 is continuous here, as its count was left at 0.
    EXPECT_EQ(error(R"(<knob param="Cutoff" discrete-value-offset="1"/>)"),
              "The slider attribute discrete-value-offset can be used only for discrete parameters.");
    EXPECT_EQ(error(R"(<fader param="Cutoff" style="kVerticalFader" image="missing.png"/>)"),
              "Can't find image missing.png for slider k");
    // Reading keeps the attribute as written; the limit of 1 is applied only when the slider is
    // made from it.
    EXPECT_EQ(Slider::ReadAttributes(Parse(R"(<knob inner-width="1.5"/>)"), mShared).mInnerWidth, 1.5f);
    EXPECT_FLOAT_EQ(BuildSimple(R"(<knob param="Cutoff" inner-width="1.5" style="kVerticalBar"/>)")->mInnerWidth, 1.0f);
}

TEST_F(Sliders, SimpleSliderDragsStepsWrapsAndToggles)
{
    mGenerator.mParameter.mValue = 0.5f;
    auto slider = BuildSimple(R"(<fader param="Cutoff" style="kVerticalBar"/>)");
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // The simple slider counts the other way round: pixels for the full range, so a larger number
    // is slower. 250 pixels match 0.004 per pixel, and ctrl makes it 16 times as many.
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(At(*slider, {0, 0}, left)), 250.0f);
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(At(*slider, {0, 0}, ctrl)), 4000.0f);
    // 50 pixels up of 250.
    Drag(*slider, {{20, 60}, {20, 10}});
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.7f, 1e-5);
    const Strings journal = mGenerator.Take();
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");

    auto circular = BuildSimple(R"(<knob param="Cutoff" circular="true"/>)");
    mGenerator.mParameter.mValue = 0.9f;
    // The slider remembers the last value itself, and the direct assignment above did not tell it,
    // so its copy is set by hand.
    circular->mGuiOldValueNormalized = 0.9f;
    Drag(*circular, {{20, 90}, {20, 0}});   // +0.36
    // 0.9 + 90 / 250 = 1.26, which wraps to 0.26.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.26f, 1e-5);

    // Five drag steps: small moves change nothing, a larger one moves one step; two steps toggle.
    mGenerator.mParameter.mValue = 0.5f;
    auto stepped = BuildSimple(R"(<knob param="Cutoff"/>)");
    CallSlot<void(int)>(*stepped, "SetNbDiscretizationSteps", 5);
    // 10 / 250 = 0.04 is too little for a step of 0.25; the 30 pixels of the next drag, 0.12, are
    // enough for one.
    Drag(*stepped, {{20, 50}, {20, 40}});
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.5f);
    Drag(*stepped, {{20, 50}, {20, 20}});
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.75f);
    CallSlot<void(int)>(*stepped, "SetNbDiscretizationSteps", 2);
    // With two steps a press without movement acts as a switch: from 0.75, in the upper half, it
    // goes to 0.
    stepped->mouseDown(At(*stepped, {20, 50}));
    stepped->mouseUp(At(*stepped, {20, 50}, {}));
    EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, 0.0f);

    // A discrete vertical fader: twice its height for the range.
    mGenerator.mParameter.mCount = 4;
    auto discrete = BuildSimple(R"(<fader param="Cutoff" style="kVerticalFader"/>)");
    // 2 * 100, the default height of BuildSimple. The count must be set before building, as in the
    // line above the slider.
    EXPECT_FLOAT_EQ(discrete->GetDragSensitivity(At(*discrete, {0, 0}, left)), 200.0f);
}

TEST_F(Sliders, SimpleSliderFineRemainderResetsAndTypedValues)
{
    // A fine drag lands on 0.123 of the displayed scale; a coarse drag keeps the extra digits.
    mGenerator.mParameter.mMapping = Linear(0.0f, 1.0f, -1, -1);
    mGenerator.mParameter.mValue = 0.1f;
    auto slider = BuildSimple(R"(<knob param="Cutoff" mapping-precision="1" mapping-precision-finetune="3"/>)");
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // 0.1 + 92 / 4000 = 0.123, and the fine precision keeps all three decimals.
    Drag(*slider, {{20, 60}, {20, -32}}, ctrl);   // 92 of 4000
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.123f, 1e-5);
    EXPECT_EQ(slider->GetValueText(-1), "0.123");
    // The coarse part is snapped to one decimal, 0.1 + 0.1 = 0.2, and the 0.023 left from the fine
    // drag is added again. Without the remainder, a coarse drag would throw away the fine setting.
    Drag(*slider, {{20, 60}, {20, 35}});   // 25 of 250: 0.2 plus the remainder
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.223f, 1e-5);
    // A double click returns to the default; with ctrl it only drops the remainder.
    slider->mouseDoubleClick(At(*slider, {20, 50}, ctrl));
    // Only the 0.023 goes away: the value stays at 0.2 and does not return to the default.
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.2f, 1e-5);
    // The default, 0.25, snapped to one decimal.
    slider->mouseDoubleClick(At(*slider, {20, 50}));
    EXPECT_NEAR(mGenerator.mParameter.mValue, 0.3f, 1e-5);

    // Typed values in the text style: numbers apply, other text changes nothing.
    mGenerator.mParameter.mMapping = Linear(0.0f, 100.0f, 1, 1);
    auto text = BuildSimple(R"(<knob param="Cutoff" style="kDraggableText" type-value=""/>)", {0, 0, 60, 20});
    ASSERT_NE(text->GetTextEditor(), nullptr);
    // The order matters: "-" must follow "40" to show that the value before it survives. 250 lies
    // beyond the range of 0 to 100 and is limited to its end.
    for (const auto& [typed, value] : std::vector<std::pair<const char*, float>>{{"40", 0.4f}, {"-", 0.4f}, {"250", 1.0f}})
    {
        text->GetTextEditor()->setText(typed);
        // Called directly, since setting the text does not press return, and the value is taken
        // over on return.
        text->textEditorReturnKeyPressed(*text->GetTextEditor());
        EXPECT_FLOAT_EQ(mGenerator.mParameter.mValue, value) << typed;
    }
    EXPECT_EQ(text->GetValueText(-1), "100.0");
}

TEST_F(Sliders, AHoverableKnobIsHitInsideItsCircle)
{
    EXPECT_THROW(HoverableSlider::Create(Parse(R"(<hoverable_knob param="Cutoff" image="knob_3.png"/>)"), "h", mShared),
                 CException);
    // Made directly from a default attribute record, without XML, which is all that the hit test
    // and the image names need.
    HoverableSlider knob("h", Slider::SSliderAttribute(), &mGenerator, 7);
    knob.setBounds(0, 0, 40, 40);
    // The inscribed circle of the width; with 0.25, half of it.
    EXPECT_TRUE(knob.hitTest(20, 1));
    // The corner lies inside the bounds but about 27 pixels from the middle, outside the circle of
    // 20.
    EXPECT_FALSE(knob.hitTest(1, 1));
    // The radius is a part of the width: 0.25 * 40 = 10. A point exactly 10 away misses, one 9
    // away hits.
    knob.mHitRadius = 0.25f;
    EXPECT_TRUE(knob.hitTest(20, 11));
    EXPECT_FALSE(knob.hitTest(20, 10));
    knob.mouseEnter(At(knob, {20, 20}));
    // Entering and leaving only switch the name of the image to draw, so leaving must restore the
    // normal one.
    EXPECT_EQ(knob.mCurrentImageName, "hover-image");
    knob.mouseExit(At(knob, {20, 20}));
    EXPECT_EQ(knob.mCurrentImageName, "image");
}

// ---- sliders without a parameter ------------------------------------------------------------------------

TEST_F(Sliders, AnUncontrolledSliderDragsItsOwnValue)
{
    // The base class keeps no value: it reads and writes through these two overrides, so a float
    // is enough to test it.
    struct Stored : IUncontrolledSlider
    {
        Stored() : IUncontrolledSlider("u") { setBounds(0, 0, 100, 40); }
        float GetValue() override { return mStored; }
        void SetValue(float inValue) override { mStored = inValue; }
        float mStored = 0.5f;
    };
    Stored slider;
    slider.mBipolar = true;
    // A bipolar bar starts in the middle and a negative value extends to the left: half of the 50
    // pixels on that side, from 25 to 50.
    EXPECT_EQ(slider.GetBarBounds(-0.5f), juce::Rectangle<float>(25.0f, 0.0f, 25.0f, 40.0f));
    slider.mVertical = true;
    // Upright, negative values go down from the middle: y from 20 to 30 in a height of 40.
    EXPECT_EQ(slider.GetBarBounds(-0.5f), juce::Rectangle<float>(0.0f, 20.0f, 100.0f, 10.0f));
    slider.mBipolar = false;
    // The press point stays at y = 30 in all these events, so the slider can measure each drag
    // from there.
    const auto at = [&](float inY) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, inY}, {}, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &slider, &slider, juce::Time(), {10.0f, 30.0f}, juce::Time(), 1, false);
    };
    slider.mouseDown(at(30.0f));
    slider.mouseDrag(at(10.0f));
    // 20 pixels up add 0.2, which is 0.01 per pixel.
    EXPECT_NEAR(slider.mStored, 0.7f, 1e-5);
    // Measured from the press, this is 250 pixels up, far beyond the end; the stored value must
    // stop at 1.
    slider.mouseDrag(at(-220.0f));
    slider.mouseUp(at(-220.0f));
    EXPECT_FLOAT_EQ(slider.mStored, 1.0f);
}

// ---- pictures ----------------------------------------------------------------------------------------------------

TEST_F(Sliders, PicturesOfKnobsAndBarsInTheirStates)
{
    struct Item
    {
        std::string mXml;
        float mValue;
        juce::Rectangle<int> mArea;
        bool mDisabled;
    };
    // These texts are left open on purpose: each row adds its own attributes and the closing of
    // the element.
    const std::string knob = R"(<softknob param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" )";
    const std::string centred = knob + R"(center-color="ff2a2a2e" center-value-color="ffe0e0e0" ring-thickness="0.22"
                                          center-size="0.6" center-outline="0.06" center-shadow="1" )";
    const std::string bar = R"(<softbar param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" rounded-corners-size="3" )";
    const std::vector<Item> items = {
        {(knob + "/>"), 0.0f, {0, 0, 64, 64}, false},
        {(knob + "/>"), 0.5f, {70, 0, 64, 64}, false},
        {(knob + "/>"), 1.0f, {140, 0, 64, 64}, false},
        {(knob + R"(bipolar="1"/>)"), 0.25f, {210, 0, 64, 64}, false},
        {(centred + "/>"), 0.3f, {280, 0, 64, 64}, false},
        {(centred + R"(max-angle-color="ffd0d0d0"/>)"), 0.8f, {350, 0, 64, 64}, false},
        {(knob + "/>"), 0.6f, {420, 0, 64, 64}, true},
        {(bar + R"(horizontal="1"/>)"), 0.0f, {0, 80, 140, 16}, false},
        {(bar + R"(horizontal="1"/>)"), 0.65f, {0, 104, 140, 16}, false},
        {(bar + R"(horizontal="1" bipolar="1" center-color="ffd0d0d0"/>)"), 0.3f, {0, 128, 140, 16}, false},
        {(bar + R"(margin-width="6"/>)"), 0.4f, {160, 76, 20, 70}, false},
        {(bar + "/>"), 1.0f, {190, 76, 20, 70}, false},
        {(bar + R"(horizontal="1"/>)"), 0.5f, {220, 104, 140, 16}, true},
    };
    const juce::Image picture = RenderPainted(500, 150, [&](juce::Graphics& g) {
        for (const Item& item : items)
        {
            // Slider and value change from row to row while the parameter is the same, so each
            // item is built and painted before the next one overwrites the value.
            mGenerator.mParameter.mValue = item.mValue;
            auto slider = Build(item.mXml, {0, 0, item.mArea.getWidth(), item.mArea.getHeight()});
            // Set on the built slider, as the look of a disabled one comes from the component's
            // state and not from an attribute.
            slider->setEnabled(!item.mDisabled);
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(item.mArea.getPosition());
            slider->PaintContent(g);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "sliders"));
}

TEST_F(Sliders, PicturesOfSimpleSliderStyles)
{
    struct Item
    {
        std::string mXml;
        float mValue;
        juce::Rectangle<int> mArea;
    };
    const std::string look = R"(param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" text-color="ffe0e0e0" )";
    const std::vector<Item> items = {
        {"<fader style=\"kVerticalBar\" " + look + "/>", 0.3f, {0, 0, 16, 80}},
        {"<fader style=\"kVerticalBar\" inner-width=\"0.5\" " + look + "/>", 0.8f, {24, 0, 16, 80}},
        {"<fader style=\"kHorizontalBar\" origin=\"0.5\" inner-width=\"0.5\" " + look + "/>", 0.2f, {50, 0, 120, 16}},
        {"<fader style=\"kHorizontalBar\" " + look + "/>", 0.7f, {50, 24, 120, 16}},
        {"<knob style=\"kDraggableText\" " + look + "/>", 0.42f, {50, 48, 60, 24}},
        {"<knob style=\"kDraggableIcon\" text=\"o\" text-size=\"12\" inner-width=\"0.5\" " + look + "/>", 0.6f,
         {180, 0, 20, 80}},
        {"<knob " + look + "/>", 0.5f, {210, 0, 30, 80}},
    };
    // Gives the text style a scale and one decimal, so 0.42 stands for 42.0 in the draggable text.
    mGenerator.mParameter.mMapping = Linear(0.0f, 100.0f, 1, 1);
    const juce::Image picture = RenderPainted(250, 80, [&](juce::Graphics& g) {
        for (const Item& item : items)
        {
            mGenerator.mParameter.mValue = item.mValue;
            // Built at 0, 0 in its own size; the shifted origin puts it in its place in the common
            // picture.
            auto slider = BuildSimple(item.mXml, {0, 0, item.mArea.getWidth(), item.mArea.getHeight()});
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(item.mArea.getPosition());
            slider->PaintContent(g);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "simple-sliders"));
}
