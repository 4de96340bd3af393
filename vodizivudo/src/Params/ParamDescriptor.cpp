/*
 * Computes a parameter's displayed number by passing the normalised value to its mapping.
 */
#include "vodizivudo/src/Params/ParamDescriptor.h"

namespace Corvane::VodizivUdo
{

float ParamDescriptor::GetDisplayValue(float inNormalized) const
{
    return mMapping.ToPlain(inNormalized);
}

} // namespace Corvane::VodizivUdo
