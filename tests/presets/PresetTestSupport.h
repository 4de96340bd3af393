/*
 * Gives a test its own empty folder, named after the process and the running test and deleted
 * afterwards, and reads and writes whole files as raw bytes.
 */
#pragma once

// Fixtures shared by the preset tests: a private temporary folder and file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace PresetTest
{

// Create it inside a running test: current_test_info() is null elsewhere.
class TempFolder
{
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have '/' in their names, which would otherwise create nested
        // folders.
        for (auto& c : name)
            if (c == '/')
                c = '_';
        mPath = std::filesystem::temp_directory_path() / ("lumo-presets-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& relative) const { return (mPath / relative).string(); }

private:
    std::filesystem::path mPath;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // An ofstream does not create missing folders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace PresetTest
