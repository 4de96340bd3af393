/*
 * Turns the bytes of a Standard MIDI File into channel messages timed in seconds, and builds a
 * fixed phrase to play without a file. Parsing takes two passes: the first walks the chunks and
 * collects channel and tempo events at absolute ticks, the second goes through them in tick order
 * and converts ticks to seconds. The tracks have to be merged in between, since a tempo event in
 * one track changes the timing of the others. A failed check travels up as false, with a message
 * if the caller wants one.
 */
#include "tools/render/MidiFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace Corvane::Render {
namespace {

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// A cursor over the bytes from begin up to end, which must satisfy begin <= end; mPos then never
// passes mEnd. It holds a reference, so the vector must outlive it.
class Reader
{
public:
    Reader(const std::vector<uint8_t>& d, size_t begin, size_t end) : mData(d), mPos(begin), mEnd(end) {}
    bool AtEnd() const { return mPos >= mEnd; }
    size_t Pos() const { return mPos; }
    bool Byte(uint8_t& b)
    {
        if (mPos >= mEnd)
            return false;
        b = mData[mPos++];
        return true;
    }
    bool Peek(uint8_t& b) const
    {
        if (mPos >= mEnd)
            return false;
        b = mData[mPos];
        return true;
    }
    // Compares n with the bytes left instead of adding it to mPos, so a huge length cannot wrap
    // past the check.
    bool Skip(uint64_t n)
    {
        if (n > mEnd - mPos)
            return false;
        mPos += size_t(n);
        return true;
    }
    // Big-endian: the bytes 01 E0 give (1 << 8) | 0xE0 = 480.
    bool Fixed(int bytes, uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < bytes; ++i)
        {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            v = (v << 8) | b;
        }
        return true;
    }
    // Variable-length quantity: at most four bytes.
    bool Vlq(uint32_t& v)
    {
        // Seven bits per byte, the high bit set while more follow: 81 48 gives (1 << 7) | 0x48 =
        // 200. A fourth byte that still has its high bit set is refused.
        v = 0;
        for (int i = 0; i < 4; ++i)
        {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

private:
    const std::vector<uint8_t>& mData;
    size_t mPos;
    size_t mEnd;
};

struct TickEvent
{
    uint64_t tick;
    int track;
    size_t order;
    bool tempo;
    uint32_t microsPerQuarter;
    uint8_t bytes[3];
};

// Program change and channel pressure carry one data byte, so their third byte stays 0 in the
// event.
int DataBytes(uint8_t status)
{
    switch (status & 0xF0)
    {
    case 0xC0:
    case 0xD0: return 1;
    default: return 2;
    }
}

} // namespace

bool ParseMidiFile(const std::vector<uint8_t>& data, MidiSequence& out, std::string* error)
{
    out = {};
    Reader header(data, 0, data.size());
    uint32_t tag = 0, length = 0, format = 0, tracks = 0, division = 0;
    // The length may be larger than 6, and the surplus is skipped below; the lower bound keeps
    // length - 6 from wrapping.
    if (!header.Fixed(4, tag) || tag != 0x4D546864 || !header.Fixed(4, length) || length < 6)
        return Fail(error, "not a Standard MIDI File (no MThd header)");
    if (!header.Fixed(2, format) || !header.Fixed(2, tracks) || !header.Fixed(2, division) || !header.Skip(length - 6))
        return Fail(error, "truncated MIDI header");
    if (format > 2)
        return Fail(error, "unknown MIDI file format " + std::to_string(format));
    if (division == 0)
        return Fail(error, "MIDI file with a division of 0");
    if ((division & 0x8000) != 0 && (division & 0xFF) == 0)
        return Fail(error, "MIDI file with an SMPTE division of 0 ticks per frame");

    std::vector<TickEvent> events;
    size_t order = 0;
    size_t pos = header.Pos();
    for (uint32_t t = 0; t < tracks; ++t)
    {
        Reader chunk(data, pos, data.size());
        if (!chunk.Fixed(4, tag) || !chunk.Fixed(4, length))
            return Fail(error, "truncated MIDI file: track " + std::to_string(t) + " missing");
        const size_t begin = chunk.Pos();
        if (length > data.size() - begin)
            return Fail(error, "MIDI track " + std::to_string(t) + " runs past the end of the file");
        // Set before the events are read, so the next chunk is found by the length alone, wherever
        // the event loop stops.
        pos = begin + length;
        if (tag != 0x4D54726B) // not MTrk: skip unknown chunks
        {
            // The header counts only MTrk chunks, so a skipped one must not use up a turn. The
            // loop still ends, as each turn needs eight more bytes of data.
            ++tracks;
            continue;
        }
        Reader r(data, begin, begin + length);
        uint64_t tick = 0;
        uint8_t running = 0;
        while (!r.AtEnd())
        {
            uint32_t delta = 0;
            if (!r.Vlq(delta))
                return Fail(error, "bad delta time in MIDI track " + std::to_string(t));
            tick += delta;
            uint8_t status = 0;
            if (!r.Peek(status))
                return Fail(error, "truncated event in MIDI track " + std::to_string(t));
            // A byte without the high bit is left unread, because it is already the first data
            // byte. After 90 3C 64, the bytes 00 40 64 mean delta 0 and, by running status, the
            // message 90 40 64.
            if (status & 0x80)
                r.Byte(status);
            else if (running)
                status = running;
            else
                return Fail(error, "data byte without status in MIDI track " + std::to_string(t));

            if (status == 0xFF)
            {
                uint8_t type = 0;
                uint32_t len = 0;
                if (!r.Byte(type) || !r.Vlq(len))
                    return Fail(error, "truncated meta event in MIDI track " + std::to_string(t));
                if (type == 0x51 && len == 3)
                {
                    uint32_t micros = 0;
                    if (!r.Fixed(3, micros))
                        return Fail(error, "truncated tempo event");
                    // A tempo of 0 would make the ticks after it take no time, so it is dropped
                    // and the previous tempo goes on.
                    if (micros > 0)
                        events.push_back({tick, int(t), order++, true, micros, {0, 0, 0}});
                }
                else if (!r.Skip(len))
                    return Fail(error, "meta event runs past its track");
                if (type == 0x2F)
                    break;
                continue;
            }
            if (status == 0xF0 || status == 0xF7)
            {
                uint32_t len = 0;
                if (!r.Vlq(len) || !r.Skip(len))
                    return Fail(error, "system exclusive event runs past its track");
                // Running status ends here: a data byte right after a system exclusive event is an
                // error.
                running = 0;
                continue;
            }
            if (status >= 0xF0)
                return Fail(error, "unexpected system message in MIDI track " + std::to_string(t));
            running = status;
            TickEvent e{tick, int(t), order++, false, 0, {status, 0, 0}};
            for (int i = 0; i < DataBytes(status); ++i)
                if (!r.Byte(e.bytes[1 + i]) || (e.bytes[1 + i] & 0x80))
                    return Fail(error, "bad data byte in MIDI track " + std::to_string(t));
            events.push_back(e);
        }
    }

    // Stable, so events on the same tick keep the order they were collected in: track by track,
    // and file order within a track.
    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    // Ticks to seconds through the tempo map (default 120 BPM), or SMPTE frames.
    const bool smpte = (division & 0x8000) != 0;
    // The high byte is the negative frame rate, the low byte the ticks per frame: 0xE728 is -25
    // and 40, so a tick lasts 1 / (25 * 40) = 1 ms.
    const double secondsPerTickSmpte =
        smpte ? 1.0 / (double(-int8_t(division >> 8)) * double(division & 0xFF)) : 0.0;
    double seconds = 0.0, secondsPerTick = smpte ? secondsPerTickSmpte : 0.5 / double(division);
    uint64_t lastTick = 0;
    for (const TickEvent& e : events)
    {
        // The time since the last event is charged at the old tempo, before a tempo event changes
        // it. With 480 ticks per quarter, tick 480 falls at 0.5 s; a tempo of 1000000 there puts
        // tick 960 at 1.5 s.
        seconds += double(e.tick - lastTick) * secondsPerTick;
        lastTick = e.tick;
        if (e.tempo)
        {
            if (!smpte)
                secondsPerTick = double(e.microsPerQuarter) / 1e6 / double(division);
            continue;
        }
        TimedMidi m;
        m.seconds = seconds;
        std::copy(std::begin(e.bytes), std::end(e.bytes), m.bytes);
        out.events.push_back(m);
    }
    // One huge delta time would otherwise ask for hours of audio (and its memory).
    if (!(seconds <= kMaxRenderSeconds))
        return Fail(error, "MIDI file longer than " + std::to_string(int(kMaxRenderSeconds)) + " s");
    out.lengthSeconds = seconds;
    return true;
}

bool ReadMidiFile(const std::string& path, MidiSequence& out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open MIDI file " + path);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ParseMidiFile(data, out, error))
    {
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

MidiSequence DemoPhrase()
{
    MidiSequence seq;
    // Adds the note-off right behind its note-on, out of time order for the chord, which is why
    // the events are sorted at the end.
    auto note = [&seq](double start, double length, uint8_t pitch, uint8_t velocity) {
        seq.events.push_back({start, {0x90, pitch, velocity}});
        seq.events.push_back({start + length, {0x80, pitch, 0}});
    };
    const uint8_t arpeggio[] = {57, 60, 64, 69, 72, 69, 64, 60};
    for (int i = 0; i < 8; ++i)
        note(0.25 * i, 0.22, arpeggio[i], 100);
    for (uint8_t pitch : {45, 57, 60, 64})
        note(2.0, 1.5, pitch, 90);
    std::stable_sort(seq.events.begin(), seq.events.end(), [](const TimedMidi& a, const TimedMidi& b) { return a.seconds < b.seconds; });
    // The chord starts at 2.0 s and lasts 1.5 s, so this is the time of the last note-off; keep it
    // in step with the notes.
    seq.lengthSeconds = 3.5;
    return seq;
}

} // namespace Corvane::Render
