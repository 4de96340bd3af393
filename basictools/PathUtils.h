#pragma once

// Path helpers over plain strings with "/" as the separator. Stateless; any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane
{

// Well-known folders. A leading "~" stands for $HOME. SystemLibrary is the root of the
// maker's program data: on Linux the XDG data folder ($XDG_DATA_HOME, else ~/.local/share/).
enum class SpecialFolder : int32_t
{
    SystemLibrary = 0,
    Desktop = 3,
    Downloads = 4,
    Home = 5,
    Root = 6,
    Documents = 7,
};

// Folder part without trailing separators: /a/b/c.txt -> /a/b, /a -> "" (never "/").
std::string GetParentFolder(const std::string& path);
// The folder joined with a relative name read from a file, made weakly canonical (links and ".."
// resolved), when it lies strictly inside the folder (made canonical too); empty otherwise, and
// for an absolute name. Keeps a file's references to other files inside its folder.
std::string ResolveInsideFolder(const std::string& folder, const std::string& name);
// Text after the last of the separator characters (empty for a path ending in one); the whole
// path when it holds none or no separators are given. Shortens source paths in log lines too.
std::string GetFileNameFromPath(const std::string& path, std::string_view separators = "/");
// Path without the extension of its last component; unchanged when it has none.
std::string RemoveFileExtension(const std::string& path);
// Extension of the last component with its dot; the whole input when it has none.
std::string GetFileExtension(const std::string& path);
// Name without a leading "lib".
std::string RemoveLibPrefix(const std::string& name);

// Writes the folder of the index (0..7) into out; false (out untouched) outside 0..7.
bool ExpandSpecialFolder(int32_t index, std::string& out);
bool ExpandSpecialFolder(SpecialFolder folder, std::string& out);

// Absolute path of the file (executable or shared library) that holds this code; empty
// when the loader cannot tell.
std::string GetDyLibFullPath();
// Path of the running executable; empty on failure.
std::string GetHostFullPath();

} // namespace Corvane
