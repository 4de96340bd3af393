/*
 * Loads a VST3 module, creates a component with its controller and renders blocks through them.
 * Create asks the module's factory for the component and passes it to Adopt, which initialises it,
 * finds or creates the controller and connects the two. Prepare sets up buses and buffers and
 * activates processing; Process turns MIDI and parameter changes into VST3 lists, and ProcessBlock
 * takes such lists ready made. Both end in Deliver, which calls the processor and moves the
 * transport on. Terminate undoes the setup in reverse and must run while the module is still
 * loaded.
 */
#include "tools/host/Vst3Module.h"

#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Corvane::Host {
namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// Turns a bundle directory into the path of the library inside it: "/x/Foo.vst3/" gives
// "/x/Foo.vst3/Contents/x86_64-linux/Foo.so". A path that is no directory comes back without its
// trailing slashes, so a library can be named directly.
std::string Vst3ModulePath(const std::string& bundlePath)
{
    std::string path = bundlePath;
    // The size check keeps the root path "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!IsDirectory(path))
        return path;
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
        name.resize(name.size() - 5);
    return path + "/Contents/x86_64-linux/" + name + ".so";
}

std::unique_ptr<Vst3Module> Vst3Module::Load(const std::string& bundlePath, std::string* error)
{
    std::unique_ptr<Vst3Module> module(new Vst3Module);
    module->mPath = Vst3ModulePath(bundlePath);
    module->mHandle = dlopen(module->mPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->mHandle)
    {
        const char* why = dlerror();
        SetError(error, "cannot load " + module->mPath + ": " + (why ? why : "unknown error"));
        return nullptr;
    }
    using EntryProc = bool (*)(void*);
    auto entry = reinterpret_cast<EntryProc>(dlsym(module->mHandle, "ModuleEntry"));
    module->mExit = reinterpret_cast<bool (*)()>(dlsym(module->mHandle, "ModuleExit"));
    if (!entry || !module->mExit)
    {
        SetError(error, module->mPath + " exports no ModuleEntry/ModuleExit");
        return nullptr;
    }
    if (!entry(module->mHandle))
    {
        // A module whose entry failed must not get the matching exit call, so the destructor is
        // left with only the unloading.
        module->mExit = nullptr;
        SetError(error, module->mPath + ": ModuleEntry failed");
        return nullptr;
    }
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module->mHandle, "GetPluginFactory"));
    module->mFactory = getFactory ? getFactory() : nullptr;
    if (!module->mFactory)
    {
        SetError(error, module->mPath + " gives no plug-in factory");
        return nullptr;
    }
    return module;
}

Vst3Module::~Vst3Module()
{
    // The factory's code is in the module, so it is released before ModuleExit, and the library is
    // unloaded last. Plug-in instances have to be gone by then for the same reason.
    if (mFactory)
        mFactory->release();
    if (mExit)
        mExit();
    if (mHandle)
        dlclose(mHandle);
}

