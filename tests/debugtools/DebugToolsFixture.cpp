/*
 * Puts the product's editor view on a live X display for each test and supplies the lookups, input
 * and screen pictures the tests use. SetUp writes the marker file before it creates the view, then
 * opens the X connection on which the view's host window is made. Find looks a title up afresh in
 * the builder's shared table, so its result is only good until the panel is built again. Click and
 * Settled work in screen coordinates.
 */
#include "DebugToolsFixture.h"
#include "ProductEditorView.h"

#include "basictools/Resources.h"
#include "tools/host/HostPlugFrame.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"

#include <filesystem>
#include <fstream>

#include <X11/Xlib.h>

namespace DebugToolsTest
{

using namespace std::chrono_literals;

void DebugTools::SetUp()
{
    ASSERT_TRUE(mProduct.mPlugin);
    // The marker lives in this test's own data folder (each test has one).
    const std::filesystem::path marker =
        std::filesystem::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "debugmode.txt";
    std::filesystem::create_directories(marker.parent_path());
    std::ofstream(marker).put('\n');

    mView = ProductTest::CreateProductEditorView(*mProduct.mPlugin->GetController());
    ASSERT_TRUE(mView);
    mDisplay = XOpenDisplay(Corvane::Test::UiSession::DisplayName().c_str());
    ASSERT_NE(mDisplay, nullptr);
    mHostWindow = ProductTest::AttachToHostWindow(mDisplay, *mView);
    ASSERT_NE(mHostWindow, 0u);
    ASSERT_TRUE(WaitFor([&] { return Find("Master Volume") != nullptr && Find("Master Volume")->isShowing(); }));
}

void DebugTools::TearDown()
{
    // A failed assertion in SetUp still leads here, so the view and the display are each checked
    // before they are released.
    if (mView)
    {
        // The view is detached while its host window still exists; the window and then the
        // connection go afterwards.
        mView->removed();
        mView = nullptr;
    }
    if (mDisplay != nullptr)
    {
        XDestroyWindow(mDisplay, mHostWindow);
        XCloseDisplay(mDisplay);
    }
}

Corvane::JuceCorvaneLib::UIBuilder& DebugTools::Builder() const
{
    return *dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent()->GetBuilder();
}

SmartComponent* DebugTools::Find(const std::string& inTitle) const
{
    const auto& components = Builder().GetShared().mSharedComponents;
    const auto found = components.find(inTitle);
    return found != components.end() ? found->second : nullptr;
}

void DebugTools::Type(const std::string& inKeys)
{
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", inKeys}));
}

void DebugTools::Click(juce::Component& inComponent, const std::string& inKey)
{
    const juce::Point<int> at = inComponent.getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    // The key is held across the whole click, so press and release both carry the modifier.
    if (!inKey.empty())
        ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", inKey}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    if (!inKey.empty())
        ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", inKey}));
}

bool DebugTools::WaitFor(const std::function<bool()>& inCondition)
{
    return Corvane::Test::UiSession::RunUntil(inCondition, 20s);
}

juce::Image DebugTools::Settled(juce::Rectangle<int> inArea)
{
    juce::Image shot, last;
    // Settled means two pictures in a row without one differing pixel. The first pass has nothing
    // to compare with, so at least two are taken. If the area keeps changing, the wait runs out
    // and the latest picture is returned.
    WaitFor([&] {
        Corvane::Test::UiSession::RunFor(200ms);
        shot = Corvane::Test::CaptureScreen(inArea);
        const bool settled = last.isValid() && Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
        last = shot;
        return settled;
    });
    return shot;
}

} // namespace DebugToolsTest
