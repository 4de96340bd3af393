// The macros page of the product's panel as the bundle ships it, used with the X server's pointer:
// a click on a slot's destination opens the menu of the parameters the macro can drive, under
// "Main" by section; choosing one maps it (the next slot's row appears), the macro's knob then moves it,
// and "-" clears the slot again. "Assign" makes the next control pressed a destination, a
// right click on a destination deletes it, and a name typed into the macro's box names its tab.
// A selector's arrow shows while its slot drives a parameter; a row's Min and Max step as a
// two-item destination does and are drawn from the centre for a bipolar one. Rows are selected by
// clicks beside their controls, and the selected ones are freed by Delete or a right click; the
// row selected by a click is the destination edited, and "Assign" chooses the slot's destination
// for a MIDI controller. A macro's toolbar controls, in a view of the test's own, are enabled
// while it drives something. One set of rows shows the slots of the macro whose tab is chosen.

#include "BoundElements.h"
#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "tests/uitest/Pictures.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "vodizivudo/src/Macros/MacroContentPanel.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/Macros/ParamSelector.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

using Corvane::Test::UiSession;
using Corvane::VodizivUdo::ParamMappingMgr;
using Corvane::VodizivUdo::ParamSelector;
using ProductTest::ChooseMenuEntry;
using ProductTest::ClickMenuItem;
using ProductTest::MenuEntryIndex;
using ProductTest::MenuWindows;
using ProductTest::PointAt;
using namespace std::chrono_literals;

namespace
{

class PanelMacros : public ProductTest::PanelInProcess
{
protected:
    void SetUp() override
    {
        PanelInProcess::SetUp();
        // The history takes no changes for a while after the start's state cleared it.
        ASSERT_TRUE(UiSession::RunUntil([&] { return mProduct.mController->GetUndoSystem().AcceptsChangesNow(); }, 20s));
    }
    ParamMappingMgr& Manager() { return dynamic_cast<ParamMappingMgr&>(*mProduct.mController->GetParamMappingMgr()); }
    std::string Text(const std::string& inTitle)
    {
        auto* component = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(Find(inTitle));
        return component != nullptr ? component->GetText() : std::string("<none: ") + inTitle + ">";
    }
    double Value(const std::string& inParam)
    {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inParam));
    }
    static const juce::PopupMenu* SubMenu(const juce::PopupMenu& inMenu, const std::string& inText)
    {
        for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
            if (it.getItem().text.toStdString() == inText)
                return it.getItem().subMenu.get();
        return nullptr;
    }
    // Opens the selector's menu with a click, rests on the instrument's entry ("Main") and then
    // on the section's until their submenus show, and clicks the parameter in the section (an
    // item of the menu itself without a section).
    // With a picture's name, the open menus are pictured before the click.
    void ChooseInMenu(const std::string& inSelector, const std::string& inSection, const std::string& inEntry,
                      const std::string& inPicture = std::string())
    {
        auto* selector = dynamic_cast<ParamSelector*>(Find(inSelector));
        ASSERT_NE(selector, nullptr) << inSelector;
        const juce::PopupMenu menu = selector->BuildMenu();
        Click(inSelector);
        if (inSection.empty())
        {
            ChooseMenuEntry(mRoot, menu, inEntry);
            return;
        }
        const juce::PopupMenu* level = &menu;
        juce::Point<int> at;
        // When the window of the entry clicked was first seen.
        std::chrono::steady_clock::time_point seen;
        for (const std::string& step : {std::string(ParamSelector::kPartNames[0]), inSection, inEntry})
        {
            ASSERT_TRUE(UiSession::RunUntil([&] { return !MenuWindows(mRoot).empty(); }, 20s));
            if (seen == std::chrono::steady_clock::time_point())
                seen = std::chrono::steady_clock::now();
            juce::Component* window = MenuWindows(mRoot).back();
            const int index = MenuEntryIndex(*level, step);
            ASSERT_GE(index, 0) << step;
            const juce::Rectangle<int> row = window->getChildComponent(index)->getScreenBounds();
            // Along the row of the submenu's entry first, so that the submenu stays open on the way.
            if (level != &menu)
                PointAt({row.getCentreX(), at.y});
            at = row.getCentre();
            PointAt(at);
            if (step == inEntry)
                break;
            const size_t windows = MenuWindows(mRoot).size();
            ASSERT_TRUE(UiSession::RunUntil([&] { return MenuWindows(mRoot).size() == windows + 1; }, 20s)) << step;
            seen = std::chrono::steady_clock::now();
            level = SubMenu(*level, step);
            ASSERT_NE(level, nullptr) << step;
        }
        if (!inPicture.empty())
        {
            juce::Rectangle<int> menus;
            for (juce::Component* window : MenuWindows(mRoot))
                menus = menus.isEmpty() ? window->getScreenBounds() : menus.getUnion(window->getScreenBounds());
            EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(menus), "product", inPicture, {16, 0.01}));
        }
        ClickMenuItem(mRoot, seen);
    }
};

} // namespace

