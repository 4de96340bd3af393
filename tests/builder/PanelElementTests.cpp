// The about panel, the modulation drag source's display and the modulation drag destination as
// the builder creates them.
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/widgets/AboutPanel.h"
#include "jucecorvanelib/src/widgets/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/ModulationDragSourceDisplay.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class PanelElements : public Corvane::Test::BuilderTest
{
protected:
    // The elements are placed straight into a components root as large as the view, so their
    // coordinates are also those of the view.
    bool BuildElements(const std::string& inElements)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElements + "</components></gui>");
    }
};

TEST_F(PanelElements, AboutPanelFillsItsEmptyTextsAndClosesOnAnyClick)
{
    // One label has no text and one has its own, to tell filling from overwriting. The build time
    // sits in a second container, outside AboutPanel_Content, so the filling has to reach there as
    // well.
    ASSERT_TRUE(BuildElements(R"(<aboutpanel title="About" x="0" y="0" w="200" h="120">
        <smartcomponent title="AboutPanel_Content" x="0" y="0" w="PW" h="60">
          <label title="About_Version" x="0" y="0" w="100" h="20"/>
          <label title="About_Name" x="0" y="20" w="100" h="20" text="Kept"/>
        </smartcomponent>
        <smartcomponent title="Box" x="0" y="60" w="PW" h="60">
          <label title="About_BuildTime" x="0" y="0" w="200" h="20"/>
        </smartcomponent></aboutpanel>)"))
        << mBuilder->GetLastError();
    auto* panel = dynamic_cast<AboutPanel*>(Find("About"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOptions(), 27);
    EXPECT_EQ(panel->FindChild("About_Version", true)->GetText(), kReleaseVersion);
    EXPECT_EQ(panel->FindChild("About_Name", true)->GetText(), "Kept");
    // "<Mmm dd yyyy>-<hh:mm:ss>_<build>"; a missing "_BuildArch" is skipped.
    const std::string built = panel->FindChild("About_BuildTime", true)->GetText();
    EXPECT_EQ(built, panel->GetBuildTime());
    // The sum follows the format: 11 for the date, 1 for the dash, 8 for the time, 1 for the
    // underscore and 4 for the build number, 25 in all.
    EXPECT_EQ(built.size(), 11u + 1u + 8u + 1u + 4u) << built;
    EXPECT_EQ(built.substr(built.size() - 5), "_6366");

    // A click on its content closes it, and so does a press beside it; it opens again as it was.
    panel->Open();
    ASSERT_TRUE(panel->isVisible());
    // The point is taken from the panel's current bounds. At 150, 30 it lies within the content,
    // which is 60 high, but to the right of the labels, which are 100 wide.
    Corvane::Test::MouseClick(*mView, panel->getBounds().toFloat().getTopLeft() + juce::Point<float>(150.0f, 30.0f));
    EXPECT_FALSE(panel->isVisible());
    panel->Open();
    ASSERT_TRUE(panel->isVisible());
    // Closing only hides the panel, so the text filled in earlier is still there.
    EXPECT_EQ(panel->FindChild("About_Version", true)->GetText(), kReleaseVersion);
    Corvane::Test::MouseClick(*mView, {390.0f, 290.0f});
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PanelElements, TheBuilderOpensThePanelCalledAboutPanel)
{
    Corvane::Test::LogCapture log({"gui"}, "builder_about_box");
    ASSERT_TRUE(BuildElements(R"(<aboutpanel title="AboutPanel" x="0" y="0" w="200" h="120"/>)"))
        << mBuilder->GetLastError();
    // The panel is hidden once built, so its being visible afterwards is due to OpenAboutBox
    // alone.
    ASSERT_FALSE(Find("AboutPanel")->isVisible());
    mBuilder->OpenAboutBox();
    EXPECT_TRUE(Find("AboutPanel")->isVisible());
    // This has to be checked before the second build, because the same capture is expected to hold
    // the message at the end.
    EXPECT_FALSE(log.Contains("No component called AboutPanel"));
    // A component of that name that is no about panel is left alone.
    ASSERT_TRUE(BuildElements(R"(<label title="AboutPanel" x="0" y="0" w="10" h="10"/>)"));
    mBuilder->OpenAboutBox();
    // The title is found this time but the type does not fit, and that is reported in the same
    // words as a missing component.
    EXPECT_TRUE(log.Contains("No component called AboutPanel")) << log.All();
}

// Its answers differ from those of an unlinked display: index 7 instead of 0, and dragged over for
// the one component whose address is in mOver.
struct FakeSource : IDragSource
{
    void DragEnded() override { ++mEnded; }
    uint8_t GetSourceIndex() const override { return 7; }
    bool IsDraggedOver(const juce::Component& inComponent) const override { return &inComponent == mOver; }
    int mEnded = 0;
    const juce::Component* mOver = nullptr;
};

TEST_F(PanelElements, DragSourceDisplayAnswersForItsSource)
{
    ASSERT_TRUE(BuildElements(R"(<modulation_drag_source_display title="D" x="0" y="0" w="10" h="10"/>
        <label title="Target" x="20" y="0" w="10" h="10"/>)"))
        << mBuilder->GetLastError();
    auto* display = dynamic_cast<ModulationDragSourceDisplay*>(Find("D"));
    ASSERT_NE(display, nullptr);
    SmartComponent& target = *Find("Target");
    // Unlinked: index 0, never dragged over, an end of drag changes nothing.
    EXPECT_EQ(display->GetSourceIndex(), 0);
    EXPECT_FALSE(display->IsDraggedOver(target));
    // With no source linked this call has nothing to pass on, and it must simply return.
    display->DragEnded();

    FakeSource source;
    source.mOver = &target;
    // The display is given the address of a local object, so the calls that follow must come while
    // source is alive.
    display->SetSource(&source);
    EXPECT_EQ(display->GetSourceIndex(), 7);
    EXPECT_TRUE(display->IsDraggedOver(target));
    // The display itself is not the component in mOver, so the answer must come from the source's
    // comparison and not from the mere presence of a source.
    EXPECT_FALSE(display->IsDraggedOver(*display));
    display->DragEnded();
    EXPECT_EQ(source.mEnded, 1);
}

// The destination reads its editor's name and its index on the element or its style; it finds
// its editor only once the view is built, so it has none yet.
TEST_F(PanelElements, DragDestinationReadsItsEditorAndIndex)
{
    // The three elements cover the ways to give the attributes: through a string constant (EDITOR
    // stands for "Sources"), through a predefined style, and as literal text. The last leaves out
    // dest-index, which then counts as 0.
    ASSERT_TRUE(Build(R"(<gui><constants><string name="EDITOR" value="Sources"/></constants>
        <predefined-styles><predefined-style title="Dest" source-editor-name="Styled" dest-index="5"/></predefined-styles>
        <components x="0" y="0" w="PW" h="PH">
        <modulation_drag_dest title="Cutoff Area" x="0" y="0" w="40" h="40" source-editor-name="EDITOR" dest-index="12"/>
        <modulation_drag_dest title="Pitch Area" x="0" y="50" w="40" h="40" predefined-style="Dest"/>
        <modulation_drag_dest title="Level Area" x="0" y="100" w="40" h="40" source-editor-name="Sources"/>
        </components></gui>)"))
        << mBuilder->GetLastError();
    const struct
    {
        const char* mName;
        const char* mEditor;
        uint32_t mIndex;
    } rows[] = {{"Cutoff Area", "Sources", 12}, {"Pitch Area", "Styled", 5}, {"Level Area", "Sources", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mName);
        // The cast gives null for another type, and the assertion then ends the test before the
        // pointer is used.
        auto* area = dynamic_cast<ModulationDragDestComponent*>(Find(row.mName));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetSourceEditorName(), row.mEditor);
        EXPECT_EQ(area->GetDestinationIndex(), row.mIndex);
        EXPECT_EQ(&area->GetOwner(), area);
        EXPECT_EQ(area->GetSourceEditor(), nullptr);
    }

    // Only the index may be left out. Without an editor name, on the element or in a style, the
    // whole build fails, even though dest-index is given.
    EXPECT_FALSE(BuildElements(R"(<modulation_drag_dest title="A" x="0" y="0" w="40" h="40" dest-index="1"/>)"));
    EXPECT_EQ(Error(), "Attribute (source-editor-name) required not defined");
}

} // namespace
