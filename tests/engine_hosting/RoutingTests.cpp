// Host parameter changes on their way into a slot's record: MIDI-CC helpers through the MIDI
// assignments, the two VST3 control triggers, linked and program-change parameters, mappings,
// value caches, and the "MIDI Channel" selection. Packets are made by the real engine's handler.

#include "HostingTestUtils.h"
#include "ServiceDoubles.h"
#include "TestController.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;
using Corvane::Processor::ParameterEvent;
namespace Vst = Steinberg::Vst;

namespace
{

// The first two ids must lie outside the plain numbers used as ordinary parameters below, because
// DeclareInstrument gives them special names instead of "Param20" and "Param21".
constexpr uint32_t kAllNotesOff = 20;
constexpr uint32_t kAllSoundsOff = 21;
constexpr uint32_t kPolyPressure = 22;
constexpr uint32_t kFirstHelper = 40;   // channel 0, controls 0-23 fall on ids 40-63

// Instrument 37's table as the parameter reader would leave it: the test controller's names, two
// of them the VST3 control parameters, one mapped to polyphonic pressure.
void DeclareInstrument()
{
    // The static initialiser runs the lambda once per process, so a suite set-up that runs again,
    // as with gtest's repeat option, does not add the same descriptors twice to the singleton's
    // table.
    static const bool declared = [] {
        // 37 has to agree with the instrument id given to PlugInHandler in SetUp and with the one
        // in the user interface entries pushed further down.
        ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->CreateDescriptors(37);
        for (uint32_t i = 0; i < HostingTest::TestController::kFloatParams; ++i)
        {
            ParamDescriptor d;
            d.mName = i == kAllNotesOff    ? "VST3_CtrlAllNotesOff"
                      : i == kAllSoundsOff ? "VST3_CtrlAllSoundsOff"
                                           : "Param" + std::to_string(i);
            table.AddDescriptor(ParameterDescriptors::List::kVst, d, i);
        }
        // Registration goes by name, so this string must be built exactly as in the loop above:
        // index 22 is "Param22".
        table.RegisterMidiController("Param" + std::to_string(kPolyPressure), 131);
        return true;
    }();
    (void)declared;
}

// Each test gets a fresh controller, manager and record, while the engine library and its factory
// are shared by the suite. A test sets fields of mController or mAssignments, sends points with
// Run, and compares the events that arrive in slot 0's record; values are read back from the
// manager's cache or queues.
class RoutingFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DeclareInstrument();
        // A failed load is not reported here but by the null check in SetUp, which then fails
        // every test of the suite before its body runs.
        sPair = PlugInHandler::LoadLibrary(sLibrary, LUMO_ENGINE_LIBRARY);
    }
    // Deleting a null factory does nothing, so this also holds after a failed load. The handlers
    // made from the factory are already gone, since each belongs to one test's fixture.
    static void TearDownTestSuite() { delete sPair.mProcessorFactory; }

    void SetUp() override
    {
        ASSERT_NE(sPair.mProcessorFactory, nullptr);
        mHandler = std::make_unique<PlugInHandler>("Lumo", 37, sPair.mProcessorFactory, nullptr);
        ASSERT_TRUE(mHandler->Initialize(false));
        mController.mFirstHelper = kFirstHelper;
        mController.mAssignments = &mAssignments;
        // Must be set before InitSlot, which copies the controller's values into the cache; the
        // takeover and relative cases rely on finding 0.7 there.
        mController.mValues[5] = 0.7f;
        mManager.SetUp(&mController, &mController);
        mManager.InitSlot(0);
    }

    // One host block with the given points, through SetUpParams on slot 0.
    std::vector<ParameterEvent> Run(const std::vector<std::tuple<uint32_t, int32_t, double>>& inPoints)
    {
        Vst::ParameterChanges changes;
        for (const auto& [id, offset, value] : inPoints)
        {
            // Only an out parameter: it receives the queue's index first and the point's index
            // afterwards, and neither is used.
            int32_t index = 0;
            Vst::IParamValueQueue* queue = changes.addParameterData(id, index);
            queue->addPoint(offset, value, index);
        }
        // Without this the events of an earlier Run in the same test would be returned again.
        mRecord.ClearLists();
        mManager.SetUpParams(&changes, mRecord, 0, *mHandler);
        const auto& d = mRecord.Data();
        // Copied into a vector, because the next Run reuses the record's event array.
        return {d.mParameterEvents, d.mParameterEvents + d.mNumParameterEvents};
    }

    static inline DynamicLibrary sLibrary;
    static inline FactoryPair sPair;
    // Members are destroyed in reverse order, so the manager, which is given pointers to this
    // controller, goes before it.
    HostingTest::TestController mController;
    HostingTest::TestAssignments mAssignments;
    ProcessDataManager mManager;
    ProcessDataWithBuffers mRecord;
    std::unique_ptr<PlugInHandler> mHandler;
};

