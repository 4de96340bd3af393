// Modulation by drag and drop, built from XML over the small matrix of the fixture (3 sources, 2
// destinations, amounts at 100 + s + 3 d): a drag source inside its container, destinations around
// knobs with a modulation display, and the source editor over the matrix. On the private X server
// with the X server's pointer: a source dragged onto a destination is assigned while it is over
// it (one gesture, taken back when it leaves, kept by the drop), the editor pops up next to the
// destination with the route's amount knob, and the knob's ring shows the route while the
// editor's amount knob is hovered. Then the editor's model and layout, and its refusals.
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "tests/modulation/MatrixFixture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

std::string DestKnob(const std::string& inTitle, const std::string& inParam, const std::string& inAmount, int inX)
{
    return R"(<modulation_drag_dest title=")" + inTitle + R"( Dest" source-editor-name="SE" dest-index=")" +
           (inParam == "Cutoff" ? "0" : "1") + R"(" x=")" + std::to_string(inX) + R"(" y="150" w="64" h="64">
        <softknob title=")" + inTitle + R"(" x="0" y="0" w="64" h="64" param=")" + inParam +
           R"(" bg-color="ff3a3a40" fg-color="ff4fb3ff" ring-thickness="0.2" type="modulation" mod-color="ff888888">
          <multiple_params param=")" + inParam + R"(" title="main"/><multiple_params param=")" + inAmount +
           R"(" title="mod-amount"/></softknob></modulation_drag_dest>)";
}

std::string Editor(const std::string& inAttributes, const std::string& inParams)
{
    std::string editor = R"(<source-editor-with-matrix title="SE" x="0" y="0" w="140" h="100" hide="1" nb-src="3"
        nb-dest="2" src-limit="3" knob-size="40" bg-margin="4" margin="6" max-knob-per-row="2" )" + inAttributes +
                         ">" + inParams + R"(
        <smartcomponent title="SE Background" x="0" y="0" w="140" h="100" bg-color="ff22262e" border-color="ff5a6270"
                        border-thickness="1" rounded-corners-size="6"/>)";
    for (int i = 1; i <= 3; ++i)
        editor += R"(<softknob title="SE Amount )" + std::to_string(i) +
                  R"(" x="0" y="0" w="40" h="40" param="Amount0" bg-color="ff3a3a40" fg-color="ffffffff"
                     ring-thickness="0.25" bipolar="1"/>)";
    return editor + "</source-editor-with-matrix>";
}

// The owner record of destination 1 over a component, the pointer on it.
struct OwnerOfDestination1 : IModulationEditor::OwnerComp
{
    juce::Component* mComponent = nullptr;
    bool IsMouseOverGroup() const override { return true; }
    int GetOwnerIndex() const override { return 1; }
    juce::Rectangle<int> GetOwnerBounds() const override { return mComponent->getBounds(); }
    juce::Component* GetComponent() override { return mComponent; }
};

const std::string kColours = R"(src-colors="ff7ddc6f,ffff9f43,ffb48cff")";
const std::string kAmounts = R"(<multiple_params param="Amount0" title="first-amount"/>)";

class DragAndDrop : public Corvane::Test::MatrixTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    bool BuildPanel()
    {
        const std::string panel = R"(
          <draggable_modulation_container title="Box" x="0" y="0" w="400" h="300" bg-color="ff1b1e24">
            <smartcomponent title="Sources" x="10" y="10" w="200" h="30">
              <modulation_drag_source title="Drag LFO 2" source-index="1" x="0" y="0" w="70" h="24"
                                      bg-color="ff30343c" text="LFO 2" text-color="ffe0e0e6"/>
            </smartcomponent>)" +
                                  DestKnob("Cut", "Cutoff", "Amount0", 40) + DestKnob("Pit", "Pitch", "Amount1", 250) +
                                  Editor(kColours, kAmounts) + "</draggable_modulation_container>";
        if (!BuildMatrix(panel, {}))
            return false;
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        return UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 20s);
    }
    void MoveTo(juce::Point<int> inScreen)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
    }
    juce::Point<int> Centre(const std::string& inName) { return Find(inName)->getScreenBounds().getCentre(); }
    SourceEditorWithMatrix& SE() { return dynamic_cast<SourceEditorWithMatrix&>(*Find("SE")); }
    std::vector<std::string> TakeJournal() { return std::exchange(mMatrix.mJournal, {}); }
};

