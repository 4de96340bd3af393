// The tutorial action, its list, text display and focus overlay built from a GUI document and
// shown on the private X server: a tutorial started from the list with a real click, its steps
// (parameters, signals, focus, counter), what the overlay lets through, and the refusals.

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoListComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoTextDisplay.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{
using DeclarativeUI::SmartComponent;

// A component with slots of several signatures that records what reaches them.
class SlotRecorder : public SmartComponent
{
public:
    // Each slot is registered with a signature tag and a function of that same signature; the two
    // have to be kept in step. What arrives is written down as the slot's name and its values, as
    // in "Pair 5 6".
    explicit SlotRecorder(const std::string& inName) : SmartComponent(inName)
    {
        using namespace DeclarativeUI;
        RegisterSlot("Pair", e_void_int_int, std::function<void(int, int)>([this](int a, int b) {
                         mCalls.push_back("Pair " + std::to_string(a) + " " + std::to_string(b));
                     }));
        RegisterSlot("Int", e_void_int, std::function<void(int)>([this](int a) {
                         mCalls.push_back("Int " + std::to_string(a));
                     }));
        RegisterSlot("Text", e_void_string, std::function<void(const std::string&)>([this](const std::string& a) {
                         mCalls.push_back("Text " + a);
                     }));
    }
    // The calls in order of arrival, so one comparison checks slots, values and sequence together.
    std::vector<std::string> mCalls;
};

// The preset toolbar's "Tutorials" signal, counted.
class ToolbarStandIn : public SmartComponent
{
public:
    explicit ToolbarStandIn(const std::string& inName) : SmartComponent(inName)
    {
        // The signal is registered by its address, so the member has to stay where it is for as
        // long as the component can be connected. The component also listens to its own signal,
        // which is how each sending is counted.
        RegisterSignal("TutoClicked", DeclarativeUI::e_void_void, &mTutoClicked);
        mTutoClicked.connect([this] { ++mClicks; });
    }
    DeclarativeUI::Signal<void()> mTutoClicked;
    int mClicks = 0;
};

// MalformedWidgetsFailTheBuild looks for the body's font size together with its text colour, since
// the header has the same size. A change to either value here has to be made there too.
const std::string kStyles = R"(
    <maintitle font="Inter-SemiBold.ttf" fontsize="16" text-color="FFF2F4F8" text-y="6" text-x="0"/>
    <header font="Inter-SemiBold.ttf" fontsize="13" text-color="FF8F98A8" text-y="4" text-x="0"/>
    <body font="Inter-Regular.ttf" fontsize="13" text-color="FFE6E9EF" text-y="4" text-x="8"/>)";

// A view of two knobs, a recorder, the tutorial's widgets and its action; the extra components
// and actions, and the action's attributes, go in as they stand.
std::string Document(const std::string& inStepBox, const std::string& inExtraComponents = {},
                     const std::string& inActionAttributes = {}, const std::string& inExtraActions = {})
{
    // The tests rely on these places: Knob B fills the zone that the second step of "01_Basics"
    // puts in focus, and the overlay covers the whole 400 by 300 view. Tutorial_Main comes after
    // the overlay, and its buttons are clicked while the overlay shows. Several tests also search
    // this text for a title or attribute to change it, so such names and values must stay
    // findable.
    return R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Knob A" x="20" y="20" w="60" h="60" bg-color="FF6FB7FF" rounded-corners-size="30"/>
      <smartcomponent title="Knob B" x="100" y="20" w="60" h="60" bg-color="FFFF6F91" rounded-corners-size="30"/>
      <recorder title="Recorder" x="20" y="240" w="10" h="10"/>
      <tuto-list title="Tuto_List" x="10" y="100" w="190" h="120" bg-color="FF262B35">)" +
           kStyles + R"(</tuto-list>
      <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="400" h="300" hide="1" focus-color="FFFFD24A"/>
      <smartcomponent title="Tutorial_Main" x="220" y="10" w="170" h="280" hide="1" bg-color="FF2A2F3A">
        <label title="Tutorial_Title" x="10" y="6" w="150" h="20" text-color="FFF2F4F8" text-fontsize="14"/>
        <zoomablecomponent title="Tuto Text Viewport" x="10" y="30" w="150" h="200" attached_comp="Tutorial_TextDisplay" zooming="0">
          <tuto_text_display title="Tutorial_TextDisplay" x="0" y="0" w="150" h="10">
            <title font="Inter-SemiBold.ttf" fontsize="14" text-color="FFF2F4F8" text-y="6"/>
            <body font="Inter-Regular.ttf" fontsize="12" text-color="FFC3C9D4" text-y="4"/>
          </tuto_text_display>
        </zoomablecomponent>)" +
           inStepBox + R"(
      </smartcomponent>)" +
           inExtraComponents + R"(
    </components><actions><tuto_action title="Tutorial" )" +
           inActionAttributes + "/>" + inExtraActions + "</actions></rootnode>";
}

// Kept apart from the document so that a test can leave the step box out, as the malformed widgets
// do.
const std::string kStepBox = R"(
        <smartcomponent title="tuto_TextBox" x="0" y="240" w="170" h="40">
          <label title="tuto_TextBox_Steps" x="60" y="10" w="50" h="20" text-color="FFC3C9D4" text-fontsize="12"/>
          <button title="tuto_TextBox_Prev" x="6" y="8" w="50" h="24" text="Back" monostable="true" bg-color="FF323845" text-color="FFE6E9EF"/>
          <button title="tuto_TextBox_Next" x="114" y="8" w="50" h="24" text="Next" monostable="true" bg-color="FF2E6AB0" text-color="FFFFFFFF"/>
          <button title="tuto_TextBox_Close" x="150" y="0" w="20" h="20" text="x" monostable="true" bg-color="FF323845" text-color="FFE6E9EF"/>
        </smartcomponent>)";