void ExpectEvents(const std::vector<ParameterEvent>& inEvents, const std::vector<ParameterEvent>& inExpected)
{
    // A fatal assertion leaves only this helper, which is enough to keep the loop from reading
    // past the shorter list; it also requires the void return type.
    ASSERT_EQ(inEvents.size(), inExpected.size());
    for (size_t i = 0; i < inEvents.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(inEvents[i].mId, inExpected[i].mId);
        EXPECT_EQ(inEvents[i].mUnused, inExpected[i].mUnused);   // the frame offset
        EXPECT_NEAR(inEvents[i].mValue, inExpected[i].mValue, 1e-5f);
    }
}

} // namespace

TEST_F(RoutingFixture, TheVst3ControlParametersTriggerBeforeTheirValueOnSlotZero)
{
    // The host's value does not appear in the output: 0.3 and 1.0 both give 1 and then 0 at the
    // point's own offset. The ordinary parameter 3 is the counterexample, with one event and its
    // value kept.
    ExpectEvents(Run({{kAllNotesOff, 7, 0.3}}), {{kAllNotesOff, 7, 1.0f}, {kAllNotesOff, 7, 0.0f}});
    ExpectEvents(Run({{kAllSoundsOff, 0, 1.0}}), {{kAllSoundsOff, 0, 1.0f}, {kAllSoundsOff, 0, 0.0f}});
    ExpectEvents(Run({{3, 2, 0.3}}), {{3, 2, 0.3f}});
}

