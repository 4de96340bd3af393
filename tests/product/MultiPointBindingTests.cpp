// The multi-point envelope editor built from its element and bound to the function parameters of
// the product's amplitude envelope of line 1 in its multi-point mode: dragging a bend handle and a
// point with the X server's own mouse changes the parameters as one undo step each, the engine
// plays the changed envelope (a fade-in bent to rise early, then a note at full level from its
// start), and undo puts the parameters and the point back. The parameters are internal ones: the
// host hears no edit of them.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/common/AudioTestUtils.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <map>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kMultiPointBindingTestsRate = 48000.0;
constexpr int32_t kMultiPointBindingTestsBlock = 256;
constexpr int kPoints = 16;

class MultiPointBinding : public Corvane::Test::DisplayTest
{
};

// The level of a new note (another key each time, on a voice of its own) in its first 100 ms.
double MultiPointEarlyLevel(ProductInProcess& ioProduct, uint8_t inKey)
{
    ioProduct.Play(2, kMultiPointBindingTestsBlock, {{0, {0x90, inKey, 100}}});
    const std::vector<float> early = ioProduct.Play(18, kMultiPointBindingTestsBlock);
    ioProduct.Play(20, kMultiPointBindingTestsBlock, {{0, {0x80, inKey, 0}}});
    return Corvane::Test::Rms(early);
}

// The editor's way to a parameter for the test's own reads and writes.
struct Probe : DeclarativeUI::IViewControlled
{
    explicit Probe(DeclarativeUI::IParameterControllerGenerator* inGenerator) : IViewControlled(inGenerator, {}, nullptr) {}
    void ParameterValueChanged(int32_t) override {}
};

std::string Element()
{
    std::string text = R"(<multisegment x="0" y="0" w="400" h="116" segment-color="ff4fc3f7" max-points="16"
                                         max-tension="10" widgets-scale="0.25" bg-color="ff1e2127">)";
    const auto entry = [&text](const std::string& inParam, const std::string& inTitle) {
        text += R"(<multiple_params param=")" + inParam + R"(" title=")" + inTitle + R"("/>)";
    };
    for (int i = 0; i < kPoints; ++i)
    {
        entry("Osc1_Function3_PointX" + std::to_string(i), "x" + std::to_string(i));
        entry("Osc1_Function3_PointY" + std::to_string(i), "y" + std::to_string(i));
    }
    for (int j = 0; j + 1 < kPoints; ++j)
        entry("Osc1_Function3_Tension" + std::to_string(j), "c" + std::to_string(j));
    entry("Osc1_Function3_LastActivePointIndex", "EnvelopLastActivePointIndex");
    return text + "</multisegment>";
}
} // namespace

