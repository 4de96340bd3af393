// Work handed to the message thread: the message kinds posted from other threads, the slot view
// refresh they start, the hardware controller named by a restored state, and the names older
// states saved.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/MidiControllerNames.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
struct Recorder : IParamListener
{
    void OnParamChanged(uint32_t inId, const ParamValue&, int32_t inSource) override { mCalls.push_back({inId, inSource}); }
    std::vector<std::pair<uint32_t, int32_t>> mCalls;
};

class Messages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        Controller().DispatchMessages();   // what start-up posted
        mInstance.mHost->TakeEdits();
    }
    BaseController& Controller() { return *mInstance.mController; }

    // Posts from a thread of its own, as a host or the preset loader would.
    void PostFromWorker(int32_t inKind, int32_t inValue, float inFloat)
    {
        std::thread([&] { Controller().PostControllerMessage(inKind, inValue, inFloat); }).join();
    }

    // A host-visible parameter of slot 0 that presets carry, and one they do not.
    uint32_t ParamWithFlag(bool inSavedInPreset)
    {
        VstParam* param = FindVstParam(Controller(), [inSavedInPreset](const VstParam& inParam) {
            const ParamDescriptor& descriptor = inParam.GetDescriptor();
            return descriptor.HasFlag(kFlagSavedInPreset) == inSavedInPreset && !descriptor.HasFlag(kFlagIgnoreOnLoad) &&
                   !descriptor.HasFlag(kFlagOptimizeLoad);
        });
        EXPECT_NE(param, nullptr);
        return param != nullptr ? param->GetId() : kNoParamId;
    }

    ControllerInstance mInstance;
};
} // namespace

TEST(MidiControllerNames, SavedNamesAreRenamed)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"Tastra 3", "Tastra mk3"}, {"Tastra 25", "Tastra"},   {"Tastra 49", "Tastra"},
        {"Tastra 61", "Tastra"},    {"Tastra 88", "Tastra"},   {"Kibo MKII", "Kibo mkII"},
        {"Tastra mkII 88", "Tastra mkII"},
        // Whole names only, compared exactly.
        {"Tastra 61 ", "Tastra 61 "}, {"tastra 61", "tastra 61"}, {"Kibo mkII", "Kibo mkII"}, {"", ""},
    };
    for (const auto& [saved, current] : kCases)
    {
        SCOPED_TRACE(saved);
        EXPECT_EQ(RenameSavedMidiController(saved), current);
    }
}

TEST(MidiControllerNames, ItemMatchIgnoresCaseAndKeyCounts)
{
    const std::vector<std::string> items = {"None", "Tastra", "Kibo Pro", "Pipit"};
    struct Case
    {
        const char* mName;
        std::optional<float> mValue;
    };
    const Case kCases[] = {
        {"None", 0.0f},
        {"TASTRA", 1.0f / 3.0f},
        {"pipit", 1.0f},
        {"Kibo 49 Pro", 2.0f / 3.0f},     // " 49 " is a key count
        {"Kibo 40 Pro", std::nullopt},    // 0 is not one of the digits
        {"Kibo 4 Pro", std::nullopt},
        {"Tastra 61", std::nullopt},      // the count needs a space after it
        {"Unknown", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(FindMidiControllerItemValue(c.mName, items), c.mValue);
    }
    EXPECT_EQ(FindMidiControllerItemValue("solo", {"Solo"}), 0.0f);
    EXPECT_EQ(FindMidiControllerItemValue("solo", {}), std::nullopt);
}

// Kind 3 marks every slot; the refresh replays the values of the slots that hold an instrument
// (here slot 0 only) to their listeners, with the reason as the source. Reason 4 (a loaded
// preset) replays only what presets carry and ends the preset manager's loading state.
TEST_F(Messages, SlotPresetAppliedRefreshesTheMarkedSlots)
{
    const uint32_t carried = ParamWithFlag(true);
    const uint32_t notCarried = ParamWithFlag(false);
    Recorder listener;
    Controller().RegisterController(carried, &listener);
    Controller().RegisterController(notCarried, &listener);

    struct Case
    {
        int32_t mReason;
        bool mCarriedHeard;
        bool mNotCarriedHeard;
    };
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{4, true, false}})
    {
        SCOPED_TRACE(c.mReason);
        listener.mCalls.clear();
        PostFromWorker(BaseController::kSlotPresetApplied, c.mReason, 0.0f);
        for (uint32_t slot = 0; slot < 3; ++slot)
            EXPECT_TRUE(Controller().IsSlotRefreshPending(slot));
        EXPECT_TRUE(listener.mCalls.empty());   // nothing before the message thread runs it

        EXPECT_EQ(Controller().DispatchMessages(), 1u);
        EXPECT_FALSE(Controller().IsSlotRefreshPending(0));
        // The parts hold no instrument: they stay marked for when one comes.
        EXPECT_TRUE(Controller().IsSlotRefreshPending(1));
        EXPECT_TRUE(Controller().IsSlotRefreshPending(2));
        const auto heard = [&](uint32_t inId) {
            return std::count(listener.mCalls.begin(), listener.mCalls.end(), std::make_pair(inId, c.mReason));
        };
        EXPECT_EQ(heard(carried), c.mCarriedHeard ? 1 : 0);
        EXPECT_EQ(heard(notCarried), c.mNotCarriedHeard ? 1 : 0);
    }
    EXPECT_TRUE(Controller().IsPresetRefreshPending());
    EXPECT_FALSE(Controller().IsLoadingPreset());
}

