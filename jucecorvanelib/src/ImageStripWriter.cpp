/*
 * Packs picture files unchanged into one strip: a 20-byte header, a table of start offsets, then
 * the frames one after another. The strip is built in memory, and the output is opened only once
 * the first frame's size is known and every frame has been read, so an unreadable frame leaves an
 * existing strip untouched. Each early exit puts its reason in outError.
 */
#include "jucecorvanelib/src/ImageStripWriter.h"

#include "jucecorvanelib/src/CorvaneImageManager.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace Corvane::JuceCorvaneLib {
namespace {

// Lowest byte first on any host: 260 goes out as 4, 1, 0, 0.
void PutWord(std::string& ioOut, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        ioOut.push_back(static_cast<char>((inValue >> (8 * i)) & 0xFF));
}

} // namespace

bool WriteImageStrip(const std::string& inStripPath, const std::vector<std::string>& inFrameFiles,
                     std::string& outError)
{
    if (inFrameFiles.empty())
    {
        outError = "no frames";
        return false;
    }
    const auto size = CorvaneImageManager::GetImageFileSize(inFrameFiles.front());
    if (!size)
    {
        outError = "no picture size in " + inFrameFiles.front();
        return false;
    }
    std::vector<std::string> frames;
    for (const auto& path : inFrameFiles)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            outError = "cannot read " + path;
            return false;
        }
        frames.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string out = "ASTR";
    PutWord(out, 0);
    PutWord(out, static_cast<uint32_t>(frames.size()));
    PutWord(out, static_cast<uint32_t>(size->first));
    PutWord(out, static_cast<uint32_t>(size->second));
    // Offsets count from the start of the strip, past the header and this table. Two frames of 100
    // and 50 bytes start at 28 and 128.
    uint32_t offset = static_cast<uint32_t>(20 + 4 * frames.size());
    for (const auto& frame : frames)
    {
        PutWord(out, offset);
        offset += static_cast<uint32_t>(frame.size());
    }
    for (const auto& frame : frames)
        out += frame;
    std::ofstream file(inStripPath, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size())))
    {
        outError = "cannot write " + inStripPath;
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