// The greeting's message box.
const std::string kGreetingPopup = R"(
      <message-popup title="First Start MessagePopup" x="0" y="0" w="300" h="160" hide="1" bg-color="FF2A2F3A">
        <label title="First Start MessagePopup Title" x="20" y="10" w="260" h="24" text-color="FFF2F4F8" text-fontsize="16"/>
        <label title="First Start MessagePopup Title Icon" x="16" y="10" w="24" h="24" text-color="FF6FB7FF" text-font="Corvane.ttf" text-fontsize="18"/>
        <label title="First Start MessagePopup Message" x="20" y="40" w="260" h="70" text-color="FFC3C9D4" text-fontsize="12" text-multiline="1"/>
        <button title="First Start MessagePopup Buttons 1" x="170" y="120" w="110" h="28" monostable="true" bg-color="FF2E6AB0" text-color="FFFFFFFF"/>
        <button title="First Start MessagePopup Buttons 2" x="20" y="120" w="110" h="28" monostable="true" bg-color="FF323845" text-color="FFE6E9EF"/>
      </message-popup>)";

// Preferences kept as the controller keeps them, and the saves asked for.
class PreferencesManager : public IPresetManager
{
public:
    PreferencesManager() : IPresetManager(nullptr) {}
    bool GetPreferenceValue(const std::string& inKey, float& outValue, int32_t inSlot) override
    {
        // Only slot 0 has values. For a key that was not stored the answer is false and outValue
        // is left alone, so "not set" and "set to 0" can be told apart, which the greeting depends
        // on.
        const auto found = mPreferences.find(inKey);
        if (inSlot != 0 || found == mPreferences.end())
            return false;
        outValue = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& inKey, bool inSaveNow, int32_t inPart, float inValue) override
    {
        if (inPart == 0)
            mPreferences[inKey] = inValue;
        // Counts the requests to save, whatever the part, so a test can tell a value that was only
        // set from one that was also saved.
        mSaves += inSaveNow ? 1 : 0;
    }
    std::map<std::string, float> mPreferences;
    int mSaves = 0;
};

// Builds the document with the fixture's parameters and its own folder of tutorials. A test either
// calls Show, for a window that takes real clicks, or Build alone, when it drives the components
// and the action directly. Find gives the components of the latest build, so pointers taken before
// a new build must not be used after it.
class TutorialPlayer : public Corvane::Test::BuilderTest
{
public:
    // The display has to be up before the first fixture is made, because a member of the fixture
    // already asks for the pointer's position while it is constructed.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    TutorialPlayer()
    {
        Corvane::Test::UseBuiltContent();
        // Taken after the built content is set and before the test's own folder replaces it, so
        // the destructor puts back the folder the other tests expect.
        mResources = Corvane::Resources::GetInstance()->GetResourcesFolder();
        // The tutorials are read from the resources: this test's folder.
        Corvane::Resources::GetInstance()->SetResourcesFolder(mFolder + "/");
        mParams[1] = {"Cutoff", {}, 0, 0.0f};
        mParams[2] = {"Shape", {"Saw", "Square", "Pulse", "Double", "Resonant"}, 0};
        // Makes the two components of this file for the builder and answers null for any other
        // element name. They are created with new and handed over as plain pointers.
        mCustomComponents = [](const rapidxml::xml_node<char>& inNode, const std::string& inTitle) -> SmartComponent* {
            const std::string name = inNode.name();
            if (name == "toolbar")
                return new ToolbarStandIn(inTitle);
            return name == "recorder" ? new SlotRecorder(inTitle) : nullptr;
        };
        // Three screens make three steps. The set is no step of its own: its parameters and signal
        // belong to the second screen, "Zones".
        Write("gui_xml/tutorials/01_Basics.xml", R"(<rootnode>
            <category title="Basics"/>
            <screen cond="next" title="The knobs" components="Knob A">
              <body style="body" text="Knob A is the one that counts."/>
            </screen>
            <set>
              <multiple_params param="Cutoff" title="SetNormalised:0.5"/>
              <multiple_params param="Shape" title="SetToMapped:2"/>
              <signal dest="Recorder" slot="Text" value="a|b"/>
            </set>
            <screen cond="next" title="Zones">
              <zone id="1" x="100" y="20" w="60" h="60"/>
              <tooltip id="1" text="The other knob"/>
            </screen>
            <screen cond="next" title="Done"/>
          </rootnode>)");
        // The second step is meant to fail, since "Pair" takes two numbers and the value has one.
        // The file names no category and so goes on with that of "01_Basics".
        Write("gui_xml/tutorials/02_Signals.xml", R"(<rootnode>
            <screen cond="next" title="Start"/>
            <screen cond="next" title="Bad"><signal dest="Recorder" slot="Pair" value="5"/></screen>
          </rootnode>)");
    }
    ~TutorialPlayer() override
    {
        // The pointer is one for the whole display, so it goes back to where it was before this
        // test moved it.
        juce::Desktop::setMousePosition(mPointer);
        // The builder goes before the view, and the resources folder is put back once both are
        // gone.
        mBuilder.reset();
        mView.reset();
        Corvane::Resources::GetInstance()->SetResourcesFolder(mResources);
    }

