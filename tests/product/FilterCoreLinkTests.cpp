// An effect slot's filter plays its frequency, resonance and comb frequency through the same
// settings of its core: a host lists both of each pair, and a change of either moves the other,
// which the host is told of, so that both show what plays.

#include "ProductInProcess.h"

#include "tools/host/HostContext.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <gtest/gtest.h>

#include <string>

using Corvane::Host::HostContext;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kFilterCoreLinkTestsRate = 48000.0;
constexpr int32_t kFilterCoreLinkTestsBlock = 256;

std::string Text(Steinberg::Vst::IEditController& inController, uint32_t inId, double inValue)
{
    Steinberg::Vst::String128 text{};
    inController.getParamStringByValue(inId, inValue, text);
    return Steinberg::Vst::StringConvert::convert(text, 128);
}

// The last value the host was told of the parameter, -1 when none.
double Told(const std::vector<HostContext::Edit>& inEdits, uint32_t inId)
{
    double value = -1.0;
    for (const HostContext::Edit& edit : inEdits)
        if (edit.kind == 'p' && edit.id == inId)
            value = edit.value;
    return value;
}
} // namespace

TEST(ProductFilterCore, EitherSettingOfAPairMovesTheOtherAndTheHostHearsIt)
{
    ProductInProcess product(kFilterCoreLinkTestsRate, kFilterCoreLinkTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    Steinberg::Vst::IEditController& controller = *product.mPlugin->GetController();
    HostContext* host = product.mPlugin->GetHostContext();
    ASSERT_NE(host, nullptr);
    const char* const settings[] = {"Freq", "Q", "CombFreq"};
    double value = 0.2;
    for (int slot = 1; slot <= 4; ++slot)
        for (const std::string setting : settings)
            for (const bool fromCore : {false, true})
            {
                const std::string own = "FX" + std::to_string(slot) + "_MultiModeFilter_" + setting;
                const std::string core = "FX" + std::to_string(slot) + "_MultiModeFilter_MultiModeFilter_" + setting;
                SCOPED_TRACE((fromCore ? core : own));
                const uint32_t moved = product.ParamId(fromCore ? core : own);
                const uint32_t twin = product.ParamId(fromCore ? own : core);
                // One curve for both: the same value reads the same.
                EXPECT_EQ(Text(controller, moved, 0.37), Text(controller, twin, 0.37));
                value = value > 0.8 ? value - 0.55 : value + 0.13;
                host->TakeEdits();
                ASSERT_EQ(controller.setParamNormalized(moved, value), Steinberg::kResultOk);
                product.RunMessageTimers();
                EXPECT_FLOAT_EQ(float(controller.getParamNormalized(twin)), float(value));
                EXPECT_FLOAT_EQ(float(Told(host->TakeEdits(), twin)), float(value));
            }
}
