// The velocity and note curve editors built from XML over fake parameters on the private X server:
// the velocity curve's points read from and written to their parameters (quantised to 1/127, the
// count as count / pairs) as one edit gesture, the velocity bars and their fade; the note curve's
// 384-byte block and its 128-value note table written and read back exactly, the table against
// its closed forms, the repair of a corrupted block, the note glows. Pictures looked at.
#include "jucecorvanelib/src/widgets/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/VelocityCurveEditor.h"
#include "tests/builder/CurveFixture.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

std::string Entry(const std::string& inParam)
{
    return R"(<multiple_params param=")" + inParam + R"("/>)";
}

class VelocityCurve : public Corvane::Test::CurveTest
{
protected:
    // 128 feedback slots, the count (pairs + 1 values) and the pairs, with the points given.
    std::string Element(int inPairs, const std::vector<juce::Point<float>>& inPoints, int inExtraParams = 0)
    {
        std::string params;
        for (int k = 0; k < 128; ++k)
        {
            mFeedback.push_back(Param("Fb" + std::to_string(k), 0.0f));
            params += Entry("Fb" + std::to_string(k));
        }
        mCount = Param("Count", float(inPoints.size()) / float(inPairs), inPairs + 1);
        params += Entry("Count");
        for (int i = 0; i < inPairs + inExtraParams; ++i)
        {
            const juce::Point<float> p = size_t(i) < inPoints.size() ? inPoints[size_t(i)] : juce::Point<float>();
            mPairs.push_back(Param("X" + std::to_string(i), p.x));
            params += Entry("X" + std::to_string(i));
            if (i < inPairs)
            {
                mPairs.push_back(Param("Y" + std::to_string(i), p.y));
                params += Entry("Y" + std::to_string(i));
            }
        }
        return R"(<velocitycurveeditor title="Vel" x="10" y="10" w="254" h="254" fg-color="ff4fc3f7">)" + params +
               "</velocitycurveeditor>";
    }
    VelocityCurveEditor& Editor() { return Get<VelocityCurveEditor>("Vel"); }
    std::vector<uint32_t> mFeedback;
    uint32_t mCount = 0;
    std::vector<uint32_t> mPairs;
};

TEST_F(VelocityCurve, PointsComeFromTheirParametersAndADragWritesThemAllAsOneGesture)
{
    ASSERT_TRUE(BuildCurves(Element(4, {{0.3f, 0.0f}, {0.5f, 0.25f}, {0.6f, 1.0f}}))) << Error();
    auto& editor = Get<VelocityCurveEditor>("Vel");
    EXPECT_EQ(editor.mMaxPointCount, 4u);
    // Three points: the first at x 0 and the last at 1 whatever their parameters hold.
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.CentreOf(0), juce::Point<int>(0, 254));
    EXPECT_EQ(editor.CentreOf(1), juce::Point<int>(127, 190));
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(254, 0));

    // The middle point dragged 40 pixels right and 50 up: the count and every pair are written,
    // quantised to 1/127, inside one edit gesture of each parameter.
    TakeJournal();
    Corvane::Test::MouseDrag(*mView, At("Vel", {127, 190}), At("Vel", {167, 140}));
    ASSERT_EQ(editor.CentreOf(1), juce::Point<int>(167, 140));
    const struct
    {
        uint32_t mId;
        float mValue;
    } written[] = {{mCount, 3.0f / 4.0f},           {mPairs[0], 0.0f},
                   {mPairs[1], 0.0f},               {mPairs[2], std::round(167.0f * 127.0f / 254.0f) / 127.0f},
                   {mPairs[3], std::round(127.0f - 140.0f * 127.0f / 254.0f) / 127.0f},
                   {mPairs[4], 1.0f},               {mPairs[5], 1.0f}};
    for (const auto& w : written)
        EXPECT_FLOAT_EQ(mBank.mValues[w.mId], w.mValue) << w.mId;
    const auto journal = TakeJournal();
    ASSERT_FALSE(journal.empty());
    int begins = 0, ends = 0;
    bool endSeen = false;
    for (const auto& entry : journal)
    {
        if (entry.rfind("begin", 0) == 0)
        {
            ++begins;
            EXPECT_FALSE(endSeen) << entry;
        }
        if (entry.rfind("end", 0) == 0)
        {
            ++ends;
            endSeen = true;
        }
    }
    EXPECT_EQ(begins, 7);
    EXPECT_EQ(ends, 7);
    EXPECT_EQ(journal.back().rfind("end", 0), 0u);

    // The host moves a pair and the count: the points follow; a count of 1 changes nothing.
    // (x read back as 84 / 127 of the width: the written value's step.)
    mBank.HostSets(editor, mPairs[3], 0.5f);
    EXPECT_EQ(editor.CentreOf(1), juce::Point<int>(168, 127));
    mBank.mValues[mPairs[6]] = 0.8f;
    mBank.mValues[mPairs[7]] = 0.9f;
    mBank.HostSets(editor, mCount, 1.0f);
    ASSERT_EQ(editor.GetPointCount(), 4);
    mBank.HostSets(editor, mCount, 0.25f);
    EXPECT_EQ(editor.GetPointCount(), 4);

    // A right click removes an inner point and writes the new count at once.
    Corvane::Test::MouseClick(*mView, At("Vel", editor.CentreOf(1)), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(editor.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(mBank.mValues[mCount], 0.75f);
}

TEST_F(VelocityCurve, PlayedVelocitiesShowAsBarsFromTheCurveThatFade)
{
    ASSERT_TRUE(BuildCurves(Element(2, {{0.0f, 0.0f}, {1.0f, 1.0f}}))) << Error();
    auto& editor = Editor();
    // Points of 50 pixels: a bar at v sits at (254 - 50) v + 25, from the diagonal down.
    mBank.HostSets(editor, mFeedback[3], 0.5f);
    mBank.HostSets(editor, mFeedback[9], 1.0f);
    mBank.HostSets(editor, mFeedback[12], 0.0f);
    mBank.HostSets(editor, mFeedback[13], 1.5f);
    EXPECT_EQ(editor.GetActivity(3), 20);
    EXPECT_EQ(editor.GetActivity(9), 20);
    EXPECT_EQ(editor.GetActivity(12), 0);
    EXPECT_EQ(editor.GetActivity(13), 0);
    EXPECT_FLOAT_EQ(editor.CurveYAt(127.0f), 127.0f);
    EXPECT_TRUE(editor.IsFading());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "curves-velocity"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !editor.IsFading(); }));
    EXPECT_EQ(editor.GetActivity(3), 0);

    // An odd number of point parameters refuses the editor.
    EXPECT_FALSE(BuildCurves(Element(2, {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1)));
    EXPECT_NE(Error().find("Velocity curve editor - Wrong number of curve parameters"), std::string::npos) << Error();
}

