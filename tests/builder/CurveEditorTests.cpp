// The curve editors built from XML over fake parameters, driven on the private X server through
// the window's peer: the basic curve editor's points (added, dragged between their neighbours,
// removed), the small view's quantisation and tracking, the curve editor's tools against their
// closed forms with one edit gesture per stroke and its own undo history, and the XY pad and the
// parameter pin. Pictures of each, looked at.
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveEditor.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/XYPad.h"
#include "tests/builder/CurveFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::UiSession;

namespace
{

class Curves : public Corvane::Test::CurveTest
{
protected:
    template <class Sig, class... Args>
    void CallSlot(SmartComponent& ioComponent, const std::string& inName, Args... inArgs)
    {
        ioComponent.RegisterSlotImpl(inName);
        const SignalInfo* info = ioComponent.FindSlot(inName);
        ASSERT_NE(info, nullptr) << inName;
        boost::any_cast<std::function<Sig>>(info->value)(inArgs...);
    }
    void Drag(const std::string& inName, juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        Corvane::Test::MouseDrag(*mView, At(inName, inFrom), At(inName, inTo));
    }
};

const char* kBasic = R"(<basiccurveeditor title="Velo" x="20" y="20" w="300" h="200" fg-color="ff4fc3f7"
                          bg-color="ff1e2127" gap-size="0"/>)";

TEST_F(Curves, TheBasicEditorAddsDragsAndRemovesPointsBetweenTheirNeighbours)
{
    ASSERT_TRUE(BuildCurves(kBasic)) << Error();
    auto& editor = Get<BasicCurveEditor>("Velo");
    // Loaded: two points near the top-left corner, 50 pixels a side without a point image.
    ASSERT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.CentreOf(0), juce::Point<int>(0, 1));
    EXPECT_EQ(editor.CentreOf(1), juce::Point<int>(1, 0));
    EXPECT_EQ(editor.GetPoint(0).getWidth(), 50);

    // A click on empty places adds points in order of x; the new one follows the drag at once.
    Drag("Velo", {150, 100}, {250, 120});
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(250, 120));
    Corvane::Test::MouseClick(*mView, At("Velo", {100, 170}));
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(100, 170));
    EXPECT_EQ(editor.GetPoint(2).getName(), "Velo3");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(editor.GetPoint(i).GetIndex(), i);

    // An inner point stops at its neighbour's x; it stays inside the editor.
    Drag("Velo", {100, 170}, {290, 260});
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(250, 200));

    // A right click removes an inner point and closes the line over it, never the last point.
    Corvane::Test::MouseClick(*mView, At("Velo", {250, 195}), juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(250, 120));
    Corvane::Test::MouseClick(*mView, At("Velo", {250, 120}), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetLinePath().getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 250.0f, 120.0f));

    // Twice the size: the centres and the point side double.
    editor.setSize(600, 400);
    EXPECT_EQ(editor.CentreOf(2), juce::Point<int>(500, 240));
    EXPECT_EQ(editor.GetPoint(2).getWidth(), 100);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "curves-basic"));
}

