// The trance-gate editor's pattern slots over fake parameters (rotations that keep the steps past
// the count, the duplication with its cleared seam tie and its 16-step limit, the three writes in
// order), its colour slots, and the animated image whose layout change makes it prepare its frames
// again.
#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/TranceGateSequencerEditor.h"

#include "tests/uitest/UiSession.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

// Runs the slots of a sequencer editor against a fake parameter bank and checks both what the
// editor holds and what it wrote. Load puts a pattern into the bank, notifies the editor and
// empties the bank's journal; Call then runs one slot by name, and the Expect helpers compare the
// results. ExpectPublished compares the whole journal, so it needs a fresh Load before the slot it
// checks. The last test renders an animated image and counts its prepared frames.
constexpr uint32_t kStepOnId = 1;
constexpr uint32_t kTieId = 2;
constexpr uint32_t kCountId = 3;
// What the entries past the step count hold; no slot may touch them.
constexpr char kBeyond = 7;

using Bytes = std::vector<uint8_t>;

class TranceGate : public UiTest
{
protected:
    // 31 positions stand for the counts 2 to 32, so a count n has the normalized value (n - 2) /
    // 30.
    TranceGate() { mBank.mSteps[kCountId] = 31; }

    // The host's pattern: the given heads, kBeyond after them, and the count.
    TranceGateSequencerEditor& Load(const Bytes& inStepOn, const Bytes& inTies)
    {
        const auto fill = [](const Bytes& inHead) {
            std::string bytes(32, kBeyond);
            std::copy(inHead.begin(), inHead.end(), bytes.begin());
            return bytes;
        };
        mBank.mData[kStepOnId] = fill(inStepOn);
        mBank.mData[kTieId] = fill(inTies);
        // Zero is no valid count here, so a count left by an earlier slot cannot pass for a new
        // write in ExpectPublished.
        mBank.mData[kCountId] = std::string(4, '\0');
        // The bank must hold the new bytes before these calls, which carry only the parameter's
        // id.
        mEditor.ParameterValueChanged(int32_t(kStepOnId));
        mEditor.ParameterValueChanged(int32_t(kTieId));
        // Five steps give 3 / 30 = 0.1. The subtraction is unsigned, so a pattern needs at least
        // two steps.
        mBank.HostSets(mEditor, kCountId, float(inStepOn.size() - 2) / 30.0f);
        EXPECT_EQ(mEditor.GetStepCount(), int(inStepOn.size()));
        mBank.mJournal.clear();
        return mEditor;
    }
    void Call(const std::string& inSlot)
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(mEditor.RegisterSlotImpl(inSlot));
        boost::any_cast<std::function<void()>>(mEditor.FindSlot(inSlot)->value)();
    }
    static Bytes Head(const TranceGateSequencerEditor::Steps& inSteps, size_t inCount)
    {
        return Bytes(inSteps.begin(), inSteps.begin() + long(inCount));
    }
    // The three writes in order, the arrays as the editor holds them, the count as 4 bytes.
    void ExpectPublished(int inCount)
    {
        EXPECT_EQ(mBank.mJournal, (std::vector<std::string>{"data 1", "data 2", "data 3"}));
        EXPECT_EQ(mBank.mData[kStepOnId], std::string(mEditor.GetStepOn().begin(), mEditor.GetStepOn().end()));
        EXPECT_EQ(mBank.mData[kTieId], std::string(mEditor.GetTies().begin(), mEditor.GetTies().end()));
        int32_t count = 0;
        // The size check keeps memcpy from reading past the end of a shorter string.
        ASSERT_EQ(mBank.mData[kCountId].size(), sizeof(count));
        std::memcpy(&count, mBank.mData[kCountId].data(), sizeof(count));
        EXPECT_EQ(count, inCount);
    }
    void ExpectBeyondUntouched(size_t inFrom)
    {
        // inFrom is the count after the slot has run: doubling 3 steps rightly fills entries 3 to
        // 5, so the check begins at 6.
        for (size_t i = inFrom; i < 32; ++i)
        {
            EXPECT_EQ(mEditor.GetStepOn()[i], kBeyond) << i;
            EXPECT_EQ(mEditor.GetTies()[i], kBeyond) << i;
        }
    }

    FakeParameterBank mBank;
    // Declared after mBank, so the bank is built before the editor receives its address and
    // destroyed after the editor.
    TranceGateSequencerEditor mEditor{"gate", &mBank, {kStepOnId, kTieId, kCountId}};
};

