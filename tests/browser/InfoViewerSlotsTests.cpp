// The information panel's slots that the document connects to other events, over an indexed
// library: the fields asked for anew after the preset's file changed, editing stopped and allowed
// again (told each time it stops), the change written before the next preset loads and before the
// document is asked to save.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

class InfoViewerSlots : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true},
                             {"Core", "Dawn", "Pad", "Ivo"}},
                            EditingDocument()),
                  nullptr);
        mInfo = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        ASSERT_NE(mInfo, nullptr);
        mConnection = boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("DisableEdit")->value)->connect([this] {
            ++mDisabled;
        });
    }
    std::string FilePath(const std::string& inPreset) const
    {
        return Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inPreset + "'");
    }
    PresetInfoViewer* mInfo = nullptr;
    int mDisabled = 0;
    boost::signals2::scoped_connection mConnection;
};

// "UpdateInfo" and "component-event" read the selected preset again.
TEST_F(InfoViewerSlots, TheFieldsAreAskedForAnewAfterTheFileChanged)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), "Mara");
    for (const char* designer : {"Nils", "Oda"})
    {
        SCOPED_TRACE(designer);
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(FilePath("Arc"), preset, 0));
        preset.mId.mSoundDesigner = designer;
        ASSERT_TRUE(WritePresetFile(FilePath("Arc"), preset));
        if (std::string(designer) == "Nils")
            ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
        else
            ASSERT_TRUE((CallSlot<void(const std::string&, int)>(*mInfo, "component-event", std::string("any"), 3)));
        EXPECT_EQ(mInfo->GetFieldText("Preset Sound Designer Editor"), designer);
    }
}

// "ToggleEdit" 0 stops the editing (told), 1 allows it again; a factory preset stops it too.
TEST_F(InfoViewerSlots, EditingStopsAndComesBackAndEachStopIsTold)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_TRUE(mInfo->IsEditable());
    const int before = mDisabled;
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 0));
    EXPECT_FALSE(mInfo->IsEditable());
    EXPECT_FALSE(dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->IsEditable());
    EXPECT_EQ(mDisabled, before + 1);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 1));
    EXPECT_TRUE(mInfo->IsEditable());
    EXPECT_TRUE(dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->IsEditable());
    EXPECT_EQ(mDisabled, before + 1);

    mPage->GetPresetList()->SetSelection({2}, false);   // Dawn, of the factory
    EXPECT_FALSE(mInfo->IsEditable());
    EXPECT_EQ(mDisabled, before + 2);
}

// "SaveAndLoadNextPreset" writes the typed comment into the shown preset, then loads the next.
TEST_F(InfoViewerSlots, TheChangeIsWrittenThenTheNextPresetLoads)
{
    mPage->GetPresetList()->SetSelection({0}, false);
    ASSERT_TRUE(mController->LoadPresetAtIndex(0));
    ASSERT_EQ(mManager.mLoadedPaths.size(), 1u);
    dynamic_cast<TextBox*>(Find("Preset Comments Editor"))->GetEditor().setText("Before the next", false);
    ASSERT_TRUE(CallSlot<void()>(*mInfo, "SaveAndLoadNextPreset"));
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Before the next");
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(FilePath("Arc"), preset, 0));
    EXPECT_EQ(preset.mId.mComment, "Before the next");
    ASSERT_EQ(mManager.mLoadedPaths.size(), 2u);
    EXPECT_EQ(mManager.mLoadedPaths.back(), FilePath(RowNames().at(1)));
}

// "SavePreset" writes the fields' change and then asks the document to save ("Save"); a value of
// 0 does nothing, a write with nothing to write stops before "Save", and with the fields not
// editing "Save" is told at once.
TEST_F(InfoViewerSlots, SavePresetWritesTheChangeThenAsksForTheSave)
{
    int saves = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("Save")->value)->connect([&] { ++saves; }));
    ASSERT_NE(mInfo->FindSignal("SaveAs"), nullptr);
    mPage->GetPresetList()->SetSelection({0}, false);
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    comment.GetEditor().setText("Saved first", false);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 0));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "");
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Saved first");
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "ToggleEdit", 0));
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 2);
}

} // namespace
} // namespace Corvane::Test
