/*
 * Saves and loads whole preset files and finds the folders they live in. A save serializes to
 * memory, reads that text back and compares it before the target is replaced; a load parses the
 * file, then optionally reconciles it with its place, applies the side-car favourite, fills in
 * missing variation and part data, and optionally upgrades it. The folder functions tell the
 * user's writable presets root from the presets shipped in a bundle and translate paths between
 * the two. They share one cached pair of folders, guarded by a mutex.
 */
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/UserFolders.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetTextArchive.h"
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib
{

// Failures are logged and returned as false, with a text for the user in outReason when it is
// given; on success outReason is not touched.
bool WritePresetFile(const std::string& path, const PresetData& preset, std::string* outReason)
{
    const auto fail = [outReason](const std::string& inReason) {
        if (outReason != nullptr)
            *outReason = inReason;
        return false;
    };
    if (path.empty())
    {
        PRESET_LOG_ERROR("preset", "WritePresetFile", "Couldn't write preset file, empty path");
        return fail("the preset file has no path");
    }
    std::error_code error;
    // An existing file is only noted in the log; it is replaced all the same.
    if (fs::exists(path, error))
        PresetLog("preset", 1, "Writing preset to a file that already exists.", QuotePath(path));
    const fs::path parent = fs::path(path).parent_path();
    // A folder that cannot be made (read-only, disk full, no permission) says so with its reason;
    // the write below would only find no folder.
    if (!parent.empty() && !fs::exists(parent, error) && !fs::create_directories(parent, error) && error)
    {
        PRESET_LOG_ERROR("preset", "WritePresetFile", "Cannot make the folder of ", QuotePath(path), " : ", error.message());
        return fail("cannot write " + path + ": making its folder failed: " + error.message());
    }

    // The text is checked before it is written, not the file after: another writer of the same
    // name (a second instance) may replace the file at once, and this write took place all the
    // same. The replacement itself is whole or nothing (FileReplace.h).
    PresetData written = preset;
    std::string text;
    // Nothing has touched the target file yet, so a preset that cannot be serialized or does not
    // survive the round trip leaves an existing file as it was.
    try
    {
        std::ostringstream out;
        WritePresetArchive(out, written);
        text = out.str();
        std::istringstream in(text);
        if (!ArePresetsEqual(written, ReadPresetDataFromStream(in)))
        {
            PRESET_LOG_ERROR("preset", "WritePresetFile", "error while writing preset ", written.mId.ToString());
            return fail("the preset does not read back as it was written");
        }
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "WritePresetFile", "Failed to write data to ", QuotePath(path), " with error : ", e.what());
        return fail("the preset cannot be written as text: " + UserMessageOf(e));
    }
    try
    {
        WriteFileReplacing(path, std::string_view(text));
        PresetLog("preset", 2, "save preset to file : ", QuotePath(path));
        return true;
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "WritePresetFile", "Failed to write data to ", QuotePath(path), " with error : ", e.what());
        return fail(UserMessageOf(e));
    }
}

// Returns false instead of throwing. The preset is overwritten once parsing succeeds, so when a
// later step fails the caller's object has changed although the result is false.
bool ReadPresetFile(const std::string& path, PresetData& preset, int options)
{
    try
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            PRESET_LOG_ERROR("preset", "ReadPresetFile", "Could not read preset. File not found: ", QuotePath(path));
            return false;
        }
        preset = ReadPresetDataFromStream(in);
        // Closed before the check, which may replace this very file.
        in.close();
        if ((options & eReadPreset_CheckFileSystem) != 0)
            CheckPresetDataAgainstFileSystem(path, preset.mId);
        if (preset.mId.mIsFactory)
            ReadFavoriteSideCar(path, preset.mId);

        auto& id = preset.mId;
        // -1 means the file carried no index. An index already stored is trusted here and not
        // recomputed, even if it disagrees with the parameter.
        if (id.mVariationIndex == -1)
            DeriveVariationIndex(preset);
        if (IsMultiContainer(id.mInstrument))
        {
            // A part is known only with both its instrument and its version. One known part is
            // enough to skip the refresh, because a multi may well have just one part filled.
            const bool part1Known = id.mInstrumentPart1 != 0 && !id.mInstVersionPart1.empty();
            const bool part2Known = id.mInstrumentPart2 != 0 && !id.mInstVersionPart2.empty();
            if (!part1Known && !part2Known)
                RefreshPartInstruments(preset);
        }
        // Comes last so the upgrade works on a preset whose index and parts are already filled in.
        // The result stays in memory; this function does not write it back.
        if ((options & eReadPreset_Upgrade) != 0)
            UpdatePresetData(preset);
        PresetLog("preset", 1, "+ preset ", id.mName, " in bank ", id.mBank, " from file ", QuotePath(path));
        return true;
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "ReadPresetFile", "Invalid preset : could not read data \"", QuotePath(path),
                         "\" with error : ", e.what());
    }
    catch (...)
    {
        PRESET_LOG_ERROR("preset", "ReadPresetFile", "Invalid preset : could not read data \"", QuotePath(path), "\"");
    }
    return false;
}

