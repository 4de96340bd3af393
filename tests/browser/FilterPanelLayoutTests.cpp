// The filter panel's layout options, each on a panel of one document filled through its slot:
// flowing rows, items as wide as their names, room under the rows, items drawn as their pictures
// with titles outside them (a title button pressed with the X server's pointer), the items' glyph,
// and what the panels and their items are to the accessibility layer (walked with the keys).
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableSmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"
#include "tests/builder/SlotCalls.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <chrono>
#include <cmath>
#include <set>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

// Every panel 200 wide; their heights follow their rows.
std::string Document(const std::string& inImages)
{
    return R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Flow" x="0" y="0" w="200" h="20" item-h="20" elem-by-row="0" padding="4"
      bg-color="FF000000" item-bg-color="FF323845" item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Narrow" x="200" y="0" w="200" h="20" item-h="20" elem-by-row="3" padding="4" dynamic-width="1"
      bg-color="FF000000" item-bg-color="FF323845" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Padded" x="200" y="100" w="200" h="20" item-h="20" elem-by-row="2" padding="4" bottom-padding="1"/>
    <simplefilledcomponent title="Glyphs" x="200" y="200" w="200" h="20" item-h="20" elem-by-row="0" padding="4"
      icon-text="&#xE900;" icon-font="Corvane.ttf" icon-fontsize="14" bg-color="FF000000" item-bg-color="FF323845" item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Pictures" x="0" y="100" w="200" h="20" item-h="64" elem-by-row="2" padding="0"
      element-resize="1" element-bounds="10,2,40,40" display-title-out-of-element="1" title-bounds="-10,44,60,16"
      title-justification="36" title-text-color="FF808080" title-text-selected-color="FFFFFF00"
      image-path=")" + inImages + R"(" bg-color="FF000000" item-bg-color="FF323845" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Titled" x="0" y="240" w="200" h="20" item-h="30" elem-by-row="2"
      display-title-out-of-element="1" is-title-button="1" title-bounds="0,10,0,18" bg-color="FF000000" text-color="FFC3C9D4" text-fontsize="12"
      border="1" border-thickness="2" border-color="FF404040" border-color-active="FFFF0000"/>
  </components>
</rootnode>)";
}

class FilterPanelLayout : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void SetUp() override
    {
        UseBuiltContent();
        WritePicture("img/cello.png", juce::Colour(0xFFFF0000u));
        WritePicture("img/default.png", juce::Colour(0xFF00FF00u));
        ASSERT_TRUE(Build(Document(mFolder + "/img/"))) << Error();
    }
    SmartFilledComponent& Fill(const std::string& inPanel, const std::string& inNames)
    {
        auto* panel = dynamic_cast<SmartFilledComponent*>(Find(inPanel));
        EXPECT_NE(panel, nullptr) << inPanel;
        EXPECT_TRUE(CallSlot<void(const std::string&)>(*panel, "FillWithNames", inNames));
        return *panel;
    }
    // The width of a name in the panel's font, as the layout measures it.
    static int TextWidth(const SmartFilledComponent& inPanel, const std::string& inName)
    {
        return int(std::ceil(inPanel.GetDrawable().mText.GetFont().getStringWidthFloat(ToJuceString(inName))));
    }
};

