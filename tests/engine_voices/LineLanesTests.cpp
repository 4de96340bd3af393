// The lines of several voices side by side (LineLanes) against each line's own Render, called
// for the lanes in their order: the same samples and state, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/voices/LineLanes.h"
#include "engine/voices/SynthTables.h"

using namespace Corvane::Lumo;

namespace {

struct Side
{
    // Two lines as the synth has them, each voice one state per line.
    std::unique_ptr<PhaseDistortionLine> lines[2];
    std::vector<LineOscillatorState> states;
};

Side MakeSide(int voices, const int (&waves)[4])
{
    Side side;
    for (int l = 0; l < 2; ++l) {
        side.lines[l] = std::make_unique<PhaseDistortionLine>("PhaseDistortionLine1", kCosineTable.data(),
                                                              kWaveTableSize);
        side.lines[l]->SetSamplePeriod(1.0f / 48000.0f);
        side.lines[l]->SetWaveform(0, waves[2 * l]);
        side.lines[l]->SetWaveform(1, waves[2 * l + 1]);
    }
    side.states.resize(size_t(2 * voices));
    for (int i = 0; i < 2 * voices; ++i) {
        side.states[size_t(i)].frequencyRatio = 1.0f + 0.013f * float(i);
        side.states[size_t(i)].Restart(std::fmod(0.137f * float(i), 1.0f));
    }
    return side;
}

bool LineLanesSameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One block of n samples: lane c plays k[c], x[c] with key-follow depth b[c] on line 1 then 2
// alternately (bothLines) or on line 2 alone; the lanes against each line's Render, samples and
// states.
void RenderBlock(Side& lanes, Side& alone, bool bothLines, const std::vector<std::vector<float>>& k,
                 const std::vector<std::vector<float>>& x, const std::vector<float>& b, int n)
{
    const size_t count = k.size();
    std::vector<std::vector<float>> outLanes(count, std::vector<float>(size_t(n))),
        outAlone(count, std::vector<float>(size_t(n)));
    std::vector<LineLane> list;
    for (size_t c = 0; c < count; ++c) {
        const int l = bothLines ? int(c % 2) : 1;
        const size_t s = bothLines ? c : 2 * c + 1;
        alone.lines[l]->Render(alone.states[s], k[c].data(), x[c].data(), b[c], outAlone[c].data(), n);
        ASSERT_TRUE(LineLanes::Fits(*lanes.lines[l], lanes.states[s]));
        list.push_back({lanes.lines[l].get(), &lanes.states[s], k[c].data(), x[c].data(), b[c], outLanes[c].data()});
    }
    LineLanes::Render(list.data(), int(list.size()), n);
    for (size_t c = 0; c < count; ++c) {
        for (int j = 0; j < n; ++j)
            ASSERT_TRUE(LineLanesSameBits(outLanes[c][size_t(j)], outAlone[c][size_t(j)]))
                << "lane " << c << " sample " << j << ": " << outLanes[c][size_t(j)] << " against "
                << outAlone[c][size_t(j)];
    }
    for (size_t s = 0; s < lanes.states.size(); ++s) {
        const LineOscillatorState& a = lanes.states[s];
        const LineOscillatorState& e = alone.states[s];
        ASSERT_TRUE(LineLanesSameBits(a.phase, e.phase)) << "state " << s;
        ASSERT_TRUE(LineLanesSameBits(a.increment, e.increment)) << "state " << s;
        ASSERT_TRUE(LineLanesSameBits(a.amount1, e.amount1) && LineLanesSameBits(a.amount2, e.amount2))
            << "state " << s;
        ASSERT_EQ(a.current, e.current) << "state " << s;
        ASSERT_TRUE(LineLanesSameBits(a.dcInput, e.dcInput) && LineLanesSameBits(a.dcOutput, e.dcOutput))
            << "state " << s;
        ASSERT_EQ(a.pendingWave2, e.pendingWave2) << "state " << s;
        if (a.pendingWave2)
            ASSERT_TRUE(LineLanesSameBits(a.pendingPhase2, e.pendingPhase2) &&
                        LineLanesSameBits(a.pendingShape2, e.pendingShape2))
                << "state " << s;
    }
    for (int l = 0; l < 2; ++l)
        ASSERT_EQ(lanes.lines[l]->callCounter, alone.lines[l]->callCounter);
}

} // namespace

