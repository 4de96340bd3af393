#pragma once
// The product's editor in the headless host under a private X server: the host's parent window,
// its frame with the run loop, and the view, as a Linux host opens an editor; where the panel file
// places a control.

#include "HostThreads.h"
#include "PanelBounds.h"

#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "tools/host/HostPlugFrame.h"
#include "tools/host/HostRunLoop.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace ProductTest
{

using Corvane::Host::HostPlugFrame;
using Corvane::Host::HostRunLoop;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;
using namespace std::chrono_literals;

inline constexpr const char* kX11 = Steinberg::kPlatformTypeX11EmbedWindowID;

// A press of the X server's pointer where it is, held as a hand holds a menu's item: the toolkit's
// menus look at the mouse button on a timer of their own and miss a shorter press, and take no
// release in the first 250 ms after they opened. Given once the item shows highlighted, which it
// does only once its menu has opened, the release always comes later than that.
inline bool HeldMenuPress()
{
    if (!Corvane::Test::XdoTool({"mousedown", "1"}))
        return false;
    std::this_thread::sleep_for(400ms);
    return Corvane::Test::XdoTool({"mouseup", "1"});
}

// The host's side of an open editor: its parent window on the private server, its frame with the
// run loop, and the view.
class HostWindow
{
public:
    explicit HostWindow(Display* inDisplay) : mDisplay(inDisplay)
    {
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }
    ~HostWindow()
    {
        XDestroyWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window GetId() const { return mWindow; }
    void Resize(int inWidth, int inHeight)
    {
        XResizeWindow(mDisplay, mWindow, unsigned(inWidth), unsigned(inHeight));
        XSync(mDisplay, False);
    }
    void Move(int inX, int inY)
    {
        XMoveWindow(mDisplay, mWindow, inX, inY);
        XSync(mDisplay, False);
    }
    // The windows the plug-in put into the parent.
    int CountChildren() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(mDisplay, mWindow, &root, &parent, &children, &count))
            return -1;
        if (children != nullptr)
            XFree(children);
        return int(count);
    }

private:
    Display* mDisplay;
    Window mWindow = 0;
};

// While one lives the editor renders through OpenGL also where the display's OpenGL is a software
// rasteriser (the private X server offers no direct rendering): for the tests of the OpenGL path.
class SoftwareOpenGLAllowed
{
public:
    SoftwareOpenGLAllowed() { ::setenv("LUMO_SOFTWARE_OPENGL", "1", 1); }
    ~SoftwareOpenGLAllowed() { ::unsetenv("LUMO_SOFTWARE_OPENGL"); }
    SoftwareOpenGLAllowed(const SoftwareOpenGLAllowed&) = delete;
    SoftwareOpenGLAllowed& operator=(const SoftwareOpenGLAllowed&) = delete;
};

