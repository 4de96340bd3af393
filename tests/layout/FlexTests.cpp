// The flex containers as the builder makes them: where their children go for the alignments,
// growth, margins, reverse and wrap settings, the length that follows the children (at once or
// eased on a clock of the test), hidden children, and the names they refuse.
#include "jucecorvanelib/src/widgets/Flex.h"

#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::Flex;
using DeclarativeUI::SmartComponent;

namespace
{

class FlexLayouts : public Corvane::Test::BuilderTest
{
protected:
    // One helper serves both container kinds, because the element name is used for the opening and
    // the closing tag. The box is declared 200 x 100 at (10, 10), the start of the numbers in the
    // tests. Null means that the build failed or that "Box" is not a Flex.
    Flex* BuildFlex(const std::string& inElement, const std::string& inAttributes, const std::string& inChildren)
    {
        const std::string text = R"(<gui><components x="0" y="0" w="PW" h="PH"><)" + inElement +
                                 R"( title="Box" x="10" y="10" w="200" h="100" )" + inAttributes + ">" + inChildren +
                                 "</" + inElement + "></components></gui>";
        if (!Build(text))
            return nullptr;
        return dynamic_cast<Flex*>(Find("Box"));
    }
    // The bounds are relative to the container, so the box's own offset of 10 doesn't appear in
    // them. They come in the order of the names given, whatever order the layout used.
    std::vector<juce::Rectangle<int>> Places(std::initializer_list<const char*> inNames) const
    {
        std::vector<juce::Rectangle<int>> places;
        for (const char* name : inNames)
            places.push_back(Find(name)->getBounds());
        return places;
    }
};

// Every child is declared at (0, 0), so a position other than that comes from the layout. Extra
// attributes such as "flex" or "hide" go in through inMore.
std::string Child(const char* inName, int inWidth, int inHeight, const std::string& inMore = {})
{
    return std::string(R"(<smartcomponent title=")") + inName + R"(" x="0" y="0" w=")" + std::to_string(inWidth) +
           R"(" h=")" + std::to_string(inHeight) + R"(" )" + inMore + "/>";
}

using R = juce::Rectangle<int>;

// The places are in the container's coordinates but the box is in those of its parent, which is
// why an unchanged box reads (10, 10, 200, 100).
struct LayoutCase
{
    const char* mName;
    const char* mElement;
    std::string mAttributes;
    std::string mChildren;
    std::vector<R> mPlaces;   // of A, B, C
    R mBox;                   // the container's bounds after the layout
};

} // namespace

