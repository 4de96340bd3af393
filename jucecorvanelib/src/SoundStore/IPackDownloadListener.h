#pragma once
// What a pack download service tells the store while and after it fetches a pack. Calls arrive on
// the message thread.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPackDownloadListener
{
public:
    virtual ~IPackDownloadListener() = default;
    // fraction 0 to 1; 0 resets the progress display.
    virtual void SetPackDownloadProgress(int32_t productId, float fraction) = 0;
    // Once per accepted request. component: "" (the whole pack), "samples" or "presets".
    virtual void OnPackDownloaded(int32_t productId, bool success, const std::string& component) = 0;
};

} // namespace Corvane::JuceCorvaneLib
