// Instrument changes of the parts and the commit of a load into the standby bank.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"
#include "jucecorvanelib/src/PresetManager/IAsyncPresetLoadSteps.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <unistd.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// The fixture is built anew for each test, so slots filled or emptied in one test never reach the
// next. Part ids follow one pattern throughout: slot * 1000000 plus the index of the descriptor,
// so slot 1's fourth parameter is 1000003.
class SlotLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, which lets the helpers below
        // dereference the controller and its descriptors without checking them.
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        CLog::GetInstance()->SetCategoryLevel("timing", 6, 0);
    }
    BaseController& Controller() { return *mInstance.mController; }
    const ParameterDescriptors& Descriptors() { return *Controller().GetInstrumentDescriptors(); }

    // The first float parameter of the instrument at or after an index.
    uint32_t FloatIndexFrom(uint32_t inIndex)
    {
        const auto& vst = Descriptors().GetVstDescriptors();
        while (inIndex < vst.size() && !vst[inIndex].mDefaultValue.IsFloat())
            ++inIndex;
        // The check has to be an EXPECT because ASSERT needs a void function. When no float
        // parameter is left, the size of the list is returned, which is one past the last valid
        // index.
        EXPECT_LT(inIndex, vst.size());
        return inIndex;
    }

    ControllerInstance mInstance;
};
} // namespace

// Takes slot 1 from empty to an instrument, to the same instrument again and back to empty, then
// tries requests that must leave slots 2 and 3 empty. The order matters, since each stage starts
// from the state the one before it left.
TEST_F(SlotLoad, InstrumentChangeOfAPart)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    // A reference into the record of bank 0, so the checks after the second change read the
    // updated flags without fetching the record again.
    const SlotData& slot = Controller().GetSlotData(0, 1);
    EXPECT_EQ(slot.mInstrumentId, instrument);
    EXPECT_TRUE(slot.mMappingUpdatePending);
    EXPECT_TRUE(slot.mEngineUpdatePending);
    const uint32_t vstCount = uint32_t(Descriptors().GetVstParamCount());
    // Checks both edges of the host-visible range. With 10 parameters, 1000009 must exist and
    // 1000010 must not.
    EXPECT_NE(Controller().FindParameter(1000000u + vstCount - 1), nullptr);
    EXPECT_EQ(Controller().FindParameter(1000000u + vstCount), nullptr);
    // Internal parameters are counted from zero on their own and told apart by the bit, so this is
    // the first internal parameter of slot 1 and does not collide with 1000000.
    EXPECT_NE(Controller().FindParameter(1000000u | kInternalParamBit), nullptr);
    EXPECT_EQ(Controller().GetParamIdFromName(Descriptors().GetVstDescriptors()[3].mName, 1), 1000003u);
    // One reload is logged for the first change. The same count is checked again after the second
    // change, where a total of 2 would mean the parameters had been rebuilt.
    EXPECT_EQ(mInstance.mLog.Count("Reload params "), 1u);

    // The instrument it already holds: flags written, nothing reloaded.
    BaseParameter* kept = Controller().FindParameter(1000000u | kInternalParamBit);
    Controller().ChangeSlotInstrument(1, instrument);
    EXPECT_FALSE(slot.mMappingUpdatePending);
    // Engines run only with the engine library, which this instance lacks.
    EXPECT_FALSE(slot.mEngineUpdatePending);
    // The address is compared, not the value, so a rebuild that produced equal parameters would be
    // noticed too. The log count covers a rebuilt object that happens to land on the same address.
    EXPECT_EQ(Controller().FindParameter(1000000u | kInternalParamBit), kept);
    EXPECT_EQ(mInstance.mLog.Count("Reload params "), 1u);

    // Emptied, an instrument nobody describes, and a slot the controller does not have.
    Controller().ChangeSlotInstrument(1, 0);
    EXPECT_FALSE(Controller().HasSlotInstrument(1));
    EXPECT_EQ(Controller().FindParameter(1000000u), nullptr);
    Controller().ChangeSlotInstrument(2, 999);
    EXPECT_FALSE(Controller().HasSlotInstrument(2));
    // Find gives a position, so 0 is a hit as well.
    EXPECT_GE(mInstance.mLog.Find("no parameters for instrument 999"), 0);
    Controller().ChangeSlotInstrument(3, instrument);
    EXPECT_EQ(Controller().FindParameter(3000000u), nullptr);
    // Slot 0 keeps the instrument itself.
    Controller().ChangeSlotInstrument(0, 0);
    EXPECT_EQ(Controller().GetSlotInstrumentId(0), instrument);
}

