/*
 * Turns a parameter-name pattern into the id range of a block. Read resolves the pattern twice,
 * with the macro defined in the shared string constants first as one index character and then as
 * the other, looks both names up through the build's resolver, and takes the distance between the
 * two ids as the block size. The temporary definition is erased afterwards, also when resolving
 * fails.
 */
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"


namespace Corvane::JuceCorvaneLib::ParamBlockPattern
{

namespace
{
constexpr const char* kParamBlockPatternSource = "jucecorvanelib/src/actions/ParamBlockPattern";
// Stands for the macro while the rest of the text is resolved: no constant name holds it.
constexpr const char* kHeld = "\x01\x02\x01";
} // namespace

int32_t ParamId(SShared& ioShared, const std::string& inContext, const std::string& inName)
{
    bool internal = false;
    // Without a resolver a name reads as unknown, with the same -1 that Read refuses. The internal
    // flag is dropped here.
    return ioShared.mParamResolver ? ioShared.mParamResolver(inContext, inName, internal) : -1;
}

std::string WrittenMacro(const SShared& inShared)
{
    return inShared.mMacroMode ? std::string("${") + kMacro + "}" : std::string(kMacro);
}

// Swaps the macro for the marker, resolves, then swaps it back, so ResolveText never meets the
// macro as a constant to look up. Read uses the result to find the character position of the macro
// once the text before it is resolved.
std::string ResolveLeavingMacro(const std::string& inText, const SShared& inShared)
{
    const std::string macro = WrittenMacro(inShared);
    std::string held = inText;
    StringReplaceAll(held, macro, kHeld);
    std::string resolved = inShared.ResolveText(held);
    StringReplaceAll(resolved, kHeld, macro);
    return resolved;
}

std::string ParamName(SShared& ioShared, uint32_t inParamId)
{
    return ioShared.mParamControllerGenerator != nullptr ? ioShared.mParamControllerGenerator->ParamNameOf(inParamId)
                                                         : std::string();
}

std::vector<std::string> SplitAtCommas(const std::string& inText)
{
    std::vector<std::string> pieces;
    // Empty pieces before a comma are kept: "a,,b," gives "a", "" and "b".
    for (size_t start = 0; start < inText.size();)
    {
        const size_t comma = inText.find(',', start);
        if (comma == std::string::npos)
        {
            pieces.push_back(inText.substr(start));
            break;
        }
        pieces.push_back(inText.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

Block Read(const std::string& inPattern, const std::string& inActionName, SShared& ioShared, const Options& inOptions)
{
    const std::string prefix = inActionName + ": ";
    const size_t first = inPattern.find(kMacro);
    if (first == std::string::npos)
        throw CException(prefix + "block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to "
                                  "compute the block size.",
                         kParamBlockPatternSource, __LINE__);
    if (inPattern.find(kMacro, first + 1) != std::string::npos)
        throw CException(prefix + "block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE.", kParamBlockPatternSource,
                         __LINE__);
    // An existing definition has to be refused: the code below overwrites the entry and then
    // erases it, which would lose a constant of the build.
    auto& constants = ioShared.mStringConstants;
    if (constants.count(kMacro) > 0)
        throw CException(prefix + "macro BLOCK_IDX is already defined. Can't use " + inOptions.mActionTag + " :(",
                         kParamBlockPatternSource, __LINE__);

    std::string nameA, nameB;
    // A throwing ResolveText must not leave the macro defined, or the next Read on the same build
    // would be refused.
    try
    {
        constants[kMacro] = std::string(1, inOptions.mFirstIndex);
        nameA = ioShared.ResolveText(inPattern);
        constants[kMacro] = std::string(1, inOptions.mSecondIndex);
        nameB = ioShared.ResolveText(inPattern);
    }
    catch (...)
    {
        constants.erase(kMacro);
        throw;
    }
    constants.erase(kMacro);
    const std::string partly = ResolveLeavingMacro(inPattern, ioShared);

    const int32_t a = ParamId(ioShared, inActionName, nameA);
    const int32_t b = ParamId(ioShared, inActionName, nameB);
    if (a == -1 || b == -1)
        throw CException(prefix + "block-start-param '" + inPattern + "' names no parameter ('" +
                             (a == -1 ? nameA : nameB) + "').",
                         kParamBlockPatternSource, __LINE__);
    // Strictly greater ids keep the size at 1 or more and the final subtraction from wrapping.
    if (uint32_t(b) <= uint32_t(a))
        throw CException(prefix + "bad parameter. '" + nameA + "' is greater than '" + nameB + "'", kParamBlockPatternSource, __LINE__);
    if (inOptions.mCheckBlockStart)
    {
        // With ids 10 and 25, parameter 24 must show the first index character where the macro
        // sits. Had the pattern named the second parameter of a block, b - 1 would be the first
        // parameter of block 1 and show the second index character there.
        const std::string before = ParamName(ioShared, uint32_t(b) - 1);
        const size_t at = partly.find(WrittenMacro(ioShared));
        if (at == std::string::npos || at >= before.size() || before[at] != inOptions.mFirstIndex)
            throw CException(prefix + "block-start-param '" + inPattern +
                                 "' is not the first param of the block. There's at least one parameter before: '" +
                                 ParamName(ioShared, uint32_t(a) - 1) + "'",
                             kParamBlockPatternSource, __LINE__);
    }
    return {uint32_t(a), uint32_t(b) - uint32_t(a)};
}

} // namespace Corvane::JuceCorvaneLib::ParamBlockPattern
