// The audio thread, the message thread and a loader thread running together on one engine
// slot: the audio side takes no lock and allocates nothing, and the sanitizer sees no race.

#include "HostingTestUtils.h"
#include "tests/common/LockCounter.h"
#include "ServiceDoubles.h"
#include "TestController.h"
#include "tests/common/AllocationCounter.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace Corvane;
using namespace Corvane::VodizivUdo;

#ifdef LUMO_ENGINE_LIBRARY

// Checks the counter itself: one lock and unlock of a free mutex must count as exactly one.
// Without this, the zero counts expected in the tests below could also come from a counter that
// sees nothing.
TEST(EngineHostingThreads, LockCounterSeesAMutexTakenOnItsThread)
{
    if (!Corvane::Test::ScopedLockCounter::Available())
        GTEST_SKIP() << "sanitizer build: locks are not counted";
    std::mutex m;
    Corvane::Test::ScopedLockCounter counter;
    m.lock();
    m.unlock();
    EXPECT_EQ(counter.Count(), 1u);
}

namespace
{
// The MIDI output's audio side as a sender thread would see it: counters only, so that the
// audio thread allocates nothing here either.
class CountingMidiOutput : public IAudioMidiOutput
{
public:
    bool IsActive() const override { return true; }
    int32_t GetMode() const override { return kModePlayNotes; }
    // fetch_add returns the count before the addition, which is 0 or more, so the push reports
    // success while counting it.
    bool PushParameter(const MidiOutputParamEntry&) override { return mParams.fetch_add(1) >= 0; }
    bool PushNote(uint8_t, uint8_t, bool, uint32_t, uint8_t) override { return mNotes.fetch_add(1) >= 0; }
    void SendAllNotesOff() override {}
    // The parameter count does not go down, so this stays true from the first pushed parameter on,
    // as if the sender had not yet caught up. Notes do not affect it.
    bool HasQueuedData() const override { return mParams.load() > 0; }
    void WakeSender() override { mWakes.fetch_add(1); }

    std::atomic<int> mParams{0};
    std::atomic<int> mNotes{0};
    std::atomic<int> mWakes{0};
};

// Instrument 37's table, so that the slot's value caches and control parameters exist.
void DeclareInstrument()
{
    ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->CreateDescriptors(37);
    for (uint32_t i = 0; i < HostingTest::TestController::kFloatParams; ++i)
    {
        ParamDescriptor d;
        // Index 20 has to stay in step with id 20 in the host automation of the test below: that
        // is how the automation reaches the all-notes-off trigger.
        d.mName = i == 20 ? "VST3_CtrlAllNotesOff" : "Param" + std::to_string(i);
        table.AddDescriptor(ParameterDescriptors::List::kVst, d, i);
    }
}
} // namespace

