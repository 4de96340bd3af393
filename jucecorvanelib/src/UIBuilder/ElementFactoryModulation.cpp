// The element rows of the modulation areas the builder creates: the drag container, the drag
// sources and destinations, the source and destination editors over a matrix and over slots, the modulable button, the matrix of on/off cells (its lines and their highlight), and the
// targets that tell a dragged source rests on them.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/DestinationEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/MatrixLine.h"
#include "jucecorvanelib/src/widgets/ModulableButton.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/ModulationDragTarget.h"
#include "jucecorvanelib/src/widgets/ModulationSlotEditors.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreateModulationDragDest(const ElementContext& inContext)
{
    return new ModulationDragDestComponent(inContext.mTitle, &inContext.mNode, inContext.mShared);
}

DeclarativeUI::SmartComponent* CreateDragContainer(const ElementContext& inContext)
{
    return new DraggableModulationContainer(inContext.mTitle);
}

DeclarativeUI::SmartComponent* CreateDragTarget(const ElementContext& inContext)
{
    return CreateModulationDragTarget(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

std::vector<ElementRow> ModulationElementRows()
{
    return {
        {"draggable_modulation_container", &CreateDragContainer},
        {"modulation_drag_source", &CreateFromXml<ModulationDragSource>},
        {"modulation_drag_dest", &CreateModulationDragDest},
        {"source-editor-with-matrix", &CreateFromXml<SourceEditorWithMatrix>},
        {"destination-editor-with-matrix", &CreateFromXml<DestinationEditorWithMatrix>},
        {"source-editor-with-slots", &CreateFromXml<SourceEditorWithSlots>},
        {"destination-editor-with-slots", &CreateFromXml<DestinationEditorWithSlots>},
        {"modbutton", &CreateFromXml<ModulableButton>},
        {"matrixline", &CreateFromXml<MatrixLine>},
        {"matrixhighlight", &CreateFromXml<MatrixHighlight>},
        {"modulation-drag-target", &CreateDragTarget},
    };
}

} // namespace Corvane::JuceCorvaneLib
