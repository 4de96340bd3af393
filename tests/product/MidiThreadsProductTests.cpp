// MIDI controllers on the product's audio thread while its message thread learns them, edits the
// configuration and switches configurations (by name and with restored states): the audio
// thread's lookups and takeover meet the message thread only through what it publishes. Run
// under ThreadSanitizer by the "threads" stage.

#include "ProductInProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Corvane::Host::MidiMessage;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 128;
constexpr int32_t kFirstController = 20, kControllers = 8;

bool Learned(Corvane::VodizivUdo::ControllerMidiAssignments& inConfigs, uint32_t inParam)
{
    return !inConfigs.GetCurrentMidiConfig(false).GetParamCCs(inParam, false).empty();
}
} // namespace

TEST(ProductMidiThreads, AudioLookupsWhileTheMessageThreadLearnsEditsAndSwitches)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    auto& configs = controller.GetMidiConfigs();
    std::vector<uint32_t> params;
    for (const char* name : {"MasterVolume", "Macro1", "Macro2", "ModAmount"})
    {
        const auto id = controller.GetParamIdFromName(name);
        ASSERT_TRUE(id.has_value()) << name;
        params.push_back(*id);
    }
    // Two states whose configurations differ: the factory layout, and a learned one.
    std::vector<uint8_t> states[2];
    ASSERT_TRUE(product.mPlugin->GetState(states[0]));
    ASSERT_TRUE(controller.AssignMidiController(params[1], kFirstController, 0, false));
    ASSERT_TRUE(product.mPlugin->GetState(states[1]));

    // The helper parameters through which the host delivers the controllers; the host asks for
    // them on its own thread, as a host does from its user-interface thread.
    std::vector<uint32_t> helpers;
    for (int32_t k = 0; k < kControllers; ++k)
    {
        Steinberg::Vst::ParamID id = 0;
        ASSERT_EQ(controller.getMidiControllerAssignment(0, 0, int16_t(kFirstController + k), id), Steinberg::kResultOk);
        helpers.push_back(id);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0}, messageTurns{0};
    // The audio thread runs ahead of the message thread by a bounded number of blocks: each block's
    // controller changes leave work for the message thread, and an audio thread left unpaced on a
    // loaded machine queues it faster than the message thread can take it.
    constexpr int kBlocksAheadPerTurn = 4, kBlocksAhead = 64;
    const auto turn = [&] {
        product.RunMessageTimers();
        ++messageTurns;
        std::this_thread::yield();
    };
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[] = {left.data(), right.data()};
        for (int i = 0; !stop; ++i)
        {
            while (!stop && blocks.load() > messageTurns.load() * kBlocksAheadPerTurn + kBlocksAhead)
                std::this_thread::yield();
            std::vector<Corvane::Host::ParameterChange> controllers;
            for (int32_t k = 0; k < kControllers; ++k)
                controllers.push_back({helpers[size_t(k)], k, double((i * 5 + k * 17) % 128) / 127.0});
            std::vector<MidiMessage> midi;
            if (i % 16 == 0)
                midi.push_back({0, {uint8_t(i % 32 == 0 ? 0x90 : 0x80), 60, 100}});
            EXPECT_TRUE(product.mPlugin->Process(midi, controllers, outputs, kBlock));
            ++blocks;
        }
    });

    int learned = 0;
    for (int round = 0; round < 120; ++round)
    {
        const uint32_t param = params[size_t(round) % params.size()];
        const int32_t cc = kFirstController + round % kControllers;
        switch (round % 6)
        {
        case 0:
            // Learn: the next controller value the host delivers assigns it.
            controller.SetLastSelectedParameterId(param, false, true);
            for (int wait = 0; wait < 200 && !Learned(configs, param); ++wait)
                turn();
            learned += Learned(configs, param) ? 1 : 0;
            controller.SetMidiLearnMode(false);
            break;
        case 1: configs.SetCCRange(cc, 0, false, 0.1f, 0.9f); break;
        case 2: configs.SetCCRelative(round % 12 == 2, cc, 0, false); break;
        case 3:
            configs.SetCurrentMidiConfigName(round % 12 == 3 ? Corvane::JuceCorvaneLib::MidiConfigKey{"Kibo 3", true}
                                                              : Corvane::JuceCorvaneLib::MidiConfigKey{"Generic", true});
            configs.NotifyMidiConfigChanged();
            break;
        case 4: EXPECT_TRUE(product.mPlugin->SetState(states[size_t(round / 6) % 2])); break;
        default: controller.AssignMidiController(param, -1, -1, false); break;
        }
        turn();
    }
    stop = true;
    audio.join();
    product.RunMessageTimers();
    EXPECT_GT(blocks.load(), 10);
    EXPECT_GT(learned, 0);
}
