// The text slider over fake parameters: the text it shows, typed values, the keys it takes and
// its drawings.
#include "tests/widgets/SliderTestSupport.h"

#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <functional>

namespace {

class TextSliders : public Sliders
{
protected:
    std::unique_ptr<TextSlider> BuildText(const std::string& inAttributes, juce::Rectangle<int> inBounds = {0, 0, 80, 24})
    {
        return Build<TextSlider>(R"(<textslider param="Cutoff" )" + inAttributes + "/>", inBounds);
    }
    // A press on the slider, then the text's keys as the toolkit hands them on (the slider takes
    // the first, its editor, open from then on, the others) and Return; whether the editor closed
    // (the value was taken); an editor left open is closed with Escape. The click's own gesture,
    // which changes nothing, is dropped.
    bool Type(TextSlider& ioSlider, const std::string& inText)
    {
        ioSlider.mouseDown(At(ioSlider, {40, 12}));
        ioSlider.mouseUp(At(ioSlider, {40, 12}, {}));
        mGenerator.Take();
        juce::TextEditor& editor = ioSlider.GetEditor();
        for (size_t i = 0; i < inText.size(); ++i)
        {
            const juce::KeyPress key(inText[i], {}, juce::juce_wchar(inText[i]));
            EXPECT_TRUE(i == 0 ? ioSlider.keyPressed(key) : editor.keyPressed(key)) << inText;
            if (i == 0)
                EXPECT_TRUE(UiSession::RunUntil([&] { return ioSlider.mIsEditing; })) << inText;
        }
        EXPECT_EQ(editor.getText().toStdString(), inText);
        editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The editor tells its Return by a message: one posted after it has run once it has.
        bool told = false;
        juce::MessageManager::callAsync([&told] { told = true; });
        EXPECT_TRUE(UiSession::RunUntil([&] { return told; }));
        const bool taken = !ioSlider.mIsEditing;
        if (!taken)
            editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(UiSession::RunUntil([&] { return !ioSlider.mIsEditing; })) << inText;
        return taken;
    }
    // Sets the value as the host would and answers the text shown.
    static std::string TextAt(TextSlider& ioSlider, FakeParameter& ioParameter, float inValue)
    {
        ioParameter.mValue = inValue;
        ioSlider.ParameterValueChanged(7);
        return ioSlider.GetText();
    }
};

} // namespace

TEST_F(TextSliders, TheTextFollowsTheMappingTheNamesAndTheTexts)
{
    Param(7).mMapping = Linear(0.0f, 100.0f, 1, 2);
    Param(7).mUnit = "Hz";
    struct Row
    {
        const char* mAttributes;
        float mValue;
        const char* mText;
    };
    for (const Row& row : std::vector<Row>{
             {R"(display-mapping="0")", 0.25f, "0.250"},
             {R"(display-mapping="0" precision-displayed="0")", 0.25f, "0"},
             {R"(display-mapping="0" precision-displayed="-4")", 0.25f, "0"},
             {"", 0.5f, "50.000"},
             {R"(display-unit="1")", 0.5f, "50.000 Hz"},
             {R"(display-unit="1" unit="%" text-prefix="F ")", 0.5f, "F 50.000 %"},
             {R"(text-for-value="0.5;Half" display-unit="1")", 0.5f, "Half"},
             {R"(text-for-value="0.5;Half" display-unit="1")", 0.25f, "25.000 Hz"},
             {R"(text-for-value="1;" text-prefix="&gt;")", 1.0f, ">"},
             {R"(text-for-value="0.5;One" text-for-value="0.5;Two;2")", 0.5f, "Two;2"},
             {R"(display-param-text="1" display-unit="1" text-prefix="P")", 0.5f, "Ptext 0.500000 Hz"},
             {R"(display-tooltip="1" text-prefix="P" show-standard-tooltip="= @")", 0.5f, "= text 0.500000 Hz"},
             {R"(reverse="1")", 0.25f, "75.000"},
         })
    {
        auto slider = BuildText(row.mAttributes);
        EXPECT_EQ(TextAt(*slider, Param(7), row.mValue), row.mText) << row.mAttributes << " at " << row.mValue;
    }
    // A discrete parameter shows its value name, the unit after it.
    Param(7).mCount = 2;
    Param(7).mNames = {"Off", "On"};
    auto names = BuildText(R"(display-unit="1" unit="dB")");
    EXPECT_EQ(TextAt(*names, Param(7), 1.0f), "On dB");
    EXPECT_EQ(std::string(names->GetAttributesMap().GetName()), "textslider");

    for (const auto& [xml, error] : std::vector<std::pair<std::string, const char*>>{
             {R"(<textslider param="Cutoff" text-for-value="0.5"/>)",
              "text-for-value attribute malformed in s. Should be 'value_in_float;text'."},
             {R"(<textslider param="Cutoff" text-for-value=""/>)",
              "text-for-value attribute malformed in s. Should be 'value_in_float;text'."},
             {R"(<textslider param="Cutoff" display-arrows="1"/>)", "s: Attribute (arrows-color) required not defined"},
         })
        EXPECT_EQ(ErrorOf(xml), error) << xml;
}

