// The information panel's characteristics built from a document over an indexed library: the sets
// offer every name of their kind with the selected preset's own on, a press there or in the list of
// its own writes the preset's file and rows at once (a name typed after " + " too), several presets
// each gain or lose the pressed name and keep their others, the loaded preset shown beside another
// selected row takes the press, and factory presets are shown, not changed.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;

namespace Corvane::Test
{
namespace
{

std::string CharacteristicsDocument(const std::string& inViewerAttributes = {})
{
    // The information over the whole page, each set four names a row under the other (each as
    // high as its rows once filled).
    std::string document = kBrowserPageDocument;
    const std::string viewer = R"(<preset-viewer title="Preset Info" x="0" y="0" w="100" h="28")";
    document.replace(document.find(viewer), viewer.size(),
                     R"(<preset-viewer title="Preset Info" x="0" y="0" w="400" h="300" )" + inViewerAttributes);
    std::string sets = R"(<smartfilledcomponent title="preset_viewer_characteristics" x="0" y="290" w="400" h="8" item-h="8" elem-by-row="4"/>)";
    for (const auto& [kind, y] : {std::pair{"Styles", 0}, {"Genres", 60}, {"Characteristics", 178}})
        sets += std::string(R"(<smartfilledcomponent title="Characteristics Set )") + kind + R"(" x="0" y=")" +
                std::to_string(y) + R"(" w="400" h="8" item-h="8" elem-by-row="4"/>)";
    const std::string end = "</preset-viewer>";
    document.replace(document.find(end), end.size(), sets + end);
    return document;
}

class InfoCharacteristics : public BrowserPageTest
{
protected:
    void BuildInfo(const std::string& inViewerAttributes = {})
    {
        ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true},
                             {"Mine", "Bow", "Pad", "Ivo", "", true},
                             {"Core", "Dawn", "Pad", "Ivo"}},
                            CharacteristicsDocument(inViewerAttributes)),
                  nullptr);
        mInfo = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        ASSERT_NE(mInfo, nullptr);
    }
    SmartFilledComponent& Set(const std::string& inKind) { return *mInfo->GetCharacteristicSet(inKind); }
    void Press(const std::string& inPanel, const std::string& inItem) { MouseClick(*mView, ItemCentre(inPanel, inItem)); }
    // The preset's characteristics in the database, "kind:name" a line in that order.
    std::string Linked(const std::string& inPreset) const
    {
        return Sql("SELECT ct.name || ':' || c.name FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = "
                   "pc.characteristic_key JOIN Characteristics_Types ct ON ct.key_id = c.type_key JOIN Preset_Id p ON "
                   "p.key_id = pc.preset_key WHERE p.name = '" + inPreset + "' ORDER BY ct.name, c.name");
    }
    // What the preset's file holds.
    std::map<std::string, std::vector<std::string>> InFile(const std::string& inPreset) const
    {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inPreset + "'"), preset, 0));
        return preset.mId.mCharacteristics;
    }
    PresetInfoViewer* mInfo = nullptr;
};

TEST_F(InfoCharacteristics, APressInASetOrTheListWritesTheUserPresetsFileAndRowsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo());
    mPage->GetPresetList()->SetSelection({0}, false);   // Arc
    const auto catalogue = mController->GetCharacteristicsByType();
    std::vector<std::string> offered = catalogue.at("Styles");
    offered.push_back(" + ");
    EXPECT_EQ(Set("Styles").GetShownItems(), offered);
    EXPECT_TRUE(Set("Styles").GetSelectedItems().empty());

    Press("Characteristics Set Styles", "Warm");
    Press("Characteristics Set Characteristics", "Analog");
    EXPECT_EQ(Linked("Arc"), "Characteristics:Analog\nStyles:Warm");
    EXPECT_EQ(InFile("Arc"), (std::map<std::string, std::vector<std::string>>{{"Characteristics", {"Analog"}},
                                                                              {"Styles", {"Warm"}}}));
    EXPECT_EQ(mInfo->GetCharacteristicsList()->GetShownItems(), (std::vector<std::string>{"Analog", "Warm"}));

    // A new name after " + ": the database learns it, the preset carries it.
    Press("Characteristics Set Genres", " + ");
    juce::TextEditor* field = Set("Genres").GetNewItemEditor();
    ASSERT_NE(field, nullptr);
    field->insertTextAtCaret("Space Rock");
    field->onReturnKey();
    EXPECT_EQ(Linked("Arc"), "Characteristics:Analog\nGenres:Space Rock\nStyles:Warm");
    EXPECT_EQ(Set("Genres").GetSelectedItems(), std::vector<std::string>{"Space Rock"});

    // Taken away in the list: its set lets it go too; pressed again in the set: off.
    Press("preset_viewer_characteristics", "Warm");
    Press("Characteristics Set Characteristics", "Analog");
    EXPECT_EQ(Linked("Arc"), "Genres:Space Rock");
    EXPECT_EQ(InFile("Arc"), (std::map<std::string, std::vector<std::string>>{{"Genres", {"Space Rock"}}}));
    EXPECT_TRUE(Set("Styles").GetSelectedItems().empty());
    EXPECT_EQ(mInfo->GetCharacteristicsList()->GetShownItems(), std::vector<std::string>{"Space Rock"});
    EXPECT_EQ(Linked("Bow"), "");
}