    // Builds the standard document and opens it as a window at the top left of the screen. Running
    // the messages for a moment lets the window appear before a test clicks in it or takes its
    // picture.
    void Show()
    {
        ASSERT_TRUE(Build(Document(kStepBox))) << mBuilder->GetLastError();
        mView->setTopLeftPosition(0, 0);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunFor(std::chrono::milliseconds(50));
    }
    // The casts are to references, so a component or action of another type ends the test with
    // std::bad_cast and gives no null pointer to check.
    TutorialAction& Action() const { return dynamic_cast<TutorialAction&>(*mBuilder->GetAction("Tutorial")); }
    TutoFocusComponent& Focus() const { return dynamic_cast<TutoFocusComponent&>(*Find("Tutorial_Focus")); }
    TutoListComponent& List() const { return dynamic_cast<TutoListComponent&>(*Find("Tuto_List")); }
    std::string Counter() const { return Find("tuto_TextBox_Steps")->GetText(); }
    // A real click (through the window's peer) in the middle of the component, the X server's
    // pointer over it first: a button takes a release as a click only while the pointer is on it.
    void Click(juce::Component& inComponent)
    {
        // The middle is worked out on the view's scale, which is what the click needs. For the
        // real pointer the same point is turned into screen coordinates.
        const auto centre = mView->getLocalArea(&inComponent, inComponent.getLocalBounds()).getCentre().toFloat();
        juce::Desktop::setMousePosition(mView->localPointToGlobal(centre).roundToInt());
        // The pointer's move has to be handled before the button is pressed, and the click's
        // effects before the test goes on.
        UiSession::RunFor(std::chrono::milliseconds(20));
        Corvane::Test::MouseClick(*mView, centre);
        UiSession::RunFor(std::chrono::milliseconds(20));
    }
    void Click(const std::string& inName) { Click(*Find(inName)); }

    std::string mResources;
    // Set when the fixture is constructed, before anything in the test can move the pointer.
    juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};
} // namespace

TEST_F(TutorialPlayer, TheListStartsATutorialThatStepsToItsEnd)
{
    Show();
    // The second file has no category: it joins the first one's.
    EXPECT_EQ(List().GetCategories(), (std::vector<std::string>{"Basics"}));
    // Entries are found by the full tutorial name, but show it without its number: "01_Basics"
    // reads "Basics".
    Button* entry = List().FindEntry("01_Basics");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText(), "Basics");
    EXPECT_EQ(List().GetTitle()->GetText(), "Explore The Instrument");

    std::vector<std::string> signals;
    // The listener is connected before the first click, or the signals of the start would be
    // missed.
    DeclarativeUI::Slots listener;
    listener.RegisterSlot("Launched", DeclarativeUI::e_void_int,
                          std::function<void(int)>([&](int v) { signals.push_back("launched " + std::to_string(v)); }));
    listener.RegisterSlot("Closed", DeclarativeUI::e_void_void,
                          std::function<void()>([&] { signals.push_back("closed"); }));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(Action(), listener).Connect("TutoLaunched", "Launched"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(Action(), listener).Connect("TutoClosedVoid", "Closed"));

    Click(*entry);
    // The index is the place in the list of tutorials, counted from 0, and -1 stands for no
    // tutorial running. The counter below counts its steps from 1.
    ASSERT_EQ(Action().GetCurrentTutorialIndex(), 0);
    EXPECT_TRUE(Focus().isVisible());
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible());
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "Basics");
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_FALSE(Find("tuto_TextBox_Prev")->isVisible());
    EXPECT_NE(Find("Tutorial_TextDisplay")->FindChild("TutoTextDisplay_title_0", false), nullptr);
    // Knob A is in focus: not darkened, outlined, and it takes the click; Knob B is darkened and
    // the overlay takes its click.
    EXPECT_TRUE(Focus().GetFocusRects().containsRectangle({20, 20, 60, 60}));
    EXPECT_FALSE(Focus().GetDarkRects().intersectsRectangle({20, 20, 60, 60}));
    EXPECT_TRUE(Focus().GetDarkRects().containsRectangle({100, 20, 60, 60}));
    // One rectangle in focus gives four lines, one for each side.
    EXPECT_EQ(Focus().GetOutline().size(), 4u);
    EXPECT_EQ(mView->getComponentAt(50, 50), Find("Knob A"));
    EXPECT_EQ(mView->getComponentAt(130, 50), &Focus());
    UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "tutorials", "focus-on-knob"));

    // The second step sets its parameters as edits and sends its signal, and puts a zone in focus.
    mBuilder->mJournal.clear();
    Click("tuto_TextBox_Next");
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_TRUE(Find("tuto_TextBox_Prev")->isVisible());
    // Each parameter is set between a begin and an end, as an edit by hand would be, and in the
    // order of the set. The journal was emptied just before the click, so the start of the
    // tutorial has no part in it.
    EXPECT_EQ(mBuilder->mJournal,
              (std::vector<std::string>{"begin Cutoff", "Cutoff 0.5", "end Cutoff", "begin Shape", "Shape 2", "end Shape"}));
    // The text slot gets "a|b" whole. The bar separates values only for a slot that takes more
    // than one, as the sendings to "Pair" in the next test show.
    EXPECT_EQ(dynamic_cast<SlotRecorder&>(*Find("Recorder")).mCalls, (std::vector<std::string>{"Text a|b"}));
    EXPECT_TRUE(Focus().GetFocusRects().containsRectangle({100, 20, 60, 60}));
    // Knob A took the click at this point during the first step. It is out of focus now, so the
    // overlay takes it.
    EXPECT_EQ(mView->getComponentAt(50, 50), &Focus());
    // The pointer over the zone shows its tooltip.
    Corvane::Test::MouseMove(*mView, {130.0f, 50.0f});
    // The tooltip need not be there as soon as the pointer has moved, so the messages run until it
    // is.
    UiSession::RunUntil([&] { return Focus().AreTooltipsShown(); });
    EXPECT_EQ(Focus().GetHoveredZone(), "1");

    Click("tuto_TextBox_Next");
    EXPECT_EQ(Counter(), "3/3");
    // On the last step the same button ends the tutorial and says so. Going back a step has to
    // give it its former text again.
    EXPECT_EQ(Find("tuto_TextBox_Next")->GetText(), "Close");
    Click("tuto_TextBox_Prev");
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(Find("tuto_TextBox_Next")->GetText(), "Next");
    // The tutorial stands at 2/3: the first click goes to the last step, the second closes it.
    Click("tuto_TextBox_Next");
    Click("tuto_TextBox_Next");
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), -1);
    EXPECT_FALSE(Focus().isVisible());
    EXPECT_FALSE(Find("Tutorial_Main")->isVisible());
    // The number is a state and not an index: tutorial 0 is started and 1 is sent. The 0 and
    // "closed" at the front come from the start, which closes first whatever may be running, and
    // the last two entries come from the end.
    EXPECT_EQ(signals, (std::vector<std::string>{"launched 0", "closed", "launched 1", "launched 0", "closed"}));
}

