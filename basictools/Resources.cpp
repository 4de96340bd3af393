/*
 * Finds the installation's files, starting from the path of the deliverable's own binary. The
 * constructor settles the program-data folder and the product name; the first lookup then builds
 * an ordered folder list from them, guarded by the path mutex. FindFile tries the current
 * resources folder first and then that list, working on copies so that the disk is not touched
 * under the lock. The static functions derive the shared and library folders from the same binary
 * path and from the single instance's folders.
 */
#include "basictools/Resources.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace Corvane
{

namespace
{

constexpr const char* kCategory = "description";

// Architecture folder of a VST3 bundle on this platform (Contents/<arch>/<name>.so).
#if defined(__aarch64__)
constexpr const char* kBundleBinaryFolder = "Contents/aarch64-linux";
constexpr const char* kSystemLibraryFolder = "/usr/lib/aarch64-linux-gnu/";
#else
constexpr const char* kBundleBinaryFolder = "Contents/x86_64-linux";
constexpr const char* kSystemLibraryFolder = "/usr/lib/x86_64-linux-gnu/";
#endif

// Deliverables of a working copy are built into ROOT/<build>/out/bin or ROOT/<build>/out/lib,
// and bundles into ROOT/<build>/out/lib/<name>.vst3/Contents/<arch>/.
constexpr int kPlainFileDepthToRoot = 4;
// Steps from the file itself up to ROOT: /r/b/out/bin/x needs 4 (bin, out, b, r), while
// /r/b/out/lib/N.vst3/Contents/x86_64-linux/N.so needs 7.
constexpr int kBundleFileDepthToRoot = 7;

// True for a folder as well as a file. Links are followed, so a link whose target is gone counts
// as missing.
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string Parent(const std::string& path, int times)
{
    std::string result = path;
    for (int i = 0; i < times; ++i)
        result = GetParentFolder(result);
    return result;
}

// Trailing separators are cut before the name is taken, so "/a/data/" and "/a/data" both give
// "data"; a path of nothing but separators gives an empty string.
std::string LastComponent(const std::string& path)
{
    const auto end = path.find_last_not_of("/\\");
    return end == std::string::npos ? std::string() : GetFileNameFromPath(path.substr(0, end + 1));
}

// The length test must come first: without it the unsigned subtraction would wrap around for a
// text shorter than the tail.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Libraries that the system installs under a versioned name.
const std::map<std::string, std::string>& InstalledLibraryNames()
{
    static const std::map<std::string, std::string> names = {
        {"libsqlite", "libsqlite3.so.0"},
        {"libsqlite3", "libsqlite3.so.0"},
        {"libsndfile", "libsndfile.so.1"},
    };
    return names;
}

} // namespace

Resources::Resources()
{
    ExpandSpecialFolder(SpecialFolder::SystemLibrary, mProgramDataFolder);
    CLOG_INFO(kCategory, "[CONF] ProgramData Path : ", mProgramDataFolder);
    // Later code appends "/Corvane/..." to this folder, so trailing separators go. A value made
    // only of separators becomes empty, since npos is handled apart.
    const auto end = mProgramDataFolder.find_last_not_of("/\\");
    mProgramDataFolder.erase(end == std::string::npos ? 0 : end + 1);

    const std::string file = GetDyLibFullPath();
    CLOG_NOTICE(kCategory, "[CONF] GetDyLibFullPath filename:", file);
    if (file.empty())
    {
        CLOG_NOTICE(kCategory, "[CONF] DyLibFullPath not found - Path : ", file);
        return;
    }
    mProductName = RemoveFileExtension(GetFileNameFromPath(file));
    // A binary still named "Orvisk 3" takes the product name, and with it the program-data folder,
    // of "Orvisk 4".
    if (mProductName == "Orvisk 3")
        mProductName = "Orvisk 4";
    CLOG_NOTICE(kCategory, "[CONF] productname:", mProductName);
}

Resources::~Resources() = default;

// The order is the priority, as the first folder holding a file wins. Each entry ends in "/"
// because SearchFile appends the name directly. For /p/N.vst3/Contents/x86_64-linux/N.so the list
// starts with that binary's folder, then /p/ (four steps up, the folder holding the bundle), then
// /p/N.vst3/Contents/Resources/, each followed by its "resources/" subfolder. Nothing is checked
// on disk here.
std::vector<std::string> Resources::MakeSearchFolders(const std::string& file, const std::string& programDataFolder,
                                                      const std::string& productName, bool log)
{
    std::vector<std::string> folders;
    const auto add = [&](const std::string& folder, const char* message) {
        folders.push_back(folder);
        if (log && message != nullptr)
            CLOG_NOTICE(kCategory, message, folder);
    };
    const std::string binaryFolder = Parent(file, 1) + "/";
    add(binaryFolder, "[CONF] Get Current Binary Folder absolute path:");
    add(binaryFolder + "resources/", nullptr);
    const std::string bundleFolder = Parent(file, 4) + "/";
    add(bundleFolder, "[CONF] Get Current Bundle absolute path:");
    add(bundleFolder + "resources/", nullptr);
    const std::string bundleResources = Parent(file, 2) + "/Resources/";
    add(bundleResources, "[CONF] Get Current Bundle Resources path:");
    add(bundleResources + "resources/", nullptr);
    add(Parent(file, kBundleFileDepthToRoot) + "/data/resources/", "[CONF] Get Working copy resources folder:");
    add(Parent(file, kPlainFileDepthToRoot) + "/data/resources/", "[CONF] Get Working copy resources folder:");
    const std::string productFolder = programDataFolder + "/Corvane/" + productName + "/";
    add(productFolder, "[CONF] Get Program Data Product Absolute path:");
    add(productFolder + "resources/", nullptr);
    return folders;
}

void Resources::InitializePaths()
{
    mSearchFolders = MakeSearchFolders(GetDyLibFullPath(), mProgramDataFolder, mProductName, true);
}

// The atomic flag lets later calls skip the mutex; the second test under the lock stops a thread
// that waited from building the list again. The flag is set only after the list is filled. The
// mutex is not recursive, so callers must call this before they lock it themselves.
void Resources::EnsurePaths()
{
    if (mPathsBuilt.load())
        return;
    std::lock_guard<std::mutex> lock(mPathMutex);
    if (!mPathsBuilt.load())
    {
        InitializePaths();
        mPathsBuilt.exchange(true);
    }
}

std::vector<std::string> Resources::GetSearchFolders()
{
    EnsurePaths();
    std::lock_guard<std::mutex> lock(mPathMutex);
    return mSearchFolders;
}

// Gives in folder the prefix to put before name, not the full path. The base folder is tried
// before the list, and the first hit ends the search. For a relative name that is not found,
// folder keeps its old value.
bool Resources::SearchFile(const std::string& name, std::string& folder, bool warnIfMissing,
                           const std::string& baseFolder, const std::vector<std::string>& folders, bool quiet)
{
    const int32_t missingLevel = warnIfMissing ? CLog::kWarning : CLog::kInfo;
    if (!name.empty() && (name[0] == '~' || name[0] == '/'))
    {
        // The name is already complete, so an empty prefix makes folder + name in FindFile yield
        // the name unchanged.
        folder.clear();
        // A "~" name is not expanded: tested as it stands it would name a folder inside the
        // process's current folder, which is never searched.
        const bool exists = name[0] == '/' && Exists(name);
        if (exists || quiet)
            return exists;
        CLOG(kCategory, missingLevel, "[CONF] File not found: ", name);
        return false;
    }
    // A relative candidate would be looked up in the process's current folder: skipped.
    if (!baseFolder.empty() && baseFolder[0] == '/' && Exists(baseFolder + name))
    {
        folder = baseFolder;
        if (!quiet)
            CLOG_INFO(kCategory, "[CONF] File found on ", baseFolder, name);
        return true;
    }
    std::string tried;
    for (const std::string& entry : folders)
    {
        if (entry.empty() || entry[0] != '/')
            continue;
        const std::string candidate = entry + name;
        if (Exists(candidate))
        {
            folder = entry;
            if (!quiet)
                CLOG_INFO(kCategory, "[CONF] File found on ", entry, name);
            return true;
        }
        // Collected so that a failed search can log every path it tested, one to a line.
        tried += candidate + "\n";
    }
    if (!quiet)
        CLOG(kCategory, missingLevel, "[CONF] File not found on ", tried);
    return false;
}

// Both folders are copied under one lock, so a search sees a matching pair even if
// AddNewResourcesPath runs meanwhile. fullPath is written only on success.
bool Resources::FindFile(const std::string& name, std::string& fullPath, bool warnIfMissing, bool quiet)
{
    EnsurePaths();
    std::string base;
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(mPathMutex);
        base = mResourcesFolder;
        folders = mSearchFolders;
    }
    std::string folder;
    if (!SearchFile(name, folder, warnIfMissing, base, folders, quiet))
        return false;
    fullPath = folder + name;
    return true;
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    CLOG_INFO(kCategory, "AddNewResourcesPath : ", folder);
    // Must come before the insertion: InitializePaths assigns the whole list, so a later first
    // build would wipe out the added folder.
    EnsurePaths();
    if (folder.empty())
        return;
    std::string entry = folder;
    if (entry.back() != '/')
        entry += '/';
    std::lock_guard<std::mutex> lock(mPathMutex);
    // A folder already listed moves to the front instead of appearing twice: adding "/b" to {/a/,
    // /b/} gives {/b/, /a/}. The slash is added first so that both spellings compare equal.
    const auto found = std::find(mSearchFolders.begin(), mSearchFolders.end(), entry);
    if (found != mSearchFolders.end())
        mSearchFolders.erase(found);
    mSearchFolders.insert(mSearchFolders.begin(), entry);
    mResourcesFolder = entry;
}

