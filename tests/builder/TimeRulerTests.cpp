// The time ruler built from a test GUI document: its zoom limits and slots, the window it
// announces, its refusals, and on the private X server its drags with the X server's pointer
// (a dead zone, then zoom about the pressed point; sideways scroll) and the double-click reset.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

// A ruler in a strip of 360 px, the strip its viewport; its band is the top 30 px of 40.
std::string TimeRulerDocument(const std::string& inAttributes)
{
    return R"(<gui><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Strip" x="20" y="40" w="360" h="40" bg-color="FF262B35">
        <timeruler title="Ruler" x="0" y="0" w="360" h="40" bg-color="FF2E3440"
          fg-color="FFD8DEE9" text-color="FFD8DEE9" text-fontsize="11" )" +
           inAttributes + R"(/>
      </smartcomponent></components></gui>)";
}

// What the ruler announces.
struct WindowRecorder : DeclarativeUI::Slots
{
    WindowRecorder()
    {
        RegisterSlot("Window", DeclarativeUI::e_void_double_double, std::function<void(double, double)>([this](double v, double s) {
                         mWindows.emplace_back(v, s);
                     }));
    }
    std::vector<std::pair<double, double>> mWindows;
};

class TimeRulerTest : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    TimeRuler& Ruler() const { return dynamic_cast<TimeRuler&>(*Find("Ruler")); }
    void Listen()
    {
        ASSERT_TRUE(DeclarativeUI::SignalConnector(Ruler(), mRecorder).Connect("ZoomChanged", "Window"));
        mRecorder.mWindows.clear();
    }
    // The time under a point of the strip.
    double TimeAt(int inStripX) const
    {
        return double(inStripX - Ruler().getX()) / double(Ruler().getWidth()) * double(Ruler().GetMaxTime());
    }
    WindowRecorder mRecorder;
};

TEST_F(TimeRulerTest, SlotsAndLimitsKeepTheWindowInsideTheAxis)
{
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" default_zoom="2")"))) << mBuilder->GetLastError();
    Listen();
    struct Case
    {
        double fraction;
        float zoom;
    };
    for (const Case& c : {Case{0.0, 2.0f}, Case{0.5, 1.0f / float(0.5 * double(1.05f))}, Case{1.0, 1.0f}, Case{-1.0, 2.0f}})
    {
        SCOPED_TRACE(c.fraction);
        ASSERT_TRUE(CallSlot<void(double)>(Ruler(), "AutoZoom", c.fraction));
        EXPECT_FLOAT_EQ(Ruler().GetZoom(), c.zoom);
        EXPECT_EQ(Ruler().getX(), 0);
        EXPECT_EQ(Ruler().getWidth(), int(360.0f * c.zoom));
        ASSERT_FALSE(mRecorder.mWindows.empty());
        EXPECT_DOUBLE_EQ(mRecorder.mWindows.back().first, 1.0 / double(c.zoom));
        EXPECT_DOUBLE_EQ(mRecorder.mWindows.back().second, 0.0);
    }
    // A window from outside is taken without an echo.
    mRecorder.mWindows.clear();
    ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 0.25, 0.5)));
    EXPECT_FLOAT_EQ(Ruler().GetZoom(), 4.0f);
    EXPECT_EQ(Ruler().getWidth(), 1440);
    EXPECT_EQ(Ruler().getX(), -720);
    EXPECT_TRUE(mRecorder.mWindows.empty());
    // Beyond the end it stops at the end.
    ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 0.25, 0.9)));
    EXPECT_EQ(Ruler().getX(), 360 - 1440);

    // The shortest label interval bounds the zoom, also after the axis grows.
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" min-time-interval="0.5")")));
    EXPECT_EQ(Ruler().GetMaxZoomFactor(), 20);
    ASSERT_TRUE(CallSlot<void(double)>(Ruler(), "SetMaxValue", 40.0));
    EXPECT_EQ(Ruler().GetMaxZoomFactor(), 80);
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" min-time-interval="20")")));
    EXPECT_EQ(Ruler().GetMaxZoomFactor(), 1);
    ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 0.1, 0.0)));
    EXPECT_FLOAT_EQ(Ruler().GetZoom(), 1.0f);

    // Label intervals: the list given, or the default one for a text that is no list.
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" specific-zoom-levels="0.5, 2,10")")));
    EXPECT_EQ(Ruler().GetMarkerIntervals(), (std::vector<float>{0.5f, 2.0f, 10.0f}));
    EXPECT_EQ(Ruler().ChooseIntervals(36.0f, 60.0f), (std::pair<float, float>{2.0f, 10.0f}));
    EXPECT_EQ(Ruler().ChooseIntervals(1.0f, 60.0f), (std::pair<float, float>{1.0f, 1.0f}));
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" specific-zoom-levels="fast")")));
    EXPECT_EQ(Ruler().GetMarkerIntervals().size(), 10u);
}

