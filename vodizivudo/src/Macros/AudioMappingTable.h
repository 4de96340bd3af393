#pragma once
// The macros as the audio thread expands them. The mapping manager describes, on the message
// thread, every target a source drives with what its value is made of (its base, what the other
// mapping slots on it add, the driving slot's amount and curve) and publishes that description;
// the audio thread turns a host change of the source into the targets' values from it, in the
// block that carries the change, without waiting for the message thread.
//
// Threads: Publish and the destructor on the message thread; everything of IAudioParamMappings
// on the one thread that processes the slots. The two meet in atomic pointers (the published
// description, the one in use, two places for those given back) and the audio side allocates,
// frees or locks nothing. Two places suffice: after the message thread emptied them, the audio
// thread gives back at most the one it was replacing meanwhile and the one the new description
// replaces, so a published description is never left waiting.

#include "vodizivudo/src/CorvaneProcessor/IAudioParamMappings.h"
#include "vodizivudo/src/Macros/MappingCurve.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

// What the targets of the sources are made of at the moment of publishing.
struct AudioMappingSnapshot
{
    struct Target
    {
        uint32_t mId = 0;
        float mBase = 0.0f;     // the target's base value
        float mOthers = 0.0f;   // what the other slots on the target add, at their sources' values
        float mAmount = 0.0f;   // A = 2a - 1 of the driving slot
        CurvePoints mCurve;

        // base + curve(s) x A + others, clamped to [0, 1].
        float ValueAt(float inSource) const;
    };
    struct Source
    {
        uint32_t mId = 0;
        std::vector<int32_t> mTargetsByIndex;   // by mapping number; -1 for an empty slot
        size_t mFirst = 0;                      // its targets in mTargets
        size_t mEnd = 0;
    };

    std::vector<Source> mSources;
    std::vector<Target> mTargets;

    const Source* FindSource(uint32_t inId) const;
};

class AudioMappingTable : public IAudioParamMappings
{
public:
    AudioMappingTable() = default;
    ~AudioMappingTable() override;
    AudioMappingTable(const AudioMappingTable&) = delete;
    AudioMappingTable& operator=(const AudioMappingTable&) = delete;

    // Message thread: the description the audio thread takes at its next block; frees the ones
    // the audio thread has given back, and a published one it never took.
    void Publish(std::unique_ptr<AudioMappingSnapshot> inSnapshot);

    // --- IAudioParamMappings (the audio thread) ---
    bool TakeMappingsChanged() override;
    bool HasMappings() const override;
    void ExpandMapping(uint32_t inSourceId, float inValue, std::vector<MappedValue>& ioTargets) override;
    std::optional<uint32_t> GetMappedParamIdAt(uint32_t inSourceId, uint32_t inIndex) const override;
    float GetMappingContribution(uint32_t inTargetId) const override;

private:
    // Takes the published description when the one it replaces can be given back.
    void Acquire();

    std::atomic<AudioMappingSnapshot*> mPublished{nullptr};
    std::atomic<AudioMappingSnapshot*> mInUse{nullptr};
    std::array<std::atomic<AudioMappingSnapshot*>, 2> mGivenBack{};
    std::atomic<bool> mChanged{false};
};

} // namespace Corvane::VodizivUdo
