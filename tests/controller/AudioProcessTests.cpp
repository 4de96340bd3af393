// The controller's audio side: processing set-up and buses, the audio entry with its note
// report and in-place protection, and the engine exchange between the preset loader and the
// audio thread.

#include "ControllerTestUtils.h"

#include "tests/common/AllocationCounter.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Steinberg::Vst::ProcessSetup;

namespace
{

// A host block of stereo output (and optionally stereo input) with event and parameter lists.
struct HostBlock
{
    // Both channels start at 1.0, so a test that later reads 0.0 knows that process() wrote it.
    // The host structures point into this object's own members, so a copied HostBlock would still
    // refer to the original; the tests build each one in place and keep it there.
    explicit HostBlock(Steinberg::int32 inFrames)
        : mLeft(size_t(inFrames), 1.0f), mRight(size_t(inFrames), 1.0f)
    {
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels;
        mData.numSamples = inFrames;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        mData.inputEvents = &mEvents;
        mData.inputParameterChanges = &mChanges;
    }
    // Events stay in the list after a block, so processing the same HostBlock again delivers the
    // same notes again. Tests that want a block without notes build a new one.
    void AddNote(int16_t inPitch, bool inOn, Steinberg::int32 inOffset)
    {
        Steinberg::Vst::Event event = NoteEvent(inPitch, inOn, inOffset);
        mEvents.addEvent(event);
    }

    std::vector<float> mLeft;
    std::vector<float> mRight;
    // Members are initialised in declaration order, so this must stay below the two vectors whose
    // storage it points to. Refilling them with assign() at the same size keeps that storage;
    // growing them would leave these pointers stale.
    float* mChannels[2] = {mLeft.data(), mRight.data()};
    Steinberg::Vst::AudioBusBuffers mOutput{};
    Steinberg::Vst::EventList mEvents;
    Steinberg::Vst::ParameterChanges mChanges;
    Steinberg::Vst::ProcessData mData{};
};

ProcessSetup MakeSetup(double inRate, Steinberg::int32 inMaxBlock = 512)
{
    return ProcessSetup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, inMaxBlock, inRate};
}

// A refused query gives an empty string, so a missing bus shows up as a name mismatch in the
// caller's comparison.
std::string BusName(BaseController& inController, Steinberg::Vst::MediaType inType, Steinberg::Vst::BusDirection inDir,
                    Steinberg::int32 inIndex)
{
    Steinberg::Vst::BusInfo info{};
    if (inController.getBusInfo(inType, inDir, inIndex, info) != Steinberg::kResultOk)
        return {};
    std::string name;
    // Bus names are zero-terminated UTF-16. Cutting each unit down to one char keeps ASCII names
    // intact, which is enough for the names compared here.
    for (const Steinberg::Vst::TChar* c = info.name; *c != 0; ++c)
        name += char(*c);
    return name;
}

} // namespace

