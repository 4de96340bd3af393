// The types panel with each type's subtypes under its name, over a real library: the subtypes a
// type shows, a press on a subtype and on a type's name filtering the list with the X server's
// pointer, and a picture.
#include "BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledTypes.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace
{

class TypesFilterPanel : public BrowserPageOnScreen
{
protected:
    SmartFilledTypes& BuildPanel()
    {
        std::string page = kBrowserPageDocument;
        const std::string plain = R"(<smartfilledcomponent title="List Types Filter" x="0" y="30" w="100" h="120")";
        page.replace(page.find(plain), plain.size(),
                     R"(<smartfilledtypes title="List Types Filter" x="0" y="30" w="100" h="120" item-h="58" title-h="18" subtype-item-h="15" subtype-elem-by-row="1")");
        const std::vector<LibrarySpec> presets = {
            {"Core", "Amber Pad", "Pad", "Mara", "Warm"}, {"Core", "Echo Pad", "Pad", "Ivo", "Airy"},
            {"Core", "Soft Pad", "Pad", "Ivo", "Warm"},   {"Core", "Deep Bass", "Bass", "Ivo", "Sub"},
        };
        EXPECT_NE(BuildPage(presets, page), nullptr);
        return dynamic_cast<SmartFilledTypes&>(*Find("List Types Filter"));
    }
    static Strings Without(Strings inNames, const std::string& inName)
    {
        inNames.erase(std::remove(inNames.begin(), inNames.end(), inName), inNames.end());
        return inNames;
    }
    void ClickOn(const SmartFilledComponent& inPanel, const std::string& inItem)
    {
        const auto& shown = inPanel.GetShownItems();
        const auto found = std::find(shown.begin(), shown.end(), inItem);
        ASSERT_NE(found, shown.end()) << inItem;
        const juce::Rectangle<int> item = inPanel.GetItemBounds(int(found - shown.begin()));
        // A type's name is on its first line.
        MoveTo(inPanel.localPointToGlobal(juce::Point<int>(item.getCentreX(), item.getY() + 6)));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
};

} // namespace

TEST_F(TypesFilterPanel, EachTypeShowsItsSubtypesAndBothFilter)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    SmartFilledComponent* pads = types.GetSubtypesPanel("Pad");
    SmartFilledComponent* basses = types.GetSubtypesPanel("Bass");
    ASSERT_TRUE(pads != nullptr && basses != nullptr);
    EXPECT_EQ(Without(pads->GetShownItems(), "All"), (Strings{"Airy", "Warm"}));
    EXPECT_EQ(Without(basses->GetShownItems(), "All"), (Strings{"Sub"}));
    EXPECT_TRUE(MatchesPicture(RenderComponent(types), "browser", "types-with-subtypes"));
    // The types and their subtypes are buttons, a type's holding its subtypes.
    EXPECT_NE(dynamic_cast<const EditableButton*>(pads->GetItemComponent(0)), nullptr);
    for (const char* type : {"Pad", "Bass"})
    {
        const auto& shown = types.GetShownItems();
        const size_t index = size_t(std::find(shown.begin(), shown.end(), type) - shown.begin());
        auto* button = dynamic_cast<const EditableButton*>(types.GetItemComponent(index));
        ASSERT_NE(button, nullptr) << type;
        EXPECT_EQ(button->GetToggleState(), false) << type;
        EXPECT_TRUE(button->isParentOf(types.GetSubtypesPanel(type))) << type;
    }

    // A subtype under its type, then a type's name.
    ASSERT_NO_FATAL_FAILURE(ClickOn(*pads, "Warm"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == Strings({"Amber Pad", "Soft Pad"}); }, 20s))
        << ::testing::PrintToString(RowNames());
    ASSERT_NO_FATAL_FAILURE(ClickOn(*pads, "Warm"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames().size() == 4; }, 20s)) << ::testing::PrintToString(RowNames());
    ASSERT_NO_FATAL_FAILURE(ClickOn(types, "Bass"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == Strings({"Deep Bass"}); }, 20s))
        << ::testing::PrintToString(RowNames());
    // The pressed type's button is on.
    const auto& shown = types.GetShownItems();
    const size_t bass = size_t(std::find(shown.begin(), shown.end(), "Bass") - shown.begin());
    EXPECT_TRUE(dynamic_cast<const EditableButton*>(types.GetItemComponent(bass))->GetToggleState());
}

