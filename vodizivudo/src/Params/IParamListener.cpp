#include "vodizivudo/src/Params/IParamListener.h"

namespace Corvane::VodizivUdo
{

IParamListener::~IParamListener()
{
    mDead = true;
    // RemoveListener may not edit our map while we are dead, so iterating it is safe.
    for (const auto& [id, parameter] : mRegistrations)
        if (parameter != nullptr)
            parameter->RemoveListener(id, this);
    Registrations().swap(mRegistrations);
}

IParamListenerHost* IParamListener::GetRegisteredParameter(uint32_t inParamId) const
{
    auto found = mRegistrations.find(inParamId);
    return found == mRegistrations.end() ? nullptr : found->second;
}

} // namespace Corvane::VodizivUdo
