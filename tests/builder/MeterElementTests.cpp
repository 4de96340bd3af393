// The meters the builder creates: the processor-load meter's percentage.
#include "jucecorvanelib/src/widgets/CpuMeter.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class MeterElements : public Corvane::Test::BuilderTest
{
protected:
    MeterElements() { mParams[0] = {"Load", {}, 0, 0.0f}; }
};

TEST_F(MeterElements, CpuMeterShowsWholePercentages)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><cpumeter title="Cpu" x="0" y="0" w="40" h="20"
        param="Load"/></components></gui>)"))
        << mBuilder->GetLastError();
    auto* meter = dynamic_cast<CpuMeter*>(Find("Cpu"));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetShownPercent(), -1);
    const struct
    {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.999f, "99%"}, {1.0f, "100%"}, {0.372f, "37%"}, {0.3799f, "37%"}};
    for (const auto& c : cases)
    {
        meter->GetParameterController(-1)->SetValue(true, c.value);
        EXPECT_EQ(meter->GetText(), c.text) << c.value;
    }
    EXPECT_EQ(meter->GetShownPercent(), 37);
}

} // namespace
