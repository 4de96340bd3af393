// Two instances of the product in one host process, each with its editor open in a window of its
// own side by side, the headless host's run loop driving both, as a session of a host shows them:
// each paints, takes the mouse (its browser opens on a click) and the keyboard (a search typed
// into it filters its own list only), and they close in either order, the other one working on.

#include "EditorHost.h"

#include "tests/uitest/KeyboardFocus.h"

using namespace ProductTest;

namespace
{

// A second instance's editor in a window of its own.
struct OtherEditor
{
    std::unique_ptr<Vst3Plugin> mPlugin;
    Steinberg::IPtr<HostPlugFrame> mFrame;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    std::unique_ptr<HostWindow> mWindow;

    void Close()
    {
        if (mView)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView = nullptr;
        }
        mWindow.reset();
        mPlugin.reset();
    }
};

class EditorInstances : public EditorHost
{
protected:
    // Room for two panels side by side.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(2560, 1600); }

    static constexpr int kOtherX = 1300;

    void OpenOther(OtherEditor& outOther)
    {
        outOther.mPlugin = PreparedInstance(*mModule, mRunLoop.get());
        ASSERT_TRUE(outOther.mPlugin);
        outOther.mFrame = Steinberg::owned(new HostPlugFrame());
        outOther.mFrame->SetRunLoop(mRunLoop.get());
        outOther.mView = Steinberg::owned(outOther.mPlugin->GetController()->createView("editor"));
        ASSERT_TRUE(outOther.mView);
        ASSERT_EQ(outOther.mView->setFrame(outOther.mFrame.get()), Steinberg::kResultTrue);
        Steinberg::ViewRect size;
        ASSERT_EQ(outOther.mView->getSize(&size), Steinberg::kResultOk);
        outOther.mWindow = std::make_unique<HostWindow>(mDisplay);
        outOther.mWindow->Resize(size.getWidth(), size.getHeight());
        outOther.mWindow->Move(kOtherX, 0);
        ASSERT_EQ(outOther.mView->attached(reinterpret_cast<void*>(outOther.mWindow->GetId()), kX11),
                  Steinberg::kResultOk);
    }

    static bool Click(juce::Point<int> inAt)
    {
        return Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y), "click", "1"});
    }
};

// In a panel's window: the Browse button, the browser's search field, and the preset list's lower
// rows, which a search that leaves a few presets empties.
const juce::Point<int> kBrowse(835, 25);
const juce::Point<int> kSearch(600, 76);
const juce::Rectangle<int> kLowerRows(470, 430, 440, 260);

TEST_F(EditorInstances, EachPaintsTakesTheMouseAndTheKeysAndTheyCloseInEitherOrder)
{
    for (const bool firstClosesFirst : {true, false})
    {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        // A fresh first instance too (an editor opened again shows the browser as it was left).
        if (!firstClosesFirst)
        {
            mPlugin = PreparedInstance(*mModule, mRunLoop.get());
            ASSERT_TRUE(mPlugin);
        }
        OpenEditor();
        OtherEditor other;
        ASSERT_NO_FATAL_FAILURE(OpenOther(other));
        const juce::Point<int> offset(kOtherX, 0);
        const juce::Rectangle<int> firstPanel(0, 0, mSize.getWidth(), mSize.getHeight());
        const juce::Rectangle<int> otherPanel = firstPanel + offset;
        EXPECT_FALSE(IsFlat(SettledPicture(firstPanel))) << "the first editor did not paint";
        EXPECT_FALSE(IsFlat(SettledPicture(otherPanel))) << "the second editor did not paint";
        const auto flat = [](juce::Rectangle<int> inArea) { return IsFlat(Corvane::Test::CaptureScreen(inArea)); };

        // Each browser opens on a click in its own panel; the other panel stays as it was.
        const juce::Image firstBefore = SettledPicture(firstPanel), otherBefore = SettledPicture(otherPanel);
        ASSERT_TRUE(Click(kBrowse));
        SettledPictureChangedIn(firstBefore, kLowerRows);
        EXPECT_EQ(Corvane::Test::ComparePictures(SettledPicture(otherPanel), otherBefore, 16).mDifferingPixels, 0)
            << "the click in the first panel reached the second";
        ASSERT_TRUE(Click(kBrowse + offset));
        ASSERT_TRUE(WaitFor([&] {
            return Corvane::Test::ComparePictures(Corvane::Test::CaptureScreen(kLowerRows + offset),
                                                  otherBefore.getClippedImage(kLowerRows), 16)
                       .mDifferingPixels > 0;
        }, 30s)) << "the second panel did not take the click";

        // A search typed into each filters its own list only.
        ASSERT_TRUE(Click(kSearch));
        ASSERT_TRUE(WaitFor([&] { return Corvane::Test::KeyboardFocusBelow(mDisplay, mWindow->GetId()); }, 30s));
        ASSERT_TRUE(Corvane::Test::XdoTool({"type", "--delay", "30", "pad"}));
        EXPECT_TRUE(WaitFor([&] { return flat(kLowerRows); }, 30s)) << "the keys did not reach the first search";
        EXPECT_FALSE(flat(kLowerRows + offset)) << "the keys typed into the first search reached the second";
        ASSERT_TRUE(Click(kSearch + offset));
        ASSERT_TRUE(WaitFor([&] { return Corvane::Test::KeyboardFocusBelow(mDisplay, other.mWindow->GetId()); }, 30s));
        ASSERT_TRUE(Corvane::Test::XdoTool({"type", "--delay", "30", "pad"}));
        EXPECT_TRUE(WaitFor([&] { return flat(kLowerRows + offset); }, 30s)) << "the keys did not reach the second search";
        if (firstClosesFirst)
            EXPECT_FALSE(Corvane::Test::SavePicture(Corvane::Test::CaptureScreen(firstPanel.getUnion(otherPanel)),
                                                    "product", "editor-two-instances")
                             .empty());

        // One closes; the other takes the keys on (its search emptied fills its list again), and
        // closes too.
        const juce::Point<int> left = firstClosesFirst ? kSearch + offset : kSearch;
        const juce::Rectangle<int> leftRows = firstClosesFirst ? kLowerRows + offset : kLowerRows;
        const Window leftWindow = firstClosesFirst ? other.mWindow->GetId() : mWindow->GetId();
        if (firstClosesFirst)
            CloseEditor();
        else
            other.Close();
        ASSERT_TRUE(Click(left));
        ASSERT_TRUE(WaitFor([&] { return Corvane::Test::KeyboardFocusBelow(mDisplay, leftWindow); }, 30s));
        ASSERT_TRUE(Corvane::Test::XdoTool({"key", "--delay", "30", "ctrl+a", "BackSpace"}));
        EXPECT_TRUE(WaitFor([&] { return !flat(leftRows); }, 30s)) << "the editor left open did not take the keys";
        if (firstClosesFirst)
            other.Close();
        else
            CloseEditor();
    }
}

} // namespace