TEST_F(Curves, FixedEndsGapsAndThePointLimitFollowTheirAttributes)
{
    struct Case
    {
        const char* mAttributes;
        juce::Point<int> mFirst, mLast;   // where the ends land when asked to (120, 50) and (10, 80)
    };
    const Case cases[] = {
        {R"(firstxaxisfixed="1" lastxaxisfixed="1")", {0, 50}, {300, 80}},
        {R"(firstxaxisfixed="true" lastxaxisfixed="0")", {120, 50}, {120, 80}},
        {"", {120, 50}, {120, 80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        ASSERT_TRUE(BuildCurves(std::string(R"(<basiccurveeditor title="E" x="0" y="0" w="300" h="200" )") +
                                c.mAttributes + "/>"))
            << Error();
        auto& editor = Get<BasicCurveEditor>("E");
        editor.PlacePoint(1, 200.0f, 10.0f);
        editor.PlacePoint(0, 120.0f, 50.0f);
        editor.PlacePoint(1, 10.0f, 80.0f);
        EXPECT_EQ(editor.CentreOf(0), c.mFirst);
        EXPECT_EQ(editor.CentreOf(1), c.mLast);
    }

    // A gap of 10 at the reference height, shown at twice the height: the line stops 20 pixels
    // short of both points.
    ASSERT_TRUE(BuildCurves(R"(<basiccurveeditor title="G" x="0" y="0" w="300" h="100" gap-size="10"/>)"));
    auto& gapped = Get<BasicCurveEditor>("G");
    gapped.setSize(300, 200);
    gapped.PlacePoint(1, 200.0f, 0.0f);
    gapped.PlacePoint(0, 0.0f, 0.0f);
    gapped.UpdateCurve();
    EXPECT_EQ(gapped.GetLinePath().getBounds(), juce::Rectangle<float>(20.0f, 0.0f, 160.0f, 0.0f));

    // At the limit a click adds nothing.
    gapped.mMaxPointCount = 2;
    Corvane::Test::MouseClick(*mView, At("G", {100, 150}));
    EXPECT_EQ(gapped.GetPointCount(), 2);
}

// ---- the small view -----------------------------------------------------------------------------------

std::string View(const std::string& inTag, const std::string& inParams, const std::string& inExtra = {})
{
    return "<" + inTag + R"( title="View" x="10" y="10" w="480" h="200" color="ff7ddc6f" )" + inExtra + ">" +
           inParams + "</" + inTag + ">";
}

std::string Role(const std::string& inParam, const std::string& inTitle)
{
    return R"(<multiple_params param=")" + inParam + R"(" title=")" + inTitle + R"("/>)";
}

TEST_F(Curves, TheSmallViewQuantisesTracksAndRefusesAMisSizedCurve)
{
    std::vector<float> ramp(48);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0f + 2.0f * float(i) / 47.0f;
    const uint32_t curve = DataParam("Curve", ramp);
    const uint32_t steps = Param("Steps", 0.0f, 8);
    ASSERT_TRUE(BuildCurves(View("curve-small-view", Role("Curve", "Curve") + Role("Steps", "Quantization"))));
    auto& view = Get<CurveSmallView>("View");
    EXPECT_EQ(view.GetPointCount(), 48);
    // Value index k of the quantisation: 16, 12, 8, 6, 4, 3, 2 steps of 48 points.
    const int expected[8] = {0, 16, 12, 8, 6, 4, 3, 2};
    for (int k = 0; k < 8; ++k)
    {
        mBank.HostSets(view, steps, float(k) / 7.0f);
        EXPECT_EQ(view.GetStepCount(), expected[k]) << k;
    }
    // Index 3: 8 steps of 6 points, the path climbs in 8 flat stairs from the bottom.
    mBank.HostSets(view, steps, 3.0f / 7.0f);
    EXPECT_EQ(view.GetCurvePath().getBounds().getBottom(), 200.0f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(view), "builder", "curves-small-view"));

    // A curve of another size than at loading logs and empties the view.
    SetData(curve, std::vector<float>(47, 0.0f));
    mBank.HostSets(view, curve, 0.0f);
    EXPECT_TRUE(view.GetCurvePath().isEmpty());
    EXPECT_FALSE(view.IsCurveParamDataValid());

    // Without "Curve" the view is refused.
    EXPECT_FALSE(BuildCurves(View("curve-small-view", Role("Steps", "Quantization"))));
    EXPECT_NE(Error().find("Not curve param id for curve-small-view View"), std::string::npos) << Error();
}

TEST_F(Curves, TrackingSweepsTheCurveAndItsFadeFollowsTheAges)
{
    DataParam("Curve", std::vector<float>(129, 0.0f));
    const uint32_t tracking = Param("Track", 0.0f);
    ASSERT_TRUE(BuildCurves(View("curve-small-view", Role("Curve", "Curve") + Role("Track", "Tracking"))));
    auto& view = Get<CurveSmallView>("View");
    struct Step
    {
        float mValue;
        int mDirection, mHead;
    };
    // 0.3: still at point 83; 99.5: moving right at l = -0.5, point round(0.5 x 64) = 32.
    const Step steps[] = {{0.3f, 0, 83}, {99.5f, 1, 32}, {100.875f, 1, 120}};
    for (const Step& s : steps)
    {
        mBank.HostSets(view, tracking, s.mValue);
        EXPECT_EQ(view.GetDirection(), s.mDirection) << s.mValue;
        EXPECT_EQ(view.GetHeadIndex(), s.mHead) << s.mValue;
    }
    // Moving right from 120 across the end to 5 zeroes 120..128 and 0..4 and ages the rest.
    mBank.HostSets(view, tracking, 120.0f / 64.0f - 1.0f + 100.0f);
    mBank.HostSets(view, tracking, 5.0f / 64.0f - 1.0f + 100.0f);
    const std::vector<int>& ages = view.GetAges();
    EXPECT_EQ(ages[125], 0);
    EXPECT_EQ(ages[3], 0);
    EXPECT_EQ(ages[60], 2);
    for (int i = 0; i < 110; ++i)
        mBank.HostSets(view, tracking, 5.0f / 64.0f - 1.0f + 100.0f);
    EXPECT_EQ(view.GetAges()[60], 100);
}

// ---- the curve editor ---------------------------------------------------------------------------------

class CurveTools : public Curves
{
protected:
    void SetUp() override
    {
        mCurve = DataParam("Curve", std::vector<float>(48, 0.0f));
        ASSERT_TRUE(BuildCurves(View("curve-editor", Role("Curve", "Curve"), R"(glow-size="0.2")"))) << Error();
        TakeJournal();
    }
    CurveEditor& Editor() { return Get<CurveEditor>("View"); }
    uint32_t mCurve = 0;
};

// Width 480 (10 pixels a point), height 200, h = 23.5: x = 0 is index 0, x = 470 index 46.
TEST_F(CurveTools, EachToolDrawsItsClosedFormOverTheDraggedRange)
{
    struct Case
    {
        int mTool;
        juce::Point<int> mFrom, mTo;
        std::function<float(int)> mValue;   // the committed value of points 1..46
    };
    const double kSpan = 23.5 * (2.0 * 470.0 / 480.0);
    const Case cases[] = {
        {1, {0, 150}, {470, 50}, [&](int k) { return float(-0.5 + k / kSpan); }},
        {1, {470, 50}, {0, 150}, [&](int k) { return float(-0.5 + k / kSpan); }},
        // The ramp starts at 0 on the left and reaches the pointer's level on the right, either way.
        {2, {470, 100}, {0, 50}, [](int k) { return float(0.5 * (1 - std::exp(-k / 46.0)) / (1 - std::exp(-1.0))); }},
        {3, {0, 100}, {470, 50}, [](int k) { return float(0.5 * std::sin(2.0 * M_PI * k / 46.0)); }},
        {5, {0, 100}, {470, 150}, [](int k) { return k < 23 ? 0.5f : -0.5f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTool);
        SetData(mCurve, std::vector<float>(48, 0.0f));
        Editor().ParameterValueChanged(-1);
        CallSlot<void(int)>(Editor(), "SetActive", c.mTool);
        Drag("View", c.mFrom, c.mTo);
        const std::vector<float> data = Data(mCurve);
        EXPECT_EQ(data[0], 0.0f);
        EXPECT_EQ(data[47], 0.0f);
        for (int k = 1; k <= 46; ++k)
            EXPECT_NEAR(data[size_t(k)], c.mValue(k), 2e-4) << k;
        // One edit gesture of the curve, its data handed over without notification.
        const auto journal = TakeJournal();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front(), "begin " + std::to_string(mCurve));
        EXPECT_EQ(journal.back(), "end " + std::to_string(mCurve));
        EXPECT_EQ(Kinds(journal)["begin"], 1);
        EXPECT_TRUE(Editor().GetPreviewPath().getBounds().isEmpty());
    }
    // The ramp's release leaves the ramp adjustment; the next press is a ramp again.
    CallSlot<void(int)>(Editor(), "SetActive", 2);
    Drag("View", {0, 100}, {240, 50});
    EXPECT_EQ(Editor().GetTool(), 7);
    Corvane::Test::MouseClick(*mView, At("View", {10, 10}));
    EXPECT_EQ(Editor().GetTool(), 7);   // a click without a drag ramps nothing and leaves 7 again
    CallSlot<void(int)>(Editor(), "SetActive", 9);
    EXPECT_EQ(Editor().GetTool(), 7);
}

TEST_F(CurveTools, FreeDrawingIsOneUndoStepTheEraserOnePerMoveAndRedoComesBack)
{
    auto& editor = Editor();
    ASSERT_EQ(editor.GetUndoHistory().size(), 1u);   // the curve as loaded
    CallSlot<void(int)>(editor, "SetActive", 0);
    Drag("View", {0, 50}, {470, 50});
    const std::vector<float> drawn = Data(mCurve);
    EXPECT_NEAR(drawn[20], 0.5f, 1e-6);
    EXPECT_EQ(editor.GetUndoHistory().size(), 2u);
    const auto journal = TakeJournal();
    EXPECT_EQ(Kinds(journal)["begin"], 1);
    EXPECT_GT(Kinds(journal)["data"], 2);

    // The eraser over the right half: one snapshot per move that erased something.
    CallSlot<void(int)>(editor, "SetActive", 6);
    Drag("View", {240, 100}, {470, 100});
    EXPECT_EQ(Data(mCurve)[40], 0.0f);
    EXPECT_NEAR(Data(mCurve)[10], 0.5f, 1e-6);
    const size_t afterErasing = editor.GetUndoHistory().size();
    EXPECT_GE(afterErasing, 6u);

    // Undo steps back through the eraser's moves to the drawn curve, and before it to the flat one.
    for (size_t i = afterErasing; i > 2; --i)
        CallSlot<void()>(editor, "Undo");
    EXPECT_EQ(Data(mCurve), drawn);
    CallSlot<void()>(editor, "Undo");
    EXPECT_EQ(Data(mCurve), std::vector<float>(48, 0.0f));
    CallSlot<void()>(editor, "Undo");   // the first snapshot stays
    EXPECT_EQ(editor.GetUndoHistory().size(), 1u);
    CallSlot<void()>(editor, "Redo");
    EXPECT_EQ(Data(mCurve), drawn);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(editor), "builder", "curves-editor"));
}

