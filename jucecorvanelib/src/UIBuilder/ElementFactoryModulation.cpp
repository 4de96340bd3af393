// The element rows of the modulation areas the builder creates: the modulation drag destination,
// the modulable button, and the matrix of on/off cells (its lines and their highlight).
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/MatrixLine.h"
#include "jucecorvanelib/src/widgets/ModulableButton.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreateModulationDragDest(const ElementContext& inContext)
{
    return new ModulationDragDestComponent(inContext.mTitle, &inContext.mNode, inContext.mShared);
}
} // namespace

std::vector<ElementRow> ModulationElementRows()
{
    return {
        {"modulation_drag_dest", &CreateModulationDragDest},
        {"modbutton", &CreateFromXml<ModulableButton>},
        {"matrixline", &CreateFromXml<MatrixLine>},
        {"matrixhighlight", &CreateFromXml<MatrixHighlight>},
    };
}

} // namespace Corvane::JuceCorvaneLib