TEST_F(TimeRulerTest, ADocumentWithoutItsAxisIsRefused)
{
    struct Case
    {
        std::string attributes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"(ruler_height="30")", "Time Ruler - undefined max time value"},
        {"", "Time Ruler - undefined max time value"},
        {R"(max_time="10")", "Time Ruler - undefined ruler height"},
        {R"(ruler_height="30" max_time="10" max-zoom-factor="8" min-time-interval="1")",
         "TimeRuler 'Ruler': max-zoom-factor and min-time-interval are mutually exclusive."},
        {R"(ruler_height="30" max_time="10" zoom_reset="maybe")", "zoom_reset"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        EXPECT_FALSE(Build(TimeRulerDocument(c.attributes)));
        EXPECT_NE(mBuilder->GetLastError().find(c.message), std::string::npos) << mBuilder->GetLastError();
    }
}

// With the X server's pointer: a drag down in the band zooms in about the pressed point once it
// has left the dead zone, a drag to the left shows a later part, a double click shows the whole
// axis again; each step is announced.
TEST_F(TimeRulerTest, DragsZoomAboutThePressedPointAndScroll)
{
    ASSERT_TRUE(Build(TimeRulerDocument(R"(ruler_height="30" max_time="10" zoom_reset="1")"))) << mBuilder->GetLastError();
    ShowOnScreen();
    Listen();
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "builder", "time-ruler"));

    // Half the band (15 px) changes nothing.
    PointerGesture(DragPoints(Ruler(), {90, 10}, {90, 22}));
    EXPECT_FLOAT_EQ(Ruler().GetZoom(), 1.0f);

    const double pressedTime = TimeAt(90);
    PointerGesture(DragPoints(Ruler(), {90, 10}, {90, 90}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Ruler().GetZoom() > 1.2f; }, std::chrono::seconds(5)));
    EXPECT_NEAR(TimeAt(90), pressedTime, 10.0 * 2.0 / double(Ruler().getWidth())) << "the pressed time stays put";
    EXPECT_NEAR(mRecorder.mWindows.back().first, 1.0 / double(Ruler().GetZoom()), 1e-6);
    const float zoomed = Ruler().GetZoom();
    UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "builder", "time-ruler-zoomed"));

    const int before = Ruler().getX();
    const juce::Point<int> from = Ruler().getLocalPoint(Find("Strip"), juce::Point<int>(300, 10));
    PointerGesture(DragPoints(Ruler(), from, from - juce::Point<int>(160, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Ruler().getX() < before - 100; }, std::chrono::seconds(5)));
    EXPECT_FLOAT_EQ(Ruler().GetZoom(), zoomed) << "a sideways drag only scrolls";
    EXPECT_GT(mRecorder.mWindows.back().second, 0.0);
    EXPECT_GE(Ruler().getX(), 360 - Ruler().getWidth());

    const juce::Point<int> at = Ruler().localPointToGlobal(Ruler().getLocalPoint(Find("Strip"), juce::Point<int>(180, 10)));
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Ruler().GetZoom() == 1.0f; }, std::chrono::seconds(5)));
    EXPECT_EQ(Ruler().getX(), 0);
    EXPECT_EQ(mRecorder.mWindows.back(), (std::pair<double, double>{1.0, 0.0}));
}