// ---- the XY pad and the parameter pin -------------------------------------------------------------------

std::string Pad(const std::string& inAttributes, bool inLock)
{
    return R"(<xypad title="Pad" x="20" y="20" w="200" h="200" bg-color="ff202428" )" + inAttributes + ">" +
           Role("PadX", "XYPad X") + Role("PadY", "XYPad Y") + (inLock ? Role("Lock", "XYPad Lock") : "") +
           R"(<smartcomponent title="Pad Pin" x="0" y="0" w="20" h="20" bg-color="ffff9f43" rounded-corners-size="10">
               <smartcomponent title="Pad Pin Hover" x="0" y="0" w="20" h="20" border-color="ffffffff"
                               border-thickness="2" rounded-corners-size="10"/></smartcomponent></xypad>)";
}

TEST_F(Curves, TheXYPadMovesItsTwoParametersInOneGestureAndPlacesItsPin)
{
    const uint32_t x = Param("PadX", 0.0f), y = Param("PadY", 0.0f);
    ASSERT_TRUE(BuildCurves(Pad("", false))) << Error();
    auto& pad = Get<XYPad>("Pad");
    // X and Y 0: the pin in the bottom-left corner.
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(0, 180));
    struct Case
    {
        juce::Point<int> mPixel;
        juce::Point<float> mValues;
    };
    for (const Case& c : {Case{{0, 0}, {0.0f, 1.0f}}, Case{{200, 200}, {1.0f, 0.0f}}, Case{{100, 100}, {0.5f, 0.5f}},
                          Case{{-30, 300}, {0.0f, 0.0f}}, Case{{55, 145}, {0.25f, 0.25f}}})
        EXPECT_EQ(pad.PositionToValues(c.mPixel.x, c.mPixel.y), c.mValues) << c.mPixel.toString();

    TakeJournal();
    Drag("Pad", {100, 100}, {190, 10});
    EXPECT_EQ(mBank.mValues[x], 1.0f);
    EXPECT_EQ(mBank.mValues[y], 1.0f);
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(180, 0));
    const auto journal = TakeJournal();
    const std::string ids[2] = {std::to_string(x), std::to_string(y)};
    ASSERT_GE(journal.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 2),
              (std::vector<std::string>{"begin " + ids[0], "begin " + ids[1]}));
    EXPECT_EQ(std::vector<std::string>(journal.end() - 2, journal.end()),
              (std::vector<std::string>{"end " + ids[0], "end " + ids[1]}));
    EXPECT_EQ(Kinds(journal)["begin"], 2);

    // The host moves X: the pin follows.
    mBank.HostSets(pad, x, 0.5f);
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(90, 0));
    // The pointer over the pin shows the hover overlay.
    Corvane::Test::MouseMove(*mView, At("Pad", {100, 10}));
    EXPECT_TRUE(pad.IsPinHovered());
    EXPECT_TRUE(Find("Pad Pin Hover")->isVisible());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(pad), "builder", "curves-xypad"));
}

