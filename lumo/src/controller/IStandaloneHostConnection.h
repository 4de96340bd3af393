#pragma once
// What the stand-alone host application finds on the product's audio module (through
// queryInterface) to talk to the controller: its numbered events in, its listener for the
// controller's messages out (message 3 carries a MIDI message to play into the instrument).
//
// Threads: the host's main thread, which holds the module's message loop for the call.

#include "lumo/src/controller/IStandaloneHostNotifier.h"
#include "vodizivudo/src/VST3/sdk/FUnknown.h"

namespace Corvane::Lumo
{

class IStandaloneHostConnection : public Steinberg::FUnknown
{
public:
    // Event 2 opens the remote console (again).
    virtual void OnStandaloneHostEvent(int32_t inEvent, const void* inPayload) = 0;
    // Null detaches; messages kept while there was none are delivered on attaching.
    virtual void SetStandaloneHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener) = 0;
    LUMO_INTERFACE_IID(0x4C756D6F, 0x53746E64, 0x486F7374, 0x436F6E6E);
};

} // namespace Corvane::Lumo
