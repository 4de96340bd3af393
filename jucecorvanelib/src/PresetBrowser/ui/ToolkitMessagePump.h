#pragma once
// The message thread's work while it waits for a worker (an archive import): the toolkit's
// pending messages, timers and display events for up to a slice of time, so that the editor keeps
// drawing and answering. Nothing off the toolkit's message thread.

#include <chrono>

namespace Corvane::JuceCorvaneLib
{

// Returns once nothing is pending or the slice is spent.
void PumpToolkitMessages(std::chrono::milliseconds inSlice = std::chrono::milliseconds(100));

} // namespace Corvane::JuceCorvaneLib
