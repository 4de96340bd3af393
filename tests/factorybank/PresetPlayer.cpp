/*
 * Renders a preset's notes to stereo audio on one of two hosts, the engine library or the plug-in
 * bundle, chosen by whether mBundle is empty. PlayChord and PlayNote share one Play, which like
 * PlayNoteAfter is a template over the host; the overloads of Begin, Load and Move hide what
 * differs, parameters set by index on one side, stored values and MIDI on the other. A render sets
 * the host up, zeroes the hands, loads the preset, lets it run, clears the captured audio and then
 * strikes the notes, so the result starts there. The host is kept between renders, which is why
 * that order matters.
 */
#include "tests/factorybank/PresetPlayer.h"

#include "tests/engine_core/EnginePresets.h"
#include "tests/factorybank/BundleHost.h"
#include "tools/factorybank/FactoryBankBuilder.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <algorithm>

namespace Corvane::Test {

PresetPlayer::PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors) : mDescriptors(descriptors) {}

PresetPlayer::PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors, const std::string& bundlePath, double sampleRate)
    : mDescriptors(descriptors), mBundle(bundlePath), mRate(sampleRate), mBundleHost(std::make_unique<BundleHost>(bundlePath))
{
}

PresetPlayer::~PresetPlayer() = default;

std::unique_ptr<PresetPlayer> PresetPlayer::Fresh(double sampleRate) const
{
    // Without a bundle the given rate is not used and the new player keeps the default mRate. With
    // one, a rate of 0 or less means this player's own.
    return mBundle.empty() ? std::make_unique<PresetPlayer>(mDescriptors)
                           : std::make_unique<PresetPlayer>(mDescriptors, mBundle, sampleRate > 0.0 ? sampleRate : mRate);
}

bool PresetPlayer::IsLoaded()
{
    // The engine library has to load on both paths; without a bundle that is the whole answer.
    if (!mLibrary.IsLoaded() || mBundle.empty())
        return mLibrary.IsLoaded();
    const bool made = mBundleHost->Initialize();
    // Copied here because Error() reads mBundleError and does not ask the host.
    mBundleError = mBundleHost->Error();
    return made;
}

StoredValues PresetPlayer::With(StoredValues values, const ReadableValues& changes) const
{
    // Changes are set in order, so a name given twice keeps its last text. `values` is a copy, so
    // the caller's map stays as it was.
    for (const auto& [name, text] : changes)
        values[name] = Lumo::ToStoredValue(mDescriptors, name, text);
    return values;
}

EngineHost& PresetPlayer::Engine()
{
    if (!mEngineHost)
    {
        // The outcome is kept for Begin, so an engine that failed to initialize is not tried again
        // by later renders.
        mEngineHost = std::make_unique<EngineHost>(mLibrary);
        mEngineReady = mEngineHost->Initialize();
    }
    return *mEngineHost;
}

bool PresetPlayer::Begin(EngineHost&)
{
    return mEngineReady;
}

template <class Host>
bool PresetPlayer::Begin(Host& host)
{
    return host.Initialize();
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
        // The binary search needs the values sorted by index. A limiter value already there is
        // overwritten, a missing one is inserted at its sorted place.
        const auto at = std::lower_bound(engineValues.begin(), engineValues.end(), index,
                                         [](const auto& value, uint32_t i) { return value.first < i; });
        if (at != engineValues.end() && at->first == index)
            at->second = 0.0f;
        else
            engineValues.insert(at, {index, 0.0f});
    }
    return engineValues;
}

Stereo PresetPlayer::PlayChord(const StoredValues& values, uint8_t velocity, const std::vector<uint8_t>& notes, Hands hands,
                               size_t held, size_t released, size_t onset)
{
    return Play(values, notes, velocity, held, held + released, hands, {}, onset);
}

Stereo PresetPlayer::PlayNote(const StoredValues& values, uint8_t note, size_t frames, Hands hands, const HandMoves& moves)
{
    // Held and total are equal, so nothing is rendered after the note is let go.
    return Play(values, {note}, 100, frames, frames, hands, moves);
}

std::optional<uint32_t> PresetPlayer::ControllerParameter(uint8_t controller)
{
    const auto param = mDescriptors.GetMidiControllerParam(controller, -1);
    if (!param)
        return std::nullopt;
    const std::string& name = mDescriptors.GetDescriptor(*param).mName;
    // The controller table leads to a descriptor while the engine wants an index; the parameter's
    // name joins the two.
    for (const auto& [engineName, index] : mLibrary.ParameterNames())
        if (engineName == name)
            return index;
    return std::nullopt;
}

void PresetPlayer::Load(EngineHost& host, const StoredValues& values)
{
    host.LoadPreset(Loaded(values));
}

