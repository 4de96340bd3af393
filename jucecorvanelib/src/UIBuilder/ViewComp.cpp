/*
 * Draws a built view, either through the toolkit's painting or through an OpenGL context attached
 * to the base view that contains it. Once CreateOpenGLContext has attached a context,
 * newOpenGLContextCreated reads the version on the render thread and posts CheckOpenGLVersion to
 * the message thread, which drops the context if the version is missing or too old. renderOpenGL
 * draws under mRenderLock, the lock the setters of its hook and callback also take. SetBaseView
 * joins the view to its base view and shows a build error in a popup or leaves it to the base
 * view.
 */
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IOpenGLBackground.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace juce::gl;
}

ViewComp::ViewComp(const std::string& inName) : SmartComponent(inName), mDrawingState(std::make_unique<CorvaneContext>())
{
    RegisterSignal("GuiWillRebuild", DeclarativeUI::e_void_void, &mGuiWillRebuild);
    // Zero turns the drawing of frames on and other values turn it off; the context stays attached
    // either way.
    RegisterSlot<void(int)>("SetOpenGLRendering", DeclarativeUI::e_void_int,
                            [this](int inValue) { mRenderingEnabled = inValue == 0; });
    mDrawingState->mRoot = this;
    SetDrawableContext(mDrawingState.get());
    setOpaque(true);
}

// The context goes before the children: detaching it ends rendering, so no frame can walk children
// that are being deleted.
ViewComp::~ViewComp()
{
    DisconnectIncoming();
    DeleteOpenGLContext();
    DeleteAllNamedChildren();
}

void ViewComp::PaintContent(juce::Graphics& g)
{
    // Under OpenGL the frame is cleared to the background before the widgets are drawn. The view
    // is opaque: its background's alpha does not show.
    if (mOpenGLContext == nullptr)
        g.fillAll(juce::Colour(kBackgroundColour).withAlpha(1.0f));
}

void ViewComp::resized()
{
    SmartComponent::resized();
    FitBaseView();
}

// INT_MAX means no limit and is passed on unreduced; a height of 1080 becomes 1058.
int ViewComp::GetAvailableScreenHeight() const
{
    const int available = SmartComponent::GetAvailableScreenHeight();
    return available == INT_MAX ? available : available - 22;
}

// The height asked for is remembered uncut, while the size applied is limited: 1200 with 1058
// available gives 1058.
void ViewComp::SetSize(int inWidth, int inHeight)
{
    mRequestedHeight = inHeight;
    SmartComponent::SetSize(inWidth, std::min(inHeight, GetAvailableScreenHeight()));
}

// A component that does not implement IOpenGLBackground is passed on as null.
void ViewComp::SetOpenGLBackground(juce::Component* inComponent)
{
    mDrawingState->SetOpenGLBackground(dynamic_cast<IOpenGLBackground*>(inComponent) != nullptr ? inComponent : nullptr);
}

void ViewComp::FitBaseView()
{
    if (mBaseView != nullptr)
        mBaseView->setBounds(0, 0, getWidth(), getHeight());
}

void ViewComp::SetBaseView(BaseView* inBaseView)
{
    mBaseView = inBaseView;
    if (mBaseView == nullptr)
        return;
    mBaseView->SetViewComponent(this);
    // The base view is the parent and this view the child, yet the size flows upwards: this view
    // moves to the origin and FitBaseView gives the parent the same width and height.
    mBaseView->addAndMakeVisible(this);
    setBounds(0, 0, getWidth(), getHeight());
    FitBaseView();
    UIBuilder* builder = mBaseView->GetBuilder();
    // A base view without a builder has no error to report and counts as loaded.
    if (builder == nullptr || builder->GetLastError().empty())
    {
        mBaseView->SetLoaded(true);
        return;
    }
    // The log says what the user reads.
    CLOG_ERROR("gui", "[SetBaseView] the panel cannot be shown: ", mBaseView->GetFailureText());
    // The popup is searched among this view's own descendants, so a failed build may not contain
    // one. With a popup the view still counts as loaded; without one it does not.
    mErrorPopup = dynamic_cast<IMessagePopup*>(FindChild(std::string(UIStrings::kMessagePopup), true));
    if (mErrorPopup != nullptr)
    {
        mErrorPopup->SetType(4);
        mErrorPopup->SetMessage(mBaseView->GetFailureText());
        mErrorPopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mErrorPopup->SetButton(1, "Reinstall", [this] { Reinstall(); return true; }, true, true);
        mErrorPopup->Open();
        mBaseView->SetLoaded(true);
        return;
    }
    // No window of its own: a top-level alert from inside a host's window is made before the host
    // is ready for it (atoms a bare X server lacks) and ends a host that keeps Xlib's default error
    // handler. The base view paints the failure over what was built instead.
    mBaseView->SetLoaded(false);
}

