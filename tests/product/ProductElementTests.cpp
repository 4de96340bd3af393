// The product's non-visual elements over fake parameters: the line manager keeps the line mode
// and its three buttons in step both ways (one edit per click, one line always on), the effect
// slot's modulation names follow its effect type, the envelope copy selector turns copy commands
// into copy and paste requests and the envelope copy writes one envelope onto another; their
// refusals of unusable elements.

#include "ProductElementSupport.h"

#include "lumo/src/controller/gui/EnvelopeCopyPaste.h"
#include "lumo/src/controller/gui/LumoLineManager.h"
#include "lumo/src/controller/gui/ModParamDisplay.h"
#include "lumo/src/controller/gui/SimpleEnvelopeCopySelector.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace ProductTest;
using Corvane::Lumo::EnvelopeCopyPaste;
using Corvane::Lumo::LumoLineManager;
using Corvane::Lumo::ModParamDisplay;
using Corvane::Lumo::SimpleEnvelopeCopySelector;

namespace
{

// The id appears as text in the expected journals ("begin 7", "set 7=..."), so those strings have
// to change with it.
constexpr uint32_t kMode = 7;

// The names are those of buttons in the bench's view, the titles the roles they get. A test adds
// L1, L2 and Dup before it makes the manager, since a name that is not found refuses the element.
const char* const kLineManager = R"(<linemanager title="LM" param="LineMode">
    <component name="L1" title="Line1OnOff"/><component name="L2" title="Line2OnOff"/>
    <component name="Dup" title="Line1Duplicate"/></linemanager>)";

// Gives each test a fresh bench and one list of emitted signals. A test adds its buttons and start
// values, makes the element, connects its signals, and then plays the host with ChangeDiscrete or
// the user with Click.
class ProductElements : public Corvane::Test::DisplayTest
{
protected:
    // Elements look their parameter names up in the bank while they are made, so the names are
    // entered first. A count of n spreads the indices over 0 to 1 in steps of 1/(n-1): index 2 of
    // the 4 line modes is 2/3. Parameter 50 has a single value, so ChangeDiscrete, which divides
    // by n-1, does not fit it.
    ProductElements()
    {
        mBench.mBank.mIds = {{"LineMode", kMode}, {"FX3_ModuleType", 30}, {"Sel1", 41}, {"Sel2", 42}, {"One", 50}};
        mBench.mBank.mCounts = {{kMode, 4}, {30, 10}, {41, 4}, {42, 4}, {50, 1}};
    }
    // Signal values as "<name>=<value>" in the order emitted.
    template <class Element>
    void Record(Element& ioElement, const char* inSignal)
    {
        const auto* info = ioElement.FindSignal(inSignal);
        ASSERT_NE(info, nullptr) << inSignal;
        // The signal is held as a pointer in a boost::any, and the cast throws unless the type
        // matches exactly, so Record serves only signals that carry one int. FXChanged, with a
        // name and a row, is connected by hand in its test.
        auto* signal = boost::any_cast<Signal<void(int)>*>(info->value);
        signal->connect([this, name = std::string(inSignal)](int inValue) {
            mSignals.push_back(name + "=" + std::to_string(inValue));
        });
    }
    std::vector<std::string> TakeSignals() { return std::exchange(mSignals, {}); }
    static void Click(Button& ioButton)
    {
        // As the button's mouse handling: it toggles, then tells its listeners.
        ioButton.SetToggleState(!ioButton.GetToggleState());
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &ioButton, &ioButton, juce::Time(), {}, juce::Time(), 1, false);
        // The button already has its new state here, so a refused click has to be undone by the
        // element: from mode 0 a click on L1 has just turned it off, and the buttons must still
        // read 100 afterwards.
        for (ISmartComponentListener* listener : ioButton.GetListeners())
            listener->onSmartComponentClicked(&ioButton, event);
    }

    ElementBench mBench;
    std::vector<std::string> mSignals;
};