// Flowing rows: each item as wide as its name and 10 more, never narrower than twice its height;
// a row ends where the next item would pass the panel; the panel as high as its rows by the rule.
TEST_F(FilterPanelLayout, FlowingItemsAreAsWideAsTheirNamesInRowsThatEndAtThePanelsEdge)
{
    SmartFilledComponent& flow = Fill("Flow", "Up,Harmonically Rich,Dark,Warm and Airy,Fat,Deep,Bright");
    const Strings& shown = flow.GetShownItems();
    ASSERT_EQ(shown.size(), 7u);
    int rows = 1;
    for (size_t index = 0; index < shown.size(); ++index)
    {
        SCOPED_TRACE(shown[index]);
        const juce::Rectangle<int> item = flow.GetItemBounds(int(index));
        EXPECT_EQ(item.getWidth(), std::max(TextWidth(flow, shown[index]) + 10, 40));
        EXPECT_EQ(item.getHeight(), 20);
        EXPECT_LE(item.getRight(), 200);
        EXPECT_EQ(item.getY() % 24, 0);   // rows 20 high, 4 apart
        if (index == 0)
            EXPECT_EQ(item.getPosition(), juce::Point<int>(0, 0));
        else
        {
            const juce::Rectangle<int> before = flow.GetItemBounds(int(index) - 1);
            if (item.getY() == before.getY())
                EXPECT_EQ(item.getX(), before.getRight() + 4);
            else
            {
                // A new row: the item did not fit after the one before.
                EXPECT_EQ(item.getX(), 0);
                EXPECT_GT(before.getRight() + 4 + item.getWidth() + 4, 200);
                ++rows;
            }
        }
        EXPECT_EQ(flow.GetItemComponent(index)->getBounds(), item);
    }
    EXPECT_GE(rows, 2);
    // Two letters: twice the height.
    EXPECT_EQ(flow.GetItemBounds(0).getWidth(), 40);
    // (rows x 21 + 4 x (rows + 1)).
    EXPECT_EQ(flow.getHeight(), rows * 21 + 4 * (rows + 1));
    EXPECT_TRUE(MatchesPicture(RenderComponent(flow), "browser", "filter_panel_flowing"));

    // Two rows of a grid with room under them: 2 x 21 + 3 x 8 + 10; a flowing panel without items
    // is one pixel high.
    EXPECT_EQ(Fill("Padded", "Airy,Dark,Deep,Fat").getHeight(), 76);
    EXPECT_EQ(Fill("Flow", "").getHeight(), 1);
}

// A grid's cells fill the panel's width from its left edge: the gap between them ("padding", at
// least 1) widens to take up what the division leaves, between the rows too; the panel is
// (rows x (item-h + 1) + (rows + 1) x padding) high, one pixel without items.
TEST_F(FilterPanelLayout, AGridsCellsFillThePanelsWidthAndItsHeightFollowsItsRows)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Three" x="0" y="0" w="100" h="20" item-h="20" elem-by-row="3" padding="4"/>
    <simplefilledcomponent title="Tight" x="100" y="0" w="100" h="20" item-h="20" elem-by-row="3" padding="0"/>
    <simplefilledcomponent title="Column" x="200" y="0" w="120" h="20" item-h="24" elem-by-row="1" padding="3"/>
  </components>
</rootnode>)")) << Error();
    struct Case
    {
        const char* mPanel;
        Strings mNames;
        std::vector<juce::Rectangle<int>> mItems;
        int mHeight;
    };
    const Case cases[] = {
        // (100 - 2 x 4) / 3 = 30 wide, 5 apart.
        {"Three", {"Airy", "Dark", "Deep", "Fat"}, {{0, 0, 30, 20}, {35, 0, 30, 20}, {70, 0, 30, 20}, {0, 25, 30, 20}}, 2 * 21 + 3 * 4},
        // No padding: at least 1, so (100 - 2) / 3 = 32 wide, then 2 apart.
        {"Tight", {"Airy", "Dark", "Deep"}, {{0, 0, 32, 20}, {34, 0, 32, 20}, {68, 0, 32, 20}}, 21},
        {"Column", {"Airy", "Dark"}, {{0, 0, 120, 24}, {0, 27, 120, 24}}, 2 * 25 + 3 * 3},
        {"Three", {}, {}, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.mPanel) + " with " + std::to_string(test.mNames.size()));
        auto& panel = dynamic_cast<SmartFilledComponent&>(*Find(test.mPanel));
        panel.SetItems(test.mNames);
        for (size_t index = 0; index < test.mItems.size(); ++index)
        {
            EXPECT_EQ(panel.GetItemBounds(int(index)), test.mItems[index]) << index;
            EXPECT_EQ(panel.GetItemComponent(index)->getBounds(), test.mItems[index]) << index;
        }
        EXPECT_EQ(panel.getHeight(), test.mHeight);
    }
}

// An item as wide as its name leaves room for its rounded corners only when the panel rounds
// its own: flowing, "item-rounded-corners-size"; in a grid, the panel's "rounded-corners-size".
TEST_F(FilterPanelLayout, ItemsAsWideAsTheirNamesLeaveRoomForCornersOnlyOnARoundedPanel)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Square Flow" x="0" y="0" w="400" h="20" item-h="20" elem-by-row="0" padding="4"
      item-rounded-corners-size="6" text-fontsize="12"/>
    <simplefilledcomponent title="Round Flow" x="0" y="40" w="400" h="20" item-h="20" elem-by-row="0" padding="4"
      item-rounded-corners-size="6" rounded-corners-size="4" text-fontsize="12"/>
    <simplefilledcomponent title="Square Grid" x="0" y="80" w="400" h="20" item-h="20" elem-by-row="2" padding="4"
      dynamic-width="1" item-rounded-corners-size="6" text-fontsize="12"/>
    <simplefilledcomponent title="Round Grid" x="0" y="120" w="400" h="20" item-h="20" elem-by-row="2" padding="4"
      dynamic-width="1" item-rounded-corners-size="6" rounded-corners-size="4" text-fontsize="12"/>
  </components>
