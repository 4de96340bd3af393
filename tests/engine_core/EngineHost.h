#pragma once
// A minimal host of the engine library for tests and benchmarks: it opens the built library
// with dlopen, as the plug-in does, and drives one processor only through the processor
// interface, following the host's per-block sequence.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "processorsdk/IProcessor.h"
#include "processorsdk/IProcessorFactory.h"

namespace Corvane::Test {

// Where the build puts the engine library.
std::string EngineLibraryPath();

class RecordingHandler final : public Processor::IProcessorHandler
{
public:
    void Log(const char* text, int type) override { mLines.emplace_back(type, text); }
    void DumpData(const void*, size_t) override {}
    std::vector<std::pair<int, std::string>> mLines;
};

// The library and its factory; released in reverse order.
class EngineLibrary
{
public:
    explicit EngineLibrary(const std::string& path = EngineLibraryPath());
    // An engine linked into the program: the factory is the library's (it is deleted with it).
    explicit EngineLibrary(Processor::IProcessorFactory* factory) : mFactory(factory) {}
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool IsLoaded() const { return mFactory != nullptr; }
    const std::string& Error() const { return mError; }
    void* Handle() const { return mHandle; }
    Processor::IProcessorFactory* Factory() const { return mFactory; }

    // EngineHost::ParameterNames of an initialised processor of the library, read once: every
    // processor publishes the same table, and a caller that renders many times needs it once.
    const std::vector<std::pair<std::string, uint32_t>>& ParameterNames();

private:
    void* mHandle = nullptr;
    Processor::IProcessorFactory* mFactory = nullptr;
    std::string mError;
    std::vector<std::pair<std::string, uint32_t>> mParameterNames;
};

struct HostMidi
{
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// One processor driven like a version-9 host.
class EngineHost
{
public:
    explicit EngineHost(EngineLibrary& library);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    Processor::IProcessor_V9* Processor() { return mProcessor; }
    RecordingHandler& Handler() { return mHandler; }

    // Initialize with the recording handler.
    bool Initialize();
    // Set-up as a version-9 host: block size from the engine, written back into Info_V6, then
    // SetUpProcessing. Returns the block size.
    uint32_t SetUp(float sampleRate);
    uint32_t BlockSize() const { return mBlockSize; }

    void SetParameter(uint32_t index, float value) { mPendingParameters.emplace_back(index, value); }
    void Midi(uint8_t status, uint8_t data1, uint8_t data2) { mPendingMidi.push_back({status, data1, data2}); }

    // One engine block with the queued parameter changes and MIDI; appends the rendered audio.
    // Flush-to-zero is on during the calls, as hosts set it.
    void RenderBlock() { RenderFrames(mBlockSize); }
    // The same for a shorter block of the given frames (at most the block size), as a host that
    // cuts its blocks where parameters change.
    void RenderFrames(uint32_t frames);
    void RenderBlocks(uint32_t count);
    // Sends "PresetLoading" 1, the given values, then "PresetLoading" 0, as the plug-in does.
    void LoadPreset(const std::vector<std::pair<uint32_t, float>>& values);

    std::vector<float>& Left() { return mLeft; }
    std::vector<float>& Right() { return mRight; }
    void ClearAudio();
    // The last engine block's output (the frames it rendered, then the rest of the last full block's).
    const std::vector<float>& BlockLeft() const { return mBlockLeft; }
    const std::vector<float>& BlockRight() const { return mBlockRight; }

    // Engine index of every parameter by its published name.
    std::vector<std::pair<std::string, uint32_t>> ParameterNames();

    // Output lists read after the last block.
    std::vector<Processor::ParameterDataPacket> mOutputData;
    std::vector<std::vector<uint8_t>> mOutputDataBytes;
    std::vector<Processor::CorvaneMIDIPacket> mOutputMidi;
    std::vector<Processor::OutputParameter> mOutputParameters;
    bool mLastProcessResult = false;

    // Hosts set flush-to-zero for the duration of the calls; a test may leave it off.
    bool mFlushDenormals = true;
    // When cleared, RenderBlock keeps no audio (benchmarks: the host's own copying stays out).
    bool mKeepAudio = true;

    // When set, allocations made by the processor's calls in RenderBlock are counted.
    bool mCountAllocations = false;
    size_t mAllocationsInProcess = 0;
    // When set, the transport runs at 120 beats a minute from beat 0, as a playing host's: each
    // block carries its first frame's song position.
    bool mTransportPlaying = false;
    // When set, the output channels hold NaN before each block: a sample the block leaves
    // unwritten shows in the rendered audio.
    bool mPoisonOutputs = false;
    // When set, each block hands the engine its output stream and keeps what it wrote there.
    bool mWithStream = false;
    std::vector<float> mStream;

    // The last block's process record (fields the engine writes can be checked).
    Processor::CorvaneProcessData mData{};

private:
    Processor::IProcessor_V9* mProcessor = nullptr;
    RecordingHandler mHandler;
    uint32_t mBlockSize = 0;
    float mSampleRate = 48000.0f;
    double mSongBeats = 0.0;
    std::vector<std::pair<uint32_t, float>> mPendingParameters;
    std::vector<HostMidi> mPendingMidi;
    std::vector<float> mBlockLeft;
    std::vector<float> mBlockRight;
    std::vector<float> mBlockStream;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

// A plain starting patch, sent inside the "PresetLoading" bracket as the plug-in sends a preset:
// master volume 0 dB, no tuning offsets, line 1 alone with waveform 0 and DCW 0, an ADSR
// amplitude envelope (instant attack, full sustain, short release), up to 32 voices. Further
// values override entries of the same index.
std::vector<std::pair<uint32_t, float>> InitPatch(const std::vector<std::pair<uint32_t, float>>& overrides = {});

// Normalized value of a "MasterVolume" level: exponential curve with k = -2 over -80..24 dB.
float MasterVolumeNormalized(float decibels);
// Normalized value of an envelope time in seconds (power curve of order 3 over 0..30 s).
float EnvelopeTimeNormalized(float seconds);

// Parameter indices the tests use (the engine's published table).
namespace EngineIndex {
constexpr uint32_t kGuiVisible = 0;
constexpr uint32_t kPresetLoading = 8;
constexpr uint32_t kMasterVolume = 10;
constexpr uint32_t kPitchBend = 1;
constexpr uint32_t kMasterTuneCents = 11;
constexpr uint32_t kOctaveShift = 17;
constexpr uint32_t kPolyVoices = 18;
constexpr uint32_t kLineMode = 21;
constexpr uint32_t kMod1Depth = 50;
constexpr uint32_t kLine1 = 71; // first parameter of "Osc1", 125 per line
constexpr uint32_t kLine2 = 196;
namespace LineOffset {
constexpr uint32_t kWaveA = 0, kWaveB = 1, kDcwBase = 3, kPitchEgDepth = 4, kDcwEgDepth = 5, kAmpLevel = 6;
constexpr uint32_t kAmpMode = 18, kAmpAttack = 26, kAmpPeak = 30, kAmpDecay = 34, kAmpSustain = 38, kAmpRelease = 42;
} // namespace LineOffset
constexpr uint32_t kFx1 = 6180;        // slot parameters 0..167
constexpr uint32_t kFxModuleType = 162;
constexpr uint32_t kFxDryWet = 167;
constexpr uint32_t kToolTipUpdate = 6855;
constexpr uint32_t kToolTipText = 6856;
constexpr uint32_t kCount = 6857;
} // namespace EngineIndex

} // namespace Corvane::Test
