// Documents built into trees of smart components: names, bounds and nesting through constants,
// styles, templates, loops and component files; bad documents and their exact error texts; the
// element factory's table.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Turns small XML documents into component trees and checks the tree, the error text or the side
// files that come out. The tests write component files into a folder of their own first, because a
// document refers to them by relative name while it is being built. Build() then takes the
// document text, and an optional number telling the main view (0) from a slot's view (1). The
// builder works on a view handed to it as a plain pointer, so the two are replaced together where
// a test needs its own pair. The factory tests at the end need no view and look tags up directly.
class UIBuilderDocuments : public Corvane::Test::BuilderTest
{
protected:
    // "name[x,y,w,h](children)" of the view's named children, depth first.
    static std::string Tree(const SmartComponent& inParent)
    {
        // Each level of nesting starts its own string, so the separating space is left out before
        // the first child inside a parenthesis: Row gives "Row[0,100,100,20](Cell 1[30,0,20,20]
        // Cell 2[60,0,20,20])".
        std::string out;
        for (const auto& entry : inParent.GetNamedChildren())
        {
            // JUCE bounds are relative to the parent, so a nested entry shows its place inside the
            // component before the parenthesis, not in the view.
            const auto b = entry.child->getBounds();
            out += (out.empty() ? "" : " ") + entry.name + "[" + std::to_string(b.getX()) + "," +
                   std::to_string(b.getY()) + "," + std::to_string(b.getWidth()) + "," + std::to_string(b.getHeight()) + "]";
            // A child without named children gets no parenthesis at all, which keeps "()" out of
            // the expected strings.
            if (!entry.child->GetNamedChildren().empty())
                out += "(" + Tree(*entry.child) + ")";
        }
        return out;
    }
};