std::string States(const Button& inLine1, const Button& inLine2, const Button& inDuplicate)
{
    return std::string(inLine1.GetToggleState() ? "1" : "0") + (inLine2.GetToggleState() ? "1" : "0") +
           (inDuplicate.GetToggleState() ? "1" : "0");
}

} // namespace

TEST_F(ProductElements, TheLineModeAndItsButtonsFollowEachOther)
{
    Button& line1 = mBench.AddButton("L1");
    Button& line2 = mBench.AddButton("L2");
    Button& duplicate = mBench.AddButton("Dup");
    // Index 2 of 4, set before the manager is made because the buttons take their first state from
    // it.
    mBench.mBank.mValues[kMode] = 2.0f / 3.0f;
    auto manager = mBench.Make<LumoLineManager>(kLineManager);
    ASSERT_NE(manager, nullptr);
    // The buttons show the mode the view opens with.
    EXPECT_EQ(States(line1, line2, duplicate), "110");
    Record(*manager, "Line1Activated");
    Record(*manager, "Line2Activated");

    // Each mode from the host: the three buttons and the two signals.
    const struct
    {
        int mMode;
        const char* mButtons;
        int mLine1, mLine2;
    } modes[] = {{0, "100", 1, 0}, {1, "010", 0, 1}, {2, "110", 1, 1}, {3, "101", 1, 1}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.mMode);
        mBench.mBank.ChangeDiscrete(kMode, mode.mMode);
        EXPECT_EQ(States(line1, line2, duplicate), mode.mButtons);
        EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"Line1Activated=" + std::to_string(mode.mLine1),
                                                          "Line2Activated=" + std::to_string(mode.mLine2)}));
    }

    // Clicks from a mode: the mode written as one edit (none: the click was refused).
    const struct
    {
        // The rows do not depend on each other, since the loop first moves the mode to mFrom. From
        // mode 2 (110) a click on L1 leaves 010, which is mode 1, so 1/3 is written.
        int mFrom;
        const char* mButton;
        int mWritten;   // -1: nothing written
        const char* mButtons;
    } clicks[] = {
        {0, "L2", 2, "110"},  {2, "L1", 1, "010"},  {1, "L1", 2, "110"}, {2, "L2", 0, "100"},
        {0, "L1", -1, "100"},  // the only line stays on
        {1, "L2", -1, "010"}, {2, "Dup", 3, "101"},  // the duplicate takes line 2's place
        {3, "Dup", 0, "100"}, {1, "Dup", 3, "101"},
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(std::to_string(click.mFrom) + " " + click.mButton);
        mBench.mBank.ChangeDiscrete(kMode, click.mFrom);
        mBench.mBank.TakeJournal();
        // Moving the mode to its start emits signals of its own; they are dropped here so that the
        // click's alone remain.
        TakeSignals();
        Button& button = std::string(click.mButton) == "L1" ? line1 : std::string(click.mButton) == "L2" ? line2 : duplicate;
        Click(button);
        EXPECT_EQ(States(line1, line2, duplicate), click.mButtons);
        const auto journal = mBench.mBank.TakeJournal();
        if (click.mWritten < 0)
        {
            EXPECT_TRUE(journal.empty());
            EXPECT_TRUE(TakeSignals().empty());
            continue;
        }
        // The value is cut to five characters as the bank cuts it, not rounded: mode 2 is 0.666667
        // and reads 0.666.
        EXPECT_EQ(journal, (std::vector<std::string>{"begin 7", "set 7=" + std::to_string(click.mWritten / 3.0f).substr(0, 5),
                                                     "end 7"}));
        EXPECT_EQ(TakeSignals().size(), 2u);   // the written mode came back to the buttons and signals
    }

    // One of the three going forgets all three: clicks are no longer understood.
    mBench.mView.DeleteNamedChild(&duplicate);
    mBench.mBank.TakeJournal();
    // This button is still in the view and still toggles, so the empty journal shows that the
    // manager no longer acts on it.
    Click(line2);
    EXPECT_TRUE(mBench.mBank.TakeJournal().empty());
}

