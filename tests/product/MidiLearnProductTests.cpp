// MIDI learn through the product as a host drives it: a controller learned on a parameter drives
// it and the engine hears it; the host's saved state brings the assignment back in a fresh
// instance, where it works again. The hardware controllers the product knows, with their MIDI
// configurations.

#include "ProductInProcess.h"

#include "tests/common/AudioTestUtils.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using Corvane::Host::MidiMessage;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;
constexpr uint8_t kController = 20;

std::vector<float> Play(ProductInProcess& ioProduct, int inBlocks, const std::vector<MidiMessage>& inMidi = {})
{
    return ioProduct.Play(inBlocks, kBlock, inMidi);
}

MidiMessage CC(uint8_t inValue)
{
    return {0, {0xB0, kController, inValue}};
}

uint32_t MasterVolume(ProductInProcess& ioProduct)
{
    const auto id = ioProduct.mController->GetParamIdFromName("MasterVolume");
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

double Normalized(ProductInProcess& ioProduct, uint32_t inId)
{
    return ioProduct.mPlugin->GetController()->getParamNormalized(inId);
}

// Moves the controller to where the parameter is (it picks the parameter up whatever the
// takeover mode), then to inValue; the parameter follows.
void Move(ProductInProcess& ioProduct, uint32_t inId, uint8_t inValue)
{
    const auto at = uint8_t(std::lround(Normalized(ioProduct, inId) * 127.0));
    Play(ioProduct, 1, {CC(at)});
    Play(ioProduct, 2, {CC(inValue)});
    EXPECT_NEAR(Normalized(ioProduct, inId), inValue / 127.0, 1e-6);
}

double NoteLevel(ProductInProcess& ioProduct)
{
    return ioProduct.NoteLevel(kBlock);
}
} // namespace

TEST(ProductMidiLearn, ALearnedControllerDrivesItsParameterAndComesBackWithTheState)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product, 2);
    const uint32_t volume = MasterVolume(product);

    // Learn: the parameter is selected with learn mode on, then the controller moves.
    product.mController->SetLastSelectedParameterId(volume, false, true);
    ASSERT_TRUE(product.mController->IsMidiLearnModeOn());
    Play(product, 2, {CC(64)});
    EXPECT_EQ(product.mController->GetParamAssignedToController(kController, 0), volume);
    product.mController->SetMidiLearnMode(false);

    Move(product, volume, 127);
    const double loud = NoteLevel(product);
    Move(product, volume, 40);
    const double quiet = NoteLevel(product);
    EXPECT_GT(loud, 0.0);
    EXPECT_GT(loud, quiet * 4.0) << "loud " << loud << " quiet " << quiet;

    std::vector<uint8_t> state;
    ASSERT_TRUE(product.mPlugin->GetState(state));

    ProductInProcess fresh(kRate, kBlock);
    ASSERT_TRUE(fresh.mPlugin);
    Play(fresh, 2);
    EXPECT_NE(fresh.mController->GetParamAssignedToController(kController, 0), volume);
    ASSERT_TRUE(fresh.mPlugin->SetState(state));
    Play(fresh, 4);
    EXPECT_EQ(fresh.mController->GetParamAssignedToController(kController, 0), volume);
    EXPECT_NEAR(Normalized(fresh, volume), 40 / 127.0, 1e-6);
    Move(fresh, volume, 127);
    EXPECT_GT(NoteLevel(fresh), quiet * 4.0);
}

// The installed controller descriptions name every controller the MIDI configurations know; with
// no controller connected the generic one is chosen with the user's factory layout, and the
// third-generation controllers bring their own configurations of the product's parameters.
TEST(ProductMidiLearn, TheHardwareControllersAndTheirConfigurationsAreInstalled)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product, 1);
    auto& controller = *product.mController;
    const auto choiceId =
        controller.GetReservedInternalParamId(Corvane::VodizivUdo::ReservedInternal::kMidiController, 0);
    ASSERT_TRUE(choiceId.has_value());
    const auto* choice = controller.FindParameter(*choiceId);
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(choice->GetItemNames(), nullptr);
    const std::vector<std::string>& items = *choice->GetItemNames();
    for (const char* name : {"Generic MIDI Controller", "Tastra mk3", "Tastra mkII", "Tastra", "Tastra Essential mk3",
                             "Tastra Essential", "Kibo 3", "Kibo mkII", "Kibo", "Pipit"})
        EXPECT_EQ(std::count(items.begin(), items.end(), name), 1) << name;
    EXPECT_EQ(items.front(), "Generic MIDI Controller");
    EXPECT_EQ(controller.GetParamValue(*choiceId), 0.0f);
    EXPECT_EQ(controller.GetMidiControllerName(), "Generic MIDI Controller");

    const auto& configs = controller.GetMidiConfigs();
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), "Generic");
    EXPECT_TRUE(configs.GetCurrentFallbackMidiConfigName().empty());
    const auto macro1 = controller.GetParamIdFromName("Macro1");
    const auto volume = controller.GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(macro1.has_value() && volume.has_value());
    struct Case
    {
        const char* name;
        int32_t firstKnob;
    };
    for (const Case& c : {Case{"Tastra mk3", 14}, Case{"Tastra Essential mk3", 14}, Case{"Kibo 3", 70}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(configs.HasFallbackMidiConfig(c.name));
        const auto& config = configs.GetFallbackConfigs()[size_t(
            configs.FindMidiConfigIndex({c.name, true}, configs.GetFallbackConfigs()))];
        EXPECT_EQ(config.ccAssignments.size(), 8u);
        EXPECT_EQ(config.GetCCAssignmentInfo(c.firstKnob, 0).paramId, int32_t(*macro1));
        EXPECT_EQ(config.GetCCAssignmentInfo(c.firstKnob + 7, 0).paramId, int32_t(*volume));
        EXPECT_TRUE(config.FindCC(c.firstKnob, 0)->editable);
    }
}

