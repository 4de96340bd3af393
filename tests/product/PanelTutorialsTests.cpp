// The product's tutorials as a musician meets them on the panel: the settings menu's "Tutorials"
// opens the list, a click starts a tour, the overlay puts in focus what each step names and
// darkens the rest, Next steps on, a step that asks for a knob waits while that knob takes a real
// drag (a darkened one takes none), and the last Next ends the tour. A second tour, started while
// the sound has edits, asks first. Every step of every tour names components the panel has; the
// modulation tour's first step shows the LFO's screen with its controls.

#include "PanelInProcess.h"
#include "PanelMenus.h"
#include "TutorialPanelPoints.h"

#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace Lib = Corvane::JuceCorvaneLib;

namespace
{

class PanelTutorials : public ProductTest::PanelInProcess
{
protected:
    Lib::TutorialAction& Action() { return dynamic_cast<Lib::TutorialAction&>(*mBuilder.GetAction("Tutorial")); }
    Lib::TutoFocusComponent& Focus() { return dynamic_cast<Lib::TutoFocusComponent&>(*Find("Tutorial_Focus")); }
    Lib::TutoListComponent& List() { return dynamic_cast<Lib::TutoListComponent&>(*Find("Tuto_List")); }
    bool Showing(const std::string& inTitle)
    {
        juce::Component* component = Find(inTitle);
        return component != nullptr && component->isShowing();
    }
    std::string Counter() { return dynamic_cast<Lib::DeclarativeUI::SmartComponent&>(*Find("tuto_TextBox_Steps")).GetText(); }
    static juce::Component* MenuItem(const juce::String& inText) { return ProductTest::FindMenuItem(inText); }
    void ClickAt(juce::Point<int> inAt)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // The pointer rests on the button until it shows it, then clicks.
    void ClickOnceHovered(const std::string& inTitle)
    {
        auto* button = dynamic_cast<Lib::DeclarativeUI::SmartComponent*>(Find(inTitle));
        ASSERT_NE(button, nullptr) << inTitle;
        const juce::Point<int> at = button->getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return button->IsHovered(); }, 5s)) << inTitle;
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // Next in the step box, then the counter it leads to.
    void Next(const std::string& inCounter)
    {
        Click("tuto_TextBox_Next");
        ASSERT_TRUE(UiSession::RunUntil([&] { return Counter() == inCounter; }, 10s)) << Counter();
    }
    bool InFocus(const std::string& inTitle)
    {
        juce::Component* component = Find(inTitle);
        return Focus().GetFocusRects().containsRectangle(Focus().getLocalArea(component, component->getLocalBounds()));
    }
    void OpenTheList()
    {
        Click("Toolbar_Settings_Button");
        juce::Component* item = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (item = MenuItem("Tutorials")) != nullptr; }, 10s));
        // A menu takes an item once it has seen the press released (it looks at the button now and
        // then, and not at all in its first moments): pressed until seen, released, again while open.
        const juce::Point<int> at = item->getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        for (int attempt = 0; attempt < 5 && MenuItem("Tutorials") != nullptr; ++attempt)
        {
            ASSERT_TRUE(XdoTool({"mousedown", "1"}));
            UiSession::RunUntil([] { return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); },
                                5s);
            ASSERT_TRUE(XdoTool({"mouseup", "1"}));
            UiSession::RunUntil([&] { return MenuItem("Tutorials") == nullptr; }, 2s);
        }
        ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorials Panel"); }, 10s));
    }
};

} // namespace

