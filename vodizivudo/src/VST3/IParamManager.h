#pragma once
// How user-interface controls reach the controller's parameter listeners.
// Threads: the message thread.

#include <cstdint>

namespace Corvane::VodizivUdo
{

class IParamListener;

class IParamManager
{
public:
    virtual ~IParamManager() = default;
    // Registers the listener for the id; the result is a running registration number, which the
    // listener uses as the change source of its own edits.
    virtual int32_t RegisterController(uint32_t inParamId, IParamListener* inListener) = 0;
    virtual void UnregisterController(uint32_t inParamId, IParamListener* inListener) = 0;
};

} // namespace Corvane::VodizivUdo