TEST_F(TextSliders, TheMappingSlotShowsAtTheNextChangeOfValue)
{
    Param(7).mMapping = Linear(0.0f, 100.0f, 1, 2);
    Param(7).mValue = 0.5f;
    auto slider = BuildText("");
    ASSERT_EQ(slider->GetText(), "50.000");
    CallSlot<void(int)>(*slider, "DisplayMapping", 0);
    EXPECT_EQ(slider->GetText(), "50.000");
    EXPECT_EQ(TextAt(*slider, Param(7), 0.25f), "0.250");
    CallSlot<void(int)>(*slider, "DisplayMapping", 1);
    EXPECT_EQ(TextAt(*slider, Param(7), 0.5f), "50.000");
    CallSlot<void(const std::string&)>(*slider, "SetArrowsColor", std::string("0xff102030"));
    EXPECT_EQ(slider->mArrowsColour, juce::Colour(0xff102030));
    CallSlot<void(const std::string&)>(*slider, "SetArrowsColor", std::string("zz"));
    EXPECT_EQ(slider->mArrowsColour, juce::Colour(ISlider::kUnsetArgb));
}

// A value under a knob, both bound to one parameter, written twice between two paints: first
// told to them (as a preset load's value), then written again without a word to them (as a value
// kept through the load may be). The next paint shows the value as it is now, as the knob's
// drawing does; when the first value comes back, told, both take it as a change: the text shows
// it and the knob draws it again and tells its value signal.
TEST_F(TextSliders, AValueWrittenTwiceBetweenTwoPaintsShowsAsItIsNow)
{
    Param(7).mMapping = Linear(-48.0f, 24.0f, 2, 2);
    Param(7).mUnit = "dB";
    Param(7).mValue = 0.5f;
    auto value = BuildText(R"(display-unit="1" precision-displayed="2")");
    auto knob = Build(R"(<softknob param="Cutoff"/>)", {0, 0, 40, 40});
    std::vector<double> told;
    ASSERT_TRUE(knob->RegisterSignalImpl("ParameterValueChanged"));
    boost::any_cast<Signal<void(double)>*>(knob->FindSignal("ParameterValueChanged")->value)
        ->connect([&](double inValue) { told.push_back(inValue); });
    const auto paint = [&] {
        for (juce::Component* component : std::initializer_list<juce::Component*>{value.get(), knob.get()})
        {
            juce::Image image(juce::Image::ARGB, component->getWidth(), component->getHeight(), true);
            juce::Graphics g(image);
            component->paintEntireComponent(g, false);
        }
    };
    const auto tell = [&](float inValue) {
        Param(7).mValue = inValue;
        value->ParameterValueChanged(7);
        knob->ParameterValueChanged(7);
    };
    paint();
    ASSERT_EQ(value->GetText(), "-12.00 dB");

    tell(1.0f);
    EXPECT_EQ(value->GetText(), "24.00 dB");
    Param(7).mValue = 0.5f;
    paint();
    EXPECT_EQ(value->GetText(), "-12.00 dB");

    told.clear();
    tell(1.0f);
    EXPECT_EQ(value->GetText(), "24.00 dB");
    EXPECT_EQ(told, std::vector<double>{1.0});
    // A paint that showed what it was told leaves the next same value alone.
    paint();
    told.clear();
    tell(1.0f);
    EXPECT_TRUE(told.empty());
}

