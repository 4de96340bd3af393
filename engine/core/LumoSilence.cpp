// The silent-block shortcut (see Lumo.h). A full block with nothing to play still walks the
// sequencer, the matrix, the synth's bookkeeping, the converters, the rack and the master
// volume over zeros. Once silence has settled, those steps would write zeros and leave their
// state as it is, so a block instead writes zeros and moves only the parts that run free of the
// voices: the synth's vibrato clock and noise, and, while the editor shows, the display step (from
// the second such block on, only its traces: nothing else it shows can move).
//
// Settled means: the full blocks of the last kSettleSeconds had no event, no setting written, no
// voice in use or starting, and wrote only zeros, and at the start of this block the rack passes
// silence through unchanged, the master volume rests unmodulated at its target, the arpeggiator
// would leave its block out, and no global generator feeds the matrix. The wait lets the synth's
// smoothers reach their targets, which a settled block no longer moves; any event or setting
// ends the shortcut before its block, so that block and the ones after it run in full.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

constexpr float kSettleSeconds = 0.5f;
constexpr uint32_t kMasterVolumeDestination = 8;
// The matrix sources of the global generators: LFO1, LFO2, sample-and-hold, Combinate1..3.
constexpr uint32_t kGeneratorSources[] = {17, 18, 19, 20, 21, 22};

bool HasEvents(const dsp::ProcessArgs& args)
{
    return args.mInputEvents != nullptr && args.mInputEvents->mCount != 0;
}

bool AllZero(const float* samples, uint32_t n)
{
    uint32_t bits = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t b;
        std::memcpy(&b, samples + i, sizeof b);
        bits |= b << 1; // -0 counts as zero
    }
    return bits == 0;
}

} // namespace

bool Lumo::SilenceShortcutFromEnvironment()
{
    const char* value = std::getenv("LUMO_SILENCE_SHORTCUT");
    return value == nullptr || std::strcmp(value, "0") != 0;
}

bool Lumo::SilenceHolds(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context)
{
    if (!mSilenceShortcut || mWritten || HasEvents(args) || !mReady || mPresetLoading ||
        float(mSettledSilence) < kSettleSeconds * mSampleRate)
        return false;
    dsp::ProcessArgs record = context;
    record.mInputs = mInputBindings[7].empty() ? nullptr : mInputBindings[7].data();
    record.mNumInputs = 2;
    record.mInputEvents = args.mInputEvents;
    // The last block took the shortcut, and nothing was written and no event came since: the
    // voices, the matrix's routes, the master volume and the rack are as that block found them (a
    // shortcut block moves none of them, and of a resting effect only the clocks, which its rest
    // does not depend on). The arpeggiator looks at this block's transport.
    if (mShortcutHeld)
        return mArpSeq.CanLeaveOutBlock(record);
    if (mSynth.anyVoiceActive || mSynth.activeVoiceMask != 0 || mSynth.eventQueue.HasPending())
        return false;
    if (mMatrix.IsDestinationModulated(kMasterVolumeDestination) || mMasterVolume.mCurrent != mMasterVolume.mTarget)
        return false;
    for (uint32_t s : kGeneratorSources)
        if (mMatrix.NonZero(s) != 0)
            return false;
    if (!mArpSeq.mOwnParams.empty() && mArpSeq.Norm(0) == 1.0f)
        return false;
    return mArpSeq.CanLeaveOutBlock(record) && mFx.PassesSilenceThrough();
}

void Lumo::RunSilentBlock(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context)
{
    const uint32_t n = args.mNumSamples;
    for (uint32_t k = 0; k < args.mNumOutputs && args.mOutputs != nullptr; ++k)
        if (args.mOutputs[k] != nullptr)
            std::memset(args.mOutputs[k], 0, sizeof(float) * n);
    mSynth.AdvanceFreeClocks(int(n), mShortcutHeld);
    mFx.AdvanceRestingClocks(context, mShortcutHeld);
    // The generators, unrouted, would run only for the editor's pictures of them: they rest, so
    // that a still editor has nothing new to draw (what they feed nothing does not change the
    // sound; a route to one ends the shortcut, and with the editor hidden they rest in full
    // blocks too). The display step sends only what changed.
    // The output stream is left as the adapter cleared it (see MayWriteFeedbackStreams).
    if (mGuiVisible && args.mOffline != 1)
    {
        RunDisplayStep(mDisplayResting);
        mDisplayResting = true;
    }
    ++mShortcutBlocks;
    mShortcutHeld = true;
    mLimiter.EndBlockAndCheckShedding();
}

void Lumo::NoteSilence(const dsp::ProcessArgs& args)
{
    const bool silent = !mWritten && !HasEvents(args) && !mSynth.anyVoiceActive && mSynth.activeVoiceMask == 0 &&
                        WritesEveryOutput(args) && AllZero(args.mOutputs[0], args.mNumSamples) &&
                        AllZero(args.mOutputs[1], args.mNumSamples);
    mWritten = false;
    // Counted up to the wait and no further (no overflow over a long silence).
    const float wait = kSettleSeconds * mSampleRate;
    mSettledSilence = !silent ? 0 : float(mSettledSilence) < wait ? mSettledSilence + args.mNumSamples : mSettledSilence;
}

} // namespace Corvane::Processor
