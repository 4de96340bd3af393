// The confirmation button ("confirmationbutton") on the private X server with the view's real
// message popup: a click asks first, "Cancel" leaves the parameter alone, "Ok" carries the click
// out as one edit; an empty text, a momentary button, the press-only rule and a missing popup.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

const char* const kPopup = R"(
  <message-popup title="MessagePopup" x="60" y="60" w="280" h="130" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
    <label title="MessagePopup Title Icon" x="10" y="8" w="20" h="22" text-color="FFE5A50A" text-font="Corvane.ttf"/>
    <label title="MessagePopup Title" x="34" y="8" w="236" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
    <label title="MessagePopup Message" x="10" y="38" w="260" h="40" text-color="FFD8DEE9" text-multiline="1"/>
    <label title="MessagePopup Buttons 1" x="180" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
    <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </message-popup>)";

class ConfirmationButtonElement : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    ConfirmationButtonElement()
    {
        Corvane::Test::UseBuiltContent();
        mParams[0] = {"Erase", {}, 0, 0.0f};
    }
    ConfirmationButton* BuildButton(const std::string& inAttributes, bool inWithPopup = true)
    {
        if (!Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF15171C">)") +
                   R"(<confirmationbutton title="Clear" x="20" y="20" w="120" h="28" param="Erase" text="Clear all" )"
                   R"(bg-color="FF3B4252" bg-active-color="FFB04A4A" text-color="FFFFFFFF" )" +
                   inAttributes + "/>" + (inWithPopup ? kPopup : "") + "</components></rootnode>"))
            return nullptr;
        return dynamic_cast<ConfirmationButton*>(Find("Clear"));
    }
    MessagePopup& Popup() { return *dynamic_cast<MessagePopup*>(Find("MessagePopup")); }
    void Click(juce::Component& inComponent)
    {
        Corvane::Test::MouseClick(*mView, mView->getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre().toFloat()));
        UiSession::RunFor(std::chrono::milliseconds(20));
    }
};

} // namespace

TEST_F(ConfirmationButtonElement, AClickAsksAndOnlyOkTogglesAndWrites)
{
    ConfirmationButton* button = BuildButton(R"(info-text="Erase every step of the pattern?")");
    ASSERT_NE(button, nullptr) << Error();
    ShowOnScreen();
    mBuilder->mJournal.clear();
    Click(*button);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle(), "Warning");
    EXPECT_TRUE(button->IsWaitingForConfirmation());
    // Neither the press nor its release reached the parameter or the state.
    EXPECT_TRUE(mBuilder->mJournal.empty());
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder",
                                              "confirmation-button-asks"));

    Click(*Popup().GetButton(1));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(mBuilder->mJournal.empty());
    EXPECT_FALSE(button->IsWaitingForConfirmation());

    Click(*button);
    ASSERT_TRUE(Popup().isVisible());
    Click(*Popup().GetButton(0));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin Erase", "Erase 1", "end Erase"}));
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder",
                                              "confirmation-button-confirmed"));
    // And back off through the same question.
    Click(*button);
    Click(*Popup().GetButton(0));
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(mParams.size(), 1u);
}

TEST_F(ConfirmationButtonElement, EmptyTextMomentaryButtonsAndThePressOnlyRule)
{
    // Asked not to act on the press, it still does; with no text the popup shows none.
    ConfirmationButton* button = BuildButton(R"(monostable="1" istrigonmousedown="0")");
    ASSERT_NE(button, nullptr) << Error();
    EXPECT_TRUE(button->GetClickOnMouseDown());
    EXPECT_EQ(button->GetMessage(), "");
    ShowOnScreen();
    mBuilder->mJournal.clear();
    Click(*button);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_TRUE(mBuilder->mJournal.empty());
    Click(*Popup().GetButton(0));
    // A momentary button: pressed and released again, both in edits.
    EXPECT_EQ(mBuilder->mJournal,
              (std::vector<std::string>{"begin Erase", "Erase 1", "end Erase", "begin Erase", "Erase 0", "end Erase"}));
    EXPECT_FALSE(button->GetToggleState());

    EXPECT_FALSE(BuildButton("", false));
    EXPECT_NE(Error().find("Mandatory component MessagePopup"), std::string::npos) << Error();
}
