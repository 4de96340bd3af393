// MIDI learn on the sliders: the overlay colour of a parameter's learn state (under the pointer,
// chosen, assigned), the assignment read at binding through the build's lookup, presses, drags,
// double clicks and releases left to MIDI learn while it shows, and a picture of knobs, bars, a
// fader and an image slider in each learn state.
#include "tests/widgets/SliderViewSupport.h"

#include "jucecorvanelib/src/widgets/DoubleSlider.h"

namespace {

// An assignment lookup that knows one parameter's controller.
struct OneAssignment : IMidiAssignmentLookup
{
    bool GetAssignment(uint32_t inParamId, int32_t& outController, int32_t& outChannel) const override
    {
        if (inParamId != mParamId)
            return false;
        outController = mController;
        outChannel = mChannel;
        return true;
    }
    uint32_t mParamId = 7;
    int32_t mController = 21;
    int32_t mChannel = 3;
};

class SliderMidiLearn : public SliderViews
{
protected:
    SliderMidiLearn() { Param(7).mMidiAssignable = true; }

    static constexpr const char* kKnob =
        R"(<softknob param="Cutoff" bg-color="ff3a3a40" fg-color="ff4fb3ff" ring-thickness="0.2"/>)";
    static MidiAssignable& StateOf(ISlider& inSlider) { return inSlider.GetMidiAssignable(7); }
    static juce::Colour At80(juce::Colour inColour) { return inColour.withAlpha(juce::uint8(0x80)); }
};

} // namespace

TEST_F(SliderMidiLearn, OverlayColourFollowsTheLearnState)
{
    const auto& colours = MidiAssignable::GetOverlayColours();
    struct Case
    {
        const char* mName;
        bool mAssignable, mLearn, mSelected, mHovered, mAssigned;
        juce::Colour mColour;   // transparent: none
        bool mPaints;           // the widget shows learn mode (a frame at least)
    };
    const std::vector<Case> cases = {
        {"learn mode off", true, false, true, true, true, {}, false},
        {"not learnable", false, true, true, true, true, {}, false},
        {"learnable, nothing else", true, true, false, false, false, {}, true},
        {"assigned", true, true, false, false, true, At80(colours.mAssigned), true},
        {"hovered over assigned", true, true, false, true, true, At80(colours.mHover), true},
        {"hovered", true, true, false, true, false, At80(colours.mHover), true},
        {"chosen over all", true, true, true, true, true, At80(colours.mSelected), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Param(7).mMidiAssignable = c.mAssignable;
        auto knob = Build(kKnob, {0, 0, 40, 40});
        MidiAssignable& state = StateOf(*knob);
        EXPECT_EQ(state.IsAssignable(), c.mAssignable);
        state.SetLearnMode(c.mLearn);
        state.SetSelected(c.mSelected);
        state.SetAssignment(c.mAssigned ? 5 : -1, c.mAssigned ? 0 : -1);
        knob->SetHovered(c.mHovered);
        EXPECT_EQ(state.GetOverlayColour().getARGB(), c.mColour.getARGB());
        EXPECT_EQ(knob->GetMidiOverlayColour().getARGB(), c.mColour.getARGB());
        // The colour left current fills the middle; the frame stays at the edge.
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g(image);
            g.setColour(juce::Colours::black);
            EXPECT_EQ(state.PaintAssignOverlay(g), c.mPaints);
            if (c.mPaints)
                g.fillRect(10, 10, 20, 20);
        }
        const juce::Colour middle = image.getPixelAt(20, 20);
        EXPECT_EQ(middle.getAlpha(), c.mColour.getAlpha());
        if (c.mColour.getAlpha() != 0)
            EXPECT_NEAR(middle.getRed(), c.mColour.getRed(), 2);
        EXPECT_EQ(image.getPixelAt(0, 20).getAlpha(), c.mPaints ? 0x80 : 0);
        EXPECT_EQ(state.TakesMouse(), c.mPaints);
    }

    // A disabled widget shows nothing, unless it takes the mouse while disabled.
    Param(7).mMidiAssignable = true;
    auto knob = Build(kKnob, {0, 0, 40, 40});
    StateOf(*knob).SetLearnMode(true);
    knob->setEnabled(false);
    juce::Image image(juce::Image::ARGB, 40, 40, true);
    juce::Graphics g(image);
    EXPECT_FALSE(StateOf(*knob).PaintAssignOverlay(g));
    auto reacting = Build(R"(<softknob param="Cutoff" react-to-mouse-when-disabled="1"/>)", {0, 0, 40, 40});
    StateOf(*reacting).SetLearnMode(true);
    reacting->setEnabled(false);
    EXPECT_TRUE(StateOf(*reacting).PaintAssignOverlay(g));
}

