// Single-parameter services of the parameter manager: values with their changing flag, internal
// data blocks, per-instance titles, units, defaults and mappings, flag queries by name, the
// edit-id redirect of mapped parameters, data handed to the engine and the parameter summary.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

namespace Corvane::VodizivUdo
{

namespace
{
// Passed to the host's restartComponent by SetParamTitle, so that the host reads the parameter
// titles again.
constexpr int32_t kParamTitlesChanged = 16;   // restartComponent flag

// Mapping flags of a descriptor (ParamDescriptor::mMappingRoles) that decide the edit redirect.
constexpr uint64_t kMappedThroughMacro = kRoleMappable;
// Any one of the three roles is enough, because ResolveEditId tests this mask for a non-zero
// overlap.
constexpr uint64_t kMappedByName = kRoleMappingAmountEnv | kRoleMappingMinValue | kRoleMappingMaxValue;

// The named parameter's descriptor of the instrument; its float default, when asked and it has one.
const ParamDescriptor* FindNamedDescriptor(const std::string& inName, int32_t inInstrumentId,
                                           float* outDefault = nullptr)
{
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(inInstrumentId));
    // An unknown instrument and an unknown name both end in null, so the callers below treat them
    // alike and answer false.
    if (descriptors == nullptr)
        return nullptr;
    const auto index = descriptors->FindParamIndexByName(inName);
    if (!index)
        return nullptr;
    const ParamDescriptor& descriptor = descriptors->GetDescriptor(*index);
    // The output keeps the caller's value when the lookup fails or the default is a data block, so
    // a caller must give it a start value of its own. It is filled before the caller tests its
    // flag, so it can hold the default even when that caller then returns false.
    if (outDefault != nullptr && descriptor.mDefaultValue.IsFloat())
        *outDefault = descriptor.mDefaultValue.GetFloat();
    return &descriptor;
}
} // namespace

float BaseController::GetParamValueAndChangingFlag(uint32_t inId, bool& outChanging) const
{
    // An unknown id gives -1, which lies outside the normalized range 0..1, and leaves outChanging
    // as it was. A parameter holding data gives 0 but still reports its flag.
    const BaseParameter* param = FindParameter(inId);
    if (param == nullptr)
        return -1.0f;
    outChanging = param->IsChanging();
    if (!param->GetValue().IsFloat())
    {
        CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
        return 0.0f;
    }
    return param->GetValue().GetFloat();
}

bool BaseController::GetInternalParamData(uint32_t inId, int32_t& outSize, const void*& outData,
                                          bool& outChanging) const
{
    outSize = 0;
    outData = nullptr;
    // Only ids carrying the internal bit are served here. Size and pointer are cleared beforehand,
    // so a refused call hands back an empty block, while outChanging is not written.
    if (inId == kNoParamId || !IsInternalIndex(inId))
        return false;
    const BaseParameter* param = FindParameter(inId);
    if (param == nullptr)
        return false;
    const ParamValue& value = param->GetValue();
    outData = value.GetData();
    // A float counts as a block of four bytes, so the caller can copy both kinds of value the same
    // way.
    outSize = value.IsFloat() ? int32_t(sizeof(float)) : int32_t(value.GetSize());
    outChanging = param->IsChanging();
    // The result is the changing flag, not a success code: on false the data and size may still be
    // filled in, for a parameter that is simply at rest.
    return outChanging;
}

bool BaseController::SetParamValueFromPreset(uint32_t inId, ParamValue& ioValue)
{
    BaseParameter* param = FindParameter(inId);
    if (param == nullptr)
        return false;
    // The descriptor's default serves as the model for what a preset may bring: a float for a
    // float, a data block for a data block.
    const ParamValue& reference = param->GetDescriptor().mDefaultValue;
    if (reference.IsFloat() != ioValue.IsFloat())
        return false;
    // Without the variable-size flag the default's size is the upper limit. With a default of 64
    // bytes, blocks of 64 or fewer pass and one of 65 is refused.
    if (!ioValue.IsFloat() && !param->GetDescriptor().HasFlag(kFlagVariableSize) &&
        ioValue.GetSize() > reference.GetSize())
        return false;
    // The store below is silent and notifies nobody, so this flag is what tells readers such as
    // GetInternalParamData that the value is new.
    param->SetChanging(true);
    param->SetValue(ioValue, SourceKind::kSilent, ParamNotifyMode::kNever);
    return true;
}

std::optional<std::pair<const uint8_t*, uint64_t>> BaseController::GetParamValueView(uint32_t inId) const
{
    const BaseParameter* param = FindParameter(inId);
    // Floats have no view: they yield nullopt just as an unknown id does. The pair otherwise holds
    // a plain pointer and a size, and gives the caller no ownership of the bytes.
    if (param == nullptr || param->GetValue().IsFloat())
        return std::nullopt;
    return std::make_pair(param->GetValue().GetData(), param->GetValue().GetSize());
}

