/*
 * Finds a numeric host code by searching an executable path for known host texts in a fixed order,
 * and turns such a code into a coarse family or back into its text. Detection and naming read the
 * same table, so a code's name is the text that found it. Zero or an empty string means not found,
 * and nothing is kept between calls.
 */
#include "vodizivudo/src/VST3/HostDetection.h"

#include "basictools/PathUtils.h"
#include "basictools/stlutils/StringUtils.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace Corvane::VodizivUdo
{

namespace
{
struct HostRow
{
    const char* mText;
    bool mInPath;   // else in the file name
    int32_t mCode;
};

// Tested in order: the first hit wins, so versioned names precede the plain ones.
constexpr std::array<HostRow, 35> kHosts = {{
    {"Live 6.", true, 1}, {"Live 7.", true, 2}, {"Live 8.", true, 3}, {"Live", false, 4},
    {"Adobe Premiere", false, 6}, {"Logic", false, 7}, {"Pro Tools", false, 13}, {"Nuendo 3", false, 28},
    {"Nuendo 4", false, 29}, {"Nuendo 5", false, 30}, {"Nuendo", false, 31}, {"Cubase 4", false, 22},
    {"Cubase 5", false, 23}, {"Cubase 6", false, 25}, {"Cubase 7", false, 26}, {"Cubase", false, 27},
    {"Wavelab 7", true, 34}, {"Wavelab 8", true, 35}, {"Wavelab", false, 36}, {"WaveBurner", false, 41},
    {"Digital Performer", false, 14}, {"reaper", false, 21}, {"Studio One", true, 38}, {"Tracktion 3", true, 39},
    {"Tracktion", false, 40}, {"FL", false, 15}, {"Bitwig", false, 10}, {"GarageBand", false, 16},
    {"MainStage", false, 18}, {"Mixbus", false, 43}, {"Reason", false, 44}, {"Komplete Kontrol", false, 45},
    {"Maschine", false, 46}, {"Waveform", false, 47}, {"Lumo V", false, 9},
}};
constexpr const char* kAudioUnitHostingService = "AUHostingServiceXPC";

// Hosts spell their names with varying case ("REAPER", "reaper").
bool ContainsIgnoringCase(const std::string& inText, const std::string& inUpperWanted)
{
    // Only inText is converted here, so the wanted text must already be in upper case.
    return ToUpperAscii(inText).find(inUpperWanted) != std::string::npos;
}
} // namespace

int32_t DetectHostApplicationFromPath(const std::string& inExecutablePath, const std::string& inBundleName)
{
    std::string path = inExecutablePath;
    std::string name = GetFileNameFromPath(path);
    // The bundle name replaces both texts, so path rows and name rows then test the same string.
    // An empty one matches no row and gives 0.
    if (ContainsIgnoringCase(path, ToUpperAscii(kAudioUnitHostingService)))
        path = name = inBundleName;
    // For "/opt/Live 7.0/Live" the row "Live 7." hits in the path and gives 2 before the plain
    // "Live" could give 4.
    for (const HostRow& row : kHosts)
        if (ContainsIgnoringCase(row.mInPath ? path : name, ToUpperAscii(row.mText)))
            return row.mCode;
    return 0;
}

std::string GetMainBundleName()
{
    return {};
}

std::string GetRunningExecutablePath()
{
    std::error_code error;
    // With the error code passed in, a link that is absent or unreadable gives an empty string
    // instead of an exception.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

int32_t DetectHostApplication()
{
    // GetHostFullPath reports a path it cannot read; the detection then works on the empty text.
    return DetectHostApplicationFromPath(GetHostFullPath(), GetMainBundleName());
}

int32_t HostFamilyFromCode(int32_t inHostCode)
{
    if (inHostCode >= 1 && inHostCode <= 4)
        return 1;
    // The Nuendo codes, 28 to 31, lie just past this range and end at 0.
    if (inHostCode >= 22 && inHostCode <= 27)
        return 4;
    switch (inHostCode)
    {
    case 7: return 2;
    case 15: return 3;
    case 11:
    case 12: return 5;
    case 38: return 6;
    case 13: return 7;
    case 18: return 8;
    case 16: return 9;
    case 21: return 10;
    case 14: return 11;
    default: return 0;
    }
}

std::string HostNameFromCode(int32_t inHostCode)
{
    for (const HostRow& row : kHosts)
        if (row.mCode == inHostCode)
            return row.mText;
    return {};
}

} // namespace Corvane::VodizivUdo
