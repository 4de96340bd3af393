/*
 * Plays sine or square voices from note events into a stereo output, with the processing and
 * controller sides of a VST3 plug-in in one object. initialize registers the buses, units and
 * parameters, then copies the defaults into the normalised members that rendering reads. process
 * first takes over parameter changes, then renders up to each event before acting on it, so notes
 * start and stop at their sample offset. Saved state is a four-byte tag followed by three doubles,
 * and loading it updates the parameter objects as well as the audio copies.
 */
#include "tests/plugin_platform/testplugin/TestSynth.h"

#include "vodizivudo/src/VST3/sdk/IMessage.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Corvane::Test {
namespace {

// Written ahead of the values by getState and compared by ReadState. There is no terminating zero,
// so both sides give the length as 4.
constexpr char kStateMagic[4] = {'L', 'T', 'S', '1'};

// An editor that embeds nowhere but keeps the view protocol: a fixed 400 x 300 view for X11 hosts.
class TestSynthView : public EditorView
{
public:
    explicit TestSynthView(EditController* controller) : EditorView(controller)
    {
        ViewRect r(0, 0, 400, 300);
        setRect(r);
    }
    tresult isPlatformTypeSupported(FIDString type) override
    {
        // The null test has to come first, because strcmp cannot take a null pointer.
        return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
    }
};

// Runs linearly in decibels, then converts to a factor: 1.0 gives 0 dB or 1, 0.9 gives -6 dB or
// about 0.501, and 0.0 gives -60 dB or 0.001, so the lowest setting is quiet but not silent. The
// range must match that of the Gain parameter in initialize.
double GainFromNormalized(double n) { return std::pow(10.0, (-60.0 + 60.0 * n) / 20.0); }

} // namespace

// FUnknown is reachable through more than one base, so the cast names the path; a direct
// conversion would be ambiguous.
FUnknown* TestSynth::Create(void*) { return static_cast<IAudioProcessor*>(new TestSynth); }

tresult TestSynth::queryInterface(const TUID iid, void** obj)
{
    // Only the interface added by this class is answered here; the rest is left to the base.
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    return SingleComponentEffect::queryInterface(iid, obj);
}

tresult TestSynth::getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber cc, ParamID& id)
{
    // Channels count from zero. On a refusal id keeps whatever the caller had in it.
    if (busIndex != 0 || channel < 0 || channel > 15 || cc != 7)
        return kResultFalse;
    id = kGainId;
    return kResultTrue;
}

tresult TestSynth::initialize(FUnknown* context)
{
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;

    addAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
    addEventInput(u"Midi In", 16);

    // The last argument ties the root unit to program list 0, the id given to the list below.
    addUnit(new Unit(u"Root", kRootUnitId, kNoParentUnitId, 0));
    addUnit(new Unit(u"Oscillator", 1, kRootUnitId));
    auto* programs = new ProgramList(u"Programs", 0, kRootUnitId);
    programs->addProgram(u"Soft Sine");
    programs->addProgram(u"Loud Square");
    programs->addProgram(u"Quiet");
    addProgramList(programs);
    parameters.addParameter(programs->getParameter());

    // The default of -6 dB is (-6 + 60) / 60 = 0.9 once normalised.
    parameters.addParameter(new RangeParameter(u"Gain", kGainId, u"dB", -60.0, 0.0, -6.0));
    auto* waveform = new StringListParameter(u"Waveform", kWaveformId, nullptr,
                                             ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 1);
    waveform->appendString(u"Sine");
    waveform->appendString(u"Square");
    parameters.addParameter(waveform);
    // Seven steps make eight whole values. The default of 4 is stored as 3/7, which NoteOn turns
    // back into a count.
    parameters.addParameter(new RangeParameter(u"Voices", kVoicesId, nullptr, 1.0, 8.0, 4.0, 7));

    FUnknownPtr<IHostApplication> host(context);
    String128 hostName{};
    // A missing host or a failed getName ends the chain early and counts as not wrapped.
    const bool wrapped = host && host->getName(hostName) == kResultOk && StringConvert::convert(hostName) == "VST2 Wrapper";
    auto* wrapper = parameters.addParameter(u"Hosted By Wrapper", nullptr, 1, 0.0, ParameterInfo::kIsReadOnly, kWrapperId);
    wrapper->setNormalized(wrapped ? 1.0 : 0.0);

    // Without these copies rendering would start from zeros: -60 dB and a single voice, whatever
    // the parameters show.
    mGain = getParamNormalized(kGainId);
    mWaveform = getParamNormalized(kWaveformId);
    mVoices = getParamNormalized(kVoicesId);
    return kResultOk;
}

