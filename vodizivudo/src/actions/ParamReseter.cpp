#include "vodizivudo/src/actions/ParamReseter.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace RuleSupport;

const std::string kQ = "\"";

float FloatResetValue(const Node& inParam, const ParamDescriptor& inTarget, const JuceCorvaneLib::SShared& inShared)
{
    const bool norm = inParam.first_attribute("defaultvalnorm") != nullptr;
    const bool mapped = inParam.first_attribute("defaultvalmapped") != nullptr;
    const bool item = inParam.first_attribute("default_item") != nullptr;
    if ((norm && (mapped || item)) || (mapped && item))
        throw CException("[ParamReseter] param " + inTarget.mName + ": " + kQ + "defaultvalnorm" + kQ + ", " + kQ +
                             "defaultvalmapped" + kQ + ", and " + kQ + "default_item" + kQ + " are exclusive.",
                         __FILE__, __LINE__);
    if (norm)
        return float(*NumberAttribute(inParam, "defaultvalnorm", inShared));
    if (mapped)
        return PlainToNormalized(inTarget.mMapping, float(*NumberAttribute(inParam, "defaultvalmapped", inShared)));
    if (item)
    {
        const int32_t index = int32_t(*NumberAttribute(inParam, "default_item", inShared));
        const uint32_t count = ItemCount(inTarget);
        if (index < 0 || uint32_t(index) >= count)
            throw CException("[ParamReseter] " + inTarget.mName + ": default_item " + std::to_string(index) +
                                 " invalid. Parameter has " + std::to_string(count) + " discrete values.",
                             __FILE__, __LINE__);
        return ItemValue(uint32_t(index), count);
    }
    return inTarget.mDefaultValue.IsFloat() ? inTarget.mDefaultValue.GetFloat() : 0.0f;
}

std::vector<uint8_t> DataResetValue(const Node& inParam, const ParamDescriptor& inTarget)
{
    const rapidxml::xml_attribute<char>* value = inParam.first_attribute("datainitval");
    if (value == nullptr)
        throw CException("[ParamReseter] When using data, you must provide a data reset value.", __FILE__, __LINE__);
    const std::string text(value->value(), value->value_size());
    const size_t size = size_t(inTarget.mDefaultValue.GetSize());
    std::vector<uint8_t> bytes(size, 0);
    const rapidxml::xml_attribute<char>* typeAttribute = inParam.first_attribute("datainitype");
    const std::string type = typeAttribute != nullptr ? std::string(typeAttribute->value(), typeAttribute->value_size())
                                                      : std::string("float");
    if (type == "byte")
    {
        const int byte = std::atoi(text.c_str());
        if (byte < 0 || byte > 255)
            throw CException("byte datainitval must be between 0 and 255.", __FILE__, __LINE__);
        std::fill(bytes.begin(), bytes.end(), uint8_t(byte));
    }
    else if (type == "float")
    {
        if (size % 4 != 0)
            throw CException("When using datainitval, the datasize should be a multiple of 4", __FILE__, __LINE__);
        const float number = float(std::atof(text.c_str()));
        uint8_t little[4];
        uint32_t raw = 0;
        std::memcpy(&raw, &number, 4);
        for (int i = 0; i < 4; ++i)
            little[i] = uint8_t(raw >> (8 * i));
        for (size_t offset = 0; offset < size; offset += 4)
            std::memcpy(&bytes[offset], little, 4);
    }
    else if (type == "bytes")
    {
        std::vector<std::string> parts;
        SplitString(text, parts, ",", true);
        if (parts.size() != size)
            throw CException("bytes datainitval : you need to provide as many values as there are bytes in the data. "
                             "Expected `" + std::to_string(size) + "` but found `" + std::to_string(parts.size()) + "`",
                             __FILE__, __LINE__);
        for (size_t k = 0; k < parts.size(); ++k)
        {
            const int byte = std::atoi(parts[k].c_str());
            if (byte < 0 || byte > 255)
                throw CException("bytes datainitval must be between 0 and 255 (received token `" + parts[k] +
                                     "` at index " + std::to_string(k) + ")",
                                 __FILE__, __LINE__);
            bytes[k] = uint8_t(byte);
        }
    }
    return bytes;
}

// The targets of one "param" node, with their reset values, added to the list.
void ReadParamNode(const RuleCreation& inCreation, const Node& inParam, ParamReseter::Resets& ioResets)
{
    const bool hasName = inParam.first_attribute("name") != nullptr;
    const bool hasFirst = inParam.first_attribute("first") != nullptr;
    const bool hasNb = inParam.first_attribute("nb") != nullptr;
    if (hasName ? (hasFirst || hasNb) : !(hasFirst && hasNb))
        throw CException("[ParamReseter] param must either have a " + kQ + "name" + kQ + " attribute, or have the " +
                             kQ + "first" + kQ + " and " + kQ + "nb" + kQ + " attributes.",
                         __FILE__, __LINE__);
    std::vector<uint32_t> targets;
    if (hasName)
    {
        const std::string name = *FindResolved(inParam, "name", inCreation.mShared);
        const uint32_t id = IdOf(inCreation, name);
        // A target that names no parameter would be written to an id of nothing: refused here.
        if (id == kNoId)
            throw CException("[ParamReseter] param not found: " + name, __FILE__, __LINE__);
        targets.push_back(id);
    }
    else
    {
        const std::string name = *FindResolved(inParam, "first", inCreation.mShared);
        const uint32_t first = IdOf(inCreation, name);
        if (first == kNoId)
            throw CException("[ParamReseter] param not found: " + name, __FILE__, __LINE__);
        const int32_t count = int32_t(*NumberAttribute(inParam, "nb", inCreation.mShared));
        for (int32_t i = 0; i < count; ++i)
            targets.push_back(first + uint32_t(i));
    }
    for (const uint32_t id : targets)
    {
        const ParamDescriptor& target = inCreation.mHost.GetParamDescOrDefault(id);
        if (target.mDefaultValue.IsFloat())
            ioResets.mFloats.push_back({id, FloatResetValue(inParam, target, inCreation.mShared)});
        else
            ioResets.mData.push_back({id, DataResetValue(inParam, target)});
    }
}
} // namespace

