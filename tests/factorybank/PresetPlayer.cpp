#include "tests/factorybank/PresetPlayer.h"

#include "tests/engine_core/EnginePresets.h"
#include "tools/factorybank/FactoryBankBuilder.h"

namespace Corvane::Test {

PresetPlayer::PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors) : mDescriptors(descriptors) {}

StoredValues PresetPlayer::With(StoredValues values, const ReadableValues& changes) const
{
    for (const auto& [name, text] : changes)
        values[name] = Lumo::ToStoredValue(mDescriptors, name, text);
    return values;
}

Stereo PresetPlayer::PlayChord(const StoredValues& values, uint8_t velocity, const std::vector<uint8_t>& notes)
{
    return Play(values, notes, velocity, kHeldFrames, kPhraseFrames);
}

Stereo PresetPlayer::PlayNote(const StoredValues& values, uint8_t note, size_t frames)
{
    return Play(values, {note}, 100, frames, frames);
}

Stereo PresetPlayer::PlayNoteAfter(const StoredValues& values, uint8_t before, uint8_t note, size_t frames, bool reload)
{
    EngineHost host(mLibrary);
    if (!host.Initialize())
        return {};
    const uint32_t block = host.SetUp(float(kMeasureRate));
    StoredValues played = values;
    played["PolyMaxAllowedCPU"] = 0.0f;
    const auto engineValues = EngineValues(host, played);
    host.LoadPreset(engineValues);
    host.RenderBlocks(uint32_t(0.1 * kMeasureRate) / block);
    host.Midi(0x90, before, 100);
    host.RenderBlocks(uint32_t(0.2 * kMeasureRate) / block);
    host.Midi(0x80, before, 0);
    host.RenderBlocks(uint32_t(kMeasureRate) / block);
    if (reload)
    {
        host.LoadPreset(engineValues);
        host.RenderBlocks(uint32_t(0.1 * kMeasureRate) / block);
    }
    host.ClearAudio();
    host.Midi(0x90, note, 100);
    host.RenderBlocks(uint32_t(frames / block));
    return {host.Left(), host.Right()};
}

Stereo PresetPlayer::Play(const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity, size_t held,
                          size_t total)
{
    EngineHost host(mLibrary);
    if (!host.Initialize())
        return {};
    const uint32_t block = host.SetUp(float(kMeasureRate));
    StoredValues played = values;
    played["PolyMaxAllowedCPU"] = 0.0f; // the CPU limiter measures time: off, so renders repeat
    host.LoadPreset(EngineValues(host, played));
    // Voice-structure changes wait behind a 20 ms fade out and in.
    host.RenderBlocks(uint32_t(0.1 * kMeasureRate) / block);
    host.ClearAudio();
    for (uint8_t note : notes)
        host.Midi(0x90, note, velocity);
    host.RenderBlocks(uint32_t(held / block));
    mReleaseFrame = host.Left().size();
    for (uint8_t note : notes)
        host.Midi(0x80, note, 0);
    host.RenderBlocks(uint32_t((total - held) / block));
    return {host.Left(), host.Right()};
}

} // namespace Corvane::Test