// One document combines the naming and layout features, so a change to how one of them resolves
// shows up as a different tree string. The order of the entries counts too, since the strings are
// compared whole.
TEST_F(UIBuilderDocuments, DocumentBuildsTheExpectedTree)
{
    // The components element here has no bounds, so FilePanel lands directly in the including
    // parent and the name File does not appear in the tree. PYE is the bottom of the sibling
    // before it: Row ends at 100 + 20, which gives y = 120. PANEL_H comes from the file's own
    // constants.
    Write("gui_xml/panel.xml", R"(<root><constants><double name="PANEL_H" value="40"/></constants>
        <components><smartcomponent title="FilePanel" x="0" y="PYE" w="PW" h="PANEL_H"/></components></root>)");
    // With bounds on its components element, the file gets a component of its own, named after the
    // including tag: Framed at 0,250 with Inside in it.
    Write("gui_xml/framed.xml", R"(<root><components x="0" y="250" w="100" h="50">
        <label title="Inside" x="5" y="5" w="10" h="10"/></components></root>)");
    // The view is 400 wide, so Header is 400 - 2 * 10 = 380. Title takes w = 80 from Wide and h =
    // 20 from Base, which Wide inherits. Generic starts at Title's right edge (PXE = 80) and top
    // (PYB = 0). The loop includes both ends and puts Knob 1 at 60 and Knob 2 at 120; the cells
    // sit at n * 30, which is 30 and 60. A component tag without a "component" attribute builds,
    // unlike one whose attribute is empty.
    ASSERT_TRUE(Build(R"(<gui><constants>
          <double name="MARGIN" value="10"/><string name="PREFIX" value="Knob"/>
        </constants>
        <predefined-styles>
          <predefined-style title="Base" w="50" h="20"/>
          <predefined-style title="Wide:Base" w="80"/>
        </predefined-styles>
        <templates><template id="cell"><attribute name="n" type="index" default="0"/>
          <label title="Cell ${n}" x="n*30" y="0" w="20" h="20"/></template></templates>
        <components x="0" y="0" w="PW" h="PH">
          <smartcomponent title="Header" x="MARGIN" y="MARGIN" w="PW-2*MARGIN" h="30">
            <label title="Title" predefined-style="Wide" x="0" y="0"/>
            <component title="Generic" x="PXE" y="PYB" w="10" h="10"/>
          </smartcomponent>
          <for src="i" from="1" to="2"><label title="PREFIX i" predefined-style="Base" x="i*60" y="50"/></for>
          <smartcomponent title="Row" x="0" y="100" w="100" h="20"><template:cell n="1"/><template:cell n="2"/></smartcomponent>
          <xmlfile_component title="File" filename="gui_xml/panel.xml"/>
          <xmlfile_component title="Framed" filename="gui_xml/framed.xml"/>
          <label title="Hidden" x="0" y="0" w="1" h="1"><signals/><params/></label>
        </components></gui>)"))
        << mBuilder->GetLastError();
    // Hidden is still listed although it holds signals and params: those two add no named child,
    // so no parenthesis follows it.
    EXPECT_EQ(Tree(*mView), "Header[10,10,380,30](Title[0,0,80,20] Generic[80,0,10,10]) Knob 1[60,50,50,20] "
                            "Knob 2[120,50,50,20] Row[0,100,100,20](Cell 1[30,0,20,20] Cell 2[60,0,20,20]) "
                            "FilePanel[0,120,400,40] Framed[0,250,100,50](Inside[5,5,10,10]) Hidden[0,0,1,1]");
    // The view is registered under its own name, beside the components built into it.
    EXPECT_EQ(Find("View Component"), mView.get());
    // The parent is checked by pointer because the tree string shows names only.
    EXPECT_EQ(Find("Inside")->getParentComponent(), Find("Framed"));
    // A plain juce::Component starts out invisible, so the build has to show what it creates; the
    // document does not ask for it.
    EXPECT_TRUE(Find("Knob 1")->isVisible());
}

// The texts are compared whole, so rewording a message, or changing its spacing, means changing
// this table with it.
TEST_F(UIBuilderDocuments, BadDocumentsGiveTheirErrorTexts)
{
    Write("gui_xml/v2.xml", R"(<root syntax_version="2"><components/></root>)");
    // Each fragment stands directly inside the view's components element. That is depth 0, so the
    // unknown tag there reports (0), while the one inside A and B reports (2) and is indented
    // further. The two labels named Twice have different parents and still clash: a name is unique
    // in the whole view, not just among siblings. The file component with a child names a file
    // that is not there either, and the complaint about children comes first.
    const struct
    {
        // The markup placed between the components tags, not a whole document.
        const char* components;
        // The text expected from Error(), without the opening that GetLastError() carries for a
        // document that failed while being read.
        const char* error;
    } cases[] = {
        {R"(<smartcomponent title="Main" x="0" y="0" w="10" h="10"><knob x="0"/></smartcomponent>)",
         "knob: Attribute (title) required not defined. Parent: Main"},
        {R"(<smartcomponent title="A" x="0" y="0" w="10" h="10"><smartcomponent title="B" x="0" y="0" w="10" h="10">
            <sparkles title="S"/></smartcomponent></smartcomponent>)",
         "[XML]         (2) Node not existing sparkles title = S"},
        {R"(<label title="Twice" x="0" y="0" w="1" h="1"/><smartcomponent title="P" x="0" y="0" w="5" h="5">
            <label title="Twice" x="0" y="0" w="1" h="1"/></smartcomponent>)",
         "Component Twice already found."},
        {R"(<component title="G" component=""/>)",
         "Use of generic component tag <component/> but \"component\" attribute is left empty."},
        {R"(<xmlfile_component title="F" filename="nowhere.xml"><label title="x"/></xmlfile_component>)",
         "XML File component F Should not have children"},
        {R"(<xmlfile_component title="F" filename="nowhere.xml"/>)", "template-xml-file: File nowhere.xml not found"},
        {R"(<label title="L" predefined-style="Missing"/>)", "Style Missing not existing"},
        {R"(<sparkles title="Sparks"/>)", "[XML] (0) Node not existing sparkles title = Sparks"},
    };
    // The fragment is printed with a failed check, since the loop gives the cases no other name.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Build(std::string("<gui><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">") + c.components + "</components></gui>")) << c.components;
        EXPECT_EQ(Error(), c.error) << c.components;
    }
    // Elements attached before the error stay attached.
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><label title="Kept" x="0" y="0" w="1" h="1"/><sparkles title="K"/></components></gui>)"));
    EXPECT_NE(Find("Kept"), nullptr);
    // rfind with a start position of 0 can match only at the beginning, so this checks a prefix.
    // The path that follows is left out of the comparison.
    EXPECT_EQ(mBuilder->GetLastError().rfind("[XML] Error on parse file ", 0), 0u);

    // The builder goes first because it was given a plain pointer to the view; replacing the view
    // before it would leave the builder pointing at a destroyed component.
    mBuilder.reset();
    mView = std::make_unique<SmartComponent>("View Component");
    mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
    // BuildUI is called directly because Build() takes document text, and this case needs a path
    // with no file behind it.
    EXPECT_FALSE(mBuilder->BuildUI(mFolder + "/absent.xml", ""));
    // A file that is not there is reported with its own opening, not as a parse error, and with
    // the full path.
    EXPECT_EQ(mBuilder->GetLastError(), "[XML] File not existing " + mFolder + "/absent.xml");
}

