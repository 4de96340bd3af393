// The XML form of a configuration: what the writer emits (attributes, their order, number
// forms), what the reader accepts and refuses, and the current configuration carried in a
// plug-in state, whose outside values are bounded.

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiConfigXml.h"

#include "basictools/xml_tools.h"
#include "tests/common/LogCapture.h"
#include "tests/midi/MidiTestUtils.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Adds nothing, so the tests exercise the behaviour of the base class itself.
class XmlTestManager : public BasicMidiAssignmentManager
{
};

// The attributes of every "assignment" element of the first "midiconfig", in document order.
std::vector<Attributes> AssignmentsOf(const std::string& inText)
{
    // The document is local and takes its nodes with it on return, which is why names and values
    // are copied into strings. The text must have a root element with a "midiconfig" below it, as
    // neither step is checked for null.
    const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(inText, false);
    std::vector<Attributes> result;
    const xml_tools::Node* config = document->first_node()->first_node("midiconfig");
    for (const xml_tools::Node* node = config->first_node("assignment"); node != nullptr;
         node = node->next_sibling("assignment"))
    {
        // This reference points into the vector and is valid until the next emplace_back, so each
        // element's attributes are filled in before the loop moves on.
        Attributes& attributes = result.emplace_back();
        for (const xml_tools::Attribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
            attributes.emplace_back(a->name(), a->value());
    }
    return result;
}

// Runs the writer alone, without a manager: it builds an empty document with a root, lets the
// writer append the configuration below it, and returns the whole text.
std::string Written(const MidiAssignmentConfig& inConfig, bool inEditableOnly)
{
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    xml_tools::Node* root = xml_tools::CreateDocument(document);
    WriteMidiConfigToXml(*document, root, inConfig, inEditableOnly);
    return xml_tools::DocumentToString(*document);
}

MidiAssignmentConfig::CCMap::size_type Read(const std::string& inElements, MidiConfigManager::ConfigList& outList,
                                            const MidiParamNameResolver& inResolver = {})
{
    const xml_tools::DocumentPtr document =
        xml_tools::MakeDocumentFromText(Corvane::Test::MidiDocument(inElements), false);
    // The reader is given the first child of the root and walks on through its siblings. Results
    // are appended to outList, so the returned size also counts what the caller already had in the
    // list.
    MidiConfigManager::GetMidiConfigsFromXmlDocument(outList, document->first_node()->first_node(), inResolver);
    return outList.size();
}

// Wraps the assignments in a named configuration, because the reader skips those without a name.
// The resolver knows a single name, "Volume", as parameter 77 and answers -1 for others. If
// nothing was read, at(0) throws and the test fails there.
MidiAssignmentConfig ReadOne(const std::string& inAssignments)
{
    MidiConfigManager::ConfigList list;
    Read("<midiconfig name=\"T\">" + inAssignments + "</midiconfig>", list,
         [](const std::string& inName) { return inName == "Volume" ? 77 : -1; });
    return list.at(0);
}
} // namespace

TEST(MidiConfigXml, ACCEntryIsWrittenWithItsAttributesInOrder)
{
    MidiAssignmentConfig config;
    config.SetName("Mine");
    // A fresh assignment covers the full range and is absolute, so the written element has no
    // "min", "max" or "isrelative": attributes at their default are left out.
    config.AssignCC(7, 0, 5, false, false);
    EXPECT_EQ(AssignmentsOf(Written(config, false)),
              (std::vector<Attributes>{{{"controller", "7"}, {"paramid", "5"}, {"channel", "0"}}}));

    // 64 / 127 is written as 0.503937. The maximum stays at 1 and is still omitted.
    config.SetCCRange(7, 0, 64.0f / 127.0f, 1.0f);
    config.FindCC(7, 0)->isRelative = 1;
    const std::string text = Written(config, false);
    EXPECT_EQ(AssignmentsOf(text), (std::vector<Attributes>{{{"controller", "7"},
                                                              {"paramid", "5"},
                                                              {"isrelative", "1"},
                                                              {"min", "0.503937"},
                                                              {"channel", "0"}}}));
    EXPECT_NE(text.find("<midiconfig name=\"Mine\" factory=\"0\""), std::string::npos) << text;
    // Cuts out the text from the first assignment up to the closing tag and reads it back under a
    // new configuration element. Six decimals are enough for the round trip: 0.503937 * 127 is
    // just under 64 and rounds to 64, and the absent "max" comes back as 127.
    const MidiAssignmentConfig back = ReadOne(text.substr(text.find("<assignment"),
                                                          text.find("</midiconfig>") - text.find("<assignment")));
    EXPECT_EQ(back.FindCC(7, 0)->min, 64);
    EXPECT_EQ(back.FindCC(7, 0)->max, 127);
    EXPECT_EQ(back.FindCC(7, 0)->isRelative, 1);
}