// A synced ruler in the same strip; the element's attributes and children as given.
std::string SyncedDocument(const std::string& inAttributes, const std::string& inChildren = {})
{
    return R"(<gui><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Strip" x="20" y="40" w="360" h="80" bg-color="FF262B35">
        <syncedtimeruler title="Ruler" x="0" y="0" w="360" h="80" ruler_height="30" bg-color="FF2E3440"
          fg-color="FF88C0D0" text-color="FFD8DEE9" text-fontsize="11" marker-text-color="FFD8DEE9" )" +
           inAttributes + ">" + inChildren + R"(</syncedtimeruler>
      </smartcomponent></components></gui>)";
}

TEST(SyncedTimeRulerSteps, LevelsAndLabels)
{
    struct Case
    {
        int32_t resolution, step, level;
        const char* label;
    };
    const std::vector<Case> cases = {
        {4, 0, 0, "1"},      {4, 5, 1, "2.2"},     {6, 6, 0, "2"},      {6, 3, 1, ""},      {8, 2, 1, "1.2"},
        {8, 3, 2, ""},       {12, 13, 3, "2.1.2"}, {16, 5, 3, "1.2.2"}, {16, 4, 1, "1.2"},  {24, 1, 4, ""},
        {24, 2, 3, "1.1.2"}, {32, 34, 3, "2.1.2"}, {32, 33, 4, ""},     {32, 8, 1, "1.2"},  {5, 3, 4, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.resolution) + " " + std::to_string(c.step));
        EXPECT_EQ(SyncedTimeRuler::StepLevel(c.step, c.resolution), c.level);
        EXPECT_EQ(SyncedTimeRuler::FormatBarBeatLabel(c.step, c.resolution), c.label);
    }
}

