#pragma once
// The VST2 effect base class over Debian's fst declarations: it owns the AEffect record a VST2 host
// sees and turns the host's C calls into virtual calls.

// fst marks its open questions with #warning; the layer's users compile with -Wno-cpp.
#include <pluginterfaces/fst/fst.h>

#include <cstdint>

namespace Corvane::VodizivUdo::Vst2 {
// Host opcodes that fst leaves without a confirmed number.
constexpr int kAudioMasterVendorSpecific = 35;
constexpr int kAudioMasterIOChanged = 13;
constexpr int kEffStartProcess = 71;
constexpr int kEffStopProcess = 72;
constexpr int kEffGetTailSize = 52;
constexpr int kPlugCategEffect = 1;
} // namespace Corvane::VodizivUdo::Vst2

class AEffEditor;

// Threads: the dispatcher and the parameter calls on the host's main thread (setParameter also on
// the audio thread for automation), the process calls on the audio thread.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    virtual void setParameter(VstInt32 index, float value) {}
    virtual float getParameter(VstInt32 index) { return 0.f; }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {}

    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name) {}
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(VstInt32 index, char* label) { *label = 0; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { *text = 0; }
    virtual void getParameterName(VstInt32 index, char* text) { *text = 0; }
    virtual VstInt32 getChunk(void** data, bool isPreset = false) { return 0; }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) { return 0; }

    void setUniqueID(VstInt32 iD) { cEffect.uniqueID = iD; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true);
    void canDoubleReplacing(bool state = true);
    void programsAreChunks(bool state = true);
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void setEditor(AEffEditor* newEditor);

    AEffect* getAeffect() { return &cEffect; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }
    audioMasterCallback getAudioMaster() const { return audioMaster; }
    AEffEditor* getEditor() const { return editor; }

    // The host's VST version (0 when the host does not answer).
    virtual VstInt32 getMasterVersion();
    virtual void setParameterAutomated(VstInt32 index, float value);

protected:
    void setFlag(int flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    AEffect cEffect;
};

// The editor of a VST2 effect (window rectangle, open into the host's window, close, idle).
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;
    virtual bool getRect(ERect** rect) { *rect = nullptr; return false; }
    virtual bool open(void* ptr) { systemWindow = ptr; return false; }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
