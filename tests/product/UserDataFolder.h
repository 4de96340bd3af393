#pragma once
// The user's data (presets and their database, tags, playlists, saved banks) in a folder of a
// test's own under /tmp instead of the account's: made with the object, before the instance that
// looks for its folders, and gone with it, after that instance.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace ProductTest
{

struct UserDataFolder
{
    // The folder is /tmp/<inPrefix>-<six random characters>.
    explicit UserDataFolder(const std::string& inPrefix)
    {
        std::string folder = "/tmp/" + inPrefix + "-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr)
            return;
        mPath = folder;
        ::setenv("XDG_DATA_HOME", mPath.c_str(), 1);
    }
    ~UserDataFolder()
    {
        if (mPath.empty())
            return;
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    UserDataFolder(const UserDataFolder&) = delete;
    UserDataFolder& operator=(const UserDataFolder&) = delete;

    // Empty when the folder could not be made.
    std::string mPath;
};

} // namespace ProductTest