// What the user is told of a build that failed names the file that is missing or damaged, where
// it lies in the resources (the innermost file being read, whatever included it), and nothing of
// where in the code the failure was found.
TEST_F(UIBuilderDocuments, AFailedBuildTellsWhichFileIsMissingOrDamaged)
{
    // Neither element is closed, so an XML parser cannot read it.
    Write("gui_xml/broken.xml", "<root><components>");
    // Well formed in itself: the damage is one level further in, so the notice has to name
    // broken.xml and not this file.
    Write("gui_xml/outer.xml", R"(<root><components x="0" y="0" w="10" h="10">
        <xmlfile_component title="Inner" filename="gui_xml/broken.xml"/></components></root>)");
    // Left open on purpose; the cases add their content and then the closing tags.
    const std::string open = R"(<components x="0" y="0" w="PW" h="PH">)";
    // Shared by four cases that reach the same file by different ways: a component file, a
    // component file inside another, a template file and a look-and-feel file.
    const std::string brokenNotice = "The plug-in's file gui_xml/broken.xml is damaged: it is not a document the panel can read.";
    // The notices give paths relative to the resources, such as gui_xml/absent.xml, where
    // GetLastError() gives the full path.
    const struct
    {
        const char* mName;
        std::optional<std::string> mDocument;   // none: no document at all
        std::string mNotice;                    // empty: the build succeeds
    } cases[] = {
        {"no document", std::nullopt, "The plug-in's file absent.xml is missing."},
        {"an empty document", "", "The plug-in's file gui.xml is damaged: it is empty."},
        {"a document of text", "not what it should be",
         "The plug-in's file gui.xml is damaged: it is not a document the panel can read."},
        {"a component file missing",
         "<gui>" + open + R"(<xmlfile_component title="F" filename="gui_xml/absent.xml"/></components></gui>)",
         "The plug-in's file gui_xml/absent.xml is missing."},
        {"a component file damaged",
         "<gui>" + open + R"(<xmlfile_component title="F" filename="gui_xml/broken.xml"/></components></gui>)", brokenNotice},
        {"a damaged file that a component file includes",
         "<gui>" + open + R"(<xmlfile_component title="F" filename="gui_xml/outer.xml"/></components></gui>)", brokenNotice},
        {"a template file damaged",
         R"(<gui><templates><template-xml-file filename="gui_xml/broken.xml"/></templates>)" + open + "</components></gui>",
         brokenNotice},
        {"a look-and-feel file damaged",
         R"(<gui><lookandfeel><xmlfile filename="gui_xml/broken.xml"/></lookandfeel>)" + open + "</components></gui>",
         brokenNotice},
        {"a document that builds", "<gui>" + open + "</components></gui>", ""},
    };
    for (const auto& c : cases)
    {
        // Adds the case's name to the failures reported inside this pass, as the checks below do
        // not print it.
        SCOPED_TRACE(c.mName);
        // An empty string and no document are different cases: the first is a file with nothing in
        // it, reported as damaged, the second a file that does not exist, reported as missing. For
        // the cases with a document, an empty notice doubles as the expectation that the build
        // succeeds.
        if (c.mDocument)
            EXPECT_EQ(Build(*c.mDocument), c.mNotice.empty());
        else
        {
            // Same order as in the error text test: the builder is dropped before the view it
            // points to.
            mBuilder.reset();
            mView = std::make_unique<SmartComponent>("View Component");
            mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
            EXPECT_FALSE(mBuilder->BuildUI(mFolder + "/absent.xml", ""));
        }
        // Checked for the successful build too, where the notice has to be empty.
        EXPECT_EQ(mBuilder->GetFailureNotice(), c.mNotice) << mBuilder->GetLastError();
    }
}

