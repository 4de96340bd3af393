// The soft safety clipper of the audio processing entry.

#include "vodizivudo/src/VST3/BaseController.h"

#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
// The clipper joins the identity with slope 1 at +8 dB and flattens to +12 dB at its knee end.
constexpr float kClipStart = 2.5118864f;   // +8 dB
constexpr float kClipEnd = 5.4502573f;
constexpr float kClipCeiling = 3.9810717f;   // +12 dB
constexpr float kClipA = -0.17016234f;
constexpr float kClipB = 1.854857f;
constexpr float kClipC = -1.0736517f;
} // namespace

void BaseController::ApplySafetyClip(Steinberg::Vst::ProcessData& ioData)
{
    if (ioData.outputs == nullptr)
        return;
    for (Steinberg::int32 bus = 0; bus < ioData.numOutputs; ++bus)
    {
        Steinberg::Vst::AudioBusBuffers& buffers = ioData.outputs[bus];
        if (buffers.channelBuffers32 == nullptr)
            continue;
        for (Steinberg::int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            float* samples = buffers.channelBuffers32[channel];
            if (samples == nullptr)
                continue;
            for (Steinberg::int32 i = 0; i < ioData.numSamples; ++i)
            {
                const float x = samples[i];
                const float magnitude = std::fabs(x);
                if (!(magnitude > kClipStart))
                    continue;
                const float s = x >= 0.0f ? 1.0f : -1.0f;
                samples[i] = magnitude >= kClipEnd ? s * kClipCeiling : (x * kClipA * s + kClipB) * x + s * kClipC;
            }
        }
    }
}

} // namespace Corvane::VodizivUdo