// The three kinds from one element: a fixed grid (every fourth bar labelled when bars are dense),
// one whose parameter picks the resolution and keeps the length in bars, one whose first
// parameter switches between the grid and the free axis; and the refusals.
TEST_F(TimeRulerTest, SyncedRulersFollowTheirGridAndParameters)
{
    ASSERT_TRUE(Build(SyncedDocument(R"(length="256" resolution="16")"))) << mBuilder->GetLastError();
    auto* fixed = dynamic_cast<SyncedTimeRuler*>(Find("Ruler"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetMaxTime(), 256.0f);
    EXPECT_EQ(fixed->GetMaxZoomFactor(), 256);
    EXPECT_FALSE(fixed->GetLabelLevels()[0]) << "16 bars do not fit 360 px";
    EXPECT_TRUE(fixed->GetGridLevels()[0]);
    EXPECT_FALSE(fixed->GetGridLevels()[1]) << "64 beats would need 1920 px";
    ShowOnScreen();
    UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "builder", "synced-time-ruler"));
    // Zoomed in, the detail follows the width.
    ASSERT_TRUE((CallSlot<void(double, double)>(*fixed, "NewZoom", 0.125, 0.0)));
    EXPECT_TRUE(fixed->GetLabelLevels()[0]);
    EXPECT_TRUE(fixed->GetGridLevels()[1]);
    UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "builder", "synced-time-ruler-zoomed"));

    mParams[1] = {"Grid", {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4"}, 3};
    ASSERT_TRUE(Build(SyncedDocument(R"(length="128" param="Grid" max-synced-zoom="8")"))) << mBuilder->GetLastError();
    auto* controlled = dynamic_cast<SyncedTimeRulerControlled*>(Find("Ruler"));
    ASSERT_NE(controlled, nullptr);
    EXPECT_EQ(controlled->GetResolution(), 12);
    EXPECT_EQ(controlled->GetMaxTime(), 48.0f) << "four bars of 12";
    EXPECT_EQ(controlled->GetMaxZoomFactor(), 8);
    mBuilder->mParams[1].mIndex = 0;
    controlled->ParameterValueChanged(1);
    EXPECT_EQ(controlled->GetResolution(), 32);
    EXPECT_EQ(controlled->GetMaxTime(), 128.0f);
    EXPECT_EQ(controlled->GetMaxZoomFactor(), 32) << "a change sets the limit back";

    mParams[1] = {"Sync", {"Free", "Synced"}, 0};
    mParams[2] = {"Other", {"A", "B"}, 0};
    ASSERT_TRUE(Build(SyncedDocument(R"(length="64" resolution="16")",
                                     R"(<multiple_params param="Sync"/><multiple_params param="Other"/>)")))
        << mBuilder->GetLastError();
    auto* syncable = dynamic_cast<SyncableTimeRuler*>(Find("Ruler"));
    ASSERT_NE(syncable, nullptr);
    EXPECT_FALSE(syncable->IsSynced());
    mBuilder->mParams[2].mIndex = 1;
    syncable->ParameterValueChanged(2);
    EXPECT_FALSE(syncable->IsSynced()) << "only the first parameter switches";
    mBuilder->mParams[1].mIndex = 1;
    syncable->ParameterValueChanged(1);
    EXPECT_TRUE(syncable->IsSynced());

    struct Refusal
    {
        std::string attributes;
        const char* message;
    };
    for (const Refusal& r : {Refusal{R"(resolution="16")", "Synced Time Ruler - undefined length"},
                             Refusal{R"(length="64")", "Synced Time Ruler - undefined resolution"}})
    {
        SCOPED_TRACE(r.message);
        EXPECT_FALSE(Build(SyncedDocument(r.attributes)));
        EXPECT_NE(mBuilder->GetLastError().find(r.message), std::string::npos) << mBuilder->GetLastError();
    }
}

// A ruler over an envelope editor of the strip's width, and the action that scrolls the ruler
// while a point of the editor is dragged near the edges of what shows.
std::string ScrollDocument(const std::string& inAction)
{
    return R"(<gui><components x="0" y="0" w="440" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Strip" x="20" y="40" w="400" h="160" bg-color="FF262B35">
        <timeruler title="Ruler" x="0" y="0" w="400" h="30" ruler_height="30" max_time="12" bg-color="FF2E3440"
          fg-color="FFD8DEE9" text-color="FFD8DEE9" text-fontsize="11"/>
        <adsrenvelope title="Envelope" x="0" y="40" w="400" h="110" point-size="20">
          <multiple_params param="Attack" title="attack"/><multiple_params param="Decay" title="decay"/>
          <multiple_params param="Sustain" title="sustain"/><multiple_params param="Release" title="release"/>
        </adsrenvelope>
      </smartcomponent></components><actions>)" +
           inAction + "</actions></gui>";
}

class MouseBoundsScrollTest : public TimeRulerTest
{
protected:
    MouseBoundsScrollTest()
    {
        mParams[10] = {"Attack", {}, 0, 0.25f};
        mParams[11] = {"Decay", {}, 0, 0.25f};
        mParams[12] = {"Sustain", {}, 0, 0.5f};
        mParams[13] = {"Release", {}, 0, 0.25f};
    }
    ADSREnvelope& Envelope() const { return dynamic_cast<ADSREnvelope&>(*Find("Envelope")); }
    MouseBoundsScroll& Action() const { return dynamic_cast<MouseBoundsScroll&>(*mBuilder->GetAction("Scroll")); }
    static constexpr const char* kAction =
        R"(<mouseboundsscroll title="Scroll" dragged-comp="Envelope" time-ruler="Ruler"/>)";
};

