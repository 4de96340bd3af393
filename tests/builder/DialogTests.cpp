// Dialogs in windows of the private X server: the button row's layout, the OK/Cancel dialog taking
// a name by keys and mouse (refused names, Ok, return, escape, the window's close button), and the
// dialogs declared in a GUI document.
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class Dialogs : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    Dialogs() { Corvane::Test::UseBuiltContent(); }
    ~Dialogs() override { juce::Desktop::setMousePosition(mPointer); }

    // The pointer of the X server goes over the button first: a button takes a release as a click
    // only while the pointer is over it.
    static void Click(juce::Component& inDialog, juce::Component& inButton)
    {
        const auto centre = inDialog.getLocalPoint(&inButton, inButton.getLocalBounds().getCentre()).toFloat();
        juce::Desktop::setMousePosition(inDialog.localPointToGlobal(centre).roundToInt());
        UiSession::RunFor(20ms);
        Corvane::Test::MouseClick(inDialog, centre);
    }

    // A name dialog opened modally; its result lands in mResult.
    std::unique_ptr<OkCancelDialog> OpenNameDialog(const std::string& inProposed)
    {
        auto dialog = std::make_unique<OkCancelDialog>("Save Curve", "Save the velocity curve as",
                                                       [this](CorvaneDialog& inDialog) {
                                                           mSaved.push_back(inDialog.GetAttributeValue("Name"));
                                                           return true;
                                                       });
        dialog->AddTextField("Name", "", inProposed);
        mResult.reset();
        dialog->OpenInWindow([this](int inResult) { mResult = inResult; });
        FocusField(*dialog);
        return dialog;
    }
    // The X server's focus events of a new window come late and give the focus back to the
    // component that had it last: they are let in before the field takes the focus.
    static void FocusField(CorvaneDialog& ioDialog)
    {
        UiSession::RunFor(150ms);
        ioDialog.GetTextField(0)->grabKeyboardFocus();
        EXPECT_TRUE(UiSession::RunUntil([&] { return ioDialog.GetTextField(0)->hasKeyboardFocus(false); }, 20000ms));
    }
    // A focus event of the X server may still arrive late on a loaded machine and take the focus
    // away between two keys: the field gets it back before the next key, as a user's click after
    // the last letter would (the field selects all its text when it takes the focus, and the next
    // key would replace what was typed).
    static void Type(CorvaneDialog& ioDialog, const std::string& inText)
    {
        for (const char c : inText)
        {
            if (!ioDialog.GetTextField(0)->hasKeyboardFocus(false))
            {
                FocusField(ioDialog);
                ioDialog.GetTextField(0)->moveCaretToEnd();
            }
            Corvane::Test::PressKey(ioDialog, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
        }
    }
    bool WaitForResult() { return UiSession::RunUntil([&] { return mResult.has_value(); }, 20000ms); }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
    std::optional<int> mResult;
    std::vector<std::string> mSaved;
};

TEST_F(Dialogs, ButtonsSitRightAlignedAndShrinkToFit)
{
    const struct
    {
        int mWidth;
        std::vector<int> mX;
        int mButtonWidth;
    } rows[] = {{270, {0, 90, 180}, 70}, {300, {0, 100, 200}, 80}, {600, {300, 400, 500}, 80}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mWidth);
        CorvaneDialog dialog("Ask", row.mWidth, 100, nullptr, false);
        for (const char* text : {"A", "B", "C"})
            dialog.AddButton(text, [](CorvaneDialog&) { return true; });
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.GetButton(i)->getBounds(), juce::Rectangle<int>(row.mX[i], 73, row.mButtonWidth, 22));
    }
    // An empty description collapses at its place; the first field starts below it.
    CorvaneDialog bare("Ask", 300, 100, nullptr, false);
    bare.SetDescription("");
    bare.AddTextEditor("Field", "Name", "", 25, 16, {}, false);
    EXPECT_EQ(bare.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 0, 0));
    EXPECT_EQ(bare.GetTextField(0)->getY(), 10);
}

