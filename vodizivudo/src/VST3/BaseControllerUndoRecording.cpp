// Recording parameter changes for undo: which applied change becomes an undoable step, which
// changes follow from a recorded one and are skipped, and the labels and groups that some
// instruments give to their generated changes.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/VST3/UndoRules.h"

#include <array>
#include <string_view>

namespace Corvane::VodizivUdo
{

namespace
{
// The arpeggiator-sequencer instrument names the steps its generators record.
constexpr int32_t kSequencerInstrument = 22;
// The instrument whose voice analysis converts a track to synthesis.
constexpr int32_t kConversionInstrument = 26;
constexpr int32_t kConversionVoices = 10;
constexpr std::string_view kSequencerPrefix = "ArpSeq_";

struct SequencerLabel
{
    std::string_view mName;
    const char* mLabel;
};
constexpr std::array<SequencerLabel, 7> kSequencerLabels = {{
    {"ArpSeq_GeneratePitch", "Pitch Random Generation"},
    {"ArpSeq_GenerateOnOff", "OnOff Random Generation"},
    {"ArpSeq_GenerateOctave", "Octave Random Generation"},
    {"ArpSeq_GenerateVelocity", "Velocity Random Generation"},
    {"ArpSeq_GenerateGateLength", "Gate Length Random Generation"},
    {"ArpSeq_GenerateSlide", "Slide Random Generation"},
    {"ArpSeq_ClearPitch", "Sequencer Reset Pitch"},
}};
constexpr std::array<std::string_view, 7> kSequencerStepPrefixes = {
    "ArpSeq_Pitch", "ArpSeq_Octave", "ArpSeq_Velocity", "ArpSeq_TrigProba", "ArpSeq_OnOff", "ArpSeq_GateLength",
    "ArpSeq_Slide"};

bool StartsWith(std::string_view inText, std::string_view inPrefix)
{
    return inText.substr(0, inPrefix.size()) == inPrefix;
}

float FloatOrZero(const ParamValue& inValue)
{
    if (inValue.IsFloat())
        return inValue.GetFloat();
    CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

const char* SequencerLabelOf(std::string_view inName, const ParamValue& inNewValue)
{
    if (inName == "ArpSeq_Randomize" && FloatOrZero(inNewValue) > 0.5f)
        return "Sequencer Regen";
    if (inName == "ArpSeq_Apply" && FloatOrZero(inNewValue) > 0.5f)
        return "Sequencer Apply Random Values";
    for (const SequencerLabel& entry : kSequencerLabels)
        if (entry.mName == inName)
            return entry.mLabel;
    return nullptr;
}
} // namespace

void BaseController::RecordParameterUndo(int32_t inSourceKind, uint32_t inId, const ParamValue& inNewValue,
                                         bool inForced)
{
    if (mTerminating || inSourceKind == SourceKind::kGhost)
        return;
    const ParamDescriptor* descriptor = GetSlotParamDescriptor(inId);
    if (descriptor == nullptr || descriptor->mName.empty())
        return;

    // Host automation of a macro source: the step of the source stands for the change its
    // target is about to receive.
    const std::optional<uint32_t> driven =
        inSourceKind == SourceKind::kHost && mParamMappingMgr ? mParamMappingMgr->GetMappedParamId(inId)
                                                                  : std::nullopt;
    if (driven)
        mUndoSkipIds.insert(*driven);
    else if (mUndoSkipIds.erase(inId) != 0)
        return;

    if (!IsUndoRecordedForInstrument(inSourceKind, inId, descriptor->mName, inNewValue))
        return;

    const BaseParameter* param = FindParameter(inId);
    if (param == nullptr)
        return;
    if (!inForced && (mUndoSystem.IsApplying() || !mUndoSystem.IsRecordingEnabled() || mStateBeingApplied ||
                      !GroupsUndo(inSourceKind, descriptor->mFlags)))
        return;
    // The step starts from the value the parameter holds now, also after changes that were not
    // recorded (a preset load): undoing it must give back what the user saw.
    const ParamValue previous = param->GetValue();
    if (previous == inNewValue)
        return;
    AddParameterUndoStep(inId, previous, inNewValue);
    OnParameterChangeRecorded(inSourceKind, inId, inNewValue);
}

bool BaseController::IsUndoRecordedForInstrument(int32_t inSourceKind, uint32_t inId, const std::string& inName,
                                                 const ParamValue& inNewValue)
{
    const uint32_t slot = ((inId & ~kInternalParamBit) & ~0x3Fu) / kParamIdSlotFactor;
    if (!IsSlotInRange(slot))
        return true;
    const int32_t instrument = mSlotBanks[0][slot].mInstrumentId;
    if (instrument == kSequencerInstrument && inName.size() > kSequencerPrefix.size() &&
        StartsWith(inName, kSequencerPrefix))
    {
        if (const char* label = SequencerLabelOf(inName, inNewValue))
        {
            mUndoSystem.ProposeTransactionName(label);
            return true;
        }
        // A single step edit opening a new transaction would split a generator's changes.
        for (std::string_view prefix : kSequencerStepPrefixes)
            if (inSourceKind == SourceKind::kGui && inName.size() > prefix.size() && StartsWith(inName, prefix))
                return mUndoSystem.WasNameProposedRecently() || !mUndoSystem.WouldStartNewTransaction();
        return true;
    }
    if (instrument == kConversionInstrument)
        for (int32_t voice = 1; voice <= kConversionVoices; ++voice)
        {
            const std::string prefix = "Voice" + std::to_string(voice);
            if (inName == prefix + "_Quarnel_Voice_Analyse" && inNewValue.IsFloat() && inNewValue.GetFloat() == 1.0f)
            {
                mUndoSystem.BeginNamedTransaction("Track " + std::to_string(voice) + " Convert To Synthesis", 1);
                mConversionTransactionOpen = true;
            }
            else if (mConversionTransactionOpen && inName == prefix + "_WavetableVoicePath")
            {
                // The next change after the conversion starts a transaction of its own.
                mUndoSystem.EndTransaction(false);
                mConversionTransactionOpen = false;
            }
        }
    return true;
}

} // namespace Corvane::VodizivUdo
