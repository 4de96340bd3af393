// The "midiconfig" writer and reader, and the current configuration as the text a plug-in state
// carries.

#include "jucecorvanelib/src/Midi/MidiConfigXml.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

// Turns configurations into XML elements and back. Writing walks the CC entries channel by channel
// and, in the editable-only form, adds the NRPN and RPN entries. Reading gathers the attributes of
// an assignment and checks them before it touches the configuration, so a rejected element leaves
// it as it was. File loading and state loading share ReadMidiConfigs; a StateBounds pointer
// selects the strict treatment of a state. The state path then looks for an equal stored
// configuration, selects it or installs the received one, and notifies last.
#define MIDI_READ_ERROR(...) \
    CLOG_ERROR("midi", CLogFileName(__FILE__), ":", __LINE__, " [GetMidiConfigsFromXmlDocument] ", __VA_ARGS__)

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Entries keep a CC range in whole steps, the XML keeps it as fractions of 1: a minimum of 64 is
// written as 64/127, that is 0.503937.
constexpr int32_t kCCSteps = 127;
// The same for RPN and NRPN ranges, which have 14 bits (2^14 - 1) and therefore fit the uint16_t
// casts in ReadAssignment.
constexpr int32_t kRPNSteps = 16383;

// Matched exactly, case included. A text not listed here makes ReadAssignment drop that
// assignment; an absent attribute means kTakeoverNone.
const std::map<std::string, int32_t, std::less<>> kTakeoverNames = {
    {"none", kTakeoverNone},   {"hook", kTakeoverHook},
    {"scale", kTakeoverScale}, {"legacy_relative", kTakeoverLegacyRelative},
    {"knob", kTakeoverKnob},   {"global", kTakeoverGlobal}};

// Six decimals are fine enough for the smallest RPN step, 1/16383 or about 0.000061: the rounding
// of the text shifts a value by less than a hundredth of a step. Fewer decimals could merge
// neighbouring steps.
std::string FormatReal(float inValue)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", double(inValue));
    return text;
}

// Leaves out isrelative, min, max and editable when they equal what ReadAssignment takes for an
// absent attribute. The two sets of defaults must change together, or entries come back altered.
void WriteMidiAssignmentToXml(xml_tools::Document& ioDocument, xml_tools::Node* inConfig, int32_t inNumber,
                              int32_t inParamId, int32_t inChannel, bool inEditable, int32_t inKind, float inMin,
                              float inMax, bool inRelative)
{
    // Indexed by inKind, so the order must follow the values of the assignment kind constants, and
    // a new kind needs its name here.
    static const char* const kNumberNames[] = {"controller", "rpn", "nrpn"};
    xml_tools::Node* node = xml_tools::AddElement(ioDocument, "assignment", inConfig);
    xml_tools::AddAttribute(ioDocument, node, kNumberNames[inKind], std::to_string(inNumber));
    xml_tools::AddAttribute(ioDocument, node, "paramid", std::to_string(inParamId));
    if (inRelative)
        xml_tools::AddAttribute(ioDocument, node, "isrelative", "1");
    // The exact comparison is enough: 0/127 gives exactly 0 and 127/127 exactly 1, so an entry
    // with the full range writes neither min nor max.
    if (inMin != 0.0f)
        xml_tools::AddAttribute(ioDocument, node, "min", FormatReal(inMin));
    if (inMax != 1.0f)
        xml_tools::AddAttribute(ioDocument, node, "max", FormatReal(inMax));
    // Written even for channel 0, because the reader takes an absent channel as -1.
    xml_tools::AddAttribute(ioDocument, node, "channel", std::to_string(inChannel));
    if (inEditable)
        xml_tools::AddAttribute(ioDocument, node, "editable", "1");
}