TEST_F(TextSliders, ATypedNumberPicksAValueNameOrTheMappedValue)
{
    struct Row
    {
        std::vector<std::string> mNames;
        const char* mTyped;
        float mValue;   // -1: nothing written, the editor stays open
        int32_t mOrder;
        float mFrom = 0.4f;   // the value before
        const char* mUnit = "";   // the parameter's
    };
    // Steps that show times, as Glide's do: at 0.4 the value shows "700 ms", at 0.9 "18.00 s".
    const std::vector<std::string> times{"0 ms", "46.7 ms", "56.0 ms", "700 ms", "1.00 s", "1.70 s", "2.86 s", "18.00 s"};
    const float timeStep = 1.0f / 7.0f;
    const std::vector<std::string> rates{"Off", "0.5 Hz", "2 Hz", "8 Hz"};
    const std::vector<std::string> cents{"-100", "-50", "0", "50", "100"};
    for (const Row& row : std::vector<Row>{
             {{"1", "2", "4", "8"}, "3", 2.0f / 3.0f, TextSlider::kIncreasing},
             {{"1", "2", "4", "8"}, "9", 1.0f, TextSlider::kIncreasing},
             {{"1", "2", "4", "8"}, "-5", 0.0f, TextSlider::kIncreasing},
             {{"8", "4", "2", "1"}, "3", 2.0f / 3.0f, TextSlider::kDecreasing},
             {{"1", "5", "3"}, "5", 0.5f, TextSlider::kUnordered},
             {{"1", "5", "3"}, "4", -1.0f, TextSlider::kUnordered},
             {{"Off", "On"}, "1", 1.0f, TextSlider::kIncreasing},
             {{"Off", "On"}, "7", 1.0f, TextSlider::kIncreasing},
             {{"Off", "On"}, "-2", 0.0f, TextSlider::kIncreasing},
             // A number typed for steps that show values picks the nearest, read in the unit the
             // value shows; steps whose names show more than a value ("1/4") take it as an index.
             {times, "50", timeStep, TextSlider::kIncreasing},
             {times, "1000", 4 * timeStep, TextSlider::kIncreasing},
             {times, "3", 0.0f, TextSlider::kIncreasing},
             {times, "3", 6 * timeStep, TextSlider::kIncreasing, 0.9f},
             {times, "2", 5 * timeStep, TextSlider::kIncreasing, 0.9f},
             {times, "500", 1.0f, TextSlider::kIncreasing, 0.9f},
             // With a unit, in that unit: ms typed where s shows, s where ms shows, with or
             // without a space, in either case; a unit of another quantity is refused.
             {times, "46.7 ms", timeStep, TextSlider::kIncreasing, 0.9f},
             {times, "50 ms", timeStep, TextSlider::kIncreasing, 0.9f},
             {times, "1 s", 4 * timeStep, TextSlider::kIncreasing, 0.0f},
             {times, "0.0467s", timeStep, TextSlider::kIncreasing, 0.0f},
             {times, "1.7 S", 5 * timeStep, TextSlider::kIncreasing, 0.0f},
             {times, "700 ms", 3 * timeStep, TextSlider::kIncreasing, 0.9f},
             {times, "2 Hz", -1.0f, TextSlider::kIncreasing, 0.9f},
             {times, "5 dB", -1.0f, TextSlider::kIncreasing, 0.9f},
             {rates, "1", 1.0f / 3.0f, TextSlider::kIncreasing, 0.9f},
             {rates, "6", 1.0f, TextSlider::kIncreasing, 0.0f},
             {rates, "0.008 kHz", 1.0f, TextSlider::kIncreasing, 0.9f},
             {rates, "2 ms", -1.0f, TextSlider::kIncreasing, 0.9f},
             {{"1/4", "1/8", "1/16"}, "1", 0.5f, TextSlider::kIncreasing},
             // Numbers as names, in the parameter's unit: semitones typed where cents show.
             {cents, "50", 0.75f, TextSlider::kIncreasing, 0.5f, "cents"},
             {cents, "0.5 st", 0.75f, TextSlider::kIncreasing, 0.5f, "cents"},
             {cents, "-1 semitones", 0.0f, TextSlider::kIncreasing, 0.5f, "cents"},
             {cents, "-50 cents", 0.25f, TextSlider::kIncreasing, 0.5f, "cents"},
             {cents, "1 s", -1.0f, TextSlider::kIncreasing, 0.5f, "cents"},
             // A name made of a number typed picks that step.
             {{"Off", "1/2", "1", "2", "4", "8"}, "2", 0.6f, TextSlider::kIncreasing},
             {{"Off", "1/2", "1", "2", "4", "8"}, "3", 0.6f, TextSlider::kIncreasing},
         })
    {
        SCOPED_TRACE(row.mNames.front() + " typed " + row.mTyped);
        Param(7).mCount = int32_t(row.mNames.size());
        Param(7).mNames = row.mNames;
        Param(7).mValue = row.mFrom;
        Param(7).mUnit = row.mUnit;
        auto slider = BuildText("");
        EXPECT_EQ(slider->mValueNamesOrder, row.mOrder);
        mGenerator.Take();
        EXPECT_EQ(Type(*slider, row.mTyped), row.mValue != -1.0f);
        if (row.mValue == -1.0f)
        {
            EXPECT_TRUE(mGenerator.Take().empty());
            EXPECT_FLOAT_EQ(Param(7).mValue, row.mFrom);
        }
        else
            EXPECT_FLOAT_EQ(Param(7).mValue, row.mValue);
    }
    // A continuous parameter takes the mapped value, clamped into its range, as one edit; the
    // slider's own direction does not turn it round.
    Param(7) = FakeParameter();
    Param(7).mMapping = Linear(-50.0f, 50.0f, -1, -1);
    for (const char* attributes : {"", R"(reverse="1")"})
    {
        auto slider = BuildText(attributes);
        mGenerator.Take();
        EXPECT_TRUE(Type(*slider, "25"));
        EXPECT_FLOAT_EQ(Param(7).mValue, 0.75f) << attributes;
        EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0.75", "end"}));
        EXPECT_TRUE(Type(*slider, "900"));
        EXPECT_FLOAT_EQ(Param(7).mValue, 1.0f);
        // A text without a number writes nothing (it would read as 0).
        mGenerator.Take();
        for (const char* text : {"-", ".", "-.", "-ms", ".5.5 x"})
            EXPECT_FALSE(Type(*slider, text)) << text;
        EXPECT_TRUE(mGenerator.Take().empty());
        EXPECT_FLOAT_EQ(Param(7).mValue, 1.0f);
    }
    // With the parameter's unit in its text: the unit shown or another of its quantity.
    const struct
    {
        const char* mUnit;
        float mMaximum;
        const char* mTyped;
        float mValue;   // -1: refused
    } units[] = {
        {"Hz", 1000.0f, "500", 0.5f},     {"Hz", 1000.0f, "250 Hz", 0.25f}, {"Hz", 1000.0f, "0.75 kHz", 0.75f},
        {"Hz", 1000.0f, "1 ms", -1.0f},   {"kHz", 10.0f, "2500 hz", 0.25f}, {"ms", 1000.0f, "0.25 s", 0.25f},
        {"s", 10.0f, "500 ms", 0.05f},    {"%", 100.0f, "25 %", 0.25f},     {"%", 100.0f, "40%", 0.4f},
        {"%", 100.0f, "40 dB", -1.0f},    {"dB", 100.0f, "-10 dB", 0.0f},   {"dB", 100.0f, "30dB", 0.3f},
        {"dB", 100.0f, "30 %", -1.0f},    {"deg", 100.0f, "90 deg", 0.9f},  {"deg", 100.0f, "9 Hz", -1.0f},
        {"cents", 100.0f, "0.25 st", 0.25f},
    };
    for (const auto& u : units)
    {
        SCOPED_TRACE(std::string(u.mTyped) + " for " + u.mUnit);
        Param(7) = FakeParameter();
        Param(7).mMapping = Linear(0.0f, u.mMaximum, -1, -1);
        Param(7).mUnit = u.mUnit;
        auto slider = BuildText(R"(display-param-text="1")");
        mGenerator.Take();
        EXPECT_EQ(Type(*slider, u.mTyped), u.mValue != -1.0f);
        EXPECT_NEAR(Param(7).mValue, u.mValue == -1.0f ? 0.0f : u.mValue, 1e-5f);
    }
}