TEST(MidiConfigXml, EditableOnlyWritingTakesEditableEntriesOfEveryKind)
{
    MidiAssignmentConfig config;
    config.SetName("Kibo 3");
    config.factory = true;
    config.AssignCC(20, 1, 5, false, false);                 // not editable
    config.ccAssignments[MidiAssignmentConfig::CCKey(21, 0)].editable = true;   // editable, no parameter
    // The second value is the parameter, followed by the minimum, the maximum and the editable
    // flag. The full range here is 0..16383 instead of a controller's 0..127.
    config.rpnAssignments[MidiAssignmentConfig::RPNKey(3, 0)] = MidiRPNAssignment{false, 9, 0, 16383, true, false};
    config.nrpnAssignments[MidiAssignmentConfig::RPNKey(300, 2)] =
        MidiRPNAssignment{false, 8, 8192, 16383, true, false};
    config.nrpnAssignments[MidiAssignmentConfig::RPNKey(301, 2)] = MidiRPNAssignment{false, 7, 0, 16383, false, false};

    // The order is controllers, then NRPNs, then RPNs, whatever the order of filling. Controller
    // 21 is written with parameter -1, so an editable entry survives even when unassigned. The
    // NRPN minimum is 8192 / 16383 = 0.500031.
    EXPECT_EQ(AssignmentsOf(Written(config, true)),
              (std::vector<Attributes>{
                  {{"controller", "21"}, {"paramid", "-1"}, {"channel", "0"}, {"editable", "1"}},
                  {{"nrpn", "300"}, {"paramid", "8"}, {"min", "0.500031"}, {"channel", "2"}, {"editable", "1"}},
                  {{"rpn", "3"}, {"paramid", "9"}, {"channel", "0"}, {"editable", "1"}}}));
    // The other mode is not a full dump: the editable entries are left out, and so is NRPN 301
    // although it is not editable. The one element left is the plain controller assignment.
    EXPECT_EQ(AssignmentsOf(Written(config, false)),
              (std::vector<Attributes>{{{"controller", "20"}, {"paramid", "5"}, {"channel", "1"}}}));
}