</rootnode>)")) << Error();
    struct Case
    {
        const char* mPanel;
        int mCorners;
    };
    for (const Case& test : {Case{"Square Flow", 0}, Case{"Round Flow", 6}, Case{"Square Grid", 0}, Case{"Round Grid", 4}})
    {
        SCOPED_TRACE(test.mPanel);
        auto& panel = dynamic_cast<SmartFilledComponent&>(*Find(test.mPanel));
        panel.SetItems({"Harmonically Rich"});
        EXPECT_EQ(panel.GetItemBounds(0).getWidth(), TextWidth(panel, "Harmonically Rich") + 10 + test.mCorners);
    }
}

// A grid with "dynamic-width": the items stay in their cells, each as wide as its name when that
// is narrower.
TEST_F(FilterPanelLayout, AGridsItemsWithDynamicWidthKeepTheirCellsAndTakeTheirNamesWidth)
{
    SmartFilledComponent& narrow = Fill("Narrow", "Up,Dark,Harmonically Rich,Fat");
    // Cells (200 - 2 x 4) / 3 = 64 wide, 4 apart.
    const int cell = (200 - 8) / 3;
    for (size_t index = 0; index < 4; ++index)
    {
        SCOPED_TRACE(narrow.GetShownItems()[index]);
        const juce::Rectangle<int> item = narrow.GetItemBounds(int(index));
        EXPECT_EQ(item.getX(), int(index % 3) * (cell + 4));
        EXPECT_EQ(item.getY(), int(index / 3) * 24);
        EXPECT_EQ(item.getWidth(), std::min(cell, TextWidth(narrow, narrow.GetShownItems()[index]) + 10));
    }
    EXPECT_EQ(narrow.GetItemBounds(2).getWidth(), cell);
    EXPECT_LT(narrow.GetItemBounds(0).getWidth(), cell);
}

// Flowing items with room for a remove cross (30 more, the last element none); a panel that takes
// its items' width keeps one row however wide they are, stays where it is, one item high, and its
// parent's layout keeps it so.
TEST_F(FilterPanelLayout, FlowingItemsMakeRoomForACrossAndAPanelCanTakeItsItemsWidth)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Crossed" x="0" y="0" w="400" h="20" item-h="20" elem-by-row="0" padding="4" cross="1"
      last-element="1" last-element-name="Clear" bg-color="FF000000" item-bg-color="FF000000" text-color="FFFFFFFF" text-fontsize="12"/>
    <simplefilledcomponent title="Fitted" x="30" y="100" w="50" h="60" item-h="20" elem-by-row="3" padding="4"
      adapt-to-children-width="1" text-fontsize="12"/>
  </components>
