#pragma once
// WithModulationDisplay (feature sets "modulation", "modfader", "doubleandmod" and the other
// "...mod..." sets): the feedback feature, and, in assign mode, the modulation amount of the
// parameter titled "mod-amount" (0.5: none) drawn as a span from the value, in "mod-color", in
// "mod-inactive-color" while the parameter titled "mod-activated" is off. In assign mode a drag
// edits the amount ("mod-amount-click" and "mod-base-click" choose the keys), sticking for
// "mod-dead-zone" where the amount crosses zero and where the modulated range reaches an end.
// Assign mode comes from the modulation manager (ModulationManagerDest), the slot
// "ShowHideModulation" or "mod-assign-always-on"; "HasModulation" tells whether an active amount
// is shown.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class WithModulationDisplay : public WithFeedback, public ModulationManagerDest
{
public:
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException "(<name>) : WithModulationDisplay requires a multiple-param with title "mod-amount" ".
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);
    float GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition);
    DraggedValue ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta);
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos);
    void ParameterValueChanged(int32_t inParamId);

    int32_t GetAmountParamIndex() override { return mModAmountIndex; }
    int32_t GetActivatedParamIndex() override { return mModActivatedIndex; }
    int32_t GetDestAssignedParamIndex() override { return mAssignedIndex; }
    float GetNeutralAmount() override { return 0.5f; }
    void SetModulationEditMode(bool inOn) override { SetAssignMode(inOn); }
    void SetDestIndex(size_t inIndex) override { SetDestinationIndex(inIndex); }
    void SetAssignMode(bool inOn);
    void SetDestinationIndex(uint64_t inIndex);
    // The value of the slider's current parameter.
    virtual float GetMainValue() const;
    // The scaled amount as drawn.
    virtual float AdjustDisplayedAmount(float inAmount) const { return inAmount; }

    juce::Colour mModColor{0xFFE88723u};
    juce::Colour mModInactiveColor{0xFFA0A0A0u};
    juce::Colour mModNoAmountColor{0xFFA0A0A0u};
    juce::Colour mModHoverColor{0x00FFFFFFu};
    uint32_t mAmountClickMods = 0;
    uint32_t mBaseClickMods = 1;
    bool mModReverse = false;
    bool mShowEmptyAmount = false;
    bool mUseDestIndexAsFeedbackOffset = false;
    float mRangeMultiplier = 1.0f;
    float mDeadZone = 0.075f;
    int32_t mModAmountIndex = 0;
    int32_t mModActivatedIndex = 0;
    bool mAssignMode = false;
    bool mBipolarAmount = false;
    bool mAssignAlwaysOn = false;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mHasModulationSignal;
    float mLastAmount = 0.5f;
    bool mLastActive = false;
    bool mShowSliderWhenAssigning = false;

private:
    int32_t AmountId() const;
    bool IsActive() const;
    // Repaints after a slot's change, in assign mode with an amount.
    void RepaintForSlot();
};

} // namespace Corvane::JuceCorvaneLib