// Both ends of the range count, so 0 to 2000000000 is 2000000001 repeats, far over the limit of
// 10000. The count has to be checked before the loop runs, or the test would try to create that
// many labels.
TEST_F(UIBuilderDocuments, ANodeRepeatingTooOftenIsRefusedNamingItsOwnFile)
{
    // The refusal names the document the node is in: the GUI file itself or the component file.
    const char* const loop = R"(<for src="i" from="0" to="2000000000"><label title="L i" x="0" y="0" w="1" h="1"/></for>)";
    // Write() returns the path of the file it wrote, which is the path the refusal has to contain.
    const std::string found = Write("gui_xml/many.xml", std::string("<root><components>") + loop + "</components></root>");
    // The message quotes the node's opening tag as the document has it; %s marks the place of the
    // path and is filled in by the lambda below, not by a printf call.
    const std::string refused = std::string(R"(<for src="i" from="0" to="2000000000">)") + " in %s would repeat 2000000001 times: a node may repeat at most 10000 times.";
    // Works on a copy because replace() changes the string in place, and the captured pattern has
    // to keep its %s.
    const auto expected = [&](const std::string& inPath) {
        std::string text = refused;
        return text.replace(text.find("%s"), 2, inPath);
    };
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><xmlfile_component title="F" filename="gui_xml/many.xml"/></components></gui>)"));
    // The loop was reached through an including document, yet the path expected is that of
    // many.xml, where the node stands.
    EXPECT_EQ(Error(), expected(found)) << mBuilder->GetLastError();
    EXPECT_FALSE(Build(std::string(R"(<gui><components x="0" y="0" w="PW" h="PH">)") + loop + "</components></gui>"));
    EXPECT_EQ(mBuilder->GetLastError().rfind("[XML] Error on parse file ", 0), 0u);
    // Build() chose this document's path, so only its folder is checked, together with the " in "
    // that leads up to it.
    EXPECT_NE(mBuilder->GetLastError().find(" in " + mFolder), std::string::npos) << mBuilder->GetLastError();
}

// A file that includes itself is not an error: the build succeeds, and the inner inclusion is
// skipped with a line in the log.
TEST_F(UIBuilderDocuments, ComponentFilesIncludingThemselvesAreReadOnce)
{
    // Created before the build, since it has to be listening when the line is logged.
    Corvane::Test::LogCapture log({"gui"}, "builder_component_file_cycle");
    // Names are unique in the view, so reading the file a second time would also fail on the
    // second label called Once.
    Write("gui_xml/loop.xml", R"(<root><components><label title="Once" x="0" y="0" w="1" h="1"/>
        <xmlfile_component title="Again" filename="gui_xml/loop.xml"/></components></root>)");
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><xmlfile_component title="F" filename="gui_xml/loop.xml"/></components></gui>)"))
        << mBuilder->GetLastError();
    EXPECT_NE(Find("Once"), nullptr);
    // A count of exactly one also shows that the build does not go round the cycle and log again.
    EXPECT_EQ(log.Count("loop.xml includes itself: it is read once"), 1u) << log.All();
}

