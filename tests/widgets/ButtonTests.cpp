// Buttons: the stepping of circular and increment buttons as tables, the classic button's state
// machine (signals, momentary and latching clicks, click filters, slots, attribute errors), the
// parameter-bound and composable buttons over a fake parameter, and pictures of each kind in
// its states.
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithIcon.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithParamIncrement.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithToggleSwitch.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// One parameter of count values (0: continuous); records writes and gestures.
struct FakeParam : IParameterController
{
    // The journal and the value are references to the generator's members, so a test can change
    // the value behind the button's back and the generator must outlive the controller. The count
    // is copied: a later change of it reaches only the controllers made afterwards.
    FakeParam(uint32_t inId, IViewControlled* inListener, std::vector<std::string>& ioJournal, float& ioValue,
              int32_t inCount)
        : mId(inId), mListener(inListener), mJournal(ioJournal), mValue(ioValue), mCount(inCount)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return mValue; }
    bool IsDiscrete() const override { return mCount > 0; }
    int32_t GetDiscreteValueCount() const override { return mCount; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return "Mode"; }
    std::string GetDisplayName() const override { return "Mode"; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    uint32_t GetDataSize() const override { return 0; }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock&, bool) override {}
    // The value is stored and written to the journal before the listener is told, so a listener
    // that reads the parameter back already gets the new value. The call to the listener happens
    // inside SetValue, before it returns.
    void SetValue(bool inNotify, float inValue) override
    {
        mValue = inValue;
        char text[32];
        // Four significant digits keep the expected texts short: 2/3 becomes "set 0.6667" and 1
        // becomes "set 1".
        std::snprintf(text, sizeof text, "set %.4g", double(inValue));
        mJournal.push_back(text);
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void BeginGesture() override { mJournal.push_back("begin"); }
    void EndGesture() override { mJournal.push_back("end"); }

    uint32_t mId;
    IViewControlled* mListener;
    std::vector<std::string>& mJournal;
    float& mValue;
    int32_t mCount;
    // Stays empty; it exists because GetDescription returns a reference and needs something that
    // lives as long as the controller. The same goes for the names below.
    std::string mText;
    std::vector<std::string> mNames;
};

// Controllers made by one generator share its journal and its value, so two buttons built in the
// same test act on the same parameter.
struct FakeGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<FakeParam>(inId, inListener, mJournal, mValue, mCount);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    // Hands out the journal and leaves it empty, so each expectation sees only what was written
    // since the last call.
    std::vector<std::string> Take() { return std::exchange(mJournal, {}); }
    std::vector<std::string> mJournal;
    float mValue = 0.0f;
    int32_t mCount = 0;
};

