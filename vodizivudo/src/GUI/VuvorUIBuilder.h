#pragma once
// The plug-in's UI builder: one per slot. It binds the widgets it builds to the controller's
// parameters of its slot (one VuvorGuiParamController per widget parameter), and resolves the
// parameter names of the GUI files to the slot's ids (slot x 1,000,000 + index). In strict mode
// (the plug-in's own GUI) a name the slot does not have ends the build with
// "Vst Parameter (name:<name>,idx:-1) not defined for component <component>" ("Internal" for an
// internal parameter).
// Threads: the message thread.

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"

namespace Corvane::VodizivUdo
{

class BaseController;

class VuvorUIBuilder : public JuceCorvaneLib::UIBuilder
{
public:
    VuvorUIBuilder(BaseController& inController, JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComponent,
                   int32_t inSlotIndex);

    // Strict: an unknown parameter name fails the build (the plug-in's GUI); else it is "not found".
    void SetStrictNames(bool inStrict) { mStrictNames = inStrict; }

    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::IParameterController> CreateParameterController(
        uint32_t inParamId, JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
        JuceCorvaneLib::DeclarativeUI::IViewControlled* inListener) override;
    void ReassignParameter(JuceCorvaneLib::DeclarativeUI::IParameterController& ioController,
                           uint32_t inParamId) override;
    int32_t GetParamIdxFromName(const std::string& inContext, const std::string& inName, bool& ioFound) override;
    JuceCorvaneLib::DeclarativeUI::IUndoTransactions* GetUndoTransactions() override
    {
        return mGenerator.GetUndoTransactions();
    }
    std::string ParamNameOf(uint32_t inParamId) override { return mGenerator.ParamNameOf(inParamId); }
    // From the descriptors: the A/B comparison asks it of every host and internal id as it is
    // built, and a controller made and dropped for each registered with the controller and left it.
    bool IsSettingParameter(uint32_t inParamId) override { return mGenerator.IsSettingParameter(inParamId); }
    // The controller's preset manager.
    JuceCorvaneLib::IPresetManager* GetPresetManager() const override;
    // The controller's MIDI configurations.
    JuceCorvaneLib::IMidiAssignmentManager* GetMidiAssignmentManager() const override;

    BaseController& GetController() const { return mController; }

private:
    BaseController& mController;
    VuvorGuiParamControllerGenerator mGenerator;
    ControllerMidiAssignmentLookup mMidiAssignmentLookup;
    bool mStrictNames = true;
};

} // namespace Corvane::VodizivUdo