// Returns the index of the first class in the category and copies its id to cid; when none
// matches, it returns -1 and leaves cid untouched.
int32_t Vst3Module::FindClass(const char* category, TUID cid) const
{
    for (int32 i = 0; i < mFactory->countClasses(); ++i)
    {
        PClassInfo info{};
        // The comparison stops at the field's size, so a category that fills it without a
        // terminator is not read past its end.
        if (mFactory->getClassInfo(i, &info) == kResultOk && std::strncmp(info.category, category, sizeof(info.category)) == 0)
        {
            std::memcpy(cid, info.cid, sizeof(TUID));
            return i;
        }
    }
    return -1;
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::Create(Vst3Module& module, const TUID cid, std::string* error, const std::string& hostName,
                                               Linux::IRunLoop* runLoop)
{
    // A null cid selects the module's first audio class.
    TUID classId;
    if (cid)
        std::memcpy(classId, cid, sizeof(TUID));
    else if (module.FindClass("Audio Module Class", classId) < 0)
    {
        SetError(error, "the module has no audio module class");
        return nullptr;
    }
    IPtr<HostContext> host = owned(new HostContext(hostName));
    host->SetRunLoop(runLoop);
    IPluginFactory* factory = module.GetFactory();
    // Set before createInstance, so that the factory already knows the host when it builds the
    // component. Factories without IPluginFactory3 get the host only through initialize.
    if (FUnknownPtr<IPluginFactory3> factory3(factory); factory3)
        factory3->setHostContext(static_cast<IHostApplication*>(host.get()));

    void* obj = nullptr;
    // Both ids are 16 raw bytes, not text; the cast only fits them to the parameter type.
    if (factory->createInstance(reinterpret_cast<FIDString>(classId), reinterpret_cast<FIDString>(IComponent::iid), &obj) != kResultOk || !obj)
    {
        SetError(error, "the factory could not create the component");
        return nullptr;
    }
    return Adopt(owned(static_cast<IComponent*>(obj)), factory, host, error);
}

std::unique_ptr<Vst3Plugin> Vst3Plugin::Adopt(IPtr<IComponent> component, IPluginFactory* factory, IPtr<HostContext> host,
                                              std::string* error)
{
    std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin);
    // A caller may adopt a component without a host or a factory. A missing host is replaced by a
    // default one; without a factory, only a component that is its own controller gets one.
    plugin->mHost = host ? host : owned(new HostContext());
    void* obj = nullptr;
    plugin->mComponent = component;
    if (plugin->mComponent->initialize(static_cast<IHostApplication*>(plugin->mHost.get())) != kResultOk)
    {
        // Dropped here so that Terminate, run by the destructor, does not call terminate on a
        // component that was never initialised.
        plugin->mComponent.reset();
        SetError(error, "the component refused initialize");
        return nullptr;
    }
    plugin->mProcessor = FUnknownPtr<IAudioProcessor>(plugin->mComponent.get());
    if (!plugin->mProcessor)
    {
        SetError(error, "the component has no audio processor");
        return nullptr;
    }
    // When the component is its own controller, mSeparateController stays false. Terminate then
    // does not end the same object twice.
    plugin->mController = FUnknownPtr<IEditController>(plugin->mComponent.get());
    if (!plugin->mController)
    {
        TUID controllerId;
        if (factory != nullptr && plugin->mComponent->getControllerClassId(controllerId) == kResultOk &&
            factory->createInstance(reinterpret_cast<FIDString>(controllerId), reinterpret_cast<FIDString>(IEditController::iid), &obj) == kResultOk && obj)
        {
            plugin->mController = owned(static_cast<IEditController*>(obj));
            plugin->mSeparateController = true;
            plugin->mController->initialize(static_cast<IHostApplication*>(plugin->mHost.get()));
            // Each side learns of the other only through its own connect call, so both directions
            // are made, and only when both offer a connection point.
            FUnknownPtr<IConnectionPoint> a(plugin->mComponent.get()), b(plugin->mController.get());
            if (a && b)
            {
                a->connect(b);
                b->connect(a);
            }
        }
    }
    if (plugin->mController)
        plugin->mController->setComponentHandler(static_cast<IComponentHandler*>(plugin->mHost.get()));
    return plugin;
}

Vst3Plugin::~Vst3Plugin() { Terminate(); }

// Processing stops first, then the controller loses its handler and its connection, and only then
// are the objects terminated and released. A second call finds null pointers and does nothing, so
// the destructor may follow an explicit call.
void Vst3Plugin::Terminate()
{
    Unprepare();
    if (mController)
        mController->setComponentHandler(nullptr);
    if (mSeparateController && mController)
    {
        FUnknownPtr<IConnectionPoint> a(mComponent.get()), b(mController.get());
        if (a && b)
        {
            a->disconnect(b);
            b->disconnect(a);
        }
        mController->terminate();
    }
    if (mComponent)
        mComponent->terminate();
    mController.reset();
    mProcessor.reset();
    mComponent.reset();
}

