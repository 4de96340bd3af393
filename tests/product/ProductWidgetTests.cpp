// The product's widgets over fake parameters: the waveform display's line from the engine's two
// cycles (its geometry, its zoom, repaints only for a new line, the disabled look, its picture),
// and the event listener that switches off the buttons of panels no longer showing (presses,
// background exceptions, Escape, double clicks on waveform groups, listening off).

#include "ProductElementSupport.h"

#include "lumo/src/controller/gui/LumoEventListener.h"
#include "lumo/src/controller/gui/LumoWaveformDisplay.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ProductTest;
using Corvane::JuceCorvaneLib::Lumo::LumoEventListener;
using Corvane::Lumo::LumoWaveformDisplay;

namespace
{

class ProductWidgets : public Corvane::Test::DisplayTest
{
protected:
    ProductWidgets() { mBench.mBank.mIds = {{"WaveA", 1}, {"WaveB", 2}, {"Other", 3}}; }

    std::unique_ptr<LumoWaveformDisplay> Display(int inWidth, int inHeight)
    {
        auto display = mBench.Make<LumoWaveformDisplay>(
            R"(<lumowaveformdisplay title="W" param="WaveA" x="0" y="0" w="130" h="70" waveform-color="FF6FB7FF"
                  bg-color="FF1E222A">
               <multiple_params param="WaveB"/><multiple_params param="Other"/></lumowaveformdisplay>)");
        display->setBounds(0, 0, inWidth, inHeight);
        display->InitFromXML(&*mBench.mDocuments.back()->first_node(), mBench.mShared);
        display->setBounds(0, 0, inWidth, inHeight);
        display->UpdateAfterChildrenLoading();
        return display;
    }
    // The points of the line (its start and every line end), in order.
    static std::vector<juce::Point<float>> Points(const juce::Path& inPath)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it(inPath); it.next();)
            points.emplace_back(it.x1, it.y1);
        return points;
    }

    ElementBench mBench;
};

std::vector<float> Sine(int inCount, float inHarmonic)
{
    std::vector<float> samples(static_cast<size_t>(inCount));
    for (int i = 0; i < inCount; ++i)
        samples[size_t(i)] = std::sin(inHarmonic * 2.0f * juce::MathConstants<float>::pi * float(i) / float(inCount));
    return samples;
}

} // namespace

TEST_F(ProductWidgets, TheWaveformLinePlacesBothCyclesInTheInnerArea)
{
    // Height 120 at its reference height, width 300: margin 12, inner height 96, half width 138.
    const float levels[] = {0.0f, 1.0f, -1.0f, 0.5f};
    const float right[] = {1.0f, 0.0f, 0.0f, -1.0f};
    const auto points = Points(LumoWaveformDisplay::BuildPath(300, 120, 120, {levels, 4}, {right, 4}));
    const std::vector<juce::Point<float>> expected = {
        {12, 60}, {12, 60}, {46.5f, 12}, {81, 108}, {115.5f, 36}, {150, 12}, {184.5f, 60}, {219, 60}, {253.5f, 108}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i], expected[i]) << i;

    // Zoomed to twice the height: the margin follows the zoom.
    const auto zoomed = Points(LumoWaveformDisplay::BuildPath(600, 240, 120, {levels, 4}, {right, 4}));
    EXPECT_EQ(zoomed[1], juce::Point<float>(24, 120));
    EXPECT_EQ(zoomed[5], juce::Point<float>(24 + 276, 24));
    // A missing cycle draws nothing of its half.
    EXPECT_EQ(Points(LumoWaveformDisplay::BuildPath(300, 120, 120, {levels, 4}, {})).size(), 5u);
    const auto rightOnly = Points(LumoWaveformDisplay::BuildPath(300, 120, 120, {}, {right, 4}));
    ASSERT_EQ(rightOnly.size(), 5u);
    EXPECT_EQ(rightOnly[1], juce::Point<float>(150, 12));
    EXPECT_EQ(Points(LumoWaveformDisplay::BuildPath(300, 120, 120, {}, {})).size(), 1u);
}

TEST_F(ProductWidgets, TheWaveformDisplayRedrawsOnlyANewLine)
{
    mBench.mBank.mData[1] = Sine(64, 1.0f);
    mBench.mBank.mData[2] = Sine(64, 2.0f);
    auto display = Display(300, 120);
    // The cycles reported before the view was built are drawn at once.
    EXPECT_EQ(Points(display->GetPath()).size(), 129u);
    const int repaints = display->GetRepaintCount();
    mBench.mBank.Change(1, 0.0f);   // the same cycles again
    mBench.mBank.Change(3, 0.0f);   // a parameter it does not draw
    EXPECT_EQ(display->GetRepaintCount(), repaints);
    mBench.mBank.mData[2] = Sine(64, 3.0f);
    mBench.mBank.Change(2, 0.0f);
    EXPECT_EQ(display->GetRepaintCount(), repaints + 1);

    EXPECT_EQ(display->GetLineColour(), juce::Colour(0xFF6FB7FFu));
    SmartComponent parent("Parent");
    parent.addAndMakeVisible(*display);
    parent.setEnabled(false);
    EXPECT_EQ(display->GetLineColour(), juce::Colour(0x336FB7FFu));
    parent.removeChildComponent(display.get());

    std::string error;
    EXPECT_EQ(mBench.Make<LumoWaveformDisplay>(R"(<lumowaveformdisplay title="W" param="WaveA"/>)", &error), nullptr);
    EXPECT_EQ(MessageOf(error), "Lumo Waveform display element takes at least 2 parameters ");
}

