#pragma once
// The effect slot the effects section opens on (element "effect_slot_on_load" of the actions node):
// its parameters are the slots' effect types, in the slots' order. As the view opens and once a
// preset load has finished, "ShowSlot" (int, 0 for the first slot) names the first slot that holds
// an effect (the first slot when none does), so that a sound whose only effect sits in the last
// slot does not open on an empty one. The view connects it to the slots' tabs.
// Threads: the message thread; the preset manager's notices are taken on the message thread's
// next turn, once the loaded values are in.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

namespace Corvane::Lumo
{

class EffectSlotOnLoad : public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                         public JuceCorvaneLib::DeclarativeUI::IViewControlled,
                         public JuceCorvaneLib::DeclarativeUI::Signals,
                         public JuceCorvaneLib::IPresetManager::IListener,
                         private juce::AsyncUpdater
{
public:
    // CException for an element without parameters. Without a preset manager it names the slot
    // only as the view opens.
    static EffectSlotOnLoad* Create(const ProductElementContext& inContext);

    EffectSlotOnLoad(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds, JuceCorvaneLib::IPresetManager* inPresetManager);
    ~EffectSlotOnLoad() override;

    // The first slot whose effect type is not the first ("None"); 0 when none holds one.
    int32_t FirstSlotWithAnEffect() const;

    void ParameterValueChanged(int32_t) override {}
    void onAllGUILoaded() override { ShowSlot(); }
    void OnCurrentPresetChanged() override {}
    void OnPresetLoadFinished() override { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { ShowSlot(); }
    void ShowSlot() { mShowSlot(FirstSlotWithAnEffect()); }

    std::vector<uint32_t> mParamIds;
    JuceCorvaneLib::IPresetManager* mPresetManager;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mShowSlot;
};

} // namespace Corvane::Lumo
