/*
 * Writes test files whose content can be computed again from frame and channel alone.
 * WriteSoundFile fills blocks of interleaved floats from SoundFileValue, so a test can call the
 * same function for the value to expect. A failed open or a short write ends in an exception.
 */
#include "tests/common/SoundFiles.h"

#include "libsndfile/include/sndfile_wrapper.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Corvane::Test
{

// Frame 0 gives -500/1024, frame 500 gives 0, frame 999 gives 499/1024 and frame 1000 starts
// again.
float SoundFileValue(uint64_t inFrame, int32_t inChannel)
{
    // Multiples of 1/1024 survive 16-bit quantisation exactly.
    const float ramp = float(int64_t(inFrame % 1000) - 500) / 1024.0f;
    if (inChannel == 0)
        return ramp;
    if (inChannel == 1)
        return -ramp;
    // Half the ramp plus 1/64 for each channel past the second: channel 2 adds 0.015625, channel 3
    // adds 0.03125.
    return ramp * 0.5f + 0.125f * float(inChannel - 1) / 8.0f;
}

void WriteSoundFile(const std::string& inPath, int32_t inFormat, int32_t inChannels, int32_t inSampleRate,
                    uint64_t inFrames)
{
    Sndfile::SndfileLibrary& library = Sndfile::SndfileLibrary::Instance();
    Sndfile::SF_INFO info;
    info.samplerate = inSampleRate;
    info.channels = inChannels;
    info.format = inFormat;
    Sndfile::SNDFILE* file = library.sf_open(inPath.c_str(), Sndfile::kWriteMode, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + inPath + ": " + library.sf_strerror(nullptr));
    std::vector<float> block;
    constexpr uint64_t kBlock = 4096;
    for (uint64_t start = 0; start < inFrames; start += kBlock)
    {
        // The last block may be shorter: 5000 frames go as 4096 and 904.
        const uint64_t count = std::min(kBlock, inFrames - start);
        block.resize(count * uint64_t(inChannels));
        for (uint64_t frame = 0; frame < count; ++frame)
            for (int32_t channel = 0; channel < inChannels; ++channel)
                block[frame * uint64_t(inChannels) + uint64_t(channel)] = SoundFileValue(start + frame, channel);
        if (library.sf_writef_float(file, block.data(), Sndfile::sf_count_t(count)) != Sndfile::sf_count_t(count))
        {
            library.sf_close(file);
            throw std::runtime_error("short write to " + inPath);
        }
    }
    library.sf_close(file);
}

} // namespace Corvane::Test
