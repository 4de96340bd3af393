#pragma once
// Factory presets played on the engine library as the plug-in plays them (values by parameter
// name inside the preset-loading bracket), or through the plug-in bundle as a host plays it (the
// values restored as its state, the wheel sent as MIDI CC 1), with a fixed phrase for the sound
// checks.

#include "tests/engine_core/EngineHost.h"
#include "tests/factorybank/SoundMeasures.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{
class ParameterDescriptors;
}

namespace Corvane::Test {

// Stored (normalised) values by parameter name.
using StoredValues = std::map<std::string, float>;
// Values as the bank's description writes them: a parameter name and its JSON text.
using ReadableValues = std::vector<std::pair<std::string, std::string>>;

// The phrase, in frames at 48 kHz from the first note: a C major chord (C3, G3, E4, velocity
// 100 unless told) held for two seconds, then one second of release.
constexpr size_t kHeldFrames = 96000;
constexpr size_t kPhraseFrames = 144000;
inline const std::vector<uint8_t> kChord = {48, 55, 64};
// The fullest chord a player strikes: C3, G3, E4, C5, E5.
inline const std::vector<uint8_t> kFiveNoteChord = {48, 55, 64, 72, 76};
// No controller moved before the notes.
constexpr int kNoController = -1;
// The frames from a preset's load to the first note: the free-running modulators (LFOs, random
// start phases) stand elsewhere at each. The first is the one every check plays; a chord's peak
// and offset are measured at each of them.
constexpr size_t kFirstOnset = 4800;
inline const std::vector<size_t> kOnsets = {kFirstOnset, 6240, 24000, 81600};

// The player's hands before the notes: the mod wheel (MIDI CC 1) and channel pressure moved there
// (0..127) as a host sends them, or left where a load leaves them.
struct Hands
{
    Hands(int wheel = kNoController, int pressure = kNoController) : modWheel(wheel), channelPressure(pressure) {}
    int modWheel;
    int channelPressure;
};
// The hands moved while the notes play: the frame (from the first note) and where they go.
using HandMoves = std::vector<std::pair<size_t, Hands>>;

class BundleHost;

class PresetPlayer
{
public:
    // One instance plays every render of a player, each preset loaded into it afresh, as a host
    // keeps a track's instance (made, an instance costs many times what a render of a few seconds
    // does); a render of a fresh instance takes another player.
    explicit PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors);
    // Through the plug-in bundle at `bundlePath` ("Lumo V.vst3") instead of the engine library, at
    // `sampleRate` (the frames a render takes and gives are at that rate; the measures take 48 kHz).
    PresetPlayer(const VodizivUdo::ParameterDescriptors& descriptors, const std::string& bundlePath,
                 double sampleRate = kMeasureRate);
    ~PresetPlayer();
    // A player of its own on the same path, whose first render is a fresh instance's (at
    // `sampleRate` when given, else at this player's).
    std::unique_ptr<PresetPlayer> Fresh(double sampleRate = 0.0) const;
    // The engine library loaded, and the bundle's plug-in made, when it plays through the bundle.
    bool IsLoaded();
    // Why the library is not loaded, or why the last render through the bundle failed.
    const std::string& Error() const { return mBundle.empty() ? mLibrary.Error() : mBundleError; }

    // `values` with `changes` set over them (description texts converted as the tool does).
    StoredValues With(StoredValues values, const ReadableValues& changes) const;

    // The phrase, stereo, with the chord's notes at one velocity, the hands moved before the notes
    // (a wheel alone: Hands(127)). `held`: the notes let go that many frames after they start
    // instead; `released`: the frames rendered after that; `onset`: the frames from the load to
    // the notes (the render starts at the notes).
    Stereo PlayChord(const StoredValues& values, uint8_t velocity = 100, const std::vector<uint8_t>& notes = kChord,
                     Hands hands = {}, size_t held = kHeldFrames, size_t released = kPhraseFrames - kHeldFrames,
                     size_t onset = kFirstOnset);
    // One note held for `frames`, stereo, with the hands as PlayChord moves them, and then as
    // `moves` moves them.
    Stereo PlayNote(const StoredValues& values, uint8_t note, size_t frames, Hands hands = {}, const HandMoves& moves = {});
    // One note held for `frames`, stereo, played after another: the sound loaded, `before` held
    // for 0.2 s and let go for a second, the sound loaded again (unless `reload` is false), the
    // note.
    Stereo PlayNoteAfter(const StoredValues& values, uint8_t before, uint8_t note, size_t frames, bool reload = true);
    // The frame of the last render at which its notes were let go (the held frames rounded down
    // to whole engine blocks).
    size_t ReleaseFrame() const { return mReleaseFrame; }

    // The engine parameter a MIDI controller reaches, as the plug-in assigns host controllers
    // (the parameters' controller table); none when the controller is not assigned.
    std::optional<uint32_t> ControllerParameter(uint8_t controller);

private:
    template <class Host>
    Stereo Play(Host& host, const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity, size_t held,
                size_t total, Hands hands, const HandMoves& moves, size_t onset);
    template <class Host>
    Stereo PlayNoteAfter(Host& host, const StoredValues& values, uint8_t before, uint8_t note, size_t frames, bool reload);
    Stereo Play(const StoredValues& values, const std::vector<uint8_t>& notes, uint8_t velocity, size_t held,
                size_t total, Hands hands, const HandMoves& moves = {}, size_t onset = kFirstOnset);
    // `values` by engine index, as a preset load sends them.
    std::vector<std::pair<uint32_t, float>> Loaded(const StoredValues& values);
    // The engine library's instance, made on first use.
    EngineHost& Engine();
    // The instance ready for a render on either host.
    bool Begin(EngineHost& host);
    template <class Host>
    bool Begin(Host& host);
    // A preset load and the hands' moves on either host.
    void Load(EngineHost& host, const StoredValues& values);
    void Move(EngineHost& host, Hands hands);
    template <class Host>
    void Load(Host& host, const StoredValues& values);
    template <class Host>
    void Move(Host& host, Hands hands);

    const VodizivUdo::ParameterDescriptors& mDescriptors;
    EngineLibrary mLibrary;
    std::unique_ptr<EngineHost> mEngineHost;
    bool mEngineReady = false;
    std::string mBundle;
    double mRate = kMeasureRate;
    std::unique_ptr<BundleHost> mBundleHost;
    std::string mBundleError;
    size_t mReleaseFrame = 0;
};

} // namespace Corvane::Test
