// Which applied changes become undo steps: the source kinds and the forced recording of a
// mapping's source, and the change that follows from a recorded macro change.

#include "ControllerTestUtils.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Stands in for the controller and notes, in order, the kind and id passed to its recording hook.
// The value is dropped, so the tests tell a step from a non-step by the length of this list.
class RecordingController : public BaseController
{
public:
    void OnParameterChangeRecorded(int32_t inSourceKind, uint32_t inId, const ParamValue&) override
    {
        mRecorded.emplace_back(inSourceKind, inId);
    }
    std::vector<std::pair<int32_t, uint32_t>> mRecorded;
};

// A single mapping from one source id to one target id. Lookups by name or slot find nothing, and
// the slot operations leave the pair as it is.
struct MacroMapping : IParamMappingManager
{
    MacroMapping(uint32_t inSource, uint32_t inTarget) : mSource(inSource), mTarget(inTarget) {}
    std::optional<uint32_t> GetMappedParamId(uint32_t inId) const override
    {
        return inId == mSource ? std::optional<uint32_t>(mTarget) : std::nullopt;
    }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t) override {}
    void SwapSlotRecords(uint32_t) override {}
    uint32_t mSource;
    uint32_t mTarget;
};

class UndoRecordingRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        // The parameter must be a float because NextValue builds floats, and must carry neither
        // history-ignore flag, or its changes could be left out for reasons other than the source
        // kind under test.
        auto recordable = [](const VstParam& p) {
            const ParamDescriptor& d = p.GetDescriptor();
            return d.HasFlag(kFlagSavedInPreset) && !d.HasFlag(kFlagHistoryIgnoreFromUI) &&
                   !d.HasFlag(kFlagHistoryIgnoreFromProcessor) && (d.mFlags & 0x20) == 0 && d.IsAutomatable() &&
                   p.GetValue().IsFloat();
        };
        mParam = FindVstParam(Controller(), recordable);
        ASSERT_NE(mParam, nullptr);
        mOther = FindVstParam(Controller(), [&](const VstParam& p) { return &p != mParam && recordable(p); });
        ASSERT_NE(mOther, nullptr);
    }
    RecordingController& Controller() { return *mController; }
    // A value the parameter does not hold yet.
    ParamValue NextValue(uint32_t inId)
    {
        // Steps by 0.1 and wraps to 0.1 once 0.9 is reached. If the parameter already holds the
        // result, 0.05 is added: from 0.0 the step is 0.1, or 0.15 when 0.1 is held. An equal
        // value would not count as a change.
        mStep = mStep >= 0.9f ? 0.1f : mStep + 0.1f;
        if (Controller().GetParamValue(inId) == mStep)
            mStep += 0.05f;
        return ParamValue(mStep);
    }

    // Declared before mInstance because members are initialised in declaration order and the
    // instance is built from this pointer.
    RecordingController* mController = new RecordingController;
    ControllerInstance mInstance{false, mController};
    VstParam* mParam = nullptr;
    VstParam* mOther = nullptr;
    float mStep = 0.0f;
};
} // namespace

TEST_F(UndoRecordingRules, SourceKindsThatRecord)
{
    struct Case
    {
        int32_t mKind;
        bool mForced;
        bool mRecorded;
    };
    // Forcing turns the host and framework kinds into recorded ones, but has no effect on the
    // ghost kind.
    const Case cases[] = {
        {SourceKind::kHost, false, false},      {SourceKind::kFramework, false, false},
        {SourceKind::kGui, false, true},        {SourceKind::kMidi, false, true},
        {SourceKind::kGhost, false, false},     {SourceKind::kGhost, true, false},
        {9, false, true},                       {SourceKind::kHostGesture, false, true},
        {13, false, true},                      {SourceKind::kHost, true, true},
        {SourceKind::kFramework, true, true},
    };
    const uint32_t id = mParam->GetId();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mKind) + (c.mForced ? " forced" : ""));
        Controller().mRecorded.clear();
        const ParamValue value = NextValue(id);
        // Recording comes before the value is applied: once the parameter holds the value, the
        // call would see no change and record nothing.
        Controller().RecordParameterUndo(c.mKind, id, value, c.mForced);
        EXPECT_EQ(Controller().mRecorded.size(), c.mRecorded ? 1u : 0u);
        // Applies the value so the parameter moves on with each case and the next NextValue call
        // compares against it.
        Controller().ForceParamValue(SourceKind::kSilent, id, value);
    }
    // A value equal to the one held is no step, forced or not.
    Controller().mRecorded.clear();
    Controller().RecordParameterUndo(SourceKind::kGui, id, mParam->GetValue(), true);
    EXPECT_TRUE(Controller().mRecorded.empty());
}

TEST_F(UndoRecordingRules, ChangeFollowingARecordedMacroChangeIsSkippedOnce)
{
    const uint32_t source = mParam->GetId();
    const uint32_t target = mOther->GetId();
    Controller().SetParamMappingManager(std::make_unique<MacroMapping>(source, target));

    // Host automation is recorded here only because it is forced. It also marks the mapped target,
    // whose next change will be skipped.
    Controller().RecordParameterUndo(SourceKind::kHost, source, NextValue(source), true);
    ASSERT_EQ(Controller().mRecorded.size(), 1u);
    Controller().RecordParameterUndo(SourceKind::kGui, target, NextValue(target));
    EXPECT_EQ(Controller().mRecorded.size(), 1u) << "the target's change follows from the macro's";
    // The mark was used up by the skipped change, so the same kind of change to the same target is
    // now recorded as the second step.
    Controller().RecordParameterUndo(SourceKind::kGui, target, NextValue(target));
    ASSERT_EQ(Controller().mRecorded.size(), 2u);
    EXPECT_EQ(Controller().mRecorded.back(), std::make_pair(int32_t(SourceKind::kGui), target));
    // Only host automation of the source marks its target.
    Controller().RecordParameterUndo(SourceKind::kGui, source, NextValue(source));
    // The GUI change of the source was the third step and left no mark, so this one is recorded as
    // the fourth.
    Controller().RecordParameterUndo(SourceKind::kGui, target, NextValue(target));
    EXPECT_EQ(Controller().mRecorded.size(), 4u);
}
