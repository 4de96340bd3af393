// A soft knob and a soft bar built from their elements through the element factory's slider rows
// and bound to the product's parameters as the editor binds them: a drag on the desktop window, a
// wheel step and a typed value each reach the host as one edit (begin, performs, end) and the
// undo history as one step, the engine plays the new value, a double click returns to the
// default, and the widgets follow the host.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cstring>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Host::HostContext;
using namespace ProductTest;

namespace
{
constexpr double kSliderBindingTestsRate = 48000.0;
constexpr int32_t kSliderBindingTestsBlock = 256;

class SliderBinding : public Corvane::Test::DisplayTest
{
};

// The edits of one gesture on the id: begin first, end last, performs between them.
// A slider element built as the view's builder does, shown in a window of its own away from the
// screen's edges (the hidden pointer of a drag moves freely around it).
std::unique_ptr<ISlider> ShowSlider(const char* inXml, SShared& ioShared, ElementXml& ioXml, juce::Rectangle<int> inPlace)
{
    const auto& node = ioXml.Parse(inXml);
    std::unique_ptr<ISlider> slider = CreateSlider(node, "slider", ioShared);
    ShowBuilt(*slider, node, ioShared, inPlace);
    return slider;
}
} // namespace

TEST_F(SliderBinding, DraggingAKnobIsOneEditOneUndoStepAndTheEngineHearsIt)
{
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kSliderBindingTestsBlock);
    const auto volume = product.mController->GetParamIdFromName("MasterVolume");
    const auto macro = product.mController->GetParamIdFromName("Macro1");
    ASSERT_TRUE(volume.has_value() && macro.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    SShared& shared = binding.mShared;
    ElementXml xml[2];
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume" bg-color="ff3a3a40"
                                   fg-color="ff4fb3ff" snap-to-precision="none"/>)",
                     shared, xml[0], {200, 200, 80, 80});
    auto bar = ShowSlider(R"(<slider view="softbar" x="0" y="0" w="160" h="20" param="Macro1" horizontal="1"
                               bg-color="ff3a3a40" fg-color="ff4fb3ff"/>)",
                    shared, xml[1], {200, 400, 160, 20});
    ASSERT_NE(dynamic_cast<SoftKnob*>(knob.get()), nullptr);
    ASSERT_NE(dynamic_cast<SoftBar*>(bar.get()), nullptr);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));

    // The host moves the parameter: the knob shows it.
    ASSERT_EQ(editController->setParamNormalized(*volume, 0.3), Steinberg::kResultOk);
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.3f, 1e-6f);
    const double quiet = product.NoteLevel(kSliderBindingTestsBlock);

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // 100 pixels up at 0.004 per pixel.
    Corvane::Test::MouseDrag(*knob, {40.0f, 70.0f}, {40.0f, -30.0f}, 10);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *volume, 0.7, 0, 0.005);
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.7, 0.005);
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.7f, 0.005f);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    const double loud = product.NoteLevel(kSliderBindingTestsBlock);
    EXPECT_GT(loud, quiet * 1.5) << "loud " << loud << " quiet " << quiet;

    // A drag along the bar: one edit of its own parameter, one more step.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    host->TakeEdits();
    const double macroBefore = editController->getParamNormalized(*macro);
    Corvane::Test::MouseDrag(*bar, {20.0f, 10.0f}, {70.0f, 10.0f}, 5);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *macro, std::min(1.0, macroBefore + 0.2), 0, 0.005);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);

    // Undo puts both back, and the widgets follow.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(bar->GetPaintedPosition(), float(macroBefore), 1e-5f);
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.3f, 1e-5f);
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.3, 1e-5);

    // A double click returns the knob to the parameter's default: the value the host sees.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    host->TakeEdits();
    Corvane::Test::MouseClick(*knob, {40.0f, 40.0f});
    Corvane::Test::MouseClick(*knob, {40.0f, 40.0f});
    const auto edits = host->TakeEdits();
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back().kind, 'e');
    const double defaultValue = editController->getParamNormalized(*volume);
    EXPECT_NE(defaultValue, 0.3);
    EXPECT_NEAR(knob->GetPaintedPosition(), float(defaultValue), 1e-5f);
    // One undo step takes the reset back.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.3, 1e-5);
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.3f, 1e-5f);
}