TEST_F(PanelMacros, ADestinationChosenInTheMenuIsDrivenByTheMacroAndTheDashClearsIt)
{
    Click("Modulation Macros Tab");
    ASSERT_EQ(Shown({"Modulation Macros", "Macro Container 1", "Macro Container 2"}, {"Modulation Macros", "Macro Container 1"}),
              (std::vector<std::string>{"Modulation Macros", "Macro Container 1"}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-empty", {16, 0.01}));

    // The menu: the instrument's parameters by section under "Main"; the two parts of a two-part
    // preset, greyed while the instrument has none; then "-" and "Assign".
    struct Item
    {
        std::string mText;
        bool mEnabled;
        bool mSubMenu;
        bool operator==(const Item& inOther) const
        {
            return mText == inOther.mText && mEnabled == inOther.mEnabled && mSubMenu == inOther.mSubMenu;
        }
    };
    std::vector<Item> items;
    const juce::PopupMenu menu = dynamic_cast<ParamSelector*>(Find("Macro Destination 1"))->BuildMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (!it.getItem().isSeparator)
            items.push_back({it.getItem().text.toStdString(), it.getItem().isEnabled, it.getItem().subMenu != nullptr});
    EXPECT_EQ(items, (std::vector<Item>{{"Main", true, true},
                                        {"Part 1", false, true},
                                        {"Part 2", false, true},
                                        {ParamSelector::kNoTargetText, true, false},
                                        {"Assign", true, false}}));
    const juce::PopupMenu* main = SubMenu(menu, "Main");
    ASSERT_NE(main, nullptr);
    EXPECT_GE(MenuEntryIndex(*main, "Lines"), 0);

    ChooseInMenu("Macro Destination 1", "Lines", "Line 1 DCW", "panel-macros-menu");
    const uint32_t macro = Id("Macro1");
    int32_t target = -1;
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(target, int32_t(Id("Osc1_DCWBase")));
    EXPECT_EQ(Shown({"Macro Container 1", "Macro Container 2", "Macro Container 3"}, {"Macro Container 1", "Macro Container 2"}),
              (std::vector<std::string>{"Macro Container 1", "Macro Container 2"}));
    EXPECT_EQ(dynamic_cast<ParamSelector*>(Find("Macro Destination 1"))->GetText(), "Line 1 DCW");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-one-destination", {16, 0.01}));

    // The choice is one step of the history: undone, the slot is free again; redone, it drives the
    // parameter again.
    auto& history = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(dynamic_cast<ParamSelector*>(Find("Macro Destination 1"))->GetText(), ParamSelector::kNoTargetText);
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(target, int32_t(Id("Osc1_DCWBase")));

    // The macro's knob dragged up moves the destination with it.
    const double before = Value("Osc1_DCWBase");
    const juce::Point<int> knob = Find("Macro 1 Knob")->getScreenBounds().getCentre();
    Drag(knob, knob + juce::Point<int>(0, -20));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("Osc1_DCWBase") > before + 0.05; }, 20s))
        << Value("Osc1_DCWBase");
    // The bar beneath the row's curve shows where the macro stands.
    auto* view = dynamic_cast<Corvane::JuceCorvaneLib::ISlider*>(Find("Macro Envelope 1 Macro View"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(UiSession::RunUntil([&] { return std::abs(view->GetPaintedPosition() - Value("Macro1")) < 1e-3; }, 20s));
    EXPECT_GT(view->GetPaintedPosition(), 0.05f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Macro Container 1")->getScreenBounds()), "product",
                                              "panel-macros-macro-moved", {16, 0.01}));

    ChooseInMenu("Macro Destination 1", "", ParamSelector::kNoTargetText);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(dynamic_cast<ParamSelector*>(Find("Macro Destination 1"))->GetText(), ParamSelector::kNoTargetText);
    EXPECT_EQ(Shown({"Macro Container 1", "Macro Container 2"}, {"Macro Container 1"}), (std::vector<std::string>{"Macro Container 1"}));
}

TEST_F(PanelMacros, AssignMakesTheNextControlPressedADestinationAndARightClickDeletesIt)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    Click("Modulation Macros Tab");
    ASSERT_EQ(Shown({"Macro 2 Tab"}, {"Macro 2 Tab"}), (std::vector<std::string>{"Macro 2 Tab"}));
    Click("Macro 2 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 1; }, 20s));

    // The macro's name, typed into its box, names its tab.
    Click("Macro 2 Name");
    ASSERT_TRUE(Corvane::Test::XdoTool({"type", "Bright"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Text("Macro 2 Tab") == "Bright"; }, 20s)) << Text("Macro 2 Tab");
    EXPECT_EQ(Manager().GetMacroDisplayName(1), "Bright");
    EXPECT_EQ(Text("Macro 1 Tab"), "Macro 1");

    // "Assign", then a press on Line 1's level: it becomes the macro's destination and keeps its
    // value; assign mode ends with the press.
    const uint32_t macro = Id("Macro2");
    const double level = Value("Osc1_AMPEGLevel");
    // The history takes edits only once the panel has been open a while.
    std::this_thread::sleep_until(historyOpens);
    // The panel asks for the edit view of the slot whose macro takes the destination.
    int openedSlot = -1;
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Modulation Macros"));
    ASSERT_NE(panel, nullptr);
    const auto* signal = panel->FindSignal("OpenEditViewPanel");
    ASSERT_NE(signal, nullptr);
    const boost::signals2::scoped_connection opened =
        boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void(int)>*>(signal->value)->connect(
            [&](int inSlot) { openedSlot = inSlot; });
    Click("Panel Macro Add Destination");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().IsAssignModeOn(); }, 20s));
    EXPECT_EQ(openedSlot, 0);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(mRoot.getScreenBounds()), "product",
                                              "panel-macros-assigning", {16, 0.01}));
    Click("Line 1 Level");
    int32_t target = -1;
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(target, int32_t(Id("Osc1_AMPEGLevel")));
    EXPECT_FALSE(Manager().IsAssignModeOn());
    EXPECT_NEAR(Value("Osc1_AMPEGLevel"), level, 1e-4);
    EXPECT_EQ(Text("Macro Destination 1"), "Line 1 Level");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-named-assigned", {16, 0.01}));
    // The assignment is one step of the history.
    auto& history = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 0, target); }, 20s));
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));

    // The row's curve: its end dragged half way down, the destination follows the macro at half
    // the slope (the range starts at 0 and spans the whole travel).
    juce::Component* curve = Find("Macro Envelope 1 Editor");
    ASSERT_NE(curve, nullptr);
    const juce::Rectangle<int> area = curve->getScreenBounds();
    juce::Component* end = nullptr;
    for (juce::Component* child : curve->getChildren())
        if (child->isVisible() && (end == nullptr || child->getScreenBounds().getCentre().getDistanceFrom(area.getTopRight()) <
                                                         end->getScreenBounds().getCentre().getDistanceFrom(area.getTopRight())))
            end = child;
    ASSERT_NE(end, nullptr);
    // The end point's handle lies half outside the editor: pressed on its part inside.
    const juce::Point<int> handle = end->getScreenBounds().getIntersection(area).getCentre();
    Drag(handle, {handle.x, area.getCentreY()});
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("Macro2_Curve1_Y2") < 0.8; }, 20s)) << Value("Macro2_Curve1_Y2");
    EXPECT_NEAR(Value("Osc1_AMPEGLevel"), Value("Macro2") * Value("Macro2_Curve1_Y2"), 2e-3);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-curve", {16, 0.01}));

    // A right click on the destination offers "Delete", which frees the slot; the destination
    // keeps the value it has.
    const double beforeDelete = Value("Osc1_AMPEGLevel");
    auto* selector = dynamic_cast<ParamSelector*>(Find("Macro Destination 1"));
    ASSERT_NE(selector, nullptr);
    const juce::Point<int> at = selector->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "3"}));
    ChooseMenuEntry(mRoot, selector->BuildDeleteMenu(), "Delete");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_EQ(selector->GetText(), ParamSelector::kNoTargetText);
    EXPECT_NEAR(Value("Osc1_AMPEGLevel"), beforeDelete, 1e-4);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));
}

