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
    // Whether the console event 2 opened listens: kConsoleListens, kConsoleWaits while another
    // process of the same user serves its name (it takes over once that one ends), or
    // kConsoleCannotListen; unless it listens, why, as a sentence written into outWhy (cut to
    // inSize - 1 bytes and ended with a zero).
    static constexpr int32_t kConsoleListens = 0;
    static constexpr int32_t kConsoleWaits = 1;
    static constexpr int32_t kConsoleCannotListen = 2;
    virtual int32_t GetRemoteConsoleState(char* outWhy, uint32_t inSize) = 0;
    // Another identifier than the interface without the console's state had, so that a host and a
    // module of different builds find no interface rather than one they disagree on.
    LUMO_INTERFACE_IID(0x4C756D6F, 0x53746E64, 0x486F7374, 0x436F6E32);
};

} // namespace Corvane::Lumo
