// The engine library seen from a host: loaded with dlopen and driven through the processor
// interface only. Layout checks read raw bytes at the offsets hosts write and read.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

// Checks what a host can observe of the loaded engine library: factory strings, record layout,
// operation positions, parameter edges and the handling of blocks. The library is loaded once for
// the suite, and tests that need a processor build their own EngineHost on it, so processor state
// is not shared between them. ReadAt copies raw bytes at fixed offsets and CallSlot goes through
// the virtual table by index, which pins the binary layout separately from the typed calls. A
// processor is initialized, then set up for a rate, then given blocks; several tests stop short of
// a step to fix what happens without it.
template <class T>
T ReadAt(const void* object, size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(object) + offset, sizeof(T));
    return v;
}

// Calls a virtual operation by its table position, as a host built elsewhere would.
template <class R, class... Args>
R CallSlot(void* object, int slot, Args... args)
{
    // The object's first word points to its table of operations. The entry is called as a plain
    // function with the object as first argument, which holds only where member functions use that
    // calling convention. Argument types are deduced from the call and not converted to the
    // operation's own, so each must be passed with the exact type.
    void** vtable = *static_cast<void***>(object);
    return reinterpret_cast<R (*)(void*, Args...)>(vtable[slot])(object, args...);
}

class EngineInterface : public ::testing::Test
{
protected:
    // Loading happens once, before the first test of the suite, and the library outlives each
    // EngineHost the tests create on their stack.
    static void SetUpTestSuite() { sLibrary = new EngineLibrary(); }
    static void TearDownTestSuite()
    {
        delete sLibrary;
        sLibrary = nullptr;
    }
    // If loading failed, the fatal check prints the library's error and keeps the test body from
    // using a factory that is not there.
    void SetUp() override { ASSERT_TRUE(sLibrary->IsLoaded()) << sLibrary->Error(); }

    static EngineLibrary* sLibrary;
};

EngineLibrary* EngineInterface::sLibrary = nullptr;

TEST_F(EngineInterface, FactoryStringsVersionAndExports)
{
    IProcessorFactory* f = sLibrary->Factory();
    // The strings start after the 8-byte table pointer and lie 256 bytes apart: 8, 264, 520.
    // Moving or resizing one shifts what hosts read at the later offsets.
    EXPECT_STREQ(reinterpret_cast<const char*>(f) + 8, "1.9.4.6366");
    EXPECT_STREQ(reinterpret_cast<const char*>(f) + 264, "Corvane");
    EXPECT_STREQ(reinterpret_cast<const char*>(f) + 520, "Lumo V");
    EXPECT_EQ(f->GetInterfaceVersion(), 9u);
    // The same question through slot 0 must agree with the typed call above, which fixes this
    // operation as the first in the table.
    EXPECT_EQ(CallSlot<uint32_t>(f, 0), 9u);
    // The optional pre-processor export is absent; hosts run without one.
    EXPECT_EQ(dlsym(sLibrary->Handle(), kGetPreProcessorFactoryName), nullptr);
}

