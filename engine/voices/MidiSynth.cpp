/*
 * Turns queued MIDI events into voice assignments and renders the voices in chunks. Process takes
 * the due events before each chunk and passes them to HandleEvent, which branches into polyphonic
 * or monophonic note handling, pedal, pressure and bend. heldNotes lists the keys that are down,
 * while soundingNotes also keeps notes that only the pedal sustains. A voice's note is its link to
 * a key: it becomes -1 on release, even while the voice still sounds. Bit i of the 64-bit masks
 * stands for voice i, and Process rebuilds the active and sounding masks after each rendered
 * block.
 */
#include "engine/voices/MidiSynth.h"

#include <algorithm>
#include <cstring>

namespace Corvane::Lumo {

// At least one unison voice is kept, because the count drives the assignment loops and divides the
// pool into its polyphony.
MidiSynth::MidiSynth(int subBlockSize_, int unisonVoices_)
    : subBlockSize(subBlockSize_), unisonVoices(uint16_t(std::max(1, unisonVoices_)))
{
    voices.reserve(kMaxVoices);
}

MidiSynth::~MidiSynth()
{
    // Voices are destroyed from the last to the first.
    while (!voices.empty())
        voices.pop_back();
}

void MidiSynth::AddVoice(std::unique_ptr<Voice> voice)
{
    // The limit of 64 matches the width of the voice masks. A null voice is ignored, and one past
    // the limit is destroyed on return, since the pool does not take it. listIndex must equal the
    // position in the list, as IndexOfVoice relies on it instead of searching.
    if (voice && voices.size() < size_t(kMaxVoices)) {
        voice->listIndex = int32_t(voices.size());
        voices.push_back(std::move(voice));
    }
}

void MidiSynth::SetSampleRate(int maxBlockSize, double rate)
{
    Reset();
    sampleRate = rate;
    eventQueue.Compact();
    const int32_t g = MidiEventQueue::kGranularity;
    // Rounds the block size up to a multiple of 512, so 513 gives 1024. The pending events are
    // rounded the same way and the larger value wins; Reserve does nothing if the queue already
    // has that capacity.
    eventQueue.growthStep = std::max(g, (maxBlockSize + g - 1) / g * g);
    const int32_t pending = eventQueue.PendingCount();
    const int32_t wanted = std::max(eventQueue.growthStep, (pending + g - 1) / g * g);
    eventQueue.Reserve(wanted);
    for (int i = 0; i < numVoices && i < VoiceCount(); ++i)
        voices[size_t(i)]->SetSampleRate(rate);
}

void MidiSynth::Reset()
{
    sampleCounter = 0;
    heldNotes.clear();
    soundingNotes.clear();
    StopAllVoices();
    for (auto& list : channelVoices)
        list.clear();
}

void MidiSynth::StopAllVoices()
{
    for (int i = 0; i < numVoices && i < VoiceCount(); ++i) {
        Voice& v = *voices[size_t(i)];
        // Silences at once, unlike AllNotesOff, which asks for a short release. Bits left in
        // soundingVoiceMask do no harm, as Process checks IsActive before it renders a voice.
        v.Stop(false);
        v.previousNote = v.note;
        v.note = -1;
        v.pressure = 0.0;
        fastReleaseMask &= ~(uint64_t(1) << i);
    }
}

uint64_t MidiSynth::InUseMask() const
{
    const int count = std::min(numVoices, VoiceCount());
    // Shifting a 64-bit value by 64 is undefined, so a full pool gets its mask directly. With 32
    // voices in use the result has the low 32 bits set.
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
}

void MidiSynth::AllNotesOff()
{
    for (int i = 0; i < numVoices && i < VoiceCount(); ++i) {
        Voice& v = *voices[size_t(i)];
        v.Stop(true);
        MarkSounding(i); // a voice decides itself what a fast stop leaves sounding
        v.previousNote = v.note;
        v.note = -1;
        v.pressure = 0.0;
        fastReleaseMask |= uint64_t(1) << i;
    }
}

bool MidiSynth::Process(float** inputs, float** outputs, int numInputs, int numOutputs, int frames)
{
    std::memset(outputs[0], 0, sizeof(float) * size_t(frames));
    std::memset(outputs[1], 0, sizeof(float) * size_t(frames));
    // On this early return sampleCounter stands still, so voice ages count only the frames of
    // blocks that were processed.
    if (!eventQueue.HasPending() && !anyVoiceActive)
        return true;

    int remaining = frames;
    while (remaining > 0) {
        const int chunk = std::min(remaining, std::max(1, subBlockSize));
        const int chunkStart = frames - remaining;
        // An event inside a chunk waits for the next chunk start: with chunks of 32, offset 40
        // takes effect at 64. One at 500 in a 512-frame block falls after the last chunk start,
        // 480, so it stays queued for the next block.
        while (eventQueue.HasPending() && eventQueue.Next().offset <= chunkStart) {
            const MidiEvent e = eventQueue.Next();
            eventQueue.Consume();
            HandleEvent(e);
        }
        PreRenderChunk(inputs, outputs, numInputs, numOutputs, chunkStart, chunk);
        // A limiter that is off measures nothing.
        const bool measure = cpuLimiter && cpuLimiter->IsEnabled();
        if (measure)
            cpuLimiter->StartMeasurement(CpuUsageProbe::kVoiceRendering);
        // In index order, as the sums of the outputs depend on it.
        for (uint64_t m = soundingVoiceMask & InUseMask(); m != 0; m &= m - 1) {
            Voice& v = *voices[size_t(__builtin_ctzll(m))];
            if (v.IsActive())
                v.Render(inputs, outputs, numInputs, numOutputs, chunkStart, pitchBend, chunk);
        }
        PostRenderChunk();
        // Uses the value read before rendering, so start and end stay paired even if the limiter
        // is switched meanwhile.
        if (measure)
            cpuLimiter->EndMeasurement(CpuUsageProbe::kVoiceRendering);
        sampleCounter += chunk;
        remaining -= chunk;
    }

    // A voice not visited was silent before the block and got no note since: it stays silent.
    uint64_t active = 0;
    for (uint64_t m = soundingVoiceMask & InUseMask(); m != 0; m &= m - 1)
        if (voices[size_t(__builtin_ctzll(m))]->IsActive())
            active |= m & -m;
    activeVoiceMask = active;
    soundingVoiceMask = active;
    anyVoiceActive = active != 0;
    fastReleaseMask &= activeVoiceMask;
    eventQueue.EndBlock(frames);
    return false;
}

void MidiSynth::HandleEvent(const MidiEvent& e)
{
    // Only channel messages pass: values below 0x80 are not status bytes, and system messages from
    // 0xF0 up carry no channel in their low four bits.
    if (e.status < 0x80 || e.status >= 0xF0)
        return;
    const uint8_t channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x90:
        if (e.data2 > 0) {
            const bool measure = cpuLimiter && cpuLimiter->IsEnabled();
            if (measure) {
                cpuLimiter->StartMeasurement(CpuUsageProbe::kNoteOn);
                if (cpuLimiter->CountsNotes())
                    cpuLimiter->CountNote();
            }
            // Scales velocity to at most 1, so 64 gives about 0.504. A velocity of 0 never gets
            // here: it falls through to note-off, as MIDI defines.
            const double velocity = double(std::clamp<int>(e.data2, 1, 127)) / 127.0;
            if (playMode == 0)
                PolyNoteOn(e.data1, velocity, channel);
            else
                MonoNoteOn({e.data1, velocity, channel});
            if (cpuLimiter)
                cpuLimiter->EndMeasurement(CpuUsageProbe::kNoteOn);
            return;
        }
        [[fallthrough]];
    case 0x80:
        if (playMode == 0)
            PolyNoteOff(e.data1);
        else
            MonoNoteOff(e.data1);
        return;
    case 0xA0:
        // Pressure for a single key. Released voices have note -1 and so never match.
        if (pressureMode == 1)
            for (int i = 0; i < numVoices && i < VoiceCount(); ++i)
                if (voices[size_t(i)]->note == e.data1)
                    voices[size_t(i)]->pressure = double(e.data2) / 127.0;
        return;
    case 0xB0:
        if (e.data1 == 64) {
            // The pedal counts as down from 64 on: 64/127 is about 0.504, 63/127 about 0.496.
            if (double(e.data2) / 127.0 >= 0.5)
                sustainPedal = true;
            else
                PedalUp();
        } else if (e.data1 == 123) {
            // The lists and the pedal are cleared first, so no key or sustained note remains on
            // record once the voices are stopped.
            heldNotes.clear();
            soundingNotes.clear();
            sustainPedal = false;
            AllNotesOff();
        }
        return;
    case 0xD0:
        if (pressureMode == 0)
            for (int i = 0; i < numVoices && i < VoiceCount(); ++i)
                voices[size_t(i)]->pressure = double(e.data1) / 127.0;
        return;
    case 0xE0:
        // Bytes 0 and 64 give 0, the centre; 127 and 127 give 8191/8192, just below 1.
        pitchBend = PitchBendOf(e.data1, e.data2);
        return;
    default:
        return;
    }
}

