#pragma once
// A biquad over two channels with one set of coefficients, transposed direct form II:
//   y = b0 x + z1;  z1 = z2 + b1 x - a1 y;  z2 = b2 x - a2 y.
// Both channels run side by side in the two low lanes of one SSE register, each lane with one
// channel's operations in that order, so a channel's samples are those of the scalar form.
// Its recursion waits on every sample; a stage with a recursion of its own can run it inside its
// loop through Lanes (the chorus does, for the output converter's filter), so the two wait
// side by side. Audio thread only.

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace Corvane::dsp {

struct StereoBiquad
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1L = 0.0f, z2L = 0.0f, z1R = 0.0f, z2R = 0.0f;

    void Reset() { z1L = z2L = z1R = z2R = 0.0f; }

    // The filter's state in registers while a loop steps it; Store puts it back.
    class Lanes
    {
    public:
        explicit Lanes(StereoBiquad& f)
            : mFilter(f), mZ1(_mm_setr_ps(f.z1L, f.z1R, 0.0f, 0.0f)), mZ2(_mm_setr_ps(f.z2L, f.z2R, 0.0f, 0.0f)),
              mB0(_mm_set1_ps(f.b0)), mB1(_mm_set1_ps(f.b1)), mB2(_mm_set1_ps(f.b2)), mA1(_mm_set1_ps(f.a1)),
              mA2(_mm_set1_ps(f.a2))
        {
        }

        // One sample of both channels: left and right in lanes 0 and 1 of s and of the result
        // (the high lanes are carried along and never stored).
        __m128 Step(__m128 s)
        {
            const __m128 y = _mm_add_ps(_mm_mul_ps(mB0, s), mZ1);
            mZ1 = _mm_sub_ps(_mm_add_ps(mZ2, _mm_mul_ps(mB1, s)), _mm_mul_ps(mA1, y));
            mZ2 = _mm_sub_ps(_mm_mul_ps(mB2, s), _mm_mul_ps(mA2, y));
            return y;
        }

        // One sample read from the two channels' buffers.
        __m128 Step(const float* left, const float* right)
        {
            return Step(_mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right)));
        }

        void Store()
        {
            alignas(16) float state[8];
            _mm_store_ps(state, mZ1);
            _mm_store_ps(state + 4, mZ2);
            mFilter.z1L = state[0];
            mFilter.z1R = state[1];
            mFilter.z2L = state[4];
            mFilter.z2R = state[5];
        }

    private:
        StereoBiquad& mFilter;
        __m128 mZ1, mZ2;
        const __m128 mB0, mB1, mB2, mA1, mA2;
    };

    // n samples of both channels; each output may be its input.
    void Run(const float* inL, const float* inR, float* outL, float* outR, uint32_t n)
    {
        Lanes lanes(*this);
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const __m128 l = _mm_loadu_ps(inL + i);
            const __m128 r = _mm_loadu_ps(inR + i);
            const __m128 s01 = _mm_unpacklo_ps(l, r); // l0 r0 l1 r1
            const __m128 s23 = _mm_unpackhi_ps(l, r); // l2 r2 l3 r3
            const __m128 y0 = lanes.Step(s01);
            const __m128 y1 = lanes.Step(_mm_movehl_ps(s01, s01));
            const __m128 y2 = lanes.Step(s23);
            const __m128 y3 = lanes.Step(_mm_movehl_ps(s23, s23));
            const __m128 t01 = _mm_unpacklo_ps(y0, y1); // yl0 yl1 yr0 yr1
            const __m128 t23 = _mm_unpacklo_ps(y2, y3); // yl2 yl3 yr2 yr3
            _mm_storeu_ps(outL + i, _mm_movelh_ps(t01, t23));
            _mm_storeu_ps(outR + i, _mm_movehl_ps(t23, t01));
        }
        for (; i < n; ++i)
        {
            const __m128 y = lanes.Step(inL + i, inR + i);
            _mm_store_ss(outL + i, y);
            _mm_store_ss(outR + i, _mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        }
        lanes.Store();
    }
};

} // namespace Corvane::dsp
