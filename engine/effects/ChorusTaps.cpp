/*
 * Works out, for a run of samples, where a swept tap reads its delay line, so that a recursion can
 * run afterwards on finished positions. Both entry points pick the AVX2 or the scalar loop by one
 * flag. The vector loops take whole groups of eight samples and hand the index they reached to the
 * scalar loop, which does the rest. TapReads goes a step further and turns positions into ring
 * cells, refusing the whole run when a tap lies outside the line.
 */
#include "engine/effects/ChorusTaps.h"

#include "engine/framework/TableIndex.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMO_CHORUS_AVX2 1
#else
#define LUMO_CHORUS_AVX2 0
#endif

namespace Corvane::dsp {
namespace {

// Starts at i rather than 0 so that it can also finish what a vector loop left over.
void TapPositionsScalar(const TapSweep& taps, float* whole, int32_t* cell, float* coefficient, uint32_t i, uint32_t n)
{
    for (; i < n; ++i)
    {
        // With offset 2, delay 8, depth 1 and sweep 0.25, p is 10.25: whole 10, cell 10 and, with
        // f = 0.25, a coefficient of 0.75 / 1.25 = 0.6.
        const float p = taps.offset + taps.delay[i] + taps.depth[i] * taps.sweep[i];
        const float w = std::floor(p);
        const int32_t m = TableIndex(w, kLargestTableIndex);
        whole[i] = w;
        cell[i] = m;
        coefficient[i] = DelayLineBase<float>::AllpassCoefficient(p, m);
    }
}

#if LUMO_CHORUS_AVX2
// Rounding down is exact and the integer conversion truncates as the scalar one does, so every
// value is the scalar one.
struct PositionsAvx2
{
    __m256 whole;
    __m256i cell;
    __m256 coefficient;
};

// The target attribute admits AVX2 instructions in this function alone, so it may only be reached
// once kHasAvx2 has been tested.
__attribute__((target("avx2"))) inline PositionsAvx2 PositionsAt(const TapSweep& taps, __m256 offset, uint32_t i)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 p = _mm256_add_ps(_mm256_add_ps(offset, _mm256_loadu_ps(taps.delay + i)),
                                   _mm256_mul_ps(_mm256_loadu_ps(taps.depth + i), _mm256_loadu_ps(taps.sweep + i)));
    const __m256 w = _mm256_round_ps(p, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    // A position beyond the int32 range, or a NaN, converts to the most negative integer, which
    // the range check in TapReadsAvx2 counts as below 1.
    const __m256i m = _mm256_cvttps_epi32(w);
    const __m256 f = _mm256_sub_ps(p, _mm256_cvtepi32_ps(m));
    return {w, m, _mm256_div_ps(_mm256_sub_ps(one, f), _mm256_add_ps(one, f))};
}

__attribute__((target("avx2"))) void TapPositionsAvx2(const TapSweep& taps, float* whole, int32_t* cell,
                                                      float* coefficient, uint32_t n)
{
    const __m256 offset = _mm256_set1_ps(taps.offset);
    uint32_t i = 0;
    // For n = 20 this covers samples 0 to 15 and leaves i at 16. Loads and stores are unaligned,
    // so the arrays may start anywhere.
    for (; i + 8 <= n; i += 8)
    {
        const PositionsAvx2 t = PositionsAt(taps, offset, i);
        _mm256_storeu_ps(whole + i, t.whole);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cell + i), t.cell);
        _mm256_storeu_ps(coefficient + i, t.coefficient);
    }
    TapPositionsScalar(taps, whole, cell, coefficient, i, n);
}

// x, plus length where x is negative.
__attribute__((target("avx2"))) inline __m256i WrapNegative(__m256i x, __m256i length)
{
    // The arithmetic shift makes a mask of all ones from a negative x and zero otherwise. Length
    // is added once only, so x must not lie below -length.
    return _mm256_add_epi32(x, _mm256_and_si256(_mm256_srai_epi32(x, 31), length));
}

