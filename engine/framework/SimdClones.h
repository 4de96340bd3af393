#pragma once
// LUMO_SIMD_CLONES marks a hot, vectorised loop function that is compiled twice: for SSE2, the
// floor of x86-64, and for AVX2; the loader picks the one the processor runs. Neither form fuses
// a multiply and an add (FMA is not enabled), so both compute every sample with the same
// operations and give the same results.

// ThreadSanitizer cannot run the loader's choice (an ifunc resolver runs before its run-time is
// ready inside a library opened with dlopen), so its build keeps the SSE2 form alone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(LUMO_NO_SIMD_CLONES) \
    && !defined(__SANITIZE_THREAD__)
#define LUMO_SIMD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LUMO_SIMD_CLONES
#endif

// The processor runs AVX2: for the loops built for it in files of their own, chosen at load.
inline bool CpuHasAvx2()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
