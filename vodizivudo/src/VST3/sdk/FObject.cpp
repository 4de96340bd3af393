/*
 * Implements counting, basic interface queries and change notices for shared objects. An object
 * starts with one reference and deletes itself when release takes the last. Notices go to the
 * process-wide UpdateHandler, which is given the same unknownCast pointer in each call, the
 * destructor's included.
 */
#include "vodizivudo/src/VST3/sdk/FObject.h"

#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"
#include "vodizivudo/src/VST3/sdk/UpdateHandler.h"

namespace Steinberg {

FObject::~FObject() { UpdateHandler::instance()->removeObject(unknownCast()); }

tresult FObject::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // FUnknown is answered with the IDependent base, so derived classes that pass this id down
    // give one identity pointer per object.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IDependent)
    QUERY_INTERFACE(iid, obj, IDependent::iid, IDependent)
    *obj = nullptr;
    return kNoInterface;
}

uint32 FObject::addRef() { return uint32(mRefCount.fetch_add(1) + 1); }

uint32 FObject::release()
{
    // fetch_sub returns the count before the subtraction, so just one thread can see zero here and
    // delete the object.
    const int32 left = mRefCount.fetch_sub(1) - 1;
    if (left == 0)
    {
        // The last reference of an ending process: what the object would release is gone already.
        if (ModuleTeardownBegun())
            return 0;
        delete this;
        return 0;
    }
    return uint32(left);
}

void FObject::addDependent(IDependent* dep) { UpdateHandler::instance()->addDependent(unknownCast(), dep); }
void FObject::removeDependent(IDependent* dep) { UpdateHandler::instance()->removeDependent(unknownCast(), dep); }
void FObject::changed(int32 message) { UpdateHandler::instance()->triggerUpdates(unknownCast(), message); }
void FObject::deferUpdate(int32 message) { UpdateHandler::instance()->deferUpdates(unknownCast(), message); }

} // namespace Steinberg
