#pragma once
// The modulation names of one effect slot (element "modparamdisplay" of the actions node): when
// the slot's effect type changes, the slot's dry/wet amount and its modulatable parameter get
// the effect's names ("FX2 Reverb Dry/Wet", "FX2 Reverb Decay"), written into the buttons of the
// roles "DryWet" and "ModParam" and announced with their rows ("mod-row", "dry-wet-row")
// through "FXChanged" (string, int), so that lists of modulation targets rename those rows.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{
class Button;
}

namespace Corvane::Lumo
{

class ModParamDisplay : public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                        public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                        public JuceCorvaneLib::DeclarativeUI::Signals
{
public:
    // CException texts: "[ModParamDisplay] <element>:  Unrecognized component <name>.",
    // "[ModParamDisplay] Button <name> does not exist.", and after the buttons
    // "[ModParamDisplay] <element> attribute mod row required." (dry wet row, index likewise).
    static ModParamDisplay* Create(const ProductElementContext& inContext);

    ModParamDisplay(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    // The two names of an effect type (0..9) in slot inIndex; false for another type.
    static bool NamesOf(int32_t inType, int32_t inIndex, std::string& outDryWet, std::string& outModulation);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentDestroyed(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent) override;

private:
    uint32_t mParamId;
    int32_t mModRow = 0;
    int32_t mDryWetRow = 0;
    int32_t mIndex = 0;
    JuceCorvaneLib::Button* mDryWet = nullptr;
    JuceCorvaneLib::Button* mModParam = nullptr;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&, int)> mFXChanged;
};

} // namespace Corvane::Lumo
