#pragma once
// The frame the headless host gives an editor view: it grants every resize the view asks for
// (telling the view its new size, as a host does) and records the requests. A request for the
// size the view already reports is answered without a call of onSize, as many hosts answer it.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <vector>

namespace Corvane::Host {

// Host main thread only.
class HostPlugFrame : public Steinberg::FObject, public Steinberg::IPlugFrame
{
public:
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    // A refusing frame answers kResultFalse and leaves the view's size alone.
    void SetRefuseResize(bool refuse) { mRefuse = refuse; }
    const std::vector<Steinberg::ViewRect>& GetRequests() const { return mRequests; }
    // The run loop the host offers the view through this frame (none by default).
    void SetRunLoop(Steinberg::Linux::IRunLoop* runLoop) { mRunLoop = runLoop; }

private:
    bool mRefuse = false;
    std::vector<Steinberg::ViewRect> mRequests;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
};

} // namespace Corvane::Host