TEST_F(PanelMacros, ASelectorsArrowAndItsRowsKnobsFollowTheDestination)
{
    Click("Modulation Macros Tab");
    auto* selector = dynamic_cast<ParamSelector*>(Find("Macro Destination 1"));
    ASSERT_NE(selector, nullptr);
    // 142 x 24: the arrow is 10 wide and 4 high, 1 from the right edge, the text keeps to 90 %.
    EXPECT_EQ(selector->GetArrowPath().getBounds(), juce::Rectangle<float>(131.0f, 10.0f, 10.0f, 4.0f));
    EXPECT_NEAR(selector->GetDrawable().GetTextDrawable().GetArea().getWidth(), 0.9 * 142.0, 0.01);
    EXPECT_FALSE(selector->IsParamDefined());
    EXPECT_EQ(selector->GetText(), "-");

    // A two-item destination and a bipolar one, among those the menu offers.
    const uint32_t macro = Id("Macro1");
    std::optional<ParamMappingMgr::MappingCandidate> toggle;
    std::optional<ParamMappingMgr::MappingCandidate> bipolar;
    for (const ParamMappingMgr::MappingCandidate& candidate : Manager().ListMappingCandidates(macro))
    {
        const auto& descriptor = mProduct.mController->GetParamDescOrDefault(uint32_t(candidate.mId));
        if (!toggle && descriptor.mItemList != nullptr && descriptor.mItemList->mTexts.size() == 2)
            toggle = candidate;
        if (!bipolar && descriptor.mMapping.min < 0.0f && descriptor.mMapping.max > 0.0f)
            bipolar = candidate;
    }
    ASSERT_TRUE(toggle && bipolar);

    // What the selector tells of its target's steps.
    int steps = -1;
    ASSERT_TRUE(selector->RegisterSignalImpl("SetNbDiscretizationSteps"));
    const auto* signal = selector->FindSignal("SetNbDiscretizationSteps");
    ASSERT_NE(signal, nullptr);
    const boost::signals2::scoped_connection told =
        boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void(int)>*>(signal->value)->connect(
            [&](int inSteps) { steps = inSteps; });

    auto* minimum = dynamic_cast<Corvane::JuceCorvaneLib::ISlider*>(Find("Macro Min 1 Knob"));
    ASSERT_NE(minimum, nullptr);
    const juce::Point<int> knob = minimum->getScreenBounds().getCentre();
    // The switch: two steps; its range is the whole travel, Min stays at 0 when dragged.
    ChooseInMenu("Macro Destination 1", toggle->mGroup, toggle->mLabel);
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector->IsParamDefined(); }, 20s));
    EXPECT_EQ(selector->GetText(), toggle->mLabel);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-switch-destination", {16, 0.01}));
    Drag(knob, knob + juce::Point<int>(0, -30));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); }, 20s));
    EXPECT_EQ(Value("Macro1_Min1"), 0.0);
    EXPECT_FALSE(minimum->IsBipolar());

    // The bipolar destination in its place: Min turns continuously and is drawn from its centre.
    ChooseInMenu("Macro Destination 1", bipolar->mGroup, bipolar->mLabel);
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector->GetText() == bipolar->mLabel; }, 20s));
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(minimum->IsBipolar());
    const double before = Value("Macro1_Min1");
    Drag(knob, knob + juce::Point<int>(0, -6));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Value("Macro1_Min1") > before; }, 20s)) << before;
    EXPECT_LT(Value("Macro1_Min1"), before + 0.5);

    // In assign mode every selector has its arrow, the free slot's too; "Assign" of a slot's
    // menu starts it, and the next control pressed is the macro's next destination.
    auto* second = dynamic_cast<ParamSelector*>(Find("Macro Destination 2"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsParamDefined());
    ChooseInMenu("Macro Destination 2", "", "Assign");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().IsAssignModeOn(); }, 20s));
    EXPECT_TRUE(second->IsParamDefined());
    Click("Line 1 Level");
    int32_t target = -1;
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 1, target); }, 20s));
    EXPECT_EQ(target, int32_t(Id("Osc1_AMPEGLevel")));
    EXPECT_FALSE(Manager().IsAssignModeOn());
    EXPECT_TRUE(second->IsParamDefined());
    EXPECT_FALSE(dynamic_cast<ParamSelector*>(Find("Macro Destination 3"))->IsParamDefined());

    // "Assign" clicked again ends the mode; it ends too when the page is left for another of the section.
    auto* assign = dynamic_cast<Corvane::JuceCorvaneLib::Button*>(Find("Panel Macro Add Destination"));
    ASSERT_NE(assign, nullptr);
    for (const bool on : {true, false, true})
    {
        Click("Panel Macro Add Destination");
        ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().IsAssignModeOn() == on; }, 20s)) << on;
        EXPECT_EQ(assign->GetToggleState(), on);
    }
    Click("Modulation LFOs Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().IsAssignModeOn(); }, 20s));
    EXPECT_FALSE(dynamic_cast<ParamSelector*>(Find("Macro Destination 3"))->IsParamDefined());
    Click("Modulation Macros Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector->isShowing(); }, 20s));

    // "-" clears the slot: no arrow, "-" shown; one step of the history.
    ChooseInMenu("Macro Destination 1", "", ParamSelector::kNoTargetText);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !selector->IsParamDefined(); }, 20s));
    EXPECT_EQ(selector->GetText(), "-");
    EXPECT_FALSE(Manager().FindTargetAt(macro, 0, target));
    ASSERT_TRUE(mProduct.mController->GetUndoSystem().Undo());
    EXPECT_TRUE(UiSession::RunUntil([&] { return selector->GetText() == bipolar->mLabel; }, 20s));

    // A view built anew (the editor opened again) draws the bipolar destination's Min from its
    // centre from the start.
    Corvane::VodizivUdo::VuvorViewComp again;
    Corvane::Lumo::LumoUIBuilder builder{*mProduct.mController, &again, 0};
    ASSERT_TRUE(builder.BuildUI(ProductTest::ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", "")) << builder.GetLastError();
    auto* rebuilt = dynamic_cast<Corvane::JuceCorvaneLib::ISlider*>(again.FindChild("Macro Min 1 Knob", true));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->IsBipolar());
}