TEST(MidiConfigXml, TheReaderTakesValuesAsTheFilesGiveThem)
{
    MidiAssignmentConfig config = ReadOne(
        "<assignment controller=\"1\" paramid=\"3\" isrelative=\"2\" min=\"-0.5\" max=\"7\" channel=\"0\"/>"
        "<assignment nrpn=\"5\" rpn=\"9\" paramid=\"4\" channel=\"1\" min=\"0.5\"/>"
        "<assignment controller=\"2\" param=\"Volume\" channel=\"0\" takeover=\"scale\" ignore=\"1\" "
        "onlyifchanged=\"true\" editable=\"3\" non-exclusive-param-assignment=\"1\"/>"
        "<assignment controller=\"4\" paramid=\"6\" channel=\"0\"/>"
        "<assignment controller=\"4\" paramid=\"8\" channel=\"0\"/>"
        "<assignment paramid=\"10\" channel=\"3\"/>");
    const MidiCCAssignment& first = *config.FindCC(1, 0);
    // An "isrelative" of 2 is read as 0, not as true. The range is clamped before it is stored:
    // -0.5 becomes 0 and 7 becomes step 127.
    EXPECT_EQ(first.isRelative, 0);
    EXPECT_EQ(first.min, 0);
    EXPECT_EQ(first.max, 127);
    // The element carries both numbers, and the NRPN takes precedence: it is stored under 5, and 9
    // leaves nothing in the RPN map.
    ASSERT_EQ(config.nrpnAssignments.count(MidiAssignmentConfig::RPNKey(5, 1)), 1u);
    // 0.5 * 16383 = 8191.5, rounded up to 8192.
    EXPECT_EQ(config.nrpnAssignments.at(MidiAssignmentConfig::RPNKey(5, 1)).min, 8192);
    EXPECT_TRUE(config.rpnAssignments.empty());
    const MidiCCAssignment& named = *config.FindCC(2, 0);
    EXPECT_EQ(named.paramId, 77);
    EXPECT_EQ(named.takeover, kTakeoverScale);
    // The flags are given as "1", "true" and "3", and all of these forms count as set.
    EXPECT_TRUE(named.ignore && named.onlyIfChanged && named.editable && named.nonExclusive);
    EXPECT_EQ(config.FindCC(4, 0)->paramId, 8);   // the later one wins
    ASSERT_NE(config.FindCC(-1, 3), nullptr);     // neither number: a CC entry without controller
    EXPECT_EQ(config.FindCC(-1, 3)->paramId, 10);
}