void MidiSynth::RemoveFromChannelList(int voiceIndex, int ch)
{
    channelVoices[ch & 15].erase_first([&](int32_t v) { return v == voiceIndex; });
}

void MidiSynth::AddToChannelList(int voiceIndex, int ch)
{
    auto& list = channelVoices[ch & 15];
    // A voice refused by a full list still plays; it is just not listed under its channel.
    if (list.size() < size_t(kChannelListCapacity))
        list.push_back(voiceIndex);
}

void MidiSynth::ReleaseVoice(int i)
{
    Voice& v = *voices[size_t(i)];
    // Must run while v.channel still names the list the voice was entered in.
    if (mpeEnabled)
        RemoveFromChannelList(i, v.channel);
    v.NoteOff();
    v.previousNote = v.note;
    // With note at -1, a later note-off or key pressure for the same key no longer reaches this
    // voice while its release sounds.
    v.note = -1;
    v.pressure = 0.0;
}

void MidiSynth::PolyNoteOn(int note, double velocity, uint8_t channel)
{
    const NoteEntry entry{note, velocity, channel};
    auto sameNote = [note](const NoteEntry& n) { return n.note == note; };
    // A repeated note-on for a key already listed keeps the first entry, with its velocity and
    // channel, but still starts voices below.
    if (!heldNotes.contains(sameNote))
        heldNotes.push_back(entry);
    if (!soundingNotes.contains(sameNote))
        soundingNotes.push_back(entry);

    const int count = std::min(numVoices, VoiceCount());
    for (int k = 0; k < int(unisonVoices); ++k) {
        int chosen = -1;
        // The first inactive voice in index order wins; stealing starts only when none is free.
        for (int i = 0; i < count; ++i) {
            if (!voices[size_t(i)]->IsActive()) {
                chosen = i;
                break;
            }
        }
        bool stolen = false;
        if (chosen < 0) {
            // Only voices started before the current sampleCounter can be stolen, so the unison
            // voices of one note, which share a start time, do not steal each other. With the
            // counter at 960 and starts at 0, 480 and 960, the first is taken; a tie goes to the
            // lower index.
            int64_t oldest = sampleCounter;
            for (int i = 0; i < count; ++i) {
                const Voice& v = *voices[size_t(i)];
                if (v.startTime < oldest) {
                    oldest = v.startTime;
                    chosen = i;
                }
            }
            if (chosen < 0)
                return; // nothing stealable: the note keeps the voices found so far
            stolen = true;
        }
        Voice& v = *voices[size_t(chosen)];
        if (mpeEnabled && stolen)
            RemoveFromChannelList(chosen, v.channel);
        MarkSounding(chosen);
        // Note, unison index, pitch and pressure are set before NoteOn, so a voice can read them
        // there. The channel is stored only afterwards, so during NoteOn it still holds the
        // previous one.
        v.startTime = sampleCounter;
        v.note = note;
        v.unisonIndex = k;
        v.pitch = NoteToPitchForChannel(note, channel);
        v.pressure = 0.0;
        const bool retrigger = v.IsActive();
        v.NoteOn(retrigger, velocity);
        v.channel = channel;
        if (mpeEnabled)
            AddToChannelList(chosen, channel);
    }
    anyVoiceActive = true;
    lastNote = note;
    lastChannel = channel;
}

