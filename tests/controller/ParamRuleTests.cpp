// The parameter rules of an actions file, each read from a small file into slot 0 of the real
// controller and driven by edits: resets, descriptions, links, locks, swaps, splits, value sets,
// data files, the modulation grid, the engine cache, the voice limits and the rules that act on
// preset reports.

#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/actions/CustomablePresetParam.h"
#include "vodizivudo/src/actions/DiscreteParamSwapper.h"
#include "vodizivudo/src/actions/EngineCache.h"
#include "vodizivudo/src/actions/ModMatrixManager.h"
#include "vodizivudo/src/actions/ParamLinked.h"
#include "vodizivudo/src/actions/ParamReseter.h"
#include "vodizivudo/src/actions/ParamSplitter.h"
#include "vodizivudo/src/actions/PresetLoadResets.h"
#include "vodizivudo/src/actions/PresetParametersLock.h"
#include "vodizivudo/src/actions/SlotPolyLimiter.h"
#include "vodizivudo/src/actions/XMLDataLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Source number the tests pass to ForceParamValue and OnParamChanged when a value should arrive as
// part of a load instead of as a user edit. The rules tell the two apart: an edit makes them act,
// while a value from this source is at most noted.
constexpr int32_t kLoadSource = 4;

// Each test gets a fresh controller and a scratch folder, builds rules with Build, edits with Set
// and reads back with Value or Bytes. One test may call Build several times: a new build replaces
// the slot's rules, but parameter values carry over, so several expectations rest on values left
// by an earlier step.
class ParamRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on a controller
        // that did not initialize. TearDown still runs, and removing a folder that was never made
        // is not an error.
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        // The overload taking an error code does not throw, so a file that cannot be removed does
        // not turn a passing test into a failing one.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    BaseController& Controller() { return *mInstance.mController; }
    uint32_t Id(const std::string& inName) { return Controller().GetFunParamNameToId(0)(inName); }
    float Value(const std::string& inName) { return Controller().GetParamValue(Id(inName)); }
    // An edit of the user.
    void Set(const std::string& inName, float inValue)
    {
        // Goes in with the GUI as its source, which the rules treat as a change by hand: it
        // triggers resets, leads link groups and updates locked values. Use kLoadSource instead
        // when a test needs the rules not to react this way.
        Controller().ForceParamValue(SourceKind::kGui, Id(inName), ParamValue(inValue));
    }
    std::vector<uint8_t> Bytes(const std::string& inName)
    {
        // Returns a copy of the bytes, so a later write cannot change what a test already holds. A
        // parameter that holds a float gives an empty vector, which then fails the comparison with
        // the expected block.
        const ParamValue value = Controller().GetParamCurrentValue(Id(inName));
        return value.IsFloat() ? std::vector<uint8_t>{} : std::vector<uint8_t>(value.GetData(), value.GetData() + value.GetSize());
    }

    std::string Write(const std::string& inFile, const std::string& inText)
    {
        const std::string path = mFolder + "/" + inFile;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to a reader. Writing the same name again replaces the old
        // text, which lets each Build reuse one actions file.
        std::ofstream(path) << inText;
        return path;
    }
    // Reads the actions into slot 0; the exception's text, empty when none.
    std::string Build(const std::string& inBody)
    {
        try
        {
            // The body is wrapped in a root node with syntax version 2, so tests pass only the
            // rule nodes. Errors while reading come back as exceptions, which become the returned
            // text; a test that expects success compares it with the empty string.
            Controller().CreateAndAddAllParamActions(
                0, Write("rules_actions.xml", "<?xml version=\"1.0\"?>\n<rootnode syntax_version=\"2\">" + inBody +
                                                  "</rootnode>\n"));
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    const SlotRules& Rules() { return Controller().GetSlotRules(0); }
    template <class Rule>
    Rule& First()
    {
        // Walks the slot's parameter actions in order and returns the first whose dynamic type
        // matches. Link groups, locks, the engine cache and the voice limiter sit in their own
        // members of SlotRules and are not searched. A missing rule throws, so the test fails with
        // a message instead of using a null pointer.
        for (const auto& rule : Rules().mParamActions)
            if (auto* found = dynamic_cast<Rule*>(rule.get()))
                return *found;
        throw std::runtime_error("no such rule");
    }

    ControllerInstance mInstance;
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Tests within one process use the same name one after the other, which works because TearDown
    // empties it.
    std::string mFolder = std::string(LUMO_BINARY_DIR) + "/param-rules-" + std::to_string(::getpid());
};

struct ErrorCase
{
    std::string mBody;
    std::string mMessage;
};

// Builds each body in turn and looks for the message as a part of the error, so a case may give
// just the telling piece of a longer text. A build that succeeds returns an empty string, in which
// the message is not found, so it counts as a failure too.
void ExpectErrors(const std::function<std::string(const std::string&)>& inBuild, std::initializer_list<ErrorCase> inCases)
{
    for (const ErrorCase& c : inCases)
    {
        SCOPED_TRACE(c.mBody);
        const std::string error = inBuild(c.mBody);
        EXPECT_NE(error.find(c.mMessage), std::string::npos) << error;
    }
}

// Gives the memory image of one float repeated inCount times, the form a data parameter has after
// a float reset. For example 0.5 is 0x3F000000, stored as 00 00 00 3F, and a count of 2 gives
// eight bytes.
std::vector<uint8_t> FloatBytes(float inValue, size_t inCount)
{
    std::vector<uint8_t> bytes(4 * inCount);
    for (size_t i = 0; i < inCount; ++i)
        std::memcpy(&bytes[4 * i], &inValue, 4);   // little-endian machine
    return bytes;
}
} // namespace