TEST(MidiConfigXml, RefusedAssignmentsLeaveNoTraceAndAreLogged)
{
    struct Case
    {
        const char* element;
        const char* message;
        // Separates real refusals from warnings: controllers 32 and 121 are reported as used
        // internally, yet their entries are kept.
        bool stored;
    };
    const Case cases[] = {
        {"<assignment controller=\"10\" paramid=\"1\" param=\"Volume\" channel=\"0\"/>",
         " Can't have both 'param' and 'paramid' attributes.", false},
        {"<assignment controller=\"10\" param=\"Nothing\" channel=\"0\"/>", "Can't load param name Nothing", false},
        {"<assignment controller=\"10\" paramid=\"1\" takeover=\"Hook\" channel=\"0\"/>",
         " Unknown takeover mode : Hook", false},
        {"<assignment controller=\"10\" rpn=\"1\" paramid=\"1\" channel=\"0\"/>",
         " Error : We cannot have CC and RPN/NRPN assigned to the same param", false},
        {"<assignment controller=\"130\" paramid=\"1\" channel=\"0\"/>", "out of range", false},
        {"<assignment controller=\"10\" paramid=\"1\" channel=\"16\"/>", "out of range", false},
        {"<assignment controller=\"32\" paramid=\"1\" channel=\"0\"/>",
         " Error : CC 32 is used internally for playlist/song selection. Please use another CC", true},
        {"<assignment controller=\"121\" paramid=\"1\" channel=\"0\"/>",
         " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        // A new capture for each case, so a message logged by an earlier element cannot satisfy
        // the check of a later one.
        Corvane::Test::LogCapture log({"midi"}, "midi_xml_refusals");
        const MidiAssignmentConfig config = ReadOne(c.element);
        // The two maps are counted together because the element with both a controller and an RPN
        // number could end up in either. The index is checked as well, since an entry there
        // without its controller would be a dangling one.
        EXPECT_EQ(config.ccAssignments.size() + config.rpnAssignments.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(config.paramAssignments.size(), c.stored ? 1u : 0u);
        EXPECT_TRUE(log.Contains(c.message)) << log.All();
        EXPECT_TRUE(log.Contains("[GetMidiConfigsFromXmlDocument]"));
    }
    Corvane::Test::LogCapture log({"midi"}, "midi_xml_refusals");
    MidiConfigManager::ConfigList list;
    // No resolver is passed this time, so even "Volume" cannot be translated. The assignment is
    // dropped with a message, while the configuration itself still reaches the list.
    Read("<midiconfig name=\"T\"><assignment controller=\"1\" param=\"Volume\" channel=\"0\"/></midiconfig>", list);
    EXPECT_TRUE(list.at(0).ccAssignments.empty());
    EXPECT_TRUE(log.Contains("Can't use a param name in that context. Please use paramid instead."));
}

TEST(MidiConfigXml, ABadBooleanEndsTheDocumentAndNamelessConfigurationsAreSkipped)
{
    MidiConfigManager::ConfigList list;
    // Unlike a refused assignment, which is logged and skipped, a boolean that cannot be read
    // throws out of the whole read.
    EXPECT_ANY_THROW(Read("<midiconfig name=\"T\"><assignment controller=\"1\" paramid=\"1\" channel=\"0\" "
                          "onlyifchanged=\"yes\"/></midiconfig>",
                          list));
    // The read that threw may have left something in the list, and the count below must start from
    // zero.
    list.clear();
    // Of the four elements two are taken: the first has no name and <other/> is a different
    // element. Neither stops the walk, as "B" after them is still read.
    EXPECT_EQ(Read("<midiconfig factory=\"1\"/><midiconfig name=\"" + std::string(200, 'n') +
                       "\" factory=\"true\" readonly=\"2\"/><other/><midiconfig name=\"B\" factory=\"1\"/>",
                   list),
              2u);
    EXPECT_EQ(list[0].GetName(), std::string(127, 'n'));
    EXPECT_FALSE(list[0].factory);   // "true" is not a number
    // Here a number other than 0 counts as true, so "2" makes the configuration read-only.
    EXPECT_TRUE(list[0].readOnly);
    EXPECT_TRUE(list[1].factory);
    // A missing "readonly" gives false, although a default constructed configuration starts as
    // read-only. The reader sets the flag in both cases.
    EXPECT_FALSE(list[1].readOnly);
}

TEST(MidiConfigXml, AStateTextSelectsAnEqualStoredConfigurationOrInstallsAModifiedCopy)
{
    XmlTestManager source;
    source.SetMIDICCAssigned(5, 7, 0, false);
    source.SetCCRange(7, 0, false, 0.0f, 0.5f);
    // This is a reference to the source manager's own configuration, so the name set through it
    // appears in the exported text.
    MidiAssignmentConfig& current = source.GetCurrentMidiConfig(false);
    current.SetName("Live");
    const std::string text = source.GetCurrentMidiConfigAsXmlString();
    EXPECT_EQ(text.find("version=\"2\""), std::string::npos);

    XmlTestManager target;
    // A copy taken while the range still ends at 0.5. Later changes to the source do not reach it,
    // so the stored configuration keeps its content for the comparisons below.
    MidiAssignmentConfig stored = current;
    target.StoreMidiConfig({"Live", false}, stored, false);
    Corvane::Test::RecordingListener listener;
    target.AddListener(&listener);
    // Name and content match the stored configuration, so that one becomes current and is not
    // marked as modified. The listener hears of the switch exactly once.
    EXPECT_TRUE(target.SetCurrentMidiConfigFromXmlString(text));
    EXPECT_EQ(target.GetCurrentMidiConfigName(), "Live");
    EXPECT_FALSE(target.GetCurrentMidiConfig(false).modified);
    EXPECT_EQ(listener.configChanged, 1);

    // The name stays "Live" but the upper limit changes from 64 to 95 (0.75 * 127 = 95.25). The
    // text no longer equals the stored configuration, so its values are installed as a modified,
    // non-factory copy.
    source.SetCCRange(7, 0, false, 0.0f, 0.75f);
    EXPECT_TRUE(target.SetCurrentMidiConfigFromXmlString(source.GetCurrentMidiConfigAsXmlString()));
    EXPECT_TRUE(target.GetCurrentMidiConfig(false).modified);
    EXPECT_FALSE(target.GetCurrentMidiConfig(false).factory);
    EXPECT_EQ(target.GetCurrentMidiConfig(false).FindCC(7, 0)->max, 95);
    EXPECT_EQ(target.LookUpCCAssignment(1, 7, 0).paramId, 5);
    // The modified copy becomes current without being added to the stored configurations, so the
    // count does not grow.
    EXPECT_EQ(target.GetMidiConfigCount(), 1);
    // The listener is declared after the manager and is destroyed before it, so it has to be
    // unregistered while both still exist.
    target.RemoveListener(&listener);
}

TEST(MidiConfigXml, AStateTextIsReadWhateverItsRootAndRefusesWhatHoldsNoConfiguration)
{
    XmlTestManager manager;
    // The root is called "state" here and "rootnode" further down: the root's name plays no part,
    // the configuration is looked for among its children.
    EXPECT_TRUE(manager.SetCurrentMidiConfigFromXmlString(
        "<state><midiconfig name=\"S\" factory=\"0\"><assignment controller=\"3\" paramid=\"9\" channel=\"2\"/>"
        "</midiconfig></state>"));
    EXPECT_EQ(manager.GetCCAssignment(3, 2, false).paramId, 9);
    // Two ways of holding no configuration, both answered with false: a declaration without a root
    // element, and a root without children. Text that is cut off in the middle is a parse error
    // and throws instead, so callers have to handle both.
    EXPECT_FALSE(manager.SetCurrentMidiConfigFromXmlString("<?xml version=\"1.0\"?>"));
    EXPECT_FALSE(manager.SetCurrentMidiConfigFromXmlString("<rootnode/>"));
    EXPECT_ANY_THROW(manager.SetCurrentMidiConfigFromXmlString("<rootnode><midiconfig"));
    // After the three failed attempts the configuration from the first call is still current.
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "S");
}

TEST(MidiConfigXml, AStateWithValuesOutsideTheirRangesIsRefusedWhole)
{
    const std::string tooMany = [] {
        std::string elements;
        // Makes 2081 elements, one more than there are controllers. Controller and channel wrap
        // around, so element 2080 is controller 0 on channel 0 again. Each element is within range
        // by itself, and just the number of them breaks the limit.
        for (int i = 0; i < MidiAssignmentConfig::kNbAssignableControllers + 1; ++i)
            elements += "<assignment controller=\"" + std::to_string(i % 130) + "\" paramid=\"1\" channel=\"" +
                        std::to_string(i / 130 % 16) + "\"/>";
        return elements;
    }();
    // The first case puts a valid assignment before the one with controller 200, to show that
    // nothing of the state is applied once one value is out of range. When reading a list of
    // configurations, such an element is merely skipped. NRPN 20000 lies above the highest 14-bit
    // number, 16383.
    const std::string cases[] = {
        "<assignment controller=\"1\" paramid=\"1\" channel=\"0\"/><assignment controller=\"200\" paramid=\"2\" "
        "channel=\"0\"/>",
        "<assignment controller=\"1\" paramid=\"1\" channel=\"-7\"/>",
        "<assignment controller=\"1\" paramid=\"1\" channel=\"99\"/>",
        "<assignment nrpn=\"20000\" paramid=\"1\" channel=\"0\"/>",
        tooMany,
    };
    for (const std::string& assignments : cases)
    {
        SCOPED_TRACE(assignments.substr(0, 120));
        XmlTestManager manager;
        // Gives the manager an assignment of its own beforehand, so the checks can see that a
        // refused state leaves the current configuration untouched and does not bring in its name.
        manager.SetMIDICCAssigned(4, 20, 0, false);
        Corvane::Test::LogCapture log({"midi"}, "midi_xml_state_bounds");
        EXPECT_FALSE(manager.SetCurrentMidiConfigFromXmlString(Corvane::Test::MidiDocument(
            "<midiconfig name=\"Shared\" factory=\"0\">" + assignments + "</midiconfig>")));
        EXPECT_TRUE(log.Contains("MIDI configuration of the state refused")) << log.All();
        EXPECT_EQ(manager.GetCCAssignment(20, 0, false).paramId, 4);
        EXPECT_NE(manager.GetCurrentMidiConfigName(), "Shared");
    }
}
