// The filter panel's pages ("max-rows"), stepped by buttons of the document connected to its
// slots and greyed by its signals; and the colour it tells a title over it.
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

const char* const kPagedPanel = R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Styles" x="0" y="0" w="400" h="30" item-h="20" elem-by-row="4" max-rows="1" padding="4"
      item-bg-color="FF323845" item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="12"
      title-text-color="FF808080" title-text-selected-color="FF40C0FF"/>
    <button title="Previous" x="0" y="200" w="60" h="24" monostable="true" text="&lt;" bg-color="FF323845" text-color="FFE6E9EF"/>
    <button title="Next" x="80" y="200" w="60" h="24" monostable="true" text="&gt;" bg-color="FF323845" text-color="FFE6E9EF"/>
    <button title="See All" x="160" y="200" w="60" h="24" text="All" bg-color="FF323845" text-color="FFE6E9EF"/>
    <simplefilledcomponent title="Unpaged" x="0" y="240" w="400" h="30" item-h="20" elem-by-row="4"/>
    <simplefilledcomponent title="Bordered" x="0" y="120" w="400" h="30" item-h="20" elem-by-row="4" padding="4"
      border="1" border-thickness="1" border-color="FF404040" item-border-thickness="2" item-bg-color="FF323845"
      item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-color-active="FF00FF00" text-fontsize="12"/>
  </components>
  <actions>
    <connect src="Previous" signal="MouseUpVoid" dest="Styles" slot="ScrollPrevious"/>
    <connect src="Next" signal="MouseUpVoid" dest="Styles" slot="ScrollNext"/>
    <connect src="Styles" signal="DisablePrevious" dest="Previous" slot="SetDisabled"/>
    <connect src="Styles" signal="DisableNext" dest="Next" slot="SetDisabled"/>
    <connect src="Styles" signal="HideSeeAll" dest="See All" slot="SetDisabled"/>
  </actions>
</rootnode>)";

const Strings kTen{"Airy", "Bright", "Clean", "Dark", "Deep", "Dry", "Fat", "Harsh", "Soft", "Warm"};

class FilterPanelPaging : public BuilderTest
{
protected:
    // The buttons take a press the pointer is over: the view is shown on the X server.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void SetUp() override
    {
        ASSERT_TRUE(Build(kPagedPanel)) << Error();
        mPanel = dynamic_cast<SmartFilledComponent*>(Find("Styles"));
        mUnpaged = dynamic_cast<SmartFilledComponent*>(Find("Unpaged"));
        ASSERT_TRUE(mPanel != nullptr && mUnpaged != nullptr);
        Listen(*mPanel, "DisablePrevious", mPrevious);
        Listen(*mPanel, "DisableNext", mNext);
        Listen(*mUnpaged, "DisablePrevious", mUnpagedSignals);
        Listen(*mUnpaged, "DisableNext", mUnpagedSignals);
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(mUnpaged->FindSignal("Reorganized")->value)
                                      ->connect([this] { ++mUnpagedLayouts; }));
    }
    void Listen(SmartFilledComponent& inPanel, const char* inSignal, std::vector<int>& ioHeard)
    {
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(inPanel.FindSignal(inSignal)->value)
                                      ->connect([&ioHeard](int inValue) { ioHeard.push_back(inValue); }));
    }
    // The names with a place in the panel, in order; their buttons show, the others' not.
    Strings OnPage() const
    {
        Strings names;
        for (size_t index = 0; index < mPanel->GetShownItems().size(); ++index)
        {
            const bool placed = !mPanel->GetItemBounds(int(index)).isEmpty();
            if (placed)
                names.push_back(mPanel->GetShownItems()[index]);
            const juce::Component* button = mPanel->GetItemComponent(index);
            EXPECT_TRUE(button != nullptr && button->isVisible() == placed) << index;
        }
        return names;
    }
    // A click of the X pointer at a point of the component; true once the condition holds.
    bool ClickAt(const juce::Component& inComponent, juce::Point<int> inPoint, const std::function<bool()>& inDone)
    {
        const juce::Point<int> at = inComponent.localPointToGlobal(inPoint);
        return XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) && XdoTool({"click", "1"}) &&
               UiSession::RunUntil(inDone, std::chrono::seconds(20));
    }
    // A press on a page button, done once the panel told where its page went.
    bool Press(const char* inButton)
    {
        const size_t told = mNext.size();
        const juce::Component& button = *Find(inButton);
        return ClickAt(button, button.getLocalBounds().getCentre(), [&] { return mNext.size() > told; });
    }

    SmartFilledComponent* mPanel = nullptr;
    SmartFilledComponent* mUnpaged = nullptr;
    std::vector<int> mPrevious, mNext, mUnpagedSignals;
    int mUnpagedLayouts = 0;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// Ten items four a row, one row a page: the buttons step the page by three items, never past the