TEST_F(DragAndDrop, ASourceDroppedOnADestinationMakesOneRouteInOneGesture)
{
    ASSERT_TRUE(BuildPanel()) << Error();
    auto& source = dynamic_cast<ModulationDragSource&>(*Find("Drag LFO 2"));
    auto& box = dynamic_cast<DraggableModulationContainer&>(*Find("Box"));
    EXPECT_EQ(source.GetContainer(), &box);
    auto& cutDest = dynamic_cast<ModulationDragDestComponent&>(*Find("Cut Dest"));
    EXPECT_EQ(cutDest.GetSourceEditor(), &SE());
    ASSERT_EQ(cutDest.GetModulationDisplays().size(), 1u);
    EXPECT_EQ(SE().GetDestinations().at(1).size(), 1u);
    std::vector<int> focused;
    box.GetFocusedSrcSignal().connect([&](int inSource) { focused.push_back(inSource); });
    TakeJournal();

    // Pressed and moved: the drag starts once the button has been held for a moment.
    MoveTo(Centre("Drag LFO 2"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !focused.empty(); }, 20s));
    EXPECT_EQ(focused.back(), 1);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    MoveTo(Centre("Drag LFO 2") + juce::Point<int>(6, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return source.IsDragging() && box.isDragAndDropActive(); }, 20s));

    // Over Cutoff: LFO 2 modulates it, the editor shows the route under the knob.
    MoveTo(Centre("Cut"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mMatrix.Get(101) == 0.625f && SE().isVisible(); }, 20s));
    auto* amount = dynamic_cast<SoftKnob*>(Find("SE Amount 1"));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->isVisible());
    EXPECT_EQ(amount->GetParamIdFromIdx(0), 101u);
    EXPECT_FALSE(Find("SE Amount 2")->isVisible());
    EXPECT_GE(SE().getY(), Find("Cut Dest")->getBottom() - 1 - 4);
    // Away into nothing: taken back, the editor closes.
    MoveTo({mView->getScreenX() + 380, mView->getScreenY() + 290});
    ASSERT_TRUE(UiSession::RunUntil([&] { return mMatrix.Get(101) == 0.5f && !SE().isVisible(); }, 20s));
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"begin Amount1", "Amount1 0.625", "Amount1 0.5", "end Amount1"}));

    // Back over Cutoff and dropped: the route stays, one gesture.
    MoveTo(Centre("Cut"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mMatrix.Get(101) == 0.625f; }, 20s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !box.isDragAndDropActive() && !source.IsDragging(); }, 20s));
    EXPECT_FLOAT_EQ(mMatrix.Get(101), 0.625f);
    EXPECT_FLOAT_EQ(mMatrix.Get(104), 0.5f);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"begin Amount1", "Amount1 0.625", "end Amount1"}));

    // The pointer resting on the destination opens the editor with the route; on the editor's
    // knob, the destination's ring shows the route in LFO 2's colour.
    MoveTo(Centre("Cut") + juce::Point<int>(1, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return SE().isVisible() && amount->isVisible(); }, 20s));
    auto* display = dynamic_cast<WithModulationDisplay*>(Find("Cut"));
    ASSERT_NE(display, nullptr);
    MoveTo(Centre("SE Amount 1"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return display->mAssignMode; }, 20s));
    EXPECT_EQ(display->mModColor.getARGB(), 0xffff9f43u);
    EXPECT_EQ(dynamic_cast<IViewControlled*>(Find("Cut"))->GetParamIdFromIdx(display->GetAmountParamIndex()), 101u);
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(mView->createComponentSnapshot({0, 100, 400, 200}), "modulation",
                                              "source-editor"));

    // Dragged onto Cutoff again, LFO 2 already there: no second assignment, nothing written.
    TakeJournal();
    MoveTo(Centre("Drag LFO 2"));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    MoveTo(Centre("Drag LFO 2") + juce::Point<int>(6, 0));
    ASSERT_TRUE(UiSession::RunUntil([&] { return box.isDragAndDropActive(); }, 20s));
    MoveTo(Centre("Cut"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return SE().isVisible(); }, 20s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !box.isDragAndDropActive(); }, 20s));
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FLOAT_EQ(mMatrix.Get(101), 0.625f);
}

