/*
 * Splits path strings by searching for separators and dots, expands folder indices from a fixed
 * table, and asks the loader and the kernel where the running code lies. GetDyLibFullPath starts
 * from the loader's record and falls back on the same /proc link that GetHostFullPath reads.
 * ResolveInsideFolder does consult the file system, because links have to be resolved before two
 * paths can be compared. Failures come back as an empty string or false.
 */
#include "basictools/PathUtils.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <iostream>
#include <link.h>
#include <unistd.h>

namespace Corvane
{

namespace
{

// Stored texts of the special folders, by index; empty entries are unused indices.
const std::array<const char*, 8> kSpecialFolderTexts = {
    "~/.local/share/", "", "", "~/Desktop/", "~/Downloads/", "~/", "/", "~/Documents/",
};

// A dot before the last slash belongs to a folder, so "/a.b/c" has no extension. A leading dot
// does count: ".conf" is all extension. Callers use dot only when the result is false.
bool HasNoExtension(const std::string& path, std::string::size_type& dot)
{
    dot = path.rfind('.');
    if (dot == std::string::npos)
        return true;
    const auto slash = path.rfind('/');
    return slash != std::string::npos && slash > dot;
}

std::string ReplaceDotSegments(std::string path)
{
    // One left-to-right pass: "/././" keeps one "/./".
    std::string::size_type pos = 0;
    while ((pos = path.find("/./", pos)) != std::string::npos)
    {
        path.replace(pos, 3, "/");
        pos += 1;
    }
    return path;
}

std::string ReadProcSelfExe()
{
    char buffer[8192];
    // readlink writes no terminator, so the returned count sets the string's length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

} // namespace

std::string ResolveInsideFolder(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    // Joining an absolute name would discard the base folder, and system calls would stop reading
    // at an embedded null character.
    if (name.empty() || name.find('\0') != std::string::npos || fs::path(name).is_absolute())
        return {};
    std::error_code error;
    fs::path base = fs::weakly_canonical(fs::path(folder.empty() ? "." : folder), error);
    if (error)
        return {};
    if (base.filename().empty())
        base = base.parent_path();   // a folder written with its trailing separator
    const fs::path full = fs::weakly_canonical(base / name, error);
    if (error)
        return {};
    auto b = base.begin();
    auto f = full.begin();
    // Compares whole components, not characters: "/data/ab" shares a text prefix with "/data/a"
    // but fails here at "ab".
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f)
            return {};
    // Both ranges ending together means the name leads back to the folder itself, as "x/.." does,
    // and that is refused.
    return f == full.end() ? std::string() : full.string();
}

std::string GetParentFolder(const std::string& path)
{
    // Trailing separators are skipped first, so "/a/b//" gives "/a", just as "/a/b" does.
    auto end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    const auto slash = path.rfind('/', end);
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

std::string GetFileNameFromPath(const std::string& path, std::string_view separators)
{
    if (separators.empty())
        return path;
    const auto last = path.find_last_of(separators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string RemoveFileExtension(const std::string& path)
{
    std::string::size_type dot;
    return HasNoExtension(path, dot) ? path : path.substr(0, dot);
}

std::string GetFileExtension(const std::string& path)
{
    std::string::size_type dot;
    return HasNoExtension(path, dot) ? path : path.substr(dot);
}

std::string RemoveLibPrefix(const std::string& name)
{
    return name.compare(0, 3, "lib") == 0 ? name.substr(3) : name;
}

bool ExpandSpecialFolder(int32_t index, std::string& out)
{
    if (index < 0 || index >= static_cast<int32_t>(kSpecialFolderTexts.size()))
        return false;
    out = kSpecialFolderTexts[static_cast<size_t>(index)];
    if (index == static_cast<int32_t>(SpecialFolder::SystemLibrary))
    {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // A relative value is ignored, as the XDG convention asks, and the table's "~" entry is
        // used. An accepted "/data" becomes "/data/", so the result ends in a slash like the
        // table's texts.
        if (xdg != nullptr && xdg[0] == '/')
        {
            out = xdg;
            if (out.back() != '/')
                out += '/';
            return true;
        }
    }
    if (!out.empty() && out[0] == '~')
    {
        // Only the "~" is replaced: with HOME=/home/u, "~/Desktop/" becomes "/home/u/Desktop/".
        // Without HOME the "~" stays in the text and the result is still true.
        if (const char* home = std::getenv("HOME"))
            out = std::string(home) + out.substr(1);
    }
    return true;
}

bool ExpandSpecialFolder(SpecialFolder folder, std::string& out)
{
    return ExpandSpecialFolder(static_cast<int32_t>(folder), out);
}

std::string GetDyLibFullPath()
{
    Dl_info info{};
    link_map* map = nullptr;
    // This function's own address makes the loader report the module this code was linked into,
    // which may differ from the running executable.
    if (dladdr1(reinterpret_cast<void*>(&GetDyLibFullPath), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) == 0)
    {
        std::cerr << "dladdr failed" << std::endl;
        return {};
    }
    // The main program's map has no name: its file comes from the kernel.
    std::string path = (map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0')
                           ? std::string(map->l_name)
                           : ReadProcSelfExe();
    // A module loaded through a link (the VST2 module installed as a link to the bundle's) is
    // the file it points to: its resources are looked up from there.
    struct stat status;
    // lstat looks at the link itself, where stat would follow it and never report one.
    const bool isLink = !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    if (!path.empty() && (path[0] != '/' || isLink))
    {
        char resolved[PATH_MAX];
        // If resolving fails, the path is kept as the loader gave it.
        if (realpath(path.c_str(), resolved) != nullptr)
            path = resolved;
    }
    return ReplaceDotSegments(path);
}

std::string GetHostFullPath()
{
    std::string path = ReadProcSelfExe();
    if (path.empty())
        std::cerr << "GetHostFullPath failed" << std::endl;
    return path;
}

} // namespace Corvane
