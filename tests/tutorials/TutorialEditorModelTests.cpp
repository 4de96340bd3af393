// The tutorial editor's model over a small view built from a GUI document: tutorial files read into
// steps and written back (the older attributes folded in, the zones at the layer's scale, what the
// editor does not edit kept), the author's clicks in component and signal mode, and the step list
// with the document's "screen" elements following it.

#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::TutoEditor;
using Corvane::Test::UiSession;

namespace
{
using DeclarativeUI::SmartComponent;

// A zone layer at a fixed scale, as a view at that scale has it.
class ScaledZoneSelection : public TutoZoneSelection
{
public:
    // The scale comes from the constructor instead of a real view, so a test can work out the
    // expected bounds by hand.
    explicit ScaledZoneSelection(float inScale) : TutoZoneSelection("Zones"), mScale(inScale) {}
    float GetScale() const override { return mScale; }
    float mScale;
};

// Every element under the root as one line: its name and attributes in order, its children's
// lines indented below it.
void Describe(const rapidxml::xml_node<char>& inNode, int inDepth, std::string& ioText)
{
    for (const auto* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text and comment nodes are skipped, so the expected strings speak only of elements and
        // attributes.
        if (child->type() != rapidxml::node_element)
            continue;
        ioText += std::string(size_t(inDepth) * 2, ' ') + child->name();
        // An empty attribute still prints its name, as in "id=", while an absent one prints
        // nothing; the round trips rely on telling the two apart.
        for (const auto* a = child->first_attribute(); a != nullptr; a = a->next_attribute())
            ioText += std::string(" ") + a->name() + "=" + a->value();
        ioText += "\n";
        Describe(*child, inDepth + 1, ioText);
    }
}

// rootnode itself is not printed; its children start at depth 0. If loading fails or there is no
// rootnode, the raw file text is returned behind "unreadable: ", so the failed comparison shows
// what was there.
std::string DescribeFile(const std::string& inPath)
{
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    // rapidxml keeps names and values as pointers into this buffer, so it has to live while the
    // document is walked. Describe copies everything into text before both go.
    std::string buffer;
    if (!xml_tools::LoadDocument(inPath, document, buffer, false) || document->first_node("rootnode") == nullptr)
        return "unreadable: " + xml_tools::ReadFileToString(inPath);
    std::string text;
    Describe(*document->first_node("rootnode"), 0, text);
    return text;
}

// Holds a view, a controller over it and one tutorial file. A test calls BuildView first, then
// loads a file made by Tutorial, and from there on reads the steps, the document or the saved
// file. Tests that need another layer, or none, make their own controller over the same builder.
class TutorialEditorModel : public Corvane::Test::BuilderTest
{
public:
    // Runs once before the first fixture is constructed. That order matters because the member
    // mEvent asks the JUCE desktop for its mouse source during construction.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    // Returns void because ASSERT_TRUE may leave it early.
    void BuildView()
    {
        // The buttons can be signal destinations and Panel cannot. Panel's y of 60 is what the
        // zone offsets in the round trips are measured from. The zone layer starts hidden, so
        // seeing it later proves that the controller showed it.
        ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
            <button title="Play" x="10" y="10" w="40" h="20"/>
            <button title="Stop" x="60" y="10" w="40" h="20"/>
            <button title="Loop" x="110" y="10" w="40" h="20"/>
            <smartcomponent title="Panel" x="10" y="60" w="100" h="100"/>
            <tuto_zones_selection title="Zones" x="0" y="0" w="400" h="300" hide="1"/>
          </components></rootnode>)"))
            << Error();
        // Made only after the build has succeeded, since both the layer and the shared data come
        // from the built view; the init call then follows with everything loaded.
        mController = std::make_unique<TutoEditorController>(nullptr, nullptr, Zones(), &mBuilder->GetShared(), false);
        mController->InitAfterAllGUILoaded(mBuilder->GetShared());
    }
    TutoZoneSelection* Zones() const { return dynamic_cast<TutoZoneSelection*>(Find("Zones")); }
    // Calls the controller's handler directly, so no click has to travel through the window and
    // positions play no part.
    void Click(const std::string& inName) { mController->onSmartComponentClicked(Find(inName), mEvent); }
    std::vector<std::string> Names(const std::vector<SmartComponent*>& inComponents) const
    {
        std::vector<std::string> names;
        for (SmartComponent* component : inComponents)
            names.push_back(component->getName().toStdString());
        return names;
    }
    // Each call writes the same intro.xml, so a second tutorial replaces the first. The returned
    // path serves for loading and for reading the saved result.
    std::string Tutorial(const std::string& inScreens)
    {
        return Write("tutorials/intro.xml", "<rootnode>\n" + inScreens + "\n</rootnode>\n");
    }
    // The steps' indexes in list order. An index identifies a step and stays with it when it
    // moves, so the list need not be ascending.
    std::vector<int> Indexes() const
    {
        std::vector<int> indexes;
        for (const StepController& step : mController->GetSteps())
            indexes.push_back(step.mIndex);
        return indexes;
    }
    // Reads the controller's document in memory, without a save, so it shows whether the screens
    // moved along with the steps. Every screen must have a title here, as the attribute is read
    // without a check.
    std::vector<std::string> ScreenTitles() const
    {
        std::vector<std::string> titles;
        auto* root = mController->GetDocument().first_node("rootnode");
        for (auto* screen = root->first_node("screen"); screen != nullptr; screen = screen->next_sibling("screen"))
            titles.push_back(screen->first_attribute("title")->value());
        return titles;
    }

