// Reading the controller description files: controllers, their ports and options, their actions
// and flags, the standalone configuration, includes (a file including itself is read once), and
// every refusal with its message.

#include "MidiOutputDoubles.h"
#include "basictools/CException.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;

namespace
{
class Descriptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only Mode and Arp have discrete counts, 4 and 2, which the tests of item and value lists
        // depend on; 100 to 103 are the keys under which the parameter actions are found later.
        mHost.mNames = {{"Cutoff", 100}, {"Level", 101}, {"Mode", 102}, {"Arp", 103}};
        mHost.mDiscrete = {{102, 4}, {103, 2}};
    }
    // Reads a main file made of the default controller and the given content.
    bool Load(const std::string& inContent, const std::string& inName = "main.xml")
    {
        // The default controller is put in front of each content, so a successful reading yields a
        // description named Keys even when the content declares none.
        return mManager.LoadMIDIControllersFile(mFolder.Write(inName, "<defaultcontroller name=\"Keys\"/>" + inContent));
    }
    // The CException text of reading that content.
    std::string Failure(const std::string& inContent)
    {
        // An error of another type comes back with the prefix "std: ", which shows it in the
        // failure text. A reading that goes through returns a text that matches none of the
        // expected messages.
        try
        {
            Load(inContent);
        }
        catch (const Corvane::CException& error)
        {
            return error.what();
        }
        catch (const std::exception& error)
        {
            return std::string("std: ") + error.what();
        }
        return "no failure";
    }
    const ControllerDescription& Named(const std::string& inName) { return mManager.FindController(inName); }

    Folder mFolder;
    HostDouble mHost;
    PortRecord mRecord;
    // Declared last, so the manager is built after the host and the record it is given and
    // destroyed before them.
    OutputMidiManager mManager{&mHost, std::make_unique<RecordingFactory>(mRecord)};
};
} // namespace

TEST_F(Descriptions, ControllersPortsAndOptions)
{
    ASSERT_TRUE(Load("<controller name=\"Keys\" midiname=\"X\" midiname=\"Y\" patchid_setvalues=\"0x21\" "
                     "patchid_global=\"010\" substr=\"1\" openoutput=\"0\" synth=\"true\" sleep_between_messages=\"0\" "
                     "midiforward=\"parts\"><device outputname=\"Out\" inputname=\"In\"/><device midiname=\"Both\"/>"
                     "<flags display_values=\"1\" lock_in_category=\"1\"/><flags lock_in_category=\"0\" "
                     "singleinstance_link=\"true\"/></controller>"
                     "<controller name=\"Pads\" midiname=\"P\"/><midiconfig name=\"Keys\"/>"));
    ASSERT_EQ(mManager.GetDescriptions().size(), 2u);
    const ControllerDescription& keys = Named("Keys");
    // A midiname fills both lists, while outputname and inputname fill one each. The device with
    // Out and In therefore takes the third place in both, and the lists stay paired.
    EXPECT_EQ(keys.outputNames, (std::vector<std::string>{"X", "Y", "Out", "Both"}));
    EXPECT_EQ(keys.inputNames, (std::vector<std::string>{"X", "Y", "In", "Both"}));
    // Numbers follow the C prefixes: 0x21 is hexadecimal, or 33, and 010 is octal, or 8.
    EXPECT_EQ(keys.patchIdSetValues, 0x21);
    EXPECT_EQ(keys.patchIdGlobal, 8);
    EXPECT_TRUE(keys.substr);
    EXPECT_FALSE(keys.openOutput);
    EXPECT_TRUE(keys.synth);
    EXPECT_FALSE(keys.sleepBetweenMessages);
    EXPECT_EQ(keys.midiForward, kForwardParts);
    // Several flags nodes combine in file order: the first sets the category lock, the second
    // clears it again with 0 and adds the single instance flag, and display_values stays set from
    // the first.
    EXPECT_EQ(keys.flags, uint64_t(kFlagDisplayValues | kFlagSingleInstanceLink));
    const ControllerDescription& pads = Named("Pads");
    EXPECT_TRUE(pads.openOutput);
    EXPECT_TRUE(pads.sleepBetweenMessages);
    EXPECT_EQ(pads.midiForward, kForwardNone);
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Keys");
}