TEST(ProcessingSetUp, WithoutEngineOnlyTheFixedBusesAndTheDefaultRateRange)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_GE(instance.mLog.Find("mPlugInsManager->LoadPlugInsFactories() failed: BaseController:"), 0);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput), 1);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kInput), 0);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kInput), 1);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kOutput), 0);
    EXPECT_EQ(BusName(controller, Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0), "Stereo Out");
    EXPECT_EQ(BusName(controller, Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0), "Midi In");
    EXPECT_EQ(controller.getLatencySamples(), 0u);

    // The third field is the rate the mixer must run at, which differs from the host's rate when
    // that lies outside the range: 22050 is raised to 44100 and 500000 is lowered to 384000.
    struct Case
    {
        double rate;
        bool supported;
        float engineRate;
    } cases[] = {{22050.0, false, 44100.0f}, {48000.0, true, 48000.0f}, {500000.0, false, 384000.0f},
                 {44100.0, true, 44100.0f}};
    // One controller takes all the rates in turn, so a supported rate after a refused one also
    // shows that a refusal does not stick.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        ProcessSetup setup = MakeSetup(c.rate);
        // Rates the engine cannot run are refused, so that the host knows; the set-up still
        // happens, for a host that processes anyway (it gets silence).
        EXPECT_EQ(controller.setupProcessing(setup), c.supported ? Steinberg::kResultOk : Steinberg::kResultFalse);
        EXPECT_EQ(controller.IsSampleRateSupported(), c.supported);
        ASSERT_NE(controller.GetPlugInsMixer(), nullptr);
        EXPECT_EQ(controller.GetPlugInsMixer()->GetSampleRate(), c.engineRate);
        // Fade steps are level per frame and follow the engine's rate, not the host's. At 48000
        // the fast step is 200 / 48000 = 0.0041667, a full fade in 240 frames or 5 ms; the slow
        // step of 0.5 / 48000 takes 96000 frames or 2 s.
        EXPECT_FLOAT_EQ(controller.GetEngineSwapState().fastFadeStep, 200.0f / c.engineRate);
        EXPECT_FLOAT_EQ(controller.GetEngineSwapState().slowFadeStep, 0.5f / c.engineRate);
    }

    // A 64-bit sample size is refused, the rest of the set-up still happens.
    ProcessSetup doubles = MakeSetup(48000.0);
    doubles.symbolicSampleSize = Steinberg::Vst::kSample64;
    EXPECT_EQ(controller.setupProcessing(doubles), Steinberg::kResultFalse);
    // The last rate in the loop above was 44100, so reading 48000 here proves that the refused
    // call did change the set-up.
    EXPECT_EQ(controller.GetPlugInsMixer()->GetSampleRate(), 48000.0f);
}

TEST(ProcessingSetUp, BusArrangementsMustBeStereo)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    using namespace Steinberg::Vst;
    const SpeakerArrangement stereo = SpeakerArr::kStereo;
    // An arrangement is a bit mask with one bit per speaker, so 0x3F has six speakers.
    const SpeakerArrangement fiveOne = 0x3F;
    const SpeakerArrangement mono = SpeakerArr::kMono;
    // Bits 9 and 10 form a pair that differs from kStereo, yet it is accepted: what counts is
    // having two speakers, not which two.
    const SpeakerArrangement sides = (1 << 9) | (1 << 10);   // any two speakers
    // An empty list is passed with a count of 0 and is accepted, while an arrangement of 0 in a
    // list of one is refused because it has no speakers. The case with a six-speaker second output
    // still succeeds, as its first output is stereo.
    struct Case
    {
        std::vector<SpeakerArrangement> inputs;
        std::vector<SpeakerArrangement> outputs;
        Steinberg::tresult result;
    } cases[] = {
        {{}, {stereo}, Steinberg::kResultOk},           {{}, {fiveOne}, Steinberg::kResultFalse},
        {{mono}, {stereo}, Steinberg::kResultFalse},    {{sides}, {sides}, Steinberg::kResultOk},
        {{stereo}, {stereo, fiveOne}, Steinberg::kResultOk}, {{0}, {stereo}, Steinberg::kResultFalse},
        {{}, {}, Steinberg::kResultOk},
    };
    for (Case& c : cases)
    {
        // The trace packs the shape of the case into two digits: one input with two outputs gives
        // 12.
        SCOPED_TRACE(c.inputs.size() * 10 + c.outputs.size());
        EXPECT_EQ(controller.setBusArrangements(c.inputs.data(), Steinberg::int32(c.inputs.size()), c.outputs.data(),
                                                Steinberg::int32(c.outputs.size())),
                  c.result);
    }
    // The case that offered two outputs was accepted, but it must not have added a second output
    // bus.
    EXPECT_EQ(controller.getBusCount(kAudio, kOutput), 1);
}

