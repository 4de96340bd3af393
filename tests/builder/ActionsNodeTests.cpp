// The actions node: connections written in a document between built components (and actions),
// broadcasts, multiple connections, the skip list of slot views, and the exact refusals.
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// An action with one slot that records what it received.
class RecordingAction : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    RecordingAction()
    {
        // The slot captures this, so it must not be called after the object is gone. The semicolon
        // makes deliveries countable: one "a" reads "a;", two read "a;a;".
        RegisterSlot<void(const std::string&)>("SetText", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mReceived += inText + ";"; });
    }
    std::string mReceived;
};

// An action without signals or slots.
class SilentAction : public DeclarativeUI::ISmartComponentListener
{
};

class ActionsBuilder : public Corvane::Test::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    // Hands back a new object for the two names it knows and null for others; the sparkle row of
    // the refusals gets its "Node not existing" error through that null.
    DeclarativeUI::ISmartComponentListener* CreateCustomAction(const Node& inNode, const std::string&) override
    {
        // rapidxml may leave a name without a terminating zero, depending on its parse flags, so
        // the length comes from name_size().
        const std::string_view tag(inNode.name(), inNode.name_size());
        if (tag == "recorder")
            return new RecordingAction();
        if (tag == "silent")
            return new SilentAction();
        return nullptr;
    }
};

class ActionsNode : public Corvane::Test::BuilderTest
{
protected:
    // Builds five labels followed by inActions in a fresh view, so no text or connection carries
    // over from an earlier call. The titles matter: Osc1 and FilterOsc contain "Osc", which the
    // broadcast test needs, and Tutorial does not.
    bool BuildActions(const std::string& inActions, int32_t inSlot = 0)
    {
        // The old builder was given a raw pointer to the old view, so it has to go before the next
        // line destroys that view.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View Component");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ActionsBuilder>(mView.get(), inSlot);
        return mBuilder->BuildUI(Write("gui.xml", R"(<gui><components x="0" y="0" w="PW" h="PH">
            <label title="Src" x="0" y="0" w="10" h="10"/><label title="Osc1" x="0" y="0" w="10" h="10"/>
            <label title="FilterOsc" x="0" y="0" w="10" h="10"/><label title="Other" x="0" y="0" w="10" h="10"/>
            <label title="Tutorial" x="0" y="0" w="10" h="10"/>
            </components><actions>)" + inActions + "</actions></gui>"),
                                 "");
    }
    std::string Text(const std::string& inName) const { return Find(inName)->GetText(); }
    RecordingAction* Recorder(const std::string& inTitle) const
    {
        // Null when the title is unknown or belongs to an action of another type. The callers
        // dereference the result at once, so they must name a recorder of their document.
        return dynamic_cast<RecordingAction*>(mBuilder->GetAction(inTitle));
    }
};

TEST_F(ActionsNode, ConnectionsDeliverBetweenComponentsAndActions)
{
    ASSERT_TRUE(BuildActions(R"(<recorder title="RecOsc"/><recorder title="Rec"/>
        <connect signal="TextChanged" src="Src" slot="SetText" dest="Other"/>
        <connect signal="TextChanged" src="Src" slot="SetText" dest="Osc" subname="1"/>
        <connect signal="TextChanged" src="Src" slot="SetText" dest="Rec"/>
        <actions><multi_connect signal="TextChanged" slot="SetText" self_connection="false">
          <src name="Other"/><src name="Osc1"/><dest name="Other"/><dest name="Osc1"/></multi_connect></actions>)"))
        << mBuilder->GetLastError();
    // This one change travels all the connects that start at Src. Other and Osc1 are also joined
    // to one another by the multi_connect in the nested actions node.
    Find("Src")->SetText("a");
    EXPECT_EQ(Text("Other"), "a");
    EXPECT_EQ(Text("Osc1"), "a");
    // The subname matches "Osc" anywhere in a title and not just at its start, so FilterOsc is
    // reached along with Osc1.
    EXPECT_EQ(Text("FilterOsc"), "a");
    EXPECT_EQ(Text("Tutorial"), "");
    // The broadcast reached the action whose title holds the text, the direct one its own.
    EXPECT_EQ(Recorder("RecOsc")->mReceived, "a;");
    // "Rec" does not contain "Osc", so the broadcast passes it by; had it arrived too, this would
    // read "a;a;".
    EXPECT_EQ(Recorder("Rec")->mReceived, "a;");
    // No plain connect starts at Other, so "b" can reach Osc1 only through the multi_connect.
    Find("Other")->SetText("b");
    EXPECT_EQ(Text("Osc1"), "b");
}

TEST_F(ActionsNode, SlotViewsSkipTheInstrumentsOwnSources)
{
    // Slot 0 keeps all the connections. Slot 2 drops those from Tutorial and Osc1 and keeps the
    // one from Src; dropping is no error, so the build still succeeds.
    for (const int32_t slot : {0, 2})
    {
        ASSERT_TRUE(BuildActions(R"(<connect signal="TextChanged" src="Tutorial" slot="SetText" dest="Other"/>
            <multi_connect signal="TextChanged" slot="SetText"><src name="Src"/><src name="Tutorial"/><src name="Osc1"/>
            <dest name="FilterOsc"/></multi_connect>)",
                                 slot))
            << mBuilder->GetLastError();
        Find("Tutorial")->SetText("t");
        EXPECT_EQ(Text("Other"), slot == 0 ? "t" : "") << slot;
        Find("Osc1")->SetText("o");
        // Tutorial feeds FilterOsc as well. In slot 0 its "t" is overwritten by "o" here; in slot
        // 2 the empty text shows that neither source was connected.
        EXPECT_EQ(Text("FilterOsc"), slot == 0 ? "o" : "") << slot;
        Find("Src")->SetText("s");
        EXPECT_EQ(Text("FilterOsc"), "s") << slot;
    }
}

