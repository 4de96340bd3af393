#pragma once
// Reference-counted base object of the plug-in layer, with change notices to dependents through the
// process-wide update handler.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <atomic>

// Answers one interface of `this` in a queryInterface implementation.
#define QUERY_INTERFACE(iid, obj, InterfaceIID, InterfaceName)                                                          \
    if (::Steinberg::IidEqual(iid, InterfaceIID))                                                                      \
    {                                                                                                                  \
        addRef();                                                                                                      \
        *(obj) = static_cast<InterfaceName*>(this);                                                                    \
        return ::Steinberg::kResultOk;                                                                                 \
    }

// Reference counting of a class that inherits further interfaces beside FObject.
#define REFCOUNT_METHODS(BaseClass)                                                                                    \
    ::Steinberg::uint32 addRef() override { return BaseClass::addRef(); }                                              \
    ::Steinberg::uint32 release() override { return BaseClass::release(); }

namespace Steinberg {

// Any thread may add and release references; the object deletes itself at zero.
class FObject : public IDependent
{
public:
    FObject() = default;
    // A copy is a new object: it starts with its own single reference and no dependents.
    FObject(const FObject&) : IDependent() {}
    FObject& operator=(const FObject&) { return *this; }
    virtual ~FObject();

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override;
    uint32 release() override;
    void update(FUnknown* changedUnknown, int32 message) override {}

    uint32 getRefCount() const { return uint32(mRefCount.load()); }
    FUnknown* unknownCast() { return static_cast<IDependent*>(this); }

    // Dependents receive update(this, message) on changed() at once, on deferUpdate() when the update
    // handler's deferred updates are triggered (on the message thread).
    void addDependent(IDependent* dep);
    void removeDependent(IDependent* dep);
    void changed(int32 message = kChanged);
    void deferUpdate(int32 message = kChanged);

private:
    std::atomic<int32> mRefCount{1};
};

} // namespace Steinberg
