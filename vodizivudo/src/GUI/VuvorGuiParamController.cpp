/*
 * Connects GUI widgets to parameters held by the parameter manager. Reads look the parameter or
 * its descriptor up by the stored id at the time of the call and fall back to a neutral answer,
 * such as 0, an empty text or false, where nothing is found. Widget writes go to ForceParamValue
 * under the controller's own change source, and BeginGesture and EndGesture bracket a run of them.
 * Changes reported by the manager come in through the two OnParamChanged callbacks and go on to
 * mListener. The generator creates and rebinds these controllers, and answers questions about an
 * id from its descriptor without creating one.
 */
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/VST3/IParamManager.h"
#include "vodizivudo/src/VST3/ParamInterface.h"

namespace Corvane::VodizivUdo
{

namespace
{
// GetDescription and GetValueNames return const references, so their "nothing found" answer must
// be an object that outlives the call; a temporary would dangle.
const std::string kNoText;
const std::vector<std::string> kNoNames;
// Part of a setting: kept by the state or a preset, or marking it modified (no parameter: none).
bool IsPartOfSetting(const ParamDescriptor* inDescriptor)
{
    // Of the eight combinations of these three flags just one is refused: kFlagNotSetModified
    // alone. With none set the masked value is 0, which differs, so the parameter counts because
    // changing it marks the setting modified. kFlagNotSetModified together with kFlagSavedInState
    // differs too and counts as kept.
    constexpr uint64_t kKept = kFlagSavedInState | kFlagSavedInPreset | kFlagNotSetModified;
    return inDescriptor != nullptr && (inDescriptor->mFlags & kKept) != kFlagNotSetModified;
}

// The host's MIDI helpers (program change, controllers) and meter outputs.
bool CarriesMessagesOnly(const ParamDescriptor* inDescriptor)
{
    if (inDescriptor == nullptr)
        return false;
    const int32_t flags = inDescriptor->mVstFlags;
    // One of the first two flags is enough, but the meter flag must match as a whole: should the
    // constant hold several bits, sharing some of them does not make a meter.
    return (flags & (kVstProgramChange | kVstMidiCCHelper)) != 0 || (flags & kVstMeterValue) == kVstMeterValue;
}
} // namespace

using JuceCorvaneLib::DeclarativeUI::DataBlock;
using JuceCorvaneLib::DeclarativeUI::IParameterController;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

// The follower receives a reference to this controller while it is still under construction;
// Follow is called later, from MidiAssignableLinked.
VuvorGuiParamController::VuvorGuiParamController(IParamManager* inManager, uint32_t inParamId,
                                                 IViewControlled* inListener)
    : GuiParamController(inManager, inParamId), mListener(inListener), mLearnFollower(inManager, *this)
{
}

void VuvorGuiParamController::MidiAssignableLinked()
{
    if (GetMidiAssignable() != nullptr)
        mLearnFollower.Follow();
}

// The normalised value of a float parameter. One that holds data reads as 0 here, and its content
// comes from GetData instead.
float VuvorGuiParamController::GetValue() const
{
    const ParamInterface* param = GetParamManager()->GetParamForUI(GetParamId());
    return param != nullptr && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
}

bool VuvorGuiParamController::IsDiscrete() const
{
    return GetDiscreteValueCount() > 0;
}

// The item names define the steps: three names give 3, which makes IsDiscrete true. No list and an
// empty list both give 0, a continuous parameter.
int32_t VuvorGuiParamController::GetDiscreteValueCount() const
{
    const std::vector<std::string>* names = GetParamManager()->GetParamItemNamesForUI(GetParamId());
    return names != nullptr ? int32_t(names->size()) : 0;
}

float VuvorGuiParamController::GetDefaultValue() const
{
    const ParamInterface* param = GetParamManager()->GetParamForUI(GetParamId());
    return param != nullptr ? param->GetDefaultValue() : 0.0f;
}

int32_t VuvorGuiParamController::GetIntAttribute() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr ? descriptor->mVstFlags : 0;
}

std::string VuvorGuiParamController::GetName() const
{
    const ParamInterface* param = GetParamManager()->GetParamForUI(GetParamId());
    return param != nullptr ? param->GetName() : std::string();
}

// An empty display name in the descriptor counts as none, and the parameter's own name is shown.
std::string VuvorGuiParamController::GetDisplayName() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    if (descriptor != nullptr && !descriptor->mDisplayName.empty())
        return descriptor->mDisplayName;
    return GetName();
}

