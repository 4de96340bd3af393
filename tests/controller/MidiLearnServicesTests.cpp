// MIDI learn services of the controller: the MPE answer of the MIDI-mapping query, the
// selection read back from its reserved parameter, the assignment listeners and the MIDI output
// it refreshes, assignment edits of the user's configuration, and the macro-mapping editor taking
// a selected parameter while its assign mode is on.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/VST3/LegacyMidiAssignments.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Kept by the fixture and not by the output double: the controller owns the double through a
// unique_ptr, while the tests need the record for as long as the fixture lives.
struct OutputCalls
{
    int mResends = 0;
    // Controller numbers in the order they were refreshed; -1 stands for a refresh of every
    // assignment.
    std::vector<int32_t> mRefreshed;
};

// Answers as an output with no port and writes the two calls of interest into the fixture's
// record. It holds only a reference, so the record has to outlive it.
struct RecordingOutput : IOutputMidiManager
{
    explicit RecordingOutput(OutputCalls& ioCalls) : mCalls(ioCalls) {}
    bool OpenPort(const std::string&) override { return false; }
    std::string GetPortName() const override { return {}; }
    IMidiOutputPortFactory* GetPortFactory() override { return nullptr; }
    IMidiOutputPort* GetCurrentOutputPort() override { return nullptr; }
    bool WantsPortFailureNotice() const override { return false; }
    void ResendCurrentValues() override { ++mCalls.mResends; }
    void RefreshAssignments(int32_t inNumber) override { mCalls.mRefreshed.push_back(inNumber); }
    OutputCalls& mCalls;
};

// Keeps what the controller tells its assignment listeners, in order. A changed assignment is kept
// as parameter id and controller number only, so its channel, kind and range go unchecked here.
struct RecordingListener : IMidiAssignmentListener
{
    void OnMidiLearnSelection(uint32_t inId, bool inFlag) override { mSelections.emplace_back(inId, inFlag); }
    void OnAllMidiAssignmentsChanged() override { ++mAllChanged; }
    void OnMidiAssignmentChanged(uint32_t inId, int32_t inNumber, int32_t, int32_t, float, float) override
    {
        mChanged.emplace_back(inId, inNumber);
    }
    void OnMidiAssignmentRangeChanged(int32_t inNumber, int32_t, int32_t, float inMin, float inMax) override
    {
        // The number is stored as a float so that one array holds it beside the range; controller
        // numbers are small enough to be exact.
        mRanges.push_back({float(inNumber), inMin, inMax});
    }
    std::vector<std::pair<uint32_t, bool>> mSelections;
    int mAllChanged = 0;
    std::vector<std::pair<uint32_t, int32_t>> mChanged;
    std::vector<std::array<float, 3>> mRanges;
};

// Runs each test against a freshly initialized controller whose MIDI output is the recording
// double. Tests reach the controller through Controller(), which is valid only once SetUp has
// succeeded.
class MidiLearnServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factories are shared by the whole process, so they are copied before one is
        // replaced, and the replacement has to be in place before Initialize creates the services.
        mSaved = GetControllerServiceFactories();
        GetControllerServiceFactories().mOutputMidiManager = [this](BaseController&) {
            return std::make_unique<RecordingOutput>(mOutput);
        };
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        // Takes a parameter that MIDI learn can work with: assignable, automatable and holding a
        // float. The controller keeps ownership of it.
        mParam = FindVstParam(Controller(), [](const VstParam& p) {
            return p.GetDescriptor().HasFlag(kFlagMidiAssignable) && p.GetDescriptor().IsAutomatable() &&
                   p.GetValue().IsFloat();
        });
        ASSERT_NE(mParam, nullptr);
        // Added only after Initialize, so the listener's record holds nothing from the start-up;
        // the output double, present from the beginning, does hear it.
        Controller().AddMidiAssignmentListener(&mListener);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no controller to
        // unregister from.
        if (mInstance.mController)
            Controller().RemoveMidiAssignmentListener(&mListener);
        // The installed factory captures this fixture, so leaving it in place would let a later
        // test call into a destroyed object.
        GetControllerServiceFactories() = mSaved;
    }
    BaseController& Controller() { return *mInstance.mController; }
    // Writes slot 0's reserved parameter as the framework would. A failed ASSERT_TRUE leaves only
    // this helper; the calling test goes on.
    void SetReserved(uint32_t inIndex, float inValue)
    {
        const auto id = Controller().GetReservedSlotParamId(inIndex, 0);
        ASSERT_TRUE(id) << inIndex;
        Controller().ForceParamValue(SourceKind::kFramework, *id, ParamValue(inValue));
    }
    // Uses the descriptor index directly as the parameter id. A fatal assertion needs a void
    // function, so an unknown name is reported with EXPECT_TRUE and kNoParamId is returned, which
    // then fails the caller's comparison.
    uint32_t IdOf(const char* inName)
    {
        const auto index = Controller().GetInstrumentDescriptors()->FindParamIndexByName(inName);
        EXPECT_TRUE(index) << inName;
        return index.value_or(kNoParamId);
    }

    ControllerServiceFactories mSaved;
    // The record and the listener are declared before mInstance, so they are destroyed after it
    // and the controller can still call them while it shuts down.
    OutputCalls mOutput;
    RecordingListener mListener;
    ControllerInstance mInstance;
    VstParam* mParam = nullptr;
};
} // namespace