TEST(LineLanes, EveryLaneRendersAsItsLineAlone)
{
    // Waveform slots of line 1 and line 2 (single, dual, double sine alone, the unmapped number);
    // voice counts across the four- and eight-lane groups, with both lines or one; blocks not a
    // multiple of the 16-call increment updates, keys gliding with vibrato and DCW sweeping the
    // shapes reaching the waveforms at each wrap, notes high enough to wrap several times a block.
    const int waves[][4] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {2, 4, 3, 3}, {10, 2, 4, 0}, {1, 2, 0, 4}};
    const int blocks[] = {48, 44, 1, 17, 64, 3};
    for (const auto& w : waves) {
        for (int voices : {1, 2, 3, 4, 5, 8}) {
            for (bool bothLines : {true, false}) {
                SCOPED_TRACE(testing::Message() << "waves " << w[0] << w[1] << "/" << w[2] << w[3] << ", " << voices
                                                << " voices, both lines " << bothLines);
                Side lanes = MakeSide(voices, w), alone = MakeSide(voices, w);
                const int perVoice = bothLines ? 2 : 1;
                int t = 0;
                for (int round = 0; round < 2; ++round) {
                    for (int n : blocks) {
                        SCOPED_TRACE(testing::Message() << "block from sample " << t);
                        const size_t count = size_t(voices * perVoice);
                        std::vector<std::vector<float>> k(count), x(count);
                        std::vector<float> b(count);
                        for (size_t c = 0; c < count; ++c) {
                            for (int j = 0; j < n; ++j) {
                                const float u = float(t + j);
                                k[c].push_back(60.0f + 2.0f * float(c) + 0.01f * u + 0.3f * std::sin(0.05f * u));
                                x[c].push_back(0.5f + 0.5f * std::sin(0.03f * u + float(c)));
                            }
                            b[c] = (bothLines ? int(c % 2) : 1) == 0 ? 0.3f : 0.7f;
                        }
                        ASSERT_NO_FATAL_FAILURE(RenderBlock(lanes, alone, bothLines, k, x, b, n));
                        t += n;
                    }
                }
            }
        }
    }
}

TEST(LineLanes, HeldNotesMapTheirShapesAgainWhenAnInputChanges)
{
    // Held keys and DCW amounts wrap with the shapes of the wrap before until, block by block, a
    // slot's waveform, the key-follow depth, the DCW amount or the key changes.
    const int w[4] = {0, 1, 0, 1};
    Side lanes = MakeSide(4, w), alone = MakeSide(4, w);
    const size_t count = 8;
    std::vector<float> key(count), dcw(count, 0.4f), follow(count, 0.5f);
    for (size_t c = 0; c < count; ++c)
        key[c] = 100.0f + float(c);
    for (int block = 0; block < 16; ++block) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        switch (block) {
        case 3:
            for (Side* side : {&lanes, &alone})
                side->lines[0]->SetWaveform(1, 4);
            break;
        case 5:
            follow[0] = follow[1] = 0.9f;
            break;
        case 7:
            dcw[2] = dcw[5] = 0.8f;
            break;
        case 9:
            key[3] = key[4] = 90.5f;
            break;
        case 11:
            for (Side* side : {&lanes, &alone})
                side->lines[1]->SetWaveform(0, 2);
            break;
        case 13:
            for (Side* side : {&lanes, &alone})
                side->lines[1]->SetWaveform(1, 4);
            break;
        default:
            break;
        }
        std::vector<std::vector<float>> k(count), x(count);
        for (size_t c = 0; c < count; ++c) {
            k[c].assign(48, key[c]);
            x[c].assign(48, dcw[c]);
        }
        ASSERT_NO_FATAL_FAILURE(RenderBlock(lanes, alone, true, k, x, follow, 48));
    }
}

TEST(LineLanes, TakesOnlyTheLinesItComputes)
{
    // Resonance and custom waveforms, the oversampled dual double sine and a stale second output
    // stay with the line's own render.
    PhaseDistortionLine line("PhaseDistortionLine1", kCosineTable.data(), kWaveTableSize);
    LineOscillatorState state;
    const struct
    {
        int wave1, wave2, current;
        bool fits;
    } cases[] = {{0, 1, 1, true}, {3, 3, 0, true}, {10, 4, 0, true}, {5, 5, 0, false}, {0, 6, 0, false},
                 {8, 8, 0, false}, {3, 0, 0, false}, {1, 1, 1, false}};
    for (const auto& c : cases) {
        line.SetWaveform(0, c.wave1);
        line.SetWaveform(1, c.wave2);
        state.current = c.current;
        EXPECT_EQ(LineLanes::Fits(line, state), c.fits) << c.wave1 << " " << c.wave2 << " " << c.current;
    }
}
