#pragma once
// What the host's MIDI-mapping query answers, for the instrument's event bus and for any other
// bus: the parameter each controller number (0-127, 128 channel pressure, 129 pitch bend) of each
// channel reaches, or none. The controller fills it in on the message thread whenever what the
// answer depends on changes; any thread reads it, among them the audio thread of a wrapper that
// maps its host's MIDI events. Each entry is one atomic word: no lock, no allocation, and a
// reader that meets a refill reads each entry as it was or as it becomes.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvane::VodizivUdo
{

class MidiControllerRouting
{
public:
    static constexpr int32_t kChannels = 16;
    static constexpr int32_t kNumbers = 130;

    MidiControllerRouting()
    {
        for (std::atomic<uint32_t>& entry : mEntries)
            entry.store(kNone, std::memory_order_relaxed);
    }
    MidiControllerRouting(const MidiControllerRouting&) = delete;
    MidiControllerRouting& operator=(const MidiControllerRouting&) = delete;

    static bool Holds(int32_t inChannel, int32_t inNumber)
    {
        return inChannel >= 0 && inChannel < kChannels && inNumber >= 0 && inNumber < kNumbers;
    }

    // Message thread; inside the table (Holds).
    void Set(bool inInstrumentBus, int32_t inChannel, int32_t inNumber, std::optional<uint32_t> inId)
    {
        mEntries[Index(inInstrumentBus, inChannel, inNumber)].store(inId.value_or(kNone), std::memory_order_relaxed);
    }

    // Any thread: none outside the table.
    std::optional<uint32_t> Find(bool inInstrumentBus, int32_t inChannel, int32_t inNumber) const
    {
        if (!Holds(inChannel, inNumber))
            return std::nullopt;
        const uint32_t id = mEntries[Index(inInstrumentBus, inChannel, inNumber)].load(std::memory_order_relaxed);
        return id != kNone ? std::optional<uint32_t>(id) : std::nullopt;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    static size_t Index(bool inInstrumentBus, int32_t inChannel, int32_t inNumber)
    {
        return (size_t(inInstrumentBus ? 0 : 1) * kChannels + size_t(inChannel)) * kNumbers + size_t(inNumber);
    }

    std::array<std::atomic<uint32_t>, 2 * kChannels * kNumbers> mEntries;
};

} // namespace Corvane::VodizivUdo