// last four, and are greyed at either end; a press on an item of the page is that item's.
TEST_F(FilterPanelPaging, TheButtonsStepThePageByOneItemLessThanARowAndAreGreyedAtTheEnds)
{
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    mPanel->SetItems(kTen);
    EXPECT_EQ(OnPage(), (Strings{"Airy", "Bright", "Clean", "Dark"}));
    EXPECT_EQ(mPanel->getHeight(), 29);   // one row: 21 + 2 x 4
    EXPECT_TRUE(mPanel->IsPaging());
    EXPECT_TRUE(Find("Next")->isEnabled());
    EXPECT_TRUE(Find("See All")->isEnabled());

    struct Step
    {
        const char* button;
        Strings page;
        int previous, next;   // what the step told: 1 greys the button
    };
    const std::vector<Step> steps{
        {"Next", {"Dark", "Deep", "Dry", "Fat"}, 0, 0},
        {"Next", {"Fat", "Harsh", "Soft", "Warm"}, 0, 1},
        {"Previous", {"Dark", "Deep", "Dry", "Fat"}, 0, 0},
        {"Previous", {"Airy", "Bright", "Clean", "Dark"}, 1, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.button) + " to " + step.page.front());
        ASSERT_TRUE(Press(step.button));
        EXPECT_EQ(OnPage(), step.page);
        ASSERT_FALSE(mPrevious.empty());
        ASSERT_FALSE(mNext.empty());
        EXPECT_EQ(mPrevious.back(), step.previous);
        EXPECT_EQ(mNext.back(), step.next);
        EXPECT_EQ(Find("Previous")->isEnabled(), step.previous == 0);
        EXPECT_EQ(Find("Next")->isEnabled(), step.next == 0);
    }

    // On the last page the first place holds Fat; the press chooses it, nothing off the page.
    ASSERT_TRUE(CallSlot<void()>(*mPanel, "ScrollNext"));
    ASSERT_TRUE(CallSlot<void()>(*mPanel, "ScrollNext"));
    ASSERT_TRUE(CallSlot<void()>(*mPanel, "ScrollNext"));   // stays on the last page
    EXPECT_EQ(OnPage(), (Strings{"Fat", "Harsh", "Soft", "Warm"}));
    EXPECT_EQ(mPanel->ItemAt({10, 10}), 6);
    ASSERT_TRUE(ClickAt(*mPanel, {10, 10}, [&] { return !mPanel->GetSelectedItems().empty(); }));
    EXPECT_EQ(mPanel->GetSelectedItems(), Strings{"Fat"});

    // Refilled with fewer items the page keeps within them.
    mPanel->SetItems({"Airy", "Bright", "Clean", "Dark", "Deep"});
    EXPECT_EQ(OnPage(), (Strings{"Bright", "Clean", "Dark", "Deep"}));
    EXPECT_EQ(mPrevious.back(), 0);
    EXPECT_EQ(mNext.back(), 1);
}