TEST_F(RoutingFixture, MidiCcHelpersReachTheAssignedParameterOnlyWhenAssignedAndEnabled)
{
    const uint32_t control5 = kFirstHelper + 5;
    struct Case
    {
        const char* mName;
        AudioMidiAssignment mAssignment;
        bool mLearn;
        double mValue;
        std::vector<ParameterEvent> mExpected;
    };
    // In the mode 3 case 0.5 lies halfway between 0.2 and 0.6, so 0.2 + 0.5 * 0.4 = 0.4 is
    // expected, at the point's offset 4 and on parameter 5 rather than on helper id 45.
    const Case cases[] = {
        {"nothing assigned", {}, false, 0.5, {}},
        {"disabled", {5, false, 0.2f, 0.6f, 3, false}, false, 0.5, {}},
        {"learn mode", {5, true, 0.2f, 0.6f, 3, false}, true, 0.5, {}},
        {"mode 3 scales into the range", {5, true, 0.2f, 0.6f, 3, false}, false, 0.5, {{5, 4, 0.4f}}},
        // The double's takeover passes values from the cached 0.7 on.
        {"takeover refuses below", {5, true, 0.0f, 1.0f, 0, false}, false, 0.5, {}},
        {"takeover passes above", {5, true, 0.0f, 1.0f, 0, false}, false, 0.8, {{5, 4, 0.8f}}},
        // 64/127 is the centre of a relative controller: the cached value stays.
        {"relative centre", {5, true, 0.0f, 1.0f, 0, true}, false, 64.0 / 127.0, {{5, 4, 0.7f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The key is control 5 on channel 0, matching helper id 45. Each case overwrites the
        // entry, so the first one tests a default assignment, not an absent one.
        mAssignments.mTable[{5, 0}] = c.mAssignment;
        mController.mLearn = c.mLearn;
        mManager.TimerCallback();   // the learn mode is sampled on the message thread
        ExpectEvents(Run({{control5, 4, c.mValue}}), c.mExpected);
        mManager.InitSlot(0);   // back to the controller's 0.7
    }
}

TEST_F(RoutingFixture, LinkedParametersPassInvertedValuesAndProgramChangesAreReported)
{
    // Parameter 12 itself must not show up: its 0.25 leaves as 1 - 0.25 = 0.75 on parameter 13,
    // with offset 9 kept.
    mController.mDescriptors[12].mTransmission = kNotTransmitted;
    mController.mDescriptors[12].mLinkId = 13;
    mController.mDescriptors[14].mVstFlags |= kVstProgramChange;
    ExpectEvents(Run({{12, 9, 0.25}, {14, 1, 0.5}}), {{13, 9, 0.75f}, {14, 1, 0.5f}});

    ProcessDataManager::ParamOutputEntry reported{};
    ASSERT_TRUE(mManager.Queues(0).mParamOutputQueue.Pop(reported));
    EXPECT_EQ(reported.mParamId, 14);
    EXPECT_EQ(reported.mValue, 0.5f);
    // An empty queue here shows that the linked parameter was not reported along with the program
    // change.
    EXPECT_FALSE(mManager.Queues(0).mParamOutputQueue.Pop(reported));
}

TEST_F(RoutingFixture, ARedirectedParameterAlsoDrivesItsProxyTargetWhileNoMappingExists)
{
    mController.mRedirected = 15;
    mController.mProxyTarget = 16;
    mController.mProxyValue = 0.2f;
    ExpectEvents(Run({{15, 6, 0.9}}), {{15, 6, 0.9f}, {16, 6, 0.2f}});

    HostingTest::TestMappings mappings;   // once a mapping exists the controller is not asked
    // The mapping concerns neither 15 nor 16; that one exists at all is enough to stop the proxy
    // event.
    mappings.mTargets[1] = {{2, 1.0f}};
    mController.mMappings = &mappings;
    ExpectEvents(Run({{15, 6, 0.9}}), {{15, 6, 0.9f}});
}

TEST_F(RoutingFixture, HostValuesUpdateTheCachesAndExpandIntoTheirMappedTargets)
{
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(5), 0.7f);   // from the controller at InitSlot
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(6), 0.0f);
    // Ids are spaced a million per slot, so 2000000 is parameter 0 of slot 2, and -1 stands for no
    // cached value.
    EXPECT_EQ(mManager.GetCachedValue(2000000), -1.0f);   // slot 2 holds no instrument

    HostingTest::TestMappings mappings;
    // Target 8 gets 0.6 * 0.5 = 0.3 at the source's offset. Slot 2's target must add no event to
    // slot 0's record.
    mappings.mTargets[7] = {{8, 0.5f}, {2000001, 1.0f}};   // the second target lies in another slot
    mController.mMappings = &mappings;
    mController.mDescriptors[7].mMappingRoles = kRoleMappable | kRoleMapAssignable;
    mController.mDescriptors[7].mNbMapping = 2;
    mController.mDescriptors[7].mMappedSlot = 0;
    mappings.mContribution = 0.25f;

    ExpectEvents(Run({{6, 0, 0.9}, {7, 3, 0.6}}), {{6, 0, 0.9f}, {7, 3, 0.6f}, {8, 3, 0.3f}});
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(6), 0.9f);
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(7), 0.6f);
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(8), 0.3f);
    EXPECT_FALSE(mappings.mChanged);   // the block took the changed flag

    // A plain alias of its first mapping gives its value to the mapped parameter's cache.
    mController.mDescriptors[9].mMappingRoles = kRoleMappable;
    mappings.mTargets[9] = {{10, 1.0f}};
    // The returned events are ignored, as only the cache matters here.
    Run({{9, 0, 0.45}});
    EXPECT_FLOAT_EQ(mManager.GetCachedValue(10), 0.45f);
}

