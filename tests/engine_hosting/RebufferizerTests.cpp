// The rebufferizer against a recording engine: block counts, latency, aligned mode, ramps,
// MIDI and output events across block boundaries, refusals.

#include "HostingTestUtils.h"
#include "vodizivudo/src/CorvaneProcessor/Rebufferizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Corvane;
using namespace Corvane::VodizivUdo;
using Corvane::Processor::CorvaneProcessData;

namespace
{

constexpr uint32_t G = 44;

// Copies its input to its output (so the output shows the delay), records what each engine
// block received, and can emit one output parameter per block.
struct RecordingEngine
{
    struct Block
    {
        std::vector<Processor::ParameterEvent> mParameters;
        std::vector<Processor::CorvaneMIDIPacket> mMidi;
        float mSongPosition = 0.0f;
        uint32_t mJumpFrame = 0;      // transport value 1: frame of a position jump, 0 without
        float mJumpPosition = 0.0f;   // transport value 2
    };
    std::vector<Block> mBlocks;
    uint32_t mValueRequests = 0;
    float mEngineValue = 0.2f;
    int32_t mOutputParameterOffset = -1;   // none when negative
    std::vector<std::pair<size_t, int32_t>> mMidiOut;   // (engine block, frame) of each note it plays out

    static bool Value(void* inContext, uint32_t, float* outValue)
    {
        auto* engine = static_cast<RecordingEngine*>(inContext);
        ++engine->mValueRequests;
        *outValue = engine->mEngineValue;
        return true;
    }

    static bool Process(void* inContext, CorvaneProcessData* ioBlock)
    {
        auto* engine = static_cast<RecordingEngine*>(inContext);
        Block b;
        b.mParameters.assign(ioBlock->mParameterEvents, ioBlock->mParameterEvents + ioBlock->mNumParameterEvents);
        b.mMidi.assign(ioBlock->mMidiEvents, ioBlock->mMidiEvents + ioBlock->mNumMidiEvents);
        b.mSongPosition = ioBlock->mSongPosition;
        b.mJumpFrame = ioBlock->mTransportValue1;
        b.mJumpPosition = ioBlock->mTransportValue2;
        for (uint32_t i = 0; i < ioBlock->mNumSamples; ++i)
            ioBlock->mOutputs[0][i] = ioBlock->mInputs[0][i];
        ioBlock->mNumOutputParameters = 0;
        if (engine->mOutputParameterOffset >= 0)
            ioBlock->mOutputParameters[ioBlock->mNumOutputParameters++] =
                Processor::OutputParameter{static_cast<uint32_t>(engine->mBlocks.size()), 0.5f,
                                           static_cast<uint32_t>(engine->mOutputParameterOffset)};
        for (const auto& [block, frame] : engine->mMidiOut)
            if (block == engine->mBlocks.size())
                ioBlock->mOutputMidiEvents[ioBlock->mNumOutputMidiEvents++] =
                    Processor::CorvaneMIDIPacket{{0x90, 64, 100}, 0, frame, 3};
        engine->mBlocks.push_back(std::move(b));
        return true;
    }
};

Processor::Info_V6 EngineInfo(uint32_t inSlotOutputs = 0)
{
    Processor::Info_V6 info;
    info.mParameterNumber = 100;
    info.mOutputChannelNumber = 1;
    info.mInputChannelNumber = 1;
    info.mBlockSize = G;
    info.mVersion = 9;
    info.mSlotMidiOutputNumber = inSlotOutputs;
    return info;
}

// A host with one input and one output channel; the input carries the running frame number.
class Host
{
public:
    explicit Host(uint32_t inMaxFrames)
        : mIn(inMaxFrames), mOut(inMaxFrames)
    {
        mInPointer = mIn.data();
        mOutPointer = mOut.data();
        auto& d = mRecord.Data();
        d.mInputs = &mInPointer;
        d.mNumInputs = 1;
        d.mOutputs = &mOutPointer;
        d.mNumOutputs = 1;
    }

    CorvaneProcessData& Begin(uint32_t inFrames)
    {
        mRecord.ClearLists();
        auto& d = mRecord.Data();
        d.mNumSamples = inFrames;
        for (uint32_t i = 0; i < inFrames; ++i)
            mIn[i] = static_cast<float>(mFrame + i + 1);
        mFrame += inFrames;
        return d;
    }

