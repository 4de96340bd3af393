// Processing set-up beyond buses and rates: the unsupported-rate notice in the editor and to the
// standalone application, and the slot 0 rules that the engine host is configured from.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/actions/EngineCache.h"
#include "vodizivudo/src/actions/ParamRuleCreators.h"
#include "vodizivudo/src/actions/PolyLimiter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{

// Records what the controller sends to the standalone application and exposes the set-up step.
class RecordingController : public BaseController
{
public:
    // Records the message and passes nothing on. A payload of exactly four bytes is copied into an
    // integer; a null one or one of another size is noted as -1.
    void SendToStandaloneHost(int32_t inMessageId, const void* inBytes, size_t inSize) override
    {
        int32_t value = -1;
        if (inBytes != nullptr && inSize == sizeof(value))
            std::memcpy(&value, inBytes, sizeof(value));
        mSent.emplace_back(inMessageId, value);
    }
    using BaseController::InitProcessing;

    std::vector<std::pair<int32_t, int32_t>> mSent;   // message id, 4-byte payload
};

// One object plays both the editor and its message pop-up, and hands itself out as the pop-up
// unless mHasPopup is false. It only notes texts and counts calls: Close does not clear the title,
// so the title stays until the controller or a test sets another.
struct EditorPopups : Corvane::JuceCorvaneLib::IMessagePopup, IEditorPopups
{
    Corvane::JuceCorvaneLib::IMessagePopup* FindMessagePopup() override { return mHasPopup ? this : nullptr; }
    void SignalStandaloneHost() override { ++mSignals; }
    void SetType(int32_t) override {}
    void SetTitle(const std::string& inTitle) override { mTitle = inTitle; }
    std::string GetTitle() const override { return mTitle; }
    void SetMessage(const std::string& inText) override { mMessage = inText; }
    void FitToMessage(const std::string& inText) override { mFitted = inText; }
    void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction, bool, bool) override
    {
        // Only the first button is kept. Its action is stored and not run, so that a test can
        // press it when it chooses.
        if (inIndex == 0)
        {
            mFirstButton = inLabel;
            mFirstAction = std::move(inAction);
        }
    }
    void Open() override { ++mOpens; }
    void Close() override { ++mCloses; }

    bool mHasPopup = true;
    std::string mTitle;
    std::string mMessage;
    std::string mFitted;
    std::string mFirstButton;
    std::function<bool()> mFirstAction;
    int mOpens = 0;
    int mCloses = 0;
    int mSignals = 0;
};

Steinberg::Vst::ProcessSetup MakeSetup(double inRate)
{
    return Steinberg::Vst::ProcessSetup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, inRate};
}

} // namespace

