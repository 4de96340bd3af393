/*
 * Reads a dump file into a list of equally sized patch records, from which names and parameter
 * values are later taken by index. Load measures the file, checks its first bytes and hands it to
 * the bank reader or the single-patch reader. Both store patches through AppendRecord, which fills
 * up short ones, so the code after it deals with one layout. Load must succeed before a name or a
 * conversion is asked for, because the index is not checked. A failure leaves its reason in
 * mLastError.
 */
#include "lumo/src/controller/LumoSysexConvertor.h"

#include "basictools/Log.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <memory>

namespace Corvane::Lumo
{

namespace
{
constexpr uint8_t kBankHeader[] = {0xF0, 0x44, 0x00, 0x00};
constexpr uint8_t kBankKindBytes[] = {0x70, 0x7C};
constexpr uint8_t kBank16Marker = 0x20;   // byte 6 of a bank of 16 whose size is not exact

struct BankKind
{
    size_t mRecordLength;
    size_t mRecordCount;
};
// Indexed by the kind that ReadBankFile finds. Length times count gives the exact sizes: 16 x 264
// = 4224, 32 x 264 = 8448 and 64 x 296 = 18944.
constexpr BankKind kBankKinds[] = {{SysexPatchRecord::kShortSize, 16},
                                   {SysexPatchRecord::kShortSize, 32},
                                   {SysexPatchRecord::kSize, 64}};

bool ReadHeader(std::ifstream& ioFile, uint8_t (&outHeader)[7])
{
    // Load has moved to the end of the file to measure it, so the position must be set back first.
    ioFile.seekg(0);
    ioFile.read(reinterpret_cast<char*>(outHeader), sizeof(outHeader));
    return ioFile.gcount() == std::streamsize(sizeof(outHeader));
}

bool HasBankHeader(const uint8_t (&inHeader)[7])
{
    // The first four bytes must match and the fifth must be one of two; the sixth and seventh do
    // not matter here.
    return std::equal(std::begin(kBankHeader), std::end(kBankHeader), inHeader) &&
           std::find(std::begin(kBankKindBytes), std::end(kBankKindBytes), inHeader[4]) != std::end(kBankKindBytes);
}
} // namespace

// Returns false so that a caller can log, keep the reason and leave in a single statement.
bool LumoSysexConvertor::Fail(const std::string& inReason)
{
    mLastError = inReason;
    CLOG("preset", 2, "[LumoSysexConvertor::Load] ", inReason);
    return false;
}

void LumoSysexConvertor::AppendRecord(const uint8_t* inBytes, size_t inLength)
{
    // Starting from the default record gives the bytes that a 263 or 264 byte patch lacks a
    // defined value.
    SysexPatchRecord record = DefaultPatchRecord();
    std::copy(inBytes, inBytes + std::min(inLength, record.mBytes.size()), record.mBytes.begin());
    mRecords.push_back(record);
    // Must stay equal to the number of records, as callers take their index range from it.
    ++mPatchCount;
}

bool LumoSysexConvertor::Load(const boost::filesystem::path& inPath)
{
    // Cleared before the first check, so a failed Load leaves no patches of an earlier file
    // behind.
    mRecords.clear();
    mPatchCount = 0;
    mLastError.clear();
    const boost::filesystem::file_status status = boost::filesystem::status(inPath);
    if (!boost::filesystem::exists(status))
        return Fail("SysEx file not found: " + inPath.string());
    if (!boost::filesystem::is_regular_file(status))
        return Fail("Not a SysEx file: " + inPath.string());

    uint64_t size = 0;
    bool bank = false;
    {
        // The enclosing block closes this stream before one of the readers opens the file again.
        std::ifstream file(inPath.string(), std::ios::binary);
        if (!file)
            return Fail("SysEx file cannot be opened: " + inPath.string());
        file.seekg(0, std::ios::end);
        const std::streamoff end = file.tellg();
        if (end < 0)
            return Fail("SysEx file cannot be read: " + inPath.string());
        size = uint64_t(end);
        uint8_t header[7];
        // The size is tested first, so the header is read just for files that can be banks. A file
        // of bank size without the header goes to the single-patch reader, which refuses it by its
        // size.
        bank = size >= kMinimumBankFileSize && size <= kMaximumBankFileSize && ReadHeader(file, header) &&
               HasBankHeader(header);
    }
    const bool read = bank ? ReadBankFile(inPath, size) : ReadSinglePatchFile(inPath, size);
    return read && mPatchCount != 0;
}

bool LumoSysexConvertor::ReadBankFile(const boost::filesystem::path& inPath, uint64_t inFileSize)
{
    std::ifstream file(inPath.string(), std::ios::binary);
    if (!file)
        return Fail("SysEx bank cannot be opened: " + inPath.string());
    int kind = 2;
    bool exactSize = true;
    switch (inFileSize)
    {
    case kBank16FileSize: kind = 0; break;
    case kBank32FileSize: kind = 1; break;
    case kBank64FileSize:
    case kMaximumBankFileSize: kind = 2; break;
    default:
    {
        // Without an exact size the marker byte decides between 16 and 64 patches; a bank of 32 is
        // recognised by its size alone.
        exactSize = false;
        uint8_t header[7];
        if (!ReadHeader(file, header))
            return Fail("SysEx bank cannot be read: " + inPath.string());
        kind = header[6] == kBank16Marker ? 0 : 2;
        break;
    }
    }

    // Load lets no larger file through, so the read below fits.
    auto data = std::make_unique<uint8_t[]>(kMaximumBankFileSize);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.get()), std::streamsize(inFileSize));
    const size_t bytesRead = size_t(std::max<std::streamsize>(file.gcount(), 0));
    // Catches a file that became shorter after Load measured it.
    if (bytesRead != inFileSize)
        return Fail("SysEx bank cannot be read: " + inPath.string());

    // Only complete records are imported: a bank whose size matches no exact size may hold fewer
    // bytes than its kind's records, and bytes the file did not fill are no patch.
    const BankKind& bankKind = kBankKinds[kind];
    // The division drops a partial record at the end, and the minimum ignores bytes after the last
    // patch. A marked bank of 5000 bytes has room for 18 records but yields 16; an unmarked one
    // yields 5000 / 296 = 16 of 64.
    const size_t complete = std::min(bankKind.mRecordCount, bytesRead / bankKind.mRecordLength);
    for (size_t i = 0; i < complete; ++i)
        AppendRecord(data.get() + i * bankKind.mRecordLength, bankKind.mRecordLength);
    if (complete == 0)
        return Fail("SysEx bank of " + std::to_string(inFileSize) + " bytes holds no complete patch of " +
                    std::to_string(bankKind.mRecordLength) + " bytes: " + inPath.string());
    // Set directly and not through Fail, because a partly filled bank still counts as loaded.
    if (complete < bankKind.mRecordCount)
        mLastError = "SysEx bank of " + std::to_string(inFileSize) + " bytes holds " + std::to_string(complete) +
                     " complete patches of the " + std::to_string(bankKind.mRecordCount) +
                     " of its kind; only those were read: " + inPath.string();
    if (!exactSize && !mLastError.empty())
        CLOG("preset", 2, "[LumoSysexConvertor::Load] ", mLastError);
    return true;
}

