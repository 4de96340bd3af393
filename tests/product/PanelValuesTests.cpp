// The values under the knobs of the product's panel as the bundle ships it, on a private X server
// with the X server's pointer and keys: a value typed after a click on its knob and Return is one
// edit gesture of the host and one undo step; a value typed with a unit is read in it (a time for
// Glide picks its nearest step); Escape and a text without a number leave the value;
// a long click on the value opens its editor; every value fits its place at any value of its
// parameter. While a control is dragged its value shows and follows the drag: under a knob, on the
// message bar for an effect's screen and an envelope's point, in the bubble beside a route's
// amount knob. A value reads as its parameter formats it.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/TooltipComponent.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"
#include "tests/uitest/Pictures.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{

class PanelValues : public ProductTest::PanelInProcess
{
protected:
    void SetUp() override
    {
        ProductTest::PanelInProcess::SetUp();
        // The undo history takes changes once it has opened.
        std::this_thread::sleep_until(mHistoryOpens);
    }
    Steinberg::Vst::IEditController* Controller() { return mProduct.mPlugin->GetController(); }
    double Value(const std::string& inParam) { return Controller()->getParamNormalized(Id(inParam)); }
    JCL::TextSlider& ValueOf(const std::string& inTitle)
    {
        auto* value = dynamic_cast<JCL::TextSlider*>(Find(inTitle));
        EXPECT_NE(value, nullptr) << inTitle;
        return *value;
    }
    void MoveTo(juce::Point<int> inAt)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inAt; }, 20s));
    }
    // The host sets the value; the edits so far are dropped once the panel shows it.
    void HostSetsAndSettles(const std::string& inParam, double inValue, JCL::TextSlider& inShown)
    {
        const std::string before = inShown.GetText();
        ASSERT_EQ(Controller()->setParamNormalized(Id(inParam), inValue), Steinberg::kResultOk);
        UiSession::RunUntil([&] { return inShown.GetText() != before; }, 5s);
        mProduct.mPlugin->GetHostContext()->TakeEdits();
    }
    // The edits of one parameter since the last call.
    std::vector<Corvane::Host::HostContext::Edit> EditsOf(const std::string& inParam)
    {
        std::vector<Corvane::Host::HostContext::Edit> edits;
        for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
            if (edit.id == Id(inParam))
                edits.push_back(edit);
        return edits;
    }
    // The host's text of a value of the parameter.
    std::string HostText(uint32_t inId, double inValue)
    {
        Steinberg::Vst::String128 text{};
        Controller()->getParamStringByValue(inId, inValue, text);
        return Steinberg::Vst::StringConvert::convert(text, 128);
    }
    std::string BarText()
    {
        auto* label = dynamic_cast<JCL::DeclarativeUI::SmartComponent*>(Find(JCL::MessageManager::kDescriptionLabelName));
        return label != nullptr ? label->GetText() : std::string();
    }
    // The bubble beside a control while it shows for it (null: none).
    JCL::TooltipComponent* BubbleOf(juce::Component* inTarget)
    {
        JCL::TooltipComponent* found = nullptr;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (auto* bubble = dynamic_cast<JCL::TooltipComponent*>(&inComponent);
                bubble != nullptr && bubble->isShowing() && bubble->mTarget == inTarget)
                found = bubble;
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(mRoot);
        return found;
    }
    // A drag from the point, first by the lead (not read), then in steps of the offset, the text
    // read after each step once it has changed; the pointer still pressed at the end.
    std::vector<std::string> DragReading(juce::Point<int> inFrom, juce::Point<int> inStep, int inSteps,
                                         const std::function<std::string()>& inRead, juce::Point<int> inLead = {})
    {
        std::vector<std::string> texts;
        MoveTo(inFrom);
        EXPECT_TRUE(XdoTool({"mousedown", "1"}));
        if (!inLead.isOrigin())
        {
            inFrom += inLead;
            EXPECT_TRUE(XdoTool({"mousemove", std::to_string(inFrom.x), std::to_string(inFrom.y)}));
        }
        for (int step = 1; step <= inSteps; ++step)
        {
            const std::string before = inRead();
            EXPECT_TRUE(XdoTool({"mousemove", std::to_string(inFrom.x + inStep.x * step),
                                 std::to_string(inFrom.y + inStep.y * step)}));
            UiSession::RunUntil([&] { return inRead() != before; }, 5s);
            texts.push_back(inRead());
        }
        return texts;
    }
    static size_t Distinct(const std::vector<std::string>& inTexts)
    {
        return std::set<std::string>(inTexts.begin(), inTexts.end()).size();
    }

    const std::chrono::steady_clock::time_point mHistoryOpens = ProductTest::UndoHistoryOpens();
};

} // namespace

