#pragma once
// The sound-file library, bound at run time by its entry points' names the first time a sample
// file is touched (a run that never opens a sample never loads it), and one sample file read
// through it. The declarations below are the library's public ABI as far as we use it.
// Threads: the table is created once for the process (concurrent first users wait for it); a
// SndfileWrapper belongs to one object on the message thread.

#include "basictools/DynamicLibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::Sndfile
{

using sf_count_t = int64_t;
struct SNDFILE;   // opaque
struct SF_CHUNK_ITERATOR;   // opaque

struct SF_INFO
{
    sf_count_t frames = 0;
    int32_t samplerate = 0;
    int32_t channels = 0;
    int32_t format = 0;
    int32_t sections = 0;
    int32_t seekable = 0;
};

struct SF_VIRTUAL_IO
{
    sf_count_t (*get_filelen)(void* user);
    sf_count_t (*seek)(sf_count_t offset, int whence, void* user);
    sf_count_t (*read)(void* ptr, sf_count_t count, void* user);
    sf_count_t (*write)(const void* ptr, sf_count_t count, void* user);
    sf_count_t (*tell)(void* user);
};

struct SF_CHUNK_INFO
{
    char id[64];
    unsigned id_size;
    unsigned datalen;
    void* data;
};

// Open modes and the formats the tests write.
constexpr int kReadMode = 0x10;
constexpr int kWriteMode = 0x20;
constexpr int kFormatWav = 0x010000;
constexpr int kFormatAiff = 0x020000;
constexpr int kFormatPcm16 = 0x0002;
constexpr int kFormatPcm24 = 0x0003;
constexpr int kFormatFloat = 0x0006;

// The process-wide table of bound entry points. A name the library lacks leaves its member
// empty; calling it throws std::bad_function_call.
class SndfileLibrary
{
public:
    // Constructs the table on the first call from the library file the shared folders hold.
    // Throws (and constructs nothing, so the next call tries again) when the file is not found
    // ("ERROR : unable to find libsndfile folder") or cannot be loaded; the first such failure
    // of the process is logged once: samples are then not available.
    static SndfileLibrary& Instance();

    // Loads the library at the path and binds its entry points. Throws std::runtime_error
    // "ERROR : unable to load libsndfile at <path>: <loader's text>".
    explicit SndfileLibrary(const std::string& inPath);
    SndfileLibrary(const SndfileLibrary&) = delete;
    SndfileLibrary& operator=(const SndfileLibrary&) = delete;

    std::function<SNDFILE*(const char*, int, SF_INFO*)> sf_open;
    std::function<int(SNDFILE*)> sf_close;
    std::function<sf_count_t(SNDFILE*, float*, sf_count_t)> sf_readf_float;
    std::function<sf_count_t(SNDFILE*, sf_count_t, int)> sf_seek;
    std::function<const char*(SNDFILE*)> sf_strerror;
    std::function<sf_count_t(SNDFILE*, const float*, sf_count_t)> sf_writef_float;
    std::function<void(SNDFILE*)> sf_write_sync;
    std::function<SF_CHUNK_ITERATOR*(SNDFILE*, const SF_CHUNK_INFO*)> sf_get_chunk_iterator;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_size;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_data;
    std::function<SNDFILE*(SF_VIRTUAL_IO*, int, SF_INFO*, void*)> sf_open_virtual;
    std::function<int(SNDFILE*, int, void*, int)> sf_command;
    std::function<sf_count_t(SNDFILE*, int16_t*, sf_count_t)> sf_readf_short;

private:
    DynamicLibrary mLibrary;
};

// One sample file. Never copied; closes its file when destroyed.
class SndfileWrapper
{
public:
    using Opener = std::function<SNDFILE*(const char*, int, SF_INFO*)>;

    SndfileWrapper() = default;
    ~SndfileWrapper() { close(); }
    SndfileWrapper(const SndfileWrapper&) = delete;
    SndfileWrapper& operator=(const SndfileWrapper&) = delete;

    // True when a file is open afterwards, and for the empty path (which only closes the open
    // file and keeps mInfo). Without inInfo the library fills mInfo.
    bool open(const char* inPath, int inMode, SF_INFO* inInfo = nullptr);
    bool open_impl(const char* inPath, int inMode, SF_INFO* inInfo, const Opener& inOpener);
    // Loads the library only when a file is open.
    void close();
    // Interleaved frames read (0 at the end or on error).
    sf_count_t readf_float(float* outDestination, sf_count_t inFrames);
    // The library's most recent error, not tied to this file (usable after a failed open).
    std::string strerror();

    SNDFILE* mHandle = nullptr;
    SF_INFO mInfo;
};

// Reads the whole open file, at most inMaxDurationMs milliseconds of it when that is not 0, one
// value per frame into each vector (a mono file fills only outFirst). True when every requested
// frame was read; false without touching the vectors for other than one or two channels. Both
// vectors may be one object: it then ends up with the second channel.
bool ReadSampleChannels(SndfileWrapper& ioFile, std::vector<float>& outFirst, std::vector<float>& outSecond,
                        uint64_t inMaxDurationMs);

} // namespace Corvane::Sndfile
