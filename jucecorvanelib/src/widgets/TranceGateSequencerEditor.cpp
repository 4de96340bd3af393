#include "jucecorvanelib/src/widgets/TranceGateSequencerEditor.h"

#include "jucecorvanelib/src/AColour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace {

const std::vector<uint32_t>& CheckedIds(const std::vector<uint32_t>& inParamIds)
{
    if (inParamIds.size() != 3)
        throw std::logic_error("TranceGateSequencerEditor needs the step-on, tie and count parameters");
    return inParamIds;
}

} // namespace

TranceGateSequencerEditor::TranceGateSequencerEditor(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                                     const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, CheckedIds(inParamIds), this), mStepOnId(inParamIds[0]),
      mTieId(inParamIds[1]), mCountId(inParamIds[2])
{
}

TranceGateSequencerEditor::~TranceGateSequencerEditor()
{
    DisconnectIncoming();
}

bool TranceGateSequencerEditor::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    const auto pattern = [&](void (TranceGateSequencerEditor::*inOperation)()) {
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, inOperation] { (this->*inOperation)(); });
        return true;
    };
    const auto colour = [&](juce::Colour TranceGateSequencerEditor::*inMember) {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this, inMember](Text inText) {
            this->*inMember = AColour::ParseSlotColour(inText);
            repaint();
        });
        return true;
    };
    if (inName == "RotateLeft")
        return pattern(&TranceGateSequencerEditor::RotateLeft);
    if (inName == "RotateRight")
        return pattern(&TranceGateSequencerEditor::RotateRight);
    if (inName == "DuplicateSequence")
        return pattern(&TranceGateSequencerEditor::DuplicateSequence);
    if (inName == "SetStepOnColor")
        return colour(&TranceGateSequencerEditor::mStepOnColour);
    if (inName == "SetCurrentStepOnColor")
        return colour(&TranceGateSequencerEditor::mCurrentStepOnColour);
    return SmartComponent::RegisterSlotImpl(inName);
}

void TranceGateSequencerEditor::ParameterValueChanged(int32_t inParamId)
{
    const auto read = [&](uint32_t inId, Steps& outSteps) {
        const DataBlock data = GetParameterController(int32_t(inId))->GetData();
        if (data.mData != nullptr)
            std::memcpy(outSteps.data(), data.mData, std::min<size_t>(data.mSize, outSteps.size()));
    };
    const bool all = inParamId == -1;
    if (all || uint32_t(inParamId) == mStepOnId)
        read(mStepOnId, mStepOn);
    if (all || uint32_t(inParamId) == mTieId)
        read(mTieId, mTies);
    if (all || uint32_t(inParamId) == mCountId)
    {
        const float value = GetParameterController(int32_t(mCountId))->GetValue();
        const int index = int(std::lround(std::clamp(value, 0.0f, 1.0f) * float(kMaxSteps - kMinSteps)));
        mParamStepCount = index + kMinSteps;
        mStepCount = mParamStepCount;
    }
    repaint();
}

void TranceGateSequencerEditor::PaintContent(juce::Graphics& g)
{
    // The steps as sectors of a ring, the gates that are on filled.
    const auto area = getLocalBounds().toFloat().reduced(2.0f);
    const float radius = std::min(area.getWidth(), area.getHeight()) * 0.5f;
    if (radius <= 0.0f || mStepCount <= 0)
        return;
    const float step = juce::MathConstants<float>::twoPi / float(mStepCount);
    for (int i = 0; i < mStepCount; ++i)
    {
        juce::Path sector;
        sector.addPieSegment(area.withSizeKeepingCentre(2.0f * radius, 2.0f * radius), float(i) * step,
                             float(i + 1) * step - 0.05f, 0.5f);
        g.setColour(mStepOn[size_t(i)] != 0 ? mStepOnColour : mStepOnColour.withMultipliedAlpha(0.2f));
        g.fillPath(sector);
    }
}

void TranceGateSequencerEditor::RotateLeft()
{
    const auto end = size_t(std::clamp(mStepCount, 0, kMaxSteps));
    if (end > 1)
    {
        std::rotate(mStepOn.begin(), mStepOn.begin() + 1, mStepOn.begin() + long(end));
        std::rotate(mTies.begin(), mTies.begin() + 1, mTies.begin() + long(end));
    }
    PublishPattern();
}

void TranceGateSequencerEditor::RotateRight()
{
    const auto end = size_t(std::clamp(mStepCount, 0, kMaxSteps));
    if (end > 1)
    {
        std::rotate(mStepOn.begin(), mStepOn.begin() + long(end) - 1, mStepOn.begin() + long(end));
        std::rotate(mTies.begin(), mTies.begin() + long(end) - 1, mTies.begin() + long(end));
    }
    PublishPattern();
}

void TranceGateSequencerEditor::DuplicateSequence()
{
    const int n = mParamStepCount;
    if (n > kMaxSteps / 2 || n < 1)
        return;
    std::copy_n(mStepOn.begin(), n, mStepOn.begin() + n);
    std::copy_n(mTies.begin(), n, mTies.begin() + n);
    mTies[size_t(n - 1)] = 0;
    mStepCount = 2 * n;
    SetParamDiscreteValue(int32_t(mCountId), 2 * n - kMinSteps, true);
    PublishPattern();
}

void TranceGateSequencerEditor::PublishPattern()
{
    SetParamData(int32_t(mStepOnId), DataBlock{mStepOn.data(), uint32_t(mStepOn.size())}, true);
    SetParamData(int32_t(mTieId), DataBlock{mTies.data(), uint32_t(mTies.size())}, true);
    const auto count = int32_t(mStepCount);
    uint8_t bytes[sizeof(count)];
    std::memcpy(bytes, &count, sizeof(count));
    SetParamData(int32_t(mCountId), DataBlock{bytes, uint32_t(sizeof(bytes))}, true);
}

} // namespace Corvane::JuceCorvaneLib
