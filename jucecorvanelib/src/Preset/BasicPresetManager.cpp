#include "jucecorvanelib/src/Preset/BasicPresetManager.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

BasicParameterDescriptor* BasicParametersDescriptors::Find(uint32_t id)
{
    const auto found = mDescriptors.find(id);
    return found == mDescriptors.end() ? nullptr : &found->second;
}

namespace
{
BasicParameterDescriptor* Descriptor(uint32_t id)
{
    return BasicParametersDescriptors::GetInstance()->Find(id);
}
} // namespace

void BasicPresetParamWrapper::ApplyPresetParam(const PresetData& preset, uint32_t paramId, int32_t)
{
    const std::string name = GetParamName(paramId);
    BasicParameterDescriptor* descriptor = Descriptor(paramId);
    const auto data = preset.mDataValues.find(name);
    if (data != preset.mDataValues.end())
    {
        if (descriptor == nullptr)
            return;
        descriptor->data.reset();
        descriptor->isData = true;
        descriptor->dataLength = static_cast<uint32_t>(data->second.size());
        if (!data->second.empty())
        {
            descriptor->data = std::make_unique<uint8_t[]>(data->second.size());
            std::memcpy(descriptor->data.get(), data->second.data(), data->second.size());
        }
        return;
    }
    const auto value = preset.mValues.find(name);
    if (value != preset.mValues.end() && descriptor != nullptr)
        descriptor->value = value->second;
}

void BasicPresetParamWrapper::StorePresetParam(PresetData& preset, uint32_t paramId, int32_t)
{
    // An id outside the table stores what its controllers read: the default entry.
    const std::string name = GetParamName(paramId);
    const BasicParameterDescriptor& descriptor = BasicParametersDescriptors::GetInstance()->Get(paramId);
    if (descriptor.isData)
    {
        std::string bytes;
        if (descriptor.data && descriptor.dataLength > 0)
            bytes.assign(reinterpret_cast<const char*>(descriptor.data.get()), descriptor.dataLength);
        preset.mDataValues[name] = bytes;
    }
    else
    {
        preset.mValues[name] = descriptor.value;
    }
}

std::string BasicPresetParamWrapper::GetParamDisplayName(uint32_t paramId)
{
    const auto* descriptor = Descriptor(paramId);
    return descriptor != nullptr ? descriptor->displayName : std::string();
}

std::string BasicPresetParamWrapper::GetParamName(uint32_t paramId)
{
    const auto* descriptor = Descriptor(paramId);
    return descriptor != nullptr ? descriptor->name : std::string();
}

int32_t BasicPresetParamWrapper::GetParamPartIndex(uint32_t paramId)
{
    return BasicParametersDescriptors::GetInstance()->Get(paramId).partIndex;
}

std::vector<uint32_t> BasicPresetParamWrapper::GetParamIds(uint32_t, int32_t)
{
    std::vector<uint32_t> ids;
    for (const auto& entry : BasicParametersDescriptors::GetInstance()->mDescriptors)
        ids.push_back(entry.first);
    return ids;
}

bool BasicPresetParamWrapper::LoadPresetOnSlot(PresetData& preset, uint32_t slot, int32_t variant)
{
    const bool singleOfContainer = IsMultiContainer(preset.mId.mInstrument) && preset.mId.mMode == eMode_Single;
    const auto ids = GetParamIds(singleOfContainer ? 0 : slot, variant);
    PrepareSlotLoad(*this, ids, preset, slot, variant);
    for (uint32_t id : ids)
        ApplyPresetParam(preset, id, variant);
    return true;
}

std::string BasicPresetParamWrapper::GetInstrumentVersion(InstrumentId instrument)
{
    switch (instrument)
    {
    case 3:
        return "2.2";
    case 6:
        return "3.3";
    case 60:
        return "1.1.1.1";
    default:
        return {};
    }
}

std::vector<uint32_t> GetPartParamIds(IPresetParamWrapper& wrapper, int32_t part, uint32_t slot, int32_t variant)
{
    std::vector<uint32_t> ids;
    for (uint32_t id : wrapper.GetParamIds(slot, variant))
        if (wrapper.GetParamPartIndex(id) == part)
            ids.push_back(id);
    return ids;
}

void PrepareSlotLoad(IPresetParamWrapper& wrapper, const std::vector<uint32_t>& ids, PresetData& preset, uint32_t slot,
                     int32_t variant)
{
    if (slot != 0 && slot - 1 < preset.mChildren.size())
    {
        const auto& child = preset.mChildren[slot - 1];
        if (child.mName.empty() || child.mBank.empty())
            return;
    }
    for (uint32_t id : ids)
        wrapper.ConvertPresetParam(preset, id, variant);
    wrapper.ConvertPresetForSlot(preset, slot, variant);
    if (IPresetManager* manager = wrapper.GetPresetManager())
        manager->UpdateInstrumentVersions(wrapper, preset);
}

BasicPresetManager::BasicPresetManager() : IPresetManager(nullptr)
{
    mPresetLoader = std::make_unique<PresetLoader>(*this);
    mPresetParamWrapper = std::make_unique<BasicPresetParamWrapper>(this);
}

} // namespace Corvane::JuceCorvaneLib
