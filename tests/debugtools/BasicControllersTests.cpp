// The stand-alone controllers of views without a plug-in controller, and the widget editor's
// pieces that need no product: the parameter table's controller and the basic builder, the
// debug panels' rows, the preview's document and style chains, the template files and catalogue,
// the lookup of an element through the files a GUI file includes.

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Preset/BasicPresetManager.h"
#include "jucecorvanelib/src/basics/BasicParameterController.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/DebugEditorParts.h"
#include "jucecorvanelib/src/debug/SmartComponentMover.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"
#include "jucecorvanelib/src/debug/WidgetPreviewBuilder.h"
#include "jucecorvanelib/src/debug/WidgetXmlLookup.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Debug;
namespace fs = std::filesystem;

namespace
{

// A widget bound to parameters that records what it is told.
class Listener : public DeclarativeUI::IViewControlled
{
public:
    Listener() : IViewControlled(nullptr, {}, nullptr) {}
    void ParameterValueChanged(int32_t inParamId) override { mChanged.push_back(inParamId); }
    // The prefix shows that a text was asked of the widget. A text taken from an entry's item
    // names comes without it, so the tests can tell the two sources apart.
    std::string GetParamValueText(int32_t inParamId) override { return "text of " + std::to_string(inParamId); }
    // Ids in the order they were reported, repeats included, so comparing the whole list also
    // proves that no extra notification came.
    std::vector<int32_t> mChanged;
};

class BasicControllers : public Corvane::Test::UiTest
{
protected:
    // The descriptor table is a singleton that outlives the fixture. Without the clearing, entries
    // added by one test would still be there for the next, and the tests that count on an absent
    // id or an empty table would depend on the run order.
    void TearDown() override { BasicParametersDescriptors::GetInstance()->mDescriptors.clear(); }
    // An id already in the table gets its name and value overwritten, but keeps its other fields.
    // The returned reference is the table's own entry, so a caller can go on to set the item names
    // or the unit on it.
    BasicParameterDescriptor& Add(uint32_t inId, const std::string& inName, float inValue)
    {
        BasicParameterDescriptor& entry = BasicParametersDescriptors::GetInstance()->mDescriptors[inId];
        entry.name = inName;
        entry.value = inValue;
        return entry;
    }
};

// A folder of its own under the temporary folder, removed at the end.
struct Folder
{
    // mPath is declared last but has its value before this body runs, because member initialisers
    // come before the constructor's body.
    Folder() { fs::create_directories(mPath); }
    ~Folder() { fs::remove_all(mPath); }
    void Write(const std::string& inFile, const std::string& inText) const
    {
        // An output stream creates a file but no folders, so a name such as "Knobs/b.xml" needs
        // its parent made first. The stream is a temporary: it is flushed and closed at the end of
        // its statement, and the text is complete on disk when the code under test reads it.
        fs::create_directories((mPath / inFile).parent_path());
        std::ofstream(mPath / inFile) << inText;
    }
    // The process id keeps test programs running at the same time apart. Two Folder objects in one
    // process would share the path, and the first one destroyed would remove the files of the
    // other, so a test holds one at a time.
    const fs::path mPath = fs::temp_directory_path() / ("debug-tools-" + std::to_string(::getpid()));
};

} // namespace

TEST_F(BasicControllers, AnIdOutsideTheTableReadsAsTheDefaultEntryAndIgnoresWrites)
{
    Listener listener;
    // Nothing was added to the table, so id 7 has no entry. The reads below must give the
    // defaults, and the text must still come from the widget.
    BasicParameterController controller(7, &listener);
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(controller.GetDefaultValue(), 0.5f);
    EXPECT_EQ(controller.GetName(), "");
    EXPECT_EQ(controller.GetDiscreteValueCount(), 0);
    EXPECT_EQ(controller.GetItemIndex(), 0);
    EXPECT_FALSE(controller.IsDataParameter());
    EXPECT_EQ(controller.GetValueText(), "text of 7");
    // Both writes ask for a notification, the value here and the bytes below. The unchanged 0.5
    // and the empty list afterwards show that neither reached an entry or the widget.
    controller.SetValue(true, 0.9f);
    const uint8_t bytes[] = {1, 2};
    controller.SetData({bytes, 2}, true);
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
    EXPECT_TRUE(listener.mChanged.empty());
    // With neither an entry nor a widget to ask, the text is empty.
    EXPECT_EQ(BasicParameterController(7, nullptr).GetValueText(), "");
}

