// A host process that ends through exit with the product's editor open (as Xlib's default error
// handler ends a host, or a host's quit that leaves its objects to the process's end): its own
// static objects then close the view, release the instance and unload the module, after the
// module's static objects are gone. The process must still end with its own status: with the view
// left attached, with the view closed at the end, and with the process ending inside a call of the
// editor (a host whose error handler runs while it answers the editor's resize request).

#include "ProductBundle.h"

#include "tests/common/DeathTestChild.h"
#include "tests/common/WaitFor.h"
#include "tests/uitest/Xvfb.h"
#include "tools/host/HostPlugFrame.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

using Corvane::Host::HostPlugFrame;
using Corvane::Host::HostRunLoop;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;
using Corvane::Test::ChildFail;
using namespace std::chrono_literals;

namespace
{

constexpr int kExitStatus = 7;

enum class ExitPoint
{
    kViewLeftAttached,
    kViewClosedAtTheEnd,
    kInsideTheEditorsResizeRequest
};

// A frame that ends the process when the editor asks it for a size, once armed.
class ExitingFrame : public HostPlugFrame
{
public:
    Steinberg::tresult resizeView(Steinberg::IPlugView* inView, Steinberg::ViewRect* inSize) override
    {
        if (mArmed)
            std::exit(kExitStatus);
        return HostPlugFrame::resizeView(inView, inSize);
    }
    bool mArmed = false;
};

// What the host holds until its process ends. Built before the module is loaded, so destroyed
// after the module's static objects, as the VST3 SDK's editor host lets them go: the view first
// (removed and released) when the host closes it, then the instance and the module.
struct HeldUntilExit
{
    Corvane::Test::XvfbServer mServer;
    Display* mDisplay = nullptr;
    Window mWindow = 0;
    std::unique_ptr<Vst3Module> mModule;
    Steinberg::IPtr<HostRunLoop> mRunLoop;
    std::unique_ptr<Vst3Plugin> mPlugin;
    Steinberg::IPtr<ExitingFrame> mFrame;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    bool mClosesTheView = false;
    bool mEndsInsideACall = false;
    ~HeldUntilExit()
    {
        if (mClosesTheView && mView)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView = nullptr;
        }
        else
        {
            // The objects that hold it are never destroyed.
            if (mView)
                mView->addRef();
        }
        mPlugin.reset();
        // Ended inside a call of the editor, the process holds the editor's loop for good: the
        // run loop's thread may wait for it, and stays as it is (unjoined) to the end.
        if (mRunLoop && mEndsInsideACall)
            mRunLoop->addRef();
        else if (mRunLoop)
            mRunLoop->Stop();
        mRunLoop = nullptr;
        mModule.reset();
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
};

// Whether the window shows more than one colour.
bool IsPainted(Display* inDisplay, Window inWindow, const Steinberg::ViewRect& inSize)
{
    XImage* image = XGetImage(inDisplay, inWindow, 0, 0, unsigned(inSize.getWidth()), unsigned(inSize.getHeight()),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool painted = false;
    for (int y = 0; y < inSize.getHeight() && !painted; y += 7)
        for (int x = 0; x < inSize.getWidth() && !painted; x += 7)
            painted = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return painted;
}

[[noreturn]] void ExitWithTheEditorOpen(ExitPoint inPoint)
{
    static HeldUntilExit held;
    held.mClosesTheView = inPoint != ExitPoint::kViewLeftAttached;
    held.mEndsInsideACall = inPoint == ExitPoint::kInsideTheEditorsResizeRequest;
    std::string error;
    if (!held.mServer.Start(1280, 1024, error))
        ChildFail(error);
    ::setenv("DISPLAY", held.mServer.GetDisplayName().c_str(), 1);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lumo-editor-exit-" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", (data / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
    held.mDisplay = XOpenDisplay(nullptr);
    if (held.mDisplay == nullptr)
        ChildFail("no display");
    held.mModule = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    if (!held.mModule)
        ChildFail(error);
    held.mRunLoop = Steinberg::owned(new HostRunLoop());
    // As an editor host: no audio.
    held.mPlugin = Vst3Plugin::Create(*held.mModule, nullptr, &error, "Editor Exit Test", held.mRunLoop.get());
    if (!held.mPlugin)
        ChildFail(error);

    held.mFrame = Steinberg::owned(new ExitingFrame());
    held.mFrame->SetRunLoop(held.mRunLoop.get());
    held.mView = Steinberg::owned(held.mPlugin->GetController()->createView("editor"));
    Steinberg::ViewRect size;
    if (!held.mView || held.mView->setFrame(held.mFrame.get()) != Steinberg::kResultTrue ||
        held.mView->getSize(&size) != Steinberg::kResultOk)
        ChildFail("no view");
    held.mWindow = XCreateSimpleWindow(held.mDisplay, DefaultRootWindow(held.mDisplay), 0, 0, unsigned(size.getWidth()),
                                       unsigned(size.getHeight()), 0, 0, 0);
    XMapWindow(held.mDisplay, held.mWindow);
    XSync(held.mDisplay, False);
    if (held.mView->attached(reinterpret_cast<void*>(held.mWindow), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultOk)
        ChildFail("attached failed");
    if (!Corvane::Test::WaitFor([&] { return IsPainted(held.mDisplay, held.mWindow, size); }, 60s))
        ChildFail("the editor did not paint");
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (inPoint == ExitPoint::kInsideTheEditorsResizeRequest)
    {
        held.mFrame->mArmed = true;
        Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(held.mView.get());
        if (scaling)
            scaling->setContentScaleFactor(1.5f);
        ChildFail("the editor asked for no size");
    }
    std::exit(kExitStatus);
}

} // namespace

TEST(EditorHostExit, AHostThatExitsWithTheEditorOpenEndsWithItsOwnStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& [point, name] :
         {std::pair{ExitPoint::kViewLeftAttached, "the view left attached"},
          std::pair{ExitPoint::kViewClosedAtTheEnd, "the view closed at the end"},
          std::pair{ExitPoint::kInsideTheEditorsResizeRequest, "inside the editor's resize request"}})
        // What is left of the toolkit and the parameters at the end differs from run to run.
        for (int run = 0; run < 3; ++run)
            EXPECT_EXIT(ExitWithTheEditorOpen(point), testing::ExitedWithCode(kExitStatus), "")
                << name << ", run " << run;
}
