#pragma once
// The gate a module installs for its background work (basictools/BackgroundWork.h), with an end
// the test begins itself. One at a time; the gate goes with it.

#include "basictools/BackgroundWork.h"

#include <atomic>

namespace Corvane::Test
{

class ModuleEndGate
{
public:
    ModuleEndGate() { SetBackgroundWorkGate({&Enter, &Leave, &Ending}); }
    ~ModuleEndGate()
    {
        SetBackgroundWorkGate({});
        sEnding.store(false);
    }
    ModuleEndGate(const ModuleEndGate&) = delete;
    ModuleEndGate& operator=(const ModuleEndGate&) = delete;

    static void BeginEnd() { sEnding.store(true); }
    // The work entered and not yet left: what the module's end would wait for.
    static int Working() { return sWorking.load(); }

private:
    static bool Enter()
    {
        sWorking.fetch_add(1);
        if (!sEnding.load())
            return true;
        sWorking.fetch_sub(1);
        return false;
    }
    static void Leave() { sWorking.fetch_sub(1); }
    static bool Ending() { return sEnding.load(); }

    static inline std::atomic<int> sWorking{0};
    static inline std::atomic<bool> sEnding{false};
};

} // namespace Corvane::Test
