// The one operation every parameter change ends in: whether each source kind marks the preset
// modified, who hears of it and whether the host is told.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/ControllerDiagnostics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
struct KindCase
{
    int32_t mKind;
    bool mModified;    // the current preset is marked modified
    bool mListeners;   // the parameter's listeners hear of it
    bool mHost;        // performEdit
    bool mGesture;     // beginEdit and endEdit around it
    bool mResult;
    bool mStored = true;   // the parameter holds the new value (else only as its ghost)
};

// Kind 6 is the MIDI takeover position: shown as a ghost, never stored or sent, and the answer
// is false. (What enters the undo history is the recorder's business: UndoRecordingTests.)
const KindCase kKinds[] = {
    {0, true, true, false, false, true},    {1, false, false, false, false, true},
    {2, true, true, true, false, true},     {3, true, true, false, false, true},
    {4, false, false, false, false, true},  {5, true, true, false, false, true},
    {6, true, true, false, false, false, false}, {7, true, true, false, false, true},
    {8, false, true, false, false, true},   {9, true, true, true, false, true},
    {10, true, true, true, true, true},     {11, true, true, true, false, true},
    {12, true, true, true, false, true},
};

class ApplyParamValue : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }

    ControllerInstance mInstance;
};

struct Recorder : IControllerParamListener
{
    void OnParamChanged(uint32_t, const ParamValue&, int32_t inKind) override { mKinds.push_back(inKind); }
    std::vector<int32_t> mKinds;
};

// What the preset manager tells its listeners of an edited preset.
struct PresetListener : Corvane::JuceCorvaneLib::IPresetManager::IListener
{
    void OnCurrentPresetChanged() override {}
    void OnPresetSelected(const Corvane::JuceCorvaneLib::PresetDataId&, int32_t inSlot, int32_t inChild) override
    {
        mSelected.emplace_back(inSlot, inChild);
    }
    std::vector<std::pair<int32_t, int32_t>> mSelected;
};
} // namespace

TEST_F(ApplyParamValue, EachSourceKindAsItsTableSays)
{
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetValue().IsFloat() && descriptor.IsAutomatable() && descriptor.HasFlag(kFlagSavedInPreset) &&
               !descriptor.HasFlag(kFlagNotSetModified) && !descriptor.HasFlag(kFlagHistoryIgnoreFromUI) &&
               !descriptor.HasFlag(kFlagAudioSamplePath) && DescriptorItemCount(descriptor) == 0;
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    Recorder recorder;
    Controller().AddParamListener(id, &recorder);
    Corvane::JuceCorvaneLib::PresetManager* manager = Controller().GetPresetManager();
    ASSERT_NE(manager, nullptr);
    PresetListener presetListener;
    manager->AddListener(&presetListener);
    Controller().DispatchMessages();
    float value = 0.2f;
    for (const KindCase& c : kKinds)
    {
        SCOPED_TRACE("kind " + std::to_string(c.mKind));
        value = value > 0.5f ? value - 0.55f : value + 0.35f;
        const ParamValue before = param->GetValue();
        Controller().SetPresetModified(false);
        manager->SetModified(false);
        presetListener.mSelected.clear();
        mInstance.mHost->TakeEdits();
        recorder.mKinds.clear();

        EXPECT_EQ(Controller().ApplyParamValue(c.mKind, id, ParamValue(value)), c.mResult);
        Controller().DispatchMessages();

        EXPECT_EQ(Controller().IsPresetModified(), c.mModified);
        EXPECT_EQ(manager->IsModified(), c.mModified);
        // The whole preset of slot 0, no sub-preset.
        EXPECT_EQ(presetListener.mSelected,
                  (c.mModified ? std::vector<std::pair<int32_t, int32_t>>{{0, -1}}
                               : std::vector<std::pair<int32_t, int32_t>>{}));
        EXPECT_EQ(param->GetValue(), c.mStored ? ParamValue(value) : before);
        if (!c.mStored)
        {
            EXPECT_EQ(param->GetGhostValue(), ParamValue(value));
        }
        EXPECT_EQ(!recorder.mKinds.empty(), c.mListeners);
        std::string edits;
        for (const auto& edit : mInstance.mHost->TakeEdits())
            if (edit.id == id && edit.kind != 'r')
                edits += edit.kind;
        EXPECT_EQ(edits, std::string(c.mGesture ? "b" : "") + (c.mHost ? "p" : "") + (c.mGesture ? "e" : ""));
    }
    Controller().RemoveParamListener(id, &recorder);
    manager->RemoveListener(&presetListener);
}

