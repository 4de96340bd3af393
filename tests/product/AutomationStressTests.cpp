// Host automation through the product bundle, as a validating host sends it: at every supported
// sample rate and host block size, random parameters at random values, both ends of their
// ranges and every step of every stepped parameter, in the parameter changes of sub-blocks of 1
// to 64 frames while a chord is held. Every sample stays finite. Seeded (the host's side repeats;
// the engine's own random sources start from the clock): a failure names its seed and
// configuration, and LUMO_AUTOMATION_SEED runs another seed.

#include "HostThreads.h"

#include "tests/common/HostAutomation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

using namespace ProductTest;

namespace
{

using Corvane::Test::kHeldChord;
using Corvane::Test::kSupportedRates;

constexpr int32_t kHostBlocks[] = {64, 128, 256, 512, 1024};
constexpr int kCallsPerConfiguration = 40;
constexpr int kMaxRandomChanges = 10;

struct HostParameter
{
    Steinberg::Vst::ParamID id;
    int32_t steps; // 0: continuous
};

std::vector<HostParameter> AutomatableParameters(Steinberg::Vst::IEditController& inController)
{
    std::vector<HostParameter> parameters;
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (inController.getParameterInfo(i, info) == Steinberg::kResultOk &&
            (info.flags & Steinberg::Vst::ParameterInfo::kIsReadOnly) == 0)
            parameters.push_back({info.id, info.stepCount});
    }
    return parameters;
}

} // namespace

TEST(ProductAutomation, AnyParameterAtAnyValueAtEveryRateAndBlockKeepsEverySampleFinite)
{
    std::string error;
    auto module = Corvane::Host::Vst3Module::Load(ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = Corvane::Host::Vst3Plugin::Create(*module, nullptr, &error);
    ASSERT_TRUE(plugin) << error;
    plugin->SetRealtime(true);
    Steinberg::Vst::IEditController& controller = *plugin->GetController();
    const std::vector<HostParameter> parameters = AutomatableParameters(controller);
    ASSERT_GT(parameters.size(), 1000u);

    const uint32_t seed = Corvane::Test::AutomationSeed(4u);
    std::mt19937 random(seed);
    // Every step of every stepped parameter once over the whole run, in a random order.
    std::vector<Corvane::Host::ParameterChange> steps;
    for (const HostParameter& p : parameters)
        for (int32_t k = 0; k <= p.steps && p.steps > 0; ++k)
            steps.push_back({p.id, 0, double(k) / double(p.steps)});
    std::shuffle(steps.begin(), steps.end(), random);
    const size_t calls = std::size(kSupportedRates) * std::size(kHostBlocks) * kCallsPerConfiguration;
    const size_t stepsPerCall = (steps.size() + calls - 1) / calls;
    size_t nextStep = 0;

    std::uniform_int_distribution<size_t> anyParameter(0, parameters.size() - 1);
    auto value = [&]() {
        switch (std::uniform_int_distribution<int>(0, 5)(random))
        {
        case 0: return 0.0;
        case 1: return 1.0;
        default: return std::uniform_real_distribution<double>(0.0, 1.0)(random);
        }
    };
    std::vector<float> left(1024), right(1024);
    float* outputs[] = {left.data(), right.data()};
    for (const double rate : kSupportedRates)
        for (const int32_t hostBlock : kHostBlocks)
        {
            const std::string where = "seed " + std::to_string(seed) + ", " + std::to_string(int(rate)) + " Hz, block " +
                                      std::to_string(hostBlock);
            SCOPED_TRACE(where);
            ASSERT_TRUE(plugin->Prepare(rate, hostBlock, &error)) << error;
            std::vector<Corvane::Host::MidiMessage> chord;
            for (uint8_t note : kHeldChord)
                chord.push_back({0, {0x90, note, 100}});
            for (int call = 0; call < kCallsPerConfiguration; ++call)
            {
                // Mostly sub-blocks, now and then a whole host block.
                const int32_t frames = call % 8 == 7 ? hostBlock
                                                     : std::uniform_int_distribution<int32_t>(1, 64)(random);
                std::vector<Corvane::Host::ParameterChange> changes;
                const int randomChanges = std::uniform_int_distribution<int>(0, kMaxRandomChanges)(random);
                for (int c = 0; c < randomChanges; ++c)
                    changes.push_back({parameters[anyParameter(random)].id,
                                       std::uniform_int_distribution<int32_t>(0, frames - 1)(random), value()});
                for (size_t s = 0; s < stepsPerCall && nextStep < steps.size(); ++s)
                    changes.push_back(steps[nextStep++]);
                // One change per parameter and call, as the host's queues hold them.
                std::stable_sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
                changes.erase(std::unique(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.id == b.id; }),
                              changes.end());
                ASSERT_TRUE(plugin->Process(call == 0 ? chord : std::vector<Corvane::Host::MidiMessage>{}, changes, outputs, frames));
                for (int32_t i = 0; i < frames; ++i)
                    ASSERT_TRUE(std::isfinite(left[size_t(i)]) && std::isfinite(right[size_t(i)]))
                        << "call " << call << " of " << frames << " frames, frame " << i;
            }
        }
    EXPECT_EQ(nextStep, steps.size());
}
