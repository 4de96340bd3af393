/*
 * Lets the two halves of a plug-in exchange data without direct pointers to each other's classes.
 * A sender obtains an IMessage, normally from IHostApplication::createInstance, sets its id, fills
 * its attribute list and passes it to notify on the connected point. The receiver picks the action
 * by id and reads the attributes back by key.
 */
#pragma once
// Messages between component and controller, and the host application interface
// (travesty message.h and host.h layouts).

#include "vodizivudo/src/VST3/sdk/IComponent.h"

#include <travesty/host.h>
#include <travesty/message.h>

namespace Steinberg::Vst {

class IAttributeList : public FUnknown
{
public:
    using AttrID = const char*;
    virtual tresult setInt(AttrID id, int64 value) = 0;
    virtual tresult getInt(AttrID id, int64& value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double& value) = 0;
    virtual tresult setString(AttrID id, const TChar* string) = 0;
    // The size is in bytes, not characters: a String128 buffer is passed as 256.
    virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    // Hands out a pointer into the list's storage, not a copy, so it must not be freed or kept
    // beyond the message.
    virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;
    LUMO_TRAVESTY_IID(v3_attribute_list_iid);
};

class IMessage : public FUnknown
{
public:
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;
    LUMO_TRAVESTY_IID(v3_message_iid);
};

class IConnectionPoint : public FUnknown
{
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
    LUMO_TRAVESTY_IID(v3_connection_point_iid);
};

class IHostApplication : public FUnknown
{
public:
    virtual tresult getName(String128 name) = 0;
    virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
    LUMO_TRAVESTY_IID(v3_host_application_iid);
};

} // namespace Steinberg::Vst