tresult TestSynth::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts)
{
    // Only the stereo output it declares.
    if (numIns != 0 || numOuts != 1 || !outputs || outputs[0] != SpeakerArr::kStereo)
        return kResultFalse;
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult TestSynth::getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel, UnitID& unitId)
{
    // Unit 1 is the Oscillator unit from initialize, and it receives all sixteen channels of the
    // event input.
    if (type == kEvent && dir == kInput && busIndex == 0 && channel >= 0 && channel < 16)
    {
        unitId = 1;
        return kResultTrue;
    }
    return kResultFalse;
}

tresult TestSynth::setActive(TBool state)
{
    // Clears on activation and deactivation alike, so a held note does not sound on after a
    // restart. The parameter copies are kept.
    mVoiceSlots = {};
    return kResultOk;
}

// Uses the last point of each queue and ignores its offset, so the value holds for the whole
// block: with points at samples 0 and 200, the second applies from sample 0. A queue that is empty
// or cannot be read keeps the previous value.
void TestSynth::ApplyParameterChanges(IParameterChanges* changes)
{
    if (!changes)
        return;
    for (int32 i = 0; i < changes->getParameterCount(); ++i)
    {
        IParamValueQueue* q = changes->getParameterData(i);
        if (!q || q->getPointCount() <= 0)
            continue;
        int32 offset = 0;
        ParamValue value = 0;
        if (q->getPoint(q->getPointCount() - 1, offset, value) != kResultOk)
            continue;
        switch (q->getParameterId())
        {
        case kGainId: mGain = value; break;
        case kWaveformId: mWaveform = value; break;
        case kVoicesId: mVoices = value; break;
        default: break;
        }
    }
}

// Takes the first free slot within the current voice count. When none is free the note is dropped;
// a sounding voice is not stolen.
void TestSynth::NoteOn(int16 pitch, float velocity)
{
    // The stored 3/7 gives step 3 and so 4 voices; step 7 gives 8, as many as mVoiceSlots holds.
    const int voices = 1 + NormalizedToStep(mVoices, 7);
    for (int i = 0; i < voices; ++i)
    {
        Voice& v = mVoiceSlots[size_t(i)];
        if (!v.active)
        {
            v.active = true;
            v.pitch = pitch;
            v.phase = 0.0;
            // Phase is counted in cycles, so this is frequency over sample rate. Pitch 69 is 440
            // Hz; pitch 81 is 880 Hz, about 0.0183 per sample at 48000 Hz.
            v.increment = 440.0 * std::pow(2.0, (pitch - 69) / 12.0) / processSetup.sampleRate;
            v.amplitude = velocity;
            return;
        }
    }
}

void TestSynth::NoteOff(int16 pitch)
{
    // Looks through every slot, not just the current voice count, so a note begun before the count
    // was lowered still ends. Repeated notes of one pitch stop together.
    for (Voice& v : mVoiceSlots)
        if (v.active && v.pitch == pitch)
            v.active = false;
}

// Fills samples from up to but not including to; an empty span writes nothing. Phases stay in the
// slots, so the next span carries on without a jump.
void TestSynth::Render(float* left, float* right, int32 from, int32 to)
{
    const double gain = GainFromNormalized(mGain);
    const bool square = mWaveform >= 0.5;
    for (int32 s = from; s < to; ++s)
    {
        double sum = 0.0;
        for (Voice& v : mVoiceSlots)
        {
            if (!v.active)
                continue;
            const double sine = std::sin(2.0 * M_PI * v.phase);
            sum += v.amplitude * (square ? (sine >= 0.0 ? 1.0 : -1.0) : sine);
            v.phase += v.increment;
            // Keeps the phase between 0 and 1, so a long note does not lose precision.
            v.phase -= std::floor(v.phase);
        }
        left[s] = right[s] = float(sum * gain);
    }
}

