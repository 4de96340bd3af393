// The tutorial editor's window over a small view with a tutorial player, on the private X server:
// the toolbar's naming, deletion and export (the archive's listing), the step list and its items,
// the step editor's title check, modes and layout, and the window's place on the display.

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/tools/TutoEditor/SubstepComponent.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoStepItem.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <Poco/Zip/ZipArchive.h>
#include <hunspell/hunspell.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::TutoEditor;
using Corvane::Test::UiSession;
namespace fs = std::filesystem;

namespace
{
using DeclarativeUI::SmartComponent;

// A view of two buttons, the zone layer and the tutorial player with its widgets.
const std::string kDocument = R"(<rootnode><components x="0" y="0" w="400" h="300">
      <button title="Play" x="10" y="10" w="40" h="20" bg-color="FF445566" text="Play"/>
      <tuto-list title="Tuto_List" x="10" y="100" w="190" h="120">
        <maintitle font="Inter-SemiBold.ttf" fontsize="16" text-color="FFF2F4F8" text-y="6" text-x="0"/>
        <header font="Inter-SemiBold.ttf" fontsize="13" text-color="FF8F98A8" text-y="4" text-x="0"/>
        <body font="Inter-Regular.ttf" fontsize="13" text-color="FFE6E9EF" text-y="4" text-x="8"/>
      </tuto-list>
      <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="400" h="300" hide="1"/>
      <smartcomponent title="Tutorial_Main" x="220" y="10" w="170" h="280" hide="1">
        <label title="Tutorial_Title" x="10" y="6" w="150" h="20"/>
        <zoomablecomponent title="Tuto Text Viewport" x="10" y="30" w="150" h="200" attached_comp="Tutorial_TextDisplay" zooming="0">
          <tuto_text_display title="Tutorial_TextDisplay" x="0" y="0" w="150" h="10">
            <title font="Inter-SemiBold.ttf" fontsize="14" text-color="FFF2F4F8" text-y="6"/>
            <body font="Inter-Regular.ttf" fontsize="12" text-color="FFC3C9D4" text-y="4"/>
          </tuto_text_display>
        </zoomablecomponent>
        <smartcomponent title="tuto_TextBox" x="0" y="240" w="170" h="40">
          <label title="tuto_TextBox_Steps" x="60" y="10" w="50" h="20"/>
          <button title="tuto_TextBox_Prev" x="6" y="8" w="50" h="24" text="Back" monostable="true"/>
          <button title="tuto_TextBox_Next" x="114" y="8" w="50" h="24" text="Next" monostable="true"/>
          <button title="tuto_TextBox_Close" x="150" y="0" w="20" h="20" text="x" monostable="true"/>
        </smartcomponent>
      </smartcomponent>
      <tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300" hide="1"/>
    </components><actions><tuto_action title="Tutorial"/></actions></rootnode>)";

// Each test gets its own resources folder with two small tutorials, a view built from an XML
// document, and the editor window on top of it. The constructor prepares just the files, so a test
// can rewrite them before it calls Open(), which builds the view and the window.
class TutorialEditorWindowTest : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(1600, 1000); }

