// The keyboard-navigable list without a display: items found by their names, keys and pages as a
// table, plain, Command and Shift clicks with their signals and colours, the clean buttons, and
// the stacking of visible items.
#include "jucecorvanelib/src/widgets/SCList.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Fixture that builds lists from one line of XML and records the last-active indices they signal.
// The text, the document and the record are shared by every list a test makes, so a second Make
// overwrites the text the first list's element pointed into.
class SCLists : public Corvane::Test::UiTest
{
protected:
    // A list "L" with the items numbered as given (each 20 high, a clean button inside).
    std::unique_ptr<SCList> Make(const std::string& inAttributes, const std::vector<int>& inNumbers)
    {
        // rapidxml parses in place and its nodes point into this buffer, so the text is a member
        // that outlives the call and not a temporary.
        mText = "<sclist " + inAttributes + "/>";
        mDocument.parse<0>(mText.data());
        std::unique_ptr<SCList> list(SCList::Create(mDocument.first_node(), "L", mShared));
        list->setBounds(0, 0, 100, 200);
        for (const int n : inNumbers)
        {
            // The list finds its items by this title: its own name "L", then "_Item_" and the
            // number, counted from 1. The item at index 0 is therefore "L_Item_1".
            auto* item = new SmartComponent("L_Item_" + std::to_string(n));
            item->setBounds(0, 20 * (n - 1), 60, 20);
            // The base colour that the click test expects back once an item is no longer active.
            item->GetDrawable().mBackground.SetColour(juce::Colour(0xff101010));
            auto* clean = new SmartComponent(item->GetTitle() + "_Clean");
            item->addAndMakeVisible(clean);
            item->AddNamedChild(clean);
            list->addAndMakeVisible(item);
            list->AddNamedChild(item);
        }
        // Runs after the items have been added, since the list can only pick up children that are
        // already there.
        list->UpdateAfterChildrenLoading();
        // The cast must name the stored signal type exactly, or any_cast throws. Each list made by
        // a test appends to the same mSignals, so signals of an earlier list stay there until they
        // are taken.
        boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(list->FindSignal("SCList_LastActive")->value)
            ->connect([this](const std::string&, int inIndex) { mSignals.push_back(inIndex); });
        return list;
    }

    static juce::MouseEvent Click(SmartComponent& inOn, juce::ModifierKeys inMods)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, inMods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &inOn, &inOn, juce::Time(), {}, juce::Time(), 1, false);
    }
    // Calls the list's click handler directly, so no window or real mouse is needed. The index
    // counts from 0.
    static void ClickItem(SCList& ioList, int inIndex, juce::ModifierKeys inMods = {})
    {
        SmartComponent& item = *ioList.GetItems()[size_t(inIndex)].mComponent;
        ioList.onSmartComponentClicked(&item, Click(item, inMods));
    }
    // Empties the record as it returns it, so an expectation sees just the signals sent since the
    // previous call.
    std::vector<int> TakeSignals() { return std::exchange(mSignals, {}); }

    SShared mShared;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    std::vector<int> mSignals;
};

