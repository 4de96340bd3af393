/*
 * Declares the overridable answers to the extended host requests, each with a default, so a
 * subclass replaces just the ones it supports. Requests arrive through dispatcher, which calls
 * these methods; the non-virtual methods at the end serve the subclass when it talks to the host.
 * The class stays abstract, because processReplacing is still pure.
 */
#pragma once
// The VST2 effect class with the 2.x extensions: events, names, capabilities, categories.

#include "vodizivudo/src/VST3/sdk/AudioEffect.h"

class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    virtual VstInt32 processEvents(VstEvents* events) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32 index) { return true; }
    virtual bool string2parameter(VstInt32 index, char* text) { return false; }
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }
    virtual bool getEffectName(char* name) { return false; }
    virtual bool getVendorString(char* text) { return false; }
    virtual bool getProductString(char* text) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) { return 0; }
    // 1 can do, -1 cannot, 0 does not know.
    virtual VstInt32 canDo(char* text) { return 0; }
    virtual VstPlugCategory getPlugCategory();
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 getGetTailSize() { return 0; }
    // Accepts 32-bit processing only. A subclass that implements processDoubleReplacing has to
    // override this too, or a request for 64 bits is refused.
    virtual bool setProcessPrecision(VstInt32 precision) { return precision == kVstProcessPrecision32; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }

    void isSynth(bool state = true);
    // The host's answer to a capability query (audioMasterCanDo): not 0 counts as yes.
    bool canHostDo(const char* text);
    bool getHostProductString(char* text);
    // Brackets a user's parameter change: beginEdit, then setParameterAutomated calls, then
    // endEdit with the same index.
    bool beginEdit(VstInt32 index);
    bool endEdit(VstInt32 index);
    bool ioChanged();
};