TEST_F(BasicControllers, AParameterOfTheTableTellsItsWidgetsAndFollowsARebind)
{
    // With three items the expected indexes fit equal thirds of the range from 0 to 1: 0.25 * 3 =
    // 0.75 gives item 0, 0.5 * 3 = 1.5 gives item 1, and 1.0 * 3 = 3 lies past the end, so it must
    // give item 2.
    Add(1, "Gain", 0.25f).itemNames = {"Low", "Mid", "High"};
    Add(2, "Pan", 0.5f).unit = "%";
    Listener listener;
    {
        BasicParameterController controller(1, &listener);
        EXPECT_EQ(controller.GetItemIndex(), 0);
        EXPECT_EQ(controller.GetValueText(), "Low");
        controller.SetValue(true, 0.5f);
        EXPECT_EQ(controller.GetValueText(), "Mid");
        // False stores the value without telling the widgets. The list checked below therefore
        // holds a single 1, from the earlier write of 0.5.
        controller.SetValue(false, 1.0f);
        EXPECT_EQ(controller.GetItemIndex(), 2) << "limited to the last item";
        EXPECT_EQ(listener.mChanged, std::vector<int32_t>{1});

        // The listener must move from the old entry's set to the new one's. Left in the old set,
        // the widget would still be told of changes to a parameter it no longer shows.
        controller.Rebind(2);
        EXPECT_EQ(BasicParametersDescriptors::GetInstance()->Find(1)->listeners.size(), 0u);
        EXPECT_EQ(BasicParametersDescriptors::GetInstance()->Find(2)->listeners.count(&listener), 1u);
        // Pan has no item names, so the widget supplies "text of 2", and the entry's unit follows
        // after a space.
        EXPECT_EQ(controller.GetValueText(), "text of 2 %");
        const uint8_t bytes[] = {'a', 'b', 'c'};
        controller.SetData({bytes, 3}, true);
        EXPECT_EQ(controller.GetDataSize(), 3u);
        // Rebind and SetData together add exactly one 2 to the list.
        EXPECT_EQ(listener.mChanged, (std::vector<int32_t>{1, 2}));
    }
    // The inner scope ended the controller while the listener and the table live on, so this
    // checks that its destruction took the listener out of the entry.
    EXPECT_TRUE(BasicParametersDescriptors::GetInstance()->Find(2)->listeners.empty()) << "the controller left";
}

TEST_F(BasicControllers, TheBasicBuilderNamesItsParametersAndReleasesTheStandAloneManagers)
{
    Add(0, "Gain", 0.5f);
    Add(1, "Pan", 0.25f);
    DeclarativeUI::SmartComponent root("root");
    IPresetManager* presets = nullptr;
    {
        BasicUIBuilder builder(&root, 0);
        bool found = false;
        EXPECT_EQ(builder.GetParamIdxFromName("", "Pan", found), 1);
        // An empty name is no error: it gives index 0, which here is also the id of Gain. An
        // unknown name throws instead, as the next step checks.
        EXPECT_EQ(builder.GetParamIdxFromName("", "", found), 0);
        // The exception is caught by hand so that its message can be checked. The failure after
        // the call covers the case where nothing is thrown.
        try
        {
            builder.GetParamIdxFromName("", "Cutoff", found);
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& error)
        {
            EXPECT_NE(std::string(error.what()).find("Param not found: Cutoff"), std::string::npos) << error.what();
        }
        // The columns have fixed widths: the value is padded to six characters, so 0.5 is followed
        // by three spaces and 0.25 by two.
        EXPECT_EQ(builder.DescribeParameters(), "Param: Gain                 - Id:0      - Val: 0.5   \n"
                                                "Param: Pan                  - Id:1      - Val: 0.25  \n");
        presets = builder.GetPresetManager();
        EXPECT_EQ(presets, BasicPresetManager::GetInstance());
        EXPECT_FALSE(presets->IsSoundDesignMode());
        EXPECT_EQ(presets->GetUIBuilder(), nullptr) << "no plug-in view behind it";
        // The stand-alone controller needs no widget to read its value, which comes from the table
        // entry with id 1.
        auto controller = builder.CreateParameterController(1, nullptr, nullptr);
        EXPECT_FLOAT_EQ(controller->GetValue(), 0.25f);
    }
    // Clearing the table between the two builders shows that the description is made from its
    // present entries, with no heading or blank line when there are none.
    BasicParametersDescriptors::GetInstance()->mDescriptors.clear();
    DeclarativeUI::SmartComponent other("other");
    BasicUIBuilder empty(&other, 0);
    EXPECT_EQ(empty.DescribeParameters(), "");
}

