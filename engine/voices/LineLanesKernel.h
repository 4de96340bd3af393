#pragma once
// The per-sample loop of LineLanes: the lines of several voices side by side, one line a vector
// lane, from the phase walk through the transfer, the table read and the DC blocker. Each lane
// computes what the one-line run computes (PhaseDistortionLine::Render), with the same
// operations in the same order on the same values, so every line gets the same samples: the
// transfers are written with every branch computed and the lane's own selected, min and max
// taking their operands in the order that keeps the scalar form's choice between equal values
// and NaN, no multiply fused with an add.
//
// Compiled in LineLanesSse2.cpp for SSE2, the floor of x86-64 (four lanes), and in
// LineLanesAvx2.cpp for AVX2 (eight lanes); the functions are static, so each file keeps its own.
// What a lane does rarely (a wrap, a new increment) calls back into LineLanes.cpp.

#include <emmintrin.h>
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include <cstdint>

namespace Corvane::Lumo::LaneKernel {

constexpr int kMaxLanes = 8;
constexpr int kMaxFrames = 64;

// The transfer of a lane's sample: a table waveform's number (0 sawtooth, 1 square, 2 pulse,
// 3 double sine, 4 saw-pulse) and what its transfer computes from the shape (see BendParameters).
struct Bend
{
    alignas(32) int32_t kind[kMaxLanes];
    alignas(32) float p[3][kMaxLanes];
};

// The lanes' state for one run of frames samples, shared with the scalar side.
struct Block
{
    int lanes = 0;
    int frames = 0;
    alignas(32) float phase[kMaxLanes];
    alignas(32) float increment[kMaxLanes];
    alignas(32) float dcInput[kMaxLanes];
    alignas(32) float dcOutput[kMaxLanes];
    // The phase each lane read at the last sample (before its step).
    alignas(32) float lastPhase[kMaxLanes];
    // The transfer of the sample being computed, and what follows a wrap's sample.
    Bend now;
    Bend next;
    // Bit k: some lane may play waveform k.
    uint32_t kinds = 0;
    // Lanes whose increment is recomputed at the samples j with j % 16 == r.
    uint8_t updateAt[16] = {};
    // The line's pairTable: entry i and the next side by side up to the mask.
    const float* table = nullptr;
    float scale = 1.0f;
    uint32_t mask = 0;
    // Lanes [0, lanes) only.
    float* out[kMaxLanes];
    // The scalar side: a lane's wrap at sample j (phase[lane] holds its phase after the step;
    // the callback takes 1 off it and fills now and next for the lane), and its new increment
    // from the key of sample j (written to increment[lane]).
    void* owner = nullptr;
    void (*wrap)(void* owner, Block& block, int lane, int j) = nullptr;
    void (*update)(void* owner, Block& block, int lane, int j) = nullptr;
};

// The loops themselves (LineLanesSse2.cpp, LineLanesAvx2.cpp); the AVX2 one only where the
// processor has it.
void RunSse2(Block& block);
void RunAvx2(Block& block);

// Lane operations over 128-bit and, where the file is built for AVX2, 256-bit registers.
struct V4
{
    using F = __m128;
    using I = __m128i;
    static constexpr int kWidth = 4;
    static F Load(const float* p) { return _mm_load_ps(p); }
    static void Store(float* p, F v) { _mm_store_ps(p, v); }
    static I LoadI(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static F Set1(float x) { return _mm_set1_ps(x); }
    static I Set1I(int32_t x) { return _mm_set1_epi32(x); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F Min(F a, F b) { return _mm_min_ps(a, b); }
    static F Max(F a, F b) { return _mm_max_ps(a, b); }
    static F Gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F Lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F Ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F And(F a, F b) { return _mm_and_ps(a, b); }
    static F Xor(F a, F b) { return _mm_xor_ps(a, b); }
    // mask ? b : a, lane by lane.
    static F Select(F a, F b, F mask) { return _mm_or_ps(_mm_and_ps(mask, b), _mm_andnot_ps(mask, a)); }
    static int Bits(F mask) { return _mm_movemask_ps(mask); }
    static F KindIs(I kinds, int32_t k) { return _mm_castsi128_ps(_mm_cmpeq_epi32(kinds, _mm_set1_epi32(k))); }
    static I Truncate(F v) { return _mm_cvttps_epi32(v); }
    static F ToFloat(I v) { return _mm_cvtepi32_ps(v); }
    static I AndI(I a, I b) { return _mm_and_si128(a, b); }
    static void StoreI(int32_t* p, I v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    // low = table[i[l]], high = table[i[l] + 1], each lane's two as one 64-bit read.
    static void Pairs(const float* table, const int32_t* i, F& low, F& high)
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128 a = _mm_loadh_pi(_mm_loadl_pi(zero, Pair(table, i[0])), Pair(table, i[1]));
        const __m128 b = _mm_loadh_pi(_mm_loadl_pi(zero, Pair(table, i[2])), Pair(table, i[3]));
        low = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        high = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    static const __m64* Pair(const float* table, int32_t i) { return reinterpret_cast<const __m64*>(table + i); }
    // Rows rows[0..3] of four lanes each out as the lanes' runs: out[l][j0 + j] = rows[j][l], for
    // the first lanes lanes.
    static void Transpose(const float (*rows)[4], float* const* out, int j0, int lanes)
    {
        __m128 r0 = _mm_load_ps(rows[0]), r1 = _mm_load_ps(rows[1]), r2 = _mm_load_ps(rows[2]),
               r3 = _mm_load_ps(rows[3]);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        const __m128 o[4] = {r0, r1, r2, r3};
        for (int l = 0; l < lanes; ++l)
            _mm_storeu_ps(out[l] + j0, o[l]);
    }
};

#ifdef __AVX2__
struct V8
{
    using F = __m256;
    using I = __m256i;
    static constexpr int kWidth = 8;
    static F Load(const float* p) { return _mm256_load_ps(p); }
    static void Store(float* p, F v) { _mm256_store_ps(p, v); }
    static I LoadI(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static F Set1(float x) { return _mm256_set1_ps(x); }
    static I Set1I(int32_t x) { return _mm256_set1_epi32(x); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F Min(F a, F b) { return _mm256_min_ps(a, b); }
    static F Max(F a, F b) { return _mm256_max_ps(a, b); }
    static F Gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
    static F Lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }
    static F Ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OS); }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    static F Select(F a, F b, F mask) { return _mm256_blendv_ps(a, b, mask); }
    static int Bits(F mask) { return _mm256_movemask_ps(mask); }
    static F KindIs(I kinds, int32_t k)
    {
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(kinds, _mm256_set1_epi32(k)));
    }
    static I Truncate(F v) { return _mm256_cvttps_epi32(v); }
    static F ToFloat(I v) { return _mm256_cvtepi32_ps(v); }
    static I AndI(I a, I b) { return _mm256_and_si256(a, b); }
    static void StoreI(int32_t* p, I v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    static void Transpose(const float (*rows)[8], float* const* out, int j0, int lanes)
    {
        __m256 r[8], t[8], u[8];
        for (int j = 0; j < 8; ++j)
            r[j] = _mm256_load_ps(rows[j]);
        for (int j = 0; j < 8; j += 2) {
            t[j] = _mm256_unpacklo_ps(r[j], r[j + 1]);
            t[j + 1] = _mm256_unpackhi_ps(r[j], r[j + 1]);
        }
        for (int j = 0; j < 8; j += 4) {
            u[j] = _mm256_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[j + 1] = _mm256_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[j + 2] = _mm256_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[j + 3] = _mm256_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        // Lanes 0 to 3 are the low halves, 4 to 7 the high ones (the selector must be a constant
        // in every build).
        for (int l = 0; l < lanes && l < 4; ++l)
            _mm256_storeu_ps(out[l] + j0, _mm256_permute2f128_ps(u[l], u[l + 4], 0x20));
        for (int l = 4; l < lanes; ++l)
            _mm256_storeu_ps(out[l] + j0, _mm256_permute2f128_ps(u[l - 4], u[l], 0x31));
    }
    static void Pairs(const float* table, const int32_t* i, F& low, F& high)
    {
        const __m128 zero = _mm_setzero_ps();
        // Lanes 0, 1, 4, 5 and 2, 3, 6, 7 as pairs, then the pairs' first and second values.
        const __m128 a = _mm_loadh_pi(_mm_loadl_pi(zero, V4::Pair(table, i[0])), V4::Pair(table, i[1]));
        const __m128 b = _mm_loadh_pi(_mm_loadl_pi(zero, V4::Pair(table, i[2])), V4::Pair(table, i[3]));
        const __m128 c = _mm_loadh_pi(_mm_loadl_pi(zero, V4::Pair(table, i[4])), V4::Pair(table, i[5]));
        const __m128 d = _mm_loadh_pi(_mm_loadl_pi(zero, V4::Pair(table, i[6])), V4::Pair(table, i[7]));
        const __m256 ac = _mm256_insertf128_ps(_mm256_castps128_ps256(a), c, 1);
        const __m256 bd = _mm256_insertf128_ps(_mm256_castps128_ps256(b), d, 1);
        low = _mm256_shuffle_ps(ac, bd, _MM_SHUFFLE(2, 0, 2, 0));
        high = _mm256_shuffle_ps(ac, bd, _MM_SHUFFLE(3, 1, 3, 1));
    }
};
#endif

// The scalar forms' Min(a, b) = b < a ? b : a and Max(a, b) = a < b ? b : a: the packed min and
// max give their second operand for equal values and NaN, as those do.
template <class V>
static inline typename V::F ScalarMin(typename V::F a, typename V::F b)
{
    return V::Min(b, a);
}
template <class V>
static inline typename V::F ScalarMax(typename V::F a, typename V::F b)
{
    return V::Max(b, a);
}

// The sawtooth's transfer phase + Min((1 - phase) h / r, phase h / k).
template <class V>
static inline typename V::F Sawtooth(typename V::F phase, typename V::F k, typename V::F h, typename V::F r)
{
    const typename V::F rising = V::Div(V::Mul(V::Sub(V::Set1(1.0f), phase), h), r);
    const typename V::F falling = V::Div(V::Mul(phase, h), k);
    return V::Add(phase, ScalarMin<V>(rising, falling));
}

// Lane masks of the waveforms present (bit k of present: waveform k), for Transfer.
template <class V>
static inline void KindMasks(typename V::I kinds, uint32_t present, typename V::F (&is)[5])
{
    for (int k = 0; k < 5; ++k)
        is[k] = (present >> k & 1u) != 0 ? V::KindIs(kinds, k) : V::Set1(0.0f);
}

// The distorted phases of the lanes' waveforms at their phases; is[k]: the lanes playing
// waveform k. Every lane gets its own waveform's value: the first waveform present gives the
// start for all lanes, each later one replaces its lanes' values.
template <class V>
static inline typename V::F Transfer(typename V::F phase, const typename V::F (&is)[5], const typename V::F (&p)[3],
                                     uint32_t present, typename V::F active)
{
    using F = typename V::F;
    F result = V::Set1(0.0f);
    bool first = true;
    auto put = [&](F value, F lanes) {
        result = first ? value : V::Select(result, value, lanes);
        first = false;
    };
    if (present & 1u) // sawtooth
        put(Sawtooth<V>(phase, p[0], p[1], p[2]), is[0]);
    if (present & 2u) { // square: Max(0, Min(Min(d phase, 0.5), top - d phase))
        const F dp = V::Mul(p[0], phase);
        const F inner = ScalarMin<V>(ScalarMin<V>(dp, V::Set1(0.5f)), V::Sub(p[1], dp));
        put(ScalarMax<V>(V::Set1(0.0f), inner), is[1]);
    }
    if (present & 4u) { // pulse: Min(1, Max(0, (phase - half) / r))
        const F x = V::Div(V::Sub(phase, p[0]), p[1]);
        put(ScalarMin<V>(V::Set1(1.0f), ScalarMax<V>(V::Set1(0.0f), x)), is[2]);
    }
    if (present & 8u) { // double sine: the fraction of twice the sawtooth's transfer
        const F lanes = V::And(is[3], active);
        F u = V::Mul(V::Set1(2.0f), Sawtooth<V>(phase, p[0], p[1], p[2]));
        for (F m = V::And(V::Ge(u, V::Set1(1.0f)), lanes); V::Bits(m) != 0; m = V::And(V::Ge(u, V::Set1(1.0f)), lanes))
            u = V::Select(u, V::Sub(u, V::Set1(1.0f)), m);
        for (F m = V::And(V::Lt(u, V::Set1(0.0f)), lanes); V::Bits(m) != 0; m = V::And(V::Lt(u, V::Set1(0.0f)), lanes))
            u = V::Select(u, V::Add(u, V::Set1(1.0f)), m);
        put(u, lanes);
    }
    if (present & 16u) { // saw-pulse: phase below one half, else Min(1, 0.5 + (0.5 phase - 0.25) / w)
        const F falling = V::Add(V::Set1(0.5f), V::Div(V::Sub(V::Mul(V::Set1(0.5f), phase), V::Set1(0.25f)), p[0]));
        const F value = V::Select(ScalarMin<V>(V::Set1(1.0f), falling), phase, V::Lt(phase, V::Set1(0.5f)));
        put(value, is[4]);
    }
    return result;
}

// Transfer of lanes whose waveforms are kinds.
template <class V>
static inline typename V::F Transfer(typename V::F phase, typename V::I kinds, const typename V::F (&p)[3],
                                     uint32_t present, typename V::F active)
{
    typename V::F is[5];
    KindMasks<V>(kinds, present, is);
    return Transfer<V>(phase, is, p, present, active);
}

template <class V>
static inline void LoadBend(const Bend& bend, uint32_t present, typename V::F (&is)[5], typename V::F (&p)[3])
{
    KindMasks<V>(V::LoadI(bend.kind), present, is);
    for (int i = 0; i < 3; ++i)
        p[i] = V::Load(bend.p[i]);
}

// Two passes over the samples: the phase walk and the transfers, whose only recursion is the
// phase's addition, record each sample's table position; then the table reads and the DC blocker,
// whose recursion waits on each output. Lane l's sample j goes to rows[j][l]; each lane's output
// row is copied out at the end. Updates: some lane's increment may be recomputed; Present: the
// waveforms present when known when compiling (0: b.kinds).
template <class V, bool Updates, uint32_t Present>
static inline void RunWith(Block& b)
{
    using F = typename V::F;
    using I = typename V::I;
    constexpr int W = V::kWidth;
    alignas(32) int32_t index[kMaxFrames][W];
    alignas(32) float weight[kMaxFrames][W];
    alignas(32) float rows[kMaxFrames][W];
    alignas(32) float activeBits[W];
    for (int l = 0; l < W; ++l) {
        uint32_t all = l < b.lanes ? ~0u : 0u;
        __builtin_memcpy(&activeBits[l], &all, sizeof all);
    }
    const F active = V::Load(activeBits);
    const int activeMask = V::Bits(active);
    const F one = V::Set1(1.0f);
    const F scale = V::Set1(b.scale);
    const I mask = V::Set1I(int32_t(b.mask));
    const F upper = V::Set1(float((1 << 24) - 1));
    const F zero = V::Set1(0.0f);

    F phase = V::Load(b.phase);
    F last = phase;
    F increment = V::Load(b.increment);
    const uint32_t present = Present != 0 ? Present : b.kinds;
    F is[5];
    F p[3];
    LoadBend<V>(b.now, present, is, p);
    const int frames = b.frames;
    for (int j = 0; j < frames; ++j) {
        if (const int due = Updates ? b.updateAt[j & 15] & activeMask : 0) {
            V::Store(b.increment, increment);
            for (int l = 0; l < W; ++l)
                if (due >> l & 1)
                    b.update(b.owner, b, l, j);
            increment = V::Load(b.increment);
        }
        F stepped = V::Add(phase, increment);
        const int wraps = V::Bits(V::Gt(stepped, one)) & activeMask;
        if (wraps != 0) {
            V::Store(b.phase, stepped);
            for (int l = 0; l < W; ++l)
                if (wraps >> l & 1)
                    b.wrap(b.owner, b, l, j);
            stepped = V::Load(b.phase);
            LoadBend<V>(b.now, present, is, p);
        }
        // TableIndex: held to [0, largest index] (a NaN gives 0), truncated.
        const F v = V::Mul(Transfer<V>(phase, is, p, present, active), scale);
        const I k = V::Truncate(V::Min(V::Max(v, zero), upper));
        V::Store(weight[j], V::Sub(v, V::ToFloat(k)));
        V::StoreI(index[j], V::AndI(k, mask));
        if (wraps != 0) {
            for (int l = 0; l < W; ++l) {
                if (wraps >> l & 1) {
                    b.now.kind[l] = b.next.kind[l];
                    for (int i = 0; i < 3; ++i)
                        b.now.p[i][l] = b.next.p[i][l];
                }
            }
            LoadBend<V>(b.now, present, is, p);
        }
        last = phase;
        phase = stepped;
    }
    V::Store(b.lastPhase, last);
    V::Store(b.phase, phase);
    V::Store(b.increment, increment);

    const F pole = V::Set1(0.997f);
    const F sign = V::Set1(-0.0f);
    F dcIn = V::Load(b.dcInput);
    F dcOut = V::Load(b.dcOutput);
    for (int j = 0; j < frames; ++j) {
        F low, high;
        V::Pairs(b.table, index[j], low, high);
        const F y = V::Xor(V::Add(low, V::Mul(V::Load(weight[j]), V::Sub(high, low))), sign);
        dcOut = V::Sub(V::Add(V::Mul(pole, dcOut), y), dcIn);
        dcIn = y;
        V::Store(rows[j], dcOut);
    }
    V::Store(b.dcInput, dcIn);
    V::Store(b.dcOutput, dcOut);
    int j0 = 0;
    for (; j0 + W <= frames; j0 += W)
        V::Transpose(rows + j0, b.out, j0, b.lanes);
    for (int l = 0; l < b.lanes; ++l) {
        float* o = b.out[l];
        for (int j = j0; j < frames; ++j)
            o[j] = rows[j][l];
    }
}

// RunWith for the block: without the increment checks when no lane recomputes its increment,
// and with the waveforms known for the usual pairs (sawtooth with square, or sawtooth alone).
template <class V>
static inline void Run(Block& b)
{
    uint32_t updates = 0;
    for (uint8_t u : b.updateAt)
        updates |= u;
    if (updates != 0)
        RunWith<V, true, 0u>(b);
    else if (b.kinds == 3u)
        RunWith<V, false, 3u>(b);
    else if (b.kinds == 1u)
        RunWith<V, false, 1u>(b);
    else
        RunWith<V, false, 0u>(b);
}

} // namespace Corvane::Lumo::LaneKernel