protected:
    TutorialEditorWindowTest()
    {
        // The folder in use is read before it is replaced below, since the destructor has to give
        // it back to the shared Resources object.
        Corvane::Test::UseBuiltContent();
        mResources = Corvane::Resources::GetInstance()->GetResourcesFolder();
        // The presets root beside the resources lies in this test's folder.
        fs::create_directories(mFolder + "/preset");
        // From here on the tutorials are looked up in the test's folder, so creating, deleting and
        // migrating them leaves the built content as it was.
        Corvane::Resources::GetInstance()->SetResourcesFolder(mFolder + "/res/");
        // The tests count on these two files: the first has two steps, the second has one, and
        // their names put them in this order in the menu.
        Write("res/gui_xml/tutorials/01_First.xml", R"(<rootnode><screen cond="next" title="One"/><screen cond="next" title="Two"/></rootnode>)");
        Write("res/gui_xml/tutorials/02_Second.xml", R"(<rootnode><screen cond="next" title="Only"/></rootnode>)");
    }
    // The window goes first because it was handed plain pointers to the player, the zone layer and
    // the shared data, which it gets from the builder. The resources folder is put back last, when
    // nothing of the test is left to use it.
    ~TutorialEditorWindowTest() override
    {
        mWindow.reset();
        mBuilder.reset();
        mView.reset();
        Corvane::Resources::GetInstance()->SetResourcesFolder(mResources);
    }
    // Builds the view from the document, takes the player from the builder's actions, then makes
    // the window with pointers to the builder's objects. It returns once the window is on screen,
    // as the clicks that follow are aimed at screen positions.
    void Open(bool inMigrationMode = false, const std::string& inDocument = kDocument)
    {
        ASSERT_TRUE(Build(inDocument)) << Error();
        mPlayer = dynamic_cast<TutorialAction*>(mBuilder->GetAction("Tutorial"));
        ASSERT_NE(mPlayer, nullptr);
        mWindow = std::make_unique<TutoEditorWindow>(nullptr, mPlayer, mBuilder->GetTutoZoneSelection(),
                                                     &mBuilder->GetShared(), true, inMigrationMode);
        ShowOnScreen();
        // Beside the view, which takes real clicks too.
        mWindow->setBounds(0, 360, 960, 640);
        mWindow->setVisible(true);
        // Connects the view to the editor: a click on a widget of the view reaches the controller
        // through this listener. The signal test needs it when it clicks "Play" to choose a
        // destination.
        mBuilder->SetSmartComponentListener(&mWindow->GetController());
        // Showing a window on the X server takes some turns of the message loop, so the wait runs
        // the loop and gives up after ten seconds.
        ASSERT_TRUE(UiSession::RunUntil([&] { return mWindow->isShowing(); }, std::chrono::seconds(10)));
    }
    TutoEditorController& Controller() { return mWindow->GetController(); }
    ContentWindow& Content() { return mWindow->GetContent(); }
    TutoEditorToolbar& Toolbar() { return Content().GetToolbar(); }
    TutoStepEditor& StepEditor() { return Content().GetStepEditor(); }
    // Where the tutorial files lie. The controller's mTutorialsFolder is another place, below the
    // preset folder, and holds the captured presets.
    std::string TutorialsFolder() const { return mFolder + "/res/gui_xml/tutorials"; }
    // A real click in the middle of the component.
    static void Click(juce::Component& inComponent)
    {
        // The pointer works in display coordinates, so the component must already be showing, and
        // not be covered at its centre, for the click to land on it.
        const juce::Point<int> at = inComponent.getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        // The message loop has to run for the move to be handled before the press, and again after
        // the click; without that the checks after a Click() would look at the state before it.
        UiSession::RunFor(std::chrono::milliseconds(50));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        UiSession::RunFor(std::chrono::milliseconds(100));
    }
    // Counts from 0, unlike GetCurrentStepPosition(), which counts from 1: Item(1) is the step at
    // position 2. The index must be below the number of items, because getChildComponent() gives
    // null beyond it and the result is dereferenced here.
    TutoStepItem& Item(int inPosition)
    {
        return dynamic_cast<TutoStepItem&>(*Content().GetStepList().getChildComponent(inPosition));
    }

    // The resources folder as it was before the test, for the destructor.
    std::string mResources;
    // Belongs to mBuilder and is valid just as long as the builder is; null until Open() has run.
    TutorialAction* mPlayer = nullptr;
    std::unique_ptr<TutoEditorWindow> mWindow;
};
} // namespace

