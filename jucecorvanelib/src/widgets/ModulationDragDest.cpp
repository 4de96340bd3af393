#include "jucecorvanelib/src/widgets/ModulationDragDest.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

ModulationDragDest::ModulationDragDest(juce::Component* inOwner, const rapidxml::xml_node<char>* inNode,
                                       SShared& ioShared)
    : mOwner(inOwner)
{
    if (inOwner == nullptr)
        throw CException("[ModulationDragDest] The owner is not allowed to be null", "ModulationDragDest", __LINE__);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mSourceEditorName = ioShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("source-editor-name", inNode, style)));
    mDestinationIndex = XMLUtils::GetBoundedAttribute<uint32_t>("dest-index", inNode, style, 0,
                                                                ioShared.mDoubleConstants,
                                                                std::numeric_limits<uint32_t>::max());
}

} // namespace Corvane::JuceCorvaneLib