TEST(AudioEntry, UnsupportedRateIsSilentAndNotesAreReportedOnce)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    ProcessSetup setup = MakeSetup(22050.0, 64);
    // The result is not checked because this rate is refused; the test goes on like a host that
    // ignores the refusal.
    controller.setupProcessing(setup);
    controller.setActive(true);

    // Three note events at different offsets go into one block, to be summed up later in a single
    // report.
    HostBlock block(64);
    block.AddNote(60, true, 0);
    block.AddNote(64, true, 3);
    block.AddNote(60, false, 9);
    EXPECT_EQ(controller.process(block.mData), Steinberg::kResultOk);
    EXPECT_TRUE(controller.IsProcessStarted());
    for (size_t i = 0; i < block.mLeft.size(); ++i)
        ASSERT_EQ(block.mLeft[i], 0.0f) << i;
    // The silence flags hold one bit per channel, so 3 marks both left and right as silent.
    EXPECT_EQ(block.mOutput.silenceFlags, 3u);

    // The shipped parameters have no "MidiEvent": nothing is posted, and any float parameter
    // stands in for it.
    controller.DispatchMessages();   // what initialisation left
    // The block still holds its three notes, so a count of 0 after this call comes from the
    // unassigned reserved entry and not from a lack of notes.
    controller.process(block.mData);
    EXPECT_EQ(controller.DispatchMessages(), 0u);
    const auto midiEvent = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(midiEvent.has_value());
    // This puts the id of MasterVolume into the reserved entry that process() consults for its
    // note report, so from here on a block with notes has a parameter to report to.
    controller.GetParamIdBank(0).Set(ReservedTable::kSlot, BaseController::kMidiEventReservedIndex, 0, *midiEvent);
    controller.process(block.mData);
    // The value is cleared after process() and before the messages are dispatched. Reading 1.0
    // afterwards therefore proves that the audio call only posted the change and that
    // DispatchMessages() applied it. The count of 1 shows that three notes made one message.
    controller.ForceParamValue(SourceKind::kSilent, *midiEvent, ParamValue(0.0f));
    EXPECT_EQ(controller.DispatchMessages(), 1u);
    EXPECT_EQ(controller.GetParamValue(*midiEvent), 1.0f);

    // A parameter flush without frames still reports notes; a block without notes does not.
    HostBlock flush(0);
    flush.AddNote(70, false, 0);
    controller.ForceParamValue(SourceKind::kSilent, *midiEvent, ParamValue(0.0f));
    EXPECT_EQ(controller.process(flush.mData), Steinberg::kResultOk);
    EXPECT_EQ(controller.DispatchMessages(), 1u);
    EXPECT_EQ(controller.GetParamValue(*midiEvent), 1.0f);
    HostBlock quiet(32);
    controller.process(quiet.mData);
    EXPECT_EQ(controller.DispatchMessages(), 0u);
    controller.setActive(false);
}

TEST(AudioEntry, InPlaceInputIsCopiedAndTheHostArrayRestored)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    ProcessSetup setup = MakeSetup(48000.0, 32);
    controller.setupProcessing(setup);
    HostBlock block(32);
    // The new content has the same length as the old, so the vector keeps its storage and the
    // output pointers in the block stay valid.
    block.mLeft.assign(32, 3.0f);
    // The input channels are the very buffers the block uses for output, which is how a host asks
    // for in-place processing.
    float* hostInputs[2] = {block.mLeft.data(), block.mRight.data()};
    Steinberg::Vst::AudioBusBuffers input{};
    input.numChannels = 2;
    input.channelBuffers32 = hostInputs;
    block.mData.numInputs = 1;
    block.mData.inputs = &input;
    EXPECT_EQ(controller.process(block.mData), Steinberg::kResultOk);
    // Two levels are checked: the bus must point to the host's own array again, and the entry in
    // that array must still be the host's buffer. A host reuses both for later blocks.
    EXPECT_EQ(input.channelBuffers32, hostInputs);
    EXPECT_EQ(hostInputs[0], block.mLeft.data());

    // A block longer than the announced maximum is not copied and still restores nothing wrong.
    HostBlock longer(64);
    // The 64 frames exceed the maximum of 32 given at set-up, and the right input is null, so
    // process() has to cope with a missing channel as well as with a block too long to copy.
    float* longInputs[2] = {longer.mLeft.data(), nullptr};
    input.channelBuffers32 = longInputs;
    longer.mData.numInputs = 1;
    longer.mData.inputs = &input;
    EXPECT_EQ(controller.process(longer.mData), Steinberg::kResultOk);
    EXPECT_EQ(input.channelBuffers32, longInputs);
}

