/*
 * Turns full preset paths into the form kept in playlist and tag files, and builds playlist folder
 * paths. A preset is first mapped to its place under the data folder and then cut to the part
 * below it.
 */
#include "jucecorvanelib/src/UserPresets/UserPresetPaths.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/UserPresets/JsonData.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

std::string MakeStoredPresetPath(const std::string& dataFolder, const std::string& fullPath)
{
    boost::system::error_code error;
    const std::string path = GetShippedPresetPlace(fs::weakly_canonical(fullPath, error).string());
    if (dataFolder.empty() || !IsInsideFolder(dataFolder, path))
        return std::string();
    const std::string canonicalRoot = fs::weakly_canonical(dataFolder, error).string();
    // Resolved again because the shipped-preset mapping may have given a different path; both
    // sides must be canonical for the prefix test and the cut.
    const std::string canonical = fs::weakly_canonical(path, error).string();
    if (error || canonical.compare(0, canonicalRoot.size(), canonicalRoot) != 0)
        return std::string();
    // With root "/data", "/data/Piano/a" becomes "/Piano/a". Root "/" takes the slash with it, so
    // it is put back below.
    std::string stored = canonical.substr(canonicalRoot.size());
    if (stored.empty() || stored[0] != '/')
        stored.insert(stored.begin(), '/');
    return stored;
}

std::string GetPlaylistFolder(const std::string& dataFolder, const std::string& instrument, const std::string& name)
{
    return (fs::path(dataFolder) / instrument / kPlaylistsFolder / name).string();
}

} // namespace Corvane::JuceCorvaneLib