void MidiSynth::PolyNoteOff(int note)
{
    auto sameNote = [note](const NoteEntry& n) { return n.note == note; };
    heldNotes.erase_first(sameNote);
    // The entry stays in soundingNotes, where PedalUp later finds it and releases its voices.
    if (sustainPedal)
        return;
    soundingNotes.erase_first(sameNote);

    const int count = std::min(numVoices, VoiceCount());
    // The number of keys the pool can play at once: 32 voices with 4 per note give 8. The released
    // key is already off heldNotes, so 7 keys left means a plain release, while 8 left means 9
    // were down and one may lack voices.
    const int polyphony = numVoices / std::max<int>(1, unisonVoices);
    auto releaseNote = [&]() {
        for (int i = 0; i < count; ++i)
            if (voices[size_t(i)]->note == note && voices[size_t(i)]->IsActive())
                ReleaseVoice(i);
    };
    if (int(heldNotes.size()) < polyphony) {
        releaseNote();
        return;
    }

    // More keys held than the pool can play: hand this key's voices to a held key without any.
    freeHeldNotes = heldNotes;
    voicesToReassign.clear();
    for (int i = 0; i < count; ++i)
        if (voices[size_t(i)]->note == note)
            voicesToReassign.push_back(i);
    for (const NoteEntry& held : heldNotes) {
        for (int i = 0; i < count; ++i) {
            if (voices[size_t(i)]->note == held.note) {
                while (freeHeldNotes.erase_first([&](const NoteEntry& n) { return n.note == held.note; })) {
                }
                break;
            }
        }
    }
    if (freeHeldNotes.empty()) {
        for (int32_t i : voicesToReassign)
            if (voices[size_t(i)]->IsActive())
                ReleaseVoice(i);
        return;
    }
    // The last entry is the silent key pressed most recently. It takes over all voices of the
    // released key, restarted with its own stored velocity.
    const NoteEntry target = freeHeldNotes.back();
    for (int32_t i : voicesToReassign) {
        Voice& v = *voices[size_t(i)];
        // Saved because v.channel is overwritten before the voice is moved between the channel
        // lists.
        const int oldChannel = v.channel;
        MarkSounding(i);
        v.startTime = sampleCounter;
        v.note = target.note;
        v.pitch = NoteToPitch(target.note);
        v.pressure = 0.0;
        const bool retrigger = v.IsActive();
        v.NoteOn(retrigger, target.velocity);
        v.channel = target.channel;
        if (mpeEnabled) {
            RemoveFromChannelList(i, oldChannel);
            AddToChannelList(i, target.channel);
        }
    }
    noteReassigned = true;
}

