// Smart components in a window of the private X server: the Tab search through accessibility
// layers needs components that really show.
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <map>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

class SmartComponentDisplay : public Corvane::Test::DisplayTest
{
};

// A layer over an ordered list with a cursor, as the layers of the XML keep them.
struct ListLayer : AccessibilityLayer
{
    SmartComponent* GetNextComponent(bool inForward) override
    {
        int next = mCursor + (inForward ? 1 : -1);
        if (mWrap && !mOrder.empty())
            next = (next + int(mOrder.size())) % int(mOrder.size());
        if (next < 0 || next >= int(mOrder.size()))
            return nullptr;
        return mOrder[size_t(next)];
    }
    SmartComponent* FindFirstOrLastLeafComponent(bool inFirst) override
    {
        return mOrder.empty() ? nullptr : inFirst ? mOrder.front() : mOrder.back();
    }
    SmartComponent* FindShortcut(const std::string& inShortcut) override
    {
        const auto found = mShortcuts.find(inShortcut);
        return found == mShortcuts.end() ? nullptr : found->second;
    }
    void onSmartComponentFocusGained(SmartComponent* inComponent) override
    {
        for (size_t i = 0; i < mOrder.size(); ++i)
            if (mOrder[i] == inComponent)
                mCursor = int(i);
        mVisited.push_back(inComponent->GetTitle());
    }
    std::vector<SmartComponent*> mOrder;
    std::map<std::string, SmartComponent*> mShortcuts;
    int mCursor = 0;
    bool mWrap = false;   // the order starts again after its end
    std::vector<std::string> mVisited;
};

} // namespace

TEST_F(SmartComponentDisplay, TabSkipsWhatCannotTakeTheFocusAndMovesTheCursorOverIt)
{
    SmartComponent window("window");
    window.setSize(100, 100);
    window.addToDesktop(0);
    window.setVisible(true);
    SmartComponent panel("panel");
    panel.setSize(100, 100);
    window.addAndMakeVisible(panel);
    std::vector<std::unique_ptr<SmartComponent>> items;
    ListLayer layer;
    for (const char* name : {"a", "hidden", "disabled", "inner", "label", "c"})
    {
        items.push_back(std::make_unique<SmartComponent>(name));
        SmartComponent* item = items.back().get();
        item->setBounds(0, 0, 10, 10);
        item->setWantsKeyboardFocus(true);
        item->SetAccessibilityLayer(&layer);
        panel.addAndMakeVisible(item);
        layer.mOrder.push_back(item);
    }
    items[1]->setVisible(false);
    items[2]->setEnabled(false);
    items[4]->setWantsKeyboardFocus(false);

    EXPECT_EQ(FindNextFocusComponent(items[0].get(), true), items[3].get());
    EXPECT_EQ(layer.mVisited, (std::vector<std::string>{"hidden", "disabled"}));

    // Inside a disabled panel only a component that reacts while disabled takes the focus.
    layer.mCursor = 3;
    layer.mVisited.clear();
    panel.setEnabled(false);
    EXPECT_EQ(FindNextFocusComponent(items[3].get(), true), nullptr);
    items[5]->GetAttributesMap().GetAttribute("react-to-mouse-when-disabled").mSetter(*items[5], true);
    layer.mCursor = 3;
    EXPECT_EQ(FindNextFocusComponent(items[3].get(), true), items[5].get());

    // A component that is itself disabled never takes the focus, even when it reacts while disabled.
    panel.setEnabled(true);
    items[5]->setEnabled(false);
    layer.mCursor = 3;
    EXPECT_EQ(FindNextFocusComponent(items[3].get(), true), nullptr);

    // An order that wraps around and holds nothing suitable ends the search.
    layer.mWrap = true;
    layer.mCursor = 0;
    layer.mVisited.clear();
    items[0]->setVisible(false);
    items[3]->setVisible(false);
    EXPECT_EQ(FindNextFocusComponent(items[0].get(), true), nullptr);
    EXPECT_EQ(layer.mVisited.size(), items.size());

    SmartComponent alone("alone");
    EXPECT_EQ(FindNextFocusComponent(&alone, true), nullptr);
    EXPECT_EQ(FindNextFocusComponent(nullptr, true), nullptr);
    window.removeFromDesktop();
}
