/*
 * Runs one plug-in view through its life inside a plain X11 parent window. Open creates the frame,
 * view and window in the order the view needs them, and Close takes them down in reverse
 * dependency. A nonzero mWindow marks the editor as open and is what Close, IsPainted and Capture
 * go by. IsPainted builds on Capture to judge the picture.
 */
#include "tools/host/EditorWindow.h"

#include <X11/Xutil.h>

#include <cstring>

namespace Corvane::Host {

// Keeps the display, plug-in and run loop without owning them. All three must outlive this object,
// because the destructor still uses them through Close.
EditorWindow::EditorWindow(Display* inDisplay, Vst3Plugin& ioPlugin, HostRunLoop& ioRunLoop)
    : mDisplay(inDisplay), mPlugin(ioPlugin), mRunLoop(ioRunLoop)
{
}

bool EditorWindow::Open(std::string& outError, int inX)
{
    // Makes opening again start from a closed state.
    Close();
    mFrame = Steinberg::owned(new HostPlugFrame());
    mFrame->SetRunLoop(&mRunLoop);
    // createView hands over a reference, which owned() adopts without adding another.
    mView = Steinberg::owned(mPlugin.GetController()->createView("editor"));
    if (!mView || mView->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
    {
        outError = "no X11 editor view";
        mView = nullptr;
        return false;
    }
    // Set before attached, so the view can already reach the run loop through its frame while it
    // attaches.
    mView->setFrame(mFrame.get());
    if (mView->getSize(&mSize) != Steinberg::kResultOk || mSize.getWidth() <= 0 || mSize.getHeight() <= 0)
    {
        outError = "the view has no size";
        Close();
        return false;
    }
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), inX, 0, unsigned(mSize.getWidth()),
                                  unsigned(mSize.getHeight()), 0, 0, 0);
    XMapWindow(mDisplay, mWindow);
    // Waits until the server has created the window: a plug-in using its own X connection could
    // otherwise receive an id the server does not know yet.
    XSync(mDisplay, False);
    // The handle is the window's id cast to a pointer, not an address.
    if (mView->attached(reinterpret_cast<void*>(mWindow), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultOk)
    {
        outError = "attached failed";
        Close();
        return false;
    }
    return true;
}

// The view is removed while its parent window still exists, then loses its frame, and only then is
// the window destroyed. Calling it again does nothing.
void EditorWindow::Close()
{
    if (mView)
    {
        // Without a window the view never got as far as attached, so removed is not due.
        if (mWindow != 0)
            mView->removed();
        mView->setFrame(nullptr);
        mView = nullptr;
    }
    mFrame = nullptr;
    if (mWindow != 0)
    {
        XDestroyWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
        mWindow = 0;
    }
}

bool EditorWindow::IsPainted()
{
    if (mWindow == 0)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(mDisplay, mWindow, &root, &parent, &children, &count))
        return false;
    bool viewable = false;
    for (unsigned i = 0; i < count && !viewable; ++i)
    {
        XWindowAttributes attributes{};
        viewable = XGetWindowAttributes(mDisplay, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children != nullptr)
        XFree(children);
    // A viewable child implies a viewable parent, which XGetImage in Capture requires.
    if (!viewable)
        return false;
    // One pixel differing from the first is enough. With no pixels the loop does not run, so
    // front() is never called on an empty vector.
    const std::vector<uint32_t> pixels = Capture();
    for (const uint32_t pixel : pixels)
        if (pixel != pixels.front())
            return true;
    return false;
}

std::vector<uint32_t> EditorWindow::Capture()
{
    std::vector<uint32_t> pixels;
    if (mWindow == 0)
        return pixels;
    XImage* image = XGetImage(mDisplay, mWindow, 0, 0, unsigned(mSize.getWidth()), unsigned(mSize.getHeight()),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.resize(size_t(mSize.getWidth()) * size_t(mSize.getHeight()));
    for (int y = 0; y < mSize.getHeight(); ++y)
    {
        uint32_t* row = pixels.data() + size_t(y) * size_t(mSize.getWidth());
        // Rows are copied one at a time because the image's line length may include padding; other
        // pixel sizes go through XGetPixel.
        if (image->bits_per_pixel == 32)
            std::memcpy(row, image->data + size_t(y) * size_t(image->bytes_per_line), size_t(mSize.getWidth()) * 4);
        else
            for (int x = 0; x < mSize.getWidth(); ++x)
                row[x] = uint32_t(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace Corvane::Host