TEST_F(TextSliders, APressOnTheKnobOfItsParameterGivesTheValueTheKeys)
{
    // A knob of the value's parameter in a cell beside it, one of another parameter beside it.
    juce::Component parent, cell;
    auto knob = Build(R"(<softknob param="Cutoff"/>)", {0, 0, 40, 40});
    auto other = Build(R"(<softknob param="Upper"/>)", {0, 0, 40, 40});
    auto value = BuildText("");
    cell.addAndMakeVisible(*knob);
    parent.addAndMakeVisible(cell);
    parent.addAndMakeVisible(*other);
    parent.addAndMakeVisible(*value);
    value->InitAfterAllGUILoaded(mShared);
    ASSERT_EQ(value->GetKeysFrom(), knob.get());
    // It wants the keys only once given them: a press on a control that wants none does not pass
    // them on to it.
    EXPECT_FALSE(value->getWantsKeyboardFocus());
    other->mouseDown(At(*other, {20, 20}));
    EXPECT_FALSE(value->mHasKeyboardFocus);
    knob->mouseDown(At(*knob, {20, 20}));
    knob->mouseUp(At(*knob, {20, 20}, {}));
    EXPECT_TRUE(value->mHasKeyboardFocus);
    EXPECT_TRUE(value->getWantsKeyboardFocus());
    // The knob gone, its presses are no longer heard.
    knob.reset();
    EXPECT_EQ(value->GetKeysFrom(), nullptr);
}

