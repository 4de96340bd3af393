#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include "vodizivudo/src/Params/ParamsLog.h"

namespace Corvane::VodizivUdo
{

ProcessorDescriptors::ProcessorDescriptors() = default;
ProcessorDescriptors::~ProcessorDescriptors() = default;

bool ProcessorDescriptors::Add(const std::string& inFullName, const std::string& inInstanceName, bool inIsMain)
{
    if (inFullName.empty() || inInstanceName.empty())
    {
        PARAMS_LOG("description", 4, "empty id or type of descriptor");
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    ProcessorDescriptor descriptor;
    descriptor.mProcessorFullName = inFullName;
    descriptor.mProcessorInstanceName = inInstanceName;
    descriptor.mProcessorId = static_cast<int32_t>(mDescriptors.size());
    descriptor.mIsMain = inIsMain;
    mDescriptors.push_back(std::move(descriptor));
    return true;
}

ProcessorDescriptor ProcessorDescriptors::GetDescriptor(int32_t inIndex) const
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (inIndex >= 0 && static_cast<size_t>(inIndex) < mDescriptors.size())
            return mDescriptors[static_cast<size_t>(inIndex)];
    }
    PARAMS_LOG("description", 4, "parameter not found");
    return mDefault;
}

ProcessorDescriptor ProcessorDescriptors::FindByInstanceName(const std::string& inName) const
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const ProcessorDescriptor& descriptor : mDescriptors)
            if (descriptor.mProcessorInstanceName == inName)
                return descriptor;
    }
    PARAMS_LOG("description", 4, "ProcessorDescriptors: processor not found: ", inName);
    return mDefault;
}

ProcessorDescriptor ProcessorDescriptors::FindByFullName(const std::string& inText) const
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mDescriptors.empty())
        {
            if (inText.empty())
                return mDescriptors.front();
            for (const ProcessorDescriptor& descriptor : mDescriptors)
                if (descriptor.mProcessorFullName.find(inText) != std::string::npos)
                    return descriptor;
        }
    }
    PARAMS_LOG("description", 4, "The processor fullname has not been found in any libpath xml tags for ", inText);
    return mDefault;
}

ProcessorDescriptor ProcessorDescriptors::FindMain() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mIsMain)
            return descriptor;
    return mDefault;
}

bool ProcessorDescriptors::HasInstanceName(const std::string& inName) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == inName)
            return true;
    return false;
}

size_t ProcessorDescriptors::GetCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescriptors.size();
}

std::string ProcessorDescriptors::Dump() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string text;
    for (size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const ProcessorDescriptor& descriptor = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + descriptor.mProcessorFullName +
                " Name:" + descriptor.mProcessorInstanceName + " Id:" + std::to_string(descriptor.mProcessorId) + "\n";
    }
    return text;
}

} // namespace Corvane::VodizivUdo