    bool Run(Rebufferizer& ioRebufferizer, RecordingEngine& ioEngine)
    {
        return ioRebufferizer.Process(mRecord.Data(), &ioEngine, &RecordingEngine::Value, &ioEngine,
                                      &RecordingEngine::Process);
    }

    void AddParameter(int32_t inId, int32_t inOffset, float inValue)
    {
        auto& d = mRecord.Data();
        d.mParameterEvents[d.mNumParameterEvents++] = Processor::ParameterEvent{inId, static_cast<uint32_t>(inOffset), inValue};
    }

    // A host block without input: only frames to render (the rebufferizer's steady loop).
    void DropInput()
    {
        auto& d = mRecord.Data();
        d.mInputs = nullptr;
        d.mNumInputs = 0;
    }

    void AddMidi(uint8_t inStatus, int32_t inOffset)
    {
        auto& d = mRecord.Data();
        d.mMidiEvents[d.mNumMidiEvents++] = Processor::CorvaneMIDIPacket{{inStatus, 60, 100}, 0, inOffset, 3};
    }

    std::vector<float> mIn;
    std::vector<float> mOut;
    uint32_t mFrame = 0;
    ProcessDataWithBuffers mRecord;

private:
    float* mInPointer;
    float* mOutPointer;
};

} // namespace

TEST(Rebufferizer, CountsEngineBlocksAndDelaysTheOutputByOneEngineBlock)
{
    struct Case
    {
        uint32_t mHostFrames;
        uint32_t mHostBlocks;
        size_t mEngineCalls;
        uint32_t mFill;
    };
    const Case cases[] = {{32, 1, 0, 32}, {32, 2, 1, 20}, {32, 11, 8, 0}, {100, 1, 2, 12}, {44, 3, 3, 0}, {1, 45, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mHostBlocks << " host blocks of " << c.mHostFrames);
        Rebufferizer r;
        ASSERT_TRUE(r.Init(EngineInfo(), 0));
        RecordingEngine engine;
        Host host(c.mHostFrames);
        std::vector<float> heard;
        for (uint32_t b = 0; b < c.mHostBlocks; ++b)
        {
            host.Begin(c.mHostFrames);
            ASSERT_TRUE(host.Run(r, engine));
            heard.insert(heard.end(), host.mOut.begin(), host.mOut.begin() + c.mHostFrames);
        }
        EXPECT_EQ(engine.mBlocks.size(), c.mEngineCalls);
        EXPECT_EQ(r.GetFill(), c.mFill);
        for (size_t t = 0; t < heard.size(); ++t)
            ASSERT_EQ(heard[t], t < G ? 0.0f : static_cast<float>(t - G + 1)) << "frame " << t;
    }
}

// Host blocks of 32 frames at 120 BPM and 48 kHz (1/24000 beat per frame): each engine block
// carries the position of its own first frame, not of the host block it started in; a host
// position that jumps is told to the engine block that spans it, with the frame where the host
// block carrying the new position begins.
TEST(Rebufferizer, EachEngineBlockCarriesItsMusicalPositionAndJumps)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    Host host(32);
    constexpr double kBeatsPerFrame = 1.0 / 24000.0;
    auto run = [&](double inPosition) {
        CorvaneProcessData& d = host.Begin(32);
        d.mSampleRate = 48000.0f;
        d.mTempo = 120.0f;
        d.mPlaying = 1;
        d.mSongPosition = float(inPosition);
        ASSERT_TRUE(host.Run(r, engine));
    };
    for (int b = 0; b < 4; ++b)   // frames 0..127: engine blocks 0 and 1 complete
        run(32 * b * kBeatsPerFrame);
    run(100.0);                    // frame 128 is at beat 100
    run(100.0 + 32 * kBeatsPerFrame);
    ASSERT_EQ(engine.mBlocks.size(), 4u);
    for (size_t k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_NEAR(engine.mBlocks[k].mSongPosition, 44 * k * kBeatsPerFrame, 1e-6);
        EXPECT_EQ(engine.mBlocks[k].mJumpFrame, 0u);
        EXPECT_FLOAT_EQ(engine.mBlocks[k].mJumpPosition, engine.mBlocks[k].mSongPosition);
    }
    // Block 2 (frames 88..131) started before the jump: at its frame 40 the position is beat 100.
    EXPECT_NEAR(engine.mBlocks[2].mSongPosition, 88 * kBeatsPerFrame, 1e-6);
    EXPECT_EQ(engine.mBlocks[2].mJumpFrame, 40u);
    EXPECT_FLOAT_EQ(engine.mBlocks[2].mJumpPosition, 100.0f);
    // Block 3 starts 4 frames into the jumped host block.
    EXPECT_NEAR(engine.mBlocks[3].mSongPosition, 100.0 + 4 * kBeatsPerFrame, 1e-5);
    EXPECT_EQ(engine.mBlocks[3].mJumpFrame, 0u);
}