TEST_F(PanelMacros, RowsAreSelectedByClicksAndTheSelectedOnesDeletedAtOnce)
{
    // Three destinations of Macro 3, set up through the manager.
    const uint32_t macro = Id("Macro3");
    const std::vector<std::string> targets = {"Osc1_DCWBase", "Osc1_AMPEGLevel", "Osc2_DCWBase"};
    for (size_t n = 0; n < targets.size(); ++n)
        Manager().SetMappedParameterModel(macro, int32_t(Id(targets[n])), int32_t(n));
    Click("Modulation Macros Tab");
    Click("Macro 3 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 2; }, 20s));
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Modulation Macros"));
    ASSERT_NE(panel, nullptr);
    // A row is pressed beside its controls, at its left end.
    auto pressRow = [&](size_t inSlot, const std::vector<std::string>& inKeys = {}) {
        const juce::Rectangle<int> row = panel->GetRow(inSlot)->getScreenBounds();
        PointAt({row.getX() + 4, row.getCentreY()});
        for (const std::string& key : inKeys)
            ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", key}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        for (const std::string& key : inKeys)
            ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", key}));
    };
    auto selection = [&] {
        std::vector<bool> rows;
        for (size_t n = 0; n < 4; ++n)
            rows.push_back(panel->IsRowSelected(n));
        return rows;
    };
    using Rows = std::vector<bool>;
    struct Case
    {
        size_t mSlot;
        std::vector<std::string> mKeys;
        Rows mAfter;
    };
    // A click selects the row alone, Shift extends from it, Ctrl adds or removes one row, a click
    // on the selected row alone deselects it, a free row is never selected.
    const std::vector<Case> cases = {
        {0, {}, {true, false, false, false}},
        {2, {"shift"}, {true, true, true, false}},
        {1, {"ctrl"}, {true, false, true, false}},
        {1, {}, {false, true, false, false}},
        {1, {}, {false, false, false, false}},
        {3, {}, {false, false, false, false}},
        {2, {}, {false, false, true, false}},
    };
    for (const Case& step : cases)
    {
        pressRow(step.mSlot, step.mKeys);
        ASSERT_TRUE(UiSession::RunUntil([&] { return selection() == step.mAfter; }, 20s))
            << "row " << step.mSlot + 1 << (step.mKeys.empty() ? "" : " with " + step.mKeys.front());
    }
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return selection() == Rows{true, true, true, false}; }, 20s));
    pressRow(1, {"ctrl"});
    ASSERT_TRUE(UiSession::RunUntil([&] { return selection() == Rows{true, false, true, false}; }, 20s));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-selected-rows", {16, 0.01}));

    // Delete frees both selected slots in one step of the history; the destinations keep their values.
    const double level = Value("Osc1_AMPEGLevel");
    const double base = Value("Osc1_DCWBase");
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Delete"}));
    int32_t target = -1;
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_FALSE(Manager().FindTargetAt(macro, 2, target));
    ASSERT_TRUE(Manager().FindTargetAt(macro, 1, target));
    EXPECT_EQ(target, int32_t(Id("Osc1_AMPEGLevel")));
    EXPECT_EQ(selection(), (Rows{false, false, false, false}));
    EXPECT_NEAR(Value("Osc1_DCWBase"), base, 1e-4);
    auto& history = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().FindTargetAt(macro, 0, target); }, 20s));
    EXPECT_TRUE(Manager().FindTargetAt(macro, 2, target));

    // A right click on a row that is not selected deletes only that row, whatever else is selected.
    pressRow(0);
    const juce::Rectangle<int> row = panel->GetRow(1)->getScreenBounds();
    PointAt({row.getX() + 4, row.getCentreY()});
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "3"}));
    juce::PopupMenu menu;
    menu.addItem(1, "Delete");
    ChooseMenuEntry(mRoot, menu, "Delete");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().FindTargetAt(macro, 1, target); }, 20s));
    EXPECT_TRUE(Manager().FindTargetAt(macro, 0, target));
    EXPECT_TRUE(Manager().FindTargetAt(macro, 2, target));
    EXPECT_NEAR(Value("Osc1_AMPEGLevel"), level, 1e-4);
}

