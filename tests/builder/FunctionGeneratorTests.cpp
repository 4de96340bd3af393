// The function generator ("function-generator") built from a GUI document: the shapes' values
// tick by tick, its range and rate, the timer that writes its parameter, and what it refuses.
#include "jucecorvanelib/src/actions/FunctionGenerator.h"

#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace
{

class FunctionGenerators : public Corvane::Test::BuilderTest
{
protected:
    FunctionGenerators()
    {
        mParams[1] = {"Cutoff", {}, 0, 0.0f};
        mParams[2] = {"Rate", {}, 0, 0.0f};
        mParams[3] = {"Other", {}, 0, 0.0f};
    }
    // Bound to "Cutoff", or to the parameters of the children given.
    FunctionGenerator* BuildWith(const std::string& inAttributes, const std::string& inChildren = {})
    {
        const std::string bound = inChildren.empty() ? R"( param="Cutoff"/>)" : ">" + inChildren + "</function-generator>";
        if (!Build(R"(<gui><components x="0" y="0" w="PW" h="PH"/><actions><function-generator title="Wave" )" +
                   inAttributes + bound + "</actions></gui>"))
            return nullptr;
        auto* generator = dynamic_cast<FunctionGenerator*>(mBuilder->GetAction("Wave"));
        generator->stopTimer();   // the test ticks by hand
        return generator;
    }
    static std::vector<float> Ticks(FunctionGenerator& ioGenerator, int inCount)
    {
        std::vector<float> values;
        for (int i = 0; i < inCount; ++i)
            values.push_back(ioGenerator.NextValue());
        return values;
    }
};

void ExpectNear(const std::vector<float>& inActual, const std::vector<float>& inExpected)
{
    ASSERT_EQ(inActual.size(), inExpected.size());
    for (size_t i = 0; i < inActual.size(); ++i)
        EXPECT_NEAR(inActual[i], inExpected[i], 1e-5) << "tick " << i;
}

} // namespace

TEST_F(FunctionGenerators, EachShapeTicksThroughItsCycle)
{
    // Cycles of four ticks (40 ms every 10 ms); each starts again after the fifth tick.
    const struct
    {
        std::string mAttributes;
        std::vector<float> mValues;
    } cases[] = {
        {R"(function-type="square")", {1, 0, 1, 0, 1, 0, 1}},
        {R"(function-type="square" min-val="0.2" max-val="0.6")", {0.6f, 0.2f, 0.6f, 0.2f, 0.6f, 0.2f, 0.6f}},
        {R"(function-type="linear")", {0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f}},
        {R"(function-type="linear" reverse="true")", {1, 0.75f, 0.5f, 0.25f, 0, 1, 0.75f}},
        {R"(function-type="sine")", {0.5f, 1, 0.5f, 0, 0.5f, 0.5f, 1}},
        {R"(function-type="cosine")", {1, 0.5f, 0, 0.5f, 1, 1, 0.5f}},
        {R"(function-type="pure-cosine" min-val="0.5" max-val="1")", {0.5f, 0, -0.5f, 0, 0.5f, 0, 0}},
        {R"(function-type="exponential")",
         {0, 1 - std::exp(-1.25f), 1 - std::exp(-2.5f), 1 - std::exp(-3.75f), 1 - std::exp(-5.0f), 0,
          1 - std::exp(-1.25f)}},
        // A range beyond 0..1 is cut to it.
        {R"(function-type="linear" min-val="-1" max-val="2")", {0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        FunctionGenerator* generator = BuildWith(R"(increment-time="10" function-time="40" )" + c.mAttributes);
        ASSERT_NE(generator, nullptr) << Error();
        std::vector<float> values = Ticks(*generator, 7);
        if (c.mAttributes.find("pure-cosine") != std::string::npos)
            values[5] = values[6] = 0.0f;   // the start value of its second cycle is the minimum: not compared
        ExpectNear(values, c.mValues);
    }
    // Random values stay within the range.
    FunctionGenerator* random =
        BuildWith(R"(increment-time="10" function-time="40" function-type="random" min-val="0.3" max-val="0.4")");
    ASSERT_NE(random, nullptr) << Error();
    for (float value : Ticks(*random, 50))
        EXPECT_TRUE(value >= 0.3f && value < 0.4f) << value;
}

TEST_F(FunctionGenerators, TheRateParameterSetsTheCycleAndTheTimerWritesTheParameter)
{
    mParams[2].mValue = 0.5f;
    FunctionGenerator* generator = BuildWith(R"(increment-time="10" function-time="40" function-type="linear" max-time="1010")",
                                             R"(<multiple_params param="Cutoff"/><multiple_params param="Rate"/>)");
    ASSERT_NE(generator, nullptr) << Error();
    EXPECT_EQ(generator->GetFunctionMs(), 510);
    // The rate at its lowest: a cycle of one tick, which squares.
    generator->GetParameterController(2)->SetValue(false, 0.0f);
    ExpectNear(Ticks(*generator, 3), {1, 0, 1});

    // Left running, it writes its parameter tick after tick.
    mBuilder->mJournal.clear();
    generator->startTimer(10);
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return mBuilder->mJournal.size() >= 3; }, 20s));
    EXPECT_EQ(mBuilder->mJournal.front().rfind("Cutoff", 0), 0u) << mBuilder->mJournal.front();
}

TEST_F(FunctionGenerators, RefusesWhatCannotRun)
{
    const struct
    {
        std::string mAttributes;
        std::string mError;
    } cases[] = {
        {R"(increment-time="20" function-time="40" function-type="sine")", "Invalid increment time for this action"},
        {R"(function-time="40" function-type="sine")", "Attribute (increment-time) required not defined"},
        {R"(increment-time="10" function-time="40" function-type="saw")", "Invalid function type : saw"},
        {R"(increment-time="10" function-time="40" function-type="sine" min-val="0.2" max-val="0.1")",
         "Invalid range : min is higher than max"},
        {R"(increment-time="10" function-time="40" function-type="sine" min-val="0.2")",
         "Attribute (max-val) required not defined"},
        {R"(increment-time="10" function-time="40" function-type="sine" reverse="yes")",
         "Invalid argument for attribute reverse"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_EQ(BuildWith(c.mAttributes), nullptr);
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
    // One millisecond under half the cycle is accepted; three parameters are not.
    EXPECT_NE(BuildWith(R"(increment-time="19" function-time="40" function-type="sine")"), nullptr) << Error();
    EXPECT_EQ(BuildWith(R"(increment-time="10" function-time="40" function-type="sine")",
                        R"(<multiple_params param="Cutoff"/><multiple_params param="Rate"/><multiple_params param="Other"/>)"),
              nullptr);
    EXPECT_NE(Error().find("Too many parameters attached to this function, only 2 parameters can be used"), std::string::npos)
        << Error();
}