class EditorHost : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        // User data of this test's own: a preset database that only this bundle's presets fill.
        ::setenv("XDG_DATA_HOME", mDataFolder.c_str(), 1);
        mDisplay = XOpenDisplay(Corvane::Test::UiSession::DisplayName().c_str());
        ASSERT_NE(mDisplay, nullptr);
        std::string error;
        mModule = Vst3Module::Load(mBundle, &error);
        ASSERT_TRUE(mModule) << error;
        mRunLoop = Steinberg::owned(new HostRunLoop());
        mPlugin = PreparedInstance(*mModule, mRunLoop.get());
        ASSERT_TRUE(mPlugin);
        mFrame = Steinberg::owned(new HostPlugFrame());
        mFrame->SetRunLoop(mRunLoop.get());
    }

    void TearDown() override
    {
        CloseEditor();
        mPlugin.reset();
        mFrame = nullptr;
        if (mRunLoop)
            mRunLoop->Stop();
        mRunLoop = nullptr;
        mModule.reset();
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(mDataFolder, ignored);
    }

    // createView, the frame, the size and attached, as a host opens an editor.
    void OpenEditor()
    {
        mView = Steinberg::owned(mPlugin->GetController()->createView("editor"));
        ASSERT_TRUE(mView);
        ASSERT_EQ(mView->isPlatformTypeSupported(kX11), Steinberg::kResultTrue);
        ASSERT_EQ(mView->setFrame(mFrame.get()), Steinberg::kResultTrue);
        ASSERT_EQ(mView->getSize(&mSize), Steinberg::kResultOk);
        mWindow = std::make_unique<HostWindow>(mDisplay);
        mWindow->Resize(mSize.getWidth(), mSize.getHeight());
        ASSERT_EQ(mView->attached(reinterpret_cast<void*>(mWindow->GetId()), kX11), Steinberg::kResultOk);
    }

    void CloseEditor()
    {
        if (mView)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView = nullptr;
        }
        mWindow.reset();
    }

    // A drag upwards from the point with the X server's own mouse over a knob's whole range (ten
    // steps of 26 px); the host's
    // edits of the parameter until the gesture's end (empty when none ends within 5 s).
    std::vector<Corvane::Host::HostContext::Edit> DragUp(juce::Point<int> inFrom, Steinberg::Vst::ParamID inId)
    {
        std::vector<Corvane::Host::HostContext::Edit> edits;
        const auto move = [&](int inY) {
            return Corvane::Test::XdoTool({"mousemove", std::to_string(inFrom.x), std::to_string(inY)});
        };
        if (!move(inFrom.y) || !Corvane::Test::XdoTool({"mousedown", "1"}))
            return edits;
        for (int step = 1; step <= 10; ++step)
            if (!move(inFrom.y - 26 * step))
                break;
        if (!Corvane::Test::XdoTool({"mouseup", "1"}))
            return edits;
        const bool ended = WaitFor(
            [&] {
                for (const auto& edit : mPlugin->GetHostContext()->TakeEdits())
                    if (edit.id == inId)
                        edits.push_back(edit);
                return !edits.empty() && edits.back().kind == 'e';
            },
            5s);
        if (!ended)
            edits.clear();
        return edits;
    }

    // Waits for the host to be told that the plug-in changed its parameter values.
    bool WaitForPresetLoad()
    {
        return WaitFor(
            [&] {
                for (const auto& edit : mPlugin->GetHostContext()->TakeEdits())
                    if (edit.kind == 'r' && (int(edit.value) & Steinberg::Vst::kParamValuesChanged) != 0)
                        return true;
                std::this_thread::sleep_for(20ms);
                return false;
            },
            30s);
    }
    // The host window's pixels once the editor has painted its panel.
    juce::Image Screenshot() { return SettledPicture({0, 0, mSize.getWidth(), mSize.getHeight()}); }

    // The screen's pixels in the area once they stop changing. An area the editor has not painted
    // yet is one flat colour for as long as a loaded machine takes to build the view: that never
    // counts as settled. A picture of the area just taken (by a wait for a change) is the first
    // the next one is compared with.
    juce::Image SettledPicture(juce::Rectangle<int> inArea, const juce::Image& inJustTaken = {})
    {
        juce::Image last = inJustTaken;
        juce::Image shot;
        WaitFor(
            [&] {
                std::this_thread::sleep_for(200ms);
                shot = Corvane::Test::CaptureScreen(inArea);
                const bool settled = last.isValid() && shot.isValid() && !IsFlat(shot) &&
                                     Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
                last = shot;
                return settled;
            },
            30s);
        return shot;
    }

    // The screen's pixels once what the test changed has reached the panel and they stop changing:
    // once they show the reference picture within the tolerance (differ from the picture taken
    // before while the references are written again).
    // Without a picture before (a null image), that wait is left out while the references are
    // written again. The reference is tests/<family>/pictures/<name>.png.
    juce::Image SettledPictureShowing(const juce::Image& inBefore, const std::string& inReference,
                                      Corvane::Test::PictureTolerance inTolerance, const std::string& inFamily = "product")
    {
        const juce::Rectangle<int> all(0, 0, mSize.getWidth(), mSize.getHeight());
        const char* update = std::getenv("LUMO_UPDATE_PICTURES");
        const juce::Image reference =
            update != nullptr && std::string(update) == "1"
                ? juce::Image()
                : juce::ImageFileFormat::loadFrom(juce::File(std::string(LUMO_SOURCE_DIR) + "/tests/" + inFamily +
                                                             "/pictures/" + inReference + ".png"));
        if (!reference.isValid() && !inBefore.isValid())
            return SettledPicture(all);
        juce::Image now;
        const bool arrived = WaitFor(
            [&] {
                now = Corvane::Test::CaptureScreen(all);
                if (reference.isValid())
                    return Corvane::Test::ComparePictures(now, reference, inTolerance.mChannel).mShare <= inTolerance.mShare;
                return Corvane::Test::ComparePictures(now, inBefore, inTolerance.mChannel).mDifferingPixels > 0;
            },
            30s);
        EXPECT_TRUE(arrived) << "the panel did not come to show " << inReference;
        return SettledPicture(all, arrived ? now : juce::Image());
    }

    // The screen's pixels once the area differs from the picture taken before and they stop
    // changing.
    juce::Image SettledPictureChangedIn(const juce::Image& inBefore, juce::Rectangle<int> inArea)
    {
        const juce::Rectangle<int> all(0, 0, mSize.getWidth(), mSize.getHeight());
        juce::Image now;
        const bool changed = WaitFor(
            [&] {
                now = Corvane::Test::CaptureScreen(all);
                return now.isValid() && Corvane::Test::ComparePictures(now.getClippedImage(inArea),
                                                                        inBefore.getClippedImage(inArea), 16)
                                                .mDifferingPixels > 0;
            },
            30s);
        EXPECT_TRUE(changed) << "what the test changed did not reach the panel";
        return SettledPicture(all, changed ? now : juce::Image());
    }

    static bool IsFlat(const juce::Image& inImage) { return Corvane::Test::IsFlat(inImage); }

    // The bundle the host loads: the built one unless a fixture's constructor names another.
    std::string mBundle = ProductBundle();
    const std::string mDataFolder =
        (std::filesystem::temp_directory_path() / ("lumo-editor-data-" + std::to_string(::getpid()))).string();
    Display* mDisplay = nullptr;
    std::unique_ptr<Vst3Module> mModule;
    Steinberg::IPtr<HostRunLoop> mRunLoop;
    std::unique_ptr<Vst3Plugin> mPlugin;
    Steinberg::IPtr<HostPlugFrame> mFrame;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    std::unique_ptr<HostWindow> mWindow;
    Steinberg::ViewRect mSize;
};

// The editor host with a settings file of the test's own: the size chosen is kept there.
class EditorHostOwnSettings : public EditorHost
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (mDataFolder + "/config").c_str(), 1);
        EditorHost::SetUp();
    }
    void TearDown() override
    {
        EditorHost::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }
};

} // namespace ProductTest
