// MIDI learn through the product as a host drives it: the host delivers a mapped controller only
// into the block, as VST3 hosts do. A controller learned there drives its parameter, the engine
// hears it, the host is told of every move as an edit, and the host's saved state brings the
// assignment and the value heard back in a fresh instance, where it works again; blocks that learn
// or drive allocate nothing and take no lock. The hardware controllers the product knows, with
// their MIDI configurations.

#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/common/LockCounter.h"
#include "tests/common/WaitFor.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "tools/host/Vst2Plugin.h"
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

// The last value the plug-in told the host of the parameter as a whole edit (begin, perform,
// end), or -1.
double LastHostEdit(ProductInProcess& ioProduct, uint32_t inId)
{
    return ProductTest::LastWholeEdit(ioProduct.mPlugin->GetHostContext()->TakeEdits(), inId);
}

// Moves the controller to where the parameter is (it picks the parameter up whatever the
// takeover mode), then to inValue; the parameter follows and the host hears of it.
void Move(ProductInProcess& ioProduct, uint32_t inId, uint8_t inValue)
{
    const auto at = uint8_t(std::lround(Normalized(ioProduct, inId) * 127.0));
    Play(ioProduct, 1, {CC(at)});
    ioProduct.mPlugin->GetHostContext()->TakeEdits();
    Play(ioProduct, 2, {CC(inValue)});
    EXPECT_NEAR(Normalized(ioProduct, inId), inValue / 127.0, 1e-6);
    EXPECT_NEAR(LastHostEdit(ioProduct, inId), inValue / 127.0, 1e-6);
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

// The same through the VST2 module, which a VST2 host drives with its controllers only inside the
// block's events: an assignment learned and saved comes back with the host's chunk; the controller
// moves its parameter, the host reads the moved value and is told of it as a whole edit, and the
// chunk saved after the moves brings back what was heard. (A VST2 host has no call that starts
// learning: that is the panel's, in either format.)
TEST(ProductMidiLearn, AVst2HostMovesALearnedControllerAndItsChunkKeepsWhatWasHeard)
{
    std::vector<uint8_t> learned;
    {
        ProductInProcess product(kRate, kBlock);
        ASSERT_TRUE(product.mPlugin);
        Play(product, 2);
        const uint32_t volume = MasterVolume(product);
        product.mController->SetLastSelectedParameterId(volume, false, true);
        Play(product, 2, {CC(64)});
        ASSERT_EQ(product.mController->GetParamAssignedToController(kController, 0), volume);
        product.mController->SetMidiLearnMode(false);
        ASSERT_TRUE(product.mPlugin->GetState(learned));
    }

    using Corvane::Host::Vst2Plugin;
    const auto open = [](const std::vector<uint8_t>& inChunk) {
        std::string error;
        auto plugin = Vst2Plugin::Load(ProductTest::ProductVst2Module(), &error);
        EXPECT_TRUE(plugin) << error;
        if (plugin)
        {
            EXPECT_TRUE(plugin->Prepare(kRate, kBlock, &error)) << error;
            EXPECT_TRUE(plugin->SetState(inChunk));
        }
        return plugin;
    };
    auto plugin = open(learned);
    ASSERT_TRUE(plugin);
    AEffect* effect = plugin->GetEffect();
    const int32_t index = plugin->FindParameter("MstVol");
    ASSERT_GE(index, 0) << "no master volume among the VST2 parameters";
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    const auto play = [&](const std::vector<MidiMessage>& inMidi) {
        for (int block = 0; block < 2; ++block)
            EXPECT_TRUE(plugin->Process(block == 0 ? inMidi : std::vector<MidiMessage>{}, {}, outputs, kBlock));
    };
    // Where the controller stands, then where it goes: the host reads it and hears a whole edit.
    const auto value = [&] { return effect->getParameter(effect, index); };
    const auto moveTo = [&](uint8_t inValue) {
        play({CC(uint8_t(std::lround(value() * 127.0f)))});
        play({CC(inValue)});
        EXPECT_TRUE(Corvane::Test::WaitFor([&] { return std::fabs(value() - inValue / 127.0f) < 1e-6f; }))
            << "the host reads " << value();
    };
    Vst2Plugin::TakeEdits();
    moveTo(20);
    bool begun = false, told = false, ended = false;
    ASSERT_TRUE(Corvane::Test::WaitFor([&] {
        for (const auto& edit : Vst2Plugin::TakeEdits())
            if (edit.index == index)
            {
                begun = begun || edit.kind == 'b';
                told = told || (begun && edit.kind == 'p' && std::fabs(edit.value - 20 / 127.0f) < 1e-6f);
                ended = ended || (told && edit.kind == 'e');
            }
        return ended;
    })) << "begun " << begun << " told " << told;

    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->GetState(saved));
    plugin.reset();
    auto fresh = open(saved);
    ASSERT_TRUE(fresh);
    EXPECT_NEAR(fresh->GetEffect()->getParameter(fresh->GetEffect(), index), 20 / 127.0f, 1e-6f);
}