TEST_F(PanelMacros, ARowSelectedAloneIsTheDestinationEditedAndAssignChoosesItForAController)
{
    const uint32_t macro = Id("Macro4");
    Manager().SetMappedParameterModel(macro, int32_t(Id("Osc1_DCWBase")), 0);
    Manager().SetMappedParameterModel(macro, int32_t(Id("Osc2_AMPEGLevel")), 1);
    Click("Modulation Macros Tab");
    Click("Macro 4 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 3; }, 20s));
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Modulation Macros"));
    ASSERT_NE(panel, nullptr);
    auto reserved = [&](const std::string& inName) {
        const Corvane::VodizivUdo::ParamValue& value = mProduct.mController->GetParamInterface(Id(inName)).GetValue();
        return value.IsFloat() ? double(value.GetFloat()) : -2.0;
    };
    const double level2 = double(Id("Osc2_AMPEGLevel"));
    const double base1 = double(Id("Osc1_DCWBase"));
    auto pressRow = [&](size_t inSlot, const std::string& inKey = "") {
        const juce::Rectangle<int> row = panel->GetRow(inSlot)->getScreenBounds();
        PointAt({row.getX() + 4, row.getCentreY()});
        if (!inKey.empty())
            ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", inKey}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        if (!inKey.empty())
            ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", inKey}));
    };
    // The row clicked and selected is the destination edited; a row clicked unselected leaves none.
    struct Case
    {
        size_t mSlot;
        std::string mKey;
        double mPublished;
    };
    const std::vector<Case> cases = {{1, "", level2}, {0, "ctrl", base1}, {0, "ctrl", -1.0}, {1, "", -1.0}};
    for (const Case& step : cases)
    {
        pressRow(step.mSlot, step.mKey);
        ASSERT_TRUE(UiSession::RunUntil([&] { return reserved("CurrentMapAssignTargetParamId") == step.mPublished; }, 20s))
            << "row " << step.mSlot + 1 << " " << step.mKey << ": " << reserved("CurrentMapAssignTargetParamId");
    }

    // "Assign" of the first slot's menu: the macro's first destination is the one edited, its
    // control is marked and chosen for a MIDI controller; the panel asks for the macro's slot.
    int openedSlot = -1;
    const auto* signal = panel->FindSignal("OpenEditViewPanel");
    ASSERT_NE(signal, nullptr);
    const boost::signals2::scoped_connection opened =
        boost::any_cast<Corvane::JuceCorvaneLib::DeclarativeUI::Signal<void(int)>*>(signal->value)->connect(
            [&](int inSlot) { openedSlot = inSlot; });
    ChooseInMenu("Macro Destination 1", "", "Assign");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().IsAssignModeOn(); }, 20s));
    EXPECT_EQ(openedSlot, 0);
    EXPECT_EQ(reserved("CurrentMapAssignTargetParamId"), base1);
    EXPECT_EQ(reserved("CurrentParamIdSelectedForMidiCCAssignment"), base1);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-assign-from-menu", {16, 0.01}));

    // A press on a selector while the mode works on a continuous destination ends the mode and
    // opens no menu.
    Click("Macro Destination 2");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Manager().IsAssignModeOn(); }, 20s));
    // The menu would be open by now: it is shown within the press.
    EXPECT_TRUE(MenuWindows(mRoot).empty());
    EXPECT_EQ(reserved("CurrentMapAssignTargetParamId"), -1.0);
    int32_t target = -1;
    ASSERT_TRUE(Manager().FindTargetAt(macro, 1, target));
    EXPECT_EQ(target, int32_t(Id("Osc2_AMPEGLevel")));

    // "Assign" on a selector that shows nothing, on the whole instrument: its slot is emptied by
    // name first (a change of the mappings by the musician, noted), it keeps showing nothing, and
    // the preset manager edits the whole instrument again.
    Corvane::JuceCorvaneLib::PresetManager& presets = *mProduct.mController->GetPresetManager();
    presets.Corvane::JuceCorvaneLib::IPresetManager::SetCurrentPart(1);
    auto* third = dynamic_cast<ParamSelector*>(Find("Macro Destination 3"));
    ASSERT_NE(third, nullptr);
    third->SetText("");
    EXPECT_EQ(reserved("HardwareMappingChanged"), 0.0);
    ChooseInMenu("Macro Destination 3", "", "Assign");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().IsAssignModeOn(); }, 20s));
    EXPECT_EQ(Text("Macro Destination 3"), "");
    EXPECT_EQ(reserved("HardwareMappingChanged"), 1.0);
    EXPECT_EQ(presets.GetCurrentPart(), 0);
    EXPECT_FALSE(Manager().FindTargetAt(macro, 2, target));
}