TEST_F(ProductElements, ALineModeOfOneValueIsWrittenAsZero)
{
    mBench.AddButton("L1");
    Button& line2 = mBench.AddButton("L2");
    mBench.AddButton("Dup");
    auto manager = mBench.Make<LumoLineManager>(R"(<linemanager title="LM" param="One">
        <component name="L1" title="Line1OnOff"/><component name="L2" title="Line2OnOff"/></linemanager>)");
    ASSERT_NE(manager, nullptr);
    mBench.mBank.TakeJournal();
    Click(line2);
    // With four values this click would ask for index 2, written as 2/3. With a count of 1, index
    // over count minus one would divide by zero, so 0 is expected, still inside a full gesture.
    EXPECT_EQ(mBench.mBank.TakeJournal(), (std::vector<std::string>{"begin 50", "set 50=0.000", "end 50"}));
}

TEST_F(ProductElements, UnusableElementsAreRefusedWithTheirMessages)
{
    mBench.AddButton("L1");
    // Plain is in the view but is no button; the elements must answer for it with the same message
    // as for a name that is not there.
    mBench.Add(new SmartComponent("Plain"));
    const struct
    {
        std::string mXml;
        std::string mMessage;
    } cases[] = {
        {R"(<linemanager title="LM" param="LineMode"><component name="L1" title="Line3OnOff"/></linemanager>)",
         "[Line Manager] Unrecognized component L1."},
        {R"(<linemanager title="LM" param="LineMode"><component name="Plain" title="Line1Duplicate"/></linemanager>)",
         "[Line Manager] Button Plain does not exist."},
        {R"(<linemanager title="LM" param="LineMode"><component name="Gone" title="Line1OnOff"/></linemanager>)",
         "[Line Manager] Button Gone does not exist."},
        {R"(<linemanager title="LM" param="LineMode"><component title="Line1OnOff"/></linemanager>)",
         "[Line Manager]: Attribute (name) required not defined"},
        {R"(<modparamdisplay title="M" param="FX3_ModuleType" mod-row="1" dry-wet-row="2" index="3">
             <component name="L1" title="Amount"/></modparamdisplay>)",
         "[ModParamDisplay] modparamdisplay:  Unrecognized component L1."},
        // The buttons are read before the attributes.
        {R"(<modparamdisplay title="M" param="FX3_ModuleType" mod-row="1" dry-wet-row="2">
             <component name="Plain" title="DryWet"/></modparamdisplay>)",
         "[ModParamDisplay] Button Plain does not exist."},
        {R"(<modparamdisplay title="M" param="FX3_ModuleType" mod-row="1" dry-wet-row="2"/>)",
         "[ModParamDisplay] modparamdisplay attribute index required."},
        {R"(<modparamdisplay title="M" param="FX3_ModuleType" dry-wet-row="2" index="1"/>)",
         "[ModParamDisplay] modparamdisplay attribute mod row required."},
        {R"(<modparamdisplay title="M" param="FX3_ModuleType" mod-row="2" index="1"/>)",
         "[ModParamDisplay] modparamdisplay attribute dry wet row required."},
        {R"(<simple_envelope_copy title="C" param="Sel1"/>)",
         "[Simple Envelope Copy Selector] Wrong number of parameters."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        std::string error;
        // The tag decides which class makes the element. For linemanager the opening bracket is at
        // 0 and the first space at 12, so the 11 characters from position 1 are taken.
        const std::string tag = c.mXml.substr(1, c.mXml.find(' ') - 1);
        if (tag == "linemanager")
            EXPECT_EQ(mBench.Make<LumoLineManager>(c.mXml, &error), nullptr);
        else if (tag == "modparamdisplay")
            EXPECT_EQ(mBench.Make<ModParamDisplay>(c.mXml, &error), nullptr);
        else
            EXPECT_EQ(mBench.Make<SimpleEnvelopeCopySelector>(c.mXml, &error), nullptr);
        // MessageOf cuts at the last opening bracket, where the source location begins, so the
        // earlier one in "Attribute (name)" stays in the text compared.
        EXPECT_EQ(MessageOf(error), c.mMessage);
    }
}