// The plug-in turns a controller into its parameter's change at the block's start (channel
// pressure is controller 128 of the table, as hosts number it).
void PresetPlayer::Move(EngineHost& host, Hands hands)
{
    // kNoController leaves a parameter where it is. Other values scale to 0..1: 127 gives 1.0, 64
    // about 0.504.
    for (const auto& [controller, value] : {std::pair{uint8_t(1), hands.modWheel}, {uint8_t(128), hands.channelPressure}})
        if (const auto parameter = ControllerParameter(controller); parameter && value != kNoController)
            host.SetParameter(*parameter, float(value) / 127.0f);
}

template <class Host>
void PresetPlayer::Load(Host& host, const StoredValues& values)
{
    host.LoadPreset(values);
}

template <class Host>
void PresetPlayer::Move(Host& host, Hands hands)
{
    if (hands.modWheel != kNoController)
        host.Midi(0xB0, 1, uint8_t(hands.modWheel));
    // Channel pressure carries a single data byte, so the last argument is 0.
    if (hands.channelPressure != kNoController)
        host.Midi(0xD0, uint8_t(hands.channelPressure), 0);
}

Stereo PresetPlayer::PlayNoteAfter(const StoredValues& values, uint8_t before, uint8_t note, size_t frames, bool reload)
{
    if (!mBundle.empty())
    {
        const Stereo played = PlayNoteAfter(*mBundleHost, values, before, note, frames, reload);
        mBundleError = mBundleHost->Error();
        return played;
    }
    return PlayNoteAfter(Engine(), values, before, note, frames, reload);
}

template <class Host>
Stereo PresetPlayer::PlayNoteAfter(Host& host, const StoredValues& values, uint8_t before, uint8_t note, size_t frames,
                                   bool reload)
{
    if (!Begin(host))
        return {};
    const uint32_t block = host.SetUp(float(mRate));
    // The hands of an earlier render let go: a load leaves the wheel and the pressure where they were.
    Move(host, Hands(0, 0));
    Load(host, values);
    // Times become whole blocks, rounded down: 0.1 s at 48 kHz in blocks of 64 frames would be
    // 4800 / 64 = 75.
    host.RenderBlocks(uint32_t(0.1 * mRate) / block);
    host.Midi(0x90, before, 100);
    host.RenderBlocks(uint32_t(0.2 * mRate) / block);
    host.Midi(0x80, before, 0);
    host.RenderBlocks(uint32_t(mRate) / block);
    if (reload)
    {
        Load(host, values);
        host.RenderBlocks(uint32_t(0.1 * mRate) / block);
    }
    // The first note and its tail are dropped here, so the returned audio starts at the second
    // note.
    host.ClearAudio();
    host.Midi(0x90, note, 100);
    host.RenderBlocks(uint32_t(frames / block));
    return {host.Left(), host.Right()};
}

Stereo PresetPlayer::Play(const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity, size_t held,
                          size_t total, Hands hands, const HandMoves& moves, size_t onset)
{
    if (!mBundle.empty())
    {
        const Stereo played = Play(*mBundleHost, values, notes, velocity, held, total, hands, moves, onset);
        mBundleError = mBundleHost->Error();
        return played;
    }
    return Play(Engine(), values, notes, velocity, held, total, hands, moves, onset);
}

template <class Host>
Stereo PresetPlayer::Play(Host& host, const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity,
                          size_t held, size_t total, Hands hands, const HandMoves& moves, size_t onset)
{
    if (!Begin(host))
        return {};
    const uint32_t block = host.SetUp(float(mRate));
    Move(host, Hands(0, 0));
    Load(host, values);
    // Voice-structure changes wait behind a 20 ms fade out and in. The hands move half-way
    // to the first onset, as a host sends their MIDI.
    const uint32_t preRoll = uint32_t(onset / block), handsAt = uint32_t(kFirstOnset / 2 / block);
    // An onset shorter than half of kFirstOnset spends its whole pre-roll here, and the hands then
    // move right at the notes. With blocks of 64 and an onset of 4800, 37 blocks come before the
    // move and 38 after it.
    host.RenderBlocks(std::min(handsAt, preRoll));
    Move(host, hands);
    host.RenderBlocks(preRoll - std::min(handsAt, preRoll));
    host.ClearAudio();
    for (uint8_t note : notes)
        host.Midi(0x90, note, velocity);
    size_t at = 0;
    for (const auto& [frame, moved] : moves)
    {
        // Moves must come in rising frame order, as the unsigned difference would wrap for a frame
        // before `at`. A move later than `held` is made just before the notes are let go.
        host.RenderBlocks(uint32_t((std::min(frame, held) - at) / block));
        // Taken from the audio rendered so far, so the rounding to blocks does not add up: in
        // blocks of 64, a move at 1000 lands at 960, and one at 2000 then at 960 + 16 * 64 = 1984.
        at = host.Left().size();
        Move(host, moved);
    }
    host.RenderBlocks(uint32_t((held - at) / block));
    mReleaseFrame = host.Left().size();
    for (uint8_t note : notes)
        host.Midi(0x80, note, 0);
    host.RenderBlocks(uint32_t((total - held) / block));
    return {host.Left(), host.Right()};
}

} // namespace Corvane::Test