// The audio thread sets the length of the run: it processes a fixed number of blocks and then
// raises audioDone, which ends the loops of the other two. Once the three are joined, the main
// thread plays both the audio and the message side to check that the queues still work and drain.
TEST(EngineHostingThreads, AudioMessageAndLoaderThreadsShareTheSlotWithoutLocksOrAllocationsOnTheAudioThread)
{
    DeclareInstrument();
    DynamicLibrary library;
    const FactoryPair pair = PlugInHandler::LoadLibrary(library, LUMO_ENGINE_LIBRARY);
    ASSERT_NE(pair.mProcessorFactory, nullptr);

    HostingTest::TestController controller;
    CountingMidiOutput midiOutput;
    HostingTest::TestAssignments assignments;
    // Host id 45 in the automation below is the helper for controller 5, because helper ids start
    // at 40. Mode 3 is the one that TestAssignments lets through whatever the current value is, so
    // no block is held back by the takeover.
    assignments.mTable[{5, 0}] = AudioMidiAssignment{5, true, 0.0f, 1.0f, 3, false};
    controller.mOutput = &midiOutput;
    controller.mAssignments = &assignments;
    controller.mFirstHelper = 40;
    controller.mNoteDisplayFirst[0] = 0;
    controller.mMidiChannelId = 30;
    controller.mValues[30] = 0.0f;
    ProcessDataManager manager;
    // The same double serves as controller and as engine slots; it implements both interfaces.
    manager.SetUp(&controller, &controller);
    manager.InitSlot(0);
    manager.ResizeFeedbackStreams(0, 1);
    manager.SetFeedbackSampleRate(0, 0, 44100.0f);
    manager.Queues(0).mFeedback[0].AddReader();

    PlugInHandler handler("Lumo", 37, pair.mProcessorFactory, nullptr);
    ASSERT_TRUE(handler.Initialize(false));
    ASSERT_TRUE(handler.SetUpProcessing(44100.0f));

    constexpr uint32_t kMaxFrames = 512;
    constexpr int kWarmUpBlocks = 20;
    constexpr int kBlocks = 1500;
    // Every buffer has its largest size before the threads start, so that no block has a reason to
    // grow one.
    std::vector<std::vector<float>> outputs(2, std::vector<float>(kMaxFrames));
    std::vector<float*> outputPointers{outputs[0].data(), outputs[1].data()};
    std::vector<float> feedback(kMaxFrames, 0.5f);
    float* feedbackPointer = feedback.data();
    ProcessDataWithBuffers record;
    // Host automation of every block: a plain parameter, the all-notes-off trigger and a MIDI-CC
    // helper assigned to parameter 5.
    Steinberg::Vst::ParameterChanges hostChanges;
    for (const uint32_t id : {3u, 20u, 45u})
    {
        int32_t index = 0;
        // Each parameter gets a single point at sample 0 with the value 0.5. The object is filled
        // once here and passed again for every block, so building it does not show up in the audio
        // thread's counts.
        hostChanges.addParameterData(id, index)->addPoint(0, 0.5, index);
    }
    int blockNumber = 0;

    std::atomic<bool> audioDone{false};
    std::atomic<int> failedBlocks{0};
    size_t audioAllocations = 0;
    size_t audioLocks = 0;

    auto processBlock = [&](uint32_t frames) {
        auto& d = record.Data();
        // The record is reused from block to block, so its lists must be emptied before
        // SetUpParams fills them again.
        record.ClearLists();
        d.mOutputs = outputPointers.data();
        d.mNumOutputs = 2;
        d.mNumSamples = frames;
        d.mFeedbackStreams = nullptr;
        d.mNumFeedbackStreams = 0;
        manager.SetUpParams(&hostChanges, record, 0, handler);
        // Written after SetUpParams, and with the count set to 1, so the engine gets exactly this
        // event. Note 60 goes on in block 0, off in block 1, on in block 2 and so on.
        d.mMidiEvents[0] = Processor::CorvaneMIDIPacket{{static_cast<uint8_t>(blockNumber++ % 2 == 0 ? 0x90 : 0x80), 60, 100}, 0, 0, 3};
        d.mNumMidiEvents = 1;
        if (!handler.Process(d))
            ++failedBlocks;
        // The stream is attached only after the engine has run, so the teardown receives the
        // test's constant 0.5 instead of anything the engine wrote.
        d.mFeedbackStreams = &feedbackPointer;
        d.mNumFeedbackStreams = 1;
        manager.TearDownCorvaneProcessData(0, record, handler, true);
    };

    std::thread audio([&] {
        // These blocks run before the counters exist, so that one-time allocations and locks of
        // the first blocks are not held against the steady state.
        for (int b = 0; b < kWarmUpBlocks; ++b)
            processBlock(kMaxFrames);
        // Both counters are created on the audio thread because they count for the thread they
        // live on; the message and loader threads may allocate and lock as they like.
        Corvane::Test::ScopedAllocationCounter allocations;
        Corvane::Test::ScopedLockCounter locks;
        // Block sizes run 1, 38, 75 and so on, and wrap after 482 to 7 (14 * 37 = 518, less 512,
        // plus 1). As 37 and 512 share no factor, 512 blocks in a row go through every size from 1
        // to 512.
        for (int b = 0; b < kBlocks; ++b)
            processBlock(1 + static_cast<uint32_t>(b * 37) % kMaxFrames);
        // The totals are plain variables. The main thread reads them only after the join, which
        // makes the writes visible to it.
        audioAllocations = allocations.Count();
        audioLocks = locks.Count();
        audioDone = true;
    });

    std::thread message([&] {
        std::vector<float> read(4096);
        std::vector<uint8_t> blob(32, 9);
        for (int i = 0; !audioDone; ++i)
        {
            // Runs from 0.00 to 0.99 in steps of a hundredth, which is why 0.625 can serve as an
            // unmistakable value after the joins.
            const float value = static_cast<float>(i % 100) / 100.0f;
            manager.PushParamDataToProcessorFromUIThread(10, &value, sizeof(value));
            manager.PushParamDataToProcessorFromUIThread(1, &value, sizeof(value));
            // The results of these pushes are ignored on purpose: a full queue refuses values, and
            // that is an expected state while this loop outruns the audio thread.
            if (i % 8 == 0)
                manager.PushParamDataToProcessorFromUIThread(HostingTest::TestController::kDataParamId, blob.data(),
                                                             blob.size());
            if (i % 4 == 0)
            {
                manager.TimerCallback();
                manager.ReadFeedback(0, 0, read.data(), read.size());
            }
            // The rate changes on every 16th pass, 48000 at pass 0, 44100 at 16, 48000 at 32,
            // while the audio thread may be writing to the same stream.
            if (i % 16 == 0)
                manager.SetFeedbackSampleRate(0, 0, (i / 16) % 2 == 0 ? 48000.0f : 44100.0f);
            // Initialises the slot again in the middle of processing, so that any state it shares
            // with the audio side is touched from both threads.
            if (i % 32 == 0)
                manager.InitSlot(0);
            std::this_thread::yield();
        }
    });

    std::thread loader([&] {
        for (int i = 0; i < 4 && !audioDone; ++i)
        {
            // Each pass creates an instance from the same factory as the running handler and
            // destroys it at the end of the pass, so creation and destruction both overlap with
            // processing.
            PlugInHandler other("Lumo", 37, pair.mProcessorFactory, nullptr);
            EXPECT_TRUE(other.Initialize(false));
            EXPECT_TRUE(other.SetUpProcessing(48000.0f));
        }
    });

    audio.join();
    message.join();
    loader.join();

    EXPECT_EQ(failedBlocks.load(), 0);
    EXPECT_GT(midiOutput.mNotes.load(), 0);
    EXPECT_GT(midiOutput.mWakes.load(), 0);
    EXPECT_EQ(audioAllocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(audioLocks, 0u);
    }

    // The message thread queues far faster than a user interface: while the audio thread ran few
    // blocks it may have filled the parameter queue, which then refuses values. The audio side
    // takes what is left (one block takes all but a value or two of a full queue). After that, a
    // queued value is taken at the next host block and reaches the engine within two of its own
    // blocks (host blocks are cut into engine blocks, one engine block late); the data blocks come
    // back and are freed on the message thread.
    auto& values = manager.Queues(0).mParamInputQueue;
    for (int b = 0; b < 3 && !(values.Empty() && manager.Queues(0).mMessageInputQueue.Empty()); ++b)
    {
        processBlock(64);
        manager.TimerCallback();
    }
    ASSERT_TRUE(values.Empty());
    const float last = 0.625f;   // never a value of the message thread
    ASSERT_TRUE(manager.PushParamDataToProcessorFromUIThread(10, &last, sizeof(last)));
    float engineValue = -1.0f;
    // With an engine block size of 256, for example, the limit is 576 frames, or nine host blocks
    // of 64. The loop ends early once the value arrives.
    for (uint32_t frames = 0; frames < 2 * handler.GetInfo().mBlockSize + 64 && engineValue != last; frames += 64)
    {
        processBlock(64);
        EXPECT_TRUE(values.Empty());
        ASSERT_TRUE(handler.GetParameterValue(10, &engineValue));
    }
    // An exact comparison is possible because 0.625 is 5/8, which a float holds without rounding.
    EXPECT_EQ(engineValue, last);
    // One more pass on the message side frees what the last blocks handed back; only then can the
    // free queue be expected to be empty.
    manager.TimerCallback();
    EXPECT_TRUE(manager.Queues(0).mFreeQueue.Empty());
    EXPECT_TRUE(manager.Queues(0).mMessageInputQueue.Empty());
    delete pair.mProcessorFactory;
}

