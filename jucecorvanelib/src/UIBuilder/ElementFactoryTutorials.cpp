// The element factory's rows of the tutorials: the focus overlay, the list and the text display
// (both read their children as text styles), the editor's zone layer, and the tutorial action,
// which reads the builder's
// preset manager.
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::ISmartComponentListener* CreateTutorialAction(const ActionContext& inContext)
{
    return TutorialAction::Create(&inContext.mNode, inContext.mTitle, inContext.mBuilder.GetPresetManager(),
                                  inContext.mShared);
}
} // namespace

std::vector<ElementRow> TutorialElementRows()
{
    return {
        {"tuto_focus_component", &CreateFromXml<TutoFocusComponent>},
        {"tuto-list", &CreateOwnContentFromXml<TutoListComponent>},
        {"tuto_text_display", &CreateOwnContentFromXml<TutoTextDisplay>},
        // The tutorial editor's zone layer; its element has no children to build.
        {"tuto_zones_selection", &CreateOwnContentFromXml<TutoZoneSelection>},
    };
}

std::vector<ActionRow> TutorialActionRows()
{
    return {{"tuto_action", &CreateTutorialAction}};
}

} // namespace Corvane::JuceCorvaneLib
