// The message listener's five timers: engine instances released once the audio thread hands
// them back, the browser selection offered to the hardware controller, the editor's keyboard
// focus, the part button's long press, the sound preview; ids outside the five and a listener
// without controller do nothing.

#include "ControllerTestUtils.h"
#include "HardwareManagerDouble.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::PresetDataId;

namespace
{

// Counts the part-settings action that a long press falls back to.
class PartCyclingController : public BaseController
{
public:
    // Replaces the base action, so a long press that falls through to the part settings only
    // raises the counter.
    void CyclePartSelection() override { ++mCycles; }
    int mCycles = 0;
};

struct Hardware : HardwareManagerDouble
{
    Hardware() { mBuildsBrowser = true; }
    // Records the offer before answering, so refused offers are counted too. The returned mTakes
    // decides who selects: true leaves the selection to the hardware, false makes the browser
    // select the row itself.
    bool OfferPresetSelection(int32_t inIndex, const PresetDataId& inPreset) override
    {
        mOffers.emplace_back(inIndex, inPreset.mName);
        return mTakes;
    }
    void ShowSplitPointPrompt() override { ++mPrompts; }

    bool mTakes = false;
    std::vector<std::pair<int32_t, std::string>> mOffers;
    int mPrompts = 0;
};

class MessageTimers : public ::testing::Test
{
protected:
    // Dispatching here drains what Initialize posted, so a later dispatch in a test runs only what
    // that test asked for. The listener must exist from this point, because the tests call it
    // without checking.
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        Controller().DispatchMessages();
        ASSERT_NE(Listener(), nullptr);
    }
    // The factories outlive the fixture, and the one set by InstallHardware captures this.
    // Resetting them keeps a later test from calling into a destroyed fixture.
    void TearDown() override { GetControllerServiceFactories() = {}; }

    BaseController& Controller() { return *mInstance.mController; }
    BaseControllerMessageListener* Listener() { return Controller().GetMessageListener(); }
    // Registers a factory for Hardware and has the controller build its manager through it. Each
    // run of the factory points mHardware at the new object, so callers should use the reference
    // from the latest call.
    Hardware& InstallHardware()
    {
        GetControllerServiceFactories().mOutputHWManager = [this](BaseController&) {
            auto made = std::make_unique<Hardware>();
            // The raw pointer has to be taken before the return moves ownership out of made. It
            // stays usable only as long as the manager's owner keeps the object.
            mHardware = made.get();
            return made;
        };
        Controller().CreateOutputHWManager();
        return *mHardware;
    }
    // Makes a preset with one child per part current. inCount may be at most 2, the size of the
    // instruments array. An instrument of 0 stands for an empty part: (37, 0, 2) gives two parts
    // with the second empty, while (37, 0, 1) gives a single part and never reads inSecond.
    void SetCurrentParts(int32_t inFirst, int32_t inSecond, size_t inCount = 2)
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        preset.mId.mName = "Parts";
        preset.mId.mInstrument = 60;
        const int32_t instruments[2] = {inFirst, inSecond};
        for (size_t i = 0; i < inCount; ++i)
        {
            PresetDataId part;
            part.mInstrument = instruments[i];
            preset.mChildren.push_back(part);
        }
        Controller().GetPresetManager()->SetCurrentPreset(preset, "", 0);
    }

    // Must stay declared before mInstance: members are initialised in declaration order, and the
    // initialiser of mInstance reads this pointer. The derived type is kept so that tests can read
    // mCycles.
    PartCyclingController* mCycling = new PartCyclingController();
    ControllerInstance mInstance{false, mCycling};
    // Does not own the object, and is null until the factory in InstallHardware has run.
    Hardware* mHardware = nullptr;
};

// Bank and instrument are fixed, so ids made here differ only in their name, which is what the
// tests compare.
PresetDataId MakeId(const char* inName)
{
    PresetDataId id;
    id.mName = inName;
    id.mBank = "Factory";
    id.mInstrument = 37;
    return id;
}

} // namespace