// The macros' map-assign mode and the parameter-transfer mode tint the widgets that take part:
// the target or a parameter a macro drives in the assigned colour, the others in the hover
// colour; learn mode's colour wins over map-assign's and transfer's over both; a widget that
// takes no part stays clear and keeps its presses.
TEST_F(SliderMidiLearn, MapAssignAndTransferModesTintTheWidgetsThatTakePart)
{
    const auto& colours = MidiAssignable::GetOverlayColours();
    struct Case
    {
        const char* mName;
        bool mMappable, mTransferable, mMapMode, mTarget, mMacro, mLearn, mTransferMode, mTransferTarget;
        juce::Colour mColour;
    };
    const std::vector<Case> cases = {
        {"map mode, mappable", true, false, true, false, false, false, false, false, At80(colours.mHover)},
        {"map mode, target", true, false, true, true, false, false, false, false, At80(colours.mAssigned)},
        {"map mode, driven by a macro", true, false, true, false, true, false, false, false, At80(colours.mAssigned)},
        {"map mode, not mappable", false, false, true, true, true, false, false, false, {}},
        {"learn wins", true, false, true, true, false, true, false, false, {}},
        {"transfer mode", false, true, false, false, false, false, true, false, At80(colours.mHover)},
        {"transfer target wins", true, true, true, false, false, true, true, true, At80(colours.mAssigned)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Param(7).mMidiAssignable = true;
        Param(7).mMapAssignable = c.mMappable;
        Param(7).mTransferAssignable = c.mTransferable;
        auto knob = Build(kKnob, {0, 0, 40, 40});
        MidiAssignable& state = StateOf(*knob);
        state.SetMapAssignModeOn(c.mMapMode);
        state.SetMapAssignModeOnForTarget(c.mMapMode);
        state.SetMapAssignTarget(c.mTarget);
        state.SetMacroAssigned(c.mMacro);
        state.SetLearnMode(c.mLearn);
        state.SetTransferModeOn(c.mTransferMode);
        state.SetTransferTarget(c.mTransferTarget);
        EXPECT_EQ(state.GetOverlayColour().getARGB(), c.mColour.getARGB());
        EXPECT_EQ(state.TakesMouse(), c.mColour.getAlpha() != 0 || c.mLearn);
    }
}

TEST_F(SliderMidiLearn, BindingReadsTheAssignmentAndTheControllersLearnState)
{
    OneAssignment lookup;
    mShared.mMidiAssignmentLookup = &lookup;
    Param(7).mLearnMode = true;
    Param(7).mSelectedForLearn = true;
    auto knob = Build(kKnob, {0, 0, 40, 40});
    const MidiAssignable& state = StateOf(*knob);
    EXPECT_EQ(state.GetController(), 21);
    EXPECT_EQ(state.GetChannel(), 3);
    EXPECT_TRUE(state.IsLearnMode());
    EXPECT_TRUE(state.IsSelected());
    // The simple slider and the joystick read it through the same lookup.
    auto simple = BuildSimple(R"(<knob param="Cutoff" image=")" + DialStrip() + R"("/>)");
    EXPECT_EQ(simple->GetMidiAssignable(7).GetController(), 21);

    // A parameter that cannot be learned keeps no learn state.
    Param(8).mLearnMode = true;
    auto other = Build(R"(<softknob param="Upper"/>)", {0, 0, 40, 40});
    EXPECT_FALSE(other->GetMidiAssignable(8).IsLearnMode());
    EXPECT_EQ(other->GetMidiAssignable(8).GetController(), -1);
}

TEST_F(SliderMidiLearn, PressesDragsAndDoubleClicksGoToMidiLearnWhileItShows)
{
    Param(7).mValue = 0.4f;
    auto knob = Build(R"(<softknob param="Cutoff" reset-duration="50"/>)", {0, 0, 40, 40});
    auto simple = BuildSimple(R"(<knob param="Cutoff" image=")" + DialStrip() + R"("/>)");
    auto pad = BuildJoystick(R"(<joystick x="0" y="0" w="30" h="30" param="Cutoff" image=")" + PadStrip() + R"(">
                                  <multiple_params param="Cutoff" title="x"/>
                                  <multiple_params param="Upper" title="y"/></joystick>)");
    const std::vector<std::pair<const char*, juce::Component*>> widgets = {
        {"soft knob", knob.get()}, {"simple slider", simple.get()}, {"joystick", pad.get()}};
    for (auto& [name, widget] : widgets)
    {
        SCOPED_TRACE(name);
        auto& bound = dynamic_cast<IViewControlled&>(*widget);
        bound.GetMidiAssignable(7).SetLearnMode(true);
        mGenerator.Take();
        // A drag chooses the parameter and moves nothing; a pop-up press removes its assignment.
        Drag(*widget, {{20.0f, 20.0f}, {20.0f, 0.0f}, {25.0f, -20.0f}});
        widget->mouseDoubleClick(At(*widget, {20.0f, 20.0f}));
        widget->mouseDown(At(*widget, {20.0f, 20.0f}, juce::ModifierKeys::rightButtonModifier));
        widget->mouseUp(At(*widget, {20.0f, 20.0f}, {}));
        EXPECT_EQ(mGenerator.Take(), (Strings{"select", "unselect"}));
        EXPECT_EQ(Param(7).mValue, 0.4f);

        // Out of learn mode the same drag moves the value again.
        bound.GetMidiAssignable(7).SetLearnMode(false);
        Drag(*widget, {{20.0f, 20.0f}, {20.0f, 0.0f}, {30.0f, -20.0f}});
        EXPECT_GT(Param(7).mValue, 0.4f);
        Param(7).mValue = 0.4f;
    }
    // No return to the default was started by the learn press.
    UiSession::RunFor(std::chrono::milliseconds(120));
    EXPECT_EQ(Param(7).mValue, 0.4f);

    // The double slider's double click, which resets both its parameters, is MIDI learn's too.
    const auto* node = Parse(R"(<double_fader param="Cutoff" style="kVerticalBar" x="0" y="0" w="16" h="100">
                                  <multiple_params param="Cutoff" title="first"/>
                                  <multiple_params param="Upper" title="second"/></double_fader>)");
    std::unique_ptr<DoubleSlider> pair(DoubleSlider::Create(node, "d", mShared));
    Load(*pair, node, {0, 0, 16, 100});
    Param(8).mValue = 0.6f;
    pair->GetMidiAssignable(7).SetLearnMode(true);
    pair->mouseDoubleClick(At(*pair, {8.0f, 50.0f}));
    EXPECT_EQ(Param(7).mValue, 0.4f);
    EXPECT_EQ(Param(8).mValue, 0.6f);
    pair->GetMidiAssignable(7).SetLearnMode(false);
    pair->mouseDoubleClick(At(*pair, {8.0f, 50.0f}));
    EXPECT_EQ(Param(8).mValue, Param(8).mDefault);
}

TEST_F(SliderMidiLearn, ViewsShowTheOverlayInEachState)
{
    struct Element
    {
        std::string mXml;
        juce::Rectangle<int> mBounds;
        bool mSimple = false;   // a simple slider ("knob", "fader") rather than a composed one
    };
    const std::vector<Element> elements = {
        {kKnob, {0, 0, 48, 48}},
        {R"(<softbar param="Cutoff" horizontal="1" bg-color="ff3a3a40" fg-color="ff4fb3ff"/>)", {0, 0, 100, 16}},
        {R"(<slider param="Cutoff" type="fader" fader-size="10" fader-color="ffd0d0d8" bg-color="ff3a3a40"/>)",
         {0, 0, 24, 80}},
        {R"(<imageslider param="Cutoff" image=")" + DialStrip() + R"("/>)", {0, 0, 40, 40}},
        {R"(<knob param="Cutoff" image=")" + DialStrip() + R"("/>)", {0, 0, 40, 40}, true},
        {R"(<fader param="Cutoff" style="kVerticalBar" bg-color="ff3a3a40" fg-color="ff4fb3ff"/>)", {0, 0, 16, 80},
         true},
    };
    // Learn mode off, learnable only, assigned, chosen.
    const int states = 4;
    constexpr int kCell = 104;
    Param(7).mValue = 0.6f;
    juce::Image picture(juce::Image::ARGB, kCell * states, kCell * int(elements.size()), true);
    juce::Graphics g(picture);
    g.fillAll(juce::Colour(0xff202024));
    for (size_t row = 0; row < elements.size(); ++row)
        for (int state = 0; state < states; ++state)
        {
            std::unique_ptr<SmartComponent> slider;
            if (elements[row].mSimple)
                slider = BuildSimple(elements[row].mXml, elements[row].mBounds);
            else
                slider = Build(elements[row].mXml, elements[row].mBounds);
            MidiAssignable& learn = dynamic_cast<IViewControlled&>(*slider).GetMidiAssignable(7);
            learn.SetLearnMode(state > 0);
            learn.SetAssignment(state == 2 ? 5 : -1, 0);
            learn.SetSelected(state == 3);
            const juce::Image shot = RenderComponent(*slider);
            g.drawImageAt(shot, state * kCell + 2, int(row) * kCell + 2);
            if (state >= 2)
            {
                // The tint shows: the picture differs from the same view out of learn mode.
                learn.SetLearnMode(false);
                const auto plain = RenderComponent(*slider);
                EXPECT_GT(ComparePictures(shot, plain, 12).mDifferingPixels, 20) << row << " " << state;
            }
        }
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "midi-learn-overlays"));
}