TEST_F(InfoCharacteristics, SeveralPresetsEachGainOrLoseThePressedNameAndKeepTheirOthers)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo());
    mPage->GetPresetList()->SetSelection({1}, false);   // Bow has a style of its own
    Press("Characteristics Set Styles", "Dark");
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    EXPECT_TRUE(Set("Styles").GetSelectedItems().empty());   // not shared
    Press("Characteristics Set Styles", "Warm");
    EXPECT_EQ(Linked("Arc"), "Styles:Warm");
    EXPECT_EQ(Linked("Bow"), "Styles:Dark\nStyles:Warm");
    EXPECT_EQ(Set("Styles").GetSelectedItems(), std::vector<std::string>{"Warm"});
    EXPECT_EQ(InFile("Bow").at("Styles"), (std::vector<std::string>{"Dark", "Warm"}));
    Press("preset_viewer_characteristics", "Warm");
    EXPECT_EQ(Linked("Arc"), "");
    EXPECT_EQ(Linked("Bow"), "Styles:Dark");
}

TEST_F(InfoCharacteristics, AFactoryPresetIsShownNotChangedAndTheAttributeTakesThePlusAway)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo(R"(editable-characteristics="0")"));
    mPage->GetPresetList()->SetSelection({0}, false);   // Arc, a user preset: no " + " all the same
    const auto& styles = Set("Styles").GetShownItems();
    EXPECT_EQ(std::count(styles.begin(), styles.end(), " + "), 0);
    Press("Characteristics Set Styles", "Warm");
    EXPECT_EQ(Linked("Arc"), "Styles:Warm");

    mPage->GetPresetList()->SetSelection({2}, false);   // Dawn, of the factory
    EXPECT_FALSE(Set("Styles").isEnabled());
    EXPECT_FALSE(Set("Styles").ClickItem(0));
    EXPECT_FALSE(mInfo->GetCharacteristicsList()->isEnabled());
    EXPECT_EQ(Linked("Dawn"), "");
}