namespace
{
// Stores each call as text, with the notify flag as a suffix, so one vector comparison checks
// slot, flag and order. A plain "unload 1" therefore means the slot was unloaded with inNotify
// false.
struct PartEditorCalls : IEditorView
{
    void ShowPartEditor(uint32_t) override {}
    void UnloadSlotGui(uint32_t inSlot, bool inNotify) override
    {
        mCalls.push_back("unload " + std::to_string(inSlot) + (inNotify ? " notify" : ""));
    }
    std::vector<std::string> mCalls;
};

// Writes into a vector outside the object, because the controller takes ownership of the object
// through a unique_ptr and the test still has to read and clear the results.
struct ConsoleCalls : IRemoteController
{
    explicit ConsoleCalls(std::vector<uint32_t>& ioCleared) : mCleared(ioCleared) {}
    void ClearSlotTable(uint32_t inSlot) override { mCleared.push_back(inSlot); }
    std::vector<uint32_t>& mCleared;
};
} // namespace

// A part that receives another instrument on the message thread first lets go of the one it
// held (its GUI is taken down without touching "GUI Visible", the remote console forgets the
// slot) and the preset manager learns whether the edited preset plays one part; a part that
// keeps its instrument keeps everything.
TEST_F(SlotLoad, APartLetsGoOfItsInstrumentBeforeItTakesAnother)
{
    PartEditorCalls editor;
    Controller().SetEditorView(&editor);
    std::vector<uint32_t> cleared;
    Controller().SetRemoteController(std::make_unique<ConsoleCalls>(cleared));
    const int32_t own = Controller().GetInstrumentId();
    // The steps build on each other. Slot 1 goes from empty to the instrument, which already
    // counts as a change and unloads; then it gets the same one, which causes no calls; then it is
    // emptied, which unloads again and turns the single-part flag off.
    struct Step
    {
        int32_t instrument;
        std::vector<std::string> editor;
        std::vector<uint32_t> cleared;
        bool singlePart;
    } steps[] = {
        {own, {"unload 1"}, {1}, true},
        {own, {}, {}, true},
        {0, {"unload 1"}, {1}, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.instrument);
        // Both records are emptied before the change, so a step is compared with its own calls and
        // not with those of earlier steps.
        editor.mCalls.clear();
        cleared.clear();
        Controller().ChangeSlotInstrument(1, step.instrument);
        EXPECT_EQ(editor.mCalls, step.editor);
        EXPECT_EQ(cleared, step.cleared);
        EXPECT_EQ(Controller().GetPresetManager()->IsSinglePart(), step.singlePart);
    }
    // The editor lives on this function's stack while the controller belongs to the fixture and
    // outlives the body, so the pointer has to be withdrawn before the function returns.
    Controller().SetEditorView(nullptr);
}

// Bank 0 is the copy that plays and bank 1 the standby copy. The three parameters cover the three
// outcomes of marking: equal in both banks, different in bank 1, and equal but still changing in
// bank 0.
TEST_F(SlotLoad, CommitOfAStandbyLoadOfAPart)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    // Builds slot 1's parameters in bank 1. The change before it ran on this thread and filled
    // bank 0, so without this call the bank 1 lookups below would find nothing to mark or set.
    Controller().RegisterSlotParameters(1, instrument, 1);
    const uint32_t same = 1000000u + FloatIndexFrom(0);
    // Takes the part offset off to get back to an index, then searches from the next one. If the
    // first floats sit at indexes 2 and 5, same is 1000002 and moving is 1000000 plus the search
    // from 3, that is 1000005.
    const uint32_t moving = 1000000u + FloatIndexFrom(same - 1000000u + 1);
    const uint32_t edited = 1000000u + FloatIndexFrom(moving - 1000000u + 1);
    // The loader wrote every value of bank 1 and marked it as changing.
    for (uint32_t id : {same, moving, edited})
        Controller().GetParameterInBank(id, 1)->SetChanging(true);
    const float before = Controller().GetParameterInBank(moving, 0)->GetValue().GetFloat();
    // Picks a value on the other side of the middle, so it always differs from the current one:
    // 0.7 gives 0.125 and 0.3 gives 0.875. Both are exact in binary, which allows comparing with
    // EXPECT_EQ.
    const float loaded = before > 0.5f ? 0.125f : 0.875f;
    ParamValue loadedValue(loaded);
    Controller().GetParameterInBank(moving, 1)->SetValue(loadedValue, SourceKind::kSilent, ParamNotifyMode::kNever);
    Controller().GetParameterInBank(edited, 0)->SetChanging(true);   // being applied in bank 0

    // Clears the changing flag in bank 1 where the commit would alter nothing. Equal values are
    // not enough: edited holds the same value in both banks but keeps its flag, because its
    // counterpart in bank 0 is still being applied.
    Controller().MarkUnchangedParams(1);
    EXPECT_FALSE(Controller().GetParameterInBank(same, 1)->IsChanging());
    EXPECT_TRUE(Controller().GetParameterInBank(moving, 1)->IsChanging());
    EXPECT_TRUE(Controller().GetParameterInBank(edited, 1)->IsChanging());

    Controller().CommitSlotLoad(1, 1);
    EXPECT_EQ(Controller().GetParamValue(moving), loaded);
    // The commit exchanges the two copies and does not overwrite one with the other, so the value
    // that was playing is found in bank 1 afterwards.
    EXPECT_EQ(Controller().GetParameterInBank(moving, 1)->GetValue().GetFloat(), before);
    EXPECT_EQ(Controller().GetSlotData(0, 1).mInstrumentId, instrument);
    EXPECT_FALSE(Controller().GetSlotData(0, 1).mMappingUpdatePending);
    EXPECT_FALSE(Controller().GetSlotData(0, 1).mEngineUpdatePending);
    // The id is optional, so the value is checked only if the instrument has this parameter. It is
    // looked up on slot 0 although the commit was for slot 1.
    if (const auto active = Controller().GetReservedSlotParamId(ReservedSlot::kSlotActive1, 0))
        EXPECT_EQ(Controller().GetParamValue(*active), 1.0f);

    // A direct load (mode 0) exchanges nothing.
    Controller().CommitSlotLoad(1, 0);
    // After the exchange bank 1 holds the old value, so a second exchange would bring that value
    // back here. Seeing the loaded one shows that mode 0 left the banks alone.
    EXPECT_EQ(Controller().GetParamValue(moving), loaded);
    // Slot 7 lies beyond the controller's slots. No expectation follows, so the test asks only
    // that the call returns.
    Controller().CommitSlotLoad(7, 1);
}