// Calls made on the test's own thread, which is also the one that dispatches, take effect at once.
// Calls from another thread take effect at the next DispatchMessages.
TEST_F(MessageTimers, StartAndStopFollowTheStartersFromAnyThread)
{
    for (int32_t id = 0; id < MessageTimer::kCount; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Controller().IsMessageTimerRunning(id));
        Controller().StartMessageTimer(id);
        EXPECT_TRUE(Controller().IsMessageTimerRunning(id));
        EXPECT_EQ(Listener()->getTimerInterval(id), MessageTimer::kIntervalsMs[id]);
        Controller().StopMessageTimer(id);
        EXPECT_FALSE(Controller().IsMessageTimerRunning(id));
    }
    // Another thread's request waits for the message thread.
    std::thread([this] { Controller().StartMessageTimer(MessageTimer::kLongPress); }).join();
    // The worker has been joined, so its request is already made. A timer that is still stopped
    // therefore shows that the start was deferred, not that the worker was slow.
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kLongPress));
    Controller().DispatchMessages();
    EXPECT_TRUE(Controller().IsMessageTimerRunning(MessageTimer::kLongPress));

    // terminate deletes the listener: every timer stops and nothing starts any more.
    Controller().terminate();
    EXPECT_EQ(Listener(), nullptr);
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kLongPress));
    // With the listener deleted there is nothing to start the timer on, so the call has to be
    // harmless and leave the state at not running.
    Controller().StartMessageTimer(MessageTimer::kLongPress);
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kLongPress));
}

TEST_F(MessageTimers, IdsOutsideTheFiveAreIgnored)
{
    // Valid ids run from 0 to 4, so -1 and 5 are the nearest values outside on either side.
    for (int32_t id : {-1, 5, 99})
    {
        SCOPED_TRACE(id);
        Controller().StartMessageTimer(id);
        // Goes to the listener directly as well, so that the id is checked there and not only in
        // the controller's wrapper. An interval of 0 is how the listener reports a timer that is
        // not running.
        Listener()->startTimer(id, 10);
        EXPECT_FALSE(Controller().IsMessageTimerRunning(id));
        EXPECT_EQ(Listener()->getTimerInterval(id), 0);
        EXPECT_NO_THROW(Listener()->timerCallback(id));
        EXPECT_NO_THROW(Controller().StopMessageTimer(id));
    }
    Listener()->startTimer(MessageTimer::kLongPress, 0);   // no interval: not a timer
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kLongPress));
}

// Once the controller is gone every callback returns at once; a deleted listener's queued ticks
// run nothing.
TEST_F(MessageTimers, WithoutControllerTheCallbacksDoNothing)
{
    Hardware& hardware = InstallHardware();
    // Only the listener's link back is cut. The controller still owns the listener and can be
    // asked afterwards whether any callback left a trace.
    Listener()->SetController(nullptr);
    for (int32_t id = 0; id < MessageTimer::kCount; ++id)
        Listener()->timerCallback(id);
    EXPECT_FALSE(Controller().TakeLongPressHandled());
    EXPECT_FALSE(Controller().TakeBrowseTimerFired());
    EXPECT_EQ(mCycling->mCycles, 0);
    EXPECT_TRUE(hardware.mOffers.empty());
    // Restores the link, so that the rest of the test and the teardown run with a connected
    // listener.
    Listener()->SetController(&Controller());

    MovedClock clock;
    // A second listener, independent of the controller's own, so that it can be deleted while its
    // timer is running.
    auto listener = std::make_unique<BaseControllerMessageListener>(&Controller());
    listener->startTimer(MessageTimer::kLongPress, 1);
    // The order matters: the listener goes first, then the clock moves 1 ms so that its tick would
    // be due, and the dispatch must not reach the deleted object.
    listener.reset();
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    EXPECT_FALSE(Controller().TakeLongPressHandled());
    EXPECT_EQ(mCycling->mCycles, 0);
}