namespace
{

// A view of the macro panel with the macros' toolbar controls beside it (the product's panel has
// none), built by the product's builder over the in-process product from a document of the test's own.
class MacroToolbar : public ProductTest::PanelInProcess
{
protected:
    // In place of the product's panel.
    void SetUp() override
    {
        ASSERT_TRUE(mProduct.mPlugin);
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "toolbar_gui.xml") << Document();
        ASSERT_TRUE(mBuilder.BuildUI((mFolder / "toolbar_gui.xml").string(), "")) << mBuilder.GetLastError();
        mRoot.setTopLeftPosition(0, 0);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    ParamMappingMgr& Manager() { return dynamic_cast<ParamMappingMgr&>(*mProduct.mController->GetParamMappingMgr()); }

    // The toolbar controls and the panel with every part it looks for, but the one named, which is
    // left out or, with inNested, put one level deeper (inside a component of its holder).
    static std::string Document(const std::string& inOmitted = "", bool inNested = false)
    {
        auto part = [&](const std::string& inTitle, const std::string& inElement, const std::string& inAttributes,
                        const std::string& inContent = "") {
            const std::string element = "<" + inElement + " title=\"" + inTitle + "\" " + inAttributes + ">" + inContent +
                                        "</" + inElement + ">";
            if (inTitle != inOmitted)
                return element;
            // The holder spans the whole of its own holder: the panel for a row, else the row.
            const bool row = inTitle.rfind("Macro Container ", 0) == 0;
            return inNested ? "<smartcomponent title=\"Holder\" x=\"0\" y=\"0\" w=\"" + std::string(row ? "210" : "200") +
                                  "\" h=\"" + (row ? "240" : "36") + "\">" + element + "</smartcomponent>"
                            : std::string();
        };
        std::string rows;
        for (int n = 1; n <= 4; ++n)
        {
            const std::string slot = std::to_string(n);
            std::string curve;
            for (int p = 1; p <= 3; ++p)
                for (const char* axis : {"X", "Y"})
                    curve += "<multiple_params param=\"Macro1_Curve" + slot + "_" + axis + std::to_string(p) +
                             "\" title=\"" + (std::string(axis) == "X" ? "x" : "y") + std::to_string(p - 1) + "\"/>";
            curve += "<multiple_params param=\"Macro1_Curve" + slot + "_Points\" title=\"EnvelopLastActivePointIndex\"/>";
            rows += part("Macro Container " + slot, "button",
                         "toggle=\"1\" x=\"0\" y=\"" + std::to_string(40 * n) + "\" w=\"200\" h=\"36\" text=\"\"",
                         part("Macro Min " + slot + " Knob", "softknob",
                              "param=\"Macro1_Min" + slot + "\" x=\"4\" y=\"2\" w=\"32\" h=\"32\"") +
                             part("Macro Max " + slot + " Knob", "softknob",
                                  "param=\"Macro1_Max" + slot + "\" x=\"40\" y=\"2\" w=\"32\" h=\"32\"") +
                             part("Macro Envelope " + slot + " Editor", "multisegment",
                                  "x=\"80\" y=\"2\" w=\"60\" h=\"28\" max-points=\"3\" segment-color=\"FF6FB7FF\" hl-color=\"FFA9D4FF\"", curve) +
                             part("Macro Envelope " + slot + " Macro View", "softbar",
                                  "param=\"Macro1\" horizontal=\"1\" x=\"80\" y=\"30\" w=\"60\" h=\"4\""));
        }
        return "<rootnode><components x=\"0\" y=\"0\" w=\"320\" h=\"240\" bg-color=\"FF1B1E24\">"
               "<softbar title=\"Toolbar_Macros 1 Slider\" param=\"Macro1\" horizontal=\"1\" x=\"220\" y=\"20\" w=\"90\" "
               "h=\"10\" bg-color=\"FF1E222A\" fg-color=\"FF6FB7FF\"/>"
               "<softknob title=\"Info Macro 1 Knob\" param=\"Macro1\" x=\"240\" y=\"50\" w=\"40\" h=\"40\" "
               "bg-color=\"FF6E7788\" fg-color=\"FF6FB7FF\"/>"
               "<macro-content-panel title=\"Macros\" x=\"0\" y=\"0\" w=\"210\" h=\"240\">" +
               part("macroPanel", "smartcomponent", "x=\"0\" y=\"0\" w=\"210\" h=\"40\"",
                    part("Macro 1 Knob", "softknob", "param=\"Macro1\" x=\"0\" y=\"0\" w=\"36\" h=\"36\"") +
                        part("Panel Macro Add Destination", "buttoncontrolled",
                             "param=\"MapAssignModeOn\" x=\"120\" y=\"4\" w=\"72\" h=\"24\" text=\"Assign\"")) +
               rows + "</macro-content-panel></components></rootnode>";
    }

    const std::filesystem::path mFolder =
        std::filesystem::temp_directory_path() /
        ("lumo-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

} // namespace

// A macro's toolbar slider and information knob are enabled only while the macro drives
// something; when the manager resets the slot's mappings, the rows' knobs bind to the macro's
// parameters again.
TEST_F(MacroToolbar, TheToolbarIsEnabledWhileTheMacroDrivesSomethingAndTheRowsRebind)
{
    juce::Component* slider = Find("Toolbar_Macros 1 Slider");
    juce::Component* info = Find("Info Macro 1 Knob");
    ASSERT_TRUE(slider != nullptr && info != nullptr);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(info->isEnabled());
    const juce::Rectangle<int> area = slider->getScreenBounds().getUnion(info->getScreenBounds()).expanded(4);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "macro-toolbar-off",
                                              {16, 0.01}));