TEST_F(RoutingFixture, UserInterfaceValuesNeedTheSlotsInstrumentAndRoomForTwoEntries)
{
    HostingTest::LogCapture log;
    auto& input = mManager.Queues(0).mParamInputQueue;
    ASSERT_TRUE(input.Push({99, 3, 0.5f}));
    ASSERT_TRUE(input.Push({37, 4, 0.25f}));
    // Values from the queue carry no frame, so they arrive at offset 0. The entry for instrument
    // 99 is consumed too, or the size check below would not find 1.
    ExpectEvents(Run({}), {{4, 0, 0.25f}});
    EXPECT_TRUE(log.Contains(" GUI pushed an internal parameter for the wrong instrument"));

    // One entry left: a value whose parameter might need two is kept for the next block.
    ASSERT_TRUE(input.Push({37, 4, 0.5f}));
    mRecord.ClearLists();
    // Fakes a nearly full record by its count alone. Run would clear it, hence the direct call to
    // the overload without host changes.
    mRecord.Data().mNumParameterEvents = ProcessDataWithBuffers::kMaxParameters - 1;
    mManager.SetUpParams(mRecord, 0, *mHandler);
    EXPECT_EQ(mRecord.Data().mNumParameterEvents, ProcessDataWithBuffers::kMaxParameters - 1);
    EXPECT_EQ(input.Size(), 1u);
    ExpectEvents(Run({}), {{4, 0, 0.5f}});
}

TEST_F(RoutingFixture, AValueForAnotherSlotArrivesInThatSlotsNextBlockWithItsOffset)
{
    mController.mInstruments[2] = 37;
    // Success here means queued, not written: slot 0's record stays empty, and slot 2's block
    // later receives the local id 5 with offset 9.
    ASSERT_TRUE(mManager.AddParameterEvent(2000005, 9, 1, *mHandler, mRecord, 0.3f));
    EXPECT_EQ(mRecord.Data().mNumParameterEvents, 0u);
    mRecord.ClearLists();
    mManager.SetUpParams(mRecord, 2, *mHandler);
    const auto& d = mRecord.Data();
    ExpectEvents({d.mParameterEvents, d.mParameterEvents + d.mNumParameterEvents}, {{5, 9, 0.3f}});
}

TEST_F(RoutingFixture, TheSelectedMidiChannelFollowsTheReservedParameter)
{
    {
        HostingTest::LogCapture log;
        ProcessDataManager withoutChannel;
        withoutChannel.SetUp(&mController, &mController);
        EXPECT_TRUE(log.Contains("Couldn't find \"MIDI Channel\" reserved param."));
        EXPECT_EQ(withoutChannel.GetSelectedMidiChannel(), 0u);
    }
    mController.mMidiChannelId = 30;
    mController.mValues[30] = 3.0f / 16.0f;
    // A new manager is needed because the fixture's own was set up before the controller had a
    // channel parameter.
    ProcessDataManager manager;
    manager.SetUp(&mController, &mController);
    EXPECT_EQ(manager.GetSelectedMidiChannel(), 3u);
    // The channel is the value times 16, so 2/16 gives 2 and 1.0 gives 16. The first element
    // spells out std::pair so that the element type of the braced list can be deduced.
    for (const auto& [value, selected] : {std::pair{2.0f / 16.0f, 2u}, {0.0f, 0u}, {1.0f, 16u}})
    {
        mController.mValues[30] = value;
        manager.TimerCallback();
        EXPECT_EQ(manager.GetSelectedMidiChannel(), selected) << value;
    }
}

#endif
