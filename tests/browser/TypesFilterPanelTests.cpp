// The types panel, every type carrying a panel of its subtypes in a zoomable container, built from
// its element over a real library on the private X server: what each type's subtypes are made of
// and where they lie, their following their type's matching, presses and keys from the X
// server's pointer and keyboard, the filter controller's highlight, and a picture.
#include "BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterTypesController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledTypes.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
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

// Each type a round picture with its name beside it; the subtypes start at the name's x, under it.
constexpr const char* kTypesElement = R"(
      <smartfilledtypes title="List Types Filter" x="0" y="30" w="400" h="200" predefined-style="Filter" item-h="88"
        padding="4" element-resize="1" element-bounds="4,4,36,36" display-title-out-of-element="1"
        title-bounds="48,4,200,16" title-justification="l" text-fontsize="14"/>)";
constexpr int kTitleX = 48;
constexpr int kTitleHeight = 16;
constexpr int kItemHeight = 88;

class TypesFilterPanel : public BrowserPageOnScreen
{
protected:
    // The page with the types panel across it, over the other elements.
    SmartFilledTypes& BuildPanel(const std::string& inExtraAttributes = "")
    {
        std::string element = kTypesElement;
        element.insert(element.rfind("/>"), " " + inExtraAttributes);
        std::string page = PageDocumentWith(element);
        const std::string plain = R"(<smartfilledcomponent title="List Types Filter" x="0" y="30" w="100" h="120" predefined-style="Filter"/>)";
        page.erase(page.find(plain), plain.size());
        const std::vector<LibrarySpec> presets = {
            {"Core", "Amber Pad", "Pad", "Mara", "Warm"}, {"Core", "Echo Pad", "Pad", "Ivo", "Airy"},
            {"Core", "Soft Pad", "Pad", "Ivo", "Warm"},   {"Core", "Deep Bass", "Bass", "Ivo", "Sub"},
            {"Core", "Glass Keys", "Keys", "Ivo"},        {"Extra", "Dust Pad", "Pad", "Mara", "Airy"},
        };
        EXPECT_NE(BuildPage(presets, page), nullptr);
        return dynamic_cast<SmartFilledTypes&>(*Find("List Types Filter"));
    }
    FilterSubtypesController& Subtypes() { return mController->GetSubtypesController(); }
    static size_t IndexOf(const SmartFilledComponent& inPanel, const std::string& inItem)
    {
        const auto& shown = inPanel.GetShownItems();
        return size_t(std::find(shown.begin(), shown.end(), inItem) - shown.begin());
    }
    void Press(const SmartFilledComponent& inPanel, const std::string& inItem)
    {
        const size_t index = IndexOf(inPanel, inItem);
        ASSERT_LT(index, inPanel.GetShownItems().size()) << inItem;
        MoveTo(inPanel.localPointToGlobal(inPanel.GetItemBounds(int(index)).getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // The presets of a type (and subtype) as the database has them, and the list's, sorted.
    std::string RowsOf(const std::string& inType, const std::string& inSubtype = "")
    {
        return Sql("SELECT p.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2" +
                   std::string(inSubtype.empty() ? "" : " JOIN Subtypes_V2 s ON s.key_id = p.subtype_v2") +
                   " WHERE t.name = '" + inType + "'" + (inSubtype.empty() ? "" : " AND s.name = '" + inSubtype + "'") +
                   " ORDER BY p.name");
    }
    std::string ShownRows() const
    {
        Strings names = RowNames();
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : "\n") + name;
        return joined;
    }
    // Every type's subtypes show exactly while it matches.
    static void ExpectSubtypesFollowMatching(const SmartFilledTypes& inTypes)
    {
        for (const std::string& type : inTypes.GetShownItems())
        {
            SCOPED_TRACE(type);
            ASSERT_NE(inTypes.GetSubtypesContainer(type), nullptr);
            EXPECT_EQ(inTypes.GetSubtypesContainer(type)->isVisible(), inTypes.IsItemMatching(type));
            EXPECT_EQ(inTypes.GetSubtypesPanel(type)->isVisible(), inTypes.IsItemMatching(type));
        }
    }
};

} // namespace

TEST_F(TypesFilterPanel, EachTypeCarriesItsSubtypesPanelInAContainerOverItsCell)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(types.GetShownItems(), (Strings{"Bass", "Keys", "Pad"}));
    const std::string all = Subtypes().mHasAllEntry ? FilterSubtypesController::kAllEntry : "";
    struct Case
    {
        std::string type;
        Strings subtypes;
    };
    // A type without subtypes still has its panel and container, empty.
    const Case cases[] = {{"Bass", {"Sub"}}, {"Keys", {}}, {"Pad", {"Airy", "Warm"}}};
    ASSERT_EQ(Subtypes().mTypedViews.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const Case& c = cases[index];
        SCOPED_TRACE(c.type);
        ZoomableComponent* zoom = types.GetSubtypesContainer(c.type);
        SmartFilledComponent* panel = types.GetSubtypesPanel(c.type);
        ASSERT_TRUE(zoom != nullptr && panel != nullptr);
        EXPECT_EQ(zoom->GetTitle(), "List Types Filter subtypes filter zoomable " + c.type);
        EXPECT_EQ(panel->GetTitle(), "List Types Filter subtypes filter " + c.type);
        // The type's button holds the container, over the items in the types panel; the
        // container shows the panel.
        EXPECT_EQ(zoom->getParentComponent(), &types);
        EXPECT_EQ(zoom->GetAttached(), panel);
        EXPECT_TRUE(zoom->GetViewport().isParentOf(panel));
        // The subtypes filter's typed views, in the order of the types, fill the panels.
        EXPECT_EQ(Subtypes().mTypedViews[index].type, c.type);
        EXPECT_EQ(Subtypes().mTypedViews[index].panel, panel);
        EXPECT_EQ(panel->GetModel(), &Subtypes());
        Strings expected = c.subtypes;
        if (!all.empty() && !expected.empty())
            expected.insert(expected.begin(), all);
        EXPECT_EQ(panel->GetShownItems(), expected);

        // The types panel's attributes, with flowing rows of 40 high items 6 apart, no pictures,
        // no outside titles, no room under the rows; the text at 29, centred.
        EXPECT_TRUE(panel->mFlowLayout);
        EXPECT_EQ(panel->mPadding, 6);
        EXPECT_EQ(panel->mItemHeight, 40);
        EXPECT_FALSE(panel->mElementResize);
        EXPECT_FALSE(panel->mTitleOutside);
        EXPECT_FALSE(panel->mBottomPadding);
        EXPECT_EQ(panel->mItemActiveColour, types.mItemActiveColour);
        EXPECT_EQ(panel->mItemColour, types.mItemColour);
        EXPECT_EQ(panel->mCornerSize, types.mCornerSize);
        EXPECT_EQ(panel->mTextJustification, juce::Justification::centred);
        EXPECT_FLOAT_EQ(panel->GetDrawable().mText.GetFontSize(), 29.0f);
        EXPECT_EQ(panel->GetDrawable().mText.GetColour(), types.GetDrawable().mText.GetColour());
        EXPECT_TRUE(panel->mFocusResultsAfterClick);

        // At the title's x, from the middle of the type's button down, 750 wide and the item's
        // height less twice the title's high; the panel as wide as the container less 15.
        const DeclarativeUI::SmartComponent* button = types.GetItemComponent(index);
        const DeclarativeUI::SmartComponent* title = types.GetItemTitle(index);
        ASSERT_TRUE(button != nullptr && title != nullptr);
        EXPECT_EQ(button->FindChild(zoom->GetTitle(), false), zoom);
        EXPECT_EQ(title->getX(), button->getX() + kTitleX);
        EXPECT_EQ(zoom->getBounds(), juce::Rectangle<int>(title->getX(), button->getY() + button->getHeight() / 2, 750,
                                                          kItemHeight - 2 * kTitleHeight));
        EXPECT_EQ(panel->getPosition(), juce::Point<int>(0, 0));
        EXPECT_EQ(panel->getWidth(), 735);

        // What a screen reader says of the items.
        EXPECT_EQ(button->getTitle().toStdString(), c.type + SmartFilledTypes::kTypeHelp);
        if (!expected.empty())
            EXPECT_EQ(panel->GetItemComponent(0)->getTitle().toStdString(), expected[0] + SmartFilledTypes::kSubtypeHelp);
    }
    ExpectSubtypesFollowMatching(types);
}

