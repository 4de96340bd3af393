#pragma once
// The product's editor: the controller's editor whose views are built by the product's builder,
// so the panel gets the product's own elements. InstallLumoEditor makes every controller of the
// module use it.
// Threads: the message thread (host calls hold the module's loop).

#include "vodizivudo/src/GUI/ControllerEditor.h"

namespace Corvane::Lumo
{

class LumoControllerEditor : public VodizivUdo::ControllerEditor
{
public:
    explicit LumoControllerEditor(VodizivUdo::BaseController& inController)
        : ControllerEditor(inController), mController(inController)
    {
    }
    std::unique_ptr<VodizivUdo::VuvorUIBuilder> MakeUIBuilder(uint32_t inSlot,
                                                           JuceCorvaneLib::DeclarativeUI::SmartComponent* inRoot) override;

private:
    VodizivUdo::BaseController& mController;
};

void InstallLumoEditor();

} // namespace Corvane::Lumo
