// Background tasks and the teardown of the module's static objects (a host's process ending with
// an instance alive).

#include "basictools/BackgroundWork.h"
#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include "tests/common/DeathTestChild.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Corvane::Test::ChildFail;
using Corvane::Test::ChildPass;
using Corvane::Test::WaitFor;

// A task between two of its steps when the teardown begins: the teardown ends without waiting
// for the task's work, the task begins no step once the teardown has waited for it (the step it
// was in finishes), and its owner learns not to wait for it. Without this, the browser's population went on reading the parameter tables the
// teardown was destroying. In a process of its own: the teardown cannot be undone.
TEST(ModuleTeardownDeathTest, ABackgroundTaskGivesWayAtItsNextStep)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [] {
        Corvane::SetBackgroundWorkGate(
            {&Steinberg::EnterModuleWork, &Steinberg::LeaveModuleWork, &Steinberg::ModuleTeardownBegun});
        static std::atomic<int> steps{0};
        static std::atomic<bool> teardownWaited{false}, stepAfterTeardown{false};
        std::thread([] {
            const Corvane::BackgroundWorkScope work;
            if (!work.Entered())
                return;
            for (;;)
            {
                Corvane::YieldToModuleEnd();
                if (teardownWaited)
                    stepAfterTeardown = true;
                ++steps;
            }
        }).detach();
        if (!WaitFor([] { return steps.load() > 0; }))
            ChildFail("the task ran no step");
        if (Corvane::ModuleEnding())
            ChildFail("ending before the teardown");
        // Had the task not given way, it would have run steps for the whole of the teardown's wait.
        Steinberg::BeginModuleTeardown();
        teardownWaited = true;
        // A task that does not give way goes on stepping at once; one that did is parked.
        if (WaitFor([] { return stepAfterTeardown.load(); }, std::chrono::milliseconds(200)))
            ChildFail("a step began after the teardown");
        if (!Corvane::ModuleEnding())
            ChildFail("the owner is not told of the end");
        const Corvane::BackgroundWorkScope late;
        if (late.Entered())
            ChildFail("work entered after the teardown");
        ChildPass("gave way");
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "gave way");
}

} // namespace
