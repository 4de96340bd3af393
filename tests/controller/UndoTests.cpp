// The undo history: time rules of transactions with a controlled clock, the bound on its size,
// and undo/redo of parameter edits and preset loads through the controller.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
constexpr int64_t kMs = 1'000'000;

// A change of an int that merges with later changes of the same int.
struct IntChange : UndoableChange
{
    IntChange(int& inTarget, int inFrom, int inTo) : UndoableChange(std::to_string(inFrom) + ">" + std::to_string(inTo)),
                                                     mTarget(inTarget), mFrom(inFrom), mTo(inTo) {}
    bool Redo() override { mTarget = mTo; return true; }
    bool Undo() override { mTarget = mFrom; return true; }
    bool TryMerge(const UndoableChange& inOther) override
    {
        const auto* other = dynamic_cast<const IntChange*>(&inOther);
        if (other == nullptr || &other->mTarget != &mTarget)
            return false;
        mTo = other->mTo;
        mText = std::to_string(mFrom) + ">" + std::to_string(mTo);
        return true;
    }
    bool IsNoOp() const override { return mFrom == mTo; }
    int& mTarget;
    int mFrom;
    int mTo;
};

class UndoClock : public ::testing::Test
{
protected:
    int64_t mNow = 10'000 * kMs;   // well past the guard after the (initial) clear at time 0
    UndoSystem mUndo{[this] { return mNow; }};
    int mA = 0;
    int mB = 0;

    void Set(int& ioTarget, int inValue)
    {
        mUndo.AddChange(std::make_unique<IntChange>(ioTarget, ioTarget, inValue));
        ioTarget = inValue;
    }
};
} // namespace

TEST_F(UndoClock, ChangesWithinTheWindowJoinOneTransaction)
{
    Set(mA, 1);
    mNow += 50 * kMs;
    Set(mA, 2);
    ASSERT_EQ(mUndo.GetTransactionCount(), 1);
    EXPECT_EQ(mUndo.GetTransactionName(1), "0>2");
    mNow += 50 * kMs;
    Set(mA, 0);   // back to the start: the merged change is a no-op and the transaction goes away
    EXPECT_EQ(mUndo.GetTransactionCount(), 0);
    EXPECT_EQ(mUndo.GetCurrentTransactionNumber(), 0);
    EXPECT_EQ(mUndo.GetTransactionName(0), "Initial State");
}

TEST_F(UndoClock, SeparateTransactionsAndRedoTail)
{
    Set(mA, 1);
    mNow += 200 * kMs;
    Set(mB, 5);
    ASSERT_EQ(mUndo.GetTransactionCount(), 2);
    ASSERT_TRUE(mUndo.Undo());
    EXPECT_EQ(mB, 0);
    EXPECT_EQ(mA, 1);
    EXPECT_TRUE(mUndo.CanRedo());
    mNow += 200 * kMs;
    Set(mA, 3);   // cuts the redo tail
    EXPECT_EQ(mUndo.GetTransactionCount(), 2);
    EXPECT_FALSE(mUndo.CanRedo());
    ASSERT_TRUE(mUndo.Undo());
    EXPECT_EQ(mA, 1);
    mNow += 200 * kMs;
    ASSERT_TRUE(mUndo.Redo());
    EXPECT_EQ(mA, 3);
}

TEST_F(UndoClock, GuardsAfterStepAndClear)
{
    Set(mA, 1);
    mUndo.Clear();
    mNow += 2'900 * kMs;
    Set(mA, 2);   // within 3 s of the clear
    EXPECT_EQ(mUndo.GetTransactionCount(), 0);
    mNow += 200 * kMs;
    Set(mA, 3);
    EXPECT_EQ(mUndo.GetTransactionCount(), 1);
    mUndo.Undo();
    mNow += 50 * kMs;
    Set(mB, 1);   // within 120 ms of a step
    EXPECT_EQ(mUndo.GetTransactionCount(), 1);
}

