#pragma once
// What the picture keyboards share: their keys, the parts of a key picture's name, the count
// checks of a folder's keys, and a key's parameter written in one edit gesture.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// A key of a picture keyboard: a toggle bound to the note's parameter, pressed and released for
// the keyboard only (it switches through its parameter). CException for a discrete parameter: a
// press below 0.5 must still switch the key on.
class PictureKey : public ButtonControlled
{
public:
    PictureKey(const std::string& inName, uint32_t inNote, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               uint32_t inParamId, const char* inKeyboard, const char* inKeyClass);
    ~PictureKey() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    uint32_t GetNote() const { return mNote; }

private:
    uint32_t mNote;
};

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
