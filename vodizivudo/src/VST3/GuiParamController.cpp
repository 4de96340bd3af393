/*
 * Passes the manager's notices through the private three-argument OnParamChanged to
 * ParameterChanged, which a subclass can override, and from there to one of two value hooks.
 */
#include "vodizivudo/src/VST3/GuiParamController.h"

#include "vodizivudo/src/VST3/IParamManager.h"
#include "vodizivudo/src/VST3/ParamInterface.h"

namespace Corvane::VodizivUdo
{

GuiParamController::GuiParamController(IParamManager* inManager, uint32_t inParamId, uint64_t inUserData)
    : mManager(inManager), mParamId(inParamId), mUserData(inUserData)
{
    // With no manager, mOwnSource stays at -1 and nothing is registered.
    if (mManager != nullptr)
        mOwnSource = mManager->RegisterController(mParamId, this);
}

GuiParamController::~GuiParamController()
{
    if (mManager != nullptr)
        mManager->UnregisterController(mParamId, this);
}

void GuiParamController::Reassign(uint32_t inParamId)
{
    if (inParamId == mParamId)
        return;
    // The manager is given both ids, so mParamId must still hold the old one here.
    if (mManager != nullptr)
        mManager->ChangeRegisteredController(this, mParamId, inParamId);
    mParamId = inParamId;
}

void GuiParamController::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    ParameterChanged(inParamId, inValue, inSource);
}

void GuiParamController::ParameterChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    // With mOwnSource 9 and bound id 5, a notice for id 5 from source 9 stops here.
    if (inSource == mOwnSource || inParamId != mParamId)
        return;
    if (inSource == ParamChangeSource::kOwnHandler)
        OnParamChangedFromSource6(inValue);
    else
        OnParamChanged(inValue);
}

} // namespace Corvane::VodizivUdo
