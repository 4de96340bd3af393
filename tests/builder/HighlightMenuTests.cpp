// The highlight menu built from XML on the private X server: its menu opened with the pointer, the
// ticks as the parameters stand, each entry chosen with the pointer (editing the tips shows them),
// "Remove All" asked in the message popup ("Cancel" keeps the tips, "Ok" fires "RemoveAll" once),
// the hover parameter following the pointer over the watched component, and its refusals.
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/HighlightMenu.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

// Builds the highlight menu next to a watched component and a message popup, and works it with the
// pointer as a user would. Choosing an entry means clicking the menu button, finding the window
// that appeared, clicking the entry's row and waiting for the menu to close; the parameters and
// the journal then show what it did. Removing all goes on through the popup, whose "Ok" fires the
// signal the test counts. The popup's title and its child titles are the names the test document
// gives the menu to work with.
const char* const kPopup = R"(
  <message-popup title="MessagePopup" x="80" y="60" w="240" h="130" bg-color="FF23252B">
    <label title="MessagePopup Title" x="34" y="8" w="196" h="22" text-color="FFFFFFFF"/>
    <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-color="FFD8DEE9" text-multiline="1"/>
    <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
    <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </message-popup>)";

class HighlightMenus : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    // On starts above the 0.5 limit and Edit below it, so the ticks can be told apart.
    HighlightMenus()
    {
        mParams[1] = {"On", {}, 0, 0.7f, {}};
        mParams[2] = {"Edit", {}, 0, 0.2f, {}};
        mParams[3] = {"Hover", {}, 0, 0.0f, {}};
    }
    // The parameters are passed in so that the refusal test can leave some out or add one; the
    // watched component's name goes into the button attribute.
    static std::string Element(const std::string& inParams, const std::string& inWatched = "Tip")
    {
        return R"(<highlightmenu title="Tips" x="20" y="20" w="60" h="24" text="Tips" bg-color="FF3B4252"
                    text-color="FFFFFFFF" button=")" +
               inWatched + R"(">)" + inParams + "</highlightmenu>";
    }
    static std::string AllParams()
    {
        return R"(<multiple_params title="highlight-on" param="On"/><multiple_params title="highlight-edit" param="Edit"/>
                  <multiple_params title="highlight-hover" param="Hover"/>)";
    }
    bool BuildMenu(const std::string& inWatched = "Tip")
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <smartcomponent title="Tip" x="200" y="200" w="80" h="40" bg-color="FF88C0D0"/>)" +
                     Element(AllParams(), inWatched) + kPopup + "</components></gui>");
    }
    HighlightMenu& Menu() { return dynamic_cast<HighlightMenu&>(*Find("Tips")); }
    // The X server's pointer moved to the centre of the component, then clicked there.
    static void PointAt(const juce::Component& inComponent)
    {
        const juce::Point<int> at = inComponent.getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == at; }, 5s);
        UiSession::RunFor(100ms);
    }
    // Runs the loop after the click so that its events are handled before the caller looks at the
    // result.
    static void ClickOn(const juce::Component& inComponent)
    {
        ASSERT_NO_FATAL_FAILURE(PointAt(inComponent));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        UiSession::RunFor(100ms);
    }
    float Value(uint32_t inId) { return mBuilder->mParams[inId].mValue; }
    // Opens the menu with the pointer; its window (null when none shows).
    juce::Component* OpenMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        std::vector<juce::Component*> before;
        // The windows present before the click are remembered, so the menu is known as the showing
        // window that is not among them.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.push_back(desktop.getComponent(i));
        // Another window lying over the view would take the click.
        mView->toFront(true);
        ClickOn(Menu());
        juce::Component* window = nullptr;
        UiSession::RunUntil(
            [&] {
                for (int i = desktop.getNumComponents(); --i >= 0;)
                    if (juce::Component* c = desktop.getComponent(i);
                        c->isShowing() && std::find(before.begin(), before.end(), c) == before.end())
                        window = c;
                // A window may be showing before its rows are in place. Five children are the
                // header, two entries, the separator and Remove All, so index 4 exists for
                // ChooseEntry.
                return window != nullptr && window->getNumChildComponents() >= 5;
            },
            20s);
        return window;
    }
    // Clicks the menu's entry of that position (0 the header, 1 Show Tips, 2 Edit Tips, 3 the
    // separator, 4 Remove All) and waits until the menu is closed.
    void ChooseEntry(int inChild)
    {
        juce::Component* window = OpenMenu();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Menu().IsMenuOpen());
        // The menu takes a release only after a moment.
        UiSession::RunFor(300ms);
        ASSERT_NO_FATAL_FAILURE(ClickOn(*window->getChildComponent(inChild)));
        // Only once the menu is closed do the callers read what the choice wrote or open it again.
        ASSERT_TRUE(UiSession::RunUntil([&] { return !Menu().IsMenuOpen(); }, 20s));
    }
};

