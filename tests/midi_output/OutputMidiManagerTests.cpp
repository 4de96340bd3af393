// The manager's choice of controller and port, and what parameter changes send: origins and the
// 50 ms window after the hardware moved a control, pacing by the 1 ms tick, merged and skipped
// repeats, init and close actions, RPN actions from the MIDI configuration, and a port that goes.

#include "MidiOutputDoubles.h"
#include "basictools/CException.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;

namespace
{
constexpr uint32_t kCutoff = 100, kLevel = 101, kMode = 102;

class Manager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHost.mNames = {{"Cutoff", kCutoff}, {"Level", kLevel}, {"Mode", kMode}};
        mRecord.mDevices = {"Midi Through Port-0", "Keys 49 MIDI 1", "Keys 49 MIDI 2", "Pads"};
    }
    void Load(const std::string& inControllers, const std::string& inDefault = "Keys")
    {
        ASSERT_TRUE(mManager.LoadMIDIControllersFile(
            mFolder.Write("main.xml", "<defaultcontroller name=\"" + inDefault + "\"/>" + inControllers)));
        mManager.RegisterParamListeners();
        mRecord.Clear();
    }
    void Change(uint32_t inId, float inValue, int32_t inOrigin = 3)
    {
        mManager.OnParamChanged(inId, ParamValue(inValue), inOrigin);
    }
    // Ticks until the manager's timer stops; how many ticks ran.
    int TickAll()
    {
        int ticks = 0;
        while (mManager.IsTimerRunning() && ticks < 100 && mHost.Tick() > 0)
            ++ticks;
        return ticks;
    }

    Folder mFolder;
    HostDouble mHost;
    PortRecord mRecord;
    OutputMidiManager mManager{&mHost, std::make_unique<RecordingFactory>(mRecord)};
};

const std::string kKeys = "<controller name=\"Keys\" midiname=\"Keys 49\" substr=\"1\" patchid_setvalues=\"0x21\">"
                          "<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"14\"/>"
                          "<action type=\"set_value\" version=\"1\" param=\"Level\" itemid=\"15\" onlyifchanged=\"1\"/>"
                          "<action type=\"set_value\" version=\"1\" param=\"Mode\" itemid=\"16\" async=\"1\"/>"
                          "<action type=\"connect\" version=\"3\" subcommandid=\"2\" itemid=\"1\" init=\"1\"/>"
                          "<action type=\"connect\" version=\"3\" subcommandid=\"2\" itemid=\"0\" on_close=\"1\"/>"
                          "</controller>";

Bytes CutoffMessage(uint8_t inValue)
{
    return Sysex({0x7F, 0x42, 0x02, 0x21, 0x00, 14, inValue});
}
} // namespace

TEST_F(Manager, SelectingAControllerOpensTheLastMatchingDeviceAndSendsItsInitActions)
{
    Load(kKeys + "<controller name=\"Pads\" midiname=\"Pads\" openoutput=\"0\"/>");
    // Substring names: both Keys devices match, the later one is opened; it lists the controller twice.
    EXPECT_EQ(mManager.FindDevices(), (std::vector<std::string>{"Keys", "Keys", "Pads"}));
    EXPECT_EQ(mRecord.mOpened, std::vector<int32_t>{2});
    EXPECT_EQ(mManager.GetOutputPortName(), "Keys 49 MIDI 2");
    ASSERT_NE(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mHost.mPortStates.back(), 1u);
    EXPECT_EQ(mHost.mListened, (std::set<uint32_t>{kCutoff, kLevel, kMode}));

    // Another controller: the close actions of the first go out on its port before it closes,
    // and what the hardware is told while it is being left follows them there.
    mHost.mOnLeaving = [this] { Change(kCutoff, 1.0f); };
    EXPECT_FALSE(mManager.SelectControllerByName("Pads"));
    mHost.mOnLeaving = nullptr;
    EXPECT_EQ(mHost.mLeaving, (std::vector<std::string>{"", "Keys"}));
    EXPECT_EQ(mRecord.Sent(), (std::vector<Bytes>{Sysex({0x7F, 0x42, 0x00, 0x00, 2, 0}), CutoffMessage(127)}));
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mRecord.mClosed, 1);
    EXPECT_EQ(mHost.mControllers.back(), "Pads");

    mRecord.Clear();
    EXPECT_TRUE(mManager.SelectControllerByName("Keys"));
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{Sysex({0x7F, 0x42, 0x00, 0x00, 2, 1})});
    // A name no description has: the fallback, no port.
    EXPECT_FALSE(mManager.SelectControllerByName("Nobody"));
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
}

