// The targets that tell a dragged modulation source rests on them, on the private X server: a
// source dragged with the X server's pointer over targets of each kind of view and delay.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/widgets/ModulationDragSourceDisplay.h"
#include "jucecorvanelib/src/widgets/ModulationDragTarget.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/modulation/MatrixFixture.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

// A dragged source: its drag starts as the pointer moves with the button held.
class DraggedSource : public ModulationDragSourceDisplay
{
public:
    DraggedSource() : ModulationDragSourceDisplay("Source") { setBounds(10, 10, 30, 30); }
    void mouseDrag(const juce::MouseEvent&) override
    {
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
            container != nullptr && !container->isDragAndDropActive())
            container->startDragging("", this);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::orange); }
};

class DragHost : public juce::Component, public juce::DragAndDropContainer
{
};

// Targets are hit where they paint: each has a background.
class DragTargets : public Corvane::Test::MatrixTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    ~DragTargets() override
    {
        mHost.removeAllChildren();
        mHost.removeFromDesktop();
    }
    bool BuildTargets(const std::string& inTargets)
    {
        if (!BuildMatrix(inTargets, {}))
            return false;
        mHost.setBounds(40, 40, 400, 300);
        mHost.addAndMakeVisible(*mView);
        mHost.addAndMakeVisible(mSource);
        mHost.addToDesktop(0);
        mHost.setVisible(true);
        return UiSession::RunUntil([&] { return mHost.isShowing() && mHost.getPeer() != nullptr; }, 20s);
    }
    void Count(const std::string& inTarget)
    {
        boost::any_cast<Signal<void()>*>(Find(inTarget)->FindSignal("IsDraggedOverByASource")->value)
            ->connect([this, inTarget] { mHeard.push_back(inTarget); });
    }
    void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
    juce::Point<int> Centre(const std::string& inName) { return Find(inName)->getScreenBounds().getCentre(); }

    DragHost mHost;
    DraggedSource mSource;
    std::vector<std::string> mHeard;
};

TEST_F(DragTargets, ASourceRestingOnATargetIsToldOncePerVisit)
{
    ASSERT_TRUE(BuildTargets(R"(
      <modulation-drag-target title="Late" bg-color="ff30343c" x="100" y="10" w="40" h="40" timer-delay="40"/>
      <modulation-drag-target title="AtOnce" bg-color="ff30343c" x="200" y="10" w="40" h="40" view="smartcomponent" timer-delay="0"/>
      <modulation-drag-target title="Never" bg-color="ff30343c" x="100" y="100" w="40" h="40" view="smartcomponentmousegroup"
                              timer-delay="600000"/>)"))
        << Error();
    EXPECT_NE(dynamic_cast<Button*>(Find("Late")), nullptr);
    EXPECT_NE(dynamic_cast<SmartComponentMouseGroup*>(Find("Never")), nullptr);
    for (const char* target : {"Late", "AtOnce", "Never"})
        Count(target);

    MoveTo(mSource.getScreenBounds().getCentre());
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    MoveTo(mSource.getScreenBounds().getCentre() + juce::Point<int>(8, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHost.isDragAndDropActive(); }, 20s));
    // Resting on the late target: told once its delay has passed.
    MoveTo(Centre("Late"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHeard.size() == 1; }, 20s));
    // The target without delay is told as the source enters; the one whose delay never passes
    // is entered and left untold.
    MoveTo(Centre("Never"));
    MoveTo(Centre("AtOnce"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHeard.size() == 2; }, 20s));
    MoveTo(Centre("Late"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHeard.size() == 3; }, 20s));
    // Dropped there: nothing more, and the drag is over.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mHost.isDragAndDropActive(); }, 20s));
    EXPECT_EQ(mHeard, (std::vector<std::string>{"Late", "AtOnce", "Late"}));
}

TEST_F(DragTargets, AnUnknownViewIsRefused)
{
    EXPECT_FALSE(BuildMatrix(R"(<modulation-drag-target title="T" x="0" y="0" w="9" h="9" view="slider"/>)", {}));
    EXPECT_EQ(Error(), "[ModulationDragTarget] Unsupported view: slider. You might need to implement it in "
                       "ModulationDragTarget file first.");
}

} // namespace
