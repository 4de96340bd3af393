// The A/B comparison action ("abcomparison") read from its element over fake parameters: what it
// refuses, which parameters it writes when it switches (values and data blocks), its undo steps,
// copying A over B, and a preset load making both versions the preset loaded.
#include "jucecorvanelib/src/actions/ABComparison.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// An undo history that keeps each step's functions.
struct History : DeclarativeUI::IUndoTransactions
{
    struct Step
    {
        std::string mName;
        std::function<bool()> mRedo, mUndo;
    };
    bool IsTransactionOpen() const override { return mOpen; }
    void BeginTransaction(const std::string&, bool) override { mOpen = true; }
    void EndTransaction() override { mOpen = false; }
    void AddFunctionChange(std::function<bool()> inRedo, std::function<bool()> inUndo, const std::string& inName) override
    {
        mSteps.push_back({inName, std::move(inRedo), std::move(inUndo)});
    }
    bool IsRecording() const override { return mRecording; }
    void SetRecording(bool inRecording) override { mRecording = inRecording; }
    bool IsApplyingChange() const override { return mApplying; }
    void Undo()
    {
        mApplying = true;
        mSteps.back().mUndo();
        mApplying = false;
    }
    bool mOpen = false, mRecording = true, mApplying = false;
    std::vector<Step> mSteps;
};

struct Bank : Corvane::Test::FakeParameterBank
{
    DeclarativeUI::IUndoTransactions* GetUndoTransactions() override { return mWithHistory ? &mHistory : nullptr; }
    History mHistory;
    bool mWithHistory = true;
};

// Host parameters P0 to P4 are compared (P4 an 8-byte data parameter), "View" (9) shows the version.
class ABComparisonAction : public ::testing::Test
{
protected:
    ABComparisonAction()
    {
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            if (inName == "View")
                return 9;
            return inName.size() > 1 && inName[0] == 'P' ? std::atoi(inName.c_str() + 1) : -1;
        };
        for (uint32_t id = 0; id < 4; ++id)
            mBank.mValues[id] = 0.1f * float(id + 1);
        mBank.mData[4] = "AAAAAAAA";
    }
    ABComparison& Make(const std::string& inXml)
    {
        mText = inXml;
        mDocument.parse<0>(mText.data());
        mAction.reset(ABComparison::Create(mDocument.first_node(), "AB", mShared));
        return *mAction;
    }
    ABComparison& MakeDefault()
    {
        ABComparison& action = Make(R"(<abcomparison>
            <multiple_params title="LastVSTParam" param="P4"/><multiple_params title="LastInternalParam" param="P0"/>
            <multiple_params title="ABView" param="View"/></abcomparison>)");
        action.onAllGUILoaded();
        mBank.mJournal.clear();
        return action;
    }
    size_t Writes(uint32_t inId) const
    {
        return size_t(std::count(mBank.mJournal.begin(), mBank.mJournal.end(), "set " + std::to_string(inId)));
    }

    Bank mBank;
    SShared mShared;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    std::unique_ptr<ABComparison> mAction;
};

} // namespace

TEST_F(ABComparisonAction, RefusesAListWithoutTheMarkersOrTheView)
{
    for (const char* xml : {
             R"(<abcomparison/>)",
             R"(<abcomparison><multiple_params title="LastVSTParam" param="P4"/><multiple_params title="ABView" param="View"/></abcomparison>)",
             R"(<abcomparison><multiple_params title="LastInternalParam" param="P0"/><multiple_params title="ABView" param="View"/></abcomparison>)",
             R"(<abcomparison><multiple_params title="LastVSTParam" param="P4"/><multiple_params title="LastInternalParam" param="P0"/></abcomparison>)",
         })
    {
        SCOPED_TRACE(xml);
        try
        {
            Make(xml);
            ADD_FAILURE() << "accepted";
        }
        catch (const Corvane::CException& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.", 0),
                      0u);
        }
    }
}

