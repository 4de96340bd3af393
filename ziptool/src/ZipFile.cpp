/*
 * Parses and builds zip archives in memory and writes them back out. Read walks the local headers
 * to find the central directory, checks the end record, loads the directory, then returns to each
 * entry's local header to verify it and copy its raw data. AddFile appends a stored member whose
 * offset follows from the entries already present, and Write emits members, directory and end
 * record in mDirectory order. The two containers are joined by file name, so a directory entry
 * needs its content in mFiles. Broken structure goes through Fail, while AddFile reports a refusal
 * with a warning and false.
 */
#include "ziptool/src/ZipFile.h"

#include "basictools/CException.h"
#include "ziptool/src/Crc32.h"
#include "ziptool/src/ZipLog.h"

#include <ctime>
#include <limits>
#include <iterator>
#include <map>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSourceLocation = "ziptool/src/ZipFile.cpp";
// Fixed part of a local header, before the name; the fields Write puts out for each member,
// signature included, add up to the same 30 bytes.
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kMax16 = std::numeric_limits<uint16_t>::max();

// Logs before throwing, so the reason is recorded even when a caller swallows the exception.
[[noreturn]] void Fail(const std::string& message, int line)
{
    ZipLogError(message);
    throw CException(message, kSourceLocation, line);
}

// Little-endian reads over a stream buffer whose real length is known, so no declared size
// or count can make the reader allocate or seek past the input.
class ByteReader
{
public:
    // The length is found by seeking to the end, so the buffer must be seekable. One that refuses
    // counts as empty, and Read then finds no signature.
    explicit ByteReader(std::streambuf& buffer) : mBuffer(buffer)
    {
        const auto end = mBuffer.pubseekoff(0, std::ios::end, std::ios::in);
        mLength = end < 0 ? 0 : static_cast<uint64_t>(end);
        Seek(0);
    }

    uint64_t Length() const { return mLength; }
    uint64_t Position() const { return mPos; }
    // The first test keeps the subtraction from wrapping, because Seek can leave mPos past the
    // end. With mLength 10 and mPos 8, a count of 2 fits and 3 does not.
    bool Has(uint64_t count) const { return mPos <= mLength && count <= mLength - mPos; }

    void Seek(uint64_t pos)
    {
        // A position past the end is recorded but not passed to the buffer; reads then fail in Has
        // until the next Seek.
        mPos = pos;
        if (pos <= mLength)
            mBuffer.pubseekpos(static_cast<std::streamoff>(pos), std::ios::in);
    }

    void Skip(uint64_t count, const char* what, int line)
    {
        // Checking before adding also keeps mPos + count from wrapping.
        if (!Has(count))
            Fail(std::string("incorrect file format, ") + what + " goes past the end of the zip file", line);
        Seek(mPos + count);
    }

    // A short read answers 0 so that callers report the signature they did not find.
    uint32_t Signature()
    {
        if (!Has(4))
        {
            // One past the end makes Has refuse even a count of 0.
            mPos = mLength + 1;
            return 0;
        }
        return U32();
    }

    uint16_t U16()
    {
        unsigned char b[2] = {0, 0};
        Raw(b, 2);
        // Built from single bytes, so the host's byte order does not matter: 34 12 in the file
        // gives 0x1234.
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }

    uint32_t U32()
    {
        unsigned char b[4] = {0, 0, 0, 0};
        Raw(b, 4);
        // The casts come before the shifts because a top byte of 0x80 or more, shifted by 24,
        // would not fit a signed int.
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }

