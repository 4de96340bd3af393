#pragma once
// A resources folder of the test's own holding one mapping configuration ("mapping.pref.xml"),
// named after the running test and removed with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Corvane::VodizivUdo::Testing
{

struct ConfigFolder
{
    explicit ConfigFolder(const std::string& inXml)
        : mPath(std::filesystem::temp_directory_path() /
                ("lumo-mapping-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::create_directories(mPath);
        std::ofstream(mPath / "mapping.pref.xml") << inXml;
    }
    ~ConfigFolder() { std::filesystem::remove_all(mPath); }
    std::string Path() const { return mPath.string(); }
    std::filesystem::path mPath;
};

} // namespace Corvane::VodizivUdo::Testing