TEST_F(Descriptions, DefaultControllerIncludesAndTheirCycles)
{
    Corvane::Test::LogCapture log({"midi"}, "controller-descriptions");
    mFolder.Write("extra.xml", "<controller name=\"Pads\" midiname=\"P2\"/><controller name=\"Faders\" midiname=\"F\"/>"
                               "<include controllers=\"deeper.xml\"/>");
    // This file does exist, so the absence of Deep from the result comes from the nested include
    // not being followed, not from a file that could not be found.
    mFolder.Write("deeper.xml", "<controller name=\"Deep\" midiname=\"D\"/>");
    mFolder.Write("empty.xml", "");
    // None of the last three includes fails the reading: the missing file, the main file itself
    // and the path outside the folder are passed over, and the controllers of the other files are
    // kept.
    ASSERT_TRUE(Load("<controller name=\"Pads\" midiname=\"P\"/><include controllers=\"extra.xml\"/>"
                     "<include controllers=\"missing.xml\"/><include controllers=\"main.xml\"/>"
                     "<include controllers=\"../outside.xml\"/>"));
    std::vector<std::string> names;
    for (const ControllerDescription& description : mManager.GetDescriptions())
        names.push_back(description.name);
    // Includes of included files are not read; the default controller no file declares comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"Pads", "Pads", "Faders", "Keys"}));
    // Two controllers are named Pads; the search returns the first, so the main file wins over the
    // included one.
    EXPECT_EQ(Named("Pads").outputNames, (std::vector<std::string>{"P"}));
    EXPECT_TRUE(Named("Keys").outputNames.empty());
    EXPECT_EQ(log.Count("includes itself: read once"), 1u) << log.All();
    EXPECT_TRUE(log.Contains("included file outside its folder")) << log.All();
}

TEST_F(Descriptions, StandaloneConfiguration)
{
    ASSERT_TRUE(Load("<standalone openalloutputs=\"1\"/><controller name=\"Keys\" midiname=\"K\"/>"));
    const StandalonePortConfig& config = mManager.GetStandaloneConfig();
    EXPECT_TRUE(config.openAllOutputs);
    EXPECT_TRUE(config.enableMidiOutput);
    EXPECT_FALSE(config.openAllInputs);
    EXPECT_EQ(config.midiInputs, std::vector<std::string>{""});
    // Here openallports opens the inputs too, and output, which was enabled after the first
    // reading, must now be off: that setting may not carry over on the same manager.
    ASSERT_TRUE(Load("<standalone openallports=\"1\" midioutputs=\"A,,B\"/><controller name=\"Keys\" midiname=\"K\"/>"));
    EXPECT_TRUE(mManager.GetStandaloneConfig().openAllInputs);
    EXPECT_FALSE(mManager.GetStandaloneConfig().enableMidiOutput);
    EXPECT_EQ(mManager.GetStandaloneConfig().midiOutputs, (std::vector<std::string>{"A", "", "B"}));
}