TEST_F(EngineInterface, InfoRecordBeforeAndAfterInitialize)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_NE(p, nullptr);

    const Info* info = p->GetInfo();
    // Before Initialize the record already carries channels, rates and block size, but the
    // parameter count is still 0. The same pointer is read again further down.
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kParameterNumber), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kOutputChannelNumber), 2u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kInputChannelNumber), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kFeedbackStreamNumber), 9u);   // the output, the slots' bit crushers
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kBlockSize), 44u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kVersion), 9u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kSideChainChannelNumber), 0u);
    EXPECT_EQ(ReadAt<uint8_t>(info, InfoOffset::kFlag), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kSlotMidiOutputNumber), 0u);
    EXPECT_EQ(ReadAt<float>(info, InfoOffset::kMinSampleRate), 44100.0f);
    EXPECT_EQ(ReadAt<float>(info, InfoOffset::kMaxSampleRate), 384000.0f);

    // GetInfo is the fields part of the Info_V6 object, which sits behind the pointer at 104.
    Info_V6* v6 = p->GetInfo_V6();
    EXPECT_EQ(ReadAt<Info_V6*>(p, ProcessorOffset::kInfoV6Pointer), v6);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(info), reinterpret_cast<const uint8_t*>(v6) + kInfoFieldsOffsetInObject);

    // The interface images at their fixed offsets, with their own versions.
    struct Image { size_t offset; uint32_t version; };
    // The three older images repeat the channel, block and parameter fields of the current record
    // and differ in version, so a host that knows only one of them finds its own number there.
    for (const Image& image : {Image{ProcessorOffset::kInfoV3Image, 3}, Image{ProcessorOffset::kInfoV4Image, 4},
                               Image{ProcessorOffset::kInfoV5Image, 5}})
    {
        SCOPED_TRACE(image.offset);
        EXPECT_EQ(ReadAt<uint32_t>(p, image.offset + InfoOffset::kOutputChannelNumber), 2u);
        EXPECT_EQ(ReadAt<uint32_t>(p, image.offset + InfoOffset::kBlockSize), 44u);
        EXPECT_EQ(ReadAt<uint32_t>(p, image.offset + InfoOffset::kVersion), image.version);
        EXPECT_EQ(ReadAt<uint32_t>(p, image.offset + InfoOffset::kParameterNumber), 0u);
    }
    EXPECT_EQ(ReadAt<void*>(p, ProcessorOffset::kHandler), nullptr);

    ASSERT_TRUE(host.Initialize());
    // The pointer was fetched before Initialize and now shows the new count, so the record is
    // updated in place and a host may keep it. The images must follow in the same step.
    EXPECT_EQ(ReadAt<uint32_t>(info, InfoOffset::kParameterNumber), 6857u);
    for (size_t offset : {ProcessorOffset::kInfoV3Image, ProcessorOffset::kInfoV4Image, ProcessorOffset::kInfoV5Image})
        EXPECT_EQ(ReadAt<uint32_t>(p, offset + InfoOffset::kParameterNumber), 6857u) << offset;
    EXPECT_EQ(ReadAt<void*>(p, ProcessorOffset::kHandler), static_cast<void*>(&host.Handler()));

    // Operations at their table positions.
    EXPECT_EQ(CallSlot<uint32_t>(p, Slot::kGetVersion), 9u);
    EXPECT_EQ(CallSlot<uint32_t>(p, Slot::kGetParameterCount), 6857u);
    // The suffix matters: without it the argument would be deduced as double and passed as such to
    // an operation that takes a float.
    EXPECT_EQ(CallSlot<uint32_t>(p, Slot::kGetPreferredBlockSize, 48000.0f), 48u);
    EXPECT_EQ(CallSlot<Info_V6*>(p, Slot::kGetInfo_V6), v6);
    EXPECT_FALSE(CallSlot<bool>(p, Slot::kIsLoadingAsync));
    // Null block data gets false from each of these entry points instead of being read.
    EXPECT_FALSE(p->Process(nullptr));
    EXPECT_FALSE(p->Process_V2(nullptr));
    EXPECT_FALSE(p->Process_V3(nullptr));
    EXPECT_FALSE(p->Process_V4(nullptr));
    EXPECT_FALSE(p->Process_V6(nullptr));
    EXPECT_TRUE(p->Reserved1());
    EXPECT_EQ(p->Reserved3(), 0);
    EXPECT_FALSE(p->GetOutputMidiEvents(nullptr, nullptr));
}

TEST_F(EngineInterface, PreferredBlockSizesForStandardRates)
{
    EngineHost host(*sLibrary);
    struct Case { float rate; uint32_t block; };
    // The block is one millisecond of samples, rounded down: 44100 gives 44.1, so 44. Results are
    // held between 44 and 384, so 22050 gives 44 rather than 22 and 1000000 gives 384 rather than
    // 1000. NaN ends at the lower limit.
    const Case cases[] = {
        {44100, 44}, {48000, 48}, {88200, 88}, {96000, 96}, {176400, 176}, {192000, 192}, {384000, 384},
        {22050, 44}, {std::numeric_limits<float>::quiet_NaN(), 44}, {1000000, 384},
    };
    for (const Case& c : cases)
    {
        // The processor is not initialized in this test: the answer must be available before that.
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(host.Processor()->GetPreferredBlockSize(c.rate), c.block);
    }
}