// The loaded preset is the one shown beside another selected row (its click not loaded) and with
// no row selected: a press writes its characteristics, never the selected row's.
TEST_F(InfoCharacteristics, APressWritesTheLoadedPresetShownBesideAnotherSelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo());
    const std::string bow = Sql("SELECT file_path FROM Preset_Id WHERE name = 'Bow'");
    PresetData loaded;
    ASSERT_TRUE(ReadPresetFile(bow, loaded, 0));
    mManager.SetCurrentPreset(loaded, bow, 0);
    mManager.NotifyCurrentPresetChanged();
    for (const auto& [rows, style] : {std::pair{std::vector<int>{0}, "Warm"}, std::pair{std::vector<int>{}, "Dark"}})
    {
        SCOPED_TRACE(style);
        mPage->GetPresetList()->SetSelection(rows, false);   // Arc, then none
        ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Bow"; }));
        Press("Characteristics Set Styles", style);
        EXPECT_TRUE(UiSession::RunUntil([&] { return Linked("Bow").find(std::string("Styles:") + style) != std::string::npos; }))
            << Linked("Bow");
        EXPECT_EQ(Linked("Arc"), "");
    }
    EXPECT_EQ(Linked("Bow"), "Styles:Dark\nStyles:Warm");
    std::vector<std::string> inFile = InFile("Bow")["Styles"];
    std::sort(inFile.begin(), inFile.end());
    EXPECT_EQ(inFile, (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_TRUE(InFile("Arc").empty());
}

// Presets loaded while the viewer is hidden (a host restoring states behind the closed browser):
// shown again, it shows the last one's characteristics as it shows them when loaded in view.
TEST_F(InfoCharacteristics, APresetLoadedWhileHiddenShowsItsCharacteristicsOnceShown)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo());
    mPage->GetPresetList()->SetSelection({1}, false);   // Bow
    Press("Characteristics Set Styles", "Dark");
    mPage->GetPresetList()->SetSelection({}, false);
    const auto load = [&](const std::string& inName) {
        const std::string path = Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inName + "'");
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(path, preset, 0));
        mManager.SetCurrentPreset(preset, path, 0);
        mManager.NotifyCurrentPresetChanged();
    };
    // Each panel's items and chosen ones, read from the panels themselves.
    const auto panels = [&] {
        std::vector<std::vector<std::string>> shown;
        for (const char* panel : {"preset_viewer_characteristics", "Characteristics Set Styles",
                                  "Characteristics Set Genres", "Characteristics Set Characteristics"})
        {
            auto& filled = dynamic_cast<SmartFilledComponent&>(*Find(panel));
            shown.push_back(filled.GetShownItems());
            shown.push_back(filled.GetSelectedItems());
        }
        return shown;
    };
    ASSERT_NO_FATAL_FAILURE(load("Bow"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Bow"; }));
    const auto bow = panels();
    ASSERT_EQ(bow[1], std::vector<std::string>{"Dark"});
    const juce::Image shown = RenderComponent(*mInfo);
    ASSERT_NO_FATAL_FAILURE(load("Arc"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Arc"; }));
    const auto arc = panels();

    mInfo->setVisible(false);
    ASSERT_NO_FATAL_FAILURE(load("Dawn"));
    ASSERT_NO_FATAL_FAILURE(load("Bow"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Bow"; }));
    EXPECT_EQ(panels(), arc) << "filled while hidden";
    mInfo->setVisible(true);
    EXPECT_EQ(panels(), bow);
    EXPECT_TRUE(PicturesMatch(RenderComponent(*mInfo), shown, "browser", "info-characteristics-loaded-while-hidden"));
}

// The slots a document connects to the sets' and the list's signals do what a press does: a name
// turned on in a set is written and listed, one taken away in the list leaves the set too; a name
// no set offers is nobody's.
TEST_F(InfoCharacteristics, TheSlotsOfASetAndOfTheListWriteLikeAPress)
{
    ASSERT_NO_FATAL_FAILURE(BuildInfo());
    mPage->GetPresetList()->SetSelection({0}, false);   // Arc
    const std::string style = mController->GetCharacteristicsByType().at("Styles").front();
    ASSERT_TRUE((CallSlot<void(const std::string&, int)>(*mInfo, "AddOrRemoveCharacteristicsView", style, 1)));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Linked("Arc") == "Styles:" + style; }));
    EXPECT_TRUE(UiSession::RunUntil([&] { return mInfo->GetCharacteristicsList()->GetSelectedItems() == std::vector<std::string>{style}; }));
    EXPECT_EQ(Set("Styles").GetSelectedItems(), std::vector<std::string>{style});
    EXPECT_EQ(InFile("Arc").at("Styles"), std::vector<std::string>{style});

    ASSERT_TRUE((CallSlot<void(const std::string&, int)>(*mInfo, "AddOrRemoveCharacteristicsSet", style, 0)));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Linked("Arc").empty(); }));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Set("Styles").GetSelectedItems().empty(); }));

    ASSERT_TRUE((CallSlot<void(const std::string&, int)>(*mInfo, "AddOrRemoveCharacteristicsView", std::string("Nowhere"), 1)));
    EXPECT_EQ(Linked("Arc"), "");
}

} // namespace
} // namespace Corvane::Test