TEST_F(PanelValues, AValueTypedAfterAClickOnItsKnobIsOneHostEditAndOneUndoStep)
{
    const struct
    {
        const char* mKnob;
        const char* mParam;
        const char* mTyped;
        const char* mShown;
        const char* mTab = nullptr; // clicked first
    } cases[] = {
        {"Line 1 DCW", "Osc1_DCWBase", "50", "50.00 %"},
        {"Master Volume", "MasterVolume", "-12", "-12.00 dB"},
        {"Arp Gate", "ArpSeq_GateLength", "25.5", "25.50 %"},
        {"LFO Rate", "LFO2_RateUnSynced", "2", "2.00 Hz", "LFO View 2 Tab"},
    };
    auto& undo = mProduct.mController->GetUndoSystem();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mKnob);
        if (c.mTab != nullptr)
            Click(c.mTab);
        JCL::TextSlider& value = ValueOf(std::string(c.mKnob) + " Value");
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.GetPaintedParamId() == int32_t(Id(c.mParam)); }, 20s));
        ASSERT_EQ(value.GetKeysFrom(), Find(c.mKnob));
        const double before = Value(c.mParam);
        const std::string shownBefore = value.GetText();

        Click(c.mKnob);
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.mHasKeyboardFocus && value.hasKeyboardFocus(true); }, 20s));
        // (The click is a gesture of its own that changes nothing.)
        UiSession::RunFor(200ms);
        mProduct.mPlugin->GetHostContext()->TakeEdits();
        const int steps = undo.GetCurrentTransactionNumber();
        ASSERT_TRUE(XdoTool({"type", "--", c.mTyped}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.GetEditor().getText() == c.mTyped; }, 20s))
            << value.GetEditor().getText();
        EXPECT_TRUE(value.mIsEditing);
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.GetText() == c.mShown; }, 20s)) << value.GetText();
        EXPECT_FALSE(value.mIsEditing);
        EXPECT_FALSE(value.GetEditor().isVisible());
        ProductTest::ExpectOneGesture(EditsOf(c.mParam), Id(c.mParam), Value(c.mParam), 1);
        EXPECT_EQ(undo.GetCurrentTransactionNumber(), steps + 1);

        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(undo.GetCurrentTransactionNumber(), steps);
        EXPECT_NEAR(Value(c.mParam), before, 1e-6);
        EXPECT_TRUE(UiSession::RunUntil([&] { return value.GetText() == shownBefore; }, 20s)) << value.GetText();
    }
}

// A value typed after a click on it (or on its knob), with the unit the value shows, another unit
// of the same quantity or none (the unit shown): Glide's steps show times and a time picks the
// step of the nearest time; a unit of another quantity leaves the value and the editor open.
TEST_F(PanelValues, AValueTypedWithOrWithoutAUnitIsReadInIt)
{
    ASSERT_EQ(ValueOf("Portamento Value").GetText(), "0 ms");
    // One after the other, each from where the one before left its control. The value and its
    // knob clicked in turn: two clicks on one of them would be a double click, which resets it.
    const struct
    {
        const char* mValue;
        const char* mClicked;
        const char* mTyped;
        const char* mShown;   // null: refused
    } cases[] = {
        {"Portamento Value", "Portamento Value", "1 s", "1.00 s"},
        {"Portamento Value", "Portamento", "2", "1.70 s"},
        {"Portamento Value", "Portamento Value", "46.7 ms", "46.7 ms"},
        {"Portamento Value", "Portamento", "1.7 s", "1.70 s"},
        {"Portamento Value", "Portamento Value", "50 ms", "46.7 ms"},
        {"Portamento Value", "Portamento", "1000", "1.00 s"},
        {"Portamento Value", "Portamento Value", "50", "18.00 s"},
        {"Portamento Value", "Portamento", "2 Hz", nullptr},
        {"LFO Rate Value", "LFO Rate Value", "0.002 kHz", "2.00 Hz"},
        {"LFO Rate Value", "LFO Rate", "3Hz", "3.00 Hz"},
        {"Line 1 DCW Value", "Line 1 DCW Value", "40 %", "40.00 %"},
        {"Line 1 DCW Value", "Line 1 DCW", "40 ms", nullptr},
        {"Master Volume Value", "Master Volume Value", "-12 dB", "-12.00 dB"},
        {"Master Tune Value", "Master Tune Value", "0.5 st", "50"},
        {"Master Tune Value", "Master Tune", "-30 cents", "-30"},
        {"Line 2 Fine Value", "Line 2 Fine Value", "-0.25 semitones", "-25"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mValue) + ": " + c.mTyped);
        JCL::TextSlider& value = ValueOf(c.mValue);
        const std::string before = value.GetText();
        Click(c.mClicked);
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.mHasKeyboardFocus && value.hasKeyboardFocus(true); }, 20s));
        ASSERT_TRUE(XdoTool({"type", "--", c.mTyped}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.GetEditor().getText() == c.mTyped; }, 20s))
            << value.GetEditor().getText();
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        if (c.mShown != nullptr)
        {
            EXPECT_TRUE(UiSession::RunUntil([&] { return value.GetText() == c.mShown && !value.mIsEditing; }, 20s))
                << value.GetText();
            continue;
        }
        // Refused: the editor stays open (a key after Return reaches it: Escape closes it).
        ASSERT_TRUE(XdoTool({"key", "Escape"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !value.mIsEditing; }, 20s));
        EXPECT_EQ(value.GetText(), before);
    }
}