// Slot 0 is the one whose parameters the host lists, so its commit is checked through the host's
// own calls: count, normalized value and info must stay consistent while the objects behind them
// change.
TEST_F(SlotLoad, CommitOfSlotZeroGivesTheHostTheLoadedParameters)
{
    const Steinberg::int32 count = Controller().getParameterCount();
    // Slot 0 has no offset, so the index of a descriptor is also its parameter id.
    const uint32_t id = FloatIndexFrom(0);
    const double before = Controller().getParamNormalized(id);
    // Nothing built in bank 1: the host keeps its parameters.
    Controller().CommitSlotLoad(0, 1);
    EXPECT_EQ(Controller().getParameterCount(), count);
    EXPECT_EQ(Controller().getParamNormalized(id), before);

    Controller().RegisterSlotParameters(0, Controller().GetInstrumentId(), 1);
    const float loaded = before > 0.5 ? 0.125f : 0.875f;
    ParamValue loadedValue(loaded);
    Controller().GetParameterInBank(id, 1)->SetValue(loadedValue, SourceKind::kSilent, ParamNotifyMode::kNever);
    EXPECT_EQ(Controller().getParamNormalized(id), before);   // bank 0 untouched until the commit
    Controller().CommitSlotLoad(0, 1);
    EXPECT_EQ(Controller().getParameterCount(), count);
    // The host interface works in double. Widening the float is exact, so the two can be compared
    // for equality.
    EXPECT_EQ(Controller().getParamNormalized(id), double(loaded));
    Steinberg::Vst::ParameterInfo info{};
    // The call takes a position in the host's list, not an id. Getting the same number back as the
    // id shows that the exchange kept the order of the list.
    ASSERT_EQ(Controller().getParameterInfo(Steinberg::int32(id), info), Steinberg::kResultOk);
    EXPECT_EQ(info.id, id);
    EXPECT_EQ(Controller().GetParameterInBank(id, 1)->GetValue().GetFloat(), float(before));
}

// --- Loads into the standby copy, on the preset loader's thread ---

namespace
{
using Corvane::JuceCorvaneLib::AsyncPresetLoader;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetToLoadInfo;

// Runs a function on a preset loader thread whose request goes to the standby copy, as the
// preset manager's worker does for an asynchronous load.
class StandbyLoaderThread : public Corvane::JuceCorvaneLib::IAsyncPresetLoadSteps
{
public:
    StandbyLoaderThread() { mLoader.Start(); }
    // Blocks until the loader thread has run the function, so callers may capture their locals by
    // reference. The path goes through LoadInitialisedPreset, which runs the work, to
    // DeliverLoadResult, which releases the wait. One request is handled at a time, since there is
    // a single slot for the work and the promise.
    void Run(std::function<void()> inWork)
    {
        // The work and the promise are stored before the request is made, because the loader
        // thread may read them as soon as RequestLoad hands it over.
        mWork = std::move(inWork);
        std::promise<void> done;
        mDone = &done;
        PresetToLoadInfo request;
        request.mPath = "standby";
        request.mAsync = 1;
        mLoader.RequestLoad(request);
        // The limit turns a loader that never answers into a test failure instead of a hang.
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(120)), std::future_status::ready);
    }
    const AsyncPresetLoader* GetLoader() const { return &mLoader; }

    int InitPresetToLoad(const PresetToLoadInfo&, PresetData&, bool) override { return 0; }
    bool LoadInitialisedPreset(const PresetToLoadInfo&, PresetData&) override
    {
        mWork();
        return true;
    }
    bool LoadPreset(PresetData&, uint32_t, Corvane::JuceCorvaneLib::IPresetParamWrapper*, bool) override { return true; }
    bool HasController() const override { return true; }
    bool IsMultiPartMode() const override { return false; }
    void PrepareSlotInstrument(uint32_t, Corvane::JuceCorvaneLib::InstrumentId) override {}
    // A promise accepts one value only, which is why Run makes a new one for each request.
    void DeliverLoadResult(int) override { mDone->set_value(); }

