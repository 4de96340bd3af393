/*
 * Passes engine error messages to the logging macro under one fixed category.
 */
#include "engine/framework/EngineLog.h"

#include "basictools/Log.h"

namespace Corvane::dsp {

void LogEngineError(const std::string& message) { CLOG_ERROR("audio_engine", message); }

} // namespace Corvane::dsp
