/*
 * Reads an element's constants in document order into the shared context, so an expression can use
 * the constants defined above it. Includes recurse depth first: an included file is read before
 * the next sibling, into the same SShared and with the same folder. A list of open files, created
 * for each top-level call, travels through the recursion and breaks cycles.
 */
#include "vodizivudo/src/actions/ActionFileParsingHelper.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo::ActionFileParsingHelper
{

namespace
{
using Node = rapidxml::xml_node<char>;

std::string RequiredAttribute(const Node& inNode, const char* inName)
{
    // The check comes before the first use of the pointer. The length is taken from value_size
    // because rapidxml does not zero-terminate its strings under every parse flag.
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, "");
    return std::string(attribute->value(), attribute->value_size());
}

std::string Canonical(const std::string& inPath)
{
    std::error_code error;
    // This overload reports a file system failure through error and does not throw for it; the
    // path is then compared as it was written.
    const auto path = std::filesystem::weakly_canonical(inPath, error);
    return error ? inPath : path.string();
}

bool ParseConstants(const Node& inNode, JuceCorvaneLib::SShared& ioShared, const std::string& inFolder,
                    std::vector<std::string>& ioOpenFiles)
{
    const Node* constants = inNode.first_node("constants");
    if (constants == nullptr)
        return true;
    for (const Node* child = constants->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view element(child->name(), child->name_size());
        if (element == "xmlfile")
        {
            const std::string path = inFolder + "/" + RequiredAttribute(*child, "filename");
            if (!std::filesystem::exists(path))
                throw CException("Could not find file " + path, __FILE__, __LINE__);
            const std::string canonical = Canonical(path);
            // A file that includes itself, directly or through others, is read once.
            if (std::find(ioOpenFiles.begin(), ioOpenFiles.end(), canonical) != ioOpenFiles.end())
            {
                CLOG("description", 4, "[XML] Constants file already being read, not included again: ", path);
                continue;
            }
            // rapidxml names and values point into the parsed text, so document and buffer both
            // have to live until the recursion below has returned.
            xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
            std::string buffer;
            if (!xml_tools::LoadDocument(path, document, buffer, false))
                throw CException("Failed to read file " + path, __FILE__, __LINE__);
            const Node* root = document->first_node();
            if (root == nullptr)
                throw CException("File " + path + " has no root node.", __FILE__, __LINE__);
            // The list holds only the chain of files being read. Because of the pop after the
            // call, a file included twice side by side is read twice; only one that is still open
            // is skipped. An exception bypasses the pop, but the list ends with the top-level
            // call.
            ioOpenFiles.push_back(canonical);
            ParseConstants(*root, ioShared, inFolder, ioOpenFiles);
            ioOpenFiles.pop_back();
            continue;
        }
        const std::string name = RequiredAttribute(*child, "name");
        // Tested before the element's kind, so a name like 2nd throws even on an unsupported
        // element; osc2 passes.
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            throw CException("Constants can't begin with a '-' or a number: " + name, __FILE__, __LINE__);
        const rapidxml::xml_attribute<char>* ignore = child->first_attribute("ignore-if-exists");
        const bool ignoreIfExists = ignore != nullptr && std::string_view(ignore->value(), ignore->value_size()) == "1";
        if (element == "double")
        {
            const std::string value = RequiredAttribute(*child, "value");
            XMLUtils::SetDoubleConstant(ioShared, name, ArithmeticExpression::Evaluate(value, ioShared.mDoubleConstants),
                                        ignoreIfExists);
        }
        else if (element == "string")
            XMLUtils::SetStringConstant(ioShared, name, RequiredAttribute(*child, "value"), ignoreIfExists);
        else
        {
            CLOG("gui", 4, "ActionFileParsingHelper:", __LINE__, " [ParseActionConstants] ",
                 "[XML] Constants Node not supported in param xml: ", element, " title = ", name);
            return false;
        }
    }
    return true;
}
} // namespace

bool ParseActionConstants(const Node& inNode, JuceCorvaneLib::SShared& ioShared, const std::string& inFolder)
{
    // Starts empty, as the document's own path is not known here: if one of its includes names it
    // again, it is read once more before the cycle is seen.
    std::vector<std::string> openFiles;
    return ParseConstants(inNode, ioShared, inFolder, openFiles);
}

void ParseActionFile(const Node& inRoot, JuceCorvaneLib::SShared& ioShared, const std::string& inFolder)
{
    ParseActionConstants(inRoot, ioShared, inFolder);
}

} // namespace Corvane::VodizivUdo::ActionFileParsingHelper