bool LumoSysexConvertor::ReadSinglePatchFile(const boost::filesystem::path& inPath, uint64_t inFileSize)
{
    if (inFileSize != SysexPatchRecord::kMinimumSize && inFileSize != SysexPatchRecord::kShortSize &&
        inFileSize != SysexPatchRecord::kSize)
        return Fail("Not a SysEx patch file of the synthesizer (" + std::to_string(inFileSize) +
                    " bytes; a single patch has 263, 264 or 296 bytes, a bank starts F0 44 00 00 70 or 7C "
                    "and holds 16, 32 or 64 patches): " + inPath.string());
    std::ifstream file(inPath.string(), std::ios::binary);
    // Has the largest of the three accepted sizes, so the check above must come before the read.
    uint8_t bytes[SysexPatchRecord::kSize];
    file.read(reinterpret_cast<char*>(bytes), std::streamsize(inFileSize));
    // Also covers a file that could not be opened, since the read then fails.
    if (!file || file.gcount() != std::streamsize(inFileSize))
        return Fail("SysEx patch cannot be read: " + inPath.string());
    AppendRecord(bytes, size_t(inFileSize));
    return true;
}

// The reference is to a member that the next call overwrites; the index must be below the patch
// count.
const std::string& LumoSysexConvertor::GetPatchName(uint32_t inIndex)
{
    mPatchName = CleanPatchName(DecodePatchName(mRecords[inIndex]));
    return mPatchName;
}

} // namespace Corvane::Lumo