TEST(SampleRateNotice, ShownOnceInTheEditorAndToldToTheStandaloneApplication)
{
    struct Case
    {
        const char* host;
        bool standalone;
    } cases[] = {{"Standalone Corvane", true}, {"Lumo Test Host", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        // The instance is given this controller; the plain pointer stays behind to reach mSent and
        // is used only while the instance lives.
        auto* recording = new RecordingController();
        ControllerInstance instance(false, recording);
        // The host context is exchanged before Initialize, so that the controller starts up under
        // the host name of the case. Only "Standalone Corvane" is expected to receive messages.
        instance.mHost = Steinberg::owned(new Corvane::Host::HostContext(c.host));
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        BaseController& controller = *instance.mController;
        EditorPopups editor;
        controller.SetEditorPopups(&editor);
        // Runs what the start-up and the new editor have queued; with the recorded messages
        // cleared next, everything seen later comes from the rate changes.
        controller.DispatchMessages();
        recording->mSent.clear();

        // The host is told by the set-up's result.
        Steinberg::Vst::ProcessSetup low = MakeSetup(22050.0);
        // 22050 Hz lies below the lowest supported rate of 44100 Hz, so the set-up is refused at
        // once, while the notice waits for the next dispatch.
        EXPECT_EQ(controller.setupProcessing(low), Steinberg::kResultFalse);
        EXPECT_EQ(editor.mOpens, 0);   // shown on the message thread
        controller.DispatchMessages();
        EXPECT_EQ(editor.mTitle, "Unsupported Sample Rate");
        EXPECT_EQ(editor.mMessage,
                  "This sample rate is not supported. Please select a sample rate between 44100 Hz and 384000 Hz.");
        EXPECT_EQ(editor.mFitted, editor.mMessage);
        EXPECT_EQ(editor.mOpens, 1);
        // The standalone application hears of it when the user closes the notice with "Ok".
        using Sent = std::vector<std::pair<int32_t, int32_t>>;
        EXPECT_TRUE(recording->mSent.empty());
        EXPECT_EQ(editor.mFirstButton, "Ok");
        ASSERT_TRUE(editor.mFirstAction);
        // Calls the stored action in place of a click.
        EXPECT_TRUE(editor.mFirstAction());
        // Message 17 carries the lowest supported rate and message 18 the highest, in that order.
        // Another host gets neither message, although the notice looks the same there.
        EXPECT_EQ(recording->mSent, (c.standalone ? Sent{{17, 44100}, {18, 384000}} : Sent{}));
        EXPECT_EQ(editor.mSignals, c.standalone ? 1 : 0);

        // Still unsupported: no second notice.
        controller.setupProcessing(low);
        // A result of 0 means that the repeated set-up did not even queue a notice, which is
        // stricter than finding none opened.
        EXPECT_EQ(controller.DispatchMessages(), 0u);
        EXPECT_EQ(editor.mOpens, 1);

        // A supported rate closes the notice, but not a pop-up that shows something else.
        editor.mTitle = "Information";
        Steinberg::Vst::ProcessSetup good = MakeSetup(48000.0);
        EXPECT_EQ(controller.setupProcessing(good), Steinberg::kResultOk);
        EXPECT_EQ(editor.mCloses, 0);
        // The title is how the notice is recognised: with "Information" showing, the supported
        // rate left the pop-up alone, and with the title back, a second set-up at the same 48000
        // Hz closes it.
        editor.mTitle = "Unsupported Sample Rate";
        controller.setupProcessing(good);
        EXPECT_EQ(editor.mCloses, 1);
        // The editor was declared after the instance and is destroyed before it, so the controller
        // has to let go of the pointer here.
        controller.SetEditorPopups(nullptr);
    }
}

// An editor whose view has no "MessagePopup" is an installation fault: the notice fails on the
// message thread (logged) before the host is asked for the latency again.
TEST(SampleRateNotice, MissingMessagePopupIsReported)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    EditorPopups editor;
    editor.mHasPopup = false;
    controller.SetEditorPopups(&editor);
    controller.DispatchMessages();
    // Takes the edits made so far, so that the search for restart requests below covers only the
    // failed notice.
    instance.mHost->TakeEdits();
    Steinberg::Vst::ProcessSetup low = MakeSetup(22050.0);
    controller.setupProcessing(low);
    // The error raised in the queued task must end in the log and not leave the dispatch.
    EXPECT_NO_THROW(controller.DispatchMessages());
    EXPECT_GE(instance.mLog.Find("Mandatory component MessagePopup not found"), 0);
    EXPECT_EQ(editor.mOpens, 0);
    // An 'r' entry would be a restart request to the host, and the failure has to come before it
    // is made.
    for (const auto& edit : instance.mHost->TakeEdits())
        EXPECT_NE(edit.kind, 'r');
    controller.SetEditorPopups(nullptr);
}

TEST(SampleRateNotice, WithoutEditorNothingIsShownOrSent)
{
    auto* recording = new RecordingController();
    ControllerInstance instance(false, recording);
    instance.mHost = Steinberg::owned(new Corvane::Host::HostContext("Standalone Corvane"));
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    controller.DispatchMessages();
    recording->mSent.clear();
    // 400000 Hz is above the highest supported rate of 384000 Hz, so this covers the upper end,
    // where the other notice tests use 22050 Hz.
    Steinberg::Vst::ProcessSetup low = MakeSetup(400000.0);
    controller.setupProcessing(low);
    controller.DispatchMessages();
    // The rate is still known to be unsupported. Nothing is sent even to the standalone
    // application, because the message depends on a button that exists only in an editor's notice.
    EXPECT_FALSE(controller.IsSampleRateSupported());
    EXPECT_TRUE(recording->mSent.empty());
}

