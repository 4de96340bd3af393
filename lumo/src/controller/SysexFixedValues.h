#pragma once
// Values every imported patch receives for what the hardware's patch does not describe: five
// modulation-matrix rows, the two effect slots, each line's function points and ADSR times, the
// phase-distortion shape points, and the macro names.

#include "jucecorvanelib/src/PresetManager/ISysexConvertor.h"

namespace Corvane::Lumo::SysexFixedValues
{

// 21 entries.
void AppendRoutingBlock(ISysexConvertor::FloatParams& ioParams);
// 4 entries.
void AppendEffectsBlock(ISysexConvertor::FloatParams& ioParams);
// 39 entries of line 1 or 2.
void AppendLineBlock(ISysexConvertor::FloatParams& ioParams, int inLine);
// The four macro names, each 16 characters padded with NUL.
void FillStringParams(ISysexConvertor::StringParams& outParams);

} // namespace Corvane::Lumo::SysexFixedValues