    std::unique_ptr<TutoEditorController> mController;
    // One event with a single click and no drag, shared by all simulated clicks.
    juce::MouseEvent mEvent{juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, nullptr, nullptr, juce::Time(), {}, juce::Time(), 1, false};
};

// A row pairs a screen with what a load and a save make of it. For the zone at y 70 with parent
// Panel at y 60, the saved offset is 70 - 60 = 10, whatever the file said; with a parent that
// cannot be found the 9 from the file stays. An old "focus" attribute turns into listeners, into
// components or into nothing, depending on whether cond is filled, absent or empty.
struct RoundTrip
{
    const char* mWhat;
    const char* mScreen;   // as in the file
    const char* mSaved;    // the screen as saved, described
};

// Each screen of the table loaded alone and saved again without an edit.
const RoundTrip kRoundTrips[] = {
    {"focus with a next condition: listeners", R"(<screen cond="next" title="T" focus="Play;Stop"/>)",
     "screen cond=next title=T listeners=Play;Stop\n"},
    {"focus without condition: components", R"(<screen title="T" focus="Play"/>)", "screen title=T components=Play\n"},
    {"focus with an empty condition: dropped", R"(<screen cond="" title="T" focus="Play"/>)", "screen cond= title=T\n"},
    {"text attribute: first body substep", R"(<screen cond="next" text="Hello" title="T"><body style="header" text="H"/></screen>)",
     "screen cond=next title=T\n  body text=Hello style=body\n  body text=H style=header\n"},
    {"empty components stay, absent ones are not added", R"(<screen components="" cond="next" title="T"/>)",
     "screen components= cond=next title=T\n"},
    {"a zone without parent has no offset", R"(<screen cond="next"><zone x="1" y="2" w="3" h="4" offset-y="9"/></screen>)",
     "screen cond=next\n  zone x=1 y=2 w=3 h=4 id=\n"},
    {"a zone's offset from its parent follows where it is", R"(<screen cond="next"><zone id="2" x="1" y="70" w="3" h="4" parent="Panel" offset-y="9"/></screen>)",
     "screen cond=next\n  zone x=1 y=70 w=3 h=4 id=2 parent=Panel offset-y=10\n"},
    {"a parent not in the view keeps the offset", R"(<screen cond="next"><zone x="1" y="70" w="3" h="4" parent="Gone" offset-y="9"/></screen>)",
     "screen cond=next\n  zone x=1 y=70 w=3 h=4 id= parent=Gone offset-y=9\n"},
    {"the last signal of a destination counts", R"(<screen cond="next"><signal dest="Play" slot="SwitchOn" value="0"/><signal dest="Play" slot="SwitchOff" value="1"/></screen>)",
     "screen cond=next\n  signal dest=Play slot=SwitchOff value=1\n"},
    {"an image substep keeps its path", R"(<screen cond="next"><body style="image" path="a.png"/></screen>)",
     "screen cond=next\n  body path=a.png style=image\n"},
    {"attributes the editor does not edit are kept", R"(<screen cond="next" tip="x"><body style="body" text="B" hide="1"/><zone x="1" y="1" w="1" h="1" hide="1"/><signal dest="Stop" slot="SwitchOn" value="1" hide="1"/><tooltip id="1" text="t"/></screen>)",
     "screen cond=next tip=x\n  tooltip id=1 text=t\n  signal dest=Stop slot=SwitchOn value=1 hide=1\n  body text=B style=body hide=1\n  zone x=1 y=1 w=1 h=1 id= hide=1\n"},
    {"unknown styles and slots are left out", R"(<screen cond="next"><body style="loud" text="B"/><signal dest="Stop" slot="Toggle"/></screen>)",
     "screen cond=next\n"},
};
} // namespace