TEST_F(EngineInterface, SetUpWritesBackAndReportsLatency)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());

    // A version-4 or -5 host writes only its image; the Info_V6 object stays as it was.
    Info_V4 copy = *static_cast<Info_V4*>(p->GetInfo_V6());
    copy.mBlockSize = 96;
    // Both images receive the version 4 record, and sizeof(copy) is the version 4 size in either
    // case. The 96 differs from the 44 in place, so a leak into the main record would show in the
    // next check.
    std::memcpy(reinterpret_cast<uint8_t*>(p) + ProcessorOffset::kInfoV4Image, &copy, sizeof(copy));
    std::memcpy(reinterpret_cast<uint8_t*>(p) + ProcessorOffset::kInfoV5Image, &copy, sizeof(copy));
    EXPECT_EQ(ReadAt<uint32_t>(p->GetInfo(), InfoOffset::kBlockSize), 44u);

    // The 96 written into the images does not win: set-up at 48 kHz gives 48 and brings the main
    // record from 44 to 48.
    EXPECT_EQ(host.SetUp(48000.0f), 48u);
    EXPECT_EQ(ReadAt<uint32_t>(p->GetInfo(), InfoOffset::kBlockSize), 48u);
    // The reported latency is one block, so it changes with the rate.
    EXPECT_EQ(p->GetLatencySamples(), 48u);
    EXPECT_EQ(p->GetExtraLatency(), 0u);
}

TEST_F(EngineInterface, ValueAndDataParameterEdges)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());

    // The value is read on entry as well as written. For index 6900, beyond the 6857 parameters,
    // an incoming -1 gives false and an incoming 0 gives true.
    float value = -1.0f;
    EXPECT_FALSE(p->GetParameterValue(6900, &value));
    value = 0.0f;
    EXPECT_TRUE(p->GetParameterValue(6900, &value));
    value = 0.25f;
    // The read succeeds and leaves the caller's 0.25 in place.
    EXPECT_TRUE(p->GetParameterValue(EngineIndex::kToolTipUpdate, &value));
    EXPECT_EQ(value, 0.25f);
    // With 6857 parameters the last index is 6856, so this is the first one past the end.
    EXPECT_FALSE(p->SetParameterValue(6857, 0.5f));

    // The fill is nonzero so that a zero in the first byte proves a copy was made, and 600 bytes
    // leave room beyond the largest request of 512.
    std::vector<uint8_t> buffer(600, 0xAB);
    // One byte too few fails, but the size comes back as the 512 needed, so a host can ask again
    // with the right buffer.
    int32_t size = 511;
    EXPECT_FALSE(p->GetParameterData(375, buffer.data(), &size));
    EXPECT_EQ(size, 512);
    size = 512;
    EXPECT_TRUE(p->GetParameterData(375, buffer.data(), &size));
    EXPECT_EQ(size, 512);
    EXPECT_EQ(buffer[0], 0u); // the display is cleared before any drawing
    size = 8;
    EXPECT_TRUE(p->GetParameterData(384, buffer.data(), &size));
    EXPECT_EQ(size, 8);
    // The tooltip text differs from the displays: the call succeeds and the size stays at the
    // caller's 77 instead of becoming 256.
    size = 77;
    EXPECT_TRUE(p->GetParameterData(EngineIndex::kToolTipText, buffer.data(), &size));
    EXPECT_EQ(size, 77);
    // Failure treats the size in different ways: a short buffer gets the needed size, an index
    // without data gets 0, and the tooltip trigger below leaves the caller's 5.
    EXPECT_FALSE(p->GetParameterData(390, buffer.data(), &size));
    EXPECT_EQ(size, 0);
    size = 5;
    EXPECT_FALSE(p->GetParameterData(EngineIndex::kToolTipUpdate, buffer.data(), &size));
    EXPECT_EQ(size, 5);

    // Writes are accepted at both ends of the data range, 375 and 388, and for the tooltip text.
    // The neighbours 374 and 389 are refused, which catches a bound that is off by one.
    for (uint32_t index : {375u, 388u, EngineIndex::kToolTipText})
        EXPECT_TRUE(p->SetParameterData(index, buffer.data(), &size)) << index;
    for (uint32_t index : {374u, 389u, EngineIndex::kToolTipUpdate})
        EXPECT_FALSE(p->SetParameterData(index, buffer.data(), &size)) << index;
}

