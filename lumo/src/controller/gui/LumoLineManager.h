#pragma once
// The line manager (element "linemanager" of the actions node): keeps the line-mode parameter
// and three toggle buttons of the view in step. The parameter has four values:
//   0 line 1 alone, 1 line 2 alone, 2 both lines, 3 line 1 and its duplicate in place of line 2;
// the buttons of the roles "Line1OnOff", "Line2OnOff" and "Line1Duplicate" show it, and a click
// on one writes the new mode as one edit (at least one line always stays on). "Line1Activated"
// and "Line2Activated" (int) tell whether line 1 and a second line sound, after every change.
// The parameter is the only truth: the buttons and signals follow its every change.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "lumo/src/controller/gui/ProductElements.h"

namespace Corvane::JuceCorvaneLib
{
class Button;
}

namespace Corvane::Lumo
{

class LumoLineManager : public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                        public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                        public JuceCorvaneLib::DeclarativeUI::Signals
{
public:
    // CException "[Line Manager] Unrecognized component <name>." for another role, "[Line
    // Manager] Button <name> does not exist." for a component that is missing or no button.
    static LumoLineManager* Create(const ProductElementContext& inContext);

    LumoLineManager(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                 const juce::MouseEvent& inEvent) override;
    // Any of the three going forgets all three.
    void onSmartComponentDestroyed(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent) override;

private:
    void WriteMode(int32_t inMode);

    uint32_t mParamId;
    JuceCorvaneLib::Button* mLine1 = nullptr;
    JuceCorvaneLib::Button* mLine2 = nullptr;
    JuceCorvaneLib::Button* mDuplicate = nullptr;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mLine1Activated;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mLine2Activated;
};

} // namespace Corvane::Lumo
