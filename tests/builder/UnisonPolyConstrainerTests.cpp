// The unison/poly constrainer ("unisonpolyconstrainer") read from its element over fake
// parameters: the limit each unison count sets, what it refuses, the list it reads, and that a
// load changes nothing.
#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// P0 poly mode, P1 unison voices "1".."8", P2 polyphony (10 entries); P1 named twice (no switch).
class Constrainer : public ::testing::Test
{
protected:
    Constrainer()
    {
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName.size() > 1 && inName[0] == 'P' ? std::atoi(inName.c_str() + 1) : -1;
        };
        mBank.mSteps = {{1, 8}, {2, 10}};
        mBank.mNames = {"1", "2", "3", "4", "5", "6", "7", "8"};
    }
    UnisonPolyConstrainer& Make(const std::string& inAttributes = "")
    {
        mText = "<unisonpolyconstrainer " + inAttributes +
                R"(><multiple_params param="P0"/><multiple_params param="P1"/><multiple_params param="P2"/>
                   <multiple_params param="P1"/></unisonpolyconstrainer>)";
        mDocument.parse<0>(mText.data());
        mAction.reset(UnisonPolyConstrainer::Create(mDocument.first_node(), "UPC", mShared));
        return *mAction;
    }
    void Set(uint32_t inId, float inValue) { mBank.HostSets(*mAction, inId, inValue); }
    void SetUnison(int inVoices) { Set(1, float(inVoices - 1) / 7.0f); }
    void SetPoly(int inIndex) { Set(2, float(inIndex) / 9.0f); }

    Corvane::Test::FakeParameterBank mBank;
    SShared mShared;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    std::unique_ptr<UnisonPolyConstrainer> mAction;
};

} // namespace

TEST_F(Constrainer, EachUnisonCountLimitsThePolyphonyToTheLargestEntryWithinThePool)
{
    const struct
    {
        int mUnison;
        int mPolyphony;  // from 32
    } cases[] = {{1, 32}, {2, 16}, {3, 8}, {4, 8}, {5, 6}, {8, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mUnison);
        Make();
        Set(0, 1.0f);   // poly mode on
        SetPoly(9);     // 32
        SetUnison(c.mUnison);
        EXPECT_EQ(mAction->GetPolyVoices(), c.mPolyphony);
        // Ending the unison gives 32 back.
        SetUnison(1);
        EXPECT_EQ(mAction->GetPolyVoices(), 32);
        EXPECT_FLOAT_EQ(mBank.mValues[2], 1.0f);
    }
}

TEST_F(Constrainer, ReadsItsListAndRefusesAUnisonThatIsNoCount)
{
    EXPECT_EQ(Make(R"(poly-voices="32,8,4")").GetPolyphonyList(), (std::vector<int32_t>{4, 8, 32}));
    mBank.mNames[3] = "four";
    EXPECT_THROW(Make(), Corvane::CException);
    mBank.mSteps.erase(1);
    EXPECT_THROW(Make(), Corvane::CException);
}

TEST_F(Constrainer, WithoutPolyModeAChosenPolyphonyStaysUntilTheUnisonChanges)
{
    Make(R"(invert-poly-mode="1")");
    Set(0, 1.0f);   // inverted: legato
    SetUnison(4);
    SetPoly(9);
    EXPECT_EQ(mAction->GetPolyVoices(), 32);
    Set(0, 0.0f);   // poly
    SetPoly(9);
    EXPECT_EQ(mAction->GetPolyVoices(), 8);
}

// A preset brings its own voices: while it loads, neither a unison that starts nor one that ends
// moves the polyphony.
TEST_F(Constrainer, APresetLoadChangesNothingEvenWhenTheUnisonChanges)
{
    Make();
    Set(0, 1.0f);   // poly mode on
    SetPoly(9);     // 32
    mBank.mLoadingPreset = true;
    SetUnison(4);
    EXPECT_EQ(mAction->GetPolyVoices(), 32);
    EXPECT_FLOAT_EQ(mBank.mValues[2], 1.0f);
    mBank.mLoadingPreset = false;

    SetUnison(1);
    SetUnison(4);   // lowered to 8, 32 kept as the choice
    ASSERT_EQ(mAction->GetPolyVoices(), 8);
    mBank.mLoadingPreset = true;
    SetUnison(1);
    EXPECT_EQ(mAction->GetPolyVoices(), 8);
    EXPECT_FLOAT_EQ(mBank.mValues[2], 7.0f / 9.0f);
}