TEST(Rebufferizer, AlignedFixedBlocksAreProcessedWithoutDelay)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    ASSERT_TRUE(r.SetFixedBlockSize(88, true));
    RecordingEngine engine;
    Host host(88);
    for (int b = 0; b < 3; ++b)
    {
        host.Begin(88);
        ASSERT_TRUE(host.Run(r, engine));
        for (uint32_t i = 0; i < 88; ++i)
            ASSERT_EQ(host.mOut[i], host.mIn[i]);
    }
    EXPECT_EQ(engine.mBlocks.size(), 6u);
    EXPECT_FALSE(r.SetFixedBlockSize(4096, true));
    EXPECT_FALSE(r.IsFixedBlockMode());
    EXPECT_TRUE(r.SetFixedBlockSize(4096, false));
}

TEST(Rebufferizer, RampValuesAreTakenAtEachEngineBlocksFirstFrame)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    Host host(128);
    host.Begin(128);
    host.AddParameter(7, 0, 0.0f);
    host.AddParameter(7, 100, 1.0f);
    ASSERT_TRUE(host.Run(r, engine));
    ASSERT_EQ(engine.mBlocks.size(), 2u);
    ASSERT_EQ(engine.mBlocks[0].mParameters.size(), 1u);
    EXPECT_FLOAT_EQ(engine.mBlocks[0].mParameters[0].mValue, 0.0f);
    ASSERT_EQ(engine.mBlocks[1].mParameters.size(), 1u);
    EXPECT_FLOAT_EQ(engine.mBlocks[1].mParameters[0].mValue, 0.44f);
    EXPECT_EQ(engine.mBlocks[1].mParameters[0].mUnused, 0u);

    host.Begin(128);
    ASSERT_TRUE(host.Run(r, engine));
    ASSERT_GE(engine.mBlocks.size(), 3u);
    ASSERT_EQ(engine.mBlocks[2].mParameters.size(), 1u);
    EXPECT_FLOAT_EQ(engine.mBlocks[2].mParameters[0].mValue, 0.88f);
    EXPECT_EQ(engine.mValueRequests, 0u);
}

TEST(Rebufferizer, PointsAllAtOffsetZeroAreSentInOrderAndAMissingStartAsksTheEngine)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    Host host(64);
    host.Begin(64);
    host.AddParameter(3, 0, 0.1f);
    host.AddParameter(3, 0, 0.2f);
    host.AddParameter(3, 0, 0.3f);
    host.AddParameter(9, 50, 1.0f);
    ASSERT_TRUE(host.Run(r, engine));
    ASSERT_EQ(engine.mBlocks.size(), 1u);
    const auto& sent = engine.mBlocks[0].mParameters;
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].mValue, 0.1f);
    EXPECT_EQ(sent[1].mValue, 0.2f);
    EXPECT_EQ(sent[2].mValue, 0.3f);
    EXPECT_EQ(sent[3].mId, 9);
    EXPECT_FLOAT_EQ(sent[3].mValue, engine.mEngineValue);
    EXPECT_EQ(engine.mValueRequests, 1u);
}