    std::string Bytes(uint64_t count, const char* what, int line)
    {
        if (!Has(count))
            Fail(std::string("incorrect file format, ") + what + " goes past the end of the zip file", line);
        std::string out(static_cast<std::size_t>(count), '\0');
        Raw(out.data(), count);
        return out;
    }

private:
    void Raw(void* dst, uint64_t count)
    {
        if (!Has(count))
            Fail("incorrect file format, unexpected end of the zip file", __LINE__);
        const auto got = mBuffer.sgetn(static_cast<char*>(dst), static_cast<std::streamsize>(count));
        if (got != static_cast<std::streamsize>(count))
            Fail("incorrect file format, unexpected end of the zip file", __LINE__);
        // Advances only after a full read, which keeps mPos equal to the buffer's real position.
        mPos += count;
    }

    // Borrowed: the stream buffer must outlive the reader, and nothing else may move its position
    // meanwhile.
    std::streambuf& mBuffer;
    uint64_t mLength = 0;
    uint64_t mPos = 0;
};

void PutU16(std::ostream& out, uint16_t v)
{
    // Low byte first, the order ByteReader::U16 expects.
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
}

void PutU32(std::ostream& out, uint32_t v)
{
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}

uint32_t OutputPosition(std::ostream& target)
{
    const auto pos = target.tellp();
    // tellp answers -1 on a failed stream, which becomes 0 here.
    return pos < 0 ? 0 : static_cast<uint32_t>(pos);
}
} // namespace

uint16_t ToDosTime(int hour, int minute, int second)
{
    // The factors act as shifts: hour from bit 11, minute from bit 5, and seconds in steps of two
    // in the low five bits. 13:45:30 gives 26624 + 1440 + 15 = 28079, and second 31 gives the same
    // value.
    return static_cast<uint16_t>(hour * 2048 + minute * 32 + second / 2);
}

uint16_t ToDosDate(int year, int month, int day)
{
    // Years count from 1980 and start at bit 9, months at bit 5. Year 2000, month 3, day 15 gives
    // 10240 + 96 + 15 = 10351. Seven bits remain for the year, so the range ends at 2107.
    return static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day);
}

bool ZipFile::AddFile(const std::string& name, std::istream& source)
{
    // Contents are keyed by name, so a second member of the same name would replace the first
    // one's bytes.
    if (mFiles.count(name) != 0)
    {
        ZipLogWarning("This file " + name + " is already in the ZipFile");
        return false;
    }

    std::streambuf* buffer = source.rdbuf();
    std::string contents;
    // A source without a stream buffer becomes an empty member.
    if (buffer != nullptr)
    {
        // The source's current read position is ignored: the buffer is measured to its end and
        // then read from 0.
        const auto end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
        const uint64_t length = end < 0 ? 0 : static_cast<uint64_t>(end);
        if (length > kMax32 || name.size() > kMax16)
        {
            ZipLogWarning("This file " + name + " does not fit in a zip archive");
            return false;
        }
        buffer->pubseekpos(0, std::ios::in);
        contents.assign(static_cast<std::size_t>(length), '\0');
        buffer->sgetn(contents.data(), static_cast<std::streamsize>(length));
    }

    // Offsets of the entries already present; a missing data entry is a broken archive.
    uint64_t offset = 0;
    for (const auto& entry : mDirectory)
    {
        const auto found = mFiles.find(entry.fileName);
        if (found == mFiles.end())
        {
            mFiles[name] = std::move(contents);
            ZipLogWarning("This file " + entry.fileName + " is in the directories entry but not in the data map");
            return false;
        }
        // This is the span Write produces for a member. A 5-byte name with 100 bytes of data moves
        // the next member on by 30 + 5 + 100 = 135.
        offset += kLocalHeaderSize + entry.fileName.size() + found->second.size();
    }
    // The end record holds the entry count in 16 bits, so 65535 entries are the most an archive
    // can take.
    if (offset > kMax32 || mDirectory.size() >= kMax16)
    {
        ZipLogWarning("This file " + name + " does not fit in a zip archive");
        return false;
    }

    ZipDirectoryEntry entry;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant call fills a local struct, so threads working on different archives do not
    // share a result buffer.
    localtime_r(&now, &local);
    entry.lastModTime = ToDosTime(local.tm_hour, local.tm_min, local.tm_sec);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    entry.lastModDate = ToDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    entry.crc32 = ComputeCrc32(contents.data(), contents.size());
    // Both sizes are equal because the member is stored; compressionMethod keeps its default of 0
    // to match.
    entry.compressedSize = static_cast<uint32_t>(contents.size());
    entry.uncompressedSize = static_cast<uint32_t>(contents.size());
    entry.fileName = name;
    entry.localHeaderOffset = static_cast<uint32_t>(offset);

    // The CRC, sizes and offset must be computed before this move, which leaves contents
    // unspecified.
    mFiles[name] = std::move(contents);
    mDirectory.push_back(std::move(entry));
    return true;
}

