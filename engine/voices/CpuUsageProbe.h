#pragma once
// What the voice pool reports to the engine's CPU-usage limiter: the start and end of two kinds
// of measurement (1: rendering the voices of a chunk, 2: handling one note-on) and the notes it
// counts. The engine's limiter implements it; the pool only marks start and end.
// Audio thread only.

#include <cstdint>

namespace Corvane::Lumo {

class CpuUsageProbe
{
public:
    static constexpr int kVoiceRendering = 1;
    static constexpr int kNoteOn = 2;

    virtual ~CpuUsageProbe() = default;
    virtual bool IsEnabled() const = 0;
    virtual bool CountsNotes() const = 0;
    virtual void CountNote() = 0;
    virtual void StartMeasurement(int kind) = 0;
    virtual void EndMeasurement(int kind) = 0;
};

} // namespace Corvane::Lumo