TEST_F(PanelValues, EscapeOrATextWithoutANumberLeavesTheValue)
{
    JCL::TextSlider& value = ValueOf("Line 1 Level Value");
    // Per case: what is typed, the key that follows, and whether the editor stays open after it.
    const struct
    {
        const char* mTyped;
        const char* mKey;
        bool mStaysOpen;
    } cases[] = {
        {"7", "Escape", false},
        {"-", "Return", true},
        {".", "Return", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mTyped) + " " + c.mKey);
        const double before = Value("Osc1_AMPEGLevel");
        const std::string shown = value.GetText();
        Click("Line 1 Level Value");
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.mHasKeyboardFocus && value.hasKeyboardFocus(true); }, 20s));
        UiSession::RunFor(200ms);
        mProduct.mPlugin->GetHostContext()->TakeEdits();
        ASSERT_TRUE(XdoTool({"type", "--", c.mTyped}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value.mIsEditing && value.GetEditor().getText() == c.mTyped; }, 20s));
        ASSERT_TRUE(XdoTool({"key", c.mKey}));
        if (c.mStaysOpen)
        {
            // The key has reached the editor once a key after it has: Escape closes it.
            UiSession::RunFor(300ms);
            EXPECT_TRUE(value.mIsEditing);
            ASSERT_TRUE(XdoTool({"key", "Escape"}));
        }
        ASSERT_TRUE(UiSession::RunUntil([&] { return !value.mIsEditing; }, 20s));
        EXPECT_EQ(Value("Osc1_AMPEGLevel"), before);
        EXPECT_EQ(value.GetText(), shown);
        EXPECT_TRUE(EditsOf("Osc1_AMPEGLevel").empty());
    }
}

TEST_F(PanelValues, ALongClickOnAValueOpensItsEditor)
{
    JCL::TextSlider& value = ValueOf("Master Volume Value");
    HostSetsAndSettles("MasterVolume", 0.5, value);
    const double before = Value("MasterVolume");
    MoveTo(value.getScreenBounds().getCentre());
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    // The press is held still for longer than a click (the hold is the input, not a wait).
    UiSession::RunFor(400ms);
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return value.mIsEditing && value.GetEditor().hasKeyboardFocus(true); }, 20s));
    EXPECT_EQ(Value("MasterVolume"), before);
    UiSession::RunFor(200ms);
    mProduct.mPlugin->GetHostContext()->TakeEdits();
    const juce::Image editing = SettledPicture(Find("Master Volume Cell")->getScreenBounds().expanded(6));
    ASSERT_TRUE(XdoTool({"type", "3"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return value.GetText() == "3.00 dB"; }, 20s)) << value.GetText();
    ProductTest::ExpectOneGesture(EditsOf("MasterVolume"), Id("MasterVolume"), Value("MasterVolume"), 1);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(editing, "product", "panel-value-editing", {24, 0.03}));
}

