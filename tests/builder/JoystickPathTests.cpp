// The joystick path as the builder creates it: its parameters by title and its refusals; with the
// private X server's pointer a click appends a point, a drag near the first point snaps onto it, a
// popup click removes the last point (not below the minimum), a double click centres the first;
// the edited point's mirrors; the two slots; the playhead dot; a picture.
#include "jucecorvanelib/src/widgets/JoystickPath.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace
{

// Four points: P0 .. P3 their X, P4 .. P7 their Y, P8 .. P11 the synced rates, P12 .. P15 the
// unsynced ones; P16 the last active point, P17 the feedback's next point, P18 its position, P19
// the edited point, P20 and P21 the edited X and Y.
class JoystickPathTest : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    JoystickPathTest()
    {
        const float x[] = {0.5f, 0.2f, 0.8f, 0.6f}, y[] = {0.5f, 0.8f, 0.2f, 0.9f};
        for (uint32_t i = 0; i < 4; ++i)
        {
            mParams[i] = {"P" + std::to_string(i), {}, 0, x[i]};
            mParams[4 + i] = {"P" + std::to_string(4 + i), {}, 0, y[i]};
            mParams[8 + i] = {"P" + std::to_string(8 + i), {}, 0, 0.3f};
            mParams[12 + i] = {"P" + std::to_string(12 + i), {}, 0, 0.7f};
        }
        for (uint32_t id : {16u, 17u, 19u})
            mParams[id] = {"P" + std::to_string(id), {"0", "1", "2", "3"}, 0};
        mParams[16].mIndex = 1;
        for (uint32_t id : {18u, 20u, 21u})
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.0f};
    }
    const std::vector<std::pair<int, std::string>> mAll = {
        {0, "Path First Point X"}, {4, "Path First Point Y"}, {8, "Path First Point Rate Synced"},
        {12, "Path First Point Rate UnSynced"}, {16, "Last Active Point Index"}, {17, "Feedback Next Point"},
        {18, "Feedback Position In Segment"}, {19, "Edited Point"}, {20, "Edited X"}, {21, "Edited Y"}};
    bool BuildPath(const std::vector<std::pair<int, std::string>>& inParams, const std::string& inAttributes = {})
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><joystick-path title="J" x="10" y="10" w="300" h="260" nb-points="4" bg-color="FF1E222A" )" +
                          inAttributes + ">";
        for (const auto& [id, title] : inParams)
            xml += R"(<multiple_params param="P)" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
        return Build(xml + "</joystick-path></components></gui>");
    }
    JoystickPath& Path() { return dynamic_cast<JoystickPath&>(*Find("J")); }
    float Value(uint32_t inId) { return mBuilder->mParams[inId].mValue; }
    int Index(uint32_t inId) { return mBuilder->mParams[inId].mIndex; }
    void Set(uint32_t inId, float inValue) { Path().GetParameterController(int32_t(inId))->SetValue(true, inValue); }
    juce::Point<int> ScreenCentre(size_t inPoint)
    {
        const DraggablePoint& point = *Path().GetPoint(inPoint);
        return Path().localPointToGlobal(point.getBounds().getCentre());
    }
    bool Visible(int inCount)
    {
        for (size_t i = 0; i < 4; ++i)
            if (Path().GetPoint(i)->isVisible() != (int(i) < inCount))
                return false;
        return true;
    }
};

TEST_F(JoystickPathTest, ItsParametersGoByTitleAndTheMandatoryOnesAreChecked)
{
    ASSERT_TRUE(BuildPath(mAll)) << mBuilder->GetLastError();
    EXPECT_EQ(Path().GetParamIdFromIdx(3), 3u);    // X of point 3, the first X's id + 3
    EXPECT_EQ(Path().GetParamIdFromIdx(13), 13u);  // the unsynced rate of point 1
    EXPECT_EQ(Path().GetLastActive(), 1);
    EXPECT_TRUE(Visible(2));
    const struct
    {
        size_t mLeftOut;
        const char* mError;
    } refusals[] = {{1, "JoystickPath mandatory X or Y param missing"}, {5, "JoystickPath mandatory feedback param missing"}};
    for (const auto& refusal : refusals)
    {
        auto params = mAll;
        params.erase(params.begin() + long(refusal.mLeftOut));
        EXPECT_FALSE(BuildPath(params));
        EXPECT_NE(Error().find(refusal.mError), std::string::npos) << Error();
    }
}

