// MIDI controllers as the host delivers them, through the MIDI-CC helper parameters: assigned
// controllers drive their parameter absolutely, relatively, taken over or only when changed;
// RPN/NRPN sequences reach the configurations' parameter in the output manager's format; host
// writes of an assigned parameter release its helpers; a restored state's MIDI configuration
// becomes the current one.

#include "ControllerTestUtils.h"
#include "HardwareManagerDouble.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <tuple>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using namespace Corvane::JuceCorvaneLib;

namespace
{
struct OutputDouble : IOutputMidiManager
{
    bool OpenPort(const std::string&) override { return false; }
    std::string GetPortName() const override { return {}; }
    IMidiOutputPortFactory* GetPortFactory() override { return nullptr; }
    IMidiOutputPort* GetCurrentOutputPort() override { return nullptr; }
    bool WantsPortFailureNotice() const override { return false; }
    int32_t GetRPNFormat() const override { return mFormat; }
    uint32_t GetCurrentControllerCapabilities() const override { return mCapabilities; }
    int32_t mFormat = 1;
    uint32_t mCapabilities = 0;
};

struct HardwareDouble : HardwareManagerDouble
{
    struct Told
    {
        uint32_t mParamId;
        int32_t mController;
        bool mKnob;
        bool mAccepted;
        float mValue;
    };
    void OnMidiControllerValue(uint32_t inParamId, int32_t inController, bool inKnob, bool inAccepted,
                               float inValue) override
    {
        mTold.push_back({inParamId, inController, inKnob, inAccepted, inValue});
    }
    std::vector<Told> mTold;
};

struct EditorViewDouble : IEditorView
{
    void ShowPartEditor(uint32_t) override {}
    void HideSlotTooltips() override { ++mHidden; }
    int mHidden = 0;
};

// What a parameter's listeners heard: values and source kinds in order.
struct Heard : IControllerParamListener
{
    void OnParamChanged(uint32_t, const ParamValue& inValue, int32_t inSourceKind) override
    {
        mChanges.emplace_back(inValue.IsFloat() ? inValue.GetFloat() : -2.0f, inSourceKind);
    }
    bool HeardKind(int32_t inKind) const
    {
        for (const auto& change : mChanges)
            if (change.second == inKind)
                return true;
        return false;
    }
    std::vector<std::pair<float, int32_t>> mChanges;
};

class MidiInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControllerServiceFactories& factories = GetControllerServiceFactories();
        factories.mOutputMidiManager = [this](BaseController&) {
            auto made = std::make_unique<OutputDouble>();
            mOutput = made.get();
            return made;
        };
        factories.mOutputHWManager = [this](BaseController&) {
            auto made = std::make_unique<HardwareDouble>();
            mHardware = made.get();
            return made;
        };
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        ASSERT_NE(mOutput, nullptr);
        ASSERT_NE(mHardware, nullptr);
        mParam = FindLearnable(kNoParamId);
        ASSERT_NE(mParam, kNoParamId);
        mOther = FindLearnable(mParam);
        ASSERT_NE(mOther, kNoParamId);
        Controller().AddParamListener(mParam, &mHeard);
    }
    void TearDown() override
    {
        Controller().RemoveParamListener(mParam, &mHeard);
        Controller().SetEditorView(nullptr);
        GetControllerServiceFactories() = mSavedFactories;
    }

    BaseController& Controller() { return *mInstance.mController; }
    ControllerMidiAssignments& Configs() { return Controller().GetMidiConfigs(); }
    // How the values of an assigned controller of the current configuration arrive.
    void SetHandling(int32_t inController, int32_t inChannel, int32_t inTakeover, bool inRelative, bool inOnlyIfChanged)
    {
        MidiCCAssignment* entry = Configs().GetCurrentMidiConfig(false).FindCC(inController, inChannel);
        ASSERT_NE(entry, nullptr);
        entry->takeover = inTakeover;
        entry->isRelative = inRelative ? 1 : 0;
        entry->onlyIfChanged = inOnlyIfChanged;
        Configs().PublishLookup();
    }
    uint32_t FindLearnable(uint32_t inExcept)
    {
        const VstParam* found = FindVstParam(Controller(), [inExcept](const VstParam& p) {
            return p.GetId() != inExcept && p.GetDescriptor().HasFlag(kFlagMidiAssignable) &&
                   p.GetDescriptor().IsAutomatable() && DescriptorItemCount(p.GetDescriptor()) == 0 &&
                   p.GetValue().IsFloat();
        });
        return found != nullptr ? found->GetId() : kNoParamId;
    }
    uint32_t HelperId(int32_t inController, int32_t inChannel)
    {
        return Controller().GetFirstMidiHelperId() + uint32_t(inChannel) * BaseController::kMidiHelperControllers +
               uint32_t(inController);
    }
    Steinberg::tresult SendCC(int32_t inController, int32_t inChannel, double inValue)
    {
        return Controller().setParamNormalized(HelperId(inController, inChannel), inValue);
    }
    void SetValue(uint32_t inId, float inValue)
    {
        ASSERT_TRUE(Controller().ForceParamValue(SourceKind::kGui, inId, ParamValue(inValue)));
        mHeard.mChanges.clear();
    }
    // Assigns the controller to mParam with the given options; mParam starts at inStart.
    void AssignWith(int32_t inController, int32_t inChannel, int32_t inTakeover, bool inRelative,
                    bool inOnlyIfChanged, float inStart)
    {
        ASSERT_TRUE(Controller().AssignMidiController(mParam, inController, inChannel, false));
        SetHandling(inController, inChannel, inTakeover, inRelative, inOnlyIfChanged);
        SetValue(mParam, inStart);
    }

    ControllerServiceFactories mSavedFactories = GetControllerServiceFactories();
    Heard mHeard;
    EditorViewDouble mEditor;
    ControllerInstance mInstance;
    OutputDouble* mOutput = nullptr;
    HardwareDouble* mHardware = nullptr;
    uint32_t mParam = kNoParamId;
    uint32_t mOther = kNoParamId;
};
} // namespace

