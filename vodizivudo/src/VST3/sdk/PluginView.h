#pragma once
// Editor view bases: the plain view that keeps its rectangle, host window and frame, and the
// editor view that belongs to an edit controller.

#include "vodizivudo/src/VST3/sdk/EditController.h"
#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <memory>

namespace Corvane::VodizivUdo {
class MessageLoop;
}

namespace Steinberg {

// The views of the module that live (created and not yet released by their host). Any thread.
int CountLivePluginViews();

// Host calls come on the host's main thread.
class CPluginView : public FObject, public IPlugView
{
public:
    explicit CPluginView(const ViewRect* rect = nullptr);
    ~CPluginView() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    virtual void attachedToParent() {}
    virtual void removedFromParent() {}

    // No platform by default: a subclass answers the types it can embed into.
    tresult isPlatformTypeSupported(FIDString type) override { return kResultFalse; }
    tresult attached(void* parent, FIDString type) override;
    tresult removed() override;
    tresult onWheel(float distance) override { return kResultFalse; }
    tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override { return kResultFalse; }
    tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) override { return kResultFalse; }
    tresult getSize(ViewRect* size) override;
    tresult onSize(ViewRect* newSize) override;
    tresult onFocus(TBool state) override { return kResultFalse; }
    tresult setFrame(IPlugFrame* frame) override;
    tresult canResize() override { return kResultFalse; }
    tresult checkSizeConstraint(ViewRect* rect) override { return kResultFalse; }

    const ViewRect& getRect() const { return rect; }
    void setRect(const ViewRect& r) { rect = r; }
    void* getSystemWindow() const { return systemWindow; }
    bool isAttached() const { return systemWindow != nullptr; }
    IPlugFrame* getFrame() const { return plugFrame.get(); }

protected:
    ViewRect rect;
    void* systemWindow = nullptr;
    IPtr<IPlugFrame> plugFrame;

private:
    void withdrawRunLoop();
    IPtr<Linux::IRunLoop> frameRunLoop;
    std::shared_ptr<Corvane::VodizivUdo::MessageLoop> messageLoop;
};

namespace Vst {

// A view holding a counted reference to its edit controller, which it tells about attaching,
// removal and its own destruction.
class EditorView : public CPluginView
{
public:
    explicit EditorView(EditController* controller, ViewRect* size = nullptr);
    ~EditorView() override;

    EditController* getController() const { return controller.get(); }
    void attachedToParent() override;
    void removedFromParent() override;

protected:
    IPtr<EditController> controller;
};

} // namespace Vst
} // namespace Steinberg
