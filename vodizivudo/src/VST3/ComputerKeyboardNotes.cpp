/*
 * Turns a note press or release into a begin, set and end of edit on the parameter that lies that
 * many ids after the first keyboard-note parameter of slot 0.
 */
#include "vodizivudo/src/VST3/ComputerKeyboardNotes.h"

#include "basictools/Log.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

void SendComputerKeyboardNote(BaseController& ioController, int32_t inNote, bool inOn)
{
    const auto first = ioController.GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0);
    if (!first || inNote < 0 || inNote >= kKeyboardNoteCount)
        return;
    // The note parameters have consecutive ids, so note 60 is the first id plus 60.
    const uint32_t id = *first + uint32_t(inNote);
    const BaseParameter* param = ioController.FindParameter(id);
    if (param == nullptr)
        return;
    if (!param->GetValue().IsFloat())
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
    ioController.BeginEdit(SourceKind::kFramework, id);
    ioController.ForceParamValue(SourceKind::kFramework, id, ParamValue(inOn ? kKeyboardNoteOnValue : 0.0f));
    ioController.EndEdit(SourceKind::kFramework, id);
}

} // namespace Corvane::VodizivUdo