// The ruler 1200 px wide in a strip of 400: the need for a point dragged at P with the ruler at
// x, within half a point of either edge of what shows, kept inside the ruler's range.
TEST_F(MouseBoundsScrollTest, TheNeedFollowsThePointNearTheEdgesWithinTheRange)
{
    ASSERT_TRUE(Build(ScrollDocument(kAction))) << mBuilder->GetLastError();
    ASSERT_EQ(Ruler().GetBaseWidth(), 400);
    Envelope().mScrollIndex = 2;
    const int half = int(Envelope().GetPoint(2).GetDiameter() * 0.5f);
    ASSERT_GT(half, 0);
    struct Case
    {
        double start;   // of the window shown, a third of the axis
        int x;          // the ruler's place it gives
        int p;
        int need;
    };
    const std::vector<Case> cases = {
        {0.25, -300, 300 + half - 5, 5},          // near the left edge
        {0.25, -300, 300 + 200, 0},               // in the middle
        {0.25, -300, 700 - half + 10, -10},       // near the right edge
        {0.25, -300, 300 - 40, half + 40},        // past the left edge
        {0.0, 0, half - 5, 0},                    // at the start nothing lies further left
        {2.0 / 3.0, -800, 1200 - half + 3, 0},    // at the end nothing lies further right
        {0.0625, -75, 0, 75},                     // kept within the range: as far as the start
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.p);
        ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 1.0 / 3.0, c.start)));
        ASSERT_EQ(Ruler().getX(), c.x);
        Envelope().mScrollX = c.p;
        EXPECT_EQ(Action().ScrollNeed(), c.need);
    }
    // One step moves the ruler by the need.
    ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 1.0 / 3.0, 0.25)));
    Envelope().mScrollX = 300 + half - 5;
    Action().timerCallback();
    EXPECT_EQ(Ruler().getX(), -295);

    struct Refusal
    {
        std::string action;
        const char* message;
    };
    for (const Refusal& r : {Refusal{R"(<mouseboundsscroll title="Scroll" time-ruler="Ruler"/>)", "Attribute (dragged-comp) required not defined"},
                             Refusal{R"(<mouseboundsscroll title="Scroll" dragged-comp="Nothing" time-ruler="Ruler"/>)",
                                     "Dragged Comp Nothing not found for MouseBoundsScroll Scroll"},
                             Refusal{R"(<mouseboundsscroll title="Scroll" dragged-comp="Strip" time-ruler="Ruler"/>)",
                                     "Dragged Comp Strip is not a IMouseDragAutoComp "},
                             Refusal{R"(<mouseboundsscroll title="Scroll" dragged-comp="Envelope" time-ruler="Strip"/>)",
                                     "TimerRuler Strip is not a TimeRuler "}})
    {
        SCOPED_TRACE(r.message);
        EXPECT_FALSE(Build(ScrollDocument(r.action)));
        EXPECT_NE(mBuilder->GetLastError().find(r.message), std::string::npos) << mBuilder->GetLastError();
    }
}

// With the X server's pointer: a point dragged out of what shows on the left scrolls the ruler
// step by step while the button is held, the point following the content, until the point is
// in sight again (it cannot pass the point before it); the release stops the steps.
TEST_F(MouseBoundsScrollTest, AHeldPointScrollsTheRulerUntilReleased)
{
    ASSERT_TRUE(Build(ScrollDocument(kAction))) << mBuilder->GetLastError();
    ShowOnScreen();
    ASSERT_TRUE((CallSlot<void(double, double)>(Ruler(), "NewZoom", 1.0 / 3.0, 0.25)));
    ASSERT_EQ(Ruler().getX(), -300);
    DraggablePoint& attack = Envelope().GetPoint(2);
    const juce::Point<int> from = attack.localPointToGlobal(attack.getLocalBounds().getCentre());
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(from.x), std::to_string(from.y)}));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(from.x + 2 * step), std::to_string(from.y)}));
        UiSession::RunFor(std::chrono::milliseconds(20));
    }
    // Held still: the steps go on by themselves.
    const int half = int(attack.GetDiameter() * 0.5f);
    EXPECT_TRUE(UiSession::RunUntil(
        [&] { return Ruler().getX() > -300 && Envelope().mScrollX + Ruler().getX() >= half; }, std::chrono::seconds(10)))
        << Ruler().getX() << " " << Envelope().mScrollX;
    EXPECT_EQ(Envelope().mScrollIndex, 2);
    EXPECT_TRUE(Action().isTimerRunning()) << "until the release";
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !Action().isTimerRunning(); }, std::chrono::seconds(5)));
}

} // namespace
} // namespace Corvane::Test
