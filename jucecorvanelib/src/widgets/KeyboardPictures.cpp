/*
 * Supplies the pieces that picture keyboards build on: a key that reports mouse presses without
 * toggling itself, the splitting of picture names, the check of a scanned key set and the writing
 * of a key's value. A keyboard splits the file names, checks the resulting notes, and later
 * answers its keys' mouse events by writing the parameter, which in turn switches the key.
 */
#include "jucecorvanelib/src/widgets/KeyboardPictures.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

namespace Corvane::JuceCorvaneLib
{

PictureKey::PictureKey(const std::string& inName, uint32_t inNote, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       uint32_t inParamId, const char* inKeyboard, const char* inKeyClass)
    : ButtonControlled(inName, true, inGenerator, inParamId), mNote(inNote)
{
    if (IsParamDiscrete(int32_t(inParamId)))
        throw CException(std::string("Do not use a discrete parameter for ") + inKeyboard +
                             " keys - it makes the top part of the keys inactive due to a velocity < 0.5",
                         inKeyClass, __LINE__);
    SetClickOnMouseDown(true);
}

PictureKey::~PictureKey() = default;

// Goes to SmartComponent directly and skips ButtonControlled's handler, so the press reaches the
// listeners but does not toggle the button a second time.
void PictureKey::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
}

void PictureKey::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
}

std::vector<std::string> SplitPictureName(const std::string& inName)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = inName.find('_', start)) != std::string::npos; start = end + 1)
        parts.push_back(inName.substr(start, end - start));
    // The rest after the last "_" is added even when empty, so the result has at least one part:
    // "key_up" gives "key" and "up", an empty name gives "".
    parts.push_back(inName.substr(start));
    return parts;
}

void CheckKeyCount(size_t inFound, uint32_t inLowestFound, int inKeyCount, uint32_t inFirstNote, const char* inSource)
{
    if (int(inFound) != inKeyCount)
        throw CException("Nb keys in xml (" + std::to_string(inKeyCount) + ") is different of nb resources files (" +
                             std::to_string(inFound) + ")",
                         inSource, __LINE__);
    // An empty set has no lowest note to compare, so it passes when zero keys were asked for.
    if (inFound != 0 && inLowestFound != inFirstNote)
        throw CException("Midi Note found in xml (" + std::to_string(inFirstNote) + ") is not in the file (" +
                             std::to_string(inLowestFound) + ")",
                         inSource, __LINE__);
}

void WriteKeyValue(ButtonControlled& ioKey, float inValue, const char* inKeyboard)
{
    const uint32_t id = ioKey.GetParamIdFromIdx(0);
    CLOG("gui_event", 2, inKeyboard, " key clicked, param:", ioKey.GetParamName(int32_t(id)), " velocity:", inValue);
    DeclarativeUI::IParameterController* controller = ioKey.GetParameterController(int32_t(id));
    // The value has to be set between the two gesture calls, so that the change counts as one
    // complete edit.
    controller->BeginGesture();
    ioKey.SetParamValue(int32_t(id), true, inValue);
    controller->EndGesture();
}

} // namespace Corvane::JuceCorvaneLib