ZipFile& ZipFile::Read(std::istream& source)
{
    std::streambuf* buffer = source.rdbuf();
    if (buffer == nullptr)
    {
        ZipLogWarning("there is no data in this zip, or it is corrupted");
        return *this;
    }
    ByteReader in(*buffer);

    uint32_t signature = in.Signature();
    // An archive without members begins directly with its end record, so it also takes this exit
    // and is treated as empty.
    if (signature != kLocalHeaderSignature)
    {
        ZipLogWarning("there is no data in this zip, or it is corrupted");
        return *this;
    }

    // The directory is located by stepping from member to member instead of relying on the offset
    // in the end record.
    while (signature == kLocalHeaderSignature)
    {
        // Skips version, flags, method, time, date and CRC (2 + 2 + 2 + 2 + 2 + 4 bytes) to reach
        // the compressed size.
        in.Skip(14, "a local header", __LINE__);
        const uint32_t compressedSize = in.U32();
        in.Skip(4, "a local header", __LINE__);
        const uint16_t nameLength = in.U16();
        const uint16_t extraLength = in.U16();
        // The cast makes the sum 64 bits wide; a size near 4 GB plus the name length would wrap in
        // 32 bits and land inside the member.
        in.Skip(uint64_t(nameLength) + extraLength + compressedSize, "a member", __LINE__);
        signature = in.Signature();
    }
    // The signature that ended the walk is already consumed, so the directory starts four bytes
    // back. The 64-bit value serves for seeking and bounds; the 32-bit copy is only compared with
    // the declared offset.
    const uint64_t centralStart64 = in.Position() - 4;
    const uint32_t centralStart = static_cast<uint32_t>(centralStart64);

    // This first pass over the directory only measures it, to reach the end record and its entry
    // count.
    while (signature == kCentralHeaderSignature)
    {
        in.Skip(24, "a central directory header", __LINE__);
        const uint16_t n = in.U16();
        const uint16_t e = in.U16();
        const uint16_t c = in.U16();
        // The 12 bytes are disk number, both attribute fields and the local header offset, which
        // stand between the three lengths and the name.
        in.Skip(12 + uint64_t(n) + e + c, "a central directory header", __LINE__);
        signature = in.Signature();
    }

    // Reached with signature 0 when the input stops early, so a truncated archive fails here too.
    if (signature != kEndRecordSignature)
        Fail("incorrect file format, signature of end dir central in zip file is " + std::to_string(signature), __LINE__);

    const uint16_t thisDisk = in.U16();
    const uint16_t startDisk = in.U16();
    if (thisDisk != 0 || startDisk != 0)
        Fail("We dont support more than one disk, this disk id is " + std::to_string(thisDisk) +
                 "the central dir records start on disk " + std::to_string(startDisk),
             __LINE__);
    const uint16_t entriesOnDisk = in.U16();
    const uint16_t entriesTotal = in.U16();
    if (entriesOnDisk != entriesTotal)
        Fail("We dont support more than one disk, this disk id is ", __LINE__);
    in.U32();   // size of the central directory: not needed
    const uint32_t declaredOffset = in.U32();
    // A mismatch is only logged; the position found by walking is the one used from here on.
    if (declaredOffset != centralStart)
        ZipLogError("the position of the central directory computed by parsing the file and the one using "
                    "the end central dir are different");

    in.Seek(centralStart64);
    for (uint32_t i = 0; i < entriesOnDisk; ++i)
    {
        // If the end record declares more entries than the directory holds, the next signature is
        // the end record's own and reading fails.
        const uint32_t sig = in.Signature();
        if (sig != kCentralHeaderSignature)
            Fail("incorrect file format, signature of dir central in zip file is " + std::to_string(sig), __LINE__);
        ZipDirectoryEntry entry;
        entry.versionMadeBy = in.U16();
        entry.versionNeeded = in.U16();
        entry.generalFlags = in.U16();
        entry.compressionMethod = in.U16();
        entry.lastModTime = in.U16();
        entry.lastModDate = in.U16();
        entry.crc32 = in.U32();
        entry.compressedSize = in.U32();
        entry.uncompressedSize = in.U32();
        const uint16_t n = in.U16();
        const uint16_t e = in.U16();
        const uint16_t c = in.U16();
        entry.diskNumberStart = in.U16();
        entry.internalAttributes = in.U16();
        entry.externalAttributes = in.U32();
        entry.localHeaderOffset = in.U32();
        // The three variable parts follow the fixed header in this order, each as long as the
        // length read above.
        entry.fileName = in.Bytes(n, "a file name", __LINE__);
        entry.extraField = in.Bytes(e, "an extra field", __LINE__);
        entry.fileComment = in.Bytes(c, "a file comment", __LINE__);
        mDirectory.push_back(std::move(entry));
    }

    // Members may not share bytes: directory entries that point into one member would each copy it,
    // and a small archive could ask for any amount of memory. Start to end of each member so far.
    std::map<uint64_t, uint64_t> members;
    for (const auto& entry : mDirectory)
    {
        // The offset comes from the archive; one past the end makes Signature answer 0, and the
        // entry is rejected.
        in.Seek(entry.localHeaderOffset);
        const uint32_t sig = in.Signature();
        if (sig != kLocalHeaderSignature)
            Fail("incorrect file format, signature of local header in zip file is " + std::to_string(sig), __LINE__);
        in.U16();   // version needed
        in.U16();   // flags
        const uint16_t method = in.U16();
        in.U16();   // time
        in.U16();   // date
        const uint32_t crc = in.U32();
        const uint32_t compressedSize = in.U32();
        const uint32_t uncompressedSize = in.U32();
        const uint16_t n = in.U16();
        const uint16_t e = in.U16();
        const std::string name = in.Bytes(n, "a file name", __LINE__);
        in.Skip(e, "an extra field", __LINE__);

        // Both copies of these fields must agree. Version, flags, time and date are skipped above
        // and may differ.
        if (crc != entry.crc32 || compressedSize != entry.compressedSize ||
            uncompressedSize != entry.uncompressedSize || method != entry.compressionMethod ||
            name != entry.fileName)
        {
            std::ostringstream message;
            message << "incorrect local header always <local value>[<directory value>]\n"
                    << std::string(284, ' ') << "crc32, compressedsize, uncompressed, compressmethod, filename \n"
                    << crc << "[" << entry.crc32 << "]\n"
                    << compressedSize << "[" << entry.compressedSize << "]\n"
                    << uncompressedSize << "[" << entry.uncompressedSize << "]\n"
                    << static_cast<int16_t>(method) << "[" << static_cast<int16_t>(entry.compressionMethod) << "]\n"
                    << name << "[" << entry.fileName << "]\n";
            Fail(message.str(), __LINE__);
        }
        const uint64_t start = entry.localHeaderOffset;
        const uint64_t end = in.Position() + compressedSize;
        // Members kept so far are disjoint, so only the neighbours on either side can collide.
        // With 0-50 and 100-150 present, a new 40-90 ends before 100 but starts before 50 and
        // fails; 50-100 would pass, since an end is exclusive.
        const auto next = members.lower_bound(start);
        if (end > centralStart64 || (next != members.end() && next->first < end) ||
            (next != members.begin() && std::prev(next)->second > start))
            Fail("incorrect file format, member " + entry.fileName + " overlaps another member or the directory",
                 __LINE__);
        members.emplace(start, end);
        std::string contents = in.Bytes(compressedSize, "a member", __LINE__);
        mFiles.emplace(entry.fileName, std::move(contents));
    }
    return *this;
}

