// The filter panel's options, each on a panel of its own document over a filter controller that
// records what the panel asks of it, pressed with the X server's pointer: a preview panel that
// only shows descriptions, a press that may not close the filter panel, Command presses that do
// not add, a name chosen from the start, shortened names, the chosen, disabled and pointed-at
// items' colours, lines between the rows and pictures by state.
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

const char* const kOptionPanels = R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Preview" x="0" y="0" w="400" h="60" item-h="20" elem-by-row="4" preview-panel="1"/>
    <simplefilledcomponent title="Options" x="0" y="70" w="400" h="60" item-h="20" elem-by-row="4" close-on-click="0"
      multiple-selection-using-command="0" default-selected="Dark" nb-char-before-ellipsize="8"
      item-bg-color="FF323845" item-active-color="FF2E6AB0" hover-active-color="FF00C000"
      item-bg-disable-color="FF800000" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Plain" x="0" y="140" w="400" h="60" item-h="20" elem-by-row="4"
      bg-color="FF000000" item-bg-color="FF323845" item-active-color="FF2E6AB0"/>
    <simplefilledcomponent title="Lined" x="0" y="200" w="200" h="60" item-h="20" elem-by-row="2" padding="4"
      separator="1" separator-color="FFFF0000" bg-color="FF000000" item-bg-color="FF323845"/>
    <simplefilledcomponent title="Pictured" x="200" y="200" w="200" h="60" item-h="20" elem-by-row="2"
      item-bg-img-on="on.png" item-bg-img-off="off.png" item-bg-img-disable="off.png"/>
    <editablesmartfilledcomponent title="Editable" x="0" y="260" w="400" h="40" item-h="20" elem-by-row="4"/>
  </components>
</rootnode>)";

const Strings kNames{"Airy", "Bright", "Clean", "Dark", "Deep", "Dry", "Fat", "Harmonically Rich"};

// A filter controller that keeps what the panel asked of it.
class RecordingFilter : public SmartFilledController
{
public:
    struct Description
    {
        std::string name;
        bool first;
        bool last;
        bool operator==(const Description& inOther) const
        {
            return name == inOther.name && first == inOther.first && last == inOther.last;
        }
    };
    void ShowItemDescription(const FilterItemButton* inButton, bool inFirst, bool inLast, float) override
    {
        mDescriptions.push_back({inButton->text, inFirst, inLast});
    }
    void OnItemClicked(bool inCloseOnClick) override { mClicks.push_back(inCloseOnClick); }
    std::vector<Description> mDescriptions;
    std::vector<bool> mClicks;
};

class FilterPanelOptions : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void SetUp() override
    {
        WritePicture("on.png", juce::Colour(0xFFFF0000u));
        WritePicture("off.png", juce::Colour(0xFF0000FFu));
        ASSERT_TRUE(Build(kOptionPanels)) << Error();
        for (const char* name : {"Preview", "Options", "Plain", "Lined", "Pictured", "Editable"})
        {
            auto* panel = dynamic_cast<SmartFilledComponent*>(Find(name));
            ASSERT_NE(panel, nullptr) << name;
            mFilters[name].mItems = kNames;
            mFilters[name].mAvailable = {kNames.begin(), kNames.end()};
            panel->SetModel(&mFilters[name]);
            mFilters[name].AddView(panel);
            mPanels[name] = panel;
        }
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    }
    void TearDown() override
    {
        for (auto& [name, panel] : mPanels)
            panel->SetModel(nullptr);
    }
    // The set-up's panels let go of their filters, before a test builds a document of its own.
    void ForgetSetUpPanels()
    {
        for (auto& [name, panel] : mPanels)
        {
            panel->SetModel(nullptr);
            mFilters[name].RemoveView(panel);
        }
        mPanels.clear();
    }
    juce::Rectangle<int> ItemBounds(const std::string& inPanel, const std::string& inName)
    {
        const Strings& shown = mPanels[inPanel]->GetShownItems();
        return mPanels[inPanel]->GetItemBounds(int(std::find(shown.begin(), shown.end(), inName) - shown.begin()));
    }
    // The X pointer over the item, then a click with the modifier key held (none: a plain click).
    bool Press(const std::string& inPanel, const std::string& inName, const char* inModifier = nullptr)
    {
        const juce::Point<int> at = mPanels[inPanel]->localPointToGlobal(ItemBounds(inPanel, inName).getCentre());
        if (!XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}))
            return false;
        if (inModifier != nullptr && !XdoTool({"keydown", inModifier}))
            return false;
        const bool clicked = XdoTool({"click", "1"});
        if (inModifier != nullptr && !XdoTool({"keyup", inModifier}))
            return false;
        return clicked;
    }
    // The colour in the middle of the item's left part (beside its name's start).
    juce::Colour FillOf(const std::string& inPanel, const std::string& inName)
    {
        const juce::Rectangle<int> item = ItemBounds(inPanel, inName);
        return RenderComponent(*mPanels[inPanel]).getPixelAt(item.getRight() - 3, item.getCentreY());
    }
    std::map<std::string, RecordingFilter> mFilters;
    std::map<std::string, SmartFilledComponent*> mPanels;
};

