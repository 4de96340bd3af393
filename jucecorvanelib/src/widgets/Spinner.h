#pragma once
// Spinner ("spinner"): a busy indicator that turns its text drawable (a glyph of an icon font, say)
// about its centre, one full turn per "period" seconds (required), in 20 ms steps, while it is
// spinning ("spinning", true by default; the slot "SetSpinning" (int): 0 stops it upright) and
// showing: a hidden spinner costs no timer ticks and goes on from its angle when shown again.
// Other widgets make spinners of the same speed as one of the document (CopyPeriod).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Spinner : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    static constexpr int kTickMs = 20;

    // CException "Attribute (period) required not defined" without a period.
    static Spinner* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    Spinner(const std::string& inName, float inPeriod);
    ~Spinner() override;

    void SetSpinning(bool inSpinning);
    void visibilityChanged() override;

    bool IsSpinning() const { return mSpinning; }
    bool IsTurning() const { return isTimerRunning(); }
    float GetStep() const { return mStep; }
    // The period of a spinner that turns as fast as this one.
    float CopyPeriod() const;
    // The text drawable's angle, radians.
    float GetAngle() const;
    // One step of the turn, as a timer tick takes it.
    void Turn();

private:
    void timerCallback() override { Turn(); }
    void SetAngle(float inRadians);

    bool mSpinning = true;
    float mStep;
};

} // namespace Corvane::JuceCorvaneLib
