// Connections written in XML between smart components (and test objects): the built-in signals
// and slots, the attribute slots and the adapters deliver converted arguments, and a component
// that is gone is never called.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml_tools.h"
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

class ComponentConnections : public UiTest
{
protected:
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
            child->setBounds(10, 10, 50, 20);
            mRoot.addAndMakeVisible(child);
            mRoot.AddNamedChild(child);
        }
    }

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
        xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(inXml, false);
        std::map<std::string, Ends> objects = Objects();
        int made = 0;
        for (auto* node = document->first_node()->first_node("connection"); node != nullptr;
             node = node->next_sibling("connection"))
        {
            UI::SignalConnector connector(*objects.at(xml_tools::GetAttribute(node, "src")).mSignals,
                                          *objects.at(xml_tools::GetAttribute(node, "dest")).mSlots);
            made += connector.Connect(xml_tools::GetAttribute(node, "signal"), xml_tools::GetAttribute(node, "slot"))
                        ? 1
                        : 0;
        }
        return made;
    }

    LogCapture mLog{{"description", "internal", "gui"}, "component-connections"};
    SmartComponent mRoot{"root"};
    SignalProbe mDriver;
    SignalProbe mProbe;
};

TEST_F(ComponentConnections, ConnectionsFromXmlDeliverConvertedArgumentsBetweenComponents)
{
    ASSERT_EQ(ConnectAll(kConnections), 7) << mLog.All();
    EXPECT_TRUE(mLog.All().empty()) << mLog.All();

    mDriver.Emit<void(int)>(120);
    EXPECT_EQ(Child("panel").getWidth(), 120);
    EXPECT_EQ(Child("label").getY(), 120); // the panel's new width, through its own signal
    EXPECT_EQ(Child("label").getX(), 120);

    mDriver.Emit<void(const std::string&, int)>(std::string("x"), 33);
    EXPECT_EQ(Child("panel").getX(), 33);

    mDriver.Emit<void(double)>(0.5);
    EXPECT_NEAR(Child("label").getAlpha(), 128.0f / 255.0f, 1e-6f);

    mDriver.Emit<void()>();
    EXPECT_FALSE(Child("panel").isVisible());
    EXPECT_EQ(mProbe.mCalls, std::vector<std::string>({"Slot_e_void_string_int('panel visible',0)"}));
}

TEST_F(ComponentConnections, AttributeSlotsThatCannotWriteSayWhy)
{
    UI::SignalConnector connector(mDriver, Child("label"));
    EXPECT_FALSE(connector.Connect("Signal_e_void_int", "SetNoSuchThing"));
    EXPECT_TRUE(HasLine(mLog, "gui", "warning",
                        "Slot SetNoSuchThing: attribute 'no-such-thing' not found in component 'label'"))
        << mLog.All();
    EXPECT_TRUE(HasLocatedLine(mLog, "GetSlot", "this slot has not been created: SetNoSuchThing"));
    // A name is refused before any lookup when it is not an attribute slot at all.
    EXPECT_FALSE(connector.Connect("Signal_e_void_int", "set"));

    ASSERT_TRUE(connector.Connect("Signal_e_void_string_int", "SetAttributeInt"));
    mDriver.Emit<void(const std::string&, int)>(std::string("nope"), 1);
    EXPECT_TRUE(HasLine(mLog, "gui", "error", "Slot SetAttributeInt: attribute 'nope' not found in component label"));
}

TEST_F(ComponentConnections, AComponentThatIsGoneIsNeverCalled)
{
    ASSERT_EQ(ConnectAll(kConnections), 7) << mLog.All();
    mRoot.DeleteNamedChild(&Child("label"));
    mDriver.Emit<void(int)>(90); // reaches the panel, whose width signal reached the label
    mDriver.Emit<void(double)>(1.0);
    EXPECT_EQ(Child("panel").getWidth(), 90);
    EXPECT_EQ(mRoot.FindChild("label", false), nullptr);
}

} // namespace
} // namespace Corvane::Test
