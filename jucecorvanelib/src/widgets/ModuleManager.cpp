// The module manager: its creation, the modules placed in their slots and the announcement of
// which modules show.
#include "jucecorvanelib/src/widgets/ModuleManager.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kModuleManagerSource = "jucecorvanelib/src/widgets/ModuleManager";
} // namespace

// The minimum of two applies to the slot parameters; the child modules are not gathered until
// UpdateAfterChildrenLoading. A missing or non-numeric "empty-index" gives 0.
ModuleManager* ModuleManager::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    if (params.mParamIds.size() < 2)
        throw CException("Module Manager - This component must contain at least two modules", kModuleManagerSource, __LINE__);
    const auto* empty = inNode->first_attribute("empty-index");
    const int32_t emptyIndex = empty != nullptr ? int32_t(std::atoi(empty->value())) : 0;
    return new ModuleManager(inName, ioShared.mParamControllerGenerator, params.mParamIds, emptyIndex);
}

// mLastIndex starts at the empty index for each slot, so the first update treats a module found
// there as newly chosen.
ModuleManager::ModuleManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds, int32_t inEmptyIndex)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mEmptyIndex(inEmptyIndex),
      mSlotParamIds(inParamIds),
      mLastIndex(inParamIds.size(), inEmptyIndex)
{
    RegisterSignal("ModuleChanged", DeclarativeUI::SignatureIndexOf<void(int, int)>, &mModuleChanged);
}

ModuleManager::~ModuleManager() = default;

// A slot whose parameter has no controller counts as empty.
int32_t ModuleManager::StepOf(uint32_t inParamId) const
{
    const auto* controller = GetParameterController(int32_t(inParamId));
    return controller != nullptr ? StepIndexOf(*controller) : mEmptyIndex;
}

// Reads the current parameter steps rather than mLastIndex, so the answer does not depend on which
// slots have been updated so far.
bool ModuleManager::IsShownInSomeSlot(int32_t inModule) const
{
    return std::any_of(mSlotParamIds.begin(), mSlotParamIds.end(),
                       [&](uint32_t inId) { return StepOf(inId) == inModule; });
}

// The modules and the slot fraction must be set before the first UpdateViewFromModel, which checks
// steps against the module count and computes positions from the fraction.
void ModuleManager::UpdateAfterChildrenLoading()
{
    for (const NamedChild& child : GetNamedChildren())
    {
        mModules.push_back(child.child.get());
        child.child->setAlwaysOnTop(true);
    }
    mSlotFraction = 1.0f / float(mSlotParamIds.size());
    for (const uint32_t id : mSlotParamIds)
        UpdateViewFromModel(int32_t(id));
    // UpdateViewFromModel hides just the module that a slot gives up, so modules chosen by no slot
    // have to be hidden here.
    for (size_t i = 0; i < mModules.size(); ++i)
        if (!IsShownInSomeSlot(int32_t(i)))
        {
            mModules[i]->setVisible(false);
            mModuleChanged(int(i), 0);
        }
}

// Announces the state of each module again, for components that connected to the signal after the
// children were loaded.
void ModuleManager::InitAfterAllGUILoaded(SShared&)
{
    for (size_t i = 0; i < mModules.size(); ++i)
        mModuleChanged(int(i), IsShownInSomeSlot(int32_t(i)) ? 1 : 0);
}

void ModuleManager::ParameterValueChanged(int32_t inParamId)
{
    UpdateViewFromModel(inParamId);
}

// Handles a change of one slot's parameter, then places the modules of all slots again. An unknown
// parameter or a step outside the modules is logged and changes nothing; the empty index is
// accepted even when it lies beyond the last module.
void ModuleManager::UpdateViewFromModel(int32_t inParamId)
{
    const auto slot = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), uint32_t(inParamId));
    const int32_t count = int32_t(mModules.size());
    const int32_t chosen = slot != mSlotParamIds.end() ? StepOf(*slot) : -1;
    if (slot == mSlotParamIds.end() || chosen < 0 || (chosen >= count && chosen != mEmptyIndex))
    {
        CLOG_ERROR("parameters", CLogFileName(__FILE__), ":", __LINE__, " [UpdateViewFromModel] ",
                   "Module Manager - Incorrect index value");
        return;
    }
    const size_t p = size_t(slot - mSlotParamIds.begin());
    const int32_t old = mLastIndex[p];
    // Stored before other slots are written below, so an update triggered by those writes would
    // already find the new choice.
    mLastIndex[p] = chosen;
    // The empty step is converted to a normalised value over as many steps as there are modules:
    // with 5 modules and empty index 2 the value is 2 / 4 = 0.5.
    if (chosen != mEmptyIndex && chosen != old)
    {
        // The module leaves every other slot that held it.
        const float emptied = count > 1 ? float(mEmptyIndex) / (float(count) - 1.0f) : 0.0f;
        for (const uint32_t id : mSlotParamIds)
            if (id != *slot && StepOf(id) == chosen)
                SetParamValue(int32_t(id), false, emptied);
    }
    // Hiding comes before the placement loop, so a module that another slot still holds is shown
    // again there. The range test protects the lookup, because the stored index may be an empty
    // index outside the modules.
    if (chosen != old && old != mEmptyIndex && old >= 0 && old < count)
    {
        mModules[size_t(old)]->setVisible(false);
        mModuleChanged(int(old), 0);
    }
    const float width = float(getWidth());
    for (size_t k = 0; k < mSlotParamIds.size(); ++k)
    {
        const int32_t x = StepOf(mSlotParamIds[k]);
        if (x == mEmptyIndex || x < 0 || x >= count)
            continue;
        SmartComponent* module = mModules[size_t(x)];
        // Only the horizontal position changes: with 4 slots and a width of 800, slot 2 starts at
        // 2 * 0.25 * 800 = 400.
        module->setTopLeftPosition(int(float(k) * mSlotFraction * width), module->getY());
        // Later layout passes keep the module in its slot.
        module->RememberChildBounds();
        module->setVisible(true);
        // Sent for each placed module on every update, even one that was already visible, so
        // receivers must tolerate repeats.
        mModuleChanged(int(x), 1);
    }
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