    const uint32_t macro = Id("Macro1");
    Manager().SetMappedParameterModel(macro, int32_t(Id("Osc1_DCWBase")), 0);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(info->isEnabled());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "product", "macro-toolbar-on",
                                              {16, 0.01}));
    Manager().SetMappedParameterModel(macro, -1, 0);
    EXPECT_FALSE(slider->isEnabled());

    // A row's knob bound elsewhere binds to its slot's minimum again.
    auto* minimum = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Macro Min 2 Knob"));
    ASSERT_NE(minimum, nullptr);
    minimum->ReplaceParameterController(0, Id("Macro1_Max2"), true);
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Macros"));
    ASSERT_NE(panel, nullptr);
    panel->RebindSlot(1);   // not the slot being edited: nothing
    EXPECT_EQ(minimum->GetParamIdFromIdx(0), Id("Macro1_Max2"));
    panel->RebindSlot(0);
    EXPECT_EQ(minimum->GetParamIdFromIdx(0), Id("Macro1_Min2"));
}

// The panel finds its parts where they belong, each of its kind; a document without one does not
// build, with the name of the member that stays empty.
TEST_F(MacroToolbar, ADocumentWithoutOneOfThePanelsPartsDoesNotBuild)
{
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Macros"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsInitialized());
    EXPECT_EQ(panel->GetRowCount(), 4u);
    struct Case
    {
        std::string mOmitted;
        bool mNested;
        std::string mMember;
    };
    const std::vector<Case> cases = {
        {"Macro Container 1", false, "mButton"},
        // The row and its range knobs are looked for among the direct children only.
        {"Macro Container 3", true, "mButton"},
        {"Macro Min 2 Knob", false, "mMinSlider"},
        {"Macro Min 1 Knob", true, "mMinSlider"},
        {"Macro Max 4 Knob", false, "mMaxSlider"},
        {"Macro Envelope 3 Macro View", false, "mMacroViewSlider"},
        {"Macro Envelope 1 Editor", false, "mMacroEnv"},
        {"macroPanel", false, "parent"},
        {"Panel Macro Add Destination", false, "mAddDestination"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mOmitted + (test.mNested ? " one level deeper" : " left out"));
        std::ofstream(mFolder / "part_gui.xml") << Document(test.mOmitted, test.mNested);
        Corvane::VodizivUdo::VuvorViewComp root;
        Corvane::Lumo::LumoUIBuilder builder{*mProduct.mController, &root, 0};
        EXPECT_FALSE(builder.BuildUI((mFolder / "part_gui.xml").string(), ""));
        // The message, then where it was thrown.
        EXPECT_NE(builder.GetLastError().find(" : Error in MacroContentPanel " + test.mMember + "("), std::string::npos)
            << builder.GetLastError();
    }
    // A part nested deeper than the row is still found for the curve and the macro's place.
    std::ofstream(mFolder / "part_gui.xml") << Document("Macro Envelope 2 Editor", true);
    Corvane::VodizivUdo::VuvorViewComp root;
    Corvane::Lumo::LumoUIBuilder builder{*mProduct.mController, &root, 0};
    EXPECT_TRUE(builder.BuildUI((mFolder / "part_gui.xml").string(), "")) << builder.GetLastError();
}