TEST_F(ParamRules, ReseterResetsTheTargetsOfTheMastersValue)
{
    // ModMode has three items, so the rule needs a child for each, and the normalized values 0,
    // 0.5 and 1 choose Off, Ring and Noise. The "all" node applies whichever item is chosen. Its
    // "first" and "nb" form covers a run of parameters: two here, the named one and the one after
    // it.
    ASSERT_EQ(Build("<param_reseter src=\"ModMode\" bypass-param=\"Osc1_Function1_MidiSync\">"
                    "<child name=\"Off\"><param name=\"ModAmount\" defaultvalnorm=\"0.25\"/></child>"
                    "<child name=\"Ring\"><param name=\"ModAmount\" defaultvalmapped=\"75\"/>"
                    "<param name=\"SampleAndHold_Feedback\" datainitval=\"0.5\"/></child>"
                    "<child name=\"Noise\"><param name=\"PolyVoices\" default_item=\"9\"/>"
                    "<param name=\"LFO1_Feedback\" datainitval=\"7\" datainitype=\"byte\"/></child>"
                    "<all><param first=\"Osc1_PitchEGFeedbackCurrentPhase\" nb=\"2\" defaultvalnorm=\"1\"/></all>"
                    "</param_reseter>"),
              "");
    // 0.5 is the middle item, Ring. Its mapped default of 75 ends up as 0.75 normalized, and the
    // single data value 0.5 is repeated to fill the eight-byte block as two floats.
    Set("ModMode", 0.5f);
    EXPECT_FLOAT_EQ(Value("ModAmount"), 0.75f);
    EXPECT_EQ(Bytes("SampleAndHold_Feedback"), FloatBytes(0.5f, 2));
    EXPECT_EQ(Value("Osc1_PitchEGFeedbackCurrentPhase"), 1.0f);
    EXPECT_EQ(Value("Osc1_DCWEGFeedbackCurrentPhase"), 1.0f);
    // The host sees the reset of its parameter.
    EXPECT_FLOAT_EQ(float(Controller().getParamNormalized(Id("ModAmount"))), 0.75f);

    Set("ModMode", 1.0f);
    // default_item counts from 0 and PolyVoices has ten items, so item 9 is 9/9 = 1.0. The "byte"
    // type repeats the one value 7 over all eight bytes of the data parameter.
    EXPECT_EQ(Value("PolyVoices"), 1.0f);
    EXPECT_EQ(Bytes("LFO1_Feedback"), std::vector<uint8_t>(8, 7));
    Set("ModMode", 0.0f);
    EXPECT_EQ(Value("ModAmount"), 0.25f);

    // The same value again resets nothing.
    Set("ModAmount", 0.6f);
    Set("ModMode", 0.0f);
    EXPECT_EQ(Value("ModAmount"), 0.6f);

    // A value a load brings is noted, not acted on, and resets nothing when it comes again.
    First<ParamReseter>().OnParamChanged(Id("ModMode"), ParamValue(0.5f), kLoadSource);
    EXPECT_EQ(Value("ModAmount"), 0.6f);
    // The load's 0.5 was given straight to the rule, which remembered it as the last master value.
    // This edit to 0.5 therefore counts as a repeat, and ModAmount keeps its 0.6.
    Set("ModMode", 0.5f);
    EXPECT_EQ(Value("ModAmount"), 0.6f);

    // While the bypass parameter is on, nothing is reset.
    Set("Osc1_Function1_MidiSync", 1.0f);
    // The rule still has to note this 0 although it resets nothing. If it kept 0.5 as its last
    // value, the later edit back to 0.5 with the bypass off would look like a repeat and the reset
    // to 0.75 would not come.
    Set("ModMode", 0.0f);
    EXPECT_EQ(Value("ModAmount"), 0.6f);
    Set("Osc1_Function1_MidiSync", 0.0f);
    Set("ModMode", 0.5f);
    EXPECT_FLOAT_EQ(Value("ModAmount"), 0.75f);
}

TEST_F(ParamRules, ReseterOnUndoResetsUnlessTold)
{
    // Steps further apart than the history's step window.
    MovedClock clock;
    // Runs the same steps with bypass-on-undo-redo off and on. The second round starts with
    // PolyMode at 1, left there by the first round's undo, so setting it to 0 is again a real
    // change.
    for (const bool bypass : {false, true})
    {
        SCOPED_TRACE(bypass);
        ASSERT_EQ(Build(std::string("<param_reseter src=\"PolyMode\" bypass-on-undo-redo=\"") +
                        (bypass ? "true" : "false") +
                        "\"><child name=\"Poly\"/><child name=\"Legato\"/>"
                        "<all><param name=\"ModAmount\" defaultvalnorm=\"0\"/></all></param_reseter>"),
                  "");
        Set("PolyMode", 0.0f);
        // Must come after the PolyMode edit, whose own reset would put ModAmount back to 0. The
        // 0.4 is the value that the undo below either wipes out or leaves alone.
        Set("ModAmount", 0.4f);
        // A step of its own whose undo writes the master as the undo history does.
        clock.Advance(std::chrono::milliseconds(130));
        UndoSystem& undo = Controller().GetUndoSystem();
        // The first function does nothing and the second writes PolyMode with the framework as its
        // source, so undoing this step changes the master without a user edit. The clock is moved
        // on both sides so that the step does not merge with its neighbours.
        undo.AddFunctionChange([] { return true; },
                               [this] {
                                   Controller().ForceParamValue(SourceKind::kFramework, Id("PolyMode"), ParamValue(1.0f));
                                   return true;
                               },
                               "master");
        clock.Advance(std::chrono::milliseconds(130));
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(Value("PolyMode"), 1.0f);
        // Without the bypass attribute the undo's change of master resets ModAmount to the default
        // 0; with it the user's 0.4 survives. PolyMode itself goes back to 1 either way.
        EXPECT_EQ(Value("ModAmount"), bypass ? 0.4f : 0.0f);
        clock.Advance(std::chrono::milliseconds(130));
    }
}

TEST_F(ParamRules, ReseterCreationErrors)
{
    // Each body breaks one rule of the reseter's syntax. The lone child "Mono" would also be one
    // child too few for PolyMode's two values, yet the name is what gets reported, so names are
    // checked before the count. For default_item the valid range with ten items is 0 to 9, which
    // is why 10 is refused. A list of bytes must have exactly as many entries as the parameter has
    // bytes, here eight.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<param_reseter src=\"Nothing\"/>", "[ParamReseter] master param not found"},
                     {"<param_reseter src=\"ModAmount\"/>", "[ParamReseter] SrcParam must be discrete: ModAmount [param_reseter]"},
                     {"<param_reseter src=\"PolyMode\"><child name=\"Poly\"/></param_reseter>",
                      "[ParamReseter] Number of child:  1 != Numbers of param values: 2"},
                     {"<param_reseter src=\"PolyMode\"><child name=\"Mono\"/></param_reseter>",
                      "[ParamReseter] Child name:  Mono not in params names."},
                     {"<param_reseter src=\"PolyMode\"><other/></param_reseter>", "[ParamReseter] Unknown node other"},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"ModAmount\" nb=\"2\"/></all></param_reseter>",
                      "[ParamReseter] param must either have a \"name\" attribute"},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"ModAmount\" defaultvalnorm=\"0\" "
                      "default_item=\"1\"/></all></param_reseter>",
                      "are exclusive."},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"PolyVoices\" default_item=\"10\"/></all>"
                      "</param_reseter>",
                      "[ParamReseter] PolyVoices: default_item 10 invalid. Parameter has 10 discrete values."},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"LFO1_Feedback\" defaultvalnorm=\"0\"/></all>"
                      "</param_reseter>",
                      "you must provide a data reset value."},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"LFO1_Feedback\" datainitval=\"1,2,3\" "
                      "datainitype=\"bytes\"/></all></param_reseter>",
                      "Expected `8` but found `3`"},
                     {"<param_reseter src=\"PolyMode\"><all><param name=\"LFO1_Feedback\" datainitval=\"256\" "
                      "datainitype=\"byte\"/></all></param_reseter>",
                      "byte datainitval must be between 0 and 255."},
                 });
    // A build that throws leaves no half-read reseter behind in the slot.
    EXPECT_TRUE(Rules().mParamActions.empty());
}