// A host write of a parameter releases the helpers of its controllers (-1.0, the host's kind)
// before anything else, also when the write itself is then ignored as equal.
TEST_F(MidiInput, HostWriteReleasesTheHelpersOfItsControllers)
{
    ASSERT_TRUE(Controller().AssignMidiController(mParam, 7, 1, false));
    const uint32_t helper = HelperId(7, 1);
    ASSERT_EQ(helper, Controller().GetFirstMidiHelperId() + 1 * 130 + 7);
    for (const bool equal : {true, false})
    {
        SCOPED_TRACE(equal ? "equal value" : "new value");
        SetValue(mParam, 0.5f);
        ParamValue moved(0.3f);
        Controller().FindParameter(helper)->SetValue(moved, SourceKind::kSilent, ParamNotifyMode::kNever);
        mInstance.mLog.Clear();
        const double written = equal ? double(0.5f) : 0.25;
        EXPECT_EQ(Controller().setParamNormalized(mParam, written), Steinberg::kResultOk);
        EXPECT_EQ(Controller().FindParameter(helper)->GetValue().GetFloat(), -1.0f);
        EXPECT_GE(mInstance.mLog.Find("Unassigned param id " + std::to_string(mParam) + " cc 7 chan 1"), 0);
        EXPECT_EQ(mInstance.mLog.Find("IGNORED (equal value)") >= 0, equal);
        EXPECT_EQ(Controller().GetParamValue(mParam), float(written));
    }
}

