/*
 * Loads an engine library, makes one processor from its factory and drives it block by block.
 * Parameter changes and MIDI queue up between blocks; RenderFrames sends them at the start of the
 * next one, then collects the audio, the output lists and the process result. Initialize and then
 * SetUp come before rendering, since SetUp fetches the block size that the buffers and RenderBlock
 * use. A library has to outlive its hosts, because their processors run its code.
 */
#include "tests/engine_core/EngineHost.h"

#include <dlfcn.h>
#include <optional>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/common/AllocationCounter.h"

namespace Corvane::Test {

using namespace Processor;

std::string EngineLibraryPath()
{
    return std::string(LUMO_BINARY_DIR) + "/out/lib/libLumoProcessor.so";
}

EngineLibrary::EngineLibrary(const std::string& path)
{
    // RTLD_NOW resolves the symbols here, so a missing one fails at load and not in mid-render.
    // RTLD_LOCAL keeps them out of other libraries' lookups, so that two engines can be open at
    // once.
    mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        const char* e = dlerror();
        mError = e != nullptr ? e : "dlopen failed";
        return;
    }
    auto get = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(mHandle, kGetProcessorFactoryName));
    if (get == nullptr)
    {
        mError = "GetProcessorFactory missing";
        return;
    }
    mFactory = get();
    if (mFactory == nullptr)
        mError = "null factory";
}

EngineLibrary::~EngineLibrary()
{
    // The factory's destructor may be code of the library, so it runs before dlclose. An engine
    // linked in has no handle and needs only the delete.
    delete mFactory;
    if (mHandle != nullptr)
        dlclose(mHandle);
}

const std::vector<std::pair<std::string, uint32_t>>& EngineLibrary::ParameterNames()
{
    // An empty table means "not read yet", so a failed Initialize is tried again on the next call.
    if (mParameterNames.empty() && mFactory != nullptr)
    {
        EngineHost host(*this);
        if (host.Initialize())
            mParameterNames = host.ParameterNames();
    }
    return mParameterNames;
}

EngineHost::EngineHost(EngineLibrary& library)
{
    // Without a factory the processor stays null, which only the destructor allows for: check
    // IsLoaded before using a host.
    if (library.Factory() != nullptr)
        mProcessor = static_cast<IProcessor_V9*>(library.Factory()->CreateProcessor());
}

EngineHost::~EngineHost()
{
    if (mProcessor != nullptr)
    {
        mProcessor->Terminate();
        delete mProcessor;
    }
}

bool EngineHost::Initialize()
{
    // The processor gets the handler's address; as a member, the handler is destroyed only after
    // the destructor has deleted the processor.
    return mProcessor->Initialize(&mHandler);
}

uint32_t EngineHost::SetUp(float sampleRate)
{
    mSampleRate = sampleRate;
    mBlockSize = mProcessor->GetPreferredBlockSize(sampleRate);
    Info_V6* info = mProcessor->GetInfo_V6();
    info->mBlockSize = mBlockSize;
    mProcessor->SetUpProcessing(&sampleRate);
    mBlockLeft.assign(mBlockSize, 0.0f);
    mBlockRight.assign(mBlockSize, 0.0f);
    return mBlockSize;
}