TEST_F(MidiLearnServices, MpeQueriesAnswerTheMpeTable)
{
    // The shipped instrument keeps the lower zone: global channel 0 and 15 note channels.
    SetReserved(ReservedSlot::kMpeEnabled, 1.0f);
    ASSERT_TRUE(Controller().GetMpeSettings().mEnabled);
    ASSERT_EQ(Controller().GetMpeSettings().mGlobalChannel, 0);
    const int32_t slide = Controller().GetMpeSettings().mSlideController;

    struct Case
    {
        Steinberg::int16 mChannel;
        Steinberg::int16 mNumber;
        Steinberg::tresult mResult;
        const char* mParamName;   // null: the MIDI-CC helper parameter
    };
    // VST3 numbers aftertouch 128 and pitch bend 129, behind the 128 ordinary controllers.
    // Channels count from 0, so 15 is the last one and 16 has to be refused.
    const Case cases[] = {
        {0, 129, Steinberg::kResultOk, "VST3_PitchBend"},   // the global channel is keyed -1
        {0, 128, Steinberg::kResultOk, "VST3_AfterTouch"},
        {2, 129, Steinberg::kResultOk, "MPE_PitchBend_2"},
        {3, 128, Steinberg::kResultOk, "MPE_Aftertouch_3"},
        {4, Steinberg::int16(slide), Steinberg::kResultOk, "MPE_Brightness_4"},
        {0, Steinberg::int16(slide), Steinberg::kResultOk, "MPE_GlobalBrightness"},
        {15, 129, Steinberg::kResultOk, "MPE_PitchBend_15"},
        {16, 129, Steinberg::kResultFalse, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mChannel) + "/" + std::to_string(c.mNumber));
        Steinberg::Vst::ParamID id = kNoParamId;
        ASSERT_EQ(Controller().getMidiControllerAssignment(0, c.mChannel, c.mNumber, id), c.mResult);
        // The refused query names no parameter, so only its result is checked.
        if (c.mParamName != nullptr)
            EXPECT_EQ(id, IdOf(c.mParamName));
    }
    // Another bus skips the instrument's tables and answers a helper parameter.
    Steinberg::Vst::ParamID id = kNoParamId;
    // Each channel has 130 helpers, controllers 0 to 129, so channel 2's pitch bend lies 2 * 130 +
    // 129 = 389 after the first helper.
    ASSERT_EQ(Controller().getMidiControllerAssignment(1, 2, 129, id), Steinberg::kResultOk);
    EXPECT_EQ(id, Controller().GetFirstMidiHelperId() + 2 * 130 + 129);
}