// An unchanged value marks the preset only when the host wrote it; a parameter that says it never
// modifies the preset never does.
TEST_F(ApplyParamValue, PresetModifiedFollowsTheValueAndTheDescriptor)
{
    // Slot 0's parameters, host-visible and internal.
    auto find = [this](bool inNotSetModified) -> BaseParameter* {
        for (uint32_t bit : {0u, kInternalParamBit})
            for (uint32_t index = 0;; ++index)
            {
                BaseParameter* param = Controller().GetParameterById(bit | index);
                if (param == nullptr)
                    break;
                const ParamDescriptor& descriptor = param->GetDescriptor();
                if (param->GetValue().IsFloat() && descriptor.HasFlag(kFlagNotSetModified) == inNotSetModified &&
                    (inNotSetModified || descriptor.HasFlag(kFlagSavedInPreset)))
                    return param;
            }
        return nullptr;
    };
    BaseParameter* marking = find(false);
    BaseParameter* silent = find(true);
    ASSERT_NE(marking, nullptr);
    ASSERT_NE(silent, nullptr);
    Corvane::JuceCorvaneLib::PresetManager* manager = Controller().GetPresetManager();
    ASSERT_NE(manager, nullptr);
    struct Case
    {
        BaseParameter* mParam;
        int32_t mKind;
        bool mSameValue;
        bool mModified;
    };
    const Case cases[] = {
        {marking, SourceKind::kFramework, true, false}, {marking, SourceKind::kHost, true, true},
        {marking, SourceKind::kFramework, false, true}, {silent, SourceKind::kFramework, false, false},
        {silent, SourceKind::kHost, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mParam->GetDescriptor().mName + " kind " + std::to_string(c.mKind) +
                     (c.mSameValue ? " same" : " new"));
        const float current = c.mParam->GetValue().GetFloat();
        Controller().SetPresetModified(false);
        manager->SetModified(false);
        Controller().ApplyParamValue(c.mKind, c.mParam->GetId(),
                                     ParamValue(c.mSameValue ? current : (current > 0.5f ? 0.1f : 0.9f)));
        EXPECT_EQ(Controller().IsPresetModified(), c.mModified);
        EXPECT_EQ(manager->IsModified(), c.mModified);
    }
}

// A parameter that holds data reaches the engine as its bytes whenever the kind sends it on.
TEST(ApplyParamValueData, DataValuesAreSentOnAsTheKindSays)
{
    ControllerInstance instance(true);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    BaseParameter* param = nullptr;
    for (uint32_t index = 0; param == nullptr; ++index)
    {
        BaseParameter* candidate = controller.GetParameterById(kInternalParamBit | index);
        if (candidate == nullptr)
            break;
        const ParamDescriptor& descriptor = candidate->GetDescriptor();
        if (!candidate->GetValue().IsFloat() && descriptor.mEngineParamIndex != ~0u &&
            descriptor.mTransmission != kNotTransmitted && !descriptor.HasFlag(kFlagAudioSamplePath))
            param = candidate;
    }
    ASSERT_NE(param, nullptr);
    const std::string pushed = "Controller::pushToProcessQueue Data (" + param->GetDescriptor().mName + ")";
    struct Case
    {
        int32_t mKind;
        bool mSent;
    };
    uint8_t fill = 1;
    for (const Case c : {Case{SourceKind::kFramework, true}, Case{11, true}, Case{SourceKind::kGui, false},
                         Case{SourceKind::kSilent, false}})
    {
        SCOPED_TRACE(c.mKind);
        const std::vector<uint8_t> bytes(size_t(std::max<uint64_t>(param->GetValue().GetSize(), 1)), fill++);
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        instance.mLog.Clear();
        EXPECT_TRUE(controller.ApplyParamValue(c.mKind, param->GetId(), value));
        EXPECT_EQ(param->GetValue(), value);
        EXPECT_EQ(instance.mLog.Count(pushed), c.mSent ? 1u : 0u) << instance.mLog.All();
    }
}

