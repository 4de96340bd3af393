// "MIDI Controller Lock" through the controller's own MIDI output manager and a port that can be
// held: switched on it chooses the current hardware controller again, holds its port and tells the
// hardware; the port state shows in the parameter and the browser; switched off the port is given
// back 50 ms later; the hardware's request to connect holds the port only when it may be addressed.
// The instrument gains the lock parameter in the process-wide table: a binary of its own.

#include "MidiOutputDoubles.h"
#include "tests/controller/ControllerTestUtils.h"
#include "tests/controller/HardwareManagerDouble.h"
#include "vodizivudo/src/Midi/ControllerOutputMidi.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;

namespace
{
constexpr uint32_t kReceiveSoftConnect = 21;

struct SoftConnects : HardwareManagerDouble
{
    void SendSoftConnect(bool inActive) override { mSent.push_back(inActive); }
    std::vector<bool> mSent;
};

class MidiControllerLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool extended = [] {
            AddInstrumentParameters({"MIDI Controller Lock"}, {"Off", "On"});
            return true;
        }();
        (void)extended;
        mRecord.mDevices = {"Midi Through Port-0", "Keys 49"};
        GetControllerServiceFactories().mOutputMidiManager = [this](BaseController& ioController) {
            return MakeControllerOutputMidiManager(ioController, std::make_unique<RecordingFactory>(mRecord));
        };
        GetControllerServiceFactories().mOutputHWManager = [this](BaseController&) {
            auto manager = std::make_unique<SoftConnects>();
            mHardware = manager.get();
            return manager;
        };
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        Controller().CreateOutputHWManager();
        ASSERT_NE(mHardware, nullptr);
        mManager = dynamic_cast<OutputMidiManager*>(Controller().GetOutputMidiManager());
        ASSERT_NE(mManager, nullptr);
        ASSERT_TRUE(mManager->LoadMIDIControllersFile(mFolder.Write(
            "main.xml", "<defaultcontroller name=\"Keys\"/>"
                        "<controller name=\"Keys\" midiname=\"Keys 49\">"
                        "<action type=\"connect\" version=\"3\" subcommandid=\"2\" itemid=\"1\" init=\"1\"/></controller>"
                        "<controller name=\"Pads\" midiname=\"Pads\" openoutput=\"0\"/>")));
        ASSERT_TRUE(mManager->SelectControllerByName("Keys"));
        const auto lock = Controller().GetReservedSlotParamId(ReservedSlot::kMidiControllerLock, 0);
        ASSERT_TRUE(lock);
        mLock = *lock;
        mRecord.Clear();
        mRecord.mOpened.clear();
        mRecord.mLocks = 0;
        mHardware->mSent.clear();
    }
    void TearDown() override { GetControllerServiceFactories() = {}; }
    BaseController& Controller() { return *mInstance.mController; }
    float Lock() { return Controller().GetParamCurrentValue(mLock).GetFloat(); }
    void SwitchLock(float inValue, int32_t inSource = SourceKind::kHost)
    {
        Controller().ForceParamValue(inSource, mLock, ParamValue(inValue));
    }
    int32_t BrowserState()
    {
        Corvane::JuceCorvaneLib::PresetBrowserController* browser = BrowserOf(*Controller().GetPresetManager());
        return browser != nullptr ? browser->GetMidiFocusButtonState() : -1;
    }

    Folder mFolder;
    PortRecord mRecord;
    ControllerInstance mInstance;
    SoftConnects* mHardware = nullptr;
    OutputMidiManager* mManager = nullptr;
    uint32_t mLock = 0;
};
} // namespace

TEST_F(MidiControllerLock, SwitchedOnTheCurrentControllerIsChosenAgainAndItsPortHeld)
{
    SwitchLock(1.0f);
    // The port is opened again (its start-up messages with it) and held.
    EXPECT_EQ(mRecord.mOpened, std::vector<int32_t>{1});
    EXPECT_EQ(mRecord.Sent(), std::vector<Bytes>{Sysex({0x7F, 0x42, 0x00, 0x00, 2, 1})});
    EXPECT_EQ(mRecord.mLocks, 1);
    EXPECT_EQ(Lock(), 1.0f);
    EXPECT_EQ(BrowserState(), 2);
    EXPECT_EQ(mHardware->mSent, std::vector<bool>{true});
    EXPECT_EQ(mManager->GetCurrentDeviceName(), "Keys");

    // A port that will not be held: state 0, the parameter back off.
    mRecord.mRefuseLock = true;
    SwitchLock(1.0f, SourceKind::kMidi);
    EXPECT_EQ(mRecord.mLocks, 2);
    EXPECT_EQ(Lock(), 0.0f);
    EXPECT_EQ(BrowserState(), 0);

    // A controller without a port: nothing to hold.
    mRecord.mRefuseLock = false;
    ASSERT_FALSE(mManager->SelectControllerByName("Pads"));
    SwitchLock(1.0f);
    EXPECT_EQ(mRecord.mLocks, 2);
    EXPECT_EQ(Lock(), 0.0f);
    EXPECT_EQ(mManager->GetCurrentDeviceName(), "Pads");
}

TEST_F(MidiControllerLock, SwitchedOffThePortIsGivenBackLaterAndTheControllersOwnWritesOnlyMirror)
{
    SwitchLock(1.0f);
    ASSERT_EQ(Lock(), 1.0f);
    const int unlocks = mRecord.mUnlocks;
    MovedClock clock;
    SwitchLock(0.0f);
    clock.Advance(std::chrono::milliseconds(49));
    Controller().DispatchMessages();
    EXPECT_EQ(mRecord.mUnlocks, unlocks);
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    EXPECT_EQ(mRecord.mUnlocks, unlocks + 1);
    EXPECT_NE(mManager->GetCurrentOutputPort(), nullptr);   // given back, not closed

    // The controller writing the parameter (a port state) neither holds nor gives back.
    const int locks = mRecord.mLocks;
    SwitchLock(1.0f, SourceKind::kFramework);
    SwitchLock(0.0f, SourceKind::kFramework);
    clock.Advance(std::chrono::milliseconds(100));
    Controller().DispatchMessages();
    EXPECT_EQ(mRecord.mLocks, locks);
    EXPECT_EQ(mRecord.mUnlocks, unlocks + 1);
    EXPECT_TRUE(mRecord.mOpened.size() == 1u);
}

TEST_F(MidiControllerLock, TheHardwaresRequestToConnectHoldsThePortOnlyWhenItMaySpeak)
{
    const auto request = Controller().GetReservedInternalParamId(kReceiveSoftConnect, 0);
    ASSERT_TRUE(request);
    Controller().ForceParamValue(SourceKind::kMidi, *request, ParamValue(0.0f));
    EXPECT_EQ(mRecord.mLocks, 0);
    EXPECT_EQ(Lock(), 0.0f);

    mRecord.mCanSpeak = true;
    Controller().ForceParamValue(SourceKind::kMidi, *request, ParamValue(1.0f));   // above 0.5: no request
    EXPECT_EQ(mRecord.mLocks, 0);
    Controller().ForceParamValue(SourceKind::kMidi, *request, ParamValue(0.0f));
    EXPECT_EQ(mRecord.mLocks, 1);
    EXPECT_EQ(Lock(), 1.0f);
    EXPECT_EQ(BrowserState(), 2);
    // Only the hardware asks: the same value from the host holds nothing.
    Controller().ForceParamValue(SourceKind::kHost, *request, ParamValue(1.0f));
    Controller().ForceParamValue(SourceKind::kHost, *request, ParamValue(0.0f));
    EXPECT_EQ(mRecord.mLocks, 1);
}
