/*
 * Collects controller names by walking a description file and its includes depth first, merging
 * the names of each include into the list of the file that names it. ParseControllerNames creates
 * one IncludeChain and hands it by reference through the recursive ParseNames, which enters each
 * file on the way in and leaves it on the way out. The chain therefore holds only the files still
 * open, and a file reached again by another branch is read again, its repeated names being dropped
 * in the merge. The product's file is merged last, by the top file alone.
 */
#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Corvane::VodizivUdo
{

namespace
{
// The name is copied by its length into a string of its own, because the document it comes from
// lives only as long as one ParseNames call.
std::string RequiredName(const xml_tools::Node* inNode)
{
    const xml_tools::Attribute* name = inNode->first_attribute("name");
    XMLUtils::CheckRequiredAttribute(name, __FILE__, __LINE__, "name", "");
    return std::string(name->value(), name->value_size());
}

// The first occurrence keeps its place and new names go to the end: A, B merged with B, C gives A,
// B, C.
void AppendNew(std::vector<std::string>& ioNames, const std::vector<std::string>& inMore)
{
    for (const std::string& name : inMore)
        if (std::find(ioNames.begin(), ioNames.end(), name) == ioNames.end())
            ioNames.push_back(name);
}

std::vector<std::string> ParseNames(const std::string& inPath, bool inTopFile, IncludeChain& ioReading);
} // namespace

std::vector<std::string> ParseControllerNames(const std::string& inPath, bool inTopFile)
{
    IncludeChain reading;
    return ParseNames(inPath, inTopFile, reading);
}

// An exception from either lookup becomes an empty path, which ParseNames takes as having no
// product file.
std::string ProductControllerFile()
{
    try
    {
        return Resources::GetSharedFolder() + "controllers/" +
               JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::kOwnInstrumentId, true) + ".xml";
    }
    catch (const std::exception&)
    {
        return {};
    }
}

bool IncludeChain::Enter(const std::string& inPath, const char* inOrigin)
{
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist. If it fails, the path is
    // compared as it was given.
    std::string path = std::filesystem::weakly_canonical(inPath, error).string();
    if (error || path.empty())
        path = inPath;
    if (std::find(mFiles.begin(), mFiles.end(), path) != mFiles.end())
    {
        CLOG_ERROR("midi", CLogFileName(__FILE__), ":", __LINE__, " [", inOrigin, "] ", inPath,
                   " includes itself: read once");
        return false;
    }
    mFiles.push_back(std::move(path));
    return true;
}

namespace
{
// ioReading: the files being read, so that a file including itself (or one of its includers)
// ends the chain instead of the stack.
std::vector<std::string> ParseNames(const std::string& inPath, bool inTopFile, IncludeChain& ioReading)
{
    std::vector<std::string> names;
    if (!ioReading.Enter(inPath, "ParseControllerNames"))
        return names;
    // Declared only after Enter has succeeded, so it removes exactly the entry that was added, on
    // every return and also when a required attribute throws. Removing the last entry is right
    // because included files have finished by then.
    struct Reading
    {
        IncludeChain& mChain;
        ~Reading() { mChain.Leave(); }
    } reading{ioReading};
    // The nodes under root belong to the document, so it has to stay alive until the last name is
    // copied.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const xml_tools::Node* root = xml_tools::LoadRootNode(inPath, document, buffer, false);
    if (root == nullptr)
    {
        CLOG_ERROR("midi", CLogFileName(__FILE__), ":", __LINE__, " [ParseControllerNames] ",
                   " Error on opening XML file : ", inPath);
        return names;
    }
    // A file without a controller of its own ends here: its includes are not followed, and a top
    // file does not go on to the product's file either.
    if (root->first_node("controller") == nullptr)
    {
        CLOG("midi", 1, CLogFileName(__FILE__), ":", __LINE__, " [ParseControllerNames] ", inPath,
             ": no MIDI controller.");
        return names;
    }
    const xml_tools::Node* defaultController = root->first_node("defaultcontroller");
    // An included file may have a default controller too; it is then listed ahead of that file's
    // other names.
    if (defaultController != nullptr || inTopFile)
    {
        xml_tools::CheckRequiredNode(defaultController, __FILE__, __LINE__, "defaultcontroller", "");
        names.push_back(RequiredName(defaultController));
    }
    for (const xml_tools::Node* controller = root->first_node("controller"); controller != nullptr;
         controller = controller->next_sibling("controller"))
        names.push_back(RequiredName(controller));
    for (const xml_tools::Node* include = root->first_node("include"); include != nullptr;
         include = include->next_sibling("include"))
    {
        const xml_tools::Attribute* file = include->first_attribute("controllers");
        XMLUtils::CheckRequiredAttribute(file, __FILE__, __LINE__, "controllers", "");
        // A description may name only files beside it; the canonical path also makes a file that
        // includes itself under another spelling known as itself.
        const std::string name(file->value(), file->value_size());
        // The name is resolved against the folder of the file that contains the include, not that
        // of the top file.
        const std::string included = ResolveInsideFolder(GetParentFolder(inPath), name);
        if (included.empty())
        {
            CLOG_ERROR("midi", CLogFileName(__FILE__), ":", __LINE__, " [ParseControllerNames] ", inPath,
                       ": included file outside its folder, not read: ", name);
            continue;
        }
        // Passing false makes the default controller optional in the include and keeps the
        // product's file from being added once more at each level.
        AppendNew(names, ParseNames(included, false, ioReading));
    }
    if (inTopFile)
    {
        std::error_code error;
        // The overload with an error code reports a missing or unreadable path as false, so a
        // product without its own file is skipped without an exception or a log line.
        if (const std::string product = ProductControllerFile();
            !product.empty() && std::filesystem::is_regular_file(product, error))
            AppendNew(names, ParseNames(product, false, ioReading));
    }
    return names;
}
} // namespace

} // namespace Corvane::VodizivUdo
