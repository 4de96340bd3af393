// The custom combobox as the builder makes it, on the private X server with the X server's own
// pointer: a press opens its window beside it with the current item toggled on, a click on an item
// writes that item's value in one edit gesture and closes the window, "close-on-double-click" keeps
// it open on a single click, the close button and a window hidden from elsewhere end the choice,
// and the refusals of a missing or unplaceable window.
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using Strings = std::vector<std::string>;
using DeclarativeUI::SmartComponent;

namespace
{

// The window holds buttons for three items, while the parameter has four values. The items carry
// the window's title plus "_Item" and a number from 1, and the close button "_Close". The extra
// attributes are pasted inside the combobox tag, so they must be well-formed attribute text or
// empty.
std::string View(const std::string& inComboboxAttributes)
{
    return R"(<gui><components x="0" y="0" w="PW" h="PH">
      <window title="Picker" x="0" y="0" w="180" h="90" window-title="Wave" close-on-click="0">
        <button title="Picker_Item1" x="10" y="40" w="40" h="40" text="Sin" bg-color="FF404850"/>
        <button title="Picker_Item2" x="60" y="40" w="40" h="40" text="Saw" bg-color="FF404850"/>
        <button title="Picker_Item3" x="110" y="40" w="40" h="40" text="Sqr" bg-color="FF404850"/>
        <button title="Picker_Close" x="150" y="0" w="30" h="26" text="x" bg-color="FF404850"/>
      </window>
      <combobox-custom title="Wave" x="20" y="20" w="100" h="24" param="Wave" custom-comp="Picker"
        rf-alignment="BOLI" )" +
           inComboboxAttributes + R"(/>
    </components></gui>)";
}

// The fixture drives the combobox through real pointer events, which arrive only while the message
// loop runs. Each click is therefore followed by a wait on its result, and the parameter index and
// the journal are read after it.
class ComboboxCustomDisplay : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ComboboxCustomDisplay()
    {
        Corvane::Test::UseBuiltContent();
        // Four values against three item buttons leave the last value, "Noise", without a button.
        mParams[3] = {"Wave", {"Sine", "Saw", "Square", "Noise"}, 0};
    }
    ~ComboboxCustomDisplay() override { juce::Desktop::setMousePosition(mPointer); }

    // Gives null both when the build fails and when "Wave" is not a custom combobox, so callers
    // assert on the result before going on.
    ComboboxCustom* BuildAndShow(const std::string& inAttributes)
    {
        if (!Build(View(inAttributes)))
            return nullptr;
        mView->setTopLeftPosition(30, 30);
        mView->addToDesktop(0);
        mView->setVisible(true);
        // The window starts closed, so that the first press on the combobox is what opens it.
        Find("Picker")->Close();
        UiSession::RunFor(100ms);
        return dynamic_cast<ComboboxCustom*>(Find("Wave"));
    }
    // The result tells only whether the tool ran, not whether the click had its effect. With
    // inClicks 2 the presses come 60 ms apart, close enough to count as a double click. The target
    // must be showing, since its centre is taken in screen coordinates.
    bool Click(const std::string& inName, int inClicks = 1)
    {
        const juce::Point<int> centre = Find(inName)->getScreenBounds().getCentre();
        return Corvane::Test::XdoTool({"mousemove", "--sync", std::to_string(centre.x), std::to_string(centre.y),
                                       "click", "--repeat", std::to_string(inClicks), "--delay", "60", "1"});
    }
    // The name must belong to an existing button, as the cast is not checked.
    bool Toggled(const std::string& inName) { return dynamic_cast<ButtonBase*>(Find(inName))->GetToggleState(); }
    // Reading empties the journal, so each call returns only the edits made since the one before.
    Strings Journal() { return std::exchange(mBuilder->mJournal, {}); }
    int32_t Index() { return mBuilder->mParams[3].mIndex; }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ComboboxCustomDisplay, APressOpensTheWindowAndAnItemIsOneEditThatClosesIt)
{
    ComboboxCustom* combobox = BuildAndShow("");
    ASSERT_NE(combobox, nullptr) << mBuilder->GetLastError();
    SmartComponent* window = Find("Picker");
    ASSERT_EQ(combobox->GetItems().size(), 4u);
    // The list has one slot for each parameter value, and a value without a button keeps a null
    // slot, so code walking the items must allow for null.
    EXPECT_EQ(combobox->GetItems()[3], nullptr);

    ASSERT_TRUE(Click("Wave"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return window->isVisible(); }, 20s));
    EXPECT_TRUE(combobox->IsOpen());
    // Item titles count from 1 and values from 0: the initial index 0 toggles Picker_Item1.
    EXPECT_TRUE(Toggled("Picker_Item1"));
    EXPECT_FALSE(Toggled("Picker_Item3"));
    // Beside the combobox, inside the view.
    EXPECT_TRUE(mView->getLocalBounds().contains(window->getBounds()));
    // Discards anything logged so far, so that the next comparison covers the item click alone.
    Journal();

    ASSERT_TRUE(Click("Picker_Item3"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !window->isVisible(); }, 20s));
    EXPECT_EQ(Index(), 2);
    // Picker_Item3 stands for index 2, whose name "Square" the combobox then shows.
    EXPECT_EQ(Journal(), (Strings{"begin Wave", "Wave 2", "end Wave"}));
    EXPECT_FALSE(combobox->IsOpen());
    EXPECT_EQ(combobox->GetText(), "Square");

    // The window's own background does not close it ("close-on-click" 0); its close button does.
    ASSERT_TRUE(Click("Wave"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return window->isVisible(); }, 20s));
    // Reopening takes the toggle from the current value, now 2, and clears the earlier item.
    EXPECT_TRUE(Toggled("Picker_Item3"));
    EXPECT_FALSE(Toggled("Picker_Item1"));
    ASSERT_TRUE(Click("Picker_Close"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !window->isVisible(); }, 20s));
    // Leaving by the close button is no edit: not even an empty begin and end pair is logged.
    EXPECT_EQ(Journal(), Strings{});
}

