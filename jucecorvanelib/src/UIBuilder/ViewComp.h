#pragma once
// ViewComp: the root component of a built view. It fills the base view, owns the OpenGL context
// through which the view's OpenGL widgets are rendered (painted by the toolkit when no context
// can be made or the driver offers OpenGL 1 only) and the drawing state its widgets share, is the
// drag-and-drop container of the view, and reports a failed build when it is given its base view.
// Signal "GuiWillRebuild" (no argument) before a rebuild; slot "SetOpenGLRendering" (int: 0
// renders, anything else suspends the frames).
// Threads: the message thread; the renderer callbacks run on the context's render thread.

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/DragContainer.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class BaseView;
class IMessagePopup;

class ViewComp : public DeclarativeUI::SmartComponent,
                 public DragContainer,
                 public juce::OpenGLRenderer
{
public:
    explicit ViewComp(const std::string& inName);
    ~ViewComp() override;

    // Places the view in the base view; after a failed build shows the error through the view's
    // "MessagePopup", else through the base view's error screen (never a window of its own).
    void SetBaseView(BaseView* inBaseView);
    BaseView* GetBaseView() const { return mBaseView; }
    // Makes the OpenGL context anew and attaches it to the base view (nothing without one); keeps
    // it only when the driver gives a version string of OpenGL 2 or later.
    void CreateOpenGLContext();
    void DeleteOpenGLContext();
    bool HasOpenGLContext() const { return mOpenGLContext != nullptr; }
    const std::string& GetOpenGLVersion() const { return mOpenGLVersion; }
    void SetMultisampling(bool inOn) { mMultisampling = inOn; }
    void ApplyOpenGLPixelFormat();
    // Frames per second; 0: unlimited.
    void SetMaximumFrameRate(uint32_t inFramesPerSecond);
    uint32_t GetMaximumFrameRate() const { return mMaximumFrameRate; }
    bool IsRenderingEnabled() const { return mRenderingEnabled; }
    // Frames rendered since the context was made.
    int64_t GetFrameCount() const { return mFrameCount; }
    // The times of one rendered frame, in milliseconds: since the frame before (0 for the first),
    // the frame's own rendering, and the driver's time for an earlier frame's drawing (0 until the
    // driver answered a timer query, or without timer queries).
    struct FrameTimes
    {
        float mInterval = 0.0f;
        float mRender = 0.0f;
        float mGpu = 0.0f;
    };
    // Called on the render thread after each frame (it must neither lock nor allocate). Set it on
    // the message thread; it takes effect from the next frame.
    void SetFrameTimesCallback(std::function<void(const FrameTimes&)> inCallback);
    // Told at the start of every frame drawn (render thread, before the widgets draw); while one is
    // set the view renders frames continuously, otherwise only when a widget asks for one.
    class IFrameHook
    {
    public:
        virtual ~IFrameHook() = default;
        virtual void OnFrameStarting() = 0;
    };
    // Message thread; null removes the hook.
    void SetFrameHook(IFrameHook* inHook);
    IFrameHook* GetFrameHook() const { return mFrameHook; }
    void FitBaseView();
    void EmitGuiWillRebuild() { mGuiWillRebuild(); }
    // While on, every repainted area is covered in a translucent colour of random hue (the debug
    // window's "Show Repaint Zones"); switching it off repaints the whole view.
    void SetShowRepaintZones(bool inOn);
    bool GetShowRepaintZones() const { return mShowRepaintZones; }
    void PaintOverlay(juce::Graphics& g) override;
    CorvaneContext& GetDrawingState() { return *mDrawingState; }
    // The view's OpenGL background: the component when it is an IOpenGLBackground, else none.
    // Pictures of the view lay it under the software painting; it is forgotten when it goes.
    void SetOpenGLBackground(juce::Component* inComponent);
    IOpenGLBackground* GetOpenGLBackground() const { return mDrawingState->GetOpenGLBackground(); }
    // The popup that showed the last build error (null when none).
    IMessagePopup* GetErrorPopup() const { return mErrorPopup; }
    // Opens the product's resources page (https addresses only); the base view's builder gives it.
    void Reinstall();

    // juce::OpenGLRenderer (render thread).
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void resized() override;
    void PaintContent(juce::Graphics& g) override;
    // What the display leaves below the view's top, less 22 pixels for a window's title bar.
    int GetAvailableScreenHeight() const override;
    // The size asked for, the height at most the available one; the height asked for is kept.
    void SetSize(int inWidth, int inHeight) override;
    // A resolution's size: its width and height on screen and its zoom (1 for the size the view
    // is laid out at, 1.5 for "150%"). This view takes the size; a view that draws its layout
    // zoomed keeps the layout's size and draws it larger.
    virtual void SetViewSize(int inWidth, int inHeight, float /*inZoom*/) { SetSize(inWidth, inHeight); }
    int GetRequestedHeight() const { return mRequestedHeight; }

    static constexpr uint32_t kBackgroundColour = 0xee2a2a2a;

protected:
    // The driver's GL_VERSION text on the render thread; empty when it gives none.
    virtual std::string ReadOpenGLVersion();

private:
    // Drops the context when the driver's version is missing or OpenGL 1 (message thread).
    void CheckOpenGLVersion();

    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    std::unique_ptr<CorvaneContext> mDrawingState;
    std::atomic<bool> mRenderingEnabled{true};
    std::atomic<bool> mFrameRendered{false};
    std::atomic<int64_t> mFrameCount{0};
    bool mMultisampling = false;
    uint32_t mMaximumFrameRate = 50;
    std::chrono::steady_clock::time_point mLastFrame;
    std::function<void(const FrameTimes&)> mFrameTimes;   // under the drawing state's render lock
    IFrameHook* mFrameHook = nullptr;                     // under the drawing state's render lock
    // Two timer queries in turn (render thread): one measures this frame while the other's
    // answer is read without waiting.
    float ReadGpuTime();
    bool mGpuTiming = false;
    juce::uint32 mGpuQueries[2] = {0, 0};   // GL query names
    bool mGpuQueryPending[2] = {false, false};
    int mGpuQuery = 0;
    int mRequestedHeight = 0;
    float mElapsed = 0.0f;
    BaseView* mBaseView = nullptr;
    IMessagePopup* mErrorPopup = nullptr;
    std::string mOpenGLVersion;
    std::mutex mVersionLock;
    std::string mFoundVersion;
    DeclarativeUI::Signal<void()> mGuiWillRebuild;
    bool mShowRepaintZones = false;
    juce::Random mRepaintZoneHues;
};

} // namespace Corvane::JuceCorvaneLib