// At every value of its parameter (21 across its range) a value's text fits its place at the
// font's size (11 px and up, squeezed no more than the style lets it), on every page of the
// effects; and no value lies over another control.
TEST_F(PanelValues, EveryValueFitsItsPlaceAndCoversNoControl)
{
    size_t checked = 0;
    std::set<std::string> seen;
    for (int type = 0; type <= 9; ++type)
    {
        SCOPED_TRACE("effect type " + std::to_string(type));
        ASSERT_EQ(Controller()->setParamNormalized(Id("FX1_ModuleType"), type / 9.0), Steinberg::kResultOk);
        const std::string page = "FX 1 " +
                                 std::vector<std::string>{"None", "Reverb", "Delay", "Chorus", "Phaser", "Flanger", "Filter",
                                                          "Overdrive", "Compressor", "BitCrusher"}[size_t(type)] +
                                 " Page";
        ASSERT_TRUE(UiSession::RunUntil([&] { return Find(page) != nullptr && Find(page)->isShowing(); }, 20s)) << page;
        std::vector<JCL::TextSlider*> values;
        std::vector<juce::Component*> controls;
        std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
            if (!inComponent.isShowing())
                return;
            if (auto* value = dynamic_cast<JCL::TextSlider*>(&inComponent))
                values.push_back(value);
            else if (inComponent.getNumChildComponents() == 0 && !inComponent.getBounds().isEmpty() &&
                     inComponent.getWidth() > 1)
                controls.push_back(&inComponent);
            for (juce::Component* child : inComponent.getChildren())
                walk(*child);
        };
        walk(mRoot);
        for (JCL::TextSlider* value : values)
        {
            SCOPED_TRACE(value->GetTitle());
            const auto& text = value->GetDrawable().mText;
            EXPECT_GE(text.GetFont().getHeight(), 11.0f);
            const float room = value->GetTextArea().getWidth() / text.GetFittedMaxAmount();
            auto* controller = value->GetParameterController(-1);
            for (int step = 0; step <= 20; ++step)
            {
                const std::string shown = controller->GetValueTextOf(float(step) / 20.0f);
                EXPECT_LE(text.GetFont().getStringWidthFloat(juce::String(shown)), room) << shown;
            }
            const juce::Rectangle<int> area = value->getScreenBounds();
            for (juce::Component* control : controls)
                EXPECT_FALSE(control->getScreenBounds().intersects(area)) << control->getName();
            ++checked;
            seen.insert(value->GetTitle());
        }
    }
    EXPECT_GE(checked, 60u);
    // The modulation section's values among them.
    // (The LFO's Amount, Phase, Fade and Smooth have none: four values side by side in that row
    // would run into each other.)
    for (const char* knob : {"LFO Rate", "Vibrato Depth", "Vibrato Rate", "Vibrato Delay", "Mod Amount", "Noise Level",
                             "S&H Rate"})
        EXPECT_EQ(seen.count(std::string(knob) + " Value"), 1u) << knob;
}