TEST_F(ComboboxCustomDisplay, WithDoubleClicksASingleClickChoosesAndTheWindowStays)
{
    ComboboxCustom* combobox = BuildAndShow(R"(close-on-double-click="1")");
    ASSERT_NE(combobox, nullptr) << mBuilder->GetLastError();
    SmartComponent* window = Find("Picker");
    ASSERT_TRUE(Click("Wave"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return window->isVisible(); }, 20s));
    ASSERT_TRUE(Click("Picker_Item2"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Index() == 1; }, 20s));
    // The value has already changed here, so the extra time gives an unwanted close the chance to
    // happen before the window is checked.
    UiSession::RunFor(200ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Toggled("Picker_Item2"));
    ASSERT_TRUE(Click("Picker_Item1", 2));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !window->isVisible(); }, 20s));
    EXPECT_EQ(Index(), 0);

    // Hidden from elsewhere: the combobox no longer takes the item clicks.
    combobox->OpenCustomComp();
    // The combobox did not start this close itself, yet it must count as closed at once, before
    // the message loop runs again.
    window->Close();
    EXPECT_FALSE(combobox->IsOpen());
    // Shown directly rather than through the combobox, so the buttons can be clicked while no
    // choice is in progress.
    window->setVisible(true);
    ASSERT_TRUE(Click("Picker_Item3"));
    // Nothing is expected to happen, so there is no condition to wait for. A click still taken
    // would move the index from 0 to 2 within this time.
    UiSession::RunFor(300ms);
    EXPECT_EQ(Index(), 0);
}

TEST_F(ComboboxCustomDisplay, AMissingWindowIsRefused)
{
    // Two separate refusals: first a title that matches no component, then one that is found but
    // is a plain component, which cannot be placed beside the combobox.
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><smartcomponent title="A" x="0" y="0" w="9" h="9"/>
        <combobox-custom title="Wave" x="0" y="0" w="100" h="24" param="Wave" custom-comp="Nowhere"/>
        </components></gui>)"));
    EXPECT_EQ(Error(), "The custom component Nowhere has not been found.");
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><smartcomponent title="Plain" x="0" y="0" w="9" h="9"/>
        <combobox-custom title="Wave" x="0" y="0" w="100" h="24" param="Wave" custom-comp="Plain"/>
        </components></gui>)"));
    EXPECT_EQ(Error(), "The window associated to ComboboxCustom Wave needs to be a ReferencePositionHandler.");
}

} // namespace
