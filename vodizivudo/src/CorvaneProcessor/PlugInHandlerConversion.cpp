#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Params/ItemList.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{

const ItemList* ItemsOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mHasItems ? inDescriptor.mItemList : nullptr;
}

uint32_t Position(uint32_t inCount, float inValue)
{
    if (inCount < 1)
        return 0;
    const float scaled = static_cast<float>(inCount) * inValue;
    if (!(scaled > 0.0f))
        return 0;
    return std::min(static_cast<uint32_t>(scaled), inCount - 1);
}

} // namespace

#define PH_LOCATION CLogFileName(__FILE__), ":", __LINE__, " [", __func__, "] "

bool PlugInHandler::CreateParameterPacket(const ParamDescriptor& inDescriptor, ParameterPacket& outPacket,
                                          float inValue) const
{
    outPacket.mId = static_cast<int32_t>(inDescriptor.mEngineParamIndex);
    outPacket.mPosition = 0;
    if (!mIsInitialized)
    {
        CLOG("internal", CLog::kError, " The Pluginhandler is not initialized ", PH_LOCATION);
        return false;
    }
    const ParameterInfoMap& infos = GetParameterInfoMap(inDescriptor.mTransmission);
    const auto found = infos.find(static_cast<uint32_t>(outPacket.mId));
    if (found == infos.end())
    {
        CLOG("internal", CLog::kError, PH_LOCATION, "processor param id ", outPacket.mId, " (", inDescriptor.mName,
             ") not found on audio engine (map size is ", infos.size(), ") '", mName, "'");
        return false;
    }
    if (found->second.mName[0] == '\0')
    {
        CLOG_ERROR("process", PH_LOCATION, "error paramid unknown");
        return false;
    }
    float value = inValue;
    if (!ScaleParamValueToIProcessor(inDescriptor, found->second.mFlags, value, inValue))
        CLOG_ERROR("parameters", PH_LOCATION, "couldnot map");
    outPacket.mValue = value;
    return true;
}

bool PlugInHandler::ScaleParamValueToIProcessor(const ParamDescriptor& inDescriptor, uint32_t inEngineValueCount,
                                                float& outValue, float inNormalized)
{
    outValue = inNormalized;
    const ItemList* items = ItemsOf(inDescriptor);
    if (items == nullptr)
        return true;
    const uint32_t itemCount = static_cast<uint32_t>(items->mTexts.size());
    uint32_t position = Position(itemCount, inNormalized);
    if (!items->mAutomaticValues)
    {
        if (position >= items->mProcessorValues.size())
        {
            CLOG_ERROR("parameters", "wrong value to map", "\n[LOG] ## desc_value_mapped = ", position,
                       "\n[LOG] ## processor_values_size = ", items->mProcessorValues.size());
            return false;
        }
        position = static_cast<uint32_t>(items->mProcessorValues[position]);
    }
    const uint32_t valueCount = inEngineValueCount != 0 ? inEngineValueCount : itemCount;
    if (position < valueCount)
    {
        outValue = valueCount == 1 ? 0.0f : static_cast<float>(position) / static_cast<float>(valueCount - 1);
        return true;
    }
    CLOG_ERROR("parameters", PH_LOCATION, "wrong value to map", "\n[LOG] ## desc.mName = ", inDescriptor.mName,
               "\n[LOG] ## desc_value_mapped = ", position, "\n[LOG] ## inProcessorValueNb = ", valueCount);
    return false;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ParamDescriptor& inDescriptor, uint32_t inEngineValueCount,
                                                 float inEngineValue)
{
    const ItemList* items = ItemsOf(inDescriptor);
    if (items == nullptr)
        return inEngineValue;
    const uint32_t itemCount = static_cast<uint32_t>(items->mTexts.size());
    const uint32_t valueCount = inEngineValueCount != 0 ? inEngineValueCount : itemCount;
    const uint32_t enginePosition = Position(valueCount, inEngineValue);
    auto normalized = [itemCount](size_t inItem) {
        return itemCount == 1 ? 0.0f : static_cast<float>(inItem) / static_cast<float>(itemCount - 1);
    };
    // Items with automatic values stand at their own engine positions: the forward conversion
    // sends the item position itself, so the way back is the same position.
    if (items->mAutomaticValues && items->mProcessorValues.empty() && enginePosition < itemCount)
        return normalized(enginePosition);
    const auto& values = items->mProcessorValues;
    const auto found = std::find(values.begin(), values.end(), static_cast<int32_t>(enginePosition));
    if (found != values.end())
        return normalized(static_cast<size_t>(found - values.begin()));
    CLOG_ERROR("parameters", PH_LOCATION, "wrong value to map", "\n[LOG] ## inDesc.mName = ", inDescriptor.mName,
               "\n[LOG] ## processor_values_size = ", values.size(), "\n[LOG] ## processor_int = ", enginePosition,
               "\n[LOG] ## inProcessorValueNb = ", inEngineValueCount);
    return 0.0f;
}

bool PlugInHandler::ConvertParamValueToIProcessor(const ParamDescriptor& inDescriptor, float& ioValue) const
{
    if (ItemsOf(inDescriptor) == nullptr)
        return true;
    uint32_t valueCount = 0;
    if (inDescriptor.mTransmission == kToPreProcessor)
        valueCount = GetParameterValueCount(inDescriptor.mEngineParamIndex);
    else if (!mAllParametersContinuous)
    {
        const auto found = mParameterInfos.find(inDescriptor.mEngineParamIndex);
        valueCount = found != mParameterInfos.end() ? found->second.mFlags : 0;
    }
    const float value = ioValue;
    return ScaleParamValueToIProcessor(inDescriptor, valueCount, ioValue, value);
}

} // namespace Corvane::VodizivUdo
