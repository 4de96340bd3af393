#pragma once
// The product's editor as the controller makes it for a host (its own editor, view and keys),
// attached to a window of the private X server with the "debug" mode marker present; finding
// components, and the X server's pointer and keyboard.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/debug/DebugWindow.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <chrono>
#include <string>

struct _XDisplay;

namespace DebugToolsTest
{

using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Corvane::JuceCorvaneLib::Debug::DebugController;
using Corvane::JuceCorvaneLib::Debug::DebugWindow;

class DebugTools : public Corvane::Test::DisplayTest
{
protected:
    // Room for the panel, the debug window and the widget editor side by side.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(1920, 1600); }
    void SetUp() override;
    void TearDown() override;

    Corvane::JuceCorvaneLib::UIBuilder& Builder() const;
    SmartComponent* Find(const std::string& inTitle) const;
    DebugWindow* Tool() const { return Builder().GetDebugWindow(); }
    DebugController& Controller() const { return Tool()->GetController(); }
    // Keys typed with the X server's keyboard into the focused window ("shift+d").
    static void Type(const std::string& inKeys);
    // A click in the middle of the component, holding the key ("alt"; none when empty).
    static void Click(juce::Component& inComponent, const std::string& inKey = {});
    static bool WaitFor(const std::function<bool()>& inCondition);
    // The screen's area once it stops changing.
    static juce::Image Settled(juce::Rectangle<int> inArea);

    ProductTest::ProductInProcess mProduct{48000.0, 256};
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    ::_XDisplay* mDisplay = nullptr;
    unsigned long mHostWindow = 0;
};

} // namespace DebugToolsTest