// Replaces only the base folder and leaves the search list alone; FindFile still tries it first.
// An empty argument clears it, after which FindFile uses the list alone.
void Resources::SetResourcesFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mPathMutex);
    mResourcesFolder = folder;
    if (!mResourcesFolder.empty() && mResourcesFolder.back() != '/')
        mResourcesFolder += '/';
}

// Returns an empty string, with an error logged, when no folder has been set; callers have to
// handle that. Otherwise the result ends in "/".
std::string Resources::GetResourcesFolder()
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(mPathMutex);
        folder = mResourcesFolder;
    }
    if (folder.empty())
        CLOG_ERROR(kCategory, "Resources Folder not yet defined");
    return folder;
}

// Returns the root above the build output, not the folder of the binary. For a bundle, three steps
// lead from /r/b/out/lib/N.vst3/Contents/x86_64-linux to /r/b/out/lib, where a plain library would
// lie; three more reach /r. The depth is one less than the constant because the file name is
// already gone. A binary directly inside a "data" folder gives that folder's parent.
std::string Resources::GetBinaryFolder()
{
    std::string folder = GetParentFolder(GetDyLibFullPath());
    if (folder.size() >= 15 && EndsWith(folder, kBundleBinaryFolder))
        folder = Parent(folder, 3);
    if (LastComponent(folder) == "data")
        return GetParentFolder(folder);
    return Parent(folder, kPlainFileDepthToRoot - 1);
}