TEST_F(SliderBinding, WheelStepsTypedValuesAndAutomationReachTheHostAndTheEngine)
{
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kSliderBindingTestsBlock);
    const auto volume = product.mController->GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    EditorBinding binding(product);
    SShared& shared = binding.mShared;
    ElementXml xml;
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume" bg-color="ff3a3a40"
                                   fg-color="ff4fb3ff" snap-to-precision="none" use-wheel="true"/>)",
                     shared, xml, {200, 200, 80, 80});
    // The typed value: a "knob" element of the draggable-text style, built by the element factory
    // as the editor builds it.
    ElementXml typedXml;
    const auto& typedNode = typedXml.Parse(R"(<knob x="0" y="0" w="80" h="24" param="MasterVolume" style="kDraggableText"
                                                 type-value="1" bg-color="ff3a3a40"/>)");
    std::unique_ptr<Slider> field(Slider::Create(&typedNode, "field", shared));
    ASSERT_NE(field, nullptr);
    ShowBuilt(*field, typedNode, shared, {200, 400, 80, 24});
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));

    // Host automation moves the knob and the field.
    ASSERT_EQ(editController->setParamNormalized(*volume, 0.3), Steinberg::kResultOk);
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.3f, 1e-6f);
    const double quiet = product.NoteLevel(kSliderBindingTestsBlock);

    std::this_thread::sleep_until(historyOpens);
    host->TakeEdits();
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    // Three wheel steps up: each one edit of its own and one undo step (the undo history joins
    // changes closer than its step window, so the steps come apart), 0.04 each (a half unit is a
    // 10-pixel drag at 0.004 per pixel). The first step moves like the others.
    for (int step = 0; step < 3; ++step)
    {
        Corvane::Test::MouseWheel(*knob, {40.0f, 40.0f}, 0.5f);
        Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    }
    const auto edits = host->TakeEdits();
    std::string kinds;
    for (const auto& edit : edits)
    {
        EXPECT_EQ(edit.id, *volume);
        kinds += edit.kind;
    }
    EXPECT_EQ(kinds, "bpebpebpe");
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.42, 0.005);
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.42f, 0.005f);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 3);

    // A typed value: a double click opens the field's editor, the return key writes it.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    host->TakeEdits();
    Corvane::Test::MouseClick(*field, {40.0f, 12.0f});
    Corvane::Test::MouseClick(*field, {40.0f, 12.0f});
    ASSERT_NE(field->GetTextEditor(), nullptr);
    ASSERT_TRUE(field->GetTextEditor()->isVisible());
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(100));
    host->TakeEdits();
    const int stepsBeforeTyping = undo.GetTransactionCount();
    field->GetTextEditor()->setText("", false);
    for (const char c : std::string("6"))
        Corvane::Test::PressKey(*field, juce::KeyPress(0, juce::ModifierKeys(), juce::juce_wchar(c)));
    Corvane::Test::PressKey(*field, juce::KeyPress(juce::KeyPress::returnKey));
    ProductTest::ExpectOneGesture(host->TakeEdits(), *volume, editController->getParamNormalized(*volume), 1);
    const auto mapping = field->GetParameterController(-1)->GetMapping();
    EXPECT_NEAR(mapping.ToPlain(float(editController->getParamNormalized(*volume))), 6.0f, 0.05f);
    EXPECT_NEAR(knob->GetPaintedPosition(), float(editController->getParamNormalized(*volume)), 1e-5f);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBeforeTyping + 1);
    const double loud = product.NoteLevel(kSliderBindingTestsBlock);
    EXPECT_GT(loud, quiet * 1.5) << "loud " << loud << " quiet " << quiet;
}

