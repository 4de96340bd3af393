/*
 * Compares a file with a stream by size and then by MD5, reading in blocks so that neither has to
 * fit in memory.
 */
#include "jucecorvanelib/src/SoundStore/ContentDigest.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <boost/filesystem.hpp>

#include <fstream>

namespace Corvane::JuceCorvaneLib
{

std::string ComputeStreamMd5(std::istream& stream)
{
    Poco::MD5Engine engine;
    char buffer[8192];
    for (;;)
    {
        stream.read(buffer, sizeof(buffer));
        const std::streamsize count = stream.gcount();
        if (count <= 0)
            break;
        // A short last read sets the stream's fail state yet still delivers bytes, so they are
        // hashed before the state is tested: 10000 bytes arrive as 8192 and then 1808.
        engine.update(buffer, static_cast<unsigned>(count));
        if (!stream)
            break;
    }
    return Poco::DigestEngine::digestToHex(engine.digest());
}

bool IsSameFileContent(const std::string& path, std::istream& stream, uint64_t expectedSize)
{
    // A different size settles the answer without reading the stream.
    if (boost::filesystem::file_size(path) != expectedSize)
        return false;
    std::ifstream file(path, std::ios::binary);
    return ComputeStreamMd5(file) == ComputeStreamMd5(stream);
}

} // namespace Corvane::JuceCorvaneLib
