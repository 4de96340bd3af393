#include "tools/host/HostPlugFrame.h"

using namespace Steinberg;

namespace Corvane::Host {

tresult HostPlugFrame::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPlugFrame::iid, IPlugFrame)
    if (mRunLoop && obj && IidEqual(iid, Linux::IRunLoop::iid))
    {
        mRunLoop->addRef();
        *obj = mRunLoop.get();
        return kResultOk;
    }
    return FObject::queryInterface(iid, obj);
}

tresult HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    mRequests.push_back(*newSize);
    // As many hosts do (the VST3 SDK's among them): a view that already reports the size asked
    // for needs nothing.
    ViewRect current;
    if (view->getSize(&current) == kResultTrue && current.getWidth() == newSize->getWidth() &&
        current.getHeight() == newSize->getHeight())
        return kResultTrue;
    if (mRefuse)
        return kResultFalse;
    view->onSize(newSize);
    return kResultTrue;
}

} // namespace Corvane::Host
