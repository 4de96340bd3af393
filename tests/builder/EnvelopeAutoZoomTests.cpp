// The envelope editors' shared time scale ("multienvautozoom") built from a GUI document: asked,
// it sends the furthest last point of the editors shown, and a zoom box fed with it widens its
// editor so that the envelope fills the width; a change of the view's current preset asks again;
// what it refuses, with its texts.
#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class EnvelopeAutoZoom : public Corvane::Test::BuilderTest
{
protected:
    EnvelopeAutoZoom()
    {
        Corvane::Test::UseBuiltContent();
        // Two envelopes of two points: A ends at a quarter of the range, B at a tenth.
        const std::pair<const char*, float> params[] = {{"AX0", 0.0f},  {"AY0", 0.0f}, {"AX1", 0.25f}, {"AY1", 1.0f},
                                                        {"AC0", 0.5f},  {"ACount", 0.0f}, {"BX0", 0.0f}, {"BY0", 1.0f},
                                                        {"BX1", 0.1f},  {"BY1", 0.0f}, {"BC0", 0.5f},  {"BCount", 0.0f}};
        uint32_t id = 1;
        for (const auto& [name, value] : params)
            mParams[id++] = {name, {}, 0, value};
    }
    static std::string Editor(const std::string& inLetter, int inY)
    {
        std::string points;
        for (const char* role : {"X0", "Y0", "X1", "Y1", "C0"})
            points += R"(<multiple_params param=")" + inLetter + role + R"(" title=")" + role + R"("/>)";
        const std::string y = std::to_string(inY);
        return R"(<zoomablecomponent title="Zoom )" + inLetter + R"(" x="0" y=")" + y +
               R"(" w="200" h="80" attached_comp="Env )" + inLetter +
               R"(" zooming="0" scroll-x-on-drag="0" show-scrollbar="horizontal">
                 <loopablemultisegment title="Env )" +
               inLetter + R"(" x="0" y="0" w="200" h="80" segment-color="FF4FC3F7" max-points="2" constrained-last-point="0" widgets-scale="0.25">)" + points +
               R"(<multiple_params param=")" + inLetter + R"(Count" title="EnvelopLastActivePointIndex"/>
                 </loopablemultisegment></zoomablecomponent>)";
    }
    bool BuildEnvelopes(const std::string& inAction)
    {
        const bool built = Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + Editor("A", 0) + Editor("B", 100) +
                     R"(<button title="Not An Editor" x="0" y="200" w="50" h="20"/></components><actions>)" +
                     inAction + "</actions></gui>");
        // The view laid out and shown, as the editor's window shows it.
        if (built)
        {
            mView->setVisible(true);
            for (const char* zoom : {"Zoom A", "Zoom B"})
                Find(zoom)->UpdateLayout();
        }
        return built;
    }
    MultiEnvAutoZoom& Action() const { return *dynamic_cast<MultiEnvAutoZoom*>(mBuilder->GetAction("Auto Zoom")); }
    double Ask()
    {
        double sent = -1.0;
        boost::any_cast<DeclarativeUI::Signal<void(double)>*>(Action().FindSignal("SendLastPtPosition")->value)
            ->connect([&](double inValue) { sent = inValue; });
        boost::any_cast<std::function<void()>>(Action().FindSlot("LastPtPositionAsked")->value)();
        return sent;
    }
};

const char* const kBothFed = R"(<multienvautozoom title="Auto Zoom"><comp name="Env A"/><comp name="Env B"/></multienvautozoom>
    <connect src="Auto Zoom" signal="SendLastPtPosition" dest="Zoom A" slot="ZoomToFit"/>
    <connect src="Auto Zoom" signal="SendLastPtPosition" dest="Zoom B" slot="ZoomToFit"/>)";

} // namespace

TEST_F(EnvelopeAutoZoom, TheLongestEnvelopeShownFillsTheWidthOfEveryEditor)
{
    ASSERT_TRUE(BuildEnvelopes(kBothFed)) << Error();
    auto* a = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Env A"));
    auto* b = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Env B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A's last point (a quarter of the range) is the furthest: its right edge, as a part of the width.
    const double partA = double(a->GetPoint(1).getRight()) / 200.0;
    EXPECT_GT(partA, 0.25);
    EXPECT_LT(partA, 0.3);
    // Both editors on A's scale, scrolled to their start: widened until A's last point ends at
    // the box's right edge (the point keeps its size as the editor widens, so the fit is sent
    // again while it moves; the last answer is the scale the editors have).
    const double sent = Ask();
    EXPECT_LT(sent, partA);
    EXPECT_GT(sent, 0.25);
    const auto endsAtTheRightEdge = [](const LoopableMultipointEnvelopEditor* inEditor) {
        const int right = inEditor->GetPoint(1).getRight();
        return right <= 201 && right >= 198;
    };
    for (auto* editor : {a, b})
    {
        EXPECT_EQ(editor->getWidth(), int(std::lround(200.0 / sent)));
        EXPECT_EQ(editor->getX(), 0);
    }
    EXPECT_TRUE(endsAtTheRightEdge(a)) << a->GetPoint(1).getRight();

    // Asked again, the scale stays; with A hidden, B's envelope sets it.
    const int width = a->getWidth();
    Ask();
    EXPECT_EQ(a->getWidth(), width);
    Find("Zoom A")->setVisible(false);
    EXPECT_LT(Ask(), sent);
    EXPECT_TRUE(endsAtTheRightEdge(b)) << b->GetPoint(1).getRight();
    // Nothing shown: the editors span the whole range again.
    Find("Zoom B")->setVisible(false);
    EXPECT_EQ(Ask(), 0.0);
    EXPECT_EQ(b->getWidth(), 200);
}

TEST_F(EnvelopeAutoZoom, AChangeOfTheCurrentPresetFitsTheEditorsAgainOnceTheyHaveTheirValues)
{
    struct Manager : IPresetManager
    {
        Manager() : IPresetManager(nullptr) {}
    } manager;
    mPresetManager = &manager;
    ASSERT_TRUE(BuildEnvelopes(kBothFed)) << Error();
    auto* a = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Env A"));
    ASSERT_NE(a, nullptr);
    // The editors still span the whole range: the notice asks for the scale on the message
    // thread's next turn, not while the preset is being applied.
    manager.NotifyCurrentPresetChanged();
    EXPECT_EQ(a->getWidth(), 200);
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return a->getWidth() > 600; }, std::chrono::seconds(10)))
        << a->getWidth();
    EXPECT_EQ(Find("Env B")->getWidth(), a->getWidth());
    EXPECT_GE(a->GetPoint(1).getRight(), 198);
    // The view goes before the manager and leaves its listeners.
    mBuilder.reset();
    manager.NotifyCurrentPresetChanged();
    mPresetManager = nullptr;
}

TEST_F(EnvelopeAutoZoom, AnEmptyListSendsZeroAndTheDocumentsFaultsAreRefused)
{
    ASSERT_TRUE(BuildEnvelopes(R"(<multienvautozoom title="Auto Zoom"/>)")) << Error();
    EXPECT_EQ(Ask(), 0.0);
    const struct
    {
        std::string mChildren;
        std::string mError;
    } cases[] = {
        {R"(<editor name="Env A"/>)", "[MultiEnvAutoZoom] Unknown node editor, or missing name attribute"},
        {"<comp/>", "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {R"(<comp name="Env C"/>)", "The component Env C has not been found."},
        {R"(<comp name="Not An Editor"/>)", "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildEnvelopes(R"(<multienvautozoom title="Auto Zoom">)" + c.mChildren + "</multienvautozoom>"));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
