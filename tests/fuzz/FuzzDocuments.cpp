// Documents read from the resources and the user's folders: declarative UI documents walked as
// the builders and the title search walk them, XML documents printed and read again, parameter
// descriptions, and the log and performance configuration files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "basictools/Log.h"
#include "basictools/PerfLogger.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetManager/ParsedXmlFile.h"
#include "jucecorvanelib/src/Utils/XMLTitleSearch.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/XMLDataLoader.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>

namespace Corvane::Fuzz
{

namespace
{
std::string TextOf(const uint8_t* inData, size_t inSize)
{
    return std::string(reinterpret_cast<const char*>(inData), inSize);
}
} // namespace

int UiWalk(const uint8_t* inData, size_t inSize)
{
    const std::string text = TextOf(inData, inSize);
    try
    {
        const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(text, false);
        if (xml_tools::Node* root = document->first_node())
        {
            JuceCorvaneLib::SShared shared;
            shared.mMacroMode = root->first_attribute("syntax_version") != nullptr;
            // Each element's children walked, as the builder walks them.
            std::function<void(xml_tools::Node&)> build = [&](xml_tools::Node& inElement) {
                JuceCorvaneLib::ForEachChildNode(inElement, shared, {}, build,
                                                 JuceCorvaneLib::ChildNodeFlags::kKeepDoubles);
            };
            JuceCorvaneLib::ForEachChildNode(*root, shared, {}, build, JuceCorvaneLib::ChildNodeFlags::kKeepDoubles);
        }
    }
    catch (const std::exception&)
    {
    }
    // The widget inspector's title search over the same text as a GUI file, its loops replayed.
    try
    {
        WriteInputFile(inData, inSize, "walk_gui.xml");
        JuceCorvaneLib::SShared shared;
        shared.mMacroMode = true;
        xml_tools::DocumentPtr holder;
        XMLUtils::FindNodeByTitleInGuiFile(ScratchFolder() + "/", "walk_gui.xml", "Knob", "components", holder,
                                           shared, false, true);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int XmlDocument(const uint8_t* inData, size_t inSize)
{
    if (inSize == 0)
        return 0;
    // The first byte chooses whether declarations, comments and instructions are kept.
    const bool full = (inData[0] & 1) != 0;
    const std::string path = WriteInputFile(inData + 1, inSize - 1, "document.xml");
    try
    {
        JuceCorvaneLib::ParsedXmlFilePtr holder;
        if (!JuceCorvaneLib::LoadParsedXmlFile(path, holder, full))
            return 0;
        // What is printed from a document is read again as the next start reads it, and printing
        // that gives the same text: a document saved twice is the document saved once.
        const std::string printed = xml_tools::DocumentToString(*holder->mDocument);
        if (xml_tools::DocumentToString(*xml_tools::MakeDocumentFromText(printed, full)) != printed)
            std::abort();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int ContentDescription(const uint8_t* inData, size_t inSize)
{
    using VodizivUdo::InstrumentParamDescArray;
    using VodizivUdo::ParameterDescriptors;
    if (inSize == 0)
        return 0;
    // Each description is read once per path and process: every input has a path of its own, and
    // the one instrument's table starts empty for each.
    static uint64_t sInput = 0;
    constexpr uint32_t kInstrument = 1000;
    // (The tables are built once per instrument and never assigned: the fuzzer's one is made anew
    // in place; nothing else refers to it between two inputs.)
    if (ParameterDescriptors* table = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(kInstrument))
    {
        table->~ParameterDescriptors();
        new (table) ParameterDescriptors();
    }
    const std::string path = WriteInputFile(inData + 1, inSize - 1, "description" + std::to_string(sInput++) + ".xml");
    try
    {
        // The first byte: the main instrument's file (with the helpers and processors) or another.
        VodizivUdo::ContentLoader loader(kInstrument, (inData[0] & 1) != 0, {"Keys 49"});
        loader.LoadOnce(path, "TestHost");
    }
    catch (const std::exception&)
    {
    }
    std::remove(path.c_str());
    return 0;
}

int LogConfiguration(const uint8_t* inData, size_t inSize)
{
    CLog* log = CLog::GetInstance();
    const std::string path = WriteInputFile(inData, inSize, "log.conf");
    const std::string reset = ScratchFolder() + "/reset.conf";
    {
        const uint8_t defaults[] = {'#', '\n'};
        WriteInputFile(defaults, sizeof(defaults), "reset.conf");
    }
    try
    {
        {
            const std::lock_guard<std::mutex> lock(log->mMutex);
            // The output file stays in the scratch folder whatever the file names.
            log->ReadConfigFile(path, ScratchFolder() + "/output.log", false, false);
        }
        // The same bytes as the rotation's index file, with a slot count from the first byte.
        if (inSize > 0)
        {
            WriteInputFile(inData + 1, inSize - 1, "rotated_N.log");
            std::string name = ScratchFolder() + "/rotated.log";
            CLog::ApplyRotation(name, int32_t(inData[0] % 16) + 1);
        }
    }
    catch (const std::exception&)
    {
    }
    log->ReadConfigFileLocked(reset, false, false);
    log->SetOutput(nullptr);
    return 0;
}

int PerfConfiguration(const uint8_t* inData, size_t inSize)
{
    std::istringstream in(TextOf(inData, inSize));
    std::ostringstream messages;
    try
    {
        const auto settings = PerfLogger::ReadSettingsFile(in);
        PerfLogger::ReadConf([](const char*) -> const char* { return nullptr; }, settings, messages);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int RuleData(const uint8_t* inData, size_t inSize)
{
    try
    {
        const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(TextOf(inData, inSize), false);
        if (xml_tools::Node* root = document->first_node())
        {
            VodizivUdo::XMLDataLoader::Matrix matrix{};
            VodizivUdo::XMLDataLoader::ReadMatrix(*root, matrix);
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
