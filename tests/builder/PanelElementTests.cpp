// The about panel and the modulation drag source's display as the builder creates them.
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/widgets/AboutPanel.h"
#include "jucecorvanelib/src/widgets/ModulationDragSourceDisplay.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class PanelElements : public Corvane::Test::BuilderTest
{
protected:
    bool BuildElements(const std::string& inElements)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElements + "</components></gui>");
    }
};

TEST_F(PanelElements, AboutPanelFillsItsEmptyTextsAndClosesOnAnyClick)
{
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
    EXPECT_EQ(built.size(), 11u + 1u + 8u + 1u + 4u) << built;
    EXPECT_EQ(built.substr(built.size() - 5), "_6366");

    // A click on its content closes it, and so does a press beside it; it opens again as it was.
    panel->Open();
    ASSERT_TRUE(panel->isVisible());
    Corvane::Test::MouseClick(*mView, panel->getBounds().toFloat().getTopLeft() + juce::Point<float>(150.0f, 30.0f));
    EXPECT_FALSE(panel->isVisible());
    panel->Open();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->FindChild("About_Version", true)->GetText(), kReleaseVersion);
    Corvane::Test::MouseClick(*mView, {390.0f, 290.0f});
    EXPECT_FALSE(panel->isVisible());
}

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
    display->DragEnded();

    FakeSource source;
    source.mOver = &target;
    display->SetSource(&source);
    EXPECT_EQ(display->GetSourceIndex(), 7);
    EXPECT_TRUE(display->IsDraggedOver(target));
    EXPECT_FALSE(display->IsDraggedOver(*display));
    display->DragEnded();
    EXPECT_EQ(source.mEnded, 1);
}

} // namespace
