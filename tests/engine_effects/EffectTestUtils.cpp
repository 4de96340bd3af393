/*
 * Builds aligned channel buffers and pushes whole signals through a module one block at a time,
 * then offers signal generators and measurements for the results. BlockRig owns the sample memory
 * and points its ProcessArgs at it. Render copies input into the rig, runs the module and collects
 * outputs 0 and 1, so module state and the rig's other inputs carry on from one call to the next.
 */
#include "tests/engine_effects/EffectTestUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Test {

BlockRig::BlockRig(uint32_t numInputs, uint32_t numOutputs, uint32_t blockLength)
    : mBlockLength(blockLength)
{
    for (uint32_t c = 0; c < numInputs; ++c)
        mInputs.push_back(Channel());
    for (uint32_t c = 0; c < numOutputs; ++c)
        mOutputs.push_back(Channel());
    // The module reads these second tables, so an entry can be cleared for a disconnected input
    // while mInputs still knows the buffer. The record points into the vectors, so they must not
    // grow afterwards.
    mInputPtrs = mInputs;
    mOutputPtrs = mOutputs;
    mArgs.mInputs = mInputPtrs.data();
    mArgs.mOutputs = mOutputPtrs.data();
    mArgs.mNumInputs = numInputs;
    mArgs.mNumOutputs = numOutputs;
    mArgs.mNumSamples = blockLength;
    mArgs.mTempo = 120.0f;
}

float* BlockRig::Channel()
{
    // Four floats in front keep the block 16-byte aligned (new[] gives 16 here) and hold the
    // modulation marker.
    mStorage.emplace_back(new float[mBlockLength + 8]());
    return mStorage.back().get() + 4;
}

void BlockRig::SetModulation(uint32_t c, float v)
{
    // Puts back an entry that Disconnect may have cleared.
    mInputPtrs[c] = mInputs[c];
    mInputs[c][-1] = 1.0f;
    std::fill(mInputs[c], mInputs[c] + mBlockLength, v);
}

Stereo Render(dsp::Module& module, BlockRig& rig, const std::vector<float>& left, const std::vector<float>& right)
{
    Stereo out;
    const uint32_t n = rig.BlockLength();
    // Rounds up: 100 samples in blocks of 64 take two blocks, padded with zeros and trimmed to 100
    // afterwards. The left signal sets the length; a shorter or empty right one is filled with
    // zeros.
    const size_t blocks = (left.size() + n - 1) / n;
    out.left.resize(blocks * n);
    out.right.resize(blocks * n);
    for (size_t b = 0; b < blocks; ++b)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            const size_t k = b * n + i;
            rig.In(0)[i] = k < left.size() ? left[k] : 0.0f;
            rig.In(1)[i] = k < right.size() ? right[k] : 0.0f;
        }
        rig.Run(module);
        std::copy(rig.Out(0), rig.Out(0) + n, out.left.begin() + long(b * n));
        std::copy(rig.Out(1), rig.Out(1) + n, out.right.begin() + long(b * n));
    }
    out.left.resize(left.size());
    out.right.resize(left.size());
    return out;
}

std::vector<float> Impulse(size_t length, size_t at, float value)
{
    std::vector<float> x(length, 0.0f);
    if (at < length)
        x[at] = value;
    return x;
}

std::vector<float> Sine(size_t length, double frequency, double sampleRate, float amplitude)
{
    std::vector<float> x(length);
    for (size_t i = 0; i < length; ++i)
        x[i] = amplitude * float(std::sin(2.0 * M_PI * frequency * double(i) / sampleRate));
    return x;
}

// Correlates with a cosine and a sine, so f need not match a bin. A sine's result grows with the
// length of x.
double MagnitudeAt(const std::vector<float>& x, double f, double sampleRate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * M_PI * f / sampleRate;
    for (size_t i = 0; i < x.size(); ++i)
    {
        re += x[i] * std::cos(w * double(i));
        im -= x[i] * std::sin(w * double(i));
    }
    return std::sqrt(re * re + im * im);
}

double ToDb(double v) { return 20.0 * std::log10(std::max(v, 1e-30)); }

double MaxStep(const std::vector<float>& x, size_t from, size_t to)
{
    if (to == 0 || to > x.size())
        to = x.size();
    // Starts at 1 or later because each step looks back one sample; to = 0 means the end.
    double m = 0.0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        m = std::max(m, double(std::fabs(x[i] - x[i - 1])));
    return m;
}

} // namespace Corvane::Test
