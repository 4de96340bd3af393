#pragma once
// The floating-point environment an engine block runs in: the default one (round to nearest,
// every exception masked, no flags) with denormals flushed, and the caller's put back after it.

#include <cfenv>
#include <cstdint>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace Corvane::VodizivUdo
{

// Default environment with denormals flushed for the engine block; restored on every path.
// When the x87 unit is in its default state (control word, no exception flags), as hosts keep it,
// only the SSE control register and the x87 flags are saved and put back: the full environment
// calls cost far more than they change.
class ScopedEngineFloatEnvironment final
{
public:
    ScopedEngineFloatEnvironment()
    {
#if defined(__x86_64__) && defined(__GNUC__)
        mSavedCsr = _mm_getcsr();
        uint16_t control = 0;
        uint16_t status = 0;
        __asm__ volatile("fnstcw %0" : "=m"(control));
        __asm__ volatile("fnstsw %0" : "=a"(status));   // into a register: no store to read back
        mFull = control != kX87DefaultControl || (status & kX87ExceptionFlags) != 0;
        if (!mFull)
        {
            _mm_setcsr(kSseDefaultCsr | kFlushDenormals);
            return;
        }
#endif
        std::fegetenv(&mSaved);
        std::fesetenv(FE_DFL_ENV);
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr(_mm_getcsr() | 0x8040u);   // flush-to-zero and denormals-are-zero
#endif
    }
    ~ScopedEngineFloatEnvironment()
    {
#if defined(__x86_64__) && defined(__GNUC__)
        if (!mFull)
        {
            _mm_setcsr(mSavedCsr);
            uint16_t status = 0;
            __asm__ volatile("fnstsw %0" : "=a"(status));
            if ((status & kX87ExceptionFlags) != 0)
                __asm__ volatile("fnclex");
            return;
        }
#endif
        std::fesetenv(&mSaved);
    }
    ScopedEngineFloatEnvironment(const ScopedEngineFloatEnvironment&) = delete;
    ScopedEngineFloatEnvironment& operator=(const ScopedEngineFloatEnvironment&) = delete;

private:
#if defined(__x86_64__) && defined(__GNUC__)
    static constexpr uint16_t kX87DefaultControl = 0x037F;   // every exception masked, nearest, extended
    static constexpr uint16_t kX87ExceptionFlags = 0x003F;
    static constexpr unsigned kSseDefaultCsr = 0x1F80u;      // every exception masked, nearest, flags clear
    static constexpr unsigned kFlushDenormals = 0x8040u;     // flush-to-zero and denormals-are-zero
    unsigned mSavedCsr = 0;
    bool mFull = true;
#endif
    std::fenv_t mSaved;
};

} // namespace Corvane::VodizivUdo