#endif

#ifdef LUMO_ENGINE_LIBRARY
#include "basictools/Resources.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include "tests/engine_core/EngineHost.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <filesystem>

namespace
{
// One descriptor for the whole program: the engine, main (one slot).
void DeclareEngine()
{
    // A static local is initialised once per program, so both tests below can call this and the
    // engine is still added a single time; later calls only check the stored result.
    static const bool declared = [] {
        const std::filesystem::path engine(LUMO_ENGINE_LIBRARY);
        // The library path is split in two: its folder becomes a resource path and the descriptor
        // gets "./" plus the file name, so the folder has to be registered first.
        Resources::GetInstance()->AddNewResourcesPath(engine.parent_path().string());
        return ProcessorDescriptors::GetInstance()->Add("./" + engine.filename().string(), "Lumo", true);
    }();
    ASSERT_TRUE(declared);
}
} // namespace

// The audio thread only tries the slot's guard and skips its turn when the message thread holds
// it, while the message thread sets a parameter and changes the sample rate on the same engine.
// The counters show that the audio side neither waits on a mutex nor allocates.
TEST(EngineHostingThreads, SlotGuardKeepsMessageThreadEngineCallsApartFromTheAudioThread)
{
    DeclareEngine();
    PlugInsManager manager;
    ASSERT_TRUE(manager.Init(nullptr, nullptr));
    ASSERT_TRUE(manager.LoadPlugInsFactories());

    std::vector<std::vector<float>> outputs(2, std::vector<float>(256));
    std::vector<float*> pointers{outputs[0].data(), outputs[1].data()};
    ProcessDataWithBuffers record;
    std::atomic<bool> done{false};
    std::atomic<int> processed{0};
    size_t audioLocks = 0;
    size_t audioAllocations = 0;

    std::thread audio([&] {
        // There is no warm-up here: the counts cover the first block and the failed attempts as
        // well.
        Corvane::Test::ScopedAllocationCounter allocations;
        Corvane::Test::ScopedLockCounter locks;
        // Ends after 100 processed blocks; the limit on attempts keeps the test from hanging if
        // the guard is never free.
        for (int b = 0; b < 2000000 && processed < 100; ++b)
        {
            std::this_thread::yield();
            if (PlugInHandler* handler = HostingTest::TryLockHandler(manager, 0))
            {
                record.ClearLists();
                record.Data().mOutputs = pointers.data();
                record.Data().mNumOutputs = 2;
                record.Data().mNumSamples = 256;
                handler->Process(record.Data());
                // Each successful TryLockHandler needs this counterpart, or the message thread
                // could no longer get at the slot.
                manager.UnlockMain(0);
                ++processed;
            }
        }
        audioLocks = locks.Count();
        audioAllocations = allocations.Count();
        done = true;
    });
    std::thread message([&] {
        ParamDescriptor volume;
        volume.mName = "MasterVolume";
        volume.mEngineParamIndex = 10;
        for (int i = 0; !done; ++i)
        {
            manager.SetParameterValueOnSlot(0, volume, static_cast<float>(i % 10) / 10.0f);
            // The rate is set again on every 50th pass, 48000 at pass 0 and 44100 at 50, so the
            // engine is repeatedly set up anew between audio blocks.
            if (i % 50 == 0)
                manager.SetUpProcessing(i % 100 == 0 ? 48000.0f : 44100.0f, std::nullopt);
            // The pause leaves stretches in which the guard is free, so that the audio thread gets
            // its blocks in.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    audio.join();
    message.join();
    EXPECT_GT(processed.load(), 0);
    EXPECT_EQ(audioAllocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(audioLocks, 0u);
    }
}

// The mixer on the audio thread while the message thread drains, swaps output tables and writes
// parameters, and the loader thread prepares instances that the audio thread exchanges.
TEST(EngineHostingThreads, MixerRendersWhileOtherThreadsPrepareAndRetireInstances)
{
    namespace Vst = Steinberg::Vst;
    DeclareEngine();
    HostingTest::TestController controller;
    PlugInsManager manager;
    ASSERT_TRUE(manager.Init(nullptr, nullptr));
    ASSERT_TRUE(manager.LoadPlugInsFactories());
    manager.SetEngineCacheBudget(3);
    ProcessDataManager processData;
    // Here the engine slots are the real manager's, and only the controller is a double.
    processData.SetUp(&controller, &manager);
    PlugInsMixer mixer(manager, processData);
    mixer.SetSampleRate(44100.0f, std::nullopt);
    // Id 77 lies outside the double's own ids, 0 to 64, so it cannot collide with a parameter of
    // the table.
    mixer.SetLoadParamId(77);
    mixer.StartThreads(true);
    EngineSwapState swap;
    const int32_t engineId = ProcessorDescriptors::GetInstance()->FindMain().mProcessorId;

    constexpr uint32_t kMaxFrames = 512;
    constexpr int kBlocks = 1500;
    std::vector<std::vector<float>> outputs(2, std::vector<float>(kMaxFrames));
    float* pointers[2] = {outputs[0].data(), outputs[1].data()};
    Vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = pointers;
    Vst::EventList events(64);
    Vst::ProcessData data{};
    data.numOutputs = 1;
    data.outputs = &bus;
    data.inputEvents = &events;

    // 0: the loader owns the standby instance; 1: exchange requested; 2: exchanged.
    std::atomic<int> request{0};
    std::atomic<bool> audioDone{false};
    std::atomic<int> rendered{0};
    std::atomic<int> exchanges{0};
    size_t audioAllocations = 0;
    size_t audioLocks = 0;
    int blocks = 0;

    auto block = [&](int inIndex) {
        const uint32_t frames = 1 + static_cast<uint32_t>(inIndex * 37) % kMaxFrames;
        events.clear();
        // A note-on comes at blocks 0, 80 and 160, its note-off at 40, 120 and 200; the other
        // blocks carry no event.
        if (inIndex % 40 == 0)
        {
            Vst::Event e{};
            e.type = (inIndex / 40) % 2 == 0 ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
            // The pitch sits at the same place in the note-on and note-off members of the event's
            // union, so this line names the note for both types.
            e.noteOn.pitch = 60;
            e.noteOn.velocity = 0.8f;
            events.addEvent(e);
        }
        // The audio thread does not wait for the exchange: if the attempt fails, the request stays
        // at 1 and the next block tries again. Storing 2 hands the standby instance, now the
        // former main one, back to the loader, so it must come after the exchange.
        if (request.load() == 1 && manager.TryExchangeMainAndStandby(0))
        {
            request.store(2);
            ++exchanges;
        }
        if (inIndex % 200 == 100)
            manager.TryExchangeMainAndSecond(0);
        swap.swapPhase[0] = (inIndex / 50) % 2 == 0 ? 0 : 2;
        data.numSamples = static_cast<int32_t>(frames);
        // A false result is not an error here; it is what a block gives while there is no instance
        // to render, so only the successes are counted.
        if (mixer.Process(data, swap))
            ++rendered;
    };

    std::thread audio([&] {
        for (int b = 0; b < 20; ++b)
            block(b);
        Corvane::Test::ScopedAllocationCounter allocations;
        Corvane::Test::ScopedLockCounter locks;
        // At least two exchanges with the loader and a hundred rendered blocks, however long its
        // engine creations take (until the first comes in the mixer has no instance to render: on
        // two loaded cores under ThreadSanitizer the first took most of the 1500 blocks).
        int b = 0;
        for (; b < kBlocks || ((exchanges.load() < 2 || rendered.load() <= 100) && b < 400000); ++b)
        {
            block(b);
            std::this_thread::yield();
        }
        blocks = b;
        audioAllocations = allocations.Count();
        audioLocks = locks.Count();
        // This also frees a loader that is still waiting for an exchange that will not come any
        // more.
        audioDone = true;
    });
    std::thread message([&] {
        ParamDescriptor volume;
        volume.mName = "MasterVolume";
        volume.mEngineParamIndex = 10;
        for (int i = 0; !audioDone; ++i)
        {
            const float value = static_cast<float>(i % 100) / 100.0f;
            processData.PushParamDataToProcessorFromUIThread(10, &value, sizeof(value));
            if (i % 4 == 0)
            {
                processData.TimerCallback();
                manager.SwapOutputTables();
            }
            // The same engine parameter is now written by two routes: on every pass through the
            // queue that the audio thread drains, and on every 16th directly on the slot.
            if (i % 16 == 0)
                manager.SetParameterValueOnSlot(0, volume, value);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::thread loader([&] {
        for (int i = 0; i < 4 && !audioDone; ++i)
        {
            ProcessorInstance& standby = manager.GetStandbyInstance(0);
            EXPECT_TRUE(manager.PutProcessorInstanceInSlot(standby, engineId, PlugInsManager::kProductInstrumentId));
            // Published only after the instance is complete. The atomic store and load order the
            // two threads, so an audio block that sees 1 also sees the finished instance; from
            // here on the loader must leave the standby alone.
            request.store(1);
            while (request.load() != 2 && !audioDone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The audio thread ended without making the exchange, so the standby still holds the
            // new instance and there is no former one to retire.
            if (request.load() != 2)
                break;
            // The former instances are retired on this thread, which keeps the cost of destroying
            // an engine away from the audio thread. The request returns to 0 only afterwards, when
            // the standby is free to be filled again.
            manager.AddToCacheOrDestroy(std::move(standby));
            manager.ReleaseSecondInstance(0);
            request.store(0);
        }
    });
    audio.join();
    message.join();
    loader.join();
    mixer.StartThreads(false);

    EXPECT_GT(rendered.load(), 100);
    EXPECT_GE(blocks, kBlocks);
    EXPECT_GE(exchanges.load(), 2);
    EXPECT_EQ(audioAllocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(audioLocks, 0u);
    }
    // With every thread stopped, both lock words must be back at zero: each guard that was taken
    // has been given back.
    for (uint32_t lock = 0; lock < 1; ++lock)
    {
        EXPECT_EQ(manager.MainLockWord(lock).load(), 0u);
        EXPECT_EQ(manager.SecondLockWord(lock).load(), 0u);
    }
}
#endif
