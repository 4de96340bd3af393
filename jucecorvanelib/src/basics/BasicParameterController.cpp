#include "jucecorvanelib/src/basics/BasicParameterController.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Preset/BasicPresetManager.h"

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
BasicParametersDescriptors& Table()
{
    return *BasicParametersDescriptors::GetInstance();
}
} // namespace

BasicParameterController::BasicParameterController(uint32_t inParamId, DeclarativeUI::IViewControlled* inListener)
    : mParamId(inParamId), mListener(inListener)
{
    if (BasicParameterDescriptor* entry = Table().Find(mParamId); entry != nullptr && mListener != nullptr)
        entry->listeners.insert(mListener);
}

BasicParameterController::~BasicParameterController()
{
    if (BasicParameterDescriptor* entry = Table().Find(mParamId))
        entry->listeners.erase(mListener);
}

void BasicParameterController::Rebind(uint32_t inParamId)
{
    if (BasicParameterDescriptor* entry = Table().Find(mParamId))
        entry->listeners.erase(mListener);
    if (BasicParameterDescriptor* entry = Table().Find(inParamId); entry != nullptr && mListener != nullptr)
        entry->listeners.insert(mListener);
    mParamId = inParamId;
}

float BasicParameterController::GetValue() const
{
    return Table().Get(mParamId).value;
}

bool BasicParameterController::IsDiscrete() const
{
    return Table().Get(mParamId).isDiscrete;
}

int32_t BasicParameterController::GetDiscreteValueCount() const
{
    return int32_t(Table().Get(mParamId).itemNames.size());
}

float BasicParameterController::GetDefaultValue() const
{
    return Table().Get(mParamId).defaultValue;
}

std::string BasicParameterController::GetName() const
{
    return Table().Get(mParamId).name;
}

std::string BasicParameterController::GetDisplayName() const
{
    return Table().Get(mParamId).displayName;
}

int32_t BasicParameterController::GetItemIndex() const
{
    const int32_t count = GetDiscreteValueCount();
    if (count < 1)
        return 0;
    return std::clamp(int32_t(GetValue() * float(count)), 0, count - 1);
}

std::string BasicParameterController::GetValueText() const
{
    const BasicParameterDescriptor& entry = Table().Get(mParamId);
    const auto index = size_t(GetItemIndex());
    std::string text;
    if (index < entry.itemNames.size())
        text = entry.itemNames[index];
    else if (mListener != nullptr)
        text = mListener->GetParamValueText(int32_t(mParamId));
    else
        return {};
    return entry.unit.empty() ? text : text + " " + entry.unit;
}

const std::string& BasicParameterController::GetDescription() const
{
    return Table().Get(mParamId).displayName;
}

const std::vector<std::string>& BasicParameterController::GetValueNames() const
{
    return Table().Get(mParamId).itemNames;
}

uint32_t BasicParameterController::GetDataSize() const
{
    const BasicParameterDescriptor& entry = Table().Get(mParamId);
    return entry.isData ? entry.dataLength : 0;
}

DeclarativeUI::DataBlock BasicParameterController::GetData() const
{
    const BasicParameterDescriptor& entry = Table().Get(mParamId);
    return {entry.data.get(), entry.dataLength};
}

void BasicParameterController::SetData(const DeclarativeUI::DataBlock& inData, bool inNotify)
{
    BasicParameterDescriptor* entry = Table().Find(mParamId);
    if (entry == nullptr)
        return;
    entry->data.reset();
    entry->isData = true;
    entry->dataLength = inData.mSize;
    if (inData.mSize > 0)
    {
        entry->data = std::make_unique<uint8_t[]>(inData.mSize);
        if (inData.mData != nullptr)
            std::memcpy(entry->data.get(), inData.mData, inData.mSize);
    }
    if (inNotify)
        for (DeclarativeUI::IViewControlled* listener : std::set(entry->listeners))
            listener->ParameterValueChanged(int32_t(mParamId));
}

void BasicParameterController::SetValue(bool inNotify, float inValue)
{
    BasicParameterDescriptor* entry = Table().Find(mParamId);
    if (entry == nullptr)
        return;
    entry->value = inValue;
    if (inNotify)
        for (DeclarativeUI::IViewControlled* listener : std::set(entry->listeners))
            listener->ParameterValueChanged(int32_t(mParamId));
}

} // namespace Corvane::JuceCorvaneLib
