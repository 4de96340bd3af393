#include "vodizivudo/src/Params/tools/EngineParamCatalog.h"

#include "processorsdk/IProcessor.h"
#include "processorsdk/IProcessorFactory.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>

namespace Corvane::VodizivUdo
{

bool ReadEngineParams(const std::string& inLibraryPath, std::vector<EngineParam>& outParams, std::string& outError)
{
    outParams.clear();
    void* handle = ::dlopen(inLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* error = ::dlerror();
        outError = error != nullptr ? error : "cannot open " + inLibraryPath;
        return false;
    }
    auto getFactory = reinterpret_cast<Processor::GetProcessorFactoryFunction>(::dlsym(handle, "GetProcessorFactory"));
    Processor::IProcessorFactory* factory = getFactory != nullptr ? getFactory() : nullptr;
    Processor::IProcessor* processor = factory != nullptr ? factory->CreateProcessor() : nullptr;
    if (processor == nullptr)
    {
        outError = "no processor from " + inLibraryPath;
        delete factory;
        ::dlclose(handle);
        return false;
    }
    auto* versioned = static_cast<Processor::IProcessor_V2*>(processor);
    const uint32_t count = versioned->GetParameterCount();
    outParams.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        Processor::ParameterInfo info{};
        info.mRangeHigh = 1.0f;
        info.mType = Processor::ParameterType::kValue;
        EngineParam param;
        param.mIndex = i;
        if (processor->GetParameterInfo(i, &info))
            param.mName.assign(info.mName, ::strnlen(info.mName, sizeof(info.mName)));
        param.mIsData = info.mType == Processor::ParameterType::kData;
        if (!param.mIsData)
            processor->GetParameterValue(i, &param.mStart);
        outParams.push_back(std::move(param));
    }
    delete processor;
    // The export hands out a new factory each call; the host owns it.
    delete factory;
    ::dlclose(handle);
    return true;
}

} // namespace Corvane::VodizivUdo
