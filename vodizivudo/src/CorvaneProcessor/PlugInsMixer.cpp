#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

namespace Corvane::VodizivUdo
{

struct PlugInsMixer::Impl
{
    PlugInsManager& mManager;
    ProcessDataManager& mProcessData;
};

PlugInsMixer::PlugInsMixer(PlugInsManager& inManager, ProcessDataManager& inProcessDataManager)
    : mImpl(std::make_unique<Impl>(Impl{inManager, inProcessDataManager}))
{
}

PlugInsMixer::~PlugInsMixer()
{
    StartThreads(false);
}

bool PlugInsMixer::Process(Steinberg::Vst::ProcessData&, EngineSwapState&)
{
    return false;
}

void PlugInsMixer::DeliverAllSlotParameters(Steinberg::Vst::IParameterChanges*) {}

void PlugInsMixer::SetSampleRate(float inSampleRate, std::optional<uint32_t> inFixedBlockSize)
{
    CLOG_NOTICE("init", "PlugInsMixer : set sample rate to ", std::to_string(inSampleRate));
    mSampleRate = inSampleRate;
    mImpl->mManager.SetUpProcessing(inSampleRate, inFixedBlockSize);
    mReadBackPeriod = static_cast<int32_t>(inSampleRate * 0.03f);
    mReadBackCounter = 0;
}

void PlugInsMixer::StartThreads(bool) {}

} // namespace Corvane::VodizivUdo