TEST_F(TutorialEditorWindowTest, NewTutorialsAreNamedWithTheAllowedCharacters)
{
    Open();
    // With no tutorial loaded there is nothing to edit, so the step editor and the new step button
    // stay hidden.
    EXPECT_FALSE(StepEditor().isVisible());
    EXPECT_FALSE(Content().GetNewStepButton().isVisible());
    // The menu's result is passed in directly, without opening the menu on screen; the toolbar
    // then swaps its menu button for the name editor.
    Toolbar().OnMenuResult(TutoEditorToolbar::New);
    EXPECT_TRUE(Toolbar().GetNameEditor().isVisible());
    EXPECT_FALSE(Toolbar().GetMenuButton().isVisible());
    // One refused character in each: a slash, a colon, and an accented letter given as its two
    // UTF-8 bytes. The space in the second is not the reason, as the name accepted further down
    // has spaces too.
    for (const char* refused : {"a/b", "Intro: one", "Caf\xc3\xa9"})
    {
        SCOPED_TRACE(refused);
        Toolbar().GetNameEditor().setText(juce::String::fromUTF8(refused));
        Click(Toolbar().GetNameSaveButton());
        // The message takes the place of the typed name in the editor itself, and naming stays
        // open for another try.
        EXPECT_EQ(Toolbar().GetNameEditor().getText(), "Wrong character in tutorial name !");
        EXPECT_TRUE(Toolbar().GetNameEditor().isVisible());
    }
    // The characters are fine here but a tutorial of that name exists, which is told by a label
    // instead of a message in the editor. Cancel has to take the label away along with the naming.
    Toolbar().GetNameEditor().setText("01_First");
    Click(Toolbar().GetNameSaveButton());
    EXPECT_TRUE(Toolbar().GetNameExistsLabel().isVisible());
    Click(Toolbar().GetNameCancelButton());
    EXPECT_FALSE(Toolbar().GetNameExistsLabel().isVisible());
    EXPECT_TRUE(Toolbar().GetMenuButton().isVisible());

    Toolbar().OnMenuResult(TutoEditorToolbar::New);
    // Digits, spaces, parentheses and an ampersand are accepted, and they go into the file's name
    // unchanged.
    Toolbar().GetNameEditor().setText("My Tour (2) & more");
    Click(Toolbar().GetNameSaveButton());
    const std::string path = TutorialsFolder() + "/My Tour (2) & more.xml";
    const std::string text = xml_tools::ReadFileToString(path);
    // Comparing with the constant alone would still pass if the template itself were altered; the
    // size pins its length as well.
    EXPECT_EQ(text.size(), 75u);
    EXPECT_EQ(text, kNewTutorialTemplate);
    EXPECT_EQ(Controller().mTutoPath, path);
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "My Tour (2) & more");
    ASSERT_EQ(Controller().GetSteps().size(), 1u);
    EXPECT_TRUE(StepEditor().isVisible());
    // The two files of the fixture and the new one: the player's own list has been brought up to
    // date too.
    EXPECT_EQ(mPlayer->GetTutoNames().size(), 3u);

    // Duplicate copies the loaded tutorial as saved; Delete removes the file and unloads.
    Controller().AddStep();
    Toolbar().OnMenuResult(TutoEditorToolbar::Duplicate);
    Toolbar().GetNameEditor().setText("Copy");
    Click(Toolbar().GetNameSaveButton());
    // The template's one step and the one just added, 1 + 1 = 2, are both there after duplicating,
    // although the test did not press Save in between.
    EXPECT_EQ(Controller().GetSteps().size(), 2u);
    Toolbar().OnMenuResult(TutoEditorToolbar::Delete);
    // Delete asks first: the Yes button shows and the step editor is hidden while the question
    // stands. The checks on the file and on the unloading come after the click on Yes.
    EXPECT_TRUE(Toolbar().GetYesButton().isVisible());
    EXPECT_FALSE(StepEditor().isVisible());
    Click(Toolbar().GetYesButton());
    EXPECT_FALSE(fs::exists(TutorialsFolder() + "/Copy.xml"));
    EXPECT_FALSE(Controller().mLoaded);
    EXPECT_TRUE(Toolbar().GetTitleLabel().getText().isEmpty());
    EXPECT_EQ(Content().GetStepList().getNumChildComponents(), 0);
    EXPECT_FALSE(Content().GetNewStepButton().isVisible());
}