void MidiSynth::AssignMonoNote(const NoteEntry& entry)
{
    const int count = std::min<int>(unisonVoices, VoiceCount());
    for (int u = 0; u < count; ++u) {
        Voice& v = *voices[size_t(u)];
        MarkSounding(u);
        v.note = entry.note;
        v.unisonIndex = u;
        v.pitch = NoteToPitchForChannel(entry.note, entry.channel);
        v.pressure = 0.0;
        // Both states are read before NoteOn can change them, and they select among a fresh start,
        // a retrigger and a legato pitch change.
        const bool active = v.IsActive();
        const bool releasing = v.IsReleasing();
        if (mpeEnabled) {
            AddToChannelList(u, entry.channel);
            if (active)
                RemoveFromChannelList(u, v.channel);
        }
        v.channel = entry.channel;
        if (!active)
            v.NoteOn(false, entry.velocity);
        else if (playMode == 2 || releasing)
            v.NoteOn(true, entry.velocity);
        // Legato: active, not releasing, play mode 1: pitch changes, envelopes run on.
    }
    anyVoiceActive = true;
}

void MidiSynth::MonoNoteOn(const NoteEntry& entry)
{
    // heldNotes keeps the order of the key presses, which lets MonoNoteOff fall back to the latest
    // key still down. soundingNotes holds just the newest note.
    if (!heldNotes.contains([&](const NoteEntry& n) { return n.note == entry.note; }))
        heldNotes.push_back(entry);
    soundingNotes.clear();
    soundingNotes.push_back(entry);
    AssignMonoNote(entry);
}

void MidiSynth::MonoNoteOff(int note)
{
    heldNotes.erase_first([note](const NoteEntry& n) { return n.note == note; });
    // Voice 0 stands for the whole unison group, as AssignMonoNote gives the same note to all of
    // its voices.
    const int voice0Note = VoiceCount() > 0 ? voices[0]->note : -1;
    if (!heldNotes.empty()) {
        const NoteEntry last = heldNotes.back();
        // With 60 and then 64 held, releasing 60 changes nothing because 64 is already playing;
        // releasing 64 instead takes the voices back to 60.
        if (last.note != voice0Note) {
            soundingNotes.clear();
            soundingNotes.push_back(last);
            AssignMonoNote(last);
        }
        return;
    }
    // No key is down but the pedal is, so the note in soundingNotes keeps playing until PedalUp.
    if (sustainPedal) {
        if (!soundingNotes.empty() && soundingNotes.back().note != voice0Note)
            AssignMonoNote(soundingNotes.back());
        return;
    }
    const int count = std::min(numVoices, VoiceCount());
    for (int i = 0; i < count; ++i)
        if (voices[size_t(i)]->IsActive() && voices[size_t(i)]->note == note)
            ReleaseVoice(i);
}

void MidiSynth::PedalUp()
{
    sustainPedal = false;
    const int count = std::min(numVoices, VoiceCount());
    size_t pos = 0;
    while (pos < soundingNotes.size()) {
        const int note = soundingNotes[pos].note;
        // A key that is still down keeps its voices; its own note-off will release them.
        if (heldNotes.contains([note](const NoteEntry& n) { return n.note == note; })) {
            ++pos;
            continue;
        }
        for (int i = 0; i < count; ++i)
            if (voices[size_t(i)]->IsActive() && voices[size_t(i)]->note == note)
                ReleaseVoice(i);
        // pos does not advance here, because the next entry has moved into this place.
        soundingNotes.erase_at(pos);
    }
}

} // namespace Corvane::Lumo