TEST_F(ParamRules, InfoModifierRedescribesTheDestination)
{
    // One child per value of PolyMode, in order. The first renames the destination, gives it a
    // unit and a mapping, and states its default in mapped units: 3 on a linear range of 0 to 12
    // is 3/12 = 0.25 normalized, the value expected below.
    ASSERT_EQ(Build("<param_info_modifier src=\"PolyMode\" dest=\"ModAmount\">"
                    "<child name=\"Depth\" unit=\"st\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"12\" "
                    "defaultvalmapped=\"3\" reset_on_change=\"false\"/>"
                    "<child name=\"\" defaultvalnorm=\"0.5\"/></param_info_modifier>"),
              "");
    const uint32_t id = Id("ModAmount");
    // Drops what the host has recorded so far, so the search for a titles change below sees just
    // what the next edit causes.
    mInstance.mHost->TakeEdits();
    Set("PolyMode", 0.0f);
    // The reference is taken once and read again after the second edit: the rule changes the
    // description of the existing parameter instead of putting a new one in its place. The casts
    // to VstParam hold because ModAmount is a parameter the host sees.
    const BaseParameter& param = Controller().GetParamInterface(id);
    EXPECT_EQ(param.GetName(), "Depth");
    EXPECT_EQ(static_cast<const VstParam&>(param).GetUnit(), "st");
    EXPECT_FLOAT_EQ(Value("ModAmount"), 0.25f);   // reset to the entry's default
    bool titles = false;
    // A restart request carries its flags as a bit set, so the titles flag is tested with a mask
    // and may come with others. Without this request a host would go on showing the old name and
    // unit.
    for (const auto& edit : mInstance.mHost->TakeEdits())
        titles = titles || (edit.kind == 'r' && (int(edit.value) & Steinberg::Vst::kParamTitlesChanged) != 0);
    EXPECT_TRUE(titles);
    // An empty name gives the parameter its own name back; the unit of the entry before stays.
    Set("PolyMode", 1.0f);
    EXPECT_EQ(param.GetName(), "Mod Amount");
    EXPECT_EQ(static_cast<const VstParam&>(param).GetUnit(), "st");
    EXPECT_FLOAT_EQ(Value("ModAmount"), 0.25f);   // no reset_on_change here

    // A mapped default needs the entry's own mapping to be turned into a normalized value, so one
    // without the other is refused. The two ways to give a default exclude each other, and there
    // must be one child per value of the source parameter.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<param_info_modifier src=\"PolyMode\" dest=\"ModAmount\"><x/></param_info_modifier>",
                      "[DISCRETE PARAM CONVERTER] Unknown node x"},
                     {"<param_info_modifier src=\"PolyMode\" dest=\"ModAmount\"><child name=\"a\" defaultvalmapped=\"1\"/>"
                      "<child name=\"b\"/></param_info_modifier>",
                      "Param a: can't defaultvalmapped without a mapping."},
                     {"<param_info_modifier src=\"PolyMode\" dest=\"ModAmount\"><child name=\"a\" defaultvalnorm=\"1\" "
                      "defaultvalmapped=\"1\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"1\"/><child name=\"b\"/>"
                      "</param_info_modifier>",
                      "Param a: can't have both defaultvalnorm and defaultvalmapped."},
                     {"<param_info_modifier src=\"PolyMode\" dest=\"ModAmount\"><child name=\"a\"/></param_info_modifier>",
                      "has 2 values and 1 child nodes"},
                 });
}

TEST_F(ParamRules, LinkedGroupsFollowTheirMembers)
{
    const std::string a = "Osc1_PitchEGFeedbackCurrentPhase", b = "Osc1_DCWEGFeedbackCurrentPhase";
    // The reversed member holds one minus the group's value: 0.3 on the first gives 0.7 on the
    // second, and 0.2 on the second gives 0.8 on the first. Without "unidirectional" an edit of
    // either member leads, whatever its "master" attribute says.
    ASSERT_EQ(Build("<param_linked><param name=\"" + a + "\" master=\"true\"/><param name=\"" + b +
                    "\" reverse=\"true\"/></param_linked>"),
              "");
    ASSERT_EQ(Rules().mLinkedParams.size(), 1u);
    Set(a, 0.3f);
    EXPECT_FLOAT_EQ(Value(b), 0.7f);
    Set(b, 0.2f);
    EXPECT_FLOAT_EQ(Value(a), 0.8f);

    // A link parameter switches the group on and gives every member the first member's value.
    const std::string c = "Osc1_AMPEGFeedbackCurrentPhase";
    ASSERT_EQ(Build("<param_linked link=\"" + c + "\"><param name=\"" + a + "\"/><param name=\"" + b +
                    "\"/></param_linked>"),
              "");
    Set(a, 0.1f);
    EXPECT_FLOAT_EQ(Value(b), 0.2f);   // not linked yet
    // Switching the link on brings the group together at once, without waiting for the next edit.
    // The first member holds 0.1 and the second still has 0.2 from the earlier group, so the
    // second takes 0.1.
    Set(c, 1.0f);
    EXPECT_FLOAT_EQ(Value(b), 0.1f);
    Set(b, 0.4f);
    EXPECT_FLOAT_EQ(Value(a), 0.4f);

    // Unidirectional: only masters lead.
    ASSERT_EQ(Build("<param_linked unidirectional=\"true\"><param name=\"" + a + "\" master=\"1\"/><param name=\"" +
                    b + "\"/></param_linked>"),
              "");
    // The second parameter is no master, so its 0.9 stays with it and the first keeps the 0.4 from
    // the previous group. The next edit of the master overwrites that 0.9 with 0.2.
    Set(b, 0.9f);
    EXPECT_FLOAT_EQ(Value(a), 0.4f);
    Set(a, 0.2f);
    EXPECT_FLOAT_EQ(Value(b), 0.2f);

    // Re-applied after a load, the first member leads.
    Controller().ForceParamValue(1, Id(b), ParamValue(0.6f));
    // The write just above leaves the group apart, at 0.2 and 0.6, because a member that is no
    // master does not lead. ReapplyAll then copies the first member's 0.2 over the other.
    static_cast<ParamLinked&>(*Controller().GetSlotRules(0).mLinkedParams[0]).ReapplyAll();
    EXPECT_FLOAT_EQ(Value(b), 0.2f);

    // With this attribute the group is left out without an error and before its members are
    // checked: the same body without it is refused below, since ModAmount is not an internal
    // parameter.
    EXPECT_EQ(Build("<param_linked orvisk=\"true\"><param name=\"ModAmount\"/></param_linked>"), "");
    EXPECT_TRUE(Rules().mLinkedParams.empty());
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<param_linked><param name=\"ModAmount\"/></param_linked>",
                      "ParamLinked must be used with internal parameters only"},
                     {"<param_linked/>", "[ParamLinked] Found no parameters to link "},
                     {"<param_linked><x/></param_linked>", "[ParamLinked] Unknown node x"},
                     {"<param_linked link=\"" + c + "\"><param name=\"" + a + "\" reverse=\"true\"/></param_linked>",
                      "[ParamLinked] reverse and link_param does not work well together"},
                 });
}

