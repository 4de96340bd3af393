#pragma once
// The controller's listener of its reserved parameters. Its registrations are the controller's
// listened-id map: the registry keeps each id once per listener, so listening again after a
// re-initialisation adds nothing.
// Threads: the thread that applies parameter changes (the message thread).

#include "vodizivudo/src/Params/IParamListener.h"

#include <functional>
#include <utility>

namespace Corvane::VodizivUdo
{

class ReservedParamListener : public IParamListener
{
public:
    using Reaction = std::function<void(uint32_t, const ParamValue&, int32_t)>;

    explicit ReservedParamListener(Reaction inReaction) : mReaction(std::move(inReaction)) {}
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) override
    {
        mReaction(inParamId, inValue, inOrigin);
    }

private:
    Reaction mReaction;
};

} // namespace Corvane::VodizivUdo