// Host automation of one parameter is noted for the time of its application only.
TEST_F(ApplyParamValue, HostAutomationIsNotedWhileItIsApplied)
{
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    struct Case
    {
        int32_t mKind;
        size_t mNoted;
    };
    for (const Case c : {Case{SourceKind::kHost, 1}, Case{SourceKind::kFramework, 0}, Case{SourceKind::kGui, 0}})
    {
        SCOPED_TRACE(c.mKind);
        mInstance.mLog.Clear();
        Controller().ApplyParamValue(c.mKind, id, ParamValue(param->GetValue().GetFloat() > 0.5f ? 0.1f : 0.9f));
        EXPECT_EQ(mInstance.mLog.Count("Set mParamIdAutomation to " + std::to_string(id)), c.mNoted);
        EXPECT_EQ(mInstance.mLog.Count("Reset mParamIdAutomation to -1"), c.mNoted);
    }
    // Internal parameters are never host automation.
    mInstance.mLog.Clear();
    Controller().ApplyParamValue(SourceKind::kHost, kInternalParamBit, Controller().GetParameterById(kInternalParamBit)->GetValue());
    EXPECT_EQ(mInstance.mLog.Count("Set mParamIdAutomation to "), 0u);
}

// What is told to the host is logged with the parameter's name.
TEST_F(ApplyParamValue, PerformEditIsLoggedWithTheParameterName)
{
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    mInstance.mLog.Clear();
    Controller().ApplyParamValue(SourceKind::kFramework, param->GetId(),
                                 ParamValue(param->GetValue().GetFloat() > 0.5f ? 0.1f : 0.9f));
    EXPECT_EQ(mInstance.mLog.Count("[performEdit] " + std::to_string(param->GetId()) + " " +
                                   param->GetDescriptor().mName),
              1u);
}

TEST(ControllerDiagnostics, FileNamesAfterTheLastSeparator)
{
    struct Case
    {
        const char* mPath;
        const char* mSeparators;
        const char* mName;
    };
    const Case cases[] = {
        {"/src/vodizivudo/BaseController.cpp", "/", "BaseController.cpp"},
        {"C:\\src\\BaseController.cpp", "/\\", "BaseController.cpp"},
        {"src/a\\b/c.cpp", "\\", "b/c.cpp"},
        {"BaseController.cpp", "/", "BaseController.cpp"},
        {"/src/", "/", ""},
        {"/src/x.cpp", "", "/src/x.cpp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        EXPECT_EQ(GetFileNameFromPath(c.mPath, c.mSeparators), c.mName);
    }
}

// An internal assertion is logged at error level and then thrown while the "internal" category
// admits level 5; above that it passes silently.
TEST(ControllerDiagnostics, InternalAssertLogsAndThrowsWhileTheCategoryAdmitsIt)
{
    LogCapture log;   // "internal" at level 0
    CLog* logger = CLog::GetInstance();
    ASSERT_NE(logger, nullptr);
    EXPECT_THROW(ReportInternalAssert(logger, "false", 5, 42, "BaseController"), std::logic_error);
    EXPECT_EQ(log.Count("assert fail  => false\nat file : BaseController:42\n"), 1u) << log.All();
    logger->SetCategoryLevel("internal", 8, 6);
    EXPECT_NO_THROW(ReportInternalAssert(logger, "false", 5, 43, "BaseController"));
    EXPECT_EQ(log.Count("assert fail  => "), 1u);
    logger->SetCategoryLevel("internal", 8, 0);
    EXPECT_NO_THROW(ReportInternalAssert(nullptr, "false", 5, 44, "BaseController"));
}
