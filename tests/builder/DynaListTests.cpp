// The dynamic list as the builder makes it: elements copied from the template with their parts
// named by index, the count changed by its slots, connections made inside every new element, the
// column and grid layouts with the list's height following them, and the refusals.
#include "jucecorvanelib/src/widgets/DynaList.h"

#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Each test builds a document around one list called List and then works on the live component.
// The helpers cover the repeated steps: building, reading the elements' titles in order, and
// calling a slot that takes no argument.
class DynaLists : public Corvane::Test::BuilderTest
{
protected:
    // The attributes go inside the list's opening tag and the signals between that tag and the
    // template, so a test adds only what it is about. The result is null both when the build fails
    // and when List is not a DynaList, so callers assert on it before use.
    DynaList* BuildList(const std::string& inAttributes, const std::string& inSignals = {},
                        const std::string& inRow = R"(x="0" y="0" w="40" h="20")")
    {
        // The list declares a height of 10, less than the 20 of a single row, so a height that a
        // test reads back comes from the layout and not from the document.
        const std::string text = R"(<gui><components x="0" y="0" w="PW" h="PH">
            <dynalist title="List" x="10" y="10" w="100" h="10" template-comp="Row" )" +
                                 inAttributes + ">" + inSignals + R"(
              <smartcomponent title="Row" )" + inRow + R"( bg-color="FF336699" check-bounds="0">
                <smartcomponent title="Label" x="2" y="2" w="30" h="10"/>
              </smartcomponent>
            </dynalist></components></gui>)";
        if (!Build(text))
            return nullptr;
        return dynamic_cast<DynaList*>(Find("List"));
    }
    static std::vector<std::string> Names(const DynaList& inList)
    {
        std::vector<std::string> names;
        for (const SmartComponent* element : inList.GetElements())
            names.push_back(element->GetTitle());
        return names;
    }
    // The slot has to be registered before FindSlot can hand it out. The cast needs the exact
    // stored type and throws on another signature, so Resize, which takes an int, can't go through
    // here. A failed assertion leaves only this helper, not the calling test.
    static void Slot(DynaList& ioList, const std::string& inName)
    {
        ASSERT_TRUE(ioList.RegisterSlotImpl(inName));
        boost::any_cast<std::function<void()>>(ioList.FindSlot(inName)->value)();
    }
};

TEST_F(DynaLists, ElementsAreCopiesOfTheTemplateNamedByIndex)
{
    DynaList* list = BuildList(R"(initial-nb-elem="3")");
    ASSERT_NE(list, nullptr) << mBuilder->GetLastError();
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"0Row", "1Row", "2Row"}));
    // The template stays a hidden pattern, so the copies have to be made visible themselves, which
    // the loop below checks.
    EXPECT_FALSE(list->GetTemplate()->isVisible());
    for (const SmartComponent* element : list->GetElements())
    {
        EXPECT_TRUE(element->isVisible());
        EXPECT_EQ(element->GetDrawable().mBackground.GetColour(), juce::Colour(0xFF336699));
        EXPECT_EQ(element->getHeight(), 20);
    }
    // The row grows from 40 to the list's 100, a factor of 2.5, so the label's x goes from 2 to 5
    // and its width from 30 to 75. The row's height stays 20, so y and height stay 2 and 10.
    const SmartComponent* label = list->GetElements()[1]->FindChild("1Label", false);
    ASSERT_NE(label, nullptr);
    // The part keeps its share of the row, which the column stretches to the list's width.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(5, 2, 75, 10));

    // Deleting takes 2Row off the end and the new element gets the freed index, so the names come
    // out unbroken and without a duplicate.
    Slot(*list, "DeleteBack");
    Slot(*list, "EmplaceBack");
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"0Row", "1Row", "2Row"}));
    ASSERT_TRUE(list->RegisterSlotImpl("Resize"));
    const auto resize = boost::any_cast<std::function<void(int)>>(list->FindSlot("Resize")->value);
    // Shrinking removes from the back, so 0Row is the one left. Growing to 4 then adds indexes 1
    // to 3.
    resize(1);
    EXPECT_EQ(Names(*list), std::vector<std::string>{"0Row"});
    resize(4);
    EXPECT_EQ(list->GetElements().size(), 4u);
    EXPECT_EQ(list->GetElements().back()->GetTitle(), "3Row");
    // The label is searched for from the list, two levels up, and its parent must be the last
    // element: a part named for index 3 but placed in another row would fail here.
    EXPECT_EQ(list->FindChild("3Label", true)->getParentComponent(), list->GetElements().back());
}

TEST_F(DynaLists, ConnectionsAreMadeInsideEveryNewElement)
{
    // The connections use the template's own titles, and each element resolves them to its own
    // parts. Together they form a chain: the label's text goes to the row, and the row's text
    // change then disables the label.
    DynaList* list = BuildList(R"(initial-nb-elem="2")", R"(<signals>
        <connect src="Label" signal="TextChanged" dest="Row" slot="SetText"/>
        <connect src="Row" signal="TextChangedVoid" dest="Label" slot="SetDisabledVoid"/></signals>)");
    ASSERT_NE(list, nullptr) << mBuilder->GetLastError();
    // The third element is made after the build, so the loop covers connections made by the slot
    // as well as those made for the initial elements.
    Slot(*list, "EmplaceBack");
    for (size_t i = 0; i < 3; ++i)
    {
        SmartComponent* element = list->GetElements()[i];
        SmartComponent* label = element->FindChild(std::to_string(i) + "Label", false);
        // This is read before the element's own text changes. Labels of lower index have already
        // changed theirs, so a connection crossing from one element to another would show here as
        // a label disabled too early.
        EXPECT_TRUE(label->isEnabled());
        label->SetText("cutoff " + std::to_string(i));
        EXPECT_EQ(element->GetText(), "cutoff " + std::to_string(i));
        // The element itself as the source: its text change disables its label.
        EXPECT_FALSE(label->isEnabled());
    }
}