TEST_F(Messages, BadSlotsAndUnknownKindsAreIgnored)
{
    for (int32_t slot : {-2, 3, 1000})
    {
        SCOPED_TRACE(slot);
        EXPECT_NO_THROW(Controller().OnSlotPresetApplied(slot, 4));
        EXPECT_NO_THROW(Controller().RequestSlotViewRefresh(uint32_t(slot), 4));
        EXPECT_NO_THROW(Controller().SetPresetLoadingFlag(uint32_t(slot), 4));
    }
    for (int32_t kind : {-5, 99, 1000})
    {
        SCOPED_TRACE(kind);
        PostFromWorker(kind, 0, 0.5f);
        EXPECT_EQ(Controller().DispatchMessages(), 1u);
    }
    // Parameter writes posted with ids that name nothing (beyond the slots, beyond slot 0's
    // parameters, an empty part) run on the message thread and change nothing.
    const ParamValues before = SnapshotParams(Controller());
    std::thread([this] {
        for (uint32_t id : {3000005u, 999999u, 1000000u})
        {
            Controller().ForceParamValue(SourceKind::kGui, id, ParamValue(0.5f));
            Controller().SetParamValue(SourceKind::kGui, id, ParamValue(0.5f));
        }
    }).join();
    EXPECT_NO_THROW(EXPECT_EQ(Controller().DispatchMessages(), 6u));
    EXPECT_TRUE(SnapshotParams(Controller()) == before);
    EXPECT_TRUE(mInstance.mHost->TakeEdits().empty());
}

// After terminate the parameters and managers are gone: messages that still arrive are dropped
// unhandled, whatever their kind.
TEST_F(Messages, MessagesAfterTerminateAreDropped)
{
    const uint32_t id = ParamWithFlag(true);
    ASSERT_EQ(Controller().terminate(), Steinberg::kResultOk);
    std::thread([&] {
        Controller().ForceParamValue(SourceKind::kGui, id, ParamValue(0.5f));
        Controller().SetParamValue(SourceKind::kGui, id, ParamValue(0.25f));
    }).join();
    for (int32_t kind = BaseController::kApplyState; kind <= BaseController::kLoadMonoStereoDefault; ++kind)
        PostFromWorker(kind, kind == BaseController::kSlotPresetApplied ? 4 : 2, 1.0f);
    EXPECT_NO_THROW(Controller().DispatchMessages());
    for (int32_t kind = BaseController::kForceParam; kind <= BaseController::kLoadMonoStereoDefault; ++kind)
    {
        SCOPED_TRACE(kind);
        EXPECT_GE(mInstance.mLog.Find("message of kind " + std::to_string(kind) + " dropped"), 0);
    }
}