// Tells an absent attribute (no value) from an empty one (an empty string). The length is passed
// along because rapidxml does not promise a terminating zero in every parse mode.
std::optional<std::string> Attribute(const xml_tools::Node* inNode, const char* inName)
{
    const xml_tools::Attribute* attribute = inNode->first_attribute(inName);
    if (attribute == nullptr)
        return std::nullopt;
    return std::string(attribute->value(), attribute->value_size());
}

// Only an absent attribute gives inAbsent. A text that does not start with a number gives 0, and
// "12abc" gives 12.
int32_t IntAttribute(const xml_tools::Node* inNode, const char* inName, int32_t inAbsent)
{
    const auto text = Attribute(inNode, inName);
    return text ? int32_t(std::atoi(text->c_str())) : inAbsent;
}

float RealAttribute(const xml_tools::Node* inNode, const char* inName, float inAbsent)
{
    const auto text = Attribute(inNode, inName);
    return text ? float(std::atof(text->c_str())) : inAbsent;
}

// Sibling lists can also hold nodes that are not elements, hence the type test before the name.
bool IsElement(const xml_tools::Node* inNode, std::string_view inName)
{
    return inNode->type() == rapidxml::node_element && std::string_view(inNode->name(), inNode->name_size()) == inName;
}

// What a plug-in state may hold (it comes from a shared project): a configuration with a value
// outside its range, or more assignments than controllers, is refused whole.
struct StateBounds
{
    // Once set it stays set. The list may then hold a partly read configuration, so the caller
    // must test this flag before using the list.
    bool refused = false;
};

// Both failures leave the assignment out. They differ only for a state: kRefused loses that one
// assignment, while kOutOfRange makes the caller refuse the whole configuration.
enum class ReadResult
{
    kStored,
    kRefused,
    kOutOfRange,
};

