#pragma once
// One parameter change for the engine: the layout of the process record's parameter entries.

#include <cstdint>

namespace Corvane::VodizivUdo
{

struct ParameterPacket
{
    int32_t mId = -1;        // engine index plus the handler's parameter-id offset
    int32_t mPosition = 0;   // frame offset within the block
    float mValue = 0.0f;
};

static_assert(sizeof(ParameterPacket) == 12);

} // namespace Corvane::VodizivUdo