TEST_F(TutorialEditorWindowTest, ExportAllWritesTheTutorialsAndPresetsIntoAnArchive)
{
    Open();
    // The tutorials' menu ids run on from FirstTutorial in the order of the list, so + 1 picks the
    // second one.
    Toolbar().OnMenuResult(TutoEditorToolbar::FirstTutorial + 1);
    EXPECT_EQ(Toolbar().GetTitleLabel().getText(), "02_Second");
    // rfind() from position 0 tests for a prefix. It is asserted before anything is written there,
    // so that the preset below cannot land outside the test's folder.
    ASSERT_EQ(Controller().mTutorialsFolder.rfind(mFolder + "/preset/", 0), 0u) << Controller().mTutorialsFolder;
    fs::create_directories(Controller().mTutorialsFolder);
    // The content does not matter, as just the name and the compression of the archive's entry are
    // looked at.
    std::ofstream(Controller().mTutorialsFolder + "/02_Second_Step1") << "preset";
    const std::string target = mFolder + "/export";
    fs::create_directories(target);
    // The two calls, with the flag on and off, write into the same target and together leave the
    // three entries checked below.
    Toolbar().ExportTo(target, true);
    Toolbar().ExportTo(target, false);
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(target))
        folders.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorted, the digit of "02_Second.xml" comes before
    // the "e" of "export", and a name comes before the same name with ".zip" added.
    std::sort(folders.begin(), folders.end());
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "02_Second.xml");
    EXPECT_EQ(folders[1].rfind("export_tutorials_", 0), 0u);
    EXPECT_EQ(folders[2], folders[1] + ".zip");
    std::ifstream archive(target + "/" + folders[2], std::ios::binary);
    Poco::Zip::ZipArchive zip(archive);
    std::vector<std::string> entries;
    // Entries for folders are passed over. Name and compression are joined in one string, so a
    // single comparison checks both.
    for (auto it = zip.headerBegin(); it != zip.headerEnd(); ++it)
        if (it->second.isFile())
            entries.push_back(it->first + " " +
                              (it->second.getCompressionMethod() == Poco::Zip::ZipCommon::CM_DEFLATE ? "deflated" : "stored"));
    std::sort(entries.begin(), entries.end());
    // The first tutorial is in the archive although the second one is loaded, and the preset lies
    // in a "presets" folder beside the tutorials.
    EXPECT_EQ(entries, (std::vector<std::string>{"01_First.xml deflated", "02_Second.xml deflated",
                                                  "presets/02_Second_Step1 deflated"}));
}

// The migration plays every tutorial through and anchors the zones of each screen that name no
// parent to the view's toolbar or main area, with their offset from its top; the rest of each file
// stays as it was (a zone naming its parent already too), and the button goes once it has run.
TEST_F(TutorialEditorWindowTest, MigrationAnchorsEachScreensZonesToTheirParents)
{
    // The view with a top toolbar (y 0 to 40) and a main area from y 60, at scale 1.
    std::string document = kDocument;
    // Must match the opening tag in kDocument to the character, as the two containers are inserted
    // right behind it, ahead of the view's other components.
    const std::string components = R"(<components x="0" y="0" w="400" h="300">)";
    document.insert(document.find(components) + components.size(),
                    R"(<smartcomponent title="Toolbar_Container" x="0" y="0" w="400" h="40"/>)"
                    R"(<smartcomponent title="Main Viewport" x="0" y="60" w="400" h="240"/>)");
    // Zone 1 at y 10 lies in the toolbar, which starts at 0, so its offset is 10 - 0 = 10. Zone 2
    // at y 150 lies in the main area from 60, which gives 150 - 60 = 90. Zone 4 names its parent
    // and has an offset of 9 that does not follow from its place, so working it out again would
    // show.
    const std::string first = R"(<rootnode>
  <!-- kept as written -->
  <screen cond="next" title="One"><zone id="1" x="12" y="10" w="20" h="10"/><zone id="4" x="1" y="2" w="3" h="4" parent="Play" offset-y="9"/></screen>
  <screen cond="next" title="Two"><zone id="2" x="12" y="150" w="20" h="10"/></screen>
</rootnode>)";
    // In the main area too: 100 - 60 = 40.
    const std::string second = R"(<rootnode><screen cond="next" title="Only"><zone id="3" x="5" y="100" w="8" h="8"/></screen></rootnode>)";
    Write("res/gui_xml/tutorials/01_First.xml", first);
    Write("res/gui_xml/tutorials/02_Second.xml", second);
    // The files are written before this call, over the fixture's shorter ones, so the player and
    // the window start with them in place.
    Open(true, document);
    ASSERT_TRUE(Toolbar().GetMigrationButton().isVisible());
    Click(Toolbar().GetMigrationButton());
    EXPECT_FALSE(Toolbar().GetMigrationButton().isVisible());
    // After playing the tutorials through, the player is left with none of them current.
    EXPECT_EQ(mPlayer->GetCurrentTutorialIndex(), -1);

    // Gives a copy of the text with the first occurrence replaced. If the passage is missing it
    // reports that and returns the text unchanged, because replace() at npos would throw.
    const auto patched = [](std::string inText, const std::string& inFrom, const std::string& inTo) {
        const size_t at = inText.find(inFrom);
        EXPECT_NE(at, std::string::npos) << inFrom;
        return at == std::string::npos ? inText : inText.replace(at, inFrom.size(), inTo);
    };
    // The comparison is on exact text: a patched zone has its attributes in the order x, y, w, h,
    // id, parent, offset-y and a space before the closing slash, whatever order it had before. The
    // XML comment, the line breaks and zone 4 are expected as written.
    std::string expected = patched(first, R"(<zone id="1" x="12" y="10" w="20" h="10"/>)",
                                   R"(<zone x="12" y="10" w="20" h="10" id="1" parent="Toolbar_Container" offset-y="10" />)");
    expected = patched(expected, R"(<zone id="2" x="12" y="150" w="20" h="10"/>)",
                       R"(<zone x="12" y="150" w="20" h="10" id="2" parent="Main Viewport" offset-y="90" />)");
    EXPECT_EQ(xml_tools::ReadFileToString(TutorialsFolder() + "/01_First.xml"), expected);
    // A tutorial of one step: its one screen patched.
    EXPECT_EQ(xml_tools::ReadFileToString(TutorialsFolder() + "/02_Second.xml"),
              patched(second, R"(<zone id="3" x="5" y="100" w="8" h="8"/>)",
                      R"(<zone x="5" y="100" w="8" h="8" id="3" parent="Main Viewport" offset-y="40" />)"));
}

