#pragma once
// The sound-pack store's view of its installed packs, offered by the store variant of the preset
// browser controller: where the packs lie and which pack belongs to the product being used.
// Threads: message thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ISoundStorePacks
{
public:
    virtual ~ISoundStorePacks() = default;

    // The folder that holds the installed packs, one sub-folder per pack name.
    virtual std::string GetRootFolder() const = 0;
    virtual int32_t GetCurrentProductId() const = 0;
    // Nothing for an unknown pack or while the catalogue is being updated.
    virtual std::optional<std::string> GetPackName(int32_t inProductId) = 0;
};

} // namespace Corvane::JuceCorvaneLib