// While the part button is held the timer keeps firing; the press acts once: the split-point
// prompt on the entry-level controller for a complete two-part preset, else the part settings.
TEST_F(MessageTimers, LongPressActsOncePerPress)
{
    // mPrompts and mCycles are the counts expected for one press. In each row exactly one of them
    // is 1, since a press ends in either the prompt or the part settings.
    struct Case
    {
        const char* mName;
        int32_t mFirst;
        int32_t mSecond;
        size_t mParts;
        const char* mController;
        bool mHardware;
        int mPrompts;
        int mCycles;
    };
    // The controller starts without a hardware manager; once installed it stays.
    const Case kCases[] = {
        {"no hardware manager", 37, 37, 2, "Tastra Essential mk3", false, 0, 1},
        {"split prompt", 37, 37, 2, "Tastra Essential mk3", true, 1, 0},
        {"other controller", 37, 37, 2, "Tastra mk3", true, 0, 1},
        {"second part empty", 37, 0, 2, "Tastra Essential mk3", true, 0, 1},
        {"one part", 37, 0, 1, "Tastra Essential mk3", true, 0, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        // Nothing removes the manager between cases, so a row without hardware has to come before
        // the rows that install it.
        Hardware* hardware = c.mHardware ? &InstallHardware() : nullptr;
        SetCurrentParts(c.mFirst, c.mSecond, c.mParts);
        Controller().SetCurrentMidiControllerName(c.mController);
        mCycling->mCycles = 0;
        // Prompts are measured as a difference and cycles from a reset counter, so earlier cases
        // do not leak into the result.
        const int promptsBefore = hardware != nullptr ? hardware->mPrompts : 0;

        // Two presses of three ticks make six callbacks but only two actions. The second press can
        // act only because reading the flag after the first one cleared it.
        for (int press = 0; press < 2; ++press)
        {
            Controller().StartMessageTimer(MessageTimer::kLongPress);
            for (int tick = 0; tick < 3; ++tick)
                Listener()->timerCallback(MessageTimer::kLongPress);
            // The release reads and clears the flag and stops the timer.
            EXPECT_TRUE(Controller().TakeLongPressHandled());
            EXPECT_FALSE(Controller().TakeLongPressHandled());
            Controller().StopMessageTimer(MessageTimer::kLongPress);
        }
        if (hardware != nullptr)
        {
            // For the "split prompt" row this is 2 * 1 = 2 new prompts, while the cycle count
            // below stays at 2 * 0 = 0.
            EXPECT_EQ(hardware->mPrompts - promptsBefore, 2 * c.mPrompts);
        }
        EXPECT_EQ(mCycling->mCycles, 2 * c.mCycles);
    }
}

// A second after a hardware browse step the browser's pending row becomes its selection, which
// goes to the hardware controller; when that does not take it the browser selects it itself.
TEST_F(MessageTimers, BrowserSelectionIsOfferedToTheHardwareFirst)
{
    auto* browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
        &Controller().GetPresetManager()->GetPresetBrowserController());
    // A failed pointer cast gives null instead of throwing, so the test ends here before browser
    // is used.
    ASSERT_NE(browser, nullptr);
    struct Case
    {
        const char* mName;
        bool mHardware;
        bool mTakes;
        // True whenever no hardware took the offer, either because there is none or because it
        // refused.
        bool mBrowserSelects;
    };
    const Case kCases[] = {
        {"no hardware manager", false, false, true},
        {"hardware refuses", true, false, true},
        {"hardware takes", true, true, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        Hardware* hardware = nullptr;
        if (c.mHardware)
        {
            hardware = &InstallHardware();
            hardware->mTakes = c.mTakes;
        }
        auto& filters = browser->GetFilters();
        filters.mPresetList = {{MakeId("First"), 1, "/presets/First.lumo"}, {MakeId("Second"), 2, "/presets/Second.lumo"}};
        // The index is zero-based, so 1 means the row "Second". After the tick it is -1, meaning
        // that no row is pending.
        filters.mPendingIndex = 1;
        // Drops the preset chosen by the previous case, which would otherwise already satisfy the
        // checks on the current one.
        browser->ClearCurrentPreset();
        // The callback is called by hand below. The timer is started only so that its stop can be
        // observed.
        Controller().StartMessageTimer(MessageTimer::kBrowserSelection);

        Listener()->timerCallback(MessageTimer::kBrowserSelection);
        EXPECT_EQ(browser->GetModel().mCurrentIndex, 1);
        EXPECT_EQ(browser->GetCurrentPresetId().mName, "Second");
        EXPECT_EQ(filters.mPendingIndex, -1);
        if (hardware != nullptr)
        {
            // Comparing the whole list also proves that the row was offered exactly once.
            EXPECT_EQ(hardware->mOffers, (std::vector<std::pair<int32_t, std::string>>{{1, "Second"}}));
        }
        // The current index moves to 1 in every case, but the row is marked as selected only if
        // the browser does it. When the hardware takes the offer, the list stays empty.
        EXPECT_EQ(browser->GetModel().mSelectedRows, c.mBrowserSelects ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        // The timer fires once per browse step.
        EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kBrowserSelection));
        EXPECT_TRUE(Controller().TakeBrowseTimerFired());
        EXPECT_FALSE(Controller().TakeBrowseTimerFired());
    }
    // Without the stop argument the timer goes on and no fire is noted.
    Controller().StartMessageTimer(MessageTimer::kBrowserSelection);
    Controller().RefreshBrowserSelection(false);
    EXPECT_TRUE(Controller().IsMessageTimerRunning(MessageTimer::kBrowserSelection));
    // The last case read the flag until it was clear, so false here means that this call did not
    // set it.
    EXPECT_FALSE(Controller().TakeBrowseTimerFired());
}