void EngineHost::RenderFrames(uint32_t frames)
{
    // The buffers hold one block, so a longer request is cut to that.
    frames = std::min(frames, mBlockSize);
    const unsigned int savedCsr = _mm_getcsr();
    if (mFlushDenormals)
        _mm_setcsr(savedCsr | 0x8040); // flush-to-zero and denormals-are-zero, as hosts set them

    if (mPoisonOutputs)
    {
        std::fill(mBlockLeft.begin(), mBlockLeft.end(), std::numeric_limits<float>::quiet_NaN());
        std::fill(mBlockRight.begin(), mBlockRight.end(), std::numeric_limits<float>::quiet_NaN());
    }
    float* outputs[2] = {mBlockLeft.data(), mBlockRight.data()};
    // A fresh record each block: transport and stream fields set for an earlier block do not
    // linger when their switch is off.
    mData = CorvaneProcessData{};
    mData.mOutputs = outputs;
    mData.mNumOutputs = 2;
    mData.mNumSamples = frames;
    mData.mSampleRate = mSampleRate;
    mBlockStream.resize(mBlockSize);
    float* streams[1] = {mBlockStream.data()};
    if (mWithStream)
    {
        mData.mFeedbackStreams = streams;
        mData.mNumFeedbackStreams = 1;
    }
    mData.mTempo = 120.0f;
    if (mTransportPlaying)
    {
        mData.mPlaying = 1;
        // The position is stored before it advances. 48 frames at 48 kHz and 120 beats a minute
        // add 48 * 120 / (60 * 48000) = 0.002 beats; the sum is kept in double so that small steps
        // do not get lost.
        mData.mSongPosition = float(mSongBeats);
        mSongBeats += double(frames) * double(mData.mTempo) / (60.0 * double(mSampleRate));
    }
    OutputParameter* params = nullptr;
    int32_t paramCount = 0;
    ParameterDataPacket* packets = nullptr;
    int32_t packetCount = 0;

    // Only the processor's calls are counted, not the host's own bookkeeping around them.
    std::optional<ScopedAllocationCounter> counter;
    if (mCountAllocations)
        counter.emplace();
    mProcessor->ResetEventQueues();
    // Changes go out in the order they were queued, which LoadPreset's bracket relies on, and
    // ahead of the block's MIDI.
    for (const auto& [index, value] : mPendingParameters)
        mProcessor->SetParameterValue(index, value);
    mProcessor->BeginMidiInput();
    for (const HostMidi& m : mPendingMidi)
    {
        CorvaneMIDIPacket p{};
        p.mBytes[0] = m.status;
        p.mBytes[1] = m.data1;
        p.mBytes[2] = m.data2;
        p.mByteCount = 3;
        mProcessor->PushMidiEvent(&p);
    }
    mLastProcessResult = mProcessor->Process_V8(&mData);
    const bool haveParams = mProcessor->GetOutputParameters(&params, &paramCount) && params != nullptr;
    const bool havePackets = mProcessor->GetOutputParameterData(&packets, &packetCount) && packets != nullptr;
    if (counter)
    {
        // Read before the clearing and copying below, so their allocations stay out; the total
        // adds up over blocks.
        mAllocationsInProcess += counter->Count();
        counter.reset();
    }
    mPendingParameters.clear();
    mPendingMidi.clear();
    // These pointed at arrays local to this call, while mData stays readable afterwards.
    mData.mOutputs = nullptr;
    mData.mFeedbackStreams = nullptr;

    if (mData.mOutputMidiEvents != nullptr)
        mOutputMidi.assign(mData.mOutputMidiEvents, mData.mOutputMidiEvents + std::min<uint32_t>(mData.mNumOutputMidiEvents, 1024));
    mOutputParameters.clear();
    if (haveParams)
        mOutputParameters.assign(params, params + paramCount);
    if (havePackets)
        for (int32_t i = 0; i < packetCount; ++i)
        {
            // Packets add up over the blocks, unlike the parameters above, with the bytes at the
            // same position in mOutputDataBytes. They are copied because a packet holds only a
            // pointer to them.
            mOutputData.push_back(packets[i]);
            const auto* bytes = static_cast<const uint8_t*>(packets[i].mData);
            mOutputDataBytes.emplace_back(bytes, bytes + packets[i].mSize);
        }

    // Restored ahead of the early return, so the caller's own arithmetic keeps its denormal
    // handling.
    _mm_setcsr(savedCsr);
    if (!mKeepAudio)
        return;
    mLeft.insert(mLeft.end(), mBlockLeft.begin(), mBlockLeft.begin() + frames);
    mRight.insert(mRight.end(), mBlockRight.begin(), mBlockRight.begin() + frames);
    if (mWithStream)
        mStream.insert(mStream.end(), mBlockStream.begin(), mBlockStream.begin() + frames);
}

