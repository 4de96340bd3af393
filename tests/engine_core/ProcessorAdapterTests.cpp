// The processor adapter around a small stand-in engine module, for the paths the real engine
// never takes: names too long for the host's record, a refused block, MIDI produced by the
// engine (converted and capped at 256 packets), outputs left to an engine that writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/Module.h"
#include "processorsdk/tools/DsplibProcessor.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

// Puts the processor adapter around an engine whose answers come from public fields, so a test can
// have a block refused, full output claimed or surplus MIDI produced on demand. Before a test body
// runs, the fixture creates the adapter, initializes it with a handler that records log lines and
// sets it up at 48 kHz. Tests then adjust the engine through GetEngine() and run blocks through
// Process_V8, directly or by way of Render. Outcomes are read from the output buffers, the MIDI
// list left in the block data and the recorded log.
class StandInEngine : public dsp::Module
{
public:
    // Indices 0 and 1 are plain values, 2 is the display and 3 the feedback. The adapter reports 6
    // parameters for these 4, so its own count is two higher.
    static constexpr uint32_t kParameterCount = 4;
    static constexpr uint32_t kFirstDisplayParameter = 2;
    static constexpr uint32_t kNumDisplayParameters = 1;
    static constexpr uint32_t kDisplayBytes = 16;
    static constexpr uint32_t kFirstFeedbackParameter = 3;
    static constexpr uint32_t kNumFeedbackParameters = 1;
    static constexpr uint32_t kFeedbackBytes = 8;

    StandInEngine() : dsp::Module("", 0, 2) {}

    bool SetParameterValue(uint32_t, float) override { return true; }
    float GetParameterValue(uint32_t) override { return 0.25f; }
    // Index 0 yields 300 characters to overflow the host's name field, index 1 a name that fits.
    // Other indices leave the buffer as it came.
    void GetParameterName(uint32_t index, dsp::ParamNameBuffer& buffer) override
    {
        if (index == 0)
            buffer.Append(std::string(300, 'x'));
        else if (index == 1)
            buffer.Append("Short");
    }
    void Configure(uint32_t, float) override {}
    void Initialize(bool) override {}
    bool PreProcess(const dsp::ProcessArgs&) override { return mAccept; }
    // (It writes only the left channel: the right one shows whether the adapter cleared it.)
    bool WritesEveryOutput(const dsp::ProcessArgs&) const { return mWritesEveryOutput; }
    // Process relies on the host's block length and writes 0.5 so that a block that ran differs
    // from both silence and the prefilled 1. The mask keeps the second byte within MIDI's 7-bit
    // data range: event 5 carries 5, event 128 starts again at 0.
    void Process(const dsp::ProcessArgs& args) override
    {
        for (uint32_t i = 0; i < args.mNumSamples; ++i)
            args.mOutputs[0][i] = 0.5f;
        for (int i = 0; i < mEventsToProduce; ++i)
            args.mOutputEvents->PushMidi(0x90, uint8_t(i & 0x7F), 100);
    }

    // Display and feedback share one zeroed array, whatever the index. It must hold at least the
    // larger of the two declared sizes, 16 bytes.
    const void* GetDisplayData(uint32_t) const { return mDisplay; }
    const void* GetFeedbackData(uint32_t) const { return mDisplay; }
    OutputParameterList& GetOutputParameterList() { return mOutputParameters; }
    OutputPacketManager& GetOutputPacketManager() { return mOutputData; }

    bool mAccept = true;
    bool mWritesEveryOutput = false;
    int mEventsToProduce = 0;
    uint8_t mDisplay[16] = {};
    OutputParameterList mOutputParameters;
    OutputPacketManager mOutputData;
};

struct Handler final : IProcessorHandler
{
    // The text is copied into a string, so a recorded line stays valid after the caller's buffer
    // is gone.
    void Log(const char* text, int type) override { lines.emplace_back(type, text); }
    void DumpData(const void*, size_t) override {}
    std::vector<std::pair<int, std::string>> lines;
};

using Adapter = DsplibProcessor<StandInEngine>;

struct AdapterDeleter
{
    void operator()(Adapter* a) const { delete a; }
};

class ProcessorAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use mAdapter
        // without checking it again.
        ASSERT_NE(mAdapter, nullptr);
        ASSERT_TRUE(mAdapter->Initialize(&mHandler));
        // This rate gives a block of 48 samples. Render's buffers and the 96-sample cases depend
        // on that number and must change with it.
        float rate = 48000.0f;
        ASSERT_TRUE(mAdapter->SetUpProcessing(&rate));
    }
    bool Render()
    {
        float* outputs[2] = {mLeft, mRight};
        CorvaneProcessData data{};
        data.mOutputs = outputs;
        data.mNumOutputs = 2;
        data.mNumSamples = 48;
        mAdapter->ResetEventQueues();
        const bool ok = mAdapter->Process_V8(&data);
        mMidiCount = data.mNumOutputMidiEvents;
        // Only the pointer is kept, not the packets. The fixture does not own them, so read them
        // before running another block.
        mMidi = data.mOutputMidiEvents;
        return ok;
    }

    std::unique_ptr<Adapter, AdapterDeleter> mAdapter{Adapter::Create()};
    Handler mHandler;
    float mLeft[48] = {};
    float mRight[48] = {};
    uint32_t mMidiCount = 0;
    CorvaneMIDIPacket* mMidi = nullptr;
};