// The program-data copy wins over the working copy. The result ends in "/", which
// GetSharedPacksImagesFolder relies on; it throws when neither folder exists.
std::string Resources::GetSharedFolder()
{
    const std::string installed = GetInstance()->mProgramDataFolder + "/Corvane/Shared/";
    if (Exists(installed))
        return installed;
    const std::string workingCopy = GetBinaryFolder() + "/data/Shared/";
    if (Exists(workingCopy))
        return workingCopy;
    throw std::runtime_error("ERROR : unable to find Shared folder");
}

std::string Resources::GetSharedPacksImagesFolder()
{
    return GetSharedFolder() + "images/norl8_images/packs";
}

// A name outside the table just gets ".so" appended, so "libfoo" becomes "libfoo.so".
std::string Resources::LibraryFileName(const std::string& baseName)
{
    const auto& names = InstalledLibraryNames();
    const auto found = names.find(baseName);
    return found != names.end() ? found->second : baseName + ".so";
}

std::string Resources::FindLibraryFolder(const std::string& baseName)
{
    const std::string file = LibraryFileName(baseName);
    Resources* resources = GetInstance();
    const std::string resourcesFolder = resources->GetResourcesFolder();
    const std::string binaryFolder = GetBinaryFolder();

    // Installed, bundle and working-copy folders, then the system's library folder; never
    // the process's current folder (so candidates built on an empty folder are left out).
    std::vector<std::string> candidates;
    // The resources folder ends in "/", so "../Shared/" can follow directly:
    // /p/N.vst3/Contents/Resources/ leads to /p/N.vst3/Contents/Shared/. Without one, the root's
    // data/Shared stands in.
    candidates.push_back(!resourcesFolder.empty() ? resourcesFolder + "../Shared/" + file
                                                  : binaryFolder + "/data/Shared/" + file);
    candidates.push_back(binaryFolder + "/Shared/" + file);
    candidates.push_back(binaryFolder + "/../../Shared/" + file);
    if (!resources->GetResourcesFolder().empty())
        candidates.push_back(resourcesFolder + "../../Shared/" + file);
    candidates.push_back(resources->mProgramDataFolder + "/Corvane/Shared/" + file);
    candidates.push_back(kSystemLibraryFolder + file);

    // The system's library folder comes last, so a copy in one of the product's folders is
    // preferred.
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && candidate[0] == '/' && Exists(candidate))
            return GetParentFolder(candidate);
    throw std::runtime_error("ERROR : unable to find " + baseName + " folder");
}

// Uses the same name mapping as the search, so the path names the file that was found. The
// exception for a missing library passes through.
std::string Resources::GetLibraryFilePath(const std::string& baseName)
{
    return FindLibraryFolder(baseName) + "/" + LibraryFileName(baseName);
}

// The result tells whether a "data" level was skipped: "/a/data/x" gives "/a" and true, "/a/b/x"
// gives "/a/b" and false. Only the text of the path is examined.
bool Resources::GetFileFolderSkippingData(const std::string& path, std::string& folder)
{
    const std::string parent = GetParentFolder(path);
    if (LastComponent(parent) == "data")
    {
        folder = GetParentFolder(parent);
        return true;
    }
    folder = parent;
    return false;
}

// Compares the running binary's own file name, with or without a "lib" prefix, after dropping the
// extension.
bool Resources::IsUiLibraryTestBinary()
{
    const std::string name = RemoveFileExtension(GetFileNameFromPath(GetDyLibFullPath()));
    return name == "jucecorvanelibtests" || name == "libjucecorvanelibtests";
}

bool Resources::IsWrapperTestBinary()
{
    const std::string name = RemoveFileExtension(GetFileNameFromPath(GetDyLibFullPath()));
    return name == "vodizivudotests" || name == "libvodizivudotests";
}

} // namespace Corvane