// Two rules whose writes reach each other stop with a log line instead of recursing.
TEST_F(ParamRules, RulesThatAnswerEachOtherStop)
{
    const std::string a = "Osc1_PitchEGFeedbackCurrentPhase", b = "Osc1_DCWEGFeedbackCurrentPhase";
    // The first group wants both values equal and the second wants them to add up to one, so an
    // edit to 0.3 has no state that satisfies both. Each write of one group wakes the other, and
    // only the check for coming back to the same group ends the chain.
    ASSERT_EQ(Build("<param_linked><param name=\"" + a + "\"/><param name=\"" + b + "\"/></param_linked>"
                    "<param_linked><param name=\"" + b + "\"/><param name=\"" + a + "\" reverse=\"1\"/></param_linked>"),
              "");
    Set(a, 0.3f);
    // Find gives a position in the log, so a result of 0 or more means the line was written.
    EXPECT_GE(mInstance.mLog.Find("came back to its group through other rules"), 0);

    // Two reseters whose masters reset each other.
    ASSERT_EQ(Build("<param_reseter src=\"PolyMode\"><child name=\"Poly\"/><child name=\"Legato\"/>"
                    "<all><param name=\"LineMode\" defaultvalnorm=\"1\"/></all></param_reseter>"
                    "<param_reseter src=\"LineMode\"><child name=\"Line 1\"/><child name=\"Line 2\"/>"
                    "<child name=\"Lines 1 + 2\"/><child name=\"Line 1 + Copy\"/><all><param name=\"PolyMode\" defaultvalnorm=\"0\"/></all></param_reseter>"),
              "");
    // Setting PolyMode to 1 resets LineMode to its last item, and that change resets PolyMode to
    // 0, which is a new master value for the first rule again. The rule must notice that it is
    // already at work and stop there.
    Set("PolyMode", 1.0f);
    EXPECT_GE(mInstance.mLog.Find("came back to its master through other rules"), 0);
}

TEST_F(ParamRules, LockKeepsTheUsersValuesThroughALoad)
{
    const std::string lock = "Osc1_Function1_MidiSync";
    // ModAmount is listed twice to show that a duplicate does no harm. LFO1_Feedback is a data
    // parameter, so the lock has to keep byte blocks as well as floats.
    ASSERT_EQ(Build("<preset_parameters_lock lock=\"" + lock + "\"><param name=\"ModAmount\"/>"
                    "<param name=\"ModAmount\"/><param name=\"LFO1_Feedback\"/></preset_parameters_lock>"),
              "");
    ASSERT_EQ(Rules().mPresetParametersLocks.size(), 1u);
    auto& rule = static_cast<PresetParametersLock&>(*Rules().mPresetParametersLocks[0]);
    Set("ModAmount", 0.3f);
    // Lock off: a load replaces the value.
    Controller().ForceParamValue(kLoadSource, Id("ModAmount"), ParamValue(0.8f));
    // With the lock off the call writes nothing and returns false, so the loaded 0.8 stands.
    EXPECT_FALSE(rule.ReapplyLockedValues());
    EXPECT_EQ(Value("ModAmount"), 0.8f);

    Set(lock, 1.0f);   // snapshot: 0.8
    // An edit by hand while the lock is on replaces the value taken when it was switched on, so
    // from here 0.3 is the value to defend, not 0.8.
    Set("ModAmount", 0.3f);
    rule.OnParamChanged(Id("ModAmount"), ParamValue(0.9f), kLoadSource);   // a load's value is not kept
    Controller().ForceParamValue(kLoadSource, Id("ModAmount"), ParamValue(0.9f));
    Controller().ForceParamValue(kLoadSource, Id("LFO1_Feedback"), DataValue({1, 2, 3, 4, 5, 6, 7, 8}));
    // Clears the flag so that finding it set below can only be due to the values written back. The
    // preset then counts as modified, because the sound no longer matches what was loaded.
    Controller().SetPresetModified(false);
    // Returns true when at least one value differed and was written back. ModAmount goes from the
    // loaded 0.9 to the user's 0.3, and the data block returns to the eight zero bytes it had when
    // the lock was switched on.
    EXPECT_TRUE(rule.ReapplyLockedValues());
    EXPECT_EQ(Value("ModAmount"), 0.3f);
    EXPECT_EQ(Bytes("LFO1_Feedback"), std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(Controller().IsPresetModified());
    EXPECT_FALSE(rule.ReapplyLockedValues());   // nothing differs any more

    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<preset_parameters_lock lock=\"Nothing\"/>", "[PresetParametersLock] Lock parameter not found"},
                     {"<preset_parameters_lock lock=\"" + lock + "\"><param name=\"Nothing\"/></preset_parameters_lock>",
                      "[PresetParametersLock] Lockable parameter not found: Nothing"},
                 });
}

TEST_F(ParamRules, SwapperRoutesTheTargetThroughTheChosenProxy)
{
    // One proxy for each of ModMode's three items; the selector's item decides which of them is
    // tied to ModAmount. ModMode starts on its first item, so proxies[0] is live at first, and
    // edits pass both ways between it and the target.
    const std::string proxies[] = {"Osc1_PitchEGFeedbackCurrentPhase", "Osc1_DCWEGFeedbackCurrentPhase",
                                   "Osc1_AMPEGFeedbackCurrentPhase"};
    std::string body = "<discrete_param_swapper selector_param=\"ModMode\" target_param=\"ModAmount\">";
    for (const std::string& proxy : proxies)
        body += "<proxy_param title=\"" + proxy + "\"/>";
    ASSERT_EQ(Build(body + "</discrete_param_swapper>"), "");
    Set("ModAmount", 0.2f);
    EXPECT_EQ(Value(proxies[0]), 0.2f);
    Set(proxies[0], 0.4f);
    EXPECT_EQ(Value("ModAmount"), 0.4f);
    EXPECT_FLOAT_EQ(float(Controller().getParamNormalized(Id("ModAmount"))), 0.4f);
    // The selector moves to the third proxy: it takes the target's value; the first keeps its own.
    Set("ModMode", 1.0f);
    // 1.0 is the last of three items, index 2. At the switch the value flows from the target to
    // the new proxy, so ModAmount does not jump when the selector moves.
    EXPECT_EQ(First<DiscreteParamSwapper>().GetCurrentIndex(), 2u);
    EXPECT_EQ(Value(proxies[2]), 0.4f);
    // The proxy that was left no longer reaches the target. Its 0.9 stays with it, and only an
    // edit of the third proxy moves ModAmount now.
    Set(proxies[0], 0.9f);   // not live: nothing
    EXPECT_EQ(Value("ModAmount"), 0.4f);
    Set(proxies[2], 0.1f);
    EXPECT_EQ(Value("ModAmount"), 0.1f);

    // The number of proxies must match the selector's items. ModAmount already is a host
    // parameter, so a proxy the host also sees, such as MasterVolume, is refused: of each pair
    // only one side may be visible to the host.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<discrete_param_swapper selector_param=\"ModMode\" target_param=\"ModAmount\">"
                      "<proxy_param title=\"" + proxies[0] + "\"/><proxy_param title=\"" + proxies[1] + "\"/>"
                      "</discrete_param_swapper>",
                      "You should specify as much proxy_param (2) as items number in selector_param (3)"},
                     {"<discrete_param_swapper selector_param=\"PolyMode\" target_param=\"ModAmount\">"
                      "<proxy_param title=\"" + proxies[0] + "\"/><proxy_param title=\"MasterVolume\"/>"
                      "</discrete_param_swapper>",
                      "ParamForcer (MasterVolume) : Only one param should be vst"},
                     {"<discrete_param_swapper selector_param=\"Nothing\" target_param=\"ModAmount\"/>",
                      "[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: Nothing"},
                 });
}

