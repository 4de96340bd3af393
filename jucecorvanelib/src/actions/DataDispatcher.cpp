#include "jucecorvanelib/src/actions/DataDispatcher.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr const char* kShort = "Data Dispatcher : there is more target blocks than available data !";

uint32_t ForwardTarget(const rapidxml::xml_node<char>* inNode, const std::string& inContext, SShared& ioShared)
{
    const ParamNameAndId target =
        ParametersAttributes::GetParamNode(inNode, inContext, inNode->first_attribute("forward_to"), ioShared);
    return uint32_t(target.mParamId);
}

float RawFloat(const rapidxml::xml_node<char>* inNode, const char* inName, float inDefault)
{
    const auto text = ParameterEdits::RawText(inNode, inName);
    return text ? std::stof(*text) : inDefault;
}
} // namespace

void DataDispatcher::GetDispatchDataBlocks(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                           std::vector<std::pair<uint32_t, int32_t>>& ioBlocks, std::vector<uint8_t>& ioChecks)
{
    ForEachChildNode(
        *inNode, ioShared, {},
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string tag(inChild.name(), inChild.name_size());
            if (tag != "data_block")
                throw CException("[DATA DISPATCHER] Unknown node " + tag, "GetDispatchDataBlocks", __LINE__);
            const auto& constants = ioShared.mDoubleConstants;
            const int32_t skip = XMLUtils::GetBoundedAttribute<int32_t>("skip", &inChild, nullptr, 0, constants, kMaxInt);
            if (skip != 0)
            {
                ioBlocks.emplace_back(kNoParam, skip);
                ioChecks.push_back(1);
                return;
            }
            const uint32_t target = ForwardTarget(&inChild, "data_block", ioShared);
            const int32_t size = XMLUtils::GetBoundedAttribute<int32_t>("block_size", &inChild, nullptr, 4, constants, kMaxInt);
            // Read wide: an 8-bit reading would saturate a value above the maximum instead of refusing it.
            const auto check = uint8_t(XMLUtils::GetBoundedAttribute<int32_t>("check_value", &inChild, nullptr, 1, constants, 255));
            ioBlocks.emplace_back(target, size);
            ioChecks.push_back(check);
        },
        0);
}

DataDispatcher* DataDispatcher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const int32_t source = parameters.mParamIds.empty() ? parameters.mParamId : int32_t(parameters.mParamIds.front());
    std::vector<std::pair<uint32_t, int32_t>> blocks;
    std::vector<uint8_t> checks;
    const bool blockMode = inNode->first_node() != nullptr;
    if (blockMode)
        GetDispatchDataBlocks(inNode, ioShared, blocks, checks);
    else
        blocks.emplace_back(ForwardTarget(inNode, "data_dispatcher", ioShared), 4);
    std::vector<uint32_t> ids{uint32_t(source)};
    for (const auto& [target, size] : blocks)
        if (target != kNoParam)
            ids.push_back(target);
    const float condition = RawFloat(inNode, "if_dest_equals", -1.0f);
    const float offset = RawFloat(inNode, "dest_offset", 0.0f);
    auto dispatcher = std::make_unique<DataDispatcher>(inName, ioShared.mParamControllerGenerator, ids);
    dispatcher->mSource = source;
    dispatcher->mBlockMode = blockMode;
    for (const auto& [target, size] : blocks)
        dispatcher->mBlocks.push_back({target, size});
    dispatcher->mChecks = std::move(checks);
    dispatcher->mTargetCondition = condition;
    dispatcher->mOffset = offset;
    if (const auto text = ParameterEdits::RawText(inNode, "build_data_when_children_changed"))
    {
        if (*text != "0" && *text != "1" && *text != "false" && *text != "true")
            throw CException("Invalid argument for attribute build_data_when_children_changed in node " + inName +
                                 ": required one of 0, false, 1, true instead of : " + *text,
                             "Create", __LINE__);
        dispatcher->mRebuildSource = *text == "1" || *text == "true";
    }
    return dispatcher.release();
}

DataDispatcher::DataDispatcher(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const std::vector<uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inName)
{
}

DeclarativeUI::IParameterController* DataDispatcher::Controller(uint32_t inParamId) const
{
    return ParameterEdits::ControllerOf(*this, inParamId);
}

