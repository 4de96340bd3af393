// The real engine driven through the handler and its rebufferizer, against the same engine
// driven directly one engine block at a time.

#include "HostingTestUtils.h"
#include "tests/common/AllocationCounter.h"
#include "tests/engine_core/EngineHost.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <xmmintrin.h>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;
using Corvane::Processor::CorvaneMIDIPacket;
using Corvane::Processor::IProcessor_V9;

namespace
{

constexpr uint32_t kEngineBlock = 44;   // the engine's block at 44.1 kHz, and the latency
// 200 whole engine blocks, 8800 frames, so the direct render ends on a block edge, with the last
// note off (frame 8000) inside it.
constexpr uint32_t kTotal = 200 * kEngineBlock;
constexpr uint32_t kVolumeIndex = 10;   // "MasterVolume"

// Exact in single precision for every frame used: differences and quotients stay exact, so the
// rebufferizer's interpolation lands on these values bit for bit.
float Ramp(uint32_t inFrame)
{
    return 0.5f + static_cast<float>(inFrame) / 65536.0f;
}

struct Note
{
    uint32_t mFrame;
    uint8_t mStatus;
    uint8_t mPitch;
    uint8_t mVelocity;
};

// In rising frame order. None falls on the first frame of an engine block: 130 is offset 42 of
// block 2, and 4096, though it opens the second host block of 4096 frames, is offset 4 of block
// 93.
constexpr Note kNotes[] = {
    {130, 0x90, 60, 100}, {1001, 0x90, 67, 90}, {3000, 0x80, 60, 0},
    {4096, 0x90, 72, 110}, {5003, 0x80, 67, 0}, {8000, 0x80, 72, 0},
};

class SilentHandler : public Processor::IProcessorHandler
{
public:
    void Log(const char*, int) override {}
    void DumpData(const void*, size_t) override {}
};

struct HostCase
{
    uint32_t mHostFrames;
    bool mFixed;   // announced as fixed host block size
};

// Loads the engine library afresh for each case. The test owns the factory: TearDown deletes it
// after the test body's handler is gone and before mLibrary is destroyed with the fixture, so the
// factory's code is still loaded when its destructor runs.
class HandlerWithEngine : public ::testing::TestWithParam<HostCase>
{
protected:
    void SetUp() override
    {
        mPair = PlugInHandler::LoadLibrary(mLibrary, LUMO_ENGINE_LIBRARY);
        ASSERT_NE(mPair.mProcessorFactory, nullptr);
    }
    void TearDown() override { delete mPair.mProcessorFactory; }

    // A playable patch, between the engine's preset-loading markers.
    template <class Set>
    static void ApplyPatch(Set inSet)
    {
        // The setter is passed in so that the direct engine and the handler receive the same
        // values in the same order, and the two outputs can be compared exactly.
        inSet(Corvane::Test::EngineIndex::kPresetLoading, 1.0f);
        for (const auto& value : Corvane::Test::InitPatch())
            inSet(value.first, value.second);
        inSet(Corvane::Test::EngineIndex::kPresetLoading, 0.0f);
    }

    // The frames at which the rebufferizer evaluates the ramp for engine block k; the engine
    // keeps the last value it is given.
    static std::vector<uint32_t> EvaluationFrames(uint32_t inBlock, uint32_t inHostFrames)
    {
        // The block's first frame counts for every host size. Host blocks shorter than an engine
        // block add each host block start inside it: for block 1 and 13 host frames, start is 44
        // and the loop begins at (44 / 13 + 1) * 13 = 52, giving 44, 52, 65 and 78. With 44 host
        // frames or more, the first frame is the only one.
        const uint32_t start = inBlock * kEngineBlock;
        std::vector<uint32_t> frames{start};
        if (inHostFrames < kEngineBlock)
            for (uint32_t f = (start / inHostFrames + 1) * inHostFrames; f < start + kEngineBlock; f += inHostFrames)
                frames.push_back(f);
        return frames;
    }