// Choosing another controller after start-up, as the editor's choice does, selects that controller's
// configurations as start-up would: its own configuration answers for its knobs, its layout
// becomes the current configuration, and the host's state brings the choice back.
TEST(ProductMidiLearn, ChoosingAnotherControllerSelectsItsConfigurations)
{
    using namespace Corvane::VodizivUdo;
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    Play(product, 1);
    auto& controller = *product.mController;
    const auto choiceId = controller.GetReservedInternalParamId(ReservedInternal::kMidiController, 0);
    const auto nameId = controller.GetReservedInternalParamId(ReservedInternal::kMidiControllerName, 0);
    const auto macro1 = controller.GetParamIdFromName("Macro1");
    ASSERT_TRUE(choiceId && nameId && macro1);
    const std::vector<std::string>& items = *controller.FindParameter(*choiceId)->GetItemNames();
    const auto choose = [&](ProductInProcess& ioProduct, const std::string& inName) {
        const auto at = std::find(items.begin(), items.end(), inName);
        ASSERT_NE(at, items.end()) << inName;
        const float value = float(at - items.begin()) / float(items.size() - 1);
        ioProduct.mController->SetParamValue(SourceKind::kGui, *choiceId, ParamValue(value));
        Play(ioProduct, 1);
    };
    const auto savedName = [&](ProductInProcess& ioProduct) {
        const ParamValue& block = ioProduct.mController->FindParameter(*nameId)->GetValue();
        const char* text = reinterpret_cast<const char*>(block.GetData());
        return std::string(text, strnlen(text, size_t(block.GetSize())));
    };
    struct Case
    {
        const char* controller;
        const char* current;
        const char* fallback;
        int32_t firstKnob; // -1: no knob of its own
    };
    for (const Case& c : {Case{"Kibo 3", "Kibo 3", "Kibo 3", 70}, Case{"Tastra mk3", "Tastra", "Tastra mk3", 14},
                          Case{"Generic MIDI Controller", "Generic", "", -1}})
    {
        SCOPED_TRACE(c.controller);
        choose(product, c.controller);
        const auto& configs = controller.GetMidiConfigs();
        EXPECT_EQ(controller.GetMidiControllerName(), c.controller);
        EXPECT_EQ(configs.GetCurrentMidiConfigName(), c.current);
        EXPECT_EQ(configs.GetCurrentFallbackMidiConfigName(), c.fallback);
        EXPECT_EQ(savedName(product), c.controller);
        if (c.firstKnob >= 0)
            EXPECT_EQ(controller.GetParamAssignedToController(c.firstKnob, 0), *macro1);
    }

    choose(product, "Kibo 3");
    std::vector<uint8_t> state;
    ASSERT_TRUE(product.mPlugin->GetState(state));
    ProductInProcess fresh(kRate, kBlock);
    ASSERT_TRUE(fresh.mPlugin);
    Play(fresh, 1);
    ASSERT_TRUE(fresh.mPlugin->SetState(state));
    Play(fresh, 2);
    EXPECT_EQ(fresh.mController->GetMidiControllerName(), "Kibo 3");
    EXPECT_EQ(fresh.mController->GetMidiConfigs().GetCurrentFallbackMidiConfigName(), "Kibo 3");
    EXPECT_EQ(fresh.mController->GetMidiConfigs().GetCurrentMidiConfigName(), "Kibo 3");
    EXPECT_EQ(fresh.mController->GetParamAssignedToController(70, 0), *macro1);
}
