// The editable button built from a test document on a private X server, driven by the X server's
// pointer and keys: a click opens the empty text box over the label, Return or a click elsewhere
// takes what was typed (within the name rules), Escape keeps the label, the button ends toggled
// off, a button that is not editable only toggles; a long label shortened for display while its
// whole text is kept; the parts around the label laid out, the cross shown only under the pointer;
// the element's refusals.
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

const char* const kEditableButtonTestsDocument = R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
  <editablebutton title="Name Tag" x="20" y="20" w="220" h="30" editable="true" text="Sketch" bg-color="FF262B35" bg-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="14" text-justify="l" rounded-corners-size="3"/>
  <editablebutton title="Shown Tag" x="20" y="70" w="220" h="30" editable="1" respect-text-display="1" text="Kept" bg-color="FF262B35" text-color="FFC3C9D4" text-fontsize="14"/>
  <editablebutton title="Plain Tag" x="20" y="120" w="220" h="30" text="Plain" bg-color="FF262B35" bg-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="14"/>
</components></rootnode>)";

class EditableButtonTest : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    EditableButton& Button(const std::string& inName)
    {
        auto* button = dynamic_cast<EditableButton*>(Find(inName));
        EXPECT_NE(button, nullptr) << inName;
        return *button;
    }
    // A click on the component, on its label's start by default (the parts of a button lie at its
    // ends and its middle).
    bool Click(const juce::Component& inComponent)
    {
        const juce::Rectangle<int> bounds = inComponent.getScreenBounds();
        const juce::Point<int> at{bounds.getX() + 45, bounds.getCentreY()};
        return XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) && XdoTool({"click", "1"});
    }
    // A click on the button, and the wait for its text box to hold the keys.
    bool OpenEditor(EditableButton& ioButton)
    {
        return Click(ioButton) && UiSession::RunUntil(
                                      [&] {
                                          return ioButton.IsEditing() &&
                                                 ioButton.GetTextBox()->GetEditor().hasKeyboardFocus(true);
                                      },
                                      20s);
    }
    bool Type(const std::string& inText)
    {
        return inText.empty() || XdoTool({"type", "--delay", "30", inText});
    }
};

TEST_F(EditableButtonTest, AClickOpensTheEmptyFieldReturnOrLeavingTakesTheTextAndEscapeKeepsTheLabel)
{
    ASSERT_TRUE(Build(kEditableButtonTestsDocument)) << Error();
    ShowOnScreen();
    EditableButton& button = Button("Name Tag");

    struct Case
    {
        const char* typed;
        const char* ending;   // an xdotool key, or "click" for a click beside the button
        const char* label;    // afterwards
    };
    const Case cases[] = {
        {"Warm Keys", "Return", "Warm Keys"},
        {"Cold", "Escape", "Warm Keys"},
        // Only the name characters, at most 32 of them.
        {"Bright/Bell*?", "Return", "BrightBell"},
        {"A very long name of many words indeed", "Return", "A very long name of many words i"},
        {"Left", "click", "Left"},
        {"", "Return", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(OpenEditor(button));
        EXPECT_EQ(button.GetTextBox()->GetEntryText(), "") << "the field starts empty";
        EXPECT_FALSE(button.GetDrawable().GetTextDisplay()) << "the label hides while the field is open";
        ASSERT_TRUE(Type(c.typed));
        if (std::string(c.ending) == "click")
        {
            const juce::Point<int> beside = mView->localPointToGlobal(juce::Point<int>(320, 260));
            ASSERT_TRUE(XdoTool({"mousemove", std::to_string(beside.x), std::to_string(beside.y)}) && XdoTool({"click", "1"}));
        }
        else
            ASSERT_TRUE(XdoTool({"key", c.ending}));
        EXPECT_TRUE(UiSession::RunUntil([&] { return !button.IsEditing(); }, 20s));
        EXPECT_EQ(button.GetText(), c.label);
        EXPECT_TRUE(button.GetDrawable().GetTextDisplay());
        EXPECT_FALSE(button.GetToggleState());
    }

    // Open with a text typed: the field over the label, the label hidden.
    ASSERT_TRUE(OpenEditor(button));
    ASSERT_TRUE(Type("Glass"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return button.GetTextBox()->GetEntryText() == "Glass"; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView).getClippedImage({0, 0, 260, 170}), "browser", "editable_button_editing"));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return button.GetText() == "Glass"; }, 20s));

    // With "respect-text-display" the label stays while the field is open.
    EditableButton& shown = Button("Shown Tag");
    ASSERT_TRUE(OpenEditor(shown));
    EXPECT_TRUE(shown.GetDrawable().GetTextDisplay());
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !shown.IsEditing(); }, 20s));
    EXPECT_EQ(shown.GetText(), "Kept");

    // A button that is not editable toggles and opens nothing.
    EditableButton& plain = Button("Plain Tag");
    ASSERT_TRUE(Click(plain));
    EXPECT_TRUE(UiSession::RunUntil([&] { return plain.GetToggleState(); }, 20s));
    EXPECT_EQ(plain.GetTextBox(), nullptr);
    EXPECT_EQ(plain.GetText(), "Plain");
}

