#pragma once
// Measurement and file helpers for tests that render audio.
// WAV files are written through libsndfile, bound at run time as the product binds it.

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::Test {

struct AudioBuffer
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> interleaved; // frames * channels

    std::size_t Frames() const { return channels > 0 ? interleaved.size() / std::size_t(channels) : 0; }
    std::vector<float> Channel(int c) const;
};

// Where tests put rendered audio: <build>/test-audio/<name>.wav (folder created on demand).
std::string TestAudioPath(const std::string& name);

// Writes 32-bit float WAV. Returns false (with a message in *error) when libsndfile is missing
// or the file cannot be written.
bool WriteWav(const std::string& path, const AudioBuffer& audio, std::string* error = nullptr);
bool ReadWav(const std::string& path, AudioBuffer& audio, std::string* error = nullptr);

double Rms(const float* samples, std::size_t count);
double Rms(const std::vector<float>& samples);
double Peak(const std::vector<float>& samples);
// Whether the mean absolute difference of two renders over the frames both have is above `limit`
// (false when either is empty).
bool DifferOnAverageByMoreThan(const std::vector<float>& a, const std::vector<float>& b, double limit);

// Fundamental frequency from the mean spacing of rising zero crossings (linearly interpolated).
// Good for signals with one rising crossing per period; returns 0 when there are fewer than two.
double FrequencyByZeroCrossings(const std::vector<float>& samples, double sampleRate);

} // namespace Corvane::Test
