#pragma once
// Error lines of the engine's modules: category "audio_engine", level 4 (error).
// Only reached on caller errors, never on the ordinary audio path.

#include <string>

namespace Corvane::dsp {

void LogEngineError(const std::string& message);

} // namespace Corvane::dsp
