#pragma once
// A plug-in's editor in a window of an X server, opened as a Linux host opens it: createView, the
// frame with the host's run loop, the size, a parent window of that size, attached; closed with
// removed. What the window shows is read back from the server.
// Threads: the host's main thread (the caller), as a host calls its views.

#include "tools/host/HostPlugFrame.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/Vst3Module.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Host {

class EditorWindow
{
public:
    EditorWindow(Display* inDisplay, Vst3Plugin& ioPlugin, HostRunLoop& ioRunLoop);
    ~EditorWindow() { Close(); }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // False with a reason when the plug-in has no X11 editor or refuses it. The window's left edge
    // at the x given.
    bool Open(std::string& outError, int inX = 0);
    void Close();
    bool IsOpen() const { return mWindow != 0; }
    int GetWidth() const { return mSize.getWidth(); }

    // Whether the plug-in put a viewable window into the parent and its pixels hold more than one
    // colour (the editor has painted).
    bool IsPainted();
    // The parent window's pixels, row by row (empty when they cannot be read).
    std::vector<uint32_t> Capture();

private:
    Display* mDisplay;
    Vst3Plugin& mPlugin;
    HostRunLoop& mRunLoop;
    Steinberg::IPtr<HostPlugFrame> mFrame;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    Steinberg::ViewRect mSize;
    Window mWindow = 0;
};

} // namespace Corvane::Host
