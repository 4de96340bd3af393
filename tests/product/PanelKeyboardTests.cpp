// The panel's keyboard with the X server's pointer: the Keys switch shows it below the message bar,
// the panel taller by it and nothing under it (and takes it away again), a held key sounds its
// note at its pitch, a drag across the keys plays each one in turn, and the notes the host plays
// light their keys until they end (a picture of the keyboard with a chord).

#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/SoftKeyboard.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>

using Corvane::Host::MidiMessage;
using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;

namespace
{
constexpr int32_t kBlock = 256;
constexpr double kRate = 48000.0;
constexpr int kFirstNote = 36;   // the note of the keyboard's first key
constexpr int kPanelHeight = 790, kKeyboardHeight = 120;

double PitchOf(int inNote)
{
    return 440.0 * std::pow(2.0, (inNote - 69) / 12.0);
}

class PanelKeyboard : public ProductTest::PanelInProcess
{
protected:
    void SetUp() override
    {
        PanelInProcess::SetUp();
        if (HasFatalFailure())
            return;
        Click("Keyboard Switch");
        ASSERT_TRUE(UiSession::RunUntil([&] { return Find("Keyboard Page")->isShowing(); }, 10s));
        ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.getHeight() == kPanelHeight + kKeyboardHeight; }, 10s))
            << mRoot.getHeight();
    }
    Corvane::JuceCorvaneLib::IButton& Key(int inNote)
    {
        auto* keyboard = dynamic_cast<Corvane::JuceCorvaneLib::SoftKeyboard*>(Find("Keyboard"));
        if (keyboard == nullptr || keyboard->GetKey(inNote - kFirstNote) == nullptr)
            throw std::runtime_error("no key for note " + std::to_string(inNote));
        return *keyboard->GetKey(inNote - kFirstNote);
    }
    // The value of the note's keyboard parameter, as the controller holds it.
    float NoteValue(int inNote) { return mProduct.mController->GetParamValue(Id("KeyboardNote" + std::to_string(inNote + 1))); }
    // A point low on the note's key (white keys: below the black ones), on the screen.
    juce::Point<int> Low(int inNote)
    {
        const juce::Component& key = Key(inNote);
        return key.localPointToGlobal(juce::Point<int>(key.getWidth() / 2, key.getHeight() * 7 / 8));
    }
    static void MoveTo(juce::Point<int> inAt)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
    }
    // Renders while the message thread takes what the pointer did; the left channel.
    std::vector<float> Render(int inBlocks)
    {
        std::vector<float> out;
        for (int block = 0; block < inBlocks; ++block)
        {
            const std::vector<float> played = mProduct.Play(1, kBlock);
            out.insert(out.end(), played.begin(), played.end());
            UiSession::RunFor(1ms);
        }
        return out;
    }
    // The frequency over the second half of the rendered audio.
    static double LateFrequency(const std::vector<float>& inAudio)
    {
        return Corvane::Test::FrequencyByZeroCrossings({inAudio.begin() + long(inAudio.size() / 2), inAudio.end()}, kRate);
    }
};

// The showing components outside the subtree and not holding it whose bounds meet its bounds.
std::vector<std::string> ComponentsOver(const juce::Component& inRoot, const juce::Component& inSubtree)
{
    std::vector<std::string> over;
    const juce::Rectangle<int> area = inSubtree.getScreenBounds();
    std::function<void(const juce::Component&)> walk = [&](const juce::Component& inComponent) {
        for (const juce::Component* child : inComponent.getChildren())
        {
            if (child == &inSubtree || !child->isShowing())
                continue;
            if (!child->isParentOf(&inSubtree) && child->getScreenBounds().intersects(area))
                over.push_back(child->getName().toStdString());
            walk(*child);
        }
    };
    walk(inRoot);
    return over;
}

} // namespace

