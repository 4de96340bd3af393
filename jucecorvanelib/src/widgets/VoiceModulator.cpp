#include "jucecorvanelib/src/widgets/VoiceModulator.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr int kLitMs = 300;
}

VoiceModulator* VoiceModulator::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const bool perParameter = !parameters.mParamIds.empty();
    std::vector<uint32_t> ids = parameters.mParamIds;
    if (!perParameter)
        ids.push_back(uint32_t(parameters.mParamId));
    juce::Colour active{0u};
    if (const auto* attribute = inNode->first_attribute("active-color"))
        active = AColour::GetColourFromAttribute(attribute, ioShared);
    return new VoiceModulator(inName, ioShared.mParamControllerGenerator, ids, perParameter, active);
}

VoiceModulator::VoiceModulator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const std::vector<uint32_t>& inParamIds, bool inPerParameter,
                               juce::Colour inActiveColour)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mActiveColour(inActiveColour),
      mFirstParamId(inPerParameter && !inParamIds.empty() ? inParamIds.front() : 0), mPerParameter(inPerParameter)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
    DisconnectIncoming();
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    mLit.resize(GetNamedChildren().size(), false);
}

DeclarativeUI::SmartComponent* VoiceModulator::Child(size_t inChild) const
{
    const auto& children = GetNamedChildren();
    return inChild < children.size() ? children[inChild].child.get() : nullptr;
}

void VoiceModulator::Light(size_t inChild)
{
    DeclarativeUI::SmartComponent* child = Child(inChild);
    if (child == nullptr)
        return;
    mSavedColour = child->GetDrawable().mForeground.GetColour();
    if (child->GetDrawable().mForeground.GetColour() != mActiveColour)
        child->GetDrawable().mForeground.SetColour(mActiveColour);
    child->repaint();
    repaint();
    mLit[inChild] = true;
    mLastLit = int(inChild);
}

void VoiceModulator::Darken(size_t inChild)
{
    mLit[inChild] = false;
    DeclarativeUI::SmartComponent* child = Child(inChild);
    if (child == nullptr)
        return;
    if (child->GetDrawable().mForeground.GetColour() != mSavedColour)
        child->GetDrawable().mForeground.SetColour(mSavedColour);
    child->repaint();
}

void VoiceModulator::ParameterValueChanged(int32_t inParamId)
{
    // Before the children are known there is nothing to light.
    const size_t n = std::min(mLit.size(), GetNamedChildren().size());
    if (!isShowing() || n == 0)
        return;
    const DeclarativeUI::IParameterController* controller = nullptr;
    for (size_t i = 0; i < mParamControllers.size(); ++i)
        if (mParamControllers[i].mParamId == uint32_t(inParamId))
            controller = GetParameterControllerAtIndex(i);
    if (controller == nullptr)
        return;
    const float v = controller->GetValue();
    if (mPerParameter)
    {
        size_t c = size_t(uint32_t(inParamId) - mFirstParamId);
        if (c >= n)
            c %= n;
        if (v == 1.0f && !mLit[c])
        {
            stopTimer();
            Light(c);
            startTimer(kLitMs);
        }
        else if (int(c) != mLastLit)
        {
            if (mLit[c])
                Darken(c);
        }
        else
        {
            // The last lit child stays lit for another full period.
            stopTimer();
            startTimer(kLitMs);
        }
        return;
    }
    size_t c = size_t(std::max(0.0, std::round(double(v) * double(n - 1))));
    if (c >= n)
        c %= n;
    for (size_t i = 0; i < n; ++i)
        if (mLit[i])
            Darken(i);
    stopTimer();
    Light(c);
    startTimer(kLitMs);
}

void VoiceModulator::timerCallback()
{
    stopTimer();
    for (size_t i = 0; i < mLit.size(); ++i)
        if (mLit[i])
            Darken(i);
}

} // namespace Corvane::JuceCorvaneLib
