// The rows of the pattern editors: the step sequencer, the ribbon, the rhythmic pattern editor, the
// trance-gate sequencer editor, the draggable slots and the function editor.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/DraggableSlot.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"
#include "jucecorvanelib/src/widgets/FunctionEditor.h"
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"
#include "jucecorvanelib/src/widgets/Ribbon.h"
#include "jucecorvanelib/src/widgets/StepSequencer.h"
#include "jucecorvanelib/src/widgets/TranceGateSequencerEditor.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> PatternElementRows()
{
    return {
        {"step-sequencer", &CreateFromXml<StepSequencer>},
        {"ribbon", &CreateFromXml<Ribbon>},
        {"rhythmic-pattern-editor", &CreateFromXml<RhythmicPatternEditor>},
        {"trance-gate-sequencer-editor", &CreateFromXml<TranceGateSequencerEditor>},
        {"draggable_slot_container", &CreateFromXml<DraggableSlotContainer>},
        {"draggable_slot", &CreateFromXml<DraggableSlot>},
        {"function-editor", &CreateFromXml<ParamDataFunctionEditor>},
    };
}

} // namespace Corvane::JuceCorvaneLib
