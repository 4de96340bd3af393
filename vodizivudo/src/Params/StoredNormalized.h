#pragma once
// Stored normalised values (host states, presets) as parameters take them.

namespace Corvane::VodizivUdo
{

// Finite values are brought into 0..1, anything else gives inFallback. One rule for host states
// and presets.
float StoredNormalized(float inStored, float inFallback) noexcept;

} // namespace Corvane::VodizivUdo
