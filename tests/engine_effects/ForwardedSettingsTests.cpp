// Effects that set a unit inside them from their own settings: the slot's filter sets its filter's
// mode, cutoff, resonance and comb frequency, the phaser its LFO's shape and spread, the flanger its
// chorus's delay and depth. Those inner settings are parameters of their own, which a preset load
// writes too (a file holds them at their defaults) while the effect's own settings stay as they
// were: the effect still plays as its own settings say, from the first sample after the load, and
// after a host's write of an inner setting alone.
#include "engine/effects/Flanger.h"
#include "engine/effects/MultiModeFilterPresetVeluntFX.h"
#include "engine/effects/Phaser.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corvane::dsp::Chorus;
using Corvane::dsp::Flanger;
using Corvane::dsp::LFO;
using Corvane::dsp::Module;
using Corvane::dsp::MultiModeFilter;
using Corvane::dsp::MultiModeFilterPresetVeluntFX;
using Corvane::dsp::Phaser;
using Corvane::Test::BlockRig;
using Corvane::Test::Render;

constexpr float kForwardedSettingsTestsFs = 48000.0f;
constexpr uint32_t kForwardedSettingsTestsBlock = 64;

struct ForwardingEffect
{
    const char* name;
    uint32_t inputs;
    // The effect with its own settings away from where its inner unit's defaults would put them.
    std::function<std::unique_ptr<Module>()> make;
    // The inner unit's settings that the effect sets (indices of the effect's index space).
    std::vector<uint32_t> inner;
};

std::vector<ForwardingEffect> ForwardingEffects()
{
    return {
        {"filter", 5,
         [] {
             auto filter = std::make_unique<MultiModeFilterPresetVeluntFX>("MultiModeFilter");
             const auto own = [&](uint32_t j, float plain) { filter->SetParameterPlainValue(filter->OwnIndex(j), plain); };
             own(MultiModeFilterPresetVeluntFX::kWet, 1.0f);
             own(MultiModeFilterPresetVeluntFX::kMode, 1.0f); // high pass
             own(MultiModeFilterPresetVeluntFX::kSlope, 24.0f);
             own(MultiModeFilterPresetVeluntFX::kFreq, 1500.0f);
             own(MultiModeFilterPresetVeluntFX::kQ, 3.0f);
             own(MultiModeFilterPresetVeluntFX::kCombFreq, 300.0f);
             return filter;
         },
         {MultiModeFilter::kMode, MultiModeFilter::kFreq, MultiModeFilter::kQ, MultiModeFilter::kCombFreq}},
        {"phaser", 6,
         [] {
             auto phaser = std::make_unique<Phaser>();
             const auto own = [&](uint32_t j, float plain) { phaser->SetParameterPlainValue(phaser->OwnIndex(j), plain); };
             own(Phaser::kGain, 1.0f);
             own(Phaser::kFreq, 800.0f);
             own(Phaser::kNPoles, 6.0f);
             own(Phaser::kFeedback, 0.6f);
             own(Phaser::kLFOAmount, 0.8f);
             own(Phaser::kStereo, 180.0f);
             own(Phaser::kLFOWaveform, 3.0f); // saw up
             phaser->Lfo().SetParameterPlainValue(LFO::kRateUnSynced, 3.0f);
             return phaser;
         },
         {LFO::kWaveform, LFO::kStereoSpread}},
        {"flanger", 5,
         [] {
             auto flanger = std::make_unique<Flanger>();
             flanger->SetParameterPlainValue(flanger->OwnIndex(Flanger::kMinDelay), 2.0f);
             flanger->SetParameterPlainValue(flanger->OwnIndex(Flanger::kDepthFlanger), 3.0f);
             flanger->GetChorus().SetParameterPlainValue(Chorus::kDryWet, 1.0f);
             flanger->GetChorus().SetParameterPlainValue(Chorus::kFreq, 2.0f);
             flanger->GetChorus().SetParameterPlainValue(Chorus::kFeedback, 0.3f);
             flanger->GetChorus().SetParameterValue(Chorus::kLPFOn, 0.0f);
             flanger->GetChorus().SetParameterValue(Chorus::kHPFOn, 0.0f);
             return flanger;
         },
         {Chorus::kDelay, Chorus::kDepth}},
    };
}

double LargestDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    double largest = 0.0;
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        largest = std::max(largest, double(std::fabs(inA[i] - inB[i])));
    return largest;
}

// Two alike effects play a phrase; between its halves one of them has its inner settings written at
// their defaults, as a load of a file that holds them there does (the load ends with the reset every
// load ends with) or as a host's write of them does: the halves after it sound alike (after a host's
// write, once the block in which the inner unit heard of the write has passed).
void ExpectInnerWritesChangeNothing(const ForwardingEffect& inEffect, bool inLoad)
{
    SCOPED_TRACE(std::string(inEffect.name) + (inLoad ? ", loaded" : ", written by a host"));
    const std::unique_ptr<Module> written = inEffect.make(), untouched = inEffect.make();
    BlockRig writtenRig(inEffect.inputs, 2, kForwardedSettingsTestsBlock);
    BlockRig untouchedRig(inEffect.inputs, 2, kForwardedSettingsTestsBlock);
    const auto left = Corvane::Test::Sine(9600, 3000.0, kForwardedSettingsTestsFs, 0.5f);
    const auto right = Corvane::Test::Sine(9600, 4500.0, kForwardedSettingsTestsFs, 0.5f);
    for (Module* module : {written.get(), untouched.get()})
        module->SetUpAndReset(kForwardedSettingsTestsBlock, kForwardedSettingsTestsFs);
    Render(*written, writtenRig, left, right);
    Render(*untouched, untouchedRig, left, right);

    for (uint32_t index : inEffect.inner)
        written->SetParameterValue(index, 0.0f);
    if (inLoad)
        for (Module* module : {written.get(), untouched.get()})
            module->ResetWithFlag(false);
    auto after = Render(*written, writtenRig, left, right);
    auto expected = Render(*untouched, untouchedRig, left, right);
    const long settled = inLoad ? 0 : long(kForwardedSettingsTestsFs * 0.02f);
    for (std::vector<float>* channel : {&after.left, &after.right, &expected.left, &expected.right})
        channel->erase(channel->begin(), channel->begin() + settled);
    ASSERT_GT(Corvane::Test::Rms(expected.left), 0.01);
    EXPECT_LT(LargestDifference(after.left, expected.left), 1e-5);
    EXPECT_LT(LargestDifference(after.right, expected.right), 1e-5);
}

TEST(ForwardedSettings, WhatALoadOrAHostWritesIntoTheInnerUnitLeavesTheEffectAsItsOwnSettingsSay)
{
    for (const ForwardingEffect& effect : ForwardingEffects())
        for (const bool load : {true, false})
            ExpectInnerWritesChangeNothing(effect, load);
}

} // namespace
