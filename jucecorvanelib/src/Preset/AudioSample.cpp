#include "jucecorvanelib/src/Preset/AudioSample.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::string_view kSignature = "serialization::archive";
constexpr int64_t kArchiveVersion = 10;
constexpr uint8_t kReverseBytesFlag = 0x40;

// The archive's failures, told apart from other errors in the log.
struct SampleArchiveError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// 0 is one zero byte; else a size byte (the magnitude's byte count, negated for a negative value)
// and the magnitude's bytes, least significant first.
void WriteArchiveInteger(std::string& ioOut, int64_t inValue)
{
    if (inValue == 0)
    {
        ioOut.push_back('\0');
        return;
    }
    uint64_t magnitude = inValue < 0 ? uint64_t(0) - uint64_t(inValue) : uint64_t(inValue);
    std::string bytes;
    while (magnitude != 0)
    {
        bytes.push_back(char(magnitude & 0xFF));
        magnitude >>= 8;
    }
    const int8_t size = int8_t(bytes.size());
    ioOut.push_back(char(inValue < 0 ? -size : size));
    ioOut += bytes;
}

class SampleArchiveReader
{
public:
    explicit SampleArchiveReader(const std::string& inBytes) : mBytes(inBytes) {}

    uint8_t Byte()
    {
        if (mPosition >= mBytes.size())
            throw SampleArchiveError("input stream error");
        return uint8_t(mBytes[mPosition++]);
    }
    int64_t Integer(int inMaxBytes)
    {
        const int8_t size = int8_t(Byte());
        if (size == 0)
            return 0;
        const bool negative = size < 0;
        const int count = negative ? -int(size) : int(size);
        if (count > inMaxBytes)
            throw SampleArchiveError("integer cannot be represented");
        uint64_t magnitude = 0;
        for (int i = 0; i < count; ++i)
        {
            const uint64_t byte = Byte();
            magnitude = mReversed ? (magnitude << 8) | byte : magnitude | (byte << (8 * i));
        }
        return negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude);
    }
    void Bytes(char* outData, size_t inCount)
    {
        for (size_t i = 0; i < inCount; ++i)
            outData[i] = char(Byte());
    }

    bool mReversed = false;

private:
    const std::string& mBytes;
    size_t mPosition = 0;
};

void ReadSampleArchive(const std::string& inBytes, AudioSample& ioSample)
{
    SampleArchiveReader reader(inBytes);
    const int64_t signatureLength = reader.Integer(8);
    if (signatureLength != int64_t(kSignature.size()))
        throw SampleArchiveError("invalid signature");
    std::string signature(kSignature.size(), '\0');
    reader.Bytes(signature.data(), signature.size());
    if (signature != kSignature)
        throw SampleArchiveError("invalid signature");
    if (reader.Integer(2) > kArchiveVersion)
        throw SampleArchiveError("unsupported version");
    reader.mReversed = (reader.Byte() & kReverseBytesFlag) != 0;
    reader.Integer(1);   // tracking
    reader.Integer(4);   // the record's version
    // The text first into a copy, so that a cut archive still leaves what it held.
    AudioSample::Text text{};
    for (size_t i = 0; i < text.size(); ++i)
    {
        try
        {
            text[i] = char(reader.Byte());
        }
        catch (...)
        {
            ioSample.text = text;
            throw;
        }
    }
    text.back() = '\0';   // always terminated within its 256 bytes
    ioSample.text = text;
    ioSample.length = uint64_t(reader.Integer(8));
    ioSample.kind = int32_t(reader.Integer(4));
    ioSample.rootIndex = int32_t(reader.Integer(4));
}

std::string JoinSamplesPath(const std::string& inLeft, const std::string& inRight)
{
    if (inRight.empty())
        return inLeft;
    if (inLeft.empty())
        return inRight;
    if (inLeft.back() == '/' || inRight.front() == '/')
        return inLeft + inRight;
    return inLeft + "/" + inRight;
}