TEST_F(TextSliders, APressTakesTheKeysAndTheFirstDigitOpensTheEditor)
{
    Param(7).mMapping = Linear(0.0f, 100.0f, -1, -1);
    Param(7).mValue = 0.5f;
    auto slider = BuildText(R"(text-color="ff000000")");
    juce::TextEditor& editor = slider->GetEditor();
    EXPECT_FALSE(editor.isVisible());
    // Without the keys, digits go nowhere.
    EXPECT_FALSE(slider->keyPressed(juce::KeyPress('5', {}, '5')));
    slider->mouseDown(At(*slider, {40, 12}));
    slider->mouseUp(At(*slider, {40, 12}, {}));
    EXPECT_TRUE(slider->mHasKeyboardFocus);
    EXPECT_TRUE(slider->mPressOnText);
    for (const char c : std::string("-12."))
        slider->keyPressed(juce::KeyPress(c, {}, c));
    ASSERT_TRUE(UiSession::RunUntil([&] { return slider->mIsEditing; }));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(slider->GetDrawable().GetTextDisplay());
    // Once open the editor takes the keys itself: a number and a unit after it, sixteen
    // characters at most, no other signs.
    for (const char c : std::string("3 k/Hz;hhhhhhhhhhhhhh"))
        editor.keyPressed(juce::KeyPress(c, {}, c));
    EXPECT_EQ(editor.getText(), "-12.3 kHzhhhhhhh");
    editor.setText("25", false);
    editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !slider->mIsEditing; }));
    EXPECT_FLOAT_EQ(Param(7).mValue, 0.25f);
    EXPECT_FALSE(slider->mHasKeyboardFocus);
    EXPECT_TRUE(slider->GetDrawable().GetTextDisplay());
    EXPECT_EQ(slider->GetText(), "25.000");

    // Another key than a digit gives the keys back; with "kbd-editable" off a press takes none.
    slider->mouseDown(At(*slider, {40, 12}));
    slider->keyPressed(juce::KeyPress('q', {}, 'q'));
    EXPECT_FALSE(slider->mHasKeyboardFocus);
    auto locked = BuildText(R"(kbd-editable="0")");
    locked->mouseDown(At(*locked, {40, 12}));
    EXPECT_FALSE(locked->mHasKeyboardFocus);
}

// Keys typed ahead of the editor: a loaded machine hands the toolkit every key of "1 s" and its
// Return before any of its messages runs. Each goes where the toolkit sends it, to the editor once
// that holds the keyboard and to the slider before, and the value takes the whole text (the space
// reached the slider, which closed the editor: "1" was taken alone, as 1 ms).
TEST_F(TextSliders, KeysTypedAheadOfTheEditorReachIt)
{
    Param(7).mNames = {"0 ms", "46.7 ms", "56.0 ms", "700 ms", "1.00 s", "1.70 s", "2.86 s", "18.00 s"};
    Param(7).mCount = int32_t(Param(7).mNames.size());
    Param(7).mValue = 0.0f;
    auto slider = BuildText("");
    slider->mouseDown(At(*slider, {40, 12}));
    slider->mouseUp(At(*slider, {40, 12}, {}));
    juce::TextEditor& editor = slider->GetEditor();
    for (const juce::KeyPress& key : {juce::KeyPress('1', {}, '1'), juce::KeyPress(' ', {}, ' '), juce::KeyPress('s', {}, 's'),
                                      juce::KeyPress(juce::KeyPress::returnKey)})
        slider->mIsEditing ? editor.keyPressed(key) : slider->keyPressed(key);
    bool told = false;
    juce::MessageManager::callAsync([&told] { told = true; });
    ASSERT_TRUE(UiSession::RunUntil([&] { return told; }));
    EXPECT_FALSE(slider->mIsEditing);
    EXPECT_FLOAT_EQ(Param(7).mValue, 4.0f / 7.0f);
}