TEST_F(UndoClock, NamedTransactionGroupsItsChanges)
{
    mUndo.BeginNamedTransaction("Randomize", 1);
    Set(mA, 1);
    mNow += 500 * kMs;
    Set(mB, 2);
    mUndo.EndTransaction(false);
    mNow += 10 * kMs;
    Set(mA, 4);
    ASSERT_EQ(mUndo.GetTransactionCount(), 2);
    EXPECT_EQ(mUndo.GetTransactionName(1), "Randomize");
    EXPECT_EQ(mUndo.GetTransactionName(2), "1>4");
}

TEST_F(UndoClock, HistoryIsBounded)
{
    for (size_t i = 0; i < UndoSystem::kMaxTransactions + 25; ++i)
    {
        mNow += 200 * kMs;
        Set(mA, int(i) + 1);
    }
    EXPECT_EQ(size_t(mUndo.GetTransactionCount()), UndoSystem::kMaxTransactions);
    EXPECT_EQ(mUndo.GetCurrentTransactionNumber(), int(UndoSystem::kMaxTransactions));
    while (mUndo.CanUndo())
    {
        mNow += 200 * kMs;
        mUndo.Undo();
    }
    EXPECT_EQ(mA, 25);   // the oldest 25 steps were dropped
}

TEST_F(UndoClock, ChangeAskingToRetryResumesLater)
{
    std::vector<std::function<void()>> posted;
    UndoSystem undo([this] { return mNow; }, [&posted](std::function<void()> inTask) { posted.push_back(inTask); });
    int attempts = 0;
    undo.AddFunctionChange([] { return true; }, [&attempts] { return ++attempts >= 2; }, "retry");
    undo.Undo();
    EXPECT_TRUE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 1);
    ASSERT_EQ(posted.size(), 1u);
    posted.front()();
    EXPECT_FALSE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 0);
}

// A pending retry is void once the history is cleared, and a change that throws ends the step:
// the history takes further steps in both cases.
TEST_F(UndoClock, AStepThatCannotFinishLeavesTheHistoryUsable)
{
    std::vector<std::function<void()>> posted;
    UndoSystem undo([this] { return mNow; }, [&posted](std::function<void()> inTask) { posted.push_back(inTask); });
    undo.AddFunctionChange([] { return false; }, [] { return true; }, "redo later");
    ASSERT_TRUE(undo.Undo());
    mNow += 200 * kMs;
    ASSERT_TRUE(undo.Redo());
    ASSERT_EQ(posted.size(), 1u);
    undo.Clear();
    posted.front()();   // would step into the cleared history
    EXPECT_FALSE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 0);
    EXPECT_EQ(undo.GetTransactionCount(), 0);

    mNow += 4'000 * kMs;
    undo.AddFunctionChange({}, {}, "empty");
    mNow += 200 * kMs;
    int value = 1;
    undo.AddFunctionChange([&value] { return (value = 1) != 0; }, [&value] { return (value = 0) == 0; }, "set");
    ASSERT_EQ(undo.GetTransactionCount(), 2);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(value, 0);
    mNow += 200 * kMs;
    EXPECT_THROW(undo.Undo(), std::bad_function_call);
    EXPECT_FALSE(undo.IsApplying());
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 1);
    mNow += 200 * kMs;
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(value, 1);
}

namespace
{
// A change that writes what is done to it into a shared log; names starting with "P" stand for
// preset loads.
struct LoggedChange : UndoableChange
{
    LoggedChange(std::string inName, std::string& ioLog) : UndoableChange(inName), mLog(ioLog) {}
    bool Redo() override { mLog += "r:" + mText + " "; return true; }
    bool Undo() override { mLog += "u:" + mText + " "; return true; }
    bool IsPresetChange() const override { return mText[0] == 'P'; }
    std::string& mLog;
};
} // namespace