TEST_F(TutorialEditorModel, ScreensAreReadAndWrittenBackAsTheEditorModelsThem)
{
    BuildView();
    // One controller goes through all rows, so each load must replace the steps of the row before;
    // the count of one checks that.
    for (const RoundTrip& trip : kRoundTrips)
    {
        SCOPED_TRACE(trip.mWhat);
        const std::string path = Tutorial(trip.mScreen);
        mController->LoadTutoFromPath(path);
        ASSERT_EQ(mController->GetSteps().size(), 1u);
        mController->SaveTuto();
        // Saving goes back to the path that was loaded, so the same file is described again.
        EXPECT_EQ(DescribeFile(path), trip.mSaved);
    }
}

TEST_F(TutorialEditorModel, ZonesFollowTheLayersScaleAndBadScreensAreDropped)
{
    BuildView();
    // Declared before the controller, so it is destroyed after it and the pointer the controller
    // holds stays valid to the end.
    ScaledZoneSelection zones(1.5f);
    TutoEditorController controller(nullptr, nullptr, &zones, &mBuilder->GetShared(), false);
    Corvane::Test::LogCapture log({"gui"}, "tutorial-editor-model");
    // Screen C has the letter "a" where a number belongs. It stands between good screens to show
    // that only it is lost and that reading goes on to D.
    const std::string path = Tutorial(R"(<screen cond="next" title="A"><zone x="10" y="10" w="10" h="10"/></screen>
        <screen cond="next" title="B"/>
        <screen cond="next" title="C"><zone x="a" y="1" w="1" h="1"/></screen>
        <screen cond="next" title="D"/>)");
    controller.LoadTutoFromPath(path);
    EXPECT_TRUE(log.Contains("[LoadTutoFromPath] Failed to load tutorial" + path + " : ")) << log.All();
    ASSERT_EQ(controller.GetSteps().size(), 3u);
    // D keeps index 3, its place in the file, although it is now the third step; the dropped
    // screen leaves a gap.
    EXPECT_EQ(controller.GetSteps().back().mIndex, 3);
    // The first step is current: the layer shows its zone at the scale.
    ASSERT_EQ(zones.mZones.size(), 1u);
    // The layer holds scaled bounds: 10 * 1.5 = 15 for each of the four values.
    EXPECT_EQ(zones.mZones[0].scaledBounds, (Tutorials::Bounds{15, 15, 15, 15}));
    controller.SaveTuto();
    // Saving divides by the scale again, 15 / 1.5 = 10, so an untouched zone comes back with its
    // old numbers.
    EXPECT_NE(DescribeFile(path).find("zone x=10 y=10 w=10 h=10 id=\n"), std::string::npos) << DescribeFile(path);
    // A zone moved in the layer is written from where it is now.
    zones.mZones[0].scaledBounds = {30, 45, 16, 15};
    controller.SaveTuto();
    // 30 / 1.5 = 20 and 45 / 1.5 = 30. The width 16 / 1.5 = 10.67 is written as 10, so the
    // fraction is cut off and not rounded up to 11.
    EXPECT_NE(DescribeFile(path).find("zone x=20 y=30 w=10 h=10 id=\n"), std::string::npos) << DescribeFile(path);
}