// Rules of slot 0 that processing set-up hands to the engine host.
class SlotRulesAtSetUp : public ::testing::Test
{
protected:
    // Writes its calls into a list owned by the fixture, so that they can still be read after the
    // controller has replaced the limiter. The list must therefore outlive each limiter made with
    // it.
    struct Limiter : PolyLimiter
    {
        explicit Limiter(std::vector<std::pair<int32_t, bool>>& ioCalls) : mCalls(ioCalls) {}
        void SetInstrument(int32_t inInstrumentId, bool inMulti) override { mCalls.emplace_back(inInstrumentId, inMulti); }
        void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}
        std::vector<std::pair<int32_t, bool>>& mCalls;
    };

    void SetUp() override
    {
        // Registered before a test creates its controller, so the rules built during Initialize
        // already use these creators. This one captures the fixture, which ties it to the
        // fixture's lifetime.
        ParamRuleCreators::Register("poly_limiter", [this](const RuleCreation&) -> std::unique_ptr<IParamAction> {
            return std::make_unique<Limiter>(mLimiterCalls);
        });
        // The numbers are all different, so that a mix-up on the way to the engine host shows: for
        // key 0 a preload count of 1 and a maximum of 2, and a budget of 3. The last argument
        // returns as the wait for asynchronous loads.
        ParamRuleCreators::Register("engine_cache", [](const RuleCreation&) -> std::unique_ptr<IParamAction> {
            EngineCache::BoundsMap bounds;
            bounds[0] = EngineCountBounds{1, 2};
            return std::make_unique<EngineCache>(std::move(bounds), 3, PresetTransitionKind::kPlayBoth, true);
        });
        mFolder = std::filesystem::path(LUMO_BINARY_DIR) / ("slot-rules-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        // The registry is reached through static calls and lasts beyond the test; a creator left
        // in it would write to a fixture that no longer exists.
        ParamRuleCreators::Unregister("poly_limiter");
        ParamRuleCreators::Unregister("engine_cache");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    std::string WriteActions(const std::string& inName, const std::string& inBody)
    {
        // Wraps the rules in the root element that the reader expects, so an empty body still
        // gives a well-formed file, just one without rules. The temporary stream closes the file
        // before the path is used.
        const std::filesystem::path path = mFolder / inName;
        std::ofstream(path) << "<rootnode syntax_version=\"2\">" << inBody << "</rootnode>";
        return path.string();
    }

    std::vector<std::pair<int32_t, bool>> mLimiterCalls;
    std::filesystem::path mFolder;
};

TEST_F(SlotRulesAtSetUp, LimiterAndEngineCacheReachTheEngineHost)
{
    auto* recording = new RecordingController();
    ControllerInstance instance(false, recording);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    controller.CreateAndAddAllParamActions(0, WriteActions("rules_actions.xml", "<poly_limiter/><engine_cache/>"));
    // Held by reference, so the same variable shows the slot's pointers again after the rules have
    // been rebuilt below.
    const SlotData& slot0 = controller.GetSlotData(0, 0);
    ASSERT_NE(slot0.mPolyLimiter, nullptr);
    ASSERT_NE(slot0.mEngineCache, nullptr);
    EXPECT_EQ(controller.GetPolyLimiter(0), slot0.mPolyLimiter);

    mLimiterCalls.clear();   // those of the product's own limiter, replaced above
    // Runs the set-up step again, now with the test's rules in slot 0. It is callable here because
    // RecordingController makes it public.
    recording->InitProcessing();
    using Calls = std::vector<std::pair<int32_t, bool>>;
    // The set-up names the instrument to the limiter exactly once, and not as a multi.
    EXPECT_EQ(mLimiterCalls, (Calls{{37, false}}));
    PlugInsManager* manager = controller.GetPlugInsManager();
    ASSERT_NE(manager, nullptr);
    // The transition kind kPlayBoth arrives at the engine host as 2.
    EXPECT_EQ(manager->GetTransitionKind(), 2u);
    EXPECT_TRUE(manager->GetWaitForAsyncLoad());
    EXPECT_EQ(manager->GetEngineCacheBudget(), 3u);
    EXPECT_EQ(manager->GetEngineCacheLimits(0).mPreloadCount, 1u);
    EXPECT_EQ(manager->GetEngineCacheLimits(0).mMaximumCount, 2u);

    // Rebuilt rules without them: the records point at nothing, the engine host keeps no cache.
    controller.CreateAndAddAllParamActions(0, WriteActions("empty_actions.xml", ""));
    EXPECT_EQ(slot0.mPolyLimiter, nullptr);
    EXPECT_EQ(slot0.mEngineCache, nullptr);
    // The second set-up must also take back what the first one handed over: the transition kind
    // falls from 2 to 0 and the budget from 3 to 0.
    recording->InitProcessing();
    EXPECT_EQ(controller.GetPlugInsManager()->GetTransitionKind(), 0u);
    EXPECT_EQ(controller.GetPlugInsManager()->GetEngineCacheBudget(), 0u);
    // Still the single call from before, since slot 0 no longer has a limiter to tell.
    EXPECT_EQ(mLimiterCalls.size(), 1u);
}

#ifdef LUMO_ENGINE_LIBRARY
// Built only when an engine library is configured, because the expected range is read from the
// loaded engine itself.
TEST(ProcessingSetUp, TheEngineRateRangeGoesToTheStandaloneApplication)
{
    auto* recording = new RecordingController();
    ControllerInstance instance(true, recording);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    const PlugInHandler* handler = recording->GetPlugInsManager()->GetMainInstance(0).mHandler.get();
    ASSERT_NE(handler, nullptr);
    using Sent = std::vector<std::pair<int32_t, int32_t>>;
    // The list was not cleared after Initialize, so these two messages must be all that the
    // start-up sends. The rates are converted to 32-bit integers, the form of the recorded
    // payload.
    EXPECT_EQ(recording->mSent, (Sent{{17, int32_t(handler->GetInfo().mMinSampleRate)},
                                      {18, int32_t(handler->GetInfo().mMaxSampleRate)}}));
}
#endif

// The audio side reads host values of a slot from the process data manager's caches: they hold
// the controller's values once the slot is bound, and again after a restored state rebinds it.
TEST(ProcessDataCaches, FilledWhenSlotsAreBoundAndRefreshedOnRebinding)
{
    ControllerInstance instance(true);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    ProcessDataManager* data = controller.GetProcessDataManager();
    ASSERT_NE(data, nullptr);
    VstParam* param = FindVstParam(controller, [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    // No value has been set yet, so a match here shows that binding the slot has already filled
    // the cache.
    EXPECT_FLOAT_EQ(data->GetCachedValue(param->GetId()), param->GetValue().GetFloat());

    // The false tells the smart pointer to take over the reference that the new stream starts
    // with, without adding another; otherwise the stream would never be freed.
    Steinberg::IPtr<Steinberg::MemoryStream> state(new Steinberg::MemoryStream(), false);
    // Picks whichever of 0.125 and 0.875 is on the far side of the present value. Both are exact
    // in binary, and one minus either gives the other.
    const float changed = param->GetValue().GetFloat() > 0.5f ? 0.125f : 0.875f;
    controller.ForceParamValue(SourceKind::kFramework, param->GetId(), ParamValue(changed));
    ASSERT_EQ(controller.getState(state.get()), Steinberg::kResultOk);
    // Moves the parameter away again after the state was saved, so that the final match can come
    // only from the restored state and not from a value left in the cache.
    controller.ForceParamValue(SourceKind::kFramework, param->GetId(), ParamValue(1.0f - changed));
    // Writing has left the position at the end of the stream, so it must be rewound before the
    // state can be read.
    state->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(controller.setState(state.get()), Steinberg::kResultOk);
    controller.DispatchMessages();
    EXPECT_FLOAT_EQ(data->GetCachedValue(param->GetId()), changed);
}

namespace
{
// A product controller's view of the processing code's hooks.
class HookedController : public BaseController
{
public:
    // Notes the slots in the order in which they are bound, so that the test can check the
    // sequence as well as the set.
    void OnSlotEngineBound(uint32_t inSlot) override { mBound.push_back(inSlot); }
    void OnProcessBlock(Steinberg::Vst::ProcessData& ioData) override { mBlocks.push_back(ioData.numSamples); }
    // Always says yes, so that the start-up takes the preview path; the test expects the log to
    // say that no preview is available.
    bool IsSoundPreviewEnabled() const override { return true; }
    using BaseController::RaiseProcessingRequestFlag;

    std::vector<uint32_t> mBound;
    std::vector<Steinberg::int32> mBlocks;
};
} // namespace

TEST(ProcessingHooks, BindingProcessAndRequestFlag)
{
    auto* hooked = new HookedController();
    ControllerInstance instance(false, hooked);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_GE(instance.mLog.Find("[InitProcessing] sound preview not available"), 0);
    // Binding slot 0 binds every slot, the empty parts too; a part is bound alone.
    hooked->mBound.clear();
    // The list is emptied first because the start-up may have bound slots already.
    EXPECT_TRUE(hooked->BindSlotParametersToEngines(0, false));
    EXPECT_EQ(hooked->mBound, (std::vector<uint32_t>{0, 1, 2}));
    hooked->mBound.clear();
    hooked->BindSlotParametersToEngines(2, true);
    EXPECT_EQ(hooked->mBound, std::vector<uint32_t>{2});

    // All zero: no samples and no buffers, the kind of call with which a VST3 host passes on
    // parameter changes alone. The hook must be reached for it too, with a count of 0.
    Steinberg::Vst::ProcessData flush{};
    EXPECT_EQ(hooked->process(flush), Steinberg::kResultOk);
    EXPECT_EQ(hooked->mBlocks, std::vector<Steinberg::int32>{0});

    // Taking the flag also lowers it: nothing before it is raised, true for the first take, and
    // false again for the second, so one request is served once.
    EXPECT_FALSE(hooked->TakeProcessingRequestFlag());
    hooked->RaiseProcessingRequestFlag();
    EXPECT_TRUE(hooked->TakeProcessingRequestFlag());
    EXPECT_FALSE(hooked->TakeProcessingRequestFlag());
}