bool IsEmptyOrClosedFolder(const std::filesystem::path& inPath)
{
    std::error_code error;
    const auto status = std::filesystem::status(inPath, error);
    if (error)
        return true;
    if ((status.permissions() & std::filesystem::perms::all) == std::filesystem::perms::none)
        return true;
    const bool empty = std::filesystem::is_empty(inPath, error);
    return error || empty;
}
} // namespace

AudioSample::AudioSample(const std::string& inText, int32_t inKind, int32_t inRootIndex)
    : kind(inKind), rootIndex(inRootIndex)
{
    const size_t kept = std::min(inText.size(), kTextSize - 1);
    std::memcpy(text.data(), inText.data(), kept);
    length = kept;
}

AudioSample::AudioSample(const uint8_t* inData, uint32_t inSize)
    : AudioSample(Deserialize(inData != nullptr ? std::string(reinterpret_cast<const char*>(inData), inSize)
                                                : std::string()))
{
}

std::string AudioSample::Serialize(const AudioSample& inSample)
{
    std::string out;
    out.reserve(290);
    WriteArchiveInteger(out, int64_t(kSignature.size()));
    out += kSignature;
    WriteArchiveInteger(out, kArchiveVersion);
    out.push_back('\0');   // flags
    WriteArchiveInteger(out, 0);   // tracking
    WriteArchiveInteger(out, 0);   // version
    out.append(inSample.text.data(), inSample.text.size());
    WriteArchiveInteger(out, int64_t(inSample.length));
    WriteArchiveInteger(out, inSample.kind);
    WriteArchiveInteger(out, inSample.rootIndex);
    return out;
}

AudioSample AudioSample::Deserialize(const std::string& inBytes)
{
    AudioSample sample;
    if (inBytes.empty() || inBytes[0] == '\0')
        return sample;
    try
    {
        ReadSampleArchive(inBytes, sample);
    }
    catch (const SampleArchiveError& error)
    {
        CLOG_ERROR("parameters", "[AudioSample]: Unable to deserialize audio sample data, boost exception: ",
                   error.what());
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("parameters", "[AudioSample]: Unable to deserialize audio sample data with error : ", error.what());
    }
    catch (...)
    {
        CLOG_ERROR("parameters", "[AudioSample]: Unable to deserialize audio sample data");
    }
    return sample;
}

std::string AudioSample::GetText() const
{
    return std::string(text.data(), std::find(text.begin(), text.end(), '\0'));
}

std::string SampleStatusText(int64_t inCode)
{
    static const char* const texts[] = {"Success",
                                        "Internal error",
                                        "Indexer not found",
                                        "Path not found in indexer",
                                        "Path doesn't exist on filesystem",
                                        "Invalid folder path format",
                                        "File not found on filesystem",
                                        "Invalid filename format",
                                        "Invalid node dependency",
                                        "Empty sample",
                                        "Path to sample file is too long"};
    return inCode >= 0 && inCode < int64_t(std::size(texts)) ? texts[inCode] : std::string();
}

std::string GetSamplesFolder(const std::string& inSubfolder)
{
    std::string programData = Resources::GetInstance()->GetProgramDataFolder();
    while (programData.size() > 1 && programData.back() == '/')
        programData.pop_back();
    const std::string primary = JoinSamplesPath(JoinSamplesPath(JoinSamplesPath(programData, "Corvane"), "Samples"), inSubfolder);
    std::string result = primary;
    const std::string binary = Resources::GetBinaryFolder();
    std::error_code error;
    if (!binary.empty() && std::filesystem::exists(binary, error) &&
        (!std::filesystem::exists(primary, error) || IsEmptyOrClosedFolder(primary)))
    {
        const std::string fallback = JoinSamplesPath(JoinSamplesPath(JoinSamplesPath(binary, "data"), "sample"), inSubfolder);
        if (std::filesystem::exists(fallback, error))
            result = fallback;
    }
    if (!std::filesystem::exists(result, error))
        CLOG_INFO("description", "[CONF] No samples folder defined.");
    else
        CLOG_INFO("description", "[CONF] Samples located on ", result);
    return result;
}

} // namespace Corvane::JuceCorvaneLib