    // The reference: plays the notes and the volume ramp into an engine of its own, block by
    // block, without handler or rebufferizer. The host block size matters here only through the
    // frames at which the volume is evaluated.
    std::vector<std::vector<float>> RenderDirect(uint32_t inHostFrames)
    {
        auto* engine = static_cast<IProcessor_V9*>(mPair.mProcessorFactory->CreateProcessor());
        SilentHandler callbacks;
        EXPECT_TRUE(engine->Initialize(&callbacks));
        float rate = 44100.0f;
        EXPECT_TRUE(engine->SetUpProcessing(&rate));
        EXPECT_EQ(engine->GetPreferredBlockSize(rate), kEngineBlock);
        ApplyPatch([engine](uint32_t index, float value) { engine->SetParameterValue(index, value); });

        std::vector<std::vector<float>> out(2, std::vector<float>(kTotal, 0.0f));
        HostingTest::HostBlock block(2, kEngineBlock);
        for (uint32_t k = 0; k < kTotal / kEngineBlock; ++k)
        {
            block.Begin(kEngineBlock);
            std::fenv_t saved;
            std::fegetenv(&saved);
            // The environment the handler gives its engine blocks: the defaults plus flush-to-zero
            // and denormals-are-zero (0x8040). Rendered under other settings, the reference could
            // differ in the last bits and fail the exact comparison. The caller's environment
            // comes back once the block is done.
            std::fesetenv(FE_DFL_ENV);
            _mm_setcsr(_mm_getcsr() | 0x8040u);
            engine->ResetEventQueues();
            for (uint32_t f : EvaluationFrames(k, inHostFrames))
                engine->SetParameterValue(kVolumeIndex, Ramp(f));
            engine->BeginMidiInput();
            // The packet's offset counts from the start of this engine block: frame 130 goes to
            // block 130 / 44 = 2 at offset 130 - 88 = 42.
            for (const Note& n : kNotes)
                if (n.mFrame / kEngineBlock == k)
                {
                    CorvaneMIDIPacket p{{n.mStatus, n.mPitch, n.mVelocity}, 0,
                                        static_cast<int32_t>(n.mFrame - k * kEngineBlock), 3};
                    engine->PushMidiEvent(&p);
                }
            engine->Process_V8(&block.Data());
            Processor::OutputParameter* list = nullptr;
            int32_t count = 0;
            engine->GetOutputParameters(&list, &count);
            std::fesetenv(&saved);
            for (uint32_t c = 0; c < 2; ++c)
                std::copy_n(block.Output(c), kEngineBlock, out[c].begin() + k * kEngineBlock);
        }
        // Deleted while callbacks, whose address the engine was given, is still alive.
        delete engine;
        return out;
    }

    DynamicLibrary mLibrary;
    FactoryPair mPair;
};

} // namespace

