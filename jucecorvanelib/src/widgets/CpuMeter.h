#pragma once
// CpuMeter ("cpumeter"): shows the normalised value of its parameter (the processor load the
// engine reports) as a whole percentage, "37%", as delivered, without smoothing. It repaints
// only when the shown percentage changes.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

namespace Corvane::JuceCorvaneLib
{

class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    CpuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    // -1 until the first change.
    int32_t GetShownPercent() const { return mShownPercent; }

private:
    int32_t mShownPercent = -1;
};

} // namespace Corvane::JuceCorvaneLib