// Checks both sides of the rule: the styles and template work inside the file that defines them,
// and a plain style is gone for the document that included it.
TEST_F(UIBuilderDocuments, AComponentFileKeepsItsStylesAndTemplatesToItself)
{
    // Wide inherits from Chip, which makes the two behave differently once the file has been read.
    Write("gui_xml/styled.xml", R"(<root><predefined-styles><predefined-style title="Chip" w="30" h="12"/>
        <predefined-style title="Wide:Chip" w="60"/></predefined-styles>
        <templates><template id="dot"><label title="Dot" x="0" y="20" w="4" h="4"/></template></templates>
        <components><label title="Styled" predefined-style="Chip" x="0" y="0"/><template:dot/></components></root>)");
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <xmlfile_component title="F" filename="gui_xml/styled.xml"/></components></gui>)"))
        << mBuilder->GetLastError();
    // The size 30 by 12 comes from Chip and Dot comes from the template, so both were in place
    // while the file itself was built.
    EXPECT_EQ(Tree(*mView), "Styled[0,0,30,12] Dot[0,20,4,4]");
    // Their elements went with the file: a style inherited into a copy of its own stays.
    EXPECT_EQ(mBuilder->GetShared().mStyleNodes.count("Chip"), 0u);
    EXPECT_EQ(mBuilder->GetShared().mStyleNodes.count("Wide"), 1u);
    EXPECT_EQ(mBuilder->GetTemplates().count("dot"), 0u);
    // After stands behind the included file, so it is built once the file's styles have been
    // dropped. Its use of Chip therefore fails as if the style had not been defined.
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><xmlfile_component title="F" filename="gui_xml/styled.xml"/>
        <label title="After" predefined-style="Chip" x="0" y="0"/></components></gui>)"));
    EXPECT_EQ(Error(), "Style Chip not existing");
}

// The actions of the plug-in's own component files are built only in its own view; a slot's
// view gets their components and a placeholder.
TEST_F(UIBuilderDocuments, SlotViewsLeaveOutTheActionsOfTheMainViewsFiles)
{
    // The file's name matters here: own.xml below holds the same action under another name and is
    // treated differently.
    Write("gui_xml/gui-toolbar-generated.xml", R"(<root><components><label title="Tool" x="0" y="0" w="5" h="5"/></components>
        <actions><param_changed_notifier title="Notify"/></actions></root>)");
    const std::string document = R"(<gui><components x="0" y="0" w="PW" h="PH">
        <xmlfile_component title="Toolbar" filename="gui_xml/gui-toolbar-generated.xml"/></components></gui>)";
    // View 1 is a slot's view. The label is built and the action is not, and a child named Toolbar
    // stands in the view.
    ASSERT_TRUE(Build(document, 1)) << mBuilder->GetLastError();
    EXPECT_NE(Find("Tool"), nullptr);
    EXPECT_EQ(mBuilder->GetAction("Notify"), nullptr);
    EXPECT_NE(mView->FindChild("Toolbar", false), nullptr);
    // The same document in the main view gives the opposite: the action exists, and no placeholder
    // is added.
    ASSERT_TRUE(Build(document, 0)) << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->GetAction("Notify"), nullptr);
    EXPECT_EQ(mView->FindChild("Toolbar", false), nullptr);
    // A file that is not one of the plug-in's own keeps its actions even in a slot's view, so the
    // rule goes by the file and not by the view alone.
    Write("gui_xml/own.xml", R"(<root><components/><actions><param_changed_notifier title="Notify"/></actions></root>)");
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><xmlfile_component title="Own" filename="gui_xml/own.xml"/>
        </components></gui>)", 1))
        << mBuilder->GetLastError();
    EXPECT_NE(mBuilder->GetAction("Notify"), nullptr);
}

