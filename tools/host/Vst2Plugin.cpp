/*
 * Loads a VST2 effect from a module, or takes one from an entry function in the process, and
 * drives it through its dispatcher and function pointers. Both ways meet in Open, which checks the
 * effect and sends effOpen. Prepare must succeed before Process renders; Process hands over
 * parameters, then MIDI, then asks for audio. What effects report back arrives in HostCallback,
 * whose edit list is shared by the whole process and not kept for each instance.
 */
#include "tools/host/Vst2Plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Corvane::Host {
namespace {

constexpr const char* kHostProduct = "Lumo Headless Host";

std::mutex sEditsLock;
std::vector<Vst2Plugin::Edit> sEdits;

void Record(char inKind, int32_t inIndex, float inValue)
{
    std::lock_guard<std::mutex> lock(sEditsLock);
    sEdits.push_back({inKind, inIndex, inValue});
}

// The effect argument is ignored, so edits of several instances land in one list in the order they
// arrive. This also lets an effect call back while its entry function is still running, before
// mEffect is set.
VstIntPtr HostCallback(AEffect*, int opcode, int index, VstIntPtr, void* const ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterAutomate: Record('p', index, opt); return 1;
    case audioMasterBeginEdit: Record('b', index, 0.0f); return 1;
    case audioMasterEndEdit: Record('e', index, 0.0f); return 1;
    case audioMasterVersion: return kVstVersion;
    case audioMasterGetProductString:
        if (ptr)
        {
            // strncpy adds no terminator when the text fills the count, so the 64th byte is set by
            // hand.
            std::strncpy(static_cast<char*>(ptr), kHostProduct, 63);
            static_cast<char*>(ptr)[63] = 0;
        }
        return 1;
    case audioMasterCanDo:
    {
        if (!ptr)
            return 0;
        const auto& caps = Vst2Plugin::HostCapabilities();
        // The whole string must match, case included. The list is returned by reference, so a
        // caller can change what the host claims to support.
        return std::find(caps.begin(), caps.end(), std::string(static_cast<const char*>(ptr))) != caps.end() ? 1 : 0;
    }
    default: return 0;
    }
}

} // namespace

std::vector<std::string>& Vst2Plugin::HostCapabilities()
{
    static std::vector<std::string> caps{"sendVstEvents", "sendVstMidiEvent", "sizeWindow"};
    return caps;
}

std::vector<Vst2Plugin::Edit> Vst2Plugin::TakeEdits()
{
    std::lock_guard<std::mutex> lock(sEditsLock);
    std::vector<Edit> edits;
    edits.swap(sEdits);
    return edits;
}

std::unique_ptr<Vst2Plugin> Vst2Plugin::Load(const std::string& modulePath, std::string* error)
{
    std::unique_ptr<Vst2Plugin> plugin(new Vst2Plugin);
    plugin->mHandle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin->mHandle)
    {
        const char* why = dlerror();
        SetError(error, "cannot load " + modulePath + ": " + (why ? why : "unknown error"));
        return nullptr;
    }
    auto main = reinterpret_cast<MainProc>(dlsym(plugin->mHandle, "VSTPluginMain"));
    if (!main)
    {
        SetError(error, modulePath + " exports no VSTPluginMain");
        return nullptr;
    }
    if (!plugin->Open(main))
    {
        SetError(error, modulePath + ": VSTPluginMain gave no effect");
        return nullptr;
    }
    return plugin;
}

std::unique_ptr<Vst2Plugin> Vst2Plugin::Create(MainProc inMain, std::string* error)
{
    std::unique_ptr<Vst2Plugin> plugin(new Vst2Plugin);
    if (!plugin->Open(inMain))
    {
        SetError(error, "VSTPluginMain gave no effect");
        return nullptr;
    }
    return plugin;
}

bool Vst2Plugin::Open(MainProc inMain)
{
    mEffect = inMain(HostCallback);
    if (!mEffect || mEffect->magic != kEffectMagic)
    {
        // Cleared so that the destructor sends no effClose to something that is not an effect.
        mEffect = nullptr;
        return false;
    }
    Dispatch(effOpen);
    return true;
}

Vst2Plugin::~Vst2Plugin()
{
    // Processing is switched off before the effect closes, and the module is unloaded last because
    // the dispatcher's code lives in it. An effect from Create has no handle to close.
    Unprepare();
    if (mEffect)
        Dispatch(effClose);
    mEffect = nullptr;
    if (mHandle)
        dlclose(mHandle);
}

VstIntPtr Vst2Plugin::Dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

