#pragma once
// Binds one user-interface control to one parameter id: registers itself with the parameter
// manager when built, hears the parameter's changes except the echo of its own edits, and
// unregisters when destroyed.
// Threads: the message thread (built, told of changes and destroyed there).

#include "vodizivudo/src/Params/IParamListener.h"

#include <cstdint>

namespace Corvane::VodizivUdo
{

class IParamManager;

class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager* inManager, uint32_t inParamId, uint64_t inUserData = 0);
    ~GuiParamController() override;

    // Changes of the bound id from any other source: source 6 goes to OnParamChangedFromSource6,
    // every other one to OnParamChanged.
    virtual void ParameterChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource);
    virtual void OnParamChanged(const ParamValue& inValue) = 0;
    virtual void OnParamChangedFromSource6(const ParamValue& /*inValue*/) {}

    // Moves the registration to another id (-1: none); later changes of the old id are not heard.
    void Reassign(uint32_t inParamId);

    uint32_t GetParamId() const noexcept { return mParamId; }
    // The change source to give with this control's own edits.
    int32_t GetOwnSource() const noexcept { return mOwnSource; }
    IParamManager* GetParamManager() const noexcept { return mManager; }
    uint64_t GetUserData() const noexcept { return mUserData; }

private:
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) final;

    IParamManager* mManager;
    uint32_t mParamId;
    int32_t mOwnSource = -1;
    uint64_t mUserData;
};

} // namespace Corvane::VodizivUdo
