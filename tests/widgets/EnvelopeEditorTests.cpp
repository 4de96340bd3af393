// The ADSR envelope editor over fake parameters: its points placed from the values (stage lengths
// through the time curve, levels), a point's drag written back as stage fractions and levels in
// one gesture, the shift drag that moves two stages, a bend handle's drag, the feedback marker on
// the curve, its errors, its colour slots and last-point report, and pictures of its edit states.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/GridLineColours.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "tests/widgets/FakeParameterBank.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <map>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// Parameters by id: ids below 100 are times of 0..30 s on a cubic curve, 100 and above levels,
// 200 the discrete feedback phase of 6 steps, 300 and above curvatures of -10..10.
struct Bank : FakeParameterBank
{
    Bank()
    {
        mSteps[200] = 6;
        mToPlain = [](uint32_t inId, float inValue) {
            if (inId >= 300)
                return 20.0f * inValue - 10.0f;
            return inId < 100 ? 30.0f * inValue * inValue * inValue : inValue;
        };
        mToNormalised = [](uint32_t inId, float inPlain) {
            if (inId >= 300)
                return (inPlain + 10.0f) / 20.0f;
            return inId < 100 ? std::cbrt(inPlain / 30.0f) : inPlain;
        };
    }
};

// attack 1, decay 2, sustain 100, release 3, delay 4, peak 101, feedback phase 200 and position 5.
const std::map<std::string, int> kIds = {{"A", 1},   {"D", 2},     {"S", 100}, {"R", 3},
                                         {"Del", 4}, {"Pk", 101}, {"Ph", 200}, {"Pos", 5}, {"Ac", 300}};

class EnvelopeEditor : public UiTest
{
protected:
    EnvelopeEditor()
    {
        UseBuiltContent();
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            const auto found = kIds.find(inName);
            return found == kIds.end() ? -1 : found->second;
        };
    }

    // Built as the builder does; with the look, the element's common attributes are read too.
    std::unique_ptr<ADSREnvelope> Build(const std::string& inXml, int inWidth = 300, int inHeight = 100,
                                        bool inWithLook = false)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        const auto* node = mDocuments.back()->first_node();
        std::unique_ptr<ADSREnvelope> envelope(ADSREnvelope::Create(node, "env", mShared));
        envelope->setBounds(0, 0, inWidth, inHeight);
        if (inWithLook)
            envelope->InitFromXML(node, mShared);
        envelope->setBounds(0, 0, inWidth, inHeight);
        envelope->UpdateAfterChildrenLoading();
        return envelope;
    }

    std::string ErrorOf(const std::string& inXml)
    {
        try
        {
            Build(inXml);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.rfind('('));
        }
        return "no exception";
    }

    static std::string Params(const std::vector<std::pair<const char*, const char*>>& inPairs)
    {
        std::string text;
        for (const auto& [name, title] : inPairs)
            text += std::string(R"(<multiple_params param=")") + name + R"(" title=")" + title + R"("/>)";
        return text;
    }
    static std::string Adsr()
    {
        return Params({{"A", "attack"}, {"D", "decay"}, {"S", "sustain"}, {"R", "release"}});
    }

    static juce::MouseEvent Drag(juce::Point<float> inFrom, juce::Point<float> inTo, juce::ModifierKeys inMods = {})
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inTo, inMods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, nullptr, nullptr, juce::Time(), inFrom, juce::Time(), 1, true);
    }

    Bank mBank;
    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

} // namespace

