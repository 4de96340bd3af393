#pragma once
// Drives effect modules block by block in tests: aligned channel buffers with the modulation
// marker slot in front of each, a ProcessArgs over them, and whole-signal rendering.

#include "engine/framework/Module.h"
#include "processorsdk/tools/ProcessArgs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::Test {

class BlockRig
{
public:
    BlockRig(uint32_t numInputs, uint32_t numOutputs, uint32_t blockLength);

    float* In(uint32_t c) { return mInputs[c]; }
    float* Out(uint32_t c) { return mOutputs[c]; }
    // Marks input c as a connected modulation input (non-zero marker) holding value v.
    void SetModulation(uint32_t c, float v);
    // Removes input c from the record (an empty entry).
    void Disconnect(uint32_t c) { mInputPtrs[c] = nullptr; }
    dsp::ProcessArgs& Args() { return mArgs; }
    uint32_t BlockLength() const { return mBlockLength; }

    // Runs the module for one block as its owner does.
    bool Run(dsp::Module& module) { return dsp::RunModule(module, mArgs); }

private:
    float* Channel();

    uint32_t mBlockLength;
    std::vector<std::unique_ptr<float[]>> mStorage;
    std::vector<float*> mInputs, mOutputs, mInputPtrs, mOutputPtrs;
    dsp::ProcessArgs mArgs;
};

// Renders a stereo signal through a module. Inputs beyond the first two stay as the rig has
// them; the output is the module's outputs 0 and 1 over the whole signal.
struct Stereo
{
    std::vector<float> left, right;
};
Stereo Render(dsp::Module& module, BlockRig& rig, const std::vector<float>& left, const std::vector<float>& right);

std::vector<float> Impulse(size_t length, size_t at = 0, float value = 1.0f);
std::vector<float> Sine(size_t length, double frequency, double sampleRate, float amplitude = 1.0f);

// Magnitude of the DFT of x at frequency f (Goertzel), normalised so a unit impulse gives 1.
double MagnitudeAt(const std::vector<float>& x, double f, double sampleRate);
double ToDb(double v);
// Largest absolute difference between consecutive samples.
double MaxStep(const std::vector<float>& x, size_t from = 0, size_t to = 0);

} // namespace Corvane::Test