// The Keys switch made the panel taller by the keyboard, which lies below the message bar and
// meets no other component; at another size the keyboard stays below it; switched off, the panel
// takes its own height again.
TEST_F(PanelKeyboard, TheKeyboardLiesBelowThePanelAndTheSwitchTakesItsHeightAway)
{
    juce::Component& page = *Find("Keyboard Page");
    const juce::Component& bar = *Find("Status Bar");
    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, kPanelHeight, 1200, kKeyboardHeight));
    EXPECT_GE(page.getY(), bar.getBottom());
    EXPECT_EQ(ComponentsOver(mRoot, page), std::vector<std::string>{});
    EXPECT_FALSE(Corvane::Test::SavePicture(SettledPicture(mRoot.getScreenBounds()), "product",
                                            "panel-keyboard-shown")
                     .empty());

    mBuilder.SetResolution("150%");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.getHeight() == kPanelHeight + kKeyboardHeight; }, 10s))
        << mRoot.getHeight();
    EXPECT_EQ(page.getY(), kPanelHeight);
    EXPECT_EQ(ComponentsOver(mRoot, page), std::vector<std::string>{});
    mBuilder.SetResolution("100%");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.getHeight() == kPanelHeight + kKeyboardHeight; }, 10s));

    Click("Keyboard Switch");
    EXPECT_TRUE(UiSession::RunUntil([&] { return mRoot.getHeight() == kPanelHeight && !page.isVisible(); }, 10s))
        << mRoot.getHeight();
}

TEST_F(PanelKeyboard, AHeldKeySoundsItsNoteUntilItIsReleased)
{
    // A 440 (note 69) held: the key lights, the note sounds at its pitch.
    MoveTo(Low(69));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return NoteValue(69) > 0.0f; }, 10s));
    const std::vector<float> held = Render(60);
    EXPECT_TRUE(Key(69).GetToggleState());
    EXPECT_GT(Corvane::Test::Rms(held), 1e-3);
    EXPECT_NEAR(LateFrequency(held), 440.0, 440.0 * 0.01);
    Corvane::Test::WriteWav(Corvane::Test::TestAudioPath("panel-keyboard-a440"), {1, int(kRate), held});

    // Released, the key goes dark and the note fades away.
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return NoteValue(69) == 0.0f; }, 10s));
    const std::vector<float> after = Render(750);
    EXPECT_FALSE(Key(69).GetToggleState());
    EXPECT_LT(Corvane::Test::Rms(after.data() + after.size() - 4800, 4800), Corvane::Test::Rms(held) * 0.01);
}

TEST_F(PanelKeyboard, ADragAcrossTheKeysPlaysAGlissando)
{
    // From C 60 to G 67 over the white keys: each key the pointer reaches sounds at its pitch while
    // the one it left ends.
    const int notes[] = {60, 62, 64, 65, 67};
    MoveTo(Low(notes[0]));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    for (size_t i = 0; i < std::size(notes); ++i)
    {
        SCOPED_TRACE(notes[i]);
        if (i > 0)
            MoveTo(Low(notes[i]));
        ASSERT_TRUE(UiSession::RunUntil([&] { return NoteValue(notes[i]) > 0.0f; }, 10s));
        if (i > 0)
            EXPECT_EQ(NoteValue(notes[i - 1]), 0.0f);
        const std::vector<float> step = Render(40);
        EXPECT_GT(Corvane::Test::Rms(step), 1e-3);
        EXPECT_NEAR(LateFrequency(step), PitchOf(notes[i]), PitchOf(notes[i]) * 0.01);
    }
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return NoteValue(67) == 0.0f; }, 10s));
}

TEST_F(PanelKeyboard, TheNotesTheHostPlaysLightTheirKeys)
{
    // A chord from the host lights its three keys (and no other) while it is held.
    const auto lit = [&] {
        std::string keys;
        for (int note = 60; note < 72; ++note)
            keys += Key(note).GetToggleState() ? '1' : '.';
        return keys;
    };
    std::vector<MidiMessage> on, off;
    for (uint8_t note : {uint8_t(60), uint8_t(64), uint8_t(67)})
    {
        on.push_back({0, {0x90, note, 100}});
        off.push_back({0, {0x80, note, 0}});
    }
    mProduct.Play(1, kBlock, on);
    EXPECT_TRUE(UiSession::RunUntil(
        [&] {
            mProduct.Play(1, kBlock);
            return lit() == "1...1..1....";
        },
        10s))
        << lit() << " " << NoteValue(60);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("Keyboard Page")->getScreenBounds()), "product",
                                              "panel-keyboard-chord"));
    mProduct.Play(1, kBlock, off);
    EXPECT_TRUE(UiSession::RunUntil(
        [&] {
            mProduct.Play(1, kBlock);
            return lit() == "............";
        },
        10s))
        << lit();
}
