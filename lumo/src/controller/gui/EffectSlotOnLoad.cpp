/*
 * Picks the effect slot to show and signals its index. The constructor registers the signal and
 * listens to the preset manager, if there is one. View opening signals at once, whereas a finished
 * preset load goes through the async updater, which merges several notices into one signal.
 */
#include "lumo/src/controller/gui/EffectSlotOnLoad.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::Lumo
{

EffectSlotOnLoad* EffectSlotOnLoad::Create(const ProductElementContext& inContext)
{
    return new EffectSlotOnLoad(inContext.mShared.mParamControllerGenerator, ReadParameterList(inContext),
                                inContext.mBuilder.GetPresetManager());
}

EffectSlotOnLoad::EffectSlotOnLoad(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inParamIds,
                                   JuceCorvaneLib::IPresetManager* inPresetManager)
    : ISmartComponentListener("EffectSlotOnLoad"), IViewControlled(inGenerator, inParamIds, nullptr),
      mParamIds(inParamIds), mPresetManager(inPresetManager)
{
    RegisterSignal("ShowSlot", JuceCorvaneLib::DeclarativeUI::e_void_int, &mShowSlot);
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
}

EffectSlotOnLoad::~EffectSlotOnLoad()
{
    // A pending update would otherwise call ShowSlot on an object being destroyed.
    cancelPendingUpdate();
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
}

int32_t EffectSlotOnLoad::FirstSlotWithAnEffect() const
{
    // Types 0, 0, 3 give slot 2. Index 0 is also the answer when no slot qualifies, so callers
    // cannot tell the two cases apart.
    for (size_t slot = 0; slot < mParamIds.size(); ++slot)
        if (DiscreteValue(*GetParameterController(int32_t(mParamIds[slot]))) != 0)
            return int32_t(slot);
    return 0;
}

} // namespace Corvane::Lumo