TEST_F(JoystickPathTest, ThePointerAppendsSnapsRemovesAndCentresPoints)
{
    ASSERT_TRUE(BuildPath(mAll, R"(min-points="2")")) << mBuilder->GetLastError();
    ShowOnScreen();
    // A click on empty space near the bottom left corner: point 2 there, edited.
    const juce::Point<int> corner = Path().localPointToGlobal(juce::Point<int>(50, 220));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(corner.x), std::to_string(corner.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Index(16) == 2; }, 5s));
    EXPECT_TRUE(Visible(3));
    EXPECT_EQ(Index(19), 2);
    EXPECT_NEAR(Value(2), (50.0f - 40.0f) / 220.0f, 1e-4f);
    EXPECT_NEAR(Value(6), 1.0f - (220.0f - 40.0f) / 180.0f, 1e-4f);
    // The edited point's mirrors follow it.
    EXPECT_NEAR(Value(20), Value(2), 1e-6f);
    EXPECT_NEAR(Value(21), Value(6), 1e-6f);

    // Point 2 dragged close to point 0 lands on it.
    const juce::Point<int> from = ScreenCentre(2), to = ScreenCentre(0) + juce::Point<int>(4, -3);
    std::vector<juce::Point<int>> drag;
    for (int step = 0; step <= 8; ++step)
        drag.push_back(from + (to - from) * step / 8);
    PointerGesture(drag);
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Value(2) == Value(0) && Value(6) == Value(4); }, 5s))
        << Value(2) << " " << Value(6);

    // The playhead halfway from point 1 to point 2.
    Set(17, 2.0f / 3.0f);
    Set(18, 0.5f);
    ASSERT_TRUE(Path().DotBounds().has_value());
    const juce::Point<float> halfway = (ScreenCentre(1) + ScreenCentre(2)).toFloat() / 2.0f;
    EXPECT_NEAR(Path().localPointToGlobal(Path().DotBounds()->getCentre()).x, halfway.x, 1.0f);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "700", "500"}));
    Corvane::Test::UiSession::RunFor(300ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Path().getScreenBounds()), "builder",
                                              "joystick-path", {16, 0.01}));
    Set(17, 1.0f / 3.0f);
    Set(18, 0.0f);
    EXPECT_FALSE(Path().DotBounds().has_value());

    // A right click removes the last point, but not below the two of the minimum.
    for (int expected : {1, 1})
    {
        const juce::Point<int> empty = Path().localPointToGlobal(juce::Point<int>(280, 20));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(empty.x), std::to_string(empty.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "3"}));
        Corvane::Test::UiSession::RunUntil([&] { return Index(16) == expected && Visible(expected + 1); }, 5s);
        EXPECT_EQ(Index(16), expected);
    }
    EXPECT_TRUE(Visible(2));

    // A double click on the first point puts it in the centre; on another point nothing.
    Set(0, 0.1f);
    Corvane::Test::UiSession::RunFor(100ms);
    for (size_t point : {size_t(1), size_t(0)})
    {
        const juce::Point<int> at = ScreenCentre(point);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "80", "1"}));
    }
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Value(0) == 0.5f && Value(4) == 0.5f; }, 5s));
    EXPECT_EQ(Value(1), 0.2f);
    EXPECT_EQ(Value(5), 0.8f);
}

TEST_F(JoystickPathTest, TheSlotsResetAndRandomiseThePath)
{
    ASSERT_TRUE(BuildPath(mAll, R"(min-points="3")")) << mBuilder->GetLastError();
    // The minimum raises the active points in the widget (the parameter stays).
    EXPECT_EQ(Path().GetLastActive(), 2);
    EXPECT_EQ(Index(16), 1);
    Path().ResetPath();
    EXPECT_EQ(Index(16), 2);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Value(8 + i), 0.0f);   // the test parameters' default
        EXPECT_EQ(Value(12 + i), 0.0f);
    }
    EXPECT_EQ(Value(1), 0.2f);
    for (int draw = 0; draw < 20; ++draw)
    {
        Path().GenerateRandomPath();
        EXPECT_GE(Index(16), 1);
        EXPECT_EQ(Value(0), 0.5f);
        EXPECT_EQ(Value(4), 0.5f);
        EXPECT_EQ(Value(8 + 1), Value(12 + 1));
    }
}

} // namespace