TEST_F(MidiInput, RelativeControllersStepFromTheCentre)
{
    struct Case
    {
        double mIncoming;
        float mStart;
        float mExpected;
    };
    // Range 0.2..0.8, kept as controller steps 25..102: a step of 1/127 moves the parameter by
    // 77/127 of a step; the range bounds the result.
    const float min = 25.0f / 127.0f, max = 102.0f / 127.0f, step = (max - min) / 127.0f;
    const Case cases[] = {{64.0 / 127.0, 0.5f, 0.5f},
                          {65.0 / 127.0, 0.5f, 0.5f + step},
                          {63.0 / 127.0, 0.5f, 0.5f - step},
                          {0.0, 0.5f, min},
                          {1.0, 0.7f, max}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mIncoming);
        AssignWith(20, 0, kTakeoverNone, true, false, c.mStart);
        Configs().SetCCRange(20, 0, false, 0.2f, 0.8f);
        ASSERT_EQ(SendCC(20, 0, c.mIncoming), Steinberg::kResultOk);
        EXPECT_NEAR(Controller().GetParamValue(mParam), c.mExpected, 1e-6f);
        EXPECT_TRUE(mHeard.HeardKind(SourceKind::kMidi));
    }
}

TEST_F(MidiInput, HookTakeoverMovesOnlyTheGhostUntilTheKnobReachesTheValue)
{
    AssignWith(21, 2, kTakeoverHook, false, false, 0.5f);
    struct Step
    {
        double mIncoming;
        float mValueAfter;
        bool mAccepted;
    };
    const Step steps[] = {{0.2, 0.5f, false}, {0.3, 0.5f, false}, {0.6, 0.6f, true}, {0.7, 0.7f, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mIncoming);
        mHeard.mChanges.clear();
        ASSERT_EQ(SendCC(21, 2, step.mIncoming), Steinberg::kResultOk);
        EXPECT_EQ(Controller().GetParamValue(mParam), step.mValueAfter);
        EXPECT_EQ(Controller().FindParameter(mParam)->GetGhostValue().GetFloat(), float(step.mIncoming));
        EXPECT_TRUE(mHeard.HeardKind(SourceKind::kGhost));
        EXPECT_EQ(mHeard.HeardKind(SourceKind::kMidi), step.mAccepted);
        ASSERT_FALSE(mHardware->mTold.empty());
        const HardwareDouble::Told& told = mHardware->mTold.back();
        EXPECT_EQ(told.mParamId, mParam);
        EXPECT_EQ(told.mController, 21);
        EXPECT_FALSE(told.mKnob);
        EXPECT_EQ(told.mAccepted, step.mAccepted);
        EXPECT_EQ(told.mValue, step.mValueAfter);
    }
    // A loaded preset forgets where every knob stood: the next value is a first value again.
    ASSERT_EQ(Configs().GetTakeoverState(0, 21, 2).pickedUp, 1);
    Controller().OnSlotPresetApplied(0, 4);
    EXPECT_EQ(Configs().GetTakeoverState(0, 21, 2).lastControllerValue, -1.0f);
    EXPECT_EQ(Configs().GetTakeoverState(0, 21, 2).pickedUp, 0);
    EXPECT_EQ(Configs().GetTakeoverState(1, 21, 2).lastControllerValue, -1.0f);
}

