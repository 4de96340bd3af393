/*
 * Turns one parameter value into a drawn tanh curve. The constructor and later parameter changes
 * both go through ParameterValueChanged, which keeps the raw value in mDrive and asks for a
 * repaint. PaintContent converts that value to a steepness with DriveOf and samples the curve once
 * per pixel column. UpdateLayout sets mLineWidth, which serves both as the gap between the tiles
 * and as the thickness of the curve.
 */
#include "jucecorvanelib/src/widgets/DistortionScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

DistortionScreen* DistortionScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    return new DistortionScreen(inName, ioShared.mParamControllerGenerator, uint32_t(params.mParamId));
}

DistortionScreen::DistortionScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
    setRepaintsOnMouseActivity(false);
    // Picks up the current value at once, so that the first paint does not use the initial drive
    // of 0.
    ParameterValueChanged(int32_t(inParamId));
}

float DistortionScreen::DriveOf(float inValue)
{
    static constexpr float kTable[11] = {1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};
    if (inValue >= 1.0f)
        return 6.0f;
    if (inValue < 0.0f)
        return 1.0f;
    // The two returns above keep k within 0 to 9, so k + 1 stays inside the table. For 0.25, k is
    // 2 and the result is 1.5 + 0.3 * 0.5 = 1.65.
    const int k = int(10.0f * inValue);
    return kTable[k] + (kTable[k + 1] - kTable[k]) * (10.0f * inValue - float(k));
}

void DistortionScreen::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0))
        mDrive = controller->GetValue();
    repaint();
}

void DistortionScreen::UpdateLayout()
{
    mLineWidth = 3.0f * GetScale();
}

void DistortionScreen::PaintContent(juce::Graphics& g)
{
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float m = mLineWidth;
    const float tileW = (w - m) / 2.0f, tileH = (h - m) / 2.0f;
    g.setColour(mDrawable.mBackground.GetColour());
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, tileW, tileH));
    g.fillRect(juce::Rectangle<float>((w + m) / 2.0f, 0.0f, tileW, tileH));
    g.fillRect(juce::Rectangle<float>((w + m) / 2.0f, (h + m) / 2.0f, tileW, tileH));
    g.fillRect(juce::Rectangle<float>(0.0f, (h + m) / 2.0f, tileW, tileH));

    // Input -1 .. 1 from left to right; output 1 at the bottom of the drawn range.
    const float drive = DriveOf(mDrive);
    const float a = float(getHeight() - int(m));
    // Maps tanh's -1 to 1 onto m to m + a: with a height of 103 and a line width of 3, outputs
    // near -1 land near 3 and outputs near 1 near 103.
    const auto y = [&](float inT) { return (std::tanh(inT * drive) + 1.0f) * a / 2.0f + m; };
    juce::Path curve;
    curve.startNewSubPath(0.0f, y(1.0f));
    for (int i = 1; i < getWidth(); ++i)
        curve.lineTo(float(i), y(1.0f - 2.0f * float(i) / w));
    g.setColour(mDrawable.mForeground.GetColour());
    g.strokePath(curve, juce::PathStrokeType(m, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib
