#include "engine/voices/SynthRandom.h"

#include <ctime>

namespace Corvane::Lumo {

void SynthRandom::Seed(uint32_t seed)
{
    if (seed == 0)
        seed = uint32_t(std::time(nullptr));
    mState = seed != 0 ? seed : 0x9E3779B9u;
}

uint32_t SynthRandom::Next()
{
    // 32-bit xorshift; the top 31 bits give the rand()-like range.
    uint32_t s = mState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    mState = s;
    return s >> 1;
}

} // namespace Corvane::Lumo