// While the hardware walks the filter categories, the selection waits until a list is entered.
TEST_F(MessageTimers, BrowsingFilterCategoriesOutsideAListOffersNothing)
{
    auto* browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
        &Controller().GetPresetManager()->GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    Hardware& hardware = InstallHardware();
    // Gives the browse root a category to enter. Browsing has to be started before the push can
    // step into it.
    browser->AddBrowseChild(browser->GetBrowseRoot(), "Types", Corvane::JuceCorvaneLib::BrowseNodeKind::Types, nullptr,
                            nullptr);
    browser->HardwareBrowseStart();
    browser->HardwareBrowsePush(false);   // into the highlighted category
    ASSERT_TRUE(browser->IsBrowsing());
    const Corvane::JuceCorvaneLib::BrowseNode* node = browser->GetCurrentBrowseNode();
    // Guards the premise of the test: being at no node counts as outside a list too, but on a list
    // item the selection would not be held back.
    ASSERT_TRUE(node == nullptr || node->mKind != Corvane::JuceCorvaneLib::BrowseNodeKind::ListItem);
    auto& filters = browser->GetFilters();
    filters.mPresetList = {{MakeId("First"), 1, "/presets/First.lumo"}};
    filters.mPendingIndex = 0;

    Controller().StartMessageTimer(MessageTimer::kBrowserSelection);
    Listener()->timerCallback(MessageTimer::kBrowserSelection);
    EXPECT_TRUE(hardware.mOffers.empty());
    // The row is still pending, unlike the -1 left by a selection that went through. The timer
    // stops and notes its fire all the same, so waiting does not mean ticking on.
    EXPECT_EQ(filters.mPendingIndex, 0);
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kBrowserSelection));
    EXPECT_TRUE(Controller().TakeBrowseTimerFired());
}

