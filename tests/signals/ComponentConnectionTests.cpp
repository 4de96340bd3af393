// Connections written in XML between smart components (and test objects): the built-in signals
// and slots (look, gestures, effects), the attribute slots and the adapters deliver converted
// arguments, and a component that is gone is never called.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "tests/signals/SignalProbe.h"
#include "tests/signals/SignalsTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Corvane::Test {
namespace {

using UI::SmartComponent;

// The connections of a view, as its XML writes them.
constexpr const char* kConnections = R"xml(<connections>
  <connection src="driver" signal="Signal_e_void_int" dest="panel" slot="SetWidth"/>
  <connection src="driver" signal="Signal_e_void_string_int" dest="panel" slot="SetAttributeInt"/>
  <connection src="panel" signal="WidthChanged" dest="label" slot="SetAttributeInt('y', $1)"/>
  <connection src="panel" signal="VisibilityChanged" dest="probe" slot="Slot_e_void_string_int('panel visible', $1)"/>
  <connection src="driver" signal="Signal_e_void_void" dest="panel" slot="OpenOrCloseVoid"/>
  <connection src="driver" signal="Signal_e_void_int" dest="label" slot="SetX"/>
  <connection src="driver" signal="Signal_e_void_double" dest="label" slot="SetAlpha(128)"/>
</connections>)xml";

// Gives each test a root component with two named children, "panel" and "label", and two probes
// that stand outside the component tree. Connections written as XML are resolved by name through
// Objects and made by ConnectAll. A test then fires mDriver and reads the effect from the children
// or from mProbe's list of calls.
class ComponentConnections : public UiTest
{
protected:
    // One object seen through its two bases, since a connector takes the sending side as Signals
    // and the receiving side as Slots. The pointers do not own anything.
    struct Ends
    {
        UI::Signals* mSignals;
        UI::Slots* mSlots;
    };

    void SetUp() override
    {
        UiTest::SetUp();
        mRoot.setBounds(0, 0, 400, 300);
        for (const char* name : {"panel", "label"})
        {
            auto* child = new SmartComponent(name);
            // The starting bounds differ from the values the tests emit, such as 120, 33 and 90,
            // so a slot that does nothing cannot pass for one that worked.
            child->setBounds(10, 10, 50, 20);
            // In JUCE this makes the child visible and part of the hierarchy without passing
            // ownership. FindChild is what later finds it by name.
            mRoot.addAndMakeVisible(child);
            mRoot.AddNamedChild(child);
        }
    }

    // The result of FindChild is dereferenced unchecked, so the name must exist. After a child is
    // deleted, ask mRoot.FindChild directly, and do not call Objects either, as it looks up both
    // children.
    SmartComponent& Child(const char* inName) { return *mRoot.FindChild(inName, false); }

    std::map<std::string, Ends> Objects()
    {
        return {{"driver", {&mDriver, &mDriver}},
                {"probe", {&mProbe, &mProbe}},
                {"panel", {&Child("panel"), &Child("panel")}},
                {"label", {&Child("label"), &Child("label")}}};
    }

    // Connects every connection of the document; the count of those made.
    int ConnectAll(const std::string& inXml)
    {
        // The nodes walked below belong to this document, so it has to stay alive until the loop
        // ends.
        xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(inXml, false);
        std::map<std::string, Ends> objects = Objects();
        int made = 0;
        for (auto* node = document->first_node()->first_node("connection"); node != nullptr;
             node = node->next_sibling("connection"))
        {
            // A src or dest that is not in the map makes at() throw std::out_of_range, so a
            // misspelt object name ends the test instead of counting as a refused connection. The
            // connector lasts for one pass, while the connection it made stays.
            UI::SignalConnector connector(*objects.at(xml_tools::GetAttribute(node, "src")).mSignals,
                                          *objects.at(xml_tools::GetAttribute(node, "dest")).mSlots);
            made += connector.Connect(xml_tools::GetAttribute(node, "signal"), xml_tools::GetAttribute(node, "slot"))
                        ? 1
                        : 0;
        }
        return made;
    }

    // Declared first, so it is built before the components and probes and destroyed after them.
    LogCapture mLog{{"description", "internal", "gui"}, "component-connections"};
    SmartComponent mRoot{"root"};
    SignalProbe mDriver;
    SignalProbe mProbe;
};