TEST_F(BasicControllers, ARowReadsAsAnArithmeticExpressionAndTheFirstOfTwoNamesIsFound)
{
    SmartComponentMover mover("Component Mover");
    const struct
    {
        const char* mText;
        int32_t mValue;
    } cases[] = {{"12+3", 15}, {"7.9", 7}, {"", 0}, {"-2*4", -8}};
    // The same row is overwritten for each case. 7.9 must give 7, so the fraction is cut off and
    // not rounded. An empty text counts as 0, and a leading minus is read as a sign: -2*4 gives
    // -8.
    for (const auto& c : cases)
    {
        mover.SetAttributeText("x", c.mText);
        EXPECT_EQ(mover.GetAttributeValueAsInt("x"), c.mValue) << c.mText;
    }
    // A name without a row also reads as 0, so the number alone does not tell a missing row from
    // an empty one.
    EXPECT_EQ(mover.GetAttributeValueAsInt("nothing"), 0);
    EXPECT_EQ(mover.FindAttributeEditor("title"), mover.FindAttributeEditor("title"));
    EXPECT_EQ(ComponentAttributeEditor("fresh").getWidth(), 0);
}

TEST_F(BasicControllers, ThePreviewDocumentSpellsTheWidgetsStylesOutInPlaceOfTheirNames)
{
    // In a style's title the part before the colon is its own name and the part after it is its
    // parent's. "A:B" takes over from B, which has no parent, and "C:C" names itself.
    const std::vector<std::string> styles = {R"(<predefined-style title="A:B" bg-color="FF112233"/>)",
                                             R"(<predefined-style title="B" fg-color="FF445566"/>)",
                                             R"(<predefined-style title="C:C" text="c"/>)"};
    // The style's own attributes come first and its parent's follow. The leading space lets the
    // result be put straight behind other attributes in a tag.
    EXPECT_EQ(ExpandStyleAttributes("A", styles), R"( bg-color="FF112233" fg-color="FF445566")");
    EXPECT_EQ(ExpandStyleAttributes("C", styles), R"( text="c")") << "a style that is its own parent ends";
    const std::string document =
        WidgetPreviewBuilder::MakePreviewDocument(R"(<softknob title="K" x="1" y="2" w="40" h="40" predefined-style="A"/>)", styles);
    // Taking out predefined-style leaves the two spaces before check-bounds. The added attributes
    // go before the closing "/>", and the size of the outer element stays as the names PW and PH,
    // since no view was given to supply their numbers.
    EXPECT_EQ(document, "<components title=\"GUI\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">"
                        "<softknob title=\"K\" x=\"1\" y=\"2\" w=\"40\" h=\"40\"  check-bounds=\"0\" "
                        "bg-color=\"FF112233\" fg-color=\"FF445566\"/>"
                        "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\" hide=\"1\" /> "
                        "</components>");
    EXPECT_NE(WidgetPreviewBuilder::MakePreviewDocument("", {}).find("text=\"No widget to show\""), std::string::npos);
    // The added attribute needs a tag to go into; text without one must not gain it.
    EXPECT_EQ(WidgetPreviewBuilder::MakePreviewDocument("no tag", {}).find("check-bounds"), std::string::npos);
}

TEST_F(BasicControllers, TemplateFilesMakeACatalogueOfCategoriesThenTheirTemplates)
{
    // The comma and the line break between two elements belong to neither piece.
    EXPECT_EQ(SplitTemplateText("<softknob title=\"K\">,\n<predefined-style title=\"S\"/>"),
              (std::vector<std::string>{"<softknob title=\"K\">", "<predefined-style title=\"S\"/>"}));
    EXPECT_EQ(SplitTemplateText("<button/>"), std::vector<std::string>{"<button/>"});
    Folder folder;
    // b.xml is written before a.xml, so finding "a" ahead of "b" below shows that the templates of
    // a folder are sorted by name. The text file is not listed, and the folder without any XML
    // file makes no category.
    folder.Write("Knobs/b.xml", "<softknob title=\"B\"/>");
    folder.Write("Knobs/a.xml", "<softknob title=\"A\"/>");
    folder.Write("Knobs/notes.txt", "not a template");
    folder.Write("Buttons/x.xml", "<button title=\"X\"/>");
    folder.Write("Empty/.keep", "");
    const auto catalog = ReadTemplateCatalog(folder.mPath.string());
    ASSERT_EQ(catalog->mCounts.size(), 4u);
    // The first count is the number of categories, here Knobs and Buttons.
    EXPECT_EQ(catalog->mCounts[0], 2);
    std::vector<std::string> names;
    for (const WidgetTemplate& entry : catalog->mTemplates)
        names.push_back(entry.mName);
    // The folders come in the listing's order: the categories and their templates follow it.
    const bool knobsFirst = catalog->mTemplates[0].mName == "Knobs";
    // All categories come first, then the templates grouped in the same category order. With Knobs
    // first, that puts a and b ahead of x.
    EXPECT_EQ(names, knobsFirst ? (std::vector<std::string>{"Knobs", "Buttons", "a", "b", "x"})
                                : (std::vector<std::string>{"Buttons", "Knobs", "x", "a", "b"}));
    const WidgetTemplate& knobs = catalog->mTemplates[knobsFirst ? 0 : 1];
    EXPECT_EQ(knobs.mWidgetXml, "<softknob title=\"A\"/>") << "the category shows its first template";
    // A missing folder gives an empty catalogue, not an exception or a null pointer.
    EXPECT_EQ(ReadTemplateCatalog((folder.mPath / "missing").string())->mTemplates.size(), 0u);
}