void ViewComp::Reinstall()
{
    UIBuilder* builder = mBaseView != nullptr ? mBaseView->GetBuilder() : nullptr;
    if (builder == nullptr)
        return;
    const std::string url = builder->GetResourcesUrl();
    // Only the product's web pages are opened, never a local file or another scheme.
    if (url.rfind("https://", 0) != 0)
        return;
    // An opener that has been set replaces the default browser.
    if (sUrlOpener)
        sUrlOpener(url);
    else
        juce::URL(ToJuceString(url)).launchInDefaultBrowser();
}

// An earlier context is deleted first, and the renderer and pixel format are set before attachTo,
// since they cannot be changed on an attached context.
void ViewComp::CreateOpenGLContext()
{
    if (mBaseView == nullptr)
        return;
    DeleteOpenGLContext();
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    // Frames run continuously only while a frame hook is set; otherwise a repaint has to be
    // triggered.
    mOpenGLContext->setContinuousRepainting(mFrameHook != nullptr);
    mOpenGLContext->setImageCacheSize(size_t(64) * 1024 * 1024);
    mOpenGLContext->setRenderer(this);
    mOpenGLContext->setComponentPaintingEnabled(true);
    mDrawingState->mOpenGLContext = mOpenGLContext.get();
    {
        // Clears the version of an earlier context, so that CheckOpenGLVersion cannot take it for
        // the new one's.
        const std::lock_guard<std::mutex> lock(mVersionLock);
        mFoundVersion.clear();
    }
    mOpenGLVersion.clear();
    ApplyOpenGLPixelFormat();
    mOpenGLContext->attachTo(*mBaseView);
    // Applies the stored rate again, because a new context does not know the swap interval of the
    // last one.
    SetMaximumFrameRate(mMaximumFrameRate);
}

void ViewComp::DeleteOpenGLContext()
{
    if (mOpenGLContext == nullptr)
        return;
    // detach waits for the render thread and lets openGLContextClosing run, so the context and the
    // drawing state's pointer to it must still exist here. The final repaint has the toolkit draw
    // the view instead.
    mOpenGLContext->detach();
    mOpenGLContext.reset();
    mDrawingState->mOpenGLContext = nullptr;
    mFrameCount = 0;
    repaint();
}

void ViewComp::ApplyOpenGLPixelFormat()
{
    if (mOpenGLContext == nullptr)
        return;
    // The format can change only while detached, so an attached context is taken off and put back.
    // When called from CreateOpenGLContext it is not attached yet, and only the settings are made.
    const bool attached = mOpenGLContext->isAttached();
    if (attached)
        mOpenGLContext->detach();
    // Asks for 8 bits per colour channel, 8 of alpha, 16 of depth and 1 of stencil, with 4 samples
    // if multisampling is on.
    juce::OpenGLPixelFormat format(8, 8, 16, 1);
    format.multisamplingLevel = mMultisampling ? 4 : 0;
    mOpenGLContext->setPixelFormat(format);
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    if (attached && mBaseView != nullptr)
        mOpenGLContext->attachTo(*mBaseView);
}

void ViewComp::SetMaximumFrameRate(uint32_t inFramesPerSecond)
{
    mMaximumFrameRate = inFramesPerSecond;
    // The toolkit paces frames by the display's refresh; swapping on the vertical blank keeps a
    // limited view from spinning, an unlimited one swaps at once.
    if (mOpenGLContext != nullptr)
        mOpenGLContext->setSwapInterval(inFramesPerSecond == 0 ? 0 : 1);
}

// Needs a current context; without one glGetString returns null, which becomes an empty string.
std::string ViewComp::ReadOpenGLVersion()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version == nullptr ? std::string() : std::string(version);
}

void ViewComp::newOpenGLContextCreated()
{
    {
        const std::lock_guard<std::mutex> lock(mVersionLock);
        mFoundVersion = ReadOpenGLVersion();
    }
    // Timing needs both the loaded function and the extension; without them mGpu keeps its default
    // in the frame times.
    mGpuTiming = glGenQueries != nullptr && juce::OpenGLHelpers::isExtensionSupported("GL_ARB_timer_query");
    if (mGpuTiming)
        glGenQueries(2, mGpuQueries);
    mGpuQueryPending[0] = mGpuQueryPending[1] = false;
    OpenGLContextCreated();
    // The view may be deleted before the message is handled; the SafePointer is then null and the
    // check is skipped.
    juce::Component::SafePointer<ViewComp> self(this);
    juce::MessageManager::callAsync([self] {
        if (self != nullptr)
            self->CheckOpenGLVersion();
    });
}

void ViewComp::CheckOpenGLVersion()
{
    // The version is copied so that the lock is released before DeleteOpenGLContext, which waits
    // for the render thread, itself a user of this lock.
    std::string version;
    {
        const std::lock_guard<std::mutex> lock(mVersionLock);
        version = mFoundVersion;
    }
    if (mOpenGLContext == nullptr)
        return;
    if (version.empty())
    {
        CLOG("gui", 3, "glGetString returned nullptr");
        DeleteOpenGLContext();
        return;
    }
    mOpenGLVersion = version;
    if (mBaseView != nullptr)
        mBaseView->SetOpenGLVersion(version);
    // Only the first character counts: "1.4" falls back to the toolkit, "4.6" keeps the context.
    if (version[0] <= '1')
    {
        // OpenGL 1: the toolkit paints the view.
        DeleteOpenGLContext();
        return;
    }
    CLOG("gui", 2, "Found OpenGl version : ", int(version[0] - '0'));
    mOpenGLContext->triggerRepaint();
}

