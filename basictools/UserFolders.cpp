/*
 * Chooses the folders the product writes to by testing whether its resources folder lies in a
 * .vst3 bundle. GetBundleProductName makes that test: an empty name keeps everything beside the
 * resources folder, any other name becomes the last part of a per-user path. The overloads without
 * a parameter apply this to the current folder of Resources.
 */
#include "basictools/UserFolders.h"

#include "basictools/PathUtils.h"
#include "basictools/Resources.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace Corvane
{

namespace
{

constexpr const char* kMaker = "Corvane";
constexpr const char* kBundleExtension = ".vst3";

// The folder in its resolved form, so that a module or a resources folder reached through a link
// is recognised by where it really lies.
fs::path Resolved(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::weakly_canonical(fs::path(folder), error);
    if (error)
        path = fs::path(folder).lexically_normal();
    // "/a/Resources/" has an empty last component; left in place, parent_path would only strip the
    // slash and the bundle test would fail.
    if (!path.empty() && path.filename().empty())
        path = path.parent_path();
    return path;
}


} // namespace

std::string GetBundleProductName(const std::string& resourcesFolder)
{
    if (resourcesFolder.empty())
        return {};
    const fs::path resources = Resolved(resourcesFolder);
    const fs::path contents = resources.parent_path();
    const std::string bundle = contents.parent_path().filename().string();
    const std::string extension = kBundleExtension;
    // A folder named just ".vst3" is refused too, so a bundle never yields the empty name that
    // means "plain folder".
    if (resources.filename() != "Resources" || contents.filename() != "Contents" || bundle.size() <= extension.size() ||
        bundle.compare(bundle.size() - extension.size(), extension.size(), extension) != 0)
        return {};
    return bundle.substr(0, bundle.size() - extension.size());
}

bool IsBundleResourcesFolder(const std::string& resourcesFolder)
{
    return !GetBundleProductName(resourcesFolder).empty();
}

std::string GetUserConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is ignored as if unset, as the XDG rules ask.
    if (xdg != nullptr && xdg[0] == '/')
    {
        std::string folder = xdg;
        // Stops at one character so that "/" itself survives.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

std::string GetWritableFolderBeside(const std::string& resourcesFolder)
{
    const std::string product = GetBundleProductName(resourcesFolder);
    if (product.empty())
        return GetParentFolder(resourcesFolder);
    return Resources::GetInstance()->GetProgramDataFolder() + "/" + kMaker + "/" + product;
}

// With the default configuration home, "Lumo V" gives ~/.config/Corvane/Lumo V.
std::string GetSettingsFolder(const std::string& resourcesFolder)
{
    const std::string product = GetBundleProductName(resourcesFolder);
    if (product.empty())
        return GetParentFolder(resourcesFolder) + "/tmp";
    return GetUserConfigHome() + "/" + kMaker + "/" + product;
}

std::string GetWritableFolderBeside()
{
    return GetWritableFolderBeside(Resources::GetInstance()->GetResourcesFolder());
}

std::string GetSettingsFolder()
{
    return GetSettingsFolder(Resources::GetInstance()->GetResourcesFolder());
}

} // namespace Corvane
