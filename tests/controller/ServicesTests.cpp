// The controller's services and the pop-ups that wait for the editor: port failures with their
// Retry, the missing-file notice shown by the browser view, the delayed release of the port, the
// hardware controller's name and lock state, and the creation of the services.

#include "ControllerTestUtils.h"
#include "HardwareManagerDouble.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Runs the controller against fakes whose state the tests can read and change. Start initializes
// the controller, installs a factory for the fake MIDI manager and has the controller create it;
// the fake writes into the fixture's MidiState, so results stay readable while the controller
// holds the manager. The popup fake keeps the button actions it is given, so a test can press a
// button by calling the stored function. For delayed work a test moves the clock and then calls
// DispatchMessages. The service factories are global, so TearDown empties them after each test.
struct MidiState
{
    bool mOpens = false;
    int mOpenCalls = 0;
    std::string mTried;
    bool mWantsNotice = true;
    bool mHasPort = true;
    int mUnlocks = 0;
};

// One object plays the manager, its port factory and the current port, so the lookups return this
// object itself. It holds only a reference to the test's state, which the test can therefore
// change between calls.
struct FakeMidiManager : IOutputMidiManager, IMidiOutputPortFactory, IMidiOutputPort
{
    explicit FakeMidiManager(MidiState& ioState) : mState(ioState) {}
    bool OpenPort(const std::string& inName) override
    {
        ++mState.mOpenCalls;
        mState.mTried = inName;
        return mState.mOpens;
    }
    // Gives the last name tried, even when that open failed.
    std::string GetPortName() const override { return mState.mTried; }
    IMidiOutputPortFactory* GetPortFactory() override { return this; }
    IMidiOutputPort* GetCurrentOutputPort() override { return mState.mHasPort ? this : nullptr; }
    bool WantsPortFailureNotice() const override { return mState.mWantsNotice; }
    std::string GetOpenFailureMessage(const std::string& inName) const override { return "Close " + inName + "."; }
    bool LockPort() override { return true; }
    bool UnlockPort() override
    {
        ++mState.mUnlocks;
        return true;
    }
    MidiState& mState;
};

// Serves both as the editor's popup lookup and as the popup it finds. With mPresent false the
// lookup gives null, like a view that has no popup in it.
struct FakePopup : Corvane::JuceCorvaneLib::IMessagePopup, IEditorPopups
{
    Corvane::JuceCorvaneLib::IMessagePopup* FindMessagePopup() override { return mPresent ? this : nullptr; }
    void SetType(int32_t inType) override { mType = inType; }
    void SetTitle(const std::string& inTitle) override { mTitle = inTitle; }
    std::string GetTitle() const override { return mTitle; }
    void SetMessage(const std::string& inText) override { mMessage = inText; }
    void FitToMessage(const std::string&) override {}
    // The index must be 0 to 2, as the arrays hold three entries. Label and action share the
    // index, so calling mActions[0] presses the button labelled mLabels[0]. The two flags are
    // ignored.
    void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction, bool, bool) override
    {
        mLabels[size_t(inIndex)] = inLabel;
        mActions[size_t(inIndex)] = std::move(inAction);
    }
    void Open() override { ++mOpens; }
    void Close() override { ++mCloses; }
    bool mPresent = true;
    int32_t mType = -1;
    std::string mTitle;
    std::string mMessage;
    std::array<std::string, 3> mLabels;
    std::array<std::function<bool()>, 3> mActions;
    int mOpens = 0;
    int mCloses = 0;
};

struct FakeHWManager : HardwareManagerDouble
{
    bool BuildSysexBrowser(const std::string& inName, bool inForce) override
    {
        // The force flag becomes part of the recorded text, so a test that expects plain "Keys 49"
        // also checks that the build was not forced.
        mBuilt.push_back(inName + (inForce ? " forced" : ""));
        return mBuilds;
    }
    void RefreshBrowser(bool) override { ++mBrowserRefreshes; }
    void RefreshParts() override { ++mPartRefreshes; }
    bool mBuilds = true;
    std::vector<std::string> mBuilt;
    int mBrowserRefreshes = 0;
    int mPartRefreshes = 0;
};

