#pragma once
// LiveClock ("liveclock"): its parameter's value as a clock hand on an ellipse in the background
// fill colour (0 at twelve o'clock, clockwise over one turn), with a fading trail of slices in the
// foreground fill colour between its last 16 positions, so that a running phase reads as a sweep.
// Driven by parameter changes only; no timer.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <deque>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class LiveClock : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr size_t kHistory = 16;

    static LiveClock* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    LiveClock(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;

    // Newest first, radians; a wrap of the value has shifted the older angles down by one turn.
    const std::deque<float>& GetAngles() const { return mAngles; }

private:
    std::deque<float> mAngles;
};

} // namespace Corvane::JuceCorvaneLib