// One "assignment" element into the configuration.
ReadResult ReadAssignment(MidiAssignmentConfig& ioConfig, const xml_tools::Node* inNode,
                    const MidiParamNameResolver& inResolver)
{
    const int32_t controller = IntAttribute(inNode, "controller", -1);
    int32_t number = IntAttribute(inNode, "rpn", -1);
    const bool isNRPN = inNode->first_attribute("nrpn") != nullptr;
    // When an element has both attributes, nrpn wins over rpn.
    if (isNRPN)
        number = IntAttribute(inNode, "nrpn", -1);
    const auto paramIdText = Attribute(inNode, "paramid");
    const auto paramName = Attribute(inNode, "param");
    const bool isRelative = IntAttribute(inNode, "isrelative", 0) == 1;
    const float min = std::max(RealAttribute(inNode, "min", 0.0f), 0.0f);
    const float max = std::min(RealAttribute(inNode, "max", 1.0f), 1.0f);
    const int32_t channel = IntAttribute(inNode, "channel", -1);
    const auto takeoverText = Attribute(inNode, "takeover");
    const bool ignore = IntAttribute(inNode, "ignore", 0) == 1;
    const auto onlyIfChangedText = Attribute(inNode, "onlyifchanged");
    const bool editable = IntAttribute(inNode, "editable", 0) != 0;
    const bool sendRpnByAction = IntAttribute(inNode, "sendrpnbyaction", 0) != 0;
    const bool nonExclusive = IntAttribute(inNode, "non-exclusive-param-assignment", 0) != 0;

    // Stays -1 when the element names no parameter. The writer skips a CC entry like that, except
    // in the editable-only form.
    int32_t paramId = paramIdText ? int32_t(std::atoi(paramIdText->c_str())) : -1;
    if (paramIdText && paramName)
    {
        MIDI_READ_ERROR(" Can't have both 'param' and 'paramid' attributes.");
        return ReadResult::kRefused;
    }
    // States are read with an empty resolver, and calling an empty std::function throws, so this
    // test must come before the call below.
    if (paramName && !inResolver)
    {
        MIDI_READ_ERROR("Can't use a param name in that context. Please use paramid instead.");
        return ReadResult::kRefused;
    }
    if (paramName)
    {
        paramId = inResolver(*paramName);
        if (paramId == -1)
        {
            MIDI_READ_ERROR("Can't load param name ", *paramName);
            return ReadResult::kRefused;
        }
    }
    int32_t takeover = kTakeoverNone;
    if (takeoverText)
    {
        const auto found = kTakeoverNames.find(*takeoverText);
        if (found == kTakeoverNames.end())
        {
            MIDI_READ_ERROR(" Unknown takeover mode : ", *takeoverText);
            return ReadResult::kRefused;
        }
        takeover = found->second;
    }
    // A bad boolean ends the reading of the whole document.
    const bool onlyIfChanged =
        onlyIfChangedText ? xml_tools::ParseBool(*onlyIfChangedText, "assignment", "onlyifchanged") : false;
    if (controller >= 0 && number >= 0)
    {
        MIDI_READ_ERROR(" Error : We cannot have CC and RPN/NRPN assigned to the same param");
        return ReadResult::kRefused;
    }
    // Written documents never hold other values; an entry without a controller or channel (-1)
    // is kept as the file gives it.
    if (controller < -1 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < -1 ||
        channel >= MidiAssignmentConfig::kNbChannels || number < -1 ||
        number >= MidiAssignmentConfig::kRpnNumbersPerChannel)
    {
        MIDI_READ_ERROR(" Error : controller ", controller, ", RPN/NRPN ", number, " or channel ", channel,
                        " out of range");
        return ReadResult::kOutOfRange;
    }

    // An element with neither a controller nor an RPN/NRPN number also takes this branch, with
    // controller -1.
    if (controller >= 0 || number < 0)
    {
        // This message and the next only log; the assignment is stored all the same.
        if (controller == 0 || controller == 32)
            MIDI_READ_ERROR(" Error : CC ", controller,
                            " is used internally for playlist/song selection. Please use another CC");
        if (controller >= 120)
            MIDI_READ_ERROR(" Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC.");
        // AssignCC must come first: the FindCC result below is dereferenced without a test and
        // relies on the entry being there.
        ioConfig.AssignCC(controller, channel, uint32_t(paramId), ignore, onlyIfChanged);
        ioConfig.SetCCRange(controller, channel, min, max);
        MidiCCAssignment& entry = *ioConfig.FindCC(controller, channel);
        entry.isRelative = isRelative ? 1 : 0;
        entry.takeover = takeover;
        entry.editable = editable;
        entry.nonExclusive = nonExclusive;
        return ReadResult::kStored;
    }
    const int32_t kind = isNRPN ? kAssignmentNRPN : kAssignmentRPN;
    // The number is released before it is assigned again, so a later element for the same number
    // and channel replaces an earlier one.
    ioConfig.RemoveRPNAssignment(number, channel, isNRPN);
    ioConfig.RemoveOtherParamAssignments(uint32_t(paramId), {number, channel}, kind);
    // The index by parameter and the RPN table are filled separately here. Both must describe the
    // same number, channel and kind, so change them together.
    ioConfig.paramAssignments.emplace(uint32_t(paramId), MidiParamAssignment{number, channel, kind});
    MidiRPNAssignment& entry = ioConfig.RPNs(isNRPN)[MidiAssignmentConfig::RPNKey(number, channel)];
    entry.paramId = paramId;
    entry.sendRpnByAction = sendRpnByAction;
    entry.min = uint16_t(RoundToSteps(min, kRPNSteps));
    entry.max = uint16_t(RoundToSteps(max, kRPNSteps));
    entry.editable = editable;
    entry.nonExclusive = nonExclusive;
    return ReadResult::kStored;
}

