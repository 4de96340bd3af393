/*
 * Runs a VST3 component behind the VST2 effect interface. init() creates the component and its
 * controller and builds the bus, parameter and program tables that later calls index. A value from
 * setParameter() takes two routes: applyHostValues() hands it to the controller under the message
 * loop's lock, and takePendingChanges() feeds it to the processor at the next block. Events and
 * mapped MIDI controllers collect in mInputEvents and mInputChanges until processReplacing() deals
 * them out in pieces that fit the prepared block size. Edits made in the controller go back to the
 * host through the component handler methods.
 */
#include "vodizivudo/src/VST3/sdk/Vst2Wrapper.h"

#include "vodizivudo/src/VST3/sdk/HostMessage.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"
#include "vodizivudo/src/VST3/sdk/Vst2EditorWrapper.h"

#include <algorithm>
#include <cstdlib>

namespace Steinberg::Vst {
namespace {

// Pseudo controller numbers of IMidiMapping for channel pressure and pitch bend.
constexpr CtrlNumber kAfterTouch = 128;
constexpr CtrlNumber kPitchBend = 129;
// Buffer size of the effect, vendor and product names (effGetEffectName and its kin).
constexpr size_t kStringSize64 = 64;

// Cuts the text to size - 1 bytes so that the terminator fits: a size of 64 takes at most 63
// bytes. A null target or a size of 0 writes nothing.
void CopyText(const std::string& text, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// A note-on with velocity 0 becomes a note-off, as MIDI defines it: status 0x93 with velocity 0
// ends the note on channel 3. Velocity 127 maps to 1.0. The note id of -1 means that no id is
// given, so notes are matched by channel and pitch.
Event MakeNoteEvent(int32 offset, uint8 status, uint8 pitch, uint8 velocity)
{
    Event e{};
    e.sampleOffset = offset;
    e.flags = Event::kIsLive;
    const bool on = (status & 0xF0) == 0x90 && velocity > 0;
    if (on)
    {
        e.type = Event::kNoteOnEvent;
        e.noteOn.channel = int16(status & 0x0F);
        e.noteOn.pitch = int16(pitch & 0x7F);
        e.noteOn.velocity = float(velocity & 0x7F) / 127.f;
        e.noteOn.noteId = -1;
    }
    else
    {
        e.type = Event::kNoteOffEvent;
        e.noteOff.channel = int16(status & 0x0F);
        e.noteOff.pitch = int16(pitch & 0x7F);
        e.noteOff.velocity = float(velocity & 0x7F) / 127.f;
        e.noteOff.noteId = -1;
    }
    return e;
}

} // namespace

// Only reads the class description; the component itself is created in init(). The lists and the
// stream made here live as long as the wrapper and are released at the end of the destructor.
Vst2Wrapper::Vst2Wrapper(IPluginFactory* factory, const TUID vst3ComponentID, VstInt32 vst2ID, audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 0, 0), mFactory(factory)
{
    std::memcpy(mVst3EffectClassID, vst3ComponentID, sizeof(TUID));
    setUniqueID(vst2ID);
    canProcessReplacing(true);
    mInputChanges = new ParameterChanges(512, 16);
    mChunkChanges = new ParameterChanges(512, 16);
    mInputEvents = new EventList(kMaxEvents);
    mChunkEvents = new EventList(kMaxEvents);
    mChunk = new MemoryStream;
    if (mFactory)
        readClassInfo();
}

Vst2Wrapper::~Vst2Wrapper()
{
    // The loop client goes first because its callback uses this object and the controller. The
    // editor follows while the controller that made its view is still alive, and processing stops
    // before terminate().
    if (mMessageLoop)
        mMessageLoop->RemoveClient(mMessageLoopClient);
    setEditor(nullptr);
    stopProcessing();
    // When component and controller are one object, it is terminated once, through mComponent
    // below.
    if (mController && !mControllerIsComponent)
    {
        mController->setComponentHandler(nullptr);
        mController->terminate();
    }
    else if (mController)
        mController->setComponentHandler(nullptr);
    if (mComponent)
        mComponent->terminate();
    // The interfaces queried from the controller are let go before the controller itself, and the
    // processor before the component.
    mMidiMapping.reset();
    mUnitInfo.reset();
    mController.reset();
    mProcessor.reset();
    mComponent.reset();
    mInputChanges->release();
    mChunkChanges->release();
    mInputEvents->release();
    mChunkEvents->release();
    mChunk->release();
}

tresult Vst2Wrapper::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // IHostApplication and IComponentHandler both derive from FUnknown, so one fixed base has to
    // answer for it; this also gives callers the same identity pointer each time.
    if (IidEqual(iid, IHostApplication::iid) || IidEqual(iid, FUnknown::iid))
    {
        *obj = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    if (IidEqual(iid, IComponentHandler::iid))
    {
        *obj = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult Vst2Wrapper::getName(String128 name)
{
    StringConvert::convert(kWrapperName, name);
    return kResultOk;
}

tresult Vst2Wrapper::createInstance(TUID cid, TUID iid, void** obj) { return CreateHostObject(cid, iid, obj); }

// Looks for the class whose id matches mVst3EffectClassID. A factory with IPluginFactory2 supplies
// name, vendor, version and subcategories; an older one supplies the name alone, which leaves
// mSubCategories empty and the effect reported as no synth. strnlen() bounds each read to its
// field, even without a terminator.
void Vst2Wrapper::readClassInfo()
{
    FUnknownPtr<IPluginFactory2> factory2(mFactory.get());
    for (int32 i = 0; i < mFactory->countClasses(); ++i)
    {
        PClassInfo2 info2{};
        PClassInfo info{};
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk && IidEqual(info2.cid, mVst3EffectClassID))
        {
            mName.assign(info2.name, strnlen(info2.name, sizeof(info2.name)));
            mVendor.assign(info2.vendor, strnlen(info2.vendor, sizeof(info2.vendor)));
            mVersion.assign(info2.version, strnlen(info2.version, sizeof(info2.version)));
            mSubCategories.assign(info2.subCategories, strnlen(info2.subCategories, sizeof(info2.subCategories)));
            break;
        }
        if (!factory2 && mFactory->getClassInfo(i, &info) == kResultOk && IidEqual(info.cid, mVst3EffectClassID))
            mName.assign(info.name, strnlen(info.name, sizeof(info.name)));
    }
    // The vendor of the whole factory stands in when the class gave none.
    if (mVendor.empty())
    {
        PFactoryInfo factoryInfo{};
        if (mFactory->getFactoryInfo(&factoryInfo) == kResultOk)
            mVendor.assign(factoryInfo.vendor, strnlen(factoryInfo.vendor, sizeof(factoryInfo.vendor)));
    }

}

// Returns false if the component cannot be created or initialized or has no audio processor. A
// missing controller is no failure: the effect then has no parameters and no editor. The order
// matters, as the setup calls read the interfaces found here and the loop callback reads the
// tables they build.
bool Vst2Wrapper::init()
{
    if (!mFactory)
        return false;
    void* obj = nullptr;
    if (mFactory->createInstance(reinterpret_cast<FIDString>(mVst3EffectClassID), reinterpret_cast<FIDString>(IComponent::iid), &obj) != kResultOk || !obj)
        return false;
    mComponent = owned(static_cast<IComponent*>(obj));
    if (mComponent->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
        return false;
    mProcessor = FUnknownPtr<IAudioProcessor>(mComponent.get());
    if (!mProcessor)
        return false;

    // A component that also offers IEditController is its own controller. It is already
    // initialized and holds its own state, so the connection and state transfer below are for
    // separate controllers.
    FUnknownPtr<IEditController> single(mComponent.get());
    if (single)
    {
        mController = single;
        mControllerIsComponent = true;
    }
    else
    {
        TUID controllerCid;
        if (mComponent->getControllerClassId(controllerCid) == kResultOk &&
            mFactory->createInstance(reinterpret_cast<FIDString>(controllerCid), reinterpret_cast<FIDString>(IEditController::iid), &obj) == kResultOk && obj)
        {
            mController = owned(static_cast<IEditController*>(obj));
            // A controller that fails to initialize is dropped, and init() goes on without one.
            if (mController->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
                mController.reset();
        }
        if (mController)
        {
            FUnknownPtr<IConnectionPoint> a(mComponent.get());
            FUnknownPtr<IConnectionPoint> b(mController.get());
            if (a && b)
            {
                // Both directions are connected so that either side can send messages to the
                // other.
                a->connect(b);
                b->connect(a);
            }
            // A separate controller starts from the component's state so that its values agree
            // with the processor. The rewind is needed because getState() leaves the position
            // after the data it wrote.
            MemoryStream state;
            if (mComponent->getState(&state) == kResultOk)
            {
                state.seek(0, IBStream::kIBSeekSet);
                mController->setComponentState(&state);
            }
        }
    }
    if (mController)
    {
        // An edit reported before setupParameters() has filled mParameterIndex finds no entry and
        // is answered with kResultFalse.
        mController->setComponentHandler(this);
        mUnitInfo = FUnknownPtr<IUnitInfo>(mController.get());
        mMidiMapping = FUnknownPtr<IMidiMapping>(mController.get());
    }

    isSynth(mSubCategories.find("Instrument") != std::string::npos);
    setupBuses();
    setupParameters();
    setupPrograms();
    // Makes the host save and restore through getChunk() and setChunk() instead of parameter by
    // parameter.
    programsAreChunks(true);
    // Joined after the tables are built, because the callback indexes them from the loop. Its
    // return value is the next deadline: now if another value is waiting, otherwise none, and then
    // the Wake() in setParameter() starts the next cycle.
    mMessageLoop = Corvane::VodizivUdo::MessageLoop::Acquire();
    mMessageLoopClient = mMessageLoop->AddClient([this] {
        applyHostValues();
        // A write that landed meanwhile is handed over by the next cycle.
        return mAnyHostValue.load(std::memory_order_acquire) ? Corvane::VodizivUdo::MessageLoop::Clock::now()
                                                             : Corvane::VodizivUdo::MessageLoop::kNoDeadline;
    });
    setInitialDelay(VstInt32(mProcessor->getLatencySamples()));
    return true;
}

void Vst2Wrapper::createEditorWrapper()
{
    setEditor(mController ? new Vst2EditorWrapper(this, mController) : nullptr);
}

void Vst2Wrapper::setupBuses()
{
    // The main audio buses become the VST2 pins; every other bus is switched off.
    mNumInputChannels = mNumOutputChannels = 0;
    mHasEventInput = false;
    for (auto dir : {kInput, kOutput})
    {
        const int32 count = mComponent->getBusCount(kAudio, dir);
        for (int32 i = 0; i < count; ++i)
        {
            BusInfo info{};
            if (mComponent->getBusInfo(kAudio, dir, i, info) != kResultOk)
                continue;
            // Only the first bus counts, and only if it is a main bus. If the first bus is an
            // auxiliary one, that direction gets no VST2 pins.
            const bool use = i == 0 && info.busType == kMain;
            mComponent->activateBus(kAudio, dir, i, use);
            if (use)
                (dir == kInput ? mNumInputChannels : mNumOutputChannels) = info.channelCount;
        }
        const int32 events = mComponent->getBusCount(kEvent, dir);
        // One event input is enough for the host's MIDI stream; event outputs stay off, which
        // matches the refusal to send events in canDo().
        for (int32 i = 0; i < events; ++i)
            mComponent->activateBus(kEvent, dir, i, dir == kInput && i == 0);
        if (dir == kInput)
            mHasEventInput = events > 0;
    }
    setNumInputs(mNumInputChannels);
    setNumOutputs(mNumOutputChannels);
    // Sized here so that processChunk() can fill the pointers without allocating on the audio
    // thread.
    mInputPointers.assign(size_t(mNumInputChannels), nullptr);
    mOutputPointers.assign(size_t(mNumOutputChannels), nullptr);
}

// Builds three tables: mParameterMap from VST2 index to parameter id, mParameterIndex from id back
// to index, and mInfoIndex from VST2 index to the controller's own index. The two indexes drift
// apart when getParameterInfo() fails: if controller entry 1 of 0, 1, 2 is skipped, VST2 index 1
// stands for controller entry 2.
void Vst2Wrapper::setupParameters()
{
    mParameterMap.clear();
    mParameterIndex.clear();
    mInfoIndex.clear();
    if (!mController)
        return;
    const int32 count = mController->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultOk)
            continue;
        // The first program change parameter of the root unit wins; setProgram() drives it. It
        // also stays in the list as an ordinary parameter.
        if ((info.flags & ParameterInfo::kIsProgramChange) && mProgramParameterId == kNoParamId && info.unitId == kRootUnitId)
            mProgramParameterId = info.id;
        // emplace() keeps the first index if an id occurs twice.
        mParameterIndex.emplace(info.id, VstInt32(mParameterMap.size()));
        mParameterMap.push_back(info.id);
        mInfoIndex.push_back(i);
    }
    numParams = cEffect.numParams = VstInt32(mParameterMap.size());
    // Plain arrays are used because atomics can be neither copied nor moved, which a growing
    // vector would need. Their length has to match mParameterMap, the bound that index checks use.
    mHostValues.reset(new HostValue[mParameterMap.size()]);
    mPendingValues.reset(new std::atomic<double>[mParameterMap.size()]);
    mPendingDirty.reset(new std::atomic<bool>[mParameterMap.size()]);
    for (size_t i = 0; i < mParameterMap.size(); ++i)
    {
        mPendingValues[i].store(0.0);
        mPendingDirty[i].store(false);
        // Starting from the controller's present values lets restartComponent() report only
        // parameters that really moved.
        mHostValues[i].mKnown.store(float(mController->getParamNormalized(mParameterMap[i])));
    }
}

// Finds the program list attached to the root unit, then looks up that list for its length. Lists
// of other units are ignored, as VST2 knows one program list per effect.
void Vst2Wrapper::setupPrograms()
{
    mNumPrograms = 0;
    if (mUnitInfo)
    {
        for (int32 i = 0; i < mUnitInfo->getUnitCount(); ++i)
        {
            UnitInfo unit{};
            if (mUnitInfo->getUnitInfo(i, unit) == kResultOk && unit.id == kRootUnitId && unit.programListId != kNoProgramListId)
            {
                mProgramListId = unit.programListId;
                break;
            }
        }
        for (int32 i = 0; mProgramListId != kNoProgramListId && i < mUnitInfo->getProgramListCount(); ++i)
        {
            ProgramListInfo list{};
            if (mUnitInfo->getProgramListInfo(i, list) == kResultOk && list.id == mProgramListId)
                mNumPrograms = list.programCount;
        }
    }
    // The host sees at least one program, while mNumPrograms keeps the real count, 0 without a
    // list, for the scaling in setProgram().
    numPrograms = cEffect.numPrograms = std::max<VstInt32>(1, mNumPrograms);
}

// VST3 wants setupProcessing() while the component is inactive, then setActive(), then
// setProcessing(); stopProcessing() goes back in the reverse order. The mProcessing flag makes a
// second start or stop do nothing.
void Vst2Wrapper::startProcessing()
{
    if (mProcessing || !mProcessor)
        return;
    ProcessSetup setup{kRealtime, kSample32, std::max<int32>(1, blockSize), double(sampleRate)};
    mProcessor->setupProcessing(setup);
    // Serves as input for unconnected channels, and its length is also the piece limit that
    // processReplacing() reads.
    mSilentInput.assign(size_t(setup.maxSamplesPerBlock), 0.f);
    mComponent->setActive(true);
    mProcessor->setProcessing(true);
    mProcessing = true;
}

void Vst2Wrapper::stopProcessing()
{
    if (!mProcessing)
        return;
    mProcessor->setProcessing(false);
    mComponent->setActive(false);
    mProcessing = false;
}

void Vst2Wrapper::suspend() { stopProcessing(); }
void Vst2Wrapper::resume() { startProcessing(); }

// The rate reaches the processor only through setupProcessing(), so a running effect is stopped
// and started again around the change. A stopped one picks it up at the next resume().
void Vst2Wrapper::setSampleRate(float rate)
{
    const bool was = mProcessing;
    stopProcessing();
    AudioEffectX::setSampleRate(rate);
    if (was)
        startProcessing();
}

// Restarts like setSampleRate(); here the restart also resizes mSilentInput, so the piece limit
// follows the new block size.
void Vst2Wrapper::setBlockSize(VstInt32 size)
{
    const bool was = mProcessing;
    stopProcessing();
    AudioEffectX::setBlockSize(size);
    if (was)
        startProcessing();
}

// Leaves a value for the audio thread without a lock. The value is stored before its dirty flag
// and that before mAnyPending, so a reader that sees a flag also sees the value behind it. Only
// the latest value is kept: two writes between blocks give one point.
void Vst2Wrapper::queueParameterChange(VstInt32 index, ParamValue value)
{
    if (index < 0 || index >= VstInt32(mParameterMap.size()))
        return;
    mPendingValues[size_t(index)].store(value, std::memory_order_relaxed);
    mPendingDirty[size_t(index)].store(true, std::memory_order_release);
    mAnyPending.store(true, std::memory_order_release);
}

void Vst2Wrapper::takePendingChanges()
{
    // The common flag is cleared before the scan, so a write that lands during it raises the flag
    // again and is found at the next block.
    if (!mAnyPending.exchange(false, std::memory_order_acq_rel))
        return;
    for (size_t i = 0; i < mParameterMap.size(); ++i)
    {
        if (!mPendingDirty[i].exchange(false, std::memory_order_acq_rel))
            continue;
        int32 index = 0;
        IParamValueQueue* q = mInputChanges->addParameterData(mParameterMap[i], index);
        if (!q)
        {
            // The block's list is full: the value waits for the next block.
            mPendingDirty[i].store(true, std::memory_order_release);
            mAnyPending.store(true, std::memory_order_release);
            continue;
        }
        // The value is read after its flag was cleared; a newer one that slips in between is sent
        // now and once more next block, so the last value is not lost.
        q->addPoint(0, mPendingValues[i].load(std::memory_order_relaxed), index);
    }
}

// Callable from any thread. The value is stored before mWritten is raised, so whoever sees the new
// count can read the value. mKnown is set too, because the host already has this value and
// restartComponent() need not report it back.
void Vst2Wrapper::setParameter(VstInt32 index, float value)
{
    if (index < 0 || index >= VstInt32(mParameterMap.size()))
        return;
    HostValue& slot = mHostValues[size_t(index)];
    slot.mKnown.store(value, std::memory_order_relaxed);
    slot.mValue.store(value, std::memory_order_relaxed);
    slot.mWritten.fetch_add(1, std::memory_order_release);
    // The first value since the loop's last hand-over wakes it (any thread; no lock).
    if (!mAnyHostValue.exchange(true, std::memory_order_acq_rel) && mMessageLoop)
        mMessageLoop->Wake();
    queueParameterChange(index, value);
}

VstIntPtr Vst2Wrapper::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // What a host may send from its audio thread takes no lock (a loop cycle holds it for its whole
    // length); closing deletes the wrapper and may end the loop.
    switch (opcode)
    {
    case effProcessEvents:
    case Corvane::VodizivUdo::Vst2::kEffStartProcess:
    case Corvane::VodizivUdo::Vst2::kEffStopProcess:
    case Corvane::VodizivUdo::Vst2::kEffGetTailSize:
    case effClose:
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    default:
        break;
    }
    // Until init() has joined the loop there is no lock to take and no waiting value to hand over.
    if (!mMessageLoop)
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    // The lock keeps loop cycles from using the controller during the opcode. Waiting values are
    // applied first, so a call that asks for a parameter's text, for example, sees what the host
    // has just set.
    const Corvane::VodizivUdo::MessageLoopScope hold(mMessageLoop.get());
    applyHostValues();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

// Hands waiting host values to the controller; callers are the loop callback and dispatcher(),
// which holds the loop's lock. A slot is waiting while its mWritten and mApplied counts differ.
void Vst2Wrapper::applyHostValues()
{
    if (!mController || !mAnyHostValue.exchange(false, std::memory_order_acq_rel))
        return;
    for (size_t i = 0; i < mParameterMap.size(); ++i)
    {
        HostValue& slot = mHostValues[i];
        const uint32 written = slot.mWritten.load(std::memory_order_acquire);
        if (written == slot.mApplied.load(std::memory_order_relaxed))
            continue;
        // A write landing meanwhile counts as waiting again and is handed over next time.
        const float value = slot.mValue.load(std::memory_order_relaxed);
        mController->setParamNormalized(mParameterMap[i], value);
        // Stores the count read before the value, not the current one. If 7 was read and a write
        // makes it 8 meanwhile, mApplied becomes 7, the counts still differ, and the check below
        // asks for another pass.
        slot.mApplied.store(written, std::memory_order_release);
        if (slot.mWritten.load(std::memory_order_acquire) != written)
            mAnyHostValue.store(true, std::memory_order_release);
    }
}

float Vst2Wrapper::getParameter(VstInt32 index)
{
    if (!mController || index < 0 || index >= VstInt32(mParameterMap.size()))
        return 0.f;
    const HostValue& slot = mHostValues[size_t(index)];
    // While a value waits, the controller still has the old one, so the host gets back what it
    // wrote. Once the counts agree, the controller answers.
    if (slot.mWritten.load(std::memory_order_acquire) != slot.mApplied.load(std::memory_order_acquire))
        return slot.mValue.load(std::memory_order_relaxed);
    return float(mController->getParamNormalized(mParameterMap[size_t(index)]));
}

// Translates the host's MIDI into VST3 events and parameter points, which wait in the input lists
// for the next processReplacing(). Null entries and types other than MIDI are skipped.
VstInt32 Vst2Wrapper::processEvents(VstEvents* events)
{
    if (!events)
        return 0;
    for (int32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* ev = events->events[i];
        if (!ev || ev->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(ev);
        const uint8 status = uint8(midi->midiData[0]);
        const uint8 d1 = uint8(midi->midiData[1]) & 0x7F, d2 = uint8(midi->midiData[2]) & 0x7F;
        const int16 channel = int16(status & 0x0F);
        switch (status & 0xF0)
        {
        case 0x80:
        case 0x90:
        {
            Event e = MakeNoteEvent(ev->deltaFrames, status, d1, d2);
            mInputEvents->addEvent(e);
            break;
        }
        case 0xA0:
        {
            Event e{};
            e.sampleOffset = ev->deltaFrames;
            e.type = Event::kPolyPressureEvent;
            e.polyPressure.channel = channel;
            e.polyPressure.pitch = int16(d1);
            e.polyPressure.pressure = float(d2) / 127.f;
            e.polyPressure.noteId = -1;
            mInputEvents->addEvent(e);
            break;
        }
        case 0xB0:
        case 0xD0:
        case 0xE0:
        {
            // VST3 passes controllers, channel pressure and pitch bend to a plug-in as parameter
            // changes. Without a mapping, or without a parameter assigned to the controller, the
            // message is dropped.
            if (!mMidiMapping)
                break;
            const CtrlNumber cc = (status & 0xF0) == 0xB0 ? CtrlNumber(d1) : (status & 0xF0) == 0xD0 ? kAfterTouch : kPitchBend;
            ParamID id = kNoParamId;
            if (mMidiMapping->getMidiControllerAssignment(0, channel, cc, id) != kResultOk)
                break;
            // Channel pressure has its value in the first data byte, a controller in the second.
            // Pitch bend joins both into 14 bits: bytes 0 and 64 give 8192 / 16383, just above
            // 0.5.
            const double value = (status & 0xF0) == 0xB0 ? d2 / 127.0 : (status & 0xF0) == 0xD0 ? d1 / 127.0 : ((d2 << 7) | d1) / 16383.0;
            int32 index = 0;
            if (IParamValueQueue* q = mInputChanges->addParameterData(id, index))
                q->addPoint(ev->deltaFrames, value, index);
            break;
        }
        default: break;
        }
    }
    return 1;
}

// Processes frames samples of the host's block, starting at offset. Events and points keep block
// positions in the input lists and are copied with positions relative to this piece, so the input
// lists stay whole for the pieces that follow.
void Vst2Wrapper::processChunk(float** inputs, float** outputs, int32 offset, int32 frames, bool lastChunk)
{
    AudioBusBuffers in{}, out{};
    // A missing input channel reads from the silent buffer, which is long enough because a piece
    // never exceeds its length.
    for (int32 c = 0; c < mNumInputChannels; ++c)
        mInputPointers[size_t(c)] = inputs && inputs[c] ? inputs[c] + offset : mSilentInput.data();
    for (int32 c = 0; c < mNumOutputChannels; ++c)
        mOutputPointers[size_t(c)] = outputs[c] + offset;
    in.numChannels = mNumInputChannels;
    in.channelBuffers32 = mInputPointers.data();
    out.numChannels = mNumOutputChannels;
    out.channelBuffers32 = mOutputPointers.data();

    mChunkEvents->clear();
    for (int32 i = 0; i < mInputEvents->getEventCount(); ++i)
    {
        Event e{};
        mInputEvents->getEvent(i, e);
        // Events past the host's block (or before it) are played at its last (first) sample.
        const bool inside = e.sampleOffset >= offset && e.sampleOffset < offset + frames;
        if (inside || (lastChunk && e.sampleOffset >= offset + frames) || (offset == 0 && e.sampleOffset < 0))
        {
            // In a block of 1000 split at 512, the second piece has 488 frames: an event at 700
            // lands on 188, and one at 1200 is held at 487.
            e.sampleOffset = std::clamp(e.sampleOffset - offset, 0, frames - 1);
            mChunkEvents->addEvent(e);
        }
    }

    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    // A direction without channels is passed as no bus at all, with a null pointer.
    data.numInputs = mNumInputChannels > 0 ? 1 : 0;
    data.numOutputs = mNumOutputChannels > 0 ? 1 : 0;
    data.inputs = mNumInputChannels > 0 ? &in : nullptr;
    data.outputs = mNumOutputChannels > 0 ? &out : nullptr;
    // Parameter points go to the piece of the block they fall in (past the end: the last piece).
    mChunkChanges->clear();
    for (int32 i = 0; i < mInputChanges->getParameterCount(); ++i)
    {
        IParamValueQueue* from = mInputChanges->getParameterData(i);
        for (int32 k = 0; from && k < from->getPointCount(); ++k)
        {
            int32 at = 0, index = 0;
            ParamValue value = 0;
            from->getPoint(k, at, value);
            // With the same split, a point at 600 is skipped by the first piece and placed at 88
            // by the second.
            if (at < offset || (at >= offset + frames && !lastChunk))
                continue;
            if (IParamValueQueue* to = mChunkChanges->addParameterData(from->getParameterId(), index))
                to->addPoint(std::min(at - offset, frames - 1), value, index);
        }
    }
    data.inputParameterChanges = mChunkChanges;
    data.inputEvents = mChunkEvents;
    mContext.sampleRate = sampleRate;
    data.processContext = &mContext;
    mProcessor->process(data);
    // Both clocks move on with each piece, so the next one starts where this one ended.
    mContext.projectTimeSamples += frames;
    mContext.continousTimeSamples += frames;
}

void Vst2Wrapper::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // Returns before the queues are touched, so events and values that arrive while stopped wait
    // for a later block.
    if (!mProcessing || sampleFrames <= 0 || !outputs)
        return;
    // Values set by the host since the last block arrive at its start.
    takePendingChanges();
    const int32 maxBlock = std::max<int32>(1, int32(mSilentInput.size()));
    // A host block may be longer than announced: 1000 samples with a limit of 512 run as 512 and
    // 488, and only the second is marked as last.
    for (int32 done = 0; done < sampleFrames;)
    {
        const int32 n = std::min(maxBlock, sampleFrames - done);
        processChunk(inputs, outputs, done, n, done + n >= sampleFrames);
        done += n;
    }
    // Cleared after the last piece, since each piece searches the full lists.
    mInputEvents->clear();
    mInputChanges->clear();
}

void Vst2Wrapper::setProgram(VstInt32 program)
{
    if (program < 0 || program >= numPrograms)
        return;
    AudioEffectX::setProgram(program);
    if (mProgramParameterId == kNoParamId || !mController || mNumPrograms <= 1)
        return;
    // Spreads the programs over 0 to 1: with 5 programs, number 2 gives 0.5. The check above rules
    // out a division by zero for a single program.
    const ParamValue value = double(program) / double(mNumPrograms - 1);
    mController->setParamNormalized(mProgramParameterId, value);
    // The processor must hear of the change as well as the controller. The id comes from an entry
    // that setupParameters() also indexed, so the lookup finds it.
    queueParameterChange(mParameterIndex[mProgramParameterId], value);
}

void Vst2Wrapper::getProgramName(char* name)
{
    // Without a program list the name is returned empty, so the host's buffer is still terminated.
    if (!getProgramNameIndexed(0, curProgram, name))
        CopyText("", name, kVstMaxProgNameLen);
}

bool Vst2Wrapper::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    String128 name{};
    if (!mUnitInfo || mProgramListId == kNoProgramListId || mUnitInfo->getProgramName(mProgramListId, index, name) != kResultOk)
        return false;
    CopyText(StringConvert::convert(name), text, kVstMaxProgNameLen);
    return true;
}

// Goes through mInfoIndex, since the controller expects its own index and not the VST2 one.
// Callers rely on the false result for a missing controller or an index out of range.
bool Vst2Wrapper::getInfo(VstInt32 index, ParameterInfo& info)
{
    return mController && index >= 0 && index < VstInt32(mInfoIndex.size()) &&
           mController->getParameterInfo(mInfoIndex[size_t(index)], info) == kResultOk;
}

void Vst2Wrapper::getParameterLabel(VstInt32 index, char* label)
{
    ParameterInfo info{};
    // The extra byte is for the terminator, so kVstMaxParamStrLen characters can be shown.
    CopyText(getInfo(index, info) ? StringConvert::convert(info.units) : std::string(), label, kVstMaxParamStrLen + 1);
}

void Vst2Wrapper::getParameterDisplay(VstInt32 index, char* text)
{
    String128 display{};
    if (!mController || index < 0 || index >= VstInt32(mParameterMap.size()))
    {
        CopyText("", text, kVstMaxParamStrLen + 1);
        return;
    }
    const ParamID id = mParameterMap[size_t(index)];
    // The controller formats its current value; dispatcher() has handed over waiting host values
    // before such a call arrives.
    mController->getParamStringByValue(id, mController->getParamNormalized(id), display);
    CopyText(StringConvert::convert(display), text, kVstMaxParamStrLen + 1);
}

void Vst2Wrapper::getParameterName(VstInt32 index, char* text)
{
    // Eight characters: the short title, made to be read at that length, else the title cut.
    ParameterInfo info{};
    std::string name;
    if (getInfo(index, info))
        name = StringConvert::convert(info.shortTitle[0] != 0 ? info.shortTitle : info.title);
    CopyText(name, text, kVstMaxParamStrLen + 1);
}

bool Vst2Wrapper::canParameterBeAutomated(VstInt32 index)
{
    ParameterInfo info{};
    return getInfo(index, info) && (info.flags & ParameterInfo::kCanAutomate);
}

bool Vst2Wrapper::string2parameter(VstInt32 index, char* text)
{
    if (!mController || !text || index < 0 || index >= VstInt32(mParameterMap.size()))
        return false;
    String128 wide{};
    StringConvert::convert(text, wide);
    ParamValue value = 0;
    const ParamID id = mParameterMap[size_t(index)];
    if (mController->getParamValueByString(id, wide, value) != kResultOk)
        return false;
    // Takes the same way as a value set by the host, so both the processor and the controller
    // receive it.
    setParameter(index, float(value));
    return true;
}

// Saves the component's state, the same for preset and bank. The host gets a pointer into mChunk,
// which stays good until the next getChunk() clears the stream or the wrapper is destroyed.
VstInt32 Vst2Wrapper::getChunk(void** data, bool)
{
    mChunk->clear();
    if (!mComponent || mComponent->getState(mChunk) != kResultOk || mChunk->getSize() == 0)
    {
        *data = nullptr;
        return 0;
    }
    *data = const_cast<uint8*>(mChunk->getData().data());
    return VstInt32(mChunk->getSize());
}

VstInt32 Vst2Wrapper::setChunk(void* data, VstInt32 byteSize, bool)
{
    if (!data || byteSize <= 0 || !mComponent)
        return 0;
    MemoryStream stream(data, size_t(byteSize));
    if (mComponent->setState(&stream) != kResultOk)
        return 0;
    if (mController)
    {
        // The controller reads the same bytes from the start, so that its values follow the
        // component's. If the component refuses the state, the controller is not touched.
        stream.seek(0, IBStream::kIBSeekSet);
        mController->setComponentState(&stream);
    }
    return 1;
}

bool Vst2Wrapper::getEffectName(char* name)
{
    CopyText(mName, name, kStringSize64);
    return !mName.empty();
}

bool Vst2Wrapper::getVendorString(char* text)
{
    CopyText(mVendor, text, kStringSize64);
    return !mVendor.empty();
}

bool Vst2Wrapper::getProductString(char* text)
{
    CopyText(mName, text, kStringSize64);
    return !mName.empty();
}

VstInt32 Vst2Wrapper::getVendorVersion()
{
    // "a.b.c.d" as 0xAABBCCDD-like packed digits: major, minor, patch in the upper bytes.
    VstInt32 version = 0;
    const char* p = mVersion.c_str();
    for (int part = 0; part < 3 && *p; ++part)
    {
        version = version * 256 + VstInt32(std::strtol(p, const_cast<char**>(&p), 10) & 0xFF);
        if (*p == '.')
            ++p;
    }
    return version;
}

VstInt32 Vst2Wrapper::canDo(char* text)
{
    if (!text)
        return 0;
    const std::string what = text;
    if (what == "receiveVstEvents" || what == "receiveVstMidiEvent")
        return mHasEventInput ? 1 : -1;
    if (what == "sendVstEvents" || what == "sendVstMidiEvent")
        return -1;
    // By VST2 convention 1 means yes, -1 no and 0 not known.
    return 0;
}

VstInt32 Vst2Wrapper::getGetTailSize() { return mProcessor ? VstInt32(mProcessor->getTailSamples()) : 0; }

// The controller names parameters by id and the host by index, so each edit call translates first.
// An id that is not in the table is refused.
tresult Vst2Wrapper::beginEdit(ParamID id)
{
    auto it = mParameterIndex.find(id);
    if (it == mParameterIndex.end())
        return kResultFalse;
    AudioEffectX::beginEdit(it->second);
    return kResultOk;
}

tresult Vst2Wrapper::performEdit(ParamID id, ParamValue valueNormalized)
{
    auto it = mParameterIndex.find(id);
    if (it == mParameterIndex.end())
        return kResultFalse;
    // The controller already holds this value, so only the processor queue is fed, not
    // setParameter(). Nothing is queued when processorHasEditedValue() returns true.
    if (!processorHasEditedValue(id))
        queueParameterChange(it->second, valueNormalized);
    // Recorded before the host is told, so a later restartComponent() does not report the same
    // value again.
    mHostValues[size_t(it->second)].mKnown.store(float(valueNormalized), std::memory_order_relaxed);
    if (audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, it->second, 0, nullptr, float(valueNormalized));
    return kResultOk;
}

tresult Vst2Wrapper::endEdit(ParamID id)
{
    auto it = mParameterIndex.find(id);
    if (it == mParameterIndex.end())
        return kResultFalse;
    AudioEffectX::endEdit(it->second);
    return kResultOk;
}

tresult Vst2Wrapper::restartComponent(int32 flags)
{
    // Values a state or program changed: a host that keeps its own copy of each parameter (and
    // writes it back when it reopens a project) hears of every one that moved.
    if ((flags & kParamValuesChanged) && mController && mHostValues)
        for (size_t i = 0; i < mParameterMap.size(); ++i)
        {
            const float value = float(mController->getParamNormalized(mParameterMap[i]));
            // exchange() records the new value and returns the old one in one step: 0.5 turning
            // into 0.7 is reported, an unchanged 0.5 is not. Both sides are floats, so rounding
            // from double does not look like a move.
            if (mHostValues[i].mKnown.exchange(value, std::memory_order_relaxed) != value && audioMaster)
                audioMaster(&cEffect, audioMasterAutomate, VstInt32(i), 0, nullptr, value);
        }
    if ((flags & kLatencyChanged) && mProcessor)
    {
        // The new delay is stored first, since ioChanged() makes the host read it again.
        setInitialDelay(VstInt32(mProcessor->getLatencySamples()));
        ioChanged();
    }
    return kResultOk;
}

} // namespace Steinberg::Vst
