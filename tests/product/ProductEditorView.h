#pragma once
// The product's own editor over an in-process product's controller, as a host opens it: the view
// the product's module makes, and a window of the host's on the private X server to attach it to.

#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

struct _XDisplay;

namespace ProductTest
{

// The controller's view with the product's editor (the editor a test program's controller makes
// is the framework's own); null when it makes none.
Steinberg::IPtr<Steinberg::IPlugView> CreateProductEditorView(Steinberg::Vst::IEditController& inController);

// A window of the host's at the screen's corner, of the view's size, with the view attached to
// it; 0 when the view was not attached (the window is gone then).
unsigned long AttachToHostWindow(_XDisplay* inDisplay, Steinberg::IPlugView& ioView);

} // namespace ProductTest