#ifdef LUMO_ENGINE_LIBRARY

TEST(ProcessingSetUp, TheEngineGivesRatesBusesAndLatency)
{
    ControllerInstance instance(true);
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    PlugInsManager* manager = controller.GetPlugInsManager();
    ASSERT_NE(manager, nullptr);
    // The manager keeps ownership; this raw pointer is used only while the controller lives and no
    // exchange takes place.
    const PlugInHandler* handler = manager->GetMainInstance(0).mHandler.get();
    ASSERT_NE(handler, nullptr);
    const auto& info = handler->GetInfo();
    EXPECT_EQ(controller.GetMinSampleRate(), info.mMinSampleRate);
    EXPECT_EQ(controller.GetMaxSampleRate(), info.mMaxSampleRate);
    // The main input and the side chain each add one bus only when the engine reports channels for
    // them, so the count runs from 0 to 2. An engine with two input channels and no side chain
    // gives 1.
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kInput),
              (info.mInputChannelNumber > 0 ? 1 : 0) + (info.mSideChainChannelNumber > 0 ? 1 : 0));
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kOutput),
              info.mSlotMidiOutputNumber > 0 ? 1 : 0);
    const uint32_t latency = controller.getLatencySamples();
    // The version must be tested before the cast: only engines from version 4 on offer the latency
    // call. For older ones the controller reports the engine's block size.
    if (info.mVersion >= 4)
        EXPECT_EQ(latency, static_cast<Corvane::Processor::IProcessor_V4*>(handler->GetProcessor())->GetLatencySamples());
    else
        EXPECT_EQ(latency, info.mBlockSize);
}

TEST(AudioEntry, ProcessAllocatesNothing)
{
    ControllerInstance instance(true);
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    ProcessSetup setup = MakeSetup(48000.0, 256);
    controller.setupProcessing(setup);
    controller.setActive(true);
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    HostBlock block(256);
    block.AddNote(69, true, 5);
    Steinberg::int32 index = 0;
    // The call returns the queue for this parameter, and the point is added at offset 0 with value
    // 0.5. The variable index only receives positions that the test has no use for.
    block.mChanges.addParameterData(*volume, index)->addPoint(0, 0.5, index);
    controller.process(block.mData);   // the first block warms up what may be lazily set up
    // Trace lines of the engine host are formatted on the audio thread; only errors remain.
    for (const char* category : {"midi", "process", "parameters", "internal"})
        CLog::GetInstance()->SetCategoryLevel(category, std::char_traits<char>::length(category), 4);
    // Each pass sends the same note and parameter point again, so the general path with events is
    // what gets measured.
    for (int i = 0; i < 4; ++i)
    {
        block.mOutput.silenceFlags = 0;
        // The counter is created just before the call, which keeps the building of the block and
        // the reset of its flags out of the count.
        Corvane::Test::ScopedAllocationCounter counter;
        controller.process(block.mData);
        EXPECT_EQ(counter.Count(), 0u);
    }
    // Blocks with nothing but frames take the steady path.
    HostBlock quiet(256);
    for (int i = 0; i < 4; ++i)
    {
        Corvane::Test::ScopedAllocationCounter counter;
        controller.process(quiet.mData);
        EXPECT_EQ(counter.Count(), 0u);
    }
    controller.setActive(false);
}

