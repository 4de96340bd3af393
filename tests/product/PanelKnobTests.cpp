// The knobs of the product's panel as the bundle ships it, turned with the X server's pointer and
// wheel through the product's controller: a drag of 250 pixels spans a knob's range whatever its
// size, with Shift sixteen times finer; a wheel notch steps it by 1 to 2 %, a double click resets
// it; each is one gesture of the host. While a knob is dragged its value shows beside it, in the terms of its caption.

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/TooltipComponent.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;

namespace
{

class PanelKnobs : public ProductTest::PanelInProcess
{
protected:
    double Value(const std::string& inParam) { return Controller()->getParamNormalized(Id(inParam)); }
    Steinberg::Vst::IEditController* Controller() { return mProduct.mPlugin->GetController(); }
    // The host sets the value, then the edits so far are dropped.
    void Set(const std::string& inParam, double inValue)
    {
        ASSERT_EQ(Controller()->setParamNormalized(Id(inParam), inValue), Steinberg::kResultOk);
        UiSession::RunFor(100ms);
        mProduct.mPlugin->GetHostContext()->TakeEdits();
    }
    // A vertical drag from the knob's centre by dy pixels (up is negative), holding the keys.
    void DragKnob(const std::string& inTitle, int inDy, const char* inKey = nullptr)
    {
        juce::Component* knob = Find(inTitle);
        ASSERT_NE(knob, nullptr) << inTitle;
        const juce::Point<int> centre = knob->getScreenBounds().getCentre();
        if (inKey != nullptr)
        {
            ASSERT_TRUE(XdoTool({"keydown", inKey}));
        }
        Drag(centre, centre + juce::Point<int>(0, inDy));
        if (inKey != nullptr)
        {
            ASSERT_TRUE(XdoTool({"keyup", inKey}));
        }
    }
    // Pressed in the middle of the knob, then moved up in steps of 2 px; the button stays down.
    void PressAndMoveUp(const juce::Component& inKnob, int inSteps)
    {
        const juce::Point<int> centre = inKnob.getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= inSteps; ++step)
            ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y - 2 * step)}));
    }
    // The message bar's bubble showing for the knob, in the panel or in a window of its own; null
    // when none does.
    Corvane::JuceCorvaneLib::TooltipComponent* BubbleOf(const juce::Component* inKnob)
    {
        Corvane::JuceCorvaneLib::TooltipComponent* found = nullptr;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (auto* bubble = dynamic_cast<Corvane::JuceCorvaneLib::TooltipComponent*>(&inComponent);
                bubble != nullptr && bubble->isShowing() && bubble->mTarget == inKnob)
                found = bubble;
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(mRoot);
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            walk(*juce::Desktop::getInstance().getComponent(i));
        return found;
    }
    // Waits until the value has left the one it had.
    double ValueAfterChange(const std::string& inParam, double inFrom)
    {
        double value = inFrom;
        UiSession::RunUntil(
            [&] {
                value = Value(inParam);
                return std::abs(value - inFrom) > 1e-7;
            },
            10s);
        UiSession::RunFor(100ms);
        return Value(inParam);
    }
};

} // namespace

TEST_F(PanelKnobs, ADragOf250PixelsSpansTheRangeAndShiftDragsSixteenTimesFiner)
{
    // Knobs of each size (64, 48 and 40 pixels tall): one feel for all of them.
    const struct
    {
        const char* mTitle;
        const char* mParam;
    } knobs[] = {
        {"Master Volume", "MasterVolume"},
        {"Line 1 DCW", "Osc1_DCWBase"},
        {"Portamento", "Portamento"},
    };
    auto* host = mProduct.mPlugin->GetHostContext();
    for (const auto& knob : knobs)
    {
        SCOPED_TRACE(knob.mTitle);
        Set(knob.mParam, 0.0);
        // 40 pixels up: 40/250 of the range, well under a quarter.
        DragKnob(knob.mTitle, -40);
        const double coarse = ValueAfterChange(knob.mParam, 0.0);
        EXPECT_NEAR(coarse, 0.16, 0.03);
        EXPECT_LE(coarse, 0.25);
        ProductTest::ExpectOneGesture(host->TakeEdits(), Id(knob.mParam), coarse, 0, 1e-4);

        // The same drag with Shift held moves a sixteenth as far.
        Set(knob.mParam, 0.0);
        DragKnob(knob.mTitle, -40, "shift");
        const double fine = ValueAfterChange(knob.mParam, 0.0);
        ASSERT_GT(fine, 0.0);
        EXPECT_GE(coarse / fine, 12.0);
        EXPECT_LE(coarse / fine, 20.0);
        ProductTest::ExpectOneGesture(host->TakeEdits(), Id(knob.mParam), fine, 0, 1e-4);
    }
}

TEST_F(PanelKnobs, TheWheelStepsAKnobAndADoubleClickResetsIt)
{
    auto* host = mProduct.mPlugin->GetHostContext();
    juce::Component* knob = Find("Line 1 DCW");
    ASSERT_NE(knob, nullptr);
    auto* controlled = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(knob);
    ASSERT_NE(controlled, nullptr);
    const double defaultValue = controlled->GetParamDefaultValue(-1);
    Set("Osc1_DCWBase", 0.5);
    const juce::Point<int> centre = knob->getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    // One notch up, then one down: a step of 1 to 2 % up and back.
    ASSERT_TRUE(XdoTool({"click", "4"}));
    const double up = ValueAfterChange("Osc1_DCWBase", 0.5);
    EXPECT_GE(up - 0.5, 0.01);
    EXPECT_LE(up - 0.5, 0.02);
    ASSERT_TRUE(XdoTool({"click", "5"}));
    EXPECT_NEAR(ValueAfterChange("Osc1_DCWBase", up), 0.5, 1e-3);
    host->TakeEdits();

    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    EXPECT_NEAR(ValueAfterChange("Osc1_DCWBase", 0.5), defaultValue, 1e-4);
    const auto edits = host->TakeEdits();
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back().kind, 'e');
    EXPECT_NEAR(Value("Osc1_DCWBase"), defaultValue, 1e-4);
}

