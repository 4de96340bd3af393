#pragma once
// Sound files for the sample tests, written through the run-time bound sound-file library's
// write entry points: a ramp per channel whose values tell frame and channel apart.

#include <cstdint>
#include <string>

namespace Corvane::Test
{

// The value a written file holds at (frame, channel): a ramp over [-0.5, 0.5) repeating every
// 1000 frames, negated on the second channel, offset by a tenth on further channels.
float SoundFileValue(uint64_t inFrame, int32_t inChannel);

// Writes the file (format: the library's major format | subtype). Throws std::runtime_error with
// the library's text when it cannot be written.
void WriteSoundFile(const std::string& inPath, int32_t inFormat, int32_t inChannels, int32_t inSampleRate,
                    uint64_t inFrames);

} // namespace Corvane::Test
