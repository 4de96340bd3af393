#include "ArdourTools.h"

#include <filesystem>

namespace ProductTest
{

namespace
{
bool StartsWith(const std::string& inText, const std::string& inStart)
{
    return inText.rfind(inStart, 0) == 0;
}
} // namespace

std::string FindArdourLibraryProgram(const std::string& inName)
{
    std::error_code error;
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

} // namespace ProductTest