TEST_F(Manager, ChangesAreSentOnTheTickWithTheirOriginsAndWindow)
{
    Load(kKeys);
    Change(kCutoff, 1.0f, OutputMidiManager::kOriginHost);
    Change(kCutoff, 1.0f, OutputMidiManager::kOriginQueued);
    EXPECT_FALSE(mManager.IsTimerRunning());

    Change(kCutoff, 1.0f);
    EXPECT_TRUE(mRecord.Sent().empty());   // waits for the tick
    // The tick that sends, and one that finds nothing left and stops the timer.
    EXPECT_EQ(TickAll(), 2);
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{CutoffMessage(127)});

    // The hardware moved the knob: not echoed, and the user's change right after is not sent.
    mRecord.Clear();
    Change(kCutoff, 0.5f, OutputMidiManager::kOriginMidiCC);
    Change(kCutoff, 0.25f);
    EXPECT_EQ(TickAll(), 0);
    EXPECT_TRUE(mRecord.Sent().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Change(kCutoff, 0.25f);
    TickAll();
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{CutoffMessage(32)});

    // A host change being applied is not echoed either.
    mRecord.Clear();
    mHost.mHostChange = true;
    Change(kCutoff, 0.0f);
    mHost.mHostChange = false;
    EXPECT_FALSE(mManager.IsTimerRunning());
}

TEST_F(Manager, PacingMergingAndSkippingRepeats)
{
    Load(kKeys);
    Change(kCutoff, 1.0f);
    Change(kLevel, 1.0f);
    Change(kMode, 1.0f);
    // One parameter a tick, then one more tick that finds nothing.
    EXPECT_EQ(TickAll(), 4);
    EXPECT_EQ(mRecord.Sent().size(), 3u);

    // An async action keeps one pending entry with the last value.
    mRecord.Clear();
    Change(kMode, 0.1f);
    Change(kMode, 0.2f);
    Change(kMode, 0.0f);
    EXPECT_EQ(mManager.GetPendingCount(), 1u);
    TickAll();
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{Sysex({0x02, 0x02, 0x03, 16, 0})});

    // Only if changed: the value the hardware just sent is not sent back.
    mRecord.Clear();
    Change(kLevel, 0.5f, OutputMidiManager::kOriginMidiCC);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Change(kLevel, 0.5f);
    TickAll();
    EXPECT_TRUE(mRecord.Sent().empty());
}

TEST_F(Manager, WithoutSleepBetweenMessagesOneTickSendsEverything)
{
    Load("<controller name=\"Keys\" midiname=\"Keys 49\" substr=\"1\" sleep_between_messages=\"0\">"
         "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"14\"/>"
         "<action type=\"set_value\" version=\"1\" param=\"Level\" itemid=\"15\"/></controller>");
    Change(kCutoff, 1.0f);
    Change(kLevel, 1.0f);
    EXPECT_EQ(TickAll(), 1);
    EXPECT_EQ(mRecord.Sent().size(), 2u);
}

TEST_F(Manager, CurrentValuesAndRpnActionsFromTheConfiguration)
{
    Load(kKeys);
    mHost.mValues = {{kCutoff, 0.5f}, {kLevel, 1.0f}, {kMode, 0.0f}};
    mManager.ResendCurrentValues();
    EXPECT_EQ(TickAll(), 4);
    const std::vector<Bytes> sent = mRecord.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], CutoffMessage(64));

    // An RPN assignment of the controller's configuration that asks to be sent gets its action.
    Corvane::JuceCorvaneLib::BasicMidiAssignmentManager& assignments =
        *Corvane::JuceCorvaneLib::BasicMidiAssignmentManager::GetInstance();
    Corvane::JuceCorvaneLib::MidiAssignmentConfig& config = assignments.GetCurrentMidiConfig(true);
    config.SetName("Keys");
    Corvane::JuceCorvaneLib::MidiRPNAssignment rpn;
    rpn.sendRpnByAction = true;
    rpn.paramId = 300;
    config.rpnAssignments[1 * 16384 + 7] = rpn;
    mManager.AddMidiConfigRpnActions(assignments);
    mHost.mNames["Other"] = 300;
    mManager.RegisterParamListeners();
    EXPECT_EQ(mHost.mListened.count(300), 1u);
    mRecord.Clear();
    Change(300, 1.0f);
    TickAll();
    EXPECT_EQ(mRecord.Sent(), (std::vector<Bytes>{{0xB1, 101, 0}, {0xB1, 100, 7}, {0xB1, 6, 0x7F}, {0xB1, 38, 0x7F}}));
    config.rpnAssignments.clear();
}