TEST_F(DragAndDrop, TheMatrixModelItsLayoutAndItsSidechains)
{
    const std::string params = kAmounts + R"(<multiple_params param="Active0" title="first-activated"/>
        <multiple_params param="Side0" title="first-sidechain"/><multiple_params param="SideAmount0" title="first-sidechain-amount"/>)";
    ASSERT_TRUE(BuildMatrix(DestKnob("Cut", "Cutoff", "Amount0", 40) + Editor(kColours + R"( src-bipolar="0,2")", params),
                            {}))
        << Error();
    SourceEditorWithMatrix& se = SE();
    EXPECT_EQ(se.GetPairId(SourceEditorWithMatrix::kFirstAmount, 2, 1), 105);
    EXPECT_EQ(se.GetPairId(SourceEditorWithMatrix::kFirstAmount, 3, 1), -1);
    EXPECT_EQ(se.GetPairId(SourceEditorWithMatrix::kFirstAmount, 0, 2), -1);
    EXPECT_EQ(se.GetPairId(SourceEditorWithMatrix::kFirstSidechainActivated, 0, 0), -1);
    EXPECT_EQ(se.GetAmountKnobs().size(), 3u);
    EXPECT_TRUE(se.GetDropZones().empty());

    // Three routes on destination 1, the middle one switched off, the last with a sidechain.
    for (uint32_t s = 0; s < 3; ++s)
        mMatrix.Set(103 + s, 0.25f + 0.2f * float(s));
    mMatrix.Set(204, 0.0f);
    EXPECT_EQ(se.AssignSidechain(2, 1, 0, std::nullopt), 405);
    EXPECT_FLOAT_EQ(mMatrix.Get(505), 0.75f);
    EXPECT_NEAR(mMatrix.Get(405), 1.0f / 3.0f, 1e-6);
    const auto assignments = se.GetAssignments(1);
    ASSERT_EQ(assignments.size(), 3u);
    EXPECT_EQ(assignments[0].mAmountId, 103);
    EXPECT_EQ(assignments[0].mActivationId, 203);
    EXPECT_FALSE(assignments[1].mHasSidechain);
    EXPECT_TRUE(assignments[2].mHasSidechain);
    EXPECT_EQ(assignments[2].mSidechainSource, 0);
    EXPECT_EQ(assignments[2].mSidechainAmountId, 505);
    EXPECT_FALSE(se.IsModulationActive(1, 1));
    EXPECT_TRUE(se.GetAssignments(0).empty());
    se.Unassign(105);
    se.CleanUpSidechain(2, 1, std::nullopt);
    EXPECT_FLOAT_EQ(mMatrix.Get(405), 0.0f);
    mMatrix.Set(105, 0.8f);

    // The grid: two columns, the third knob centred under them; placed below its owner.
    juce::Component* owner = Find("Cut Dest");
    owner->setBounds(100, 50, 64, 64);
    OwnerOfDestination1 record;
    record.mComponent = owner;
    se.SetOwner(&record);
    se.UpdateAndShow();
    EXPECT_TRUE(se.isVisible());
    EXPECT_EQ(se.getBounds(), juce::Rectangle<int>(100 - 4 - (92 - 64) / 2, 50 - 4 + 64 - 1, 100, 100));
    EXPECT_EQ(Find("SE Background")->getBounds(), juce::Rectangle<int>(4, 4, 92, 92));
    EXPECT_EQ(Find("SE Amount 1")->getPosition(), juce::Point<int>(6, 6));
    EXPECT_EQ(Find("SE Amount 2")->getPosition(), juce::Point<int>(46, 6));
    EXPECT_EQ(Find("SE Amount 3")->getPosition(), juce::Point<int>(26, 46));
    EXPECT_EQ(dynamic_cast<SoftKnob*>(Find("SE Amount 3"))->GetParamIdFromIdx(0), 105u);
    // Near the bottom of the view: above the owner, overlapping its top row.
    owner->setBounds(100, 230, 64, 64);
    record.mComponent = owner;
    se.SetOwner(&record);
    se.UpdateAndShow();
    EXPECT_EQ(se.getY(), 230 - 100 + 1);
    // Nothing reaching destination 0: closed.
    struct : IModulationEditor::OwnerComp
    {
        bool IsMouseOverGroup() const override { return true; }
        int GetOwnerIndex() const override { return 0; }
        juce::Rectangle<int> GetOwnerBounds() const override { return {}; }
        juce::Component* GetComponent() override { return nullptr; }
    } empty;
    se.SetOwner(&empty);
    se.UpdateAndShow();
    EXPECT_FALSE(se.isVisible());
}