TEST_F(SliderBinding, AModulatedKnobShowsTheModulationTheEngineReports)
{
    // A live host's mode with the editor open: the engine reports what the editor shows.
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock, true);
    ASSERT_TRUE(product.mPlugin);
    product.mController->SetGuiVisible(true);
    auto* editController = product.mPlugin->GetController();
    const auto id = [&](const std::string& inName) { return product.ParamId(inName); };
    // LFO 1 modulates the first effect slot's filter with a quarter of its swing.
    const auto amount = id("Modulations_ControlDst30_ControlSrc10_Amount");
    const auto trace = id("LFO1_Feedback");
    for (const auto& [param, value] : std::vector<std::pair<uint32_t, double>>{
             {id("FX1_ModuleType"), 0.65}, {id("FX1_MultiModeFilter_MultiModeFilter_Freq"), 0.3}, {amount, 0.625}})
        ASSERT_EQ(editController->setParamNormalized(param, value), Steinberg::kResultOk) << param;
    product.Play(8, kSliderBindingTestsBlock);

    // The knob of the modulated parameter, its amount and the modulating source's trace as the
    // engine reports it (eight bytes, a byte per sample of the LFO).
    EditorBinding binding(product);
    ElementXml xml;
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="FX1_MultiModeFilter_MultiModeFilter_Freq"
                                   type="modulation" mod-assign-always-on="1" feedback-over-modulation="1"
                                   feedback-data-type="byte" feedback-history-size="8"
                                   bg-color="ff3a3a40" fg-color="ff4fb3ff">
                          <multiple_params param="Modulations_ControlDst30_ControlSrc10_Amount" title="mod-amount"/>
                          <multiple_params param="LFO1_Feedback" title="feedback"/>
                        </softknob>)",
                     binding.mShared, xml, {200, 200, 80, 80});
    auto* display = dynamic_cast<WithModulationDisplay*>(knob.get());
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->mAssignMode);
    EXPECT_EQ(display->mDataSize, 8u);
    EXPECT_NEAR(knob->GetPosition(int32_t(amount)), 0.625f, 1e-6f);

    // The statistics the knob draws are those of the trace the controller last received; the LFO
    // moves, so two of its reports differ.
    const auto reported = [&] {
        const void* data = nullptr;
        std::size_t size = 0;
        std::vector<float> values;
        if (product.mController->GetParamData(trace, data, size))
            for (std::size_t i = 0; i < size; ++i)
                values.push_back(float(static_cast<const uint8_t*>(data)[i]) * 0.003921569f);
        return values;
    };
    std::vector<ValueRangeRecord> seen;
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil(
        [&] {
            product.Play(4, kSliderBindingTestsBlock);
            product.RunMessageTimers();
            const auto values = reported();
            if (values.size() != 8 || display->mRecord.mMean == -1.0f)
                return false;
            EXPECT_EQ(display->mRecord, WithFeedback::ComputeRecord(values, 8, 0, false));
            if (seen.empty() || seen.back() != display->mRecord)
                seen.push_back(display->mRecord);
            return seen.size() >= 3;
        },
        std::chrono::seconds(30)))
        << seen.size() << " reports reached the knob";
    for (const auto& record : seen)
    {
        EXPECT_LE(record.mMinimum, record.mMean + 1e-6f);
        EXPECT_LE(record.mMean, record.mMaximum + 1e-6f);
    }
    // The knob's own value stays where the host put it.
    EXPECT_NEAR(knob->GetPaintedPosition(), 0.3f, 1e-6f);
}