TEST_F(HighlightMenus, EntriesToggleTheTipsAsTheParametersStand)
{
    ASSERT_TRUE(BuildMenu()) << Error();
    ShowOnScreen();
    // On at 0.7 is set, edit at 0.2 is not.
    std::vector<std::pair<std::string, bool>> entries;
    const juce::PopupMenu menu = Menu().BuildMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        entries.emplace_back(it.getItem().text.toStdString(), it.getItem().isTicked);
    // The header and the separator are items too, the separator with no text. Only On, at 0.7, is
    // ticked.
    const std::vector<std::pair<std::string, bool>> expected = {{"Sound Design Tips", false},
                                                                {"Show Tips", true},
                                                                {"(Advanced) Edit Tips", false},
                                                                {"", false},
                                                                {"Remove All", false}};
    EXPECT_EQ(entries, expected);

    // Editing the tips also shows them; each write is one edit gesture.
    mBuilder->mParams[1].mValue = 0.5f;   // 0.5 does not count as set
    mBuilder->mJournal.clear();
    // Edit goes from 0.2 to 1, and On, which at 0.5 counts as unset, is raised to 1 after it. The
    // journal shows that order, with one gesture closed before the next begins.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(2));
    EXPECT_FLOAT_EQ(Value(2), 1.0f);
    EXPECT_FLOAT_EQ(Value(1), 1.0f);
    EXPECT_EQ(mBuilder->mJournal,
              (std::vector<std::string>{"begin Edit", "Edit 1", "end Edit", "begin On", "On 1", "end On"}));
    // On alone is switched off here; Edit stays at 1 for the next step.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(1));
    EXPECT_FLOAT_EQ(Value(1), 0.0f);
    // Edit goes from 1 back to 0 and On stays at 0: only switching the editing on brings the tips
    // with it.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(2));
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
    EXPECT_FLOAT_EQ(Value(1), 0.0f);
}

TEST_F(HighlightMenus, RemoveAllAsksFirst)
{
    ASSERT_TRUE(BuildMenu()) << Error();
    ShowOnScreen();
    int removals = 0;
    const auto* signal = Menu().FindSignal("RemoveAll");
    ASSERT_NE(signal, nullptr);
    boost::any_cast<DeclarativeUI::Signal<void()>*>(signal->value)->connect([&] { ++removals; });
    auto& popup = dynamic_cast<MessagePopup&>(*Find("MessagePopup"));
    // Cancel comes first, while the count must still be 0. The counter is not reset between the
    // passes, so after Ok exactly 1 means that neither pass fired once too often.
    for (const int button : {1, 0})   // Cancel, then Ok
    {
        ASSERT_NO_FATAL_FAILURE(ChooseEntry(4));
        // The popup opens after the menu has closed, so it needs a wait of its own.
        ASSERT_TRUE(UiSession::RunUntil([&] { return popup.IsOpen(); }, 20s));
        EXPECT_EQ(popup.GetTitle(), "Delete");
        EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
        EXPECT_EQ(popup.GetButton(1)->GetText(), "Cancel");
        ASSERT_NO_FATAL_FAILURE(ClickOn(*popup.GetButton(button)));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !popup.IsOpen(); }, 20s));
        EXPECT_EQ(removals, button == 0 ? 1 : 0);
    }
}

TEST_F(HighlightMenus, ThePointerOverTheWatchedComponentSetsTheHover)
{
    ASSERT_TRUE(BuildMenu()) << Error();
    ShowOnScreen();
    ASSERT_NE(Menu().GetWatched(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PointAt(*Find("Tip")));
    // Entering the component writes 1 to the hover parameter, whatever On is.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(3) == 1.0f; }, 20s));
    mBuilder->mParams[1].mValue = 0.7f;
    // After the click the hover parameter holds On's value, 0.7, in place of the 1 written on
    // entering.
    ASSERT_NO_FATAL_FAILURE(ClickOn(*Find("Tip")));
    EXPECT_FLOAT_EQ(Value(3), 0.7f);
    // Leaving the component brings the hover back to 0.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "5", "5"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value(3) == 0.0f; }, 20s));

    // A name no component has: no hover, the menu still works.
    ASSERT_TRUE(BuildMenu("Nowhere")) << Error();
    ShowOnScreen();
    EXPECT_EQ(Menu().GetWatched(), nullptr);
    // On stands at 0.7, which counts as set, so the entry switches it off.
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(1));
    EXPECT_FLOAT_EQ(Value(1), 0.0f);
}

TEST_F(HighlightMenus, MisdescribedMenusAreRefused)
{
    const std::string on = R"(<multiple_params title="highlight-on" param="On"/>)";
    const std::string edit = R"(<multiple_params title="highlight-edit" param="Edit"/>)";
    // In turn: a required parameter left out, one too many, no button attribute (written by hand,
    // as Element puts it in), and no popup. None of these documents holds the popup, so the first
    // three errors must be reported although it is missing as well.
    for (const auto& [element, error] : std::vector<std::pair<std::string, std::string>>{
             {Element(on + edit), "Tips: Missing required parameter highlight-hover."},
             {Element(AllParams() + R"(<multiple_params title="other" param="On"/>)"), "unsupported parameter other"},
             {R"(<highlightmenu title="Tips" x="0" y="0" w="10" h="10">)" + AllParams() + "</highlightmenu>",
              "Attribute (button) required not defined"},
             {Element(AllParams()), "Mandatory component MessagePopup"}})
    {
        SCOPED_TRACE(error);
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + element + "</components></gui>"));
        EXPECT_NE(Error().find(error), std::string::npos) << Error();
    }
}

} // namespace
