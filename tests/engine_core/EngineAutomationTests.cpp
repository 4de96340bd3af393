// Host automation through the processor interface: settings a host can send that once made the
// engine's signals NaN.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tests/common/AudioTestUtils.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

// The voices' copies of an LFO (poly mode) take the host's normalized values as the shared LFO
// does. Read as plain values, the lowest key-tracking centre and amount (1 Hz, 0 %) became 0 Hz and
// 0: the key-tracking factor 0 x log2(0) turned the phase NaN, and the matrix passed it on.
TEST(EngineAutomation, PolyLfoWithKeyTrackingAtItsLowestStaysFinite)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    std::map<std::string, uint32_t> index;
    for (const auto& [name, i] : host.ParameterNames())
        index[name] = i;
    // LFO 1, one copy per voice, moves line 1's pan.
    host.LoadPreset(InitPatch({{index.at("LFO1_MonoPoly"), 1.0f},
                               {index.at("Modulations_ControlDst10_ControlSrc10_Amount"), 1.0f},
                               {index.at("LFO1_KbTracking"), 1.0f},
                               {index.at("LFO1_KbTrackingAmount"), 0.0f},
                               {index.at("LFO1_KbTrackingFreq"), 0.0f}}));
    host.Midi(0x90, 60, 100);
    host.RenderBlocks(200);
    const auto finite = [](float x) { return std::isfinite(x); };
    EXPECT_TRUE(std::all_of(host.Left().begin(), host.Left().end(), finite));
    EXPECT_TRUE(std::all_of(host.Right().begin(), host.Right().end(), finite));
    EXPECT_GT(Peak(host.Left()), 0.01);
}

} // namespace
} // namespace Corvane::Test
