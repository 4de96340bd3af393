// A steady block's record: a slot whose host block and queues bring nothing but frames, set up
// and torn down with only the steps such a block takes (the mixer's steady path).
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using namespace Processor;

bool ProcessDataManager::IsQuiet(uint32_t inSlot) const
{
    if (inSlot >= kSlotCount || mController == nullptr || !IsSetUp())
        return false;
    const SlotQueues& queues = mQueues[inSlot];
    return queues.mMessageInputQueue.Empty() && queues.mParamInputQueue.Empty() && queues.mForwardParamQueue.Empty() &&
           queues.mParkedMidiQueue.Empty() && queues.mUINoteQueue.Empty();
}

bool ProcessDataManager::ArmQuiet(uint32_t inSlot)
{
    if (inSlot >= kSlotCount)
        return false;
    QueueBell::Clear(mQueues[inSlot].mInputBell);
    return IsQuiet(inSlot) && mQueues[inSlot].mFeedbackRead.load(std::memory_order_relaxed) == 0;
}

void ProcessDataManager::SetUpQuietRecord(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost,
                                          ProcessDataWithBuffers& ioRecord, PlugInHandler& inHandler)
{
    CorvaneProcessData& d = ioRecord.Data();
    SetUpAudio(inSlot, inHost, ioRecord, inHandler);
    // The parameters' part: empty queues, no host changes; a new mapping table is still taken.
    if (IAudioParamMappings* mappings = mController->GetAudioParamMappings())
        mappings->TakeMappingsChanged();
    if (__builtin_expect(d.mNumSlotMidiOutputs != 0, 0))
        ClearSlotMidiOutputs(d);
}

bool ProcessDataManager::TearDownQuietRecord(uint32_t inSlot, ProcessDataWithBuffers& ioRecord)
{
    const CorvaneProcessData& d = ioRecord.Data();
    // Nothing to deliver: no output messages or parameters, no data blocks to give back, no
    // stream read, no MIDI to show or send.
    if (inSlot >= kSlotCount || d.mNumOutputData != 0 || d.mNumOutputParameters != 0 || d.mNumInputData != 0 ||
        d.mFeedbackStreams != nullptr || d.mNumMidiEvents != 0 || d.mNumOutputMidiEvents != 0)
        return false;
    WakeMidiOutput();
    return true;
}

} // namespace Corvane::VodizivUdo
