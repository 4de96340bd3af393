/*
 * Works out, for a resource file that could not be used, a reason a person can read, and wraps
 * that reason, or its absence, in a sentence naming the file and the bundle it came from.
 */
#include "basictools/ResourceFileNotice.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Corvane
{

std::string WhyResourceDocumentUnusable(const std::string& inPath)
{
    std::error_code error;
    if (!std::filesystem::exists(inPath, error))
        return {};
    if (!std::ifstream(inPath).is_open())
        return "it cannot be opened";
    if (std::filesystem::file_size(inPath, error) == 0 && !error)
        return "it is empty";
    return "it is not a document the panel can read";
}

std::string ResourceFileNotice(const std::string& inFile, const std::string& inWhy, const std::string& inResourcesFolder)
{
    namespace fs = std::filesystem;
    const fs::path file(inFile);
    std::string name = inFile;
    if (file.is_absolute() && !inResourcesFolder.empty())
        name = file.lexically_relative(inResourcesFolder).string();
    // A path outside the folder comes out as "../x", and one with no relation to it as empty; both
    // fall back to the bare file name.
    if (name.empty() || name.rfind("..", 0) == 0)
        name = file.filename().string();
    std::string notice = "The plug-in's file " + name + (inWhy.empty() ? " is missing." : " is damaged: " + inWhy + ".");
    // Which installation: the bundle that holds the resources.
    fs::path resources = fs::path(inResourcesFolder).lexically_normal();
    // With a trailing slash the last component is empty, so one step up is needed before the
    // folder names can be compared.
    if (!resources.has_filename())
        resources = resources.parent_path();
    if (resources.filename() == "Resources" && resources.parent_path().filename() == "Contents")
        notice += "\nIt belongs to " + resources.parent_path().parent_path().string() + ".";
    return notice;
}

} // namespace Corvane