TEST_F(SCLists, ItemsAreFoundByNumberAndTheKeysMoveTheActiveItem)
{
    auto gap = Make("", {1, 2, 4});
    // The numbering has to be unbroken: the search ends at the missing 3, and item 4 is not found.
    EXPECT_EQ(gap->GetItems().size(), 2u);

    std::vector<int> numbers(25);
    for (int i = 0; i < 25; ++i)
        numbers[size_t(i)] = i + 1;
    auto list = Make("", numbers);
    struct Step
    {
        int mFrom;
        int mKey;
        int mTo;
    };
    // A start of -1 means no active item, and both arrows then go to the first. A page is three
    // items, cut at the ends: 3 goes to 6, 2 goes to 0 and 23 goes to 24. Nothing wraps around.
    const std::vector<Step> steps = {
        {-1, juce::KeyPress::downKey, 0},    {24, juce::KeyPress::downKey, 24},  {1, juce::KeyPress::upKey, 0},
        {0, juce::KeyPress::upKey, 0},       {-1, juce::KeyPress::upKey, 0},     {3, juce::KeyPress::pageDownKey, 6},
        {2, juce::KeyPress::pageUpKey, 0},   {23, juce::KeyPress::pageDownKey, 24},
    };
    for (const Step& step : steps)
    {
        // Clears what the step before left active, otherwise the steps starting at -1 would start
        // from an item.
        list->ResetActiveItems();
        if (step.mFrom >= 0)
            list->SetLastActive(step.mFrom, false);
        EXPECT_TRUE(list->HandleNavigationKey(step.mKey));
        EXPECT_EQ(list->GetLastActiveIndex(), step.mTo) << step.mFrom << " key " << step.mKey;
    }
    EXPECT_FALSE(list->HandleNavigationKey(juce::KeyPress::leftKey));

    auto empty = Make("", {});
    // Drops the signals the 25-item list sent during the steps above. On an empty list the key
    // still counts as handled, and -1 is signalled.
    TakeSignals();
    EXPECT_TRUE(empty->HandleNavigationKey(juce::KeyPress::downKey));
    EXPECT_EQ(empty->GetLastActiveIndex(), -1);
    EXPECT_EQ(TakeSignals(), std::vector<int>{-1});
}

