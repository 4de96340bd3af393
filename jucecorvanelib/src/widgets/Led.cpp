/*
 * Creates a lamp bound to one parameter and paints it at an opacity taken from that parameter's
 * value. A change marks the lamp as lit, requests a repaint and forwards the value through a
 * signal. Painting reads the controller afresh, so no copy of the value is kept.
 */
#include "jucecorvanelib/src/widgets/Led.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

Led* Led::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::string image = XMLUtils::GetResolvedStringAttribute(ioShared, "image", inNode, nullptr, "");
    auto led = std::make_unique<Led>(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId));
    // A missing image is fine, a failing one throws; the unique_ptr then frees the half-built
    // lamp.
    if (!image.empty() && !led->SetImageAttribute("image", image, true))
        throw CException("Can't find image " + image + " for Led " + inName, __FILE__, __LINE__);
    return led.release();
}

Led::Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
}

float Led::Value() const
{
    // A negative current index falls back to the first entry; without an entry or controller the
    // value is 0.
    const size_t index = mCurrentParamIdx >= 0 ? size_t(mCurrentParamIdx) : 0;
    const DeclarativeUI::IParameterController* controller =
        index < GetEntries().size() ? GetParameterControllerAtIndex(index) : nullptr;
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

uint8_t Led::AlphaOf(float inValue)
{
    if (inValue <= 0.0f)
        return 0;
    if (inValue >= 1.0f)
        return 255;
    // Rounds to the nearest step: 0.5 gives 127.5 and becomes 128.
    return uint8_t(std::nearbyint(inValue * 255.0f));
}

void Led::ParameterValueChanged(int32_t)
{
    // Set before the repaint, since PaintContent draws nothing until then.
    mValueReceived = true;
    repaint();
    if (mParameterValueChangedSignal)
        (*mParameterValueChangedSignal)(double(Value()));
}

void Led::PaintContent(juce::Graphics& g)
{
    if (!mValueReceived)
        return;
    const float v = Value();
    const float w = float(getWidth()), h = float(getHeight());
    if (const juce::Image image = GetImageAttribute("image"); image.isValid())
    {
        SmartComponent::PaintContent(g);
        g.setOpacity(std::min(v, 1.0f));
        g.drawImage(image, {0.0f, 0.0f, w, h});
        return;
    }
    g.setColour(GetDrawable().mBackground.GetColour());
    g.fillEllipse(0.0f, 0.0f, w, h);
    g.setColour(GetDrawable().mForeground.GetColour().withAlpha(AlphaOf(v)));
    // A 20 by 30 lamp gets an inner ellipse of 14 by 24 at (3, 3).
    g.fillEllipse(0.15f * w, 0.15f * w, 0.7f * w, h - 0.3f * w);
}

} // namespace Corvane::JuceCorvaneLib