TEST_F(TutorialEditorWindowTest, TheStepListShowsPositionsAndSelectsByIndex)
{
    Open();
    Toolbar().OnMenuResult(TutoEditorToolbar::FirstTutorial);
    ASSERT_EQ(Content().GetStepList().getNumChildComponents(), 2);
    // 900 wide: the list's buttons are 80 wide at 20, 100 and 180.
    Content().setSize(900, 600);
    // Each button is 30 high and sits at the bottom edge: 600 - 30 = 570.
    for (const auto& [button, x] : {std::pair{&Content().GetNewStepButton(), 20}, std::pair{&Content().GetMoveUpButton(), 100},
                                    std::pair{&Content().GetMoveDownButton(), 180}})
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(x, 570, 80, 30));
    Click(Item(1));
    EXPECT_EQ(Controller().GetCurrentStepPosition(), 2);
    EXPECT_EQ(StepEditor().GetStepTitleLabel().getText(), "Step 2 title ");
    Click(Content().GetMoveUpButton());
    // The number follows the place in the list while the title moves with its step, so the first
    // item now reads "Step 1: " with the title "Two".
    EXPECT_EQ(Item(0).GetNumberLabel().getText(), "Step 1: ");
    EXPECT_EQ(Item(0).GetTitleLabel().getText(), "Two");
    // The item's remove button removes its step, by its index.
    Click(Item(1).GetRemoveButton());
    // After the move the second item stands for "One". That "Two" is left shows the remove button
    // went by the current order and not by the one in the file.
    ASSERT_EQ(Controller().GetSteps().size(), 1u);
    EXPECT_EQ(Controller().GetSteps().front().mTitle, "Two");
    // An item of 300 x 35 and a long title cut at 50 characters, its line feed removed after.
    TutoStepItem item(&Controller(), 7, "Step 3", juce::String(std::string(48, 'a') + "\nbcdef"), false);
    item.setSize(300, 35);
    // The title has 48 + 1 + 5 = 54 characters. The cut at 50 keeps the 48 letters, the line feed
    // and the "b"; dropping the line feed leaves 49. In the other order the "c" would have been
    // kept too.
    EXPECT_EQ(item.GetTitleLabel().getText(), juce::String(std::string(48, 'a') + "b"));
    EXPECT_EQ(item.GetTitleLabel().getBounds(), juce::Rectangle<int>(90, 7, 150, 20));
    EXPECT_EQ(item.GetRemoveButton().getBounds(), juce::Rectangle<int>(230, 7, 50, 20));
}

