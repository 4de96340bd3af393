#pragma once

// The text rules of the sound-design mode's bulk edits. Pure functions; any thread.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

// Adds the affix in front (prefix) or at the end; removing takes out its first occurrence,
// wherever it stands. An empty affix changes nothing.
std::string ChangeAffix(std::string name, const std::string& affix, bool isPrefix, bool isAdd);
// "AAA -> Aaa": within a word (spaces and underscores separate words) the first capital stays
// and later capitals are lowered; other bytes are kept.
std::string FormatPresetName(const std::string& name);
// Comparison codes: 0 ==, 1 <=, 2 >=, 3 <, 4 >, 5 !=; any other code matches nothing.
bool MatchesComparison(float stored, int32_t code, float value);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
