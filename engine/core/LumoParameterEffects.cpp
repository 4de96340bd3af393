// What setting one of the engine's own parameters 0..374 does beyond storing it: each value is
// converted once here and pushed into the part it controls, so the block process reads
// ready-to-use values.

#include <algorithm>
#include <cmath>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

// "SampleAndHold_Source" choice -> matrix source.
uint32_t SampleAndHoldSourceColumn(int choice)
{
    static constexpr uint32_t kColumns[16] = {26, 27, 25, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22};
    return (choice >= 0 && choice < 16) ? kColumns[choice] : 17;
}

constexpr uint32_t kSampleAndHoldDestination = 51;
constexpr uint32_t kArpGateLengthContainerIndex = 83; // own parameter "GateLength1"
constexpr uint32_t kArpModeContainerIndex = 15;       // own parameter "ArpMode"

// "ArpSeq_ArpModeInternal" 0..5 -> "ArpMode" plain value (1 is never produced).
constexpr float kArpModes[6] = {0, 2, 3, 4, 5, 6};

// Slot parameter indices of "MidiSync" and "RateSyncedType" of the delay, phaser and flanger.
struct SyncIndices
{
    uint32_t midiSync;
    uint32_t rateType;
};
constexpr SyncIndices kFxSyncIndices[3] = {{27, 28}, {49, 53}, {89, 90}};
constexpr uint32_t kCombinateSelectorDestination = 52; // 52..57 for the six selectors

uint32_t Cell(uint32_t destination, uint32_t source)
{
    return destination * 28 + source;
}

} // namespace

void Lumo::SetSharedSourceValue(uint32_t source, float value, bool compare)
{
    float* buffer = mMatrix.GetGlobalSourceBuffer(source).data;
    if (buffer == nullptr || mMatrix.BlockLength() == 0)
        return;
    if (compare && buffer[0] == value)
        return;
    buffer[0] = value;
    mMatrix.MarkSourceChanged(source);
}

void Lumo::ClearSharedBuffers()
{
    const uint32_t n = mMatrix.BlockLength();
    if (n == 0)
        return;
    for (uint32_t s = 0; s < kSources; ++s)
        if (mMatrix.IsSourceGlobal(s))
            std::fill_n(mMatrix.GetGlobalSourceBuffer(s).data, n, 0.0f);
    for (uint32_t d = 0; d < kDestinations; ++d)
        if (mMatrix.IsDestinationGlobal(d))
            std::fill_n(mMatrix.GetGlobalDestinationBuffer(d).data, n, 0.0f);
}

void Lumo::HandleAllNotesOff()
{
    ResetWithFlag(true);
}