TEST_F(ParamRules, SplitterSpreadsTheSourceBitsAndMergesBack)
{
    // LineMode's four items: bit 1 chooses the case, bit 0 is the variable.
    ASSERT_EQ(Build("<param_splitter param=\"LineMode\">"
                    "<case bit_pattern=\"0a\" param=\"PolyMode\" value=\"_a_\" merge=\"true\"/>"
                    "<case bit_pattern=\"1?\" param=\"ModAmount\" value=\"INV\"/></param_splitter>"),
              "");
    // Item 1 is 01 in binary. The high bit 0 selects the first case, the low bit gives a = 1, and
    // "_a_" passes that on as PolyMode's value.
    Set("LineMode", 1.0f / 3.0f);   // item 1: 01
    EXPECT_EQ(Value("PolyMode"), 1.0f);
    Set("LineMode", 0.0f);
    EXPECT_EQ(Value("PolyMode"), 0.0f);
    Set("ModAmount", 0.25f);
    // Item 3 is 11 in binary, so the second case matches whatever the low bit holds, and INV turns
    // ModAmount's 0.25 into 1 - 0.25 = 0.75. The 0.25 has to be set before the source moves, since
    // the inversion works on the value found then.
    Set("LineMode", 1.0f);   // item 3: the second case inverts
    EXPECT_EQ(Value("ModAmount"), 0.75f);
    // The merge case works backwards.
    Set("LineMode", 0.0f);
    // The merge runs the first case in reverse: PolyMode 1 gives a = 1, the pattern 0a becomes 01,
    // and that is item 1 of four, or 1/3 normalized.
    Set("PolyMode", 1.0f);
    EXPECT_FLOAT_EQ(Value("LineMode"), 1.0f / 3.0f);

    SplitterCase parsed;
    // Patterns are read with the highest bit on the left. In "1?ab" the fixed 1 sits on bit 3, so
    // both value and mask are 8; the "?" and the variables stay out of the mask and do not affect
    // the match. Variable a sits on bit 1, whose weight is 2.
    ParamSplitter::ParseBitPattern("1?ab", parsed);
    EXPECT_EQ(parsed.mPatternValue, 8u);
    EXPECT_EQ(parsed.mPatternMask, 8u);
    EXPECT_EQ(parsed.mVariables.at('a'), std::make_pair(int64_t(1), int64_t(2)));
    // A variable must cover neighbouring bits, so "a0a" is refused. With merge the target's value
    // has to fit back into the bits the pattern gives it, which is checked when the rule is built
    // and not at the first edit.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<param_splitter param=\"ModAmount\"/>", "[param_splitter] source param must be discrete: ModAmount"},
                     {"<param_splitter param=\"LineMode\"><x/></param_splitter>", "[param_splitter] unknown node 'x'"},
                     {"<param_splitter param=\"LineMode\"><case bit_pattern=\"a0a\" param=\"PolyMode\" value=\"1\"/>"
                      "</param_splitter>",
                      "[param_splitter] pattern for variable a is not continguous: a0a"},
                     {"<param_splitter param=\"LineMode\"><case bit_pattern=\"a\" param=\"ModMode\" value=\"1\" "
                      "merge=\"true\"/></param_splitter>",
                      "The value does not fit in the bit pattern"},
                 });
}

TEST_F(ParamRules, CustomablePresetChoosesValueSetsAndRecallsTheUsers)
{
    const std::string a = "Osc1_PitchEGFeedbackCurrentPhase", b = "Osc1_DCWEGFeedbackCurrentPhase";
    // ModMode's three items need two presets, because the last item stands for the user's own
    // values. The empty field in "0.1,,0.2" is skipped; counted as a value it would make three for
    // two parameters and the build would fail. The second preset gives its values as child nodes
    // instead.
    ASSERT_EQ(Build("<customablepresetparam><preset_param name=\"ModMode\"/><param name=\"" + a +
                    "\"/><param name=\"" + b + "\"/><lock_param name=\"Osc1_Function1_MidiSync\"/>"
                    "<preset values=\"0.1,,0.2\"/><preset><value value=\"0.3\"/><value value=\"0.4\"/></preset>"
                    "</customablepresetparam>"),
              "");
    Set("ModMode", 0.5f);
    EXPECT_FLOAT_EQ(Value(a), 0.3f);
    EXPECT_FLOAT_EQ(Value(b), 0.4f);
    // A hand change records the values and moves to the custom item.
    Set(a, 0.9f);
    // Editing a member by hand moves the selector to the last item and records the whole set, not
    // just the edited value: 0.9 for the first, and 0.4 for the second as the preset left it. Both
    // come back when that item is chosen again.
    EXPECT_EQ(Value("ModMode"), 1.0f);
    Set("ModMode", 0.0f);
    EXPECT_FLOAT_EQ(Value(a), 0.1f);
    Set("ModMode", 1.0f);
    EXPECT_FLOAT_EQ(Value(a), 0.9f);
    EXPECT_FLOAT_EQ(Value(b), 0.4f);
    // Locked: choosing writes nothing.
    Set("Osc1_Function1_MidiSync", 1.0f);
    // The selector itself still moves to item 0 while the lock is on, but the 0.1 of that preset
    // is not written.
    Set("ModMode", 0.0f);
    EXPECT_FLOAT_EQ(Value(a), 0.9f);

    // Each preset must give one value per linked parameter, and there must be one preset fewer
    // than the selector has items. ModAmount cannot be the selector because it has no discrete
    // items to count.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<customablepresetparam/>", "[CustomablePresetParam] should declare one preset_param node"},
                     {"<customablepresetparam><preset_param name=\"ModMode\"/><param name=\"" + a +
                          "\"/><preset values=\"1,2\"/></customablepresetparam>",
                      "not enough or too many values given in preset node"},
                     {"<customablepresetparam><preset_param name=\"ModMode\"/><param name=\"" + a +
                          "\"/><preset values=\"1\"/></customablepresetparam>",
                      "[CustomablePresetParam] not enough preset nodes were given"},
                     {"<customablepresetparam><preset_param name=\"ModAmount\"/></customablepresetparam>",
                      "[CustomablePresetParam] preset param must be discrete"},
                 });
}