TEST_F(ComponentConnections, ConnectionsFromXmlDeliverConvertedArgumentsBetweenComponents)
{
    // One for each connection element in kConnections. The checks that follow depend on these
    // connections, hence the assertion that stops the test.
    ASSERT_EQ(ConnectAll(kConnections), 7) << mLog.All();
    EXPECT_TRUE(mLog.All().empty()) << mLog.All();

    // Two connections listen to this signal: the panel's width becomes 120, whose WidthChanged
    // writes 120 to the label's y, and SetX writes 120 to the label's x.
    mDriver.Emit<void(int)>(120);
    EXPECT_EQ(Child("panel").getWidth(), 120);
    EXPECT_EQ(Child("label").getY(), 120); // the panel's new width, through its own signal
    EXPECT_EQ(Child("label").getX(), 120);

    // The first argument names the attribute and the second is its value, so the panel's x goes
    // from 10 to 33.
    mDriver.Emit<void(const std::string&, int)>(std::string("x"), 33);
    EXPECT_EQ(Child("panel").getX(), 33);

    mDriver.Emit<void(double)>(0.5);
    // The 128 written in the connection replaces the emitted 0.5. The tolerance tells the two
    // apart, as 128/255 is about 0.50196.
    EXPECT_NEAR(Child("label").getAlpha(), 128.0f / 255.0f, 1e-6f);

    // The panel started visible, so the toggle hides it and VisibilityChanged passes 0 to the
    // probe. The exact list also shows that nothing called the probe earlier.
    mDriver.Emit<void()>();
    EXPECT_FALSE(Child("panel").isVisible());
    EXPECT_EQ(mProbe.mCalls, std::vector<std::string>({"Slot_e_void_string_int('panel visible',0)"}));
}

TEST_F(ComponentConnections, AttributeSlotsThatCannotWriteSayWhy)
{
    UI::SignalConnector connector(mDriver, Child("label"));
    // The attribute is part of the slot name, with capitals turned into hyphenated lower case, so
    // a missing one is already refused when connecting.
    EXPECT_FALSE(connector.Connect("Signal_e_void_int", "SetNoSuchThing"));
    EXPECT_TRUE(HasLine(mLog, "gui", "warning",
                        "Slot SetNoSuchThing: attribute 'no-such-thing' not found in component 'label'"))
        << mLog.All();
    EXPECT_TRUE(HasLocatedLine(mLog, "GetSlot", "this slot has not been created: SetNoSuchThing"));
    // A name is refused before any lookup when it is not an attribute slot at all.
    EXPECT_FALSE(connector.Connect("Signal_e_void_int", "set"));

    // Here the attribute name arrives with the emission. Connecting therefore succeeds, and the
    // unknown 'nope' is reported when the slot runs.
    ASSERT_TRUE(connector.Connect("Signal_e_void_string_int", "SetAttributeInt"));
    mDriver.Emit<void(const std::string&, int)>(std::string("nope"), 1);
    EXPECT_TRUE(HasLine(mLog, "gui", "error", "Slot SetAttributeInt: attribute 'nope' not found in component label"));
}

TEST_F(ComponentConnections, AComponentThatIsGoneIsNeverCalled)
{
    ASSERT_EQ(ConnectAll(kConnections), 7) << mLog.All();
    // Three connections end at the label: SetX and SetAlpha from the driver, and the y attribute
    // from the panel's WidthChanged.
    mRoot.DeleteNamedChild(&Child("label"));
    mDriver.Emit<void(int)>(90); // reaches the panel, whose width signal reached the label
    mDriver.Emit<void(double)>(1.0);
    EXPECT_EQ(Child("panel").getWidth(), 90);
    EXPECT_EQ(mRoot.FindChild("label", false), nullptr);
}

} // namespace
} // namespace Corvane::Test

namespace Corvane::Test {
namespace {

// Records the gestures a component reports.
struct GestureLog : JuceCorvaneLib::DeclarativeUI::ISmartComponentListener
{
    // Each callback appends its word and a blank, so the text keeps the order of the gestures as
    // well as their number.
    void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { mEvents += "down "; }
    void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) override { mEvents += "up "; }
    void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) override { mEvents += "enter "; }
    void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) override { mEvents += "exit "; }
    std::string mEvents;
};

// A component with two effects, as read from its element.
struct EffectPanel : SmartComponent
{
    EffectPanel() : SmartComponent("fx")
    {
        setBounds(0, 0, 60, 30);
        // The second effect is read as switched off, which gives ActivateComponentFX_2(1)
        // something to change.
        mXml = xml_tools::MakeDocumentFromText(R"(<c fx1="drop-shadow" fx2="inner-shadow" fx2-on="0"/>)", false);
        mComponentFX = JuceCorvaneLib::ComponentFXStack::ReadFromXML(*this, mDrawable, mXml->first_node(), nullptr,
                                                                     mShared);
    }
    // Counts from 0 while the slot names count from 1: Effect(1) is the one that
    // ActivateComponentFX_2 switches.
    const JuceCorvaneLib::IComponentFX& Effect(size_t inIndex) const { return *mComponentFX->GetEffects()[inIndex]; }
    xml_tools::DocumentPtr mXml;
    JuceCorvaneLib::SShared mShared;
};

} // namespace