// ---- the note curve editor ----------------------------------------------------------------------------

class NoteCurve : public Corvane::Test::CurveTest
{
protected:
    std::string Element(bool inWithTable, const std::string& inAttributes = {})
    {
        std::string params;
        for (int k = 0; k < 128; ++k)
        {
            mFeedback.push_back(Param("Note" + std::to_string(k), 0.0f));
            params += Entry("Note" + std::to_string(k));
        }
        mCurve = Param("Curve", 0.0f);
        mBank.mData[mCurve] = std::string(reinterpret_cast<const char*>(&mStored), sizeof(mStored));
        params += Entry("Curve");
        if (inWithTable)
        {
            mTable = Param("Table", 0.0f);
            mBank.mData[mTable] = std::string(512, '\0');
            params += Entry("Table");
        }
        return R"(<notecurveeditor title="Notes" x="10" y="10" w="381" h="200" segment-color="ffffb74d"
                     max-points="32" max-tension="10" widgets-scale="0.25" text-color="ffb0b4bc" )" +
               inAttributes + ">" + params + "</notecurveeditor>";
    }
    NoteCurveEditor& Editor() { return Get<NoteCurveEditor>("Notes"); }
    NoteCurveBlock Stored() const
    {
        NoteCurveBlock block;
        const std::string& bytes = mBank.mData.at(mCurve);
        EXPECT_EQ(bytes.size(), 384u);
        std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof(block)));
        return block;
    }
    std::vector<float> Table() const
    {
        const std::string& bytes = mBank.mData.at(mTable);
        std::vector<float> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    }
    NoteCurveBlock mStored;
    std::vector<uint32_t> mFeedback;
    uint32_t mCurve = 0;
    uint32_t mTable = 0;
};

