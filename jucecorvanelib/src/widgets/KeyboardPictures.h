#pragma once
// What the picture keyboards share: the parts of a key picture's name, the count checks of a
// folder's keys, and a key's parameter written in one edit gesture.
// Threads: message thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ButtonControlled;

// The name split at each "_", empty parts kept ("a__b" is "a", "", "b").
std::vector<std::string> SplitPictureName(const std::string& inName);

// CException (from inSource) unless the folder gave exactly inKeyCount keys from inFirstNote.
template <class Record>
void CheckKeyCount(const std::map<uint32_t, Record>& inKeys, int inKeyCount, uint32_t inFirstNote, const char* inSource);
void CheckKeyCount(size_t inFound, uint32_t inLowestFound, int inKeyCount, uint32_t inFirstNote, const char* inSource);

template <class Record>
void CheckKeyCount(const std::map<uint32_t, Record>& inKeys, int inKeyCount, uint32_t inFirstNote, const char* inSource)
{
    CheckKeyCount(inKeys.size(), inKeys.empty() ? inFirstNote : inKeys.begin()->first, inKeyCount, inFirstNote, inSource);
}

// The key's parameter set to the value in one edit gesture, logged as "<inKeyboard> key clicked".
void WriteKeyValue(ButtonControlled& ioKey, float inValue, const char* inKeyboard);

} // namespace Corvane::JuceCorvaneLib
