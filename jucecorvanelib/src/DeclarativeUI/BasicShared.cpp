/*
 * Resolves constant references in texts, with one helper shared by the overridable entry point and
 * the base-only one, switched by macro mode.
 */
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

namespace Corvane::JuceCorvaneLib
{

std::string BasicShared::ApplyConstants(std::string_view inText) const
{
    return ResolveText(inText);
}

std::string BasicShared::ResolveText(std::string_view inText) const
{
    return mMacroMode ? ResolveStringMacros(inText, mStringConstants) : ApplyStringConstants(inText, mStringConstants);
}

} // namespace Corvane::JuceCorvaneLib
