// Mouse, keys, focus order and accessibility of smart components: what the listeners hear and in
// which order, the disabled check, the log line of an event, the url mend, the return key's click,
// the Tab search through accessibility layers.
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "tests/common/LogCapture.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace {

// Calls the mouse, key and accessibility handlers of a component directly, with made-up events,
// and compares what its listeners record. Each Recorder writes its own name before the event, so
// one log shows both the order of events and who heard them. No window or real pointer is
// involved: EventAt builds the event, and the component's own handlers pass it on. The url opener
// is a static shared by all components, and a test sets it to a lambda that captures a local
// vector, so TearDown must clear it before another test can call it.
class SmartComponentInput : public Corvane::Test::UiTest
{
protected:
    void TearDown() override { SmartComponent::sUrlOpener = nullptr; }
};

struct Recorder : ISmartComponentListener
{
    // inHandles is what the escape and arrow callbacks return, which is how a listener tells
    // keyPressed that it used the key.
    explicit Recorder(std::string inName = "recorder", bool inHandles = false)
        : ISmartComponentListener(std::move(inName)), mHandles(inHandles)
    {
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { Add("clicked"); }
    void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) override { Add("double"); }
    void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) override { Add("enter"); }
    void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) override { Add("exit"); }
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { Add("down"); }
    void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) override { Add("up"); }
    void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) override { Add("drag"); }
    void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) override { Add("move"); }
    void onSmartComponentReturnKey(SmartComponent*) override { Add("return"); }
    bool onSmartComponentEscapeKey(SmartComponent*) override
    {
        Add("escape");
        return mHandles;
    }
    bool onSmartComponentArrowKey(SmartComponent*, bool inUp) override
    {
        Add(inUp ? "arrow up" : "arrow down");
        return mHandles;
    }
    void Add(const std::string& inEvent) { mEvents.push_back(mName + " " + inEvent); }

    bool mHandles;
    std::vector<std::string> mEvents;
};

// Its press takes it away, as a chosen suggestion empties the list that holds it.
class RemovedOnPress : public SmartComponent
{
public:
    // mOwner refers to the caller's pointer variable, not to a copy, so the variable must outlive
    // this component.
    explicit RemovedOnPress(std::unique_ptr<SmartComponent>& ioOwner) : SmartComponent("removed"), mOwner(ioOwner) {}
    // Deletes this object while its own method runs, so neither this method nor its caller may
    // touch a member afterwards.
    void mouseDown(const juce::MouseEvent&) override { mOwner.reset(); }

private:
    std::unique_ptr<SmartComponent>& mOwner;
};

juce::MouseEvent EventAt(juce::Component& inComponent, float inX, float inY)
{
    // The press position equals the current position and the click count is 1 with no drag, so the
    // event reads as a plain single click; the component is both the event's target and its
    // origin.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {inX, inY}, {}, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &inComponent, &inComponent, juce::Time(), {inX, inY}, juce::Time(), 1, false);
}

} // namespace

TEST_F(SmartComponentInput, ListenersHearTheMouseInOrderAndADisabledComponentOnlyWhatIsAllowed)
{
    SmartComponent component("c");
    Recorder recorder;
    component.AddListener(&recorder);
    const juce::MouseEvent event = EventAt(component, 1, 2);
    component.mouseDown(event);
    component.mouseUp(event);
    // From here the click belongs to the press and comes before "down". The first pair of calls
    // gives down, clicked, up and the second gives clicked, down, up.
    component.SetClickOnMouseDown(true);
    component.mouseDown(event);
    component.mouseUp(event);
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"recorder down", "recorder clicked", "recorder up",
                                                          "recorder clicked", "recorder down", "recorder up"}));

    recorder.mEvents.clear();
    // Disabled, the component drops down, move, drag and up, while enter, exit and double click
    // still reach the listener.
    component.setEnabled(false);
    component.mouseDown(event);
    component.mouseMove(event);
    component.mouseDrag(event);
    component.mouseUp(event);
    component.mouseEnter(event);
    component.mouseExit(event);
    component.mouseDoubleClick(event);
    EXPECT_EQ(recorder.mEvents, (std::vector<std::string>{"recorder enter", "recorder exit", "recorder double"}));
}