private:
    std::function<void()> mWork;
    std::promise<void>* mDone = nullptr;
    // Declared last, so it is constructed after the members its thread reads and destroyed before
    // them.
    AsyncPresetLoader mLoader{*this};
};

// Replaces the loader the controller consults with the test's own. Work started through Run is
// then seen as a load into bank 1, while the same calls on the test's thread still address bank 0.
class StandbyTestController : public BaseController
{
public:
    explicit StandbyTestController(const StandbyLoaderThread& inLoader) : mLoader(inLoader) {}

protected:
    const AsyncPresetLoader* GetAsyncPresetLoader() const override { return mLoader.GetLoader(); }

private:
    // Held by reference, so the loader has to outlive the controller.
    const StandbyLoaderThread& mLoader;
};

class StandbyLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        CLog::GetInstance()->SetCategoryLevel("timing", 6, 0);
    }
    BaseController& Controller() { return *mInstance.mController; }

    // Declared before the instance: the controller asks it which bank a thread loads into.
    StandbyLoaderThread mLoader;
    // Created without the engine library, so the tests of this fixture look at parameters, ids and
    // records. The engine tests further down pass true.
    ControllerInstance mInstance{false, new StandbyTestController(mLoader)};
};

// Float parameters of a part that hold different values in the two copies after a load.
std::vector<uint32_t> FloatIdsOfPart(BaseController& inController, uint32_t inCount)
{
    std::vector<uint32_t> ids;
    const auto& vst = inController.GetInstrumentDescriptors()->GetVstDescriptors();
    // Stops at the requested number or at the end of the descriptors, so the result can be shorter
    // than asked for and callers have to check its size. The ids are those of slot 1.
    for (uint32_t i = 0; i < vst.size() && ids.size() < inCount; ++i)
        if (vst[i].mDefaultValue.IsFloat())
            ids.push_back(1000000u + i);
    return ids;
}
} // namespace

TEST_F(StandbyLoad, APartLoadedOnTheLoaderThreadBecomesCurrentWithItsListeners)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    const std::vector<uint32_t> ids = FloatIdsOfPart(Controller(), 3);
    ASSERT_EQ(ids.size(), 3u);
    const uint32_t loadedId = ids[0], keptId = ids[1], editedId = ids[2];
    // The first listener registers while the old copy plays, the second on the loader thread for
    // the standby copy. The two show that listeners of either copy survive the exchange.
    HeardValues before, during;
    Controller().RegisterController(loadedId, &before);
    // A value changed on the message thread and not held by the preset stays as it is.
    const float edited = Controller().GetParamValue(editedId) > 0.5f ? 0.2f : 0.8f;
    // The commit exchanges the copies, so this edit can survive only if the preparation of the
    // standby slot brings the playing value over. The preset below deliberately does not mention
    // this parameter.
    Controller().ApplyParamValue(SourceKind::kGui, editedId, ParamValue(edited));
    const float kept = Controller().GetParamValue(keptId);
    const float loaded = Controller().GetParamValue(loadedId) > 0.5f ? 0.125f : 0.875f;

    // The order is that of a real load: the instrument first, then the preparation of the standby
    // slot, then the preset's values, which have to come last to win over whatever the first two
    // steps put there.
    mLoader.Run([&] {
        Controller().ChangeSlotInstrument(1, instrument);
        Controller().PrepareStandbySlot(1, instrument);
        EXPECT_EQ(Controller().GetLoadingBankIndex(), 1u);
        ParamValue value(loaded), same(kept);
        EXPECT_TRUE(Controller().SetParamValueFromPreset(loadedId, value));
        // Writes the value the parameter already has. The commit must then leave it unchanged and
        // no longer marked as changing.
        EXPECT_TRUE(Controller().SetParamValueFromPreset(keptId, same));
        // Registered for the copy being loaded: heard once that copy is current.
        Controller().RegisterController(loadedId, &during);
    });
    // The playing copy is untouched until the commit.
    EXPECT_NE(Controller().GetParamValue(loadedId), loaded);
    EXPECT_TRUE(before.mHeard.empty());

    // Read before the commit, because the record itself moves to bank 0 and afterwards bank 1 no
    // longer has to hold this path.
    const std::string loadedSettings = Controller().GetSlotData(1, 1).mPreferences.GetPath();
    Controller().CommitStandbyPresetLoad(1);
    EXPECT_EQ(Controller().GetSlotData(0, 1).mPreferences.GetPath(), loadedSettings);
    EXPECT_EQ(Controller().GetParamValue(loadedId), loaded);
    EXPECT_EQ(Controller().GetParamValue(keptId), kept);
    EXPECT_EQ(Controller().GetParamValue(editedId), edited);
    EXPECT_FALSE(Controller().GetParameterInBank(keptId, 0)->IsChanging());
    EXPECT_FALSE(Controller().GetParameterInBank(loadedId, 0)->IsChanging());
    EXPECT_NE(Controller().GetParameterInBank(loadedId, 1)->GetValue().GetFloat(), loaded);
    // Exactly one notification, carrying the loaded value, reaches a listener that was registered
    // on the copy now replaced.
    ASSERT_EQ(before.mHeard.size(), 1u);
    EXPECT_EQ(before.mHeard[0], std::make_pair(loadedId, loaded));

    // Both listeners hear the next change of the committed parameter.
    before.mHeard.clear();
    // Both records start empty again, so the counts below reflect the single change that follows
    // and not what the commit delivered.
    during.mHeard.clear();
    Controller().ApplyParamValue(SourceKind::kGui, loadedId, ParamValue(0.5f));
    EXPECT_EQ(before.mHeard.size(), 1u);
    EXPECT_EQ(during.mHeard.size(), 1u);
    // The listeners are locals while the controller outlives the test body, so they have to be
    // taken out before they go out of scope.
    Controller().UnregisterController(loadedId, &before);
    Controller().UnregisterController(loadedId, &during);
}