TEST_F(ProductElements, AnEffectSlotsModulationNamesFollowItsType)
{
    // The index is the slot and gives the number after FX, the type picks the effect. Type 0 has
    // no effect name, so its row falls back to the plain Dry/Wet and Mod Param.
    const struct
    {
        int mType, mIndex;
        const char* mDryWet;
        const char* mModulation;
    } names[] = {
        {9, 3, "FX3 BitCrusher Dry/Wet", "FX3 BitCrusher Depth"}, {0, 1, "FX1 Dry/Wet", "FX1 Mod Param"},
        {1, 2, "FX2 Reverb Dry/Wet", "FX2 Reverb Decay"},         {4, 4, "FX4 Phaser Dry/Wet", "FX4 Phaser LFO Rate"},
        {8, 1, "FX1 Compressor Dry/Wet", "FX1 Compressor Release"},
    };
    for (const auto& n : names)
    {
        std::string dryWet, modulation;
        ASSERT_TRUE(ModParamDisplay::NamesOf(n.mType, n.mIndex, dryWet, modulation));
        EXPECT_EQ(dryWet, n.mDryWet);
        EXPECT_EQ(modulation, n.mModulation);
    }
    std::string dryWet, modulation;
    EXPECT_FALSE(ModParamDisplay::NamesOf(10, 1, dryWet, modulation));

    Button& dryWetButton = mBench.AddButton("DW");
    Button& modButton = mBench.AddButton("MP");
    // Type 1 of ten, the reverb, is in place before the display is made, so that the buttons get
    // their names without any change of the parameter.
    mBench.mBank.mValues[30] = 1.0f / 9.0f;
    auto display = mBench.Make<ModParamDisplay>(R"(<modparamdisplay title="M" param="FX3_ModuleType" mod-row="12"
        dry-wet-row="13" index="3"><component name="DW" title="DryWet"/><component name="MP" title="ModParam"/>
        </modparamdisplay>)");
    ASSERT_NE(display, nullptr);
    // The names of the effect the view opens with.
    EXPECT_EQ(dryWetButton.GetText(), "FX3 Reverb Dry/Wet");
    EXPECT_EQ(modButton.GetText(), "FX3 Reverb Decay");
    auto* signal = boost::any_cast<Signal<void(const std::string&, int)>*>(display->FindSignal("FXChanged")->value);
    signal->connect([this](const std::string& inName, int inRow) { mSignals.push_back(inName + "@" + std::to_string(inRow)); });
    mBench.mBank.ChangeDiscrete(30, 9);
    EXPECT_EQ(dryWetButton.GetText(), "FX3 BitCrusher Dry/Wet");
    EXPECT_EQ(modButton.GetText(), "FX3 BitCrusher Depth");
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"FX3 BitCrusher Depth@12", "FX3 BitCrusher Dry/Wet@13"}));

    // Without buttons the names are still announced.
    auto bare = mBench.Make<ModParamDisplay>(
        R"(<modparamdisplay title="N" param="FX3_ModuleType" mod-row="1" dry-wet-row="2" index="1"/>)");
    ASSERT_NE(bare, nullptr);
    auto* bareSignal = boost::any_cast<Signal<void(const std::string&, int)>*>(bare->FindSignal("FXChanged")->value);
    bareSignal->connect([this](const std::string& inName, int inRow) { mSignals.push_back(inName + "@" + std::to_string(inRow)); });
    TakeSignals();
    // The first display is still bound to parameter 30 and announces its own names into the same
    // list, so the two entries are searched for and the whole list is not compared. The bank keeps
    // plain pointers to its listeners, so both displays must be alive here.
    mBench.mBank.ChangeDiscrete(30, 0);
    const auto signals = TakeSignals();
    EXPECT_NE(std::find(signals.begin(), signals.end(), "FX1 Mod Param@1"), signals.end());
    EXPECT_NE(std::find(signals.begin(), signals.end(), "FX1 Dry/Wet@2"), signals.end());
}