TEST_F(SmartComponentInput, AnEventIsLoggedWithTheComponentAndItsParent)
{
    Corvane::Test::LogCapture log({"gui_event"}, "declarativeui_input");
    SmartComponent panel("Panel");
    panel.setSize(300, 200);
    SmartComponent knob("Knob1");
    knob.setBounds(0, 0, 40, 40);
    panel.addAndMakeVisible(knob);
    // The x and y in the log line are the event's position within the knob, here 12 and 7, and the
    // sizes are those of the knob and of its parent.
    knob.mouseDown(EventAt(knob, 12, 7));
    EXPECT_TRUE(log.Contains("Down Component Knob1 (x:12,y:7)(w:40,h:40) Parent Panel (w:300,h:200) on component Knob1"))
        << log.All();
}

TEST_F(SmartComponentInput, OnlyWebAddressesOpenAndOnlyOnAPress)
{
    std::vector<std::string> opened;
    SmartComponent::sUrlOpener = [&](const std::string& inUrl) { opened.push_back(inUrl); };
    SmartComponent component("link");
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/a?b=c", true},
        {"http://example.org", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org; rm -rf ~", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        opened.clear();
        component.SetUrl(c.url);
        // The release comes before the press and the log is cleared only once per case, so an
        // expected count of 1 means that just one of the two calls opened the address.
        component.mouseUp(EventAt(component, 0, 0));
        component.mouseDown(EventAt(component, 0, 0));
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    // A disabled component opens nothing.
    opened.clear();
    component.SetUrl("https://example.org");
    component.setEnabled(false);
    component.mouseDown(EventAt(component, 0, 0));
    EXPECT_TRUE(opened.empty());
}

TEST_F(SmartComponentInput, KeysClickOrGoToTheListeners)
{
    SmartComponent component("c");
    Recorder first("first");
    // This listener is added last and is the one that reports the key as handled, so the first
    // listener's false must not stop the key from reaching it.
    Recorder second("second", true);
    component.AddListener(&first);
    component.AddListener(&second);

    // With the default setting the return key acts as a whole click, so the listeners hear down,
    // clicked and up but no "return", and the key counts as used.
    EXPECT_TRUE(component.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(first.mEvents, (std::vector<std::string>{"first down", "first clicked", "first up"}));
    first.mEvents.clear();
    second.mEvents.clear();

    component.SetReturnKeyClicks(false);
    // The return callback has no result, so both listeners hear the key and keyPressed still
    // answers false.
    EXPECT_FALSE(component.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    // One listener answering true is enough: first returns false, second returns true, and the key
    // counts as handled.
    EXPECT_TRUE(component.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(component.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(component.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(first.mEvents, (std::vector<std::string>{"first return", "first escape", "first arrow up"}));
    EXPECT_EQ(second.mEvents, (std::vector<std::string>{"second return", "second escape", "second arrow up"}));

    // The accessibility press acts as the return key.
    component.SetReturnKeyClicks(true);
    first.mEvents.clear();
    auto handler = component.createAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::unspecified);
    // The texts are set after the handler was created and still show up in it, so the handler must
    // read them from the component when asked rather than keep those it started with.
    component.SetAccessibilityTexts("Cutoff", "Filter cutoff", "Drag to change", false);
    EXPECT_EQ(handler->getTitle(), "Cutoff");
    EXPECT_EQ(handler->getDescription(), "Filter cutoff");
    EXPECT_EQ(handler->getHelp(), "Drag to change");
    ASSERT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_EQ(first.mEvents, (std::vector<std::string>{"first down", "first clicked", "first up"}));
}

TEST_F(SmartComponentInput, AReturnWhosePressTakesTheComponentAwayTouchesItNoMore)
{
    std::unique_ptr<SmartComponent> owner;
    // The component gets a reference to owner while owner is still null; the assignment fills that
    // same variable afterwards, so the later reset finds the component itself.
    owner = std::make_unique<RemovedOnPress>(owner);
    Recorder recorder;
    owner->AddListener(&recorder);
    owner->SetRepaintsOnMouseActivity(true);
    // The press inside this call destroys the component and empties owner, so from here on owner
    // may only be compared, not dereferenced.
    EXPECT_TRUE(owner->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(owner, nullptr);
    // The overriding mouseDown passes nothing on to listeners, so an empty log means that no click
    // or release followed the deletion. The front() call runs only when the check fails, when the
    // log has an entry.
    EXPECT_TRUE(recorder.mEvents.empty()) << recorder.mEvents.front();
}
