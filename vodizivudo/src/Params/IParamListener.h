#pragma once
// Interface of objects that hear parameter changes. The parameter model records each
// registration in the listener's map, so a listener can unregister itself from every parameter
// when it is destroyed. Notifications, registration changes and destruction of one listener
// must not overlap; the parameter model owns the threading of those calls.

#include "vodizivudo/src/Params/ParamValue.h"

#include <tsl/robin_map.h>

#include <cstddef>
#include <cstdint>

namespace Corvane::VodizivUdo
{

class IParamListener;

// The tables keyed by parameter id mix the id's bits: ids come in runs spaced by round numbers,
// and the identity in a power-of-two table packs such runs into long probe chains.
struct ParamIdHash
{
    size_t operator()(uint32_t inId) const noexcept
    {
        uint32_t x = inId;
        x ^= x >> 16;
        x *= 0x85EBCA6Bu;
        x ^= x >> 13;
        x *= 0xC2B2AE35u;
        x ^= x >> 16;
        return x;
    }
};

// What a listener needs of the parameter that holds its registration (the parameter model's
// BaseParameter implements it).
class IParamListenerHost
{
public:
    virtual ~IParamListenerHost() = default;
    // Does nothing while the parameter is being destroyed; logs when the registration is unknown.
    virtual void RemoveListener(uint32_t inParamId, IParamListener* inListener) = 0;
};

class IParamListener
{
public:
    using Registrations = tsl::robin_map<uint32_t, IParamListenerHost*, ParamIdHash>;

    IParamListener() = default;
    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;
    // Marks the listener dead, then removes it from every parameter it is registered with.
    virtual ~IParamListener();

    virtual void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) = 0;

    IParamListenerHost* GetRegisteredParameter(uint32_t inParamId) const;

    // Written by the parameter model. While the listener is dead the model leaves it alone.
    Registrations mRegistrations;
    bool mDead = false;
};

} // namespace Corvane::VodizivUdo