TEST_F(ComponentConnections, LookAndGestureSlotsActOnTheComponent)
{
    SmartComponent& label = Child("label");
    GestureLog gestures;
    label.AddListener(&gestures);
    // Each slot with its argument written in the connection, fired by a void signal.
    const auto fire = [&](SmartComponent& inTarget, const std::string& inSlot) {
        // Local to the call, so its signal and connection end on return and one fire cannot
        // trigger the slot of an earlier one.
        SignalProbe driver;
        UI::SignalConnector connector(driver, inTarget);
        // A refused connection returns false before anything is emitted, which is how the missing
        // effect slots are detected below.
        if (!connector.Connect("Signal_e_void_void", inSlot))
            return false;
        driver.Emit<void()>();
        return true;
    };
    const auto look = [&]() -> JuceCorvaneLib::ADrawable& { return label.GetDrawable(); };

    ASSERT_TRUE(fire(label, "SetText('Cutoff')"));
    EXPECT_EQ(label.GetText(), "Cutoff");
    ASSERT_TRUE(fire(label, "SetTextUpperCase('cutoff 2k')"));
    EXPECT_EQ(label.GetText(), "CUTOFF 2K");

    // Colours are hexadecimal ARGB; a text that is no number is transparent white.
    const std::pair<const char*, juce::uint32> colours[] = {
        {"ff00ff00", 0xff00ff00u}, {"00ff00", 0x0000ff00u}, {"green", 0x00ffffffu}};
    for (const auto& [text, argb] : colours)
    {
        // Six digits leave the alpha byte at zero, so "00ff00" gives 0x0000ff00, a fully
        // transparent green.
        ASSERT_TRUE(fire(label, std::string("SetTextColor('") + text + "')"));
        EXPECT_EQ(look().mText.GetColour().getARGB(), argb) << text;
    }
    ASSERT_TRUE(fire(label, "SetTextDisableColor('ff112233')"));
    EXPECT_EQ(label.GetDisabledDrawable().mText.GetColour().getARGB(), 0xff112233u);
    ASSERT_TRUE(fire(label, "SetBackgroundColor('ff445566')"));
    EXPECT_EQ(look().mBackground.GetColour().getARGB(), 0xff445566u);
    ASSERT_TRUE(fire(label, "SetBorderColor('80ffffff')"));
    EXPECT_EQ(look().mBorder.GetColour().getARGB(), 0x80ffffffu);
    ASSERT_TRUE(fire(label, "SetForegroundColor('20000000')"));
    EXPECT_EQ(look().mForeground.GetColour().getARGB(), 0x20000000u);
    ASSERT_TRUE(fire(label, "DisplayBorder(1)"));
    EXPECT_TRUE(look().GetBorderEnabled());
    ASSERT_TRUE(fire(label, "DisplayBorder(0)"));
    EXPECT_FALSE(look().GetBorderEnabled());
    // The value 2 shows that the flag is not limited to 1.
    ASSERT_TRUE(fire(label, "SetUnderlined(2)"));
    EXPECT_TRUE(look().mText.GetUnderline());

    // A click reports "down up" by itself, and the separate down and up add the second pair in the
    // expected text.
    ASSERT_TRUE(fire(label, "SimulateMouseClick"));
    ASSERT_TRUE(fire(label, "SimulateMouseDown"));
    ASSERT_TRUE(fire(label, "SimulateMouseUp"));
    ASSERT_TRUE(fire(label, "SimulateMouseHover(1)"));
    EXPECT_TRUE(label.IsHovered());
    ASSERT_TRUE(fire(label, "SimulateMouseHover(0)"));
    EXPECT_FALSE(label.IsHovered());
    EXPECT_EQ(gestures.mEvents, "down up down up enter exit ");

    // Effect slots exist for the effects the component has; each switches its effect.
    EffectPanel panel;
    // The panel has two effects, so 3 is past the end, 0 is before the first, and 01 is not
    // accepted as another spelling of 1.
    EXPECT_FALSE(fire(panel, "ActivateComponentFX_3"));
    EXPECT_FALSE(fire(panel, "ActivateComponentFX_0"));
    EXPECT_FALSE(fire(panel, "ActivateComponentFX_01"));
    EXPECT_FALSE(fire(label, "ActivateComponentFX_1"));   // no effects at all
    ASSERT_TRUE(fire(panel, "ActivateComponentFX_2(1)"));
    EXPECT_TRUE(panel.Effect(1).mOn);
    ASSERT_TRUE(fire(panel, "ActivateComponentFX_1(0)"));
    EXPECT_FALSE(panel.Effect(0).mOn);
    // The listener is a local, whereas the label belongs to the fixture and outlives it, so it
    // must be removed before the test returns.
    label.RemoveListener(&gestures);
}

} // namespace Corvane::Test
