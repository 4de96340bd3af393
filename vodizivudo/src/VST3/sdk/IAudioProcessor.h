/*
 * Declares the binary contract through which a host passes audio, events and parameter changes to
 * a processor. ProcessData is the root of one call: it points to the bus buffers, the incoming and
 * outgoing change and event lists, and the transport context. Records cross as raw memory and
 * interfaces as vtables, so the order of fields and of virtual methods must not change. The
 * static_asserts compare the larger records with the travesty C structs and stop the build when a
 * size or a checked offset drifts.
 */
#pragma once
// Audio processing interfaces, events and the records of one process call
// (travesty audio_processor.h and events.h layouts).

#include "vodizivudo/src/VST3/sdk/IComponent.h"

#include <travesty/audio_processor.h>
#include <travesty/events.h>

namespace Steinberg::Vst {

namespace SpeakerArr {
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = V3_SPEAKER_M;
// Each speaker is one bit, so an arrangement is built by OR: left (1) and right (2) give 3. Mono
// has a speaker bit of its own and is not the left channel alone.
constexpr SpeakerArrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;
int32 getChannelCount(SpeakerArrangement arr);
} // namespace SpeakerArr

enum ProcessModes { kRealtime = V3_REALTIME, kPrefetch = V3_PREFETCH, kOffline = V3_OFFLINE };
enum SymbolicSampleSizes { kSample32 = V3_SAMPLE_32, kSample64 = V3_SAMPLE_64 };

struct ProcessSetup
{
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};
// Size plus the offset of the last field catches an added, dropped or resized member. Two
// neighbours of equal type could still swap places unnoticed, so keep the order by hand.
static_assert(sizeof(ProcessSetup) == sizeof(v3_process_setup) && offsetof(ProcessSetup, sampleRate) == offsetof(v3_process_setup, sample_rate));

struct AudioBusBuffers
{
    int32 numChannels;
    // One bit per channel, bit 0 for the first: a stereo bus with both channels silent carries 3.
    uint64 silenceFlags;
    // Both pointers share the same storage. ProcessData::symbolicSampleSize tells which one holds,
    // and reading the other would take floats for doubles or the reverse.
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};
static_assert(sizeof(AudioBusBuffers) == sizeof(v3_audio_bus_buffers) && offsetof(AudioBusBuffers, channelBuffers32) == offsetof(v3_audio_bus_buffers, channel_buffers_32));

struct Chord
{
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate
{
    uint32 framesPerSecond;
    uint32 flags;
};

struct ProcessContext
{
    enum StatesAndFlags {
        kPlaying = V3_PROCESS_CTX_PLAYING, kCycleActive = V3_PROCESS_CTX_CYCLE_ACTIVE, kRecording = V3_PROCESS_CTX_RECORDING,
        kSystemTimeValid = V3_PROCESS_CTX_SYSTEM_TIME_VALID, kProjectTimeMusicValid = V3_PROCESS_CTX_PROJECT_TIME_VALID,
        kTempoValid = V3_PROCESS_CTX_TEMPO_VALID, kBarPositionValid = V3_PROCESS_CTX_BAR_POSITION_VALID,
        kCycleValid = V3_PROCESS_CTX_CYCLE_VALID, kTimeSigValid = V3_PROCESS_CTX_TIME_SIG_VALID,
        kSmpteValid = V3_PROCESS_CTX_SMPTE_VALID, kClockValid = V3_PROCESS_CTX_NEXT_CLOCK_VALID,
        kContTimeValid = V3_PROCESS_CTX_CONT_TIME_VALID, kChordValid = V3_PROCESS_CTX_CHORD_VALID
    };
    // Test the matching Valid bit before reading an optional field: tempo means something only
    // while kTempoValid is set. sampleRate and projectTimeSamples have no such bit.
    uint32 state;
    double sampleRate;
    int64 projectTimeSamples;
    int64 systemTime;
    int64 continousTimeSamples;
    double projectTimeMusic;
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};
static_assert(sizeof(ProcessContext) == sizeof(v3_process_context) && offsetof(ProcessContext, samplesToNextClock) == offsetof(v3_process_context, samples_to_next_clock));

struct NoteOnEvent
{
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};
struct NoteOffEvent
{
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};
struct DataEvent
{
    uint32 size;
    uint32 type;
    // Only the pointer travels with the event: copying an Event does not copy the bytes, so their
    // owner must keep them alive until the reader is done.
    const uint8* bytes;
    enum DataTypes { kMidiSysEx = 0 };
};
struct PolyPressureEvent
{
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};
struct LegacyMIDICCOutEvent
{
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

struct Event
{
    int32 busIndex;
    int32 sampleOffset;
    double ppqPosition;
    uint16 flags;
    uint16 type;
    enum EventFlags { kIsLive = V3_EVENT_IS_LIVE };
    enum EventTypes {
        kNoteOnEvent = V3_EVENT_NOTE_ON, kNoteOffEvent = V3_EVENT_NOTE_OFF, kDataEvent = V3_EVENT_DATA,
        kPolyPressureEvent = V3_EVENT_POLY_PRESSURE, kNoteExpressionValueEvent = V3_EVENT_NOTE_EXP_VALUE,
        kNoteExpressionTextEvent = V3_EVENT_NOTE_EXP_TEXT, kChordEvent = V3_EVENT_CHORD, kScaleEvent = V3_EVENT_SCALE,
        kLegacyMIDICCOutEvent = V3_EVENT_LEGACY_MIDI_CC_OUT
    };
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        LegacyMIDICCOutEvent midiCCOut;
        // Brings the union to the full size travesty reserves, including event types that have no
        // member here, such as chords and scales, so an Event copied by value keeps their bytes.
        uint8 payload[sizeof(v3_event) - offsetof(v3_event, note_on)];
    };
};
static_assert(sizeof(Event) == sizeof(v3_event) && offsetof(Event, noteOn) == offsetof(v3_event, note_on));

class IEventList : public FUnknown
{
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;
    LUMO_TRAVESTY_IID(v3_event_list_iid);
};

class IParamValueQueue : public FUnknown
{
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
    LUMO_TRAVESTY_IID(v3_param_value_queue_iid);
};

// Holds one queue per changed parameter. A writer first gets the queue from addParameterData,
// checks it for null, then adds points to it.
class IParameterChanges : public FUnknown
{
public:
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
    LUMO_TRAVESTY_IID(v3_param_changes_iid);
};

struct ProcessData
{
    int32 processMode;
    int32 symbolicSampleSize;
    // Can be 0 when the host only flushes parameter changes; the audio buffers may then be absent,
    // so the changes must not depend on them.
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == sizeof(v3_process_data) && offsetof(ProcessData, processContext) == offsetof(v3_process_data, ctx));

// The host settles bus arrangements and calls setupProcessing while the component is inactive,
// then activates it through IComponent::setActive, calls setProcessing with true and only then
// process. maxSamplesPerBlock from the setup bounds numSamples, so buffers can be allocated before
// the audio thread runs.
class IAudioProcessor : public FUnknown
{
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;
    LUMO_TRAVESTY_IID(v3_audio_processor_iid);
};

class IProcessContextRequirements : public FUnknown
{
public:
    virtual uint32 getProcessContextRequirements() = 0;
    LUMO_TRAVESTY_IID(v3_process_context_requirements_iid);
};

} // namespace Steinberg::Vst