// "ShowAll" 1 lays every item out (the panel grows to its rows) until "ShowAll" 0; a filling that
// fits in a row greys "See All" and "Next".
TEST_F(FilterPanelPaging, ShowAllLaysOutEveryItemUntilPagingResumes)
{
    mPanel->SetItems(kTen);
    ASSERT_TRUE(CallSlot<void()>(*mPanel, "ScrollNext"));
    ASSERT_TRUE(CallSlot<void(int)>(*mPanel, "ShowAll", 1));
    EXPECT_FALSE(mPanel->IsPaging());
    EXPECT_EQ(OnPage(), kTen);
    EXPECT_EQ(mPanel->getHeight(), 3 * 21 + 4 * 4);
    EXPECT_EQ(mPanel->GetItemBounds(9).getY(), 2 * 24);
    ASSERT_TRUE(CallSlot<void(int)>(*mPanel, "ShowAll", 0));
    EXPECT_EQ(OnPage(), (Strings{"Dark", "Deep", "Dry", "Fat"}));
    EXPECT_EQ(mPanel->getHeight(), 29);

    mPanel->SetItems({"Airy", "Bright", "Clean"});
    EXPECT_FALSE(Find("See All")->isEnabled());
    EXPECT_FALSE(Find("Next")->isEnabled());
    mPanel->SetItems(kTen);
    EXPECT_TRUE(Find("See All")->isEnabled());
}

// A panel without "max-rows" never pages: the steps move and tell nothing, and still lay out.
TEST_F(FilterPanelPaging, APanelWithoutMaxRowsNeverPages)
{
    mUnpaged->SetItems(kTen);
    mUnpagedSignals.clear();
    const int layouts = mUnpagedLayouts;
    ASSERT_TRUE(CallSlot<void()>(*mUnpaged, "ScrollNext"));
    ASSERT_TRUE(CallSlot<void()>(*mUnpaged, "ScrollPrevious"));
    ASSERT_TRUE(CallSlot<void(int)>(*mUnpaged, "ShowAll", 0));
    EXPECT_FALSE(mUnpaged->IsPaging());
    EXPECT_TRUE(mUnpagedSignals.empty());
    EXPECT_EQ(mUnpagedLayouts, layouts + 2);
    for (int index = 0; index < 10; ++index)
        EXPECT_FALSE(mUnpaged->GetItemBounds(index).isEmpty()) << index;
}

// The second page of a paged panel, Dry chosen.
TEST_F(FilterPanelPaging, APagedPanelDrawsItsPageAlone)
{
    mPanel->SetItems(kTen);
    mPanel->SetItemChosen("Dry", true);
    ASSERT_TRUE(CallSlot<void()>(*mPanel, "ScrollNext"));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mPanel), "browser", "filter_panel_paged"));
}

// "UpdateListenersColor" tells the title colour for the panel's choice after each filling and
// after "SetTextColorActive"; the colour set draws the chosen items.
TEST_F(FilterPanelPaging, ThePanelTellsTheTitleColourOfItsChoice)
{
    const auto heard = [](SmartFilledComponent& inPanel, Strings& ioHeard) {
        return boost::signals2::scoped_connection(
            boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(inPanel.FindSignal("UpdateListenersColor")->value)
                ->connect([&ioHeard](const std::string& inColour) { ioHeard.push_back(inColour); }));
    };
    Strings colours, unpagedColours;
    const auto connection = heard(*mPanel, colours);
    const auto unpagedConnection = heard(*mUnpaged, unpagedColours);

    struct Case
    {
        const char* what;
        std::function<void()> action;
        const char* colour;
    };
    const auto slot = [this](const char* inName, const std::string& inText) {
        return [this, inName, inText] { CallSlot<void(const std::string&)>(*mPanel, inName, inText); };
    };
    const std::vector<Case> cases{
        {"filled, none chosen", [this] { mPanel->SetItems({"Airy", "Dark"}); }, "FF808080"},
        {"filled, all chosen", slot("FillWithNames", "Airy,Dark"), "FF40C0FF"},
        {"colour set, one chosen", slot("SetTextColorActive", "ff112233"), "FF112233"},
        {"no number", slot("SetTextColorActive", "zz"), "00FFFFFF"},
        {"filled, none chosen again", [this] { mPanel->SetItems({"Airy"}); }, "FF808080"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        colours.clear();
        c.action();
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.back(), c.colour);
    }

    // The new colour writes the chosen item's name.
    CallSlot<void(const std::string&)>(*mPanel, "FillWithNames", std::string("Airy"));
    CallSlot<void(const std::string&)>(*mPanel, "SetTextColorActive", std::string("FFFF0000"));
    const juce::Image picture = RenderComponent(*mPanel);
    int red = 0;
    const juce::Rectangle<int> item = mPanel->GetItemBounds(0);
    for (int y = item.getY(); y < item.getBottom(); ++y)
        for (int x = item.getX(); x < item.getRight(); ++x)
            if (const juce::Colour pixel = picture.getPixelAt(x, y); pixel.getRed() > 200 && pixel.getGreen() < 60)
                ++red;
    EXPECT_GT(red, 10);

    // Without title colours: the panel's text colour, then the chosen items' (white by default).
    unpagedColours.clear();
    mUnpaged->SetItems({"Airy"});
    ASSERT_FALSE(unpagedColours.empty());
    EXPECT_EQ(unpagedColours.back(), mUnpaged->GetDrawable().mText.GetColour().toDisplayString(true).toStdString());
    CallSlot<void(const std::string&)>(*mUnpaged, "FillWithNames", std::string("Airy"));
    EXPECT_EQ(unpagedColours.back(), "FFFFFFFF");
}