TEST_F(BasicControllers, AnElementIsFoundThroughTheFilesTheGuiFileIncludesItsLoopsAndItsTemplates)
{
    Folder folder;
    // This file defines the template "cell" and uses it with n = 7. It takes "row" from a template
    // file and includes panel/part.xml as a component, which uses both templates in turn.
    folder.Write("main_gui.xml", R"(<rootnode><predefined-styles><predefined-style title="Big:Base" a="1"/>
        <predefined-style title="Base" b="2"/></predefined-styles>
        <templates><template-xml-file filename="panel/rows.xml"/>
        <template id="cell"><attribute name="n" type="string" default="1"/>
        <softknob title="Cell ${n} Knob" w="40"/></template></templates><components>
        <smartcomponent title="Top"><xmlfile_component title="Part" filename="panel/part.xml"/></smartcomponent>
        <template:cell n="7"/></components></rootnode>)");
    folder.Write("panel/rows.xml", R"(<rootnode><templates><template id="row">
        <attribute name="line" type="string" default="1"/>
        <for src="STEP" from="1" to="3"><button title="Line ${line} Step STEP"/></for></template></templates></rootnode>)");
    folder.Write("panel/part.xml", R"(<rootnode><templates><template id="own"><attribute name="line" type="string"/>
        <label title="Own ${line}"/></template>
        </templates><components><smartcomponent title="Cell">
        <softknob title="Knob" predefined-style="Big"/><template:row line="2"/><template:cell n="8"/>
        <template:own line="5"/></smartcomponent></components></rootnode>)");
    folder.Write("panel/other.xml", R"(<rootnode><components><template:own line="6"/></components></rootnode>)");
    // One lookup and what it must give. mFile is the file where the element is written, not the
    // one that uses its template; it is empty when nothing is to be found. mElement is the start
    // of the element as written, and mVariables turns its written title into the one searched for.
    struct Case
    {
        const char* mTitle;
        const char* mSection;
        const char* mFile;
        const char* mElement;
        std::map<std::string, std::string> mVariables;
    };
    const Case cases[] = {
        {"Knob", "components", "panel/part.xml", "<softknob title=\"Knob\"", {}},
        // Built from the main file's template, in the main file and in the included one.
        {"Cell 7 Knob", "components", "main_gui.xml", "<softknob title=\"Cell ${n} Knob\"", {{"${n}", "7"}}},
        {"Cell 8 Knob", "components", "main_gui.xml", "<softknob title=\"Cell ${n} Knob\"", {{"${n}", "8"}}},
        // A loop inside a template of a template file: written in that file.
        {"Line 2 Step 3", "components", "panel/rows.xml", "<button title=\"Line ${line} Step STEP\"",
         {{"${line}", "2"}, {"STEP", "3"}}},
        {"Own 5", "components", "panel/part.xml", "<label title=\"Own ${line}\"", {{"${line}", "5"}}},
        {"Big", "predefined-styles", "main_gui.xml", "<predefined-style title=\"Big:Base\"", {}},
        {"Line 2 Step 4", "components", "", "", {}},
        {"None", "components", "", "", {}},
    };
    for (const Case& c : cases)
    {
        const FoundElement found = FindElementInGuiFile(folder.mPath.string(), "main_gui.xml", c.mTitle, c.mSection);
        EXPECT_EQ(found.mFound, c.mFile[0] != '\0') << c.mTitle;
        EXPECT_EQ(found.mFile, c.mFile) << c.mTitle;
        // Only the start is compared, because the found text goes on after the title. For a case
        // that finds nothing the expected start is empty and this check holds for any text.
        EXPECT_EQ(found.mText.substr(0, std::strlen(c.mElement)), c.mElement) << c.mTitle << found.mText;
        EXPECT_EQ(found.mVariables, c.mVariables) << c.mTitle;
    }
    // The search uses the style's own name, while the result keeps the full title with its parent.
    EXPECT_EQ(FindElementInGuiFile(folder.mPath.string(), "main_gui.xml", "Big", "predefined-styles").mTitle, "Big:Base");
    // A file's own templates serve that file only.
    folder.Write("lone_gui.xml", R"(<rootnode><components><xmlfile_component filename="panel/part.xml"/>
        <xmlfile_component filename="panel/other.xml"/></components></rootnode>)");
    // panel/part.xml is included first and defines "own". The use of it in panel/other.xml with
    // line = 6 must still build nothing.
    EXPECT_FALSE(FindElementInGuiFile(folder.mPath.string(), "lone_gui.xml", "Own 6", "components").mFound);
    // A file whose walk fails inside an instance leaves nothing of it to the files after it.
    folder.Write("twice_gui.xml", R"(<rootnode><templates><template id="bad"><attribute name="n" type="string"/>
        <if/></template><template id="good"><attribute name="n" type="string"/><label title="Good ${n}"/>
        </template></templates><components><xmlfile_component filename="panel/broken.xml"/>
        <xmlfile_component filename="panel/fine.xml"/></components></rootnode>)");
    // The use of "bad" meets an "if" without a condition, and the walk of this file fails there.
    // The next file must still be searched, with n = 2 and not the 1 left from here.
    folder.Write("panel/broken.xml", R"(<rootnode><components><template:bad n="1"/></components></rootnode>)");
    folder.Write("panel/fine.xml", R"(<rootnode><components><template:good n="2"/></components></rootnode>)");
    const FoundElement good = FindElementInGuiFile(folder.mPath.string(), "twice_gui.xml", "Good 2", "components");
    EXPECT_TRUE(good.mFound);
    EXPECT_EQ(good.mFile, "twice_gui.xml");

    // The view's context: its constants resolve the titles, and in the newer syntax the variables
    // are named as the macros name them.
    SShared view;
    view.mMacroMode = true;
    view.mStringConstants["side"] = "Left";
    folder.Write("macro_gui.xml", R"(<rootnode><templates><template id="pad"><attribute name="k" type="string"/>
        <smartcomponent title="${side} Pad ${k}"/></template></templates><components>
        <template:pad k="3"/></components></rootnode>)");
    const FoundElement pad = FindElementInGuiFile(folder.mPath.string(), "macro_gui.xml", "Left Pad 3", "components", &view);
    EXPECT_TRUE(pad.mFound);
    // The key is "k" and not "${k}" as in the cases above. The constant "side" helped to match the
    // title but is not among the variables, which hold only what the template's use passed in.
    EXPECT_EQ(pad.mVariables, (std::map<std::string, std::string>{{"k", "3"}}));
}