void EngineHost::RenderBlocks(uint32_t count)
{
    // Whatever is queued goes into the first of these blocks.
    for (uint32_t i = 0; i < count; ++i)
        RenderBlock();
}

void EngineHost::LoadPreset(const std::vector<std::pair<uint32_t, float>>& values)
{
    // The whole bracket travels in one block, after anything already queued. That block's audio is
    // kept too, so callers that want only what follows call ClearAudio.
    SetParameter(EngineIndex::kPresetLoading, 1.0f);
    for (const auto& v : values)
        SetParameter(v.first, v.second);
    SetParameter(EngineIndex::kPresetLoading, 0.0f);
    RenderBlock();
}

float MasterVolumeNormalized(float decibels)
{
    // plain = -80 + 104 y, y = (e^(-2x) - 1) / (e^(-2) - 1)
    const double y = (double(decibels) + 80.0) / 104.0;
    // The curve solved for x: 0 dB gives y = 80 / 104 = 0.769 and x = 0.547; -80 dB gives 0 and 24
    // dB gives 1.
    return float(-std::log(1.0 + y * (std::exp(-2.0) - 1.0)) / 2.0);
}

float EnvelopeTimeNormalized(float seconds)
{
    // Inverse of 30 x^3: 0.05 s gives the cube root of 0.00167, about 0.119.
    return float(std::cbrt(double(seconds) / 30.0));
}

std::vector<std::pair<uint32_t, float>> InitPatch(const std::vector<std::pair<uint32_t, float>>& overrides)
{
    using namespace EngineIndex;
    std::vector<std::pair<uint32_t, float>> values = {
        {kMasterVolume, MasterVolumeNormalized(0.0f)},
        {kPitchBend, 0.5f},
        {kMasterTuneCents, 0.5f}, // 0 cents of -100..100
        {kOctaveShift, 0.5f},     // 0 of -2..2
        {kPolyVoices, 1.0f},      // 32 notes
        {kLineMode, 0.0f},
        {kMod1Depth, 0.5f},
        {kMod1Depth + 1, 0.5f},
    };
    for (uint32_t line : {kLine1, kLine2})
    {
        using namespace LineOffset;
        values.insert(values.end(), {
                                        {line + kPitchEgDepth, 0.5f},
                                        {line + kDcwEgDepth, 0.5f},
                                        {line + kAmpLevel, 1.0f},
                                        {line + kAmpMode, 0.5f}, // ADSR
                                        {line + kAmpAttack, 0.0f},
                                        {line + kAmpPeak, 1.0f},
                                        {line + kAmpDecay, 0.0f},
                                        {line + kAmpSustain, 1.0f},
                                        {line + kAmpRelease, EnvelopeTimeNormalized(0.05f)},
                                    });
    }
    for (const auto& o : overrides)
    {
        // The search also covers overrides already appended, so an index given twice appears once,
        // with its last value.
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == o.first; });
        if (it != values.end())
            it->second = o.second;
        else
            values.push_back(o);
    }
    return values;
}

std::vector<std::pair<std::string, uint32_t>> EngineHost::ParameterNames()
{
    std::vector<std::pair<std::string, uint32_t>> names;
    const uint32_t count = mProcessor->GetParameterCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        // A parameter without info is skipped, so a position in the list need not equal the index
        // stored there. strnlen bounds a name that fills its array with no terminator.
        if (mProcessor->GetParameterInfo(i, &info))
            names.emplace_back(std::string(info.mName, strnlen(info.mName, sizeof(info.mName))), i);
    }
    return names;
}

void EngineHost::ClearAudio()
{
    // Queued events, output lists and the song position are left as they are.
    mLeft.clear();
    mRight.clear();
    mStream.clear();
}

} // namespace Corvane::Test
