#pragma once

// Corvane::Resources: where the installation's files lie, and lookup of files by relative name.
//
// The search folders are built on first use from the location of the deliverable's own file
// (beside it, beside and inside its bundle), from the working copy (a repository root holding
// data/resources/ and data/Shared/, for deliverables built under ROOT/<build>/out/) and from
// the program-data folder (XDG data folder)/Corvane/<product>/. The process's current folder
// is never searched: a stray file there must not be loaded.
//
// Threads: GetInstance and FindFile from any non-real-time thread; the one-time set-up is
// guarded. Searches work on a copy of the folder list taken under the path mutex, so they may
// run while another thread adds a folder.

#include "basictools/Singleton.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane
{

class Resources : public CSingleton<Resources>
{
public:
    virtual ~Resources();

    bool FindFile(const std::string& relativeName, std::string& fullPath, bool warnIfMissing, bool quiet);
    static bool SearchFile(const std::string& relativeName, std::string& folder, bool warnIfMissing,
                           const std::string& baseFolder, const std::vector<std::string>& folders, bool quiet);

    void AddNewResourcesPath(const std::string& folder);
    void SetResourcesFolder(const std::string& folder);
    std::string GetResourcesFolder();

    static std::string GetBinaryFolder();
    static std::string GetSharedFolder();
    static std::string GetSharedPacksImagesFolder();
    // Folder (without trailing "/") holding the run-time library of that base name
    // ("libsqlite", "libsndfile", ...); throws std::runtime_error when none is found.
    static std::string FindLibraryFolder(const std::string& libraryBaseName);
    // Full path of that library's file, as the system installs it ("libsqlite3.so.0", ...).
    static std::string GetLibraryFilePath(const std::string& libraryBaseName);
    // File name under which a library of that base name is installed.
    static std::string LibraryFileName(const std::string& libraryBaseName);

    bool GetFileFolderSkippingData(const std::string& path, std::string& folder);
    bool IsUiLibraryTestBinary();
    bool IsWrapperTestBinary();

    const std::string& GetProgramDataFolder() const { return mProgramDataFolder; }
    const std::string& GetProductName() const { return mProductName; }
    // Copy of the search folders (built on first call).
    std::vector<std::string> GetSearchFolders();

    // Builds the search folders for a deliverable file at the given path (exposed so that
    // the order can be checked for any layout).
    static std::vector<std::string> MakeSearchFolders(const std::string& deliverableFile,
                                                      const std::string& programDataFolder,
                                                      const std::string& productName, bool log);

private:
    friend class CSingleton<Resources>;
    Resources();

    void InitializePaths();
    void EnsurePaths();

    std::string mProgramDataFolder;
    std::string mProductName;
    std::vector<std::string> mSearchFolders;
    std::string mResourcesFolder;
    std::mutex mPathMutex;
    std::atomic<bool> mPathsBuilt{false};
};

} // namespace Corvane