TEST(Rebufferizer, MidiKeepsItsFrameAcrossHostBlocksAndLateEventsLandOnTheLastFrame)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    Host host(30);
    host.Begin(30);
    host.AddMidi(0x90, 10);
    host.AddMidi(0x80, 50);   // beyond the block: its last frame
    ASSERT_TRUE(host.Run(r, engine));
    host.Begin(30);
    host.AddMidi(0x90, 20);   // frame 50: the second engine block, at 6
    ASSERT_TRUE(host.Run(r, engine));
    host.Begin(30);
    ASSERT_TRUE(host.Run(r, engine));
    ASSERT_EQ(engine.mBlocks.size(), 2u);
    ASSERT_EQ(engine.mBlocks[0].mMidi.size(), 2u);
    EXPECT_EQ(engine.mBlocks[0].mMidi[0].mSampleOffset, 10);
    EXPECT_EQ(engine.mBlocks[0].mMidi[1].mSampleOffset, 29);
    ASSERT_EQ(engine.mBlocks[1].mMidi.size(), 1u);
    EXPECT_EQ(engine.mBlocks[1].mMidi[0].mSampleOffset, 6);
}

TEST(Rebufferizer, OutputParametersReachTheHostOneEngineBlockLaterAtTheirFrame)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    engine.mOutputParameterOffset = 10;
    Host host(32);
    std::vector<std::pair<uint32_t, uint32_t>> heard;   // (host frame, engine block)
    for (int b = 0; b < 4; ++b)
    {
        const uint32_t start = host.mFrame;
        auto& d = host.Begin(32);
        ASSERT_TRUE(host.Run(r, engine));
        for (uint32_t i = 0; i < d.mNumOutputParameters; ++i)
            heard.emplace_back(start + d.mOutputParameters[i].mExtra, d.mOutputParameters[i].mIndex);
    }
    // 128 host frames: engine blocks 0 and 1 have been heard, each G frames late.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(G + 10, 0u));
    EXPECT_EQ(heard[1], std::make_pair(2 * G + 10, 1u));
}

TEST(Rebufferizer, OutputMidiWaitsAcrossHostBlocksForItsFrame)
{
    // Host blocks shorter than the wait: a note stays pending over several of them, while the
    // engine blocks around it play nothing out.
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    engine.mMidiOut = {{0, 40}, {2, 3}};
    Host host(16);
    std::vector<uint32_t> heard;   // host frames
    for (int b = 0; b < 12; ++b)
    {
        const uint32_t start = host.mFrame;
        auto& d = host.Begin(16);
        ASSERT_TRUE(host.Run(r, engine));
        for (uint32_t i = 0; i < d.mNumOutputMidiEvents; ++i)
            heard.push_back(start + static_cast<uint32_t>(d.mOutputMidiEvents[i].mSampleOffset));
    }
    EXPECT_EQ(heard, (std::vector<uint32_t>{G + 40, 3 * G + 3}));
}

TEST(Rebufferizer, RefusesMismatchedHostRecordsAndAcceptsEmptyBlocks)
{
    Rebufferizer r;
    ASSERT_TRUE(r.Init(EngineInfo(), 0));
    RecordingEngine engine;
    Host host(16);
    host.Begin(0);
    EXPECT_TRUE(host.Run(r, engine));
    EXPECT_TRUE(engine.mBlocks.empty());

    float feedback[16];
    float* feedbackPointer = feedback;
    auto& d = host.Begin(16);
    d.mFeedbackStreams = &feedbackPointer;
    d.mNumFeedbackStreams = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(host.Run(r, engine));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Data feedback (1) bigger than rebufferizer init (0)\n");
    EXPECT_EQ(r.GetFill(), 0u);
    d.mNumFeedbackStreams = 0;
    d.mNumOutputs = 2;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(host.Run(r, engine));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Data output (2) bigger than rebufferizer init (1)\n");
}

TEST(Rebufferizer, ServesAtMostFourSlotMidiOutputs)
{
    HostingTest::LogCapture log;
    Rebufferizer r;
    EXPECT_TRUE(r.Init(EngineInfo(6), 0));
    EXPECT_TRUE(log.Contains("The engine requires 6 slot midi outputs, but ProcessDataWithBuffers supports a maximum of 4"));
}

