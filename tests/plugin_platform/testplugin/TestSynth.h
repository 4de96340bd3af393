#pragma once
// A minimal instrument on the plug-in layer, built as its own bundle by the tests: sine or square
// voices from note events, three parameters, a unit and a program list, a small editor view and a
// binary state. The tests and the render command drive it exactly as a host would.

#include "vodizivudo/src/VST3/sdk/PluginView.h"
#include "vodizivudo/src/VST3/sdk/SingleComponentEffect.h"

#include <array>
#include <atomic>

namespace Corvane::Test {

// Parameter ids of the test synth.
enum TestSynthParams : Steinberg::Vst::ParamID
{
    kGainId = 100,      // -60..0 dB, default -6 dB
    kWaveformId = 101,  // "Sine", "Square"
    kVoicesId = 102,    // 1..8 in steps of 1, default 4
    kWrapperId = 103,   // read-only: 1 when the host application is the VST2 wrapper
    kProgramId = 0      // program change of the root unit's program list
};

// MIDI controller 7 (volume) on any channel drives the gain.
class TestSynth : public Steinberg::Vst::SingleComponentEffect, public Steinberg::Vst::IMidiMapping
{
public:
    static constexpr Steinberg::TUID kClassId = {'C', 'o', 'r', 'v', 'T', 'e', 's', 't', 'S', 'y', 'n', 't', 'h', 'P', 'r', 'c'};
    static Steinberg::FUnknown* Create(void*);

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)
    Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber cc, Steinberg::Vst::ParamID& id) override;

    Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult setActive(Steinberg::TBool state) override;
    Steinberg::tresult setProcessing(Steinberg::TBool state) override { return Steinberg::kResultOk; }
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;
    Steinberg::tresult setState(Steinberg::IBStream* state) override;
    Steinberg::tresult getState(Steinberg::IBStream* state) override;
    Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                          Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::IPlugView* createView(Steinberg::FIDString name) override;
    void editorAttached(Steinberg::Vst::EditorView* editor) override { ++mEditorsAttached; }
    void editorRemoved(Steinberg::Vst::EditorView* editor) override { --mEditorsAttached; }
    Steinberg::tresult getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex,
                                    Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId) override;

private:
    struct Voice
    {
        bool active = false;
        Steinberg::int16 pitch = 0;
        double phase = 0.0;
        double increment = 0.0;
        float amplitude = 0.f;
    };
    static constexpr int kMaxVoices = 8;

    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void NoteOn(Steinberg::int16 pitch, float velocity);
    void NoteOff(Steinberg::int16 pitch);
    void Render(float* left, float* right, Steinberg::int32 from, Steinberg::int32 to);
    bool ReadState(Steinberg::IBStream* state, double values[3]);

    // Audio-thread copies of the parameters (normalised).
    double mGain = 0.0;
    double mWaveform = 0.0;
    double mVoices = 0.0;
    std::array<Voice, kMaxVoices> mVoiceSlots{};
    std::atomic<int> mEditorsAttached{0};
};

} // namespace Corvane::Test
