#pragma once
// The VST2 editor of a wrapped VST3 controller: its view embedded into the host's X11 window,
// with view resizes passed to the host.

#include "vodizivudo/src/VST3/sdk/AudioEffectX.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

namespace Steinberg::Vst {

// Host main thread only.
class Vst2EditorWrapper : public AEffEditor, public IPlugFrame
{
public:
    Vst2EditorWrapper(AudioEffectX* effect, IEditController* controller);
    ~Vst2EditorWrapper() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult resizeView(IPlugView* view, ViewRect* newSize) override;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;

private:
    bool CreateView();

    IPtr<IEditController> mController;
    IPtr<IPlugView> mView;
    ERect mERect{};
};

} // namespace Steinberg::Vst