TEST_F(Descriptions, ActionsOfParametersControlsInitAndClose)
{
    // Single action nodes carry their own target, while an actions node hands its type, version,
    // index and sub-command to its children. The results land in four places: by parameter id, by
    // control number, and in the init and close lists.
    ASSERT_TRUE(Load(
        "<controller name=\"Keys\" midiname=\"K\">"
        "<action type=\"set_led\" version=\"2\" param=\"Arp\" itemid=\"40\" onvalue=\"0x7F\" onlyfromcc=\"1\"/>"
        "<action type=\"connect\" version=\"3\" subcommandid=\"0x02\" itemid=\"1\" init=\"1\"/>"
        "<action type=\"rpn\" version=\"7\" param=\"Level\" itemid=\"16684\"/>"
        "<actions type=\"set_value\" version=\"2\" index=\"3\" subcommandid=\"1\">"
        "<param param=\"Cutoff\" itemid=\"14\" async=\"1\"/>"
        "<param param=\"Mode\" senddiscreteval=\"1\"><item itemid=\"5\"/><item all_items_off=\"1\"/><item itemid=\"6\"/>"
        "<item itemid=\"7\"/></param>"
        "<control control=\"20+1\" itemid=\"21\"/><control control=\"22.9\" itemid=\"22\"/>"
        "<init itemid=\"9\"/><on_close itemid=\"10\"/></actions>"
        "<actions type=\"set_property\" version=\"3\" subcommandid=\"5\">"
        "<on_close index=\"2\"><multiple_item itemid=\"3\"/><multiple_item itemid=\"4\"/></on_close></actions>"
        "</controller>"));
    const ControllerDescription& keys = Named("Keys");
    ASSERT_EQ(keys.paramActions.size(), 4u);
    const ControllerAction& led = keys.paramActions.at(103);
    EXPECT_EQ(led.kind, ActionKind::kSetLed);
    EXPECT_EQ(led.onValue, 127);
    // One attribute settles two flags: onlyfromcc turns transmitFromCC on and transmitFromOther
    // off.
    EXPECT_TRUE(led.transmitFromCC);
    EXPECT_FALSE(led.transmitFromOther);
    EXPECT_EQ(keys.paramActions.at(101).version, 1u);   // rpn: the version is not read
    const ControllerAction& cutoff = keys.paramActions.at(100);
    EXPECT_EQ(cutoff.index, 3);
    EXPECT_EQ(cutoff.subCommandId, 1);
    EXPECT_TRUE(cutoff.async);
    const ControllerAction& mode = keys.paramActions.at(102);
    EXPECT_EQ(mode.discreteValueCount, 4);
    // The all_items_off entry is stored as item 0 and keeps its place, so the list has one entry
    // for each of Mode's 4 values, and the second value stands for no item.
    EXPECT_EQ(mode.itemIds, (std::vector<int32_t>{5, 0, 6, 7}));
    ASSERT_EQ(keys.controlActions.size(), 2u);
    // The control number is worked out from an expression: 20+1 gives 21, and 22.9 is cut down to
    // 22 rather than rounded up.
    EXPECT_EQ(keys.controlActions.at(21).itemId, 21);
    EXPECT_TRUE(keys.controlActions.at(21).onlyIfChanged);
    EXPECT_EQ(keys.controlActions.count(22), 1u);
    // The connect action comes from a single node with init="1" and the other from an init node;
    // both end up in one list, in file order.
    ASSERT_EQ(keys.initActions.size(), 2u);
    EXPECT_EQ(keys.initActions[0].kind, ActionKind::kConnect);
    EXPECT_EQ(keys.initActions[1].itemId, 9);
    ASSERT_EQ(keys.closeActions.size(), 2u);
    // The on_close node of the second group gives its own index, and its multiple_item children
    // turn the multiple flag on.
    EXPECT_EQ(keys.closeActions[1].index, 2);
    EXPECT_TRUE(keys.closeActions[1].mUseMultipleItems);
}