// One value of 0.25 against a parameter at 0.5 under each mode: what the parameter becomes and
// whether a ghost position is shown.
TEST_F(MidiInput, EachTakeoverModeOnTheControllerPath)
{
    struct Case
    {
        const char* mName;
        int32_t mMode;
        int32_t mGlobalMode;
        double mIncoming;
        float mExpected;
        bool mGhost;
        bool mApplied;
    };
    const Case cases[] = {
        // A mode of None in the current configuration stands for the global mode.
        {"none", kTakeoverNone, kTakeoverNone, 0.25, 0.25f, true, true},
        {"none, global hook", kTakeoverNone, kTakeoverHook, 0.25, 0.5f, true, false},
        {"knob", kTakeoverKnob, kTakeoverHook, 0.25, 0.25f, true, true},
        {"global scale", kTakeoverGlobal, kTakeoverScale, 0.25, 0.5f, true, false},
        // +1 as a sign-and-magnitude step: 65/127, with no takeover and no ghost.
        {"legacy relative", kTakeoverLegacyRelative, kTakeoverNone, 1.0 / 127.0, 65.0f / 127.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Configs().ResetTakeoverStates();
        Configs().SetGlobalTakeoverMode(c.mGlobalMode);
        AssignWith(23, 4, c.mMode, false, false, 0.5f);
        ASSERT_EQ(SendCC(23, 4, c.mIncoming), Steinberg::kResultOk);
        EXPECT_NEAR(Controller().GetParamValue(mParam), c.mExpected, 1e-6f);
        EXPECT_EQ(mHeard.HeardKind(SourceKind::kGhost), c.mGhost);
        EXPECT_EQ(mHeard.HeardKind(SourceKind::kMidi), c.mApplied);
    }
}

TEST_F(MidiInput, GlobalModeFollowsTheFaderPickUpParameter)
{
    const auto id = Controller().GetReservedInternalParamId(ReservedInternal::kMidiTakeOverMode, 0);
    ASSERT_TRUE(id.has_value());
    // Its shipped default, "Scale", holds from the start.
    EXPECT_EQ(Configs().GetGlobalTakeoverMode(), kTakeoverScale);
    const std::pair<float, int32_t> cases[] = {{0.0f, kTakeoverNone}, {0.5f, kTakeoverHook}, {1.0f, kTakeoverScale}};
    for (const auto& [value, mode] : cases)
    {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Controller().ForceParamValue(SourceKind::kGui, *id, ParamValue(value)));
        EXPECT_EQ(Configs().GetGlobalTakeoverMode(), mode);
    }
}

// A restored configuration can name a parameter this instance lacks (an empty part's): the
// controller's value is refused without an exception reaching the host call.
TEST_F(MidiInput, AssignmentToAMissingParameterIsRefused)
{
    Configs().GetCurrentMidiConfig(false).AssignCC(20, 0, 2999999, false, false);
    Configs().PublishLookup();
    mInstance.mLog.Clear();
    EXPECT_EQ(SendCC(20, 0, 0.5), Steinberg::kResultFalse);
    EXPECT_TRUE(mInstance.mLog.Contains("Param not found (wrong id) \n[LOG] ## inParamId = 2999999"));
    EXPECT_FALSE(mInstance.mLog.Contains("assert fail")) << mInstance.mLog.All();
}

TEST_F(MidiInput, OnlyIfChangedSkipsTheValueThatIsAlreadyThere)
{
    Configs().SetGlobalTakeoverMode(kTakeoverNone);
    for (const bool onlyIfChanged : {true, false})
    {
        SCOPED_TRACE(onlyIfChanged);
        AssignWith(22, 0, kTakeoverNone, false, onlyIfChanged, 0.5f);
        ASSERT_EQ(SendCC(22, 0, double(0.5f)), Steinberg::kResultOk);
        EXPECT_EQ(mHeard.HeardKind(SourceKind::kMidi), !onlyIfChanged);
        EXPECT_FALSE(mHeard.HeardKind(SourceKind::kGhost));   // no takeover and no move: nothing to show
        ASSERT_EQ(SendCC(22, 0, 0.75), Steinberg::kResultOk);
        EXPECT_EQ(Controller().GetParamValue(mParam), 0.75f);
    }
}

