#include "jucecorvanelib/src/widgets/VocalFilterComponentXY.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

VocalFilterComponentXY* VocalFilterComponentXY::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared, IPresetManager* inPresetManager)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    return new VocalFilterComponentXY(inName, params.mParamIds, ioShared.mParamControllerGenerator, inPresetManager);
}

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               IPresetManager* inPresetManager)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mPresetManager(inPresetManager)
{
    RegisterSlot<void()>("initcurrentxy", DeclarativeUI::SignatureIndexOf<void()>, [this] { InitCurrentXY(); });
}

void VocalFilterComponentXY::Write(size_t inIndex, float inValue)
{
    if (auto* controller = GetParameterControllerAtIndex(inIndex))
        SetParamValue(int32_t(controller->GetParamId()), false, inValue);
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressed = true;
    SmartComponent::mouseDown(inEvent);
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mPressed)
        return;
    const float w = float(getWidth()), h = float(getHeight());
    const juce::Point<float> c{0.5f * w, 0.5f * h};
    juce::Point<float> d = inEvent.getPosition().toFloat() - c;
    const float limit = 0.25f * w * h;
    if (d.getDistanceSquaredFromOrigin() > limit)
        d *= std::sqrt(limit) / d.getDistanceFromOrigin();
    const juce::Point<float> at = c + d;
    mX = at.x / w;
    mY = at.y / h;
    for (size_t i = 0; i < 2; ++i)
        mGesture.Open(GetParameterControllerAtIndex(i));
    Write(0, mX);
    Write(1, 1.0f - mY);
    ParameterValueChanged(-1);
    SmartComponent::mouseDrag(inEvent);
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& inEvent)
{
    mPressed = false;
    mGesture.CloseAll();
    SmartComponent::mouseUp(inEvent);
}

void VocalFilterComponentXY::visibilityChanged()
{
    if (isShowing())
        ParameterValueChanged(-1);
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    ParameterValueChanged(-1);
}

void VocalFilterComponentXY::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (!isShowing())
        return;
    if (const auto* x = GetParameterControllerAtIndex(0))
        mX = x->GetValue();
    if (const auto* y = GetParameterControllerAtIndex(1))
        mY = 1.0f - y->GetValue();
    repaint();
}

void VocalFilterComponentXY::InitCurrentXY()
{
    if ((mPresetManager != nullptr && mPresetManager->IsApplyingPreset()) || mX != 0.5f || mY != 0.5f)
        return;
    mX = mY = 0.6f;
    Write(0, 0.6f);
    Write(1, 1.0f - 0.6f);
    ParameterValueChanged(-1);
}

void VocalFilterComponentXY::UpdateLayout()
{
    const float w = float(getWidth()), h = float(getHeight());
    // Each named child keeps its place and takes its layout entry's fractions of the size.
    for (const auto& child : GetNamedChildren())
        if (child.child != nullptr)
            child.child->setSize(int(w * float(child.relW) + 0.5f), int(h * float(child.relH) + 0.5f));
    ParameterValueChanged(-1);
}

void VocalFilterComponentXY::ResetParamsToDefault(bool inNotify)
{
    IViewControlled::ResetParamsToDefault(inNotify);
    for (const auto& child : GetNamedChildren())
        if (auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(child.child.get()))
            controlled->ResetParamsToDefault(inNotify);
}

void VocalFilterComponentXY::PaintContent(juce::Graphics& g)
{
    const float s = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    const juce::Colour colour = mDrawable.mForeground.GetColour();
    const float w = float(getWidth()), h = float(getHeight());
    const float dot = 24.0f * s;
    const juce::Point<float> corner{(w - dot) * mX, (h - dot) * mY};
    const juce::Point<float> middle{float(getWidth() / 2), float(getHeight() / 2)};
    const float r = middle.getDistanceFrom(corner + juce::Point<float>(12.0f * s, 12.0f * s));
    const juce::Rectangle<float> circle(middle.x - r, middle.y - r, 2.0f * r, 2.0f * r);
    g.setColour(colour);
    g.drawEllipse(circle, 2.0f * s);
    g.setColour(colour.withAlpha(juce::uint8(0x33)));
    g.fillEllipse(circle);
    g.setColour(colour.withAlpha(juce::uint8(0xcc)));
    g.fillEllipse(corner.x, corner.y, dot, dot);
}

} // namespace Corvane::JuceCorvaneLib
