#pragma once
// Presents a VST3 component to a VST2 host: the AEffect the host sees forwards to the component,
// processor and edit controller created from the module's factory.
//
// Threads: dispatcher calls and getParameter on the host's main thread; processReplacing and
// effProcessEvents on the audio thread; setParameter on any thread. A value set by the host (or
// edited in the controller) waits in a per-parameter slot with a dirty flag until the next block:
// no lock, no allocation, and the latest value of every parameter always arrives. The host's
// values reach the controller the same way: one slot per parameter, written without lock or
// allocation, that the module's message loop hands to the controller (so a host writing faster
// than the loop runs only overwrites the value still waiting); getParameter answers a waiting
// value before the controller's. The host's controllers, channel pressure and pitch bend reach
// the parameters the controller's MIDI mapping names, asked on the audio thread: a mapping that
// answers there without lock or allocation.

#include "vodizivudo/src/VST3/sdk/AudioEffectX.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/IMessage.h"
#include "vodizivudo/src/VST3/sdk/IPluginFactory.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Steinberg::Vst {

class Vst2Wrapper : public AudioEffectX, public IHostApplication, public IComponentHandler
{
public:
    // The name the wrapper gives itself as host application of the component.
    static constexpr const char* kWrapperName = "VST2 Wrapper";

    // A wrapper of class W initialised with init(); null when the host answers no VST version or
    // init fails.
    template <class W = Vst2Wrapper>
    static AudioEffect* create(IPluginFactory* factory, const TUID vst3ComponentID, VstInt32 vst2ID,
                               audioMasterCallback audioMaster)
    {
        if (!factory || !audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.f) == 0)
            return nullptr;
        auto* wrapper = new W(factory, vst3ComponentID, vst2ID, audioMaster);
        if (!wrapper->init())
        {
            delete wrapper;
            return nullptr;
        }
        return wrapper;
    }

    Vst2Wrapper(IPluginFactory* factory, const TUID vst3ComponentID, VstInt32 vst2ID, audioMasterCallback audioMaster);
    ~Vst2Wrapper() override;

    // Creates and initialises component, processor and controller, reads the class record and
    // fills the AEffect (ids, buses, parameters, programs). False when the component cannot be made.
    virtual bool init();
    // Sets an editor wrapper around the controller's view (no editor when there is no controller).
    void createEditorWrapper();

    // FUnknown of the two host interfaces; the wrapper lives as long as its AEffect, so the counts
    // are not used for its lifetime.
    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }

    // IHostApplication
    tresult getName(String128 name) override;
    tresult createInstance(TUID cid, TUID iid, void** obj) override;

    // IComponentHandler: edits made by the controller go to the host and to the processor.
    tresult beginEdit(ParamID id) override;
    tresult performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult endEdit(ParamID id) override;
    tresult restartComponent(int32 flags) override;

    // Host requests see the host's parameter writes made before them, handed to the controller
    // first; every request but the audio thread's events holds the module's message loop.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // AudioEffect
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setProgram(VstInt32 program) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;

    // AudioEffectX
    VstInt32 processEvents(VstEvents* events) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstInt32 getGetTailSize() override;

    IEditController* getController() const { return mController.get(); }
    IComponent* getComponent() const { return mComponent.get(); }
    // VST3 id of a VST2 parameter index; throws std::out_of_range beyond the table.
    ParamID getParameterId(VstInt32 index) const { return mParameterMap.at(size_t(index)); }
    VstInt32 getNumPrograms() const { return mNumPrograms; }
    // The wrapped class's sub-categories ("Instrument|Synth"), known from construction on.
    const std::string& getSubCategories() const { return mSubCategories; }
    void setHostProductString(const char* text) { mHostProductString = text ? text : ""; }
    const std::string& getHostProductString() const { return mHostProductString; }

protected:
    static constexpr int32 kMaxEvents = 2048;

    // Names, version and sub-categories of the wrapped class from the factory (constructor).
    void readClassInfo();
    bool getInfo(VstInt32 index, ParameterInfo& info);
    void setupBuses();
    void setupParameters();
    void setupPrograms();
    void startProcessing();
    void stopProcessing();
    void queueParameterChange(VstInt32 index, ParamValue value);
    // Whether the processor has the value of the controller's edit already (it took the change
    // from its block and the controller reports it): the host hears of it, the processor is not
    // handed it again. No by default.
    virtual bool processorHasEditedValue(ParamID) const { return false; }
    void takePendingChanges();
    // Message loop: the values the host set since the last call go to the controller.
    void applyHostValues();
    void processChunk(float** inputs, float** outputs, int32 offset, int32 frames, bool lastChunk);

    IPtr<IPluginFactory> mFactory;
    TUID mVst3EffectClassID;
    IPtr<IComponent> mComponent;
    IPtr<IAudioProcessor> mProcessor;
    IPtr<IEditController> mController;
    IPtr<IUnitInfo> mUnitInfo;
    IPtr<IMidiMapping> mMidiMapping;
    bool mControllerIsComponent = false;

    std::string mName;
    std::string mVendor;
    std::string mVersion;
    std::string mSubCategories;
    std::string mHostProductString;

    std::vector<ParamID> mParameterMap;
    std::vector<int32> mInfoIndex; // VST2 index -> index of the controller's parameter information
    std::unordered_map<ParamID, VstInt32> mParameterIndex;
    ParamID mProgramParameterId = kNoParamId;
    ProgramListID mProgramListId = kNoProgramListId;
    VstInt32 mNumPrograms = 0;

    int32 mNumInputChannels = 0;
    int32 mNumOutputChannels = 0;
    bool mHasEventInput = false;
    bool mProcessing = false;
    ProcessContext mContext{};
    ParameterChanges* mInputChanges = nullptr;
    ParameterChanges* mChunkChanges = nullptr;
    EventList* mInputEvents = nullptr;
    EventList* mChunkEvents = nullptr;
    std::vector<float*> mInputPointers;
    std::vector<float*> mOutputPointers;
    std::vector<float> mSilentInput;

    // Pending values by VST2 index, sized by setupParameters.
    std::unique_ptr<std::atomic<double>[]> mPendingValues;
    std::unique_ptr<std::atomic<bool>[]> mPendingDirty;
    std::atomic<bool> mAnyPending{false};

    // The host's values waiting for the controller, by VST2 index: the value and how many writes
    // were made and handed over.
    struct HostValue
    {
        std::atomic<float> mValue{0.f};
        std::atomic<uint32> mWritten{0};
        std::atomic<uint32> mApplied{0};
        // The value the host last wrote or was told of.
        std::atomic<float> mKnown{0.f};
    };
    std::unique_ptr<HostValue[]> mHostValues;
    std::atomic<bool> mAnyHostValue{false};
    std::shared_ptr<Corvane::VodizivUdo::MessageLoop> mMessageLoop;
    uint64_t mMessageLoopClient = 0;

    MemoryStream* mChunk = nullptr;
};

} // namespace Steinberg::Vst
