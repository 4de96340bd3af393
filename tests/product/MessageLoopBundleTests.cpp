// The product bundle's message loop as hosts drive it, with no test code running any of the
// plug-in's queues: host calls from other threads apply, the preset browser fills its list at
// start-up so that program changes select factory presets, instances share the loop, the loop
// follows a host's run loop when one is offered, and unloading leaves no thread behind.

#include "HostThreads.h"

#include "tools/host/HostRunLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <gtest/gtest.h>

#include <dirent.h>

using Corvane::Host::HostRunLoop;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;
using Corvane::VodizivUdo::MessageLoop;
using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

std::unique_ptr<Vst3Module> LoadProduct()
{
    std::string error;
    auto module = Vst3Module::Load(ProductBundle(), &error);
    EXPECT_TRUE(module) << error;
    return module;
}

size_t ThreadCount()
{
    return ThreadNames().size();
}

} // namespace

TEST(ProductMessageLoop, HostCallsFromAnyThreadApply)
{
    auto module = LoadProduct();
    ASSERT_TRUE(module);
    auto plugin = PreparedInstance(*module);
    ASSERT_TRUE(plugin);
    Steinberg::Vst::IEditController& controller = *plugin->GetController();
    const Steinberg::Vst::ParamID volume = FindParamByTitle(controller, "Master Volume");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);

    // A write from a second thread: the value within 100 ms (the engine hears the host's writes
    // through the blocks the host processes).
    std::thread([&] { EXPECT_EQ(controller.setParamNormalized(volume, 0.0), Steinberg::kResultOk); }).join();
    EXPECT_TRUE(WaitFor([&] { return controller.getParamNormalized(volume) == 0.0; }, 100ms));

    // A state restored on a worker thread applies to a fresh instance.
    std::vector<uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    auto restored = PreparedInstance(*module);
    ASSERT_TRUE(restored);
    ASSERT_NE(restored->GetController()->getParamNormalized(volume), 0.0);
    std::thread([&] { EXPECT_TRUE(restored->SetState(state)); }).join();
    EXPECT_TRUE(WaitFor([&] { return restored->GetController()->getParamNormalized(volume) == 0.0; }, 100ms));

    // An instance made on a worker thread takes later writes from this thread.
    std::unique_ptr<Vst3Plugin> fromWorker;
    std::thread([&] { fromWorker = PreparedInstance(*module); }).join();
    ASSERT_TRUE(fromWorker);
    EXPECT_EQ(fromWorker->GetController()->setParamNormalized(volume, 0.25), Steinberg::kResultOk);
    EXPECT_TRUE(WaitFor([&] { return fromWorker->GetController()->getParamNormalized(volume) == 0.25; }, 100ms));
}

TEST(ProductMessageLoop, ProgramChangesSelectFactoryPresetsWithoutAnEditor)
{
    auto module = LoadProduct();
    ASSERT_TRUE(module);
    auto plugin = PreparedInstance(*module);
    ASSERT_TRUE(plugin);
    const double initLevel = RenderNoteLevel(*plugin);
    std::vector<uint8_t> initState;
    ASSERT_TRUE(plugin->GetState(initState));

    ASSERT_TRUE(SelectRowByProgramChange(*plugin, 5)) << "the program change selected no preset";
    std::vector<uint8_t> presetState;
    ASSERT_TRUE(plugin->GetState(presetState));
    EXPECT_NE(presetState, initState);
    EXPECT_NE(RenderNoteLevel(*plugin), initLevel) << "the preset does not sound different from the init patch";
}

TEST(ProductMessageLoop, TwoInstancesShareTheLoopAndUnloadingLeavesNoThread)
{
    const size_t threadsBefore = ThreadCount();
    {
        auto module = LoadProduct();
        ASSERT_TRUE(module);
        auto first = PreparedInstance(*module);
        auto second = PreparedInstance(*module);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(HasThreadNamed(MessageLoop::kOwnThreadName));
        const Steinberg::Vst::ParamID volume = FindParamByTitle(*first->GetController(), "Master Volume");
        std::thread writer([&] {
            first->GetController()->setParamNormalized(volume, 0.125);
            second->GetController()->setParamNormalized(volume, 0.375);
        });
        writer.join();
        EXPECT_TRUE(WaitFor([&] { return first->GetController()->getParamNormalized(volume) == 0.125; }, 100ms));
        EXPECT_TRUE(WaitFor([&] { return second->GetController()->getParamNormalized(volume) == 0.375; }, 100ms));
        first.reset();
        EXPECT_TRUE(HasThreadNamed(MessageLoop::kOwnThreadName)) << "the loop went with the first instance";
        second.reset();
        EXPECT_FALSE(HasThreadNamed(MessageLoop::kOwnThreadName)) << "the loop outlived the last instance";
    }
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threadsBefore; }, 20s))
        << ThreadCount() << " threads after unloading, " << threadsBefore << " before";
}

TEST(ProductMessageLoop, AHostRunLoopRunsTheWorkOnTheHostsThread)
{
    auto module = LoadProduct();
    ASSERT_TRUE(module);
    Steinberg::IPtr<HostRunLoop> runLoop = Steinberg::owned(new HostRunLoop);
    auto plugin = PreparedInstance(*module, runLoop.get());
    ASSERT_TRUE(plugin);
    EXPECT_FALSE(HasThreadNamed(MessageLoop::kOwnThreadName)) << "the plug-in kept a message thread of its own";
    EXPECT_GT(runLoop->GetRegistrationCount(), 0u);

    // The browser's population, the preset load and its application need the loop's cycles: with
    // no thread of the plug-in's own, they ran on the host's.
    const uint64_t callsBefore = runLoop->GetCallCount();
    ASSERT_TRUE(SelectRowByProgramChange(*plugin, 3));
    EXPECT_GT(runLoop->GetCallCount(), callsBefore);
    EXPECT_FALSE(HasThreadNamed(MessageLoop::kOwnThreadName));

    plugin.reset();
    EXPECT_EQ(runLoop->GetRegistrationCount(), 0u) << "the plug-in left handlers in the host's run loop";
}
