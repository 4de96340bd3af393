// The audio path allocates nothing: a full 32-voice, two-line patch with notes, pedal, bend,
// stealing, structure fades and the modulation matrix attached, under an allocation counter.
#include <gtest/gtest.h>

#include "SynthFixture.h"
#include "engine/modulation/LumoModulations.h"
#include "tests/common/AllocationCounter.h"

using Corvane::Lumo::Test::SynthHarness;

TEST(VoicesRealTime, ProcessAndEventsAllocateNothing)
{
    SynthHarness h;
    Corvane::dsp::LumoModulations matrix;
    h.UseMatrix(matrix);
    h.synth->pendingLineMode = 2;
    h.synth->pendingModMode = 2;
    h.synth->pendingUnisonVoices = 2;
    h.synth->ApplySettingsNow();
    h.synth->SetLineWave(0, 0, 3);
    h.synth->SetLineWave(0, 1, 5);
    h.synth->SetLineWave(1, 0, 8);
    h.synth->SetPortamento(50.0f);
    h.left.reserve(1 << 20);
    h.right.reserve(1 << 20);
    h.Render(SynthHarness::kBlock); // first block outside the counter

    Corvane::Test::ScopedAllocationCounter counter;
    for (int n = 0; n < 40; ++n)
        h.NoteOn(30 + n, 20 + n);
    h.Event(0xB0, 64, 127);
    h.Event(0xE0, 0, 90);
    h.Render(4096);
    for (int n = 0; n < 40; ++n)
        h.NoteOff(30 + n);
    h.Event(0xB0, 64, 0);
    h.synth->pendingLineMode = 3;
    h.synth->StartFade();
    h.Render(8192);
    h.synth->AllNotesOff();
    h.Render(4096);
    EXPECT_EQ(counter.Count(), 0u);
}
