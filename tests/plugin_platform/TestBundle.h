#pragma once
// Where the tests find the test synth bundle and its module.

#include <string>

namespace Corvane::Test {

inline std::string TestSynthBundle() { return LUMO_TEST_SYNTH_BUNDLE; }
inline std::string TestSynthModule() { return TestSynthBundle() + "/Contents/x86_64-linux/Lumo Test Synth.so"; }

} // namespace Corvane::Test