TEST_F(Curves, LockAndJumpToMouseDecideWhatAPressDoes)
{
    Param("PadX", 0.5f);
    Param("PadY", 0.5f);
    const uint32_t lock = Param("Lock", 0.0f);
    ASSERT_TRUE(BuildCurves(Pad(R"(force-lock="0" jump-to-mouse="false")", true))) << Error();
    auto& pad = Get<XYPad>("Pad");
    SmartComponent& pin = *pad.GetPin();
    EXPECT_FALSE(pin.isVisible());
    // Without jump to mouse a press beside the pin writes nothing; the pin shows while pressed only.
    TakeJournal();
    Corvane::Test::MouseClick(*mView, At("Pad", {20, 20}));
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(pin.isVisible());
    // A drag that starts on the pin moves its centre to the mouse.
    Drag("Pad", {100, 100}, {60, 150});
    EXPECT_EQ(pad.GetValues(), juce::Point<float>(50.0f / 180.0f, 1.0f - 140.0f / 180.0f));
    mBank.HostSets(pad, lock, 1.0f);
    EXPECT_TRUE(pin.isVisible());
    mBank.HostSets(pad, lock, 0.0f);
    EXPECT_FALSE(pin.isVisible());
    CallSlot<void(int)>(pad, "OpenOrClosePin", 1);
    EXPECT_TRUE(pin.isVisible());
    CallSlot<void(int)>(pad, "ForceLock", 0);
    EXPECT_FALSE(pin.isVisible());

    // Fewer than two parameters, or no pin, refuse the pad.
    EXPECT_FALSE(BuildCurves(R"(<xypad title="Pad" x="0" y="0" w="100" h="100">)" + Role("PadX", "XYPad X") +
                             "</xypad>"));
    EXPECT_NE(Error().find("XYPad Pad: needs to have at least X and Y params."), std::string::npos) << Error();
    EXPECT_FALSE(BuildCurves(R"(<xypad title="Pad" x="0" y="0" w="100" h="100">)" + Role("PadX", "XYPad X") +
                             Role("PadY", "XYPad Y") + "</xypad>"));
    EXPECT_NE(Error().find("needs to have a Pin smartcomponent called \"Pad Pin\" inside it."), std::string::npos)
        << Error();
}