TEST_F(Descriptions, RefusalsNameTheirFault)
{
    // This opens the controller without closing it, so each case that starts with it has to add
    // the closing tag.
    const std::string k = "<controller name=\"Keys\" midiname=\"K\">";
    // Each case pairs a content with a part of the message it must give. Some sit just past a
    // limit: onvalue 128 and -1 around 0 to 127, version 4 with 3 as the highest, three items
    // against the 4 values of Mode, one text against the 2 of Arp. A parameter assigned twice
    // gives one message for two single nodes and another for a single node and a group. Item 0
    // cannot be written as an itemid, and all_items_off accepts 1 but not true.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<controller name=\"Keys\" midiname=\"X\" inputname=\"A\" midiname=\"Y\"/>", "as much midi input names"},
        {"<controller name=\"Keys\" outputname=\"X\"/>", "outputname is not supported on the main <controller> node"},
        {"<controller name=\"Keys\"><device midiname=\"A\" inputname=\"B\"/></controller>", "In device nodes, you must give both"},
        {"<controller name=\"Keys\"><device outputname=\"A\"/></controller>", "In device nodes, you must give both"},
        {"<controller name=\"Keys\"><device midiname=\"\"/></controller>", "output name required in device node."},
        {"<controller name=\"Keys\"/>", "You must give at least 1 output name"},
        {"<controller name=\"Keys\" midiname=\"K\" midiforward=\"ALL\"/>", "midiforward: expected (0/1/all/parts), got 'ALL'."},
        {"<controller name=\"Keys\" midiname=\"K\" midiforward=\"\"/>", "expected (0/1/all/parts), got ''."},
        {"<standalone openalloutputs=\"1\" enablemidioutput=\"0\"/>" + k + "</controller>", "are incompatible."},
        {"<standalone openallports=\"0\" openallinputs=\"0\"/>" + k + "</controller>", "Can't use both openallports"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"1\"/>"
             "<actions type=\"set_value\" version=\"2\"><param param=\"Cutoff\" itemid=\"2\"/></actions></controller>",
         "Keys: paramid 100 have been assigned two times."},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"1\"/>"
             "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"2\"/></controller>",
         "Keys: param Cutoff has been assigned twice."},
        {k + "<action type=\"lcd\" version=\"1\" param=\"Cutoff\"/></controller>", "Keys: Action 'lcd' not supported by protocol version 1"},
        {k + "<action type=\"set_value\" version=\"3\" param=\"Cutoff\" itemid=\"1\"/></controller>", "not supported by protocol version 3"},
        {k + "<action type=\"set_value\" version=\"4\" param=\"Cutoff\" itemid=\"1\"/></controller>", "Bad version for action node: '4'. Max version is 3"},
        {k + "<action type=\"set_value\" version=\"x\" param=\"Cutoff\" itemid=\"1\"/></controller>", "Bad version for action node: 'x'"},
        {k + "<action type=\"blink\" version=\"2\" param=\"Cutoff\"/></controller>", "Keys: Unknown midi message type 'blink'"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Nope\" itemid=\"1\"/></controller>", "Keys: bad parameter name: Nope"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"1\" onvalue=\"128\"/></controller>", "onvalue must be between 0 and 127."},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"1\" onvalue=\"-1\"/></controller>", "onvalue must be between 0 and 127."},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Mode\"><item itemid=\"1\"/><item itemid=\"2\"/>"
             "<item itemid=\"3\"/></action></controller>",
         "Keys: nb items (3) MUST BE EQUAL to param nb items (4)"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\"><item itemid=\"0\"/></action></controller>", "cannot have itemid=0."},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\"><item all_items_off=\"true\"/></action></controller>",
         "noitem=1 is the only syntax enabled"},
        {k + "<action type=\"lcd\" version=\"2\" init=\"1\"/></controller>", "lcd or soft_connect action can't be done at init."},
        {k + "<action type=\"lcd\" version=\"2\" param=\"Cutoff\" itemid=\"3\"/></controller>", "action can't have an itemid attribute"},
        {k + "<action type=\"set_value\" version=\"2\" itemid=\"3\"/></controller>", "single action node requires"},
        {k + "<actions type=\"set_value\" version=\"2\" param=\"Cutoff\"/></controller>", "actions node can't have"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"3\" onlyfromcc=\"1\" transmitfromcc=\"0\"/>"
             "</controller>",
         "onlyfromcc can't be used with"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"3\" index=\"1\"/></controller>", "does not support 'index' attribute"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"3\"><value string=\"a\"/></action></controller>",
         "don't support group values."},
        {k + "<action type=\"set_led_color_string\" version=\"2\" param=\"Arp\" itemid=\"3\"><value string=\"a\"/>"
             "</action></controller>",
         "Param values nb items (1) MUST BE EQUAL to param (id=103, itemid=3) nb items (2)"},
        {k + "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" onvalue=\"1\" senddiscreteval=\"1\" itemid=\"3\"/>"
             "</controller>",
         "can't have both 'onvalue' and 'senddiscreteval'."},
    };
    // One manager reads all the cases in turn, so anything a failed reading left behind could
    // disturb the next one.
    for (const auto& [content, message] : cases)
    {
        const std::string failure = Failure(content);
        EXPECT_NE(failure.find(message), std::string::npos) << content << "\n  gave: " << failure;
        // A failed reading leaves no description behind.
        EXPECT_TRUE(mManager.GetDescriptions().empty()) << content;
    }
}

TEST_F(Descriptions, ColourValuesAndHexBytes)
{
    ASSERT_TRUE(Load("<controller name=\"Keys\" midiname=\"K\"><action type=\"set_led_color_string\" version=\"3\" "
                     "param=\"Arp\" itemid=\"3\"><value string=\"0x0A1B\"/><value string=\"0x0A1\"/></action></controller>"));
    // After 0x the digits are taken in pairs, so 0A1B becomes the two bytes 0A and 1B. Three
    // digits do not pair up: that text comes out without bytes but keeps its place, so the list
    // still matches the 2 values of Arp.
    EXPECT_EQ(Named("Keys").paramActions.at(103).values, (std::vector<std::string>{"\x0A\x1B", ""}));
}
