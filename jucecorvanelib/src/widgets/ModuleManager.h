#pragma once
// ModuleManager, element "modulemanager": a row of equal slots, each showing the module view (a
// named child, in child order) that its parameter's step chooses, or none at the empty index
// ("empty-index", default 0). One parameter per slot, at least two. A module sits in one slot at
// a time: putting it into a slot empties every other slot that held it. The shown modules move
// into their slots' bands, the others hide, and "ModuleChanged"(module, 1 shown / 0 hidden) tells
// other components which modules are visible.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator (the caller owns the result); CException for a bad element.
    static ModuleManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    ModuleManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const std::vector<uint32_t>& inParamIds, int32_t inEmptyIndex);
    ~ModuleManager() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t inParamId) override;

    const std::vector<SmartComponent*>& GetModules() const { return mModules; }

private:
    int32_t StepOf(uint32_t inParamId) const;
    bool IsShownInSomeSlot(int32_t inModule) const;
    void UpdateViewFromModel(int32_t inParamId);

    int32_t mEmptyIndex = 0;
    float mSlotFraction = 0.0f;
    std::vector<uint32_t> mSlotParamIds;
    std::vector<SmartComponent*> mModules;
    std::vector<int32_t> mLastIndex;
    DeclarativeUI::Signal<void(int, int)> mModuleChanged;
};

} // namespace Corvane::JuceCorvaneLib
