// The converter's shaping for processors with SSE4.1 (this file is built with it).
#include "engine/voices/LumoDACShape.h"

namespace Corvane::dsp::DacShape {

uint32_t RunSse41(const float* in, float* out, uint32_t n) { return Run(in, out, n); }
uint32_t RunScaledSse41(const float* in, float gain, float* out, uint32_t n) { return RunScaled(in, gain, out, n); }

} // namespace Corvane::dsp::DacShape