TEST_F(TutorialEditorWindowTest, TheStepEditorChecksTitlesAndSwitchesModes)
{
    Open();
    Toolbar().OnMenuResult(TutoEditorToolbar::FirstTutorial);
    // Stays the current step for the whole test, since no step is added, removed or selected after
    // this.
    StepController& step = *Controller().GetCurrentStep();
    struct Case
    {
        const char* mTyped;
        const char* mShown;
        const char* mStored;
    };
    // The cases build on each other: the refused title leaves the one stored by the case before
    // it, and an empty title is accepted and stored as empty.
    for (const Case& c : {Case{"Knobs (1) & [two]", "Knobs (1) & [two]", "Knobs (1) & [two]"},
                          Case{"Bad: colon", "Wrong character in step name !", "Knobs (1) & [two]"},
                          Case{"", "", ""}})
    {
        SCOPED_TRACE(c.mTyped);
        StepEditor().GetTitleEditor().setText(c.mTyped, true);
        // The text editor posts its change message instead of calling its listeners at once, so
        // the loop has to run before the title is checked and stored.
        UiSession::RunFor(std::chrono::milliseconds(50));
        EXPECT_EQ(StepEditor().GetTitleEditor().getText(), c.mShown);
        EXPECT_EQ(step.mTitle, c.mStored);
    }
    // The title is written to the step's XML node as well, and an empty one keeps the attribute
    // with an empty value. The value is a C string, hence the comparison by content.
    EXPECT_STREQ(step.mScreenNode->first_attribute("title")->value(), "");

    // Component mode, then a signal row: the modes exclude each other.
    Click(StepEditor().GetComponentSelectionButton());
    EXPECT_EQ(Controller().mEditMode, EditMode::ComponentSelection);
    Click(StepEditor().GetSignalButton(2));
    EXPECT_EQ(Controller().mEditMode, EditMode::SignalTargetSelection);
    EXPECT_EQ(Controller().mSelectedSignalRow, 2);
    EXPECT_FALSE(StepEditor().GetComponentSelectionButton().getToggleState());
    // Choosing another row while one is active moves the selection and releases the first row's
    // button, without leaving the mode.
    Click(StepEditor().GetSignalButton(3));
    EXPECT_EQ(Controller().mSelectedSignalRow, 3);
    EXPECT_FALSE(StepEditor().GetSignalButton(2).getToggleState());
    // A click on the view's button makes it row 3's destination; its slot box shows.
    ASSERT_EQ(Controller().mEditMode, EditMode::SignalTargetSelection);
    // The click goes from the view's button through the listener set in Open() to the controller,
    // which takes it as a destination because of the mode asserted just above.
    Click(*Find("Play"));
    EXPECT_EQ(StepEditor().GetSignalButton(3).getButtonText(), "Play");
    EXPECT_TRUE(StepEditor().GetSlotBox(3).isVisible());
    // With the synchronous notification the handlers have run when the call returns. The step then
    // maps the destination's title to the id chosen in the box: the 2 is that id, not the row,
    // which is 3.
    StepEditor().GetSlotBox(3).setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(step.mSignals, (std::map<std::string, int>{{"Play", 2}}));
    // Pressing the active row again ends the selection.
    Click(StepEditor().GetSignalButton(3));
    EXPECT_EQ(Controller().mEditMode, EditMode::None);

    // The zones button shows the layer while on and leaves the drawn zones in the step.
    Click(StepEditor().GetZonesButton());
    EXPECT_TRUE(Controller().GetZoneSelection()->isVisible());
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Save Zones");
    // Stands for a zone drawn with the pointer; switching the layer off below is what hands it to
    // the step.
    Controller().GetZoneSelection()->mZones.push_back({});
    Click(StepEditor().GetZonesButton());
    EXPECT_FALSE(Controller().GetZoneSelection()->isVisible());
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Zones Selection");
    EXPECT_EQ(step.mZones.size(), 1u);

    // Texts: "Add Text" adds a header row; "Remove" on it takes it out again.
    Click(StepEditor().GetAddTextButton());
    ASSERT_EQ(StepEditor().GetSubstepList().getNumChildComponents(), 1);
    auto& row = dynamic_cast<SubstepComponent&>(*StepEditor().GetSubstepList().getChildComponent(0));
    EXPECT_EQ(row.getName(), "Substep 0");
    UiSession::RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(row.GetStyleBox().getSelectedId(), 1);
    row.GetStyleBox().setSelectedId(8, juce::sendNotificationSync);
    EXPECT_EQ(step.mSubsteps.at(0).mStyle, 8);
    // The row is looked up again, so the click does not depend on the style change having kept the
    // same component.
    Click(dynamic_cast<SubstepComponent&>(*StepEditor().GetSubstepList().getChildComponent(0)).GetRemoveButton());
    EXPECT_TRUE(step.mSubsteps.empty());
    EXPECT_EQ(StepEditor().GetSubstepList().getNumChildComponents(), 0);

    // 600 wide: the bottom buttons are 100 wide at 0, 400 and 500.
    StepEditor().setSize(600, 500);
    EXPECT_EQ(StepEditor().GetAddTextButton().getBounds(), juce::Rectangle<int>(0, 470, 100, 30));
    EXPECT_EQ(StepEditor().GetComponentSelectionButton().getBounds(), juce::Rectangle<int>(400, 470, 100, 30));
    EXPECT_EQ(StepEditor().GetZonesButton().getBounds(), juce::Rectangle<int>(500, 470, 100, 30));
}