void BaseController::SetParamTitle(uint32_t inId, const std::string& inTitle)
{
    BaseParameter* param = FindParameter(inId);
    // The test uses the title as passed. An empty title differs from any non-empty name, so it
    // goes on and restores the descriptor's display name, or its plain name if there is none.
    if (param == nullptr || param->GetName() == inTitle)
        return;
    const ParamDescriptor& descriptor = param->GetDescriptor();
    const std::string& displayName = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
    param->SetName(inTitle.empty() ? displayName : inTitle);
    // Titles set while the controller initialises, loads a preset or applies a state are stored
    // without telling the host, which spares it one restart per title. Internal parameters are
    // left out as well.
    if (componentHandler && !IsInternalIndex(inId) && mInitialised && !mPresetLoading && !mStateBeingApplied)
        componentHandler->restartComponent(kParamTitlesChanged);
}

void BaseController::SetParamDefaultValue(uint32_t inId, float inDefault)
{
    if (BaseParameter* param = FindParameter(inId))
        param->SetDefaultValue(inDefault);
}

void BaseController::SetParamMapping(uint32_t inId, const ParamMapping& inMapping)
{
    // Only a VstParam takes a mapping. The cast gives null for an internal parameter and for an
    // unknown id, and both are skipped without effect.
    if (auto* param = dynamic_cast<VstParam*>(FindParameter(inId)))
        param->SetMapping(inMapping);
}

void BaseController::SetParamUnit(uint32_t inId, const std::string& inUnit)
{
    if (BaseParameter* param = FindParameter(inId))
        param->SetUnit(inUnit);
}

bool BaseController::IsOptimizedSaveParam(const std::string& inName, float* outDefault, int32_t inInstrumentId) const
{
    // This and the next three queries read the descriptors of the instrument passed in, so they
    // also work for an instrument that is not loaded in a slot.
    const ParamDescriptor* descriptor = FindNamedDescriptor(inName, inInstrumentId, outDefault);
    return descriptor != nullptr && descriptor->HasFlag(kFlagOptimizeSave);
}

bool BaseController::IsSavedInState(const std::string& inName, float* outDefault, int32_t inInstrumentId) const
{
    const ParamDescriptor* descriptor = FindNamedDescriptor(inName, inInstrumentId, outDefault);
    return descriptor != nullptr && descriptor->HasFlag(kFlagSavedInState);
}

bool BaseController::IsSavedInPreset(const std::string& inName, float* outDefault, int32_t inInstrumentId) const
{
    const ParamDescriptor* descriptor = FindNamedDescriptor(inName, inInstrumentId, outDefault);
    if (descriptor == nullptr)
        return false;
    // Saved only once the user changed its macro: not part of a plain preset.
    if (descriptor->HasFlag(kFlagSavedInPresetIfUserChangeMacro))
        return false;
    // Reached only without the macro flag: a parameter carrying both flags has already been
    // answered with false.
    return descriptor->HasFlag(kFlagSavedInPreset);
}

bool BaseController::IsResetOnLoad(const std::string& inName, int32_t inInstrumentId) const
{
    const ParamDescriptor* descriptor = FindNamedDescriptor(inName, inInstrumentId);
    return descriptor != nullptr && descriptor->HasFlag(kFlagResetOnLoad);
}

void BaseController::ReleaseUnitsAndProgramLists() noexcept
{
    // The function is noexcept, so an exception leaving it would end the process. It is logged and
    // dropped here instead.
    try
    {
        removeAllUnitsAndProgramLists();
    }
    catch (...)
    {
        CLOG("internal", 4, "[ReleaseUnitsAndProgramLists] units or program lists not released");
    }
}

bool BaseController::IsAAXWrapper() const
{
    return mHostName == "Corvane AAX Wrapper";
}

BaseController::MpeSettings BaseController::GetMpeSettings() const
{
    // The values fill MpeSettings by position, so their order has to follow the order of its
    // fields.
    return {mMpeEnabled, mMpeGlobalChannel, mMpeSlideCC, mMpeNoteChannels};
}

void BaseController::SetParamMappingManager(std::unique_ptr<IParamMappingManager> inManager)
{
    // The pointer came from the manager that the next line destroys. It is cleared first so that
    // it does not dangle during the exchange, and is then fetched from the new manager, or stays
    // null without one.
    mAudioParamMappings = nullptr;
    mParamMappingMgr = std::move(inManager);
    mAudioParamMappings = mParamMappingMgr ? mParamMappingMgr->GetAudioMappings() : nullptr;
}

