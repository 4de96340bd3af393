#pragma once
// Messages and attribute lists as a host creates them for plug-ins (IHostApplication::createInstance).

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IMessage.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Steinberg::Vst {

// Not thread-safe: a message belongs to the thread that sends it.
class HostAttributeList : public FObject, public IAttributeList
{
public:
    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    tresult setInt(AttrID id, int64 value) override;
    tresult getInt(AttrID id, int64& value) override;
    tresult setFloat(AttrID id, double value) override;
    tresult getFloat(AttrID id, double& value) override;
    tresult setString(AttrID id, const TChar* string) override;
    // Copies at most sizeInBytes bytes including the terminating zero.
    tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) override;
    tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
    tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

private:
    using Value = std::variant<int64, double, std::u16string, std::vector<uint8>>;
    std::map<std::string, Value> mValues;
};

class HostMessage : public FObject, public IMessage
{
public:
    HostMessage();
    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    FIDString getMessageID() override { return mId.c_str(); }
    void setMessageID(FIDString id) override { mId = id ? id : ""; }
    IAttributeList* getAttributes() override { return mAttributes.get(); }

private:
    std::string mId;
    IPtr<HostAttributeList> mAttributes;
};

// Answers IHostApplication::createInstance for the two classes a host offers plug-ins.
tresult CreateHostObject(const TUID cid, const TUID iid, void** obj);

} // namespace Steinberg::Vst