TEST_F(SliderBinding, InMidiLearnModeADragChoosesTheKnobForLearningAndLeavesItsValue)
{
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();
    ASSERT_EQ(editController->setParamNormalized(*volume, 0.3), Steinberg::kResultOk);

    EditorBinding binding(product);
    ElementXml xml;
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume" bg-color="ff3a3a40"
                                   fg-color="ff4fb3ff" snap-to-precision="none"/>)",
                     binding.mShared, xml, {200, 200, 80, 80});
    const DeclarativeUI::MidiAssignable& state = knob->GetMidiAssignable(int32_t(*volume));
    ASSERT_TRUE(state.IsAssignable());
    EXPECT_FALSE(state.IsLearnMode());
    const juce::Image plain = Corvane::Test::RenderComponent(*knob);

    // Learn mode on at the controller: the knob follows, and a drag on it chooses its parameter
    // for learning without an edit.
    controller.SetMidiLearnMode(true);
    EXPECT_TRUE(state.IsLearnMode());
    host->TakeEdits();
    Corvane::Test::MouseDrag(*knob, {40.0f, 70.0f}, {40.0f, -30.0f}, 10);
    EXPECT_TRUE(host->TakeEdits().empty());
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.3, 1e-6);
    EXPECT_EQ(controller.GetMidiLearnSelectionForUI(), *volume);
    EXPECT_TRUE(state.IsSelected());
    const juce::Colour selected = DeclarativeUI::MidiAssignable::GetOverlayColours().mSelected.withAlpha(juce::uint8(0x80));
    EXPECT_EQ(knob->GetMidiOverlayColour().getARGB(), selected.getARGB());
    const juce::Image chosen = Corvane::Test::RenderComponent(*knob);
    EXPECT_GT(Corvane::Test::ComparePictures(chosen, plain, 12).mDifferingPixels, 200);

    // A moved controller is learned: the knob shows the assignment.
    controller.LearnMidiController(74, 2);
    EXPECT_EQ(state.GetController(), 74);
    EXPECT_EQ(state.GetChannel(), 2);

    // Out of learn mode the knob shows nothing more and a drag edits again.
    controller.SetMidiLearnMode(false);
    EXPECT_FALSE(state.IsLearnMode());
    EXPECT_EQ(knob->GetMidiOverlayColour().getAlpha(), 0);
    EXPECT_EQ(Corvane::Test::ComparePictures(Corvane::Test::RenderComponent(*knob), plain, 12).mDifferingPixels, 0);
    Corvane::Test::MouseDrag(*knob, {40.0f, 70.0f}, {40.0f, -30.0f}, 10);
    EXPECT_GT(editController->getParamNormalized(*volume), 0.5);
    // A knob built while learn mode is on shows it from the start, with the assignment.
    controller.SetMidiLearnMode(true);
    ElementXml laterXml;
    auto later = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume"/>)", binding.mShared, laterXml,
                      {300, 200, 80, 80});
    EXPECT_TRUE(later->GetMidiAssignable(int32_t(*volume)).IsLearnMode());
    EXPECT_EQ(later->GetMidiAssignable(int32_t(*volume)).GetController(), 74);
    controller.SetMidiLearnMode(false);
}

// The knob shows what the configuration manager itself changes (the assignment list's edits go
// there), and refuses an assignment record whose controller or channel lies outside their
// ranges instead of showing it as another controller.
TEST_F(SliderBinding, TheKnobFollowsTheManagersEditsAndRefusesRecordsOutOfRange)
{
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    const auto record = controller.GetReservedInternalParamId(
        Corvane::VodizivUdo::ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    ASSERT_TRUE(volume && record);
    EditorBinding binding(product);
    ElementXml xml;
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume"/>)", binding.mShared, xml,
                     {200, 200, 80, 80});
    const DeclarativeUI::MidiAssignable& state = knob->GetMidiAssignable(int32_t(*volume));
    auto& configs = controller.GetMidiConfigs();
    ASSERT_TRUE(configs.SetMIDICCAssigned(int32_t(*volume), 40, 3, false));
    EXPECT_EQ(state.GetController(), 40);
    EXPECT_EQ(state.GetChannel(), 3);

    struct Case
    {
        int32_t controller, channel;
    };
    for (const Case& c : {Case{130, 3}, Case{-2, 3}, Case{40, 16}, Case{40, -5}, Case{-1, 3}})
    {
        SCOPED_TRACE(std::to_string(c.controller) + " " + std::to_string(c.channel));
        uint8_t bytes[24] = {};
        const int32_t fields[3] = {int32_t(*volume), c.controller, c.channel};
        std::memcpy(bytes, fields, sizeof(fields));
        Corvane::VodizivUdo::ParamValue value;
        value.SetData(bytes, sizeof(bytes));
        controller.ForceParamValue(Corvane::VodizivUdo::SourceKind::kFramework, *record, value);
        EXPECT_EQ(state.GetController(), 40);
        EXPECT_EQ(state.GetChannel(), 3);
    }
    // Taken away by the manager: the knob shows no controller.
    ASSERT_TRUE(configs.SetMIDICCAssigned(int32_t(*volume), -1, -1, false));
    EXPECT_EQ(state.GetController(), -1);
}

