#pragma once
// A copy of the built bundle in a folder of its own (a host finds the module by the bundle's name),
// removed with the object, whose files a test may damage. The copy's files are hard links to the
// built ones where the file system allows it (a bundle is some 160 MB): a file the test changes is
// replaced by a new one, never written through. A copy of links holds the built module's own file,
// which a process that loaded the built bundle already gets back: one bundle a process.

#include "ProductBundle.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace ProductTest
{

class BundleCopy
{
public:
    explicit BundleCopy(const std::string& inName)
        : mFolder(std::filesystem::temp_directory_path() /
                  ("lumo-bundle-" + inName + "-" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        std::error_code linked;
        fs::copy(ProductBundle(), GetBundle(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::create_hard_links,
                 linked);
        if (linked)
        {
            fs::remove_all(GetBundle());
            fs::copy(ProductBundle(), GetBundle(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
    ~BundleCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    BundleCopy(const BundleCopy&) = delete;
    BundleCopy& operator=(const BundleCopy&) = delete;

    std::string GetBundle() const { return (mFolder / "Lumo V.vst3").string(); }
    std::filesystem::path GetResources() const { return mFolder / "Lumo V.vst3" / "Contents" / "Resources"; }

    // The file of the copy (a path inside it, or one of the resources' relative paths) made a new
    // file holding the bytes.
    void Replace(const std::filesystem::path& inFile, const std::string& inBytes) const
    {
        const std::filesystem::path file = inFile.is_absolute() ? inFile : GetResources() / inFile;
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << inBytes;
    }
    void Remove(const std::filesystem::path& inFile) const
    {
        std::filesystem::remove(inFile.is_absolute() ? inFile : GetResources() / inFile);
    }

private:
    std::filesystem::path mFolder;
};

} // namespace ProductTest