// The reserved ids of a part loaded on the loader thread live in the standby set: the loader sees
// them there, the message thread sees the playing copy's (none, the part was empty) until the
// commit makes them current.
TEST_F(StandbyLoad, ReservedIdsOfALoadedPartBecomeCurrentAtTheCommit)
{
    const uint32_t slotIndex = ReservedSlot::kPresetLoading;
    const uint32_t internalIndex = ReservedInternal::kMidiChannel;
    // Slot 0 carries no offset, so its ids serve as the pattern from which the expected ids of
    // slot 2 are computed.
    const auto slotLocal = Controller().GetReservedSlotParamId(slotIndex, 0);
    const auto internalLocal = Controller().GetReservedInternalParamId(internalIndex, 0);
    ASSERT_TRUE(slotLocal && internalLocal);
    const uint32_t slotId = 2000000u + *slotLocal;
    // The bit is taken off before the offset is added and set again afterwards. An internal
    // parameter with local number 5 becomes 2000005 with the bit set.
    const uint32_t internalId = (2000000u + (*internalLocal & ~kInternalParamBit)) | kInternalParamBit;

    mLoader.Run([&] {
        EXPECT_EQ(Controller().GetPresetLoadTargetMode(), 1);
        // No preparation of the standby slot follows here: changing the instrument is enough to
        // register the reserved ids in the standby set.
        Controller().ChangeSlotInstrument(2, Controller().GetInstrumentId());
        EXPECT_EQ(Controller().GetReservedSlotParamId(slotIndex, 2), slotId);
        EXPECT_EQ(Controller().GetReservedInternalParamId(internalIndex, 2), internalId);
        EXPECT_EQ(Controller().GetReservedInternalParamInterface(internalIndex, 2).GetId(), internalId);
    });
    // The same call gave 1 inside the work, so the answer depends on the calling thread and not on
    // a load having taken place.
    EXPECT_EQ(Controller().GetPresetLoadTargetMode(), 0);
    EXPECT_FALSE(Controller().GetReservedSlotParamId(slotIndex, 2));
    EXPECT_FALSE(Controller().HasReservedInternalParam(internalIndex, 2));

    Controller().CommitSlotLoad(2, 1);
    EXPECT_EQ(Controller().GetReservedSlotParamId(slotIndex, 2), slotId);
    EXPECT_EQ(Controller().GetReservedInternalParamId(internalIndex, 2), internalId);
    EXPECT_EQ(Controller().GetReservedSlotParamInterface(slotIndex, 2)->GetId(), slotId);
    // The standby set now holds the empty part the commit replaced.
    EXPECT_FALSE(Controller().GetParamIdBank(1).Get(ReservedTable::kSlot, slotIndex, 2));
}