</rootnode>)")) << Error();
    struct Case
    {
        const char* mPanel;
        Strings mNames;
        Strings mShown;
        int mCross;
    };
    const Case cases[] = {
        {"Crossed", {"Warm", "Harmonically Rich"}, {"Warm", "Harmonically Rich", "Clear"}, 30},
        {"Fitted", {"Up", "Harmonically Rich", "Dark", "Warm and Airy"}, {"Up", "Harmonically Rich", "Dark", "Warm and Airy"}, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mPanel);
        auto& panel = dynamic_cast<SmartFilledComponent&>(*Find(test.mPanel));
        panel.SetItems(test.mNames);
        ASSERT_EQ(panel.GetShownItems(), test.mShown);
        int x = 0;
        for (size_t index = 0; index < test.mShown.size(); ++index)
        {
            SCOPED_TRACE(test.mShown[index]);
            const bool last = test.mShown[index] == "Clear";
            const juce::Rectangle<int> item = panel.GetItemBounds(int(index));
            EXPECT_EQ(item, juce::Rectangle<int>(x, 0, std::max(TextWidth(panel, test.mShown[index]) + 10, 40) + (last ? 0 : test.mCross), 20));
            x = item.getRight() + 4;
        }
        if (std::string(test.mPanel) == "Fitted")
            EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(30, 100, x, 20));
    }
    // A crossed item's name moves 24 to the left of its middle (the cross takes the right end);
    // the last element's stays in its middle.
    auto& crossed = dynamic_cast<SmartFilledComponent&>(*Find("Crossed"));
    const juce::Image image = RenderComponent(crossed);
    for (size_t index = 0; index < crossed.GetShownItems().size(); ++index)
    {
        SCOPED_TRACE(crossed.GetShownItems()[index]);
        const juce::Rectangle<int> item = crossed.GetItemBounds(int(index));
        double inkX = 0.0, ink = 0.0;
        for (int y = item.getY(); y < item.getBottom(); ++y)
            for (int x = item.getX(); x < item.getRight(); ++x)
                if (const float bright = image.getPixelAt(x, y).getBrightness(); bright > 0.2f)
                {
                    inkX += x * bright;
                    ink += bright;
                }
        ASSERT_GT(ink, 0.0);
        const double shift = crossed.GetShownItems()[index] == "Clear" ? 0.0 : -24.0;
        EXPECT_NEAR(inkX / ink - item.toDouble().getCentreX(), shift, 3.0);
    }

    auto& fitted = *Find("Fitted");
    const juce::Rectangle<int> fit = fitted.getBounds();
    ASSERT_GT(fit.getWidth(), 50);
    // The parent's entry for the panel holds its new bounds (its layout would else restore the old).
    auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(fitted.getParentComponent());
    ASSERT_NE(parent, nullptr);
    bool entry = false;
    for (const DeclarativeUI::SmartComponent::NamedChild& child : parent->GetNamedChildren())
        if (child.child.get() == &fitted)
        {
            entry = true;
            EXPECT_EQ(juce::Rectangle<double>(child.x, child.y, child.w, child.h), fit.toDouble());
        }
    EXPECT_TRUE(entry);
    dynamic_cast<SmartFilledComponent&>(fitted).SetItems({});
    EXPECT_EQ(fitted.getBounds(), juce::Rectangle<int>(30, 100, 0, 20));
}

// A grid with "dynamic-width" and a field of new names: " + ", the last item, is as wide as the
// field while it is open (within its cell), and as wide as its name again once it closes.
TEST_F(FilterPanelLayout, TheLastItemOfADynamicWidthGridWidensForTheFieldOfANewName)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <editablesmartfilledcomponent title="Tags" x="0" y="0" w="300" h="20" item-h="20" elem-by-row="3" padding="4"
      dynamic-width="1" edit-width="80" text-fontsize="12"/>
  </components>
</rootnode>)")) << Error();
    auto& tags = dynamic_cast<EditableSmartFilledComponent&>(*Find("Tags"));
    tags.SetItems({"Up", "Dark", SmartFilledComponent::kAddItemLabel});
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    const int named = TextWidth(tags, SmartFilledComponent::kAddItemLabel) + 10;
    ASSERT_LT(named, 80);
    EXPECT_EQ(tags.GetItemBounds(2).getWidth(), named);
    const juce::Point<int> at = tags.localPointToGlobal(tags.GetItemBounds(2).getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return tags.GetNewItemEditor() != nullptr && tags.GetNewItemEditor()->hasKeyboardFocus(false); },
                                    std::chrono::seconds(20)));
    EXPECT_EQ(tags.GetItemBounds(2).getWidth(), 80);
    EXPECT_EQ(tags.GetItemComponent(2)->getWidth(), 80);
    EXPECT_EQ(tags.GetNewItemEditor()->getBounds(), tags.GetItemBounds(2));
    // The other items keep their names' widths.
    EXPECT_EQ(tags.GetItemBounds(1).getWidth(), TextWidth(tags, "Dark") + 10);
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return tags.GetNewItemEditor() == nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(tags.GetItemBounds(2).getWidth(), named);
    EXPECT_EQ(tags.GetItemComponent(2)->getWidth(), named);
}

