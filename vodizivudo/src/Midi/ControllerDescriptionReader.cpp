/*
 * Builds the list of controller descriptions in a fixed order: the main file's own controllers,
 * then those of each include in document order, then those of the product file.
 * ReadControllerDescriptions drives this and passes each root to ReadControllerNodes, so a
 * controller obeys the same rules wherever it is declared. The default name and the standalone
 * settings come from the main file alone. Once all files are read, the list is searched for the
 * default name and an entry is added if none carries it. Malformed content throws and ends the
 * whole read, while an include outside the folder is logged and passed over.
 */
#include "vodizivudo/src/Midi/ControllerDescriptionReader.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"

#include <filesystem>
#include <system_error>

namespace Corvane::VodizivUdo
{

namespace
{
// The pointer goes to the check before its value is used, so an absent attribute is reported under
// the name asked for.
std::string Required(const xml_tools::Node& inNode, const char* inName)
{
    const xml_tools::Attribute* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, "");
    return xml_tools::AttributeValue(attribute);
}

// The attribute's boolean, or inDefault when it is absent.
bool BoolOr(const xml_tools::Node& inNode, const char* inName, const char* inNodeName, bool inDefault)
{
    const xml_tools::Attribute* attribute = inNode.first_attribute(inName);
    return attribute == nullptr ? inDefault : xml_tools::ParseBool(xml_tools::AttributeValue(attribute), inNodeName, inName);
}

// A signed 32-bit number whose base follows its prefix; 0 when absent.
int32_t IntegerOr0(const xml_tools::Node& inNode, const char* inName)
{
    const xml_tools::Attribute* attribute = inNode.first_attribute(inName);
    // Base 0 makes stoi choose the base: "10" gives 10, "0x10" gives 16 and "010" gives 8. Text
    // that does not start with a number throws std::invalid_argument, and a value beyond int
    // throws std::out_of_range.
    return attribute == nullptr ? 0 : std::stoi(xml_tools::AttributeValue(attribute), nullptr, 0);
}

// The result has at least one entry: when the split yields no name, the list holds one empty
// string instead of being empty. Code that uses these lists must therefore not take a size of 1 as
// proof that a name was given.
std::vector<std::string> NameList(const xml_tools::Node& inNode, const char* inName)
{
    std::vector<std::string> names;
    SplitString(xml_tools::AttributeValue(inNode.first_attribute(inName)), names, ",", true);
    if (names.empty())
        names.emplace_back();
    return names;
}

// The parser keeps repeated attributes of one element, and this collects them in document order:
// midiname="A" midiname="B" gives {"A", "B"}. An absent attribute gives an empty list.
std::vector<std::string> EveryValue(const xml_tools::Node& inNode, const char* inName)
{
    std::vector<std::string> values;
    for (const xml_tools::Attribute* a = inNode.first_attribute(inName); a != nullptr; a = a->next_attribute(inName))
        values.push_back(xml_tools::AttributeValue(a));
    return values;
}

size_t CountAttributes(const xml_tools::Node& inNode, const char* inName)
{
    return EveryValue(inNode, inName).size();
}

void ReadStandalone(const xml_tools::Node& inRoot, const xml_tools::Node& inDefault, StandalonePortConfig& outConfig)
{
    // Starting from a fresh configuration keeps settings of an earlier read from surviving when
    // the elements that set them are gone.
    outConfig = StandalonePortConfig();
    // This value stands when there is no "standalone" element, and serves below as the fallback
    // for openallinputs.
    outConfig.openAllInputs = BoolOr(inDefault, "standaloneopenallinputs", "standaloneopenallinputs", false);
    const xml_tools::Node* standalone = inRoot.first_node("standalone");
    if (standalone == nullptr)
        return;
    const xml_tools::Attribute* enable = standalone->first_attribute("enablemidioutput");
    if (enable != nullptr)
        outConfig.enableMidiOutput = xml_tools::ParseBool(xml_tools::AttributeValue(enable), "standalone", "enablemidioutput");
    const bool hasInputs = standalone->first_attribute("openallinputs") != nullptr;
    const bool hasOutputs = standalone->first_attribute("openalloutputs") != nullptr;
    // Presence decides here, not the value: openallports="0" together with openallinputs="1" is
    // refused as well.
    if (standalone->first_attribute("openallports") != nullptr)
    {
        if (hasInputs || hasOutputs)
            throw CException("<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)",
                             __FILE__, __LINE__);
        outConfig.openAllInputs = outConfig.openAllOutputs = BoolOr(*standalone, "openallports", "standalone", false);
    }
    else
    {
        // An explicit openallinputs wins over the default controller's setting. With
        // standaloneopenallinputs="1", leaving it out gives true and openallinputs="0" gives
        // false.
        outConfig.openAllInputs = BoolOr(*standalone, "openallinputs", "openallinputs", outConfig.openAllInputs);
        outConfig.openAllOutputs = BoolOr(*standalone, "openalloutputs", "openalloutputs", false);
        if (outConfig.openAllOutputs)
        {
            // Only an enablemidioutput written as false conflicts. When it is left out, opening
            // all outputs switches the MIDI output on by itself.
            if (enable != nullptr && !outConfig.enableMidiOutput)
                throw CException("<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible.",
                                 __FILE__, __LINE__);
            outConfig.enableMidiOutput = true;
        }
    }
    outConfig.excludedMidiOutputs = NameList(*standalone, "excludedmidioutputs");
    outConfig.excludedMidiInputs = NameList(*standalone, "excludedmidiinputs");
    outConfig.midiOutputs = NameList(*standalone, "midioutputs");
    outConfig.midiInputs = NameList(*standalone, "midiinputs");
}

// The device nodes' port pairs.
void ReadDevices(const xml_tools::Node& inController, const std::string& inPrefix, ControllerDescription& ioDescription)
{
    for (const xml_tools::Node* device = inController.first_node("device"); device != nullptr;
         device = device->next_sibling("device"))
    {
        const xml_tools::Attribute* midiName = device->first_attribute("midiname");
        const xml_tools::Attribute* outputName = device->first_attribute("outputname");
        const xml_tools::Attribute* inputName = device->first_attribute("inputname");
        // midiname takes precedence as the source of the output name. A device with neither name
        // passes the emptiness test below and is refused by the pairing test after it.
        const std::string output = xml_tools::AttributeValue(midiName != nullptr ? midiName : outputName);
        if ((midiName != nullptr || outputName != nullptr) && output.empty())
            throw CException(inPrefix + " : output name required in device node.", __FILE__, __LINE__);
        // Two forms are accepted: outputname with inputname, or midiname alone. Something like
        // midiname with inputname matches neither and throws.
        const bool pairGiven = outputName != nullptr && inputName != nullptr && midiName == nullptr;
        const bool midiAlone = midiName != nullptr && outputName == nullptr && inputName == nullptr;
        if (!pairGiven && !midiAlone)
            throw CException(inPrefix + " : In device nodes, you must give both outputname and inputname, or just "
                                        "midiname by itself.",
                             __FILE__, __LINE__);
        // first_attribute sees only the first of several equal attributes, so repeats have to be
        // counted to be noticed.
        if (CountAttributes(*device, "outputname") > 1 || CountAttributes(*device, "inputname") > 1 ||
            CountAttributes(*device, "midiname") > 1)
            throw CException(inPrefix + " : device node can have only 1 input name and 1 output name.", __FILE__,
                             __LINE__);
        // Both lists grow by one for each device, which keeps the output and the input of a pair
        // at the same index. A lone midiname fills both sides.
        ioDescription.outputNames.push_back(output);
        ioDescription.inputNames.push_back(midiAlone ? output : xml_tools::AttributeValue(inputName));
    }
}

// The match is exact and case-sensitive: "1" means the same as "all", "0" the same as leaving the
// attribute out, and "All" or an empty value throws.
MidiForwardMode ReadForwardMode(const xml_tools::Node& inController, const std::string& inPath)
{
    const xml_tools::Attribute* attribute = inController.first_attribute("midiforward");
    if (attribute == nullptr)
        return kForwardNone;
    const std::string text = xml_tools::AttributeValue(attribute);
    if (text == "parts")
        return kForwardParts;
    if (text == "all" || text == "1")
        return kForwardAll;
    if (text == "0")
        return kForwardNone;
    throw CException(inPath + ": " + "midiforward" + ": expected (0/1/all/parts), got '" + text + "'.", __FILE__,
                     __LINE__);
}

// The controllers of an included or shared-folder file; nothing when it is empty, unreadable or
// has no "rootnode".
void ReadOtherFile(const std::string& inPath, const ControllerFileReading& inReading,
                   std::vector<ControllerDescription>& ioList)
{
    // rapidxml parses in place and its nodes point into this buffer, so the buffer must outlive
    // the document and stay unmodified until the controllers have been read.
    std::string buffer = xml_tools::ReadFileToString(inPath);
    if (buffer.empty())
        return;
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    try
    {
        // A leading UTF-8 byte order mark is stepped over, so that parsing starts at the first
        // character of the XML.
        document->parse<0>(buffer.data() + (buffer.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0));
    }
    catch (const rapidxml::parse_error& error)
    {
        xml_tools::ThrowParseError(error, buffer, inPath);
    }
    // Only the controllers are taken from this root. An "include", "defaultcontroller" or
    // "standalone" element in such a file has no effect, so includes do not nest.
    if (const xml_tools::Node* root = document->first_node("rootnode"))
        ReadControllerNodes(*root, inReading, ioList);
}
} // namespace