TEST_F(TranceGate, RotationsMoveOnlyTheActiveStepsAndPublishThePattern)
{
    struct Case
    {
        Bytes mStepOn, mTies, mLeftOn, mLeftTies, mRightOn, mRightTies;
    };
    // With two steps both directions give the same result; the five different values are what
    // tells left from right.
    const Case cases[] = {
        {{1, 0}, {0, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 0}},
        {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, {2, 3, 4, 5, 1}, {20, 30, 40, 50, 10}, {5, 1, 2, 3, 4},
         {50, 10, 20, 30, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStepOn.size());
        const size_t n = c.mStepOn.size();
        Load(c.mStepOn, c.mTies);
        Call("RotateLeft");
        EXPECT_EQ(Head(mEditor.GetStepOn(), n), c.mLeftOn);
        EXPECT_EQ(Head(mEditor.GetTies(), n), c.mLeftTies);
        ExpectPublished(int(n));
        ExpectBeyondUntouched(n);

        Load(c.mStepOn, c.mTies);
        Call("RotateRight");
        EXPECT_EQ(Head(mEditor.GetStepOn(), n), c.mRightOn);
        EXPECT_EQ(Head(mEditor.GetTies(), n), c.mRightTies);
        ExpectPublished(int(n));
        ExpectBeyondUntouched(n);
    }

    // A full pattern: left then right restores it, ties included.
    Bytes on(32), ties(32);
    for (size_t i = 0; i < 32; ++i)
    {
        on[i] = uint8_t(i + 1);
        ties[i] = uint8_t(i % 3 == 0);
    }
    Load(on, ties);
    Call("RotateLeft");
    EXPECT_EQ(mEditor.GetStepOn()[31], 1);
    EXPECT_EQ(mEditor.GetStepOn()[0], 2);
    Call("RotateRight");
    EXPECT_EQ(Head(mEditor.GetStepOn(), 32), on);
    EXPECT_EQ(Head(mEditor.GetTies(), 32), ties);
}

TEST_F(TranceGate, DuplicationAppendsACopyWithTheSeamTieClearedUpTo16Steps)
{
    // 3 steps tied on 0 and 2: 6 steps tied on 0, 3 and 5.
    Load({1, 0, 1}, {1, 0, 1});
    Call("DuplicateSequence");
    EXPECT_EQ(mEditor.GetStepCount(), 6);
    EXPECT_EQ(Head(mEditor.GetStepOn(), 6), (Bytes{1, 0, 1, 1, 0, 1}));
    // A plain copy would give 1 0 1 1 0 1. Index 2, the last step of the first half, loses its
    // tie, while its copy at index 5 keeps it.
    EXPECT_EQ(Head(mEditor.GetTies(), 6), (Bytes{1, 0, 0, 1, 0, 1}));
    ExpectBeyondUntouched(6);
    // The count parameter first, as step index 2n - 2, then the pattern.
    EXPECT_FLOAT_EQ(mBank.mValues[kCountId], 4.0f / 30.0f);
    ASSERT_FALSE(mBank.mJournal.empty());
    EXPECT_EQ(mBank.mJournal.front(), "set 3");
    mBank.mJournal.erase(mBank.mJournal.begin());
    ExpectPublished(6);

    // 16 steps fill all 32; 17 ignore the slot.
    Bytes on(16), ties(16, 0);
    for (size_t i = 0; i < 16; ++i)
        on[i] = uint8_t(i % 2);
    // The only tie sits on the seam: it must vanish at 15 and appear at 31.
    ties[15] = 1;
    Load(on, ties);
    Call("DuplicateSequence");
    EXPECT_EQ(mEditor.GetStepCount(), 32);
    EXPECT_FLOAT_EQ(mBank.mValues[kCountId], 1.0f);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(mEditor.GetStepOn()[i + 16], on[i]) << i;
    EXPECT_EQ(mEditor.GetTies()[15], 0);
    EXPECT_EQ(mEditor.GetTies()[31], 1);

    // Twice 17 is 34, more than the 32 entries; the slot must then leave the count, the arrays and
    // the parameters as they are.
    Load(Bytes(17, 1), Bytes(17, 1));
    Call("DuplicateSequence");
    EXPECT_EQ(mEditor.GetStepCount(), 17);
    EXPECT_TRUE(mBank.mJournal.empty());
    ExpectBeyondUntouched(17);
}

TEST_F(TranceGate, ColourSlotsReadHexadecimalTextOrGiveTransparentWhite)
{
    // Reading skips leading blanks and a 0x prefix and stops at the first character that is no
    // hexadecimal digit, so 12zz gives 0x12. Of nine digits the low 32 bits remain: 1ff00ff00
    // becomes ff00ff00.
    const std::pair<std::string, uint32_t> cases[] = {
        {"ff00ff00", 0xff00ff00u}, {"  0x80112233", 0x80112233u}, {"12zz", 0x12u},
        {"1ff00ff00", 0xff00ff00u}, {"green", 0x00ffffffu},      {"", 0x00ffffffu},
    };
    using TextSlot = std::function<void(const std::string&)>;
    for (const std::string slot : {"SetStepOnColor", "SetCurrentStepOnColor"})
    {
        ASSERT_TRUE(mEditor.RegisterSlotImpl(slot));
        for (const auto& [text, argb] : cases)
        {
            boost::any_cast<TextSlot>(mEditor.FindSlot(slot)->value)(text);
            const juce::Colour colour =
                slot == "SetStepOnColor" ? mEditor.GetStepOnColour() : mEditor.GetCurrentStepOnColour();
            EXPECT_EQ(colour.getARGB(), argb) << slot << " " << text;
        }
    }
    EXPECT_TRUE(mBank.mJournal.empty());
}

class AnimatedImage : public UiTest
{
};

TEST_F(AnimatedImage, ALayoutChangeMakesTheNextRenderingPrepareEveryFrameAgain)
{
    GLAnimatedImage image("anim");
    EXPECT_FALSE(image.IsFrameCacheResetPending());
    GLAnimatedImage::FrameSource::Ptr source(new GLAnimatedImage::FrameSource);
    source->mFrames = {juce::Image(juce::Image::ARGB, 4, 4, true), juce::Image(juce::Image::ARGB, 4, 4, true)};
    image.SetFrameSource(source, false);
    EXPECT_FALSE(image.IsFrameCacheResetPending());
    // A rendering prepares one frame, so it takes two, one before and one after the switch to
    // frame 1, to reach a count of 2.
    image.RenderOpenGLWithinParentContext();
    image.SetCurrentFrame(1);
    image.RenderOpenGLWithinParentContext();
    EXPECT_EQ(image.GetPreparedFrameCount(), 2u);

    // The layout change only marks the cache; the next rendering empties it and prepares anew.
    image.UpdateLayout();
    EXPECT_TRUE(image.IsFrameCacheResetPending());
    EXPECT_EQ(image.GetPreparedFrameCount(), 2u);
    image.RenderOpenGLWithinParentContext();
    EXPECT_FALSE(image.IsFrameCacheResetPending());
    // The count drops from 2 to 1 because the emptied cache has seen only one rendering since.
    EXPECT_EQ(image.GetPreparedFrameCount(), 1u);

    // The same source again, but the second argument true asks for the reset that false did not
    // cause above.
    image.SetFrameSource(source, true);
    EXPECT_TRUE(image.IsFrameCacheResetPending());
}

} // namespace