// This test does not write the macro file, and the build succeeds all the same, where another
// missing component file would fail it. The placeholder takes the file's place without its
// contents being needed.
TEST_F(UIBuilderDocuments, SlotViewsReplaceGeneratedFilesByAPlaceholder)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><xmlfile_component title="Macros" filename="gui_xml/gui-macro-generated.xml"/>
        </components></gui>)", 1))
        << mBuilder->GetLastError();
    const SmartComponent* placeholder = mView->FindChild("Macros", false);
    ASSERT_NE(placeholder, nullptr);
    // Hidden, so it draws nothing over the slot's view.
    EXPECT_FALSE(placeholder->isVisible());
    // The placeholder is a child of the view but is not found by the lookup used for built
    // components, so code that asks for Macros has to handle null in a slot's view.
    EXPECT_EQ(Find("Macros"), nullptr);
}

// A components element handed to the build replaces the document's, and the build stops there:
// no actions, the message bar left where it is.
TEST_F(UIBuilderDocuments, AGivenComponentsElementIsBuiltWithoutTheActions)
{
    // Declared before the parsed element is used and kept to the end of the test, because the
    // element handed to the build is a plain pointer.
    Corvane::Test::XmlDocs docs;
    const auto* given = docs.Parse(R"(<components x="0" y="0" w="PW" h="PH"><label title="Given" x="1" y="2" w="3" h="4"/></components>)");
    // Holds one of each thing to be told apart: a shared message manager that is still created,
    // components that are replaced and an action that is left out.
    const std::string document = Write("gui_xml/given.xml", R"(<gui><sharedcomponents><messagemanager x="0" y="0" w="1" h="1"/>
        </sharedcomponents><components x="0" y="0" w="PW" h="PH"><label title="Own" x="0" y="0" w="1" h="1"/></components>
        <actions><param_changed_notifier title="Notify"/></actions></gui>)");
    // View and builder are made by hand because the element is passed as the last argument of
    // BuildUI.
    mView = std::make_unique<SmartComponent>("View Component");
    mView->setSize(100, 100);
    mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
    ASSERT_TRUE(mBuilder->BuildUI(document, "", "", false, given)) << mBuilder->GetLastError();
    // Own is absent, so the given element replaces the document's components and is not added to
    // them.
    EXPECT_EQ(Tree(*mView), "Given[1,2,3,4]");
    EXPECT_EQ(mBuilder->GetAction("Notify"), nullptr);
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_NE(mBuilder->GetTooltips(), nullptr);
    // The message manager exists, so the shared components were built, but it has no parent:
    // placing it comes after the point where this build stops.
    EXPECT_EQ(mBuilder->GetTooltips()->GetMessageManager()->getParentComponent(), nullptr);
}

// The record is a side file of the build, written into the document's folder and named after it:
// main.xml gives usedcomponents_main.csv.
TEST_F(UIBuilderDocuments, UsedTagsAreRecordedBesideTheDocument)
{
    mView = std::make_unique<SmartComponent>("View Component");
    mView->setSize(100, 100);
    mBuilder = std::make_unique<Corvane::Test::TestBuilder>(mView.get(), 0);
    // Has to be set before BuildUI, which does the recording.
    mBuilder->SetBuildOptions(UIBuilder::kRecordUsedComponents);
    // The tags come in the order label, signals, glower, smartcomponent, which differs from
    // alphabetical order, so the check below can tell the two apart.
    const std::string gui = Write("gui_xml/main.xml", R"(<gui><components x="0" y="0" w="PW" h="PH"><label title="A" x="0" y="0" w="1" h="1">
        <signals/></label><glower title="G" x="0" y="0" w="5" h="5" glow-color="FFFFFFFF" glow-thickness="2"><smartcomponent title="C" x="1" y="1" w="1" h="1"/></glower></components></gui>)");
    ASSERT_TRUE(mBuilder->BuildUI(gui, "")) << mBuilder->GetLastError();
    std::ifstream csv(mFolder + "/gui_xml/usedcomponents_main.csv");
    std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    // Sorted by name, with a comma after the last tag as well and no line end. The gui and
    // components elements are not recorded, while signals, which is not a component, is.
    EXPECT_EQ(text, "glower,label,signals,smartcomponent,");
    EXPECT_NE(dynamic_cast<Glower*>(Find("G")), nullptr);
}