class Buttons : public UiTest
{
protected:
    Buttons()
    {
        UseBuiltContent();
        // The elements get their parameters through this pointer, so it has to be set before the
        // first Build.
        mShared.mParamControllerGenerator = &mGenerator;
        // "Mode" is the one known parameter, with id 7; this is the id the tests pass to
        // ParameterValueChanged. Other names give -1.
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Mode" ? 7 : -1;
        };
    }

    // The nodes point into the text they were parsed from, so text and document are kept until the
    // fixture goes. Both are held by pointer: a growing vector would otherwise move the strings,
    // and with them the characters of short ones.
    const rapidxml::xml_node<char>* Parse(const std::string& inXml)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }

    // Builds the element as the builder does: create, size, read the common attributes, load.
    template <class Element>
    std::unique_ptr<Element> Build(const std::string& inXml, juce::Rectangle<int> inBounds = {0, 0, 80, 30})
    {
        // The placement every element of a view has, unless the text gives its own size.
        std::string xml = inXml;
        // The end of the element's name, searched from behind the "<". In "<ibutton/>" it is the
        // slash at index 8, so the result reads <ibutton x="0" y="0" w="80" h="30"/>.
        const size_t nameEnd = xml.find_first_of(" />", 1);
        std::string placement = " x=\"0\" y=\"0\"";
        // The leading space in the search keeps attributes such as switch-w from counting as a
        // width. A text that gives its own w must give h too, as neither is added then.
        if (xml.find(" w=\"") == std::string::npos)
            placement += " w=\"" + std::to_string(inBounds.getWidth()) + "\" h=\"" + std::to_string(inBounds.getHeight()) + "\"";
        xml.insert(nameEnd, placement);
        const auto* node = Parse(xml);
        // The name "b" appears in the error texts that the tests expect.
        std::unique_ptr<Element> element(Element::Create(node, "b", mShared));
        element->setBounds(inBounds);
        element->InitFromXML(node, mShared);
        // Set again so that the element ends up with the requested bounds whatever size the
        // attributes gave it.
        element->setBounds(inBounds);
        element->UpdateAfterChildrenLoading();
        return element;
    }

    // Builds the element only for the error it throws. Other exceptions than CException are not
    // caught here and fail the test.
    template <class Element>
    std::string ErrorOf(const std::string& inXml)
    {
        try
        {
            Build<Element>(inXml);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            // Cuts the text at its last opening parenthesis, so the expected messages do not
            // contain what follows it. Without a parenthesis rfind gives npos and the whole text
            // stays.
            return text.substr(0, text.rfind('('));
        }
        return "no exception";
    }

    // The event has no component, a zero position and zero times; only the modifiers differ from
    // test to test. Whether the mouse is over a button is told by SetHovered, not by the event.
    static juce::MouseEvent Click(juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, inMods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, nullptr, nullptr, juce::Time(), {}, juce::Time(), 1, false);
    }
    // A press and a release over the button.
    static void Press(SmartComponent& ioButton, juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        // Without the hover the release would not count as a click.
        ioButton.SetHovered(true);
        ioButton.mouseDown(Click(inMods));
        ioButton.mouseUp(Click(inMods));
    }

    SShared mShared;
    FakeGenerator mGenerator;
    // Declared before the documents, so the texts are destroyed after the nodes that point into
    // them.
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// Connects a recorder to each named signal of the component.
struct SignalLog
{
    // The signature has to be exactly that of the signal: any_cast throws for any other type. The
    // connected lambdas keep the address of this log, so it must stay where it is once it listens.
    template <class Sig>
    void Listen(Signals& ioSource, const std::string& inName)
    {
        ASSERT_TRUE(ioSource.RegisterSignalImpl(inName)) << inName;
        auto* signal = boost::any_cast<Signal<Sig>*>(ioSource.FindSignal(inName)->value);
        // A signal without a value is logged by its name alone, one with a value as in
        // "ToggleStatus 1". All go to one list, which lets the tests check the order across
        // signals.
        if constexpr (std::is_same_v<Sig, void()>)
            signal->connect([this, inName] { mLines.push_back(inName); });
        else
            signal->connect([this, inName](int inValue) { mLines.push_back(inName + " " + std::to_string(inValue)); });
    }
    std::vector<std::string> Take() { return std::exchange(mLines, {}); }
    std::vector<std::string> mLines;
};

// Sig must be the slot's exact type, since any_cast does not convert. That is why callers spell it
// out, as in void(double), rather than have it deduced from the arguments.
template <class Sig, class... Args>
void CallSlot(Slots& ioTarget, const std::string& inName, Args... inArgs)
{
    ASSERT_TRUE(ioTarget.RegisterSlotImpl(inName)) << inName;
    boost::any_cast<std::function<Sig>>(ioTarget.FindSlot(inName)->value)(inArgs...);
}

using Strings = std::vector<std::string>;

} // namespace