std::unique_ptr<ParamReseter> ParamReseter::Create(const RuleCreation& inCreation)
{
    const Node& node = inCreation.mNode;
    std::unique_ptr<ParamReseter> rule(new ParamReseter(inCreation.mHost));
    const std::string src = RequiredResolved(node, "src", inCreation.mShared);
    rule->mMasterId = IdOf(inCreation, src);
    if (rule->mMasterId == kNoId)
        throw CException("[ParamReseter] master param not found", __FILE__, __LINE__);
    if (const auto bypass = FindResolved(node, "bypass-param", inCreation.mShared))
        rule->mBypassParamId = IdOf(inCreation, *bypass);
    const ParamDescriptor& master = inCreation.mHost.GetParamDescOrDefault(rule->mMasterId);
    if (!IsDiscrete(master))
        throw CException("[ParamReseter] SrcParam must be discrete: " + master.mName + " [" + inCreation.mElementName +
                             "]",
                         __FILE__, __LINE__);
    const std::vector<std::string>& names = master.mItemList->mTexts;
    size_t childCount = 0;
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, {},
        [&](Node& inChild) {
            const std::string_view element(inChild.name(), inChild.name_size());
            if (element == "child")
            {
                ++childCount;
                ValueEntry entry;
                entry.mName = RequiredResolved(inChild, "name", inCreation.mShared);
                if (std::find(names.begin(), names.end(), entry.mName) == names.end())
                    throw CException("[ParamReseter] Child name:  " + entry.mName + " not in params names.", __FILE__,
                                     __LINE__);
                for (const Node* param = inChild.first_node("param"); param != nullptr;
                     param = param->next_sibling("param"))
                    ReadParamNode(inCreation, *param, entry.mResets);
                rule->mEntries.push_back(std::move(entry));
            }
            else if (element == "all")
            {
                for (const Node* param = inChild.first_node("param"); param != nullptr;
                     param = param->next_sibling("param"))
                    ReadParamNode(inCreation, *param, rule->mAll);
            }
            else
                throw CException("[ParamReseter] Unknown node " + std::string(element), __FILE__, __LINE__);
        },
        0);
    if (childCount != names.size())
        throw CException("[ParamReseter] Number of child:  " + std::to_string(childCount) +
                             " != Numbers of param values: " + std::to_string(names.size()),
                         __FILE__, __LINE__);
    inCreation.mHost.AttachParamAction(rule->mMasterId, rule.get());
    if (rule->mBypassParamId != kNoId)
        inCreation.mHost.AttachParamAction(rule->mBypassParamId, rule.get());
    rule->mBypassOnUndoRedo = BoolAttribute(node, "bypass-on-undo-redo", inCreation.mShared, false);
    return rule;
}

bool ParamReseter::IsBlocked(int32_t inSource) const
{
    return mBypassed || mHost.IsPresetLoadInProgress() || mHost.IsRestoringStateFromPreset() ||
           IsLoadSource(inSource) || mHost.IsBuildingAnySlotGui() || (mBypassOnUndoRedo && mHost.IsUndoSystemBusy());
}

void ParamReseter::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (inParamId == mBypassParamId)
    {
        mBypassed = inValue.IsFloat() ? inValue.GetFloat() >= 0.5f : (FloatOf(inValue), false);
        return;
    }
    if (IsBlocked(inSource))
    {
        if (inParamId == mMasterId)
            mLastMasterValue = FloatOf(inValue);
        return;
    }
    if (inParamId != mMasterId)
        return;
    if (inValue.IsFloat() && inValue.GetFloat() == mLastMasterValue)
        return;
    mLastMasterValue = FloatOf(inValue);
    if (mResetting)
    {
        CLOG("internal", 4, "[ParamReseter] a reset of param ", mMasterId,
             " came back to its master through other rules: not reset again");
        return;
    }
    mResetting = true;
    struct Clear
    {
        bool& mFlag;
        ~Clear() { mFlag = false; }
    } clear{mResetting};
    const ParamDescriptor& master = mHost.GetParamDescOrDefault(mMasterId);
    const uint32_t count = ItemCount(master);
    if (count > 0)
    {
        const std::string& name = master.mItemList->mTexts[ItemIndex(mLastMasterValue, count)];
        for (const ValueEntry& entry : mEntries)
            if (entry.mName == name)
            {
                Write(entry.mResets, inSource);
                break;
            }
    }
    Write(mAll, inSource);
}

void ParamReseter::Write(const Resets& inResets, int32_t inSource)
{
    for (const FloatReset& reset : inResets.mFloats)
        mHost.SetParamValueWithSource(uint32_t(inSource), reset.mParamId, ParamValue(reset.mValue));
    for (const DataReset& reset : inResets.mData)
    {
        ParamValue value;
        value.SetData(reset.mBytes.data(), reset.mBytes.size());
        mHost.SetParamValueWithSource(uint32_t(inSource), reset.mParamId, value);
    }
}

} // namespace Corvane::VodizivUdo