// The fallback configuration of the hardware controller answers for the controllers the current
// one does not assign; its knob mode applies at once, the hardware hears of it and the editors
// hide their tooltips when the controller's description asks for it. A controller the current
// configuration assigns is the current configuration's.
TEST_F(MidiInput, FallbackConfigurationAnswersForTheControllersTheCurrentOneLeaves)
{
    MidiAssignmentConfig pads;
    pads.SetName("Kibo 3");
    pads.factory = true;
    pads.AssignCC(30, 0, mOther, false, false);
    pads.FindCC(30, 0)->takeover = kTakeoverKnob;
    Configs().StoreMidiConfig({"Kibo 3", true}, pads, true);
    Configs().SetCurrentFallbackMidiConfigName("Kibo 3");
    SetValue(mParam, 0.5f);
    SetValue(mOther, 0.5f);
    Controller().SetEditorView(&mEditor);
    for (const uint32_t capabilities : {0u, 1u})
    {
        SCOPED_TRACE(capabilities);
        mOutput->mCapabilities = capabilities;
        mEditor.mHidden = 0;
        ASSERT_EQ(SendCC(30, 0, 0.125), Steinberg::kResultOk);
        EXPECT_EQ(Controller().GetParamValue(mOther), 0.125f);
        EXPECT_EQ(Controller().GetParamValue(mParam), 0.5f);
        ASSERT_FALSE(mHardware->mTold.empty());
        EXPECT_TRUE(mHardware->mTold.back().mKnob);
        EXPECT_TRUE(mHardware->mTold.back().mAccepted);
        EXPECT_EQ(mEditor.mHidden, int(capabilities));
        SetValue(mOther, 0.5f);
    }
    ASSERT_TRUE(Controller().AssignMidiController(mParam, 30, 0, false));
    Configs().SetGlobalTakeoverMode(kTakeoverNone);
    ASSERT_EQ(SendCC(30, 0, 0.25), Steinberg::kResultOk);
    EXPECT_EQ(Controller().GetParamValue(mParam), 0.25f);
    EXPECT_EQ(Controller().GetParamValue(mOther), 0.5f);
}

// NRPN 130 on channel 2: CC 99 = 1, CC 98 = 2, then the data bytes. The numbers before the last
// are not assigned as plain controllers and pass silently.
TEST_F(MidiInput, NrpnSequenceAppliesTheAssignedParameter)
{
    Configs().GetCurrentMidiConfig(true).nrpnAssignments[MidiAssignmentConfig::RPNKey(130, 2)].paramId =
        int32_t(mParam);
    Configs().PublishLookup();
    SetValue(mParam, 0.0f);
    mInstance.mLog.Clear();
    const std::pair<int32_t, int32_t> sequence[] = {{99, 1}, {98, 2}, {6, 64}, {38, 0}};
    for (const auto& [controller, value] : sequence)
        ASSERT_EQ(SendCC(controller, 2, value / 127.0), Steinberg::kResultOk) << controller;
    EXPECT_FLOAT_EQ(Controller().GetParamValue(mParam), 8192.0f / 16383.0f);
    EXPECT_TRUE(mHeard.HeardKind(SourceKind::kRpn));
    EXPECT_LT(mInstance.mLog.Find("not assigned"), 0);
    EXPECT_GE(mInstance.mLog.Find("midi NRPN 130 val"), 0);

    // The same sequence for a number nothing is assigned to is refused.
    for (const auto& [controller, value] : sequence)
    {
        const Steinberg::tresult result = SendCC(controller, 3, value / 127.0);
        EXPECT_EQ(result, controller == 38 ? Steinberg::kResultFalse : Steinberg::kResultOk) << controller;
    }
}

