#pragma once
// The engine's services as the synth sees them: per-note microtuning through the MTS-ESP client
// and the CPU usage limiter's measurement hooks. Audio thread only.

#include "engine/core/CpuUsageLimiter.h"
#include "engine/core/MtsEspClient.h"
#include "engine/voices/CpuUsageProbe.h"
#include "engine/voices/LumoSynth.h"

namespace Corvane::Processor {

class MtsMicroTuning final : public ::Corvane::Lumo::IMicroTuning
{
public:
    explicit MtsMicroTuning(const engine::MtsEspClient& client) : mClient(client) {}
    double RetuningSemitones(int8_t note, int8_t channel) override
    {
        return mClient.RetuningInSemitones(static_cast<uint8_t>(note), channel);
    }

private:
    const engine::MtsEspClient& mClient;
};

// Kind 1 (voice rendering) and kind 2 (one note-on) map to the limiter's "VoicesProcess" and
// "StartVoice" columns.
class LimiterProbe final : public ::Corvane::Lumo::CpuUsageProbe
{
public:
    explicit LimiterProbe(engine::CpuUsageLimiter& limiter) : mLimiter(limiter) {}
    bool IsEnabled() const override { return mLimiter.IsEnabled(); }
    bool CountsNotes() const override { return mLimiter.IsMeasuring(); }
    void CountNote() override { mLimiter.CountVoiceStart(); }
    void StartMeasurement(int kind) override { mLimiter.BeginMeasure(Column(kind)); }
    void EndMeasurement(int kind) override { mLimiter.EndMeasure(Column(kind)); }

private:
    static engine::CpuUsageLimiter::Column Column(int kind)
    {
        return kind == kVoiceRendering ? engine::CpuUsageLimiter::kVoicesProcess : engine::CpuUsageLimiter::kStartVoice;
    }
    engine::CpuUsageLimiter& mLimiter;
};

} // namespace Corvane::Processor
