// MIDI controllers that the host delivers as writes of the MIDI-CC helper parameters: RPN/NRPN
// sequences reach the parameter the fallback configuration assigns them; other controllers go
// through MIDI learn and the assignment lookup, are scaled into the assignment's range, taken over
// without a jump and applied.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <algorithm>
#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kBankSelectMsb = 0, kBankSelectLsb = 32;
using namespace JuceCorvaneLib;
// The takeover bank of the controller's parameter path (bank 1 is the audio thread's).
constexpr size_t kControllerPathBank = ControllerMidiAssignments::kControllerPathBank;
// Centre of a relative controller: 64/127 in single precision.
constexpr float kRelativeCentre = 64.0f / 127.0f;
// Capability flag of a hardware controller's description: its moves hide the editors' tooltips.
constexpr uint32_t kHidesTooltipsCapability = 0x1;

bool IsRpnController(int32_t inController)
{
    switch (inController)
    {
    case 6:
    case 38:
    case 98:
    case 99:
    case 100:
    case 101: return true;
    default: return false;
    }
}

// Format 0: a signed 14-bit value scaled by 1/8192, divided by the parameter's RPN scale and
// mapped onto the parameter's range; values beyond 14 bits are refused.
std::optional<float> SignedRpnValue(uint16_t inData, const ParamDescriptor& inDescriptor, const ParamMapping& inMapping)
{
    if (inData > 0x3FFF)
        return std::nullopt;
    float x = float(inData) / 8192.0f;
    if (inData >= 8192)
        x -= 2.0f;
    x /= inDescriptor.mRpnScaleFactor;
    // The mapping clamps into its range (unless the curve has its own), unmaps, flips and clamps to 0..1.
    const float v = inMapping.ToNormalized(x);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> UnsignedRpnValue(uint16_t inData, const ParamDescriptor&, const ParamMapping&)
{
    return std::min(float(inData) * (1.0f / 16383.0f), 1.0f);
}

using RpnConversion = std::optional<float> (*)(uint16_t, const ParamDescriptor&, const ParamMapping&);
// Indexed by MidiRPN::Format.
constexpr RpnConversion kRpnConversions[] = {SignedRpnValue, UnsignedRpnValue};
} // namespace

Steinberg::tresult BaseController::HandleMidiHelperChange(uint32_t inId, double inValue)
{
    const uint32_t k = inId - mFirstMidiHelperId;
    if (mPresetManager)
        if (auto* browser = BrowserOf(*mPresetManager))
            browser->FlashMidiLed();
    if (BaseParameter* helper = FindParameter(inId))
    {
        if (auto* vst = dynamic_cast<VstParam*>(helper))
            vst->SetNormalizedFromHost(inValue);
        ParamValue value(static_cast<float>(inValue));
        helper->SetValue(value, SourceKind::kSilent, ParamNotifyMode::kNever);
    }
    const int32_t channel = int32_t(k / kMidiHelperControllers);
    const int32_t number = int32_t(k % kMidiHelperControllers);
    const bool rpnNumber = IsRpnController(number);
    CLOG("midi", rpnNumber ? 0 : 1, "setParamNormalized: midi cc ", number, " chan ", channel, " val ", inValue);
    if (rpnNumber)
        if (const auto message = mMidiRPN.ProcessCC(number, uint8_t(std::lround(127.0 * inValue)), channel))
        {
            uint32_t target = kNoParamId;
            ParamValue value;
            if (!ProcessRpnMessage(target, value, *message) || target == kNoParamId)
                return Steinberg::kResultFalse;
            ForceParamValue(SourceKind::kRpn, target, value);
            return Steinberg::kResultOk;
        }
    if (number == kBankSelectMsb || number == kBankSelectLsb)
        return HandleBankSelect(number, channel, inValue);
    LearnMidiController(number, channel);
    if (IsMidiLearnModeOn())
        return Steinberg::kResultOk;
    return ApplyMidiControllerValue(inId, number, channel, inValue);
}