// The mapping query answers by the MIDI channel and MPE settings as they are after each change:
// the channel a setting selects alone; with MPE on every channel of the zone, the slide
// controller reaching its channel's brightness; the selected channel again once MPE is off.
TEST_F(MidiLearnServices, MappingQueryFollowsEachChangeOfTheChannelAndMpeSettings)
{
    const auto channelSetting = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(channelSetting);
    const ParamDescriptor* channelDescriptor = Controller().GetParamDescriptor(*channelSetting);
    ASSERT_NE(channelDescriptor, nullptr);
    const float channelItems = float(DescriptorItemCount(*channelDescriptor));
    // Item 0 stands for every channel and items 1 to 16 for one channel each, which takes at least
    // 17 items.
    ASSERT_GE(channelItems, 17.0f);
    const auto selectChannel = [&](int inItem) {
        // Aims at the middle of the item's share of 0..1, so rounding cannot tip it into a
        // neighbour: with 17 items, item 3 is 3.5 / 17, about 0.206, and scaling back gives 3.5.
        Controller().ForceParamValue(SourceKind::kFramework, *channelSetting,
                                     ParamValue((float(inItem) + 0.5f) / channelItems));
    };
    const int16_t slide = int16_t(Controller().GetMpeSettings().mSlideController);
    const uint32_t firstHelper = Controller().GetFirstMidiHelperId();
    const auto helper = [&](int inChannel) { return firstHelper + uint32_t(inChannel) * 130u + uint32_t(slide); };
    // The channels the slide controller is answered on, and what it reaches on the channel given.
    const auto check = [&](const std::vector<int>& inChannels, int inOn, uint32_t inReached) {
        std::vector<int> answered;
        for (Steinberg::int16 channel = 0; channel < 16; ++channel)
        {
            Steinberg::Vst::ParamID id = kNoParamId;
            if (Controller().getMidiControllerAssignment(0, channel, slide, id) != Steinberg::kResultOk)
                continue;
            answered.push_back(channel);
            if (channel == inOn)
                EXPECT_EQ(id, inReached) << "on channel " << channel;
        }
        EXPECT_EQ(answered, inChannels);
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The state before any change: no channel is singled out and MPE is off, so each channel
    // reaches its own helper.
    check(all, 5, helper(5));
    {
        SCOPED_TRACE("the third channel selected");
        selectChannel(3);
        // Item 3 is the third channel, index 2, because item 0 is taken by the choice of every
        // channel.
        check({2}, 2, helper(2));
    }
    {
        SCOPED_TRACE("MPE on");
        SetReserved(ReservedSlot::kMpeEnabled, 1.0f);
        // The single selected channel no longer limits the answer while MPE is on, although its
        // setting has not been touched.
        check(all, 4, IdOf("MPE_Brightness_4"));
        check(all, 0, IdOf("MPE_GlobalBrightness"));
    }
    {
        SCOPED_TRACE("MPE off");
        SetReserved(ReservedSlot::kMpeEnabled, 0.0f);
        // Item 3 was never deselected, so switching MPE off alone has to bring back channel 2 and
        // its plain helper.
        check({2}, 2, helper(2));
    }
    {
        SCOPED_TRACE("every channel again");
        selectChannel(0);
        check(all, 9, helper(9));
    }
}

TEST_F(MidiLearnServices, SelectionIsReadBackFromItsReservedParameter)
{
    const auto selection = Controller().GetReservedInternalParamId(ReservedInternal::kCurrentParamIdSelected, 0);
    ASSERT_TRUE(selection);
    // The id is stored as a float and its fraction is cut off: 12.9 gives 12, and -0.5 gives
    // parameter 0 and not "none", which is -1. 3.0e9 lies above the largest int32_t, 2147483647,
    // so the conversion has to be unsigned; a float holds this number exactly.
    const std::pair<float, uint32_t> cases[] = {{-1.0f, kNoParamId}, {12.9f, 12u}, {0.0f, 0u}, {-0.5f, 0u},
                                                 {3.0e9f, 3000000000u}};
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE(stored);
        Controller().ForceParamValue(SourceKind::kFramework, *selection, ParamValue(stored));
        EXPECT_EQ(Controller().MIDICCAssignmentParamChanged(), expected);
        EXPECT_EQ(Controller().ForwardMidiCCAssignmentParamChanged(), expected);
    }
}

