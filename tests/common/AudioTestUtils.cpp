/*
 * Moves rendered audio to and from WAV files and measures its level, pitch and difference. The
 * file functions get libsndfile's entry points from Lib(), which loads the library on first use,
 * and report through Fail when it cannot be used. The measurements work on plain sample vectors,
 * such as one channel taken out of an AudioBuffer.
 */
#include "tests/common/AudioTestUtils.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Corvane::Test {
namespace {

// The part of libsndfile's C interface these helpers use.
using sf_count_t = int64_t;
// Passed to the library by address, so the order and types of the fields must stay those of its
// own struct; no header checks this.
struct SF_INFO
{
    sf_count_t frames;
    int samplerate;
    int channels;
    int format;
    int sections;
    int seekable;
};
constexpr int SFM_READ = 0x10;
constexpr int SFM_WRITE = 0x20;
constexpr int SF_FORMAT_WAV = 0x010000;
constexpr int SF_FORMAT_FLOAT = 0x0006;

struct SndFile
{
    void* handle = nullptr;
    void* (*open)(const char*, int, SF_INFO*) = nullptr;
    sf_count_t (*writef)(void*, const float*, sf_count_t) = nullptr;
    sf_count_t (*readf)(void*, float*, sf_count_t) = nullptr;
    int (*close)(void*) = nullptr;
    const char* (*strerror)(void*) = nullptr;

    SndFile()
    {
        // Without the library the pointers stay null and Ok() is false. The handle is not closed,
        // so the pointers stay valid until the program ends.
        handle = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        open = reinterpret_cast<decltype(open)>(dlsym(handle, "sf_open"));
        writef = reinterpret_cast<decltype(writef)>(dlsym(handle, "sf_writef_float"));
        readf = reinterpret_cast<decltype(readf)>(dlsym(handle, "sf_readf_float"));
        close = reinterpret_cast<decltype(close)>(dlsym(handle, "sf_close"));
        strerror = reinterpret_cast<decltype(strerror)>(dlsym(handle, "sf_strerror"));
    }
    bool Ok() const { return open && writef && readf && close && strerror; }
};

const SndFile& Lib()
{
    static SndFile lib;
    return lib;
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// The channel must lie in 0 to channels - 1. In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 =
// 7.
std::vector<float> AudioBuffer::Channel(int c) const
{
    std::vector<float> out(Frames());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = interleaved[i * std::size_t(channels) + std::size_t(c)];
    return out;
}

std::string TestAudioPath(const std::string& name)
{
    // The result of mkdir is ignored because the folder usually exists already. It makes one
    // level, so the parent must be there.
    const std::string dir = LUMO_TEST_AUDIO_DIR;
    ::mkdir(dir.c_str(), 0755);
    return dir + "/" + name + ".wav";
}

bool WriteWav(const std::string& path, const AudioBuffer& audio, std::string* error)
{
    const auto& sf = Lib();
    if (!sf.Ok())
        return Fail(error, "libsndfile.so.1 is not available");
    if (audio.channels <= 0 || audio.sampleRate <= 0)
        return Fail(error, "bad channel count or sample rate");
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    void* file = sf.open(path.c_str(), SFM_WRITE, &info);
    // A failed open leaves no handle; asked with null, the library gives the error of that last
    // open.
    if (!file)
        return Fail(error, std::string("cannot write ") + path + ": " + sf.strerror(nullptr));
    const auto frames = sf_count_t(audio.Frames());
    // The count is in frames, not samples. The file is closed before a short write is reported.
    const bool ok = sf.writef(file, audio.interleaved.data(), frames) == frames;
    sf.close(file);
    return ok ? true : Fail(error, "short write to " + path);
}

bool ReadWav(const std::string& path, AudioBuffer& audio, std::string* error)
{
    const auto& sf = Lib();
    if (!sf.Ok())
        return Fail(error, "libsndfile.so.1 is not available");
    SF_INFO info{};
    void* file = sf.open(path.c_str(), SFM_READ, &info);
    if (!file)
        return Fail(error, std::string("cannot read ") + path + ": " + sf.strerror(nullptr));
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    // The buffer takes the file's shape before the read, so it has changed even when the read
    // falls short.
    audio.interleaved.assign(std::size_t(info.frames) * std::size_t(info.channels), 0.0f);
    const bool ok = sf.readf(file, audio.interleaved.data(), info.frames) == info.frames;
    sf.close(file);
    return ok ? true : Fail(error, "short read from " + path);
}

double Rms(const float* samples, std::size_t count)
{
    // Avoids dividing zero by zero.
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * double(samples[i]);
    return std::sqrt(sum / double(count));
}

double Rms(const std::vector<float>& samples) { return Rms(samples.data(), samples.size()); }

double Peak(const std::vector<float>& samples)
{
    double peak = 0.0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(double(s)));
    return peak;
}

bool DifferOnAverageByMoreThan(const std::vector<float>& a, const std::vector<float>& b, double limit)
{
    const std::size_t count = std::min(a.size(), b.size());
    if (count == 0)
        return false;
    // Summed in blocks so that two renders that differ from their first frames (nearly every pair)
    // are told apart after one block instead of after the whole render.
    const double enough = limit * double(count);
    constexpr std::size_t kBlock = 1024;
    double difference = 0.0;
    for (std::size_t start = 0; start < count; start += kBlock)
    {
        const std::size_t end = std::min(count, start + kBlock);
        for (std::size_t i = start; i < end; ++i)
            difference += std::fabs(a[i] - b[i]);
        // The sum cannot fall, so once above the total the answer is settled. For 3000 frames and
        // a limit of 1e-4 that total is 0.3.
        if (difference > enough)
            return true;
    }
    return false;
}

double FrequencyByZeroCrossings(const std::vector<float>& samples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
    {
        const double a = samples[i - 1], b = samples[i];
        // A sample exactly at zero ends one crossing and cannot begin the next, so it counts once.
        // It also keeps b - a above zero.
        if (a < 0.0 && b >= 0.0)
        {
            // From -0.25 at sample 4 to 0.75 at sample 5 the crossing lies at 4.25.
            const double t = double(i - 1) + (-a) / (b - a);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // Crossings enclose one period fewer than their number: 4 of them spanning 300 samples at
    // 48000 give 48000 * 3 / 300 = 480.
    return sampleRate * double(crossings - 1) / (last - first);
}

} // namespace Corvane::Test