TEST_F(ProductElements, TheEnvelopeCopySelectorTurnsCopiesIntoPastes)
{
    mBench.mBank.mValues[42] = 1.0f;   // line 2 shows its third envelope when the view opens
    std::string error;
    auto selector = mBench.Make<SimpleEnvelopeCopySelector>(
        R"(<simple_envelope_copy title="C" param="Sel1"><multiple_params param="Sel2"/></simple_envelope_copy>)", &error);
    ASSERT_NE(selector, nullptr) << error;
    for (const char* name : {"Copy", "Paste", "PasteLine1", "PasteLine2"})
        Record(*selector, name);

    // Before any selector moved, the copy takes the envelopes the view opened with.
    selector->CopyLine2InLine1();
    selector->TriggerPaste();
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"Copy=5", "Paste=0"}));
    // A paste is made once per copy.
    selector->TriggerPaste();
    EXPECT_TRUE(TakeSignals().empty());

    // The rows build on each other, because a selector keeps its place until a later row moves it.
    // Indices 0 and 1 both mean the first envelope, 2 the second, 3 the third. In the fourth row
    // 42 goes to 2, hence Copy=4, while 41 is still at 1 from the second row, hence Paste=0.
    const struct
    {
        uint32_t mSelector;
        int mValue;
        bool mLine1Into2;
        const char* mCopy;
        const char* mPaste;
    } copies[] = {
        {41, 3, true, "Copy=2", "Paste=5"}, {41, 1, true, "Copy=0", "Paste=5"}, {42, 0, true, "Copy=0", "Paste=3"},
        {42, 2, false, "Copy=4", "Paste=0"}, {41, 2, false, "Copy=4", "Paste=1"},
    };
    for (const auto& c : copies)
    {
        mBench.mBank.ChangeDiscrete(c.mSelector, c.mValue);
        c.mLine1Into2 ? selector->CopyLine1InLine2() : selector->CopyLine2InLine1();
        selector->TriggerPaste();
        EXPECT_EQ(TakeSignals(), (std::vector<std::string>{c.mCopy, c.mPaste}));
    }

    for (const int index : {-1, 0, 2, 3, 4, 5, 6})
        selector->PastedAtIndex(index);
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"PasteLine1=-1", "PasteLine1=0", "PasteLine1=2", "PasteLine2=0",
                                                      "PasteLine2=1", "PasteLine2=2"}));
}

