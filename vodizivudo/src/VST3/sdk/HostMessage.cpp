/*
 * Implements the host's side of plug-in messages: a typed attribute store and a message that owns
 * one. CreateHostObject makes either by class id and returns it with a single reference. Setters
 * replace whatever an id held before, even a value of another type, while getters succeed just for
 * the type last stored and otherwise leave their outputs alone.
 */
#include "vodizivudo/src/VST3/sdk/HostMessage.h"

#include <algorithm>

namespace Steinberg::Vst {

tresult HostAttributeList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IAttributeList::iid, IAttributeList)
    return FObject::queryInterface(iid, obj);
}

tresult HostAttributeList::setInt(AttrID id, int64 value)
{
    if (!id)
        return kInvalidArgument;
    mValues[id] = value;
    return kResultOk;
}

tresult HostAttributeList::getInt(AttrID id, int64& value)
{
    // A null id is mapped to end(), so it is reported like a missing entry and never reaches the
    // string key.
    auto it = id ? mValues.find(id) : mValues.end();
    if (it == mValues.end() || !std::holds_alternative<int64>(it->second))
        return kResultFalse;
    value = std::get<int64>(it->second);
    return kResultOk;
}

tresult HostAttributeList::setFloat(AttrID id, double value)
{
    if (!id)
        return kInvalidArgument;
    mValues[id] = value;
    return kResultOk;
}

tresult HostAttributeList::getFloat(AttrID id, double& value)
{
    auto it = id ? mValues.find(id) : mValues.end();
    if (it == mValues.end() || !std::holds_alternative<double>(it->second))
        return kResultFalse;
    value = std::get<double>(it->second);
    return kResultOk;
}

tresult HostAttributeList::setString(AttrID id, const TChar* string)
{
    if (!id || !string)
        return kInvalidArgument;
    mValues[id] = std::u16string(string);
    return kResultOk;
}

tresult HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    auto it = id ? mValues.find(id) : mValues.end();
    // Requiring room for one unit keeps the subtraction below from wrapping around to a huge
    // count.
    if (it == mValues.end() || !std::holds_alternative<std::u16string>(it->second) || !string || sizeInBytes < sizeof(TChar))
        return kResultFalse;
    const auto& text = std::get<std::u16string>(it->second);
    // One unit is kept for the terminating zero: 8 bytes hold 4 units, so "Hello" is cut to "Hel".
    // A cut text still returns kResultOk.
    const size_t units = std::min<size_t>(text.size(), sizeInBytes / sizeof(TChar) - 1);
    std::copy(text.begin(), text.begin() + std::ptrdiff_t(units), string);
    string[units] = 0;
    return kResultOk;
}

tresult HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    // Null data is accepted with size zero and stores an empty block.
    if (!id || (!data && sizeInBytes))
        return kInvalidArgument;
    const auto* bytes = static_cast<const uint8*>(data);
    mValues[id] = std::vector<uint8>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    auto it = id ? mValues.find(id) : mValues.end();
    if (it == mValues.end() || !std::holds_alternative<std::vector<uint8>>(it->second))
        return kResultFalse;
    const auto& bytes = std::get<std::vector<uint8>>(it->second);
    // The caller gets a pointer into the stored vector, not a copy. It holds until this id is set
    // again or the list is destroyed; adding other ids does not move it.
    data = bytes.data();
    sizeInBytes = uint32(bytes.size());
    return kResultOk;
}

// The new list already carries one reference, which owned adopts without adding another.
HostMessage::HostMessage() : mAttributes(owned(new HostAttributeList)) {}

tresult HostMessage::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMessage::iid, IMessage)
    return FObject::queryInterface(iid, obj);
}

tresult CreateHostObject(const TUID cid, const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    FUnknown* created = nullptr;
    if (IidEqual(cid, IMessage::iid))
        created = static_cast<IMessage*>(new HostMessage);
    else if (IidEqual(cid, IAttributeList::iid))
        created = static_cast<IAttributeList*>(new HostAttributeList);
    else
        return kNoInterface;
    // On success the query raises the count to 2 and the release below brings it back to 1, the
    // caller's reference. On failure that release drops the last reference and deletes the object.
    const tresult result = created->queryInterface(iid, obj);
    created->release();
    return result;
}

} // namespace Steinberg::Vst
