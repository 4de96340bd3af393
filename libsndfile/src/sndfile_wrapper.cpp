/*
 * Loads libsndfile at run time and reads sample files through it. SndfileLibrary holds the loaded
 * library and its functions, created on the first use and shared by all wrappers. A SndfileWrapper
 * owns at most one open handle, together with the SF_INFO that describes it. ReadSampleChannels
 * needs a wrapper opened beforehand, because it takes the length, rate and channel count from that
 * description.
 */
#include "libsndfile/include/sndfile_wrapper.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Corvane::Sndfile
{

namespace
{
constexpr const char* kCategory = "audio_engine";
constexpr const char* kLibraryBaseName = "libsndfile";

// A symbol the library lacks leaves its member empty, and construction still succeeds. Calling an
// empty std::function throws std::bad_function_call, so the gap shows at the first call and not at
// loading.
template <class Function>
void Bind(DynamicLibrary& ioLibrary, std::function<Function>& outMember, const char* inName)
{
    if (void* address = ioLibrary.GetSymbol(inName))
        outMember = reinterpret_cast<Function*>(address);
}
} // namespace

SndfileLibrary& SndfileLibrary::Instance()
{
    static std::mutex creation;
    static std::unique_ptr<SndfileLibrary> instance;
    static bool failureReported = false;
    const std::lock_guard<std::mutex> lock(creation);
    if (!instance)
    {
        // A constructor that throws leaves the instance null, so the next call tries to load
        // again. Each failed call throws to its caller, but only the first one is logged.
        try
        {
            instance = std::make_unique<SndfileLibrary>(Resources::GetLibraryFilePath(kLibraryBaseName));
        }
        catch (const std::exception& error)
        {
            if (!failureReported)
                CLOG_ERROR("init", "[CONF] Samples are not available: ", error.what());
            failureReported = true;
            throw;
        }
    }
    return *instance;
}

SndfileLibrary::SndfileLibrary(const std::string& inPath)
{
    if (!mLibrary.Open(inPath.c_str(), false))
        throw std::runtime_error("ERROR : unable to load libsndfile at " + inPath + ": " + mLibrary.lastError);
    Bind(mLibrary, sf_open, "sf_open");
    Bind(mLibrary, sf_close, "sf_close");
    Bind(mLibrary, sf_readf_float, "sf_readf_float");
    Bind(mLibrary, sf_seek, "sf_seek");
    Bind(mLibrary, sf_strerror, "sf_strerror");
    Bind(mLibrary, sf_write_sync, "sf_write_sync");
    Bind(mLibrary, sf_writef_float, "sf_writef_float");
    Bind(mLibrary, sf_get_chunk_iterator, "sf_get_chunk_iterator");
    Bind(mLibrary, sf_get_chunk_size, "sf_get_chunk_size");
    Bind(mLibrary, sf_get_chunk_data, "sf_get_chunk_data");
    Bind(mLibrary, sf_open_virtual, "sf_open_virtual");
    Bind(mLibrary, sf_command, "sf_command");
    Bind(mLibrary, sf_readf_short, "sf_readf_short");
}

bool SndfileWrapper::open(const char* inPath, int inMode, SF_INFO* inInfo)
{
    const Opener opener = SndfileLibrary::Instance().sf_open;
    return open_impl(inPath, inMode, inInfo, opener);
}

bool SndfileWrapper::open_impl(const char* inPath, int inMode, SF_INFO* inInfo, const Opener& inOpener)
{
    close();
    // An empty path counts as success although no file is open, so true alone does not prove there
    // is a handle. The description of the previous file stays in mInfo.
    if (inPath == nullptr || inPath[0] == '\0')
        return true;
    if (inInfo != nullptr)
    {
        mHandle = inOpener(inPath, inMode, inInfo);
        mInfo = *inInfo;
    }
    else
    {
        mInfo = SF_INFO{};
        mHandle = inOpener(inPath, inMode, &mInfo);
    }
    if (mHandle != nullptr)
    {
        CLOG_NOTICE(kCategory, "libsndfile: Opened sample file ", inPath);
        return true;
    }
    CLOG_ERROR(kCategory, "sndfile_wrapper:", __LINE__, " [open_impl] ", "libsndfile error: ", strerror());
    return false;
}

void SndfileWrapper::close()
{
    // Without a handle the test stops at its first half, so closing an unopened wrapper never
    // loads the library. The handle is dropped even when closing fails.
    if (mHandle != nullptr && SndfileLibrary::Instance().sf_close(mHandle) != 0)
        CLOG_ERROR(kCategory, "libsndfile: error while closing sample file");
    mHandle = nullptr;
}

sf_count_t SndfileWrapper::readf_float(float* outDestination, sf_count_t inFrames)
{
    return SndfileLibrary::Instance().sf_readf_float(mHandle, outDestination, inFrames);
}

std::string SndfileWrapper::strerror()
{
    // With a null handle libsndfile reports the error of the last failed open, which is the case
    // in open_impl.
    const char* text = SndfileLibrary::Instance().sf_strerror(nullptr);
    return text != nullptr ? std::string(text) : std::string();
}

bool ReadSampleChannels(SndfileWrapper& ioFile, std::vector<float>& outFirst, std::vector<float>& outSecond,
                        uint64_t inMaxDurationMs)
{
    uint64_t frames = ioFile.mInfo.frames > 0 ? uint64_t(ioFile.mInfo.frames) : 0;
    // Zero means no limit. Multiplying before dividing keeps part seconds: 1500 ms at 44100 Hz
    // gives 66150 frames.
    if (inMaxDurationMs != 0)
        frames = std::min(frames, inMaxDurationMs * uint64_t(std::max(ioFile.mInfo.samplerate, 0)) / 1000);
    if (ioFile.mInfo.channels == 2)
    {
        outFirst.resize(frames);
        outSecond.resize(frames);
        constexpr uint64_t kChunk = 512;
        float buffer[kChunk * 2];
        uint64_t done = 0;
        while (done < frames)
        {
            // Counts are in frames of two floats: 1000 frames are read as 512 and then 488, and
            // the last request never runs past the vectors.
            const sf_count_t read = ioFile.readf_float(buffer, sf_count_t(std::min(kChunk, frames - done)));
            if (read <= 0)
                break;
            for (uint64_t j = 0; j < uint64_t(read); ++j)
            {
                outFirst[done + j] = buffer[2 * j];
                outSecond[done + j] = buffer[2 * j + 1];
            }
            done += uint64_t(read);
        }
        // A short read returns false, yet both vectors keep their full requested size.
        return done == outFirst.size();
    }
    // Mono fills the first vector only; the second is left as the caller passed it.
    if (ioFile.mInfo.channels == 1)
    {
        outFirst.resize(frames);
        const sf_count_t read = frames > 0 ? ioFile.readf_float(outFirst.data(), sf_count_t(frames)) : 0;
        return uint64_t(std::max<sf_count_t>(read, 0)) == outFirst.size();
    }
    return false;
}

} // namespace Corvane::Sndfile
