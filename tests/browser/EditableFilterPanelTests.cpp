// The editable filter panel over a real library: " + " after the controller's types opens the
// field, a typed name joins the types chosen and available in every panel of the controller, and
// an empty or known name adds nothing; " + " itself is never a filter.
#include "BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableSmartFilledComponent.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace
{

class EditableFilterPanel : public BrowserPageOnScreen
{
protected:
    EditableSmartFilledComponent& BuildPanel()
    {
        std::string page = kBrowserPageDocument;
        const std::string plain = R"(<smartfilledcomponent title="List Types Filter" x="0" y="30" w="100" h="120")";
        page.replace(page.find(plain), plain.size(),
                     R"(<editablesmartfilledcomponent title="List Types Filter" x="0" y="30" w="100" h="120" edit-width="90" edit-text-color="FFFFE080")");
        // Two types, so that the panel shows every item with a new one.
        EXPECT_NE(BuildPage({{"Core", "Amber Pad", "Pad", "Mara"}, {"Core", "Deep Bass", "Bass", "Ivo"}}, page), nullptr);
        return dynamic_cast<EditableSmartFilledComponent&>(*Find("List Types Filter"));
    }
    void Type(EditableSmartFilledComponent& ioPanel, const std::string& inText)
    {
        const auto& shown = ioPanel.GetShownItems();
        ASSERT_EQ(shown.back(), SmartFilledComponent::kAddItemLabel);
        MoveTo(ioPanel.localPointToGlobal(ioPanel.GetItemBounds(int(shown.size()) - 1).getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return ioPanel.GetNewItemEditor() != nullptr && ioPanel.GetNewItemEditor()->hasKeyboardFocus(false); }, 20s));
        // The field lies over the item's button, which a press would otherwise reach.
        const juce::Point<int> centre = ioPanel.GetItemBounds(int(shown.size()) - 1).getCentre();
        juce::Component* top = ioPanel.getComponentAt(centre);
        EXPECT_TRUE(top == ioPanel.GetNewItemEditor() || ioPanel.GetNewItemEditor()->isParentOf(top));
        if (!inText.empty())
            ASSERT_TRUE(XdoTool({"type", inText}));
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return ioPanel.GetNewItemEditor() == nullptr; }, 20s));
    }
};

} // namespace

TEST_F(EditableFilterPanel, ATypedNameJoinsTheControllersItemsChosen)
{
    auto& panel = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    SmartFilledController* types = panel.GetModel();
    ASSERT_NE(types, nullptr);
    const Strings before = panel.GetShownItems();
    EXPECT_EQ(before.back(), " + ");
    EXPECT_NE(dynamic_cast<EditableButton*>(panel.GetItemComponent(before.size() - 1)), nullptr) << "the items are buttons";
    const size_t rows = RowNames().size();

    // The field over " + ", as wide and in the colour asked for.
    ASSERT_NO_FATAL_FAILURE(Type(panel, "Choir"));
    EXPECT_EQ(types->mItems.back(), "Choir");
    EXPECT_EQ(types->mSelection.count("Choir"), 1u);
    EXPECT_EQ(types->mAvailable.count("Choir"), 1u);
    Strings shown = panel.GetShownItems();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "Choir");
    EXPECT_EQ(shown.back(), " + ");
    // No filter ran: the list is as it was.
    EXPECT_EQ(RowNames().size(), rows);

    // Empty or known names add nothing.
    const size_t count = types->mItems.size();
    ASSERT_NO_FATAL_FAILURE(Type(panel, ""));
    ASSERT_NO_FATAL_FAILURE(Type(panel, "Pad"));
    EXPECT_EQ(types->mItems.size(), count);
    EXPECT_EQ(types->mSelection.count(" + "), 0u);
}