// Appends to ioList each "midiconfig" that has a name; elements without one are skipped. With
// ioBounds null, a bad assignment is dropped and the rest is kept, with no limit on the count.
void ReadMidiConfigs(MidiConfigManager::ConfigList& ioList, const xml_tools::Node* inFirst,
                     const MidiParamNameResolver& inResolver, StateBounds* ioBounds)
{
    for (const xml_tools::Node* node = inFirst; node != nullptr; node = node->next_sibling())
    {
        if (!IsElement(node, "midiconfig"))
            continue;
        const auto name = Attribute(node, "name");
        if (!name)
            continue;
        MidiAssignmentConfig& config = ioList.emplace_back();
        config.Clear();
        config.modified = false;
        config.SetName(*name);
        config.factory = IntAttribute(node, "factory", 0) > 0;
        config.readOnly = IntAttribute(node, "readonly", 0) > 0;
        size_t ccCount = 0, rpnCount = 0, nrpnCount = 0;
        for (const xml_tools::Node* child = node->first_node("assignment"); child != nullptr;
             child = child->next_sibling("assignment"))
        {
            // Each element counts once, under the first kind found, and not at all when it has
            // none of the three attributes.
            if (child->first_attribute("controller") != nullptr)
                ++ccCount;
            else if (child->first_attribute("rpn") != nullptr)
                ++rpnCount;
            else if (child->first_attribute("nrpn") != nullptr)
                ++nrpnCount;
        }
        // Tested before the tables are reserved or filled, so an oversized state costs no large
        // allocation. A count equal to the limit is still accepted.
        if (ioBounds != nullptr && ccCount + rpnCount + nrpnCount > size_t(MidiAssignmentConfig::kNbAssignableControllers))
        {
            MIDI_READ_ERROR(" Error : ", ccCount + rpnCount + nrpnCount, " assignments in configuration ", *name,
                            ": at most ", MidiAssignmentConfig::kNbAssignableControllers, " are read");
            ioBounds->refused = true;
            return;
        }
        config.ccAssignments.reserve(ccCount);
        config.rpnAssignments.reserve(rpnCount);
        config.nrpnAssignments.reserve(nrpnCount);
        config.paramAssignments.reserve(ccCount + rpnCount + nrpnCount);
        // An out-of-range element marks the state as refused but does not stop the loop, so the
        // log names the other bad elements too.
        for (const xml_tools::Node* child = node->first_node("assignment"); child != nullptr;
             child = child->next_sibling("assignment"))
            if (ReadAssignment(config, child, inResolver) == ReadResult::kOutOfRange && ioBounds != nullptr)
                ioBounds->refused = true;
        // A state uses its first configuration only.
        if (ioBounds != nullptr)
            return;
    }
}

// The comparison that recognises a stored configuration in a state's text.
bool EqualsStored(const MidiAssignmentConfig& inStored, const MidiAssignmentConfig& inReceived)
{
    // RPN and NRPN entries take no part in the comparison; the text
    // GetCurrentMidiConfigAsXmlString writes does not hold them either.
    if (std::string_view(inStored.name) != std::string_view(inReceived.name) ||
        inStored.factory != inReceived.factory || inStored.ccAssignments.size() != inReceived.ccAssignments.size())
        return false;
    // The sizes are already known to be equal, so finding every stored key in the received table
    // also proves that it has no extra ones.
    for (const auto& [key, entry] : inStored.ccAssignments)
    {
        const auto other = inReceived.ccAssignments.find(key);
        if (other == inReceived.ccAssignments.end())
            return false;
        const MidiCCAssignment& o = other->second;
        if (entry.paramId != o.paramId || entry.isRelative != o.isRelative || entry.min != o.min ||
            entry.max != o.max || entry.takeover != o.takeover || entry.ignore != o.ignore ||
            entry.editable != o.editable || entry.nonExclusive != o.nonExclusive)
            return false;
    }
    return true;
}
} // namespace

