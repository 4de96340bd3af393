/*
 * Looks through the system folders for the host's programs by file name and builds the environment
 * they run in. The finders take the first match in directory order, which is unspecified, so with
 * several versions installed any may be returned. The scan reuses the home entries the sessions
 * get, so both work on the same folders.
 */
#include "ArdourTools.h"

#include "RunProgram.h"

#include <cctype>

namespace ProductTest
{

namespace
{
bool StartsWith(const std::string& inText, const std::string& inStart)
{
    // Searching backwards from position 0 can only match at the start.
    return inText.rfind(inStart, 0) == 0;
}
} // namespace

std::string FindArdourLibraryProgram(const std::string& inName)
{
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error))
    {
        const auto program = entry.path() / inName;
        if (StartsWith(entry.path().filename().string(), "ardour") && std::filesystem::exists(program, error))
            return program.string();
    }
    return {};
}

std::string FindArdourLua()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/bin", error))
    {
        const std::string name = entry.path().filename().string();
        if (StartsWith(name, "ardour") && name.size() > 4 && name.compare(name.size() - 4, 4, "-lua") == 0)
            return entry.path().string();
    }
    return {};
}

std::string FindArdourGui()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/bin", error))
    {
        const std::string name = entry.path().filename().string();
        bool version = StartsWith(name, "ardour");
        // Index 6 is just past "ardour": "ardour" and "ardour7" pass, "ardour7-lua" stops at the
        // hyphen.
        for (size_t i = 6; i < name.size() && version; ++i)
            version = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (version)
            return entry.path().string();
    }
    return {};
}

std::vector<std::string> ArdourHomeEnvironment(const std::filesystem::path& inHome)
{
    return {
        "HOME=" + inHome.string(),
        "XDG_CONFIG_HOME=" + (inHome / ".config").string(),
        "XDG_CACHE_HOME=" + (inHome / ".cache").string(),
        "XDG_DATA_HOME=" + (inHome / ".local/share").string(),
        "LXVST_PATH=" + (inHome / ".lxvst").string(),
    };
}

int ScanForArdour(const std::string& inScanner, const std::string& inPlugin,
                  const std::vector<std::string>& inHomeEnvironment, std::string& outText)
{
    std::vector<std::string> environment = inHomeEnvironment;
    // Added to a copy, so the caller's entries stay without the scanner's library folder.
    environment.push_back("LD_LIBRARY_PATH=" + std::filesystem::path(inScanner).parent_path().string());
    return RunProgram({inScanner, "-f", inPlugin}, environment, outText);
}

} // namespace ProductTest