tresult TestSynth::process(ProcessData& data)
{
    // Comes before the early return, since a host may send a block without samples just to deliver
    // parameter changes.
    ApplyParameterChanges(data.inputParameterChanges);
    if (data.numOutputs < 1 || !data.outputs || data.outputs[0].numChannels < 2 || data.numSamples <= 0)
        return kResultOk;
    float* left = data.outputs[0].channelBuffers32[0];
    float* right = data.outputs[0].channelBuffers32[1];
    int32 done = 0;
    const int32 count = data.inputEvents ? data.inputEvents->getEventCount() : 0;
    for (int32 i = 0; i < count; ++i)
    {
        Event e{};
        if (data.inputEvents->getEvent(i, e) != kResultOk)
            continue;
        // Keeps spans from running backwards or past the buffer: once 64 samples are done, an
        // event stamped 10 acts at 64.
        const int32 at = std::clamp(e.sampleOffset, done, data.numSamples);
        Render(left, right, done, at);
        done = at;
        // As in MIDI, a note-on with velocity zero counts as a note-off.
        if (e.type == Event::kNoteOnEvent && e.noteOn.velocity > 0.f)
            NoteOn(e.noteOn.pitch, e.noteOn.velocity);
        else if (e.type == Event::kNoteOnEvent)
            NoteOff(e.noteOn.pitch);
        else if (e.type == Event::kNoteOffEvent)
            NoteOff(e.noteOff.pitch);
    }
    Render(left, right, done, data.numSamples);
    data.outputs[0].silenceFlags = 0;
    return kResultOk;
}

tresult TestSynth::getState(IBStream* state)
{
    if (!state)
        return kInvalidArgument;
    // The order here must match the one setState reads.
    double values[3] = {getParamNormalized(kGainId), getParamNormalized(kWaveformId), getParamNormalized(kVoicesId)};
    int32 written = 0;
    if (state->write(const_cast<char*>(kStateMagic), 4, &written) != kResultOk || written != 4)
        return kResultFalse;
    return state->write(values, int32(sizeof(values)), &written) == kResultOk && written == int32(sizeof(values)) ? kResultOk
                                                                                                                     : kResultFalse;
}

// Shared by setState and setComponentState. The values may be used only after a true return; a
// short read or another tag gives false.
bool TestSynth::ReadState(IBStream* state, double values[3])
{
    char magic[4] = {};
    int32 read = 0;
    if (!state || state->read(magic, 4, &read) != kResultOk || read != 4 || std::memcmp(magic, kStateMagic, 4) != 0)
        return false;
    return state->read(values, int32(3 * sizeof(double)), &read) == kResultOk && read == int32(3 * sizeof(double));
}

tresult TestSynth::setState(IBStream* state)
{
    double values[3];
    if (!ReadState(state, values))
        return kResultFalse;
    // Reached only once the whole state has been read, so a bad stream changes no parameter.
    setParamNormalized(kGainId, values[0]);
    setParamNormalized(kWaveformId, values[1]);
    setParamNormalized(kVoicesId, values[2]);
    // The audio side takes the restored values (the host does not process meanwhile).
    mGain = getParamNormalized(kGainId);
    mWaveform = getParamNormalized(kWaveformId);
    mVoices = getParamNormalized(kVoicesId);
    return kResultOk;
}

tresult TestSynth::setComponentState(IBStream* state)
{
    double values[3];
    // Checks the format without applying anything; setState is where the values take effect.
    return ReadState(state, values) ? kResultOk : kResultFalse;
}

IPlugView* TestSynth::createView(FIDString name)
{
    if (!name || std::strcmp(name, "editor") != 0)
        return nullptr;
    return new TestSynthView(this);
}

} // namespace Corvane::Test