TEST_F(TutorialPlayer, AFailingSignalKeepsTheTutorialWhereItWas)
{
    Show();
    // Started after the view is built, so the messages looked for come from the steps below and
    // not from the build.
    Corvane::Test::LogCapture log({"gui"}, "tutorial-player");
    ASSERT_TRUE(Action().LoadTuto(Action().GetTutoIdFromName("02_Signals")));
    EXPECT_EQ(Counter(), "1/2");
    // Steps are counted from 0 here, so this asks for the second one, whose signal has a value too
    // few. The step is refused and the counter must not move on.
    EXPECT_FALSE(Action().GotoStep(1));
    EXPECT_TRUE(log.Contains("Tutorials - [SendPreSignal] Couldn't send signal toRecorder")) << log.All();
    EXPECT_EQ(Counter(), "1/2");

    // Each bad signal is refused with its message; the tutorial stays where it was.
    struct Case
    {
        // The members are the destination, the slot and the value, in the order of the signal's
        // attributes in a file.
        Tutorials::SignalSend signal;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"Recorder", "Int", "abc"}, "Tutorials - [SendPreSignal] Slot destination doesn't exist Not an integer: abc"},
        {{"Nobody", "Int", "1"},
         "Tutorials - [SendPreSignal] Slot destination doesn't exist 'Nobody' not found in components and actions."},
        {{"Recorder", "Missing", ""}, "Tutorials - [SendPreSignal] slot doesn't exist : Missing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // An action made by hand, with signals and nothing else, is run through ExecuteAction
        // directly, so these signals need no tutorial file of their own.
        TutorialAction::Action step;
        step.signals = {c.signal};
        EXPECT_FALSE(Action().ExecuteAction(&step));
        EXPECT_TRUE(log.Contains(c.message)) << log.All();
    }
    TutorialAction::Action good;
    // A slot with adapter arguments takes them as a connection of the description would; each
    // send leaves no connection behind, so the same slot can be sent to again.
    good.signals = {{"Recorder", "Pair", "5|6"}, {"Recorder", "Int", " -7x"}, {"Recorder", "Pair($2, $1)", "5|6"},
                    {"Recorder", "Pair($1, 9)", "3|4"}, {"Recorder", "Pair", "1|2"}};
    EXPECT_TRUE(Action().ExecuteAction(&good));
    // "Pair($2, $1)" with "5|6" arrives as 6 and 5. "Pair($1, 9)" with "3|4" arrives as 3 and 9,
    // the 4 being unused. For "Int", " -7x" is read as -7: a space before and letters after the
    // number are let through, while "abc" above has no number to read.
    EXPECT_EQ(dynamic_cast<SlotRecorder&>(*Find("Recorder")).mCalls,
              (std::vector<std::string>{"Pair 5 6", "Int -7", "Pair 6 5", "Pair 3 9", "Pair 1 2"}));
    EXPECT_TRUE(Action().GetConnections().empty());
    // A null action is answered with false and a message, so a caller may pass one on without a
    // check of its own.
    EXPECT_FALSE(Action().ExecuteAction(nullptr));
    EXPECT_TRUE(log.Contains("Tutorials - [ExecuteAction] Action is null "));

    EXPECT_TRUE(Action().CloseTuto());
    // An unknown name gives -1, the same value the current index has when nothing runs.
    EXPECT_EQ(Action().GetTutoIdFromName("03_Missing"), -1);
    EXPECT_TRUE(log.Contains("Tutorials - [GetTutoIdFromName] Couldn't load Tutorial 03_Missing"));
}

// Works on the display directly with texts of its own, without a tutorial running.
TEST_F(TutorialPlayer, TheTextDisplayStacksItsParagraphsAcrossItsWidth)
{
    Show();
    juce::Image picture(juce::Image::ARGB, 400, 200, true);
    juce::Graphics(picture).fillAll(juce::Colours::orange);
    {
        // The block closes the stream at its end, so the picture is completely written before
        // SetTexts has it read. Its folder, "bitmap/tutorials" below the resources, is where image
        // parts are looked for.
        juce::File file(mFolder + "/bitmap/tutorials/wide.png");
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, stream));
    }
    auto& display = dynamic_cast<TutoTextDisplay&>(*Find("Tutorial_TextDisplay"));
    display.setSize(300, 10);
    display.SetTexts({{Tutorials::TextKind::Image, "wide.png"}, {Tutorials::TextKind::Body, "A short line."}});
    ASSERT_EQ(display.GetNamedChildren().size(), 2u);
    // A child's name is made of the kind of text and its place in the list, hence image_0 and
    // body_1.
    const SmartComponent* image = display.FindChild("TutoTextDisplay_image_0", false);
    const SmartComponent* body = display.FindChild("TutoTextDisplay_body_1", false);
    ASSERT_TRUE(image != nullptr && body != nullptr);
    // The picture of 400 by 200 is brought to the display's width of 300 with its proportions
    // kept: 200 * 300 / 400 = 150.
    EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(0, 0, 300, 150));
    // The text starts where the picture ends, without a gap, and the display's height below is the
    // sum of both and 4 more.
    EXPECT_EQ(body->getY(), 150);
    EXPECT_EQ(body->getWidth(), 300);
    EXPECT_EQ(display.getHeight(), 150 + body->getHeight() + 4);

    // Narrower, the text wraps to more lines and the display grows with it.
    const std::string long_text = "A longer paragraph that needs several lines once the display is narrow.";
    display.SetTexts({{Tutorials::TextKind::Body, long_text}});
    const int wide = display.getHeight();
    // Only the size is changed and SetTexts is not called again, so it is the new width itself
    // that has the paragraphs laid out anew. The height passed in is the old one, so any growth
    // comes from the layout.
    display.setSize(80, display.getHeight());
    EXPECT_GT(display.getHeight(), wide);
    EXPECT_NE(display.FindChild("TutoTextDisplay_body_0", false), nullptr);
    // An empty list keeps what is shown.
    display.SetTexts({});
    EXPECT_NE(display.FindChild("TutoTextDisplay_body_0", false), nullptr);
}

