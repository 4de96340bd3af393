#pragma once
// Waits for a condition that other threads make true, only sleeping meanwhile: whatever must
// happen is theirs to run. False when the limit passed first.

#include <chrono>
#include <thread>

namespace Corvane::Test
{

template <class Pred>
bool WaitFor(Pred inPred, std::chrono::milliseconds inLimit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + inLimit;
    while (!inPred())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Corvane::Test