// A preview panel's press shows the item's description (where it stands in its row) and chooses
// nothing; without a filter controller it does nothing at all.
TEST_F(FilterPanelOptions, APreviewPanelsPressShowsTheDescriptionAndChoosesNothing)
{
    RecordingFilter& filter = mFilters["Preview"];
    int clicked = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mPanels["Preview"]->FindSignal("ElementClicked")->value)->connect([&] {
            ++clicked;
        }));
    struct Case
    {
        const char* name;
        RecordingFilter::Description description;
    };
    for (const Case& c : std::vector<Case>{{"Dark", {"Dark", false, true}}, {"Deep", {"Deep", true, false}}, {"Bright", {"Bright", false, false}}})
    {
        SCOPED_TRACE(c.name);
        const size_t told = filter.mDescriptions.size();
        ASSERT_TRUE(Press("Preview", c.name));
        ASSERT_TRUE(UiSession::RunUntil([&] { return filter.mDescriptions.size() > told; }, std::chrono::seconds(20)));
        EXPECT_EQ(filter.mDescriptions.back(), c.description);
    }
    EXPECT_TRUE(filter.mSelection.empty());
    EXPECT_TRUE(filter.mClicks.empty());
    EXPECT_EQ(clicked, 0);
    // Without a filter controller the press is ignored.
    mPanels["Preview"]->SetModel(nullptr);
    EXPECT_FALSE(mPanels["Preview"]->ClickItem(0));
}

// On a preview panel too, a press on the last element tells "LastAdditionalElementClicked" alone
// (no description of it).
TEST_F(FilterPanelOptions, APreviewPanelsLastElementIsToldWhenPressed)
{
    ForgetSetUpPanels();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <simplefilledcomponent title="Preview" x="0" y="0" w="400" h="60" item-h="20" elem-by-row="4" preview-panel="1"
          last-element="1" last-element-name="More"/>
      </components></rootnode>)")) << Error();
    auto& panel = dynamic_cast<SmartFilledComponent&>(*Find("Preview"));
    RecordingFilter& filter = mFilters["Preview"];
    filter.mItems = {"Airy", "Dark"};
    filter.mAvailable = {"Airy", "Dark"};
    panel.SetModel(&filter);
    filter.AddView(&panel);
    mPanels["Preview"] = &panel;
    ASSERT_EQ(panel.GetShownItems(), (Strings{"Airy", "Dark", "More"}));
    int last = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(panel.FindSignal("LastAdditionalElementClicked")->value)->connect([&] { ++last; }));
    EXPECT_TRUE(panel.ClickItem(2));
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(filter.mDescriptions.empty());
    EXPECT_TRUE(panel.ClickItem(0));
    EXPECT_EQ(last, 1);
    ASSERT_EQ(filter.mDescriptions.size(), 1u);
    EXPECT_EQ(filter.mDescriptions[0].name, "Airy");
}

// "close-on-click" 0 tells the controller the press may not close the filter panel;
// "multiple-selection-using-command" 0 makes a Command press choose the item alone, as it always
// does on an editable panel; a plain panel adds with Command and may close.
TEST_F(FilterPanelOptions, APressTellsWhetherItMayCloseAndCommandAddsOnlyWhereAllowed)
{
    struct Case
    {
        const char* panel;
        bool adds, mayClose;
    };
    for (const Case& c : {Case{"Options", false, false}, Case{"Plain", true, true}, Case{"Editable", false, true}})
    {
        SCOPED_TRACE(c.panel);
        RecordingFilter& filter = mFilters[c.panel];
        filter.mSelection.clear();
        ASSERT_TRUE(Press(c.panel, "Airy"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return filter.mSelection.count("Airy") != 0; }, std::chrono::seconds(20)));
        ASSERT_TRUE(Press(c.panel, "Clean", "ctrl"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return filter.mSelection.count("Clean") != 0; }, std::chrono::seconds(20)));
        const std::set<std::string> chosen = c.adds ? std::set<std::string>{"Airy", "Clean"} : std::set<std::string>{"Clean"};
        EXPECT_EQ(filter.mSelection, chosen);
        EXPECT_EQ(filter.mClicks, std::vector<bool>(2, c.mayClose));
    }
}

