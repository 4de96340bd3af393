/*
 * Connects the product's UI builder to the controllers. The installed factory creates a
 * LumoControllerEditor for a controller, and that editor answers each request for a builder with a
 * LumoUIBuilder for the given slot.
 */
#include "lumo/src/controller/LumoEditor.h"

#include "lumo/src/controller/LumoUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

namespace Corvane::Lumo
{

std::unique_ptr<VodizivUdo::VuvorUIBuilder> LumoControllerEditor::MakeUIBuilder(
    uint32_t inSlot, JuceCorvaneLib::DeclarativeUI::SmartComponent* inRoot)
{
    return std::make_unique<LumoUIBuilder>(mController, inRoot, int32_t(inSlot));
}

void InstallLumoEditor()
{
    // The toolkit's release at the last terminate is the plug-in editor's own.
    VodizivUdo::InstallControllerEditor();
    // Set after the base installation, so that this factory is the one that remains.
    VodizivUdo::GetControllerServiceFactories().mEditor =
        [](VodizivUdo::BaseController& inController) -> std::unique_ptr<VodizivUdo::IControllerEditor> {
        return std::make_unique<LumoControllerEditor>(inController);
    };
}

} // namespace Corvane::Lumo