TEST_F(MessageTimers, EditorRootTakesTheKeyboardFocusThenTheTimerStops)
{
    // An editor whose root and focus are set by the test. A grab sets mFocused to mGrabWorks, so
    // the callback can find out within the same tick whether the grab succeeded.
    struct View : IEditorView
    {
        void ShowPartEditor(uint32_t) override {}
        bool HasRootComponent() const override { return mRoot; }
        bool RootHasKeyboardFocus() const override { return mFocused; }
        void GrabRootKeyboardFocus() override
        {
            ++mGrabs;
            mFocused = mGrabWorks;
        }
        bool mRoot = false;
        bool mFocused = false;
        bool mGrabWorks = false;
        int mGrabs = 0;
    };
    struct Case
    {
        const char* mName;
        bool mView;
        bool mRoot;
        bool mFocused;
        bool mGrabWorks;
        int mGrabs;
        bool mStillRunning;
    };
    // The timer goes on until the root has the focus. A missing editor, a missing root or a
    // refused grab leaves it running for another try, and focus that is already held stops it
    // without a grab.
    const Case kCases[] = {
        {"no editor", false, false, false, false, 0, true},
        {"root not built yet", true, false, false, false, 0, true},
        {"focus refused", true, true, false, false, 1, true},
        {"focus taken", true, true, false, true, 1, false},
        {"focus already held", true, true, true, true, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        View view;
        view.mRoot = c.mRoot;
        view.mFocused = c.mFocused;
        view.mGrabWorks = c.mGrabWorks;
        Controller().SetEditorView(c.mView ? &view : nullptr);
        Controller().StartMessageTimer(MessageTimer::kEditorFocus);
        Listener()->timerCallback(MessageTimer::kEditorFocus);
        EXPECT_EQ(view.mGrabs, c.mGrabs);
        EXPECT_EQ(Controller().IsMessageTimerRunning(MessageTimer::kEditorFocus), c.mStillRunning);
        // The view is a local of this loop pass, so the controller has to let go of it before it
        // is destroyed. Stopping the timer gives the next case a fresh start.
        Controller().SetEditorView(nullptr);
        Controller().StopMessageTimer(MessageTimer::kEditorFocus);
    }
}

// The assertion fixes the premise that preview is disabled. A single tick then has to stop the
// timer, as there is nothing to wait for.
TEST_F(MessageTimers, WithoutPreviewPlayerThePreviewTimerStopsAtOnce)
{
    ASSERT_FALSE(Controller().IsSoundPreviewEnabled());
    Controller().StartMessageTimer(MessageTimer::kSoundPreview);
    Listener()->timerCallback(MessageTimer::kSoundPreview);
    EXPECT_FALSE(Controller().IsMessageTimerRunning(MessageTimer::kSoundPreview));
}

// Timer 0 with the engine host: slots whose old engine waits (state 3) get it released and go
// back to 0; other non-zero states are pending and keep the timer going.
class EngineReleaseTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        mManager = Controller().GetPlugInsManager();
        ASSERT_NE(mManager, nullptr);
        // Slot 0 needs a running main engine, because the release test exchanges it to obtain an
        // old one.
        ASSERT_NE(mManager->GetMainInstance(0).mHandler, nullptr);
        Controller().DispatchMessages();
    }
    BaseController& Controller() { return *mInstance.mController; }

    // Passes true where MessageTimers passes false, which gives this fixture the engine host its
    // tests work on.
    ControllerInstance mInstance{true};
    PlugInsManager* mManager = nullptr;
};