Steinberg::tresult BaseController::ApplyMidiControllerValue(uint32_t inHelperId, int32_t inController,
                                                            int32_t inChannel, double inValue)
{
    const MidiCCAssignmentInfo assignment = LookUpMidiAssignment(inController, inChannel);
    if (!assignment.found || assignment.paramId < 0)
    {
        if (!IsRpnController(inController))
            CLOG("midi", 1, " Param midi ", inHelperId, " not assigned");
        return Steinberg::kResultOk;
    }
    const uint32_t target = uint32_t(assignment.paramId);
    // A relative encoder on the browsing controls measures its next step from the centre.
    if (target == GetReservedHostParamId(ReservedHost::kBrowsePreset, 0) ||
        target == GetReservedHostParamId(ReservedHost::kBrowseFilter, 0))
        if (BaseParameter* helper = FindParameter(inHelperId))
        {
            if (auto* vst = dynamic_cast<VstParam*>(helper))
                vst->SetNormalizedFromHost(0.5);
            ParamValue centre(0.5f);
            helper->SetValue(centre, SourceKind::kSilent, ParamNotifyMode::kNever);
        }
    ControllerMidiAssignments& configs = *mMidiConfigs;
    const float range = assignment.max - assignment.min;
    float scaled = float(inValue) * range + assignment.min;
    // A fallback entry may ask for the global mode itself.
    const int32_t mode = assignment.takeover == kTakeoverGlobal ? configs.GetGlobalTakeoverMode() : assignment.takeover;
    if (mode == kTakeoverLegacyRelative)
        configs.ApplyTakeover(kControllerPathBank, inController, inChannel, mode, scaled, scaled);
    // A restored configuration may name a parameter this instance does not have.
    const BaseParameter* targetParam = FindParameter(target);
    if (targetParam == nullptr || !targetParam->GetValue().IsFloat())
        return Steinberg::kResultFalse;
    const ParamValue& currentValue = targetParam->GetValue();
    const float current = currentValue.GetFloat();

    float next = current;
    bool accepted = true;
    if (assignment.isRelative)
        next = std::clamp((float(inValue) - kRelativeCentre) * range + current,
                          std::min(assignment.min, assignment.max), std::max(assignment.min, assignment.max));
    else if (mode == kTakeoverLegacyRelative)
        next = scaled;
    else
    {
        accepted = configs.ApplyTakeover(kControllerPathBank, inController, inChannel, mode, next, scaled);
        // Where the knob stands while it has not caught the value.
        if (mode != kTakeoverNone || scaled != current)
            ForceParamValue(SourceKind::kGhost, target, ParamValue(scaled));
    }
    if (accepted && !(assignment.onlyIfChanged && next == current))
        ForceParamValue(SourceKind::kMidi, target, ParamValue(next));

    if (mOutputMidiManager && (mOutputMidiManager->GetCurrentControllerCapabilities() & kHidesTooltipsCapability) != 0 &&
        mEditorView != nullptr)
        mEditorView->HideSlotTooltips();
    if (mOutputHWManager)
        mOutputHWManager->OnMidiControllerValue(target, inController, mode == kTakeoverKnob, accepted, next);
    return Steinberg::kResultOk;
}

void BaseController::FollowMidiControllerValue(uint32_t inParamId, float inValue, int32_t inController)
{
    const BaseParameter* param = FindParameter(inParamId);
    if (param == nullptr || !param->GetValue().IsFloat())
        return;
    const BlockChangeFollowed followed(*this, inParamId, true);
    ForceParamValue(SourceKind::kMidi, inParamId, ParamValue(inValue));
    // The hardware controller shows what its knob moved (the engine's path took the value).
    if (mOutputHWManager)
        mOutputHWManager->OnMidiControllerValue(inParamId, inController, false, true, inValue);
    // The engine has the value already; the host hears it as an edit, so that it shows, records
    // and saves what is heard. Hosts that are told of MIDI changes anyway heard it just now.
    if (IsSentOn(SourceKind::kMidi, inParamId, param->GetDescriptor()) || IsInternalIndex(inParamId) ||
        inParamId >= kParamIdSlotFactor || !componentHandler)
        return;
    componentHandler->beginEdit(inParamId);
    mPerformEditParamId = inParamId;
    componentHandler->performEdit(inParamId, double(inValue));
    mPerformEditParamId = kNoParamId;
    componentHandler->endEdit(inParamId);
}

void BaseController::ShowMidiControllerGhost(uint32_t inParamId, float inValue)
{
    const BaseParameter* param = FindParameter(inParamId);
    if (param != nullptr && param->GetValue().IsFloat())
        ForceParamValue(SourceKind::kGhost, inParamId, ParamValue(inValue));
}

void BaseController::LearnMidiControllerOfBlock(int32_t inController, int32_t inChannel)
{
    if (mPresetManager)
        if (auto* browser = BrowserOf(*mPresetManager))
            browser->FlashMidiLed();
    LearnMidiController(inController, inChannel);
}

MidiCCAssignmentInfo BaseController::LookUpMidiAssignment(int32_t inController, int32_t inChannel) const
{
    return mMidiConfigs->LookUpCCAssignment(kControllerPathBank, inController, inChannel);
}

bool BaseController::ProcessRpnMessage(uint32_t& outId, ParamValue& outValue, const RpnMessage& inMessage)
{
    const auto assigned = mMidiConfigs->FindRpnParam(inMessage.mNumber, inMessage.mChannel, inMessage.mIsNrpn);
    if (!assigned)
    {
        CLOG("midi", 1, "[ProcessRpnMessage] ", inMessage.mIsNrpn ? "NRPN " : "RPN ", inMessage.mNumber,
             " not assigned");
        return false;
    }
    outId = uint32_t(*assigned);
    const BaseParameter* param = FindParameter(outId);
    if (param == nullptr)
    {
        CLOG("midi", 3, "[ProcessRpnMessage] no parameter ", outId, " for ", inMessage.mIsNrpn ? "NRPN " : "RPN ",
             inMessage.mNumber);
        return false;
    }
    const int32_t format = mOutputMidiManager ? mOutputMidiManager->GetRPNFormat() : int32_t(MidiRPN::kUnsigned);
    if (format < 0 || size_t(format) >= std::size(kRpnConversions))
        return false;
    // The instance's curve when the host-visible parameter has one of its own.
    const auto* vst = dynamic_cast<const VstParam*>(param);
    const ParamMapping& mapping = vst != nullptr ? vst->GetMapping() : param->GetDescriptor().mMapping;
    const auto value = kRpnConversions[format](inMessage.mValue, param->GetDescriptor(), mapping);
    if (!value)
        return false;
    CLOG("midi", 2, "midi ", inMessage.mIsNrpn ? "NRPN " : "RPN ", inMessage.mNumber, " val ", *value);
    outValue = ParamValue(*value);
    return true;
}

void BaseController::ResetMidiTakeover()
{
    mMidiConfigs->ResetTakeoverStates();
}

} // namespace Corvane::VodizivUdo