TEST_F(MidiLearnServices, ListenersAndOutputFollowTheLearnGesture)
{
    const uint32_t id = mParam->GetId();
    // The last argument is what leaves learn mode on here; the calls further down pass false.
    Controller().SetLastSelectedParameterId(id, false, true);
    ASSERT_TRUE(Controller().IsMidiLearnModeOn());
    ASSERT_FALSE(mListener.mSelections.empty());
    EXPECT_EQ(mListener.mSelections.back(), std::make_pair(id, false));

    // Selecting the learn switch itself while learning clears the selection and resends the
    // hardware controller's values.
    Controller().SetLastSelectedParameterId(Controller().GetMidiAssignParamId(), false, false);
    EXPECT_EQ(Controller().MIDICCAssignmentParamChanged(), kNoParamId);
    EXPECT_EQ(mListener.mSelections.back(), std::make_pair(kNoParamId, false));
    EXPECT_EQ(mOutput.mResends, 1);

    // The start-up's choice of the configuration refreshed every item once.
    EXPECT_EQ(mOutput.mRefreshed, (std::vector<int32_t>{-1}));
    // Drops the start-up's entry, so the list below holds only what the two notifications cause.
    mOutput.mRefreshed.clear();
    Controller().NotifyMidiAssignmentChanged(id, 20, 1, 0, 0.0f, 1.0f);
    Controller().NotifyMidiAssignmentsChanged();
    // The listener's record was not cleared, so this exact comparison also shows that the learn
    // gesture by itself reported no changed assignment.
    EXPECT_EQ(mListener.mChanged, (std::vector<std::pair<uint32_t, int32_t>>{{id, 20}}));
    EXPECT_EQ(mListener.mAllChanged, 1);
    // A single change reaches the output under its controller number, a change of all assignments
    // as -1.
    EXPECT_EQ(mOutput.mRefreshed, (std::vector<int32_t>{20, -1}));
}

TEST_F(MidiLearnServices, AssignmentEditsOfTheUserConfigurationAndTheHardwareControllers)
{
    using namespace Corvane::JuceCorvaneLib;
    const uint32_t id = mParam->GetId();
    ControllerMidiAssignments& configs = Controller().GetMidiConfigs();
    ASSERT_TRUE(Controller().AssignMidiController(id, 7, 2, 0, false));
    EXPECT_TRUE(configs.GetCurrentMidiConfig(false).modified);
    EXPECT_EQ(Controller().GetParamAssignedToController(7, 2, 0), id);

    // Range in controller steps, kept as steps; listeners hear the steps.
    Controller().SetMidiAssignmentRange(7, 2, 0, 31.75f, 127.0f);
    const MidiCCAssignment* entry = configs.GetCurrentMidiConfig(false).FindCC(7, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->min, 32);
    EXPECT_EQ(entry->max, 127);
    EXPECT_FLOAT_EQ(configs.LookUpCCAssignment(1, 7, 2).min, 32.0f / 127.0f);
    ASSERT_EQ(mListener.mRanges.size(), 1u);
    EXPECT_EQ(mListener.mRanges[0], (std::array<float, 3>{7.0f, 31.75f, 127.0f}));

    // The option of an existing assignment is how its values arrive: 1 is relative steps.
    EXPECT_FALSE(Controller().SetMidiAssignmentOption(1, 8, 2, 0));
    EXPECT_TRUE(Controller().SetMidiAssignmentOption(1, 7, 2, 0));
    EXPECT_TRUE(configs.LookUpCCAssignment(1, 7, 2).isRelative);
    EXPECT_TRUE(Controller().SetMidiAssignmentOption(3, 7, 2, 0));
    EXPECT_FALSE(configs.LookUpCCAssignment(1, 7, 2).isRelative);

    // The hardware controller's own configuration (kind 1) is edited in its working copy.
    EXPECT_TRUE(Controller().AssignMidiController(id, 9, 0, 1, false));
    EXPECT_EQ(Controller().GetParamAssignedToController(9, 0, 1), id);
    EXPECT_TRUE(configs.GetCurrentMidiConfig(true).modified);
    // Without a kind the query means kind 0, the user's configuration, which must not show the
    // hardware controller's assignment.
    EXPECT_EQ(Controller().GetParamAssignedToController(9, 0), kNoParamId);
    EXPECT_FALSE(Controller().AssignMidiController(id, 9, 0, 2, false));

    // Removal names the parameter: another parameter's removal leaves the assignment.
    Controller().RemoveMidiAssignment(id + 1, 7, 2, 0);
    EXPECT_EQ(Controller().GetParamAssignedToController(7, 2), id);
    Controller().RemoveMidiAssignment(id, 7, 2, 0);
    EXPECT_EQ(Controller().GetParamAssignedToController(7, 2), kNoParamId);
    EXPECT_FALSE(configs.LookUpCCAssignment(1, 7, 2).found);

    // Removing a configuration clears the selection; the current one gives way to "Empty".
    MidiAssignmentConfig keyboard;
    keyboard.SetName("My Keyboard");
    configs.StoreMidiConfig({"My Keyboard", false}, keyboard, false);
    configs.SetCurrentMidiConfigName({"My Keyboard", false});
    // Something has to be selected first, or the cleared selection checked below would prove
    // nothing.
    Controller().SelectParamForMidiLearn(id);
    Controller().RemoveMidiConfig("My Keyboard");
    EXPECT_EQ(Controller().MIDICCAssignmentParamChanged(), kNoParamId);
    EXPECT_FALSE(configs.HasMidiConfig({"My Keyboard", false}));
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), "Empty");
}