TEST_F(FlexLayouts, ChildrenArePlacedAsTheSettingsSay)
{
    // Three children of 40 fill 120 of the 200 pixels and leave 80. Centred, the row starts at 80
    // / 2 = 40; with space between, the two gaps get 40 each, giving 0, 80 and 160. Across the
    // row, a child 20 high in a box of 100 sits at 40 when centred and at 80 at the end.
    const std::string three = Child("A", 40, 20) + Child("B", 40, 20) + Child("C", 40, 20);
    // Growing children share the room left by the others and their own widths don't count: C takes
    // 40, so A and B split 160 as 1 to 3, which is 40 and 120. With orders, B has none and comes
    // first after its margin of 10, then C at 50, then A at 90. Three children of 80 need 240,
    // more than 200, so the third wraps to the next line at y 20.
    const std::vector<LayoutCase> cases = {
        {"a row from the start", "flex-horizontal", R"(align-items="flex-start")", three,
         {R(0, 0, 40, 20), R(40, 0, 40, 20), R(80, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"a centred row", "flex-horizontal", R"(horizontal-align="center" align-items="center")", three,
         {R(40, 40, 40, 20), R(80, 40, 40, 20), R(120, 40, 40, 20)}, R(10, 10, 200, 100)},
        {"space between", "flex-horizontal", R"(horizontal-align="space-between" align-items="flex-end")", three,
         {R(0, 80, 40, 20), R(80, 80, 40, 20), R(160, 80, 40, 20)}, R(10, 10, 200, 100)},
        {"growth shares what is left", "flex-horizontal", R"(align-items="flex-start")",
         Child("A", 40, 20, R"(flex="1")") + Child("B", 40, 20, R"(flex="3")") + Child("C", 40, 20),
         {R(0, 0, 40, 20), R(40, 0, 120, 20), R(160, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"a child's own alignment before the container's", "flex-horizontal", R"(align-items="flex-end")",
         Child("A", 40, 20, R"(flex="1")") + Child("B", 40, 20, R"(align-self="flex-start")") +
             Child("C", 40, 20, R"(align-self="center")"),
         {R(0, 80, 120, 20), R(120, 0, 40, 20), R(160, 40, 40, 20)}, R(10, 10, 200, 100)},
        {"margins and order", "flex-horizontal", R"(align-items="flex-start")",
         Child("A", 40, 20, R"(flex-order="2")") + Child("B", 40, 20, R"(flex-margin-left="10" flex-margin-top="5")") +
             Child("C", 40, 20, R"(flex-order="1")"),
         {R(90, 0, 40, 20), R(10, 5, 40, 20), R(50, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"a reversed row ends at the right", "flex-horizontal", R"(reverse="1" align-items="flex-start")", three,
         {R(160, 0, 40, 20), R(120, 0, 40, 20), R(80, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"a column takes its alignment from vertical-align", "flex-vertical",
         R"(vertical-align="flex-end" horizontal-align="center" align-items="flex-start")", three,
         {R(0, 40, 40, 20), R(0, 60, 40, 20), R(0, 80, 40, 20)}, R(10, 10, 200, 100)},
        {"a reversed column starts at the bottom", "flex-vertical", R"(reverse="1" align-items="flex-start")", three,
         {R(0, 80, 40, 20), R(0, 60, 40, 20), R(0, 40, 40, 20)}, R(10, 10, 200, 100)},
        {"a wrapping row", "flex-horizontal", R"(wrap="wrap" align-items="flex-start")",
         Child("A", 80, 20) + Child("B", 80, 20) + Child("C", 80, 20),
         {R(0, 0, 80, 20), R(80, 0, 80, 20), R(0, 20, 80, 20)}, R(10, 10, 200, 100)},
        {"a hidden child takes no room", "flex-horizontal", R"(align-items="flex-start")",
         Child("A", 40, 20) + Child("B", 40, 20, R"(hide="1")") + Child("C", 40, 20),
         {R(0, 0, 40, 20), R(0, 0, 40, 20), R(40, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"hidden children placed with ignore-visible-state", "flex-horizontal",
         R"(ignore-visible-state="1" align-items="flex-start")",
         Child("A", 40, 20) + Child("B", 40, 20, R"(hide="1")") + Child("C", 40, 20),
         {R(0, 0, 40, 20), R(40, 0, 40, 20), R(80, 0, 40, 20)}, R(10, 10, 200, 100)},
        {"a column as long as its children", "flex-vertical", R"(adapt-to-children-length="1" align-items="flex-start")",
         three, {R(0, 0, 40, 20), R(0, 20, 40, 20), R(0, 40, 40, 20)}, R(10, 10, 200, 61)},
        {"a row as long as its children and the last margin", "flex-horizontal",
         R"(adapt-to-children-length="1" align-items="flex-start")",
         Child("A", 30, 20) + Child("B", 30, 20) + Child("C", 30, 20, R"(flex-margin-right="4")"),
         {R(0, 0, 30, 20), R(30, 0, 30, 20), R(60, 0, 30, 20)}, R(10, 10, 95, 100)},
        {"a wrapping row grows downwards", "flex-horizontal",
         R"(wrap="wrap" adapt-to-children-length="1" align-items="flex-start")",
         Child("A", 80, 20) + Child("B", 80, 20) + Child("C", 80, 20, R"(flex-margin-bottom="3")"),
         {R(0, 0, 80, 20), R(80, 0, 80, 20), R(0, 20, 80, 20)}, R(10, 10, 200, 44)},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Flex* flex = BuildFlex(c.mElement, c.mAttributes, c.mChildren);
        ASSERT_NE(flex, nullptr) << Error();
        // A hidden child is skipped by the layout and keeps its declared bounds, so B stays at (0,
        // 0) while C moves up to 40. With ignore-visible-state B gets its place at 40 and C goes
        // to 80.
        EXPECT_EQ(Places({"A", "B", "C"}), c.mPlaces);
        // An adapted length is the far edge of the last child plus its margin plus one pixel: 3 *
        // 20 + 1 = 61 for the column, 90 + 4 + 1 = 95 for the row. The wrapping row keeps its
        // width of 200 and adapts its height, 40 + 3 + 1 = 44.
        EXPECT_EQ(flex->getBounds(), c.mBox);
    }
}

TEST_F(FlexLayouts, TheGrowthAxisFollowsDirectionAndWrap)
{
    // Built without the builder or children, since the two answers are asked for straight after
    // setting direction and wrap.
    Flex flex("Box");
    struct Expected
    {
        int32_t mDirection, mWrap;
        bool mFarItemLast, mVertical;
    };
    // Directions 0 to 3 are each paired with wraps 0 to 2, and direction 7 stands for a value
    // outside that range. The answers don't follow one simple rule: 0/1 and 1/2 grow vertically
    // but 1/1 doesn't, so a change has to be checked against each pair.
    const Expected table[] = {
        {0, 0, true, false},  {0, 1, true, true},   {0, 2, false, true},  {1, 0, false, false},
        {1, 1, true, false},  {1, 2, false, true},  {2, 0, true, true},   {2, 1, true, false},
        {2, 2, false, false}, {3, 0, false, true},  {3, 1, true, false},  {3, 2, false, false},
        {7, 0, true, false},
    };
    for (const Expected& e : table)
    {
        SCOPED_TRACE(std::to_string(e.mDirection) + "/" + std::to_string(e.mWrap));
        // Both values are set for each row, so nothing from the row before is left to influence
        // the answers.
        flex.SetDirection(e.mDirection);
        flex.SetWrap(e.mWrap);
        EXPECT_EQ(flex.IsFarItemLast(), e.mFarItemLast);
        EXPECT_EQ(flex.GrowsVertically(), e.mVertical);
    }
}

TEST_F(FlexLayouts, ShowingAndHidingChildrenLaysOutAgain)
{
    Flex* flex = BuildFlex("flex-vertical", R"(adapt-to-children-length="1" align-items="flex-start")",
                           Child("A", 40, 20) + Child("B", 40, 30) + Child("C", 40, 20));
    ASSERT_NE(flex, nullptr) << Error();
    // The heights 20 + 30 + 20 and the extra pixel.
    EXPECT_EQ(flex->getHeight(), 71);
    // No layout is asked for here: changing the child's visibility alone must move C up by B's 30
    // pixels and shorten the box from 71 to 41.
    Find("B")->setVisible(false);
    EXPECT_EQ(Find("C")->getY(), 20);
    EXPECT_EQ(flex->getHeight(), 41);
    Find("B")->setVisible(true);
    EXPECT_EQ(Find("C")->getY(), 50);
    EXPECT_EQ(flex->getHeight(), 71);
    // A hidden container lays nothing out until it is shown again.
    flex->setVisible(false);
    Find("A")->setVisible(false);
    // B is still below the place of A although A is now hidden, which shows that the layout was
    // put off.
    EXPECT_EQ(Find("B")->getY(), 20);
    flex->setVisible(true);
    // Showing the container catches up on the change made meanwhile: B moves to the top, and the
    // height becomes 30 + 20 + 1 = 51.
    EXPECT_EQ(Find("B")->getY(), 0);
    EXPECT_EQ(flex->getHeight(), 51);

    // An empty adapting container is one pixel long.
    ASSERT_NE(BuildFlex("flex-horizontal", R"(adapt-to-children-length="1")", ""), nullptr) << Error();
    // The box is looked up again because the last build made a new view. With no content, only the
    // extra pixel is left: 0 + 1.
    EXPECT_EQ(Find("Box")->getWidth(), 1);
}

TEST_F(FlexLayouts, TheLengthEasesToItsTargetInTheAnimationTime)
{
    int64_t now = 1000;
    // The clock is a static member, shared by all Flex objects, and must be set before the build
    // because the first layout already reads the time. It holds a reference to the local variable,
    // so raising "now" is all it takes to let time pass.
    Flex::sClock = [&] { return now; };
    Flex* flex = BuildFlex("flex-vertical",
                           R"(adapt-to-children-length="1" animate-resize="1" animation-duration="400"
                              easing-type="Linear" align-items="flex-start")",
                           Child("A", 40, 20) + Child("B", 40, 40) + Child("C", 40, 20));
    ASSERT_NE(flex, nullptr) << Error();
    // The first layout already animates from the declared height of 100 to 81.
    for (int i = 0; flex->IsAnimating() && i < 10; ++i)
    {
        // Four rounds of 100 ms cover the duration of 400. The limit of ten keeps the test from
        // hanging if the animation never reports its end. The time has to move before the step,
        // which works out the length from the clock.
        now += 100;
        flex->AnimateResizeStep();
    }
    EXPECT_EQ(flex->getHeight(), 81);

    Find("B")->setVisible(false);   // the content becomes 41 long
    // Hiding the child starts a new animation but doesn't change the height yet; the first step
    // does that.
    ASSERT_TRUE(flex->IsAnimating());
    EXPECT_EQ(flex->getHeight(), 81);
    // The way from 81 to 41 is 40 pixels in 400 ms, or one pixel every 10 ms. After 100, 200 and
    // 350 ms in all the height is 71, 61 and 46. The last step reaches 450 ms, past the end, and
    // must stop at 41 instead of going on to 36.
    const std::vector<std::pair<int64_t, int>> expected = {{100, 71}, {100, 61}, {150, 46}, {100, 41}};
    for (const auto& [step, height] : expected)
    {
        now += step;
        flex->AnimateResizeStep();
        EXPECT_EQ(flex->getHeight(), height) << "after " << step << " ms more";
    }
    EXPECT_FALSE(flex->IsAnimating());
    // The easing is for the container's length; C ends directly below A, at 20, as in a layout
    // without animation.
    EXPECT_EQ(Find("C")->getY(), 20);
    // Reset before "now" goes out of scope, since the static clock would otherwise keep a
    // reference to a dead variable for later tests.
    Flex::sClock = nullptr;
}

TEST_F(FlexLayouts, UnknownNamesAreRefused)
{
    // Each attribute has its own list of names, and the message tells both the attribute and the
    // refused value, so the error points to the place in the XML.
    const std::pair<const char*, const char*> cases[] = {
        {R"(horizontal-align="middle")", "horizontal-align: 'middle' doesn't exist."},
        {R"(align-content="top")", "align-content: 'top' doesn't exist."},
        {R"(align-items="baseline")", "align-items: 'baseline' doesn't exist."},
        {R"(wrap="wrap-reverse")", "wrap: 'wrap-reverse' doesn't exist."},
    };
    for (const auto& [attributes, message] : cases)
    {
        SCOPED_TRACE(attributes);
        // One valid child is given, so the attribute under test is the only reason for the build
        // to fail.
        EXPECT_EQ(BuildFlex("flex-horizontal", attributes, Child("A", 10, 10)), nullptr);
        EXPECT_NE(Error().find(message), std::string::npos) << Error();
    }
    // A vertical container reads its main-axis alignment from vertical-align only.
    EXPECT_NE(BuildFlex("flex-vertical", R"(horizontal-align="middle")", Child("A", 10, 10)), nullptr) << Error();
}
