// The panel's controls change what the product plays: a knob of an effect type's page, dragged
// with the X server's pointer, audibly changes a phrase played through the slot (the mix of a
// chorus, phaser or flanger taken down stops its sweep); the arpeggiator, switched on with its
// button, plays a held chord as single notes at the rate its knob shows; the lock switches keep
// their section through a preset load.

#include "ArpeggioNotes.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>

using Corvane::Host::MidiMessage;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{
constexpr int32_t kPanelSoundTestsBlock = 256;
constexpr double kRate = 48000.0;

class PanelSound : public ProductTest::PanelInProcess
{
protected:
    // A chord held for 24 blocks (0.13 s), then 90 blocks of its tail.
    std::vector<float> Phrase()
    {
        std::vector<float> out;
        for (int block = 0; block < 114; ++block)
        {
            std::vector<MidiMessage> midi;
            for (uint8_t note : {uint8_t(57), uint8_t(61), uint8_t(64)})
            {
                if (block == 0)
                    midi.push_back({0, {0x90, note, 100}});
                if (block == 24)
                    midi.push_back({0, {0x80, note, 0}});
            }
            const std::vector<float> played = mProduct.Play(1, kPanelSoundTestsBlock, midi);
            out.insert(out.end(), played.begin(), played.end());
        }
        return out;
    }
    // Quiet until every tail has gone (4 s).
    void Silence() { mProduct.Play(750, kPanelSoundTestsBlock); }
    // The host automates a discrete parameter to its item: the panel and the engine take it.
    void SetItem(const std::string& inName, int inItem, int inItems) { SetValue(inName, double(inItem) / (inItems - 1)); }
    void SetValue(const std::string& inName, double value)
    {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(inName), value), Steinberg::kResultOk);
        std::vector<float> left(kPanelSoundTestsBlock), right(kPanelSoundTestsBlock);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mProduct.mPlugin->Process({}, {{Id(inName), 0, value}}, outputs, kPanelSoundTestsBlock));
        UiSession::RunFor(200ms);
    }
    double Value(const std::string& inName) { return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName)); }
    static double RmsOfDifference(const std::vector<float>& inA, const std::vector<float>& inB)
    {
        std::vector<float> difference(std::min(inA.size(), inB.size()));
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = inA[i] - inB[i];
        return Corvane::Test::Rms(difference);
    }
};

} // namespace

TEST_F(PanelSound, AKnobOfAnEffectPageChangesThePhrase)
{
    // Per effect type (its item of the slot's type): a knob of its page, dragged its height up
    // (to its top) or down (to its bottom). A knob of an effect without an LFO changes the phrase
    // far more than playing it twice does; a reverb's or a delay's mix taken to its top makes
    // the phrase's tail (after the chord's release) louder. The chorus, phaser and flanger (LFOs
    // that never play a phrase twice alike) are heard in the next test.
    const struct
    {
        int mType;
        const char* mKnob;
        const char* mParam;
        int mDirection;
        bool mTail;
    } pages[] = {
        {1, "FX 1 Reverb Mix", "FX1_Dattorro_Wet", -1, true},
        {2, "FX 1 Delay Mix", "FX1_Delay_Wet", -1, true},
        {6, "FX 1 Filter Cutoff", "FX1_MultiModeFilter_Freq", 1, false},
        {7, "FX 1 Overdrive Drive", "FX1_TS808_Drive", -1, false},
        {8, "FX 1 Compressor Threshold", "FX1_Compressor_Threshold", 1, false},
        {9, "FX 1 BitCrusher Depth", "FX1_BitCrusher_Bitdepth", -1, false},
    };
    const auto tail = [](const std::vector<float>& inPhrase) {
        return Corvane::Test::Rms(inPhrase.data() + 40 * kPanelSoundTestsBlock, inPhrase.size() - 40 * kPanelSoundTestsBlock);
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.mKnob);
        SetItem("FX1_ModuleType", page.mType, 10);
        Silence();
        const std::vector<float> before = Phrase();
        Silence();
        const std::vector<float> again = Phrase();
        const double level = Corvane::Test::Rms(before);
        ASSERT_GT(level, 1e-3);

        juce::Component* knob = Find(page.mKnob);
        ASSERT_NE(knob, nullptr);
        UiSession::RunUntil([&] { return knob->isShowing(); }, 10s);
        ASSERT_TRUE(knob->isShowing());
        const double from = Value(page.mParam);
        const juce::Point<int> centre = knob->getScreenBounds().getCentre();
        Drag(centre, centre + juce::Point<int>(0, page.mDirection * kKnobSweep / 3));
        UiSession::RunUntil([&] { return std::abs(Value(page.mParam) - from) > 0.2; }, 10s);
        EXPECT_GT(std::abs(Value(page.mParam) - from), 0.2);

        Silence();
        const std::vector<float> after = Phrase();
        if (page.mTail)
            EXPECT_GT(tail(after), tail(again) * 1.5);
        else
        {
            const double repeat = RmsOfDifference(before, again), changed = RmsOfDifference(again, after);
            EXPECT_GT(changed, level * 0.05);
            EXPECT_GT(changed, repeat * 4.0 + 1e-6);
        }
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath(std::string("panel-") + page.mKnob), {1, int(kRate), after});
    }
}

