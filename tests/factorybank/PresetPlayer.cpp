#include "tests/factorybank/PresetPlayer.h"

#include "tests/engine_core/EnginePresets.h"
#include "tests/factorybank/BundleHost.h"
#include "tools/factorybank/FactoryBankBuilder.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <algorithm>

namespace Corvane::Test {

PresetPlayer::PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors) : mDescriptors(descriptors) {}

PresetPlayer::PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors, const std::string& bundlePath)
    : mDescriptors(descriptors), mBundle(bundlePath)
{
}

bool PresetPlayer::IsLoaded()
{
    if (!mLibrary.IsLoaded() || mBundle.empty())
        return mLibrary.IsLoaded();
    BundleHost host(mBundle);
    const bool made = host.Initialize();
    mBundleError = host.Error();
    return made;
}

StoredValues PresetPlayer::With(StoredValues values, const ReadableValues& changes) const
{
    for (const auto& [name, text] : changes)
        values[name] = Lumo::ToStoredValue(mDescriptors, name, text);
    return values;
}

std::vector<std::pair<uint32_t, float>> PresetPlayer::Loaded(const StoredValues& values)
{
    const auto& names = mLibrary.ParameterNames();
    auto engineValues = EngineValues(names, values);
    // The CPU limiter measures time: off, so renders repeat. In index order, as the others.
    const auto limiter = std::find_if(names.begin(), names.end(), [](const auto& name) { return name.first == "PolyMaxAllowedCPU"; });
    if (limiter != names.end())
    {
        const uint32_t index = limiter->second;
        const auto at = std::lower_bound(engineValues.begin(), engineValues.end(), index,
                                         [](const auto& value, uint32_t i) { return value.first < i; });
        if (at != engineValues.end() && at->first == index)
            at->second = 0.0f;
        else
            engineValues.insert(at, {index, 0.0f});
    }
    return engineValues;
}

Stereo PresetPlayer::PlayChord(const StoredValues& values, uint8_t velocity, const std::vector<uint8_t>& notes, int modWheel,
                               size_t held)
{
    return Play(values, notes, velocity, held, held + kPhraseFrames - kHeldFrames, modWheel);
}

Stereo PresetPlayer::PlayNote(const StoredValues& values, uint8_t note, size_t frames, int modWheel)
{
    return Play(values, {note}, 100, frames, frames, modWheel);
}

std::optional<uint32_t> PresetPlayer::ControllerParameter(uint8_t controller)
{
    const auto param = mDescriptors.GetMidiControllerParam(controller, -1);
    if (!param)
        return std::nullopt;
    const std::string& name = mDescriptors.GetDescriptor(*param).mName;
    for (const auto& [engineName, index] : mLibrary.ParameterNames())
        if (engineName == name)
            return index;
    return std::nullopt;
}

void PresetPlayer::Load(EngineHost& host, const StoredValues& values)
{
    host.LoadPreset(Loaded(values));
}

// The plug-in turns the controller into its parameter's change at the block's start.
void PresetPlayer::MoveWheel(EngineHost& host, int modWheel)
{
    if (const auto wheel = ControllerParameter(1))
        host.SetParameter(*wheel, float(modWheel) / 127.0f);
}

template <class Host>
void PresetPlayer::Load(Host& host, const StoredValues& values)
{
    host.LoadPreset(values);
}

template <class Host>
void PresetPlayer::MoveWheel(Host& host, int modWheel)
{
    host.Midi(0xB0, 1, uint8_t(modWheel));
}

Stereo PresetPlayer::PlayNoteAfter(const StoredValues& values, uint8_t before, uint8_t note, size_t frames, bool reload)
{
    if (!mBundle.empty())
    {
        BundleHost host(mBundle);
        const Stereo played = PlayNoteAfter(host, values, before, note, frames, reload);
        mBundleError = host.Error();
        return played;
    }
    EngineHost host(mLibrary);
    return PlayNoteAfter(host, values, before, note, frames, reload);
}

template <class Host>
Stereo PresetPlayer::PlayNoteAfter(Host& host, const StoredValues& values, uint8_t before, uint8_t note, size_t frames,
                                   bool reload)
{
    if (!host.Initialize())
        return {};
    const uint32_t block = host.SetUp(float(kMeasureRate));
    Load(host, values);
    host.RenderBlocks(uint32_t(0.1 * kMeasureRate) / block);
    host.Midi(0x90, before, 100);
    host.RenderBlocks(uint32_t(0.2 * kMeasureRate) / block);
    host.Midi(0x80, before, 0);
    host.RenderBlocks(uint32_t(kMeasureRate) / block);
    if (reload)
    {
        Load(host, values);
        host.RenderBlocks(uint32_t(0.1 * kMeasureRate) / block);
    }
    host.ClearAudio();
    host.Midi(0x90, note, 100);
    host.RenderBlocks(uint32_t(frames / block));
    return {host.Left(), host.Right()};
}

Stereo PresetPlayer::Play(const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity, size_t held,
                          size_t total, int modWheel)
{
    if (!mBundle.empty())
    {
        BundleHost host(mBundle);
        const Stereo played = Play(host, values, notes, velocity, held, total, modWheel);
        mBundleError = host.Error();
        return played;
    }
    EngineHost host(mLibrary);
    return Play(host, values, notes, velocity, held, total, modWheel);
}

template <class Host>
Stereo PresetPlayer::Play(Host& host, const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity,
                          size_t held, size_t total, int modWheel)
{
    if (!host.Initialize())
        return {};
    const uint32_t block = host.SetUp(float(kMeasureRate));
    Load(host, values);
    // Voice-structure changes wait behind a 20 ms fade out and in. The wheel moves half-way
    // through, a MIDI CC 1 as a host sends it.
    const uint32_t preRoll = uint32_t(0.1 * kMeasureRate) / block;
    host.RenderBlocks(preRoll / 2);
    if (modWheel != kNoController)
        MoveWheel(host, modWheel);
    host.RenderBlocks(preRoll - preRoll / 2);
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
