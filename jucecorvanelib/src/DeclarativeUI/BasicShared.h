#pragma once
// The shared context of one build from a declarative description: its string, colour and double
// constants, how texts refer to string constants, and where the connections written in the
// description find their signal sources and slot targets. Each builder derives its own context.
// Threads: belongs to the thread that runs the build; nothing is locked.

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/NumericConstants.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class Signals;
class Slots;
} // namespace DeclarativeUI

class BasicShared
{
public:
    virtual ~BasicShared() = default;

    // The signal table (or slot table) of the component or listener of that name; null when the
    // context knows none (a derived context may throw its own error instead).
    virtual DeclarativeUI::Signals* GetSignalSource(const std::string& inName) = 0;
    virtual DeclarativeUI::Slots* GetSlotTarget(const std::string& inName) = 0;

    // The text with its string-constant references resolved (macro references in macro mode,
    // constant names anywhere in the text otherwise); a derived context may resolve more.
    virtual std::string ApplyConstants(std::string_view inText) const;

    // The base resolution only: what every attribute reader applies.
    std::string ResolveText(std::string_view inText) const;

    StringConstants mStringConstants;
    // Colour constants as 32-bit ARGB (alpha in the top byte).
    std::map<std::string, uint32_t> mColourConstants;
    // The variables of the arithmetic expressions.
    VodizivUdo::NumericConstants mDoubleConstants;
    // Texts refer to string constants as "${NAME}" when set, by the bare name otherwise.
    bool mMacroMode = false;
    // The document being walked (its errors name it; empty when the text came from no file) and
    // the elements and passes its walk, includes and all, has expanded so far; the depth of the
    // walks under way (XMLUtils::ExpansionScope).
    std::string mDocumentPath;
    int64_t mExpandedElements = 0;
    int32_t mExpansionDepth = 0;

protected:
    BasicShared() = default;
    BasicShared(const BasicShared&) = default;
    BasicShared& operator=(const BasicShared&) = default;
};

} // namespace Corvane::JuceCorvaneLib