// Kind 4 tells the host to ask for the latency again, unless a supported rate came back before
// the message ran.
TEST_F(Messages, UnsupportedRateNoticeOnlyWhileTheRateIsUnsupported)
{
    auto latencyRestarts = [this] {
        int count = 0;
        for (const auto& edit : mInstance.mHost->TakeEdits())
            count += edit.kind == 'r' && (int32_t(edit.value) & Steinberg::Vst::kLatencyChanged) != 0 ? 1 : 0;
        return count;
    };
    PostFromWorker(BaseController::kSampleRateUnsupported, 0, 0.0f);
    Controller().DispatchMessages();
    EXPECT_EQ(latencyRestarts(), 0);

    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 8000.0};
    Controller().setupProcessing(setup);
    PostFromWorker(BaseController::kSampleRateUnsupported, 0, 0.0f);
    Controller().DispatchMessages();
    EXPECT_GE(latencyRestarts(), 1);
}

// A restored state names the hardware controller it was saved with: the name of an older version
// is renamed, reaches the preset browser, and the mapping manager refreshes part 0.
TEST_F(Messages, RestoredStateSelectsTheSavedMidiController)
{
    struct Mappings : IParamMappingManager
    {
        std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
        std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
        size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
        void ClearSlot(uint32_t) override {}
        void SwapSlotRecords(uint32_t) override {}
        void RefreshMappings(uint32_t inPart, const std::string& inName) override
        {
            mRefreshes.push_back(std::to_string(inPart) + ":" + inName);
            mRestoringAtRefresh = mController != nullptr && mController->IsRestoringHostState();
        }
        BaseController* mController = nullptr;
        bool mRestoringAtRefresh = true;
        std::vector<std::string>& mRefreshes;
        explicit Mappings(std::vector<std::string>& ioRefreshes) : mRefreshes(ioRefreshes) {}
    };

    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    const auto nameId = source.mController->GetReservedInternalParamId(ReservedInternal::kMidiControllerName, 0);
    ASSERT_TRUE(nameId.has_value());
    char saved[32] = {};
    std::strcpy(saved, "Tastra 61");
    ParamValue name;
    name.SetData(saved, sizeof(saved));
    ASSERT_TRUE(source.mController->ForceParamValue(SourceKind::kFramework, *nameId, name));
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream(), false);
    ASSERT_EQ(source.mController->getState(stream.get()), Steinberg::kResultOk);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);

    std::vector<std::string> refreshes;
    auto mappings = std::make_unique<Mappings>(refreshes);
    mappings->mController = &Controller();
    const Mappings& installed = *mappings;
    Controller().SetParamMappingManager(std::move(mappings));
    std::thread([&] { EXPECT_EQ(Controller().setState(stream.get()), Steinberg::kResultOk); }).join();
    EXPECT_TRUE(refreshes.empty());
    Controller().DispatchMessages();

    auto* browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
        &Controller().GetPresetManager()->GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetMidiControllerName(), "Tastra");
    EXPECT_EQ(refreshes, std::vector<std::string>{"0:"});
    // The restore is over when the mappings follow it.
    EXPECT_FALSE(installed.mRestoringAtRefresh);
    EXPECT_FALSE(Controller().IsRestoringHostState());
    // No "MIDI Controller" item of this installation names it: the choice goes back to the first.
    const auto choice = Controller().GetReservedInternalParamId(ReservedInternal::kMidiController, 0);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(Controller().GetParamValue(*choice), 0.0f);
}

// A loaded preset while the instrument itself is edited (current part 0) rebuilds the parts' GUIs
// in the open editor; with a part edited, the part follows the preset instead.
TEST_F(Messages, PresetLoadedOnPartZeroRebuildsThePartGuis)
{
    struct View : IEditorView
    {
        void ShowPartEditor(uint32_t) override {}
        void RebuildPartGuis() override { ++mRebuilds; }
        int mRebuilds = 0;
    } view;
    Controller().SetEditorView(&view);
    Corvane::JuceCorvaneLib::PresetManager& manager = *Controller().GetPresetManager();
    for (const auto& [part, rebuilds] : {std::pair{0, 1}, std::pair{1, 0}})
    {
        SCOPED_TRACE(part);
        view.mRebuilds = 0;
        manager.SetCurrentPart(part);
        Controller().OnSlotPresetApplied(0, 4);
        EXPECT_EQ(view.mRebuilds, rebuilds);
    }
    manager.SetCurrentPart(0);
    Controller().SetEditorView(nullptr);
}
