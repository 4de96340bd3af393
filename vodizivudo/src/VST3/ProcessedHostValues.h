#pragma once
// The host's parameter values that the processor received in its blocks, waiting for the
// controller's table: a host that writes a value only into the blocks it processes (and tells the
// controller later, or never) still finds it in the state it saves. One slot per host parameter
// id, the latest value wins.
// Threads: Resize on the set-up thread before processing; Record on the audio thread (atomics
// only, no allocation); Take and Clear on the message thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Steinberg::Vst
{
class IParameterChanges;
}

namespace Corvane::VodizivUdo
{

class ProcessedHostValues
{
public:
    // Ids from 0 to inCount - 1 are kept but for those from inSkippedFirst to inSkippedEnd - 1
    // (the MIDI helpers, which carry MIDI input rather than values); others are not host
    // parameters of the table.
    void Resize(size_t inCount, size_t inSkippedFirst = 0, size_t inSkippedEnd = 0);
    void Record(Steinberg::Vst::IParameterChanges& inChanges) noexcept;
    // Each waiting value once, in id order.
    void Take(const std::function<void(uint32_t inId, float inValue)>& inApply);
    // Values from before a state or preset replaced them.
    void Clear() noexcept;

private:
    struct Slot
    {
        std::atomic<float> mValue{0.0f};
        std::atomic<bool> mWaiting{false};
    };
    std::unique_ptr<Slot[]> mSlots;
    size_t mSkippedFirst = 0;
    size_t mSkippedEnd = 0;
    size_t mCount = 0;
    std::atomic<bool> mAnyWaiting{false};
};

} // namespace Corvane::VodizivUdo