// The rows are the same for every macro: a tab clicked, the same components show and edit the
// slots of the macro chosen; rows past the first free slot hide. A tutorial's step reaches a row
// by its name whichever macro is shown.
TEST_F(PanelMacros, AnotherMacroChosenBindsTheSameRowsToItsSlots)
{
    namespace Lib = Corvane::JuceCorvaneLib;
    const uint32_t third = Id("Macro3");
    const uint32_t second = Id("Macro2");
    const std::vector<std::string> targets = {"Osc1_DCWBase", "Osc1_AMPEGLevel", "Osc2_DCWBase"};
    for (size_t n = 0; n < targets.size(); ++n)
        Manager().SetMappedParameterModel(third, int32_t(Id(targets[n])), int32_t(n));
    Manager().SetMappedParameterModel(second, int32_t(Id("Osc2_AMPEGLevel")), 0);
    const std::vector<std::string> rows = {"Macro Container 1", "Macro Container 2", "Macro Container 3",
                                           "Macro Container 4"};
    juce::Component* row = Find("Macro Container 1");
    auto* minimum = dynamic_cast<Lib::ISlider*>(Find("Macro Min 1 Knob"));
    auto* curve = dynamic_cast<Lib::DeclarativeUI::IViewControlled*>(Find("Macro Envelope 1 Editor"));
    auto* view = dynamic_cast<Lib::ISlider*>(Find("Macro Envelope 1 Macro View"));
    auto* selector = dynamic_cast<ParamSelector*>(Find("Macro Destination 1"));
    ASSERT_TRUE(row != nullptr && minimum != nullptr && curve != nullptr && view != nullptr && selector != nullptr);
    // What row 1's controls are bound to, as the names of those parameters.
    auto boundTo = [&](const std::string& inMacro) {
        return minimum->GetParamIdFromIdx(0) == Id(inMacro + "_Min1") &&
               dynamic_cast<Lib::ISlider*>(Find("Macro Max 1 Knob"))->GetParamIdFromIdx(0) == Id(inMacro + "_Max1") &&
               curve->GetParamIdFromIdx(0) == Id(inMacro + "_Curve1_X1") &&
               curve->GetParamIdFromIdx(6) == Id(inMacro + "_Curve1_Points") &&
               view->GetParamIdFromIdx(0) == Id(inMacro) && selector->GetSource() == Id(inMacro);
    };

    Click("Modulation Macros Tab");
    Click("Macro 3 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 2; }, 20s));
    EXPECT_EQ(Shown(rows, rows), rows);
    EXPECT_TRUE(boundTo("Macro3"));
    EXPECT_EQ(Text("Macro Destination 2"), "Line 1 Level");
    // The row's own text is its destination's name too.
    EXPECT_EQ(Text("Macro Container 2"), "Line 1 Level");
    // Row 1 selected by a press at its left end: the selection is Macro 3's, not the row's.
    auto* panel = dynamic_cast<Corvane::VodizivUdo::MacroContentPanel*>(Find("Modulation Macros"));
    ASSERT_NE(panel, nullptr);
    PointAt({row->getScreenX() + 4, row->getScreenBounds().getCentreY()});
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return panel->IsRowSelected(0); }, 20s));

    Click("Macro 2 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 1; }, 20s));
    EXPECT_EQ(Shown(rows, {"Macro Container 1", "Macro Container 2"}),
              (std::vector<std::string>{"Macro Container 1", "Macro Container 2"}));
    EXPECT_EQ(Find("Macro Container 1"), row);
    EXPECT_TRUE(boundTo("Macro2"));
    EXPECT_EQ(Text("Macro Destination 1"), "Line 2 Level");
    EXPECT_EQ(Text("Macro Destination 2"), ParamSelector::kNoTargetText);
    EXPECT_EQ(Text("Macro Container 2"), "");
    EXPECT_FALSE(panel->IsRowSelected(0));
    EXPECT_FALSE(dynamic_cast<Lib::Button*>(row)->GetToggleState());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Modulation")->getScreenBounds()), "product",
                                              "panel-macros-other-macro", {16, 0.01}));

    // Row 1's Min dragged: the edited macro's minimum moves, for the host too; Macro 3's stays.
    const double before = HostValue("Macro2_Min1");
    const double untouched = HostValue("Macro3_Min1");
    const juce::Point<int> knob = minimum->getScreenBounds().getCentre();
    Drag(knob, knob + juce::Point<int>(0, -30));
    ASSERT_TRUE(UiSession::RunUntil([&] { return HostValue("Macro2_Min1") > before + 0.05; }, 20s))
        << HostValue("Macro2_Min1");
    EXPECT_EQ(HostValue("Macro3_Min1"), untouched);

    // A macro without destinations shows its first row only, where the first is chosen.
    Click("Macro 4 Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedMacro() == 3; }, 20s));
    EXPECT_EQ(Shown(rows, {"Macro Container 1"}), (std::vector<std::string>{"Macro Container 1"}));
    EXPECT_TRUE(boundTo("Macro4"));

    // A tutorial's step that sends to "Macro Container 2" reaches the second row.
    auto& tutorial = dynamic_cast<Lib::TutorialAction&>(*mBuilder.GetAction("Tutorial"));
    Lib::Tutorials::Action step;
    step.signals.push_back({"Macro Container 2", "SetDisabledVoid", ""});
    ASSERT_TRUE(tutorial.ExecuteAction(&step));
    EXPECT_FALSE(Find("Macro Container 2")->isEnabled());
    EXPECT_TRUE(Find("Macro Container 1")->isEnabled());
    step.signals = {{"Macro Container 2", "SetEnabledVoid", ""}};
    ASSERT_TRUE(tutorial.ExecuteAction(&step));
    EXPECT_TRUE(Find("Macro Container 2")->isEnabled());
}

TEST_F(PanelMacros, ADestinationCutToItsSelectorNamesItsTargetWholeOnTheBar)
{
    Click("Modulation Macros Tab");
    auto* selector = dynamic_cast<ParamSelector*>(Find("Macro Destination 1"));
    ASSERT_NE(selector, nullptr);
    // The first destination of the menu's sections whose name is wider than the selector's text
    // (the matrix's routes, a long section of their own, left aside).
    const auto& text = selector->GetDrawable().GetTextDrawable();
    std::optional<ParamMappingMgr::MappingCandidate> longest;
    for (const ParamMappingMgr::MappingCandidate& candidate : Manager().ListMappingCandidates(Id("Macro1")))
        if (!longest && candidate.mGroup != "Modulation" &&
            text.GetFont().getStringWidthFloat(candidate.mLabel) > text.GetArea().getWidth())
            longest = candidate;
    ASSERT_TRUE(longest.has_value());
    ChooseInMenu("Macro Destination 1", longest->mGroup, longest->mLabel);
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector->GetText() == longest->mLabel; }, 20s)) << selector->GetText();

    // Resting on it: the bar names the target whole, then what the selector does.
    auto* bar = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*>(
        Find(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName));
    ASSERT_NE(bar, nullptr);
    const std::string expected = longest->mLabel + ": Choose the parameter this slot of the macro drives";
    bool shown = false;
    for (int move = 0; move < 10 && !shown; ++move)
    {
        PointAt(selector->getScreenBounds().getCentre() + juce::Point<int>(move % 2, 0));
        shown = UiSession::RunUntil([&] { return bar->GetText() == expected; }, 2s);
    }
    EXPECT_TRUE(shown) << bar->GetText();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(mRoot.getScreenBounds()), "product",
                                              "panel-macro-destination-whole-name", {16, 0.01}));
    // A free slot describes only what it does.
    ChooseInMenu("Macro Destination 1", "", ParamSelector::kNoTargetText);
    ASSERT_TRUE(UiSession::RunUntil([&] { return selector->GetText() == ParamSelector::kNoTargetText; }, 20s));
    EXPECT_EQ(selector->GetTooltipText(), "Choose the parameter this slot of the macro drives");
}
