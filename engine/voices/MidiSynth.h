#pragma once
// The polyphonic note handler: a pool of voices fed by timed MIDI events. Notes become voice
// assignments (polyphonic with unison and oldest-voice stealing, or monophonic with last-note
// priority); sustain pedal, pitch bend and pressure apply; active voices render in sub-block
// chunks, events taking effect at chunk boundaries. It knows voices only through Voice.
// A block visits only the voices that can sound in it (active after the last block, or given a
// note since), in index order as a walk over every slot would: a voice sounds only after NoteOn,
// or a fast Stop of a sounding voice.
//
// Threads: everything runs on the audio thread (set-up calls while processing is stopped).
// Nothing allocates after SetSampleRate: the event queue is sized there and the note lists hold
// their storage in place (appends past capacity are refused).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/voices/CpuUsageProbe.h"
#include "engine/voices/FixedList.h"
#include "engine/voices/MidiEventQueue.h"

namespace Corvane::Lumo {

struct NoteEntry
{
    int32_t note = 0;
    double velocity = 0.0;
    uint8_t channel = 0;
};

class MidiSynth
{
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kChannelListCapacity = 32;

    class Voice
    {
    public:
        virtual ~Voice() = default;
        virtual bool IsActive() = 0;
        virtual bool IsReleasing() = 0;
        // retrigger: the voice was sounding just before (its IsActive value).
        virtual void NoteOn(bool retrigger, double velocity) = 0;
        virtual void NoteOff() = 0;
        // fast: a short forced release; otherwise silence at once.
        virtual void Stop(bool fast) = 0;
        // Adds frames samples into the outputs from sample offset on.
        virtual void Render(float** inputs, float** outputs, int numInputs, int numOutputs, int offset,
                            double pitchBend, int frames) = 0;
        virtual void SetSampleRate(double rate) = 0;

        int64_t startTime = -1;
        int32_t note = -1;
        int32_t previousNote = -1;
        double pitch = 0.0;
        double pressure = 0.0;
        int32_t unisonIndex = -1;
        float channelPitchOffset = 0.0f;
        uint8_t channel = 0;
        // Where AddVoice put it in the synth's list (-1: not added).
        int32_t listIndex = -1;
    };

    MidiSynth(int subBlockSize, int unisonVoices);
    virtual ~MidiSynth();

    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    virtual void SetSampleRate(int maxBlockSize, double rate);
    virtual void SetPlayMode(int mode) { playMode = mode; }
    virtual void SetPressureMode(int mode) { pressureMode = mode; }
    virtual void AllNotesOff();
    // Returns true when nothing was pending and no voice active (outputs only cleared).
    virtual bool Process(float** inputs, float** outputs, int numInputs, int numOutputs, int frames);
    virtual void PreRenderChunk(float** inputs, float** outputs, int numInputs, int numOutputs, int offset,
                                int frames)
    {
    }
    // After the voices of a chunk rendered, before the next chunk's events.
    virtual void PostRenderChunk() {}
    virtual double NoteToPitch(int note) { return note; }
    virtual double NoteToPitchForChannel(int note, int channel) { return note; }

    void Reset();
    void StopAllVoices();

    // Set-up: the pool takes ownership; a voice's index in the list is its identity.
    void AddVoice(std::unique_ptr<Voice> voice);
    int IndexOfVoice(const Voice* voice) const
    {
        if (voice == nullptr)
            return -1;
        const int i = voice->listIndex;
        return i >= 0 && size_t(i) < voices.size() && voices[size_t(i)].get() == voice ? i : -1;
    }
    Voice* VoiceAt(int i) const { return voices[size_t(i)].get(); }
    int VoiceCount() const { return int(voices.size()); }

    int32_t numVoices = 32;
    std::vector<std::unique_ptr<Voice>> voices;
    int32_t subBlockSize;
    int32_t lastNote = -1;
    uint8_t lastChannel = 0;
    int64_t sampleCounter = 0;
    double sampleRate = 44100.0;
    double pitchBend = 0.0;
    // The bend -1..1 of a pitch-bend message's two data bytes.
    static double PitchBendOf(uint8_t lsb, uint8_t msb) { return (double(msb) * 128.0 + double(lsb) - 8192.0) / 8192.0; }
    bool noteReassigned = false;
    float channelPitchOffsets[16] = {};
    bool mpeEnabled = false;
    FixedList<int32_t, kChannelListCapacity> channelVoices[16];
    bool sustainPedal = false;
    bool anyVoiceActive = false;
    uint16_t unisonVoices;
    // Voices active at the end of the last block (those below the voice count).
    uint64_t activeVoiceMask = 0;
    uint64_t fastReleaseMask = 0;
    // Voices the current block renders: activeVoiceMask and the voices given a note since.
    uint64_t soundingVoiceMask = 0;
    int32_t playMode = 0;
    int32_t pressureMode = 0;
    FixedList<NoteEntry, 128> heldNotes;
    FixedList<NoteEntry, 128> soundingNotes;
    FixedList<NoteEntry, 128> freeHeldNotes;
    FixedList<int32_t, kMaxVoices> voicesToReassign;
    MidiEventQueue eventQueue;
    CpuUsageProbe* cpuLimiter = nullptr;

protected:
    void HandleEvent(const MidiEvent& event);
    void PolyNoteOn(int note, double velocity, uint8_t channel);
    void PolyNoteOff(int note);
    void MonoNoteOn(const NoteEntry& entry);
    void MonoNoteOff(int note);
    void AssignMonoNote(const NoteEntry& entry);
    void PedalUp();
    // Releases voice i: NoteOff, note remembered as previous, pressure cleared.
    void ReleaseVoice(int i);
    void RemoveFromChannelList(int voiceIndex, int channel);
    void AddToChannelList(int voiceIndex, int channel);
    // Voice i may sound from now on: the block renders it.
    void MarkSounding(int i) { soundingVoiceMask |= uint64_t(1) << i; }
    // Bits of the voices in use (the first numVoices).
    uint64_t InUseMask() const;
};

} // namespace Corvane::Lumo
