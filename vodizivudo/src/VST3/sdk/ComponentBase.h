#pragma once
// Base of components and edit controllers: the host context given to initialize and the peer
// connection through which component and controller exchange messages.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IMessage.h"

namespace Steinberg::Vst {

// All operations run on the host's main thread.
class ComponentBase : public FObject, public IPluginBase, public IConnectionPoint
{
public:
    ComponentBase() = default;
    ~ComponentBase() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    // Stores the context (one reference); a second initialize without terminate answers kResultFalse.
    tresult initialize(FUnknown* context) override;
    // Releases the context and the peer.
    tresult terminate() override;

    tresult connect(IConnectionPoint* other) override;
    tresult disconnect(IConnectionPoint* other) override;
    tresult notify(IMessage* message) override;

    FUnknown* getHostContext() const { return hostContext.get(); }
    IConnectionPoint* getPeer() const { return peerConnection.get(); }

    // A message created by the host (IHostApplication::createInstance); null without one.
    IMessage* allocateMessage() const;
    tresult sendMessage(IMessage* message) const;
    // Sends a message whose attribute "Text" holds the text.
    tresult sendTextMessage(const char8* text) const;
    virtual tresult receiveText(const char8* text) { return kResultOk; }

protected:
    IPtr<FUnknown> hostContext;
    IPtr<IConnectionPoint> peerConnection;
};

} // namespace Steinberg::Vst