// A host block with nothing but frames (no ramp, MIDI or input) takes a shorter loop than one
// with work: the same host blocks, once with the input the general loop copies, must give the
// engine the same blocks (ramps and their history around them, positions and jumps) and the
// host the same output lists at the same frames, whatever the block lengths.
TEST(Rebufferizer, BlocksWithNothingButFramesAreCutAndTimedAsTheGeneralLoopCutsThem)
{
    struct Step
    {
        uint32_t mFrames;
        bool mRamp;
        double mJump;   // a new song position (0: the transport runs on)
    };
    const Step steps[] = {{32, false, 0}, {32, true, 0},  {32, false, 0},  {100, false, 0}, {1, false, 0},
                          {44, true, 0},  {44, false, 0}, {7, false, 50},  {200, false, 0}, {16, true, 0},
                          {16, false, 0}, {3, false, 0},  {88, false, 0},  {5, false, 0},   {60, false, 90}};
    struct Heard
    {
        std::vector<uint32_t> mCuts;   // per host block: engine blocks run, fill, history entries
        std::vector<std::pair<uint32_t, uint32_t>> mOutputs;   // (host frame, index or pitch)
    };
    auto play = [&](bool inWithInput, RecordingEngine& ioEngine) {
        Heard heard;
        Rebufferizer r;
        EXPECT_TRUE(r.Init(EngineInfo(), 0));
        ioEngine.mOutputParameterOffset = 10;
        ioEngine.mMidiOut = {{1, 40}, {4, 3}, {9, 0}};
        Host host(200);
        double position = 0.0;
        for (const Step& step : steps)
        {
            const uint32_t start = host.mFrame;
            CorvaneProcessData& d = host.Begin(step.mFrames);
            if (!inWithInput)
                host.DropInput();
            position = step.mJump != 0 ? step.mJump : position;
            d.mSampleRate = 48000.0f;
            d.mTempo = 120.0f;
            d.mPlaying = 1;
            d.mSongPosition = float(position);
            position += step.mFrames / 24000.0;
            if (step.mRamp)
            {
                host.AddParameter(7, 0, 0.25f);
                host.AddParameter(7, static_cast<int32_t>(step.mFrames) - 1, 0.75f);
            }
            EXPECT_TRUE(host.Run(r, ioEngine));
            heard.mCuts.insert(heard.mCuts.end(), {r.GetBlocksThisCall(), r.GetFill(), r.GetHistoryCount()});
            for (uint32_t i = 0; i < d.mNumOutputParameters; ++i)
                heard.mOutputs.emplace_back(start + d.mOutputParameters[i].mExtra, d.mOutputParameters[i].mIndex);
            for (uint32_t i = 0; i < d.mNumOutputMidiEvents; ++i)
                heard.mOutputs.emplace_back(start + static_cast<uint32_t>(d.mOutputMidiEvents[i].mSampleOffset),
                                            1000u + d.mOutputMidiEvents[i].mBytes[1]);
        }
        return heard;
    };
    RecordingEngine general;
    RecordingEngine steady;
    const Heard withInput = play(true, general);
    const Heard framesOnly = play(false, steady);
    EXPECT_EQ(framesOnly.mCuts, withInput.mCuts);
    EXPECT_EQ(framesOnly.mOutputs, withInput.mOutputs);
    ASSERT_EQ(steady.mBlocks.size(), general.mBlocks.size());
    ASSERT_GT(general.mBlocks.size(), 12u);
    for (size_t k = 0; k < general.mBlocks.size(); ++k)
    {
        SCOPED_TRACE(::testing::Message() << "engine block " << k);
        const RecordingEngine::Block& a = general.mBlocks[k];
        const RecordingEngine::Block& b = steady.mBlocks[k];
        EXPECT_EQ(b.mSongPosition, a.mSongPosition);
        EXPECT_EQ(b.mJumpFrame, a.mJumpFrame);
        EXPECT_EQ(b.mJumpPosition, a.mJumpPosition);
        ASSERT_EQ(b.mParameters.size(), a.mParameters.size());
        for (size_t i = 0; i < a.mParameters.size(); ++i)
        {
            EXPECT_EQ(b.mParameters[i].mId, a.mParameters[i].mId);
            EXPECT_EQ(b.mParameters[i].mUnused, a.mParameters[i].mUnused);
            EXPECT_EQ(b.mParameters[i].mValue, a.mParameters[i].mValue);
        }
    }
}
