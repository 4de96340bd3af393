#pragma once
// One engine slot record: the engine instance (through its handler) and how it was set up.
// Moved between slots, the engine cache and the collector; never copied. Moving leaves the
// source in its default state.

#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Corvane::VodizivUdo
{

struct ProcessorInstance
{
    std::unique_ptr<PlugInHandler> mHandler;
    int32_t mProcessorId = -1;
    bool mBindingPending = true;
    float mSetUpSampleRate = 0.0f;
    std::optional<uint32_t> mSetUpFixedBlockSize;

    ProcessorInstance() = default;
    ProcessorInstance(ProcessorInstance&& ioOther) noexcept;
    ProcessorInstance& operator=(ProcessorInstance&& ioOther) noexcept;
    void Reset();
};

} // namespace Corvane::VodizivUdo
