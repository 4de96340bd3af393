#pragma once
// One effect slot of the rack: a module variant over the ten effect types, plus the slot-wide
// "Dry_Wet" that drives the mix parameter of every type, and the re-ranging of module
// parameters to the ranges the rack needs.
// Construction and set-up on the set-up thread; everything else on the audio thread.

#include "engine/effects/BitCrusher.h"
#include "engine/effects/BypassedModule.h"
#include "engine/effects/Chorus.h"
#include "engine/effects/Compressor.h"
#include "engine/effects/Delay.h"
#include "engine/effects/Flanger.h"
#include "engine/effects/IOSubset.h"
#include "engine/effects/ModuleVariant.h"
#include "engine/effects/MultiModeFilterPresetVeluntFX.h"
#include "engine/effects/Phaser.h"
#include "engine/effects/Reverb.h"
#include "engine/effects/TubeScreamer808.h"

#include <string>

namespace Corvane::engine {

using FXVariantBase =
    ModuleVariant<8, 2, dsp::BypassedModule, dsp::Reverb, dsp::Delay, dsp::Chorus, dsp::Phaser, dsp::Flanger,
                  dsp::MultiModeFilterPresetVeluntFX, dsp::TubeScreamer808, dsp::Compressor,
                  IOSubset<dsp::BitCrusher, 10, 2>>;

class FXVariant : public FXVariantBase
{
public:
    // Module types, in the order of the type list ("ModuleType" values).
    enum Type : uint32_t
    {
        kBypassed,
        kReverb,
        kDelay,
        kChorus,
        kPhaser,
        kFlanger,
        kFilter,
        kOverdrive,
        kCompressor,
        kBitCrusher,
        kNumTypes
    };
    // Slot indices of the slot's own parameters.
    static constexpr uint32_t kModuleTypeIndex = 162;
    static constexpr uint32_t kBypassIndex = 163;
    static constexpr uint32_t kCopyOnBypassIndex = 164;
    static constexpr uint32_t kCrossfadeOnBypassIndex = 165;
    static constexpr uint32_t kFadeOnModuleChangeIndex = 166;
    static constexpr uint32_t kDryWetIndex = 167;
    static constexpr uint32_t kNumParameters = 168;
    // Slot index of the compressor's gain-reduction meter.
    static constexpr uint32_t kCompressorMeterIndex = 136;

    explicit FXVariant(const std::string& name);

    template <size_t I>
    auto& Module()
    {
        return std::get<I>(mChildren);
    }

protected:
    void OnBypassTurnedOn() override;

private:
    void ReRange();
};

} // namespace Corvane::engine