TEST_F(BasicControllers, ThePreviewWritesTheViewsNumbersAndTheWidgetsVariablesIntoItsDocument)
{
    SShared view;
    view.mDoubleConstants["PW"] = 500;
    view.mDoubleConstants["KW"] = 48;
    // KW is also the start of KWIDE, so names must be matched whole: replacing KW inside it would
    // give "48IDE" in place of 96.5.
    view.mDoubleConstants["KWIDE"] = 96.5;
    const std::string widget = R"(<softknob title="Line ${line} Knob STEP" w="KWIDE" h="KW" x="PW/2"/>)";
    const std::map<std::string, std::string> variables = {{"${line}", "2"}, {"STEP", "4"}};
    const std::string older = WidgetPreviewBuilder::MakePreviewDocument(widget, {}, &view, variables);
    // An attribute that is just a constant's name gets its number, while the expression PW/2 stays
    // as written although PW is known. The variables are replaced inside the title, with or
    // without the "${}" form, exactly as their keys spell them.
    EXPECT_NE(older.find(R"(<softknob title="Line 2 Knob 4" w="96.5" h="48" x="PW/2" check-bounds="0"/>)"),
              std::string::npos)
        << older;
    // From here the variables are keyed by bare name, so "line" stands for ${line} in the text.
    // The constants of the view stay in force, and w="KW" still becomes 48.
    view.mSyntaxVersion = 2;
    const std::string newer = WidgetPreviewBuilder::MakePreviewDocument(
        R"(<softknob title="Line ${line} ${other}" w="KW"/>)", {}, &view, {{"line", "1"}});
    EXPECT_NE(newer.find(R"(<softknob title="Line 1 ${other}" w="48" check-bounds="0"/>)"), std::string::npos)
        << "a reference the variables do not hold is left to the preview's builder: " << newer;
}