void DataDispatcher::ParameterValueChanged(int32_t inParamId)
{
    if (mUpdating)
        return;
    mUpdating = true;
    if (inParamId == mSource)
    {
        if (mBlockMode)
            UpdateViewFromModel();
        else
            Forward();
    }
    else if (mBlockMode && mRebuildSource)
        UpdateViewWhenChildrenChange();
    mUpdating = false;
}

void DataDispatcher::UpdateViewFromModel()
{
    DeclarativeUI::IParameterController* source = Controller(uint32_t(mSource));
    if (source == nullptr)
        return;
    const DeclarativeUI::DataBlock data = source->GetData();
    const int64_t available = data.mData != nullptr ? int64_t(data.mSize) : 0;
    int64_t position = 0;
    for (size_t b = 0; b < mBlocks.size(); ++b)
    {
        const DataBlock& block = mBlocks[b];
        if (block.mSize < 0 || position + block.mSize > available)
        {
            CLOG("parameters", 4, kShort);
            return;
        }
        DeclarativeUI::IParameterController* target = block.mTarget != kNoParam ? Controller(block.mTarget) : nullptr;
        if (target != nullptr)
        {
            const uint8_t* at = data.mData + position;
            if (block.mSize == 4)
            {
                float value = 0.0f;
                std::memcpy(&value, at, sizeof value);
                if (b >= mChecks.size() || mChecks[b] == 0 || value != target->GetValue())
                    target->SetValue(false, value);
            }
            else if (block.mSize == 1)
                ParameterEdits::WriteValue(*this, block.mTarget, true, float(*at) * 0.003921569f);
            else
                target->SetData({at, uint32_t(block.mSize)}, false);
        }
        position += block.mSize;
    }
}

void DataDispatcher::Forward()
{
    DeclarativeUI::IParameterController* source = Controller(uint32_t(mSource));
    DeclarativeUI::IParameterController* target = Controller(mBlocks.front().mTarget);
    if (source == nullptr || target == nullptr)
        return;
    if (!target->GetValueNames().empty())
    {
        const int32_t current = ParameterEdits::ValueIndex(*target);
        if (mTargetCondition != -1.0f && mTargetCondition != float(current))
            return;
        const int32_t next = ParameterEdits::ValueIndex(*source) + int32_t(std::trunc(mOffset));
        if (next == current)
            return;
        const int32_t count = target->GetDiscreteValueCount();
        target->SetValue(false, count == 1 ? 0.0f : float(next) / float(count - 1));
        return;
    }
    if (mTargetCondition != -1.0f && mTargetCondition != target->GetValue())
        return;
    if (source->GetValue() != target->GetValue())
        target->SetValue(false, source->GetValue());
}

void DataDispatcher::UpdateViewWhenChildrenChange()
{
    DeclarativeUI::IParameterController* source = Controller(uint32_t(mSource));
    if (source == nullptr)
        return;
    const DeclarativeUI::DataBlock current = source->GetData();
    const size_t size = current.mData != nullptr ? current.mSize : 0;
    // The bytes no block writes (gaps, a short tail) keep the source's.
    std::vector<uint8_t> buffer(current.mData, current.mData + size);
    const size_t floats = size / 4;
    size_t index = 0;
    for (const DataBlock& block : mBlocks)
    {
        const size_t next = index + size_t(std::max(block.mSize, 0)) / 4;
        if (next > floats)
        {
            CLOG("parameters", 4, kShort);
            break;
        }
        if (DeclarativeUI::IParameterController* target = block.mTarget != kNoParam ? Controller(block.mTarget) : nullptr)
        {
            if (block.mSize == 4)
            {
                const float value = target->GetValue();
                std::memcpy(buffer.data() + 4 * index, &value, sizeof value);
            }
            else
            {
                // Never past the buffer, whatever the target's length.
                const DeclarativeUI::DataBlock bytes = target->GetData();
                const size_t room = size - 4 * index;
                if (bytes.mData != nullptr)
                    std::memcpy(buffer.data() + 4 * index, bytes.mData, std::min<size_t>({bytes.mSize, room, size_t(block.mSize)}));
            }
        }
        index = next;
    }
    source->SetData({buffer.data(), uint32_t(buffer.size())}, false);
}

} // namespace Corvane::JuceCorvaneLib
