// The product's controller through the bundle with the host's threads all busy at once: the audio
// thread processes, a second thread writes parameters and a third restores states, while the
// module's message loop runs its cycles. Run under ThreadSanitizer by the "threads" stage.

#include "HostThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ProductTest;
using namespace std::chrono_literals;

TEST(ProductThreads, ProcessParameterWritesAndStateRestoresAtOnce)
{
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = PreparedInstance(*module);
    ASSERT_TRUE(plugin);
    Steinberg::Vst::IEditController& controller = *plugin->GetController();
    const Steinberg::Vst::ParamID volume = FindParamByTitle(controller, "Master Volume");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);

    // Two states to alternate between: the init patch and one with another volume.
    std::vector<uint8_t> states[2];
    ASSERT_TRUE(plugin->GetState(states[0]));
    ASSERT_EQ(controller.setParamNormalized(volume, 0.25), Steinberg::kResultOk);
    ASSERT_TRUE(plugin->GetState(states[1]));

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
        float* outputs[] = {left.data(), right.data()};
        for (int i = 0; !stop; ++i)
        {
            std::vector<Corvane::Host::MidiMessage> midi;
            if (i % 16 == 0)
                midi.push_back({0, {uint8_t(i % 32 == 0 ? 0x90 : 0x80), 60, 100}});
            EXPECT_TRUE(plugin->Process(midi, {}, outputs, kThreadsBlock));
            ++blocks;
        }
    });
    std::thread writer([&] {
        for (int i = 0; !stop; ++i)
        {
            controller.setParamNormalized(volume, double(i % 100) / 100.0);
            std::this_thread::sleep_for(1ms);
        }
    });
    std::thread restorer([&] {
        for (int i = 0; !stop; ++i)
        {
            EXPECT_TRUE(plugin->SetState(states[i % 2]));
            std::this_thread::sleep_for(5ms);
        }
    });
    std::this_thread::sleep_for(1500ms);
    stop = true;
    audio.join();
    writer.join();
    restorer.join();
    EXPECT_GT(blocks.load(), 10);

    // Afterwards the instance still takes a write and a state.
    ASSERT_TRUE(plugin->SetState(states[1]));
    EXPECT_TRUE(WaitFor([&] { return controller.getParamNormalized(volume) == 0.25; }, 100ms));
    std::thread([&] { controller.setParamNormalized(volume, 0.75); }).join();
    EXPECT_TRUE(WaitFor([&] { return controller.getParamNormalized(volume) == 0.75; }, 100ms));
}