TEST_F(ProcessorAdapter, NameTooLongIsRefusedAndLogged)
{
    ParameterInfo info{};
    EXPECT_FALSE(mAdapter->GetParameterInfo(0, &info));
    // Exactly one line also means that initialization and set-up in the fixture logged nothing.
    ASSERT_EQ(mHandler.lines.size(), 1u);
    EXPECT_EQ(mHandler.lines[0].first, 2);
    // The 301 is 300 characters plus the terminator, against a field of 256. The logged name is
    // cut to 255 characters, which leaves room for the terminator.
    EXPECT_EQ(mHandler.lines[0].second,
              "Param name too long: (301 chars instead of 256) : " + std::string(255, 'x'));

    ParameterInfo shortInfo{};
    EXPECT_TRUE(mAdapter->GetParameterInfo(1, &shortInfo));
    EXPECT_STREQ(shortInfo.mName, "Short");
}

TEST_F(ProcessorAdapter, RefusedBlockStaysSilent)
{
    mAdapter->GetEngine().mAccept = false;
    std::fill(std::begin(mLeft), std::end(mLeft), 1.0f);
    // A refused block still returns true: the host gets silence, not an error.
    EXPECT_TRUE(Render());
    EXPECT_TRUE(std::all_of(std::begin(mLeft), std::end(mLeft), [](float x) { return x == 0.0f; }));
    mAdapter->GetEngine().mAccept = true;
    // Accepting again must bring the sound back at once, so a refusal does not outlast its block.
    // The last sample is checked because it is written last.
    EXPECT_TRUE(Render());
    EXPECT_EQ(mLeft[47], 0.5f);
}

TEST_F(ProcessorAdapter, BlockLongerThanTheConfiguredOneStaysSilent)
{
    std::vector<float> left(96, 1.0f), right(96, 1.0f);
    float* outputs[2] = {left.data(), right.data()};
    CorvaneProcessData data{};
    data.mOutputs = outputs;
    data.mNumOutputs = 2;
    data.mNumSamples = 96; // configured for 48
    // The engine accepts here and would have written 0.5 to the left channel, so zeros show that
    // its Process was not run on the oversized block.
    EXPECT_TRUE(mAdapter->Process_V8(&data));
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float x) { return x == 0.0f; }));
}

// Outputs are cleared before a block unless the engine's block runs and says it writes all of
// them: a refused or too long block stays silent either way.
TEST_F(ProcessorAdapter, OutputsClearedUnlessTheEngineWritesThemAll)
{
    struct Row
    {
        const char* name;
        bool writesEveryOutput;
        bool accept;
        uint32_t samples;
        float left, right; // after the block, both filled with 1 before it
    };
    // The right column tells whether clearing took place, as the engine never writes that channel:
    // 0 means it was cleared, 1 that it was left to the engine. Only the second row, which runs
    // and claims full output, may keep the 1.
    const Row rows[] = {
        {"engine writes only some", false, true, 48, 0.5f, 0.0f},
        {"engine writes all", true, true, 48, 0.5f, 1.0f},
        {"refused", true, false, 48, 0.0f, 0.0f},
        {"longer than configured", true, true, 96, 0.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // One adapter serves all rows, so both flags are set each time and nothing carries over
        // from the row before.
        mAdapter->GetEngine().mWritesEveryOutput = row.writesEveryOutput;
        mAdapter->GetEngine().mAccept = row.accept;
        std::vector<float> left(row.samples, 1.0f), right(row.samples, 1.0f);
        float* outputs[2] = {left.data(), right.data()};
        CorvaneProcessData data{};
        data.mOutputs = outputs;
        data.mNumOutputs = 2;
        data.mNumSamples = row.samples;
        EXPECT_TRUE(mAdapter->Process_V8(&data));
        EXPECT_TRUE(std::all_of(left.begin(), left.end(), [&](float x) { return x == row.left; }));
        EXPECT_TRUE(std::all_of(right.begin(), right.end(), [&](float x) { return x == row.right; }));
    }
}

TEST_F(ProcessorAdapter, EngineMidiBecomesPacketsUpToTheQueueSize)
{
    mAdapter->GetEngine().mEventsToProduce = 300; // the queue keeps 256
    ASSERT_TRUE(Render());
    // Fatal on purpose: the checks below index the list, which may be null or short if this fails.
    // Of the 300 events, 44 are dropped.
    ASSERT_EQ(mMidiCount, 256u);
    EXPECT_EQ(mMidi[5].mBytes[0], 0x90);
    EXPECT_EQ(mMidi[5].mBytes[1], 5);
    EXPECT_EQ(mMidi[5].mBytes[2], 100);
    EXPECT_EQ(mMidi[5].mUnused, 0);
    EXPECT_EQ(mMidi[5].mSampleOffset, 0);
    EXPECT_EQ(mMidi[5].mByteCount, 3u);
}

TEST_F(ProcessorAdapter, ValueReadOfAnEngineIndex)
{
    float v = 0.0f;
    // The engine answers 0.25 for any index, so v changing from 0 shows that the value came
    // through the adapter.
    EXPECT_TRUE(mAdapter->GetParameterValue(1, &v));
    EXPECT_EQ(v, 0.25f);
    EXPECT_EQ(mAdapter->GetParameterCount(), 6u);
}

} // namespace
} // namespace Corvane::Test