TEST_F(DynaLists, AColumnStacksTheVisibleElementsAndTheHeightFollows)
{
    DynaList* list = BuildList(R"(initial-nb-elem="2" padding="4")");
    ASSERT_NE(list, nullptr) << mBuilder->GetLastError();
    SmartComponent* second = list->GetElements()[1];
    // Only the element is resized, with no call to lay out the list, so the new height shows that
    // the list follows its elements' sizes.
    second->setSize(second->getWidth(), 30);
    EXPECT_EQ(list->getHeight(), 4 + (4 + 20) + (4 + 30));
    // The second element starts below the padding, the first row and another padding: 4 + 20 + 4 =
    // 28. Its width is the list's 100 less the padding on both sides, 92.
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(4, 28, 92, 30));
    EXPECT_EQ(list->getPosition(), juce::Point<int>(10, 10));
    EXPECT_EQ(list->getWidth(), 100);
    for (SmartComponent* element : list->GetElements())
        element->setVisible(false);
    // After the elements are hidden the layout is asked for explicitly. With no visible element
    // only the top padding of 4 remains.
    list->LayoutElements(0);
    EXPECT_EQ(list->getHeight(), 4);
    Slot(*list, "DeleteBack");
    Slot(*list, "DeleteBack");
    // There were two elements, so this third delete meets an empty list and must change nothing.
    Slot(*list, "DeleteBack");
    EXPECT_EQ(list->getHeight(), 4);
}

TEST_F(DynaLists, AGridWrapsAtTheListsWidthAndHiddenElementsTakeNoCell)
{
    DynaList* list = BuildList(R"(initial-nb-elem="4" padding="5" display="grid")");
    ASSERT_NE(list, nullptr) << mBuilder->GetLastError();
    const auto at = [&](size_t i) { return list->GetElements()[i]->getPosition(); };
    // Cells are 40 by 20 with 5 between them. The second starts at 5 + 40 + 5 = 50 and ends at 90;
    // a third would start at 95 and end at 135, past the width of 100, so it wraps to y = 5 + 20 +
    // 5 = 30.
    EXPECT_EQ(at(0), juce::Point<int>(5, 5));
    EXPECT_EQ(at(1), juce::Point<int>(50, 5));
    EXPECT_EQ(at(2), juce::Point<int>(5, 30));
    EXPECT_EQ(at(3), juce::Point<int>(50, 30));
    EXPECT_EQ(list->getHeight(), 5 + 30 + 20);
    list->GetElements()[1]->setVisible(false);
    list->LayoutElements(0);
    // The third element moves up into the hidden one's cell, and the fourth becomes the first of
    // the second row.
    EXPECT_EQ(at(2), juce::Point<int>(50, 5));
    EXPECT_EQ(at(3), juce::Point<int>(5, 30));
    // Any other display is a column.
    DynaList* column = BuildList(R"(initial-nb-elem="2" display="horizontal")");
    ASSERT_NE(column, nullptr);
    // Two rows of 40 would fit side by side in 100, so a grid would give y = 0 here. A y of 20
    // means the second lies under the first, with no padding by default.
    EXPECT_EQ(column->GetElements()[1]->getY(), 20);
}

TEST_F(DynaLists, ListsWithoutTheirTemplateOrWithBrokenConnectionsAreRefused)
{
    struct Case
    {
        std::string mText;
        std::string mError;
    };
    // The third case asks for one initial element because the source is looked up with the index
    // in front, hence 0Knob in its message. The fourth sets no initial count and is still refused
    // for its missing dest.
    const Case cases[] = {
        {R"(<gui><components x="0" y="0" w="PW" h="PH"><dynalist title="List" x="0" y="0" w="10" h="10"/>
            </components></gui>)",
         "List: Attribute (template-comp) required not defined"},
        {R"(<gui><components x="0" y="0" w="PW" h="PH"><dynalist title="List" x="0" y="0" w="10" h="10"
            template-comp="Row"/></components></gui>)",
         "List: can't find template_comp 'Row'. Must be a direct child of List."},
        {R"(<gui><components x="0" y="0" w="PW" h="PH"><dynalist title="List" x="0" y="0" w="100" h="10"
            template-comp="Row" initial-nb-elem="1"><signals><connect src="Knob" signal="TextChanged" dest="Row"
            slot="SetText"/></signals><smartcomponent title="Row" x="0" y="0" w="40" h="20" check-bounds="0"/></dynalist>
            </components></gui>)",
         "List: can't find signal src 0Knob"},
        {R"(<gui><components x="0" y="0" w="PW" h="PH"><dynalist title="List" x="0" y="0" w="100" h="10"
            template-comp="Row"><signals><connect src="Row" signal="TextChanged" slot="SetText"/></signals>
            <smartcomponent title="Row" x="0" y="0" w="40" h="20"/></dynalist></components></gui>)",
         "List: Attribute (dest) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(Build(c.mText));
        EXPECT_EQ(Error(), c.mError);
    }
}

} // namespace