// The exchange of slot 0's engine while audio runs, with an audio thread played by the test.
class EngineExchange : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can use mManager and
    // slot 0's handler without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        mManager = mController.GetPlugInsManager();
        ASSERT_NE(mManager, nullptr);
        ASSERT_NE(mManager->GetMainInstance(0).mHandler, nullptr);
        ProcessSetup setup = MakeSetup(48000.0, 128);
        mController.setupProcessing(setup);
        mController.setActive(true);
    }
    void TearDown() override { mController.setActive(false); }
    // Plays one turn of the audio thread: 128 frames without events, rendered into a throwaway
    // block. The tests look at the controller's state, not at the samples.
    void Block()
    {
        HostBlock block(128);
        mController.process(block.mData);
    }

    ControllerInstance mInstance{true};
    // This reference is bound from mInstance, so it must stay declared after it.
    BaseController& mController = *mInstance.mController;
    PlugInsManager* mManager = nullptr;
};

TEST_F(EngineExchange, NoSlotWithAnEngineRequestsNothing)
{
    const int32_t ids[3] = {37, 0, 0};
    mController.GetSlotData(0, 0).mHasEngine = false;
    // One block marks processing as running. Without it the call below could take the direct path
    // used when no audio runs, and the test would not cover the request.
    Block();
    mController.SwapEnginesForPreset(ids, 0);
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        EXPECT_EQ(mController.GetSlotData(0, slot).mEngineSwapState.load(), EngineSwap::kIdle);
    EXPECT_FALSE(mController.IsSwapCompletionTimerRunning());
}

TEST_F(EngineExchange, WithoutProcessingTheEntriesRotateAtOnce)
{
    // The raw pointer serves as the engine's identity, to find out which entry holds it after the
    // rotation.
    PlugInHandler* engine = mManager->GetMainInstance(0).mHandler.get();
    SlotData& slot0 = mController.GetSlotData(0, 0);
    ASSERT_TRUE(slot0.mHasEngine);
    slot0.mCurrentInstrumentId = 37;
    // With processing stopped, no audio thread would pick up a request, so SwapEnginesForPreset()
    // rotates the entries itself. That is why the state ends at kIdle with no timer, instead of
    // passing through kRequested.
    mController.SetProcessStopped();
    const int32_t ids[3] = {12, 0, 0};
    mController.SwapEnginesForPreset(ids, 0);
    EXPECT_EQ(mManager->GetMainInstance(0).mHandler, nullptr);   // the standby entry was empty
    EXPECT_EQ(mManager->GetSecondInstance(0).mHandler.get(), engine);
    // The ids move along with the entries: the old current id 37 becomes the previous one, and the
    // first requested id, 12, becomes current.
    EXPECT_EQ(slot0.mPreviousInstrumentId, 37);
    EXPECT_EQ(slot0.mCurrentInstrumentId, 12);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kIdle);
    EXPECT_FALSE(mController.IsSwapCompletionTimerRunning());
}

TEST_F(EngineExchange, TheAudioThreadSwapsFadesAndTheTimerCompletes)
{
    PlugInHandler* engine = mManager->GetMainInstance(0).mHandler.get();
    SlotData& slot0 = mController.GetSlotData(0, 0);
    slot0.mCurrentInstrumentId = 37;
    // The kind set here comes back as mode 1 in the swap state once the exchange has been made.
    mManager->SetTransitionKind(1);
    Block();

    // Nobody processes meanwhile: the request times out after half a second and stays.
    MovedClock clock;
    const int32_t ids[3] = {37, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    mController.SwapEnginesForPreset(ids, 0);
    // The limit is 1 ms below the half second, to leave room for rounding in the wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(499));
    EXPECT_GE(mInstance.mLog.Find("Timeout before end of engine swap"), 0);
    // The caller only stops waiting. It does not withdraw the request, so the audio thread can
    // still take it later, and the timer keeps running to finish the job.
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kRequested);
    EXPECT_TRUE(mController.IsSwapCompletionTimerRunning());

    // The next block exchanges the active and standby entries.
    Block();
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kInProgress);
    EXPECT_EQ(mController.GetEngineSwapState().swapPhase[0], 1);
    EXPECT_EQ(mController.GetEngineSwapState().swappedThisBlock[0], 1);
    EXPECT_EQ(mManager->GetSecondInstance(0).mHandler.get(), engine);
    EXPECT_EQ(slot0.mPreviousInstrumentId, 37);
    EXPECT_EQ(mController.GetEngineSwapState().mode, 1);

    // A fade of 5 ms at 48 kHz (240 frames) ends within the second block of 128.
    slot0.mFadeState = SlotFade::kFading;
    Block();
    EXPECT_EQ(mController.GetEngineSwapState().fadePhase[0], 1);
    EXPECT_NEAR(mController.GetEngineSwapState().fadeLevel[0], 1.0f - 128.0f * 200.0f / 48000.0f, 1e-5f);
    // The swap counts as done only when the fade has reached its end, since the old engine is
    // still heard until then.
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kInProgress);
    Block();
    EXPECT_EQ(mController.GetEngineSwapState().fadeLevel[0], 0.0f);
    EXPECT_EQ(slot0.mFadeState.load(), SlotFade::kFinished);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kDone);
    EXPECT_EQ(mController.GetEngineSwapState().swapPhase[0], 0);
    EXPECT_EQ(mController.GetEngineSwapState().fadeFinished, 1);

    // The timer's completion pass (10 ms after its start) retires the old engine and stops.
    clock.Advance(std::chrono::milliseconds(10));
    // The pass runs on the calling thread and moves the slot from kDone to kIdle. It also empties
    // the standby entry, so the pointer engine must not be dereferenced after this.
    mController.RunMessageTimers();
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kIdle);
    EXPECT_FALSE(mController.IsSwapCompletionTimerRunning());
    EXPECT_EQ(mManager->GetSecondInstance(0).mHandler, nullptr);
}