// Presses with the X server's pointer on a type's button and on subtypes: the list narrows to
// what the database holds, and after every press the subtypes show while their type matches.
TEST_F(TypesFilterPanel, PressesFilterAndTheSubtypesFollowTheirTypesMatching)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(MatchesPicture(RenderComponent(types), "browser", "types-with-subtypes"));
    struct Step
    {
        std::string type, subtype;   // the subtype of the type pressed, or (none) the type's button
    };
    const Step steps[] = {{"Pad", "Warm"}, {"Pad", "Airy"}, {"Bass", ""}, {"Bass", "Sub"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.type + " " + step.subtype);
        if (step.subtype.empty())
            ASSERT_NO_FATAL_FAILURE(Press(types, step.type));
        else
            ASSERT_NO_FATAL_FAILURE(Press(*types.GetSubtypesPanel(step.type), step.subtype));
        const std::string expected = RowsOf(step.type, step.subtype);
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == expected; }, 20s)) << ShownRows();
        ExpectSubtypesFollowMatching(types);
    }
}

// Another filter leaving types out: their subtypes hide, those of the type left show.
TEST_F(TypesFilterPanel, TypesAnotherFilterLeavesOutHideTheirSubtypes)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    auto& banks = dynamic_cast<SmartFilledComponent&>(*Find("List Packs Filter"));
    ASSERT_TRUE(banks.ClickItem(int(IndexOf(banks, "Extra"))));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == "Dust Pad"; }, 20s)) << ShownRows();
    for (const auto& [type, matching] : {std::pair{"Bass", false}, std::pair{"Keys", false}, std::pair{"Pad", true}})
        EXPECT_EQ(types.IsItemMatching(type), matching) << type;
    ExpectSubtypesFollowMatching(types);
    // The open type lists all its subtypes.
    EXPECT_EQ(types.GetSubtypesPanel("Pad")->GetShownItems(), (Strings{"Airy", "Warm"}));
    // Its subtypes narrow with the list as a subtypes column does: no preset of the bank is Warm.
    EXPECT_TRUE(UiSession::RunUntil([&] { return !types.GetSubtypesPanel("Pad")->IsItemMatching("Warm"); }, 20s));
    EXPECT_TRUE(types.GetSubtypesPanel("Pad")->IsItemMatching("Airy"));
    EXPECT_TRUE(MatchesPicture(RenderComponent(types), "browser", "types-with-one-type-open"));
}