void Lumo::ApplyOwnParameter(uint32_t index, float v, float oldPlain)
{
    const float P = Plain(index);
    switch (index)
    {
    case kGuiVisible:
        mGuiVisible = v > 0.5f;
        mDisplayCounter = 0;
        return;
    case kPitchBend:
        SetSharedSourceValue(14, v, true);
        return;
    case kModWheel:
        SetSharedSourceValue(13, v, true);
        return;
    case kAfterTouch:
        SetSharedSourceValue(15, v, true);
        return;
    case kExpression:
        SetSharedSourceValue(16, v, true);
        return;
    case kAllNotesOff:
    case kPanic:
        if (v > 0.0f)
            HandleAllNotesOff();
        return;
    case kPresetLoading:
        mPresetLoading = v > 0.0f;
        if (mPresetLoading)
        {
            ClearSharedBuffers();
            return;
        }
        for (uint32_t k = 0; k < 4; ++k)
            SetSharedSourceValue(8 + k, 2.0f * Normalized(kMacro1 + k) - 1.0f, false);
        SetSharedSourceValue(15, Normalized(kAfterTouch), false);
        SetSharedSourceValue(13, Normalized(kModWheel), false);
        SetSharedSourceValue(16, Normalized(kExpression), false);
        ResetWithFlag(false);
        mReady = true;
        if (mLimiter.IsEnabled())
            mLimiter.ResetHistories();
        return;
    case kPolyMaxAllowedCpu:
        mLimiter.SetLimitFromNormalized(v);
        return;
    case kMacro1:
    case kMacro1 + 1:
    case kMacro1 + 2:
    case kMacro1 + 3:
        SetSharedSourceValue(8 + (index - kMacro1), P * 0.01f, true);
        return;
    case kNoiseLevel:
        mNoiseLevel = v;
        return;
    case kLineMode:
        mLineMode = static_cast<int32_t>(P);
        mFx.mLineMode = static_cast<uint32_t>(mLineMode);
        return;
    case kLfo1KeyRetrig:
    case kLfo2KeyRetrig:
        mLfo[index - kLfo1KeyRetrig]->mRunning = true;
        return;
    case kLfo1MonoPoly:
    case kLfo2MonoPoly:
    {
        const uint32_t k = index - kLfo1MonoPoly;
        const uint32_t destinations[2] = {26 + 2 * k, 25 + 2 * k};
        ApplyMonoPoly(17 + k, destinations, 2, P == 0.0f);
        ResolveCombinatorSharing();
        return;
    }
    case kSampleAndHoldKeyRetrig:
        mSampleAndHold->SetParameterValue(dsp::SampleAndHold::kUseClock, P >= 0.5f ? 0.0f : 1.0f);
        return;
    case kLfo1RateType:
    case kLfo1RateType + 1:
        SetGeneratorRateType(*mLfo[index - kLfo1RateType], P);
        return;
    case kSampleAndHoldRateType:
        SetGeneratorRateType(*mSampleAndHold, P);
        return;
    case kArpSeqGateLength:
        mArpSeq.SetParameterValue(kArpGateLengthContainerIndex, v);
        return;
    case kArpModeInternal:
    {
        const int mode = static_cast<int>(P);
        if (mode >= 0 && mode <= 5)
            mArpSeq.SetParameterPlainValue(kArpModeContainerIndex, kArpModes[mode]);
        return;
    }
    case kSampleAndHoldSource:
    case kCombinate1Source:
    case kCombinate1Source + 1:
    case kCombinate1Source + 2:
    case kCombinate1Source + 3:
    case kCombinate1Source + 4:
    case kCombinate1Source + 5:
        ApplySourceSelector(index, v, P, oldPlain);
        return;
    case kMtsRetuningMode:
        mMtsRetuningMode = P > 0.5f;
        return;
    case kMpeEnabled:
        mMpeEnabled = v > 0.5f;
        SetSourceShared(15, v < 0.5f);
        return;
    default:
        break;
    }
    if (index >= kFxDelayRateType && index < kLfo1RateType)
    {
        const uint32_t effect = (index - kFxDelayRateType) / 4;
        const uint32_t slot = (index - kFxDelayRateType) % 4;
        SetFxRateType(slot, kFxSyncIndices[effect].midiSync, kFxSyncIndices[effect].rateType, P);
        return;
    }
    if (index >= kFirstLineParameter && index < kMtsHasMaster)
    {
        const uint32_t line = (index - kFirstLineParameter) / kLineParameterCount;
        const uint32_t offset = (index - kFirstLineParameter) % kLineParameterCount;
        ApplyLineParameter(line, offset, v, P);
    }
}

void Lumo::SetGeneratorRateType(dsp::UnitModule& generator, float plain)
{
    const int r = static_cast<int>(plain);
    generator.SetParameterPlainValue(dsp::IGenerator::kMidiSync, r != 0 ? 1.0f : 0.0f);
    generator.SetParameterPlainValue(dsp::IGenerator::kRateSyncedType, r != 0 ? float(r - 1) : 0.0f);
}