// Three envelopes by role: A and B alike, C without the key follow. A paste writes every role the
// two envelopes share, once per copy, and answers with the envelope pasted into.
TEST_F(ProductElements, TheEnvelopeCopyWritesTheRolesTheTwoEnvelopesShare)
{
    mBench.mBank.mIds.insert({{"AAttack", 60}, {"AKey", 61}, {"BAttack", 62}, {"BKey", 63}, {"CAttack", 64}, {"CRate", 65}});
    std::string error;
    // Copy and Paste count the envelopes in document order, so A is 0, B is 1 and C is 2.
    // Parameters are matched by title, not by position: Key and Rate both stand second and are
    // still kept apart.
    auto copy = mBench.Make<EnvelopeCopyPaste>(R"(<envelope_copy_paste title="E">
        <envelope name="A"><multiple_params title="Attack" param="AAttack"/><multiple_params title="Key" param="AKey"/></envelope>
        <envelope name="B"><multiple_params title="Attack" param="BAttack"/><multiple_params title="Key" param="BKey"/></envelope>
        <envelope name="C"><multiple_params title="Attack" param="CAttack"/><multiple_params title="Rate" param="CRate"/></envelope>
        </envelope_copy_paste>)", &error);
    ASSERT_NE(copy, nullptr) << error;
    Record(*copy, "PastedAtIndex");
    auto& values = mBench.mBank.mValues;
    // Writes straight into the bank, past SetValue, so that the journal holds just what the
    // element itself writes.
    const auto set = [&](std::map<uint32_t, float> inValues) {
        for (const auto& [id, value] : inValues)
            values[id] = value;
    };
    set({{60, 0.1f}, {61, 0.2f}, {62, 0.3f}, {63, 0.4f}, {64, 0.5f}, {65, 0.6f}});

    copy->Copy(0);
    copy->Paste(1);
    EXPECT_EQ(values[62], 0.1f);
    EXPECT_EQ(values[63], 0.2f);
    // Each write is one edit of the host.
    EXPECT_EQ(mBench.mBank.TakeJournal(),
              (std::vector<std::string>{"begin 62", "set 62=0.100", "end 62", "begin 63", "set 63=0.200", "end 63"}));
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"PastedAtIndex=1"});
    // C has no key follow: its rate stays, and copied back onto A the key follow of A stays.
    copy->Copy(1);
    // The attack of B is 0.1 by now, pasted from A above, and Attack is the one role that B and C
    // share.
    copy->Paste(2);
    EXPECT_EQ(values[64], 0.1f);
    EXPECT_EQ(values[65], 0.6f);
    values[64] = 0.7f;
    copy->Copy(2);
    copy->Paste(0);
    EXPECT_EQ(values[60], 0.7f);
    EXPECT_EQ(values[61], 0.2f);
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"PastedAtIndex=2", "PastedAtIndex=0"}));
    mBench.mBank.TakeJournal();

    // Nothing: a second paste of one copy, a paste onto the source, indices outside the envelopes.
    copy->Paste(1);
    copy->Copy(1);
    copy->Paste(1);
    copy->Copy(3);
    // Index 3 is one past C. If the copy of B made above were still waiting, this paste would
    // write it onto A, so the silence shows that it is gone too.
    copy->Paste(0);
    copy->Copy(0);
    copy->Paste(-1);
    // The paste at -1 has used up the copy of A, so this one writes nothing although its target is
    // valid.
    copy->Paste(1);
    EXPECT_TRUE(mBench.mBank.TakeJournal().empty());
    EXPECT_TRUE(TakeSignals().empty());
}

TEST_F(ProductElements, AnEnvelopeCopyOfUnusableEnvelopesIsRefused)
{
    mBench.mBank.mIds.insert({{"AAttack", 60}});
    const struct
    {
        const char* mXml;
        // The "(element)" at the end is the fixed title that Make passes to the creator, not the
        // title attribute of the document. It survives MessageOf because the source location
        // follows in a bracket of its own.
        const char* mMessage;
    } cases[] = {
        {R"(<envelope_copy_paste title="E"/>)", "[Envelope Copy Paste] No envelope. (element)"},
        {R"(<envelope_copy_paste title="E"><envelope><multiple_params title="Attack" param="AAttack"/></envelope></envelope_copy_paste>)",
         "[Envelope Copy Paste] An envelope has no name. (element)"},
        {R"(<envelope_copy_paste title="E"><envelope name="A"/></envelope_copy_paste>)",
         "[Envelope Copy Paste] Envelope A has no parameters. (element)"},
        {R"(<envelope_copy_paste title="E"><envelope name="A"><multiple_params param="AAttack"/></envelope></envelope_copy_paste>)",
         "[Envelope Copy Paste] A parameter of envelope A has no role (its title). (element)"},
        {R"(<envelope_copy_paste title="E"><envelope name="A"><multiple_params title="Attack" param="Nowhere"/></envelope></envelope_copy_paste>)",
         "[Envelope Copy Paste] Envelope A: no parameter for the role Attack. (element)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mXml);
        std::string error;
        EXPECT_EQ(mBench.Make<EnvelopeCopyPaste>(c.mXml, &error), nullptr);
        EXPECT_EQ(MessageOf(error), c.mMessage);
    }
}
