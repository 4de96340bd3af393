// The mouse dispatcher ("mouse_dispatcher") built from a GUI document: what a mask receives reaches
// its targets by button, unchanged, in the order the document gives; what it refuses.
#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// "<event> <component>" for each event a target hears.
class Recorder : public DeclarativeUI::ISmartComponentListener
{
public:
    Recorder() : ISmartComponentListener("Recorder") {}
    // Clicks leave no entry, so the lists compared below hold presses, releases and drags only.
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
    {
        Note("down", inComponent, inEvent);
    }
    void onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
    {
        Note("up", inComponent, inEvent);
    }
    void onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
    {
        Note("drag", inComponent, inEvent);
    }
    // Runs while the target is being told, so " front" records the sibling order at that moment,
    // not after the dispatcher has finished. JUCE paints the last child on top, hence getLast().
    // The component must have a parent, as it is dereferenced unchecked.
    void Note(const std::string& inWhat, SmartComponent* inComponent, const juce::MouseEvent& inEvent)
    {
        // The event as the mask received it; the target's place among its siblings.
        mEvents.push_back(inWhat + " " + inComponent->getName().toStdString() + " at " + inEvent.position.toString().toStdString() +
                          (inComponent->getParentComponent()->getChildren().getLast() == inComponent ? " front" : ""));
    }
    // One list for all three targets, in order of arrival; that is what lets a test compare the
    // order between targets. It grows until Take() empties it.
    std::vector<std::string> mEvents;
};

class MouseDispatching : public Corvane::Test::BuilderTest
{
protected:
    bool BuildWith(const std::string& inAction)
    {
        // The mask has the same bounds as the three targets and is listed after them.
        if (!Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
              <smartcomponent title="Menu" x="0" y="0" w="100" h="100"/>
              <smartcomponent title="Knob A" x="0" y="0" w="100" h="100"/>
              <smartcomponent title="Knob B" x="0" y="0" w="100" h="100"/>
              <button title="Mask" x="0" y="0" w="100" h="100" istrigonmousedown="1"/>
            </components><actions>)" +
                   inAction + "</actions></gui>"))
            return false;
        // Listeners go on only after a successful build, because Find's result is used unchecked
        // here. A refused document returns before this point and leaves the recorder alone.
        for (const char* target : {"Menu", "Knob A", "Knob B"})
            Find(target)->AddListener(&mRecorder);
        return true;
    }
    // Builds an event by hand, with the mask as both its component and its originator. Only the
    // buttons and keys vary: the position is always 12, 34, which every expected entry repeats,
    // and the event counts as one click without movement, even when it is sent as a drag.
    juce::MouseEvent Event(juce::ModifierKeys inMods) const
    {
        SmartComponent* mask = Find("Mask");
        const juce::Point<float> at(12.0f, 34.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, inMods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, mask, mask, juce::Time(), at, juce::Time(), 1, false);
    }
    // Hands over the entries and leaves the list empty, so each expectation sees only what came
    // since the previous Take().
    std::vector<std::string> Take() { return std::exchange(mRecorder.mEvents, {}); }
    Recorder mRecorder;
};

// The capital in Knob B's "Right_click" matters: the test below expects Knob B to hear the left
// button along with Knob A, and not the right one, so only the exact spelling puts Menu in the
// right-button group.
const char* const kDispatcher = R"(<mouse_dispatcher title="Pass" mask-name="Mask">
      <smartcomponent title="Menu" event_type="right_click"/>
      <smartcomponent title="Knob A" event_type="left"/>
      <smartcomponent title="Knob B" event_type="Right_click"/>
    </mouse_dispatcher>)";

} // namespace

TEST_F(MouseDispatching, EachButtonReachesItsTargetsInTheDocumentsOrder)
{
    ASSERT_TRUE(BuildWith(kDispatcher)) << Error();
    using M = juce::ModifierKeys;
    Find("Mask")->mouseDown(Event(M(M::rightButtonModifier)));
    EXPECT_EQ(Take(), std::vector<std::string>{"down Menu at 12, 34"});
    Find("Mask")->mouseDown(Event(M(M::leftButtonModifier)));
    EXPECT_EQ(Take(), (std::vector<std::string>{"down Knob A at 12, 34", "down Knob B at 12, 34"}));
    // Ctrl with the left button: the popup targets first, then the others (a release as the
    // button tells it, the pointer on it).
    auto& dispatcher = *dynamic_cast<MouseDispatcher*>(mBuilder->GetAction("Pass"));
    dispatcher.onSmartComponentMouseUp(Find("Mask"), Event(M(M::leftButtonModifier | M::ctrlModifier)));
    // No entry ends in "front": a release reaches the targets without raising them, unlike the
    // drag that follows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"up Menu at 12, 34", "up Knob A at 12, 34", "up Knob B at 12, 34"}));
    // A drag brings each target to the front for its event, and the mask back after it.
    Find("Mask")->mouseDrag(Event(M(M::leftButtonModifier)));
    // Both entries say "front" because each target is raised just before its own event: Knob A is
    // last among the siblings when it hears the drag, then Knob B takes that place.
    EXPECT_EQ(Take(), (std::vector<std::string>{"drag Knob A at 12, 34 front", "drag Knob B at 12, 34 front"}));
    EXPECT_EQ(Find("Mask")->getParentComponent()->getChildren().getLast(), Find("Mask"));
    // The mask gone: nothing is passed on, and the dispatcher's end touches nothing.
    SmartComponent* mask = Find("Mask");
    // The local pointer dangles after this call; the dispatcher belongs to the builder's actions
    // and can still be asked.
    dynamic_cast<SmartComponent*>(mask->getParentComponent())->DeleteNamedChild(mask);
    EXPECT_TRUE(dispatcher.GetTargets().empty());
}

TEST_F(MouseDispatching, RefusesWhatItCannotPassOn)
{
    // Each action has one thing wrong, paired with a piece of the message it must give.
    const struct
    {
        std::string mAction;
        std::string mError;
    } cases[] = {
        {R"(<mouse_dispatcher title="Pass"/>)", "Attribute (mask-name) required not defined"},
        {R"(<mouse_dispatcher title="Pass" mask-name="Cover"/>)", "Maskcomponent Cover not found for MouseDispatcher Pass"},
        {R"(<mouse_dispatcher title="Pass" mask-name="Mask"><component title="Menu" event_type="left"/></mouse_dispatcher>)",
         "[MOUSE DISPATCHER] Unknown node component"},
        {R"(<mouse_dispatcher title="Pass" mask-name="Mask"><smartcomponent event_type="left"/></mouse_dispatcher>)",
         "Attribute (title) required not defined"},
        {R"(<mouse_dispatcher title="Pass" mask-name="Mask"><smartcomponent title="Dial" event_type="left"/></mouse_dispatcher>)",
         "The MouseDispatcher target component Dial has not been found."},
        {R"(<mouse_dispatcher title="Pass" mask-name="Mask"><smartcomponent title="Menu"/></mouse_dispatcher>)",
         "Attribute (event_type) required not defined"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildWith(c.mAction));
        // A substring is enough, so the builder may put other text around the message.
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