TEST_F(PanelTutorials, ATourFromTheListToItsEnd)
{
    OpenTheList();
    for (const char* name : {"01_Lines", "02_Envelopes", "03_Modulation", "04_Arpeggiator", "05_Effects"})
        EXPECT_NE(List().FindEntry(name), nullptr) << name;
    EXPECT_EQ(List().GetCategories(), (std::vector<std::string>{"The Sound", "Movement", "Playing", "Effects"}));
    Lib::Button* lines = List().FindEntry("01_Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getScreenBounds().getCentre(), ProductTest::kFirstTutorialEntry);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture({400, 110, 400, 470}), "product", "tutorial-list"));

    // The first tour: the overlay darkens all but the two lines.
    ClickAt(lines->getScreenBounds().getCentre());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorial_Main") && Counter() == "1/6"; }, 10s));
    EXPECT_FALSE(Showing("Tutorials Panel"));
    EXPECT_TRUE(Showing("Tutorial_Focus"));
    EXPECT_FALSE(Showing("tuto_TextBox_Prev"));
    EXPECT_TRUE(InFocus("Line 1"));
    EXPECT_TRUE(InFocus("Line 2"));
    EXPECT_FALSE(InFocus("Arpeggiator"));
    Corvane::Test::SavePicture(SettledPicture({0, 0, 1200, 790}), "product", "tutorial-two-lines");

    Next("2/6");
    EXPECT_TRUE(InFocus("Line 1 Wave A"));
    EXPECT_FALSE(InFocus("Line 1 DCW"));
    Next("3/6");
    // The step that asks for a knob: its set put the DCW at 0 %, the knob alone is in focus.
    Next("4/6");
    EXPECT_EQ(HostValue("Osc1_DCWBase"), 0.0);
    EXPECT_TRUE(InFocus("Line 1 DCW"));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture({0, 0, 1200, 790}), "product", "tutorial-dcw-step"));

    // A drag on a darkened knob reaches the overlay, not the knob; a drag on the DCW turns it,
    // and the tour stays on its step until Next.
    const double level = HostValue("Osc1_AMPEGLevel");
    const juce::Point<int> levelKnob = Find("Line 1 Level")->getScreenBounds().getCentre();
    Drag(levelKnob, levelKnob - juce::Point<int>(0, 40));
    UiSession::RunFor(200ms);
    EXPECT_EQ(HostValue("Osc1_AMPEGLevel"), level);
    const juce::Point<int> dcw = Find("Line 1 DCW")->getScreenBounds().getCentre();
    Drag(dcw, dcw - juce::Point<int>(0, kKnobSweep * 3 / 4));
    EXPECT_TRUE(UiSession::RunUntil([&] { return HostValue("Osc1_DCWBase") > 0.5; }, 10s))
        << HostValue("Osc1_DCWBase");
    EXPECT_EQ(Counter(), "4/6");

    Next("5/6");
    Next("6/6");
    EXPECT_EQ(dynamic_cast<Lib::DeclarativeUI::SmartComponent&>(*Find("tuto_TextBox_Next")).GetText(), "Close");
    Click("tuto_TextBox_Next");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Showing("Tutorial_Main"); }, 10s));
    EXPECT_FALSE(Showing("Tutorial_Focus"));
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), -1);
    EXPECT_EQ(HostValue("Osc1_AMPEGLevel"), level);

    // The sound has edits now: the next tour asks first, and starts on Ok.
    OpenTheList();
    ClickAt(List().FindEntry("05_Effects")->getScreenBounds().getCentre());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("MessagePopup"); }, 10s));
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), -1);
    ClickOnceHovered("MessagePopup Buttons 1");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorial_Main") && Counter() == "1/3"; }, 10s));
    EXPECT_EQ(dynamic_cast<Lib::DeclarativeUI::SmartComponent&>(*Find("Tutorial_Title")).GetText(), "Effects");
    Next("2/3");
    // Reverb, the second of the ten effect types.
    EXPECT_NEAR(HostValue("FX1_ModuleType"), 1.0 / 9.0, 1e-6);
    Click("tuto_TextBox_Close");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Showing("Tutorial_Main"); }, 10s));
}

TEST_F(PanelTutorials, EveryStepPutsInFocusWhatThePanelHas)
{
    const auto& tutorials = Action().GetTutorials();
    ASSERT_EQ(tutorials.size(), 5u);
    for (const Lib::Tutorials::Tutorial& tutorial : tutorials)
        for (const Lib::Tutorials::Action& step : tutorial.actions)
        {
            std::string rest = step.screen.components;
            for (size_t end; !rest.empty(); rest = end == std::string::npos ? "" : rest.substr(end + 1))
            {
                end = rest.find(';');
                const std::string name = rest.substr(0, end);
                EXPECT_TRUE(name.empty() || Find(name) != nullptr) << tutorial.name << ", " << step.screen.title << ": " << name;
            }
        }

    // The modulation tour started from the list: its first step shows the LFO with its screen.
    OpenTheList();
    ClickAt(List().FindEntry("03_Modulation")->getScreenBounds().getCentre());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Showing("Tutorial_Main") && Counter() == "1/4"; }, 10s)) << Counter();
    for (const char* title : {"LFO Screen", "LFO Waveform", "LFO Rate", "LFO View 2 Tab"})
        EXPECT_TRUE(InFocus(title)) << title;
    EXPECT_FALSE(InFocus("Arpeggiator"));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture({0, 0, 1200, 790}), "product", "tutorial-two-lfos-step"));
}