// A drag on a knob (or on its value): the value under it follows. A drag across an effect's screen: the message bar
// names the parameter it moves with its value, which follows. A drag on a route's amount knob in
// the pop-up of the knob it modulates: the bubble beside it shows the amount, which follows.
TEST_F(PanelValues, WhileAControlIsDraggedItsValueShowsAndFollowsTheDrag)
{
    // The knob, and the value itself, which a drag moves as it does the knob.
    for (const char* dragged : {"Line 1 DCW", "Line 1 DCW Value"})
    {
        SCOPED_TRACE(dragged);
        JCL::TextSlider& value = ValueOf("Line 1 DCW Value");
        const juce::Point<int> from = Find(dragged)->getScreenBounds().getCentre();
        const auto texts = DragReading(from, {0, -6}, 5, [&] { return value.GetText(); });
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        EXPECT_GE(Distinct(texts), 4u) << ::testing::PrintToString(texts);
        EXPECT_TRUE(UiSession::RunUntil([&] { return value.GetText() == value.GetParameterController(-1)->GetValueText(); }, 5s))
            << value.GetText();
    }
    // Per screen: the effect type, the screen, and the value under the knob of what a drag across
    // moves.
    const struct
    {
        int mType;
        const char* mScreen;
        const char* mValue;
    } screens[] = {
        {6, "FX 1 Filter", "FX 1 Filter Cutoff Value"},
        {9, "FX 1 BitCrusher", "FX 1 BitCrusher Downsample Value"},
        {2, "FX 1 Delay", "FX 1 Delay Time Value"},
    };
    for (const auto& e : screens)
    {
        SCOPED_TRACE(e.mScreen);
        ASSERT_EQ(Controller()->setParamNormalized(Id("FX1_ModuleType"), e.mType / 9.0), Steinberg::kResultOk);
        juce::Component* screen = Find(e.mScreen);
        ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
        // Rightwards: past the 15 pixels that choose the direction, then 8 pixels a step.
        const juce::Point<int> from = screen->getScreenBounds().getCentre() - juce::Point<int>(40, 0);
        const auto texts = DragReading(from, {8, 0}, 8, [&] { return BarText(); }, {16, 0});
        EXPECT_GE(Distinct(texts), 4u) << ::testing::PrintToString(texts);
        // Once the drag moves one parameter the bar names that one alone, and it ends at the value
        // shown under its knob.
        JCL::TextSlider& value = ValueOf(e.mValue);
        const std::string ending = ": " + value.GetText();
        EXPECT_TRUE(UiSession::RunUntil(
            [&] {
                const std::string bar = BarText();
                return bar.size() > ending.size() && bar.compare(bar.size() - ending.size(), ending.size(), ending) == 0 &&
                       bar.find(", ") == std::string::npos;
            },
            5s))
            << BarText() << " / " << value.GetText();
        const juce::Image picture = Corvane::Test::CaptureScreen(
            Find("Effects")->getScreenBounds().getUnion(Find(JCL::MessageManager::kDescriptionLabelName)->getScreenBounds()));
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        if (e.mType == 2)
        {
            EXPECT_EQ(BarText().rfind("FX 1 Delay Time: ", 0), 0u) << BarText();
            EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "product", "panel-value-screen-drag", {24, 0.03}));
        }
    }
    {
        SCOPED_TRACE("route knob");
        ASSERT_EQ(Controller()->setParamNormalized(Id("Modulations_ControlDst6_ControlSrc10_Amount"), 0.625),
                  Steinberg::kResultOk);
        MoveTo(Find("Line 1 DCW")->getScreenBounds().getCentre() + juce::Point<int>(1, 1));
        juce::Component* popup = Find("Mod Source Editor");
        ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
        juce::Component* amount = Find("Mod Source Editor Amount 1");
        const auto texts = DragReading(amount->getScreenBounds().getCentre(), {0, -3}, 5, [&] {
            JCL::TooltipComponent* bubble = BubbleOf(amount);
            return bubble != nullptr ? bubble->GetText() : std::string();
        });
        EXPECT_GE(Distinct(texts), 4u) << ::testing::PrintToString(texts);
        JCL::TooltipComponent* bubble = BubbleOf(amount);
        ASSERT_NE(bubble, nullptr);
        const juce::Image picture = Corvane::Test::CaptureScreen(
            popup->getScreenBounds().getUnion(bubble->getScreenBounds()).expanded(8).getIntersection(mRoot.getScreenBounds()));
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        EXPECT_EQ(texts.back().rfind("LFO 1: ", 0), 0u) << texts.back();
        EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "product", "panel-value-route-drag", {24, 0.03}));
    }
}

// Every value reads as its parameter formats it: the value with its unit, or the parameter's own
// value name; a value under a knob at 21 values of its parameter, on every page, shows a sign
// only where the parameter's own value name gives one ("+1" of an octave), a positive dB or
// percentage none. The compressor's threshold dragged up with the pointer reads so under its knob
// and on the bar.
TEST_F(PanelValues, EveryValueReadsAsItsParameterFormatsIt)
{
    const auto number = [](const std::string& inText) { return std::strtod(inText.c_str(), nullptr); };
    size_t signedValues = 0;
    std::function<void(juce::Component&)> walk = [&](juce::Component& inComponent) {
        if (auto* value = dynamic_cast<JCL::TextSlider*>(&inComponent))
        {
            auto* controller = value->GetParameterController(-1);
            const std::string lowest = controller->GetValueTextOf(0.0f), highest = controller->GetValueTextOf(1.0f);
            SCOPED_TRACE(value->GetTitle());
            signedValues += number(lowest) * number(highest) < 0.0 ? 1 : 0;
            for (int step = 0; step <= 20; ++step)
            {
                const float at = float(step) / 20.0f;
                const std::string shown = controller->GetValueTextOf(at);
                if (controller->IsDiscrete() && !controller->GetValueNames().empty())
                    EXPECT_EQ(shown, HostText(controller->GetParamId(), at));
                else
                    EXPECT_NE(shown.front(), '+') << shown;
            }
        }
        for (juce::Component* child : inComponent.getChildren())
            walk(*child);
    };
    walk(mRoot);
    // The lines' pans, envelope depths and fine tune, the master's volume and tune, the effects'
    // gains and fine times among them.
    EXPECT_GE(signedValues, 20u);

    ASSERT_EQ(Controller()->setParamNormalized(Id("FX1_ModuleType"), 8 / 9.0), Steinberg::kResultOk);
    JCL::TextSlider& threshold = ValueOf("FX 1 Compressor Threshold Value");
    ASSERT_TRUE(UiSession::RunUntil([&] { return threshold.isShowing(); }, 20s));
    const juce::Point<int> knob = Find("FX 1 Compressor Threshold")->getScreenBounds().getCentre();
    // From -24 dB, 150 px up (0.6 of the range) reaches the top.
    DragReading(knob, {0, -50}, 3, [&] { return threshold.GetText(); });
    EXPECT_TRUE(UiSession::RunUntil([&] { return BarText() == "FX 1 Compressor Threshold: 20.00 dB"; }, 5s)) << BarText();
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    EXPECT_EQ(threshold.GetText(), "20.00 dB");
}

