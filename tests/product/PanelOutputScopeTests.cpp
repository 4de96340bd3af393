// The output's scope and spectrum on the product's panel as the bundle ships it, over the product
// running as in a live host, on a private X server with the X server's pointer: while the page is
// closed the engine's output stream has no reader and nothing is written to it; the Scope switch
// of the master section opens the page, and a held A (220 Hz) shows its waveform in the scope and
// its partials at 220, 440 and 660 Hz in the spectrum; the host's blocks allocate nothing and take
// no lock while the stream runs; closing the editor stops the stream. A slot holding the bit crusher
// shows on its screen the spectra of what goes into the slot and what comes out.

#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using Corvane::Test::UiSession;
using Corvane::VodizivUdo::FeedbackStream;
using namespace std::chrono_literals;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{

constexpr int32_t kBlock = 256;
constexpr double kRate = 48000.0;

class PanelOutputScope : public ProductTest::PanelInProcess
{
protected:
    PanelOutputScope() : ProductTest::PanelInProcess(true) {}

    // The stream whose address the output stream parameter holds.
    FeedbackStream* Stream()
    {
        const auto& value = mProduct.mController->GetParamInterface(Id("Master_OutputStream")).GetValue();
        FeedbackStream* stream = nullptr;
        if (!value.IsFloat() && value.GetSize() == sizeof(stream))
            std::memcpy(&stream, value.GetData(), sizeof(stream));
        return stream;
    }
    // Host blocks at the pace of a live host until the condition holds, the message loop running
    // between them; the blocks' allocations and locks are counted.
    bool PlayUntil(const std::function<bool()>& inCondition, std::chrono::milliseconds inTimeout)
    {
        const auto start = std::chrono::steady_clock::now();
        return UiSession::RunUntil(
            [&] {
                const double due = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * kRate;
                for (; double(mPlayed) < due; mPlayed += kBlock)
                {
                    bool processed = false;
                    {
                        const Corvane::Test::ScopedAllocationCounter allocations;
                        const Corvane::Test::ScopedLockCounter locks;
                        processed = mProduct.mPlugin->Process({}, {}, mOutputs, kBlock);
                        mAllocations += allocations.Count();
                        mLocks += locks.Count();
                    }
                    EXPECT_TRUE(processed);
                }
                return inCondition();
            },
            inTimeout);
    }

    std::vector<float> mLeft = std::vector<float>(kBlock);
    std::vector<float> mRight = std::vector<float>(kBlock);
    float* mOutputs[2] = {mLeft.data(), mRight.data()};
    uint64_t mPlayed = 0;
    size_t mAllocations = 0;
    size_t mLocks = 0;
};

} // namespace

TEST_F(PanelOutputScope, AHeldNoteShowsItsWaveformAndPartialsWhileThePageShows)
{
    mProduct.mController->SetGuiVisible(true);
    auto* scope = dynamic_cast<JCL::OpenGLOscilloscope*>(Find("Output Scope"));
    auto* spectrum = dynamic_cast<JCL::Spectrum*>(Find("Output Spectrum"));
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(spectrum, nullptr);
    FeedbackStream* stream = Stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream, &mProduct.mController->GetProcessDataManager()->Queues(0).mFeedback[0]);
    EXPECT_EQ(stream->GetSampleRate(), float(kRate));

    // A held A whose line 1 holds its level and sounds its partials (the DCW opened).
    HostSets("Osc1_AMPEGADSRSustain", 1.0);
    HostSets("Osc1_DCWBase", 0.6);
    // The page closed: no one reads, and the note's blocks leave the stream empty.
    mProduct.Play(40, kBlock, {{0, {0x90, 57, 100}}});
    UiSession::RunFor(100ms);
    EXPECT_FALSE(stream->HasReaders());
    EXPECT_FALSE(scope->IsReading());

    Click("Output Scope Tab");
    ASSERT_TRUE(UiSession::RunUntil([&] { return scope->IsReading() && spectrum->IsReading(0); }, 20s));
    EXPECT_TRUE(stream->HasReaders());

    // The held note: its trace from a rising crossing; in the
    // spectrum the note's first three partials stand 20 dB above what lies half-way between them.
    const auto levelAt = [&](const std::vector<float>& inLevels, double inFrequency) {
        const auto& edges = spectrum->GetAnalysis(0).GetBandEdges();
        for (size_t j = 0; j + 1 < edges.size() && j < inLevels.size(); ++j)
            if (edges[j] <= inFrequency && inFrequency < edges[j + 1])
                return inLevels[j];
        return JCL::SpectrumAnalysis::kSilenceDb;
    };
    std::string shown;
    const auto playing = [&] {
        const std::vector<float> trace = scope->GetDisplay();
        const std::vector<float> levels = spectrum->GetShownLevels(0);
        if (trace.size() != size_t(scope->getWidth()) || levels.empty())
            return false;
        const auto [low, high] = std::minmax_element(trace.begin(), trace.end());
        shown = "trace " + std::to_string(*low) + " .. " + std::to_string(*high) + ", levels";
        for (const double f : {220.0, 330.0, 440.0, 550.0, 660.0})
            shown += " " + std::to_string(levelAt(levels, f));
        const float range = *high - *low;
        return range > 0.02f && std::fabs(trace.front()) < 0.1f * range && trace[3] > trace.front() &&
               levelAt(levels, 220.0) > -40.0f && levelAt(levels, 220.0) > levelAt(levels, 330.0) + 20.0f &&
               levelAt(levels, 440.0) > levelAt(levels, 330.0) + 20.0f &&
               levelAt(levels, 440.0) > levelAt(levels, 550.0) + 20.0f &&
               levelAt(levels, 660.0) > levelAt(levels, 550.0) + 20.0f;
    };
    mAllocations = mLocks = 0;
    ASSERT_TRUE(PlayUntil(playing, 30s)) << shown;
    EXPECT_EQ(mAllocations, 0u) << "the audio thread allocated with the stream running";
    if (Corvane::Test::ScopedLockCounter::Available())
        EXPECT_EQ(mLocks, 0u) << "the audio thread took a lock with the stream running";

    // The page as it shows the note (looked at: the band of the waveform, the partials' peaks).
    juce::Component* page = Find("Output Scope Page");
    ASSERT_NE(page, nullptr);
    const juce::Image picture = Corvane::Test::CaptureScreen(page->getScreenBounds());
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "output-scope-page").empty());

    // Closing the editor (its view leaves the desktop and hides): the stream stops.
    mRoot.removeFromDesktop();
    mRoot.setVisible(false);
    ASSERT_TRUE(PlayUntil([&] { return !stream->HasReaders(); }, 20s));
    EXPECT_FALSE(scope->IsReading());
    // What was written before the last reader went stays unread; after it nothing comes.
    float left[64];
    while (stream->Read(left, 64) > 0)
    {
    }
    mProduct.Play(8, kBlock);
    EXPECT_EQ(stream->Read(left, 64), 0u) << "the engine's side still writes";
    // The hidden spectrum gives its analysis frame back; shown again, it makes it anew and shows
    // the note's partials as before.
    ASSERT_TRUE(PlayUntil([&] { return !spectrum->GetAnalysis(0).HoldsFrame(); }, 20s));
    mRoot.addToDesktop(0);
    mRoot.setVisible(true);
    ASSERT_TRUE(PlayUntil([&] { return spectrum->GetAnalysis(0).HoldsFrame(); }, 30s));
    ASSERT_TRUE(PlayUntil(playing, 30s)) << shown;
}