// A part loaded into the standby copy takes the values of its instrument's settings file there:
// the commit makes them current, the playing copy keeps its own until then, and a value the
// preset itself carries wins over the file's.
TEST_F(StandbyLoad, APartsSettingsFileValuesEndOnTheCommittedCopy)
{
    const int32_t instrument = Controller().GetInstrumentId();
    Controller().ChangeSlotInstrument(1, instrument);
    const auto channel = Controller().GetParamIdFromName("MIDI Channel", 1);
    const auto takeover = Controller().GetParamIdFromName("MIDITakeOverMode", 1);
    ASSERT_TRUE(channel && takeover);
    // Guards the premise of the test: the parameter has to be one that is kept in the settings
    // file.
    ASSERT_TRUE(Controller().GetParameterInBank(*channel, 0)->GetDescriptor().HasFlag(kFlagSavedInPrefFile));
    // The sources hold different values, so the result tells which one won. The channel plays 0.25
    // and the file says 0.5, so 0.5 is expected. The takeover mode plays 0, the file says 1 and
    // the preset 0.5, so 0.5 there can only come from the preset.
    Controller().ApplyParamValue(SourceKind::kSilent, *channel, ParamValue(0.25f));
    Controller().ApplyParamValue(SourceKind::kSilent, *takeover, ParamValue(0.0f));
    const std::string settings = Controller().GetSlotData(0, 1).mPreferences.GetPath();
    ASSERT_FALSE(settings.empty());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the loader thread reads it.
    std::ofstream(settings, std::ios::trunc) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>"
                                                "<param name=\"MIDI Channel\" value=\"0.500000\"/>"
                                                "<param name=\"MIDITakeOverMode\" value=\"1.000000\"/>"
                                                "</rootnode>";
    HeardValues heard;
    Controller().RegisterController(*channel, &heard);

    mLoader.Run([&] {
        Controller().ChangeSlotInstrument(1, instrument);
        Controller().PrepareStandbySlot(1, instrument);
        ParamValue fromPreset(0.5f);
        EXPECT_TRUE(Controller().SetParamValueFromPreset(*takeover, fromPreset));
    });
    EXPECT_EQ(Controller().GetParamValue(*channel), 0.25f);
    EXPECT_EQ(Controller().GetParameterInBank(*channel, 1)->GetValue().GetFloat(), 0.5f);
    EXPECT_TRUE(heard.mHeard.empty());

    Controller().CommitStandbyPresetLoad(1);
    EXPECT_EQ(Controller().GetParamValue(*channel), 0.5f);
    EXPECT_EQ(Controller().GetParamValue(*takeover), 0.5f);
    EXPECT_EQ(heard.mHeard, (std::vector<std::pair<uint32_t, float>>{{*channel, 0.5f}}));
    Controller().UnregisterController(*channel, &heard);
    // Removed so that a later load of the same instrument does not pick up these values.
    std::remove(settings.c_str());
}

namespace
{
// Loads a preset file through the controller's preset manager and waits for its second step.
void LoadAndWait(BaseController& ioController, const std::string& inPath, const std::string& inName, bool inAsync)
{
    auto& manager = *ioController.GetPresetManager();
    PresetToLoadInfo request;
    request.mPath = inPath;
    request.mAsync = inAsync ? 1 : 0;
    manager.RequestLoad(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop keeps dispatching messages because the second step of a load is completed on this
    // thread; merely sleeping would not let it finish. Both conditions count, the name of the new
    // preset and no request under way. inName has to differ from the name of the preset loaded
    // before, or the name says nothing.
    while ((manager.GetCurrentPreset().mId.mName != inName || manager.IsRequestInProgress()) &&
           std::chrono::steady_clock::now() < deadline)
    {
        ioController.DispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, inName);
}

// The engine's values of slot 0's host-visible parameters that reach it.
std::map<uint32_t, float> EngineValues(BaseController& inController)
{
    std::map<uint32_t, float> values;
    // Without an engine the handler is null, the loop does not start and the map stays empty.
    PlugInHandler* handler = inController.GetPlugInsManager()->GetMainInstance(0).mHandler.get();
    for (Steinberg::int32 i = 0; handler != nullptr && i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        const ParamDescriptor& descriptor = inController.FindParameter(info.id)->GetDescriptor();
        float value = 0.0f;
        // The index is tested before the engine is asked, so ~0u, which stands for no engine
        // parameter, is never passed on. Values the engine does not report are left out and not
        // stored as 0.
        if (descriptor.mDefaultValue.IsFloat() && descriptor.mEngineParamIndex != ~0u &&
            handler->GetParameterValue(descriptor.mEngineParamIndex, &value))
            values[info.id] = value;
    }
    return values;
}
} // namespace

TEST(StandbyPresetLoad, ThePresetReachesTheEngineAsADirectLoadDoes)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder = fs::path(LUMO_BINARY_DIR) / ("standby-load-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Standby.lumopreset").string();
    {
        ControllerInstance source;
        ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
        BaseController& controller = *source.mController;
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(i, info);
            const BaseParameter& param = *controller.FindParameter(info.id);
            // Moves each saved float to the other side of the middle: 0.3 becomes 0.75, while 0.5
            // becomes 0.25. The preset therefore differs from a fresh controller in all of them.
            if (param.GetDescriptor().HasFlag(kFlagSavedInPreset) && param.GetValue().IsFloat())
                controller.ApplyParamValue(SourceKind::kSilent, info.id,
                                           ParamValue(param.GetValue().GetFloat() < 0.5f ? 0.75f : 0.25f));
        }
        PresetData preset = controller.GetPresetManager()->GetCurrentPresetData();
        preset.mId.mName = "Standby";
        preset.mId.mBank = "Tests";
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset));
    }

    ControllerInstance direct(true), standby(true);
    ASSERT_EQ(direct.Initialize(), Steinberg::kResultOk);
    ASSERT_EQ(standby.Initialize(), Steinberg::kResultOk);
    // Taken before any load, as the baseline for counting how many engine values the preset really
    // moved.
    const std::map<uint32_t, float> initial = EngineValues(*standby.mController);
    LoadAndWait(*direct.mController, path, "Standby", false);
    LoadAndWait(*standby.mController, path, "Standby", true);
    const std::map<uint32_t, float> expected = EngineValues(*direct.mController);
    const std::map<uint32_t, float> loaded = EngineValues(*standby.mController);

    size_t moved = 0;
    for (const auto& [id, value] : expected)
    {
        SCOPED_TRACE(id);
        ASSERT_EQ(loaded.count(id), 1u);
        EXPECT_EQ(loaded.at(id), value);
        moved += initial.at(id) != value ? 1 : 0;
    }
    // Two engines that ignored the preset would also agree with each other. Requiring more than 50
    // moved values rules that out.
    EXPECT_GT(moved, 50u);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(folder, ignored);
}

