#pragma once
// What parameter rules need of the controller that holds the parameters, and the arguments
// their creation functions receive.
// Threads: the thread that builds the rules and changes the parameters (message thread), except
// where an operation says otherwise.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class IParamAction;

class IParamRuleHost
{
public:
    virtual ~IParamRuleHost() = default;
    // Registers the rule as listener of the parameter; throws std::out_of_range
    // "ParamInterface <id> not found" when no parameter has the id.
    virtual void AttachParamAction(uint32_t inParamId, IParamAction* inAction) = 0;
    // The parameter's normalized value.
    virtual float GetParamValue(uint32_t inParamId) const = 0;
    // Sets the value on behalf of the source; any thread (posted to the message thread).
    virtual void SetParamValueWithSource(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) = 0;
    // The next source id for a rule.
    virtual uint32_t TakeNextActionId() = 0;

    // The descriptor of the parameter in the instrument of its slot; the controller's default
    // descriptor for an id without parameter.
    virtual const ParamDescriptor& GetParamDescOrDefault(uint32_t inParamId) const = 0;
    // The parameter's current value (float 0 for an id without parameter).
    virtual ParamValue GetParamCurrentValue(uint32_t inParamId) const = 0;
    // Writes only a value that differs from the parameter's; any thread (posted).
    virtual void SetParamValueIfChanged(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue) = 0;
    // Hands the parameter's current value to its engine again (as the engine gets it: forced
    // values applied); nothing else hears of it.
    virtual void ResendParamToEngine(uint32_t inParamId) = 0;
    // An edit gesture toward the host around rule writes.
    virtual void BeginRuleEdit(uint32_t inParamId) = 0;
    virtual void EndRuleEdit(uint32_t inParamId) = 0;

    // Controller states that hold rules back.
    virtual bool IsPresetLoadInProgress() const = 0;
    virtual bool IsRestoringStateFromPreset() const = 0;
    virtual bool IsBuildingAnySlotGui() const = 0;
    virtual bool IsUndoSystemBusy() const = 0;
    virtual bool IsControllerInitialised() const = 0;

    // The parameter's description as the host and the editor show it.
    virtual void SetParamDisplayName(uint32_t inParamId, const std::string& inName) = 0;
    virtual void SetParamDescMapping(uint32_t inParamId, const ParamMapping& inMapping) = 0;
    virtual void SetParamDescUnit(uint32_t inParamId, const std::string& inUnit) = 0;
    virtual void SetParamDescDefault(uint32_t inParamId, float inDefault) = 0;

    // The preset manager's listeners (nothing without a preset manager).
    virtual void AddPresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener) = 0;
    virtual void RemovePresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener) = 0;
    // A rule set a parameter of the current preset back: the preset counts as edited.
    virtual void MarkPresetEditedByRule(uint32_t inParamId) = 0;

    // The instrument a slot holds (0: none) and its name with version.
    virtual int32_t GetRuleSlotInstrument(uint32_t inSlot) const = 0;
    virtual std::string GetRuleSlotInstrumentName(uint32_t inSlot) const = 0;
    // A reserved parameter of the third table ("PolyLimiter" 16, "PolyBudget" 17,
    // "PolyMaxAllowedCPU" 18) in the slot; none when the instrument has no such parameter.
    virtual std::optional<uint32_t> GetReservedRuleParamId(uint32_t inIndex, uint32_t inSlot) const = 0;
};

// Everything a rule's creation function receives: the rule's element and its name, the
// parameter names of the slot being built, the controller, the build context, the slot and its
// instrument.
struct RuleCreation
{
    rapidxml::xml_node<char>& mNode;
    std::string mElementName;
    JuceCorvaneLib::ParamNameToId mNameToId;
    IParamRuleHost& mHost;
    JuceCorvaneLib::SShared& mShared;
    uint32_t mSlot = 0;
    int32_t mInstrumentId = 0;
};

using RuleCreator = std::function<std::unique_ptr<IParamAction>(const RuleCreation&)>;

} // namespace Corvane::VodizivUdo
