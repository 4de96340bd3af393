#pragma once
// The engine's own declaration of every parameter index (kind, steps, mapping curve and range,
// starting value), read from an engine built into the caller. The parameter-XML generator
// describes the host's parameters from it, and the tests compare the loaded descriptors with it.
// Any non-real-time thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

struct EngineParamDeclaration
{
    enum class Kind
    {
        kUndeclared, // data parameters and indices the engine keeps to itself
        kPlain,      // 0..1 as it is
        kStepped,    // mStepCount values from mFirst by mStep
        kMapped      // curve mMappingType (order, centre) from mMin to mMax
    };

    uint32_t mIndex = 0;
    std::string mName;
    Kind mKind = Kind::kUndeclared;
    uint32_t mStepCount = 0;
    float mFirst = 0.0f;
    float mStep = 1.0f;
    int32_t mMappingType = 0;
    float mMin = 0.0f;
    float mMax = 1.0f;
    float mOrder = 1.0f;
    float mCenter = 0.5f;
    bool mReversed = false;
    float mStart = 0.0f; // normalised value right after construction

    // The engine's plain value of a normalised one (kUndeclared: the normalised value).
    float ToPlain(float inNormalized) const;
};

// One declaration per engine index, in index order.
std::vector<EngineParamDeclaration> ReadEngineDeclarations();

} // namespace Corvane::VodizivUdo