// "element-resize": each item its picture inside its cell at the element's bounds, fully rounded,
// its name in a title outside it (the selected colour while chosen); an item without a picture of
// its own shows the default one.
TEST_F(FilterPanelLayout, ItemsDrawnAsTheirPicturesHaveTheirNamesInTitlesOutside)
{
    SmartFilledComponent& pictures = Fill("Pictures", "cello,flute");
    ASSERT_TRUE(CallSlot<void(const std::string&)>(pictures, "SelectedNames", "cello"));
    // Cells of 99 x 64, 2 apart (no padding: a gap of 1 at least, widened to fill the width): the
    // items 40 x 40, 10 in and 2 down.
    EXPECT_EQ(pictures.GetItemBounds(0), juce::Rectangle<int>(10, 2, 40, 40));
    EXPECT_EQ(pictures.GetItemBounds(1), juce::Rectangle<int>(111, 2, 40, 40));
    const juce::Image image = RenderComponent(pictures);
    EXPECT_EQ(image.getPixelAt(30, 25), juce::Colour(0xFFFF0000u));    // cello's picture
    EXPECT_EQ(image.getPixelAt(131, 25), juce::Colour(0xFF00FF00u));   // the default one
    EXPECT_EQ(image.getPixelAt(11, 6), juce::Colour(0xFF000000u));     // outside the round
    for (size_t index = 0; index < 2; ++index)
    {
        DeclarativeUI::SmartComponent* title = pictures.GetItemTitle(index);
        ASSERT_NE(title, nullptr);
        const std::string name = pictures.GetShownItems()[index];
        EXPECT_EQ(title->getName().toStdString(), "Pictures title " + name);
        EXPECT_EQ(title->GetText(), name);
        EXPECT_TRUE(title->isVisible());
        // From the item's corner, 10 left and 44 down.
        EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(pictures.GetItemBounds(int(index)).getX() - 10, 46, 60, 16));
        EXPECT_EQ(title->GetDrawable().mText.GetColour(), juce::Colour(name == "cello" ? 0xFFFFFF00u : 0xFF808080u));
        // The item writes no name of its own.
        EXPECT_EQ(dynamic_cast<EditableButton*>(pictures.GetItemComponent(index))->GetDrawable().mText.GetColour().getAlpha(), 0);
    }
    EXPECT_TRUE(MatchesPicture(RenderComponent(pictures), "browser", "filter_panel_element_pictures"));

    // Filled with fewer names the titles left over go.
    Fill("Pictures", "flute");
    EXPECT_EQ(pictures.GetItemTitle(0)->GetText(), "flute");
    EXPECT_EQ(pictures.GetItemTitle(1), nullptr);
}

// A title button as wide as its name; a press on it with the pointer chooses the item (told as a
// press of the item) and the title shows the choice.
TEST_F(FilterPanelLayout, APressOnATitleButtonChoosesItsItem)
{
    SmartFilledComponent& titled = Fill("Titled", "Airy,Dark");
    ASSERT_TRUE(CallSlot<void(const std::string&)>(titled, "SelectedNames", ""));
    Strings heard;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(titled.FindSignal("AddOrRemoveNames")->value)
            ->connect([&](const std::string& inName, int inOn) { heard.push_back(inName + (inOn != 0 ? " on" : " off")); }));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    auto* title = dynamic_cast<Button*>(titled.GetItemTitle(1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getWidth(), int(std::ceil(title->GetDrawable().mText.GetFont().getStringWidthFloat("Dark"))) + 20);
    EXPECT_EQ(title->getY(), titled.GetItemBounds(1).getY() + 10);
    const juce::Point<int> at = title->localPointToGlobal(title->getLocalBounds().getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !heard.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(heard, Strings{"Dark on"});
    EXPECT_EQ(titled.GetSelectedItems(), Strings{"Dark"});
    EXPECT_TRUE(title->GetToggleState());
    EXPECT_FALSE(dynamic_cast<Button*>(titled.GetItemTitle(0))->GetToggleState());
    // Chosen, its border (as thick as the panel's) in the chosen border colour.
    EXPECT_EQ(title->GetDrawable().mBorder.GetThickness(), 2.0f);
    XdoTool({"mousemove", "0", "0"});
    ASSERT_TRUE(UiSession::RunUntil([&] { return RenderComponent(*title).getPixelAt(0, title->getHeight() / 2) == juce::Colour(0xFFFF0000u); },
                                    std::chrono::seconds(20)))
        << RenderComponent(*title).getPixelAt(0, title->getHeight() / 2).toDisplayString(true);
}

// The items' glyph widens every flowing item by the glyph and 18, and is drawn beside the name.
TEST_F(FilterPanelLayout, TheItemsGlyphWidensFlowingItems)
{
    SmartFilledComponent& glyphs = Fill("Glyphs", "Harmonically Rich,Warm and Airy");
    auto* button = dynamic_cast<Button*>(glyphs.GetItemComponent(0));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetIcon().mText.empty());
    const int glyph = int(std::ceil(button->GetIcon().mFont.getStringWidthFloat(ToJuceString(button->GetIcon().mText))));
    EXPECT_GT(glyph, 0);
    for (size_t index = 0; index < 2; ++index)
        EXPECT_EQ(glyphs.GetItemBounds(int(index)).getWidth(), TextWidth(glyphs, glyphs.GetShownItems()[index]) + 10 + glyph + 18);
    EXPECT_TRUE(MatchesPicture(RenderComponent(glyphs), "browser", "filter_panel_glyphs"));
}