TEST(ButtonStepping, CircularButtonsStepWrapAndSkip)
{
    struct Row
    {
        int mFrom, mCount, mStep;
        bool mWrap;
        std::unordered_set<int32_t> mSkipped;
        int mTo;
    };
    // A skipped landing place is left one value at a time, whatever the step: from 0 with step 2
    // and 2 skipped, the next is 3, not 0. Going down from 1 with 0 skipped wraps to 3. Without
    // wrap the search stops at the last value even if that one is skipped, as from 2 to 3.
    const Row rows[] = {
        {0, 4, 1, true, {}, 1}, {3, 4, 1, true, {}, 0},      {0, 4, -1, true, {}, 3},  {3, 4, 1, false, {}, 3},
        {0, 4, 1, true, {1, 2}, 3}, {3, 4, 1, true, {1, 2}, 0}, {2, 4, 1, false, {3}, 3}, {0, 4, 2, true, {2}, 3},
        {1, 4, -1, true, {0}, 3}, {0, 1, 1, true, {}, 0},
        // Everything skipped: the search ends where it came back to instead of looping forever.
        {0, 3, 1, true, {0, 1, 2}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.mFrom) + " of " + std::to_string(row.mCount) + " step " + std::to_string(row.mStep));
        EXPECT_EQ(ButtonStepping::CircularNext(row.mFrom, row.mCount, row.mStep, row.mWrap, row.mSkipped), row.mTo);
    }
    // The values are spread evenly over 0 to 1, so four of them lie at 0, 1/3, 2/3 and 1. The
    // value 0.5 lies halfway between the indices 1 and 2 and goes to 2.
    EXPECT_EQ(ButtonStepping::IndexOf(1.0f, 4), 3);
    EXPECT_EQ(ButtonStepping::IndexOf(0.5f, 4), 2);
    EXPECT_FLOAT_EQ(ButtonStepping::ValueOf(2, 4), 2.0f / 3.0f);
    // A single value has no distance to divide by, so this must give a plain 0 and not 0/0.
    EXPECT_EQ(ButtonStepping::ValueOf(0, 1), 0.0f);
}

TEST(ButtonStepping, IncrementButtonsStopOrWrapAtTheEndsAndWalkOverSkippedValues)
{
    struct Row
    {
        int mFrom, mCount, mIncrement;
        bool mWrap;
        // One flag for each value, non-zero where the button may stop; an empty list allows them
        // all.
        std::vector<uint8_t> mAllowed;
        int mTo;
    };
    // The indices 1 and 2 are barred here, index 0 in the next list.
    const std::vector<uint8_t> skip12 = {1, 0, 0, 1, 1};
    const std::vector<uint8_t> skip0 = {0, 1, 1, 1, 1};
    // Unlike the circular search, one without wrap that finds no allowed value stays where it
    // began: from 1 down with 0 barred gives 1. An increment of 0 keeps an allowed value, but from
    // the barred 2 it moves to 0.
    const Row rows[] = {
        {4, 5, 1, true, {}, 0},      {4, 5, 1, false, {}, 4},     {0, 5, -1, true, {}, 4},   {0, 5, -1, false, {}, 0},
        {0, 5, 2, true, {}, 2},      {2, 5, 0, true, {}, 2},      {0, 5, 1, true, skip12, 3}, {4, 5, 1, true, skip12, 0},
        {1, 5, -1, false, skip0, 1}, {2, 5, 0, true, skip12, 0}, {0, 1, 0, true, {}, 0},
        {0, 4, 1, false, {1, 0, 0, 1}, 3}, {3, 4, 1, false, {1, 0, 0, 1}, 3},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.mFrom) + " of " + std::to_string(row.mCount) + " by " +
                     std::to_string(row.mIncrement) + (row.mWrap ? " wrap" : ""));
        EXPECT_EQ(ButtonStepping::IncrementNext(row.mFrom, row.mCount, row.mIncrement, row.mWrap, row.mAllowed), row.mTo);
    }
}

TEST_F(Buttons, ALatchingButtonTogglesOnReleaseAndTellsEveryChange)
{
    auto button = Build<Button>(R"(<button text="Sync" text-active="Synced"/>)");
    SignalLog log;
    // The int signals come in pairs, where the inverted one carries the opposite value; ToggleOn
    // and ToggleOff carry none.
    for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleStatus", "ToggleStatusInverted"})
        log.Listen<void(int)>(*button, name);
    log.Listen<void()>(*button, "ToggleOn");
    log.Listen<void()>(*button, "ToggleOff");

    button->SetHovered(true);
    button->mouseDown(Click());
    // The press alone changes nothing on a latching button with default attributes; the release
    // does.
    EXPECT_FALSE(button->GetToggleState());
    button->mouseUp(Click());
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetText(), "Synced");
    // The order is part of the check: first the change with its inverse, then ToggleOn, then the
    // status pair.
    EXPECT_EQ(log.Take(), (Strings{"ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "ToggleStatus 1",
                                   "ToggleStatusInverted 0"}));
    // The same state again: only the two status signals.
    CallSlot<void()>(*button, "SwitchOn");
    EXPECT_EQ(log.Take(), (Strings{"ToggleStatus 1", "ToggleStatusInverted 0"}));
    Press(*button);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(button->GetText(), "Sync");
    // A release away from the button does nothing.
    button->SetHovered(false);
    // The button is off and not hovered, so a full press and release must leave it off.
    button->mouseDown(Click());
    button->mouseUp(Click());
    EXPECT_FALSE(button->GetToggleState());
}