namespace
{
// Records what the controller asks of the mapping manager.
struct MappingCalls : IParamMappingManager
{
    // The queries answer that nothing is mapped. The calls that change a slot are recorded as text
    // in the order they arrive.
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t inSlot) override { mCalls.push_back("clear " + std::to_string(inSlot)); }
    void SwapSlotRecords(uint32_t inSlot) override { mCalls.push_back("swap " + std::to_string(inSlot)); }
    void InitializeSlot(uint32_t inSlot, int32_t inInstrumentId) override
    {
        mCalls.push_back("init " + std::to_string(inSlot) + " " + std::to_string(inInstrumentId));
    }
    std::vector<std::string> mCalls;
};
} // namespace

TEST_F(StandbyLoad, APartReceivesItsInstrumentInTheBankItIsLoadedIn)
{
    namespace fs = std::filesystem;
    auto mapping = std::make_unique<MappingCalls>();
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference remains usable while the controller owns it.
    MappingCalls& calls = *mapping;
    Controller().SetParamMappingManager(std::move(mapping));
    const int32_t own = Controller().GetInstrumentId();
    const auto sustain = Controller().GetInstrumentDescriptors()->FindParamIndexByName("VST3_CtrlSustainOnOff");
    ASSERT_TRUE(sustain.has_value());
    constexpr uint32_t kSustainRow = 2;
    // The instrument asked for and the one held afterwards are separate, because an unknown id
    // such as 999 and an instrument without parameters both leave the slot empty.
    struct Case
    {
        const char* name;
        int32_t instrument;
        int32_t held;   // what the slot holds afterwards
    };
    const Case cases[] = {
        {"the product's instrument", own, own},
        {"no instrument", 0, 0},
        {"an id the instrument table lacks", 999, 0},
        {"a named instrument without parameters", 60, 0},
    };
    for (const uint32_t bank : {0u, 1u})
        for (const uint32_t slot : {1u, 2u})
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.name) + (bank == 1 ? ", standby copy" : ", playing copy") + ", slot " +
                             std::to_string(slot));
                // The playing copy starts from the product's instrument.
                Controller().ChangeSlotInstrument(slot, own);
                // Forgets the calls made while resetting the slot, so only those of the change
                // under test are compared.
                calls.mCalls.clear();
                auto change = [&] { Controller().ChangeSlotInstrument(slot, c.instrument); };
                if (bank == 1)
                    mLoader.Run(change);
                else
                    change();

                const SlotData& record = Controller().GetSlotData(bank, slot);
                EXPECT_EQ(record.mInstrumentId, c.held);
                // The flag follows the difference from the playing copy. The product's instrument
                // loaded into a standby slot that was still empty gives false, because the playing
                // copy already holds it.
                EXPECT_EQ(record.mMappingUpdatePending, c.instrument != own);
                EXPECT_EQ(Controller().GetParameterInBank(slot * 1000000u, bank) != nullptr, c.held != 0);
                if (bank == 1)
                    EXPECT_EQ(Controller().GetSlotData(0, slot).mInstrumentId, own);
                const MidiControllerIds& row = Controller().GetParamIdBank(bank).MidiController(kSustainRow, slot);
                EXPECT_EQ(row.mFound, c.held != 0);
                // The row holds the full id of the part: if the sustain parameter had index 40,
                // slot 2 would show 2000040.
                if (c.held != 0)
                    EXPECT_EQ(row.mId, slot * 1000000u + *sustain);
                // The mappings of the playing slot are reset for a reload there; the slot's
                // macros are built for a new instrument.
                std::vector<std::string> expected;
                if (bank == 0 && c.instrument != own)
                    expected.push_back("clear " + std::to_string(slot));
                // The macros are built for what the slot ends up holding, not for what was asked.
                // Instrument 999 in slot 1 gives "clear 1" and "init 1 0" in the playing copy, and
                // "init 1 0" alone in the standby copy.
                if (c.instrument != own)
                    expected.push_back("init " + std::to_string(slot) + " " + std::to_string(c.held));
                EXPECT_EQ(calls.mCalls, expected);
                // Slot 0's row is its own.
                EXPECT_EQ(Controller().GetParamIdBank(0).MidiController(kSustainRow, 0).mId, *sustain);
                // A named instrument's settings file lies in a "tmp" folder that exists.
                if (c.instrument == own)
                {
                    const std::string settings = record.mPreferences.GetPath();
                    EXPECT_EQ(fs::path(settings).filename(), "plugin.pref.xml");
                    EXPECT_EQ(fs::path(settings).parent_path().filename(), "tmp");
                    EXPECT_TRUE(fs::is_directory(fs::path(settings).parent_path()));
                }
            }
}