// With a border on the panel its items draw theirs: the panel's border colour, a chosen item's in
// the chosen text colour (which "SetTextColorActive" changes), under the pointer the chosen
// items' border at the highlight opacity.
TEST_F(FilterPanelPaging, WithABorderOnThePanelTheItemsShowTheirChoiceInTheirBorders)
{
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    auto& panel = dynamic_cast<SmartFilledComponent&>(*Find("Bordered"));
    CallSlot<void(const std::string&)>(panel, "FillWithNames", std::string("Airy,Dark"));
    CallSlot<void(const std::string&)>(panel, "SelectedNames", std::string("Airy"));
    ASSERT_EQ(panel.GetSelectedItems(), Strings{"Airy"});
    // The middle of an item's left edge, where its border is drawn.
    const auto edge = [&](const std::string& inName) {
        const Strings& shown = panel.GetShownItems();
        const juce::Rectangle<int> item = panel.GetItemBounds(int(std::find(shown.begin(), shown.end(), inName) - shown.begin()));
        return RenderComponent(panel).getPixelAt(item.getX(), item.getCentreY());
    };
    const auto near = [](juce::Colour inPixel, juce::uint32 inArgb) {
        const juce::Colour want(inArgb);
        return std::abs(inPixel.getRed() - want.getRed()) < 8 && std::abs(inPixel.getGreen() - want.getGreen()) < 8 &&
               std::abs(inPixel.getBlue() - want.getBlue()) < 8;
    };
    EXPECT_TRUE(near(edge("Airy"), 0xFF00FF00u)) << edge("Airy").toDisplayString(true);
    EXPECT_TRUE(near(edge("Dark"), 0xFF404040u)) << edge("Dark").toDisplayString(true);
    CallSlot<void(const std::string&)>(panel, "SetTextColorActive", std::string("FFFF0000"));
    EXPECT_TRUE(near(edge("Airy"), 0xFFFF0000u)) << edge("Airy").toDisplayString(true);
    EXPECT_TRUE(near(edge("Dark"), 0xFF404040u)) << edge("Dark").toDisplayString(true);

    // The pointer over Dark: red at 0.6 over the item's place.
    const Strings& shown = panel.GetShownItems();
    const juce::Rectangle<int> dark = panel.GetItemBounds(int(std::find(shown.begin(), shown.end(), "Dark") - shown.begin()));
    const juce::Point<int> at = panel.localPointToGlobal(dark.getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return edge("Dark").getRed() > 120 && edge("Dark").getGreen() < 60; }, std::chrono::seconds(20)))
        << edge("Dark").toDisplayString(true);
    EXPECT_TRUE(near(edge("Airy"), 0xFFFF0000u)) << edge("Airy").toDisplayString(true);
}

} // namespace
} // namespace Corvane::Test