TEST_F(Buttons, MomentaryButtonsAndClickFilters)
{
    struct Row
    {
        const char* mXml;
        juce::ModifierKeys mMods;
        bool mOnWhilePressed, mOnAfter;
    };
    const auto left = juce::ModifierKeys::leftButtonModifier;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const auto ctrlLeft = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // A momentary button is on only while pressed, and not even then if the press is no trigger. A
    // latching button that triggers on the press keeps its state on release instead of toggling
    // twice. Ctrl with the left button passes as a right click.
    const Row rows[] = {
        {R"(<button monostable="true"/>)", left, true, false},
        {R"(<button monostable="true" istrigonmousedown="false"/>)", left, false, false},
        {R"(<button istrigonmousedown="true"/>)", left, true, true},
        {R"(<button right-click-only="true"/>)", left, false, false},
        {R"(<button right-click-only="true"/>)", ctrlLeft, false, true},
        {R"(<button left-click-only="true"/>)", right, false, false},
        {R"(<button left-click-only="true"/>)", left, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mXml);
        // A new button for each row, so every row starts from off.
        auto button = Build<Button>(row.mXml);
        button->SetHovered(true);
        button->mouseDown(Click(row.mMods));
        EXPECT_EQ(button->GetToggleState(), row.mOnWhilePressed);
        button->mouseUp(Click(row.mMods));
        EXPECT_EQ(button->GetToggleState(), row.mOnAfter);
    }
}

TEST_F(Buttons, SlotsAndStateColours)
{
    auto button = Build<Button>(R"(<button bg-color="ff202020" text-color="ffa0a0a0" text-color-active="ffffffff"
                                     bg-active-color="ff3060c0"/>)");
    // The middle itself still counts as off; the state turns on only above 0.5, as 0.51 does
    // below.
    CallSlot<void(double)>(*button, "ChangeToggleStateBasedOnMiddle", 0.5);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(button->GetDrawable().mBackground.GetColour().getARGB(), 0xff202020u);
    CallSlot<void(double)>(*button, "ChangeToggleStateBasedOnMiddle", 0.51);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetDrawable().mBackground.GetColour().getARGB(), 0xff3060c0u);
    EXPECT_EQ(button->GetDrawable().mText.GetColour().getARGB(), 0xffffffffu);
    // The button is on, so a new active colour shows at once without another toggle.
    CallSlot<void(const std::string&)>(*button, "SetTextColorActive", std::string("ffff0000"));
    EXPECT_EQ(button->GetDrawable().mText.GetColour().getARGB(), 0xffff0000u);
    CallSlot<void(const std::string&)>(*button, "SetTextColorActive", std::string("red"));
    // A colour name is not taken as a colour: the active text colour becomes the unset one.
    EXPECT_EQ(button->GetDrawable().mText.GetColour().getARGB(), ButtonBase::kUnsetArgb);
    // The reversed slot turns a 1 into off. The text then has its normal colour again, which the
    // changes to the active colour did not touch.
    CallSlot<void(int)>(*button, "ChangeToggleStateReversed", 1);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(button->GetDrawable().mText.GetColour().getARGB(), 0xffa0a0a0u);
}

