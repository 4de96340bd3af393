/*
 * Moves and clears one slot record: the move constructor starts from the member defaults and
 * leaves the work to the move assignment, which takes each field and then resets the source.
 */
#include "vodizivudo/src/CorvaneProcessor/ProcessorInstance.h"

namespace Corvane::VodizivUdo
{

ProcessorInstance::ProcessorInstance(ProcessorInstance&& ioOther) noexcept
{
    *this = std::move(ioOther);
}

ProcessorInstance& ProcessorInstance::operator=(ProcessorInstance&& ioOther) noexcept
{
    // A self-move would otherwise end in Reset and lose the handler.
    if (this != &ioOther)
    {
        mHandler = std::move(ioOther.mHandler);
        mProcessorId = ioOther.mProcessorId;
        mBindingPending = ioOther.mBindingPending;
        mSetUpSampleRate = ioOther.mSetUpSampleRate;
        mSetUpFixedBlockSize = ioOther.mSetUpFixedBlockSize;
        ioOther.Reset();
    }
    return *this;
}

void ProcessorInstance::Reset()
{
    mHandler.reset();
    mProcessorId = -1;
    mBindingPending = true;
    mSetUpSampleRate = 0.0f;
    mSetUpFixedBlockSize.reset();
}

} // namespace Corvane::VodizivUdo
