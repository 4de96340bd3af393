#pragma once
// What the automation stress tests share, through the engine's interface or the product bundle:
// the sample rates the engine supports, the chord they hold and their seed.

#include <cstdint>
#include <cstdlib>

namespace Corvane::Test
{

inline constexpr double kSupportedRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0};
inline constexpr uint8_t kHeldChord[] = {48, 55, 60, 64};

// The seed of a stress run: LUMO_AUTOMATION_SEED when set (decimal or 0x hex), else the default.
inline uint32_t AutomationSeed(uint32_t inDefault)
{
    const char* text = std::getenv("LUMO_AUTOMATION_SEED");
    return text != nullptr ? uint32_t(std::strtoul(text, nullptr, 0)) : inDefault;
}

} // namespace Corvane::Test