std::string Vst2Plugin::GetString(int opcode, int index, size_t size)
{
    // The extra byte is set to 0 again after the call, so the text ends even when the effect fills
    // all of the size asked for.
    std::vector<char> buffer(size + 1, 0);
    Dispatch(opcode, index, 0, buffer.data());
    buffer[size] = 0;
    return buffer.data();
}

int32_t Vst2Plugin::FindParameter(const std::string& name)
{
    // Of several parameters with the same name, the first is found.
    for (int32_t i = 0; mEffect && i < mEffect->numParams; ++i)
        if (GetString(effGetParamName, i) == name)
            return i;
    return -1;
}

bool Vst2Plugin::Prepare(double sampleRate, int32_t maxBlock, std::string* error)
{
    Unprepare();
    if (!(mEffect->flags & effFlagsCanReplacing))
        return SetError(error, "the effect cannot process replacing");
    // Rate and block size are set while the effect is switched off; effMainsChanged with 1 then
    // turns it on.
    Dispatch(effSetSampleRate, 0, 0, nullptr, float(sampleRate));
    Dispatch(effSetBlockSize, 0, maxBlock);
    Dispatch(effMainsChanged, 0, 1);
    mMaxBlock = maxBlock;
    // The host feeds no audio in, but the effect gets a zeroed buffer of maxBlock samples for
    // every input it declares.
    mInputs.assign(size_t(std::max(0, mEffect->numInputs)), std::vector<float>(size_t(maxBlock), 0.f));
    mInputPointers.clear();
    for (auto& in : mInputs)
        mInputPointers.push_back(in.data());
    mActive = true;
    return true;
}

void Vst2Plugin::Unprepare()
{
    if (!mActive)
        return;
    Dispatch(effMainsChanged, 0, 0);
    mActive = false;
}

bool Vst2Plugin::Process(const std::vector<MidiMessage>& midi, const std::vector<ParameterChange>& changes,
                         float* const* outputs, int32_t numSamples)
{
    if (!mActive || numSamples <= 0 || numSamples > mMaxBlock)
        return false;
    // setParameter takes no position, so sampleOffset is dropped and the value holds from the
    // start of the block.
    for (const ParameterChange& c : changes)
        mEffect->setParameter(mEffect, int(c.id), float(c.value));
    if (!midi.empty())
    {
        // Sized in full before the loop, because the event block stores pointers to the elements
        // and growth would move them. Both buffers are members, so they are still there when
        // processReplacing runs after the dispatch.
        mMidiEvents.assign(midi.size(), VstMidiEvent{});
        // VstEvents ends in an array of pointers whose real length is numEvents, so room for one
        // pointer a message is added to the struct.
        mEventsBlock.assign(sizeof(VstEvents) + midi.size() * sizeof(VstEvent*), 0);
        auto* events = reinterpret_cast<VstEvents*>(mEventsBlock.data());
        events->numEvents = int(midi.size());
        for (size_t i = 0; i < midi.size(); ++i)
        {
            VstMidiEvent& e = mMidiEvents[i];
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            // Offsets outside the block are moved to its edge: 600 in a block of 512 becomes 511,
            // and -5 becomes 0.
            e.deltaFrames = std::clamp(midi[i].sampleOffset, 0, numSamples - 1);
            std::memcpy(e.midiData, midi[i].bytes, 3);
            events->events[i] = reinterpret_cast<VstEvent*>(&e);
        }
        Dispatch(effProcessEvents, 0, 0, events);
    }
    for (int32_t c = 0; c < mEffect->numOutputs; ++c)
        std::fill(outputs[c], outputs[c] + numSamples, 0.f);
    mEffect->processReplacing(mEffect, mInputPointers.data(), const_cast<float**>(outputs), numSamples);
    return true;
}

bool Vst2Plugin::GetState(std::vector<uint8_t>& state)
{
    void* data = nullptr;
    // The effect answers with a pointer to its own memory, so the bytes are copied out at once and
    // nothing is freed here.
    const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
    if (size <= 0 || !data)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    state.assign(bytes, bytes + size);
    return true;
}

bool Vst2Plugin::SetState(const std::vector<uint8_t>& state)
{
    if (state.empty())
        return false;
    // The dispatcher takes a pointer that is not const, so the effect gets a copy and the caller's
    // state stays as it was.
    std::vector<uint8_t> copy = state;
    return Dispatch(effSetChunk, 0, VstIntPtr(copy.size()), copy.data()) != 0;
}

} // namespace Corvane::Host
