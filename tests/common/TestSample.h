#pragma once
// Whether this run checks a sample of the cases of its long tests: LUMO_TEST_SAMPLE=1, which the
// sanitizer builds give the executables registered with SANITIZER_SAMPLE (cmake/LumoBuild.cmake),
// so that their suites check what the sanitizers can find (our code on every path the cases take)
// without running every case again under them. A test that checked only a sample ends skipped
// when it found nothing (LUMO_END_SAMPLED_TEST), a case left out of the sample and a test that
// needs every case are skipped (LUMO_SKIP_IN_SAMPLE): none counts as passed, and the normal build
// runs them whole (scripts/tests-left).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Corvane::Test
{

inline bool RunsASample()
{
    const char* sample = std::getenv("LUMO_TEST_SAMPLE");
    return sample != nullptr && std::strcmp(sample, "1") == 0;
}

} // namespace Corvane::Test

// At the end of a test that checks a sample of its cases in a sampled run.
#define LUMO_END_SAMPLED_TEST()                                                                      \
    do                                                                                               \
    {                                                                                                \
        if (Corvane::Test::RunsASample())                                                            \
            GTEST_SKIP() << "a sample of its cases passed; the run without LUMO_TEST_SAMPLE checks them all"; \
    } while (false)

// At the start of a test that needs every case (the whole of a set, not each of its members).
#define LUMO_SKIP_IN_SAMPLE(why)                                                                     \
    do                                                                                               \
    {                                                                                                \
        if (Corvane::Test::RunsASample())                                                            \
            GTEST_SKIP() << why << "; the run without LUMO_TEST_SAMPLE checks it";                   \
    } while (false)
