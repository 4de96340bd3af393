/*
 * Runs the build's install and uninstall steps through CMake and describes folder trees so that
 * results can be checked. Install and Uninstall assemble a command line and hand it to
 * RunAndReport, which turns the exit status into a text that is empty on success. Differences
 * compares two trees by what they contain, while Snapshot records one tree so that two moments can
 * be compared. No state is kept between calls.
 */
#include "InstallSupport.h"

#include "RunProgram.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ProductTest
{

namespace
{
std::string Octal(unsigned inValue)
{
    // Gives the usual notation for modes: 493 becomes "755".
    std::ostringstream text;
    text << std::oct << inValue;
    return text.str();
}

// Each entry's kind, mode and link target, by its path relative to the folder.
std::map<std::string, std::string> Entries(const fs::path& inFolder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    // A folder that cannot be opened gives an empty map instead of an exception, so Differences
    // then reports everything in the other tree.
    for (auto it = fs::recursive_directory_iterator(inFolder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        // A folder's mode is the umask's of whoever made it; a file's is what a host needs of it.
        const fs::file_status status = it->symlink_status();
        const auto mode = static_cast<unsigned>(status.permissions() & fs::perms::mask);
        entries[it->path().lexically_relative(inFolder).string()] =
            fs::is_symlink(status)     ? "link to " + fs::read_symlink(it->path()).string()
            : fs::is_directory(status) ? std::string("folder")
                                       : "file of mode " + Octal(mode);
    }
    return entries;
}

// Compares in chunks of 64 KiB after the cheap size check. The last read comes up short and ends
// the loop, but gcount still covers its bytes: 70000 bytes are compared as 65536 and then 4464. A
// file that cannot be opened never reaches eof, so the result is false.
bool SameBytes(const fs::path& inFirst, const fs::path& inSecond)
{
    if (fs::file_size(inFirst) != fs::file_size(inSecond))
        return false;
    std::ifstream first(inFirst, std::ios::binary), second(inSecond, std::ios::binary);
    std::vector<char> a(1 << 16), b(1 << 16);
    while (first && second)
    {
        first.read(a.data(), std::streamsize(a.size()));
        second.read(b.data(), std::streamsize(b.size()));
        if (first.gcount() != second.gcount() || !std::equal(a.begin(), a.begin() + first.gcount(), b.begin()))
            return false;
    }
    return first.eof() && second.eof();
}
} // namespace

std::string RunAndReport(const std::vector<std::string>& inArguments, const std::vector<std::string>& inEnvironment)
{
    std::string output;
    const int status = RunProgram(inArguments, inEnvironment, output);
    return status == 0 ? std::string() : "exit status " + std::to_string(status) + ":\n" + output;
}

std::string Install(const fs::path& inPrefix, const std::vector<std::string>& inEnvironment)
{
    std::vector<std::string> arguments{LUMO_CMAKE_COMMAND, "--install", LUMO_BINARY_DIR, "--component", "plugin"};
    // Without a prefix argument, CMake installs to the prefix the build was configured with.
    if (!inPrefix.empty())
        arguments.insert(arguments.end(), {"--prefix", inPrefix.string()});
    return RunAndReport(arguments, inEnvironment);
}

std::string Uninstall(const fs::path& inInstalledPrefix)
{
    // The -D definitions must precede -P, or the script does not see them.
    return RunAndReport({LUMO_CMAKE_COMMAND, "-DLUMO_MANIFEST_DIR=" + std::string(LUMO_BINARY_DIR) + "/install_manifests",
                         "-DLUMO_PREFIX=" + inInstalledPrefix.string(), "-P",
                         std::string(LUMO_SOURCE_DIR) + "/cmake/LumoUninstall.cmake"});
}

std::map<std::string, std::string> Snapshot(const fs::path& inFolder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(inFolder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        const fs::path& path = it->path();
        std::string stamp = it->is_symlink() ? "link " + fs::read_symlink(path).string() : std::string();
        // Size and write time reveal a file rewritten with the same bytes, which a content
        // comparison would miss.
        if (it->is_regular_file())
            stamp = std::to_string(fs::file_size(path)) + " " +
                    std::to_string(fs::last_write_time(path).time_since_epoch().count());
        entries[path.lexically_relative(inFolder).string()] = stamp;
    }
    return entries;
}

std::vector<std::string> Differences(const fs::path& inExpected, const fs::path& inActual)
{
    std::vector<std::string> differences;
    const auto expected = Entries(inExpected), actual = Entries(inActual);
    for (const auto& [name, entry] : expected)
    {
        const auto found = actual.find(name);
        if (found == actual.end())
            differences.push_back(name + ": missing");
        else if (found->second != entry)
            differences.push_back(name + ": " + found->second + " instead of " + entry);
        else if (entry.rfind("file", 0) == 0 && !SameBytes(inExpected / name, inActual / name))
            differences.push_back(name + ": other bytes");
    }
    // The first pass cannot see names that exist only in the actual tree.
    for (const auto& [name, entry] : actual)
        if (expected.count(name) == 0)
            differences.push_back(name + ": unexpected");
    return differences;
}

} // namespace ProductTest
