#pragma once
// The plug-in controller as the plug-ins manager and the mixer see it. The controller
// implements it; tests use doubles.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Corvane::VodizivUdo
{

// Values the controller caches from the engine; the mixer invalidates them when the transport
// starts running. Entries are (-1, -1, 0) after an invalidation.
struct EngineValueCache
{
    static constexpr std::size_t kEntries = 4160;
    std::array<std::array<float, 3>, kEntries> mEntries{};
    std::atomic<bool> mValid{false};
};

class IParametersModifier
{
public:
    virtual ~IParametersModifier() = default;

    // Thread that binds a slot: the current float value of a parameter id of the slot; nothing
    // when the parameter is missing or holds data.
    virtual std::optional<float> GetParamFloatValue(uint32_t inSlot, uint32_t inParamId) const = 0;
    // Thread that binds a slot: starts fetching the parameter of an id that a walk over thousands
    // reads soon (a hint only; nothing by default).
    virtual void PrefetchParam(uint32_t /*inParamId*/) const {}
    // Thread that binds a slot: the current data block of a parameter id (false when none).
    virtual bool GetParamData(uint32_t inParamId, const void*& outData, std::size_t& outSize) const = 0;
    // Audio thread (no lock, no allocation): whether the slot's second output list is read too.
    virtual bool IsSecondOutputListWanted(uint32_t inSlot) const = 0;
    // Thread that binds a slot: the slot's "PresetLoading" parameter id (from whichever reserved
    // table applies), -1 when the slot has none.
    virtual int32_t GetPresetLoadingParamId(uint32_t inSlot) const = 0;
    // Thread that binds a slot: further parameter ids to send to the slot's engine (slots 0-2).
    virtual void GetExtraParamIdsToPush(uint32_t inSlot, std::vector<uint32_t>& outIds) const = 0;
    // Audio thread: a parameter of slot 1 or 2 that the controller forwards itself.
    virtual bool IsParamInSlotIdSets(uint32_t inParamId) const = 0;
    // Audio thread: the controller's engine value cache, null when it keeps none.
    virtual EngineValueCache* GetEngineValueCache() { return nullptr; }
};

} // namespace Corvane::VodizivUdo
