#pragma once
// The panel's pop-up menus as a person uses them with the X server's pointer: the menu windows
// on the screen, where an entry stands in its window, and a click on the entry under the pointer.

#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ProductTest
{

// The menus open on the screen, the first opened first.
inline std::vector<juce::Component*> MenuWindows(const juce::Component& inRoot)
{
    std::vector<juce::Component*> menus;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (juce::Component* window = juce::Desktop::getInstance().getComponent(i);
            window != &inRoot && window->isShowing() && window->getNumChildComponents() > 0)
            menus.push_back(window);
    return menus;
}

// The item of an open pop-up menu by its text (what a screen reader reads of it); null when none.
inline juce::Component* FindMenuItem(const juce::String& inText)
{
    std::function<juce::Component*(juce::Component&)> search = [&](juce::Component& inComponent) -> juce::Component* {
        if (auto* handler = inComponent.getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == inText)
            return &inComponent;
        for (juce::Component* child : inComponent.getChildren())
            if (juce::Component* found = search(*child))
                return found;
        return nullptr;
    };
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (juce::Component* found = search(*juce::Desktop::getInstance().getComponent(i)))
            return found;
    return nullptr;
}

// The position of the entry among the menu's items (separators count, as the menu's item
// components stand in its window in this order); -1 when the menu has none of that text.
inline int MenuEntryIndex(const juce::PopupMenu& inMenu, const std::string& inText)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next(); ++index)
        if (it.getItem().text.toStdString() == inText)
            return index;
    return -1;
}

inline void PointAt(juce::Point<int> inAt)
{
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
}

// A menu takes no release in the first quarter second after its window was made: a press on a
// menu seen open at inSeen is released once a little more than that has passed since. The toolkit
// runs meanwhile.
inline void WaitOutTheMenusFirstMoments(std::chrono::steady_clock::time_point inSeen)
{
    using namespace std::chrono_literals;
    const auto taken = inSeen + 300ms;
    Corvane::Test::UiSession::RunUntil([&] { return std::chrono::steady_clock::now() >= taken; }, 1s);
}

// A menu takes an item once the press it sees has been released (it looks at the button now and
// then, and not at all in its first moments): pressed until it is seen, then released, again
// while the menu stays open (while inOpen says so). inSeen: when the menu was first seen open.
inline void PressAndReleaseOnMenu(const std::function<bool()>& inOpen, std::chrono::steady_clock::time_point inSeen)
{
    using namespace std::chrono_literals;
    using Corvane::Test::UiSession;
    for (int attempt = 0; attempt < 5 && inOpen(); ++attempt)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        UiSession::RunUntil([] { return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); },
                            5s);
        WaitOutTheMenusFirstMoments(inSeen);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !inOpen(); }, 2s);
    }
}

// Clicks the item under the pointer as PressAndReleaseOnMenu does, until the menu has gone
// (inSeen: when the window of the item was first seen open; without it the first release does
// not wait).
inline void ClickMenuItem(const juce::Component& inRoot, std::chrono::steady_clock::time_point inSeen = {})
{
    PressAndReleaseOnMenu([&] { return !MenuWindows(inRoot).empty(); }, inSeen);
    EXPECT_TRUE(MenuWindows(inRoot).empty()) << "the menu stayed open";
}

// Points at the item of an open menu found by its text and clicks it as ClickMenuItem does, until
// the item is gone.
inline void ChooseMenuItemByText(const juce::String& inText)
{
    using namespace std::chrono_literals;
    using Corvane::Test::UiSession;
    juce::Component* item = nullptr;
    ASSERT_TRUE(UiSession::RunUntil([&] { return (item = FindMenuItem(inText)) != nullptr && item->isShowing(); }, 10s))
        << inText;
    const auto seen = std::chrono::steady_clock::now();
    PointAt(item->getScreenBounds().getCentre());
    PressAndReleaseOnMenu([&] { return FindMenuItem(inText) != nullptr; }, seen);
    ASSERT_EQ(FindMenuItem(inText), nullptr) << inText;
}

// Once the menu shows (it is the only one), clicks its entry of that text.
inline void ChooseMenuEntry(const juce::Component& inRoot, const juce::PopupMenu& inMenu, const std::string& inText)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return MenuWindows(inRoot).size() == 1; }, 20s));
    const auto seen = std::chrono::steady_clock::now();
    const int index = MenuEntryIndex(inMenu, inText);
    ASSERT_GE(index, 0) << inText;
    juce::Component* window = MenuWindows(inRoot).front();
    ASSERT_LT(index, window->getNumChildComponents());
    PointAt(window->getChildComponent(index)->getScreenBounds().getCentre());
    ClickMenuItem(inRoot, seen);
}

} // namespace ProductTest
