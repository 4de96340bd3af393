// Top-level popups and windows on the private X server with the X server's own pointer and keys: a
// press on the panel closes a popup that asks for it (before the release) and is swallowed by one
// that does not, Escape closes and Shift+Escape does not, the keyboard focus goes back to the
// field that had it, the window's close button closes it; a picture of an open window.
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/AWindow.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using DeclarativeUI::SmartComponent;

namespace
{

class TopLevelDisplay : public Corvane::Test::DisplayTest
{
protected:
    // A 400 x 300 panel on the desktop with a field that takes the keyboard focus and a button
    // behind the popup that counts its clicks.
    TopLevelDisplay()
    {
        Corvane::Test::UseBuiltContent();
        mParent.setBounds(0, 0, 400, 300);
        mParent.GetDrawable().SetBackgroundColour(juce::Colour(0xFF4A6A8A));
        mField.setBounds(20, 20, 80, 30);
        mField.setWantsKeyboardFocus(true);
        mBehind.setBounds(300, 240, 80, 40);
        mBehind.GetDrawable().SetBackgroundColour(juce::Colour(0xFFE0A020));
        mBehind.AddListener(&mCounter);
        mParent.addAndMakeVisible(mField);
        mParent.addAndMakeVisible(mBehind);
        mParent.addToDesktop(0);
        mParent.setTopLeftPosition(0, 0);
        mParent.setVisible(true);
        UiSession::RunFor(200ms);
    }
    ~TopLevelDisplay() override
    {
        mBehind.RemoveListener(&mCounter);
        juce::Desktop::setMousePosition(mPointer);
    }

    template <class T>
    std::unique_ptr<T> Make(const std::string& inElement, juce::Rectangle<int> inBounds)
    {
        mText = inElement;
        mDocument.parse<0>(mText.data());
        std::unique_ptr<T> popup(T::Create(mDocument.first_node(), "Popup", mShared));
        popup->setBounds(inBounds);
        popup->GetDrawable().SetBackgroundColour(juce::Colour(0xFF202830));
        mParent.addChildComponent(*popup);
        popup->UpdateAfterChildrenLoading();
        popup->InitAfterAllGUILoaded(mShared);
        return popup;
    }
    void FocusField()
    {
        mField.grabKeyboardFocus();
        ASSERT_TRUE(UiSession::RunUntil([&] { return mField.hasKeyboardFocus(false); }, 20s));
    }
    static bool X(const std::vector<std::string>& inArguments) { return Corvane::Test::XdoTool(inArguments); }
    bool PointerTo(juce::Point<int> inLocal)
    {
        const juce::Point<int> screen = mParent.localPointToGlobal(inLocal);
        return X({"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)});
    }

    struct ClickCounter : DeclarativeUI::ISmartComponentListener
    {
        void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++mClicks; }
        int mClicks = 0;
    };

    SShared mShared;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    SmartComponent mParent{"Parent"};
    SmartComponent mField{"Field"};
    SmartComponent mBehind{"Behind"};
    ClickCounter mCounter;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(TopLevelDisplay, ThePanelTakesClicksAndEscapeClosesAndTheFocusGoesBack)
{
    auto popup = Make<ATopLevelComponent>(R"(<toplevel close-on-click="1" close-on-escape="1"/>)", {0, 0, 200, 100});
    FocusField();
    popup->Open();
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->hasKeyboardFocus(false); }, 20s));

    // Shift+Escape stays open; Escape closes and the field has the focus again.
    ASSERT_TRUE(X({"key", "shift+Escape"}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_TRUE(X({"key", "Escape"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !popup->isVisible(); }, 20s));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mField.hasKeyboardFocus(false); }, 20s));

    // A press on the panel over the button behind: the popup closes before the release and the
    // button never hears of it.
    popup->Open();
    ASSERT_TRUE(PointerTo({340, 260}));
    ASSERT_TRUE(X({"mousedown", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !popup->isVisible(); }, 20s));
    ASSERT_TRUE(X({"mouseup", "1"}));
    UiSession::RunFor(200ms);
    EXPECT_EQ(mCounter.mClicks, 0);
}

TEST_F(TopLevelDisplay, APopupWithoutCloseOnClickSwallowsTheClickAndTheWindowClosesByItsButton)
{
    auto window = Make<AWindow>(R"(<window window-title="Settings" title-height="30" close-button-size="24"
        title-bg-color="FF303A48" title-text-color="FFF0F0F0" title-separator-color="FF8090A0"
        close-button-hover-color="FFFF6060" darkening-parent="1"/>)",
                                {0, 0, 240, 160});
    window->Open();
    UiSession::RunFor(200ms);
    ASSERT_TRUE(PointerTo({340, 260}));
    ASSERT_TRUE(X({"click", "1"}));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(mCounter.mClicks, 0);

    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(mParent), "widgets", "window-open"));

    const Button& close = window->GetCloseButton();
    ASSERT_TRUE(PointerTo(mParent.getLocalPoint(&close, close.getLocalBounds().getCentre())));
    ASSERT_TRUE(X({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !window->isVisible(); }, 20s));
    EXPECT_FALSE(window->GetPanel().isVisible());
    // Closed, the button behind takes clicks again.
    ASSERT_TRUE(PointerTo({340, 260}));
    ASSERT_TRUE(X({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mCounter.mClicks == 1; }, 20s));
}

} // namespace
