// The product's panel over the product running as in a live host: while a note plays, the engine
// reports where the function of an envelope in its multi-point mode is, and the panel's editor of
// that function shows its marker on the segment being played, from the attack to the sustain
// point while the note is held and on through the release; none shows before the note or once the
// voice is free.

#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

using Corvane::JuceCorvaneLib::LoopableMultipointEnvelopEditor;

namespace
{

class PanelMultiPointFeedback : public ProductTest::PanelInProcess
{
protected:
    PanelMultiPointFeedback() : ProductTest::PanelInProcess(true) {}
};

} // namespace

TEST_F(PanelMultiPointFeedback, TheMarkerFollowsAPlayedNoteThroughThePoints)
{
    constexpr int32_t kBlock = 256;
    constexpr double kRate = 48000.0;
    mProduct.mController->SetGuiVisible(true);
    auto* editor = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Line 1 Amp Multi Point"));
    ASSERT_NE(editor, nullptr);
    auto* editController = mProduct.mPlugin->GetController();
    // Line 1's amplitude envelope in its multi-point mode at ten times its rate (a cycle of 12 s):
    // a rise to 0.6 at 0.25 s, to the held level 1 at 0.5 s (the sustain point, the third), and a
    // release to 0 over 0.3 s; straight segments.
    const double second = 1.0 / 12.0;
    const std::pair<const char*, double> host[] = {{"Osc1_AMPEGMode", 1.0}, {"Osc1_AMPEGRateMult", 1.0}};
    const std::pair<const char*, float> shape[] = {
        {"LastActivePointIndex", 3.0f / 15.0f}, {"SustainPoint", 2.0f / 15.0f},
        {"PointX0", 0.0f},                      {"PointY0", 0.0f},
        {"PointX1", float(0.25 * second)},      {"PointY1", 0.6f},
        {"PointX2", float(0.5 * second)},       {"PointY2", 1.0f},
        {"PointX3", float(0.8 * second)},       {"PointY3", 0.0f},
        {"Tension0", 0.5f},                     {"Tension1", 0.5f},
        {"Tension2", 0.5f}};
    // The host's changes, to the controller and to the processor; the shape edited in the editor.
    std::vector<Corvane::Host::ParameterChange> changes;
    for (const auto& [name, value] : host)
    {
        ASSERT_EQ(editController->setParamNormalized(Id(name), value), Steinberg::kResultOk) << name;
        changes.push_back({Id(name), 0, value});
    }
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    ASSERT_TRUE(mProduct.mPlugin->Process({}, changes, outputs, kBlock));
    for (const auto& [name, value] : shape)
        editor->GetParameterController(int32_t(Id(std::string("Osc1_Function3_") + name)))->SetValue(true, value);
    const auto blocks = [&](double inSeconds) { return int(inSeconds * kRate / kBlock); };
    mProduct.Play(blocks(0.2), kBlock); // the mode changes after the output's fade
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return editor->isVisible(); }, std::chrono::seconds(20)));
    ASSERT_EQ(editor->GetActiveCount(), 4);

    // What the editor shows after each step: the segment its marker is drawn on (the index of the
    // point it heads for; 0 with no marker) and the position in it the engine reported, the
    // marker drawn at that position between the segment's points and never behind where it was.
    struct Step
    {
        const char* mWhen;
        double mSeconds;
        std::vector<Corvane::Host::MidiMessage> mMidi;
        int mNext;
        double mPosition;
    };
    const Step steps[] = {
        {"before the note", 0.0, {}, 0, 0.0},
        {"attack, 0.1 s into 0.25 s", 0.1, {{0, {0x90, 60, 100}}}, 1, 0.4},
        {"rise, 0.1 s into 0.25 s", 0.25, {}, 2, 0.4},
        {"held at the sustain point", 0.4, {}, 3, 0.0},
        {"release, 0.15 s into 0.3 s", 0.15, {{0, {0x80, 60, 0}}}, 3, 0.5},
        {"release, 0.25 s into 0.3 s", 0.1, {}, 3, 0.83},
        {"the voice is free", 0.5, {}, 0, 0.0},
    };
    const uint32_t nextPoint = Id("Osc1_Function3_FeedbackNextPoint");
    const uint32_t inSegment = Id("Osc1_Function3_FeedbackPositionInSegment");
    float behind = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhen);
        if (step.mSeconds > 0.0)
            mProduct.Play(blocks(step.mSeconds), kBlock, step.mMidi);
        const int next = int(std::lround(editController->getParamNormalized(nextPoint) * 15.0));
        const double position = editController->getParamNormalized(inSegment);
        juce::Point<float> marker;
        const bool shown = editor->GetPhaseMarker(marker);
        EXPECT_EQ(shown, step.mNext > 0);
        EXPECT_EQ(next, step.mNext);
        EXPECT_NEAR(position, step.mPosition, step.mPosition == 0.0 ? 0.0 : 0.1);
        if (!shown || next != step.mNext || next == 0)
            continue;
        const float from = float(editor->GetPoint(next - 1).getBounds().getCentreX());
        const float to = float(editor->GetPoint(next).getBounds().getCentreX());
        EXPECT_NEAR(marker.x, from + float(position) * (to - from), 0.5f);
        EXPECT_GE(marker.x, behind);
        behind = marker.x;
    }
}