TEST_F(EngineExchange, RequestDuringAPlayingCrossfadeOnlyEndsItAndWaits)
{
    PlugInHandler* engine = mManager->GetMainInstance(0).mHandler.get();
    SlotData& slot0 = mController.GetSlotData(0, 0);
    mManager->SetTransitionKind(1);
    Block();
    // Slot 0 plays both instances (swap phase 2) when the request comes.
    auto& swap = const_cast<EngineSwapState&>(mController.GetEngineSwapState());
    swap.swapPhase[0] = 2;
    // The request is written straight into the slot, because SwapEnginesForPreset() would block
    // this thread for half a second with nobody processing.
    slot0.mEngineSwapState = EngineSwap::kRequested;
    Block();
    // The active entry keeps its engine while both instances still play; the block only starts the
    // fast fade that ends the crossfade.
    EXPECT_EQ(mManager->GetMainInstance(0).mHandler.get(), engine);
    EXPECT_EQ(swap.swappedThisBlock[0], 0);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kRequested);
    EXPECT_EQ(slot0.mFadeState.load(), SlotFade::kFading);
    EXPECT_EQ(swap.fadePhase[0], 1);
    // The fast fade (5 ms) started at 1.0 and lost 128 frames.
    EXPECT_NEAR(swap.fadeLevel[0], 1.0f - 128.0f * 200.0f / 48000.0f, 1e-5f);

    // A fade already in its first phase is left as it runs.
    const float level = swap.fadeLevel[0];
    swap.swapPhase[0] = 2;
    mController.GetSlotData(0, 0).mFadeState = SlotFade::kFading;
    Block();
    EXPECT_EQ(mManager->GetMainInstance(0).mHandler.get(), engine);
    EXPECT_LT(swap.fadeLevel[0], level);

    // The ended crossfade clears the phases; the request is still pending, and is taken by the
    // next block.
    while (swap.fadeLevel[0] > 0.0f)
        Block();
    EXPECT_EQ(swap.swapPhase[0], 0);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kRequested);
    // The fade state is cleared by hand before the next block, which then finds no crossfade in
    // the way and makes the exchange.
    slot0.mFadeState = SlotFade::kIdle;
    Block();
    EXPECT_EQ(swap.swappedThisBlock[0], 1);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kInProgress);
    EXPECT_EQ(mManager->GetSecondInstance(0).mHandler.get(), engine);
}

