#pragma once
// How user-interface controls edit parameters and reach the controller's parameter listeners.
// Threads: the message thread, except ForceParamValue (any thread; posted to the message thread).

#include <cstdint>

namespace Corvane::VodizivUdo
{

class IParamListener;
class ParamValue;

class IParamManager
{
public:
    virtual ~IParamManager() = default;
    // An edit gesture of the source on the parameter: the host hears of it for slot 0's
    // host-visible parameters, and the undo history keeps the gesture's changes together.
    virtual void BeginEdit(int32_t inSourceKind, uint32_t inParamId) = 0;
    virtual void EndEdit(int32_t inSourceKind, uint32_t inParamId) = 0;
    // Applies the value even when it equals the current one.
    virtual bool ForceParamValue(int32_t inSourceKind, uint32_t inParamId, const ParamValue& inValue) = 0;
    // Registers the listener for the id; the result is a running registration number, which the
    // listener uses as the change source of its own edits.
    virtual int32_t RegisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    virtual void UnregisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    // Moves the listener from the old id to the new one (-1 on either side: none).
    virtual void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) = 0;
};

} // namespace Corvane::VodizivUdo