// The plug-in's edits mark the configuration they edit before they change it: a factory
// configuration becomes a user configuration of its own even when the edit finds no entry.
TEST_F(MidiLearnServices, EditsMarkTheEditedConfigurationFirst)
{
    using namespace Corvane::JuceCorvaneLib;
    ControllerMidiAssignments& configs = Controller().GetMidiConfigs();
    MidiAssignmentConfig layout;
    layout.SetName("Studio");
    layout.factory = true;
    layout.AssignCC(7, 0, mParam->GetId(), false, false);
    configs.StoreMidiConfig({"Studio", true}, layout, false);
    MidiAssignmentConfig user;
    user.SetName("Studio");
    // Configurations are keyed by name and factory flag, so both can be called "Studio". With the
    // user's one already there, the edited factory configuration cannot take that name and becomes
    // "Studio_1".
    configs.StoreMidiConfig({"Studio", false}, user, false);
    configs.SetCurrentMidiConfigName({"Studio", true});
    ASSERT_TRUE(configs.GetCurrentMidiConfig(false).factory);

    // Controller 99 has no entry, so the edit itself fails, yet the conversion to a user
    // configuration has already taken place.
    EXPECT_FALSE(configs.SetCCEditable(true, 99, 0, false));
    const MidiAssignmentConfig& current = configs.GetCurrentMidiConfig(false);
    EXPECT_TRUE(current.modified);
    EXPECT_FALSE(current.factory);
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), "Studio_1");
    // The new user configuration carries over the factory assignments, so controller 7 is found.
    // The edit changes it in place, and the reference taken above shows the result.
    EXPECT_TRUE(configs.SetCCEditable(true, 7, 0, false));
    EXPECT_TRUE(current.FindCC(7, 0)->editable);
}

TEST(MidiAssignmentText, LinesOfEarlierStatesAreReadStrictly)
{
    // The fields are controller, channel, parameter id, minimum and maximum, then optionally a
    // number from 0 to 255, then optionally takeover mode, relative and only-if-changed together.
    // Five, six or nine fields are accepted; seven are refused, as are takeover mode 6, controller
    // 120 and a header with another version.
    const std::pair<const char*, bool> cases[] = {
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1\n", true},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 255\n", true},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 0 2 1 1\n", true},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 256\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 -1\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 3 4\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 x\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 1\n7 2 5 0 1 0 6 0 0\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 1\n120 2 5 0 1\n", false},
        {"LUMO_MIDI_ASSIGNMENTS 2\n7 2 5 0 1\n", false},
    };
    for (const auto& [text, accepted] : cases)
    {
        SCOPED_TRACE(text);
        Corvane::JuceCorvaneLib::MidiAssignmentConfig config;
        EXPECT_EQ(ReadLegacyMidiAssignmentText(text, config), accepted);
        // A refused text must leave no assignment behind in the configuration.
        EXPECT_EQ(config.ccAssignments.empty(), !accepted);
    }
    Corvane::JuceCorvaneLib::MidiAssignmentConfig config;
    ASSERT_TRUE(ReadLegacyMidiAssignmentText("LUMO_MIDI_ASSIGNMENTS 1\n21 3 9 0.25 0.5 0 2 1 1\n", config));
    const Corvane::JuceCorvaneLib::MidiCCAssignmentInfo info = config.GetCCAssignmentInfo(21, 3);
    EXPECT_EQ(info.paramId, 9);
    // The range is rounded to controller steps: 0.25 * 127 = 31.75 becomes 32, and 0.5 * 127 =
    // 63.5 becomes 64.
    EXPECT_FLOAT_EQ(info.min, 32.0f / 127.0f);
    EXPECT_FLOAT_EQ(info.max, 64.0f / 127.0f);
    EXPECT_EQ(info.takeover, Corvane::JuceCorvaneLib::kTakeoverScale);
    EXPECT_TRUE(info.isRelative);
    EXPECT_TRUE(info.onlyIfChanged);
}