// A preset load restores whole parameter sets: the transactions beyond it in the direction of the
// step are only marked, and its own transaction is stepped from the preset change on.
TEST_F(UndoClock, StepsOverAPresetLoadStartAtIt)
{
    struct Case
    {
        const char* mWhat;
        std::vector<std::vector<std::string>> mTransactions;
        int mFrom;
        int mTo;
        const char* mLog;
    };
    const Case cases[] = {
        {"undo from 5 to 1, a load in 3", {{"a1"}, {"a2"}, {"a3", "P3", "b3"}, {"a4"}, {"a5"}}, 5, 1,
         "u:P3 u:a3 u:a2 "},
        {"redo from 1 to 5, a load in 4", {{"a1"}, {"a2"}, {"a3"}, {"a4", "P4", "b4"}, {"a5"}}, 1, 5,
         "r:P4 r:b4 r:a5 "},
        {"undo without a load", {{"a1"}, {"a2", "b2"}, {"a3"}}, 3, 1, "u:a3 u:b2 u:a2 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        std::string log;
        UndoSystem undo([this] { return mNow; });
        for (const auto& transaction : c.mTransactions)
        {
            mNow += 200 * kMs;
            for (const std::string& name : transaction)
                undo.AddChange(std::make_unique<LoggedChange>(name, log));
        }
        ASSERT_EQ(undo.GetTransactionCount(), int(c.mTransactions.size()));
        undo.GoToTransaction(c.mFrom);
        log.clear();
        undo.GoToTransaction(c.mTo);
        EXPECT_EQ(undo.GetCurrentTransactionNumber(), c.mTo);
        EXPECT_EQ(log, c.mLog);
    }
}

// Undo order 0 undoes a transaction from its first change; redo always runs first to last.
TEST_F(UndoClock, UndoOrderOfATransaction)
{
    std::string log;
    mUndo.AddChange(std::make_unique<LoggedChange>("a", log));
    mUndo.AddChange(std::make_unique<LoggedChange>("b", log));
    mUndo.SetUndoOrder(0);
    ASSERT_TRUE(mUndo.Undo());
    mNow += 200 * kMs;
    ASSERT_TRUE(mUndo.Redo());
    EXPECT_EQ(log, "u:a u:b r:a r:b ");
}

TEST(ControllerUndo, ParameterEditsAndPresetLoads)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    VstParam* param = FindVstParam(controller, [](const VstParam& p) {
        return DescriptorItemCount(p.GetDescriptor()) == 0 && p.GetDescriptor().IsAutomatable() &&
               p.GetDescriptor().HasFlag(kFlagSavedInPreset) && p.GetValue().IsFloat();
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    const float start = controller.GetParamValue(id);
    UndoSystem& undo = controller.GetUndoSystem();
    // Steps further apart than the history's step window.
    MovedClock clock;
    const auto nextStep = [&] { clock.Advance(std::chrono::milliseconds(130)); };

    controller.ForceParamValue(SourceKind::kGui, id, ParamValue(0.625f));
    ASSERT_EQ(undo.GetTransactionCount(), 1);
    EXPECT_EQ(undo.GetTransactionName(1).rfind(param->GetName() + " : ", 0), 0u) << undo.GetTransactionName(1);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(controller.GetParamValue(id), start);
    nextStep();
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(controller.GetParamValue(id), 0.625f);

    // A preset load is one undoable step that restores the values before it.
    nextStep();
    Corvane::JuceCorvaneLib::PresetData preset;
    preset.mId.mName = "Glass Bells";
    preset.mId.mBank = "Factory";
    preset.mValues[param->GetDescriptor().mName] = 0.125f;
    Corvane::JuceCorvaneLib::PresetManager* manager = controller.GetPresetManager();
    ASSERT_NE(manager, nullptr);
    manager->SetModified(true);   // a mark only the manager heard of (a part selection)
    controller.SetPresetModified(false);
    ASSERT_TRUE(controller.LoadPresetData(preset));
    EXPECT_EQ(controller.GetParamValue(id), 0.125f);
    ASSERT_EQ(undo.GetTransactionCount(), 2);
    EXPECT_EQ(undo.GetTransactionName(2), "Preset Load : Glass Bells");
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(controller.GetParamValue(id), 0.625f);
    // The preset manager follows: the edited preset from before the load, still modified.
    EXPECT_TRUE(manager->IsModified());
    EXPECT_TRUE(controller.IsPresetModified());
    EXPECT_NE(manager->GetCurrentPreset().mId.mName, "Glass Bells");
    nextStep();
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(controller.GetParamValue(id), 0.125f);
    EXPECT_EQ(manager->GetCurrentPreset().mId.mName, "Glass Bells");
    EXPECT_FALSE(manager->IsModified());
}

// A parameter step is labelled name : old > new by the parameter's own name (its title, also once
// it was changed) and its own texts: the item names of a stepped parameter (the top of the range
// clamped to the last name), the plain value with two decimals and the parameter's unit (no sign
// before a positive value of a range through zero), three decimals for an internal one.
TEST(ControllerUndo, StepLabelsShowTheValues)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    const auto recordable = [](const BaseParameter& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetValue().IsFloat() && descriptor.HasFlag(kFlagSavedInPreset) &&
               !descriptor.HasFlag(kFlagHistoryIgnoreFromProcessor) && (descriptor.mFlags & (1ull << 5)) == 0 &&
               descriptor.mMappingRoles == 0;
    };
    VstParam* stepped = FindVstParam(controller, [&](const VstParam& inParam) {
        return recordable(inParam) && DescriptorItemCount(inParam.GetDescriptor()) >= 3;
    });
    ASSERT_NE(stepped, nullptr);
    BaseParameter* internal = FindInternalParam(controller, [&](const BaseParameter& inParam) {
        return recordable(inParam) && DescriptorItemCount(inParam.GetDescriptor()) == 0;
    });
    ASSERT_NE(internal, nullptr);
    VstParam* bipolar = FindVstParam(controller, [&](const VstParam& inParam) {
        const ParamMapping& mapping = inParam.GetDescriptor().mMapping;
        return recordable(inParam) && DescriptorItemCount(inParam.GetDescriptor()) == 0 &&
               !inParam.GetDescriptor().mUnit.empty() && mapping.ToPlain(0.0f) < 0.0f && mapping.ToPlain(1.0f) > 0.0f;
    });
    ASSERT_NE(bipolar, nullptr);
    VstParam* retitled = FindVstParam(controller, [&](const VstParam& inParam) {
        return recordable(inParam) && &inParam != stepped && &inParam != bipolar;
    });
    ASSERT_NE(retitled, nullptr);
    controller.SetParamTitle(retitled->GetId(), "Renamed Control");
    ASSERT_EQ(retitled->GetName(), "Renamed Control");
    const auto plain = [](const BaseParameter& inParam, float inNormalized) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f", double(inParam.GetDescriptor().mMapping.ToPlain(inNormalized)));
        return std::string(text) + " " + inParam.GetUnit();
    };
    const auto& items = stepped->GetDescriptor().mItemList->mTexts;
    struct Case
    {
        const char* mWhat;
        BaseParameter* mParam;
        float mFrom;
        float mTo;
        std::string mLabel;
    };
    const Case cases[] = {
        {"stepped", stepped, 0.0f, 1.0f, stepped->GetName() + " : " + items.front() + " > " + items.back()},
        {"internal", internal, 0.75f, 0.25f, internal->GetName() + " : 0.750 > 0.250"},
        {"through zero", bipolar, 0.0f, 1.0f, bipolar->GetName() + " : " + plain(*bipolar, 0.0f) + " > " + plain(*bipolar, 1.0f)},
        {"retitled", retitled, 0.0f, 1.0f,
         "Renamed Control : " + DescriptorValueText(retitled->GetDescriptor(), 0.0f) + " > " +
             DescriptorValueText(retitled->GetDescriptor(), 1.0f)},
    };
    UndoSystem& undo = controller.GetUndoSystem();
    MovedClock clock;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        clock.Advance(std::chrono::milliseconds(130));
        controller.ForceParamValue(SourceKind::kSilent, c.mParam->GetId(), ParamValue(c.mFrom));   // not recorded
        controller.ForceParamValue(SourceKind::kGui, c.mParam->GetId(), ParamValue(c.mTo));
        EXPECT_EQ(undo.GetTransactionName(undo.GetTransactionCount()), c.mLabel);
    }
}
