/*
 * Defines how an editor is embedded in a host window and sized. The host asks
 * isPlatformTypeSupported, gives the view its IPlugFrame, then calls attached with the native
 * parent and finally removed. A resize wanted by the view goes to IPlugFrame::resizeView, and the
 * host answers with onSize. On Linux the frame also offers a run loop, through which the view gets
 * its timer and descriptor callbacks.
 */
#pragma once
// Editor view, its host frame and the Linux run loop of the frame (travesty view.h layout).

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <travesty/view.h>

#include <cstddef>

namespace Steinberg {

struct ViewRect
{
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
    ViewRect() = default;
    ViewRect(int32 l, int32 t, int32 r, int32 b) : left(l), top(t), right(r), bottom(b) {}
    // right and bottom lie just outside the area: left 10 and right 110 give a width of 100.
    // Nothing orders the edges, so swapped ones give a negative result.
    int32 getWidth() const { return right - left; }
    int32 getHeight() const { return bottom - top; }
};
static_assert(sizeof(ViewRect) == sizeof(v3_view_rect) && offsetof(ViewRect, bottom) == offsetof(v3_view_rect, bottom));

constexpr FIDString kPlatformTypeX11EmbedWindowID = V3_VIEW_PLATFORM_TYPE_X11;
constexpr FIDString kPlatformTypeNSView = V3_VIEW_PLATFORM_TYPE_NSVIEW;
constexpr FIDString kPlatformTypeHIView = "HIView";

class IPlugFrame;

class IPlugView : public FUnknown
{
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    // type decides what parent is: an X11 window id or an NSView pointer, cast to void*.
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    // rect is both input and output: the view changes it in place to a size it accepts.
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_view_iid);
};

// Offered by a view that follows the host's content scale (HiDPI): the host tells the factor.
class IPlugViewContentScaleSupport : public FUnknown
{
public:
    using ScaleFactor = float;
    virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_view_content_scale_iid);
};

class IPlugFrame : public FUnknown
{
public:
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_frame_iid);
};

namespace Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

class IEventHandler : public FUnknown
{
public:
    virtual void onFDIsSet(FileDescriptor fd) = 0;
    LUMO_TRAVESTY_IID(v3_event_handler_iid);
};

class ITimerHandler : public FUnknown
{
public:
    virtual void onTimer() = 0;
    LUMO_TRAVESTY_IID(v3_timer_handler_iid);
};

// Offered by the host's IPlugFrame on Linux.
class IRunLoop : public FUnknown
{
public:
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    // Takes no descriptor, so a handler registered for several cannot give up just one of them.
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
    LUMO_TRAVESTY_IID(v3_run_loop_iid);
};

} // namespace Linux
} // namespace Steinberg
