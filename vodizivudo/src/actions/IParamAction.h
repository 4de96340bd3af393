#pragma once
// A parameter rule: a listener of parameters that acts on them (forces a value, mirrors a
// group, resets, links, limits). Every rule has its own source id; the values it writes carry
// it, and it ignores the changes that carry it.
// Threads: created, notified and destroyed on the thread that builds and changes the
// parameters (the message thread).

#include "vodizivudo/src/Params/IParamListener.h"

#include <cstdint>

namespace Corvane::VodizivUdo
{

class IParamAction : public IParamListener
{
public:
    uint32_t GetActionId() const { return mActionId; }

protected:
    uint32_t mActionId = 0;
};

} // namespace Corvane::VodizivUdo
