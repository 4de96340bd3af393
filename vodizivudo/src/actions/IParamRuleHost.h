#pragma once
// What parameter rules need of the controller that holds the parameters, and the arguments
// their creation functions receive.
// Threads: the thread that builds the rules and changes the parameters (message thread), except
// where an operation says otherwise.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