// The macros' assign mode as the mapping manager publishes it reaches the knobs: the mode, the
// destinations of the edited macro, and the destination being edited.
TEST_F(SliderBinding, InMacroAssignModeAKnobShowsWhetherTheEditedMacroDrivesItOrIsEdited)
{
    ProductInProcess product(kSliderBindingTestsRate, kSliderBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    auto* mapping = dynamic_cast<Corvane::VodizivUdo::ParamMappingMgr*>(controller.GetParamMappingMgr());
    ASSERT_NE(mapping, nullptr);
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    const auto cutoff = controller.GetParamIdFromName("FX1_MultiModeFilter_MultiModeFilter_Freq");
    ASSERT_TRUE(volume && cutoff);
    EditorBinding binding(product);
    ElementXml xml, otherXml;
    auto knob = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="MasterVolume"/>)", binding.mShared, xml,
                     {200, 200, 80, 80});
    auto other = ShowSlider(R"(<softknob x="0" y="0" w="80" h="80" param="FX1_MultiModeFilter_MultiModeFilter_Freq"/>)",
                      binding.mShared, otherXml, {300, 200, 80, 80});
    const DeclarativeUI::MidiAssignable& state = knob->GetMidiAssignable(int32_t(*volume));
    ASSERT_TRUE(state.IsMapAssignable());
    ASSERT_TRUE(other->GetMidiAssignable(int32_t(*cutoff)).IsMapAssignable());
    const auto& colours = DeclarativeUI::MidiAssignable::GetOverlayColours();
    const juce::Colour marked = colours.mAssigned.withAlpha(juce::uint8(0x80));
    const juce::Colour open = colours.mHover.withAlpha(juce::uint8(0x80));

    mapping->SetAssignMode(true);
    EXPECT_TRUE(state.IsMapAssignModeOn());
    EXPECT_EQ(knob->GetMidiOverlayColour(), open);
    // A press in assign mode gives the edited macro its destination and ends the mode.
    ASSERT_TRUE(mapping->AssignParamToMacro(*volume));
    EXPECT_FALSE(state.IsMapAssignModeOn());
    EXPECT_EQ(knob->GetMidiOverlayColour().getAlpha(), 0);
    mapping->SetAssignMode(true);
    EXPECT_EQ(knob->GetMidiOverlayColour(), marked) << "a destination of the edited macro";
    EXPECT_EQ(other->GetMidiOverlayColour(), open);
    mapping->SetCurrentAssignTarget(int32_t(*cutoff));
    EXPECT_EQ(other->GetMidiOverlayColour(), marked) << "the destination being edited";
    mapping->SetCurrentAssignTarget(-1);
    EXPECT_EQ(other->GetMidiOverlayColour(), open);
    mapping->SetAssignMode(false);
    EXPECT_EQ(knob->GetMidiOverlayColour().getAlpha(), 0);
    EXPECT_EQ(other->GetMidiOverlayColour().getAlpha(), 0);
    // Back in the mode the marks are the edited macro's again.
    mapping->SetAssignMode(true);
    EXPECT_EQ(knob->GetMidiOverlayColour(), marked);
    mapping->SetAssignMode(false);
}
