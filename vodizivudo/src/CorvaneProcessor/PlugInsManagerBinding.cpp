// Binding a slot's parameters to its engine and sending their current values.
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

bool PlugInsManager::InitBindingParamIds(ProcessorInstance&, const SlotBindingContext&)
{
    CLOG_ERROR("parameters", "parameter binding is not available");
    return false;
}

bool PlugInsManager::BindParameters(ProcessorInstance&, bool, const SlotBindingContext&,
                                    const std::function<void(int32_t)>&, bool)
{
    CLOG_ERROR("parameters", "parameter binding is not available");
    return false;
}

} // namespace Corvane::VodizivUdo