bool Vst3Plugin::Prepare(double sampleRate, int32_t maxBlock, std::string* error)
{
    // Buses and processing setup may change only while the component is inactive.
    Unprepare();
    // Main stereo output on, every other audio output off; the first event input on.
    mOutputChannels = 0;
    const int32 outputs = mComponent->getBusCount(kAudio, kOutput);
    for (int32 i = 0; i < outputs; ++i)
    {
        BusInfo info{};
        mComponent->getBusInfo(kAudio, kOutput, i, info);
        mComponent->activateBus(kAudio, kOutput, i, i == 0);
        if (i == 0)
            mOutputChannels = info.channelCount;
    }
    for (int32 i = 0; i < mComponent->getBusCount(kAudio, kInput); ++i)
        mComponent->activateBus(kAudio, kInput, i, false);
    for (int32 i = 0; i < mComponent->getBusCount(kEvent, kInput); ++i)
        mComponent->activateBus(kEvent, kInput, i, i == 0);
    if (mOutputChannels <= 0)
        return SetError(error, "the plug-in has no audio output");
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // Stereo is requested only from a two-channel main bus; another channel count keeps the
    // plug-in's own arrangement. The answer is not checked.
    if (mOutputChannels == 2)
        mProcessor->setBusArrangements(nullptr, 0, &stereo, 1);

    ProcessSetup setup{mProcessMode, kSample32, maxBlock, sampleRate};
    if (mProcessor->canProcessSampleSize(kSample32) != kResultTrue)
        return SetError(error, "the processor does not take 32-bit samples");
    if (mProcessor->setupProcessing(setup) != kResultOk)
        return SetError(error, "setupProcessing failed");
    mMaxBlock = maxBlock;
    mEvents = owned(new EventList(4096));
    mChanges = owned(new ParameterChanges(256, 64));
    mOutputPointers.assign(size_t(mOutputChannels), nullptr);
    // Room for 4096 entries up front lets Process fill the list up to that number without
    // allocating.
    mControllerChanges.reserve(4096);
    // The zeroed context puts the song position back to 0 on every Prepare.
    mContext = {};
    mContext.sampleRate = sampleRate;
    mContext.tempo = 120.0;
    mContext.timeSigNumerator = mContext.timeSigDenominator = 4;
    mContext.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
    // The component becomes active before processing is switched on, and Unprepare goes the other
    // way. If activation fails, mActive stays false and Process refuses blocks.
    if (mComponent->setActive(true) != kResultOk)
        return SetError(error, "setActive failed");
    mProcessor->setProcessing(true);
    mActive = true;
    return true;
}

void Vst3Plugin::Unprepare()
{
    if (!mActive)
        return;
    mProcessor->setProcessing(false);
    mComponent->setActive(false);
    mActive = false;
}

bool Vst3Plugin::Process(const std::vector<MidiMessage>& midi, const std::vector<ParameterChange>& changes,
                         float* const* outputs, int32_t numSamples)
{
    if (!mActive || numSamples <= 0 || numSamples > mMaxBlock)
        return false;
    mEvents->clear();
    for (const MidiMessage& m : midi)
    {
        const uint8 kind = m.bytes[0] & 0xF0;
        // Only notes become events; controllers, pressure and pitch bend are handled further down
        // as parameter changes.
        if (kind != 0x80 && kind != 0x90)
            continue;
        Event e{};
        e.sampleOffset = std::clamp(m.sampleOffset, 0, numSamples - 1);
        // A note-on with velocity 0 means note-off in MIDI. Bytes 93 3C 64 (hex) give a note-on
        // for channel 3, pitch 60, at velocity 100/127, about 0.79.
        if (kind == 0x90 && m.bytes[2] > 0)
        {
            e.type = Event::kNoteOnEvent;
            e.noteOn = {int16(m.bytes[0] & 0x0F), int16(m.bytes[1] & 0x7F), 0.f, float(m.bytes[2] & 0x7F) / 127.f, 0, -1};
        }
        else
        {
            e.type = Event::kNoteOffEvent;
            e.noteOff = {int16(m.bytes[0] & 0x0F), int16(m.bytes[1] & 0x7F), float(m.bytes[2] & 0x7F) / 127.f, -1, 0.f};
        }
        mEvents->addEvent(e);
    }
    mChanges->clear();
    // Controllers, channel pressure (128) and pitch bend (129) reach the parameter the plug-in maps them to,
    // as a host delivers them: in the block only (the plug-in's own processing tells its controller); the
    // plug-in's answer kResultFalse keeps them away. A block without MIDI does not ask the controller
    // for its mapping (a reference taken and dropped that a host's block does not cost).
    std::vector<ParameterChange>& controllers = mControllerChanges;
    controllers.clear();
    if (FUnknownPtr<IMidiMapping> mapping(midi.empty() ? nullptr : mController.get()); mapping)
        for (const MidiMessage& m : midi)
        {
            const uint8 kind = m.bytes[0] & 0xF0;
            const int16 channel = int16(m.bytes[0] & 0x0F);
            // Stays -1 for messages that map to no controller, such as notes, and these are
            // skipped below.
            CtrlNumber number = -1;
            double value = 0.0;
            // Values are scaled to 0..1. Pitch bend joins two 7-bit halves, low one first: data
            // bytes 0 and 64 give 64 << 7 = 8192, and 8192/16383 is just above 0.5, the wheel's
            // centre.
            if (kind == 0xB0)
                number = CtrlNumber(m.bytes[1] & 0x7F), value = double(m.bytes[2] & 0x7F) / 127.0;
            else if (kind == 0xD0)
                number = 128, value = double(m.bytes[1] & 0x7F) / 127.0;
            else if (kind == 0xE0)
                number = 129, value = double((m.bytes[1] & 0x7F) | ((m.bytes[2] & 0x7F) << 7)) / 16383.0;
            ParamID id = 0;
            if (number >= 0 && mapping->getMidiControllerAssignment(0, channel, number, id) == kResultOk)
                controllers.push_back({id, m.sampleOffset, value});
        }
    // Offsets are clamped here for both sources, since the controller list above keeps them as
    // they came. A change for which the list gives no queue is dropped.
    const auto addPoint = [&](const ParameterChange& c) {
        int32 index = 0;
        if (auto* q = mChanges->addParameterData(c.id, index))
            q->addPoint(std::clamp(c.sampleOffset, 0, numSamples - 1), c.value, index);
    };
    for (const ParameterChange& c : controllers)
        addPoint(c);
    // Automation reaches both sides, as a host keeps its controller in step with what it plays.
    for (const ParameterChange& c : changes)
    {
        addPoint(c);
        if (mController)
            mController->setParamNormalized(c.id, c.value);
    }
    return Deliver(*mChanges, *mEvents, outputs, numSamples);
}