TEST_F(ActionsNode, RefusalsHaveTheirExactTexts)
{
    const struct
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"(<connect signal="TextChanged" slot="SetText" dest="Other"/>)",
         "connect: can't have attribute signal without attribute src."},
        {R"(<connect signal="TextChanged" src="Nobody" slot="SetText" dest="Other"/>)",
         "'Nobody' not found in components and actions."},
        {R"(<connect signal="TextChanged" src="Src" slot="SetText" dest="Nobody"/>)",
         "'Nobody' not found in components and actions."},
        {R"(<silent title="S"/><connect signal="TextChanged" src="S" slot="SetText" dest="Other"/>)",
         "Action 'S' can't send signals."},
        {R"(<silent title="S"/><connect signal="TextChanged" src="Src" slot="SetText" dest="S"/>)",
         "Action 'S' can't receive signals."},
        {R"(<connect signal="TextChanged" src="Src" slot="NoSuchSlot" dest="Other"/>)",
         "Cannot connect signal TextChanged from component  (Src) to slot NoSuchSlot for component (Other)"},
        {R"(<connect signal="TextChanged" src="Src" slot="NoSuchSlot" dest="*"/>)",
         "Cannot connect signal TextChanged from component  (Src) to slot NoSuchSlot for component (FilterOsc)"},
        {R"(<connect signal="TextChanged" src="Src" dest="Other"/>)", "Attribute (slot) required not defined"},
        {R"(<multi_connect signal="TextChanged" slot="SetText"><src name="Src"/><target name="Other"/></multi_connect>)",
         "[multi_connect] Unknown node target, or missing name attribute"},
        {R"(<multi_connect signal="TextChanged" slot="SetText"><src name="Src"/></multi_connect>)",
         "[multi_connect] Missing sources or destinations"},
        {R"(<multi_connect signal="TextChanged" slot="SetText"><src name="Nobody"/><dest name="Other"/></multi_connect>)",
         "[multi_connect] Connector src (Nobody) not found on component or listener"},
        {R"(<multi_connect signal="TextChanged" slot="Nope"><src name="Src"/><dest name="Other"/></multi_connect>)",
         "[multi_connect] Cannot connect signal TextChanged from component  (Src) to slot Nope for component (Other)"},
        {R"(<sparkle title="X"/>)", "Actions - Node not existing sparkle title = X"},
        {R"(<recorder title="Other"/>)", "Name already used for component Other."},
        {R"(<recorder title="R"/><recorder title="R"/>)", "ComponentListener R already found."},
    };
    // Texts are compared whole, so the double space before "(Src)" counts. The dest="*" row names
    // FilterOsc, the first label by alphabet, although Src and Osc1 stand before it in the
    // document.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(BuildActions(c.actions)) << c.actions;
        EXPECT_EQ(Error(), c.error) << c.actions;
    }
    // An accessibility layer registers nothing.
    EXPECT_TRUE(BuildActions(R"(<accessibilitylayer title="L"/><accessibilitylayer title="L"/>)"))
        << mBuilder->GetLastError();
    // Two layers may share the title "L", where two recorders titled "R" are refused, because
    // neither is entered among the actions.
    EXPECT_EQ(mBuilder->GetAction("L"), nullptr);
}

} // namespace