// Each document has one thing wrong that the build has to refuse. A misspelt title counts as a
// missing component, because the widgets are found by their titles.
TEST_F(TutorialPlayer, MalformedWidgetsFailTheBuild)
{
    struct Case
    {
        std::string document;
        const char* message;
    };
    std::string noFontSize = Document(kStepBox);
    // Takes out the 14 characters of the font size attribute, with the space after it, from the
    // list's body style. The colour is part of the search because the header style has the same
    // size and comes first.
    noFontSize.replace(noFontSize.find(R"(fontsize="13" text-color="FFE6E9EF")"), 14, "");
    std::string noNext = Document(kStepBox);
    // Only the first place where the name stands is changed, and that is the button's title.
    noNext.replace(noNext.find("tuto_TextBox_Next"), 17, "tuto_TextBox_Nest");
    std::string noFocus = Document(kStepBox);
    noFocus.replace(noFocus.find("Tutorial_Focus"), 14, "Tutorial_Flous");
    const std::vector<Case> cases = {
        {noFontSize, "Attribute (fontsize) required not defined"},
        {noNext, "mTuto_TextBox_Next in gui-tuto.xml not found ."},
        {Document(""), "tuto_TextBox in gui-tuto.xml not found ."},
        {noFocus, "TutoFocusComponent Tutorial_Focus not found ."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The failed build leaves its reason in GetLastError. It is searched for the message and
        // not compared with it, since more text may stand around it.
        EXPECT_FALSE(Build(c.document));
        EXPECT_NE(mBuilder->GetLastError().find(c.message), std::string::npos) << mBuilder->GetLastError();
    }
}

// The greeting after the first start or an update: which one is due from the preferences and the
// "launch-first-time" attribute, its texts, where it opens, the preferences it leaves, and a second
// opening of the view that greets no more.
TEST_F(TutorialPlayer, TheGreetingIsShownOnceAfterInstallingOrUpdating)
{
    const std::string welcome = "Hello! Thank you for installing this Corvane plugin. \n Would you like to take a "
                                "quick tour of some of its features?";
    const std::string update = "Hello! This update brings exciting new features and improvements to enhance your "
                               "musical adventures. \n Would you like a quick tour of the latest features? ";
    // The texts are put together from several literals, in which a lost or doubled space is easy
    // to miss. The lengths, with the space at the end of the second text, are fixed here so that a
    // slip shows up at once.
    ASSERT_EQ(welcome.size(), 115u);
    ASSERT_EQ(update.size(), 155u);
    struct Case
    {
        // The attributes and the kept preferences are what the build starts from, and news says
        // whether a tutorial marked as news is in the folder.
        const char* name;
        std::string attributes;
        std::map<std::string, float> kept;
        bool news;
        std::string title;   // empty: no greeting
    };
    // A welcome is due when the attribute is on and "StartTutoOnLaunch" has not been set to 0. An
    // update is due when there is a news tutorial and "StartNewsTuto" has not been set to 1. With
    // both due, as in the second case, the welcome is shown.
    const std::vector<Case> cases = {
        {"first start", R"(launch-first-time="1")", {}, false, "Welcome"},
        {"first start wins over news", R"(launch-first-time="true")", {}, true, "Welcome"},
        {"an update with news", "", {}, true, "Thank You For Updating!"},
        {"no news", "", {}, false, ""},
        {"welcomed before", R"(launch-first-time="1")", {{"StartTutoOnLaunch", 0.0f}}, false, ""},
        {"news seen", "", {{"StartNewsTuto", 1.0f}}, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PreferencesManager preferences;
        preferences.mPreferences = c.kept;
        mPresetManager = &preferences;
        std::error_code error;
        // The folder is kept from case to case, so the news file of an earlier one has to go. With
        // the error code passed in, a file that is not there raises no exception.
        std::filesystem::remove(mFolder + "/gui_xml/tutorials/03_News.xml", error);
        if (c.news)
            Write("gui_xml/tutorials/03_News.xml",
                  R"(<rootnode><screen cond="next" title="What's new" is-news-tuto="1"/></rootnode>)");
        ASSERT_TRUE(Build(Document(kStepBox, kGreetingPopup, c.attributes))) << mBuilder->GetLastError();
        auto& popup = dynamic_cast<MessagePopup&>(*Find("First Start MessagePopup"));
        // The popup is in the document of every case and hidden there, so it is its visibility
        // that tells whether a greeting took place.
        EXPECT_EQ(popup.isVisible(), !c.title.empty());
        if (!c.title.empty())
        {
            EXPECT_EQ(popup.GetTitle(), c.title);
            EXPECT_EQ(popup.GetMessageComponent()->GetText(), c.title == "Welcome" ? welcome : update);
            EXPECT_EQ(Find("First Start MessagePopup Title Icon")->GetText(), "\xEE\xA4\x80");
            EXPECT_EQ(popup.GetButton(0)->GetText(), "Yes");
            EXPECT_EQ(popup.GetButton(1)->GetText(), "No");
            // The popup is centred in the view of 400 by 300. A popup of 300 by 160, as in the
            // document, would stand at (400 - 300) / 2 = 50 and (300 - 160) / 2 = 70.
            EXPECT_EQ(popup.getPosition(), juce::Point<int>((400 - popup.getWidth()) / 2, (300 - popup.getHeight()) / 2));
            // Either greeting settles both preferences, so a welcome is not followed by the news
            // at the next opening. Each of the two is saved at once, which gives the two saves.
            EXPECT_EQ(preferences.mPreferences, (std::map<std::string, float>{{"StartNewsTuto", 1.0f}, {"StartTutoOnLaunch", 0.0f}}));
            EXPECT_EQ(preferences.mSaves, 2);
            // The next opening of the editor greets no more.
            ASSERT_TRUE(Build(Document(kStepBox, kGreetingPopup, c.attributes)));
            EXPECT_FALSE(Find("First Start MessagePopup")->isVisible());
        }
        else
            EXPECT_EQ(preferences.mSaves, 0) << "nothing saved without a greeting";
        // The builder and the view go first and the pointer is cleared after them, all while the
        // preferences still exist. They are local to this round of the loop, and the next one
        // brings its own.
        mBuilder.reset();
        mView.reset();
        mPresetManager = nullptr;
    }
}

// A greeting that is due needs its message box; "No" only closes it.
TEST_F(TutorialPlayer, AGreetingNeedsItsMessageBoxAndNoClosesIt)
{
    PreferencesManager preferences;
    mPresetManager = &preferences;
    // The document has no message box and the welcome is due, so the build must fail and must not
    // pass the greeting over.
    EXPECT_FALSE(Build(Document(kStepBox, "", R"(launch-first-time="1")")));
    EXPECT_NE(mBuilder->GetLastError().find("Mandatory component First Start MessagePopup not found"), std::string::npos)
        << mBuilder->GetLastError();
    // The value is present as 1 but was not saved. As 1 still means due, the second build below,
    // with the same preferences, shows the greeting.
    EXPECT_EQ(preferences.mPreferences.at("StartTutoOnLaunch"), 1.0f) << "still due at the next opening";
    EXPECT_EQ(preferences.mSaves, 0);

    mBuilder.reset();
    mView.reset();
    ASSERT_TRUE(Build(Document(kStepBox, kGreetingPopup, R"(launch-first-time="1")"))) << mBuilder->GetLastError();
    mView->setTopLeftPosition(0, 0);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(std::chrono::milliseconds(50));
    auto& popup = dynamic_cast<MessagePopup&>(*Find("First Start MessagePopup"));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "tutorials", "greeting-welcome"));
    // Button 1 is "No", counted from 0. The click goes through the window, and the popup may close
    // a little later, hence the wait below.
    Click(*popup.GetButton(1));
    UiSession::RunUntil([&] { return !popup.isVisible(); });
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), -1) << "no tutorial started";
    // The preferences are local and end with this test, while the fixture and its members live on
    // to its destructor. What was built with them has to be gone before that.
    mBuilder.reset();
    mView.reset();
    mPresetManager = nullptr;
}