TEST_F(EngineInterface, ParameterInfoOfDataAndToolTipParameters)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());

    struct Case { uint32_t index; const char* name; uint32_t type; uint64_t dataSize; };
    // Displays (375, 380) take 512 bytes and feedback entries (383, 388) take 8. Plain values
    // report 0.
    const Case cases[] = {
        {EngineIndex::kToolTipUpdate, "ToolTipUpdate", ParameterType::kValue, 0},
        {EngineIndex::kToolTipText, "ToolTipText", ParameterType::kData, 256},
        {375, "Osc1_WaveADisplay", ParameterType::kData, 512},
        {380, "Osc1_DCWFunctionBDisplay", ParameterType::kData, 512},
        {383, "SampleAndHold_Feedback", ParameterType::kData, 8},
        {388, "Combinate3_Feedback", ParameterType::kData, 8},
        {10, "MasterVolume", ParameterType::kValue, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        ParameterInfo info{};
        // The type is preset to kValue, so the kData rows pass only if the call writes it. The
        // upper range must still be 1 afterwards.
        info.mRangeHigh = 1.0f;
        info.mType = ParameterType::kValue;
        int32_t indexOut = -1;
        ASSERT_TRUE(p->GetParameterInfoAndIndex(c.index, &indexOut, &info));
        EXPECT_EQ(indexOut, int32_t(c.index));
        EXPECT_STREQ(info.mName, c.name);
        EXPECT_EQ(info.mType, c.type);
        EXPECT_EQ(info.mDataSize, c.dataSize);
        EXPECT_EQ(info.mRangeHigh, 1.0f);
    }
    ParameterInfo info{};
    int32_t indexOut = -1;
    // For the first index past the end the call fails and the index output keeps the caller's -1.
    EXPECT_FALSE(p->GetParameterInfoAndIndex(6857, &indexOut, &info));
    EXPECT_EQ(indexOut, -1);
}

TEST_F(EngineInterface, ToolTipRequestHandsOutOneEmptyPacket)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());

    // The value written here is taken as the index of the parameter whose tooltip is wanted. The
    // answer comes through the next GetOutputParameterData call, as a packet for the text
    // parameter.
    EXPECT_TRUE(p->SetParameterValue(EngineIndex::kToolTipUpdate, 12.0f));
    ParameterDataPacket* list = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(p->GetOutputParameterData(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].mIndex, EngineIndex::kToolTipText);
    EXPECT_EQ(list[0].mSize, 256u);
    // The bytes belong to the processor, so they are examined before the next call replaces the
    // list.
    const auto* text = static_cast<const uint8_t*>(list[0].mData);
    EXPECT_TRUE(std::all_of(text, text + 256, [](uint8_t b) { return b == 0; }));
    // The next call hands out the engine's own (empty) list.
    EXPECT_FALSE(p->GetOutputParameterData(&list, &count));
    EXPECT_EQ(count, 0);

    // 6857 is one past the last parameter: the write still returns true, but no packet follows.
    EXPECT_TRUE(p->SetParameterValue(EngineIndex::kToolTipUpdate, 6857.0f));
    EXPECT_FALSE(p->GetOutputParameterData(&list, &count));
}

TEST_F(EngineInterface, ProcessBeforeSetUpIsSilentAndLeavesMidiFields)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());

    // Filled with 1, so zeros afterwards can only come from the processor. The block is passed
    // without a set-up, and with one feedback stream although the info record announces 9.
    std::vector<float> left(48, 1.0f), right(48, 1.0f), feedback(48, 1.0f);
    float* outputs[2] = {left.data(), right.data()};
    float* streams[1] = {feedback.data()};
    CorvaneProcessData data{};
    data.mOutputs = outputs;
    data.mNumOutputs = 2;
    data.mFeedbackStreams = streams;
    data.mNumFeedbackStreams = 1;
    data.mNumSamples = 48;
    // A marker value: it must survive, as must the null list pointer, because the engine does not
    // run before set-up.
    data.mNumOutputMidiEvents = 77;
    EXPECT_TRUE(p->Process_V8(&data));
    for (const auto* v : {&left, &right, &feedback})
        EXPECT_TRUE(std::all_of(v->begin(), v->end(), [](float x) { return x == 0.0f; }));
    EXPECT_EQ(data.mNumOutputMidiEvents, 77u);
    EXPECT_EQ(data.mOutputMidiEvents, nullptr);
}

