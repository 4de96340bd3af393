// The host values the processor's blocks bring, kept for the controller: every host parameter's,
// those added after the MIDI helpers too, and none of the helpers', which carry MIDI input.

#include "vodizivudo/src/VST3/ProcessedHostValues.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

#include <gtest/gtest.h>

#include <map>

using Corvane::VodizivUdo::ProcessedHostValues;

TEST(ProcessedHostValues, KeepsEveryHostParameterButTheMidiHelpers)
{
    // 10 host parameters, the helpers at 4 to 7, two parameters added after them.
    ProcessedHostValues values;
    values.Resize(10, 4, 8);
    Steinberg::Vst::ParameterChanges changes;
    for (const Steinberg::Vst::ParamID id : {0u, 3u, 4u, 7u, 8u, 9u, 10u})
    {
        Steinberg::int32 index = 0, point = 0;
        changes.addParameterData(id, index)->addPoint(0, 0.25 + 0.05 * id, point);
    }
    values.Record(changes);
    std::map<uint32_t, float> taken;
    values.Take([&](uint32_t inId, float inValue) { taken[inId] = inValue; });
    const std::map<uint32_t, float> expected = {{0, 0.25f}, {3, 0.4f}, {8, 0.65f}, {9, 0.7f}};
    EXPECT_EQ(taken, expected);
}
