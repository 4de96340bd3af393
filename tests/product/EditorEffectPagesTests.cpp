// Each effect type's page in the editor the headless host opens from the product bundle, under a
// private X server: the page's Mix knob, found on the screen where the host's automation of its
// parameter moves it, dragged up with the X server's mouse, is one edit the host sees, and the
// engine plays the phrase through the slot audibly otherwise than with the knob at its bottom.

#include "EditorHost.h"

#include "tests/common/AudioTestUtils.h"

#include <cmath>

using namespace ProductTest;

namespace
{

class EditorEffectPages : public EditorHost
{
protected:
    // The host automates a parameter: the controller and the processor take the value.
    void Automate(Steinberg::Vst::ParamID inId, double inValue)
    {
        ASSERT_EQ(mPlugin->GetController()->setParamNormalized(inId, inValue), Steinberg::kResultOk);
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mPlugin->Process({}, {{inId, 0, inValue}}, outputs, kThreadsBlock));
    }
    // Quiet for the blocks given, then a chord held for 24 blocks (0.13 s) and 90 blocks of its
    // tail; the left channel. A phrase sounds the same sample for sample again only when the
    // blocks from one start to the next are a multiple of 3 (where the chord falls in the
    // engine's own cycle: 146, 314, 514 or 814 blocks apart two phrases differ by about their
    // level, 114, 180, 360, 714 or 864 blocks apart not at all).
    static constexpr int kPhraseBlocks = 114;
    // Before a phrase with the Mix up, 4 s: what the effect still holds from the phrases at the
    // bottom rings out first (the reverb's and the delay's tails the longest).
    static constexpr int kQuietForEveryTail = 750;
    // With the Mix at the bottom only the voices' tail is heard, below -140 dB already within
    // the phrase's own 90 blocks (every page, measured): 1.3 s more keeps a wide margin.
    static constexpr int kQuietForTheVoices = 246;
    static_assert((kQuietForEveryTail + kPhraseBlocks) % 3 == 0 && (kQuietForTheVoices + kPhraseBlocks) % 3 == 0);
    std::vector<float> Phrase(int inQuietBlocks)
    {
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock), out;
        float* outputs[] = {left.data(), right.data()};
        for (int block = 0; block < inQuietBlocks; ++block)
            mPlugin->Process({}, {}, outputs, kThreadsBlock);
        for (int block = 0; block < kPhraseBlocks; ++block)
        {
            std::vector<Corvane::Host::MidiMessage> midi;
            for (uint8_t note : {uint8_t(57), uint8_t(61), uint8_t(64)})
            {
                if (block == 0)
                    midi.push_back({0, {0x90, note, 100}});
                if (block == 24)
                    midi.push_back({0, {0x80, note, 0}});
            }
            EXPECT_TRUE(mPlugin->Process(midi, {}, outputs, kThreadsBlock));
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    }
    static double RmsOfDifference(const std::vector<float>& inA, const std::vector<float>& inB)
    {
        std::vector<float> difference(std::min(inA.size(), inB.size()));
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = inA[i] - inB[i];
        return Corvane::Test::Rms(difference);
    }
    // The centre of the pixels of the area that differ between two pictures of the whole window
    // (none: the area's centre stays out of it, at -1, -1).
    static juce::Point<int> CentreOfChange(const juce::Image& inA, const juce::Image& inB, juce::Rectangle<int> inArea)
    {
        const juce::Image::BitmapData a(inA, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b(inB, juce::Image::BitmapData::readOnly);
        long sumX = 0, sumY = 0, count = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
            {
                const juce::Colour p = a.getPixelColour(x, y), q = b.getPixelColour(x, y);
                if (std::abs(int(p.getRed()) - int(q.getRed())) + std::abs(int(p.getGreen()) - int(q.getGreen())) +
                        std::abs(int(p.getBlue()) - int(q.getBlue())) > 48)
                {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        return count == 0 ? juce::Point<int>(-1, -1) : juce::Point<int>(int(sumX / count), int(sumY / count));
    }
};

} // namespace

TEST_F(EditorEffectPages, EachPagesMixKnobDraggedUpIsOneEditAndChangesWhatThePhraseSoundsLike)
{
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID type = FindParamByTitle(controller, "FX 1 Type");
    ASSERT_NE(type, Steinberg::Vst::kNoParamId);
    const juce::Rectangle<int> section = PanelBounds("Effects");
    ASSERT_FALSE(section.isEmpty());
    OpenEditor();
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));
    const struct
    {
        int mType;
        const char* mMix;
    } pages[] = {{1, "FX 1 Reverb Mix"},     {2, "FX 1 Delay Mix"},       {3, "FX 1 Chorus Mix"},
                 {4, "FX 1 Phaser Mix"},     {5, "FX 1 Flanger Mix"},     {6, "FX 1 Filter Mix"},
                 {7, "FX 1 Overdrive Mix"},  {8, "FX 1 Compressor Mix"},  {9, "FX 1 Bit Crusher Mix"}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.mMix);
        const Steinberg::Vst::ParamID mix = FindParamByTitle(controller, page.mMix);
        ASSERT_NE(mix, Steinberg::Vst::kNoParamId);
        // The page shown, its Mix at the bottom, then at the top, then at the bottom again (every
        // page's Mix starts between): the knob is where the screen changed.
        const juce::Image before = Screenshot();
        Automate(type, page.mType / 9.0);
        const juce::Image shown = SettledPictureChangedIn(before, section);
        Automate(mix, 0.0);
        const juce::Image bottom = SettledPictureChangedIn(shown, section);
        Automate(mix, 1.0);
        const juce::Image top = SettledPictureChangedIn(bottom, section);
        const juce::Point<int> knob = CentreOfChange(bottom, top, section);
        ASSERT_TRUE(section.contains(knob)) << knob.toString();
        Automate(mix, 0.0);
        SettledPictureChangedIn(top, section);

        // At the bottom the phrase plays the same twice (no sweep is heard).
        const std::vector<float> dry = Phrase(kQuietForTheVoices);
        const double level = Corvane::Test::Rms(dry);
        ASSERT_GT(level, 1e-3);
        const double repeat = RmsOfDifference(dry, Phrase(kQuietForTheVoices));

        // The knob dragged up its range with the X server's mouse: one edit, begun, performed,
        // ended, to the top.
        mPlugin->GetHostContext()->TakeEdits();
        const std::vector<Corvane::Host::HostContext::Edit> edits = DragUp(knob, mix);
        ASSERT_GE(edits.size(), 3u);
        EXPECT_EQ(edits.front().kind, 'b');
        EXPECT_EQ(edits.back().kind, 'e');
        for (size_t i = 1; i + 1 < edits.size(); ++i)
            EXPECT_EQ(edits[i].kind, 'p') << i;
        EXPECT_GT(controller.getParamNormalized(mix), 0.9);
        ASSERT_TRUE(Corvane::Test::XdoTool(
            {"mousemove", std::to_string(mSize.getWidth() / 2), std::to_string(mSize.getHeight() + 20)}));

        const std::vector<float> wet = Phrase(kQuietForEveryTail);
        const double changed = RmsOfDifference(wet, dry);
        EXPECT_GT(changed, level * 0.05) << "changed " << changed << " level " << level;
        EXPECT_GT(changed, repeat * 4.0 + 1e-6) << "changed " << changed << " repeat " << repeat;
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath(std::string("editor-") + page.mMix),
                                {1, int(kThreadsRate), wet});
    }
}
