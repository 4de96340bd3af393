// The output manager's audio side and its sender thread: what engine hosting queues on the audio
// thread (fixed rings of 512 entries: a full ring drops the entry and counts it), and the thread
// "OutputMidiMgr" that empties them onto the port.

#include "vodizivudo/src/Midi/OutputMidiManager.h"

#include "basictools/Log.h"
#include "basictools/MultiThreadLoader.h"

#include <cerrno>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint8_t kAllNotesOff = 123;
} // namespace

OutputMidiManager::OutputMidiManager(IOutputMidiHost* inHost, std::unique_ptr<IMidiOutputPortFactory> inFactory,
                                     int32_t inRpnFormat)
    : mHost(inHost), mPortFactory(std::move(inFactory)), mRpnFormat(inRpnFormat)
{
    sem_init(&mSenderWake, 0, 0);
    mSenderThread = std::thread([this] { WaitAndSendQueueDataToOutput(); });
}

OutputMidiManager::~OutputMidiManager()
{
    // The hardware leaves the plug-in's mode while the port is still there.
    try
    {
        SendCloseActions(FindController(mCurrentControllerName));
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("midi", "[~OutputMidiManager] close actions not sent: ", error.what());
    }
    mAlive.reset();
    mStopRequested.exchange(true);
    sem_post(&mSenderWake);
    if (mSenderThread.joinable())
        mSenderThread.join();
    sem_destroy(&mSenderWake);
    if (mHost != nullptr)
        for (const uint32_t id : mListenedParams)
            mHost->StopListeningTo(id);
    ReplacePort(nullptr);
}

bool OutputMidiManager::AddParameterPacketOnAudioMidiOutputQueue(const ParameterPacket& inPacket)
{
    if (mParameterPacketQueue.Push(inPacket))
        return true;
    mDroppedPackets.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool OutputMidiManager::AddMidiNoteOnAudioMidiOutputQueue(uint8_t inNote, uint8_t inVelocity, uint8_t inType,
                                                          uint32_t inPart, uint8_t inChannel)
{
    uint8_t channel = inChannel;
    if (IsActive() && GetMode() == kForwardParts && inPart >= 1)
        channel = uint8_t(inPart - 1);
    const uint32_t status = (0x80u | uint8_t(inType * 16) | (channel & 0x0Fu)) & 0xFFu;
    const uint32_t word = status | (uint32_t(inNote & 0x7F) << 8) | (uint32_t(inVelocity & 0x7F) << 16);
    if (mMidiNoteQueue.Push(word))
        return true;
    mDroppedNotes.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool OutputMidiManager::PushParameter(const MidiOutputParamEntry& inEntry)
{
    return AddParameterPacketOnAudioMidiOutputQueue(
        ParameterPacket{uint32_t(inEntry.mParamId), 0, inEntry.mValue, inEntry.mNoteOrChannel});
}

bool OutputMidiManager::PushNote(uint8_t inNote, uint8_t inVelocity, bool inOn, uint32_t inSlot, uint8_t inChannel)
{
    return AddMidiNoteOnAudioMidiOutputQueue(inNote, inVelocity, inOn ? 1 : 0, inSlot, inChannel);
}

void OutputMidiManager::SendAllNotesOff()
{
    // Called outside the audio thread: the note ring keeps its one producer, and the sender sends
    // the two controller changes itself.
    if (!IsActive() || GetMode() != kForwardParts)
        return;
    mAllNotesOffRequested.store(true, std::memory_order_release);
    WakeSender();
}

bool OutputMidiManager::HasQueuedData() const
{
    return !mParameterPacketQueue.Empty() || !mMidiNoteQueue.Empty() ||
           mAllNotesOffRequested.load(std::memory_order_acquire);
}

void OutputMidiManager::WakeSender()
{
    // One post per wake-up the sender has not yet taken: the semaphore's count stays small.
    if (!mWakeRequested.exchange(true, std::memory_order_acq_rel))
        sem_post(&mSenderWake);
}

void OutputMidiManager::ProcessParameterPacketQueue()
{
    ParameterPacket packet;
    while (mParameterPacketQueue.Pop(packet))
        OnParamChanged(packet.mParamId, ParamValue(packet.mValue), kOriginQueued);
}

void OutputMidiManager::SendQueuedAllNotesOff()
{
    if (!mAllNotesOffRequested.exchange(false, std::memory_order_acq_rel))
        return;
    const PortLock lock(mPortLock);
    if (mPort == nullptr)
        return;
    for (const uint8_t status : {uint8_t(0xB0), uint8_t(0xB1)})
        if (!SendMidiMessageToPort(*mPort, {status, kAllNotesOff, 0}))
            mPortLost.store(true, std::memory_order_release);
}

void OutputMidiManager::ProcessMidiNoteQueue()
{
    SendQueuedAllNotesOff();
    uint32_t word = 0;
    while (mMidiNoteQueue.Pop(word))
    {
        const PortLock lock(mPortLock);
        if (mPort == nullptr)
        {
            CLOG_ERROR("midi", "Cannot send midi message. Output port seems closed.");
            continue;
        }
        const std::vector<uint8_t> message = {uint8_t(word & 0xFF), uint8_t((word >> 8) & 0x7F),
                                              uint8_t((word >> 16) & 0x7F)};
        CLOG("midi", 0, "[MIDIForward] Send ", HexDump(message.data(), message.size()));
        if (!SendMidiMessageToPort(*mPort, message))
            mPortLost.store(true, std::memory_order_release);
    }
    const uint64_t dropped = mDroppedNotes.load(std::memory_order_relaxed) + mDroppedPackets.load(std::memory_order_relaxed);
    if (dropped != mReportedDrops)
    {
        CLOG_ERROR("parameters", "No more space available in the midi notes outputqueue: ", dropped - mReportedDrops,
                   " entries dropped");
        mReportedDrops = dropped;
    }
}

void OutputMidiManager::WaitAndSendQueueDataToOutput()
{
    static constexpr char kName[] = "OutputMidiMgr";
    SetCurrentThreadName(kName, sizeof(kName) - 1);
    while (!mStopRequested.load(std::memory_order_acquire))
    {
        while (sem_wait(&mSenderWake) != 0 && errno == EINTR)
            continue;
        if (mStopRequested.load(std::memory_order_acquire))
            break;
        // Cleared before the queues are read: what is pushed from here on posts again.
        mWakeRequested.exchange(false, std::memory_order_acq_rel);
        try
        {
            ProcessParameterPacketQueue();
            ProcessMidiNoteQueue();
        }
        catch (const std::exception&)
        {
            CLOG_ERROR("message", "OutputMidiManager::WaitAndSendQueueDataToOutput working quit unexpectedly");
        }
    }
    // The last pass empties what was queued before the stop.
    ProcessParameterPacketQueue();
    ProcessMidiNoteQueue();
}

} // namespace Corvane::VodizivUdo
