#pragma once
// TranceGateSequencerEditor: the circular trance-gate step editor. A looping pattern of 2 to 32
// gate steps lives in three parameters, in this order: the step-on data parameter (32 bytes, one
// per step, nonzero when the gate is on), the tie data parameter (32 bytes, nonzero when step i is
// tied to step i + 1) and the count parameter (a 31-step parameter holding the step count minus
// 2). Only the first step-count entries of the arrays belong to the pattern.
//
// Slots, created on the first request for their name: "RotateLeft", "RotateRight" and
// "DuplicateSequence" transform the pattern and write it back (step-on array, tie array, then the
// step count as a 4-byte block); "SetStepOnColor" and "SetCurrentStepOnColor" take a hexadecimal
// ARGB text (anything else gives transparent white).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TranceGateSequencerEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kMaxSteps = 32;
    static constexpr int kMinSteps = 2;
    using Steps = std::array<uint8_t, size_t(kMaxSteps)>;

    // inParamIds: step-on data, tie data, count; std::logic_error for another number of ids.
    TranceGateSequencerEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                              const std::vector<uint32_t>& inParamIds);
    ~TranceGateSequencerEditor() override;

    bool RegisterSlotImpl(const std::string& inName) override;
    // Takes the arrays and the step count from the parameters, then repaints.
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    void RotateLeft();
    void RotateRight();
    // Appends a copy of the active steps (16 steps at most), the seam's tie cleared.
    void DuplicateSequence();

    int GetStepCount() const { return mStepCount; }
    const Steps& GetStepOn() const { return mStepOn; }
    const Steps& GetTies() const { return mTies; }
    juce::Colour GetStepOnColour() const { return mStepOnColour; }
    juce::Colour GetCurrentStepOnColour() const { return mCurrentStepOnColour; }

private:
    void PublishPattern();

    int mStepCount = kMaxSteps;
    // The count last read from the count parameter.
    int mParamStepCount = kMaxSteps;
    Steps mStepOn{};
    Steps mTies{};
    uint32_t mStepOnId;
    uint32_t mTieId;
    uint32_t mCountId;
    juce::Colour mStepOnColour{0xFFFFFFFFu};
    juce::Colour mCurrentStepOnColour{0xFFFFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