std::ostream& ZipFile::Write(std::ostream& target) const
{
    // Offsets in the directory count from the start of the stream, so writing must begin there.
    target.seekp(0, std::ios::beg);
    for (const auto& entry : mDirectory)
    {
        const auto found = mFiles.find(entry.fileName);
        // The check runs while writing, so earlier members may already be in the target when this
        // throws.
        if (found == mFiles.end())
            Fail("ZipFile is corrupted, a directory entry does not exist in datas", __LINE__);
        PutU32(target, kLocalHeaderSignature);
        PutU16(target, entry.versionNeeded);
        PutU16(target, entry.generalFlags);
        PutU16(target, entry.compressionMethod);
        PutU16(target, entry.lastModTime);
        PutU16(target, entry.lastModDate);
        PutU32(target, entry.crc32);
        PutU32(target, entry.compressedSize);
        PutU32(target, entry.uncompressedSize);
        PutU16(target, static_cast<uint16_t>(entry.fileName.size()));
        // A zero extra length keeps the member's span at header, name and data, as AddFile counts
        // it.
        PutU16(target, 0);
        target.write(entry.fileName.data(), static_cast<std::streamsize>(entry.fileName.size()));
        target.write(found->second.data(), static_cast<std::streamsize>(found->second.size()));
    }

    const uint32_t centralStart = OutputPosition(target);
    for (const auto& entry : mDirectory)
    {
        PutU32(target, kCentralHeaderSignature);
        PutU16(target, entry.versionMadeBy);
        PutU16(target, entry.versionNeeded);
        PutU16(target, entry.generalFlags);
        PutU16(target, entry.compressionMethod);
        PutU16(target, entry.lastModTime);
        PutU16(target, entry.lastModDate);
        PutU32(target, entry.crc32);
        PutU32(target, entry.compressedSize);
        PutU32(target, entry.uncompressedSize);
        PutU16(target, static_cast<uint16_t>(entry.fileName.size()));
        PutU16(target, static_cast<uint16_t>(entry.extraField.size()));
        PutU16(target, static_cast<uint16_t>(entry.fileComment.size()));
        PutU16(target, entry.diskNumberStart);
        PutU16(target, entry.internalAttributes);
        PutU32(target, entry.externalAttributes);
        // The stored offset is written as it stands, so mDirectory must keep the order in which
        // the offsets were counted.
        PutU32(target, entry.localHeaderOffset);
        target.write(entry.fileName.data(), static_cast<std::streamsize>(entry.fileName.size()));
        target.write(entry.extraField.data(), static_cast<std::streamsize>(entry.extraField.size()));
        target.write(entry.fileComment.data(), static_cast<std::streamsize>(entry.fileComment.size()));
    }
    const uint32_t centralEnd = OutputPosition(target);

    PutU32(target, kEndRecordSignature);
    // Disk numbers of 0 and two equal counts describe a single-disk archive, the only kind Read
    // accepts.
    PutU16(target, 0);
    PutU16(target, 0);
    PutU16(target, static_cast<uint16_t>(mDirectory.size()));
    PutU16(target, static_cast<uint16_t>(mDirectory.size()));
    // The size is the distance between the two measured positions, so it includes names, extra
    // fields and comments.
    PutU32(target, centralEnd - centralStart);
    PutU32(target, centralStart);
    PutU16(target, 0);
    return target;
}

} // namespace Corvane::JuceCorvaneLib