TEST_F(TutorialEditorModel, ComponentModeClicksPickAndUnpickTheStepsComponents)
{
    BuildView();
    mController->LoadTutoFromPath(Tutorial(R"(<screen cond="next" title="A" listeners="Stop"/>)"));
    // The reference is used through the whole test, which works because no step is added or
    // removed meanwhile.
    StepController& step = *mController->GetCurrentStep();
    // A step's listeners count as picked, not only its components.
    EXPECT_EQ(Names(mController->GetPickedComponents()), (std::vector<std::string>{"Stop"}));
    // Before the mode is chosen clicks change nothing.
    Click("Play");
    EXPECT_TRUE(step.mComponents.empty());

    mController->mEditMode = EditMode::ComponentSelection;
    // mEditMode is a plain field, so setting it changes nothing on screen until RefreshHighlights
    // is called.
    mController->RefreshHighlights();
    EXPECT_TRUE(Find("Stop")->mEditorHighlight);
    Click("Play");
    EXPECT_EQ(step.mComponents, (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(Find("Play")->mEditorHighlight);
    // The same click both picks and unpicks, and it updates the highlight itself without a
    // refresh.
    Click("Play");
    EXPECT_TRUE(step.mComponents.empty());
    EXPECT_FALSE(Find("Play")->mEditorHighlight);
    // A listener is picked: the first click takes it out of the listeners, the next adds it as a
    // component.
    Click("Stop");
    EXPECT_TRUE(step.mListeners.empty());
    Click("Stop");
    EXPECT_EQ(step.mComponents, (std::vector<std::string>{"Stop"}));
    // Leaving the mode clears the highlights; the layer shows only in zone mode.
    mController->mEditMode = EditMode::ZoneEditing;
    mController->RefreshHighlights();
    EXPECT_FALSE(Find("Stop")->mEditorHighlight);
    // Shown although it was built with hide="1", so the controller decides its visibility from the
    // mode.
    EXPECT_TRUE(Zones()->isVisible());
    mController->mEditMode = EditMode::None;
    mController->RefreshHighlights();
    EXPECT_FALSE(Zones()->isVisible());
}

TEST_F(TutorialEditorModel, SignalModeClicksMakeButtonsTheRowsDestinations)
{
    BuildView();
    mController->LoadTutoFromPath(Tutorial(R"(<screen cond="next" title="A"/>)"));
    StepController& step = *mController->GetCurrentStep();
    mController->mEditMode = EditMode::SignalTargetSelection;
    // Row 2 is chosen while rows 0 and 1 are empty: rows need not be filled from the top.
    mController->mSelectedSignalRow = 2;
    Click("Panel");   // not a button
    EXPECT_TRUE(step.mSignals.empty());
    Click("Play");
    // A new destination starts with slot 1. The step keeps its signals by destination name, so a
    // button can have only one slot.
    EXPECT_EQ(step.mSignals, (std::map<std::string, int>{{"Play", 1}}));
    EXPECT_EQ(mController->GetSignalRowComponent(2), Find("Play"));
    EXPECT_TRUE(Find("Play")->mEditorHighlight);
    // A button held by a row is no other row's.
    mController->mSelectedSignalRow = 3;
    Click("Play");
    // Row 3 stays empty because row 2 already holds Play; the click is ignored rather than moving
    // the button across.
    EXPECT_EQ(mController->GetSignalRowComponent(3), nullptr);
    // The row's own button again empties the row and the step.
    mController->mSelectedSignalRow = 2;
    Click("Play");
    EXPECT_EQ(mController->GetSignalRowComponent(2), nullptr);
    EXPECT_TRUE(step.mSignals.empty());
    EXPECT_FALSE(Find("Play")->mEditorHighlight);
    mController->SetSignalSlot("Stop", 2);
    // The slot is set by name, so Stop enters the step although no row was clicked for it.
    EXPECT_EQ(step.mSignals, (std::map<std::string, int>{{"Stop", 2}}));
}

TEST_F(TutorialEditorModel, SevenSignalDestinationsShowInSixRows)
{
    std::string signals;
    // The seven destinations are in alphabetical order, so file order and the order of the step's
    // map agree and the expected rows are the same either way.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        signals += std::string(R"(<signal dest=")") + name + R"(" slot="SwitchOff"/>)";
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
        <button title="A" x="0" y="0" w="9" h="9"/><button title="B" x="0" y="0" w="9" h="9"/><button title="C" x="0" y="0" w="9" h="9"/><button title="D" x="0" y="0" w="9" h="9"/><button title="E" x="0" y="0" w="9" h="9"/>
        <button title="F" x="0" y="0" w="9" h="9"/><button title="G" x="0" y="0" w="9" h="9"/></components></rootnode>)"))
        << Error();
    // Made without a zone layer: loading a tutorial and filling the rows must work with a null
    // one.
    TutoEditorController controller(nullptr, nullptr, nullptr, &mBuilder->GetShared(), false);
    controller.LoadTutoFromPath(Tutorial(R"(<screen cond="next">)" + signals + "</screen>"));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(controller.GetSignalRowComponent(row), Find(std::string(1, char('A' + row)))) << row;
    // A row past the last gives null instead of reading out of range.
    EXPECT_EQ(controller.GetSignalRowComponent(6), nullptr);
    // G has no row but stays in the step, so it is not lost for lack of space.
    EXPECT_EQ(controller.GetCurrentStep()->mSignals.size(), 7u);
    // Slot 2 is what SwitchOff in the file is read as.
    EXPECT_EQ(controller.GetSignalRow(0)->mSlot, 2);
}

TEST_F(TutorialEditorModel, TheStepListAndTheDocumentsScreensMoveTogether)
{
    BuildView();
    const std::string path = Tutorial(R"(<screen cond="next" title="A"/><screen cond="next" title="B"/>
        <screen cond="next" title="C"/><screen cond="next" title="D"/>)");
    mController->LoadTutoFromPath(path);
    mController->SelectStep(1);
    mController->AddStep();
    // The new step goes in right after the selected one and takes 4, one above the highest index
    // in use; the others keep theirs.
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"A", "B", "No Title", "C", "D"}));
    // The position counts from 1: the new step is third in the list and is also the current one.
    EXPECT_EQ(mController->GetCurrentStepPosition(), 3);
    mController->MoveStepUp();
    mController->MoveStepUp();
    mController->MoveStepUp();   // first already: nothing
    // From the third place two moves reach the top, and the third call must leave the list and the
    // document as they are.
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"No Title", "A", "B", "C", "D"}));
    mController->SelectStep(3);
    mController->MoveStepDown();
    mController->MoveStepDown();   // last already: nothing
    mController->AddStep();
    // D is the last step, so the moves down leave the order alone and the new screen is added
    // behind it.
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"No Title", "A", "B", "C", "D", "No Title"}));
    EXPECT_EQ(Indexes(), (std::vector<int>{4, 0, 1, 2, 3, 5}));
    // Removing keeps the indexes' gaps; a removed later step makes the previous one current, a
    // removed first one the next.
    mController->RemoveStep(5);
    // The step just added was current and last, so its removal falls back to D, whose index is 3.
    EXPECT_EQ(mController->GetCurrentStep()->mIndex, 3);
    mController->SelectStep(4);
    mController->RemoveStep(4);
    EXPECT_EQ(mController->GetCurrentStep()->mIndex, 0);
    mController->RemoveStep(1);
    mController->SelectStep(2);
    // SelectStep looks for the index, not the place: after the removals C is second in the list
    // but still answers to 2.
    EXPECT_EQ(mController->GetCurrentStep()->mTitle, "C");
    mController->SaveTuto();
    // Both untitled screens and B were removed from the document along with their steps, so only
    // three of the first four screens reach the file.
    EXPECT_EQ(DescribeFile(path), "screen cond=next title=A\nscreen cond=next title=C\nscreen cond=next title=D\n");
    // These are the indexes still left after the removals above; the loop empties the list.
    for (int index : {0, 2, 3})
        mController->RemoveStep(index);
    EXPECT_EQ(mController->GetCurrentStep(), nullptr);
    EXPECT_TRUE(mController->GetPickedComponents().empty());
    // With no step left the layer must be cleared as well, or it would go on showing zones that
    // belong to nothing.
    EXPECT_TRUE(Zones()->mZones.empty());
}

TEST_F(TutorialEditorModel, SwitchingStepsKeepsTheZonesDrawnInTheLayer)
{
    BuildView();
    mController->LoadTutoFromPath(Tutorial(R"(<screen cond="next" title="A"><zone x="1" y="1" w="5" h="5"/></screen><screen cond="next" title="B"/>)"));
    ASSERT_EQ(Zones()->mZones.size(), 1u);
    // Stands for a zone drawn by the user: it is put straight into the layer and the controller is
    // not told.
    Zones()->mZones.push_back(Zones()->mZones[0]);
    mController->SelectStep(1);
    // B has no zones, so the layer is emptied. The two zones of A must therefore be stored in its
    // step before the switch, or the copy would be lost.
    EXPECT_TRUE(Zones()->mZones.empty());
    mController->SelectStep(0);
    EXPECT_EQ(Zones()->mZones.size(), 2u);
    // The layer going leaves the controller without it.
    mView->DeleteAllNamedChildren();
    // Deleting the view's children destroys the layer, and the controller must then report null
    // instead of a dangling pointer.
    EXPECT_EQ(mController->GetZoneSelection(), nullptr);
    // Switching steps normally reads and fills the layer, so this call checks that it also gets
    // through without one.
    mController->SelectStep(1);
}