TEST_F(EnvelopeEditor, PointsSitWhereTheValuesSay)
{
    // Attack 3.75 s of 30 (normalised 0.5 on the cubic curve), decay 30 s, release 3.75 s; sustain 0.5.
    mBank.mValues = {{1, 0.5f}, {2, 1.0f}, {3, 0.5f}, {100, 0.5f}};
    auto envelope = Build("<adsrenvelope point-size=\"20\">" + Adsr() + "</adsrenvelope>");
    EXPECT_EQ(envelope->TimedStageCount(), 3);
    // A full stage is 100 px wide; linear time follows the plain seconds.
    EXPECT_EQ(envelope->GetPoint(1).GetCentre().x, 0);
    EXPECT_EQ(envelope->GetPoint(2).GetCentre().x, 12);
    EXPECT_EQ(envelope->GetPoint(3).GetCentre().x, 112);
    EXPECT_EQ(envelope->GetPoint(4).GetCentre().x, 124);
    // Sustain 0.5 of (100 - 20 / 2) above the bottom; no peak parameter: the peak at the top.
    EXPECT_EQ(envelope->GetPoint(3).GetCentre().y, 100 - 45);
    EXPECT_EQ(envelope->GetPoint(2).GetCentre().y, 10);
    EXPECT_FALSE(envelope->GetPoint(0).isVisible());
    EXPECT_FALSE(envelope->GetPoint(1).isVisible());

    // The host moves the attack: the chain after it follows.
    mBank.mValues[1] = 1.0f;
    envelope->ParameterValueChanged(1);
    EXPECT_EQ(envelope->GetPoint(2).GetCentre().x, 100);
    EXPECT_EQ(envelope->GetPoint(4).GetCentre().x, 212);

    // Rates and plain values: the fraction is the normalised value turned around.
    auto rates = Build("<adsrenvelope point-size=\"20\" using-rates=\"1\" linear-time=\"0\">" + Adsr() + "</adsrenvelope>");
    EXPECT_EQ(rates->GetPoint(2).GetCentre().x, 0);
    EXPECT_EQ(rates->GetPoint(3).GetCentre().x, 0);
    EXPECT_EQ(rates->GetPoint(4).GetCentre().x, 50);

    // With a delay: four stages of 75 px.
    mBank.mValues[4] = 0.5f;
    auto delayed = Build("<adsrenvelope point-size=\"20\">" + Adsr() + Params({{"Del", "delay"}}) + "</adsrenvelope>");
    EXPECT_EQ(delayed->TimedStageCount(), 4);
    EXPECT_TRUE(delayed->GetPoint(1).isVisible());
    EXPECT_EQ(delayed->GetPoint(1).GetCentre().x, 9);
    EXPECT_EQ(delayed->GetPoint(2).GetCentre().x, 9 + 75);   // the attack moved to its longest above
}