// Types left out altogether ("hide") give their buttons to the types left: a button showing
// another type gives up the subtypes of the one it showed and gets those of its new type, which
// the subtypes filter and the arrows then address.
TEST_F(TypesFilterPanel, AButtonShowingAnotherTypeTakesThatTypesSubtypes)
{
    auto& types = BuildPanel(R"(not-matching="hide")");
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(types.GetShownItems(), (Strings{"Bass", "Keys", "Pad"}));
    const ZoomableComponent* before = types.GetSubtypesContainer("Pad");
    auto& banks = dynamic_cast<SmartFilledComponent&>(*Find("List Packs Filter"));
    ASSERT_TRUE(banks.ClickItem(int(IndexOf(banks, "Extra"))));
    ASSERT_TRUE(UiSession::RunUntil([&] { return types.GetShownItems() == Strings{"Pad"}; }, 20s));

    ZoomableComponent* zoom = types.GetSubtypesContainer("Pad");
    SmartFilledComponent* pads = types.GetSubtypesPanel("Pad");
    ASSERT_TRUE(zoom != nullptr && pads != nullptr);
    EXPECT_NE(zoom, before);
    const DeclarativeUI::SmartComponent* button = types.GetItemComponent(0);
    EXPECT_EQ(button->FindChild(zoom->GetTitle(), false), zoom);
    EXPECT_EQ(button->GetNamedChildren().size(), 1u);
    EXPECT_EQ(zoom->getY(), button->getY() + button->getHeight() / 2);
    // Only the new type's subtypes show; the subtypes filter's view of the type is them.
    int shown = 0;
    for (const juce::Component* child : types.getChildren())
        shown += dynamic_cast<const ZoomableComponent*>(child) != nullptr && child->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(zoom->isVisible() && pads->isVisible());
    const auto& views = Subtypes().mTypedViews;
    const auto view = std::find_if(views.begin(), views.end(), [](const auto& inView) { return inView.type == "Pad"; });
    ASSERT_NE(view, views.end());
    EXPECT_EQ(view->panel, pads);
    EXPECT_EQ(std::count_if(views.begin(), views.end(), [](const auto& inView) { return inView.type == "Pad"; }), 1);

    // The arrows go into them, and a press there filters within the bank.
    types.FocusFirstOrLastItem(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return types.hasKeyboardFocus(false); }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return pads->hasKeyboardFocus(false) && pads->GetFocusedItem() == 0; }, 20s));
    ASSERT_NO_FATAL_FAILURE(Press(*pads, "Airy"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == "Dust Pad"; }, 20s)) << ShownRows();

    // The bank let go: every type has its button back, each showing its own subtypes.
    ASSERT_TRUE(banks.ClickItem(int(IndexOf(banks, "Extra"))));
    ASSERT_TRUE(UiSession::RunUntil([&] { return types.GetShownItems().size() == 3; }, 20s));
    for (const std::string type : {"Bass", "Keys", "Pad"})
    {
        SCOPED_TRACE(type);
        ZoomableComponent* container = types.GetSubtypesContainer(type);
        ASSERT_NE(container, nullptr);
        EXPECT_TRUE(container->isVisible());
        EXPECT_TRUE(container->GetViewport().isParentOf(types.GetSubtypesPanel(type)));
    }

    // A chosen type that nothing of the bank has is left out as well: "hide" goes by what the
    // other filters leave, chosen or not.
    ASSERT_TRUE(types.ClickItem(int(IndexOf(types, "Bass"))));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == "Deep Bass"; }, 20s)) << ShownRows();
    // (the bank's item is faded then: chosen through its filter)
    mController->GetFilters().mPacks.SelectItem("Extra", false, true, true);
    EXPECT_TRUE(UiSession::RunUntil([&] { return types.GetShownItems() == Strings{"Pad"}; }, 20s))
        << ::testing::PrintToString(types.GetShownItems());
}

