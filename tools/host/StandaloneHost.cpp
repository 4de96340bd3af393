/*
 * Connects to a component's stand-alone interface as its listener and passes events and console
 * queries through it. Messages come back through OnStandaloneHostEvent, which queues short MIDI
 * messages under mMutex until TakeMidi empties the queue. The mutex guards the queue alone, not
 * mConnection.
 */
#include "tools/host/StandaloneHost.h"

#include <algorithm>
#include <utility>

namespace Corvane::Host {

bool StandaloneHost::Attach(Steinberg::Vst::IComponent* inComponent)
{
    // An earlier connection is let go first, so a failed Attach leaves none.
    Detach();
    void* found = nullptr;
    if (!inComponent || inComponent->queryInterface(Lumo::IStandaloneHostConnection::iid, &found) != Steinberg::kResultOk ||
        !found)
        return false;
    mConnection = Steinberg::owned(static_cast<Lumo::IStandaloneHostConnection*>(found));
    mConnection->SetStandaloneHostListener(this);
    return true;
}

void StandaloneHost::Detach()
{
    // The connection was given a pointer to this object, so it is cleared before the reference is
    // dropped.
    if (mConnection)
        mConnection->SetStandaloneHostListener(nullptr);
    mConnection.reset();
}

StandaloneHost::~StandaloneHost() { Detach(); }

bool StandaloneHost::SendEvent(int32_t inEvent, const void* inPayload)
{
    if (!mConnection)
        return false;
    mConnection->OnStandaloneHostEvent(inEvent, inPayload);
    return true;
}

int32_t StandaloneHost::GetConsoleState(std::string& outWhy) const
{
    outWhy.clear();
    if (!mConnection)
    {
        outWhy = "the plug-in has no stand-alone connection";
        return Lumo::IStandaloneHostConnection::kConsoleCannotListen;
    }
    char why[512] = {};
    const int32_t state = mConnection->GetRemoteConsoleState(why, sizeof(why));
    outWhy = why;
    return state;
}

void StandaloneHost::OnStandaloneHostEvent(int32_t inMessageId, const void* inPayload)
{
    if (inMessageId != 3 || !inPayload)
        return;
    const auto& block = *static_cast<const JuceCorvaneLib::StandaloneDataBlock*>(inPayload);
    if (!block.mData || block.mSize == 0 || block.mSize > 3)
        return;
    MidiMessage message;
    // Shorter messages keep zeros at the end: C0 05 is stored as C0 05 00.
    std::copy_n(static_cast<const uint8_t*>(block.mData), block.mSize, message.bytes);
    std::lock_guard<std::mutex> lock(mMutex);
    mMidi.push_back(message);
}

std::vector<MidiMessage> StandaloneHost::TakeMidi()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Leaves an empty queue behind under the same lock, so no message is lost or taken twice.
    return std::exchange(mMidi, {});
}

size_t StandaloneHost::GetMidiCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mMidi.size();
}

} // namespace Corvane::Host