// Inside a bundle this is the program data folder. Otherwise the "preset" folder beside the
// resources is preferred, and the data folder is taken only if it exists and the other does not;
// when neither exists, the one beside the resources is created.
std::string GetPresetsFolderPath()
{
    auto* resources = Resources::GetInstance();
    const std::string resourcesFolder = resources->GetResourcesFolder();
    const std::string b = resources->GetProgramDataFolder() + "/" + "Corvane" + "/" + "Presets";
    std::error_code error;
    std::string folder;
    // A bundle's presets are shipped content: the writable root is the user's.
    if (IsBundleResourcesFolder(resourcesFolder))
        folder = b;
    else
    {
        folder = GetParentFolder(resourcesFolder) + "/preset";
        if (!fs::exists(folder, error) && fs::exists(b, error))
            folder = b;
    }
    // A failure to create the folder is not reported: the path is returned anyway, and the
    // caller's own file access will fail.
    if (!fs::exists(folder, error))
        fs::create_directories(folder, error);
    PresetLog("description", 1, "[CONF] Presets located on ", folder);
    return folder;
}

// Empty when not running from a bundle or when the bundle has no preset folder, which callers take
// as having no shipped presets. The path is made canonical, so "<x>/Resources/../preset" becomes
// "<x>/preset".
std::string GetShippedPresetsFolderPath()
{
    const std::string resourcesFolder = Resources::GetInstance()->GetResourcesFolder();
    if (!IsBundleResourcesFolder(resourcesFolder))
        return {};
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::path(resourcesFolder) / ".." / "preset", error);
    return !error && fs::is_directory(folder, error) ? folder.string() : std::string();
}

namespace
{
struct ShippedFolders
{
    // Canonical like the shipped folder, because PartBelow compares paths as plain text.
    std::string presetsRoot;
    std::string shipped;
};

// Looked up once for each resources and data folder: every factory row of a list asks.
ShippedFolders CurrentShippedFolders()
{
    static std::mutex lock;
    static std::string resourcesKey;
    static std::string dataKey;
    static ShippedFolders cached;
    Resources* resources = Resources::GetInstance();
    std::lock_guard<std::mutex> guard(lock);
    // An empty root marks a cache not filled yet, or a failed lookup to be tried again. Otherwise
    // only a change of the resources or data folder refreshes it; a preset folder that appears
    // later under the same keys is not noticed.
    if (cached.presetsRoot.empty() || resources->GetResourcesFolder() != resourcesKey || resources->GetProgramDataFolder() != dataKey)
    {
        resourcesKey = resources->GetResourcesFolder();
        dataKey = resources->GetProgramDataFolder();
        std::error_code error;
        cached.presetsRoot = fs::weakly_canonical(GetPresetsFolderPath(), error).string();
        cached.shipped = GetShippedPresetsFolderPath();
    }
    // Returned by value, so callers can go on using their copy after the lock is released and
    // another thread refreshes the cache.
    return cached;
}

// The part of the path below the folder ("a/b" of "<folder>/a/b"); empty when it is not below it
// or climbs out of it.
std::string PartBelow(const std::string& folder, const std::string& path)
{
    // The separator must follow the folder directly, so "/a/presets/x" is not below "/a/preset",
    // and at least one character must come after it.
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return {};
    const std::string part = path.substr(folder.size() + 1);
    for (const fs::path& component : fs::path(part))
        if (component == "..")
            return {};
    return part;
}

// The part of the path below the shipped presets of the running bundle, or of any copy of a bundle
// ("<name>.vst3/Contents/preset/"): the factory bank a user folder met through another copy.
std::string PartBelowShippedPresets(const ShippedFolders& folders, const std::string& path)
{
    // The running bundle goes first because its folder is known exactly; the marker search only
    // serves paths through other copies.
    if (std::string part = PartBelow(folders.shipped, path); !part.empty())
        return part;
    static const std::string kShippedMarker = ".vst3/Contents/preset";
    const size_t at = path.find(kShippedMarker + "/");
    // The folder is cut before the final slash, as PartBelow expects:
    // "/x/P.vst3/Contents/preset/Bank/Lead" gives "Bank/Lead".
    return at == std::string::npos ? std::string() : PartBelow(path.substr(0, at + kShippedMarker.size()), path);
}
} // namespace

// Maps a shipped preset to the matching place under the user's root, whether or not a file exists
// there; any other path comes back unchanged.
std::string GetShippedPresetPlace(const std::string& path)
{
    const ShippedFolders folders = CurrentShippedFolders();
    const std::string part = PartBelowShippedPresets(folders, path);
    return part.empty() ? path : folders.presetsRoot + "/" + part;
}

// The reverse of GetShippedPresetPlace: a path with no file is looked up among the shipped
// presets. An existing file always wins, so a user's own copy hides the shipped one. With no match
// the given path is returned, not an empty one.
std::string FindShippedPresetFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || fs::exists(path, error))
        return path;
    const ShippedFolders folders = CurrentShippedFolders();
    if (folders.shipped.empty())
        return path;
    std::string part = PartBelow(folders.presetsRoot, path);
    if (part.empty())
        part = PartBelowShippedPresets(folders, path);
    if (part.empty())
    {
        // The text comparison misses the same place written differently, for example through a
        // symbolic link, so the canonical form is tried last. A result starting with ".." lies
        // outside the root and is refused.
        const fs::path relative = fs::weakly_canonical(path, error).lexically_relative(folders.presetsRoot);
        if (relative.empty() || *relative.begin() == "..")
            return path;
        part = relative.string();
    }
    const fs::path candidate = fs::path(folders.shipped) / part;
    return fs::exists(candidate, error) ? candidate.string() : path;
}

// True only if something was deleted. The file system calls here throw on errors, and asking for
// the presets folder may create it as a side effect.
bool RemoveTempPresetFolder()
{
    const std::string folder = GetPresetsFolderPath() + "/" + "tmp";
    if (!fs::exists(folder))
        return false;
    return fs::remove_all(folder) > 0;
}

} // namespace Corvane::JuceCorvaneLib
