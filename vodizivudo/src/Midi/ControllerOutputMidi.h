#pragma once
// The MIDI output manager of a plug-in controller: the manager over the controller's parameters,
// message thread and hooks, with the port factory given (the JUCE MIDI outputs in the product).
// Threads: message thread.

#include "vodizivudo/src/Midi/OutputMidiManager.h"

#include <functional>
#include <memory>

namespace Corvane::VodizivUdo
{

class BaseController;

std::unique_ptr<OutputMidiManager> MakeControllerOutputMidiManager(BaseController& ioController,
                                                                   std::unique_ptr<IMidiOutputPortFactory> inFactory);

// Every controller created from now on gets a manager whose ports come from the maker.
void InstallOutputMidiManager(std::function<std::unique_ptr<IMidiOutputPortFactory>()> inPortFactoryMaker);

} // namespace Corvane::VodizivUdo
