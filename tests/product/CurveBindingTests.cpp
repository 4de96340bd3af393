// The XY pad bound to two parameters of the product's controller as the editor binds them (line 1's
// and line 2's DCW base), dragged with the X server's own pointer: both parameters follow the pointer,
// the host hears both as edits, the undo history holds the drag as one step, and undo puts both
// parameters and the pin back.

#include "BoundElements.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/widgets/XYPad.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using namespace ProductTest;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;

class CurveBinding : public Corvane::Test::DisplayTest
{
protected:
    static void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
};
} // namespace

TEST_F(CurveBinding, AnXYPadDragMovesBothParametersAsOneUndoStep)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kBlock);
    const uint32_t x = product.ParamId("Osc1_DCWBase"), y = product.ParamId("Osc2_DCWBase");
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    ElementXml xml;
    const auto& node = xml.Parse(R"(<xypad x="0" y="0" w="200" h="200" bg-color="ff202428">
        <multiple_params param="Osc1_DCWBase" title="XYPad X"/>
        <multiple_params param="Osc2_DCWBase" title="XYPad Y"/></xypad>)");
    std::unique_ptr<XYPad> pad(XYPad::Create(&node, "Pad", binding.mShared));
    auto* pin = new DeclarativeUI::SmartComponent("Pad Pin");
    pin->setSize(20, 20);
    pad->addAndMakeVisible(pin);
    pad->AddNamedChild(pin);
    ShowBuilt(*pad, node, binding.mShared, {200, 200, 200, 200});
    // The pin keeps its size through the pad's layouts, as a pin of the description does.
    pin->setSize(20, 20);
    pin->RememberChildBounds();
    pad->UpdatePinPosition();
    ASSERT_TRUE(UiSession::RunUntil([&] { return pad->isShowing() && pad->getPeer() != nullptr; }, 20s));
    const double x0 = editController->getParamNormalized(x), y0 = editController->getParamNormalized(y);
    EXPECT_EQ(pad->GetValues(), juce::Point<float>(float(x0), float(y0)));
    const juce::Point<int> pinAtStart = pin->getPosition();

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // From the middle to a quarter from the left and the top: X 0.25 and Y 0.75.
    const juce::Point<int> origin = pad->getScreenPosition();
    MoveTo(origin + juce::Point<int>(100, 100));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return editController->getParamNormalized(x) == 0.5; }, 20s));
    for (const int step : {90, 80, 70, 55})
    {
        MoveTo(origin + juce::Point<int>(step, step));
        ASSERT_TRUE(UiSession::RunUntil([&] { return pad->GetValues().x == float(step - 10) / 180.0f; }, 20s)) << step;
    }
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(); }, 20s));
    UiSession::RunUntil([&] { return undo.GetTransactionCount() == stepsBefore + 1; }, 5s);

    EXPECT_NEAR(editController->getParamNormalized(x), 0.25, 1e-6);
    EXPECT_NEAR(editController->getParamNormalized(y), 0.75, 1e-6);
    EXPECT_EQ(pin->getPosition(), juce::Point<int>(45, 45));
    // The host heard both parameters, a begin before the first perform of each.
    const std::vector<HostContext::Edit> edits = host->TakeEdits();
    std::set<uint32_t> begun, performed;
    for (const HostContext::Edit& edit : edits)
    {
        EXPECT_TRUE(edit.id == x || edit.id == y) << edit.id;
        if (edit.kind == 'b')
            begun.insert(edit.id);
        if (edit.kind == 'p')
        {
            EXPECT_TRUE(begun.count(edit.id)) << edit.id;
            performed.insert(edit.id);
        }
    }
    EXPECT_EQ(performed, (std::set<uint32_t>{x, y}));
    // One step of the history, which takes both back, and the pin with them.
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(editController->getParamNormalized(x), x0, 1e-6);
    EXPECT_NEAR(editController->getParamNormalized(y), y0, 1e-6);
    EXPECT_EQ(pin->getPosition(), pinAtStart);
}