TEST_F(MidiInput, RpnFormatsScaleTheValue)
{
    Configs().GetCurrentMidiConfig(false).rpnAssignments[MidiAssignmentConfig::RPNKey(0, 0)].paramId =
        int32_t(mParam);
    Configs().PublishLookup();
    ParamMapping unipolar;   // linear 0..1
    ParamMapping bipolar = unipolar;
    bipolar.min = -1.0f;
    bipolar.max = 1.0f;
    struct Case
    {
        const char* mName;
        int32_t mFormat;
        bool mBipolar;
        uint16_t mData;
        Steinberg::tresult mResult;
        float mExpected;
    };
    const Case cases[] = {
        {"unsigned full scale", 1, false, 16383, Steinberg::kResultOk, 1.0f},
        {"unsigned half", 1, false, 8192, Steinberg::kResultOk, 8192.0f / 16383.0f},
        {"unsigned zero", 1, false, 0, Steinberg::kResultOk, 0.0f},
        // Signed: 4096 is +0.5 and 12288 is -0.5 (two's complement), mapped onto -1..1.
        {"signed positive", 0, true, 4096, Steinberg::kResultOk, 0.75f},
        {"signed negative", 0, true, 12288, Steinberg::kResultOk, 0.25f},
        {"signed zero", 0, true, 0, Steinberg::kResultOk, 0.5f},
        {"signed below the range", 0, false, 12288, Steinberg::kResultOk, 0.0f},
        {"unknown format", 2, false, 8192, Steinberg::kResultFalse, 0.33f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mOutput->mFormat = c.mFormat;
        Controller().SetParamMapping(mParam, c.mBipolar ? bipolar : unipolar);
        SetValue(mParam, 0.33f);
        const std::pair<int32_t, int32_t> sequence[] = {{101, 0}, {100, 0}, {6, c.mData >> 7}, {38, c.mData & 127}};
        Steinberg::tresult last = Steinberg::kResultOk;
        for (const auto& [controller, value] : sequence)
            last = SendCC(controller, 0, value / 127.0);
        EXPECT_EQ(last, c.mResult);
        EXPECT_NEAR(Controller().GetParamValue(mParam), c.mExpected, 1e-6f);
    }
}

// A restored state's MIDI configuration becomes the current one; a state without one selects the
// current configuration again by name; the assignment lines of earlier versions are read too; a
// text without a configuration leaves the current one in place.
TEST_F(MidiInput, RestoredStateMidiConfigurationBecomesTheCurrentOne)
{
    ASSERT_TRUE(Controller().AssignMidiController(mParam, 40, 5, false));
    Configs().SetCCRange(40, 5, false, 0.0f, 0.5f);
    const std::string bytes = StateBytes(Controller());
    ASSERT_TRUE(Controller().AssignMidiController(mParam, -1, -1, false));
    ASSERT_FALSE(Configs().LookUpCCAssignment(0, 40, 5).found);

    ASSERT_EQ(SetStateBytes(Controller(), bytes), Steinberg::kResultOk);
    MidiCCAssignmentInfo restored = Configs().LookUpCCAssignment(0, 40, 5);
    EXPECT_EQ(restored.paramId, int32_t(mParam));
    EXPECT_EQ(restored.max, 64.0f / 127.0f);
    EXPECT_EQ(Configs().LookUpCCAssignment(1, 40, 5).paramId, int32_t(mParam));

    std::istringstream in(bytes);
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    auto withText = [&record](const std::string* inText) {
        if (inText != nullptr)
            record.mDataValues["__STATE__RESERVED__MIDICONFIG"] = *inText;
        else
            record.mDataValues.erase("__STATE__RESERVED__MIDICONFIG");
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        return out.str();
    };
    // Without the text a stored configuration of the current name is selected again.
    MidiAssignmentConfig studio;
    studio.SetName("Studio");
    studio.AssignCC(41, 0, mOther, false, false);
    Configs().StoreMidiConfig({"Studio", false}, studio, false);
    Configs().SetCurrentMidiConfigName({"Studio", false});
    Configs().GetCurrentMidiConfig(false).RemoveCCAssignment(41, 0);
    Configs().PublishLookup();
    ASSERT_EQ(SetStateBytes(Controller(), withText(nullptr)), Steinberg::kResultOk);
    EXPECT_EQ(Configs().LookUpCCAssignment(0, 41, 0).paramId, int32_t(mOther));

    const std::string legacy = "LUMO_MIDI_ASSIGNMENTS 1\n42 1 " + std::to_string(mParam) + " 0 0.5 0 2 1 0\n";
    ASSERT_EQ(SetStateBytes(Controller(), withText(&legacy)), Steinberg::kResultOk);
    restored = Configs().LookUpCCAssignment(0, 42, 1);
    EXPECT_EQ(restored.paramId, int32_t(mParam));
    EXPECT_EQ(restored.takeover, kTakeoverScale);
    EXPECT_TRUE(restored.isRelative);
    EXPECT_FALSE(Configs().LookUpCCAssignment(0, 41, 0).found);

    const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><config name=\"Studio\"/></rootnode>\n";
    ASSERT_EQ(SetStateBytes(Controller(), withText(&empty)), Steinberg::kResultOk);
    EXPECT_EQ(Configs().LookUpCCAssignment(0, 42, 1).paramId, int32_t(mParam));
}
