// Formulas of the description files, the settings file and parameter-actions documents.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Params/Preferences.h"
#include "vodizivudo/src/actions/ActionFileParsingHelper.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace Corvane::Fuzz
{

// The whole input is one formula and its value is discarded; a std::exception counts as a refusal,
// while any other exception type leaves the function.
int Expression(const uint8_t* inData, size_t inSize)
{
    // Built once and shared by all inputs; ZERO lets a formula reach a zero operand by name, as in
    // "PI/ZERO".
    static const std::map<std::string, double> kConstants{{"NB_OSC", 4.0}, {"PI", 3.14159}, {"ZERO", 0.0}};
    const std::string text(reinterpret_cast<const char*>(inData), inSize);
    try
    {
        VodizivUdo::ArithmeticExpression::Evaluate(text, kConstants);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int Preferences(const uint8_t* inData, size_t inSize)
{
    VodizivUdo::Preferences preferences;
    // A plain resources folder keeps its settings in "tmp" beside it.
    preferences.SetPath(ScratchFolder() + "/resources");
    // An ofstream creates a file but not its folder, so without this the write below would fail
    // silently.
    std::filesystem::create_directories(std::filesystem::path(preferences.GetPath()).parent_path());
    {
        // The inner block closes the stream, so the bytes are flushed before Load runs; truncation
        // drops the tail of a longer earlier input.
        std::ofstream out(preferences.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    }
    try
    {
        // What was read is written back as the next start reads it.
        if (preferences.Load())
        {
            preferences.Save();
            preferences.Load();
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

int ActionsXml(const uint8_t* inData, size_t inSize)
{
    try
    {
        // The nodes belong to the document, so it must outlive root.
        const xml_tools::DocumentPtr document =
            xml_tools::MakeDocumentFromText(std::string(reinterpret_cast<const char*>(inData), inSize), false);
        if (const xml_tools::Node* root = document->first_node())
        {
            // Fresh for each input, so nothing defined by one document reaches the next.
            JuceCorvaneLib::SShared shared;
            VodizivUdo::ActionFileParsingHelper::ParseActionFile(*root, shared, ScratchFolder());
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