TEST_F(EngineInterface, SlotMidiOutputsBeyondTheEnginesPortsAreLeftAlone)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);

    std::vector<float> left(48), right(48);
    float* outputs[2] = {left.data(), right.data()};
    // The count of 123 and the null list are markers too. A port the engine does not have must
    // come back with both unchanged.
    SlotMidiOutput port{123, 0, nullptr};
    SlotMidiOutput* ports[1] = {&port};
    CorvaneProcessData data{};
    data.mOutputs = outputs;
    data.mNumOutputs = 2;
    data.mNumSamples = 48;
    data.mTempo = 120.0f;
    data.mSlotMidiOutputs = ports;
    data.mNumSlotMidiOutputs = 1; // more than the engine's 0 ports
    p->ResetEventQueues();
    EXPECT_TRUE(p->Process_V8(&data));
    EXPECT_EQ(port.mCount, 123u);
    EXPECT_EQ(port.mEvents, nullptr);
    EXPECT_EQ(data.mNumOutputMidiEvents, 0u);
    // The main MIDI list is set even with no events in it: count 0, pointer not null.
    // TerminateKeepsTheSetUp uses this as the sign that the engine ran.
    EXPECT_NE(data.mOutputMidiEvents, nullptr);
}

TEST_F(EngineInterface, AMissingOutputChannelLeavesTheBlockSilent)
{
    // A host that hands over two channels with one of them missing gets a silent block and the
    // engine goes on; the present channel is not written.
    for (const int missing : {0, 1})
    {
        SCOPED_TRACE(missing);
        EngineHost host(*sLibrary);
        IProcessor_V9* p = host.Processor();
        ASSERT_TRUE(host.Initialize());
        host.SetUp(48000.0f);
        std::vector<float> channel(48, 1.0f);
        // Both entries start on the same buffer and one is then set to null, so whichever channel
        // remains is the one checked.
        float* outputs[2] = {channel.data(), channel.data()};
        outputs[missing] = nullptr;
        CorvaneProcessData data{};
        data.mOutputs = outputs;
        data.mNumOutputs = 2;
        data.mNumSamples = 48;
        data.mTempo = 120.0f;
        // A note-on for note 60 at velocity 100 gives the engine something to play, so the silence
        // does not come from a lack of input.
        CorvaneMIDIPacket packet{{0x90, 60, 100}, 0, 0, 3};
        for (int b = 0; b < 4; ++b)
        {
            // The reset comes before the push, so the note belongs to block 0. The three blocks
            // after it get no new events.
            p->ResetEventQueues();
            if (b == 0)
                p->PushMidiEvent(&packet);
            EXPECT_TRUE(p->Process_V8(&data));
            // The buffer is filled with 1 only once: the first block has to zero it and the next
            // three have to keep it so.
            EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](float x) { return x == 0.0f; }));
        }
    }
}

TEST_F(EngineInterface, PushMidiAcceptsEveryPacket)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());
    p->ResetEventQueues();
    CorvaneMIDIPacket packet{{0x90, 60, 100}, 0, 0, 3};
    // 257 pushes follow one reset with no block in between, and the last must return true like the
    // first.
    for (int i = 0; i < 257; ++i)
        EXPECT_TRUE(p->PushMidiEvent(&packet)) << i;
}

TEST_F(EngineInterface, TerminateKeepsTheSetUp)
{
    EngineHost host(*sLibrary);
    IProcessor_V9* p = host.Processor();
    ASSERT_TRUE(host.Initialize());
    host.SetUp(44100.0f);
    EXPECT_TRUE(p->Terminate());
    // Neither Initialize nor SetUp is called again after Terminate, so this block depends on the
    // earlier 44100 Hz set-up still being in force.
    host.RenderBlock();
    EXPECT_TRUE(host.mLastProcessResult);
    EXPECT_NE(host.mData.mOutputMidiEvents, nullptr); // the engine ran: it set its MIDI list
}

} // namespace
} // namespace Corvane::Test