// The types panel's keys, from the X server's keyboard: Tab goes from type to type (staying at the
// ends, Shift going back), the arrows go into the subtypes of the type the keys are on (Down to the
// first, Up to the last) and move there, Return filters by the subtype or the type focused.
TEST_F(TypesFilterPanel, TabMovesThroughTheTypesAndTheArrowsIntoTheirSubtypes)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    const Strings shown = types.GetShownItems();
    ASSERT_EQ(shown.size(), 2u);
    SmartFilledComponent* first = types.GetSubtypesPanel(shown[0]);
    SmartFilledComponent* last = types.GetSubtypesPanel(shown[1]);
    ASSERT_TRUE(first != nullptr && last != nullptr);
    const auto typeButton = [&](size_t inIndex) { return types.GetItemComponent(inIndex); };
    const auto press = [&](const char* inKey) { return XdoTool({"key", inKey}); };
    const auto focusedOn = [&](const juce::Component* inComponent) {
        return UiSession::RunUntil([&] { return inComponent->hasKeyboardFocus(false); }, 20s);
    };

    // The keys in the last type's subtypes (as the view's "FocusFirstButton" puts them there).
    last->FocusFirstOrLastItem(true);
    ASSERT_TRUE(focusedOn(last));
    EXPECT_EQ(types.GetCurrentType(), 1);
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return last->GetFocusedItem() == 1; }, 20s)) << last->GetFocusedItem();
    // Tab from the last type stays on it (its button); Shift+Tab goes back to the first.
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(focusedOn(typeButton(1)));
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(focusedOn(typeButton(0)));
    EXPECT_EQ(types.GetCurrentType(), 0);
    EXPECT_FALSE(typeButton(1)->getWantsKeyboardFocus());
    // Down: its first subtype; Up from its button: its last one, which Return filters by.
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(focusedOn(first));
    EXPECT_EQ(first->GetFocusedItem(), 0);
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(focusedOn(typeButton(0)));
    ASSERT_TRUE(press("Up"));
    ASSERT_TRUE(focusedOn(first));
    const int lastSubtype = int(first->GetShownItems().size()) - 1;
    EXPECT_EQ(first->GetFocusedItem(), lastSubtype);
    const std::string subtype = first->GetShownItems()[size_t(lastSubtype)];
    // The presets of a type (and subtype: "All" is every subtype) as the database has them.
    const auto rowsOf = [&](const std::string& inType, const std::string& inSubtype) {
        const bool anySubtype = inSubtype.empty() || inSubtype == "All";
        return Sql("SELECT p.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2" +
                   std::string(anySubtype ? "" : " JOIN Subtypes_V2 s ON s.key_id = p.subtype_v2") + " WHERE t.name = '" +
                   inType + "'" + (anySubtype ? "" : " AND s.name = '" + inSubtype + "'") + " ORDER BY p.name");
    };
    const auto shownRows = [&] {
        Strings names = RowNames();
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : "\n") + name;
        return joined;
    };
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return shownRows() == rowsOf(shown[0], subtype); }, 20s))
        << subtype << ": " << shownRows();

    // Back in the first type's subtypes, Tab goes on to the next type, whose button Return presses.
    first->FocusFirstOrLastItem(true);
    ASSERT_TRUE(focusedOn(first));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(focusedOn(typeButton(1)));
    EXPECT_EQ(types.GetCurrentType(), 1);
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return shownRows() == rowsOf(shown[1], ""); }, 20s)) << shownRows();
}