TEST_F(SCLists, ClicksSelectOneToggleWithCommandAndTakeRangesWithShift)
{
    auto list = Make(R"(active-color="ff3070f0" allow-empty-selection="false")", {1, 2, 3, 4, 5, 6});
    const auto colourOf = [&](int inIndex) {
        return list->GetItems()[size_t(inIndex)].mComponent->GetDrawable().mBackground.GetColour().getARGB();
    };
    ClickItem(*list, 2);
    EXPECT_EQ(TakeSignals(), std::vector<int>{2});
    EXPECT_EQ(colourOf(2), 0xff3070f0u);
    // Shift: 2 to 5 active, 2 stays the last active, one signal.
    ClickItem(*list, 5, juce::ModifierKeys::shiftModifier);
    // The last active item stands at the end of the indices, so the range 2 to 5 is listed as 3,
    // 4, 5 and then its anchor 2.
    EXPECT_EQ(list->GetActiveIndices(), (std::vector<int>{3, 4, 5, 2}));
    EXPECT_EQ(TakeSignals(), std::vector<int>{2});
    EXPECT_EQ(colourOf(4), 0xff3070f0u);
    // A plain click starts again and gives the others their colour back.
    ClickItem(*list, 0);
    EXPECT_EQ(list->GetActiveIndices(), std::vector<int>{0});
    EXPECT_EQ(colourOf(4), 0xff101010u);
    // The only active item stays when an empty selection is not allowed.
    TakeSignals();
    ClickItem(*list, 0, juce::ModifierKeys::commandModifier);
    EXPECT_EQ(list->GetActiveIndices(), std::vector<int>{0});
    // The refused click is silent too: it does not even repeat the signal for 0.
    EXPECT_TRUE(TakeSignals().empty());
    ClickItem(*list, 1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ(list->GetActiveIndices(), (std::vector<int>{0, 1}));
    ClickItem(*list, 1, juce::ModifierKeys::commandModifier);
    EXPECT_EQ(list->GetLastActiveIndex(), 0);
    // Adding 1 signals 1. Removing it signals 0, the item that becomes the last active one again.
    EXPECT_EQ(TakeSignals(), (std::vector<int>{1, 0}));

    // The clean button tells its item and leaves the selection.
    std::vector<int> cleaned;
    boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(list->FindSignal("SCList_CleanItem")->value)
        ->connect([&](const std::string&, int inIndex) { cleaned.push_back(inIndex); });
    // Index 3 is "L_Item_4". The handler tells a clean button from an item by the component it is
    // given, so the button itself is passed here.
    SmartComponent* clean = list->GetCleanButton(list->GetItems()[3].mComponent);
    ASSERT_NE(clean, nullptr);
    list->onSmartComponentClicked(clean, Click(*clean, {}));
    EXPECT_EQ(cleaned, std::vector<int>{3});
    EXPECT_EQ(list->GetActiveIndices(), std::vector<int>{0});

    // The slot with an index past the last item colours nothing and stores the count.
    boost::any_cast<std::function<void(int)>>(list->FindSlot("SCList_UpdateLastActive")->value)(9);
    // The stored value is the item count 6, neither the 9 passed in nor the last valid index 5.
    EXPECT_EQ(list->GetLastActiveIndex(), 6);

    // Without multiple selection Command and Shift clicks are plain clicks; in selection order a
    // Command click adds without colouring.
    auto single = Make(R"(allow-multiple-selection="false")", {1, 2, 3});
    ClickItem(*single, 0);
    ClickItem(*single, 2, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(single->GetActiveIndices(), std::vector<int>{2});
    auto ordered = Make(R"(multi-select-order="true" active-color="ff3070f0")", {1, 2, 3});
    ClickItem(*ordered, 0);
    TakeSignals();
    ClickItem(*ordered, 2, juce::ModifierKeys::commandModifier);
    EXPECT_EQ(ordered->GetActiveIndices(), (std::vector<int>{0, 2}));
    // The signal carries 0 although the click added 2.
    EXPECT_EQ(TakeSignals(), std::vector<int>{0});
    EXPECT_EQ(ordered->GetItems()[2].mComponent->GetDrawable().mBackground.GetColour().getARGB(), 0xff101010u);

    // "yes" is not accepted as a value for this attribute, while "true" is, as the stacking test
    // shows.
    EXPECT_THROW(Make(R"(fit-on-child-resize="yes")", {}), CException);
}

TEST_F(SCLists, VisibleItemsAreStackedAndTheListFollowsThem)
{
    auto list = Make(R"(fit-on-child-resize="true")", {1, 2, 3, 4});
    list->UpdateLayout();
    // Make gave the items a width of 60; the layout stretches them to the list's 100.
    EXPECT_EQ(list->GetItems()[0].mComponent->getWidth(), 100);
    SmartComponent& second = *list->GetItems()[1].mComponent;
    second.setVisible(false);
    // A resize of the first item stacks the visible ones after it.
    list->GetItems()[0].mComponent->setSize(100, 30);
    list->onSmartComponentResized(list->GetItems()[0].mComponent);
    // The hidden second item takes no room: the third starts at the first one's height 30, the
    // fourth at 30 + 20 = 50, and the list ends at 70.
    EXPECT_EQ(list->GetItems()[2].mComponent->getY(), 30);
    EXPECT_EQ(list->GetItems()[3].mComponent->getY(), 50);
    EXPECT_EQ(list->getHeight(), 70);
    EXPECT_EQ(list->GetVisibleItemCount(), 3u);
}

TEST_F(SCLists, PictureOfASelection)
{
    Corvane::Test::UseBuiltContent();
    auto list = Make(R"(active-color="ff2e7d5b")", {1, 2, 3, 4, 5, 6});
    const char* const names[] = {"One", "Two", "Six", "Ten", "Red", "Sky"};
    for (const auto& item : list->GetItems())
    {
        // "L_Item_" has seven characters, so what follows is the number: "L_Item_3" gives 3 and
        // the name at index 2, "Six".
        item.mComponent->SetText(names[std::stoi(item.mComponent->GetTitle().substr(7)) - 1]);
        item.mComponent->GetDrawable().mText.SetColour(juce::Colour(0xffe8e8e8));
    }
    list->GetDrawable().mBackground.SetColour(juce::Colour(0xff20262e));
    list->UpdateLayout();
    // A range from the second to the fourth item, and the sixth added with Command.
    ClickItem(*list, 1);
    ClickItem(*list, 3, juce::ModifierKeys::shiftModifier);
    ClickItem(*list, 5, juce::ModifierKeys::commandModifier);
    // The range from 1 to 3 leaves its anchor 1 at the end, and the Command click appends 5 behind
    // it.
    ASSERT_EQ(list->GetActiveIndices(), (std::vector<int>{2, 3, 1, 5}));
    // Six items of 20 fill the height of 120 exactly.
    list->setSize(60, 120);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*list, 2.0f), "widgets", "sclist-selection"));
}

} // namespace