std::string VuvorGuiParamController::GetValueText() const
{
    return GetValueTextOf(GetValue());
}

std::string VuvorGuiParamController::GetUnit() const
{
    // Only a BaseParameter has a unit. The cast gives null both for another parameter type and for
    // an id that was not found, so one test covers both.
    const auto* param = dynamic_cast<const BaseParameter*>(GetParamManager()->GetParamForUI(GetParamId()));
    return param != nullptr ? param->GetUnit() : std::string();
}

std::string VuvorGuiParamController::GetValueTextOf(float inNormalised) const
{
    return GetParamManager()->GetParamValueTextForUI(GetParamId(), inNormalised);
}

bool VuvorGuiParamController::ShowsMapAssignMode() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr && (descriptor->mMappingRoles & kRoleMapAssignable) != 0;
}

bool VuvorGuiParamController::IsMapAssignable() const
{
    // What the mapping manager takes in assign mode: a mappable parameter of one mapping at most,
    // or a host parameter a macro can drive.
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    if (descriptor == nullptr)
        return false;
    // A mappable parameter is decided here by its count alone: 0 or 1 mappings pass, 2 are
    // refused, and the macro test below is not tried for it.
    if ((descriptor->mMappingRoles & kRoleMappable) != 0)
        return descriptor->mNbMapping <= 1;
    return !IsInternalIndex(GetParamId()) && IsPlainMacroDestination(*descriptor);
}

bool VuvorGuiParamController::IsTransferAssignable() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr && descriptor->HasFlag(kFlagParamTransferTarget);
}

const std::string& VuvorGuiParamController::GetDescription() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr ? descriptor->mTextDesc : kNoText;
}

const std::vector<std::string>& VuvorGuiParamController::GetValueNames() const
{
    const std::vector<std::string>* names = GetParamManager()->GetParamItemNamesForUI(GetParamId());
    return names != nullptr ? *names : kNoNames;
}

// Zero has three possible meanings: no such parameter, a float value, or data that is empty.
uint32_t VuvorGuiParamController::GetDataSize() const
{
    const ParamInterface* param = GetParamManager()->GetParamForUI(GetParamId());
    return param != nullptr && !param->GetValue().IsFloat() ? uint32_t(param->GetValue().GetSize()) : 0;
}

bool VuvorGuiParamController::IsTextData() const
{
    // A sample path is the only data the parameter file declares as text.
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    // The size test makes a sample path that is still empty answer false, so a caller does not
    // read text from an empty block.
    return descriptor != nullptr && descriptor->HasFlag(kFlagAudioSamplePath) && GetDataSize() > 0;
}

// Uses the same float test as GetDataSize, so a value without data gives an empty block here and a
// size of 0 there.
JuceCorvaneLib::DeclarativeUI::DataBlock VuvorGuiParamController::GetData() const
{
    const ParamInterface* param = GetParamManager()->GetParamForUI(GetParamId());
    if (param == nullptr || param->GetValue().IsFloat())
        return {};
    return {param->GetValue().GetData(), uint32_t(param->GetValue().GetSize())};
}

bool VuvorGuiParamController::IsMidiAssignable() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr && descriptor->HasFlag(kFlagMidiAssignable);
}

bool VuvorGuiParamController::IsMidiLearnModeOn() const
{
    return GetParamManager()->IsMidiLearnModeOnForUI();
}

bool VuvorGuiParamController::IsSelectedForMidiAssignment() const
{
    // The mode is tested as well as the id, so a selection still stored after learn mode ends does
    // not show as selected.
    return IsMidiLearnModeOn() && GetParamManager()->GetMidiLearnSelectionForUI() == GetParamId();
}

void VuvorGuiParamController::SelectForAssignment(bool inUnselect, bool inNotify)
{
    GetParamManager()->SelectParamForAssignment(GetParamId(), inUnselect, inNotify);
}

void VuvorGuiParamController::SetData(const DataBlock& inData, bool inNotify)
{
    ParamValue value;
    value.SetData(inData.mData, inData.mSize);
    // The write carries this controller's own source, which tells the manager who made it. The
    // widget is told separately below, and only if the caller asks for it.
    GetParamManager()->ForceParamValue(GetOwnSource(), GetParamId(), value);
    if (inNotify)
        NotifyListener();
}

