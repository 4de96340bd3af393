// The plain filter panel, element "simplefilledcomponent", filled and chosen in through its slots
// and telling what is pressed and chosen through its signals; a second panel mirrors the first's
// choice through the document's connection, a third chooses in it and it in the third.
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

const char* const kPanels = R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <simplefilledcomponent title="Styles" x="0" y="0" w="200" h="60" item-h="20" elem-by-row="3" item-bg-color="FF323845"
      item-active-color="FF2E6AB0" text-color="FFC3C9D4" text-fontsize="12"/>
    <simplefilledcomponent title="Mirror" x="0" y="100" w="200" h="60" item-h="20" elem-by-row="3"/>
    <simplefilledcomponent title="Twin" x="0" y="200" w="200" h="60" item-h="20" elem-by-row="3"/>
  </components>
  <actions>
    <connect src="Styles" signal="SelectedNames" dest="Mirror" slot="FillWithNames"/>
    <connect src="Styles" signal="SelectedNames" dest="Twin" slot="SelectedNames"/>
    <connect src="Twin" signal="SelectedNames" dest="Styles" slot="SelectedNames"/>
  </actions>
</rootnode>)";

class SimpleFilledPanel : public BuilderTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Build(kPanels)) << Error();
        mStyles = dynamic_cast<SmartFilledComponent*>(Find("Styles"));
        mMirror = dynamic_cast<SmartFilledComponent*>(Find("Mirror"));
        mTwin = dynamic_cast<SmartFilledComponent*>(Find("Twin"));
        ASSERT_TRUE(mStyles != nullptr && mMirror != nullptr && mTwin != nullptr);
        const auto signal = [&](SmartFilledComponent& inPanel, const char* inName) { return inPanel.FindSignal(inName)->value; };
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(signal(*mStyles, "AddOrRemoveNames"))
                                      ->connect([this](const std::string& inName, int inOn) {
                                          mHeard.push_back(inName + (inOn != 0 ? " on" : " off"));
                                      }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(signal(*mStyles, "ElementClickedString"))
                                      ->connect([this](const std::string& inName) { mHeard.push_back("clicked " + inName); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(signal(*mStyles, "ElementClicked"))
                                      ->connect([this] { mHeard.push_back("clicked"); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(signal(*mStyles, "SelectedNames"))
                                      ->connect([this](const std::string& inNames) { mHeard.push_back("selected " + inNames); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(signal(*mMirror, "IsEmpty"))
                                      ->connect([this](int inEmpty) { mMirrorEmpty.push_back(inEmpty); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(signal(*mStyles, "ComponentChanged"))
                                      ->connect([this](const std::string& inNames) { mShownChosen.push_back(inNames); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(signal(*mStyles, "Reorganized"))
                                      ->connect([this] { ++mLayouts; }));
    }
    bool Slot(const char* inName, const std::string& inText)
    {
        return CallSlot<void(const std::string&)>(*mStyles, inName, inText);
    }

    SmartFilledComponent* mStyles = nullptr;
    SmartFilledComponent* mMirror = nullptr;
    SmartFilledComponent* mTwin = nullptr;
    Strings mHeard;
    std::vector<int> mMirrorEmpty;
    Strings mShownChosen;
    int mLayouts = 0;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// The slots fill and choose without telling "SelectedNames" (so that two panels may follow each
// other's choice); the presses tell it.
TEST_F(SimpleFilledPanel, FilledAndChosenByItsSlotsItTellsWhatIsPressedAndChosen)
{
    // Filled: every name chosen; the mirror hears nothing of it.
    ASSERT_TRUE(Slot("FillWithNames", "Warm,Dark,Airy"));
    EXPECT_EQ(mStyles->GetShownItems(), (Strings{"Warm", "Dark", "Airy"}));
    EXPECT_EQ(mStyles->GetSelectedItems(), (Strings{"Warm", "Dark", "Airy"}));
    EXPECT_TRUE(mMirror->GetShownItems().empty());
    ASSERT_FALSE(mShownChosen.empty());
    EXPECT_EQ(mShownChosen.back(), "Airy,Dark,Warm");

    ASSERT_TRUE(Slot("SelectedNames", "Dark,Unknown"));
    EXPECT_EQ(mStyles->GetSelectedItems(), Strings{"Dark"});
    EXPECT_TRUE(mMirror->GetShownItems().empty());

    // A press turns an item on or off and is told so.
    const auto press = [&](const std::string& inName) {
        const Strings& shown = mStyles->GetShownItems();
        const int index = int(std::find(shown.begin(), shown.end(), inName) - shown.begin());
        MouseClick(*mView, mView->getLocalPoint(mStyles, mStyles->GetItemBounds(index).getCentre()).toFloat());
    };
    press("Warm");
    EXPECT_EQ(mMirror->GetShownItems(), (Strings{"Dark", "Warm"}));
    press("Dark");
    EXPECT_EQ(mHeard, (Strings{"Warm on", "selected Dark,Warm", "clicked", "clicked Warm", "Dark off", "selected Warm",
                               "clicked", "clicked Dark"}));
    EXPECT_EQ(mStyles->GetSelectedItems(), Strings{"Warm"});
    EXPECT_EQ(mMirror->GetShownItems(), Strings{"Warm"});
    EXPECT_EQ(mMirrorEmpty, (std::vector<int>{0, 0}));

    // Cleared: nothing chosen, and not told either.
    ASSERT_TRUE(CallSlot<void()>(*mStyles, "ClearSelection"));
    EXPECT_TRUE(mStyles->GetSelectedItems().empty());
    EXPECT_EQ(mStyles->GetShownItems().size(), 3u);
    EXPECT_EQ(mMirror->GetShownItems(), Strings{"Warm"});
    // Filled with no name the mirror tells it is empty.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mMirror, "FillWithNames", std::string()));
    EXPECT_EQ(mMirrorEmpty.back(), 1);
}

// Two panels that choose in each other through their "SelectedNames" follow each other's presses
// once each (a slot that told the choice again would bounce it between them without end).
TEST_F(SimpleFilledPanel, TwoPanelsFollowEachOthersChoice)
{
    ASSERT_TRUE(Slot("FillWithNames", "Warm,Dark,Airy"));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mTwin, "FillWithNames", std::string("Warm,Dark,Airy")));
    ASSERT_TRUE(Slot("SelectedNames", ""));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mTwin, "SelectedNames", std::string()));
    const Strings& shown = mStyles->GetShownItems();
    const auto press = [&](SmartFilledComponent& inPanel, const std::string& inName) {
        const int index = int(std::find(shown.begin(), shown.end(), inName) - shown.begin());
        MouseClick(*mView, mView->getLocalPoint(&inPanel, inPanel.GetItemBounds(index).getCentre()).toFloat());
    };
    press(*mStyles, "Dark");
    EXPECT_EQ(mTwin->GetSelectedItems(), Strings{"Dark"});
    press(*mTwin, "Airy");
    EXPECT_EQ(mStyles->GetSelectedItems(), (Strings{"Dark", "Airy"}));
    EXPECT_EQ(mTwin->GetSelectedItems(), (Strings{"Dark", "Airy"}));
}

// A name typed into " + " that the panel already has chooses that item (told as a choice) and adds
// no second one.
TEST_F(SimpleFilledPanel, ANameTypedThatThePanelHasChoosesIt)
{
    mStyles->SetItems({"Warm", "Dark", SmartFilledComponent::kAddItemLabel});
    mHeard.clear();
    ASSERT_TRUE(mStyles->ClickItem(2));
    juce::TextEditor* field = mStyles->GetNewItemEditor();
    ASSERT_NE(field, nullptr);
    field->insertTextAtCaret("Dark");
    field->onReturnKey();
    EXPECT_EQ(mStyles->GetShownItems(), (Strings{"Warm", "Dark", SmartFilledComponent::kAddItemLabel}));
    EXPECT_EQ(mStyles->GetSelectedItems(), Strings{"Dark"});
    EXPECT_EQ(mHeard, (Strings{"Dark on", "selected Dark"}));
}

// Its items are buttons over their places, named after the panel, on while chosen; a press on one
// is the panel's press of that item.
TEST_F(SimpleFilledPanel, ItsItemsAreButtonsThatShowTheChoiceAndTakeThePress)
{
    ASSERT_TRUE(Slot("FillWithNames", "Warm,Dark,Airy"));
    ASSERT_TRUE(Slot("SelectedNames", "Dark"));
    const Strings& shown = mStyles->GetShownItems();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t index = 0; index < shown.size(); ++index)
    {
        SCOPED_TRACE(shown[index]);
        auto* button = dynamic_cast<EditableButton*>(mStyles->GetItemComponent(index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName().toStdString(), "Styles filters button " + std::to_string(index));
        EXPECT_FALSE(button->IsEditable());
        EXPECT_EQ(button->GetText(), shown[index]);
        EXPECT_EQ(button->GetToggleState(), shown[index] == "Dark");
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getBounds(), mStyles->GetItemBounds(int(index)));
    }

    // The press lands on Warm's button; both chosen buttons are on, Airy's off.
    const juce::Point<int> warm = mView->getLocalPoint(mStyles, mStyles->GetItemBounds(0).getCentre());
    MouseClick(*mView, warm.toFloat());
    EXPECT_EQ(mView->getComponentAt(warm), mStyles->GetItemComponent(0));
    EXPECT_EQ(mStyles->GetSelectedItems(), (Strings{"Warm", "Dark"}));
    EXPECT_EQ(mHeard, (Strings{"Warm on", "selected Dark,Warm", "clicked", "clicked Warm"}));
    EXPECT_TRUE(dynamic_cast<EditableButton*>(mStyles->GetItemComponent(0))->GetToggleState());
    EXPECT_FALSE(dynamic_cast<EditableButton*>(mStyles->GetItemComponent(2))->GetToggleState());
    // A second press turns it off again (the button does not keep its own state).
    MouseClick(*mView, warm.toFloat());
    EXPECT_EQ(mStyles->GetSelectedItems(), Strings{"Dark"});
    EXPECT_FALSE(dynamic_cast<EditableButton*>(mStyles->GetItemComponent(0))->GetToggleState());
}

// Laid out again it tells so; the keys' ring goes to its first item when asked.
TEST_F(SimpleFilledPanel, ItTellsOfItsLayoutAndTakesTheRingOnItsFirstItem)
{
    ASSERT_TRUE(Slot("FillWithNames", "Warm,Dark"));
    const int layouts = mLayouts;
    mStyles->setBounds(mStyles->getBounds().withWidth(180));
    EXPECT_GT(mLayouts, layouts);
    EXPECT_EQ(mStyles->GetFocusedItem(), -1);
    ASSERT_TRUE(CallSlot<void(int)>(*mStyles, "FocusFirstButton", 1));
    EXPECT_EQ(mStyles->GetFocusedItem(), 0);
}

} // namespace
} // namespace Corvane::Test