TEST_F(Curves, AParameterPinGlidesToNewValuesAndIsDraggedWithinItsParent)
{
    const uint32_t x = Param("PX", 0.0f), y = Param("PY", 0.0f);
    ASSERT_TRUE(BuildCurves(R"(<smartcomponent title="Box" x="10" y="10" w="220" h="120" bg-color="ff202428">
                                 <xyparameterpin title="Pin" x="0" y="0" w="20" h="20" time-ms="300"
                                                 bg-color="ff7ddc6f"><multiple_params param="PX"/>
                                   <multiple_params param="PY"/></xyparameterpin></smartcomponent>)"))
        << Error();
    auto& pin = Get<XYParameterPin>("Pin");
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 100));   // placed at once the first time
    mBank.mValues[x] = 0.25f;
    mBank.HostSets(pin, y, 1.0f);
    EXPECT_TRUE(pin.IsAnimating());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 100));
    EXPECT_EQ(pin.GetAnimationTarget(), juce::Point<int>(50, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !pin.IsAnimating(); }));
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(50, 0));
    std::vector<ParamDisplayInfo> infos;
    pin.GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mText, "X:0.250, Y:1.000");

    // Dragged beyond the parent's edge: the values stop at 1 and 0, the pin at the edge.
    TakeJournal();
    Corvane::Test::MouseDrag(*mView, mView->getLocalPoint(&pin, juce::Point<int>(10, 10)).toFloat(),
                             mView->getLocalPoint(&pin, juce::Point<int>(400, 300)).toFloat());
    EXPECT_EQ(mBank.mValues[x], 1.0f);
    EXPECT_EQ(mBank.mValues[y], 0.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(200, 100));
    EXPECT_EQ(Kinds(TakeJournal())["begin"], 2);
}

} // namespace
