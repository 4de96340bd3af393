/*
 * Puts a fuzz input on disk for parsers that open files by path; the process id in the folder's
 * name keeps processes running side by side apart.
 */
#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Corvane::Fuzz
{

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("lumo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

std::string WriteInputFile(const uint8_t* inData, size_t inSize, const std::string& inName)
{
    const std::string path = ScratchFolder() + "/" + inName;
    // Truncation keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(inData), std::streamsize(inSize));
    return path;
}

} // namespace Corvane::Fuzz
