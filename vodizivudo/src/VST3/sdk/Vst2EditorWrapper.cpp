/*
 * Puts the controller's VST3 view into the host's X11 window as a VST2 editor. CreateView() makes
 * the view on first need, so the host can ask for its size through getRect() before open()
 * attaches it. close() detaches and drops the view, and resizeView() carries size requests from
 * the view back to the host.
 */
#include "vodizivudo/src/VST3/sdk/Vst2EditorWrapper.h"

namespace Steinberg::Vst {

Vst2EditorWrapper::Vst2EditorWrapper(AudioEffectX* effect, IEditController* controller)
    : AEffEditor(effect), mController(controller)
{
}

Vst2EditorWrapper::~Vst2EditorWrapper() { close(); }

tresult Vst2EditorWrapper::queryInterface(const TUID iid, void** obj)
{
    if (IidEqual(iid, IPlugFrame::iid) || IidEqual(iid, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

bool Vst2EditorWrapper::CreateView()
{
    if (mView)
        return true;
    if (!mController)
        return false;
    mView = owned(mController->createView("editor"));
    if (!mView)
        return false;
    // A view that cannot embed into an X11 window is dropped at once, so mView stays null and
    // getRect() and open() report failure.
    if (mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        mView.reset();
        return false;
    }
    mView->setFrame(this);
    return true;
}

bool Vst2EditorWrapper::getRect(ERect** rect)
{
    *rect = nullptr;
    if (!CreateView())
        return false;
    ViewRect size;
    if (mView->getSize(&size) != kResultTrue)
        return false;
    mERect.left = 0;
    mERect.top = 0;
    mERect.right = short(size.getWidth());
    mERect.bottom = short(size.getHeight());
    *rect = &mERect;
    return true;
}

bool Vst2EditorWrapper::open(void* ptr)
{
    AEffEditor::open(ptr);
    if (!CreateView())
        return false;
    return mView->attached(ptr, kPlatformTypeX11EmbedWindowID) == kResultTrue;
}

void Vst2EditorWrapper::close()
{
    if (mView)
    {
        // A view made just for getRect() was never attached, so removed() is called only once a
        // window was given.
        if (systemWindow)
            mView->removed();
        mView->setFrame(nullptr);
        mView.reset();
    }
    AEffEditor::close();
}

tresult Vst2EditorWrapper::resizeView(IPlugView* view, ViewRect* newSize)
{
    // Only the view held here may resize the host's window.
    if (!view || !newSize || view != mView.get())
        return kInvalidArgument;
    auto* fx = effect;
    const bool accepted = fx && fx->getAudioMaster() &&
                          fx->getAudioMaster()(fx->getAeffect(), audioMasterSizeWindow, newSize->getWidth(),
                                               newSize->getHeight(), nullptr, 0.f) != 0;
    view->onSize(newSize);
    return accepted ? kResultTrue : kResultFalse;
}

} // namespace Steinberg::Vst
