#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

bool ParamTooltipManager::Register(SmartComponent* inComponent, IViewControlled* inControlled)
{
    if (!mEntries.emplace(inComponent, inControlled).second)
        return false;
    inComponent->AddListener(this);
    return true;
}

IViewControlled* ParamTooltipManager::Find(const SmartComponent* inComponent) const
{
    const auto found = mEntries.find(inComponent);
    return found != mEntries.end() ? found->second : nullptr;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
