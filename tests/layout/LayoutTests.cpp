// The layout action as the builder makes it from a view's XML: where it places its components
// once the view is built, how it shares the container among them, what a hidden or resized item
// does to the others, and the declarations it refuses with their texts.
#include "jucecorvanelib/src/actions/Layout.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class Layouts : public Corvane::Test::BuilderTest
{
protected:
    // A row (or column) of components A, B, C in a container "Box" inside a 400 x 300 view.
    Layout* BuildLayout(const std::string& inLayoutAttributes, const std::string& inItems,
                        const std::string& inComponents = R"(
            <smartcomponent title="A" x="0" y="0" w="100" h="20"/>
            <smartcomponent title="B" x="0" y="0" w="50" h="40"/>
            <smartcomponent title="C" x="0" y="0" w="30" h="10"/>)")
    {
        const std::string text = R"(<gui><components x="0" y="0" w="400" h="300">
            <smartcomponent title="Box" x="10" y="10" w="200" h="60">)" +
                                 inComponents + R"(</smartcomponent></components>
          <actions><layout title="Row" component="Box" )" +
                                 inLayoutAttributes + ">" + inItems + "</layout></actions></gui>";
        if (!Build(text))
            return nullptr;
        return dynamic_cast<Layout*>(mBuilder->GetAction("Row"));
    }
    juce::Rectangle<int> Bounds(const char* inName) const { return Find(inName)->getBounds(); }
};

const char* const kThree =
    R"(<smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/>)";

} // namespace

// Three components of widths 100, 50 and 30 in a row: the container fits them and is as high as
// the tallest, each starts where the one before ends and is as high as the container.
TEST_F(Layouts, ARowPlacesItsComponentsOneAfterTheOtherAndFitsTheContainer)
{
    Layout* layout = BuildLayout(R"(horizontal="1")", kThree);
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_EQ(Bounds("Box").getWidth(), 180);
    EXPECT_EQ(Bounds("Box").getHeight(), 40);
    EXPECT_EQ(Bounds("Box").getPosition(), juce::Point<int>(10, 10)) << "the container keeps its place";
    for (const auto& [name, x, width] : {std::tuple{"A", 0, 100}, {"B", 100, 50}, {"C", 150, 30}})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Bounds(name), juce::Rectangle<int>(x, 0, width, 40));
    }

    // A column of the same stacks them and takes the widest width.
    Layout* column = BuildLayout("", kThree);
    ASSERT_NE(column, nullptr) << Error();
    EXPECT_EQ(Bounds("Box").getHeight(), 70);
    EXPECT_EQ(Bounds("Box").getWidth(), 100);
    EXPECT_EQ(Bounds("C"), juce::Rectangle<int>(0, 60, 100, 10));
}

// A hidden component takes no room: the layout re-arranges before it disappears, the next
// component takes its place and the container shrinks by its length; shown again, it is back.
TEST_F(Layouts, AHiddenComponentTakesNoRoom)
{
    Layout* layout = BuildLayout(R"(horizontal="1")", kThree);
    ASSERT_NE(layout, nullptr) << Error();
    Find("B")->setVisible(false);
    EXPECT_EQ(Bounds("Box").getWidth(), 130);
    EXPECT_EQ(Bounds("C").getX(), 100);
    EXPECT_FALSE(Find("B")->isVisible());
    Find("B")->setVisible(true);
    EXPECT_EQ(Bounds("Box").getWidth(), 180);
    EXPECT_EQ(Bounds("C").getX(), 150);
}

// Flexible items share the container in proportion to their lengths, within their limits; a
// fixed one keeps its own.
TEST_F(Layouts, FlexibleItemsShareTheContainerInProportion)
{
    Layout* layout = BuildLayout(R"(horizontal="1")", R"(<smartcomponent title="A"/><smartcomponent title="B"/>)",
                                 R"(<smartcomponent title="A" x="0" y="0" w="60" h="20"/>
                                    <smartcomponent title="B" x="0" y="0" w="40" h="20"/>)");
    ASSERT_NE(layout, nullptr) << Error();
    Find("Box")->setSize(200, 20);
    EXPECT_EQ(Bounds("A"), juce::Rectangle<int>(0, 0, 120, 20));
    EXPECT_EQ(Bounds("B"), juce::Rectangle<int>(120, 0, 80, 20));

    Layout* limited = BuildLayout(R"(horizontal="1")",
                                  R"(<smartcomponent title="A" fixed-length="1"/>
                                     <smartcomponent title="B" max-length="70"/>
                                     <smartcomponent title="C"/>)");
    ASSERT_NE(limited, nullptr) << Error();
    Find("Box")->setSize(300, 40);
    EXPECT_EQ(Bounds("A").getWidth(), 100) << "fixed";
    EXPECT_EQ(Bounds("B").getWidth(), 70) << "held to its maximum";
    EXPECT_EQ(Bounds("B").getX(), 100);
    EXPECT_EQ(Bounds("C").getX(), 170);
}