TEST_F(ParamRules, DataLoaderWritesTheMatrixOfTheItemsFile)
{
    // The files are found along the resources' search paths.
    const std::filesystem::path resources = Corvane::Resources::GetInstance()->GetResourcesFolder();
    // The process id in the file names keeps parallel runs apart, since these files go into the
    // resources folder that all of them use and not into the test's own scratch folder.
    const std::string tag = "algo-" + std::to_string(::getpid());
    std::ofstream(resources / (tag + "1.xml")) << "<rootnode><dest id=\"1\"><src id=\"1\"/><src id=\"6\"/></dest></rootnode>";
    std::ofstream(resources / (tag + "2.xml")) << "<rootnode><dest id=\"0\"><src id=\"2\"/></dest><dest id=\"3\"><src/></dest></rootnode>";
    ASSERT_EQ(Build("<xml_data_loader src=\"PolyMode\" dest=\"LFO1_Feedback\"><child path=\"" + tag + "1.xml\"/>"
                    "<child path=\"" + tag + "2.xml\"/></xml_data_loader>"),
              "");
    Set("PolyMode", 0.0f);
    // Sources 1 and 6 of destination 1 land on bits 6 and 11, which fits six bits per destination
    // with sources counted from 1: 6 + 0 and 6 + 5. Bits count from the lowest of each byte, so
    // bit 6 is 0x40 in the first byte and bit 11 is 0x08 in the second.
    const std::vector<uint8_t> matrix{0x40, 0x08, 0, 0, 0, 0};   // bits 6 and 11
    EXPECT_EQ(Bytes("LFO1_Feedback"), matrix);
    // A "src" without its id leaves the parameter as it was.
    Set("PolyMode", 1.0f);
    // The second file has a valid entry before the broken one, and that is not written either: a
    // matrix is taken as a whole or not at all.
    EXPECT_EQ(Bytes("LFO1_Feedback"), matrix);
    // A file that cannot be found is not counted as a child, so the error for missing.xml appears
    // as one child too few for PolyMode's two values.
    EXPECT_NE(Build("<xml_data_loader src=\"PolyMode\" dest=\"LFO1_Feedback\"><child path=\"" + tag + "1.xml\"/>"
                    "<child path=\"missing.xml\"/></xml_data_loader>")
                  .find("[XMLDataLoader] Number of child:  1 != Numbers of param values: 2"),
              std::string::npos);
}

TEST_F(ParamRules, ModulationGridDrivesTheEngineAmounts)
{
    // One row (source selector), one column (destination selector), one cell whose amount's plain
    // value is taken as it is (a step's octave of the arpeggiator, -2..2: the product's routes read
    // in percent); the engine amounts are 2 x 2 internal parameters that presets do not save.
    ASSERT_EQ(Build("<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"2\" engine-dest=\"2\">"
                    "<first_amount param=\"Osc1_PitchEGFeedbackCurrentPhase\"/>"
                    "<first_gui_src param=\"Combinate1_Source\"/><first_gui_dest param=\"Combinate1_Mod\"/>"
                    "<gui_amounts nb_amounts=\"1\" param=\"ArpSeq_Octave1\"/>"
                    "</modmatrixmanager>"),
              "");
    // The four engine amounts that follow from first_amount, by position: source + destination x
    // 2. So index 2 is source 0 to destination 1, and index 3 is source 1 to destination 1.
    const std::string amounts[] = {"Osc1_PitchEGFeedbackCurrentPhase", "Osc1_DCWEGFeedbackCurrentPhase",
                                   "Osc1_AMPEGFeedbackCurrentPhase", "Osc1_MODEGFeedbackCurrentPhase"};
    const uint32_t selectorItems = 26;
    auto item = [&](uint32_t inIndex) { return float(inIndex) / float(selectorItems - 1); };
    // On a range of -2 to 2 the normalized 0.625 is -2 + 4 x 0.625 = 0.5. The engine amount is
    // centred on 0.5, where it has no effect, so a plain 0.5 is expected as 0.5 + 0.5 / 2 = 0.75.
    Set("ArpSeq_Octave1", 0.625f);   // mapped 0.5 oct
    Set("Combinate1_Source", 0.5f);   // engine source 0 of 2 (steps of 1/3)
    Set("Combinate1_Mod", 1.0f);      // engine destination 1
    EXPECT_FLOAT_EQ(Value(amounts[2]), 0.75f);   // source 0 + destination 1 x 2
    // The source moves: the old route goes back to 0.5, the new one takes the amount.
    Set("Combinate1_Source", 1.0f);
    EXPECT_FLOAT_EQ(Value(amounts[2]), 0.5f);
    EXPECT_FLOAT_EQ(Value(amounts[3]), 0.75f);
    // The first item of a selector stands for no source, so the cell has no route left and its
    // amount returns to the neutral 0.5.
    Set("Combinate1_Source", item(0));
    EXPECT_FLOAT_EQ(Value(amounts[3]), 0.5f);

    auto& rule = First<ModMatrixManager>();
    // The results fit 29 equal steps for 28 entries, the first step meaning none. 0.03 x 29 = 0.87
    // is still in that first step, 0.5 x 29 = 14.5 falls in step 14 and gives index 13, and 1.0 is
    // held at the last index, 27.
    EXPECT_EQ(ModMatrixManager::SelectorIndex(0.03f, 28), std::nullopt);
    EXPECT_EQ(ModMatrixManager::SelectorIndex(0.5f, 28), std::optional<uint32_t>(13));
    EXPECT_EQ(ModMatrixManager::SelectorIndex(1.0f, 28), std::optional<uint32_t>(27));
    EXPECT_EQ(rule.GetEngineAmountParamId(1, 1), Id(amounts[3]));
    // Source and destination indexes run from 0 to 1 in this 2 x 2 matrix. One past the end throws
    // instead of giving the id of some neighbouring parameter.
    EXPECT_THROW(rule.GetEngineAmountParamId(2, 0), std::exception);

    // A new current preset rebuilds the matrix from the grid.
    Controller().ForceParamValue(kLoadSource, Id("Combinate1_Source"), ParamValue(0.5f));
    // Puts a wrong amount on a route that the grid does not use. After the notification it must be
    // back at the neutral 0.5, which shows that the rebuild covers unused routes as well as the
    // one the selectors name.
    Controller().ForceParamValue(kLoadSource, Id(amounts[0]), ParamValue(0.0f));
    Controller().GetPresetManager()->NotifyCurrentPresetChanged();
    EXPECT_FLOAT_EQ(Value(amounts[0]), 0.5f);
    EXPECT_FLOAT_EQ(Value(amounts[2]), 0.75f);

    // The engine amounts are worked out from the grid, so they must not also be stored in presets;
    // ModAmount is stored and is refused as the first of them.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"2\" engine-dest=\"2\"/>",
                      "[ModMatrixManager] node first_amount missing"},
                     {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"2\" engine-dest=\"2\">"
                      "<first_amount param=\"ModAmount\"/><first_gui_src param=\"Combinate1_Source\"/>"
                      "<first_gui_dest param=\"Combinate1_Mod\"/><gui_amounts nb_amounts=\"1\" param=\"Macro1\"/>"
                      "</modmatrixmanager>",
                      "[ModMatrixManager] engine amounts parameter must not be saved in preset. Use notsedmodified=1"},
                 });
}