// The "Routing Help" category follows the host parameter: the host's own tutorial alone, else the
// one for unknown hosts; "LoadTutoHelp" starts the host's tutorial (and says so), "CloseTutoHelp"
// closes it.
TEST_F(TutorialPlayer, RoutingHelpOffersTheTutorialOfTheHost)
{
    // Added before the build, so that the action finds the parameter its "param" attribute names.
    // The first test host is listed with a number after its name, which the tutorial's file name
    // does not have.
    mParams[3] = {"Host", {"Unknown Host", "Steinberg Cubase 13", "Some Other Host"}, 0};
    Write("gui_xml/tutorials/Steinberg Cubase.xml",
          R"(<rootnode><category title="Routing Help"/><screen cond="next" title="Routing in this host"/></rootnode>)");
    // This file names no category. It is read after the host's own file, because "U" sorts after
    // "S", and so takes "Routing Help" over from it.
    Write("gui_xml/tutorials/Unknown Host.xml", R"(<rootnode><screen cond="next" title="Routing in any host"/></rootnode>)");
    ASSERT_TRUE(Build(Document(kStepBox, "", R"(param="Host")"))) << mBuilder->GetLastError();
    // The two routing tutorials share one category, so the list has two in all, whichever of them
    // is on offer.
    EXPECT_EQ(List().GetCategories(), (std::vector<std::string>{"Basics", "Routing Help"}));
    int helpLaunched = 0;
    DeclarativeUI::Slots listener;
    listener.RegisterSlot("Help", DeclarativeUI::e_void_void, std::function<void()>([&] { ++helpLaunched; }));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(Action(), listener).Connect("TutoHelpLaunched", "Help"));

    struct Case
    {
        int32_t index;
        // The name worked out for the host and the tutorial listed for it are kept apart, because
        // the second host has a name but no file. It keeps its name and is offered the tutorial
        // for unknown hosts.
        std::string host;
        std::string listed;
    };
    for (const Case& c : {Case{1, "Steinberg Cubase", "Steinberg Cubase"}, Case{2, "Some Other Host", "Unknown Host"},
                          Case{0, "Unknown Host", "Unknown Host"}})
    {
        SCOPED_TRACE(c.host);
        // The change is made in the builder's own parameters, not in those of the fixture, which
        // served the build. Setting the index tells nobody, so the action is informed by the call
        // after it.
        mBuilder->mParams[3].mIndex = c.index;
        Action().ParameterValueChanged(3);
        EXPECT_EQ(Action().GetHostTutorialName(), c.host);
        EXPECT_NE(List().FindEntry(c.listed), nullptr);
        // Looks for the other one of the two tutorials, which must be gone from the list. The
        // change of host replaces the entry and does not add to it.
        EXPECT_EQ(List().FindEntry(c.listed == "Unknown Host" ? "Steinberg Cubase" : "Unknown Host"), nullptr)
            << "one tutorial only";
    }
    // The loop ended on the unknown host, so the first host is chosen again before its help is
    // asked for.
    mBuilder->mParams[3].mIndex = 1;
    Action().ParameterValueChanged(3);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(Action(), "LoadTutoHelp"));
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), Action().GetTutoIdFromName("Steinberg Cubase"));
    EXPECT_EQ(helpLaunched, 1);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(Action(), "CloseTutoHelp"));
    EXPECT_EQ(Action().GetCurrentTutorialIndex(), -1);
}