TEST_F(ABComparisonAction, ASwitchWritesWhatDiffersAndTwoSwitchesGiveEverythingBack)
{
    ABComparison& action = MakeDefault();
    EXPECT_EQ(action.GetViewParam(), 9u);
    EXPECT_EQ(action.GetCurrentValues().size(), 4u) << "P0..P3 are values, P4 data, the view in neither";
    mBank.mValues[9] = 0.0f;

    // A moves on from the settings the view opened with (B).
    mBank.HostSets(action, 1, 0.9f);
    mBank.mData[4] = "BBBBBBBB";
    action.ParameterValueChanged(4);

    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.2f);
    EXPECT_EQ(mBank.mData[4], "AAAAAAAA");
    EXPECT_EQ(Writes(1), 1u);
    EXPECT_EQ(Writes(0) + Writes(2) + Writes(3), 0u) << "values equal in A and B are not written";
    EXPECT_FLOAT_EQ(mBank.mValues[9], 0.0f) << "the slot leaves the view parameter alone";
    EXPECT_FLOAT_EQ(action.GetCurrentValues().at(1), 0.2f);
    EXPECT_FLOAT_EQ(action.GetStoredValues().at(1), 0.9f);

    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.9f);
    EXPECT_EQ(mBank.mData[4], "BBBBBBBB");

    // Each switch was one step "Switch A / B"; undoing the last switches back and flips the view.
    ASSERT_EQ(mBank.mHistory.mSteps.size(), 2u);
    EXPECT_EQ(mBank.mHistory.mSteps.back().mName, "Switch A / B");
    EXPECT_TRUE(mBank.mHistory.mRecording) << "recording resumes after the switch";
    mBank.mHistory.Undo();
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.2f);
    EXPECT_FLOAT_EQ(mBank.mValues[9], 1.0f);
    EXPECT_EQ(mBank.mHistory.mSteps.size(), 2u) << "an undo adds no step";
}

TEST_F(ABComparisonAction, CopyMakesBTheSameAsAAndItsUndoGivesBBack)
{
    ABComparison& action = MakeDefault();
    mBank.HostSets(action, 2, 0.7f);
    action.DuplicateCurrentState();
    ASSERT_EQ(mBank.mHistory.mSteps.size(), 1u);
    EXPECT_EQ(mBank.mHistory.mSteps.back().mName, "Duplicate A / B");
    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.7f);
    EXPECT_EQ(Writes(2), 0u);

    // Undoing the copy gives B its former value: the next switch plays it.
    mBank.mHistory.mSteps.erase(mBank.mHistory.mSteps.end() - 1);
    mBank.mHistory.Undo();
    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.3f);
}

TEST_F(ABComparisonAction, WithoutAnUndoHistoryTheSwitchWorksTheSame)
{
    mBank.mWithHistory = false;
    ABComparison& action = MakeDefault();
    mBank.HostSets(action, 3, 0.0f);
    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[3], 0.4f);
    // An undo step kept after the action went does nothing.
    mBank.mWithHistory = true;
    action.SwitchStates();
    ASSERT_EQ(mBank.mHistory.mSteps.size(), 1u);
    mAction.reset();
    EXPECT_TRUE(mBank.mHistory.mSteps.back().mUndo());
}

// With "PresetLoading" (P5, outside the compared ones): a load's end makes both versions the
// values loaded, the version shown before the load (edited since) forgotten, with no undo step.
TEST_F(ABComparisonAction, ALoadsEndMakesBothVersionsThePresetLoaded)
{
    ABComparison& action = Make(R"(<abcomparison>
        <multiple_params title="LastVSTParam" param="P4"/><multiple_params title="LastInternalParam" param="P0"/>
        <multiple_params title="ABView" param="View"/><multiple_params title="PresetLoading" param="P5"/></abcomparison>)");
    action.onAllGUILoaded();
    EXPECT_EQ(action.GetCurrentValues().count(5), 0u) << "the loading flag is not compared";
    mBank.HostSets(action, 1, 0.9f);
    mBank.HostSets(action, 5, 1.0f);
    mBank.HostSets(action, 1, 0.6f);
    mBank.HostSets(action, 2, 0.8f);
    mBank.mData[4] = "CCCCCCCC";
    action.ParameterValueChanged(4);
    // Before the load's end B is still the settings the view opened with.
    EXPECT_FLOAT_EQ(action.GetStoredValues().at(1), 0.2f);
    mBank.HostSets(action, 5, 0.0f);
    EXPECT_FLOAT_EQ(action.GetStoredValues().at(1), 0.6f);
    EXPECT_FLOAT_EQ(action.GetStoredValues().at(2), 0.8f);
    EXPECT_TRUE(mBank.mHistory.mSteps.empty());
    mBank.mJournal.clear();
    action.SwitchStates();
    EXPECT_FLOAT_EQ(mBank.mValues[1], 0.6f);
    EXPECT_FLOAT_EQ(mBank.mValues[2], 0.8f);
    EXPECT_EQ(mBank.mData[4], "CCCCCCCC");
    EXPECT_EQ(Writes(1) + Writes(2), 0u) << "B is the preset loaded: nothing differs";
}