// The keys from the X server's keyboard: Tab moves the ring from type to type (Shift back, staying
// at the ends), the arrows take the keys into the subtypes of the type the ring is on (Down and
// Right at the first, Up and Left at the last), Tab from there brings them back to that type.
TEST_F(TypesFilterPanel, TabMovesBetweenTypesAndTheArrowsGoIntoTheirSubtypes)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_EQ(types.GetShownItems(), (Strings{"Bass", "Keys", "Pad"}));
    const auto subtypesOf = [&](int inType) -> SmartFilledComponent* {
        return types.GetSubtypesPanel(types.GetShownItems()[size_t(inType)]);
    };
    const int padLast = int(types.GetSubtypesPanel("Pad")->GetShownItems().size()) - 1;
    struct Step
    {
        const char* key;
        bool intoSubtypes;   // the keys end in the subtypes of the current type, else on the types
        int type;            // the current type
        int ring;            // the item with the ring where the keys are
    };
    const Step steps[] = {
        {"Tab", false, 1, 1},           {"Tab", false, 2, 2},
        {"Tab", false, 2, 2},           // stays on the last type
        {"shift+Tab", false, 1, 1},     {"Right", true, 1, -1},   // no subtypes: the keys there, no ring
        {"Tab", false, 1, 1},           // back to the type
        {"shift+Tab", false, 0, 0},     {"shift+Tab", false, 0, 0},   // stays on the first type
        {"Down", true, 0, 0},           {"Right", true, 0, 0},    // a single subtype
        {"shift+Tab", false, 0, 0},     {"Tab", false, 1, 1},
        {"Tab", false, 2, 2},           {"Up", true, 2, padLast},
        {"Down", true, 2, padLast},     {"Left", true, 2, padLast - 1},
    };
    // The keys to the types as the view's "FocusFirstButton" gives them.
    types.FocusFirstOrLastItem(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return types.hasKeyboardFocus(false); }, 20s));
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(XdoTool({"key", step.key}));
        SmartFilledComponent* holder = step.intoSubtypes ? subtypesOf(step.type) : &types;
        ASSERT_TRUE(UiSession::RunUntil([&] { return holder->hasKeyboardFocus(false) && holder->GetFocusedItem() == step.ring; }, 20s))
            << holder->GetTitle() << " focused " << holder->hasKeyboardFocus(false) << ", ring " << holder->GetFocusedItem();
        EXPECT_EQ(types.GetCurrentType(), step.type);
    }
    // Return presses the subtype with the ring, and then, back on the types, the type.
    const std::string subtype = types.GetSubtypesPanel("Pad")->GetShownItems()[size_t(padLast - 1)];
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == RowsOf("Pad", subtype); }, 20s)) << ShownRows();
    types.FocusFirstOrLastItem(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return types.hasKeyboardFocus(false); }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ShownRows() == RowsOf("Bass"); }, 20s)) << ShownRows();
}