// Has two forms. The editable-only one writes each editable entry, even without a parameter, RPN
// and NRPN included; the other writes the CC entries that have a parameter.
void WriteMidiConfigToXml(xml_tools::Document& ioDocument, xml_tools::Node* inParent,
                          const MidiAssignmentConfig& inConfig, bool inEditableOnly)
{
    xml_tools::Node* node = xml_tools::AddElement(ioDocument, "midiconfig", inParent);
    xml_tools::AddAttribute(ioDocument, node, "name", inConfig.name);
    xml_tools::AddAttribute(ioDocument, node, "factory", inConfig.factory ? "1" : "0");
    // Walking the numbers instead of the table makes the order of the text independent of the
    // table's own order. Entries kept under controller or channel -1 are never reached.
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        {
            const MidiCCAssignment* entry = inConfig.FindCC(cc, channel);
            if (entry == nullptr || (inEditableOnly ? !entry->editable : entry->paramId == -1))
                continue;
            WriteMidiAssignmentToXml(ioDocument, node, cc, entry->paramId, channel, inEditableOnly, kAssignmentCC,
                                     float(entry->min) / float(kCCSteps), float(entry->max) / float(kCCSteps),
                                     entry->isRelative != 0);
        }
    if (!inEditableOnly)
        return;
    for (bool nrpn : {true, false})
        for (const auto& [key, entry] : inConfig.RPNs(nrpn))
        {
            if (!entry.editable)
                continue;
            // Undoes RPNKey: the remainder is the number and the quotient the channel.
            WriteMidiAssignmentToXml(ioDocument, node, key % MidiAssignmentConfig::kRpnNumbersPerChannel,
                                     entry.paramId, key / MidiAssignmentConfig::kRpnNumbersPerChannel, true,
                                     nrpn ? kAssignmentNRPN : kAssignmentRPN, float(entry.min) / float(kRPNSteps),
                                     float(entry.max) / float(kRPNSteps), false);
        }
}

void MidiConfigManager::GetMidiConfigsFromXmlDocument(ConfigList& ioList, const rapidxml::xml_node<char>* inFirst,
                                                      const MidiParamNameResolver& inResolver)
{
    ReadMidiConfigs(ioList, inFirst, inResolver, nullptr);
}

std::string MidiConfigManager::GetCurrentMidiConfigAsXmlString()
{
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    xml_tools::Node* root = xml_tools::CreateDocument(document);
    const MidiAssignmentConfig copy = GetCurrentMidiConfig(false);
    WriteMidiConfigToXml(*document, root, copy, false);
    return xml_tools::DocumentToString(*document);
}

// Returns false, with the current configuration untouched, when the text has no root, no named
// configuration, or a refused one.
bool MidiConfigManager::SetCurrentMidiConfigFromXmlString(const std::string& inText)
{
    // A parse error reaches the caller; nothing has changed then.
    const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(inText, false);
    const xml_tools::Node* root = document->first_node();
    if (root == nullptr)
        return false;
    ConfigList read;
    StateBounds bounds;
    ReadMidiConfigs(read, root->first_node(), MidiParamNameResolver(), &bounds);
    if (read.empty() && !bounds.refused)
        return false;
    if (bounds.refused)
    {
        CLOG_ERROR("midi", CLogFileName(__FILE__), ":", __LINE__, " [SetCurrentMidiConfigFromXmlString] ",
                   "MIDI configuration of the state refused: the current configuration stays");
        return false;
    }
    // The list cannot be empty here, and it holds one configuration, since reading with bounds
    // stops after the first.
    MidiAssignmentConfig& received = read.front();
    // Only the configuration list is searched; the controllers' fallback configurations are not
    // candidates.
    const auto stored = std::find_if(mConfigs.begin(), mConfigs.end(), [&](const MidiAssignmentConfig& inConfig) {
        return EqualsStored(inConfig, received);
    });
    // Selecting the stored configuration avoids marking an unchanged one as a modified user
    // configuration, which InstallCurrentMidiConfig would do.
    if (stored != mConfigs.end())
        SetCurrentMidiConfigName({stored->GetName(), stored->factory});
    else
        InstallCurrentMidiConfig(received);
    // Needed after both branches: InstallCurrentMidiConfig leaves the notification to its caller.
    NotifyMidiConfigChanged();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
