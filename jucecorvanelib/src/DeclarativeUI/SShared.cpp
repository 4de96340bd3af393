#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib
{

std::string SShared::ResolveText(std::string_view inText) const
{
    return mUseMacros ? ResolveStringMacros(inText, mStringConstants) : ApplyStringConstants(inText, mStringConstants);
}

} // namespace Corvane::JuceCorvaneLib
