// A text box built by the builder on the private X server, with the X server's own pointer: a
// click edits it, a release elsewhere ends the editing, and a drag that selects its text and ends
// outside it keeps the editing.
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class TextBoxDisplay : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ~TextBoxDisplay() override { juce::Desktop::setMousePosition(mPointer); }

    // The X server's pointer to a point of the view, then the button's press and release (held
    // long enough for a loaded machine to see it).
    static bool MoveTo(juce::Point<int> inScreen)
    {
        return Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)});
    }
    static bool Button(const char* inAction) { return Corvane::Test::XdoTool({inAction, "1"}); }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(TextBoxDisplay, AReleaseElsewhereEndsTheEditingUnlessItEndsADragThatSelectedText)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">
        <textbox title="Name" x="20" y="20" w="160" h="26" editable="true"
                 bg-color="FF3A4450" text-color="FFE8E8E8"/>
        <smartcomponent title="Elsewhere" x="20" y="100" w="160" h="40" bg-color="FF335577"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    mView->toFront(true);
    UiSession::RunFor(200ms);
    auto* box = dynamic_cast<TextBox*>(Find("Name"));
    ASSERT_NE(box, nullptr);
    box->SetTextBoxText("Dusty Keys");
    const juce::Rectangle<int> area = box->getScreenBounds();
    const juce::Point<int> elsewhere = Find("Elsewhere")->getScreenBounds().getCentre();

    ASSERT_TRUE(MoveTo(area.getCentre()));
    ASSERT_TRUE(Button("click"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return box->IsEditing(); }, 20s));
    ASSERT_TRUE(MoveTo(elsewhere));
    ASSERT_TRUE(Button("click"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !box->IsEditing(); }, 20s));

    // Selecting from inside the box and letting go below it keeps the editing and the selection.
    ASSERT_TRUE(MoveTo(area.getCentre()));
    ASSERT_TRUE(Button("click"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return box->IsEditing(); }, 20s));
    UiSession::RunFor(500ms);
    ASSERT_TRUE(MoveTo({area.getX() + 4, area.getCentreY()}));
    ASSERT_TRUE(Button("mousedown"));
    UiSession::RunFor(100ms);
    for (const int x : {area.getCentreX(), area.getRight() - 2, area.getRight() + 30})
    {
        ASSERT_TRUE(MoveTo({x, area.getCentreY() + (x > area.getRight() ? 60 : 0)}));
        UiSession::RunFor(60ms);
    }
    ASSERT_TRUE(Button("mouseup"));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(box->IsEditing());
    EXPECT_FALSE(box->GetEditor().getHighlightedRegion().isEmpty());
}

} // namespace

// Text entered as if typed and confirmed: the box holds it, is no longer editing and tells its
// listeners that Return confirmed it.
TEST_F(TextBoxDisplay, EnteredTextIsTakenAsTypedAndConfirmed)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <textbox title="Name" x="20" y="20" w="160" h="26" editable="true"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    auto* box = dynamic_cast<TextBox*>(Find("Name"));
    ASSERT_NE(box, nullptr);
    struct Listener : DeclarativeUI::ISmartComponentListener
    {
        void onSmartComponentReturnKey(DeclarativeUI::SmartComponent*) override { ++mReturns; }
        int mReturns = 0;
    } listener;
    box->AddListener(&listener);
    box->SetEditing(true);
    box->EnterText("Warm Pad");
    EXPECT_EQ(box->GetEntryText(), "Warm Pad");
    EXPECT_FALSE(box->IsEditing());
    EXPECT_EQ(listener.mReturns, 1);
    box->RemoveListener(&listener);
}