// A press on a panel with a filter controller tells the name it turned on (1) or off (0), then
// the names chosen.
TEST_F(FilterPanelOptions, APressTellsTheNameItTurnedOnOrOff)
{
    std::vector<std::pair<std::string, int>> toggled;
    Strings selected;
    SmartFilledComponent& panel = *mPanels["Plain"];
    const boost::signals2::scoped_connection toggles(
        boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(panel.FindSignal("AddOrRemoveNames")->value)
            ->connect([&](const std::string& inName, int inOn) { toggled.emplace_back(inName, inOn); }));
    const boost::signals2::scoped_connection names(
        boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(panel.FindSignal("SelectedNames")->value)
            ->connect([&](const std::string& inNames) { selected.push_back(inNames); }));
    for (const char* name : {"Airy", "Clean", "Clean"})
    {
        const size_t told = toggled.size();
        ASSERT_TRUE(Press("Plain", name));
        ASSERT_TRUE(UiSession::RunUntil([&] { return toggled.size() > told; }, std::chrono::seconds(20))) << name;
    }
    EXPECT_EQ(toggled, (std::vector<std::pair<std::string, int>>{{"Airy", 1}, {"Clean", 1}, {"Clean", 0}}));
    EXPECT_EQ(selected, (Strings{"Airy", "Clean", ""}));
}

// The name chosen from the start is the controller's choice once the view is built, and told
// (without a controller the panel's own choice is told); each panel then tells whether it holds
// no item.
TEST_F(FilterPanelOptions, TheDefaultNameIsChosenOnceTheViewIsBuilt)
{
    Strings told;
    std::map<std::string, std::vector<int>> empty;
    std::vector<boost::signals2::scoped_connection> connections;
    for (const char* name : {"Options", "Plain"})
    {
        connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(
                                     mPanels[name]->FindSignal("SelectedNames")->value)
                                     ->connect([&](const std::string& inNames) { told.push_back(inNames); }));
        connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(mPanels[name]->FindSignal("IsEmpty")->value)
                                     ->connect([&, name](int inEmpty) { empty[name].push_back(inEmpty); }));
    }
    mPanels["Plain"]->FillItems({}, false, true);
    empty.clear();
    mPanels["Options"]->InitAfterAllGUILoaded(mBuilder->GetShared());
    mPanels["Plain"]->InitAfterAllGUILoaded(mBuilder->GetShared());
    EXPECT_EQ(mFilters["Options"].mSelection, std::set<std::string>{"Dark"});
    EXPECT_EQ(told, Strings{"Dark"});
    EXPECT_TRUE(mFilters["Plain"].mSelection.empty());
    EXPECT_EQ(empty["Plain"], std::vector<int>{1});
    ASSERT_FALSE(empty["Options"].empty());
    EXPECT_EQ(empty["Options"].back(), 0);

    mPanels["Options"]->SetModel(nullptr);
    mFilters["Options"].RemoveView(mPanels["Options"]);
    told.clear();
    mPanels["Options"]->InitAfterAllGUILoaded(mBuilder->GetShared());
    EXPECT_EQ(told, Strings{""});
}

// A long name is shortened on its item (its whole name kept), and the chosen item under the
// pointer and the disabled items take their own backgrounds.
TEST_F(FilterPanelOptions, ItemsShortenLongNamesAndShowTheirHoverAndDisabledBackgrounds)
{
    const Strings& shown = mPanels["Options"]->GetShownItems();
    const size_t rich = size_t(std::find(shown.begin(), shown.end(), "Harmonically Rich") - shown.begin());
    auto* button = dynamic_cast<EditableButton*>(mPanels["Options"]->GetItemComponent(rich));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), "Harmonically Rich");
    EXPECT_NE(button->GetDisplayedText(), "Harmonically Rich");
    EXPECT_EQ(dynamic_cast<EditableButton*>(mPanels["Options"]->GetItemComponent(0))->GetDisplayedText(), "Airy");

    // Airy chosen; the pointer over it shows the chosen hover colour, off it the chosen colour.
    ASSERT_TRUE(Press("Options", "Airy"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return FillOf("Options", "Airy") == juce::Colour(0xFF00C000u); }, std::chrono::seconds(20)))
        << FillOf("Options", "Airy").toDisplayString(true);
    const juce::Point<int> away = mPanels["Options"]->localPointToGlobal(ItemBounds("Options", "Bright").getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(away.x), std::to_string(away.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return FillOf("Options", "Airy") == juce::Colour(0xFF2E6AB0u); }, std::chrono::seconds(20)))
        << FillOf("Options", "Airy").toDisplayString(true);

    // Disabled: the disabled background where it is given, the items' own look where not.
    mPanels["Options"]->setEnabled(false);
    mPanels["Plain"]->setEnabled(false);
    EXPECT_EQ(FillOf("Options", "Dark"), juce::Colour(0xFF800000u));
    EXPECT_EQ(FillOf("Plain", "Dark"), juce::Colour(0xFF323845u));
}

