// A playlist archive (".kplst") as an import extracts it into its work folder: whatever the
// archive holds, nothing is written outside that folder (no entry lands where its name would
// climb to, no link is made inside), and the folder beside it holds nothing new. A write outside
// ends the program, as a crash does.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/UserPresets/PlaylistArchiveFiles.h"
#include "ziptool/src/ZipFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Corvane::Fuzz
{

namespace
{
namespace fs = std::filesystem;

[[noreturn]] void Escaped(const std::string& inWhat)
{
    std::fprintf(stderr, "playlist_archive: the extraction wrote %s\n", inWhat.c_str());
    std::abort();
}

bool IsInside(const fs::path& inFolder, const fs::path& inPath)
{
    const std::string folder = inFolder.lexically_normal().string() + "/";
    return inPath.lexically_normal().string().rfind(folder, 0) == 0;
}

// The entry names of the archive, as the zip tool reads them; none when it cannot.
std::vector<std::string> EntryNames(const std::string& inArchive)
{
    std::vector<std::string> names;
    try
    {
        JuceCorvaneLib::ZipFile zip;
        std::ifstream in(inArchive, std::ios::binary);
        zip.Read(in);
        for (const auto& entry : zip.mDirectory)
            names.push_back(entry.fileName);
    }
    catch (const std::exception&)
    {
    }
    return names;
}
} // namespace

int PlaylistArchive(const uint8_t* inData, size_t inSize)
{
    static const fs::path root = [] {
        const fs::path folder = fs::path(ScratchFolder()) / "playlist-archive";
        fs::create_directories(folder);
        return folder;
    }();
    const fs::path archive = root / "Input.kplst";
    const fs::path target = root / "work";
    std::error_code ignored;
    fs::remove_all(target, ignored);
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    }

    // Where each entry would land outside the folder, and whether something was there before.
    std::set<std::string> outside;
    for (const std::string& name : EntryNames(archive.string()))
    {
        const fs::path landing = name.empty() || name.front() != '/' ? target / name : fs::path(name);
        if (!IsInside(target, landing) && !fs::exists(fs::symlink_status(landing, ignored)))
            outside.insert(landing.lexically_normal().string());
    }

    std::string first, error;
    try
    {
        JuceCorvaneLib::ExtractPlaylistArchive(archive.string(), target.string(), first, error);
    }
    catch (const std::exception&)
    {
    }

    for (const std::string& landing : outside)
        if (fs::exists(fs::symlink_status(landing, ignored)))
            Escaped(landing + ", outside its folder");
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ignored))
        if (entry.path() != archive && entry.path() != target)
            Escaped(entry.path().string() + ", beside its folder");
    for (fs::recursive_directory_iterator it(target, ignored), end; it != end; it.increment(ignored))
    {
        const fs::file_status status = it->symlink_status(ignored);
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            Escaped(it->path().string() + ", neither a file nor a folder");
    }
    fs::remove_all(target, ignored);
    return 0;
}

} // namespace Corvane::Fuzz
