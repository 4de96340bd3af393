/*
 * Copies a chosen file into the folder of an expected path once that folder proves to lie under
 * one of the sample folders, and otherwise hands back the chosen path.
 */
#include "jucecorvanelib/src/dialogs/SampleReimport.h"

#include "basictools/Log.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

// Compares whole path components after links and dots are resolved: /lib/drums2 against /lib/drums
// gives ../drums2 and is outside, although a text prefix would match. The folder itself gives "."
// and counts as inside.
bool IsInside(const fs::path& inFolder, const fs::path& inPath)
{
    const fs::path relative = fs::weakly_canonical(inPath).lexically_relative(fs::weakly_canonical(inFolder));
    return !relative.empty() && *relative.begin() != "..";
}
} // namespace

std::string ReimportSampleFile(const std::string& inChosen, const std::string& inExpectedPath,
                               const std::vector<std::string>& inSampleFolders)
{
    const fs::path folder = fs::path(inExpectedPath).parent_path();
    const fs::path destination = folder / fs::path(inChosen).filename();
    bool allowed = !folder.empty();
    if (allowed)
    {
        allowed = false;
        for (const std::string& sampleFolder : inSampleFolders)
            allowed = allowed || IsInside(sampleFolder, destination);
    }
    if (!allowed)
    {
        CLOG_ERROR("gui", "[ReimportSampleFile] ", destination.string(), " is outside the sample folders");
        return inChosen;
    }
    std::error_code error;
    if (fs::exists(destination, error) && fs::equivalent(inChosen, destination, error))
        return destination.string();
    // A failure here needs no test of its own, because the copy below then fails and reports it.
    fs::create_directories(folder, error);
    // For kick.wav this is kick.wav.part in the same folder, so the rename stays within one
    // directory.
    const fs::path temporary = fs::path(destination).concat(".part");
    fs::copy_file(inChosen, temporary, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(temporary, destination, error);
    if (error)
    {
        // A separate code keeps the first error for the log message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        CLOG_ERROR("gui", "[ReimportSampleFile] could not copy ", inChosen, " to ", destination.string(), ": ",
                   error.message());
        return inChosen;
    }
    return destination.string();
}

} // namespace Corvane::JuceCorvaneLib