// "Yes" sends the preset toolbar's "Tutorials" signal (which opens the tutorial list); after an
// update it also starts the news tutorial, after the first start it starts none.
TEST_F(TutorialPlayer, YesOpensTheTutorialsAndAfterAnUpdateStartsTheNews)
{
    // The news tutorial is there in both rounds. In the first one the welcome comes before it, so
    // "Yes" must start nothing.
    Write("gui_xml/tutorials/03_News.xml", R"(<rootnode><screen cond="next" title="What's new" is-news-tuto="1"/></rootnode>)");
    const std::string toolbar = R"(<toolbar title="ToolbarPreset" x="0" y="0" w="10" h="10"/>)" + kGreetingPopup;
    for (const bool first : {true, false})
    {
        SCOPED_TRACE(first ? "first start" : "update");
        PreferencesManager preferences;
        mPresetManager = &preferences;
        ASSERT_TRUE(Build(Document(kStepBox, toolbar, first ? R"(launch-first-time="1")" : ""))) << mBuilder->GetLastError();
        auto& popup = dynamic_cast<MessagePopup&>(*Find("First Start MessagePopup"));
        ASSERT_TRUE(popup.isVisible());
        // Calls the popup's handler directly. The view is not on the desktop in this test, so
        // there is no window to click in.
        popup.OnButtonClicked(popup.GetButton(0));
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(dynamic_cast<ToolbarStandIn&>(*Find("ToolbarPreset")).mClicks, 1);
        // After the welcome no tutorial runs, which is -1. After the update it has to be the news
        // tutorial, found by its name and not by a fixed place in the list.
        EXPECT_EQ(Action().GetCurrentTutorialIndex(), first ? -1 : Action().GetTutoIdFromName("03_News"));
        mBuilder.reset();
        mView.reset();
        mPresetManager = nullptr;
    }
}

// The view's multiple-step animators stand still while a tutorial runs: a request jumps to its
// end, so the overlay's outlines stay on their components.
TEST_F(TutorialPlayer, AnimatorsStandStillWhileATutorialRuns)
{
    // The card's place agrees with the start of the step below, which is given in parts of the
    // stage of 400 by 300: 0.8 * 300 = 240 for y, 0.1 * 400 = 40 for the width and 0.1 * 300 = 30
    // for the height.
    const std::string card = R"(<smartcomponent title="Stage" x="0" y="0" w="400" h="300">
        <smartcomponent title="Card" x="0" y="240" w="40" h="30" bg-color="FF6FB7FF"/></smartcomponent>)";
    const std::string animator = R"(<ms-component-animator title="Slide" component="Stage">
        <smartcomponent title="Card"><step time-ms="100" initial-pos-x="0" initial-pos-y="0.8" initial-width="0.1"
          initial-height="0.1" final-pos-x="0.5" final-pos-y="0.8" final-width="0.1" final-height="0.1"/></smartcomponent>
      </ms-component-animator>)";
    ASSERT_TRUE(Build(Document(kStepBox, card, "", animator))) << mBuilder->GetLastError();
    auto& slide = dynamic_cast<MultipleStepComponentAnimator&>(*mBuilder->GetAction("Slide"));
    ASSERT_TRUE(Action().LoadTuto(0));
    EXPECT_TRUE(slide.IsTutorialRunning());
    // Would normally move the card over 100 ms. With the tutorial running it has to be at its end
    // when the call returns, so no messages are run before the checks.
    slide.Animate(1);
    EXPECT_TRUE(slide.GetRuns().empty()) << "no run while the tutorial plays";
    // The final x is 0.5 of the stage's width of 400, which is 200.
    EXPECT_EQ(Find("Card")->getBoundsInParent().getX(), 200) << "at its end at once";
    ASSERT_TRUE(Action().CloseTuto());
    EXPECT_FALSE(slide.IsTutorialRunning());
    // Asks for the way back. The run that now exists shows that closing the tutorial has set the
    // animator free again.
    slide.Animate(0);
    EXPECT_FALSE(slide.GetRuns().empty()) << "it moves again";
}

