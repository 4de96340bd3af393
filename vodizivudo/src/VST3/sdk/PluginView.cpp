/*
 * Keeps an editor view's rectangle, parent window and frame for the host, and lends the frame's
 * run loop to the module's message loop while a frame is set. attached and removed change the
 * stored window and then call a virtual hook, through which EditorView informs its controller. The
 * destructor withdraws the run loop before it lowers the live count.
 */
#include "vodizivudo/src/VST3/sdk/PluginView.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <atomic>

namespace Steinberg {

namespace {
std::atomic<int> gLivePluginViews{0};
} // namespace

int CountLivePluginViews()
{
    return gLivePluginViews.load();
}

CPluginView::CPluginView(const ViewRect* r)
{
    if (r)
        rect = *r;
    ++gLivePluginViews;
}

CPluginView::~CPluginView()
{
    withdrawRunLoop();
    --gLivePluginViews;
}

tresult CPluginView::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPlugView::iid, IPlugView)
    return FObject::queryInterface(iid, obj);
}

tresult CPluginView::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    // Stored before the hook runs, so an override already finds isAttached() true; removed clears
    // it first, so its hook finds false.
    systemWindow = parent;
    attachedToParent();
    return kResultOk;
}

tresult CPluginView::removed()
{
    systemWindow = nullptr;
    removedFromParent();
    return kResultOk;
}

tresult CPluginView::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    *size = rect;
    return kResultTrue;
}

tresult CPluginView::onSize(ViewRect* newSize)
{
    if (newSize)
        rect = *newSize;
    return kResultTrue;
}

tresult CPluginView::setFrame(IPlugFrame* frame)
{
    // The frame's run loop drives the module's message loop while the frame is set.
    withdrawRunLoop();
    plugFrame = frame;
    FUnknownPtr<Linux::IRunLoop> runLoop(frame);
    std::shared_ptr<Corvane::VodizivUdo::MessageLoop> loop = Corvane::VodizivUdo::MessageLoop::GetCurrent();
    if (runLoop && loop && loop->AttachHostRunLoop(runLoop.get()))
    {
        // Kept only when the attach succeeded, so withdrawRunLoop detaches exactly what was
        // attached.
        frameRunLoop = runLoop.get();
        messageLoop = loop;
    }
    return kResultTrue;
}

void CPluginView::withdrawRunLoop()
{
    if (messageLoop && frameRunLoop)
        messageLoop->DetachHostRunLoop(frameRunLoop.get());
    // Cleared so that a repeated call, such as the destructor's after setFrame(nullptr), has
    // nothing left to detach.
    frameRunLoop = nullptr;
    messageLoop.reset();
}

namespace Vst {

EditorView::EditorView(EditController* ctrl, ViewRect* size) : CPluginView(size), controller(ctrl) {}

EditorView::~EditorView()
{
    if (controller)
        controller->editorDestroyed(this);
}

void EditorView::attachedToParent()
{
    if (controller)
        controller->editorAttached(this);
}

void EditorView::removedFromParent()
{
    if (controller)
        controller->editorRemoved(this);
}

} // namespace Vst
} // namespace Steinberg
