#pragma once
// The mapping manager as the controller owns it: the manager over the controller's parameters,
// listening to preset loads. InstallParamMappingManager makes every controller create one.
// Threads: message thread.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

namespace Corvane::VodizivUdo
{

class BaseController;

void InstallParamMappingManager();

} // namespace Corvane::VodizivUdo