TEST_F(PanelSound, TheMixKnobOfAModulationEffectPageTakenDownStopsItsSweep)
{
    // The chorus, phaser and flanger run LFOs that never play a phrase twice alike: at Init's mix
    // the phrase moves far from the one the slot plays with no effect, and differs from play to
    // play. The page's mix knob dragged its height down (to its bottom) leaves no sweep to hear:
    // the phrase plays alike each time, as it does with no effect.
    const struct
    {
        int mType;
        const char* mKnob;
        const char* mParam;
    } pages[] = {
        {3, "FX 1 Chorus Mix", "FX1_Chorus_DryWet"},
        {4, "FX 1 Phaser Mix", "FX1_Phaser_Gain"},
        {5, "FX 1 Flanger Mix", "FX1_Flanger_Chorus_DryWet"},
    };
    const auto twice = [&] {
        Silence();
        std::vector<float> first = Phrase();
        Silence();
        return std::make_pair(first, Phrase());
    };
    SetItem("FX1_ModuleType", 0, 10);
    const auto [dry, dryAgain] = twice();
    const double level = Corvane::Test::Rms(dry), dryRepeat = RmsOfDifference(dry, dryAgain);
    ASSERT_GT(level, 1e-3);
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.mKnob);
        SetItem("FX1_ModuleType", page.mType, 10);
        const auto [before, beforeAgain] = twice();
        EXPECT_GT(RmsOfDifference(before, dry), level * 0.05);
        const double sweep = RmsOfDifference(before, beforeAgain);
        EXPECT_GT(sweep, dryRepeat * 4.0 + 1e-6);

        juce::Component* knob = Find(page.mKnob);
        ASSERT_NE(knob, nullptr);
        UiSession::RunUntil([&] { return knob->isShowing(); }, 10s);
        ASSERT_TRUE(knob->isShowing());
        ASSERT_GT(Value(page.mParam), 0.2);
        const juce::Point<int> centre = knob->getScreenBounds().getCentre();
        Drag(centre, centre + juce::Point<int>(0, kKnobSweep + 8));
        UiSession::RunUntil([&] { return Value(page.mParam) < 1e-6; }, 10s);
        EXPECT_LT(Value(page.mParam), 1e-6);

        const auto [after, afterAgain] = twice();
        EXPECT_LT(RmsOfDifference(after, afterAgain), dryRepeat * 2.0 + 1e-6);
        EXPECT_LT(RmsOfDifference(after, afterAgain), sweep * 0.25);
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath(std::string("panel-") + page.mKnob), {1, int(kRate), after});
    }
}

TEST_F(PanelSound, TheArpeggiatorSwitchedOnFromInitPlaysAHeldChordNoteByNoteAtTheRateShown)
{
    // A fresh instance holds the Init patch: its arpeggiator plays a few steps a second, each
    // about half a step long, as soon as it is switched on.
    auto* gate = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Arp Gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_NEAR(std::atof(gate->GetParamValueText(-1).c_str()), 50.0, 1e-3) << gate->GetParamValueText(-1);
    Click("Arp On");
    UiSession::RunUntil([&] { return Value("ArpSeq_ArpSeqMode") > 0.5; }, 10s);
    ASSERT_GT(Value("ArpSeq_ArpSeqMode"), 0.5);
    auto* rate = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*>(Find("Arp Rate"));
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(Find("Arp Rate")->isShowing());
    const double hertz = std::atof(rate->GetParamValueText(-1).c_str());
    ASSERT_TRUE(hertz > 3.0 && hertz < 20.0) << rate->GetParamValueText(-1);

    // The chord held for four seconds: each step of the arpeggio starts a note at the pitch of one
    // of the chord's notes.
    std::vector<MidiMessage> chord;
    for (uint8_t note : {uint8_t(48), uint8_t(52), uint8_t(55)})
        chord.push_back({0, {0x90, note, 100}});
    const ProductTest::ArpeggioNotes notes = ProductTest::FindArpeggioNotes(mProduct.Play(750, kPanelSoundTestsBlock, chord), kRate);
    EXPECT_GE(notes.Onsets(), 6);
    std::set<int> pitches;
    for (int pitch : notes.mPitches)
        pitches.insert(pitch % 12);
    EXPECT_NEAR(notes.mOnsetsPerSecond, hertz, hertz * 0.3 + 0.5);
    EXPECT_GE(pitches.size(), 2u);
}

// The master section's and the arpeggiator's lock switches, clicked, keep what the musician set
// through a preset load chosen afterwards.
TEST_F(PanelSound, TheLockSwitchesKeepTheirSectionThroughAPresetLoad)
{
    struct Case
    {
        const char* mSwitch;
        const char* mLock;
        const char* mParam;
        double mValue;   // away from what the preset holds
    };
    for (const Case& c : {Case{"Master Volume Lock", "MasterVolumeLock", "MasterVolume", 0.3137},
                          Case{"Arp Lock", "ArpLock", "ArpSeq_Swing", 0.7137}})
    {
        SCOPED_TRACE(c.mSwitch);
        SetValue(c.mParam, c.mValue);
        Click(c.mSwitch);
        UiSession::RunUntil([&] { return mProduct.mController->GetParamValue(Id(c.mLock)) > 0.5f; }, 10s);
        ASSERT_GT(mProduct.mController->GetParamValue(Id(c.mLock)), 0.5f);
    }
    Corvane::JuceCorvaneLib::PresetManager& manager = *mProduct.mController->GetPresetManager();
    Corvane::JuceCorvaneLib::PresetToLoadInfo request;
    request.mPath = ProductTest::FactoryPresetPath("Bell Tower");
    request.mAsync = 1;
    manager.RequestLoad(request);
    UiSession::RunUntil(
        [&] {
            mProduct.Play(1, kPanelSoundTestsBlock);
            return manager.GetCurrentPreset().mId.mName == "Bell Tower" && !manager.IsRequestInProgress();
        },
        20s);
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, "Bell Tower");
    mProduct.Play(2, kPanelSoundTestsBlock);
    EXPECT_NEAR(Value("MasterVolume"), 0.3137, 1e-6);
    EXPECT_NEAR(Value("ArpSeq_Swing"), 0.7137, 1e-6);
}
