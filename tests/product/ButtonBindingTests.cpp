// Buttons built from their elements and bound to the product's parameters as the editor binds
// them: a click on the desktop window reaches the host as one edit (begin, perform, end) and the
// undo history as one step, and the buttons follow the host's changes.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using namespace ProductTest;

namespace
{
constexpr double kButtonBindingTestsRate = 48000.0;
constexpr int32_t kButtonBindingTestsBlock = 256;

class ButtonBinding : public Corvane::Test::DisplayTest
{
};

// A button element built as the view's builder does, shown in a window of its own.
template <class Element>
std::unique_ptr<Element> Show(const char* inXml, SShared& ioShared, ElementXml& ioXml, int inTop)
{
    const auto& node = ioXml.Parse(inXml);
    std::unique_ptr<Element> button(Element::Create(&node, "button", ioShared));
    ShowBuilt(*button, node, ioShared, {0, inTop, 80, 30});
    return button;
}
} // namespace

TEST_F(ButtonBinding, AClickIsOneEditAndOneUndoStepAndTheButtonsFollowTheHost)
{
    ProductInProcess product(kButtonBindingTestsRate, kButtonBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kButtonBindingTestsBlock);
    const auto mode = product.mController->GetParamIdFromName("PolyMode");
    const auto effect = product.mController->GetParamIdFromName("FX1_ModuleType");
    ASSERT_TRUE(mode.has_value() && effect.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    SShared& shared = binding.mShared;
    ElementXml xml[2];
    auto toggle = Show<ButtonControlled>(R"(<buttoncontrolled x="0" y="0" w="80" h="30" param="PolyMode" bg-color="ff303030"
                                              text="Mono" text-active="Poly"/>)",
                                         shared, xml[0], 0);
    auto circular = Show<CircularButton>(R"(<circularbutton x="0" y="0" w="80" h="30" param="FX1_ModuleType" bg-color="ff303030"
                                              values-skipped="1"/>)",
                                         shared, xml[1], 60);
    EXPECT_EQ(circular->GetParamValueCount(-1), 10);
    // The windows are mapped and placed before the pointer goes over them.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));

    // The host switches the mode: the button shows it.
    ASSERT_EQ(editController->setParamNormalized(*mode, 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(toggle->GetToggleState());
    ASSERT_EQ(editController->setParamNormalized(*mode, 0.0), Steinberg::kResultOk);
    EXPECT_FALSE(toggle->GetToggleState());

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // The toolkit asks the X server where the pointer is to tell whether a release is over the
    // button: the server's pointer goes there first.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "40", "15"}));
    Corvane::Test::MouseClick(*toggle, {40.0f, 15.0f});
    ProductTest::ExpectOneGesture(host->TakeEdits(), *mode, 1.0, 1);
    EXPECT_TRUE(toggle->GetToggleState());
    EXPECT_EQ(toggle->GetText(), "Poly");
    EXPECT_DOUBLE_EQ(editController->getParamNormalized(*mode), 1.0);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);

    // The circular button steps over the skipped value: None to Delay, one more edit and step.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    host->TakeEdits();
    Corvane::Test::MouseClick(*circular, {40.0f, 15.0f});
    ProductTest::ExpectOneGesture(host->TakeEdits(), *effect, 2.0 / 9.0, 1);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);

    // Undoing both gives the former values back, and the toggle follows.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(editController->getParamNormalized(*effect), 0.0, 1e-6);
    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(toggle->GetToggleState());
    EXPECT_NEAR(editController->getParamNormalized(*mode), 0.0, 1e-6);
}