TEST_F(Buttons, TheElementsAttributesAndTheirErrors)
{
    const auto* node = Parse(R"(<button fx1="shadow" shadow-on-state-off="false" shadow-on-state-on="true"
                                        fx2="glow" fx4="gone"/>)");
    const Button::ToggleAttributes record = Button::ReadToggleAttributes(node, mShared);
    // Each pair says whether the effect shows when off and when on. The first effect reads {false,
    // true} from its attributes, the second has none and shows in both states. The fourth gives no
    // entry, as there is no fx3 before it.
    EXPECT_EQ(record.mFxStates, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}}));
    // Both "true" and "1" count as set, so the two filters clash.
    EXPECT_EQ(ErrorOf<Button>(R"(<button left-click-only="true" right-click-only="1"/>)"),
              "Does not support both left-click-only and right-click-only used together.");
    // The default colour cannot be told from an attribute that was left out, so giving it
    // explicitly is an error.
    EXPECT_EQ(ErrorOf<Button>(R"(<button bg-active-color="00ffffff"/>)"),
              "Cannot use transparentwhite colour for attribute bg-active-color on component buttonas it is the "
              "default value");
    EXPECT_EQ(ErrorOf<Button>(R"(<icon-button icon-x="2" icon-margin="3"/>)"),
              "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon.");
    // A margin for both sides and one for a single side exclude each other.
    EXPECT_EQ(ErrorOf<Button>(R"(<icon-button icon-margin="3" icon-margin-after="1"/>)"),
              "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set.");
    // An icon button without looks: black, a white hover tint, a white disabled overlay.
    auto icon = Build<Button>(R"(<icon-button icon-text="A"/>)");
    EXPECT_EQ(icon->GetDrawable().mBackground.GetColour().getARGB(), 0xff000000u);
    EXPECT_EQ(icon->GetHoverDrawable().mBackground.GetColour().getARGB(), 0x44ffffffu);
}

TEST_F(Buttons, AParameterBoundButtonMirrorsItsParameterAndWritesOneGesturePerClick)
{
    mGenerator.mCount = 4;
    mGenerator.mValue = 0.0f;
    auto button = Build<ButtonControlled>(R"(<buttoncontrolled param="Mode" state-on-discrete-value="3"/>)");
    // Index 3 of 4 values becomes 3/3 = 1 on the parameter's scale.
    EXPECT_FLOAT_EQ(button->GetStateOnValue(), 1.0f);
    EXPECT_FALSE(button->GetToggleState());
    Press(*button);
    EXPECT_TRUE(button->GetToggleState());
    // The write is enclosed in a gesture, and toggling back below writes the off value 0 in a
    // gesture of its own.
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 1", "end"}));
    Press(*button);
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0", "end"}));
    // Only the last step reads on; a change from elsewhere is shown without being written back.
    mGenerator.mValue = 2.0f / 3.0f;
    // The value 2/3 belongs to index 2, one below the on value, so the button must show off.
    button->ParameterValueChanged(7);
    EXPECT_FALSE(button->GetToggleState());
    mGenerator.mValue = 1.0f;
    button->ParameterValueChanged(7);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(mGenerator.Take().empty());

    // Inverted: the parameter at the on value shows off; clicking on writes the off value.
    mGenerator.mCount = 0;
    mGenerator.mValue = 1.0f;
    auto inverted = Build<ButtonControlled>(R"(<buttoncontrolled param="Mode" invert="true" state-on-value="0.5"/>)");
    // The value 1 would show as on with state-on-value at 0.5, and the inversion turns that into
    // off. The press then switches the button on, which writes 0.
    EXPECT_FALSE(inverted->GetToggleState());
    Press(*inverted);
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0", "end"}));

    // Never written in "midi-only" mode.
    mGenerator.mValue = 0.0f;
    auto midi = Build<ButtonControlled>(R"(<buttoncontrolled param="Mode" midi-only="true"/>)");
    Press(*midi);
    // The button itself still toggles; only the parameter is left alone.
    EXPECT_TRUE(midi->GetToggleState());
    EXPECT_TRUE(mGenerator.Take().empty());

    EXPECT_EQ(ErrorOf<ButtonControlled>(R"(<buttoncontrolled param="Mode" state-on-value="1" state-on-discrete-value="1"/>)"),
              "buttoncontrolled b: state-on-value and state-on-discrete-value are exclusive.");
    // The count is still 0 here, so the parameter has no discrete values to refer to.
    EXPECT_EQ(ErrorOf<ButtonControlled>(R"(<buttoncontrolled param="Mode" state-off-discrete-value="1"/>)"),
              "buttoncontrolled b: can't use state-off-discrete-value with non-discrete parameter Mode");
    mGenerator.mCount = 4;
    // Four values have the indices 0 to 3, so 4 is the first one outside.
    EXPECT_EQ(ErrorOf<ButtonControlled>(R"(<buttoncontrolled param="Mode" state-on-discrete-value="4"/>)"),
              "buttoncontrolled b: using state-on-discrete-value=\"4\" but param has 4 discrete values.");
}

