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
