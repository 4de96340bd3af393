#pragma once
// The console's fixture with the instance's user data in a folder of its own that every user may
// reach, so that a test can act as a user without root's rights there (WithoutRootRights) wherever
// the build folder lies: a checkout in a folder only its owner passes through left the bank beyond
// that user's reach, and a save then failed making its folder, a deletion reading it, not at what
// the test meant.

#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace ConsoleTest
{

class ConsoleOfAUser : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            mOldData = data;
        ::setenv("XDG_DATA_HOME", (mFolder.Path() / "data").c_str(), 1);
        ConsoleFixture::SetUp();
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        if (mOldData)
            ::setenv("XDG_DATA_HOME", mOldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    Corvane::JuceCorvaneLib::Test::TempFolder mFolder;
    std::optional<std::string> mOldData;
};

} // namespace ConsoleTest