// The items write their names as the panel's text is justified ("text-justify"), centred when it
// says nothing.
TEST_F(FilterPanelLayout, TheItemsWriteTheirNamesAsThePanelsTextIsJustified)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Plain" x="0" y="0" w="300" h="20" item-h="20" elem-by-row="1"
      bg-color="FF000000" item-bg-color="FF000000" text-color="FFFFFFFF" text-fontsize="12"/>
    <simplefilledcomponent title="Left" x="0" y="40" w="300" h="20" item-h="20" elem-by-row="1" text-justify="l"
      bg-color="FF000000" item-bg-color="FF000000" text-color="FFFFFFFF" text-fontsize="12"/>
    <simplefilledcomponent title="Right" x="0" y="80" w="300" h="20" item-h="20" elem-by-row="1" text-justify="r"
      bg-color="FF000000" item-bg-color="FF000000" text-color="FFFFFFFF" text-fontsize="12"/>
  </components>
</rootnode>)")) << Error();
    struct Case
    {
        const char* mPanel;
        int mFlags;
        int mInkFrom, mInkTo;   // where the name's ink lies across the 300 wide item
    };
    const Case cases[] = {
        {"Plain", juce::Justification::centred, 110, 190},
        {"Left", juce::Justification::centredLeft, 0, 60},
        {"Right", juce::Justification::centredRight, 240, 300},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mPanel);
        auto& panel = dynamic_cast<SmartFilledComponent&>(*Find(test.mPanel));
        panel.SetItems({"Airy"});
        auto* button = dynamic_cast<EditableButton*>(panel.GetItemComponent(0));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetDrawable().mText.GetJustification(), test.mFlags);
        const juce::Image image = RenderComponent(panel);
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt(x, y).getBrightness() > 0.3f)
                {
                    first = first < 0 ? x : first;
                    last = x;
                }
        EXPECT_GE(first, test.mInkFrom);
        EXPECT_LE(last, test.mInkTo);
        EXPECT_GT(last, first);
    }
}