TEST_F(EditableButtonTest, ALongLabelShowsItsStartAndEndWhileItsWholeTextIsKept)
{
    ASSERT_TRUE(Build(kEditableButtonTestsDocument)) << Error();
    EditableButton& button = Button("Name Tag");
    struct Case
    {
        int limit;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {10, "Analog Brass Ensemble 2", "Analog...le 2"},
        {10, "Ten chars!", "Ten chars!"},
        {4, "Bells", "...ells"},
        {0, "Analog Brass Ensemble 2", "Analog Brass Ensemble 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        button.SetDisplayLimit(c.limit);
        button.SetText(c.text);
        EXPECT_EQ(button.GetDisplayedText(), c.shown);
        EXPECT_EQ(button.GetText(), c.text);
    }
    // A limit set later shortens the label it finds.
    button.SetDisplayLimit(0);
    button.SetText("Analog Brass Ensemble 2");
    button.SetDisplayLimit(10);
    EXPECT_EQ(button.GetDisplayedText(), "Analog...le 2");
    EXPECT_EQ(button.GetText(), "Analog Brass Ensemble 2");
}

TEST_F(EditableButtonTest, ThePartsSitAroundTheLabelAndTheCrossShowsOnlyUnderThePointer)
{
    ASSERT_TRUE(Build(kEditableButtonTestsDocument)) << Error();
    ShowOnScreen();
    EditableButton& button = Button("Name Tag");
    button.setSize(200, 40);
    button.SetExtrasOnHoverOnly(true);
    button.SetCross(std::make_unique<juce::Component>());
    button.SetSecondRightPart(std::make_unique<juce::Component>());
    button.SetLeadingIcon(std::make_unique<juce::Component>());
    button.SetSidePart(std::make_unique<juce::Component>());
    // 40 high: parts of 30, margins of 5.
    EXPECT_EQ(button.GetCross()->getBounds(), juce::Rectangle<int>(200 - 5 - 36, 6, 30, 30));
    EXPECT_EQ(button.GetSecondRightPart()->getBounds(), juce::Rectangle<int>(200 - 66 - 10, 5, 30, 30));
    EXPECT_EQ(button.GetLeadingIcon()->getBounds(), juce::Rectangle<int>(2, 5, 30, 30));
    EXPECT_EQ(button.GetSidePart()->getBounds(), juce::Rectangle<int>(200 - 140, 5, 60, 30));
    // The label starts after the leading icon, and so does the field.
    ASSERT_TRUE(OpenEditor(button));
    EXPECT_EQ(button.GetTextBox()->getX(), 35);
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !button.IsEditing(); }, 20s));

    // The pointer off the button hides the cross and the second part, over it shows them.
    ASSERT_TRUE(XdoTool({"mousemove", "5", "5"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !button.GetCross()->isVisible() && !button.GetSecondRightPart()->isVisible(); }, 20s));
    ASSERT_TRUE(Click(button) && XdoTool({"key", "Escape"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return button.GetCross()->isVisible() && button.GetSecondRightPart()->isVisible(); }, 20s));
}

TEST_F(EditableButtonTest, AFlagThatIsNoBooleanStopsTheBuild)
{
    for (const char* attribute : {"editable=\"maybe\"", "respect-text-display=\"yes\""})
    {
        SCOPED_TRACE(attribute);
        EXPECT_FALSE(Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300"><editablebutton title="Bad" x="0" y="0" w="100" h="30" )") +
                           attribute + "/></components></rootnode>"));
        const std::string name(attribute, std::string(attribute).find('='));
        EXPECT_NE(Error().find(name), std::string::npos) << Error();
    }
}

} // namespace
} // namespace Corvane::Test
