#pragma once
// The headless host as the stand-alone application that runs the plug-in outside a host
// application: it listens to the controller's messages (message 3 is a MIDI message to play into
// the instrument), keeps the MIDI for the next blocks, and sends the controller its events (event
// 2 opens the remote console).
//
// Threads: attach, detach and events on the host's main thread; the controller's messages arrive
// on its message thread; TakeMidi on the thread that renders.

#include "lumo/src/controller/IStandaloneHostConnection.h"
#include "tools/host/PluginInstance.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <mutex>
#include <string>
#include <vector>

namespace Corvane::Host {

class StandaloneHost : public JuceCorvaneLib::IStandaloneHostListener
{
public:
    // The connection of a product audio module; false when the component offers none.
    bool Attach(Steinberg::Vst::IComponent* inComponent);
    // Removes the listener; also on destruction.
    void Detach();
    ~StandaloneHost() override;

    bool SendEvent(int32_t inEvent, const void* inPayload = nullptr);
    // Event 2.
    bool OpenRemoteConsole() { return SendEvent(2); }
    // Once it was opened: whether the console listens (IStandaloneHostConnection's kConsoleListens,
    // kConsoleWaits, kConsoleCannotListen) and, unless it does, why.
    int32_t GetConsoleState(std::string& outWhy) const;

    void OnStandaloneHostEvent(int32_t inMessageId, const void* inPayload) override;
    // The MIDI that arrived since the last call, every message at offset 0 of the next block
    // (messages longer than three bytes are not played).
    std::vector<MidiMessage> TakeMidi();
    size_t GetMidiCount() const;

private:
    Steinberg::IPtr<Lumo::IStandaloneHostConnection> mConnection;
    mutable std::mutex mMutex;
    std::vector<MidiMessage> mMidi;
};

} // namespace Corvane::Host