uint32_t ResolveEditId(const ParamDescriptor& inDescriptor, uint32_t inId, const IParamMappingManager& inManager)
{
    std::optional<uint32_t> out;
    if ((inDescriptor.mMappingRoles & kMappedThroughMacro) != 0 && inDescriptor.mMappingIndex == -1 &&
        inDescriptor.mNbMapping == 1)
        out = inManager.GetMappedParamId(inId);
    // Second rule, for the amount, minimum and maximum roles: the target is found through
    // mMappingParam. It runs last, so a hit here replaces the result of the first rule, while a
    // miss keeps it.
    if ((inDescriptor.mMappingRoles & kMappedByName) != 0)
    {
        // The internal bit is removed before dividing, since it is not part of the slot number.
        // Slots 1 and 2 are the parts, which the manager is told by the flag.
        const uint32_t slot = (inId & ~kInternalParamBit) / kParamIdSlotFactor;
        if (auto at = inManager.GetMappedParamIdAt(inDescriptor.mMappingParam, slot == 1 || slot == 2))
            out = at;
    }
    // Ids of the parts (low bits aside) may stand for a source that drives no target yet.
    if (out && (*out & ~0x3Fu) >= kParamIdSlotFactor)
    {
        IParamMappingManager::MappingList entries;
        // The reported count is capped at the size of the list, so the loop stays inside it even
        // when more mappings exist.
        const size_t count = std::min(inManager.GetMappingsOfParam(*out, entries), entries.size());
        // An entry with a source but no target replaces the result by that source. The loop does
        // not stop at a hit, so the last such entry wins.
        for (size_t i = 0; i < count; ++i)
            if (entries[i].mSourceId != kNoParamId && entries[i].mTargetId == kNoParamId)
                out = entries[i].mSourceId;
    }
    // Falls back to the id passed in when neither rule found anything or the result is kNoParamId,
    // so the caller gets its own id back rather than the "none" marker.
    return out && *out != kNoParamId ? *out : inId;
}

uint32_t BaseController::RedirectEditId(uint32_t inId) const
{
    // Without a mapping manager, or without a descriptor for the id, an edit stays on the
    // parameter it was made on.
    if (mParamMappingMgr == nullptr)
        return inId;
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    return descriptor != nullptr ? ResolveEditId(*descriptor, inId, *mParamMappingMgr) : inId;
}

void BaseController::ProcessInternalParamData(uint32_t inId, const ParamValue& inValue)
{
    // The parameter is looked up for its name in the log lines. A missing one leaves the name
    // empty and does not stop the push.
    const BaseParameter* param = FindParameter(inId);
    const std::string name = param != nullptr ? param->GetDescriptor().mName : std::string();
    if (!mPlugInsManager || !mProcessDataManager)
    {
        CLOG("parameters", 4, "Processor: could not process internal paramdata (id:", inId, ", name:", name,
             ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    // The size must match what GetData points at: four bytes for a float, the block's own size
    // otherwise.
    const uint64_t size = inValue.IsFloat() ? sizeof(float) : inValue.GetSize();
    if (!mProcessDataManager->PushParamDataToProcessorFromUIThread(inId, inValue.GetData(), size))
        CLOG("parameters", 4, "Processor: could not process internal paramdata (id:", inId, ", name:", name, ")");
}

bool BaseController::GetParamInfo(uint32_t inId, uint64_t& outFlags, float& outDefault, std::string& outName) const
{
    // On an unknown id the outputs are left untouched. A data default is reported as 0, which a
    // caller can't tell from a real float default of 0.
    const ParamDescriptor* descriptor = GetParamDescriptor(inId);
    if (descriptor == nullptr)
        return false;
    outFlags = descriptor->mFlags;
    outDefault = descriptor->mDefaultValue.IsFloat() ? descriptor->mDefaultValue.GetFloat() : 0.0f;
    outName = descriptor->mName;
    return true;
}

// ---- what the editor's controls read ------------------------------------------------------------

const ParamInterface* BaseController::GetParamForUI(uint32_t inParamId) const
{
    return FindParameter(inParamId);
}

const ParamDescriptor* BaseController::GetParamDescriptorForUI(uint32_t inParamId) const
{
    return GetSlotParamDescriptor(inParamId);
}

std::string BaseController::GetParamValueTextForUI(uint32_t inParamId, float inNormalized) const
{
    const BaseParameter* param = FindParameter(inParamId);
    if (param == nullptr)
        return {};
    // A host-visible parameter shows its instance's curve and unit.
    const auto* vst = dynamic_cast<const VstParam*>(param);
    // An internal parameter has no mapping of its own, so null is passed and the text comes from
    // its descriptor. The unit is the instance's in both cases, since SetParamUnit may have
    // changed it.
    return DescriptorValueText(param->GetDescriptor(), inNormalized, vst != nullptr ? &vst->GetMapping() : nullptr,
                               &param->GetUnit());
}

const std::vector<std::string>* BaseController::GetParamItemNamesForUI(uint32_t inParamId) const
{
    const BaseParameter* param = FindParameter(inParamId);
    // Null can mean an unknown parameter or one without item names, so callers have to test it
    // before use.
    return param != nullptr ? param->GetItemNames() : nullptr;
}

void BaseController::SelectParamForAssignment(uint32_t inParamId, bool inUnselect, bool inNotify)
{
    SetLastSelectedParameterId(inParamId, inUnselect, inNotify);
}

} // namespace Corvane::VodizivUdo
