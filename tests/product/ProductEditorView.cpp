/*
 * Opens the product's editor on a controller the way a host does. The view is made first, with the
 * editor factory swapped for that one call, and is then attached to a plain X window of the size
 * the view reports.
 */
#include "ProductEditorView.h"

#include "lumo/src/controller/LumoEditor.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <memory>

#include <X11/Xlib.h>

namespace ProductTest
{

Steinberg::IPtr<Steinberg::IPlugView> CreateProductEditorView(Steinberg::Vst::IEditController& inController)
{
    auto& factories = Corvane::VodizivUdo::GetControllerServiceFactories();
    const auto previous = factories.mEditor;
    factories.mEditor = [](Corvane::VodizivUdo::BaseController& ioController) {
        return std::unique_ptr<Corvane::VodizivUdo::IControllerEditor>(new Corvane::Lumo::LumoControllerEditor(ioController));
    };
    Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(inController.createView("editor"));
    // The factories are held by reference and shared, so the previous one goes back at once and
    // later views are made as before.
    factories.mEditor = previous;
    return view;
}

unsigned long AttachToHostWindow(_XDisplay* inDisplay, Steinberg::IPlugView& ioView)
{
    Steinberg::ViewRect size;
    if (ioView.getSize(&size) != Steinberg::kResultOk)
        return 0;
    const Window window = XCreateSimpleWindow(inDisplay, DefaultRootWindow(inDisplay), 0, 0, unsigned(size.getWidth()),
                                              unsigned(size.getHeight()), 0, 0, 0);
    XMapWindow(inDisplay, window);
    // Waits until the server has made and mapped the window before its id goes to the view.
    XSync(inDisplay, False);
    if (ioView.attached(reinterpret_cast<void*>(window), Steinberg::kPlatformTypeX11EmbedWindowID) == Steinberg::kResultOk)
        return window;
    XDestroyWindow(inDisplay, window);
    XSync(inDisplay, False);
    return 0;
}

} // namespace ProductTest