namespace
{
// A mapping editor with assign mode permanently on. The test sets the target and whether it
// accepts sources; the controller's calls are recorded, and the remaining members answer as if
// there were no mappings.
struct MappingEditor : IParamMappingManager
{
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t) override {}
    void SwapSlotRecords(uint32_t) override {}
    bool IsAssignModeOn() const override { return true; }
    uint32_t GetAssignTargetId() const override { return mTarget; }
    bool TargetAcceptsSources() const override { return mAccepts; }
    void MakeCurrentSource(uint32_t inId) override { mSources.push_back(inId); }
    void MakeTarget(uint32_t inId) override { mTarget = inId; }
    void SelectMapping(int32_t inIndex) override { mSelected = inIndex; }
    uint32_t mTarget = kNoParamId;
    bool mAccepts = false;
    std::vector<uint32_t> mSources;
    // Starts at -1 so that a selection of the first mapping, index 0, can be told from no call at
    // all.
    int32_t mSelected = -1;
};
} // namespace

TEST_F(MidiLearnServices, AssignModeHandsMappableParametersToTheMappingEditor)
{
    // The shipped instrument declares no mappable parameter yet: one float parameter is made
    // mappable for this test (its descriptor is this process's copy of the parameter XML).
    VstParam* mappable = FindVstParam(Controller(), [](const VstParam& p) {
        return p.GetValue().IsFloat() && p.GetDescriptor().mNbMapping <= 1;
    });
    ASSERT_NE(mappable, nullptr);
    auto& descriptor = const_cast<ParamDescriptor&>(mappable->GetDescriptor());
    // The descriptor is shared by the process, so its roles have to be put back for later tests.
    // Doing it in a destructor covers an early return from a failed assertion too, and the
    // fixture's controller is still alive at that point.
    struct RolesRestorer
    {
        ParamDescriptor& mDescriptor;
        uint64_t mRoles;
        ~RolesRestorer() { mDescriptor.mMappingRoles = mRoles; }
    } restorer{descriptor, descriptor.mMappingRoles};
    descriptor.mMappingRoles |= kRoleMappable;
    auto editor = std::make_unique<MappingEditor>();
    // Ownership moves to the controller below; this reference stays usable only while the
    // controller keeps the editor.
    MappingEditor& mapping = *editor;
    Controller().SetParamMappingManager(std::move(editor));

    // Without a target, or with one that takes sources, the selection is the current source;
    // a target that takes none gives its place to the selection, on its first mapping.
    const uint32_t id = mappable->GetId();
    Controller().SetLastSelectedParameterId(id, false, false);
    EXPECT_EQ(mapping.mSources, std::vector<uint32_t>{id});
    EXPECT_EQ(mapping.mTarget, kNoParamId);
    mapping.mTarget = id;
    Controller().SetLastSelectedParameterId(id, false, false);
    // The target takes no sources, so the list must not grow; the selected mapping moving from -1
    // to 0 shows that the other path was taken.
    EXPECT_EQ(mapping.mSources.size(), 1u);
    EXPECT_EQ(mapping.mSelected, 0);
    mapping.mAccepts = true;
    Controller().SetLastSelectedParameterId(id, false, false);
    // The same parameter is handed over a second time: a repeated selection is not filtered out.
    EXPECT_EQ(mapping.mSources, (std::vector<uint32_t>{id, id}));
}
