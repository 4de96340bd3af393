#include "lumo/src/controller/LumoController.h"

#include "basictools/CException.h"

namespace Corvane::Lumo
{

LumoController::LumoController(std::unique_ptr<LumoSysexConvertor> inSysexConvertor)
    : mSysexConvertor(std::move(inSysexConvertor))
{
    if (!mSysexConvertor)
        throw CException("LumoController: no SysEx convertor", __FILE__, __LINE__);
}

LumoController::~LumoController()
{
    // The loop's cycles reach the whole controller: they end before any part of it goes.
    StopMessageLoopCycles();
    mSysexConvertor.reset();
}

} // namespace Corvane::Lumo
