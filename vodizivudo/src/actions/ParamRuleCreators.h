#pragma once
// Creation functions of the parameter rules that live outside the controller (resets, links,
// locks, samples, polyphony limits, engine cache), found by element name. The library that
// builds those rules registers them at start; an element whose creator is not registered is
// reported as not available.
// Threads: register before the first actions file is read; lookups from the building thread.

#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <string>

namespace Corvane::VodizivUdo::ParamRuleCreators
{

void Register(const std::string& inElementName, RuleCreator inCreator);
void Unregister(const std::string& inElementName);
// Null when none is registered under the name.
const RuleCreator* Find(const std::string& inElementName);

} // namespace Corvane::VodizivUdo::ParamRuleCreators
