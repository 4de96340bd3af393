// Pictures of controls in their open or decorated state, built by the builder and shown on the
// private X server: a combobox with its menu open (text items, and item components in icon mode
// chosen by the X server's pointer), a panel's scale and resize corners, and a long
// text in scrolling labels at the start and at the end of its slide.
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class TextControlPictures : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    TextControlPictures()
    {
        Corvane::Test::UseBuiltContent();
        mParams[3] = {"Wave", {"Sine", "Saw", "Square", "Noise"}, 1};
    }
    void Show()
    {
        mView->setTopLeftPosition(30, 30);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunFor(150ms);
    }
    // Opens the combobox's menu and returns its window (null when none shows).
    juce::Component* OpenMenu(Combobox& ioCombobox)
    {
        std::vector<juce::Component*> before;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.push_back(desktop.getComponent(i));
        // The menu stays open only while a window of the process has the keyboard focus.
        mView->toFront(true);
        ioCombobox.grabKeyboardFocus();
        UiSession::RunFor(200ms);
        ioCombobox.OpenDropDown();
        juce::Component* menu = nullptr;
        UiSession::RunUntil(
            [&] {
                for (int i = desktop.getNumComponents(); --i >= 0;)
                    if (juce::Component* c = desktop.getComponent(i);
                        c->isShowing() && std::find(before.begin(), before.end(), c) == before.end())
                        menu = c;
                return menu != nullptr;
            },
            20s);
        return menu;
    }
    // Shows the view and opens the menu of its combobox of that title.
    void ShowAndOpenMenu(const std::string& inTitle, Combobox*& outCombobox,
                         juce::Component::SafePointer<juce::Component>& outWindow)
    {
        Show();
        outCombobox = dynamic_cast<Combobox*>(Find(inTitle));
        ASSERT_NE(outCombobox, nullptr);
        outWindow = OpenMenu(*outCombobox);
        ASSERT_NE(outWindow.getComponent(), nullptr);
    }
};

TEST_F(TextControlPictures, AnOpenComboboxMenuListsTheTextsWithTheCurrentOneTicked)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">
        <combobox title="Wave" x="20" y="20" w="140" h="26" param="Wave" bg-color="FF3A4450" text-color="FFE8E8E8"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    Combobox* combobox = nullptr;
    juce::Component::SafePointer<juce::Component> window;
    ASSERT_NO_FATAL_FAILURE(ShowAndOpenMenu("Wave", combobox, window));
    UiSession::RunFor(300ms);
    ASSERT_TRUE(combobox->IsMenuOpen());
    ASSERT_NE(window.getComponent(), nullptr);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*window), "builder", "combobox-menu-open"));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return !combobox->IsMenuOpen(); }, 20s));
    // Dismissed: the value stays.
    EXPECT_EQ(mBuilder->mParams[3].mIndex, 1);
}

TEST_F(TextControlPictures, AnIconModeMenuDrawsItsItemsAndAClickedItemIsChosen)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">
        <combobox title="Wave" x="20" y="20" w="140" h="26" param="Wave" uses-icon="1" bg-color="FF3A4450"
                  hover-color="FF5A6A80" bg-active-color="FF2E7D5B" text-color="FFE8E8E8"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    Combobox* combobox = nullptr;
    juce::Component::SafePointer<juce::Component> window;
    ASSERT_NO_FATAL_FAILURE(ShowAndOpenMenu("Wave", combobox, window));
    std::vector<ComboboxIconItem*> items;
    std::function<void(juce::Component&)> collect = [&](juce::Component& inParent) {
        for (juce::Component* child : inParent.getChildren())
        {
            if (auto* item = dynamic_cast<ComboboxIconItem*>(child))
                items.push_back(item);
            collect(*child);
        }
    };
    collect(*window);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[1]->mIsCurrent);

    // The pointer over "Square" lights it; the current "Saw" keeps its colour.
    const juce::Point<int> square = items[2]->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(square.x), std::to_string(square.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return items[2]->mHighlighted; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*window), "builder",
                                              "combobox-icon-menu-open"));
    mBuilder->mJournal.clear();
    // The menu looks at the buttons on its own timer, 20 times a second: the press is held long
    // enough to be seen, and given again when a loaded machine missed it.
    for (int attempt = 0; attempt < 5 && combobox->IsMenuOpen(); ++attempt)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        UiSession::RunFor(300ms);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !combobox->IsMenuOpen(); }, 1500ms);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return !combobox->IsMenuOpen() && mBuilder->mParams[3].mIndex == 2; }, 20s));
    EXPECT_EQ(std::count(mBuilder->mJournal.begin(), mBuilder->mJournal.end(), "Wave 2"), 1);
}

TEST_F(TextControlPictures, ThePanelsCornersSitAtItsBottomRight)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">
        <smartcomponent title="Panel" x="20" y="20" w="200" h="120" bg-color="FF3A4450">
          <resizablecornercomponent title="Resize" x="180" y="100" w="20" h="20"/>
        </smartcomponent>
        <scalecornercomponent title="Scale" x="380" y="280" w="20" h="20"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    Show();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "corners"));
}

TEST_F(TextControlPictures, AScrollingLabelShowsTheStartOfItsTextThenSlidesToItsEnd)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">
        <autoscroll-label title="Start" x="20" y="20" w="180" h="24" bg-color="FF3A4450" text-color="FFE8E8E8"
                          scroll-delay="0" reverse-scroll="false"/>
        <autoscroll-label title="End" x="20" y="60" w="180" h="24" bg-color="FF3A4450" text-color="FFE8E8E8"
                          scroll-delay="0" reverse-scroll="false"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    Show();
    auto* start = dynamic_cast<AutoScrollLabel*>(Find("Start"));
    auto* end = dynamic_cast<AutoScrollLabel*>(Find("End"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    const char* text = "Cutoff: the brightness of the filtered sound, from dark to open";
    start->SetText(text);
    end->SetText(text);
    end->StartScroll();
    for (int i = 0; i < 1000 && end->GetOffset() > 180.0f - end->GetTextWidth(); ++i)
        end->timerCallback();
    end->stopTimer();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "autoscroll-label"));
}

} // namespace
