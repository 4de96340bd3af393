#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::random_device device;
        mPath = std::filesystem::temp_directory_path() / ("basictools-" + std::to_string(device()));
        std::filesystem::create_directories(mPath);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute path of a name inside the folder.
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }
    std::string Path() const { return mPath.string(); }

    // Writes bytes to a file inside the folder (creating its folders) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const auto path = mPath / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path mPath;
};