// For callers that build their own lists: nothing is translated or clamped, and the controller is
// not told of the changes.
bool Vst3Plugin::ProcessBlock(IParameterChanges& changes, IEventList& events, float* const* outputs, int32_t numSamples)
{
    if (!mActive || numSamples <= 0 || numSamples > mMaxBlock)
        return false;
    return Deliver(changes, events, outputs, numSamples);
}

bool Vst3Plugin::Deliver(IParameterChanges& changes, IEventList& events, float* const* outputs, int32_t numSamples)
{
    // Only the main output is passed, matching the one audio bus Prepare activates; inputs stay at
    // zero.
    AudioBusBuffers out{};
    out.numChannels = mOutputChannels;
    for (int32 c = 0; c < mOutputChannels; ++c)
    {
        mOutputPointers[size_t(c)] = outputs[c];
        // Cleared first, so a processor that writes nothing leaves silence and not the previous
        // block.
        std::fill(outputs[c], outputs[c] + numSamples, 0.f);
    }
    out.channelBuffers32 = mOutputPointers.data();
    ProcessData data{};
    data.processMode = mProcessMode;
    data.symbolicSampleSize = kSample32;
    data.numSamples = numSamples;
    data.numOutputs = 1;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;
    data.processContext = &mContext;
    const bool ok = mProcessor->process(data) == kResultOk;
    // The position moves on even when process fails, so the next block starts where the caller
    // expects it.
    mContext.projectTimeSamples += numSamples;
    mContext.continousTimeSamples += numSamples;
    return ok;
}

bool Vst3Plugin::GetState(std::vector<uint8_t>& state)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    // Only the component's state is saved; the controller is not asked for its own.
    if (mComponent->getState(stream) != kResultOk)
        return false;
    state = stream->getData();
    return true;
}

bool Vst3Plugin::SetState(const std::vector<uint8_t>& state)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(state.data(), state.size()));
    if (mComponent->setState(stream) != kResultOk)
        return false;
    if (mController)
    {
        // The component has moved the stream's position by reading, so it is rewound for the
        // controller to read the same state from the start. The result reports the component's
        // answer alone.
        stream->seek(0, IBStream::kIBSeekSet);
        mController->setComponentState(stream);
    }
    return true;
}

} // namespace Corvane::Host
