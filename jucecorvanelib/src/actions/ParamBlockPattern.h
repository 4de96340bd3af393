#pragma once
// The blocks of parameters the block actions work on, read from a parameter-name pattern that
// holds the block macro once ("BLOCK_IDX", or "${BLOCK_IDX}" in macro mode): the pattern named
// with the first block's index character gives the first parameter of block 0, named with the
// second block's the first parameter of block 1; their distance is the block's size.
// Threads: the thread of the build.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

namespace ParamBlockPattern
{

constexpr const char* kMacro = "BLOCK_IDX";

struct Options
{
    std::string mActionTag;      // in the message of a macro already defined
    char mFirstIndex = '1';      // the index characters of blocks 0 and 1
    char mSecondIndex = '2';
    bool mCheckBlockStart = true;   // the parameter before block 1 must still belong to block 0
};

struct Block
{
    uint32_t mFirst = 0;
    uint32_t mSize = 0;
};

// CException (after "<action name>: ") for a pattern without the macro or with it twice, a macro
// already defined as a constant, a pattern that names no parameter, names out of order, or a
// pattern that does not name a block's first parameter.
Block Read(const std::string& inPattern, const std::string& inActionName, SShared& ioShared, const Options& inOptions);

// The id the build's resolver gives the name (-1 for a name it does not know; an internal
// parameter's id reads negative too).
int32_t ParamId(SShared& ioShared, const std::string& inContext, const std::string& inName);
// The written form of the macro in the build's texts.
std::string WrittenMacro(const SShared& inShared);
// The text resolved through the build's constants, the macro left as written.
std::string ResolveLeavingMacro(const std::string& inText, const SShared& inShared);
// The parameter's own name (as the descriptions write it).
std::string ParamName(SShared& ioShared, uint32_t inParamId);
// The pieces of a text split at ",": an empty text gives none, a trailing "," no extra piece.
std::vector<std::string> SplitAtCommas(const std::string& inText);

} // namespace ParamBlockPattern

} // namespace Corvane::JuceCorvaneLib