class ControllerServices : public ::testing::Test
{
protected:
    // The host context has to be in place before Initialize. The MIDI factory is installed after
    // it, so the manager is created by an explicit call here.
    void Start(const char* inHostName = "Lumo Test Host")
    {
        mInstance.mHost = Steinberg::owned(new Corvane::Host::HostContext(inHostName));
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        GetControllerServiceFactories().mOutputMidiManager = [this](BaseController&) {
            return std::make_unique<FakeMidiManager>(mMidi);
        };
        Controller().CreateOutputMidiManager();
    }
    void TearDown() override { GetControllerServiceFactories() = {}; }
    BaseController& Controller() { return *mInstance.mController; }

    ControllerInstance mInstance;
    MidiState mMidi;
    FakePopup mPopup;
};
} // namespace

TEST_F(ControllerServices, PortFailureWaitsForTheEditorAndRetries)
{
    Start();
    // No editor is set yet, so the failed open leaves one entry in the queue and opens nothing.
    Controller().TryOpenMidiPort("Keys 49");
    EXPECT_EQ(Controller().GetDeferredPopupCount(), 1u);
    EXPECT_EQ(mPopup.mOpens, 0);

    Controller().SetEditorPopups(&mPopup);
    Controller().RunDeferredPopups();
    EXPECT_EQ(Controller().GetDeferredPopupCount(), 0u);
    ASSERT_EQ(mPopup.mOpens, 1);
    EXPECT_EQ(mPopup.mType, 4);
    EXPECT_EQ(mPopup.mTitle, "Information");
    EXPECT_EQ(mPopup.mMessage, "Close Keys 49.");
    EXPECT_EQ(mPopup.mLabels[0], "Retry");
    EXPECT_EQ(mPopup.mLabels[1], "Cancel");
    EXPECT_TRUE(mPopup.mActions[1]());

    // Retry tries the port again 200 ms later; with the editor open a second failure shows at once.
    MovedClock clock;
    Controller().DispatchMessages();
    EXPECT_TRUE(mPopup.mActions[0]());
    // The two steps pin the delay to the millisecond: at 199 ms the count is still 1, from the
    // first try, and at 200 ms it becomes 2.
    clock.Advance(std::chrono::milliseconds(199));
    Controller().DispatchMessages();
    EXPECT_EQ(mMidi.mOpenCalls, 1) << "retried before its time";
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    EXPECT_EQ(mMidi.mOpenCalls, 2);
    EXPECT_EQ(mPopup.mOpens, 2);
    // Members are destroyed in reverse order, so mPopup goes before the controller; the pointer is
    // cleared while the popup still exists.
    Controller().SetEditorPopups(nullptr);
}

TEST_F(ControllerServices, PortFailureTextsAndWhenNothingIsShown)
{
    // The host name selects the text: under this one the message is "Couldn't open port ...",
    // while under the default host it is the manager's own "Close ...".
    Start("Standalone Corvane");
    Controller().SetEditorPopups(&mPopup);
    Controller().TryOpenMidiPort("Keys 61");
    EXPECT_EQ(mPopup.mMessage, "Couldn't open port Keys 61.");

    // Each of the next three calls has one reason to stay silent: no notice wanted, the port
    // opens, or no popup in the view. The other conditions are put back each time, so the open
    // count of 1 comes from the first call alone.
    mMidi.mWantsNotice = false;   // the hardware controller does not ask for the notice
    Controller().TryOpenMidiPort("Keys 61");
    mMidi.mWantsNotice = true;
    mMidi.mOpens = true;
    Controller().TryOpenMidiPort("Keys 61");
    mMidi.mOpens = false;
    mPopup.mPresent = false;   // no "MessagePopup" in the view
    Controller().TryOpenMidiPort("Keys 61");
    EXPECT_EQ(mPopup.mOpens, 1);
    Controller().SetEditorPopups(nullptr);
}

TEST_F(ControllerServices, TheMissingFileNoticeWithoutABrowserViewShowsNothingAndTheQueueGoesOn)
{
    // The notice itself is the browser view's (its test builds one); here the editor has none.
    Start();
    Controller().DisplayMissingFilePopup();
    int ran = 0;
    // Queued after the notice was requested, so ran reaching 1 shows that the notice did not stop
    // the run.
    Controller().QueueDeferredPopup([&ran](BaseController&) { ++ran; });
    Controller().RunDeferredPopups();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Controller().GetDeferredPopupCount(), 0u);
    EXPECT_LT(mInstance.mLog.Find("exception caught when creating view"), 0);
}

