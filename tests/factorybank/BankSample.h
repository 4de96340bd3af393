#pragma once
// The presets a sampled run of the bank's sound tests plays (Corvane::Test::RunsASample: the
// sanitizer builds'): one of each type first, then as few more as keep every part of the
// instrument that a preset of the bank uses played by one of them: each engine module and effect
// slot a preset sets, each named choice it makes (a waveform, a line mode, an effect's type, a
// filter's mode, an arpeggio's order...), each modulation source it routes and each part it claims
// is heard. The sample follows the bank's description as it changes. Every preset of the bank in
// a run that is not a sample.
//
// A test of the bank's presets opts in with its executable registered with SANITIZER_SAMPLE
// (tests/factorybank/CMakeLists.txt), and then:
//   - a test of one preset: `if (!InBankSample(preset)) GTEST_SKIP() << ...;` first and
//     LUMO_END_SAMPLED_TEST() last;
//   - a test over several presets: skips those that are not InBankSample, LUMO_END_SAMPLED_TEST()
//     last;
//   - a test of the whole bank at once (its median, two presets alike): LUMO_SKIP_IN_SAMPLE first.

#include "tests/common/TestSample.h"

#include <string>

namespace Corvane::Test {

bool InBankSample(const std::string& preset);

} // namespace Corvane::Test
