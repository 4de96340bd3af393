// Top-level popups and windows without a display: the option bits their attributes give, the
// window's close button by title height, the refusals, and opening and closing over the parent
// (centred, the panel over the parent, the tint, the signal, the keys).
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/AWindow.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class TopLevels : public Corvane::Test::UiTest
{
protected:
    const rapidxml::xml_node<char>* Parse(const std::string& inElement)
    {
        mText = inElement;
        mDocument.parse<0>(mText.data());
        return mDocument.first_node();
    }
    // The popup (200 x 100) in the 400 x 300 parent, as the builder leaves it.
    template <class T>
    std::unique_ptr<T> Make(const std::string& inElement)
    {
        std::unique_ptr<T> popup(T::Create(Parse(inElement), "Popup", mShared));
        popup->setBounds(10, 10, 200, 100);
        mParent.addAndMakeVisible(*popup);
        popup->UpdateAfterChildrenLoading();
        popup->InitAfterAllGUILoaded(mShared);
        popup->setVisible(false);
        return popup;
    }
    static std::string What(const std::function<void()>& inCall)
    {
        try
        {
            inCall();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "accepted";
    }

    SShared mShared;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    SmartComponent mParent{"Parent"};
    TopLevels() { mParent.setSize(400, 300); }
};

TEST_F(TopLevels, AttributesSetAndClearTheOptionBits)
{
    struct Case
    {
        const char* mAttributes;
        uint8_t mOptions;
        juce::uint32 mDarkening;
    };
    const Case cases[] = {
        {"", ATopLevelComponent::kCenterOnOpening, 0x80000000u},
        {R"(close-on-click="1" close-on-escape="true" capture-all-keys="1")", 0x10 | 0x01 | 0x02 | 0x20, 0x80000000u},
        {R"(center-on-opening="0" darkening-parent="1")", 0x08, 0x80000000u},
        {R"(darkening-parent="1" darkening-color="C0102030")", 0x18, 0xC0102030u},
        // The colour needs the darkening bit.
        {R"(darkening-color="C0102030")", 0x10, 0x80000000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        auto popup = Make<ATopLevelComponent>(std::string("<toplevel ") + c.mAttributes + "/>");
        EXPECT_EQ(int(popup->GetOptions()), int(c.mOptions));
        EXPECT_EQ(popup->GetDarkeningColour().getARGB(), c.mDarkening);
        EXPECT_EQ(popup->GetPanel().getParentComponent(), &mParent);
    }
    auto free = Make<ATopLevelComponent>(R"(<toplevel disable-transparent-overlay="1"/>)");
    EXPECT_EQ(free->GetPanel().getParentComponent(), nullptr);
}

TEST_F(TopLevels, OpeningCentresOverThePanelAndClosingHidesBoth)
{
    auto popup = Make<ATopLevelComponent>(R"(<toplevel darkening-parent="1" close-on-escape="1"/>)");
    int opened = 0;
    ASSERT_TRUE(popup->RegisterSignalImpl("OpenFinished"));
    boost::any_cast<DeclarativeUI::Signal<void()>*>(popup->FindSignal("OpenFinished")->value)->connect([&] {
        ++opened;
    });
    popup->Open();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->GetPanel().isVisible());
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(100, 100, 200, 100));
    EXPECT_EQ(popup->GetPanel().getBounds(), juce::Rectangle<int>(0, 0, 400, 300));
    EXPECT_EQ(popup->GetPanel().GetTint().getARGB(), 0x80000000u);
    EXPECT_TRUE(popup->isAlwaysOnTop());
    // Above the panel, which is above every other child.
    EXPECT_GT(mParent.getIndexOfChildComponent(popup.get()), mParent.getIndexOfChildComponent(&popup->GetPanel()));

    // The parent grows: the popup is centred again and the panel follows.
    mParent.setSize(600, 400);
    popup->onSmartComponentResized(&mParent);
    EXPECT_EQ(popup->getPosition(), juce::Point<int>(200, 150));
    EXPECT_EQ(popup->GetPanel().getBounds(), juce::Rectangle<int>(0, 0, 600, 400));

    // Escape with a modifier stays; Escape alone closes.
    EXPECT_FALSE(popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->GetPanel().isVisible());
    EXPECT_FALSE(popup->isAlwaysOnTop());

    // Keys the popup does not use reach what lies behind unless it captures them all.
    EXPECT_FALSE(popup->keyPressed(juce::KeyPress('a')));
    auto capturing = Make<ATopLevelComponent>(R"(<toplevel capture-all-keys="1"/>)");
    capturing->Open();
    EXPECT_TRUE(capturing->keyPressed(juce::KeyPress('a')));
    // Escape too is taken, but closes only a popup that asks for it.
    EXPECT_TRUE(capturing->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(capturing->isVisible());
}

TEST_F(TopLevels, TheWindowsCloseButtonFollowsTheTitleHeight)
{
    struct Case
    {
        const char* mAttributes;
        int mSize;
        juce::Point<int> mPosition;
    };
    // The default button (40) is taller than the default bar (26): it reaches 7 pixels beyond.
    const Case cases[] = {
        {"", 40, {200 - 33, -7}},
        {R"(title-height="51")", 41, {200 - 46, 5}},
        {R"(title-height="60")", 50, {200 - 55, 5}},
        {R"(close-button-size="20" title-height="30")", 20, {200 - 25, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        auto window = Make<AWindow>(std::string(R"(<window window-title="Settings" )") + c.mAttributes + "/>");
        const Button& button = window->GetCloseButton();
        EXPECT_EQ(button.getWidth(), c.mSize);
        EXPECT_EQ(button.getHeight(), c.mSize);
        EXPECT_EQ(button.getPosition(), c.mPosition);
        EXPECT_EQ(window->FindChild("Popup_Close", false), &button);
    }
    auto window = Make<AWindow>(R"(<window window-title="Settings" show-close-button="0"/>)");
    EXPECT_FALSE(window->GetCloseButton().isVisible());
    boost::any_cast<std::function<void(int)>>(window->FindSlot("CloseOrOpenCloseButton")->value)(0);
    EXPECT_TRUE(window->GetCloseButton().isVisible());
    boost::any_cast<std::function<void(int)>>(window->FindSlot("CloseOrOpenCloseButton")->value)(1);
    EXPECT_FALSE(window->GetCloseButton().isVisible());
    EXPECT_FLOAT_EQ(window->GetTitleFraction(), 26.0f / 100.0f);
}

TEST_F(TopLevels, AWindowNeedsItsTitleAndEveryPopupASmartParent)
{
    const std::string untitled = What([&] { delete AWindow::Create(Parse("<window/>"), "Popup", mShared); });
    EXPECT_EQ(untitled.rfind("window: Attribute (window-title) required not defined(", 0), 0u) << untitled;
    juce::Component plain;
    auto popup = std::unique_ptr<ATopLevelComponent>(ATopLevelComponent::Create(Parse("<toplevel/>"), "Lost", mShared));
    plain.addAndMakeVisible(*popup);
    EXPECT_EQ(What([&] { popup->UpdateAfterChildrenLoading(); }),
              "The parent component of toplevel Lost should be a smartcomponent"
              "(jucecorvanelib/src/widgets/ATopLevelComponent:53)");
    // Opening without a parent does nothing.
    popup->Open();
    EXPECT_FALSE(popup->GetPanel().isVisible());
}

} // namespace
