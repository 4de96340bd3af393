/*
 * Manages the lifetime of the host context and the link between two connected objects, and carries
 * text between them. sendTextMessage has the host create a message, fills it and passes it to the
 * peer's notify, which on the receiving side unpacks it and calls receiveText. Sending therefore
 * needs both initialize and connect to have succeeded.
 */
#include "vodizivudo/src/VST3/sdk/ComponentBase.h"

#include "vodizivudo/src/VST3/sdk/StringConvert.h"

namespace Steinberg::Vst {

ComponentBase::~ComponentBase() = default;

tresult ComponentBase::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPluginBase::iid, IPluginBase)
    QUERY_INTERFACE(iid, obj, IConnectionPoint::iid, IConnectionPoint)
    return FObject::queryInterface(iid, obj);
}

tresult ComponentBase::initialize(FUnknown* context)
{
    if (hostContext)
        return kResultFalse;
    hostContext = context;
    return kResultOk;
}

tresult ComponentBase::terminate()
{
    // The peer is told while it is still referenced. If it is also a ComponentBase it drops its
    // reference to this object, which breaks the cycle that would otherwise keep both alive.
    if (peerConnection)
        peerConnection->disconnect(this);
    peerConnection.reset();
    hostContext.reset();
    return kResultOk;
}

tresult ComponentBase::connect(IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    if (peerConnection)
        return kResultFalse;
    peerConnection = other;
    return kResultOk;
}

tresult ComponentBase::disconnect(IConnectionPoint* other)
{
    // Only the current peer can be disconnected; another pointer leaves the link untouched.
    if (peerConnection && peerConnection.get() == other)
    {
        peerConnection.reset();
        return kResultOk;
    }
    return kResultFalse;
}

tresult ComponentBase::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // A null ID is compared as an empty string, because strcmp must not receive null.
    if (std::strcmp(message->getMessageID() ? message->getMessageID() : "", "TextMessage") == 0)
    {
        TChar text[256] = {};
        // The size is given in bytes, not characters: 256 units of 2 bytes make 512.
        if (message->getAttributes() && message->getAttributes()->getString("Text", text, sizeof(text)) == kResultOk)
            return receiveText(StringConvert::convert(text, 256).c_str());
    }
    return kResultFalse;
}

IMessage* ComponentBase::allocateMessage() const
{
    FUnknownPtr<IHostApplication> host(hostContext.get());
    if (!host)
        return nullptr;
    // Copied because createInstance takes non-const arrays, while the interface's ID is constant.
    TUID iid;
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    void* obj = nullptr;
    if (host->createInstance(iid, iid, &obj) == kResultOk)
        return static_cast<IMessage*>(obj);
    return nullptr;
}

tresult ComponentBase::sendMessage(IMessage* message) const
{
    if (!message || !peerConnection)
        return kResultFalse;
    return peerConnection->notify(message);
}

tresult ComponentBase::sendTextMessage(const char8* text) const
{
    // Takes over the reference from allocateMessage, so the message is released on every return
    // path.
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return kResultFalse;
    message->setMessageID("TextMessage");
    TChar wide[256];
    StringConvert::convert(text ? text : "", wide, 256);
    if (message->getAttributes())
        message->getAttributes()->setString("Text", wide);
    return sendMessage(message);
}

} // namespace Steinberg::Vst
