// Parameter application with parameters the shipped instrument lacks (the transfer twins of a
// parameter for parts 1 and 2 and the three mono-configuration parameters) and with its
// keyboard-note parameters. The process-wide descriptor table of the instrument is extended once,
// so these tests have a binary of their own.

#include "ApplyTestDoubles.h"
#include "ControllerTestUtils.h"

#include "vodizivudo/src/VST3/ComputerKeyboardNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// The parameter whose transfer twins are added.
const char* const kTransferred = "Osc1_Pan";

void ExtendInstrumentOnce()
{
    static const bool extended = [] {
        std::vector<std::string> names;
        for (int part = 1; part <= 2; ++part)
            names.push_back("SlotTransfer" + std::to_string(part) + "_" + kTransferred);
        for (const char* name : {"Mono", "MonoInput", "MonoOutput"})
            names.emplace_back(name);
        AddInstrumentParameters(names);
        return true;
    }();
    (void)extended;
}

class ApplyTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtendInstrumentOnce();
        mInstance = std::make_unique<ControllerInstance>();
        ASSERT_EQ(mInstance->Initialize(), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        GetControllerServiceFactories() = {};
        Controller().WriteAccessibilityState(false);
    }
    BaseController& Controller() { return *mInstance->mController; }
    const BaseParameter& Param(const std::string& inName)
    {
        const auto id = Controller().GetParamIdFromName(inName, 0);
        EXPECT_TRUE(id) << inName;
        return *Controller().FindParameter(*id);
    }

    std::unique_ptr<ControllerInstance> mInstance;
};
} // namespace

// With a part selected for editing, changing a parameter toggles its transfer twin once, shows
// the part and the new state on the hardware and announces it while announcements are on.
TEST_F(ApplyTransfer, APartSelectionTogglesTheTransferTwinOnce)
{
    std::vector<std::string> shown;
    GetControllerServiceFactories().mOutputHWManager = [&shown](BaseController&) {
        auto hardware = std::make_unique<HardwareDouble>();
        hardware->mShown = &shown;
        return hardware;
    };
    Controller().CreateOutputHWManager();
    EditorViewDouble editor;
    Controller().SetEditorView(&editor);
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    Controller().SetParamMappingManager(std::move(mapping));

    const BaseParameter& edited = Param(kTransferred);
    const BaseParameter& twin1 = Param(std::string("SlotTransfer1_") + kTransferred);
    const BaseParameter& twin2 = Param(std::string("SlotTransfer2_") + kTransferred);
    const std::string& display = edited.GetDescriptor().mDisplayName;
    struct Case
    {
        const char* mName;
        bool mPart1;
        bool mPart2;
        bool mClearList;
        bool mAnnouncements;
        float mTwin1;
        float mTwin2;
        const char* mText;   // empty: nothing shown
    };
    const Case cases[] = {
        {"part 1", true, false, true, true, 1.0f, 0.0f, "Part 1 On"},
        {"part 1 again: transferred already", true, false, false, true, 1.0f, 0.0f, ""},
        {"part 2, announcements off", false, true, true, false, 1.0f, 1.0f, "Part 2 On"},
        {"both parts", true, true, true, true, 0.0f, 1.0f, "Part 1 & 2 : Off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        manager.mSelected = {false, c.mPart1, c.mPart2};
        if (c.mClearList)
            manager.mTransferred.clear();
        Controller().WriteAccessibilityState(c.mAnnouncements);
        shown.clear();
        editor.mAnnounced.clear();
        Controller().ApplyParamValue(SourceKind::kGui, edited.GetId(),
                                     ParamValue(edited.GetValue().GetFloat() > 0.5f ? 0.25f : 0.75f));
        EXPECT_EQ(twin1.GetValue(), ParamValue(c.mTwin1));
        EXPECT_EQ(twin2.GetValue(), ParamValue(c.mTwin2));
        const std::string text = c.mText;
        EXPECT_EQ(shown, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{display + ":\n" + text});
        EXPECT_EQ(editor.mAnnounced, text.empty() || !c.mAnnouncements ? std::vector<std::string>{}
                                                                        : std::vector<std::string>{display + " " + text});
    }
    Controller().SetEditorView(nullptr);
}

// A note played through the keyboard-note parameters, and the release of every note that a
// framework change of the MIDI channel sends after its all-sounds-off pulse.
TEST_F(ApplyTransfer, KeyboardNotesArePlayedAndAllReleasedWithTheMidiChannel)
{
    const auto first = Controller().GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0);
    ASSERT_TRUE(first);
    Corvane::Host::HostContext& host = *mInstance->mHost;
    host.TakeEdits();
    SendComputerKeyboardNote(Controller(), 48, true);
    std::string gesture;
    for (const auto& edit : host.TakeEdits())
        if (edit.id == *first + 48)
            gesture += edit.kind;
    EXPECT_EQ(gesture, "bpe");
    EXPECT_EQ(Controller().FindParameter(*first + 48)->GetValue(), ParamValue(100.0f / 127.0f));

    const auto channel = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(channel);
    Controller().ApplyParamValue(11, *channel, ParamValue(0.5f));
    std::vector<uint32_t> released;
    for (const auto& edit : host.TakeEdits())
        if (edit.kind == 'p' && edit.id >= *first && edit.id < *first + 128 && edit.value == 0.0)
            released.push_back(edit.id - *first);
    ASSERT_EQ(released.size(), 128u);
    for (uint32_t note = 0; note < 128; ++note)
        EXPECT_EQ(released[note], note);
    EXPECT_EQ(Controller().FindParameter(*first + 48)->GetValue(), ParamValue(0.0f));
    // Notes beyond the keyboard are not played.
    SendComputerKeyboardNote(Controller(), 128, true);
    SendComputerKeyboardNote(Controller(), -1, true);
    EXPECT_TRUE(host.TakeEdits().empty());
}

// The host's channel layout: "Mono" only when input and output both are, each side on its own.
TEST_F(ApplyTransfer, MonoConfigurationSetsItsThreeParameters)
{
    struct Case
    {
        bool mInput;
        bool mOutput;
        float mMono;
        float mMonoInput;
        float mMonoOutput;
    };
    const Case cases[] = {
        {true, false, 0.0f, 1.0f, 0.0f},
        {true, true, 1.0f, 1.0f, 1.0f},
        {false, true, 0.0f, 0.0f, 1.0f},
        {false, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mInput) + "/" + std::to_string(c.mOutput));
        EXPECT_TRUE(Controller().SetMonoConfiguration(c.mInput, c.mOutput));
        EXPECT_EQ(Param("Mono").GetValue(), ParamValue(c.mMono));
        EXPECT_EQ(Param("MonoInput").GetValue(), ParamValue(c.mMonoInput));
        EXPECT_EQ(Param("MonoOutput").GetValue(), ParamValue(c.mMonoOutput));
    }
}
