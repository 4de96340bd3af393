#pragma once
// The engine library's parameter list read through its processor interface, as the plug-in
// sees it: name, kind (value or data) and starting normalised value of every index. Used by the
// generator of the product's parameter XML and by the test that keeps that file true to the
// engine. Any non-real-time thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

struct EngineParam
{
    uint32_t mIndex = 0;
    std::string mName;
    bool mIsData = false;
    float mStart = 0.0f;   // normalised value right after construction (0 for data)
};

// Opens the library, creates one processor, reads every parameter and releases both.
// False with outError set when the library, its factory or the processor is missing.
bool ReadEngineParams(const std::string& inLibraryPath, std::vector<EngineParam>& outParams, std::string& outError);

} // namespace Corvane::VodizivUdo