// The hash starts at 5381, then multiplies by 33 and adds the next character. For "knob" that runs
// 177680, 5863550, 193497261, 6385409711.
TEST(ElementFactory, TagsAreMatchedByTheirHash)
{
    // Already above 4294967295, so a 32-bit hash type would cut it short and fail here.
    EXPECT_EQ(ElementTagHash("knob"), 6385409711u);
    EXPECT_EQ(ElementTagHash("button"), 6953367461249u);
    // The byte E9 counts as a signed char, 233 - 256 = -23. Reading characters as unsigned would
    // change the hash of tags outside ASCII.
    EXPECT_EQ(ElementTagHash("\xE9"), 5381u * 33u - 23u);
    // The two strings differ only in length, 300 against 299 letters, so a hash that stopped
    // reading at some shorter length would make them equal.
    const std::string longTag(300, 'a');
    EXPECT_NE(ElementTagHash(longTag), ElementTagHash(longTag.substr(1)));
    EXPECT_NE(ElementFactory::Get().Find(ElementTagHash("smartcomponent")), nullptr);
    // Tags are case sensitive: a capital letter gives another hash, and an unknown hash gives null
    // instead of an exception.
    EXPECT_EQ(ElementFactory::Get().Find(ElementTagHash("Smartcomponent")), nullptr);
    // Stands in as a creator because the table needs one for each tag; the test does not build an
    // element with it.
    const auto none = [](const ElementContext&) -> SmartComponent* { return nullptr; };
    // A tag listed twice is refused when the table is constructed, so the mistake shows at once
    // and not as a creator that is silently passed over.
    EXPECT_THROW(ElementFactory({{"label", none}, {"label", none}}), std::logic_error);
}

