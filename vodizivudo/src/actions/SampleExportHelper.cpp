/*
 * Builds the sample export description from an actions document and fills the table through which
 * the preset sample operations are called. GetSampleExportHelperFromXML reads the document's
 * constants, walks its children and calls itself for referenced files, all with the same build
 * context. ReadSamplesManagerElement parses one element into parallel lists, which are then copied
 * into the helper together with the instrument's samples folder. The table is filled on the first
 * call of GetSampleExportOperations, and its preset entries cast an untyped list pointer back to
 * the type each operation expects.
 */
#include "vodizivudo/src/actions/SampleExportHelper.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/actions/ActionFileParsingHelper.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <filesystem>
#include <sstream>
#include <string_view>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;

// Split as a line reader with ';' splits: "a;;b" gives a, "", b; a trailing ';' adds nothing.
std::vector<std::string> SplitSampleList(const std::string& inText)
{
    // An empty text gives an empty list, because the first getline already fails.
    std::vector<std::string> items;
    std::istringstream stream(inText);
    for (std::string item; std::getline(stream, item, ';');)
        items.push_back(item);
    return items;
}

void AppendList(std::vector<std::string>& ioList, const std::vector<std::string>& inItems)
{
    ioList.insert(ioList.end(), inItems.begin(), inItems.end());
}

std::string ExportTypeOf(const Node& inNode)
{
    return std::string(inNode.name(), inNode.name_size());
}

// The void pointer carries no type, so the caller must pass the list that matches the entry:
// ExportedSampleFile items for export and hardware, ImportedSampleFiles for import. A null list
// makes the preset entries do nothing.
void InstallSampleOperations(SampleExportOperations& ioOperations)
{
    ioOperations.mReadFromXML = &GetSampleExportHelperFromXML;
    ioOperations.mProcessPresetSamplePaths = [](JuceCorvaneLib::PresetData& ioPreset, void* ioFiles,
                                                const SampleExportHelper& inHelper, const std::string& inPrefix,
                                                bool inFlag) {
        if (ioFiles != nullptr)
            CollectExportSamples(ioPreset, *static_cast<std::vector<ExportedSampleFile>*>(ioFiles), inHelper,
                                 inPrefix, inFlag);
    };
    // The flag is dropped here because RelocateImportedSamples takes none; the entry keeps it to
    // match the export entry's signature.
    ioOperations.mProcessPresetSampleFiles = [](JuceCorvaneLib::PresetData& ioPreset, void* ioFiles,
                                                const SampleExportHelper& inHelper, const std::string& inPrefix,
                                                bool) {
        if (ioFiles != nullptr)
            RelocateImportedSamples(ioPreset, *static_cast<ImportedSampleFiles*>(ioFiles), inHelper, inPrefix);
    };
    ioOperations.mPrepareToSendToHardware = [](JuceCorvaneLib::PresetData& ioPreset, void* ioFiles,
                                               const SampleExportHelper& inHelper, const std::string& inPrefix) {
        if (ioFiles != nullptr)
            CollectHardwareSamples(ioPreset, *static_cast<std::vector<ExportedSampleFile>*>(ioFiles), inHelper,
                                   inPrefix);
    };
}
} // namespace

SamplesManagerElement ReadSamplesManagerElement(Node& inNode, JuceCorvaneLib::SShared& ioShared)
{
    SamplesManagerElement element;
    for (const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view name(attribute->name(), attribute->name_size());
        const std::string text(attribute->value(), attribute->value_size());
        // Extensions are split first and resolved item by item, so a ';' that comes out of a
        // constant does not split again. The two ignore lists stay as written, without constants.
        // The in-app flag goes through atoi: "1" turns it on, while "true" reads as 0 and leaves
        // it off.
        if (name == "extension")
            for (const std::string& item : SplitSampleList(text))
                element.extensions.push_back(RuleSupport::Resolve(ioShared, item));
        else if (name == "ignore-export-ext")
            AppendList(element.ignoreExportExtensions, SplitSampleList(text));
        else if (name == "ignore-export-folders")
            AppendList(element.ignoreExportFolders, SplitSampleList(text));
        else if (name == "full-inapp-export")
            element.fullInAppExport = std::atoi(text.c_str()) > 0;
    }
    JuceCorvaneLib::ForEachChildNode(
        inNode, ioShared, {},
        [&](Node& inChild) {
            const std::string child = ExportTypeOf(inChild);
            if (child != "sample")
                throw CException("[SAMPLES MANAGER] unknown tag name " + child, "operator()", 74);
            // Both attributes are checked before anything is added, so the lists cannot get out of
            // step.
            const rapidxml::xml_attribute<char>* param = inChild.first_attribute("param");
            const rapidxml::xml_attribute<char>* processor = inChild.first_attribute("processor_param");
            if (param == nullptr || processor == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for sample and/or processor path " + child,
                                 "operator()", 69);
            element.sampleParamNames.push_back(
                RuleSupport::Resolve(ioShared, std::string_view(param->value(), param->value_size())));
            element.processorParamNames.push_back(
                RuleSupport::Resolve(ioShared, std::string_view(processor->value(), processor->value_size())));
            // Every sample adds an entry, empty when it has no subfolder, to keep positions
            // aligned. If only the third of three samples names "Loops", the list is "", "",
            // "Loops".
            const std::optional<std::string> subfolder = RuleSupport::FindResolved(inChild, "export-subfolder", ioShared);
            element.exportSubfolders.push_back(subfolder.value_or(std::string()));
        },
        0);
    return element;
}