TEST_F(EngineReleaseTimer, ReleasesWaitingEnginesAndStopsWhenNothingIsPending)
{
    // The smaller count keeps the loops within both the manager's slots and the controller's slot
    // data. The same loops index the three-entry case tables, so the result must not exceed 3.
    const uint32_t slots = std::min<uint32_t>(mManager->GetSlotCount(), kControllerSlotCount);
    ASSERT_GE(slots, 1u);
    struct Case
    {
        const char* mName;
        int32_t mBefore[3];
        int32_t mAfter[3];
        bool mStillRunning;
        // The number of slots up to the last non-zero state: {2, 0, 3} uses slot 2 and therefore
        // needs 3.
        uint32_t mSlotsNeeded;
    };
    const Case kCases[] = {
        {"one to release", {3, 0, 0}, {0, 0, 0}, false, 1},
        {"requested", {1, 0, 0}, {1, 0, 0}, true, 1},
        {"release and one pending", {3, 1, 0}, {0, 1, 0}, true, 2},
        {"in progress", {2, 0, 3}, {2, 0, 0}, true, 3},
        {"nothing", {0, 0, 0}, {0, 0, 0}, false, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        if (slots < c.mSlotsNeeded)
            continue;   // the engine host of this build has fewer slots
        // Slot 0's engine retires into the second entry, as after an exchange.
        Controller().SetProcessStopped();
        const int32_t ids[3] = {37, 0, 0};
        Controller().GetSlotData(0, 0).mHasEngine = true;
        Controller().SwapEnginesForPreset(ids, 0);
        // Remembers whether the exchange really left an old engine behind. Without one, the check
        // for its release further down would prove nothing.
        const bool retired = mManager->GetSecondInstance(0).mHandler != nullptr;
        // Done after the exchange, so that the states of the case replace whatever the exchange
        // left in the slots.
        for (uint32_t slot = 0; slot < slots; ++slot)
            Controller().GetSlotData(0, slot).mEngineSwapState = c.mBefore[slot];
        Controller().StartMessageTimer(MessageTimer::kEngineRelease);
        Controller().GetMessageListener()->timerCallback(MessageTimer::kEngineRelease);
        // For {3, 1, 0}, slot 0 is released and becomes 0, slot 1 stays at 1, and that one pending
        // slot keeps the timer running.
        for (uint32_t slot = 0; slot < slots; ++slot)
            EXPECT_EQ(Controller().GetSlotData(0, slot).mEngineSwapState.load(), c.mAfter[slot]) << "slot " << slot;
        // Only a slot in state 3 may have its engine released, so the second entry is checked only
        // for cases that start slot 0 there.
        if (c.mBefore[0] == 3 && retired)
        {
            EXPECT_EQ(mManager->GetSecondInstance(0).mHandler, nullptr);
        }
        EXPECT_EQ(Controller().IsMessageTimerRunning(MessageTimer::kEngineRelease), c.mStillRunning);
        // Returns the slots to idle, so that a pending state from this case cannot affect the next
        // exchange.
        for (uint32_t slot = 0; slot < slots; ++slot)
            Controller().GetSlotData(0, slot).mEngineSwapState = EngineSwap::kIdle;
        Controller().StopMessageTimer(MessageTimer::kEngineRelease);
    }
}

// The timer runs from the controller's message dispatch, 10 ms after a start asked from another
// thread (the preset loader's).
TEST_F(EngineReleaseTimer, TicksThroughTheMessageDispatch)
{
    Controller().GetSlotData(0, 0).mEngineSwapState = EngineSwap::kDone;
    MovedClock clock;
    std::thread([this] { Controller().StartMessageTimer(MessageTimer::kEngineRelease); }).join();
    Controller().DispatchMessages();
    EXPECT_TRUE(Controller().IsSwapCompletionTimerRunning());
    // Tests both sides of the 10 ms interval: at 9 ms the state must be untouched, and 1 ms more
    // makes the tick due. The time counts from the dispatch that started the timer.
    clock.Advance(std::chrono::milliseconds(9));
    Controller().DispatchMessages();
    EXPECT_EQ(Controller().GetSlotData(0, 0).mEngineSwapState.load(), EngineSwap::kDone) << "ticked before its time";
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    EXPECT_EQ(Controller().GetSlotData(0, 0).mEngineSwapState.load(), EngineSwap::kIdle);
    // No other slot was set to pending, so the first tick is also the last.
    EXPECT_FALSE(Controller().IsSwapCompletionTimerRunning());
}
