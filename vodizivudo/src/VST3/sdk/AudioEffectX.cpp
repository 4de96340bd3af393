/*
 * Adds the later VST2 requests on top of the base effect. The dispatcher override answers the
 * opcodes it knows through virtual methods and hands the rest to AudioEffect, so opening, closing
 * and editor requests still work. The other methods ask or tell the host something through
 * audioMaster and report failure when there is no callback.
 */
#include "vodizivudo/src/VST3/sdk/AudioEffectX.h"

AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params)
{
}

void AudioEffectX::isSynth(bool state) { setFlag(effFlagsIsSynth, state); }

VstPlugCategory AudioEffectX::getPlugCategory()
{
    // The category follows the flag in the record, so isSynth must have been called before the
    // host asks.
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : VstPlugCategory(Corvane::VodizivUdo::Vst2::kPlugCategEffect);
}

bool AudioEffectX::canHostDo(const char* text)
{
    return audioMaster && audioMaster(&cEffect, audioMasterCanDo, 0, 0, const_cast<char*>(text), 0.f) != 0;
}

bool AudioEffectX::getHostProductString(char* text)
{
    if (!audioMaster || !text)
        return false;
    // Emptied first so that a host which answers nonzero but writes nothing still counts as a
    // failure. No length is passed, so the caller's buffer must be large enough for whatever the
    // host writes.
    text[0] = 0;
    return audioMaster(&cEffect, audioMasterGetProductString, 0, 0, text, 0.f) != 0 && text[0] != 0;
}

bool AudioEffectX::beginEdit(VstInt32 index)
{
    return audioMaster && audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.f) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index)
{
    return audioMaster && audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.f) != 0;
}

bool AudioEffectX::ioChanged()
{
    return audioMaster &&
           audioMaster(&cEffect, Corvane::VodizivUdo::Vst2::kAudioMasterIOChanged, 0, 0, nullptr, 0.f) != 0;
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effProcessEvents: return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter: return ptr ? string2parameter(index, static_cast<char*>(ptr)) : 0;
    // The category travels in value and the program number in index, hence the swapped look of the
    // arguments. The bool results here reach the host as 1 or 0.
    case effGetProgramNameIndexed: return ptr ? getProgramNameIndexed(VstInt32(value), index, static_cast<char*>(ptr)) : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effGetEffectName: return ptr ? getEffectName(static_cast<char*>(ptr)) : 0;
    case effGetVendorString: return ptr ? getVendorString(static_cast<char*>(ptr)) : 0;
    case effGetProductString: return ptr ? getProductString(static_cast<char*>(ptr)) : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effCanDo: return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetVstVersion: return getVstVersion();
    case Corvane::VodizivUdo::Vst2::kEffStartProcess: return startProcess();
    case Corvane::VodizivUdo::Vst2::kEffStopProcess: return stopProcess();
    case Corvane::VodizivUdo::Vst2::kEffGetTailSize: return getGetTailSize();
    case effSetProcessPrecision: return setProcessPrecision(VstInt32(value)) ? 1 : 0;
    // Without this fallback effClose would never reach close(), nor would the program, parameter
    // and chunk requests be answered.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