TEST_F(Buttons, TheAutomaticResetFadesTheButtonOut)
{
    mGenerator.mCount = 0;
    mGenerator.mValue = 1.0f;
    auto button = Build<ButtonControlled>(R"(<buttoncontrolled param="Mode" automatic-reset-ms="100"/>)");
    // The parameter is at 1 when the button is built, so it starts on and has something to fade
    // from.
    EXPECT_TRUE(button->GetToggleState());
    mGenerator.mValue = 0.0f;
    button->ParameterValueChanged(7);
    // The parameter is already off, but the button stays on for as long as the fade runs.
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(button->IsResetRunning());
    // About 51 ms of fading; a loaded machine may take longer.
    for (int i = 0; i < 60 && (button->GetToggleState() || button->IsResetRunning()); ++i)
        UiSession::RunFor(std::chrono::milliseconds(50));
    // The loop above gives up after 60 turns of 50 ms, about 3 seconds, so a fade that never ends
    // fails here instead of hanging the test.
    EXPECT_FALSE(button->GetToggleState());
    // The fade lowers the alpha; it has to be full again afterwards, or the button would stay
    // invisible in its off state.
    EXPECT_FLOAT_EQ(button->getAlpha(), 1.0f);
}

TEST_F(Buttons, CircularAndIncrementButtonsStepTheParameter)
{
    mGenerator.mCount = 4;
    mGenerator.mValue = 0.0f;
    auto circular = Build<CircularButton>(R"(<circularbutton param="Mode" values-skipped="1"/>)");
    Press(*circular);
    // From index 0 the next would be 1, which is skipped, so the button lands on 2 and writes 2/3.
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 0.6667", "end"}));
    // Skips index 2, the very value the parameter has now. That writes nothing by itself; the next
    // press goes on to index 3, which is 1.
    CallSlot<void(int, int)>(*circular, "SetValueSkipped", 2, 1);
    Press(*circular);
    EXPECT_EQ(mGenerator.Take(), (Strings{"begin", "set 1", "end"}));
    EXPECT_EQ(ErrorOf<CircularButton>(R"(<circularbutton param="Mode" values-skipped="0,1,2,3"/>)"),
              "[CircularButton] You should not skip as many values as the number of discrete values of the parameter "
              "controlled");

    // The increment button writes the current value back on press and the step on release.
    mGenerator.mValue = 1.0f;
    // Starts at index 3, the last one. The increment leads past the end, and with wrapping as the
    // default it comes out at index 0.
    auto increment = Build<IButton>(R"(<ibutton type="increment" param="Mode" increment="5"/>)");
    EXPECT_TRUE(increment->IsMonostable());
    Press(*increment);
    // Unlike the circular button, this one writes without begin and end.
    EXPECT_EQ(mGenerator.Take(), (Strings{"set 1", "set 0"}));
    mGenerator.mValue = 0.0f;
    auto stopping = Build<IButton>(R"(<ibutton type="increment" param="Mode" increment="-1" wrap="false"/>)");
    Press(*stopping);
    // With no wrap the step down from 0 stays at 0, yet both writes still happen.
    EXPECT_EQ(mGenerator.Take(), (Strings{"set 0", "set 0"}));
    EXPECT_FALSE(stopping->GetToggleState());

    // The skipped values are indices as well, so with a count of 4 the highest valid one is 3.
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="increment" param="Mode" skip-values="4"/>)"),
              "[WithParamIncrement] b: invalid skipped value 4. Parameter only has 4 discrete values.");
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="increment" param="Mode" skip-values="0,1,2,3"/>)"),
              "[WithParamIncrement] b: all its values are skipped, wtf bro ?");
    // Having no parameter and having a continuous one are separate errors; the count of 0 set next
    // leads to the second.
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="increment"/>)"), "[WithParamIncrement] b doesn't control any parameter.");
    mGenerator.mCount = 0;
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="increment" param="Mode"/>)"),
              "[WithParamIncrement] b doesn't control a discrete parameter.");
}

