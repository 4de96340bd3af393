#include "vodizivudo/src/VST3/sdk/PluginView.h"

namespace Steinberg {

CPluginView::CPluginView(const ViewRect* r)
{
    if (r)
        rect = *r;
}

CPluginView::~CPluginView() = default;

tresult CPluginView::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPlugView::iid, IPlugView)
    return FObject::queryInterface(iid, obj);
}

tresult CPluginView::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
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
    plugFrame = frame;
    return kResultTrue;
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