TEST_F(TextSliders, AStillLongPressOpensTheEditorWhenAsked)
{
    auto slider = BuildText(R"(show-text-editor-on-click="1")");
    const auto press = [&](int inHeldMs, juce::Point<float> inRelease) {
        const juce::Time down(mTime += 1000);
        const juce::Time up(mTime += inHeldMs);
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto mods = juce::ModifierKeys::leftButtonModifier;
        const juce::Point<float> at(40, 12);
        slider->mouseDown(juce::MouseEvent(source, at, mods, 0, 0, 0, 0, 0, slider.get(), slider.get(), down, at, down,
                                           1, false));
        slider->mouseUp(juce::MouseEvent(source, inRelease, {}, 0, 0, 0, 0, 0, slider.get(), slider.get(), up, at,
                                         down, 1, false));
        return slider->mIsEditing;
    };
    EXPECT_FALSE(press(133, {40, 12}));
    EXPECT_FALSE(press(400, {41, 12}));
    EXPECT_TRUE(press(134, {40, 12}));
}

TEST_F(TextSliders, PicturesOfTheTextSliderAndWhatItDraws)
{
    Param(7).mMapping = Linear(0.0f, 100.0f, 1, 1);
    const std::string look = R"(bg-color="ff23232a" text-color="ffe0e0e6" text-size="13" )";
    const juce::Image picture = RenderPainted(276, 126, [&](juce::Graphics& g) {
        // The slider painted at a place, then what a feature would draw on it.
        const auto place = [&](TextSlider& ioSlider, int inX, int inY, const std::function<void()>& inDraw = {}) {
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(inX, inY);
            ioSlider.PaintContent(g);
            if (inDraw)
                inDraw();
        };
        const juce::Colour none(ISlider::kUnsetArgb);
        // The value at three values, with a unit and a prefix.
        int x = 4;
        for (const float value : {0.1f, 0.5f, 0.9f})
        {
            Param(7).mValue = value;
            auto slider = BuildText(look + R"(display-unit="1" unit="Hz" text-prefix="f ")", {0, 0, 86, 24});
            place(*slider, x, 4);
            x += 90;
        }
        // The keyboard's brackets, the arrow glyph, and the value marker's second line.
        Param(7).mValue = 0.5f;
        auto focused = BuildText(look, {0, 0, 86, 24});
        focused->mHasKeyboardFocus = true;
        place(*focused, 4, 34);
        auto arrows = BuildText(look + R"(display-arrows="1" arrows-color="ff4fb3ff" arrow-icon="&gt;" )"
                                       R"(arrows-font="Inter-SemiBold.ttf" arrows-size="14")",
                                {0, 0, 86, 24});
        place(*arrows, 94, 34);
        auto marker = BuildText(look + R"(value-marker="1")", {0, 0, 86, 36});
        place(*marker, 184, 34, [&] { marker->PaintValueMarker(g, juce::Colour(0xff4fb3ff), none, -1, 0.25f); });
        // Span bars: one way, both ways (rounded), and a range of values as a gradient.
        auto span = BuildText(look, {0, 0, 86, 24});
        place(*span, 4, 80, [&] { span->PaintValueSpan(g, juce::Colour(0xff4fb3ff), none, false, 0.5f, 0.6f); });
        auto bipolar = BuildText(look + R"(rounded-span="1" span-height="0.25")", {0, 0, 86, 24});
        place(*bipolar, 94, 80,
              [&] { bipolar->PaintValueSpan(g, juce::Colour(0xffff9f43), none, true, 0.5f, -0.5f); });
        auto fuzzy = BuildText(look + R"(fuzzy-marker-span="1" span-height="0.25")", {0, 0, 86, 24});
        place(*fuzzy, 184, 80, [&] {
            fuzzy->PaintValueRange(g, {0.2f, 0.8f, 0.5f, 0.1f, 1.0f}, juce::Colour(0xff6ee7b7), none, 7);
        });
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "text-sliders"));
}
