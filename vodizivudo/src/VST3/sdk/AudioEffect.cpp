/*
 * Bridges a VST2 host's plain C calls to a C++ effect object. The constructor fills the AEffect
 * record with free functions and stores the object's address in it; those functions read the
 * address back and call the matching virtual method, or do nothing when it is null. Control
 * requests pass through dispatcher, while audio and parameter calls have their own entries in the
 * record. Calls to the host go the other way, through audioMaster, with the same record telling
 * the host which effect is speaking.
 */
#include "vodizivudo/src/VST3/sdk/AudioEffect.h"

#include <cstring>

namespace {

VstIntPtr DispatchEffect(AEffect* e, int opcode, int index, VstIntPtr value, void* const ptr, float opt)
{
    auto* effect = static_cast<AudioEffect*>(e->object);
    if (!effect)
        return 0;
    const VstIntPtr result = effect->dispatcher(opcode, index, value, ptr, opt);
    // The effect's own close() has already run inside dispatcher. Clearing object before the
    // delete makes calls that arrive during destruction find null and do nothing. The record is a
    // member of the effect and is freed with it, so e must not be touched after the delete.
    if (opcode == effClose)
    {
        e->object = nullptr;
        delete effect;
        return 1;
    }
    return result;
}

void SetParameterEffect(AEffect* e, int index, float value)
{
    if (auto* effect = static_cast<AudioEffect*>(e->object))
        effect->setParameter(index, value);
}

float GetParameterEffect(AEffect* e, int index)
{
    auto* effect = static_cast<AudioEffect*>(e->object);
    return effect ? effect->getParameter(index) : 0.f;
}

void ProcessReplacingEffect(AEffect* e, float** in, float** out, int frames)
{
    if (auto* effect = static_cast<AudioEffect*>(e->object))
        effect->processReplacing(in, out, frames);
}

void ProcessDoubleEffect(AEffect* e, double** in, double** out, int frames)
{
    if (auto* effect = static_cast<AudioEffect*>(e->object))
        effect->processDoubleReplacing(in, out, frames);
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params)
{
    // Must precede the assignments below: fields not set here, such as flags and initialDelay,
    // then start at zero.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchEffect;
    cEffect.process = ProcessReplacingEffect;
    cEffect.setParameter = SetParameterEffect;
    cEffect.getParameter = GetParameterEffect;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = ProcessReplacingEffect;
    cEffect.processDoubleReplacing = ProcessDoubleEffect;
}

// The effect owns its editor. This runs after the destructors of derived classes, so an editor
// still set here must not use their members while it is destroyed.
AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setFlag(int flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~VstIntPtr(flag);
}

void AudioEffect::canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
void AudioEffect::canDoubleReplacing(bool state) { setFlag(effFlagsCanDoubleReplacing, state); }
void AudioEffect::programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    // Setting the same editor again must leave early, or the delete below would destroy the object
    // about to be stored.
    if (newEditor == editor)
        return;
    delete editor;
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

VstInt32 AudioEffect::getMasterVersion()
{
    return audioMaster ? VstInt32(audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.f)) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The effect takes the value first, so a host that reads the parameter back during the
    // automate call gets the new one.
    setParameter(index, value);
    if (audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effOpen: open(); return 0;
    case effClose: close(); return 0;
    case effSetProgram:
        // With numPrograms 4, values 0 to 3 pass; 4 or -1 is ignored and the current program
        // stays.
        if (value >= 0 && value < numPrograms)
            setProgram(VstInt32(value));
        return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
        if (ptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr)
            getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr)
            getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr)
            getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr)
            getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(VstInt32(value)); return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    // The editor's bool becomes 1 or 0 for the host; without an editor or a place for the
    // rectangle the answer is 0.
    case effEditGetRect: return editor && ptr ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen: return editor ? editor->open(ptr) : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    // A nonzero index asks for the single preset, zero for the whole bank; the result is the byte
    // count of the chunk.
    case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk: return setChunk(ptr, VstInt32(value), index != 0);
    default: return 0;
    }
}
