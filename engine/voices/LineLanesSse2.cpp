// The lines side by side four at a time, for every x86-64 processor (this file is built for SSE2).
#include "engine/voices/LineLanesKernel.h"

namespace Corvane::Lumo::LaneKernel {

void RunSse2(Block& block) { Run<V4>(block); }

} // namespace Corvane::Lumo::LaneKernel