// Every tag the documents may use has its creator; "component" is resolved before the factory is asked.
TEST(ElementFactory, AnswersEveryTagOfTheVocabulary)
{
    // The check runs one way. Removing or renaming a tag in the factory fails here, but a tag
    // added there goes unnoticed until it is added to this list too.
    static const char* const kTags[] = {
    "MCBBrowserlistcontainer", "MCBBrowsertextitem", "MCBDispatcher", "MCBFileBrowser", "MCBItemseparator",
    "aboutpanel", "activefilterscomponent", "adsrenvelope", "autoscroll-label", "basiccurveeditor",
    "blurable-component", "browsablevelocityeditor", "browser_toolbar_preset", "browsercombobox", "button",
    "buttoncontrolled", "cableinput", "cablemanager", "cableoutput", "circular-bands-view", "circularbutton",
    "circularstatusbar", "codebox", "combobox", "combobox-custom", "combobox-popup", "confirmationbutton",
    "copyblockcomp", "copyicon", "cpumeter", "cursor", "curve-editor", "curve-small-view", "custom-shaped-component",
    "data_message_textbox", "destination-editor-with-matrix", "destination-editor-with-slots", "dialog",
    "discretesampleviewer", "dispersion_panel", "distortion-screen", "double_fader", "double_knob",
    "draggable_modulation_container", "draggable_slot", "draggable_slot_container", "dropcomponentmousegroup",
    "droppresetcomponent", "dynalist", "editablebutton", "editablesmartfilledcomponent", "effect-pedals",
    "eight-positions-keyboard", "env-follower-visualizer", "envelopeeditor", "envelopemixer", "eq_spectrum", "fader",
    "feedbacktracer", "file_navigator", "filedroptarget", "filterscreen_cluster", "filterscreen_comb",
    "filterscreen_formant", "filterscreen_lofi", "filterscreen_multimode", "filterscreen_phaser",
    "filterscreen_surgeon", "filterscreen_tessavar", "filterscreen_vantrel", "flex-horizontal", "flex-vertical",
    "freepianoroll", "freevelocityroll", "glanimatedimage", "glower", "graduation", "grainshapescreen",
    "highlight_overlay", "highlightcontainer", "highlightmenu", "histogram", "hoverable_knob", "ibutton",
    "icon-button", "icon-buttoncontrolled", "imagevumeter", "joystick", "joystick-path", "keyboard",
    "keyboardselector", "knob", "label", "led", "lfoscreen", "liveclock", "liveplaylistcomponent",
    "liveplaylistpanel", "localpresetcombobrowser", "localpresetcombobrowser_controlled", "logger_output",
    "loopablemultisegment", "matrixhighlight", "matrixline", "message-popup", "midiassignmentresultlist",
    "midiassignmentresultlistheader", "mini_file_browser", "modbutton", "modulation-curve", "modulation-drag-target",
    "modulation_drag_dest", "modulation_drag_source", "modulation_drag_source_display", "modulemanager",
    "msegpresetbrowser", "multibandeq", "multisegment", "newplaylistbutton", "newsamplebanklist", "newsamplebrowser",
    "newsamplelist", "notecurveeditor", "okcanceldialog", "opengl-smartcomponent", "opengl_knob",
    "opengl_oscilloscope", "oscilloscope", "pack-info-viewer", "param-eq", "param-label", "paramtext",
    "partialselector", "pianoroll", "pianoruler", "playlistcomponent", "playlistsmenu", "preset-save-popup",
    "preset-viewer", "presetbrowser", "presetbrowserresultlist", "presetbrowserresultlistheader", "presetloader",
    "presetmultiloader", "progressbar", "progressbar-popup", "purchasablepacksfilter", "rangeselector",
    "resizablecornercomponent", "reverb-screen", "rhythmic-pattern-editor", "ribbon", "sample-missing-popup",
    "samplebanklist", "samplebrowser", "samplefolderexplorer", "samplelist", "sampleloader", "samplemarker",
    "sampleviewer", "samplewaveformviewer", "scalecornercomponent", "scales", "sclist", "search-result-dialog",
    "shadower", "simple_browser_toolbar_preset", "simplefilledcomponent", "smartcomponent",
    "smartcomponentmousegroup", "smartcomponentover", "smartfilledbankimage", "smartfilledbanklist",
    "smartfilledcomponent", "smartfilledicon", "smartfilledtypes", "smartfilledwithimage", "smartsearchbar",
    "smartsearchbarpresetbrowser", "soft-keyboard", "softvumeter", "soundstore", "source-editor-with-matrix",
    "source-editor-with-slots", "spectrum", "spinner", "stackable_cableinput", "stackable_cableoutput", "statusbar",
    "step-sequencer", "stomp-cable", "stomps", "storeresultlist", "storeresultlistheader", "streamfeedbacktracer",
    "syncedtimeruler", "tagslistcomponent", "text-input-popup", "text-layout", "textbox", "timeruler",
    "toolbar_midiconfig", "toplevel", "trance-gate-sequencer-editor", "trancegateshapescreen", "tuto-list",
    "tuto_focus_component", "tuto_text_display", "tuto_title", "tuto_zones_selection", "undosystemdisplay",
    "undosystemdisplaylist", "velocitycurveeditor", "velocityroll", "velocityviewer", "vocalfilter", "voicemodulator",
    "vumeter", "vumeterclip", "vumeterpeak", "waveformdisplay", "webbrowser", "window", "windowresizerbutton",
    "windowresizerbuttoncontrolled", "xypad", "xyparameterpin", "zefrin-wavedrawer", "zoomablecomponent",
    "zoomableheader", "zoomruler",
    };
    // The tag is printed on failure because the hash alone would not tell which one is absent.
    for (const char* tag : kTags)
        EXPECT_NE(ElementFactory::Get().Find(ElementTagHash(tag)), nullptr) << tag;
    // A creator registered for either of these would break the expectation that the factory does
    // not know them.
    for (const char* tag : {"component", "opengl-rendered-component"})
        EXPECT_EQ(ElementFactory::Get().Find(ElementTagHash(tag)), nullptr) << tag;
}

} // namespace