TEST_F(PanelKnobs, ADraggedKnobShowsItsValueBesideIt)
{
    juce::Component* knob = Find("Master Volume");
    ASSERT_NE(knob, nullptr);
    Set("MasterVolume", 0.5);
    // The knob has taken the host's value before the drag starts from it.
    auto* slider = dynamic_cast<Corvane::JuceCorvaneLib::ISlider*>(knob);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return std::abs(slider->GetPosition(int32_t(Id("MasterVolume"))) - 0.5f) < 1e-4f; }, 10s));
    PressAndMoveUp(*knob, 6);
    // The bubble of the message bar, beside the knob, shows its value in the caption's terms.
    Corvane::JuceCorvaneLib::TooltipComponent* popup = nullptr;
    UiSession::RunUntil(
        [&] {
            popup = BubbleOf(knob);
            // The whole drag taken in (12 pixels at 0.004), so that the picture shows its end.
            return popup != nullptr && std::abs(Value("MasterVolume") - 0.548) < 1e-3;
        },
        10s);
    ASSERT_NE(popup, nullptr);
    // The bubble fits its text once the last value has reached it: its bounds have stopped
    // changing (a loaded machine draws the drag's last values late).
    juce::Rectangle<int> lastBounds;
    UiSession::RunUntil(
        [&] {
            UiSession::RunFor(std::chrono::milliseconds(50));
            const juce::Rectangle<int> bounds = popup->getScreenBounds();
            const bool same = bounds == lastBounds;
            lastBounds = bounds;
            return same;
        },
        10s);
    const juce::Rectangle<int> knobArea = knob->getScreenBounds();
    const juce::Rectangle<int> popupArea = popup->getScreenBounds();
    EXPECT_LT(popupArea.getCentre().getDistanceFrom(knobArea.getCentre()), 120);
    // It covers no other control (the master volume's once lay over the Octave choice); it may lie
    // over the knob's own cell (its caption and its value, which shows what the bubble shows).
    std::function<void(juce::Component&)> covered = [&](juce::Component& inComponent) {
        if (&inComponent != knob && inComponent.isShowing() && inComponent.getParentComponent() != knob->getParentComponent() &&
            dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(&inComponent) != nullptr)
            EXPECT_FALSE(inComponent.getScreenBounds().intersects(popupArea)) << inComponent.getName();
        for (juce::Component* child : inComponent.getChildren())
            covered(*child);
    };
    covered(mRoot);
    const juce::Image picture =
        Corvane::Test::CaptureScreen(knobArea.getUnion(popupArea).expanded(16));
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "product", "panel-knob-readout", {24, 0.03}));
}

// The value bubble of a dragged knob opens beside it where it covers no control of the knob's
// section (its own value under it aside) when a place beside the knob allows: the master volume's
// no longer lies over the Scope switch, a line's level's over the pan knob on its right.
TEST_F(PanelKnobs, ADraggedKnobsBubbleCoversNoControlNextToIt)
{
    for (const auto& [knobTitle, sectionTitle] :
         std::vector<std::pair<std::string, std::string>>{{"Master Volume", "Master"}, {"Line 1 Level", "Line 1"}})
    {
        SCOPED_TRACE(knobTitle);
        juce::Component* knob = Find(knobTitle);
        ASSERT_TRUE(UiSession::RunUntil([&] { return knob->isShowing(); }, 20s));
        PressAndMoveUp(*knob, 6);
        Corvane::JuceCorvaneLib::TooltipComponent* bubble = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (bubble = BubbleOf(knob)) != nullptr; }, 10s));
        UiSession::RunFor(200ms);
        const juce::Rectangle<int> area = bubble->getScreenBounds();
        const auto* controlled = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(knob);
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (!inComponent.isShowing() || &inComponent == knob || &inComponent == bubble)
                return;
            const auto* other = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(&inComponent);
            if (other != nullptr && other->GetParamIdFromIdx(0) == controlled->GetParamIdFromIdx(0) &&
                inComponent.getParentComponent() == knob->getParentComponent())
                return;   // its own value
            if ((other != nullptr || dynamic_cast<Corvane::JuceCorvaneLib::ButtonBase*>(&inComponent) != nullptr) &&
                !inComponent.isParentOf(knob))
            {
                EXPECT_FALSE(inComponent.getScreenBounds().intersects(area)) << inComponent.getName();
                return;
            }
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(*Find(sectionTitle));
        if (knobTitle == "Line 1 Level")
            EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Find(sectionTitle)->getScreenBounds()),
                                                      "product", "panel-knob-bubble-clear", {24, 0.03}));
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        ASSERT_TRUE(XdoTool({"mousemove", "1250", "850"}));
        UiSession::RunUntil([&] { return !bubble->isShowing(); }, 5s);
    }
}