TEST_F(ProductWidgets, TheWaveformDisplaysPicture)
{
    mBench.mBank.mData[1] = Sine(128, 1.0f);
    std::vector<float> saw(128);
    for (size_t i = 0; i < saw.size(); ++i)
        saw[i] = 1.0f - 2.0f * float(i) / float(saw.size());
    mBench.mBank.mData[2] = saw;
    auto display = Display(130, 70);
    display->setBounds(0, 0, 260, 140);   // the editor zoomed to twice the size
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*display), "product", "waveform-display"));
}

TEST_F(ProductWidgets, TheEventListenerSwitchesOffTheButtonsOfHiddenPanels)
{
    auto& view = mBench.mView;
    for (const char* name : {"A", "B", "W1", "W2", "D1", "W3", "W4", "D2", "Back"})
        mBench.Add(new SmartComponent(name));
    Button& toggleA = mBench.AddButton("TA");
    Button& toggleB = mBench.AddButton("TB");
    auto listener = mBench.Make<LumoEventListener>(
        R"(<lumoeventlistener title="Events" pd_editor_comps="A,B" shape_comps="TA,TB"
             waveform_comps="W1,W2,D1,W3,W4,D2" waveform_number="3" dont-consider-as-background="Back"/>)");
    ASSERT_NE(listener, nullptr);
    auto* events = &mBench.Add(listener.release());
    view.addToDesktop(0);
    view.setVisible(true);
    const auto bothOn = [&] {
        toggleA.SetToggleState(true);
        toggleB.SetToggleState(true);
    };

    // A press on a background component with panel A hidden: only A's button goes off.
    bothOn();
    view.FindChild("A", false)->setVisible(false);
    events->OnPress(view.FindChild("W1", false));
    EXPECT_FALSE(toggleA.GetToggleState());
    EXPECT_TRUE(toggleB.GetToggleState());
    // A press on a component named as no background, or on no smart component, changes nothing.
    bothOn();
    events->OnPress(view.FindChild("Back", false));
    juce::Component plain;
    events->OnPress(&plain);
    EXPECT_TRUE(toggleA.GetToggleState());
    // Escape (without modifiers) closes too.
    EXPECT_FALSE(events->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE(toggleA.GetToggleState());
    EXPECT_TRUE(events->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(toggleA.GetToggleState());

    // Double clicks: a waveform of the second group switches its button off; a group's last name
    // is none of its waveforms.
    bothOn();
    events->HandleWaveformDoubleClick(view.FindChild("W3", false));
    EXPECT_TRUE(toggleA.GetToggleState());
    EXPECT_FALSE(toggleB.GetToggleState());
    bothOn();
    events->HandleWaveformDoubleClick(view.FindChild("D1", false));
    EXPECT_TRUE(toggleA.GetToggleState() && toggleB.GetToggleState());

    // A real press on the desktop reaches it through the global mouse listener.
    Corvane::Test::MouseClick(view, {10.0f, 10.0f});
    EXPECT_FALSE(toggleA.GetToggleState());

    // Listening off: Escape is not taken and presses are no longer seen.
    events->ListenToEvents(0);
    EXPECT_FALSE(events->IsRegistered());
    bothOn();
    EXPECT_FALSE(events->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    Corvane::Test::MouseClick(view, {10.0f, 10.0f});
    EXPECT_TRUE(toggleA.GetToggleState());
    events->ListenToEvents(1);
    EXPECT_TRUE(events->IsRegistered());
    view.removeFromDesktop();
}

TEST_F(ProductWidgets, AnEventListenerWithoutGroupsOrButtonsDoesNothing)
{
    auto& view = mBench.mView;
    mBench.Add(new SmartComponent("A"));
    mBench.Add(new SmartComponent("W1"));
    Button& toggle = mBench.AddButton("TA");
    toggle.SetToggleState(true);
    // No group size, and more panels than buttons.
    auto listener = mBench.Make<LumoEventListener>(
        R"(<lumoeventlistener title="Events" pd_editor_comps="A,B" shape_comps="TA" waveform_comps="W1,W1"/>)");
    ASSERT_NE(listener, nullptr);
    listener->HandleWaveformDoubleClick(view.FindChild("W1", false));
    EXPECT_TRUE(toggle.GetToggleState());
    auto& events = mBench.Add(listener.release());
    events.CloseHiddenEditors();   // A is not showing: its button goes; B has none
    EXPECT_FALSE(toggle.GetToggleState());
}