// With the width fixed, a resized item takes its room from the flexible others in proportion to
// their lengths, and never more than the whole length but one.
TEST_F(Layouts, AFixedWidthMakesAResizedItemTakeItsRoomFromTheOthers)
{
    Layout* layout = BuildLayout(R"(horizontal="1" fixed-width="1")", kThree);
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_EQ(Bounds("Box").getWidth(), 200) << "the container's width when the layout was read";
    const int before = Bounds("B").getWidth() + Bounds("C").getWidth();
    Find("A")->setSize(Bounds("A").getWidth() + 30, Bounds("A").getHeight());
    EXPECT_EQ(Bounds("Box").getWidth(), 200);
    EXPECT_NEAR(Bounds("B").getWidth() + Bounds("C").getWidth(), before - 30, 2);
    EXPECT_EQ(Bounds("B").getX(), Bounds("A").getRight());
}

// A layout without items makes a row one wide; a "resize-end" index outside the items does
// nothing.
TEST_F(Layouts, AnEmptyRowIsOneWideAndABadIndexIsIgnored)
{
    Layout* layout = BuildLayout(R"(horizontal="1")", "");
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_EQ(Bounds("Box").getWidth(), 1);
    Layout* row = BuildLayout(R"(horizontal="1")", kThree);
    ASSERT_NE(row, nullptr) << Error();
    const auto* slot = row->FindSlot("resize-end");
    ASSERT_NE(slot, nullptr);
    for (int index : {-1, 3, 1000})
        boost::any_cast<std::function<void(int)>>(slot->value)(index);
    EXPECT_EQ(Bounds("Box").getWidth(), 180);
}

// Destroying an item leaves a layout that arranges nothing, and nothing that dangles.
TEST_F(Layouts, ALayoutWhoseItemIsDestroyedArrangesNothing)
{
    Layout* layout = BuildLayout(R"(horizontal="1")", kThree);
    ASSERT_NE(layout, nullptr) << Error();
    Find("Box")->DeleteNamedChild(Find("B"));
    EXPECT_TRUE(layout->GetItems().empty());
    EXPECT_EQ(layout->GetContainer(), nullptr);
    Find("A")->setSize(10, 10);
    EXPECT_EQ(Bounds("Box").getWidth(), 180);
}

// The declarations a layout refuses, each with its text.
TEST_F(Layouts, ContradictoryDeclarationsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* mLayout;
        const char* mItems;
        const char* mText;
    };
    for (const Case& c : {
             Case{R"(horizontal="1")", R"(<smartcomponent title="Nowhere"/>)",
                  "The layout child component Nowhere has not been found. Must be a DIRECT child of layout component Box"},
             Case{"", R"(<smartcomponent title="A" fixed-width="1"/>)",
                  "Can't have items with fixed-width in a vertical layout."},
             Case{R"(horizontal="1")", R"(<smartcomponent title="A" fixed-height="1"/>)",
                  "Can't have items with fixed-height in an horizontal layout."},
             Case{"", R"(<smartcomponent title="A" min-width="10"/>)",
                  "Can't have items with min-width in a vertical layout."},
             Case{R"(horizontal="1")", R"(<smartcomponent title="A" keep-ratio="1" min-length="10"/>)",
                  "Layout item  A: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
             Case{R"(horizontal="1")", R"(<button title="A"/>)", "[LAYOUT] Unknown node button"},
             Case{R"(horizontal="1" tabbed-group="NoGroup")", "", "The layout component NoGroup has not been found."},
         })
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(BuildLayout(c.mLayout, c.mItems), nullptr);
        EXPECT_NE(Error().find(c.mText), std::string::npos) << Error();
    }
    // "keep-ratio" without a minimum is fine, and so is "min-width" when "max-length" is there.
    EXPECT_NE(BuildLayout(R"(horizontal="1")", R"(<smartcomponent title="A" keep-ratio="1" min-length="0"/>)"),
              nullptr)
        << Error();
    EXPECT_NE(BuildLayout("", R"(<smartcomponent title="A" max-length="80" min-width="10"/>)"), nullptr) << Error();
}