bool ReadControllerDescriptions(const xml_tools::Node* inRoot, const ControllerFileReading& inReading,
                                std::vector<ControllerDescription>& ioList, StandalonePortConfig& ioStandalone,
                                std::string& outDefaultName)
{
    if (inRoot == nullptr)
    {
        CLOG_ERROR("midi", "[LoadMIDIControllers]  Error on opening XML file : ", inReading.mMainPath);
        return false;
    }
    // This test comes before the includes are looked at, so a main file that has includes but no
    // controller of its own yields nothing.
    if (inRoot->first_node("controller") == nullptr)
    {
        CLOG("midi", 1, "[LoadMIDIControllers] ", inReading.mMainPath, ": no output midi config.");
        return false;
    }
    const xml_tools::Node* defaultController = inRoot->first_node("defaultcontroller");
    xml_tools::CheckRequiredNode(defaultController, __FILE__, __LINE__, "defaultcontroller", "");
    outDefaultName = Required(*defaultController, "name");
    ReadStandalone(*inRoot, *defaultController, ioStandalone);
    ReadControllerNodes(*inRoot, inReading, ioList);

    // Includes name files beside the main file; a file that includes itself is read once.
    IncludeChain chain;
    // The main file enters the chain first, which is what lets an include that leads back to it be
    // refused.
    chain.Enter(inReading.mMainPath, "LoadMIDIControllers");
    for (const xml_tools::Node* include = inRoot->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
    {
        const std::string name = Required(*include, "controllers");
        // Names are resolved against the main file's folder; an empty result means that the name
        // leads out of it.
        const std::string path = ResolveInsideFolder(GetParentFolder(inReading.mMainPath), name);
        if (path.empty())
        {
            CLOG_ERROR("midi", "[LoadMIDIControllers] ", inReading.mMainPath,
                       ": included file outside its folder, not read: ", name);
            continue;
        }
        // Leave below pairs with a successful Enter. A refused path skips both the reading and the
        // Leave, which keeps the chain balanced.
        if (!chain.Enter(path, "LoadMIDIControllers"))
            continue;
        ReadOtherFile(path, inReading, ioList);
        chain.Leave();
    }
    // With an error code, exists reports a failure as false instead of throwing, so an
    // inaccessible shared folder does not stop the read. The conditions run left to right, and the
    // file enters the chain only once it is known to exist.
    std::error_code error;
    if (const std::string product = ProductControllerFile();
        !product.empty() && std::filesystem::exists(product, error) && chain.Enter(product, "LoadMIDIControllers"))
        ReadOtherFile(product, inReading, ioList);

    // The search covers the whole list, including entries that the caller had put there before.
    bool known = false;
    for (const ControllerDescription& description : ioList)
        known = known || description.name == outDefaultName;
    // The added entry has a name and otherwise default values, so a lookup of the default name
    // finds a description even when no file declares that controller.
    if (!known)
    {
        ioList.emplace_back();
        ioList.back().name = outDefaultName;
    }
    return true;
}

// Each controller is checked completely, apart from its actions, before it joins the list. A throw
// during these checks leaves the controllers already appended in place and the failing one out.
void ReadControllerNodes(const xml_tools::Node& inRoot, const ControllerFileReading& inReading,
                         std::vector<ControllerDescription>& ioList)
{
    for (const xml_tools::Node* node = inRoot.first_node("controller"); node != nullptr;
         node = node->next_sibling("controller"))
    {
        ControllerDescription description;
        description.name = Required(*node, "name");
        const std::string prefix = inReading.mMainPath + ": " + description.name;
        if (node->first_attribute("outputname") != nullptr)
            throw CException(prefix + " : outputname is not supported on the main <controller> node. Please use one "
                                      "<device> node per inputname/outputname pair.",
                             __FILE__, __LINE__);
        description.substr = BoolOr(*node, "substr", "substr", false);
        description.patchIdSetValues = IntegerOr0(*node, "patchid_setvalues");
        description.patchIdGlobal = IntegerOr0(*node, "patchid_global");
        // These names are paired by position. midiname "A" and "B" without inputname gives the
        // inputs "A" and "B" too; a single inputname "C" beside them makes one input against two
        // outputs and throws.
        description.outputNames = EveryValue(*node, "midiname");
        description.inputNames = EveryValue(*node, "inputname");
        if (description.inputNames.empty())
            description.inputNames = description.outputNames;
        if (description.inputNames.size() != description.outputNames.size())
            throw CException(prefix + " : there must be as much midi input names as output names.(or don't give any "
                                      "input name to use the same as output).",
                             __FILE__, __LINE__);
        // Device pairs come after the size check and add equally to both lists, so the lists stay
        // the same length.
        ReadDevices(*node, prefix, description);
        // This test has to wait for the devices, because a controller may get its output names
        // from them alone.
        if (description.outputNames.empty())
            throw CException(prefix + " : You must give at least 1 output name (the prefered way is to have a "
                                      "<device> node for each outputname + inputname).",
                             __FILE__, __LINE__);
        description.openOutput = BoolOr(*node, "openoutput", "openoutput", true);
        description.synth = BoolOr(*node, "synth", "synth", false);
        description.sleepBetweenMessages = BoolOr(*node, "sleep_between_messages", "sleep_between_messages", true);
        description.midiForward = ReadForwardMode(*node, inReading.mMainPath);
        // After the move the local description must not be used, so the actions are read into the
        // list's own element. If that reading throws, the controller stays in the list with what
        // it had received by then.
        ioList.push_back(std::move(description));
        ReadControllerActions(*node, inReading, ioList.back());
    }
}

} // namespace Corvane::VodizivUdo