TEST_F(Buttons, ComposableButtonsToggleWriteTheirValuesAndFollowTheParameter)
{
    // Unbound: a plain toggle with its signals.
    auto plain = Build<IButton>("<ibutton/>");
    SignalLog log;
    log.Listen<void(int)>(*plain, "ToggleStateChanged");
    // This kind names its signal ToggledOn, whereas the classic button above has ToggleOn.
    log.Listen<void()>(*plain, "ToggledOn");
    Press(*plain);
    EXPECT_TRUE(plain->GetToggleState());
    EXPECT_EQ(log.Take(), (Strings{"ToggleStateChanged 1", "ToggledOn"}));
    EXPECT_TRUE(mGenerator.Take().empty());

    mGenerator.mCount = 3;
    mGenerator.mValue = 0.0f;
    auto bound = Build<IButton>(R"(<ibutton param="Mode"/>)");
    Press(*bound);
    // One bare write of the default active value, with no gesture around it as ButtonControlled
    // has.
    EXPECT_EQ(mGenerator.Take(), (Strings{"set 1"}));
    mGenerator.mValue = 0.0f;
    // The button follows a change made elsewhere and must not write it back.
    bound->ParameterValueChanged(7);
    EXPECT_FALSE(bound->GetToggleState());
    EXPECT_TRUE(mGenerator.Take().empty());

    // With a single value the default active and inactive values fall together, and such a button
    // could never change its parameter.
    mGenerator.mCount = 1;
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton param="Mode"/>)"),
              "[IButton] b: active-value and inactive-value cannot be the same.");
    // The type is case-sensitive: "icon" is accepted elsewhere in these tests, "Icon" is not.
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="Icon"/>)"), "IButton: Button unknown type='Icon'");
    EXPECT_EQ(ErrorOf<IButton>(R"(<ibutton type="icon" icon-auto-position="a"/>)"),
              "[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' or 'r'.");
}

TEST(ButtonGeometry, SwitchThumbsAndIconLayouts)
{
    struct Thumb
    {
        int mSide;
        float mW, mH, mTw, mTh;
        juce::Point<float> mAt;
    };
    // Side 4 puts the thumb at the left, 8 at the right, 2 at the bottom. Its margin there equals
    // the gap left across the button: with heights 24 and 16 that is 4, so on the right x = 60 -
    // 20 - 4 = 36. Side 15 and a thumb as large as the button both give the origin.
    const Thumb thumbs[] = {
        {4, 60, 24, 20, 16, {4, 4}},  {1, 60, 24, 20, 16, {4, 4}},  {8, 60, 24, 20, 16, {36, 4}},
        {2, 24, 60, 16, 20, {4, 36}}, {15, 60, 24, 20, 16, {0, 0}}, {4, 60, 24, 60, 24, {0, 0}},
    };
    for (const Thumb& row : thumbs)
        EXPECT_EQ(WithToggleSwitch::ThumbCorner(row.mSide, row.mW, row.mH, row.mTw, row.mTh), row.mAt) << row.mSide;

    struct Icon
    {
        int mSide;
        juce::Rectangle<float> mIcon, mText;
    };
    // A 100 x 40 button, an icon of 10 x 12, a text of 30 x 14, a gap of 10.
    const Icon icons[] = {
        {4, {25, 0, 10, 40}, {45, 0, 30, 40}},
        {8, {65, 0, 10, 40}, {25, 0, 30, 40}},
        {1, {0, 2, 100, 12}, {0, 24, 100, 14}},
        {2, {0, 26, 100, 12}, {0, 2, 100, 14}},
    };
    for (const Icon& row : icons)
    {
        // Icon, gap and text are centred as one block. Side by side they take 10 + 10 + 30 = 50 of
        // 100, so the block starts at 25 and its second part follows the gap. Stacked they take 12
        // + 10 + 14 = 36 of 40 and start at 2. Across the block both parts fill the button.
        const auto layout = WithIcon::ComputeLayout(row.mSide, 100, 40, {10, 12}, {30, 14}, 10);
        EXPECT_EQ(layout.mIcon, row.mIcon) << row.mSide;
        EXPECT_EQ(layout.mText, row.mText) << row.mSide;
    }
}