void VuvorGuiParamController::SetValue(bool inNotify, float inValue)
{
    CLOG("gui", CLog::kInfo, "Gui change to ", inValue, " - update value for parameter ", GetName(),
         " id:", GetParamId());
    // The value is stored before the listener is told: NotifyListener passes just the id, so a
    // listener reading the value back in the other order would get the old one.
    GetParamManager()->ForceParamValue(GetOwnSource(), GetParamId(), ParamValue(inValue));
    if (inNotify)
        NotifyListener();
}

// Begin and end must name the same source and parameter to form one edit. Both read the id when
// called, so the controller should not be reassigned while a gesture is open.
void VuvorGuiParamController::BeginGesture()
{
    GetParamManager()->BeginEdit(GetOwnSource(), GetParamId());
}

void VuvorGuiParamController::EndGesture()
{
    GetParamManager()->EndEdit(GetOwnSource(), GetParamId());
}

// Without a descriptor there is no range to map to, and the value comes back unchanged;
// ToNormalised does the same, so a round trip still agrees.
float VuvorGuiParamController::ToPlain(float inNormalised) const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr ? descriptor->mMapping.ToPlain(inNormalised) : inNormalised;
}

float VuvorGuiParamController::ToNormalised(float inPlain) const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr ? descriptor->mMapping.ToNormalized(inPlain) : inPlain;
}

MappingTools::MappingVariant VuvorGuiParamController::GetMapping() const
{
    const ParamDescriptor* descriptor = GetParamManager()->GetParamDescriptorForUI(GetParamId());
    return descriptor != nullptr ? descriptor->mMapping : MappingTools::MappingVariant();
}

// Message-only parameters are not excluded here, unlike in the generator's IsSettingParameter;
// GetOptionBit reports them separately.
bool VuvorGuiParamController::PassesFlagMaskTest() const
{
    return IsPartOfSetting(GetParamManager()->GetParamDescriptorForUI(GetParamId()));
}

bool VuvorGuiParamController::IsLoadingPreset() const
{
    return GetParamManager()->IsLoadingPresetForUI();
}

bool VuvorGuiParamController::GetOptionBit() const
{
    return CarriesMessagesOnly(GetParamManager()->GetParamDescriptorForUI(GetParamId()));
}

// The value is dropped on purpose of the interface: the listener gets the id and fetches what it
// needs through the getters.
void VuvorGuiParamController::OnParamChanged(const ParamValue& /*inValue*/)
{
    NotifyListener();
}

void VuvorGuiParamController::NotifyListener()
{
    // A controller made without a listener (the builder's of the GUI size) tells no one.
    if (mListener != nullptr)
        mListener->ParameterValueChanged(int32_t(GetParamId()));
}

// Here the value travels with the call, so the listener need not read it back.
void VuvorGuiParamController::OnParamChangedFromSource6(const ParamValue& inValue)
{
    // Data values are not passed.
    if (inValue.IsFloat() && mListener != nullptr)
        mListener->ParameterValueReceived(int32_t(GetParamId()), inValue.GetFloat());
}

std::unique_ptr<IParameterController> VuvorGuiParamControllerGenerator::CreateParameterController(
    uint32_t inParamId, SmartComponent* /*inComponent*/, IViewControlled* inListener)
{
    return std::make_unique<VuvorGuiParamController>(mManager, inParamId, inListener);
}

// Both conditions are needed: a meter output without any of the three setting flags passes
// IsPartOfSetting and is kept out by the second test.
bool VuvorGuiParamControllerGenerator::IsSettingParameter(uint32_t inParamId)
{
    const ParamDescriptor* descriptor = mManager->GetParamDescriptorForUI(inParamId);
    return IsPartOfSetting(descriptor) && !CarriesMessagesOnly(descriptor);
}

// Takes the descriptor's name, whereas the controller's GetName asks the parameter object.
std::string VuvorGuiParamControllerGenerator::ParamNameOf(uint32_t inParamId)
{
    const ParamDescriptor* descriptor = mManager->GetParamDescriptorForUI(inParamId);
    return descriptor != nullptr ? descriptor->mName : std::string();
}

void VuvorGuiParamControllerGenerator::ReassignParameter(IParameterController& ioController, uint32_t inParamId)
{
    if (auto* controller = dynamic_cast<VuvorGuiParamController*>(&ioController))
        controller->Reassign(inParamId);
}

} // namespace Corvane::VodizivUdo
