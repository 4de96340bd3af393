#pragma once
// A parameter's value mapping: the curve held by value with its displayed range, precisions
// and flipped flag.

#include "basictools/math/mapping/MappingVariant.h"

namespace Corvane::VodizivUdo
{

using ParamMapping = MappingTools::MappingVariant;

} // namespace Corvane::VodizivUdo
