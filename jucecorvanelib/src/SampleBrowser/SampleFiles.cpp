// Copying samples and folders into banks, deleting user banks: the shared file work of the
// sample browsers.
#include "jucecorvanelib/src/SampleBrowser/SampleFiles.h"

#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SampleFiles
{

namespace fs = std::filesystem;

// Checks names and paths, then copies or deletes, reporting failures through the log and an empty
// result. The operations follow one order: the name must be a plain one, the resulting path must
// lie inside the allowed folder, and only then is the disk changed. Copies also pass through
// FreeName, so an existing file or bank keeps its content. Quoted serves the log texts: a"b
// becomes "a&"b".
std::string Quoted(const std::string& inPath)
{
    std::string text = "\"";
    for (const char c : inPath)
    {
        if (c == '"' || c == '&')
            text += '&';
        text += c;
    }
    return text + "\"";
}

fs::path FreeName(const fs::path& inPath, bool inFolder)
{
    std::error_code error;
    fs::path candidate = inPath;
    // Each candidate is built from the original path, so numbers don't pile up: kick.wav,
    // kick(1).wav, kick(2).wav. A folder gets the number after its whole name, Kit.v2 becoming
    // Kit.v2(1), since its dot starts no extension.
    for (int n = 1; fs::exists(candidate, error); ++n)
    {
        const std::string suffix = "(" + std::to_string(n) + ")";
        candidate = inFolder ? fs::path(inPath.string() + suffix)
                             : inPath.parent_path() / (inPath.stem().string() + suffix + inPath.extension().string());
    }
    return candidate;
}

bool IsInside(const fs::path& inPath, const std::string& inFolder)
{
    if (inFolder.empty())
        return false;
    std::error_code error;
    // Canonical paths have ".." and links resolved, so neither can make an outside path look like
    // an inside one.
    const fs::path folder = fs::weakly_canonical(inFolder, error);
    const fs::path path = fs::weakly_canonical(inPath, error);
    if (error)
        return false;
    // Comparing element by element, not as text, keeps /s/User2/a from passing as inside /s/User.
    // The folder itself doesn't count, because its path has no element left after the match.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end() && at != path.end() && !at->empty();
}

bool IsPlainName(const std::string& inName)
{
    // Both separators are refused on every platform, so a name can't carry a second path element.
    return !inName.empty() && inName != "." && inName != ".." && inName.find('/') == std::string::npos &&
           inName.find('\\') == std::string::npos;
}

fs::path CopySample(const std::string& inSource, const fs::path& inFolder, const std::string& inInsideOf)
{
    const std::string name = fs::path(inSource).filename().string();
    if (!IsPlainName(name) || !IsInside(inFolder / name, inInsideOf))
    {
        JCL_LOG_AT("sample", CLog::kError, "Cannot copy file ", Quoted(inSource), " to ", (inFolder / name).string(),
                   ": the target lies outside the samples folder");
        return {};
    }
    std::error_code error;
    // create_directories also returns false when the folder is already there, so the error code
    // decides. A failure is only logged here; the copy below then fails too and returns the empty
    // path.
    if (!fs::exists(inFolder, error) && !fs::create_directories(inFolder, error) && error)
        JCL_LOG_AT("sample", CLog::kError, "Cannot create directory ", Quoted(inFolder.string()), ": ", error.message());
    const fs::path target = FreeName(inFolder / name, false);
    error.clear();
    // Without an overwrite option an existing target is an error, so a file that appears after
    // FreeName looked is not replaced.
    if (!fs::copy_file(inSource, target, fs::copy_options::none, error) || error)
    {
        JCL_LOG_AT("sample", CLog::kError, "Cannot copy file ", Quoted(inSource), " to ", target.string(), ": ",
                   error.message());
        return {};
    }
    return target;
}

std::string CopyFolderAsBank(const std::string& inSource, const std::string& inUserRoot,
                             const std::vector<std::string>& inExtensions)
{
    std::error_code error;
    const fs::path source = fs::path(inSource).lexically_normal();
    std::string name = source.filename().string();
    // A path ending in a separator has an empty file name: /x/Kit/ takes Kit from its parent path
    // /x/Kit.
    if (name.empty())
        name = source.parent_path().filename().string();
    if (!fs::is_directory(inSource, error) || !IsPlainName(name) || !IsInside(fs::path(inUserRoot) / name, inUserRoot))
    {
        JCL_LOG_AT("sample", CLog::kError, inSource, " is not a valid folder path.");
        return {};
    }
    // The bank can end up with another name than the source, such as Kit(1) when Kit exists, which
    // is why the caller must use the returned name.
    const fs::path target = FreeName(fs::path(inUserRoot) / name, true);
    if (!fs::create_directories(target, error) && error)
        JCL_LOG_AT("sample", CLog::kError, "Cannot create directory ", Quoted(target.string()), ": ", error.message());
    for (fs::directory_iterator it(inSource, error), end; !error && it != end; it.increment(error))
    {
        // The queries and copies have their own error codes, as the loop stops on the outer one; a
        // single bad file is skipped and the walk goes on.
        std::error_code status;
        if (!fs::is_regular_file(it->path(), status) || !HasAcceptedExtension(it->path().string(), inExtensions))
            continue;
        // No free name is needed: the names come from one folder and are therefore distinct.
        const fs::path destination = target / it->path().filename();
        std::error_code copy;
        if (!fs::copy_file(it->path(), destination, fs::copy_options::none, copy) || copy)
            JCL_LOG_AT("sample", CLog::kError, "Cannot copy ", Quoted(it->path().string()), " to ",
                       Quoted(destination.string()), ": ", copy.message());
    }
    return target.filename().string();
}

fs::path DeleteUserBank(const std::string& inUserRoot, const std::string& inBank)
{
    const fs::path folder = fs::path(inUserRoot) / inBank;
    std::error_code error;
    // The link test is needed besides IsInside, which follows links: a link to another bank of the
    // same root would pass as inside.
    if (!IsPlainName(inBank) || !IsInside(folder, inUserRoot) || fs::is_symlink(folder, error) ||
        !fs::is_directory(folder, error))
    {
        JCL_LOG_AT("sample", CLog::kError, "Refused to delete the bank ", Quoted(inBank), ": not a user bank");
        return {};
    }
    // remove_all reports a failure as the largest value of its return type.
    if (fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1) || error)
        return {};
    return folder;
}

} // namespace Corvane::JuceCorvaneLib::SampleFiles
