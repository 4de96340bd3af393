#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include "basictools/CException.h"
#include "vodizivudo/src/Params/ParamsLog.h"
#include "basictools/math/mapping/TablePotardMapping.h"

namespace Corvane::VodizivUdo
{

namespace
{
// The binding setters name themselves as the origin of the message.
void LogIndexOutOfRange(uint32_t inParamIndex, const char* inFunction)
{
    if (!ParamsLog::ShouldLog("parameters", 4))
        return;
    if (IsInternalIndex(inParamIndex))
        ParamsLog::Write("parameters", 4, __FILE__, __LINE__, inFunction, "out of range internal param index ",
                         ParamsLog::Value("param_index", inParamIndex & ~kInternalParamBit));
    else
        ParamsLog::Write("parameters", 4, __FILE__, __LINE__, inFunction, "out of range vst param index ",
                         ParamsLog::Value("inParamId", inParamIndex));
}
} // namespace

ParameterDescriptors::ParameterDescriptors() = default;
ParameterDescriptors::~ParameterDescriptors() = default;

void ParameterDescriptors::Reserve(size_t inVstCount, size_t inInternalCount)
{
    // Deques need no reservation; the name map is sized once for everything to come.
    mNameMap.reserve(inVstCount + inInternalCount);
}

uint32_t ParameterDescriptors::NextIndex(List inList) const
{
    if (inList == List::kVst)
        return static_cast<uint32_t>(mVstParamDescriptors.size());
    return static_cast<uint32_t>(mInternalParamDescriptors.size()) | kInternalParamBit;
}

void ParameterDescriptors::AddDescriptor(List inList, ParamDescriptor inDescriptor, uint32_t inIndex)
{
    if (mNameMap.find(inDescriptor.mName) != mNameMap.end())
        throw CException(inDescriptor.mName + ": duplicate parameter name.", __FILE__, __LINE__);
    auto& list = inList == List::kVst ? mVstParamDescriptors : mInternalParamDescriptors;
    list.push_back(std::move(inDescriptor));
    const ParamDescriptor& stored = list.back();
    mNameMap.emplace(stored.mName, inIndex);
    Classify(inIndex, stored);
}

void ParameterDescriptors::Classify(uint32_t inIndex, const ParamDescriptor& inStored)
{
    const uint64_t flags = inStored.mFlags;
    if ((inStored.mMappingRoles & kAnyMappingRole) != 0)
        mMappingRoleList.emplace_back(inIndex, &inStored);
    if ((flags & kFlagSavedInPrefFile) != 0)
        mPrefFileList.emplace_back(inIndex, &inStored);
    if ((flags & kFlagSavedInPreset) == 0)
    {
        if ((flags & kFlagSavedInState) != 0)
            mStateOnlyList.push_back(inIndex);
        else if ((flags & kFlagResetOnLoad) == 0)
            mUnsavedList.push_back(inIndex);
    }
    if ((flags & kFlagOptimizeLoad) != 0)
        mOptimizedLoadList.push_back(inIndex);
    if (!inStored.mVersionedItems.empty())
        mVersionedList.push_back(&inStored);
    if (inStored.mTransmission != kNotTransmitted)
    {
        if (inStored.mEngineListener)
            mEngineListenerList.emplace_back(inIndex, &inStored);
        TransmissionGroup& group = !IsInternalIndex(inIndex)        ? mVstGroup
                                   : inStored.mDefaultValue.IsFloat() ? mInternalFloatGroup
                                                                      : mInternalDataGroup;
        const bool samplePath = (flags & kFlagAudioSamplePath) != 0;
        if (samplePath || (flags & kFlagIgnoreOnLoad) == 0)
        {
            const uint32_t position = inIndex & ~kInternalParamBit;
            if (samplePath || (flags & kFlagSavedInState) != 0)
                group.mState.emplace_back(position, &inStored);
            if (samplePath || (flags & kFlagSavedInPreset) != 0)
                group.mPreset.emplace_back(position, &inStored);
        }
    }
    if (inStored.mIsStream)
        mStreamSet.insert(inIndex);
}

ItemList* ParameterDescriptors::CreateItemList()
{
    mItemLists.push_back(std::make_unique<ItemList>());
    return mItemLists.back().get();
}

void ParameterDescriptors::AddCustomMapping(const std::string& inName,
                                            std::unique_ptr<MappingTools::IPotardMappingCustom> inMapping)
{
    if (mCustomMappings.find(inName) != mCustomMappings.end())
        throw CException("Custom mapping '" + inName + "' already defined", __FILE__, __LINE__);
    mCustomMappings.emplace(inName, std::move(inMapping));
}

MappingTools::IPotardMappingCustom* ParameterDescriptors::FindCustomMapping(const std::string& inName) const
{
    auto found = mCustomMappings.find(inName);
    return found == mCustomMappings.end() ? nullptr : found->second.get();
}

const ParamDescriptor* ParameterDescriptors::FindDescriptor(uint32_t inParamIndex) const
{
    if (IsInternalIndex(inParamIndex))
    {
        const uint32_t position = inParamIndex & ~kInternalParamBit;
        return position < mInternalParamDescriptors.size() ? &mInternalParamDescriptors[position] : nullptr;
    }
    return inParamIndex < mVstParamDescriptors.size() ? &mVstParamDescriptors[inParamIndex] : nullptr;
}

ParamDescriptor* ParameterDescriptors::FindDescriptor(uint32_t inParamIndex)
{
    return const_cast<ParamDescriptor*>(static_cast<const ParameterDescriptors*>(this)->FindDescriptor(inParamIndex));
}

bool ParameterDescriptors::ModifyFlags(const std::string& inName, uint64_t inClear, uint64_t inSet)
{
    const auto index = FindParamIndexByName(inName);
    ParamDescriptor* descriptor = index ? FindDescriptor(*index) : nullptr;
    if (descriptor == nullptr)
        return false;
    descriptor->mFlags = (descriptor->mFlags & ~inClear) | inSet;
    ReclassifyAll();
    return true;
}

void ParameterDescriptors::ReclassifyAll()
{
    for (IndexedList* list : {&mMappingRoleList, &mPrefFileList, &mEngineListenerList, &mInternalFloatGroup.mState,
                              &mInternalFloatGroup.mPreset, &mInternalDataGroup.mState, &mInternalDataGroup.mPreset,
                              &mVstGroup.mState, &mVstGroup.mPreset})
        list->clear();
    mVersionedList.clear();
    mStateOnlyList.clear();
    mUnsavedList.clear();
    mOptimizedLoadList.clear();
    mStreamSet.clear();
    for (size_t i = 0; i < mVstParamDescriptors.size(); ++i)
        Classify(static_cast<uint32_t>(i), mVstParamDescriptors[i]);
    for (size_t i = 0; i < mInternalParamDescriptors.size(); ++i)
        Classify(static_cast<uint32_t>(i) | kInternalParamBit, mInternalParamDescriptors[i]);
}

void ParameterDescriptors::MarkMidiControllerParam(ParamDescriptor& ioDescriptor)
{
    ioDescriptor.mVstFlags = 0;
    ioDescriptor.mFlags &= ~kFlagMidiAssignable;
    ioDescriptor.mIsMidiControllerParam = true;
}

void ParameterDescriptors::RegisterMidiController(const std::string& inName, int32_t inController)
{
    const auto baseIndex = FindParamIndexByName(inName);
    if (!baseIndex)
        return;
    auto& entries = mMidiControllers[inController];
    entries.reserve(kMidiHelperChannels + 1);
    entries.emplace_back(*baseIndex);
    for (uint32_t channel = 1; channel <= kMidiHelperChannels; ++channel)
    {
        const std::string channelName = "Channel" + std::to_string(channel) + "_" + inName;
        const auto channelIndex = FindParamIndexByName(channelName);
        if (!channelIndex)
        {
            if (channel != 1)
                PARAMS_LOG("parameters", 4, "A MIDI channel VST3 param is missing: ", channelName);
            break;
        }
        entries.emplace_back(*channelIndex);
        if (ParamDescriptor* descriptor = FindDescriptor(*channelIndex))
            MarkMidiControllerParam(*descriptor);
    }
    if (ParamDescriptor* descriptor = FindDescriptor(*baseIndex))
        MarkMidiControllerParam(*descriptor);
}

void ParameterDescriptors::RegisterChannelController(const std::string& inName, int32_t inChannel,
                                                     int32_t inController)
{
    const auto index = FindParamIndexByName(inName);
    if (index)
        mChannelControllers[{inChannel, inController}] = *index;
}

bool ParameterDescriptors::SetDescriptorPlugInsBinding(uint32_t inParamIndex,
                                                       std::optional<uint32_t> inSecondEngineIndex,
                                                       uint32_t inEngineIndex)
{
    ParamDescriptor* descriptor = FindDescriptor(inParamIndex);
    if (descriptor == nullptr)
    {
        LogIndexOutOfRange(inParamIndex, __func__);
        return false;
    }
    // Every instance of the process binds the same shared table to the same engine: a binding
    // that is already in place is not written again while other instances' audio threads read it.
    const auto mapped = [this, inParamIndex](uint32_t inIndex) {
        const auto found = mEngineIndexMap.find(inIndex);
        return found != mEngineIndexMap.end() && found->second == inParamIndex;
    };
    if (descriptor->mEngineParamIndex == inEngineIndex && mapped(inEngineIndex) &&
        (!inSecondEngineIndex || (descriptor->mSecondEngineParamIndex == inSecondEngineIndex && mapped(*inSecondEngineIndex))))
        return true;
    descriptor->mEngineParamIndex = inEngineIndex;
    mEngineIndexMap[inEngineIndex] = inParamIndex;
    if (inSecondEngineIndex)
    {
        descriptor->mSecondEngineParamIndex = inSecondEngineIndex;
        mEngineIndexMap[*inSecondEngineIndex] = inParamIndex;
    }
    return true;
}

bool ParameterDescriptors::SetShouldBeSentToEngine(uint32_t inParamIndex, bool inShouldBeSent)
{
    ParamDescriptor* descriptor = FindDescriptor(inParamIndex);
    if (descriptor == nullptr)
    {
        LogIndexOutOfRange(inParamIndex, __func__);
        return false;
    }
    const auto transmission = inShouldBeSent ? kToProcessor : kNotTransmitted;
    if (descriptor->mTransmission != transmission)
        descriptor->mTransmission = transmission;
    return true;
}

const ParamDescriptor& ParameterDescriptors::GetDescriptor(uint32_t inParamIndex) const
{
    if (const ParamDescriptor* descriptor = FindDescriptor(inParamIndex))
        return *descriptor;
    if (IsInternalIndex(inParamIndex))
        PARAMS_LOG("internal", 4, "out of range internal param idx ",
                   ParamsLog::Value("param_idx", inParamIndex & ~kInternalParamBit),
                   ParamsLog::Value("mInternalParamDescriptors.size()", mInternalParamDescriptors.size()));
    else
        PARAMS_LOG("internal", 4, "out of range vst param id ", ParamsLog::Value("inId", inParamIndex),
                   ParamsLog::Value("mVstParamDescriptors.size()", mVstParamDescriptors.size()));
    return mFallbackDescriptor;
}

const ParamDescriptor& ParameterDescriptors::GetDescriptorForCorvaneMandatoryParameter(uint32_t inParamIndex) const
{
    if (const ParamDescriptor* descriptor = FindDescriptor(inParamIndex))
        return *descriptor;
    throw CException("GetDescriptorForCorvaneMandatoryParameter", __FILE__, __LINE__);
}

void ParameterDescriptors::SetLoaderRange(List inList, uint32_t inFirst, uint32_t inEnd)
{
    (inList == List::kVst ? mVstLoaderRange : mInternalLoaderRange) = {inFirst & ~kInternalParamBit,
                                                                         inEnd & ~kInternalParamBit};
}

bool ParameterDescriptors::IsReservedParam(uint32_t inParamIndex) const
{
    const bool internal = IsInternalIndex(inParamIndex);
    const auto& [loaderFirst, loaderEnd] = internal ? mInternalLoaderRange : mVstLoaderRange;
    if (loaderFirst != loaderEnd)
    {
        const uint32_t position = inParamIndex & ~kInternalParamBit;
        return position >= loaderFirst && position < loaderEnd;
    }
    // A table the loader did not fill: its reserved parameters end it.
    if (internal)
    {
        const uint64_t count = mInternalParamDescriptors.size();
        const uint64_t position = inParamIndex & ~kInternalParamBit;
        return count >= kAutomaticInternalParamCount && position >= count - kAutomaticInternalParamCount;
    }
    const uint64_t end = mFirstMIDIHelper != ~0u ? mFirstMIDIHelper : mVstParamDescriptors.size();
    return end >= kReservedVstParamCount && inParamIndex >= end - kReservedVstParamCount;
}

std::optional<uint32_t> ParameterDescriptors::FindParamIndexByName(std::string_view inName) const
{
    auto found = mNameMap.find(inName);
    if (found == mNameMap.end())
        return std::nullopt;
    return found->second;
}

std::optional<uint32_t> ParameterDescriptors::FindParamIndexOfEngineIndex(uint32_t inEngineIndex) const
{
    auto found = mEngineIndexMap.find(inEngineIndex);
    if (found == mEngineIndexMap.end())
        return std::nullopt;
    return found->second;
}

std::optional<uint32_t> ParameterDescriptors::GetMidiControllerParam(int32_t inController, int32_t inChannel) const
{
    auto found = mMidiControllers.find(inController);
    if (found == mMidiControllers.end() || found->second.empty())
        return std::nullopt;
    const auto& entries = found->second;
    const int64_t entry = static_cast<int64_t>(inChannel) + 1;
    if (inChannel >= 0 && entry < static_cast<int64_t>(entries.size()) && entries[entry])
        return entries[entry];
    return entries[0];
}

std::optional<uint32_t> ParameterDescriptors::GetChannelControllerParam(int32_t inChannel, int32_t inController) const
{
    auto found = mChannelControllers.find({inChannel, inController});
    if (found == mChannelControllers.end())
        return std::nullopt;
    return found->second;
}

} // namespace Corvane::VodizivUdo