TEST(StandbyEngine, TheEnginePreparedForAStandbyLoadPlaysOnceCommitted)
{
    // Declared before the instance, so it outlives the controller that refers to it.
    StandbyLoaderThread loader;
    ControllerInstance instance(true, new StandbyTestController(loader));
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    PlugInsManager& engines = *controller.GetPlugInsManager();
    const PlugInHandler* playing = engines.GetMainInstance(0).mHandler.get();
    ASSERT_NE(playing, nullptr);
    // A float parameter that reaches the engine, and a value it does not hold.
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    const float loaded = controller.GetParamValue(*volume) > 0.5f ? 0.25f : 0.75f;

    loader.Run([&] {
        controller.ChangeSlotInstrument(0, controller.GetInstrumentId());
        controller.PrepareStandbySlot(0, controller.GetInstrumentId());
        ParamValue value(loaded);
        EXPECT_TRUE(controller.SetParamValueFromPreset(*volume, value));
    });
    // Prepared beside the playing engine, which still plays.
    EXPECT_NE(engines.GetStandbyInstance(0).mHandler, nullptr);
    EXPECT_EQ(engines.GetMainInstance(0).mHandler.get(), playing);
    // The flag in the standby record marks an engine waiting to be activated. The commit uses it
    // up, so the record that becomes current shows false.
    EXPECT_TRUE(controller.GetSlotData(1, 0).mEngineUpdatePending);

    controller.CommitStandbyPresetLoad(0);
    PlugInHandler* now = engines.GetMainInstance(0).mHandler.get();
    ASSERT_NE(now, nullptr);
    // After the commit the old pointer is used only as an address to compare with and is not
    // dereferenced, since the engine behind it may be gone.
    EXPECT_NE(now, playing);
    EXPECT_EQ(engines.GetStandbyInstance(0).mHandler, nullptr);
    EXPECT_FALSE(controller.GetSlotData(0, 0).mEngineUpdatePending);
    EXPECT_EQ(controller.GetParamValue(*volume), loaded);
    // The activated engine holds the committed value, as the engine that was playing would
    // after the same value.
    const ParamDescriptor& descriptor = controller.FindParameter(*volume)->GetDescriptor();
    // The three results start from different negative numbers, so a value that was not written
    // could not pass for an equal one.
    float engineValue = -1.0f;
    ASSERT_TRUE(now->GetParameterValue(descriptor.mEngineParamIndex, &engineValue));
    ControllerInstance reference(true);
    ASSERT_EQ(reference.Initialize(), Steinberg::kResultOk);
    PlugInHandler& referenceEngine = *reference.mController->GetPlugInsManager()->GetMainInstance(0).mHandler;
    float initial = -2.0f;
    ASSERT_TRUE(referenceEngine.GetParameterValue(descriptor.mEngineParamIndex, &initial));
    // Shows that the loaded value really moves this engine parameter. Otherwise the final
    // comparison would hold even for an engine that had received nothing.
    EXPECT_NE(engineValue, initial);
    reference.mController->ApplyParamValue(SourceKind::kFramework, *volume, ParamValue(loaded));
    // Passes the parameters of slot 0 to the reference engine. It comes after the new value is
    // applied and before the engine is read, so the reading reflects that value.
    reference.mController->BindSlotParametersToEngines(0, true);
    float expected = -3.0f;
    ASSERT_TRUE(referenceEngine.GetParameterValue(descriptor.mEngineParamIndex, &expected));
    EXPECT_EQ(engineValue, expected);
}