// Checks AppendSpellWarnings() without a window. The US English dictionary has to be installed at
// the paths given below.
TEST(TutorialSpelling, RefusedWordsAreListedWithHunspellsSuggestions)
{
    Hunspell speller("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    struct Case
    {
        const char* mText;
        std::vector<std::string> mWords;   // the words of the lines, in order
    };
    // A full stop or a comma after a word is left out, and a tab separates words as a space does.
    // One closing mark is dropped, not two: "rigth?!" is listed as "rigth?". Accented letters stay
    // within their word, and the capitalised and plain forms each get a line.
    for (const Case& c : {Case{"Turn the knobb.", {"knobb"}}, Case{"The volumme\tand the knobb, again", {"volumme", "knobb"}},
                          Case{"Is it rigth?!", {"rigth?"}}, Case{"All words are right.", {}},
                          Case{"Caf\xc3\xa9s and caf\xc3\xa9s", {"Caf\xc3\xa9s", "caf\xc3\xa9s"}}})
    {
        SCOPED_TRACE(c.mText);
        std::vector<std::string> lines;
        AppendSpellWarnings(speller, c.mText, lines);
        // Asserted, because the loop below uses the same index for both lists.
        ASSERT_EQ(lines.size(), c.mWords.size());
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // A line is the word, an arrow and the suggestions, each followed by a space. Being
            // longer than its head means that something was suggested; which words depends on the
            // installed dictionary, so they are not compared.
            const std::string head = c.mWords[i] + " -> ";
            EXPECT_EQ(lines[i].rfind(head, 0), 0u) << lines[i];
            EXPECT_GT(lines[i].size(), head.size());
            EXPECT_EQ(lines[i].back(), ' ') << lines[i];
        }
    }
}

TEST(TutorialEditorWindowPlace, TheWindowTakesTheMiddleOfTheDisplay)
{
    // Three quarters of the width and four fifths of the height: 1600 gives 1200 with (1600 -
    // 1200) / 2 = 200 on each side, and 1000 gives 800. The top is at a sixteenth of the height,
    // rounded up: 62.5 becomes 63, and 67.5 becomes 68 for the second display. That display's
    // origin does not enter the result.
    EXPECT_EQ(TutoEditorWindowBounds({0, 0, 1600, 1000}), juce::Rectangle<int>(200, 63, 1200, 800));
    EXPECT_EQ(TutoEditorWindowBounds({1600, 30, 1920, 1080}), juce::Rectangle<int>(240, 68, 1440, 864));
}

TEST(TutorialEditorLook, ButtonsAreFlatWithAnOutlineAndFadeWhenDisabled)
{
    TELookAndFeel look;
    juce::TextButton button("B");
    button.setSize(40, 20);
    // Red, so that the outline can be told from the grey fill, whose red and green are equal.
    button.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xFFFF0000));
    // Draws the background straight into a new transparent image, neither highlighted nor pressed.
    // A pixel the look leaves alone keeps an alpha of 0, which the corner check at the end relies
    // on.
    const auto paint = [&](juce::Colour inBackground) {
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        juce::Graphics g(image);
        look.drawButtonBackground(g, button, inBackground, false, false);
        return image;
    };
    const juce::Colour grey(0xFF808080);
    juce::Image plain = paint(grey);
    EXPECT_EQ(plain.getPixelAt(20, 10).getAlpha(), 255);
    // Square corners, the outline one pixel wide along the edges.
    EXPECT_GT(plain.getPixelAt(0, 0).getRed(), 100);
    EXPECT_GT(plain.getPixelAt(20, 0).getRed(), plain.getPixelAt(20, 0).getGreen() + 50);
    button.setEnabled(false);
    // Half of the opaque 255 is 127.5, so one step either way is allowed for rounding.
    EXPECT_NEAR(paint(grey).getPixelAt(20, 10).getAlpha(), 128, 1);
    button.setEnabled(true);
    // Joined on its right: the left corners round, the right ones stay square.
    button.setConnectedEdges(juce::Button::ConnectedOnRight);
    juce::Image joined = paint(grey);
    EXPECT_EQ(joined.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_GT(joined.getPixelAt(39, 0).getAlpha(), 0);
}
