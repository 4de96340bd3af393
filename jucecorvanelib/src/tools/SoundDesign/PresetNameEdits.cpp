/*
 * Rewrites preset names and compares parameter values for bulk edits and searches, each function
 * working only from its arguments and returning its result.
 */
#include "jucecorvanelib/src/tools/SoundDesign/PresetNameEdits.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

std::string ChangeAffix(std::string name, const std::string& affix, bool isPrefix, bool isAdd)
{
    if (isAdd)
        return isPrefix ? affix + name : name + affix;
    if (affix.empty())
        return name;
    if (const auto at = name.find(affix); at != std::string::npos)
        name.erase(at, affix.size());
    return name;
}

std::string FormatPresetName(const std::string& name)
{
    std::string formatted;
    formatted.reserve(name.size());
    bool capitalSeen = false;
    for (const char c : name)
    {
        if (c == ' ' || c == '_')
        {
            formatted += c;
            capitalSeen = false;
        }
        else if (c >= 'A' && c <= 'Z')
        {
            // Only a space or underscore ends a word, so "A1B" becomes "A1b". Adding 32 turns an
            // ASCII capital into its small letter.
            formatted += capitalSeen ? char(c + 32) : c;
            capitalSeen = true;
        }
        else
            formatted += c;
    }
    return formatted;
}

bool MatchesComparison(float p, int32_t code, float v)
{
    switch (code)
    {
    // The negated forms decide what NaN does: every ordered comparison with it is false, so codes
    // 0, 2 and 4 match and 1, 3 and 5 do not.
    case 0: return !(p < v) && !(p > v);
    case 1: return p <= v;
    case 2: return !(p < v);
    case 3: return p < v;
    case 4: return !(p <= v);
    case 5: return p < v || p > v;
    default: return false;
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
