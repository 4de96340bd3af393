#pragma once
// The sample reference a sample parameter stores: a path relative to one of the samples
// manager's root folders (or absolute, or empty, with root index -1), kept in the parameter's
// data as a portable binary archive of the record, byte for byte the same for every writer and
// reader. And the folder that holds an instrument's samples.
// Threads: any (plain values; GetSamplesFolder reads the file system).

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct AudioSample
{
    static constexpr size_t kTextSize = 256;
    using Text = std::array<char, kTextSize>;

    AudioSample() = default;
    // The text cut to 255 characters, zeros after it.
    AudioSample(const std::string& inText, int32_t inKind, int32_t inRootIndex);
    // Deserialize of the bytes (a parameter's data value).
    AudioSample(const uint8_t* inData, uint32_t inSize);

    // The archive string (holds zero bytes: keep its length).
    static std::string Serialize(const AudioSample& inSample);
    // Never throws: a damaged archive gives the record as far as it was read (logged).
    static AudioSample Deserialize(const std::string& inBytes);

    // The text up to its terminator.
    std::string GetText() const;
    bool operator==(const AudioSample& inOther) const
    {
        return text == inOther.text && length == inOther.length && kind == inOther.kind &&
               rootIndex == inOther.rootIndex;
    }

    Text text{};
    uint64_t length = 0;
    int32_t kind = -1;        // 0 names a file, -1 empty; carried unchanged
    int32_t rootIndex = -1;   // the root folder text is relative to; -1 none
};

// The text of a samples manager's status code (0 "Success" ... 10); empty for other codes.
std::string SampleStatusText(int64_t inCode);

// <program data>/Corvane/Samples/<subfolder>, or the plug-in's own "data/sample/<subfolder>" when
// that one is missing, empty or unreadable and the plug-in's exists.
std::string GetSamplesFolder(const std::string& inSubfolder);

} // namespace Corvane::JuceCorvaneLib