TEST_F(ControllerServices, ADeferredPopupThatFailsEndsTheRun)
{
    Start();
    Controller().QueueDeferredPopup([](BaseController&) { throw std::runtime_error("no editor part"); });
    int ran = 0;
    Controller().QueueDeferredPopup([&ran](BaseController&) { ++ran; });
    Controller().RunDeferredPopups();
    EXPECT_GE(mInstance.mLog.Find("exception caught when creating view :no editor part"), 0);
    EXPECT_EQ(ran, 0);
    // The entry that threw has left the queue and the one behind it still waits. If the failing
    // entry stayed, the next run would throw again and ran would remain 0.
    EXPECT_EQ(Controller().GetDeferredPopupCount(), 1u);
    Controller().RunDeferredPopups();
    EXPECT_EQ(ran, 1);
}

TEST_F(ControllerServices, PortIsReleasedLater)
{
    Start();
    MovedClock clock;
    Controller().ReleaseMidiController();
    clock.Advance(std::chrono::milliseconds(49));
    Controller().DispatchMessages();
    EXPECT_EQ(mMidi.mUnlocks, 0);
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    EXPECT_EQ(mMidi.mUnlocks, 1);
    // Without a current port there is nothing to unlock, so the count stays 1 even after the full
    // 50 ms.
    mMidi.mHasPort = false;
    Controller().ReleaseMidiController();
    clock.Advance(std::chrono::milliseconds(50));
    Controller().DispatchMessages();
    EXPECT_EQ(mMidi.mUnlocks, 1);
}

TEST_F(ControllerServices, HardwareControllerNameAndLockState)
{
    Start();
    FakeHWManager* hardware = nullptr;
    GetControllerServiceFactories().mOutputHWManager = [&hardware](BaseController&) {
        auto manager = std::make_unique<FakeHWManager>();
        // The controller owns the manager; this raw pointer is kept for the checks and follows the
        // latest one the factory made.
        hardware = manager.get();
        return manager;
    };
    const size_t listeners = Controller().GetUndoSystem().GetListenerCount();
    Controller().CreateOutputHWManager();
    // Creating the manager a second time must not add another undo listener: the count ends one
    // above where it started, not two.
    Controller().CreateOutputHWManager();
    EXPECT_EQ(Controller().GetUndoSystem().GetListenerCount(), listeners + 1);
    ASSERT_EQ(Controller().GetOutputHWManager(), hardware);
    EXPECT_EQ(hardware->mPartRefreshes, 1);

    Controller().SetCurrentMidiControllerName("Keys 49");
    EXPECT_EQ(Controller().GetSettings().at("MidiController"), "Keys 49");
    EXPECT_EQ(hardware->mBuilt, std::vector<std::string>{"Keys 49"});
    EXPECT_EQ(hardware->mBrowserRefreshes, 1);
    hardware->mBuilds = false;
    // The name is stored even when the build fails, while the browser refresh depends on the
    // build: the setting changes to "Keys 61" and the refresh count stays 1.
    Controller().SetCurrentMidiControllerName("Keys 61");
    EXPECT_EQ(Controller().GetSettings().at("MidiController"), "Keys 61");
    EXPECT_EQ(hardware->mBrowserRefreshes, 1);   // a failed build leaves the browser as it was

    // This instrument has no lock parameter: the states change nothing.
    for (uint32_t state : {2u, 0u, 5u})
        Controller().SetMidiControllerLockState(state);
    EXPECT_FALSE(Controller().GetReservedSlotParamId(67, 0).has_value());
}

TEST_F(ControllerServices, ServicesThatAreNotInstalled)
{
    Start();
    // Emptied after Start, so the controller is initialized but the creation calls below find no
    // maker and must cope with that.
    GetControllerServiceFactories() = {};
    Controller().CreateOutputHWManager();
    EXPECT_EQ(Controller().GetOutputHWManager(), nullptr);
    EXPECT_GE(mInstance.mLog.Find("hardware-controller manager not available"), 0);
    EXPECT_EQ(Controller().CreateRemoteController(), nullptr);
    EXPECT_FALSE(Controller().IsProductKind9());
    // The preset browser created by initialize refreshes its filters.
    EXPECT_NO_THROW(Controller().RefreshPresetBrowser());

    std::string consoleName;
    GetControllerServiceFactories().mRemoteController = [&consoleName](BaseController&, const std::string& inName) {
        consoleName = inName;
        return std::make_unique<IRemoteController>();
    };
    // The same call gave null above, so the factory is looked up on each call and an earlier miss
    // is not remembered.
    EXPECT_NE(Controller().CreateRemoteController(), nullptr);
    EXPECT_EQ(consoleName, "Lumo V.control");
}