TEST_F(ParamRules, EngineCacheReadsItsSettings)
{
    // Two nodes for the same instrument add up to one entry, with the maximum from the first and
    // the minimum from the second, so a later node does not wipe out what an earlier one set.
    ASSERT_EQ(Build("<engine_cache max_count=\"6\" smooth_transition=\"true\" wait_for_async_load=\"1\">"
                    "<instrument name=\"Lumo\" max_count=\"3\"/><instrument name=\"Lumo\" min_count=\"2\"/>"
                    "</engine_cache>"),
              "");
    const auto* cache = dynamic_cast<const EngineCache*>(Rules().mEngineCache.get());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetTotalCount(), 6u);
    EXPECT_EQ(cache->GetTransitionKind(), PresetTransitionKind::kAuto);
    EXPECT_TRUE(cache->GetWaitForAsyncLoad());
    ASSERT_EQ(cache->GetBounds().size(), 1u);
    EXPECT_EQ(cache->GetBounds().begin()->second.mMinCount, 2u);
    EXPECT_EQ(cache->GetBounds().begin()->second.mMaxCount, 3u);
    // max_count has no default and must be given. A transition_kind is checked even when
    // smooth_transition is present, and its spelling in the file is not that of the enumerator:
    // "Auto" is refused although kAuto exists.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<engine_cache/>", "engine_cache: Attribute (max_count) required not defined"},
                     {"<engine_cache max_count=\"1\" smooth_transition=\"true\" transition_kind=\"Auto\"/>",
                      "EngineCache: unknown preset transition kind: \"Auto\""},
                     {"<engine_cache max_count=\"1\"><instrument name=\"Other\"/></engine_cache>",
                      "Instrument name 'Other' not linked to an audio processor."},
                 });
}

TEST(PolyLimiterVoices, ItemNamesGiveVoiceCounts)
{
    // A number in the item's text wins over its processor value, as in "8 Voices" and "x16", and
    // both Mono and Legato mean one voice. "Poly" has no number, and its expected 4 is one more
    // than its processor value 3. The descriptor only points at the list, so the list must outlive
    // it.
    ItemList items;
    items.mTexts = {"Mono", "Legato", "8 Voices", "x16", "Poly"};
    items.mProcessorValues = {0, 1, 2, 3, 3};
    ParamDescriptor descriptor;
    descriptor.mItemList = &items;
    EXPECT_EQ(SlotPolyLimiter::VoiceCounts(descriptor), (std::vector<int32_t>{1, 1, 8, 16, 4}));
}

TEST_F(ParamRules, PresetReportsResetAndApplyTheLocalPreset)
{
    const std::string a = "Osc1_PitchEGFeedbackCurrentPhase", b = "Osc1_DCWEGFeedbackCurrentPhase";
    // Found under the folder beside the resources folder named "resources" (here the same).
    const std::string name = "local-" + std::to_string(::getpid()) + ".xml";
    std::string resources = Corvane::Resources::GetInstance()->GetResourcesFolder();
    // With a trailing slash, parent_path would strip just the slash and return the resources
    // folder itself instead of the folder above it, and the file would be written one level too
    // deep.
    if (!resources.empty() && resources.back() == '/')
        resources.pop_back();
    const std::string local = (std::filesystem::path(resources).parent_path() / "resources" / name).string();
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    std::ofstream(local) << "<rootnode><param value=\"0.1\"/><param value=\"1.5\"/></rootnode>";
    // Two rules that act when the current preset is reported as changed. The first resets
    // ModAmount, but only during a load; the second writes the values of a file to its parameters
    // in order, but only while its enable parameter is on.
    ASSERT_EQ(Build("<param_reseter_onload param=\"ModAmount\"/>"
                    "<local_preset_reseter path=\"" + name + "\" "
                    "reset-enable-param=\"Osc1_Function1_MidiSync\"><param name=\"" + a + "\"/><param name=\"" + b +
                    "\"/></local_preset_reseter>"),
              "");
    auto& manager = *Controller().GetPresetManager();
    Set("ModAmount", 0.6f);
    // No load is under way, so the on-load reset leaves the 0.6 alone. The enable parameter is
    // still off, so the local preset's 0.1 is not written either.
    manager.NotifyCurrentPresetChanged();   // not while loading: kept; switch off: no local preset
    EXPECT_EQ(Value("ModAmount"), 0.6f);
    EXPECT_EQ(Value(a), 0.0f);
    Set("Osc1_Function1_MidiSync", 1.0f);
    manager.NotifyCurrentPresetChanged();
    EXPECT_FLOAT_EQ(Value(a), 0.1f);
    EXPECT_FLOAT_EQ(Value(b), 1.5f);   // not clamped
    // The file is read again at each report, so removing it shows at the next one. The failure is
    // written to the log and does not throw out of the notification.
    std::filesystem::remove(local);
    manager.NotifyCurrentPresetChanged();
    EXPECT_GE(mInstance.mLog.Find(" Error on opening XML file (" + local + ")"), 0);
}

TEST_F(ParamRules, ConstantsFileIncludingItselfIsReadOnce)
{
    // The include comes before the TARGET constant on purpose: refusing to read the file a second
    // time must not end the first reading, or TARGET would stay undefined.
    Write("consts.xml", "<rootnode><constants><xmlfile filename=\"consts.xml\"/>"
                        "<string name=\"TARGET\" value=\"ModAmount\"/></constants></rootnode>");
    ASSERT_EQ(Build("<constants><xmlfile filename=\"consts.xml\"/></constants>"
                    "<param_reseter src=\"PolyMode\"><child name=\"Poly\"/><child name=\"Legato\"/>"
                    "<all><param name=\"${TARGET}\" defaultvalnorm=\"0.5\"/></all></param_reseter>"),
              "");
    // The refusal is logged, and the build still succeeds. The edit below then proves that
    // ${TARGET} was replaced by ModAmount in the reseter that uses it.
    EXPECT_GE(mInstance.mLog.Find("[XML] Constants file already being read, not included again: "), 0);
    Set("PolyMode", 1.0f);
    EXPECT_EQ(Value("ModAmount"), 0.5f);
}

