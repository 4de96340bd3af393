#pragma once
// ModulationManagerDest: a widget the modulation manager binds to one modulation destination
// (the sliders' modulation display, the modulable button). The manager re-binds the widget's
// amount position to the selected source's cell and turns its modulation edit mode on and off.
// Threads: the message thread.

#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

class ModulationManagerDest
{
public:
    // The position in the widget's own parameter list that shows and edits the amount.
    virtual int32_t GetAmountParamIndex() = 0;
    // The position of its activated parameter, -1 when it has none.
    virtual int32_t GetActivatedParamIndex() = 0;
    // The position the manager binds to the destination's dest-assigned parameter, -1 when none.
    virtual int32_t GetDestAssignedParamIndex() = 0;
    // Told once while the manager reads its declaration.
    virtual void SetDestIndex(size_t inIndex) = 0;
    // The amount that means no modulation.
    virtual float GetNeutralAmount() = 0;
    // On: a source is selected and may modulate this destination, so its amount is shown and
    // edited; off: the widget's normal display.
    virtual void SetModulationEditMode(bool inOn) = 0;

protected:
    ~ModulationManagerDest() = default;
};

} // namespace Corvane::JuceCorvaneLib