// The item the filter controller points at (the keys' highlight) is drawn in white at 0x66 where
// the panel gives no hover colour; the highlight gone, in its own colour again.
TEST_F(FilterPanelOptions, ThePointedAtItemIsLitWithoutAHoverColour)
{
    mFilters["Plain"].SetFocusedIndex(1, 0.0f);
    const juce::Colour lit = FillOf("Plain", "Bright");
    EXPECT_NEAR(lit.getRed(), 102, 3) << lit.toDisplayString(true);
    EXPECT_NEAR(lit.getBlue(), 102, 3) << lit.toDisplayString(true);
    EXPECT_EQ(FillOf("Plain", "Airy"), juce::Colour(0xFF323845u));
    mFilters["Plain"].SetFocusedIndex(-1, 0.0f);
    EXPECT_EQ(FillOf("Plain", "Bright"), juce::Colour(0xFF323845u));
}

// An item that matches nothing under the other filters is faded and disabled: a press on it, with
// or without Command, chooses nothing and tells the controller nothing; chosen all the same (by
// the controller), it is enabled and its press takes it away.
TEST_F(FilterPanelOptions, AFadedItemTakesNoPress)
{
    RecordingFilter& filter = mFilters["Plain"];
    SmartFilledComponent& plain = *mPanels["Plain"];
    filter.mAvailable.erase("Dark");
    plain.RefreshAllItems();
    const Strings& shown = plain.GetShownItems();
    const auto button = [&](const std::string& inName) {
        return plain.GetItemComponent(size_t(std::find(shown.begin(), shown.end(), inName) - shown.begin()));
    };
    EXPECT_FALSE(button("Dark")->isEnabled());
    EXPECT_TRUE(button("Deep")->isEnabled());
    for (const char* modifier : {static_cast<const char*>(nullptr), "ctrl"})
    {
        SCOPED_TRACE(modifier != nullptr ? modifier : "plain");
        ASSERT_TRUE(Press("Plain", "Dark", modifier));
        // A press on a matching item after it shows the first was taken by then.
        ASSERT_TRUE(Press("Plain", "Deep"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return filter.mSelection.count("Deep") != 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(filter.mSelection, std::set<std::string>{"Deep"});
        EXPECT_EQ(filter.mClicks.size(), 1u);
        filter.mSelection.clear();
        filter.mClicks.clear();
        plain.RefreshAllItems();
    }
    EXPECT_FALSE(plain.ClickItem(int(std::find(shown.begin(), shown.end(), "Dark") - shown.begin())));

    filter.SetSelection({"Dark"}, false);
    EXPECT_TRUE(button("Dark")->isEnabled());
    ASSERT_TRUE(Press("Plain", "Dark"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return filter.mSelection.empty(); }, std::chrono::seconds(20)));
}

// The item the filter controller points at (a hardware controller's knob stepping through the
// items) is scrolled into the view of the panel's scroll box.
TEST_F(FilterPanelOptions, ThePointedAtItemIsScrolledIntoView)
{
    ForgetSetUpPanels();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <zoomablecomponent title="Scroll" x="0" y="0" w="200" h="60" attached_comp="Long" zooming="0" use-keyboard="0" show-scrollbar="vertical">
          <simplefilledcomponent title="Long" x="0" y="0" w="200" h="60" item-h="20" elem-by-row="1"/>
        </zoomablecomponent>
      </components></rootnode>)")) << Error();
    auto& panel = dynamic_cast<SmartFilledComponent&>(*Find("Long"));
    RecordingFilter& filter = mFilters["Long"];
    filter.mItems = kNames;
    filter.mAvailable = {kNames.begin(), kNames.end()};
    panel.SetModel(&filter);
    filter.AddView(&panel);
    mPanels["Long"] = &panel;
    ASSERT_EQ(panel.GetShownItems().size(), kNames.size());
    auto* viewport = panel.findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE(viewport, nullptr);
    ASSERT_GT(panel.getHeight(), viewport->getViewHeight());
    ASSERT_EQ(viewport->getViewedComponent(), &panel);
    for (const int index : {7, 0, 5, 2})
    {
        SCOPED_TRACE(index);
        filter.SetFocusedIndex(index, 0.0f);
        const juce::Rectangle<int> item = panel.GetItemBounds(index);
        const juce::Rectangle<int> view = viewport->getViewArea();
        EXPECT_TRUE(view.getY() <= item.getY() && item.getBottom() <= view.getBottom()) << view.toString() << " " << item.toString();
    }
}