// A point of a line's envelope dragged with the pointer, in each of the envelope's modes (the
// ADSR, the eight stages, the multi-point function): the message bar names what the drag moves
// and its value as the drag goes, as for a knob; the bar's last text gives the values the host
// reads once the point is let go.
TEST_F(PanelValues, AnEnvelopePointDraggedShowsItsValueOnTheBar)
{
    const struct
    {
        const char* mTab;      // the mode's tab
        const char* mEditor;   // the editor the mode shows
        int mPoint;            // the point dragged (among the editor's points)
    } modes[] = {
        {"Line 1 Amp Env ADSR", "Line 1 Amp Envelope", 2},
        {"Line 1 Amp Env Stages", "Line 1 Amp Stages", 1},
        {"Line 1 Amp Env Multi", "Line 1 Amp Multi Point", 1},
    };
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.mEditor);
        Click(mode.mTab);
        juce::Component* editor = Find(mode.mEditor);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(UiSession::RunUntil([&] { return editor->isShowing(); }, 20s));
        std::vector<JCL::DraggablePoint*> points;
        for (juce::Component* child : editor->getChildren())
            if (auto* point = dynamic_cast<JCL::DraggablePoint*>(child); point != nullptr && point->isShowing())
                points.push_back(point);
        ASSERT_GT(points.size(), size_t(mode.mPoint));
        const juce::Point<int> from = points[size_t(mode.mPoint)]->getScreenBounds().getCentre();
        const auto texts = DragReading(from, {8, -8}, 5, [&] { return BarText(); });
        // The bar as the drag leaves it, the point still held.
        const juce::Image bar = Corvane::Test::CaptureScreen(Find("Status Bar")->getScreenBounds().withWidth(600));
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        if (std::string(mode.mTab).find("ADSR") != std::string::npos)
            EXPECT_TRUE(Corvane::Test::MatchesPicture(bar, "product", "panel-envelope-drag-bar", {24, 0.03}));
        for (const std::string& text : texts)
            EXPECT_NE(text.find(": "), std::string::npos) << text;
        EXPECT_GE(Distinct(texts), 4u) << ::testing::PrintToString(texts);
        // The last text names the parameters with the values they hold.
        auto* controlled = dynamic_cast<JCL::DeclarativeUI::IViewControlled*>(editor);
        ASSERT_NE(controlled, nullptr);
        std::vector<JCL::DeclarativeUI::ParamDisplayInfo> infos;
        size_t named = 0;
        for (size_t i = 0; i < controlled->GetEntries().size(); ++i)
            if (const std::string name = controlled->GetParamTooltipName(int32_t(controlled->GetEntries()[i].mParamId));
                !texts.empty() && texts.back().find(name + ": " +
                                                    controlled->GetParamValueText(int32_t(controlled->GetEntries()[i].mParamId))) !=
                                      std::string::npos)
                ++named;
        EXPECT_GE(named, 1u) << (texts.empty() ? "" : texts.back());
    }
}

TEST_F(PanelValues, PictureOfALineWithItsValues)
{
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Line 1")->getScreenBounds()), "product",
                                              "panel-values-line", {24, 0.03}));
}
