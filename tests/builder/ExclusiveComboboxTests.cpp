// The exclusive combobox group ("exclusive_combobox") built from a GUI document: the item a
// parameter of the group takes is greyed out in the group's comboboxes, the item it leaves is
// free again, listed items stay free, and the document's faults are refused with their texts.
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"

#include "jucecorvanelib/src/widgets/Combobox.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class ExclusiveCombobox : public Corvane::Test::BuilderTest
{
protected:
    ExclusiveCombobox()
    {
        const std::vector<std::string> items = {"Off", "Wheel", "Touch", "Breath"};
        for (uint32_t i = 0; i < 3; ++i)
            mParams[i + 1] = {"Source" + std::to_string(i + 1), items, 0, 0.0f};
        mParams[4] = {"Five", {"a", "b", "c", "d", "e"}, 0, 0.0f};
    }
    bool BuildGroup(const std::string& inAction)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <combobox title="Box 1" x="0" y="0" w="100" h="20" param="Source1"/>
            <combobox title="Box 2" x="0" y="30" w="100" h="20" param="Source2"/>
            <combobox title="Box 3" x="0" y="60" w="100" h="20" param="Source3"/>
            <button title="Not A Box" x="0" y="90" w="100" h="20"/>
          </components><actions>)" +
                     inAction + "</actions></gui>");
    }
    static std::string Group(const std::string& inAttributes, const std::string& inExtra = {})
    {
        return R"(<exclusive_combobox title="Sources" )" + inAttributes + R"(>
              <multiple_params param="Source1"/><multiple_params param="Source2"/><multiple_params param="Source3"/>
              <combobox title="Box 1"/><combobox title="Box 2"/><combobox title="Box 3"/>)" +
               inExtra + "</exclusive_combobox>";
    }
    ExclusiveComboboxValue& Action() const
    {
        return *dynamic_cast<ExclusiveComboboxValue*>(mBuilder->GetAction("Sources"));
    }
    // A parameter of the group takes an item (as a host or a preset would set it).
    void Take(uint32_t inId, int inItem) const
    {
        Action().GetParameterController(int32_t(inId))->SetValue(true, float(inItem) / 3.0f);
    }
    // The disabled items of a combobox, in item order.
    std::vector<int> Disabled(const std::string& inBox) const
    {
        std::vector<int> items;
        const ComboboxItemOrder& order = dynamic_cast<Combobox*>(Find(inBox))->GetItemOrder();
        for (int i = 0; i < 4; ++i)
            if (order.IsDisabled(i))
                items.push_back(i);
        return items;
    }
};

} // namespace

TEST_F(ExclusiveCombobox, AnItemTakenIsGreyedOutInEveryBoxAndFreedWhenLeft)
{
    ASSERT_TRUE(BuildGroup(Group(R"(non-excl-values="0")", R"(<combobox title="Not A Box"/>)"))) << Error();
    // Nothing is marked until a parameter of the group changes.
    for (const char* box : {"Box 1", "Box 2", "Box 3"})
        EXPECT_TRUE(Disabled(box).empty()) << box;
    Take(1, 2);
    for (const char* box : {"Box 1", "Box 2", "Box 3"})
        EXPECT_EQ(Disabled(box), std::vector<int>{2}) << box;
    Take(2, 3);
    EXPECT_EQ(Disabled("Box 3"), (std::vector<int>{2, 3}));
    // Source 1 leaves Touch for Off: Touch is free again, Off (not exclusive) never greyed out.
    Take(1, 0);
    Take(3, 0);
    EXPECT_EQ(Disabled("Box 2"), std::vector<int>{3});
    EXPECT_EQ(Action().GetCurrentItems(), (std::map<int32_t, int32_t>{{1, 0}, {2, 3}, {3, 0}}));
    // The group changes no parameter by itself: the four writes are the test's own.
    EXPECT_EQ(mBuilder->mJournal.size(), 4u);
}

TEST_F(ExclusiveCombobox, AnItemTwoParametersHeldIsFreedWhenOneOfThemLeavesIt)
{
    ASSERT_TRUE(BuildGroup(Group(""))) << Error();
    Take(1, 1);
    Take(2, 1);
    Take(1, 2);
    EXPECT_EQ(Disabled("Box 3"), std::vector<int>{2});
}

TEST_F(ExclusiveCombobox, TheDocumentsFaultsAreRefusedWithTheirTexts)
{
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<exclusive_combobox title="Sources"><multiple_params param="Source1"/><multiple_params param="Five"/>
            </exclusive_combobox>)",
         "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
        {Group("", R"(<combobox title="Box 9"/>)"), "The ExclusiveComboboxValue target component Box 9 has not been found."},
        {Group("", R"(<slider title="Box 1"/>)"), "[ExclusiveComboboxValue] Unknown node slider"},
        {Group("", "<combobox/>"), "Attribute (title) required not defined"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildGroup(c.mAction));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