TEST_F(Manager, AControlActionFollowsTheParameterItsControllerIsAssignedTo)
{
    constexpr uint32_t kAssigned = 300;
    constexpr int32_t kKnob = 21;
    Load("<controller name=\"Keys\" midiname=\"Keys 49\" substr=\"1\"><actions type=\"set_value\" version=\"1\">"
         "<control control=\"21\" itemid=\"30\"/></actions></controller>");
    Corvane::JuceCorvaneLib::BasicMidiAssignmentManager& assignments =
        *Corvane::JuceCorvaneLib::BasicMidiAssignmentManager::GetInstance();
    Corvane::JuceCorvaneLib::MidiAssignmentConfig& config = assignments.GetCurrentMidiConfig(false);
    config.AssignCC(kKnob, 0, kAssigned, false, false);
    config.AssignCC(kKnob, 3, kLevel, false, false);   // the same knob on another channel
    mManager.ConnectAssignmentManager(&assignments);
    // The knob's assignment (on the first channel) gives the action its parameter, listened to from
    // now on, and the knob picks the value up where the controller shows it, on every channel.
    EXPECT_EQ(mHost.mListened.count(kAssigned), 1u);
    EXPECT_EQ(config.FindCC(kKnob, 0)->takeover, Corvane::JuceCorvaneLib::kTakeoverKnob);
    EXPECT_EQ(config.FindCC(kKnob, 3)->takeover, Corvane::JuceCorvaneLib::kTakeoverKnob);

    const std::vector<std::pair<float, std::vector<Bytes>>> moves = {
        {1.0f, {Sysex({0x02, 0x02, 0x03, 30, 0x7F})}},
        {1.0f, {}},   // a control action sends only a value that changed
        {0.5f, {Sysex({0x02, 0x02, 0x03, 30, 64})}},
    };
    for (const auto& [value, expected] : moves)
    {
        mRecord.Clear();
        Change(kAssigned, value);
        TickAll();
        EXPECT_EQ(mRecord.Sent(), expected) << value;
    }

    // Without its assignment the action follows nothing and the knob takes values as they come.
    config.RemoveCCAssignment(kKnob, 0);
    mManager.RefreshAssignments(kKnob);
    EXPECT_EQ(config.FindCC(kKnob, 3)->takeover, Corvane::JuceCorvaneLib::kTakeoverNone);
    mRecord.Clear();
    Change(kAssigned, 0.0f);
    TickAll();
    EXPECT_TRUE(mRecord.Sent().empty());
    mManager.ConnectAssignmentManager(nullptr);
    config.Clear();
}

TEST_F(Manager, APortThatGoesIsReportedAndNothingIsSentAfterIt)
{
    Corvane::Test::LogCapture log({"midi"}, "manager-port-lost");
    Load(kKeys);
    EXPECT_FALSE(mManager.CheckPortPresent());
    mRecord.mDevices = {"Midi Through Port-0"};
    EXPECT_TRUE(mManager.CheckPortPresent());
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mHost.mPortStates.back(), 0u);
    EXPECT_TRUE(log.Contains("went away")) << log.All();
    Change(kCutoff, 1.0f);
    EXPECT_FALSE(mManager.IsTimerRunning());

    // A write the device refuses counts as its going too.
    mRecord.mDevices = {"Keys 49"};
    ASSERT_TRUE(mManager.SelectControllerByName("Keys"));
    mRecord.mFailSends = true;
    Change(kCutoff, 0.0f);
    TickAll();
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mHost.mPortStates.back(), 0u);
}

