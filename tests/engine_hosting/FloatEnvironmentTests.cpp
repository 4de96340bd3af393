// The environment an engine block runs in and the caller's environment after it, for the
// environments hosts keep (the default one, its own rounding and flags) and the rarer ones the
// full save covers (another x87 precision, x87 flags already raised).

#include "vodizivudo/src/CorvaneProcessor/EngineFloatEnvironment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)

using Corvane::VodizivUdo::ScopedEngineFloatEnvironment;

namespace
{

constexpr uint16_t kX87Flags = 0x3F;

uint16_t X87Control()
{
    uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

uint16_t X87Flags()
{
    uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status & kX87Flags;
}

void SetX87Control(uint16_t inControl)
{
    __asm__ volatile("fldcw %0" : : "m"(inControl));
}

// Raises the divide-by-zero flag of both units (their exceptions masked).
void DivideByZero()
{
    volatile float f = 0.0f;
    volatile float fr = 1.0f / f;
    volatile long double l = 0.0L;
    volatile long double lr = 1.0L / l;
    (void)fr;
    (void)lr;
}

struct HostEnvironment
{
    const char* mName;
    unsigned mCsr;
    uint16_t mX87Control;
    bool mX87FlagRaised;
};

const HostEnvironment kHostEnvironments[] = {
    {"default", 0x1F80u, 0x037F, false},
    {"flushing, rounding down, inexact flag", 0x9FC0u | 0x2000u | 0x0020u, 0x037F, false},
    {"x87 in double precision", 0x1F80u, 0x027F, false},
    {"x87 divide-by-zero flag raised", 0x1F80u, 0x037F, true},
};

} // namespace

TEST(EngineFloatEnvironment, EngineBlockRunsInTheDefaultAndTheHostGetsItsOwnBack)
{
    std::fenv_t saved;
    std::fegetenv(&saved);
    for (const HostEnvironment& host : kHostEnvironments)
    {
        SCOPED_TRACE(host.mName);
        std::fesetenv(FE_DFL_ENV);
        SetX87Control(host.mX87Control);
        if (host.mX87FlagRaised)
            DivideByZero();
        _mm_setcsr(host.mCsr);
        const uint16_t hostFlags = X87Flags();
        {
            ScopedEngineFloatEnvironment engine;
            EXPECT_EQ(_mm_getcsr(), 0x9FC0u);   // defaults, flush-to-zero and denormals-are-zero
            EXPECT_EQ(X87Control(), 0x037F);
            EXPECT_EQ(X87Flags(), 0);
            DivideByZero();
        }
        EXPECT_EQ(_mm_getcsr(), host.mCsr);
        EXPECT_EQ(X87Control(), host.mX87Control);
        EXPECT_EQ(X87Flags(), hostFlags);
        EXPECT_EQ(hostFlags != 0, host.mX87FlagRaised);
    }
    std::fesetenv(&saved);
}

#endif
