/*
 * Turns an XML node into one of three drag-target widgets: the view text picks the base class that
 * ModulationDragTargetT is instantiated on. The list is closed because a template needs its view
 * named at compile time, so a new view needs its own branch here.
 */
#include "jucecorvanelib/src/widgets/ModulationDragTarget.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

DeclarativeUI::SmartComponent* CreateModulationDragTarget(const rapidxml::xml_node<char>* inNode,
                                                          const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const std::string view = XMLUtils::GetResolvedStringAttribute(ioShared, "view", inNode, style, "button");
    const int32_t delay = XMLUtils::GetBoundedAttribute<int32_t>("timer-delay", inNode, style, 300,
                                                                 ioShared.mDoubleConstants,
                                                                 std::numeric_limits<int32_t>::max());
    if (view == "button")
    {
        // The unique_ptr frees the button should reading its toggle attributes throw; release()
        // then hands it to the caller as a raw pointer, as the other views do. The trailing true
        // travels through the template's extra arguments to Button's constructor.
        auto button = std::make_unique<ModulationDragTargetT<Button>>(delay, inName, true);
        button->SetToggleAttributes(Button::ReadToggleAttributes(inNode, ioShared));
        return button.release();
    }
    if (view == "smartcomponentmousegroup")
        return new ModulationDragTargetT<DeclarativeUI::SmartComponentMouseGroup>(delay, inName);
    if (view == "smartcomponent")
        return new ModulationDragTargetT<DeclarativeUI::SmartComponent>(delay, inName);
    // An unknown view is an error rather than a silent fallback: "button" stands in when the
    // attribute is absent, not when it is misspelt.
    throw CException("[ModulationDragTarget] Unsupported view: " + view +
                         ". You might need to implement it in ModulationDragTarget file first.",
                     "Create", __LINE__);
}

} // namespace Corvane::JuceCorvaneLib