TEST_F(EnvelopeEditor, ADragWritesTheStagesAndTheLevelInOneGesture)
{
    mBank.mValues = {{1, 0.5f}, {2, 1.0f}, {3, 0.5f}, {100, 0.5f}, {101, 1.0f}};
    auto envelope = Build("<adsrenvelope point-size=\"20\" shift-drag-enable=\"true\">" + Adsr() +
                          Params({{"Pk", "peak"}}) + "</adsrenvelope>");
    DraggablePoint& attack = envelope->GetPoint(2);
    const juce::Point<float> at = attack.getLocalBounds().getCentre().toFloat();
    attack.mouseDown(Drag(at, at));
    mBank.mJournal.clear();
    // 38 px to the right, 45 px down: the attack becomes half a stage (15 s), the peak 0.5.
    attack.mouseDrag(Drag(at, at + juce::Point<float>(38, 45)));
    EXPECT_NEAR(std::pow(mBank.mValues[1], 3.0f) * 30.0f, 15.0f, 1e-3);
    EXPECT_NEAR(mBank.mValues[101], 0.5f, 1e-6);
    EXPECT_NEAR(attack.GetCentre().x, 50, 1);
    EXPECT_EQ(attack.GetCentre().y, 55);
    // The decay keeps its length: its point moves with the chain.
    EXPECT_EQ(envelope->GetPoint(3).GetCentre().x - attack.GetCentre().x, 100);
    attack.mouseUp(Drag(at, at + juce::Point<float>(38, 45)));
    EXPECT_EQ(mBank.mJournal, (std::vector<std::string>{"set 1", "set 101", "end 1", "end 2", "end 101"}));

    // Shift: attack and decay change together and the decay point stays; no stage beyond a full one.
    const juce::Point<float> from = attack.getLocalBounds().getCentre().toFloat();
    attack.mouseDown(Drag(from, from));
    const int decayEnd = envelope->GetPoint(3).GetCentre().x;
    const int target = attack.GetCentre().x + 30;
    attack.mouseDrag(Drag(from, from + juce::Point<float>(30, 0), juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(std::pow(mBank.mValues[1], 3.0f) * 30.0f, 30.0f * float(target) / 100.0f, 1e-3);
    EXPECT_NEAR(std::pow(mBank.mValues[2], 3.0f) * 30.0f, 30.0f * float(decayEnd - target) / 100.0f, 1e-3);
    EXPECT_EQ(envelope->GetPoint(3).GetCentre().x, decayEnd);
    // Shortening the attack would make the decay longer than a full stage: the attack stops there.
    attack.mouseDrag(Drag(from, from + juce::Point<float>(-45, 0), juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(std::pow(mBank.mValues[2], 3.0f) * 30.0f, 30.0f, 1e-3);
    attack.mouseUp(Drag(from, from));

    // A drag past the right edge stops there.
    DraggablePoint& release = envelope->GetPoint(4);
    const juce::Point<float> end = release.getLocalBounds().getCentre().toFloat();
    release.mouseDown(Drag(end, end));
    release.mouseDrag(Drag(end, end + juce::Point<float>(500, 0)));
    EXPECT_FLOAT_EQ(mBank.mValues[3], 1.0f);
    release.mouseUp(Drag(end, end));
}

TEST_F(EnvelopeEditor, TheFeedbackMarkerFollowsTheEnginesStageAndPosition)
{
    mBank.mValues = {{1, std::cbrt(1 / 3.0f)}, {2, std::cbrt(1 / 3.0f)}, {3, std::cbrt(1 / 3.0f)}, {100, 0.5f},
                     {200, 0.0f}, {5, 0.0f}};
    auto envelope = Build("<adsrenvelope point-size=\"20\">" + Adsr() +
                          Params({{"Ph", "feedback_current_phase"}, {"Pos", "feedback_phase_position"}}) +
                          "</adsrenvelope>");
    juce::Point<float> marker;
    EXPECT_FALSE(envelope->GetFeedbackPoint(marker));   // idle
    // Step 1 without a delay is the attack (stage 2): half way up the straight attack.
    mBank.mValues[200] = 1.5f / 6.0f;
    mBank.mValues[5] = 0.5f;
    envelope->ParameterValueChanged(200);
    envelope->ParameterValueChanged(5);
    ASSERT_TRUE(envelope->GetFeedbackPoint(marker));
    const auto p1 = envelope->GetPoint(1).GetCentre().toFloat();
    const auto p2 = envelope->GetPoint(2).GetCentre().toFloat();
    EXPECT_NEAR(marker.x, (p1.x + p2.x) / 2, 1e-3);
    EXPECT_NEAR(marker.y, (p1.y + p2.y) / 2, 1e-3);
    // The sustain: on the sustain point.
    mBank.mValues[200] = 3.5f / 6.0f;
    envelope->ParameterValueChanged(200);
    ASSERT_TRUE(envelope->GetFeedbackPoint(marker));
    EXPECT_EQ(marker, envelope->GetPoint(3).GetCentre().toFloat());
}

TEST_F(EnvelopeEditor, TheFeedbackDisplaysTraceFollowsTheCurveAndThePlayedStage)
{
    mBank.mValues = {{1, std::cbrt(1 / 3.0f)}, {2, std::cbrt(1 / 3.0f)}, {3, std::cbrt(1 / 3.0f)}, {100, 0.5f},
                     {200, 0.0f}, {5, 0.5f}};
    const std::string feedback =
        Params({{"Ph", "feedback_current_phase"}, {"Pos", "feedback_phase_position"}}) + "</adsrenvelope>";
    // Without a type the toolkit paints it all; with one the OpenGL pass draws it.
    EXPECT_FALSE(Build("<adsrenvelope point-size=\"20\">" + Adsr() + feedback, 400)->IsOpenGLRendered());
    auto envelope = Build("<adsrenvelope point-size=\"20\" line-thickness=\"4\" feedback-type=\"hard-scanner\">" +
                              Adsr() + feedback,
                          400);
    EXPECT_TRUE(envelope->IsOpenGLRendered());
    FunctionTrace trace = envelope->BuildFunctionTrace();
    EXPECT_EQ(trace.mFeedbackType, FunctionTrace::kHardScanner);
    EXPECT_FLOAT_EQ(trace.mFeedbackWidth, 100.0f);   // "feedback-width" -1: a quarter of 400
    EXPECT_FLOAT_EQ(trace.mThickness, 4.0f);
    EXPECT_FLOAT_EQ(trace.mGlowSize, 6.0f);
    // The outline's vertices moved right by half the line, y up, with 64 spare points.
    const juce::Path path = envelope->BuildEnvelopePath();
    ASSERT_EQ(trace.mVertices.size(), size_t(2 * trace.mPointCount + 128));
    juce::Path::Iterator it(path);
    ASSERT_TRUE(it.next());
    EXPECT_FLOAT_EQ(trace.mVertices[0], it.x1 + 2.0f);
    EXPECT_FLOAT_EQ(trace.mVertices[1], 100.0f - it.y1);

    // The played position by stage: before any stage the first point, after the last none.
    const struct
    {
        float mStep;   // of the 6 steps
        float mX;      // -1: the sustain point's x; -2: half way through the attack
    } rows[] = {{0, 0.0f}, {1, -2.0f}, {3, -1.0f}, {5.5f, 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mStep);
        mBank.mValues[200] = (row.mStep + 0.5f) / 6.0f;
        envelope->ParameterValueChanged(200);
        trace = envelope->BuildFunctionTrace();
        const float expected = row.mX == -1.0f   ? float(envelope->GetPoint(3).GetCentre().x)
                               : row.mX == -2.0f ? (envelope->GetPoint(1).GetCentre().x +
                                                    envelope->GetPoint(2).GetCentre().x) / 2.0f
                                                 : float(envelope->GetPoint(0).GetCentre().x) * (row.mStep == 0);
        EXPECT_FLOAT_EQ(trace.mFeedbackX0, expected);
        EXPECT_FLOAT_EQ(trace.mFeedbackX1, expected);
    }
    EXPECT_EQ(ErrorOf("<adsrenvelope feedback-type=\"sweep\">" + Adsr() + "</adsrenvelope>"),
              "[ADSR] Unknown feedback type sweep");
}

TEST_F(EnvelopeEditor, GridLineColours)
{
    const juce::Colour grid(0xC8FFFFFFu);   // alpha 200
    const struct
    {
        uint64_t mCount, mIndex;
        int mAlpha;
    } rows[] = {{1, 0, 200},  {11, 3, 200},  {32, 0, 200}, {32, 8, 200}, {32, 4, 135}, {32, 12, 135},
                {32, 2, 70},  {16, 4, 200},  {16, 5, 70},  {12, 3, 200}, {12, 4, 70},  {24, 8, 200},
                {24, 4, 70}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.mCount << " " << row.mIndex);
        EXPECT_EQ(GridLineColours::Column(row.mCount, row.mIndex, grid).getAlpha(), row.mAlpha);
    }
    EXPECT_EQ(GridLineColours::Row(grid), juce::Colour(0x46FFFFFFu));   // 200 x 0.35
}

TEST_F(EnvelopeEditor, ABendHandleDragBendsItsStageInOneGesture)
{
    mBank.mValues = {{1, std::cbrt(1 / 3.0f)}, {2, 0.5f}, {3, 0.5f}, {100, 0.5f}, {300, 0.5f}};
    auto envelope = Build("<adsrenvelope point-size=\"20\" allow-curve-edition=\"true\">" + Adsr() +
                          Params({{"Ac", "att_curve"}}) + "</adsrenvelope>");
    ASSERT_NE(envelope->GetHandle(0), nullptr);
    EXPECT_EQ(envelope->GetHandle(1), nullptr);
    BendableSegment& handle = *envelope->GetHandle(0);
    // A straight attack: the handle half way along it.
    const auto p1 = envelope->GetPoint(1).GetCentre();
    const auto p2 = envelope->GetPoint(2).GetCentre();
    const int middle = p1.x + (p2.x - p1.x) / 2;
    EXPECT_EQ(handle.getBounds().getCentreX(), middle);
    EXPECT_EQ(handle.getBounds().getCentreY(), int(p1.y + (p2.y - p1.y) * double(middle - p1.x) / (p2.x - p1.x)));

    // 50 px up in one step: e^-1 - 1, written as the curve parameter's value.
    mBank.mJournal.clear();
    const juce::Point<float> at{25, 25};
    handle.mouseDown(Drag(at, at));
    handle.mouseDrag(Drag(at, at + juce::Point<float>(0, -50)));
    handle.mouseUp(Drag(at, at + juce::Point<float>(0, -50)));
    EXPECT_NEAR(mBank.mValues[300] * 20 - 10, std::exp(-1.0) - 1.0, 1e-5);
    EXPECT_EQ(mBank.mJournal, (std::vector<std::string>{"begin 300", "set 300", "end 300"}));
    // The stage now bulges upward: the handle sits above the straight line.
    EXPECT_LT(handle.getBounds().getCentreY(), (p1.y + p2.y) / 2);

    // A double click straightens it again.
    handle.mouseDoubleClick(Drag(at, at));
    EXPECT_NEAR(mBank.mValues[300], 0.5f, 1e-6);
}

TEST_F(EnvelopeEditor, ErrorsAndEditStates)
{
    EXPECT_EQ(ErrorOf("<adsrenvelope>" + Params({{"A", "attack"}, {"D", "decay"}, {"R", "release"}}) + "</adsrenvelope>"),
              "env: Missing required parameter sustain.");
    EXPECT_EQ(ErrorOf("<adsrenvelope>" + Adsr() + Params({{"Pos", "feedback_current_phase"}}) + "</adsrenvelope>"),
              "[ADSR] Feedback Current Phase must be discrete");
    mBank.mValues = {{1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {100, 0.5f}};
    auto envelope = Build("<adsrenvelope index=\"3\">" + Adsr() + "</adsrenvelope>");
    ASSERT_TRUE(envelope->RegisterSlotImpl("adsrenvelope_status"));
    boost::any_cast<std::function<void(int, int)>>(envelope->FindSlot("adsrenvelope_status")->value)(0, 1);
    EXPECT_EQ(envelope->GetEditState(), 3);   // another envelope's number
    boost::any_cast<std::function<void(int, int)>>(envelope->FindSlot("adsrenvelope_status")->value)(2, 1);
    EXPECT_EQ(envelope->GetEditState(), 1);
    EXPECT_FALSE(envelope->GetPoint(2).isVisible());
    EXPECT_FALSE(envelope->hitTest(envelope->GetPoint(2).getX() + 2, envelope->GetPoint(2).getY() + 2));
}

TEST_F(EnvelopeEditor, SlotsColourThePointsAndHandlesAndTheLastPointIsReportedWhileEdited)
{
    mBank.mValues = {{1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {100, 0.5f}, {300, 0.5f}};
    SmartComponent panel("panel");
    panel.setSize(600, 100);
    panel.setVisible(true);
    auto envelope = Build("<adsrenvelope point-size=\"20\" allow-curve-edition=\"true\" pt-dot-size=\"0.5\">" + Adsr() +
                          Params({{"Ac", "att_curve"}}) + "</adsrenvelope>");
    panel.addAndMakeVisible(*envelope);
    std::vector<double> sent;
    boost::any_cast<Signal<void(double)>*>(envelope->FindSignal("SendLastPtPosition")->value)
        ->connect([&](double inPosition) { sent.push_back(inPosition); });
    const auto ask = boost::any_cast<std::function<void()>>(envelope->FindSlot("LastPtPositionAsked")->value);

    // The release point's right edge over the panel's width, asked and on entering the editing
    // state; over the editor's own width for a shared time scale, and only while the panel shows.
    const double expected = double(float(envelope->GetPoint(4).getRight()) / 600.0f);
    ask();
    EXPECT_EQ(sent, std::vector<double>{expected});
    EXPECT_FLOAT_EQ(envelope->GetLastPointPosition(),
                    float(envelope->GetPoint(4).getRight()) / float(envelope->getWidth()));
    panel.setVisible(false);
    EXPECT_EQ(envelope->GetLastPointPosition(), 0.0f);
    panel.setVisible(true);
    envelope->SetEditState(0);
    ask();
    EXPECT_EQ(envelope->GetLastPointPosition(), 0.0f);
    envelope->SetEditState(3);
    EXPECT_EQ(sent, (std::vector<double>{expected, expected}));

    // The points' inner dot with the element's dot size, then the handles; text that is no
    // number gives transparent white.
    using TextSlot = std::function<void(const std::string&)>;
    boost::any_cast<TextSlot>(envelope->FindSlot("SetPointInnerDotColor")->value)("ff00ff00");
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(envelope->GetPoint(i).GetStyle().mDotColour, juce::Colour(0xff00ff00u)) << i;
        EXPECT_FLOAT_EQ(envelope->GetPoint(i).GetStyle().mDotSize, 0.5f) << i;
    }
    ASSERT_TRUE(envelope->RegisterSlotImpl("SetSegmentPointColor"));
    boost::any_cast<TextSlot>(envelope->FindSlot("SetSegmentPointColor")->value)("ff112233");
    EXPECT_EQ(envelope->GetHandle(0)->mColour, juce::Colour(0xff112233u));
    boost::any_cast<TextSlot>(envelope->FindSlot("SetSegmentPointColor")->value)("zz");
    EXPECT_EQ(envelope->GetHandle(0)->mColour, juce::Colour(0x00FFFFFFu));

    // An envelope so short that its release point reaches past the editor's left edge still sets
    // the scale; one of no length at all sets none.
    for (const float release : {0.3f, 0.0f})
    {
        SCOPED_TRACE(release);
        mBank.mValues = {{1, 0.0f}, {2, 0.0f}, {3, release}, {100, 0.5f}};
        auto tiny = Build("<adsrenvelope point-size=\"20\">" + Adsr() + "</adsrenvelope>", 600);
        panel.addAndMakeVisible(*tiny);
        EXPECT_LT(tiny->GetPoint(4).getX(), 0);
        EXPECT_EQ(tiny->GetLastPointPosition(),
                  release > 0.0f ? float(tiny->GetPoint(4).getRight()) / float(tiny->getWidth()) : 0.0f);
        EXPECT_EQ(tiny->GetPoint(4).GetCentre().x > 0, release > 0.0f);
    }
}

TEST_F(EnvelopeEditor, PicturesOfTheEditStates)
{
    mBank.mValues = {{1, std::cbrt(0.3f)}, {2, std::cbrt(0.45f)}, {3, std::cbrt(0.8f)}, {100, 0.6f},
                     {200, 3.5f / 6.0f}, {5, 0.0f}};
    const std::string xml = R"(<adsrenvelope x="0" y="0" w="240" h="90" bg-color="ff1e2127" fg-color="ff4fc3f7" hl-color="ffffb300"
        point-size="40" line-thickness="2" fake-decay-release-curve="-4" pt-color="ffffffff"
        grid-color="40ffffff" horizontal-grid="16" vertical-grid="4">)" +
                            Adsr() + Params({{"Ph", "feedback_current_phase"}, {"Pos", "feedback_phase_position"}}) +
                            "</adsrenvelope>";
    std::vector<std::unique_ptr<ADSREnvelope>> states;
    for (int state = 0; state < 4; ++state)
    {
        states.push_back(Build(xml, 240, 90, true));
        states.back()->setVisible(true);
        states.back()->SetEditState(3 - state);
    }
    // Editing, highlighted, dimmed and idle, each with its points.
    std::vector<juce::Image> images;
    for (auto& state : states)
        images.push_back(RenderComponent(*state));
    const juce::Image picture = RenderPainted(2 * 250 + 10, 2 * 100 + 10, [&](juce::Graphics& g) {
        for (size_t i = 0; i < images.size(); ++i)
            g.drawImageAt(images[i], 10 + int(i % 2) * 250, 10 + int(i / 2) * 100);
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "adsr_envelope"));
}
