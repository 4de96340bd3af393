/*
 * Builds patch records in memory and writes them to disk as input for the tests. The setters
 * change a 296-byte record in place and return it, so calls can be chained; Bytes copies out the
 * length a file form needs, MakeBank joins such copies, and WriteDump stores the result in the
 * folder that DumpFolder creates on first use. That folder is deleted at process exit, so returned
 * paths are of no use afterwards.
 */
#include "SysexDumps.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ProductTest
{

SysexPatch::SysexPatch()
{
    const uint8_t header[] = {0xF0, 0x44, 0x00, 0x00, 0x70, 0x21, 0x00};
    std::copy(std::begin(header), std::end(header), mBytes.begin());
    mBytes[295] = 0xF7;
    SetName("");
}

SysexPatch& SysexPatch::SetData(size_t inIndex, uint8_t inValue)
{
    // 63 (0x3F) at index 5 puts 0x0F at offset 17 and 0x03 at 18. The index must stay below 144,
    // because offset 295 holds the end byte.
    mBytes[7 + 2 * inIndex] = inValue & 0x0F;
    mBytes[8 + 2 * inIndex] = inValue >> 4;
    return *this;
}

SysexPatch& SysexPatch::SetRecordByte(size_t inOffset, uint8_t inValue)
{
    mBytes[inOffset] = inValue;
    return *this;
}

SysexPatch& SysexPatch::SetName(const std::string& inName)
{
    for (size_t i = 0; i < 16; ++i)
        SetData(128 + i, i < inName.size() ? uint8_t(inName[i]) : uint8_t(' '));
    return *this;
}

std::vector<uint8_t> SysexPatch::Bytes(size_t inLength) const
{
    std::vector<uint8_t> bytes(mBytes.begin(), mBytes.begin() + std::ptrdiff_t(inLength));
    // Offset 263 is the low nibble of the first name character; the end marker replaces it in the
    // copy, and mBytes stays whole.
    if (inLength == 264)
        bytes[263] = 0xF7;
    return bytes;
}

std::vector<uint8_t> MakeBank(const std::vector<SysexPatch>& inPatches, size_t inRecordLength, size_t inFileSize,
                              uint8_t inPadByte)
{
    std::vector<uint8_t> bank;
    for (const SysexPatch& patch : inPatches)
    {
        const std::vector<uint8_t> record = patch.Bytes(inRecordLength);
        bank.insert(bank.end(), record.begin(), record.end());
    }
    bank.resize(inFileSize, inPadByte);
    return bank;
}

std::string DumpFolder()
{
    // One folder per process (CTest runs the tests in parallel processes), removed at exit.
    struct Folder
    {
        std::filesystem::path mPath =
            std::filesystem::path(LUMO_BINARY_DIR) / ("sysex-dumps-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(mPath); }
        ~Folder()
        {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
    };
    static const Folder folder;
    return folder.mPath.string();
}

std::string WriteDump(const std::string& inName, const std::vector<uint8_t>& inBytes)
{
    const std::string path = DumpFolder() + "/" + inName;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(inBytes.data()), std::streamsize(inBytes.size()));
    return path;
}

} // namespace ProductTest