TEST_P(HandlerWithEngine, OutputEqualsDirectEngineBlocksShiftedByTheLatency)
{
    const HostCase c = GetParam();
    const uint32_t H = c.mHostFrames;
    const std::vector<std::vector<float>> expected = RenderDirect(H);
    float peak = 0.0f;
    for (float v : expected[0])
        peak = std::max(peak, std::fabs(v));
    // Two silent renders would compare equal and prove nothing.
    ASSERT_GT(peak, 1e-3f) << "the reference render is silent";

    PlugInHandler handler("Lumo", 37, mPair.mProcessorFactory, nullptr);
    ASSERT_TRUE(handler.Initialize(false));
    ASSERT_TRUE(handler.SetUpProcessing(44100.0f));
    if (c.mFixed)
    {
        ASSERT_TRUE(handler.SetFixedBlockSize(H));
    }
    ApplyPatch([&handler](uint32_t index, float value) {
        handler.SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(index), 0, value});
    });
    const Processor::Info_V6& info = handler.GetInfo();
    EXPECT_EQ(info.mVersion, 9u);
    EXPECT_EQ(info.mParameterNumber, 6857u);
    EXPECT_EQ(info.mOutputChannelNumber, 2u);
    EXPECT_EQ(info.mBlockSize, kEngineBlock);
    // A fixed host block that is a whole number of engine blocks needs no delay: 88 is 2 * 44, so
    // 0. A fixed 100 leaves a remainder of 12 and keeps the delay of 44 frames, as does a size
    // that isn't announced as fixed, even 44 itself.
    const uint32_t latency = c.mFixed && H % kEngineBlock == 0 ? 0 : info.mBlockSize;

    const uint32_t frames = kTotal + latency;
    // The last host block starts before `frames` but may end after it, by less than H. With H =
    // 4096 and 8844 frames, the third block runs to 12288, within the 12940 allocated.
    std::vector<std::vector<float>> out(2, std::vector<float>(frames + H, 0.0f));
    HostingTest::HostBlock block(2, H);
    size_t allocations = 0;
    // The host rounds toward zero and keeps denormals: the engine's blocks still run in their own
    // environment (the output equals the direct render), and each host block ends in the host's.
    constexpr unsigned kHostCsr = 0x1F80u | 0x6000u;
    const unsigned savedCsr = _mm_getcsr();
    _mm_setcsr(kHostCsr);
    for (uint32_t start = 0; start < frames; start += H)
    {
        block.Begin(H);
        // The first and last frame of the host block fix the straight line between them. Ramp runs
        // here under the host's rounding toward zero and in the reference under the default
        // rounding; the results agree because its values are exact.
        block.AddParameter(kVolumeIndex, 0, Ramp(start));
        // With one frame, H - 1 is 0 and the second point would repeat the first.
        if (H > 1)
            block.AddParameter(kVolumeIndex, static_cast<int32_t>(H - 1), Ramp(start + H - 1));
        for (const Note& n : kNotes)
            if (n.mFrame >= start && n.mFrame < start + H)
                block.AddMidi(n.mStatus, n.mPitch, n.mVelocity, static_cast<int32_t>(n.mFrame - start));
        {
            // Counts around Process alone; the count is taken before the assertions, which may
            // allocate.
            Corvane::Test::ScopedAllocationCounter counter;
            const bool processed = handler.Process(block.Data());
            const unsigned hostCsr = _mm_getcsr() & ~0x3Fu;   // the control bits, without the flags
            allocations += counter.Count();
            // Back to the test's own settings before the assertions, since a failing ASSERT
            // returns from the function at once and would leave the host's rounding on the thread.
            _mm_setcsr(savedCsr);
            ASSERT_TRUE(processed);
            ASSERT_EQ(hostCsr, kHostCsr) << "host block at frame " << start;
            _mm_setcsr(kHostCsr);
        }
        for (uint32_t ch = 0; ch < 2; ++ch)
            std::copy_n(block.Output(ch), H, out[ch].begin() + start);
    }
    _mm_setcsr(savedCsr);
    EXPECT_EQ(allocations, 0u);

    for (uint32_t ch = 0; ch < 2; ++ch)
    {
        for (uint32_t t = 0; t < latency; ++t)
            ASSERT_EQ(out[ch][t], 0.0f) << "channel " << ch << " frame " << t;
        // Compared without tolerance: after the silent latency frames, each sample must equal the
        // direct render's.
        for (uint32_t t = 0; t < kTotal; ++t)
            ASSERT_EQ(out[ch][t + latency], expected[ch][t]) << "channel " << ch << " frame " << t;
    }
}

// Sizes below the engine block (1, 13), equal to it (44) and far above it (4096, not a multiple of
// 44), then fixed sizes with and without a remainder.
INSTANTIATE_TEST_SUITE_P(HostBlocks, HandlerWithEngine,
                         ::testing::Values(HostCase{1, false}, HostCase{13, false}, HostCase{44, false},
                                           HostCase{4096, false}, HostCase{88, true}, HostCase{100, true}),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                             // The suffix keeps names distinct should a size be listed both fixed
                             // and not.
                             return std::to_string(info.param.mHostFrames) + (info.param.mFixed ? "_fixed" : "");
                         });

