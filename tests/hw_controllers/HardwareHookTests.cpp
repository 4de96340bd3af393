// The controller's hardware hook: which change sources act on the hardware, and the steps of an
// encoder-driven parameter from the values an absolute knob of a generic controller sends (the
// relative encoders of the keyboards are driven through the product, HardwareScreensProductTests).

#include "tests/controller/ControllerTestUtils.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

TEST(HardwareHook, SourcesThatActOnTheHardwareAndRelativeEncoderSteps)
{
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    for (int32_t source = -1; source <= 13; ++source)
        EXPECT_EQ(controller.IsSourceIgnoredByHardware(source), !(source == 0 || source == 5 || source == 11)) << source;

    // An absolute knob: nothing the first time, then the direction it moved; held at an end, the
    // direction of that end.
    ASSERT_EQ(controller.GetMidiControllerName(), "Generic MIDI Controller");
    const uint32_t browse = *controller.GetReservedHostParamId(5, 0);
    struct Case
    {
        float value;
        int32_t steps;
    };
    for (const Case& c : std::vector<Case>{{0.2f, 0}, {0.3f, 1}, {0.3f, -1}, {0.1f, -1}, {1.0f, 1}, {1.0f, 1}})
        EXPECT_EQ(controller.GetEncoderSteps(browse, c.value), c.steps) << c.value;
}
