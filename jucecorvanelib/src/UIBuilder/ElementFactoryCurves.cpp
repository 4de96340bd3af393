// The element factory's rows of the curve editors: the basic curve editor, the curve's small view
// and its editor, the XY pads and the joystick path, the velocity and note curve editors, the
// parametric EQ editor (and the older EQ display), the envelope editor and mixer, the
// modulation curve, the vocal filter's XY control, the
// browsable velocity editor, the graduation.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "jucecorvanelib/src/widgets/JoystickPath.h"
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/GraduationComponent.h"
#include "jucecorvanelib/src/widgets/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/ParamEQEditor.h"
#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/XYPad.h"
#include "jucecorvanelib/src/widgets/ivoren1/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedParamEQ.h"
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedVelocityCurveEditor.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The vocal filter asks the builder's preset manager whether a preset is being applied.
DeclarativeUI::SmartComponent* CreateVocalFilter(const ElementContext& inContext)
{
    return VocalFilterComponentXY::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                          inContext.mBuilder.GetPresetManager());
}
// The parts of the "Ivoren" instrument keep the older velocity curve editor and EQ display.
bool IsIvorenPart(const ElementContext& inContext)
{
    return inContext.mShared.mSlotIndex != 0 && inContext.mBuilder.GetInstrumentName() == "Ivoren";
}
DeclarativeUI::SmartComponent* CreateVelocityCurveEditor(const ElementContext& inContext)
{
    if (IsIvorenPart(inContext))
        return DeprecatedVelocityCurveEditor::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    return VelocityCurveEditor::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
DeclarativeUI::SmartComponent* CreateParamEQ(const ElementContext& inContext)
{
    if (IsIvorenPart(inContext))
        return DeprecatedParamEQ::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    return ParamEQ::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
// The browsable velocity editor saves under the name its dialog asks for.
DeclarativeUI::SmartComponent* CreateBrowsableVelocityEditor(const ElementContext& inContext)
{
    auto* editor = BrowsableVelocityEditor::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    editor->mAskName = [](const std::string& inOffered, BrowsableVelocityEditor::Save inSave) {
        auto* dialog = new OkCancelDialog("Save current velocity curve", "Please choose a new name \nfor this velocity curve",
                                          [inSave](CorvaneDialog& ioDialog) {
                                              return inSave(ioDialog.GetAttributeValue("velcurve"));
                                          });
        dialog->SetTitle("Save current velocity curve");
        dialog->SetDescription("Please choose a new name \nfor this velocity curve", 50);
        dialog->AddTextField("velcurve", "", inOffered);
        dialog->OpenInWindow([dialog](int) { juce::MessageManager::callAsync([dialog] { delete dialog; }); });
    };
    return editor;
}
} // namespace

std::vector<ElementRow> CurveElementRows()
{
    return {
        {"basiccurveeditor", &CreateFromXml<BasicCurveEditor>},
        {"curve-small-view", &CreateFromXml<CurveSmallView>},
        {"curve-editor", &CreateFromXml<CurveEditor>},
        {"xypad", &CreateFromXml<XYPad>},
        {"xyparameterpin", &CreateFromXml<XYParameterPin>},
        {"joystick-path", &CreateFromXml<JoystickPath>},
        {"velocitycurveeditor", &CreateVelocityCurveEditor},
        {"browsablevelocityeditor", &CreateBrowsableVelocityEditor},
        {"graduation", &CreateFromXml<GraduationComponent>},
        {"notecurveeditor", &CreateFromXml<NoteCurveEditor>},
        {"param-eq", &CreateParamEQ},
        {"envelopeeditor", &CreateOwnContentFromXml<EnvelopeEditor>},
        {"envelopemixer", &CreateFromXml<EnvelopeMixer>},
        {"modulation-curve", &CreateOwnContentFromXml<ModulationCurve>},
        {"vocalfilter", &CreateVocalFilter},
    };
}

} // namespace Corvane::JuceCorvaneLib
