#pragma once
// Our texts as the toolkit's strings. The toolkit's UTF-8 reader trusts a sequence's lead byte: a
// broken sequence whose bits decode to zero (a Latin-1 "à" or "À" in a file name, then any other
// letter) makes it write past the string it allocates. An invalid sequence is read as U+FFFD
// first; a valid text is handed over as it stands. As juce::String::fromUTF8, the text ends at its
// first NUL.

#include "basictools/stlutils/StringUtils.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

inline juce::String ToJuceString(const char* inText)
{
    if (inText == nullptr)
        return {};
    const char* end = inText + std::strlen(inText);
    if (IsValidUtf8(std::string_view(inText, size_t(end - inText))))
        return juce::String::fromUTF8(inText, int(end - inText));
    const std::string valid = ValidUtf8(std::string_view(inText, size_t(end - inText)));
    return juce::String::fromUTF8(valid.data(), int(valid.size()));
}

inline juce::String ToJuceString(const std::string& inText)
{
    return ToJuceString(inText.c_str());
}

} // namespace Corvane::JuceCorvaneLib
