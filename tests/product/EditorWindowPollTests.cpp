// The editor's window poll on a private X server: the product's panel in the editor view, embedded
// in a host window. While the pointer rests on a knob the message bar shows its parameter; when the
// editor's window loses the keyboard focus to another window, or is hidden, the bar is cleared, and
// the controller's "GUI Visible" follows the window's visibility. While the window's states stay,
// the poll slows down; a change of the panel's visibility makes it fast at once.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using Corvane::Lumo::LumoUIBuilder;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::VuvorBaseView;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;
using namespace std::chrono_literals;

namespace
{

// A top-level window of the X server with a peer, as a host's window.
class Window : public juce::Component
{
public:
    Window(int inX, int inWidth, int inHeight)
    {
        setBounds(inX, 0, inWidth, inHeight);
        addToDesktop(0);
        setVisible(true);
    }
    ~Window() override { removeFromDesktop(); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
    // Gives the X keyboard focus to the window (once it is mapped).
    bool TakeFocus()
    {
        return UiSession::RunUntil(
            [this] {
                getPeer()->grabFocus();
                return getPeer()->isFocused();
            },
            30s);
    }
};

class EditorWindowPoll : public Corvane::Test::DisplayTest
{
protected:
    ~EditorWindowPoll() override { juce::Desktop::setMousePosition(mPointer); }

    // The X server's pointer rests on the middle of the panel's control until the bar's label shows
    // the text (moved again now and then: a window mapped late gets no entry from the first move).
    bool RestOn(VuvorViewComp& inRoot, const std::string& inTitle, const std::string& inText)
    {
        auto* control = inRoot.FindChild(inTitle, true);
        if (control == nullptr || Label(inRoot) == nullptr)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        for (int move = 0; std::chrono::steady_clock::now() < deadline; ++move)
        {
            const juce::Point<int> at = control->getScreenBounds().getCentre() + juce::Point<int>(move % 2, 0);
            if (!Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}))
                return false;
            if (UiSession::RunUntil([&] { return Label(inRoot)->GetText() == inText; }, 2s))
                return true;
        }
        std::printf("the label shows \"%s\"\n", Label(inRoot)->GetText().c_str());
        return false;
    }
    static Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* Label(VuvorViewComp& inRoot)
    {
        return inRoot.FindChild(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName, true);
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

} // namespace

TEST_F(EditorWindowPoll, LosingTheFocusOrBeingHiddenClearsTheParameterTooltip)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    VuvorViewComp root;
    LumoUIBuilder builder(*product.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(ProductTest::ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", ""))
        << builder.GetLastError();
    {
        Window host(0, root.getWidth(), root.getHeight());
        Window other(root.getWidth() + 20, 200, 100);
        auto view = Steinberg::owned(new VuvorBaseView(*product.mController, &root, &builder, true));
        ASSERT_EQ(view->attached(host.getWindowHandle(), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        juce::Component& editor = *view->GetComponent();
        const auto focusEditor = [&] {
            return UiSession::RunUntil(
                [&] {
                    editor.getPeer()->grabFocus();
                    return editor.getPeer()->isFocused();
                },
                30s);
        };
        ASSERT_TRUE(focusEditor());
        EXPECT_TRUE(product.mController->IsSlotGuiVisible(0));

        // Another window takes the focus: the bar is cleared although the pointer stays.
        ASSERT_TRUE(RestOn(root, "Master Volume", "Master Volume: -6.00 dB"));
        ASSERT_TRUE(other.TakeFocus());
        EXPECT_TRUE(UiSession::RunUntil([&] { return Label(root)->GetText().empty(); }, 30s))
            << Label(root)->GetText();

        // The editor focused again shows the knob once the pointer comes back to it.
        ASSERT_TRUE(focusEditor());
        ASSERT_TRUE(RestOn(root, "Product Name", ""));
        ASSERT_TRUE(RestOn(root, "Master Volume", "Master Volume: -6.00 dB"));
        // Still, the poll slows down to its longest period.
        EXPECT_TRUE(UiSession::RunUntil([&] { return view->PollPeriodMs() == VuvorBaseView::kStillPollMs; }, 30s))
            << view->PollPeriodMs();
        // Hidden, it clears the bar and tells the controller; shown again, the controller hears it.
        editor.setVisible(false);
        EXPECT_EQ(view->PollPeriodMs(), VuvorBaseView::kPollMs) << "hiding the panel left the poll slow";
        EXPECT_TRUE(UiSession::RunUntil([&] { return Label(root)->GetText().empty(); }, 30s))
            << Label(root)->GetText();
        EXPECT_TRUE(UiSession::RunUntil([&] { return !product.mController->IsSlotGuiVisible(0); }, 30s));
        editor.setVisible(true);
        EXPECT_TRUE(UiSession::RunUntil([&] { return product.mController->IsSlotGuiVisible(0); }, 30s));

        EXPECT_EQ(view->removed(), Steinberg::kResultOk);
    }
}