TEST_F(EngineExchange, DeactivationEndsEverySwap)
{
    SlotData& slot0 = mController.GetSlotData(0, 0);
    slot0.mFadeState = SlotFade::kFading;
    slot0.mEngineSwapState = EngineSwap::kInProgress;
    // No block follows after deactivation to finish the fade, so the call itself must close both
    // states. The swap ends at kDone and not at kIdle. TearDown() deactivates once more, so a
    // repeated call has to work too.
    mController.setActive(false);
    EXPECT_EQ(slot0.mFadeState.load(), SlotFade::kIdle);
    EXPECT_EQ(slot0.mEngineSwapState.load(), EngineSwap::kDone);
    EXPECT_EQ(mController.GetEngineSwapState().swapPhase[0], 0);
}

// An engine host that fails inside a block: the process data manager's MIDI hook throws.
class FailingDataManager : public ProcessDataManager
{
public:
    enum class Failure
    {
        kNone,
        kStandard,
        kOther
    };
    // The failure is held by reference, so a test can change it between blocks after the manager
    // has been created. The referenced value must stay alive for as long as blocks are processed.
    explicit FailingDataManager(const Failure& inFailure) : mFailure(inFailure) {}

protected:
    void BeforeHostMidi(uint32_t, PlugInHandler&, ProcessDataWithBuffers&, int32_t&) override
    {
        if (mFailure == Failure::kStandard)
            throw std::runtime_error("engine host failure");
        // An int does not derive from std::exception, so only a catch-all handler can stop it, and
        // there is no text to add to the report.
        if (mFailure == Failure::kOther)
            throw 42;
    }

private:
    const Failure& mFailure;
};

class FailingHostController : public BaseController
{
public:
    // The manager gets a reference to this controller's own mFailure, which makes that field the
    // switch for the hook.
    std::unique_ptr<ProcessDataManager> CreateProcessDataManager() override
    {
        return std::make_unique<FailingDataManager>(mFailure);
    }
    FailingDataManager::Failure mFailure = FailingDataManager::Failure::kNone;
};