std::optional<SampleExportHelper> GetSampleExportHelperFromXML(const std::string& inPath, Node& inRoot,
                                                               JuceCorvaneLib::SShared& ioShared,
                                                               int32_t inInstrumentId)
{
    std::optional<SampleExportHelper> result;
    const std::string folder = std::filesystem::path(inPath).parent_path().string();
    // Must run before the walk, since the texts read below are resolved with the constants in
    // ioShared.
    ActionFileParsingHelper::ParseActionConstants(inRoot, ioShared, folder);
    JuceCorvaneLib::ForEachChildNode(
        inRoot, ioShared, {},
        [&](Node& inChild) {
            const std::string child = ExportTypeOf(inChild);
            // A reference is followed only while there is no description yet, whereas a
            // samplesmanager element replaces whatever was found. A samplesmanager followed by a
            // reference therefore leaves the referenced file unopened, and a reference followed by
            // a samplesmanager ends with the latter's settings. Children with other names are
            // passed over.
            if (child == "xmlfile_actions" && !result)
            {
                const rapidxml::xml_attribute<char>* file = inChild.first_attribute("filename");
                ::XMLUtils::CheckRequiredAttribute(file, "vodizivudo/src/actions/SampleExportHelper", 94, "filename", "");
                const std::string name(file->value(), file->value_size());
                std::string found;
                if (!Resources::GetInstance()->FindFile(name, found, false, true))
                {
                    CLOG_ERROR("description", "[XML] Could not get file: ", name);
                    // Leaves only the lambda: the walk goes on with the next child, so a later
                    // element can still give the description.
                    return;
                }
                // The document and its buffer must outlive the nested call, because rapidxml nodes
                // point into the parsed text. The helper that comes back holds its own strings.
                xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
                std::string buffer;
                xml_tools::LoadDocument(found, document, buffer, false);
                Node* root = document->first_node("rootnode");
                xml_tools::CheckRequiredNode(root, "vodizivudo/src/actions/SampleExportHelper", 101, "rootnode", "");
                // The found path is passed on, so the nested document's constants are read
                // relative to its own folder.
                if (std::optional<SampleExportHelper> nested =
                        GetSampleExportHelperFromXML(found, *root, ioShared, inInstrumentId))
                    result = std::move(nested);
            }
            else if (child == "samplesmanager")
            {
                // The element's extensions are not carried over; the helper has no field for them.
                const SamplesManagerElement element = ReadSamplesManagerElement(inChild, ioShared);
                SampleExportHelper helper;
                helper.sampleParamNames = element.sampleParamNames;
                helper.processorParamNames = element.processorParamNames;
                helper.ignoreExportExtensions = element.ignoreExportExtensions;
                helper.ignoreExportFolders = element.ignoreExportFolders;
                helper.exportSubfolders = element.exportSubfolders;
                helper.fullInAppExport = element.fullInAppExport;
                // The folder depends on the instrument id alone, not on anything in the document.
                helper.samplesFolder = JuceCorvaneLib::GetSamplesFolder(
                    JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(inInstrumentId), true));
                result = std::move(helper);
            }
        },
        0);
    return result;
}

SampleExportOperations& GetSampleExportOperations()
{
    // A local static is initialised once, on the first call. Callers get a reference to that one
    // table, so an entry replaced through it changes for everyone.
    static SampleExportOperations operations = [] {
        SampleExportOperations installed;
        InstallSampleOperations(installed);
        return installed;
    }();
    return operations;
}

} // namespace Corvane::VodizivUdo