// A panel that moves between its items with the arrows is a button to the accessibility layer;
// one that leaves its items to stand there by themselves is ignored.
TEST_F(FilterPanelLayout, APanelIsAButtonToTheAccessibilityLayerOnlyWhileItTakesTheArrows)
{
    SmartFilledComponent& flow = Fill("Flow", "Airy");
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    ASSERT_NE(flow.getAccessibilityHandler(), nullptr);
    EXPECT_EQ(flow.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
    // Its items say how the keys move along them.
    EXPECT_EQ(flow.GetItemComponent(0)->getTitle().toStdString(), "Airy, use arrow keys to navigate through.");
    SmartFilledComponent& narrow = Fill("Narrow", "Airy");
    narrow.mArrowKeyNavigation = false;
    narrow.invalidateAccessibilityHandler();
    ASSERT_NE(narrow.getAccessibilityHandler(), nullptr);
    EXPECT_EQ(narrow.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
}

// A panel that leaves the arrows to the view puts its items into its accessibility layer where it
// stands: Tab from the component before it goes through its items to the one after it, and Return
// on an item chooses it.
TEST_F(FilterPanelLayout, ItemsOfAPanelWithoutArrowsStandInItsAccessibilityLayer)
{
    ASSERT_TRUE(Build(R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <button title="Before" x="0" y="0" w="60" h="20" text="Before"/>
    <simplefilledcomponent title="Choices" x="0" y="30" w="300" h="20" item-h="20" elem-by-row="3"/>
    <button title="After" x="0" y="80" w="60" h="20" text="After"/>
  </components>
  <actions>
    <accessibilitylayer title="Main Layer"><smartcomponent title="Before"/><smartcomponent title="Choices"/><smartcomponent title="After"/></accessibilitylayer>
  </actions>
</rootnode>)")) << Error();
    auto& choices = dynamic_cast<SmartFilledComponent&>(*Find("Choices"));
    choices.mArrowKeyNavigation = false;
    choices.SetItems({"Warm", "Dark", "Airy"});
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    const auto item = [&](size_t inIndex) { return choices.GetItemComponent(inIndex); };
    const auto focusedOn = [&](const juce::Component* inComponent) {
        return UiSession::RunUntil([&] { return inComponent->hasKeyboardFocus(false); }, std::chrono::seconds(20));
    };
    Find("Before")->grabKeyboardFocus();
    ASSERT_TRUE(focusedOn(Find("Before")));
    for (size_t index = 0; index < 3; ++index)
    {
        ASSERT_TRUE(XdoTool({"key", "Tab"}));
        ASSERT_TRUE(focusedOn(item(index))) << index;
    }
    ASSERT_TRUE(XdoTool({"key", "Tab"}));
    ASSERT_TRUE(focusedOn(Find("After")));
    ASSERT_TRUE(XdoTool({"key", "shift+Tab"}));
    ASSERT_TRUE(focusedOn(item(2)));
    ASSERT_TRUE(XdoTool({"key", "shift+Tab"}));
    ASSERT_TRUE(focusedOn(item(1)));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return choices.GetSelectedItems() == Strings{"Dark"}; }, std::chrono::seconds(20)));
    // The panel itself is no stop: ignored by the accessibility layer; its items say Tab moves.
    EXPECT_EQ(choices.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
    EXPECT_EQ(item(1)->getTitle().toStdString(), "Dark, use tab to navigate through.");
    // Filled again the items stay in the order once each.
    choices.SetItems({"Warm", "Dark", "Airy", "Fat"});
    ASSERT_TRUE(XdoTool({"key", "Tab"}));
    ASSERT_TRUE(focusedOn(item(2)));
    ASSERT_TRUE(XdoTool({"key", "Tab"}));
    ASSERT_TRUE(focusedOn(item(3)));

    // Emptied while an item holds the keys, the panel lets them go on to the next stop (hidden, the
    // item would leave them nowhere).
    ASSERT_TRUE(XdoTool({"key", "shift+Tab"}));
    ASSERT_TRUE(focusedOn(item(2)));
    const juce::Component* third = item(2);
    choices.SetItems({});
    EXPECT_FALSE(third->isVisible());
    EXPECT_TRUE(Find("After")->hasKeyboardFocus(false));
    // Emptied while the keys are elsewhere, they stay there.
    choices.SetItems({"Warm"});
    Find("Before")->grabKeyboardFocus();
    ASSERT_TRUE(focusedOn(Find("Before")));
    choices.SetItems({});
    EXPECT_TRUE(Find("Before")->hasKeyboardFocus(false));
}

// The drawables declared inside a panel are those of one item: every item draws its own copy in
// the place the element gives it, and the panel keeps none.
TEST_F(FilterPanelLayout, TheDrawablesDeclaredInThePanelAreCopiedIntoEveryItem)
{
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
      <simplefilledcomponent title="Marked" x="0" y="0" w="200" h="20" item-h="24" elem-by-row="3" padding="4"
        bg-color="FF000000" item-bg-color="FF323845" item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="12">
        <graphics>
          <drawable title="Item Mark" x="4" y="4" w="8" h="8" bg-color="FFFFCC00"/>
          <drawable title="Item Bar" x="0" y="20" w="30" h="4" bg-color="FF00C080"/>
        </graphics>
      </simplefilledcomponent></components></rootnode>)"))
        << Error();
    SmartFilledComponent& panel = Fill("Marked", "Bass,Keys,Lead,Pad");
    EXPECT_TRUE(panel.GetDrawables().empty());
    std::set<const IDrawable*> copies;
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const DeclarativeUI::SmartComponent* item = panel.GetItemComponent(i);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetDrawables().size(), 2u);
        const IDrawable* mark = item->FindDrawable("Item Mark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetArea(), juce::Rectangle<float>(4.0f, 4.0f, 8.0f, 8.0f));
        EXPECT_NE(item->FindDrawable("Item Bar"), nullptr);
        copies.insert(mark);
    }
    EXPECT_EQ(copies.size(), 4u) << "each item its own copy";
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "browser", "filter_panel_item_drawables"));
}

} // namespace
} // namespace Corvane::Test