TEST_F(Manager, APortThatDoesNotOpenIsToldOnceAndOpenPortLeavesTheNoticeToItsCaller)
{
    mRecord.mRefuseOpen = true;
    Load(kKeys);
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mHost.mFailedPorts, std::vector<std::string>{"Keys 49 MIDI 2"});
    EXPECT_EQ(mManager.GetPortName(), "Keys 49 MIDI 2");
    EXPECT_TRUE(mManager.WantsPortFailureNotice());
    EXPECT_FALSE(mManager.OpenPort("Keys 49 MIDI 2"));
    EXPECT_EQ(mHost.mFailedPorts.size(), 1u);
    mRecord.mRefuseOpen = false;
    EXPECT_TRUE(mManager.OpenPort("Keys 49 MIDI 2"));
    EXPECT_NE(mManager.GetCurrentOutputPort(), nullptr);
}

TEST_F(Manager, TheStandaloneHostsInputPortsChooseTheControllerAndCloseIt)
{
    Load(kKeys + "<controller name=\"Pads\" midiname=\"Pads\" openoutput=\"0\"/>");
    ASSERT_FALSE(mManager.SelectControllerByName("Pads"));
    // No port in use: the current description's first names.
    EXPECT_EQ(mManager.GetInputPortName(), "Pads");
    EXPECT_EQ(mManager.GetOutputPortName(), "Pads");

    // An input port no description names changes nothing.
    const size_t changes = mHost.mControllers.size();
    EXPECT_FALSE(mManager.SelectControllerForInputPort("Drums In"));
    EXPECT_EQ(mHost.mControllers.size(), changes);

    // One of the Keys' inputs: Keys is current, its output the first device holding its name.
    mRecord.Clear();
    EXPECT_TRUE(mManager.SelectControllerForInputPort("Keys 49 MIDI 2"));
    EXPECT_EQ(mHost.mControllers.back(), "Keys");
    EXPECT_EQ(mRecord.mOpened.back(), 1);
    EXPECT_EQ(mManager.GetInputPortName(), "Keys 49 MIDI 2");
    EXPECT_EQ(mManager.GetOutputPortName(), "Keys 49 MIDI 1");
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{Sysex({0x7F, 0x42, 0x00, 0x00, 2, 1})});

    // Closing an input of a controller that is not current sends nothing; the current one's
    // input sends its close actions, and the port stays open.
    mRecord.Clear();
    mManager.SendCloseActionsForInputPort("Pads");
    mManager.SendCloseActionsForInputPort("Drums In");
    EXPECT_TRUE(mRecord.Sent().empty());
    mManager.SendCloseActionsForInputPort("Keys 49 MIDI 2");
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{Sysex({0x7F, 0x42, 0x00, 0x00, 2, 0})});
    EXPECT_NE(mManager.GetCurrentOutputPort(), nullptr);

    // No output device holds the name: the input port's name is asked for, and nothing opens.
    mRecord.mDevices = {"Midi Through Port-0"};
    const size_t opened = mRecord.mOpened.size();
    EXPECT_TRUE(mManager.SelectControllerForInputPort("Keys 49 Bluetooth"));
    EXPECT_EQ(mManager.GetPortName(), "Keys 49 Bluetooth");
    EXPECT_EQ(mRecord.mOpened.size(), opened);
    EXPECT_EQ(mManager.GetCurrentOutputPort(), nullptr);
    EXPECT_EQ(mHost.mPortStates.back(), 0u);
}

TEST_F(Manager, AFailedReadingEmptiesTheListAndThrowsOn)
{
    EXPECT_THROW(mManager.LoadMIDIControllersFile(mFolder.Write(
                     "main.xml", "<defaultcontroller name=\"Keys\"/><controller name=\"Keys\" midiname=\"K\"/>"
                                 "<controller name=\"Bad\"/>")),
                 Corvane::CException);
    EXPECT_TRUE(mManager.GetDescriptions().empty());
    EXPECT_FALSE(mManager.LoadMIDIControllersFile(mFolder.Write("none.xml", "<midiconfig name=\"A\"/>")));
}
