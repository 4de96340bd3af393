// The element rows of the modulation areas the builder creates: the modulation drag destination,
// the modulable button, the matrix of on/off cells (its lines and their highlight), and the
// targets that tell a dragged source rests on them.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/MatrixLine.h"
#include "jucecorvanelib/src/widgets/ModulableButton.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/ModulationDragTarget.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreateModulationDragDest(const ElementContext& inContext)
{
    return new ModulationDragDestComponent(inContext.mTitle, &inContext.mNode, inContext.mShared);
}

DeclarativeUI::SmartComponent* CreateDragTarget(const ElementContext& inContext)
{
    return CreateModulationDragTarget(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

std::vector<ElementRow> ModulationElementRows()
{
    return {
        {"modulation_drag_dest", &CreateModulationDragDest},
        {"modbutton", &CreateFromXml<ModulableButton>},
        {"matrixline", &CreateFromXml<MatrixLine>},
        {"matrixhighlight", &CreateFromXml<MatrixHighlight>},
        {"modulation-drag-target", &CreateDragTarget},
    };
}

} // namespace Corvane::JuceCorvaneLib