// The cells as TapCells computes them, eight at a time: the write position of each sample wrapped
// into the ring, less the tap, wrapped again, and the cell before it.
__attribute__((target("avx2"))) bool TapReadsAvx2(const TapSweep& taps, DelayLineBase<float>::Cursor cursor,
                                                  int32_t* nearCells, int32_t* farCells, float* coefficient,
                                                  float* whole, int32_t* cell, uint32_t n)
{
    const int32_t len = cursor.Length();
    // With n at most len, a write position passes the ring's end once at most, so one subtraction
    // wraps it. Below three cells no tap fits into 1 .. len - 2.
    if (n > uint32_t(len) || len < 3)
        return false;
    const __m256 offset = _mm256_set1_ps(taps.offset);
    const __m256i length = _mm256_set1_epi32(len);
    const __m256i lastCell = _mm256_set1_epi32(len - 1);
    const __m256i lowest = _mm256_set1_epi32(1);
    const __m256i highest = _mm256_set1_epi32(len - 2);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i write = _mm256_add_epi32(_mm256_set1_epi32(cursor.Position()), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // Collects range failures over the whole loop, which spares a branch per group; the cells
    // written meanwhile are worthless if a bit is set.
    __m256i outside = _mm256_setzero_si256();
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const PositionsAvx2 t = PositionsAt(taps, offset, i);
        _mm256_storeu_ps(coefficient + i, t.coefficient);
        outside = _mm256_or_si256(outside, _mm256_or_si256(_mm256_cmpgt_epi32(lowest, t.cell),
                                                           _mm256_cmpgt_epi32(t.cell, highest)));
        // With len 100 and position 98 the lanes 98, 99, 100 .. 105 become 98, 99, 0 .. 5. A tap
        // of 3 at write cell 0 then gives near cell 97 and far cell 96.
        const __m256i w = _mm256_sub_epi32(write, _mm256_and_si256(_mm256_cmpgt_epi32(write, lastCell), length));
        const __m256i nearCell = WrapNegative(_mm256_sub_epi32(w, t.cell), length);
        const __m256i farCell = WrapNegative(_mm256_sub_epi32(nearCell, lowest), length);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(nearCells + i), nearCell);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(farCells + i), farCell);
        write = _mm256_add_epi32(write, eight);
    }
    if (!_mm256_testz_si256(outside, outside))
        return false;
    // Only the remainder is filled into whole and cell, so TapCells is given i as well.
    TapPositionsScalar(taps, whole, cell, coefficient, i, n);
    return cursor.TapCells(cell, nearCells, farCells, n, i);
}

// Decided when the library loads, so the audio thread never meets a guarded initialisation.
bool HasAvx2()
{
    // Needed because this runs during static initialisation, possibly before the runtime has
    // filled in its processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// Until this is initialised it reads as false, so an earlier caller merely takes the scalar path.
const bool kHasAvx2 = HasAvx2();
#endif

} // namespace

void TapPositions(const TapSweep& taps, float* whole, int32_t* cell, float* coefficient, uint32_t n)
{
#if LUMO_CHORUS_AVX2
    if (kHasAvx2)
    {
        TapPositionsAvx2(taps, whole, cell, coefficient, n);
        return;
    }
#endif
    TapPositionsScalar(taps, whole, cell, coefficient, 0, n);
}

bool TapReads(const TapSweep& taps, DelayLineBase<float>::Cursor cursor, int32_t* nearCells, int32_t* farCells,
              float* coefficient, float* whole, int32_t* cell, uint32_t n)
{
#if LUMO_CHORUS_AVX2
    if (kHasAvx2)
        return TapReadsAvx2(taps, cursor, nearCells, farCells, coefficient, whole, cell, n);
#endif
    TapPositionsScalar(taps, whole, cell, coefficient, 0, n);
    return cursor.TapCells(cell, nearCells, farCells, n);
}

} // namespace Corvane::dsp
