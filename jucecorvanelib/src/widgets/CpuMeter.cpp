/*
 * Shows a bound parameter as a whole percentage over a filled background, repainting only when the
 * shown number changes.
 */
#include "jucecorvanelib/src/widgets/CpuMeter.h"

namespace Corvane::JuceCorvaneLib
{

CpuMeter::CpuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

void CpuMeter::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The cast truncates, so 0.379 shows as 37%. Smaller changes within the same percent return
    // early below.
    const int32_t percent = int32_t(GetParameterController(-1)->GetValue() * 100.0f);
    if (percent == mShownPercent)
        return;
    mShownPercent = percent;
    SetText(std::to_string(percent) + "%");
    repaint();
}

void CpuMeter::PaintContent(juce::Graphics& g)
{
    ADrawable& drawable = GetDrawable();
    g.fillAll(drawable.mBackground.GetColour());
    drawable.PaintStroke(g);
    drawable.PaintText(g);
}

} // namespace Corvane::JuceCorvaneLib