TEST_F(Buttons, PicturesOfEachKindInItsStates)
{
    mGenerator.mCount = 0;
    const char* classic = R"(<button w="80" h="26" text="Sync" text-active="Synced" text-color="ffb0b4bc"
        text-color-active="ffffffff" bg-color="ff2a2e36" bg-active-color="ff3d7be0" border="true"
        border-color="ff4a505c" border-size="1" rounded-corners="a" rounded-corners-size="5"/>)";
    const char* icon = R"(<icon-button w="80" h="26" text="Play" icon-text="&#xf04b;" bg-color="ff2a2e36"
        text-color="ffe0e0e0" rounded-corners-size="5"/>)";
    const char* thumb = R"(<button w="52" h="26" switch="true" switch-w="20" switch-h="20" switch-color="ffffffff"
        switch-inactive-color="ff9aa0aa" bg-color="ff3a3f48" bg-active-color="ff3d7be0" rounded-corners="a"
        rounded-corners-size="10"/>)";
    const char* toggle = R"(<ibutton type="toggle-switch" w="52" h="26" bg-color="ff3a3f48" active-bg-color="ff2fb36a"
        rounded-corners="a" rounded-corners-size="13" switch-w="20" switch-h="20" switch-bg-color="ffffffff"
        switch-rounded-corners="a" switch-rounded-corners-size="10" switch-drop-shadow="true"
        switch-drop-shadow-color="80000000" switch-drop-shadow-radius="3"/>)";
    const char* iconic = R"(<ibutton type="icon" w="80" h="26" text="Loop" icon-text="&#xf01e;"
        icon-text-font="fontawesome-webfont.ttf" bg-color="ff2a2e36" active-bg-color="ff8a5cd0" text-color="ffc0c4cc"
        active-text-color="ffffffff" rounded-corners="a" rounded-corners-size="5"/>)";
    std::vector<std::unique_ptr<SmartComponent>> kinds;
    // The bounds repeat the w and h of the texts, because Build adds no size to a text that has
    // its own.
    kinds.emplace_back(Build<Button>(classic, {0, 0, 80, 26}));
    kinds.emplace_back(Build<Button>(icon, {0, 0, 80, 26}));
    kinds.emplace_back(Build<Button>(thumb, {0, 0, 52, 26}));
    kinds.emplace_back(Build<IButton>(toggle, {0, 0, 52, 26}));
    kinds.emplace_back(Build<IButton>(iconic, {0, 0, 80, 26}));
    // Columns: off, on, hovered, disabled.
    const juce::Image picture = RenderPainted(4 * 90 + 10, int(kinds.size()) * 36 + 10, [&](juce::Graphics& g) {
        for (size_t row = 0; row < kinds.size(); ++row)
            for (int column = 0; column < 4; ++column)
            {
                SmartComponent& kind = *kinds[row];
                // The same element is painted four times, so each turn sets all three states anew,
                // which clears what the previous column left. The cast to a reference throws if a
                // kind is not a ButtonBase.
                dynamic_cast<ButtonBase&>(kind).SetToggleState(column == 1);
                kind.SetHovered(column == 2);
                kind.setEnabled(column != 3);
                // setOrigin works relative to the current origin. Restoring the state at the end
                // of each turn keeps the offsets from adding up from cell to cell.
                const juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(10 + column * 90, 10 + int(row) * 36);
                kind.paint(g);
            }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "buttons"));
}