TEST(AudioEntry, EngineHostFailureIsContainedClippedAndTheNextBlockRenders)
{
    // The plain pointer is kept beside the instance because mFailure is not reachable through
    // BaseController.
    auto* failing = new FailingHostController();
    ControllerInstance instance(true, failing);
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    ProcessSetup setup = MakeSetup(48000.0, 256);
    controller.setupProcessing(setup);
    controller.setActive(true);

    struct Case
    {
        FailingDataManager::Failure failure;
        const char* report;
    } cases[] = {{FailingDataManager::Failure::kStandard, "Error in BaseController process : engine host failure"},
                 {FailingDataManager::Failure::kOther, "Unknown error in BaseController process"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.report);
        failing->mFailure = c.failure;
        HostBlock block(256);
        block.mLeft.assign(256, 6.0f);   // what the host left in its buffer
        block.mRight.assign(256, -3.0f);
        // The exception must not leave process(), as a host is not prepared for one; the host gets
        // an error result instead.
        EXPECT_EQ(controller.process(block.mData), Steinberg::kResultFalse);
        EXPECT_GE(instance.mLog.Find(c.report), 0);
        EXPECT_GE(instance.mLog.Find("at file : BaseController:"), 0);
        // Nothing was rendered: the host's samples only went through the clipper.
        EXPECT_FLOAT_EQ(block.mLeft[10], 3.9810717f);
        EXPECT_NEAR(block.mRight[10], -2.9595f, 1e-3f);
        // The slot is not left locked by the failed block.
        EXPECT_EQ(controller.GetPlugInsManager()->MainLockWord(0).load(), 0u);
    }

    // The next blocks render the note normally.
    failing->mFailure = FailingDataManager::Failure::kNone;
    HostBlock first(256);
    first.AddNote(69, true, 0);
    EXPECT_EQ(controller.process(first.mData), Steinberg::kResultOk);
    float peak = 0.0f;
    // The note-on was sent in the first block only; these eight new blocks carry no events and
    // give it 8 * 256 = 2048 more frames, about 43 ms, to sound.
    for (int i = 0; i < 8; ++i)
    {
        HostBlock block(256);
        EXPECT_EQ(controller.process(block.mData), Steinberg::kResultOk);
        for (float sample : block.mLeft)
            peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_GT(peak, 0.001f);
    controller.setActive(false);
}

// A block with nothing but frames takes the mixer's steady path only while nothing else waits for
// it: each item below makes that path decline, leaving the item where it is, and the block the
// controller processes takes the item as the general path does.
TEST(AudioEntry, AQuietBlockTakesTheSteadyPathOnlyWhileNothingWaits)
{
    ControllerInstance instance(true);
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    // The maximum block is large enough for the longest case of 2000 frames.
    ProcessSetup setup = MakeSetup(48000.0, 2048);
    controller.setupProcessing(setup);
    controller.setActive(true);
    PlugInsMixer& mixer = *controller.GetPlugInsMixer();
    using Queues = ProcessDataManager::SlotQueues;
    // Items are pushed straight into slot 0's queues from the test's thread, which works because
    // nothing else processes at the same time.
    Queues& queues = controller.GetProcessDataManager()->Queues(0);
    struct Case
    {
        const char* mName;
        Steinberg::int32 mFrames;
        std::function<void(Queues&)> mPush;   // null: nothing queued, and every block declines
        std::function<bool(const Queues&)> mWaiting;
    };
    const Corvane::Processor::CorvaneMIDIPacket note{{0x90, 60, 100}, 0, 0, 3};
    // Each case pairs a push with a test on the same queue, so the loop can follow a single item
    // from waiting to taken. The last case has neither, because there the length of the block
    // alone makes the steady path decline.
    const Case cases[] = {
        {"a value from the user interface", 64, [](Queues& q) { q.mParamInputQueue.Push({1, 5, 0.5f}); },
         [](const Queues& q) { return !q.mParamInputQueue.Empty(); }},
        {"a value forwarded from another slot", 64, [](Queues& q) { q.mForwardParamQueue.Push({5, 0.5f, 0}); },
         [](const Queues& q) { return !q.mForwardParamQueue.Empty(); }},
        {"a data block from the user interface", 64,
         [](Queues& q) { q.mMessageInputQueue.Push({100000, 0, 4, new uint8_t[4]{}}); },
         [](const Queues& q) { return !q.mMessageInputQueue.Empty(); }},
        {"a note from the user interface", 64, [&note](Queues& q) { q.mUINoteQueue.Push(note); },
         [](const Queues& q) { return !q.mUINoteQueue.Empty(); }},
        {"a parked note", 64, [&note](Queues& q) { q.mParkedMidiQueue.Push(note); },
         [](const Queues& q) { return !q.mParkedMidiQueue.Empty(); }},
        {"an output read-back due every block", 2000, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        HostBlock block(c.mFrames);
        // The mixer is called directly with a copy of the swap state, so these trial calls leave
        // the controller's own state as it was.
        EngineSwapState swap = controller.GetEngineSwapState();
        bool rendered = false;
        // Two blocks through the controller first clear out what start-up or the previous case
        // left behind.
        controller.process(block.mData);
        controller.process(block.mData);
        if (c.mPush)
        {
            // This is the control: the same block is accepted just before the push, so the refusal
            // that follows can only come from the pushed item.
            EXPECT_TRUE(mixer.ProcessSteady(block.mData, swap, rendered));
            EXPECT_TRUE(rendered);
            c.mPush(queues);
        }
        // Declining must have no side effect on the queue. If the steady path took the item and
        // then gave up, the general path would never see it.
        EXPECT_FALSE(mixer.ProcessSteady(block.mData, swap, rendered));
        if (c.mWaiting)
            EXPECT_TRUE(c.mWaiting(queues));
        // The controller falls back to the general path for this block, and the queue must be
        // empty afterwards.
        EXPECT_EQ(controller.process(block.mData), Steinberg::kResultOk);
        if (c.mWaiting)
            EXPECT_FALSE(c.mWaiting(queues));
    }
    controller.setActive(false);
}

#endif