TEST_F(Dialogs, TheNameDialogRefusesBadNamesAndClosesOnOkCancelAndItsWindow)
{
    // Ok on an empty name: the reason in red, Ok disabled until something is typed.
    auto dialog = OpenNameDialog("");
    Click(*dialog, *dialog->GetButton(OkCancelDialog::kOkButton));
    UiSession::RunFor(50ms);
    EXPECT_FALSE(mResult.has_value());
    EXPECT_EQ(dialog->GetDescription().getText(), "Please enter a name for this config");
    EXPECT_FALSE(dialog->GetButton(OkCancelDialog::kOkButton)->isEnabled());
    FocusField(*dialog);
    Type(*dialog, "Dusty Keys");
    EXPECT_EQ(dialog->GetTextField(0)->getText(), "Dusty Keys");
    EXPECT_TRUE(dialog->GetButton(OkCancelDialog::kOkButton)->isEnabled());
    EXPECT_FALSE(dialog->GetButton(OkCancelDialog::kDontShowButton)->isVisible());
    // Without the focus: the field's outline and caret follow the X server's window focus.
    juce::Component::unfocusAllComponents();
    UiSession::RunFor(50ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*dialog->GetWindow()), "builder",
                                              "ok-cancel-dialog-refused"));
    Click(*dialog, *dialog->GetButton(OkCancelDialog::kOkButton));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(*mResult, 2);
    EXPECT_EQ(dialog->GetWindow(), nullptr);
    EXPECT_FALSE(dialog->isVisible());

    // Return clicks Ok, which checks the length; escape clicks Cancel.
    dialog = OpenNameDialog(std::string(33, 'a'));
    Corvane::Test::PressKey(*dialog, juce::KeyPress(juce::KeyPress::returnKey));
    UiSession::RunFor(100ms);
    EXPECT_FALSE(mResult.has_value());
    EXPECT_EQ(dialog->GetDescription().getText(), "The name's length cannot exceed 32 characters");
    FocusField(*dialog);
    Corvane::Test::PressKey(*dialog, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(*mResult, 1);

    // The window's close button: -1, the values kept all the same; a name by return.
    dialog = OpenNameDialog("Soft Touch");
    dialog->GetWindow()->closeButtonPressed();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(*mResult, -1);
    EXPECT_EQ(dialog->GetAttributeValue("Name"), "Soft Touch");
    dialog = OpenNameDialog("Hard Hit");
    Corvane::Test::PressKey(*dialog, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(*mResult, 2);
    EXPECT_EQ(mSaved, (std::vector<std::string>{"Dusty Keys", "Hard Hit"}));
}

TEST_F(Dialogs, DeclaredDialogsReadTheirElementsAndOpenOverTheirParent)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <smartcomponent title="Panel" x="0" y="0" w="PW" h="PH">
          <okcanceldialog title="Confirm" window-title="Delete preset" label="Delete Dusty Keys?" x="0" y="0"
              w="400" h="130"/>
          <dialog title="Form" window-title="About the sound" padding-w="60" edit-length="12" darkening-parent="1"
              modal="0" x="0" y="0" w="300" h="120"/>
        </smartcomponent></components></gui>)"))
        << mBuilder->GetLastError();
    auto* confirm = dynamic_cast<OkCancelDialog*>(Find("Confirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetTitle(), "Delete preset");
    EXPECT_EQ(confirm->GetDescription().getText(), "Delete Dusty Keys?");
    auto* form = dynamic_cast<CorvaneDialog*>(Find("Form"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMaxTextLength(), 12);

    // A non-modal dialog: its window opens over the darkened parent and goes once hidden.
    form->AddTextEditor("Notes", "Notes", "warm", 25, 12, {}, false);
    form->Open();
    FocusField(*form);
    ASSERT_NE(form->GetWindow(), nullptr);
    EXPECT_TRUE(form->GetWindow()->isOnDesktop());
    auto* panel = Find("Panel")->FindChild("Form_TransparentPanel", false);
    EXPECT_EQ(panel, nullptr);   // not a named child: a plain child of the parent
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*form->GetWindow()), "builder",
                                              "dialog-form"));
    form->Close();
    EXPECT_TRUE(UiSession::RunUntil([&] { return form->GetWindow() == nullptr; }, 20000ms));
    EXPECT_EQ(form->GetAttributeValue("Notes"), "warm");

    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <okcanceldialog title="Confirm" x="0" y="0" w="10" h="10"/></components></gui>)"));
    EXPECT_EQ(Error(), "Attribute (window-title) required not defined");
}

} // namespace