// A controller given to another parameter catches it again: in the hook mode, a controller that
// had caught one parameter does not move the next one from afar, even where both stand at the
// same value, until it reaches it (its ghost shows where it stands); whether the host or the
// plug-in itself (as a preset load does) set that value.
TEST(ProductMidiLearn, AControllerGivenToAnotherParameterCatchesItAgain)
{
    for (const bool byHost : {true, false})
    {
        SCOPED_TRACE(byHost ? "set by the host" : "set by the plug-in");
        ProductInProcess product(kRate, kBlock, true);   // offline renders take controllers over at once
        ASSERT_TRUE(product.mPlugin);
        Play(product, 2);
        auto& controller = *product.mController;
        controller.GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverHook);
        const uint32_t volume = MasterVolume(product);
        const uint32_t other = product.ParamId("ModAmount");
        ASSERT_TRUE(controller.AssignMidiController(volume, kController, 0, true));
        Move(product, volume, 100);
        // The other parameter where the controller left the first one.
        const double left = Normalized(product, volume);
        if (byHost)
        {
            std::vector<float> leftChannel(kBlock), rightChannel(kBlock);
            float* outputs[] = {leftChannel.data(), rightChannel.data()};
            ASSERT_TRUE(product.mPlugin->Process({}, {{other, 0, left}}, outputs, kBlock));
        }
        else
            controller.ForceParamValue(Corvane::VodizivUdo::SourceKind::kFramework, other,
                                       Corvane::VodizivUdo::ParamValue(float(left)));
        Play(product, 2);
        ASSERT_NEAR(Normalized(product, other), 100 / 127.0, 1e-6);
        ASSERT_TRUE(controller.AssignMidiController(other, kController, 0, true));
        Play(product, 2, {CC(0)});
        EXPECT_NEAR(Normalized(product, other), 100 / 127.0, 1e-6) << "moved before the controller caught it";
        // Meanwhile the panel shows where the controller stands.
        EXPECT_NEAR(controller.FindParameter(other)->GetGhostValue().GetFloat(), 0.0f, 1e-6f);
        Move(product, other, 20);
    }
}

// A controller on a parameter that has a twin (an effect filter's frequency, and the frequency of
// the filter core it holds): while the takeover holds the parameter, where the controller stands
// shows on that parameter alone (both stay); once it catches the value, both follow it.
TEST(ProductMidiLearn, AControllerOnATwinnedParameterShowsWhereItStandsThenMovesBoth)
{
    ProductInProcess product(kRate, kBlock, true);   // offline renders take controllers over at once
    ASSERT_TRUE(product.mPlugin);
    Play(product, 2);
    auto& controller = *product.mController;
    controller.GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverHook);
    const uint32_t core = product.ParamId("FX1_MultiModeFilter_MultiModeFilter_Freq");
    const uint32_t twin = product.ParamId("FX1_MultiModeFilter_Freq");
    ASSERT_TRUE(controller.AssignMidiController(core, kController, 0, true));
    const double held = Normalized(product, core), twinHeld = Normalized(product, twin);
    const uint8_t far = held > 0.5 ? 0 : 127;
    Play(product, 2, {CC(far)});
    EXPECT_NEAR(controller.FindParameter(core)->GetGhostValue().GetFloat(), far / 127.0f, 1e-6f);
    EXPECT_NEAR(Normalized(product, core), held, 1e-6);
    EXPECT_NEAR(Normalized(product, twin), twinHeld, 1e-6);
    Move(product, core, 90);
    EXPECT_NEAR(Normalized(product, twin), 90 / 127.0, 1e-6);
}

// One block of the host's with controller moves, counted as an audio thread must be: no heap
// allocation, no mutex.
TEST(ProductMidiLearn, BlocksThatLearnOrDriveAControllerAllocateNothingAndTakeNoLock)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    const uint32_t volume = MasterVolume(product);
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    const std::vector<MidiMessage> moves = {{0, {0xB0, kController, 30}}, {100, {0xB0, kController, 90}}};
    const auto countBlock = [&](const char* inWhat) {
        SCOPED_TRACE(inWhat);
        Play(product, 2, moves);   // whatever is set up on first use happens outside the count
        size_t allocations = 0, locks = 0;
        bool processed = false;
        {
            const Corvane::Test::ScopedAllocationCounter allocationCounter;
            const Corvane::Test::ScopedLockCounter lockCounter;
            processed = product.mPlugin->Process(moves, {}, outputs, kBlock);
            locks = lockCounter.Count();
            allocations = allocationCounter.Count();
        }
        EXPECT_TRUE(processed);
        EXPECT_EQ(allocations, 0u);
        if (Corvane::Test::ScopedLockCounter::Available())
            EXPECT_EQ(locks, 0u);
        product.RunMessageTimers();
    };
    Play(product, 2);
    product.mController->SetLastSelectedParameterId(volume, false, true);
    countBlock("learning");
    EXPECT_EQ(product.mController->GetParamAssignedToController(kController, 0), volume);
    product.mController->SetMidiLearnMode(false);
    countBlock("driving");
    EXPECT_NEAR(Normalized(product, volume), 90 / 127.0, 1e-6);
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