// A double click on an item is the panel's double click to whoever listens to the panel.
TEST_F(FilterPanelOptions, ADoubleClickOnAnItemIsThePanels)
{
    struct Listener : DeclarativeUI::ISmartComponentListener
    {
        Listener() : ISmartComponentListener("Double Clicks") {}
        void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
        {
            heard.push_back(inComponent);
            where = inEvent.getPosition();
        }
        std::vector<DeclarativeUI::SmartComponent*> heard;
        juce::Point<int> where;
    } listener;
    SmartFilledComponent& plain = *mPanels["Plain"];
    plain.AddListener(&listener);
    const juce::Rectangle<int> item = ItemBounds("Plain", "Dark");
    const juce::Point<int> at = plain.localPointToGlobal(item.getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !listener.heard.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(listener.heard, std::vector<DeclarativeUI::SmartComponent*>{&plain});
    // Where the panel was clicked, in its own coordinates.
    EXPECT_LE(listener.where.getDistanceFrom(item.getCentre()), 2);
    plain.RemoveListener(&listener);
}

// With "separator" a line in "separator-color" lies above every row after the first, in the gap.
TEST_F(FilterPanelOptions, SeparatorsLieBetweenTheRows)
{
    SmartFilledComponent& lined = *mPanels["Lined"];
    ASSERT_EQ(lined.GetShownItems().size(), 8u);   // four rows of two
    const juce::Image image = RenderComponent(lined);
    std::vector<int> redRows;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const juce::Colour pixel = image.getPixelAt(lined.getWidth() / 2, y);
        if (pixel.getRed() > 200 && pixel.getGreen() < 40)
            redRows.push_back(y);
    }
    // Rows start at 0, 24, 48 and 72: two pixels just above the last three.
    EXPECT_EQ(redRows, (std::vector<int>{22, 23, 46, 47, 70, 71}));
}

// Items drawn as their pictures lie "element-bounds" down in their cells: the lines lie above the
// cells all the same.
TEST_F(FilterPanelOptions, SeparatorsOfItemsDrawnAsPicturesLieAboveTheirCells)
{
    ForgetSetUpPanels();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <simplefilledcomponent title="Pictures" x="0" y="0" w="200" h="60" item-h="40" elem-by-row="2" padding="4"
          element-resize="1" element-bounds="10,6,20,20" separator="1" separator-color="FFFF0000" bg-color="FF000000"/>
      </components></rootnode>)")) << Error();
    auto& panel = dynamic_cast<SmartFilledComponent&>(*Find("Pictures"));
    panel.SetItems({"Airy", "Bright", "Clean"});
    // The second row's cells start at 44, its items at 50.
    ASSERT_EQ(panel.GetItemBounds(2).getY(), 50);
    const juce::Image image = RenderComponent(panel);
    std::vector<int> redRows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (const juce::Colour pixel = image.getPixelAt(150, y); pixel.getRed() > 200 && pixel.getGreen() < 40)
            redRows.push_back(y);
    EXPECT_EQ(redRows, (std::vector<int>{42, 43}));
}

// The items show the picture of their state; a picture that cannot be found refuses the element.
TEST_F(FilterPanelOptions, ItemsShowThePictureOfTheirState)
{
    mFilters["Pictured"].SetSelection({"Airy"}, false);
    EXPECT_EQ(FillOf("Pictured", "Airy"), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(FillOf("Pictured", "Bright"), juce::Colour(0xFF0000FFu));

    // (The panels leave their filter controllers before the view goes.)
    ForgetSetUpPanels();
    EXPECT_FALSE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <simplefilledcomponent title="Lost" x="0" y="0" w="200" h="60" item-h="20" item-bg-img-on="missing.png"/>
      </components></rootnode>)"));
    EXPECT_NE(Error().find("missing.png"), std::string::npos) << Error();
}

} // namespace
} // namespace Corvane::Test