TEST_F(NoteCurve, TheBlockAndTheNoteTableAreWrittenAndReadBackExactly)
{
    mStored.mCount = 3;
    mStored.mX[1] = 0.5f;
    mStored.mX[2] = 1.0f;
    mStored.mY[0] = 1.0f;
    mStored.mY[1] = 0.0f;
    mStored.mY[2] = 0.5f;
    mStored.mCurve[1] = 4.0f;
    ASSERT_TRUE(BuildCurves(Element(true))) << Error();
    auto& editor = Editor();
    ASSERT_EQ(editor.GetActiveCount(), 3);
    EXPECT_FLOAT_EQ(editor.mSegmentCurve[1], 0.7f);   // (10 + 4) / 20

    // The middle point dragged: one gesture of the curve and the table, the block holds the
    // editor's points and curves, zeros past the count.
    TakeJournal();
    const juce::Point<int> middle = editor.GetPoint(1).GetCentre();
    Corvane::Test::MouseDrag(*mView, At("Notes", middle), At("Notes", middle + juce::Point<int>(-40, 60)));
    const NoteCurveBlock stored = Stored();
    const NoteCurveBlock built = editor.BuildBlock();
    EXPECT_EQ(std::memcmp(&stored, &built, sizeof(stored)), 0);
    EXPECT_EQ(stored.mCount, 3);
    EXPECT_FLOAT_EQ(stored.mX[1], editor.mPointX[1]);
    EXPECT_LT(stored.mX[1], 0.5f);
    EXPECT_GT(stored.mY[1], 0.0f);
    EXPECT_FLOAT_EQ(stored.mCurve[1], 4.0f);
    EXPECT_EQ(stored.mX[3], 0.0f);
    EXPECT_EQ(stored.mCurve[2], 0.0f);
    const auto journal = TakeJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().rfind("begin", 0), 0u);
    EXPECT_EQ(journal.back().rfind("end", 0), 0u);

    // The table: the first segment straight, the second bent by its curve.
    const std::vector<float> table = Table();
    ASSERT_EQ(table.size(), 128u);
    const auto computed = editor.ComputeNoteTable();
    EXPECT_EQ(table, std::vector<float>(computed.begin(), computed.end()));
    const float h = 200.0f;
    const auto centre = [&](int i) { return editor.GetPoint(i).GetCentre().toFloat(); };
    for (int i = 1; i < 127; ++i)
    {
        const float px = float(int(float(i) * 381.0f * 0.007874016f));
        const int segment = px < centre(1).x ? 0 : 1;
        const juce::Point<float> l = centre(segment), r = centre(segment + 1);
        const float f = segment == 0 ? 0.0f : 4.0f;
        const float y = f == 0.0f ? (r.y - l.y) * (px - l.x) / (r.x - l.x) + l.y
                                  : std::expm1((px - l.x) * f / (r.x - l.x)) * (r.y - l.y) / std::expm1(f) + l.y;
        EXPECT_NEAR(table[size_t(i)], 1.0f - y / h, 1e-5f) << i;
    }

    // A block arriving from a preset: the points follow and the editor's copy is the block.
    NoteCurveBlock preset;
    preset.mCount = 4;
    const float xs[4] = {0.0f, 0.25f, 0.75f, 1.0f}, ys[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    std::memcpy(preset.mX, xs, sizeof(xs));
    std::memcpy(preset.mY, ys, sizeof(ys));
    preset.mCurve[2] = -3.0f;
    mBank.mData[mCurve] = std::string(reinterpret_cast<const char*>(&preset), sizeof(preset));
    editor.ParameterValueChanged(int32_t(mCurve));
    ASSERT_EQ(editor.GetActiveCount(), 4);
    EXPECT_EQ(std::memcmp(&editor.GetBlock(), &preset, sizeof(preset)), 0);
    const NoteCurveBlock rebuilt = editor.BuildBlock();
    EXPECT_EQ(std::memcmp(&preset, &rebuilt, sizeof(preset)), 0);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "curves-notes"));
}

TEST_F(NoteCurve, ACorruptedBlockIsRepairedAndPlayedNotesGlow)
{
    Corvane::Test::LogCapture log({"preset"}, "curve_block_tests");
    ASSERT_TRUE(BuildCurves(Element(false, R"(send-to-processor="0")"))) << Error();
    auto& editor = Editor();
    EXPECT_EQ(editor.GetActiveCount(), 2);
    EXPECT_TRUE(log.Contains("Note curve editor : corrupted preset data"));
    // Without the table nothing but the curve is written.
    const juce::Point<int> last = editor.GetPoint(1).GetCentre();
    Corvane::Test::MouseDrag(*mView, At("Notes", last - juce::Point<int>(1, 0)), At("Notes", last + juce::Point<int>(-1, 80)));
    EXPECT_EQ(Stored().mCount, 2);
    EXPECT_EQ(mTable, 0u);

    mBank.HostSets(editor, mFeedback[60], 1.0f);
    mBank.HostSets(editor, mFeedback[61], 0.5f);
    mBank.HostSets(editor, mFeedback[62], 0.0f);
    EXPECT_EQ(editor.GetGlowHeight(60), 200);
    EXPECT_EQ(editor.GetGlowCounter(61), 20);
    EXPECT_EQ(editor.GetGlowHeight(61), 0);
    EXPECT_EQ(editor.GetGlowCounter(62), 0);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "curves-notes-glow"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !editor.IsGlowing(); }));

    // With the table asked for, 129 parameters are too few.
    mIds.clear();
    mFeedback.clear();
    EXPECT_FALSE(BuildCurves(Element(false)));
    EXPECT_NE(Error().find("Note curve editor - Wrong number of parameters"), std::string::npos) << Error();
}

} // namespace
