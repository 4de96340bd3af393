#pragma once
// The MIDI output ports of the system as the user-interface toolkit sees them (ALSA sequencer
// ports on Linux): the device list, and ports that write to one device.
// Threads: the factory on the message thread; a port's sends from the thread that holds the
// output manager's port lock.

#include "vodizivudo/src/VST3/ControllerServices.h"

#include <memory>

namespace Corvane::VodizivUdo
{

std::unique_ptr<IMidiOutputPortFactory> MakeJuceMidiOutputPortFactory();

} // namespace Corvane::VodizivUdo