// With labels, each knob's column is as wide as its label, the source's name under the knob; the
// pop-up goes above its owner when below it would cover a component it keeps clear of, unless
// that component is hidden; with no room above either, it goes beside its owner.
TEST_F(DragAndDrop, LabelsNameTheSourcesAndThePopUpKeepsClearOfWhatItIsTold)
{
    std::string labels;
    for (int i = 1; i <= 3; ++i)
        labels += R"(<label title="SE Label )" + std::to_string(i) + R"(" x="0" y="0" w="60" h="20" text=""/>)";
    const std::string attributes =
        kColours + R"( src-tooltips="Env,LFO 2,Key" label-width="60" label-height="20" keep-clear="Bar")";
    ASSERT_TRUE(BuildMatrix(DestKnob("Cut", "Cutoff", "Amount0", 40) + Editor(attributes, kAmounts + labels) +
                                R"(<smartcomponent title="Bar" x="0" y="0" w="400" h="10" bg-color="ff000000"/>)",
                            {}))
        << Error();
    SourceEditorWithMatrix& se = SE();
    ASSERT_EQ(se.GetLabels().size(), 3u);
    mMatrix.Set(104, 0.75f);   // LFO 2 > destination 1
    juce::Component* owner = Find("Cut Dest");
    juce::Component* bar = Find("Bar");
    OwnerOfDestination1 record;
    record.mComponent = owner;
    // One knob of 40 in a column of 60: the pop-up 72 + 2 x 4 square, the label under the knob.
    constexpr int kCentred = 100 - 4 - (72 - 64) / 2;
    const struct
    {
        int mOwnerY, mBarY;
        bool mBarShown;
        int mPopUpX, mPopUpY;
    } cases[] = {
        {100, 170, true, kCentred, 100 - 80 + 1},   // below covers the bar: above
        {100, 170, false, kCentred, 100 - 4 + 64 - 1},   // the bar hidden: below
        {100, 20, true, kCentred, 100 - 4 + 64 - 1},   // the bar above: below
        {40, 110, true, 100 + 64 - 4 - 1, 40 - 12},   // no room above, below covers the bar: beside it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mOwnerY) + " " + std::to_string(c.mBarY) + (c.mBarShown ? " shown" : " hidden"));
        owner->setBounds(100, c.mOwnerY, 64, 64);
        bar->setBounds(0, c.mBarY, 400, 10);
        bar->setVisible(c.mBarShown);
        se.SetOwner(&record);
        se.UpdateAndShow();
        ASSERT_TRUE(se.isVisible());
        EXPECT_EQ(se.getBounds(), juce::Rectangle<int>(c.mPopUpX, c.mPopUpY, 80, 80));
        EXPECT_EQ(Find("SE Amount 1")->getBounds(), juce::Rectangle<int>(16, 6, 40, 40));
        EXPECT_EQ(se.GetLabels()[0]->getBounds(), juce::Rectangle<int>(6, 46, 60, 20));
        EXPECT_EQ(se.GetLabels()[0]->GetText(), "LFO 2");
        EXPECT_TRUE(se.GetLabels()[0]->isVisible());
        EXPECT_FALSE(se.GetLabels()[1]->isVisible());
    }
}

TEST_F(DragAndDrop, DeclarationsThatAreRefused)
{
    const struct
    {
        std::string element;
        const char* message;
    } cases[] = {
        {Editor(R"(src-colors="ff7ddc6f,ffff9f43")", kAmounts),
         "[SourceEditorBase] must define a color for each source through the attribute src-colors"},
        {Editor(kColours + R"( src-tooltips="a,b,c,d")", kAmounts),
         "[SourceEditorBase] the attribute src-tooltips, when defined, must hold one tooltip per source"},
        {Editor(kColours + R"( src-bipolar="0,3")", kAmounts), "[SourceEditorBase] source index 3 out of range"},
        {Editor(kColours, ""), "SE: Missing required parameter 0."},
        {R"(<source-editor-with-matrix title="SE" x="0" y="0" w="9" h="9" nb-dest="2" )" + kColours + "/>",
         "Attribute (nb-src) required not defined"},
        {R"(<modulation_drag_source title="S" x="0" y="0" w="9" h="9"/>)", "Attribute (source-index) required not defined"},
        {R"(<modulation_drag_source title="S" x="0" y="0" w="9" h="9" source-index="256"/>)", "source-index too big"},
        {R"(<modulation_drag_source title="S" x="0" y="0" w="90" h="90" source-index="1">
              <modulation_drag_source_display title="D1" x="0" y="0" w="9" h="9"/>
              <modulation_drag_source_display title="D2" x="0" y="0" w="9" h="9"/></modulation_drag_source>)",
         "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the dragsource. There "
         "must be only one"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(BuildMatrix(c.element, {}));
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
    // A source index of 255 is taken; its one display stands for it.
    ASSERT_TRUE(BuildMatrix(R"(<modulation_drag_source title="S" x="0" y="0" w="90" h="90" source-index="255">
        <modulation_drag_source_display title="D" x="0" y="0" w="9" h="9"/></modulation_drag_source>)",
                            {}))
        << Error();
    auto& source = dynamic_cast<ModulationDragSource&>(*Find("S"));
    ASSERT_NE(source.GetDisplay(), nullptr);
    EXPECT_EQ(source.GetDisplay()->GetSourceIndex(), 255);
    EXPECT_FALSE(source.GetDisplay()->isVisible());
    EXPECT_EQ(source.GetContainer(), nullptr);
}

} // namespace
