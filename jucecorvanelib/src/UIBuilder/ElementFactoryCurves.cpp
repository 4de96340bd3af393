// The element factory's rows of the curve editors: the basic curve editor, the curve's small view
// and its editor, the XY pads.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/XYPad.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<ElementRow> CurveElementRows()
{
    return {
        {"basiccurveeditor", &CreateFromXml<BasicCurveEditor>},
        {"curve-small-view", &CreateFromXml<CurveSmallView>},
        {"curve-editor", &CreateFromXml<CurveEditor>},
        {"xypad", &CreateFromXml<XYPad>},
        {"xyparameterpin", &CreateFromXml<XYParameterPin>},
    };
}

} // namespace Corvane::JuceCorvaneLib