TEST_F(PanelOutputScope, TheBitCrushersScreenShowsWhatGoesIntoItsSlotAndWhatComesOut)
{
    mProduct.mController->SetGuiVisible(true);
    // Slot 1 holds the bit crusher (the last type): its page and its screen show.
    HostSets("FX1_ModuleType", 1.0);
    auto* screen = dynamic_cast<JCL::LoFiFilterScreen*>(Find("FX 1 BitCrusher"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return screen->isShowing(); }, 20s));
    // Its rate, 44100 Hz over its factor of 6: the marker at half of 7350 Hz.
    EXPECT_NEAR(screen->GetNyquist(), 3675.0f, 1.0f);
    EXPECT_FALSE(screen->IsPreOn() || screen->IsPostOn());

    // A held A with its partials: into the slot go its partials, out of it come them and the noise
    // of six bits between them.
    HostSets("Osc1_AMPEGADSRSustain", 1.0);
    HostSets("Osc1_DCWBase", 0.6);
    mProduct.Play(4, kBlock, {{0, {0x90, 57, 100}}});
    const auto levelAt = [&](const std::vector<float>& inLevels, double inFrequency) {
        const auto& edges = screen->GetAnalysis(0).GetBandEdges();
        for (size_t j = 0; j + 1 < edges.size() && j < inLevels.size(); ++j)
            if (edges[j] <= inFrequency && inFrequency < edges[j + 1])
                return inLevels[j];
        return JCL::SpectrumAnalysis::kSilenceDb;
    };
    std::string shown;
    const auto crushed = [&] {
        if (!screen->IsReading(0) || !screen->IsReading(1))
            return false;
        const std::vector<float> in = screen->GetShownLevels(0);
        const std::vector<float> out = screen->GetShownLevels(1);
        if (in.empty() || out.empty())
            return false;
        shown = "in " + std::to_string(levelAt(in, 220.0)) + " / " + std::to_string(levelAt(in, 330.0)) + ", out " +
                std::to_string(levelAt(out, 220.0)) + " / " + std::to_string(levelAt(out, 330.0));
        return levelAt(in, 220.0) > -40.0f && levelAt(out, 220.0) > -40.0f &&
               levelAt(in, 220.0) > levelAt(in, 330.0) + 20.0f && levelAt(out, 330.0) > levelAt(in, 330.0) + 10.0f;
    };
    mAllocations = mLocks = 0;
    ASSERT_TRUE(PlayUntil(crushed, 30s)) << shown;
    EXPECT_EQ(mAllocations, 0u) << "the audio thread allocated with the slot's streams running";
    if (Corvane::Test::ScopedLockCounter::Available())
        EXPECT_EQ(mLocks, 0u) << "the audio thread took a lock with the slot's streams running";
    // The screen as it shows the note (looked at: the input's partials under the output's noise,
    // the marker).
    EXPECT_FALSE(Corvane::Test::SavePicture(Corvane::Test::CaptureScreen(screen->getScreenBounds()), "product",
                                            "bit-crusher-screen")
                     .empty());
}
