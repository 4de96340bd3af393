// The element factory's rows of the curve editors: the basic curve editor, the curve's small view
// and its editor, the XY pads, the velocity and note curve editors, the
// parametric EQ editor, the envelope editor and mixer, the
// modulation curve, the vocal filter's XY control.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/ParamEQEditor.h"
#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/VocalFilterComponentXY.h"
#include "jucecorvanelib/src/widgets/XYPad.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A widget that draws its whole content itself: the builder builds no children inside it.
template <class T>
DeclarativeUI::SmartComponent* OwnContent(const ElementContext& inContext)
{
    inContext.mBuildChildren = false;
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
// The vocal filter asks the builder's preset manager whether a preset is being applied.
DeclarativeUI::SmartComponent* CreateVocalFilter(const ElementContext& inContext)
{
    return VocalFilterComponentXY::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                          inContext.mBuilder.GetPresetManager());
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
        {"velocitycurveeditor", &CreateFromXml<VelocityCurveEditor>},
        {"notecurveeditor", &CreateFromXml<NoteCurveEditor>},
        {"param-eq", &CreateFromXml<ParamEQ>},
        {"envelopeeditor", &OwnContent<EnvelopeEditor>},
        {"envelopemixer", &CreateFromXml<EnvelopeMixer>},
        {"modulation-curve", &OwnContent<ModulationCurve>},
        {"vocalfilter", &CreateVocalFilter},
    };
}

} // namespace Corvane::JuceCorvaneLib