// The context is still current here, so this is the place to delete the queries and programs that
// belong to it.
void ViewComp::openGLContextClosing()
{
    OpenGLContextClosing();
    if (mGpuTiming)
        glDeleteQueries(2, mGpuQueries);
    mGpuTiming = false;
    mDrawingState->ReleasePrograms();
    mFrameRendered = false;
}

void ViewComp::renderOpenGL()
{
    if (!mRenderingEnabled || !isVisible() || IsPaintedFromCachedImage() || mOpenGLContext == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(mDrawingState->mRenderLock);
    if (mFrameHook != nullptr)
        mFrameHook->OnFrameStarting();
    const auto now = std::chrono::steady_clock::now();
    FrameTimes times;
    // The first frame has no predecessor: its interval is left at the default and mElapsed does
    // not advance.
    if (mLastFrame.time_since_epoch().count() != 0)
    {
        mElapsed += std::chrono::duration<float>(now - mLastFrame).count();
        times.mInterval = std::chrono::duration<float, std::milli>(now - mLastFrame).count();
    }
    mLastFrame = now;
    if (mGpuTiming)
        glBeginQuery(GL_TIME_ELAPSED, mGpuQueries[mGpuQuery]);
    mDrawingState->mTransform = {};
    const float scale = float(mOpenGLContext->getRenderingScale());
    // A scale of zero is ignored and the last usable one stays.
    if (scale > 0.0f)
        mDrawingState->mRenderScale = scale;
    const juce::Colour background(kBackgroundColour);
    // glClear respects the scissor box, so it is switched off for the whole target to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.getFloatRed(), background.getFloatGreen(), background.getFloatBlue(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mDrawingState->PushClipViewport(getLocalBounds());
    mDrawingState->SetComponentViewport();
    RenderOpenGLChildren({0, 0});
    mDrawingState->SetComponentViewport();
    mDrawingState->PopClipViewport();
    glDisable(GL_SCISSOR_TEST);
    if (mGpuTiming)
    {
        glEndQuery(GL_TIME_ELAPSED);
        mGpuQueryPending[mGpuQuery] = true;
        // The two queries alternate. Frame 0 measures with query 0, then looks at query 1, which
        // is not pending, and reports 0. Frame 1 measures with query 1 and reads query 0, one
        // frame old, so the driver is not made to wait for the current frame.
        mGpuQuery = 1 - mGpuQuery;
        times.mGpu = ReadGpuTime();
    }
    mFrameRendered = true;
    ++mFrameCount;
    if (mFrameTimes)
    {
        times.mRender = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - now).count();
        mFrameTimes(times);
    }
}

float ViewComp::ReadGpuTime()
{
    // The query measured one frame before; it is read only once the driver has its answer.
    if (!mGpuQueryPending[mGpuQuery])
        return 0.0f;
    GLint available = 0;
    glGetQueryObjectiv(mGpuQueries[mGpuQuery], GL_QUERY_RESULT_AVAILABLE, &available);
    // A result that is not ready is lost, since the next frame starts this same query again.
    if (available == 0)
        return 0.0f;
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(mGpuQueries[mGpuQuery], GL_QUERY_RESULT, &nanoseconds);
    mGpuQueryPending[mGpuQuery] = false;
    // Nanoseconds to milliseconds: 2500000 becomes 2.5.
    return float(double(nanoseconds) * 1e-6);
}

void ViewComp::SetFrameTimesCallback(std::function<void(const FrameTimes&)> inCallback)
{
    // The callback is called with this lock held and the mutex is not recursive, so a callback
    // must not call this method or SetFrameHook.
    const std::lock_guard<std::mutex> lock(mDrawingState->mRenderLock);
    mFrameTimes = std::move(inCallback);
}

void ViewComp::SetFrameHook(IFrameHook* inHook)
{
    {
        // A frame holds the lock while it uses the hook, so once this block ends no frame is still
        // inside the old one.
        const std::lock_guard<std::mutex> lock(mDrawingState->mRenderLock);
        mFrameHook = inHook;
    }
    if (mOpenGLContext != nullptr)
        mOpenGLContext->setContinuousRepainting(inHook != nullptr);
}

void ViewComp::SetShowRepaintZones(bool inOn)
{
    // Switching off repaints once to remove the tints left on screen.
    if (!inOn && mShowRepaintZones)
        repaint();
    mShowRepaintZones = inOn;
}

void ViewComp::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (!mShowRepaintZones)
        return;
    // A new hue for each paint makes repeated repaints of one area visible; the clip bounds are
    // the area being repainted.
    g.setColour(juce::Colour::fromHSV(mRepaintZoneHues.nextFloat(), 1.0f, 1.0f, 0.25f));
    g.fillRect(g.getClipBounds());
}

} // namespace Corvane::JuceCorvaneLib
