// The lines side by side eight at a time, for processors with AVX2 (this file is built with it).
#include "engine/voices/LineLanesKernel.h"

namespace Corvane::Lumo::LaneKernel {

void RunAvx2(Block& block) { Run<V8>(block); }

} // namespace Corvane::Lumo::LaneKernel