// A preset load through the preset manager: the lock writes the user's values back over the
// preset's and the link group passes its master's value on; their listeners (the editor's
// controls) hear the values kept and passed on last.
TEST_F(ParamRules, LoadThroughThePresetManagerRunsLocksAndLinks)
{
    // The lock parameter has to be one that presets do not store. Otherwise the load would bring
    // back the state from when the preset was saved, with the lock off, in the middle of the test.
    const std::string lock = "Osc1_AMPEGFeedbackCurrentPhase";   // not saved in presets
    const std::string a = "Osc1_PitchEGFeedbackCurrentPhase", b = "Osc1_DCWEGFeedbackCurrentPhase";
    ASSERT_EQ(Build("<preset_parameters_lock lock=\"" + lock + "\"><param name=\"ModAmount\"/>"
                    "</preset_parameters_lock><param_linked><param name=\"" + a + "\" master=\"true\"/>"
                    "<param name=\"" + b + "\"/></param_linked>"),
              "");
    auto& manager = *Controller().GetPresetManager();
    // The preset is taken with ModAmount at 0.8, before the user's 0.3 is set. The two must
    // differ, or the test could not tell a kept value from a loaded one.
    Set("ModAmount", 0.8f);
    Corvane::JuceCorvaneLib::PresetData preset = manager.GetCurrentPresetData();
    preset.mId.mName = "Locked";
    preset.mId.mBank = "Tests";
    const std::string path = mFolder + "/Locked.lumopreset";
    ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset));
    ASSERT_TRUE(std::filesystem::is_regular_file(path));

    Set(lock, 1.0f);
    // Set after the lock is on, so that 0.3 is recorded as the value to keep in place of the 0.8
    // found at the switch.
    Set("ModAmount", 0.3f);
    Controller().ForceParamValue(kLoadSource, Id(a), ParamValue(0.6f));   // the group apart, silently
    HeardValues heard;
    // Listeners stand in for the editor's controls. What counts is the last value each one hears:
    // a load may announce the preset's value first, but the kept or linked value must follow it.
    Controller().RegisterController(Id("ModAmount"), &heard);
    Controller().RegisterController(Id(b), &heard);
    // Loads the same preset in both modes. In the second round its name is already the current
    // one, so the wait depends on the request still being in progress.
    for (const bool async : {false, true})
    {
        SCOPED_TRACE(async);
        Corvane::JuceCorvaneLib::PresetToLoadInfo request;
        request.mPath = path;
        request.mAsync = async ? 1 : 0;
        manager.RequestLoad(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Nothing else delivers the controller's messages in a test, so the loop does it by hand
        // until the preset is current and the request is done. The ten-second limit turns a load
        // that never finishes into a failed assertion instead of a hang.
        while ((manager.GetCurrentPreset().mId.mName != "Locked" || manager.IsRequestInProgress()) &&
               std::chrono::steady_clock::now() < deadline)
        {
            Controller().DispatchMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(manager.GetCurrentPreset().mId.mName, "Locked");
        EXPECT_EQ(Value("ModAmount"), 0.3f);
        EXPECT_FLOAT_EQ(float(Controller().getParamNormalized(Id("ModAmount"))), 0.3f);
        // The group was pulled apart before the load by writing 0.6 to the master from the load
        // source. Being equal again shows that the load reapplied the link, with the master
        // leading.
        EXPECT_EQ(Value(b), Value(a));
        EXPECT_EQ(heard.Last(Id("ModAmount")), 0.3f);
        EXPECT_EQ(heard.Last(Id(b)), Value(a));
    }
}

TEST_F(ParamRules, PolyLimiterForcesWhatTheEngineGets)
{
    const std::string instrument = Corvane::JuceCorvaneLib::GetInstrumentName(BaseController::kInstrumentId, true);
    // At most 32 voices may sound, counted as notes times unison voices. The instrument's name is
    // asked for instead of written out, so it matches what the rule looks up.
    ASSERT_EQ(Build("<poly_limiter><instrument name=\"" + instrument +
                    "\" poly_param=\"PolyVoices\" unison_param=\"UnisonVoices\" max_voices=\"32\"/></poly_limiter>"),
              "");
    auto* limiter = dynamic_cast<SlotPolyLimiter*>(Rules().mPolyLimiter.get());
    ASSERT_NE(limiter, nullptr);
    // Tells the limiter which instrument the slot plays, and so which limits apply, before any
    // forced value is asked for.
    limiter->SetInstrument(BaseController::kInstrumentId, false);
    const uint32_t poly = Id("PolyVoices"), unison = Id("UnisonVoices");
    // Items: 1 to 8, 16, 32 voices; unison 1 to 8 voices per note.
    struct Case
    {
        float mUnison;
        float mPoly;
        float mForced;
    } cases[] = {
        {0.0f, 1.0f, 1.0f},               // 32 x 1 fits
        {1.0f, 1.0f, 3.0f / 9.0f},        // 8 per note: 4 notes
        {3.0f / 7.0f, 1.0f, 7.0f / 9.0f}, // 4 per note: 8 notes
        {1.0f, 2.0f / 9.0f, 2.0f / 9.0f}, // 3 notes x 8 fit
    };
    // PolyVoices has ten items, so item n is n/9; UnisonVoices has eight, so item n is n/7. Third
    // case: 3/7 is item 3, four voices per note, 32 / 4 = 8 notes, which is item 7, or 7/9.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mUnison);
        Set("UnisonVoices", c.mUnison);
        Set("PolyVoices", c.mPoly);
        // A missing forced value becomes -1, which matches no case, so it fails the comparison
        // instead of being read from an empty optional.
        EXPECT_FLOAT_EQ(limiter->GetForcedValue(poly).value_or(-1.0f), c.mForced);
        // The engine gets the forced value, from the host's blocks too; the host keeps the user's.
        EXPECT_FLOAT_EQ(Controller().GetForcedEngineValue(poly, c.mPoly), c.mForced);
        EXPECT_FLOAT_EQ(float(Controller().getParamNormalized(poly)), c.mPoly);
        // The 0.5 passed in is ignored: the answer is the unison value the user has set. Only the
        // number of notes gives way when the product is too large.
        EXPECT_FLOAT_EQ(Controller().GetForcedEngineValue(unison, 0.5f), c.mUnison);
    }
    // The instrument must be known by name, and a limit for single use is accepted only together
    // with one for multi use.
    ExpectErrors([this](const std::string& inBody) { return Build(inBody); },
                 {
                     {"<poly_limiter><instrument name=\"Nothing\"/></poly_limiter>",
                      "poly_limiter: Unknown instrument \"Nothing\"."},
                     {"<poly_limiter><instrument name=\"" + instrument + "\" max_voices_single=\"2\"/></poly_limiter>",
                      "PolyLimiter: " + instrument + ": max_voices_multi required if you have max_voices_single"},
                 });
}