// Under a scrolling view the overlay undarkens only what shows of a focus component; a side panel
// stays undarkened without an outline; a keyboard is darkened through its own fill while the
// overlay shows and gets its colour back after.
TEST_F(TutorialPlayer, TheOverlayFollowsAScrollingViewASidePanelAndAKeyboard)
{
    Write("gui_xml/tutorials/03_Deep.xml", R"(<rootnode><screen cond="next" title="Deep" components="Deep Knob"/></rootnode>)");
    std::string document = Document(kStepBox);
    // Replacing no characters inserts the text before the overlay's element, so the panel, the
    // side panel and the keyboard come ahead of the overlay in the document.
    document.replace(document.find("<tuto_focus_component"), 0, R"(
      <zoomablecomponent title="Panel View" x="0" y="100" w="200" h="100" attached_comp="Panel Content" zooming="0">
        <smartcomponent title="Panel Content" x="0" y="0" w="200" h="300" bg-color="FF20242C" check-bounds="0">
          <smartcomponent title="Deep Knob" x="20" y="150" w="60" h="60" bg-color="FF6FB7FF" rounded-corners-size="30"/>
        </smartcomponent>
      </zoomablecomponent>
      <smartcomponent title="SidePanel Tabs Container" x="100" y="240" w="60" h="40" bg-color="FF3A4150"/>
      <smartcomponent title="Keyboard" x="0" y="280" w="200" h="20" bg-color="FF336699"/>
      )");
    // Gives the overlay the name of the scrolling view. The colour attribute only serves as a
    // place to put it, and its length is taken from the same literal so that it is replaced
    // exactly.
    document.replace(document.find(R"(focus-color="FFFFD24A")"), std::string_view(R"(focus-color="FFFFD24A")").size(), R"(focus-color="FFFFD24A" viewport="Panel View")");
    ASSERT_TRUE(Build(document)) << mBuilder->GetLastError();
    mView->setTopLeftPosition(0, 0);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(std::chrono::milliseconds(50));
    auto& view = dynamic_cast<ZoomableComponent&>(*Find("Panel View"));
    // The knob is at y 150 in the content. Scrolled by 180 it is at -30 in the panel, which itself
    // starts at y 100 of the view, so it covers 70 to 130. The panel shows 100 to 200, which
    // leaves the knob's lower 30.
    view.GetViewport().setViewPosition(0, 180);
    // Finds the keyboard again at each call and reads its colour at that moment, so the same
    // lambda serves before, during and after the tutorial.
    const auto keyboardFill = [this] { return Find("Keyboard")->GetDrawable().mBackground.GetColour(); };
    ASSERT_EQ(keyboardFill(), juce::Colour(0xff336699));

    ASSERT_TRUE(Action().LoadTuto(Action().GetTutoIdFromName("03_Deep")));
    // The knob lies at 70..130 on the view's scale, of which 100..130 shows.
    EXPECT_TRUE(Focus().GetFocusRects().containsRectangle({20, 100, 60, 30}));
    // The upper 30 of the knob are scrolled out of the panel, so that area is darkened like the
    // rest of the view.
    EXPECT_TRUE(Focus().GetDarkRects().containsRectangle({20, 70, 60, 30}));
    EXPECT_FALSE(Focus().GetDarkRects().intersectsRectangle({100, 240, 60, 40})) << "the side panel stays usable";
    // The rectangle is the side panel's, drawn in by 1 on each side, so a line that merely touches
    // its edge would not count.
    EXPECT_FALSE(Focus().GetOutlinePath().getBounds().intersects(juce::Rectangle<float>(101.0f, 241.0f, 58.0f, 38.0f))) << "without an outline";
    // The colour is black with an alpha of 0x64, which is 100 of 255. The keyboard's own blue has
    // to be remembered meanwhile, since it is expected back after the tutorial closes.
    EXPECT_EQ(keyboardFill(), juce::Colour(0x64000000));
    UiSession::RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "tutorials", "focus-in-scrolled-view"));

    ASSERT_TRUE(Action().CloseTuto());
    EXPECT_EQ(keyboardFill(), juce::Colour(0xff336699));
}

TEST(TutorialNames, TitlesAndGroups)
{
    // A number in front goes with its underscore, a negative one too, and what remains ends at the
    // next underscore: "12_A_B" becomes "A_B" and then "A". A name without an underscore stays
    // whole.
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"12_Filters", "Filters"}, {"Filters", "Filters"}, {"A_B", "A"}, {"12_A_B", "A"}, {"-3_Down", "Down"}};
    for (const auto& [name, title] : titles)
        EXPECT_EQ(TutorialAction::TitleFromName(name), title) << name;
    std::vector<Tutorials::Tutorial> tutorials(3);
    tutorials[0] = {"a", "X", "", "", {}, {}};
    tutorials[1] = {"b", "Y", "", "", {}, {}};
    tutorials[2] = {"c", "X", "", "", {}, {}};
    // Groups come in the order in which their categories first appear. "c" joins "a" in the group
    // X although "b" stands between them, and the names in a group keep the order of the
    // tutorials.
    const auto groups = TutorialAction::GroupByCategory(tutorials);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].category, "X");
    EXPECT_EQ(groups[0].names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(groups[1].names, (std::vector<std::string>{"b"}));
}

TEST(TutorialFocusGeometry, OutlinesAndEdges)
{
    // Two squares that touch at a corner: one outline of eight sides; an L of two rectangles: six.
    juce::RectangleList<int> corner;
    corner.add({0, 0, 10, 10});
    corner.add({10, 10, 10, 10});
    // A shared corner does not join the squares: each keeps its four sides, which makes eight.
    EXPECT_EQ(TutoFocusComponent::TraceOutline(corner).size(), 8u);
    juce::RectangleList<int> ell;
    ell.add({0, 0, 10, 20});
    ell.add({10, 10, 10, 10});
    const auto lines = TutoFocusComponent::TraceOutline(ell);
    float length = 0.0f;
    for (const auto& line : lines)
        length += line.getLength();
    // The sides are 10, 10, 10, 10, 20 and 20. The edge between the two rectangles lies inside the
    // shape and must not count; the two outlines taken singly would be 60 and 40 long.
    EXPECT_FLOAT_EQ(length, 80.0f);

    struct Case
    {
        juce::Rectangle<int> rect, expected;
    };
    // The area is 100 by 100. A left edge at 4 stays, while one at 3 moves to 4 with the right
    // edge kept, so the width goes from 10 to 9. On the other side the edge moves in by 4 from
    // where it is: from 100 to 96 in the third case, from 96 to 92 in the last.
    const std::vector<Case> cases = {
        {{4, 50, 10, 10}, {4, 50, 10, 10}},
        {{3, 50, 10, 10}, {4, 50, 9, 10}},
        {{0, 0, 100, 100}, {4, 4, 92, 92}},
        {{50, 50, 46, 10}, {50, 50, 42, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutoFocusComponent::InsetAtEdges(c.rect, 100, 100), c.expected) << c.rect.toString();

    // The L drawn as one closed path of six corners, each rounded: the corner points are cut off.
    const juce::Path rounded = TutoFocusComponent::RoundedOutline(lines);
    // Counts how often the path starts anew. Six lines drawn one by one would start six times,
    // while a single start shows that they were joined into one outline.
    int subPaths = 0;
    for (juce::Path::Iterator it(rounded); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_EQ(subPaths, 1);
    // Rounding only takes away from the corners, so the path still reaches all four edges of the
    // 20 by 20 square around the L.
    EXPECT_EQ(rounded.getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 20.0f, 20.0f));
    // Half a pixel from the corner point lies in the part that the rounding cuts off, while the
    // point below is well inside the upright of the L.
    EXPECT_FALSE(rounded.contains(0.5f, 0.5f));
    EXPECT_TRUE(rounded.contains(5.0f, 10.0f));
    EXPECT_FALSE(rounded.contains(15.0f, 5.0f)) << "the L's notch";
}
