// Host detection: the host code of an executable path and the host family derived from it.

#include "vodizivudo/src/VST3/HostDetection.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

TEST(HostDetection, CodeOfExecutablePath)
{
    struct Case
    {
        const char* mPath;
        const char* mBundleName;
        int32_t mCode;
    };
    const Case cases[] = {
        // A version in the path is found before the plain name in the file name.
        {"/Applications/Ableton Live 8.app/Contents/MacOS/Live", "", 3},
        {"/Applications/Ableton Live 11 Suite.app/Contents/MacOS/Live", "", 4},
        // Case does not matter.
        {"/Applications/Logic Pro X.app/Contents/MacOS/LOGIC PRO X", "", 7},
        {"/Applications/REAPER.app/Contents/MacOS/REAPER", "", 21},
        {"/opt/bin/FL Studio", "", 15},
        // Two letters anywhere in the name are enough for that row.
        {"/opt/bin/Flux", "", 15},
        {"/Applications/Studio One 5.app/Contents/MacOS/Studio One", "", 38},
        {"/Applications/Nuendo 4.app/Contents/MacOS/Nuendo 4", "", 29},
        {"/Applications/Lumo V.app/Contents/MacOS/Lumo V", "", 9},
        {"/usr/bin/somehost", "", 0},
        {"", "", 0},
        // Under the audio-unit hosting service the main bundle's name decides.
        {"/System/Library/Frameworks/AudioToolbox.framework/XPCServices/AUHostingServiceXPC_arrow", "Logic Pro X", 7},
        {"/System/Library/XPCServices/auhostingservicexpc", "GarageBand", 16},
        {"/System/Library/XPCServices/AUHostingServiceXPC", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mPath) + " / " + c.mBundleName);
        EXPECT_EQ(DetectHostApplicationFromPath(c.mPath, c.mBundleName), c.mCode);
    }
}

TEST(HostDetection, FamilyOfCode)
{
    const std::pair<int32_t, int32_t> cases[] = {{1, 1},   {4, 1},   {7, 2},  {15, 3}, {22, 4}, {27, 4},
                                                 {38, 6},  {13, 7},  {18, 8}, {16, 9}, {21, 10}, {14, 11},
                                                 {31, 0},  {36, 0},  {10, 0}, {9, 0},  {0, 0}};
    for (const auto& [code, family] : cases)
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(HostFamilyFromCode(code), family);
    }
}