TEST_F(MultiPointBinding, DraggingAPointOrAHandleIsOneUndoStepOfTheFunctionsParameters)
{
    ProductInProcess product(kMultiPointBindingTestsRate, kMultiPointBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = std::chrono::steady_clock::now() + std::chrono::milliseconds(3100);
    product.Play(2, kMultiPointBindingTestsBlock);
    auto* host = product.mPlugin->GetHostContext();
    const auto id = [&](const std::string& inName) { return product.ParamId(inName); };
    Corvane::VodizivUdo::VuvorGuiParamControllerGenerator generator(product.mController,
                                                                   &product.mController->GetUndoSystem());
    // The function's parameters are internal ones (the host saves them with the state but does not
    // list them): the test reads and writes them as the editor does.
    Probe probe(&generator);
    std::map<std::string, std::unique_ptr<DeclarativeUI::IParameterController>> controllers;
    const auto param = [&](const std::string& inName) -> DeclarativeUI::IParameterController& {
        auto& controller = controllers[inName];
        if (!controller)
            controller = generator.CreateParameterController(id(inName), nullptr, &probe);
        return *controller;
    };
    // The amplitude envelope of line 1 plays its multi-point curve: a fade-in from point 0 (level
    // 0) to the sustain point 1 half way (level 1), a release to point 2 (level 0). Its segments
    // take seconds: the first 100 ms of a note sound point 0's level and the start of the fade-in.
    param("Osc1_AMPEGMode").SetValue(false, 1.0f);
    const std::pair<const char*, float> curve[] = {
        {"Osc1_Function3_LastActivePointIndex", 2.0f / 15.0f}, {"Osc1_Function3_PointX1", 0.5f},
        {"Osc1_Function3_PointY0", 0.0f},
        {"Osc1_Function3_PointY1", 1.0f}, {"Osc1_Function3_PointX2", 1.0f}, {"Osc1_Function3_PointY2", 0.0f},
        {"Osc1_Function3_Tension0", 0.5f}, {"Osc1_Function3_Tension1", 0.5f},
        {"Osc1_Function3_SustainPoint", 1.0f / 15.0f}};
    for (const auto& [name, value] : curve)
        param(name).SetValue(false, value);
    // The engine switches the envelope's mode between blocks.
    product.Play(4, kMultiPointBindingTestsBlock);
    SShared shared;
    shared.mParamControllerGenerator = &generator;
    shared.mParamResolver = [&](const std::string&, const std::string& inName, bool&) {
        const auto found = product.mController->GetParamIdFromName(inName);
        return found.has_value() ? int32_t(*found) : -1;
    };
    std::string text = Element();
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    std::unique_ptr<BasicMultiPointEnvelopEditor> editor(
        BasicMultiPointEnvelopEditor::Create(document.first_node(), "amp", shared));
    editor->setBounds(0, 0, 400, 116);
    editor->SmartComponent::InitFromXML(document.first_node(), shared);
    editor->setBounds(0, 0, 400, 116);
    editor->UpdateAfterChildrenLoading();
    editor->addToDesktop(0);
    editor->setTopLeftPosition(200, 200);
    editor->setVisible(true);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));
    ASSERT_EQ(editor->GetActiveCount(), 3);
    const juce::Point<int> first = editor->GetPoint(0).GetCentre();
    EXPECT_EQ(first, juce::Point<int>(0, 108));
    const double straight = MultiPointEarlyLevel(product, 60);

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // The fade-in's handle 40 px up: the segment rises early, one edit of its curve.
    const juce::Point<int> handle = editor->GetHandle(0).getBounds().getCentre();
    Corvane::Test::MouseDrag(*editor, handle.toFloat(), handle.toFloat() + juce::Point<float>(0, -40));
    const float bent = param("Osc1_Function3_Tension0").GetValue();
    EXPECT_LT(bent, 0.5f);
    EXPECT_NEAR(bent, editor->mSegmentCurve[0], 1e-6);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    const double early = MultiPointEarlyLevel(product, 62);
    EXPECT_GT(early, straight * 5.0) << "bent " << early << " straight " << straight;

    // Point 0 dragged to the top: level 1 (its x stays at the left edge), one more step; the
    // note sounds at once.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    Corvane::Test::MouseDrag(*editor, first.toFloat(), first.toFloat() + juce::Point<float>(30, -100));
    EXPECT_EQ(editor->GetPoint(0).GetCentre(), juce::Point<int>(0, 8));
    EXPECT_NEAR(param("Osc1_Function3_PointY0").GetValue(), 1.0, 1e-6);
    EXPECT_NEAR(param("Osc1_Function3_PointX0").GetValue(), 0.0, 1e-6);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);
    const double full = MultiPointEarlyLevel(product, 64);
    EXPECT_GT(full, early * 2.0) << "full " << full << " bent " << early;
    // The internal parameters are not the host's: it hears no edit of them.
    EXPECT_TRUE(host->TakeEdits().empty());

    // Undo takes both back, and the point and the handle with them.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(param("Osc1_Function3_PointY0").GetValue(), 0.0, 1e-6);
    EXPECT_EQ(editor->GetPoint(0).GetCentre(), first);
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(param("Osc1_Function3_Tension0").GetValue(), 0.5, 1e-6);
    EXPECT_EQ(editor->GetHandle(0).getBounds().getCentre(), handle);
}