// The filter controller's keyboard highlight shows on the type's title as under the pointer, and
// takes the highlight off that type's subtypes and off those of the type highlighted before.
TEST_F(TypesFilterPanel, TheControllersHighlightShowsOnTheTitleAndClearsTheSubtypes)
{
    auto& types = BuildPanel();
    ASSERT_NO_FATAL_FAILURE(Show());
    // The pointer away from the panel.
    ASSERT_NO_FATAL_FAILURE(MoveTo(types.localPointToGlobal(juce::Point<int>(390, -20))));
    FilterTypesController& typesFilter = mController->GetTypesController();
    const auto position = [&](const std::string& inType) {
        return int32_t(std::find(typesFilter.mItems.begin(), typesFilter.mItems.end(), inType) - typesFilter.mItems.begin());
    };
    const auto title = [&](const std::string& inType) { return types.GetItemTitle(IndexOf(types, inType)); };
    SmartFilledComponent& pads = *types.GetSubtypesPanel("Pad");
    SmartFilledComponent& basses = *types.GetSubtypesPanel("Bass");
    pads.HighlightItem(0, 1.0f);
    basses.HighlightItem(0, 1.0f);
    ASSERT_TRUE(pads.GetItemComponent(0)->IsHovered() && basses.GetItemComponent(0)->IsHovered());

    typesFilter.SetFocusedIndex(position("Pad"), 1.0f);
    EXPECT_TRUE(title("Pad")->IsHovered());
    EXPECT_FALSE(title("Bass")->IsHovered());
    EXPECT_FALSE(pads.GetItemComponent(0)->IsHovered());
    EXPECT_TRUE(basses.GetItemComponent(0)->IsHovered());

    typesFilter.SetFocusedIndex(position("Bass"), 1.0f);
    EXPECT_TRUE(title("Bass")->IsHovered());
    EXPECT_FALSE(title("Pad")->IsHovered());
    EXPECT_FALSE(basses.GetItemComponent(0)->IsHovered());
}