TEST(HandlerFixedBlock, RefusesAHostBlockOfAnotherSizeAndSizesOfAnEngineBlockOrMore)
{
    DynamicLibrary library;
    const FactoryPair pair = PlugInHandler::LoadLibrary(library, LUMO_ENGINE_LIBRARY);
    ASSERT_NE(pair.mProcessorFactory, nullptr);
    {
        HostingTest::LogCapture log;
        PlugInHandler handler("Lumo", 37, pair.mProcessorFactory, nullptr);
        ASSERT_TRUE(handler.Initialize(false));
        ASSERT_TRUE(handler.SetUpProcessing(44100.0f));
        ASSERT_TRUE(handler.SetFixedBlockSize(512u));
        HostingTest::HostBlock block(2, 512);
        // 480 frames after 512 were announced: Process must return false and log both sizes.
        block.Begin(480);
        EXPECT_FALSE(handler.Process(block.Data()));
        EXPECT_TRUE(log.Contains("Standalone error: called setUpProcessing with a buffer size of 512, but called "
                                 "process with a buffer size of 480."))
            << log.All();
        // 4096 is refused while 4095, below, is accepted. The refusal also ends the earlier
        // agreement on 512, as the block of 480 frames that was turned away before now goes
        // through.
        EXPECT_FALSE(handler.SetFixedBlockSize(4096u));
        block.Begin(480);
        EXPECT_TRUE(handler.Process(block.Data()));
        EXPECT_TRUE(handler.SetFixedBlockSize(4095u));
        EXPECT_TRUE(handler.SetFixedBlockSize(std::nullopt));
    }
    // After the inner scope, so the handler that uses the factory is destroyed first; the library,
    // declared at the top, is released last.
    delete pair.mProcessorFactory;
}

#endif

#ifdef LUMO_ENGINE_LIBRARY
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(HandlerInfo, LegacyInfoReadsOnlyTheFirstRecordAndTheEngineDataDumpStopsAtZero)
{
    DynamicLibrary library;
    const FactoryPair pair = PlugInHandler::LoadLibrary(library, LUMO_ENGINE_LIBRARY);
    ASSERT_NE(pair.mProcessorFactory, nullptr);
    {
        PlugInHandler handler("Lumo", 37, pair.mProcessorFactory, nullptr);
        // With true here and no SetUpProcessing, the version and both block sizes read 0, while
        // the parameter and channel counts match those of the full info in the test above.
        ASSERT_TRUE(handler.Initialize(true));
        const Processor::Info_V6& info = handler.GetInfo();
        EXPECT_EQ(info.mParameterNumber, 6857u);
        EXPECT_EQ(info.mOutputChannelNumber, 2u);
        EXPECT_EQ(info.mVersion, 0u);
        EXPECT_EQ(info.mBlockSize, 0u);
        EXPECT_EQ(info.mMinSampleRate, 44100.0f);
        EXPECT_EQ(info.mMaxSampleRate, 384000.0f);
        EXPECT_EQ(handler.GetRebufferizer().GetBlockSize(), 0u);
        EXPECT_EQ(handler.GetParameterIds().at("MasterVolume"), 10u);
        EXPECT_FALSE(handler.CheckAsyncLoading());

        // The dump goes to the working folder, named after the time, up to the first zero byte.
        const std::filesystem::path folder = std::filesystem::path(LUMO_BINARY_DIR) / "hosting-dump";
        // Dumps left by an earlier run would carry other names and raise the file count above 1.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        const char data[10] = {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
        handler.DumpData(data, sizeof(data));
        // The working folder belongs to the whole process, so it is put back before the checks and
        // for the tests that follow.
        std::filesystem::current_path(previous);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".dumplog");
            // Ten bytes go in, but the zero is the third, so only 'a' and 'b' are written.
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 2u);
            EXPECT_EQ(entry.path().filename().string().find(' '), std::string::npos);
        }
        EXPECT_EQ(files, 1u);
        EXPECT_TRUE(handler.Terminate());
        EXPECT_FALSE(handler.IsInitialized());
    }
    delete pair.mProcessorFactory;
}
#endif
