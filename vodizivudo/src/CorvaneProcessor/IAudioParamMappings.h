#pragma once
// Parameter mappings (macros) as the audio thread expands them: the targets a source parameter
// drives and the mapped values. The mapping subsystem implements it; the controller hands it
// out when it has one.
// Threads: the thread that processes a slot; nothing allocates while the caller's containers
// have room.

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvane::VodizivUdo
{

struct MappedValue
{
    uint32_t mParamId = 0;
    float mValue = 0.0f;
};

class IAudioParamMappings
{
public:
    virtual ~IAudioParamMappings() = default;
    // Answers whether the mappings changed since the last call, and clears that (atomic exchange).
    virtual bool TakeMappingsChanged() = 0;
    // Whether any mapping of any family exists.
    virtual bool HasMappings() const = 0;
    // Appends the targets of a source parameter with their mapped values for the source value,
    // never growing the container past its capacity (the audio thread must not allocate).
    virtual void ExpandMapping(uint32_t inSourceId, float inValue, std::vector<MappedValue>& ioTargets) = 0;
    // The parameter the n-th mapping of a source drives.
    virtual std::optional<uint32_t> GetMappedParamIdAt(uint32_t inSourceId, uint32_t inIndex) const = 0;
    // The summed contribution of every mapping to a target's value.
    virtual float GetMappingContribution(uint32_t inTargetId) const = 0;
};

} // namespace Corvane::VodizivUdo
