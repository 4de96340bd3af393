#pragma once
// What the preset code, the parameter rules and the controller need of one parameter object,
// whatever its kind (internal or host-visible).
// Threads: the thread that owns the parameter set (the message thread, or the preset loader
// thread for a slot's load-time set).

#include "vodizivudo/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

// Change sources that the parameter objects and their listeners tell apart.
namespace ParamChangeSource
{
constexpr int32_t kHostState = 1, kControllerEntry = 2, kPresetLoad = 4, kOwnHandler = 6;
}

class ParamInterface
{
public:
    virtual ~ParamInterface() = default;

    virtual const ParamValue& GetValue() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    virtual bool IsList() const = 0;
    virtual size_t GetItemCount() const = 0;
    virtual void SetName(const std::string& inName) = 0;
    virtual void SetDefaultValue(float inDefault) = 0;
    virtual void NotifyListeners(const ParamValue& inValue, int32_t inSource) = 0;
    // Makes the value the parameter's state beyond the held value (the host-side value of a
    // host-visible parameter); the held value is already set.
    virtual void ApplyValue(const ParamValue& inValue, int32_t inSource) = 0;
};

} // namespace Corvane::VodizivUdo
