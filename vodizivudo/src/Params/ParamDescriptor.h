#pragma once
// The static description of one plug-in parameter: names and groups, value mapping and
// display, default value, persistence and automation behaviour, engine binding.
// Filled once by the content loader, then read from any thread.

#include "vodizivudo/src/Params/ParamMapping.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

struct ItemList;

// Bits of ParamDescriptor::mFlags.
enum ParamFlag : uint64_t
{
    kFlagSavedInState = 1ull << 0,
    kFlagSavedInPreset = 1ull << 1,
    kFlagSavedInPrefFile = 1ull << 2,
    kFlagNotSetModified = 1ull << 3,
    kFlagIgnoreOnLoad = 1ull << 4,
    kFlagAudioSampleObject = 1ull << 6,
    kFlagAudioSamplePath = 1ull << 7,
    kFlagResetOnLoad = 1ull << 8,
    kFlagVariableSize = 1ull << 9,
    kFlagOptimizeSave = 1ull << 10,
    kFlagOptimizeLoad = 1ull << 11,
    kFlagHideOnMono = 1ull << 12,
    kFlagHistoryIgnoreFromUI = 1ull << 13,
    kFlagHistoryIgnoreFromProcessor = 1ull << 14,
    kFlagSavedInPresetIfUserChangeMacro = 1ull << 15,
    kFlagMidiAssignable = 1ull << 16,
    kFlagRealtimeMidi = 1ull << 17,
    kFlagParamTransferTarget = 1ull << 18,
};

constexpr uint64_t kDefaultParamFlags = kFlagSavedInState | kFlagSavedInPreset | kFlagMidiAssignable;

// Bits of ParamDescriptor::mMappingRoles.
enum MappingRole : uint64_t
{
    kRoleMappable = 1ull << 0,
    kRoleMapAssignable = 1ull << 1,
    kRoleMappingParam = 1ull << 2,
    kRoleMappingAmount = 1ull << 3,
    kRoleMappingAmountEnv = 1ull << 4,
    kRoleMappingBaseValue = 1ull << 5,
    kRoleMappingTotalValue = 1ull << 6,
    kRoleMappingMinValue = 1ull << 7,
    kRoleMappingMaxValue = 1ull << 8,
    kRoleMacroName = 1ull << 9,
};
constexpr uint64_t kAnyMappingRole = (1ull << 10) - 1;

// Values of ParamDescriptor::mVstFlags (VST3 parameter flags plus two of our own).
enum VstFlag : int32_t
{
    kVstCanAutomate = 1,
    kVstReadOnly = 2,
    kVstMidiCCHelper = 1024,
    kVstMeterValue = 2050,
    kVstProgramChange = 0x8000,
    kVstBypass = 0x10001,
};

// Where a parameter's values go.
enum ParamTransmission : int32_t
{
    kToProcessor = 0,
    kToPreProcessor = 1,
    kToBoth = 2,
    kNotTransmitted = 3,
};

// An item list or a mapping that applies from an instrument version on.
struct ParamVersionEntry
{
    int32_t mMajor = 0;
    int32_t mMinor = 0;
    int32_t mBugfix = 0;
    ItemList* mItemList = nullptr;   // not owned
    ParamMapping mMapping;
};

struct ParamDescriptor
{
    std::string mMidiPrefixName;
    uint64_t mMappingRoles = 0;
    std::string mMappingParam;
    uint64_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
    int32_t mMappingIndex = -1;
    std::string mMappableParam;
    // Carried through copies; the link id of a not-transmitted parameter for engine hosting.
    int32_t mLinkId = -1;
    bool mHasItems = false;
    bool mIsMidiControllerParam = false;
    float mRpnScaleFactor = 1.0f;
    ItemList* mItemList = nullptr;   // owned by the descriptor table
    std::vector<ParamVersionEntry> mVersionedItems;
    ParamValue mDefaultValue{0.5f};
    bool mResetable = false;
    float mResetValNorm = 0.5f;
    int32_t mVstFlags = kVstCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mUnit;
    // The tooltip the slot's "TOOLTIP_UPDATE" parameter asks its instrument for, whose text comes
    // back in "TOOLTIP_TEXT" (a hardware display shows it as the value); -1 for none.
    int32_t mTooltipValue = -1;
    std::string mTextDesc;
    std::string mParentGroupName;
    std::string mGroupName;
    ParamMapping mMapping;
    int32_t mSingleId = -1;
    uint64_t mFlags = kDefaultParamFlags;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mIsStream = false;
    int32_t mStreamId = -1;
    int32_t mProcessorIndex = -1;
    std::string mProcessorParamName;
    uint32_t mEngineParamIndex = ~0u;
    std::optional<uint32_t> mSecondEngineParamIndex;
    int32_t mTransmission = kToProcessor;
    bool mSendToPreproDuringTransition = false;
    bool mTriggerTransition = false;
    bool mUpdatePresetChangeFromEngine = false;
    // An edit made in the GUI marks the current preset modified.
    bool mGuiModifiesPreset = true;
    // The sub-preset of the slot's preset that an edit marks modified (-1: the whole preset).
    int32_t mSubPresetIndex = -1;

    bool HasFlag(uint64_t inFlag) const noexcept { return (mFlags & inFlag) != 0; }
    bool IsAutomatable() const noexcept { return (mVstFlags & kVstCanAutomate) != 0; }

    // Normalised value to the number shown: flip, clamp, map, scale into the range unless the
    // curve yields display values itself.
    float GetDisplayValue(float inNormalized) const;
};

} // namespace Corvane::VodizivUdo