void Lumo::SetFxRateType(uint32_t slot, uint32_t midiSyncIndex, uint32_t rateTypeIndex, float plain)
{
    const int r = static_cast<int>(plain);
    const uint32_t base = slot * engine::FXVariant::kNumParameters;
    mFx.SetParameterPlainValue(base + midiSyncIndex, r != 0 ? 1.0f : 0.0f);
    mFx.SetParameterPlainValue(base + rateTypeIndex, r != 0 ? float(r - 1) : 0.0f);
}

void Lumo::ApplyLineParameter(uint32_t line, uint32_t offset, float v, float plain)
{
    if (offset == Line::kFunction4MonoPoly)
    {
        const bool shared = plain == 0.0f;
        const uint32_t destinations[2] = {6 + line, 49 + line};
        ApplyMonoPoly(6 + line, destinations, 2, shared);
        ResolveCombinatorSharing();
    }
    (void)v;
}

void Lumo::ApplyMonoPoly(uint32_t source, const uint32_t* destinations, uint32_t count, bool shared)
{
    SetSourceShared(source, shared);
    for (uint32_t i = 0; i < count; ++i)
        mMatrix.SetDestinationGlobal(destinations[i], shared);
}

void Lumo::ApplySourceSelector(uint32_t index, float v, float plain, float oldPlain)
{
    // Amount 1 is normalized 1 and amount 0 normalized 0.5 on the matrix's -1..1 amount range.
    auto setCell = [&](uint32_t cell, bool on) { mMatrix.SetParameterValue(cell, on ? 1.0f : 0.5f); };
    if (index == kSampleAndHoldSource)
    {
        if (plain == oldPlain)
            return;
        setCell(Cell(kSampleAndHoldDestination, SampleAndHoldSourceColumn(static_cast<int>(oldPlain))), false);
        setCell(Cell(kSampleAndHoldDestination, SampleAndHoldSourceColumn(static_cast<int>(plain))), true);
        return;
    }
    const uint32_t destination = kCombinateSelectorDestination + (index - kCombinate1Source);
    if (oldPlain != 0.0f)
        setCell(Cell(destination, static_cast<uint32_t>(oldPlain) - 1), false);
    if (v != 0.0f)
        setCell(Cell(destination, static_cast<uint32_t>(plain) - 1), true);
    ResolveCombinatorSharing();
}

void Lumo::ResolveCombinatorSharing()
{
    int src[4] = {0, 0, 0, 0};
    int mod[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k)
    {
        src[k] = static_cast<int>(Plain(kCombinate1Source + 2 * (k - 1))) - 1;
        mod[k] = static_cast<int>(Plain(kCombinate1Source + 2 * (k - 1) + 1)) - 1;
    }
    auto uses = [&](int k, int j) { return src[k] == 19 + j || mod[k] == 19 + j; };
    auto isShared = [&](int x) { return x == -1 || mMatrix.IsSourceGlobal(static_cast<uint32_t>(x)); };
    bool done[4] = {false, false, false, false};
    auto apply = [&](int k, bool shared) {
        if (done[k])
            return;
        done[k] = true;
        SetSourceShared(static_cast<uint32_t>(19 + k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(50 + 2 * k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(51 + 2 * k), shared);
        mMatrix.SetDestinationGlobal(static_cast<uint32_t>(40 + k), shared);
    };
    auto resolve = [&](int k) {
        if (!done[k])
            apply(k, isShared(src[k]) && isShared(mod[k]));
    };
    auto force = [&](int k) { apply(k, false); };

    if (uses(1, 2) && uses(2, 1))
    {
        force(1);
        force(2);
    }
    if (uses(1, 3) && uses(3, 1))
    {
        force(1);
        force(3);
    }
    if (uses(2, 3) && uses(3, 2))
    {
        force(2);
        force(3);
    }
    if (uses(1, 3))
    {
        resolve(3);
        resolve(1);
    }
    if (uses(1, 2))
    {
        resolve(2);
        resolve(1);
    }
    if (uses(2, 3))
    {
        resolve(3);
        resolve(2);
    }
    resolve(1);
    resolve(2);
    resolve(3);
}

} // namespace Corvane::Processor
