// The preset browser page built from a document over an indexed library: the rows the controller's
// query gives, a filter click and the search narrowing them (checked against the database), clicks,
// double clicks and arrow keys on the rows, the hearts, sorting by a header column, the count
// texts, the list style's errors, and a picture of the page.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/SlotCalls.h"
#include "tests/common/LogCapture.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

// A release on the list at (x, y) at the time given, with the modifiers.
void Release(ResultList& ioList, int inX, int inY, juce::int64 inTimeMs, juce::ModifierKeys inMods = {})
{
    const juce::Time when(inTimeMs);
    const juce::Point<float> at{float(inX), float(inY)};
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at, inMods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &ioList, &ioList,
                                 when, at, when, 1, false);
    ioList.mouseUp(event);
}

// Records the list's double-click signal.
class DoubleClicks : public DeclarativeUI::Slots
{
public:
    DoubleClicks() { RegisterSlot<void()>("Heard", DeclarativeUI::e_void_void, [this] { ++mCount; }); }
    int mCount = 0;
};

class BrowserPage : public BrowserPageTest
{
protected:
    juce::Point<float> RowCentre(int inRow) const
    {
        PresetsResultList& list = *mPage->GetPresetList();
        const int h = list.GetRowHeight();
        return mView->getLocalPoint(&list, juce::Point<int>(list.getWidth() / 2, inRow * h + h / 2)).toFloat();
    }
    std::vector<std::string> SqlNames(const std::string& inCondition) const
    {
        std::vector<std::string> names;
        std::string text = Sql("SELECT p.name FROM Preset_Id p LEFT JOIN Types_V2 t ON t.key_id = p.type_v2 " + inCondition +
                               " ORDER BY p.name COLLATE NOCASE");
        for (size_t start = 0; !text.empty() && start != std::string::npos;)
        {
            const size_t end = text.find('\n', start);
            names.push_back(text.substr(start, end == std::string::npos ? end : end - start));
            start = end == std::string::npos ? end : end + 1;
        }
        return names;
    }
};

TEST_F(BrowserPage, ShowsTheIndexedPresetsAndATypeClickNarrowsThemAsTheDatabaseSays)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    EXPECT_EQ(RowNames(), SqlNames(""));
    EXPECT_EQ(RowNames().size(), 7u);
    EXPECT_EQ(mPage->GetHeader()->GetCountText(), "7 presets");

    MouseClick(*mView, ItemCentre("List Types Filter", "Pad"));
    EXPECT_EQ(RowNames(), SqlNames("WHERE t.name = 'Pad'"));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Amber Pad", "Echo Pad"}));
    // The banks that hold no pad fade; a Command-click adds a second type.
    auto& banks = *dynamic_cast<SmartFilledComponent*>(Find("List Packs Filter"));
    EXPECT_TRUE(banks.IsItemMatching("Core"));
    MouseClick(*mView, ItemCentre("List Types Filter", "Bass"),
               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier));
    EXPECT_EQ(RowNames(), SqlNames("WHERE t.name IN ('Pad', 'Bass')"));
    // A click on a selected type alone takes it away again.
    MouseClick(*mView, ItemCentre("List Types Filter", "Pad"),
               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier));
    MouseClick(*mView, ItemCentre("List Types Filter", "Bass"),
               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier));
    EXPECT_EQ(RowNames().size(), 7u);
}

// The filter items are buttons named after their panel, on while their filter is in force, the
// banks holding none of the rows written faded; a panel that takes no presses looks the same.
TEST_F(BrowserPage, TheFilterItemsAreButtonsOnWhileTheirFilterIsInForce)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    MouseClick(*mView, ItemCentre("List Types Filter", "Keys"));
    auto& types = *dynamic_cast<SmartFilledComponent*>(Find("List Types Filter"));
    ASSERT_FALSE(types.GetShownItems().empty());
    for (size_t index = 0; index < types.GetShownItems().size(); ++index)
    {
        const std::string& name = types.GetShownItems()[index];
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<EditableButton*>(types.GetItemComponent(index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName().toStdString(), "List Types Filter filters button " + std::to_string(index));
        EXPECT_EQ(button->GetText(), name);
        EXPECT_EQ(button->GetToggleState(), name == "Keys");
    }
    auto& banks = *dynamic_cast<SmartFilledComponent*>(Find("List Packs Filter"));
    const std::vector<std::string>& bankNames = banks.GetShownItems();
    // Keys are only in Extra.
    EXPECT_FALSE(banks.IsItemMatching("Core"));
    for (size_t index = 0; index < bankNames.size(); ++index)
    {
        const std::string& name = bankNames[index];
        auto* button = dynamic_cast<EditableButton*>(banks.GetItemComponent(index));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->GetDrawable().mText.GetColour() == banks.mItemDisableColour, !banks.IsItemMatching(name)) << name;
    }

    const juce::Image enabled = RenderComponent(types);
    types.setEnabled(false);
    EXPECT_EQ(ComparePictures(RenderComponent(types), enabled, 0).mDifferingPixels, 0);
}

TEST_F(BrowserPage, AClickLoadsTheRowTheArrowsMoveAndWrapAndADoubleClickLoadsNothingMore)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    const auto& records = mController->GetFilters().mPresetList;
    MouseClick(*mView, RowCentre(2));
    ASSERT_EQ(mManager.mLoadedPaths, (std::vector<std::string>{records[2].filePath}));
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(mController->GetModel().mSelectedRows, (std::vector<int32_t>{2}));

    ASSERT_TRUE(PressKey(list, juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mManager.mLoadedPaths.back(), records[3].filePath);
    list.SetSelection({0}, true);
    ASSERT_TRUE(PressKey(list, juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{6}));
    EXPECT_EQ(mManager.mLoadedPaths.back(), records[6].filePath);

    // Two releases on one row 399 ms apart are a double click, 400 ms apart two clicks.
    DoubleClicks heard;
    ASSERT_TRUE(DeclarativeUI::SignalConnector(list, heard).Connect("ListDoubleClicked", "Heard"));
    const int y = list.GetRowHeight() + 2;
    struct Case
    {
        juce::int64 gap;
        int doubleClicks;
        size_t loads;
    };
    juce::int64 time = 1000000;
    for (const Case& c : {Case{399, 1, 1}, Case{400, 0, 2}})
    {
        SCOPED_TRACE(c.gap);
        heard.mCount = 0;
        const size_t before = mManager.mLoadedPaths.size();
        time += 10000;
        Release(list, 150, y, time);
        Release(list, 150, y, time + c.gap);
        EXPECT_EQ(heard.mCount, c.doubleClicks);
        EXPECT_EQ(mManager.mLoadedPaths.size() - before, c.loads);
    }
    // A row of the extra space below the rows selects nothing.
    Release(list, 150, 7 * list.GetRowHeight() + 2, time + 5000);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1}));
}

// While a playlist is current the list's Up and Down step through the playlist's presets (over
// its song headers) and leave the list's selection alone; other keys stay the list's.
TEST_F(BrowserPage, InPlaylistModeTheArrowsStepThroughThePlaylistNotTheList)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    auto* playlists = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    const auto& records = mController->GetFilters().mPresetList;
    std::string name = "Live";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {records[5].filePath, records[1].filePath})) << error;
    playlists->SetPlaylist("Live");
    ASSERT_TRUE(mController->IsPlaylistMode());
    list.SetSelection({3}, false);

    ASSERT_TRUE(PressKey(list, juce::KeyPress(juce::KeyPress::downKey)));
    ASSERT_TRUE(PressKey(list, juce::KeyPress(juce::KeyPress::downKey)));
    ASSERT_TRUE(PressKey(list, juce::KeyPress(juce::KeyPress::upKey)));
    // The playlist's own copies of the presets are loaded.
    std::vector<std::string> loaded;
    for (const std::string& path : mManager.mLoadedPaths)
        loaded.push_back(boost::filesystem::path(path).filename().string());
    EXPECT_EQ(loaded, (std::vector<std::string>{records[5].id.mName, records[1].id.mName, records[5].id.mName}));
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{3}));
}

TEST_F(BrowserPage, TheHeartLikesTheRowInTheDatabaseWithoutChangingTheSelection)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    list.SetSelection({4}, false);
    const std::string name = RowNames()[1];
    const juce::Point<int> heart(list.HeartCentre(), list.GetRowHeight() + list.GetRowHeight() / 2);
    MouseClick(*mView, mView->getLocalPoint(&list, heart).toFloat());
    EXPECT_TRUE(list.mRows[1].mLiked);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{4}));
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = '" + name + "'"), "1");
    EXPECT_TRUE(mManager.mLoadedPaths.empty());
}

TEST_F(BrowserPage, ASortArrowOrdersByItsColumnAndASecondClickReversesIt)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    const auto types = [this] {
        std::vector<std::string> texts;
        for (const SBrowserRow& row : mPage->GetPresetList()->mRows)
            texts.push_back(row.mTexts[1]);
        return texts;
    };
    auto* arrow = Find("PRL Header Sort Button 2");
    ASSERT_NE(arrow, nullptr);
    MouseClick(*mView, mView->getLocalPoint(arrow, arrow->getLocalBounds().getCentre()).toFloat());
    EXPECT_EQ(mPage->GetHeader()->GetActiveColumn(), 1u);
    std::vector<std::string> first = types();
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()) || std::is_sorted(first.rbegin(), first.rend()));
    EXPECT_NE(first.front(), first.back());
    MouseClick(*mView, mView->getLocalPoint(arrow, arrow->getLocalBounds().getCentre()).toFloat());
    std::vector<std::string> second = types();
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(second, first);
}

TEST_F(BrowserPage, TypingNarrowsTheRowsAndASuggestionBecomesAFilter)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    SmartSearchBarPresetBrowser& bar = *mPage->GetSearchBar();
    bar.FocusEditor();
    for (const char c : std::string("pad"))
        PressKey(bar.GetEditor(), juce::KeyPress(c, 0, juce::juce_wchar(c)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !bar.IsRefreshPending(); }));
    EXPECT_EQ(RowNames(), SqlNames("WHERE p.name LIKE '%pad%'"));
    ASSERT_NE(bar.GetResultDialog(), nullptr);
    const auto& suggestions = bar.GetResultDialog()->GetItems();
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0]->GetTitle(), "Type Pad Filter Result");

    PressKey(bar, juce::KeyPress(juce::KeyPress::downKey));
    PressKey(bar, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(bar.GetEditor().getText(), "");
    EXPECT_EQ(mController->GetFilters().mTypes.mSelection, (std::set<std::string>{"Pad"}));
    EXPECT_EQ(RowNames(), SqlNames("WHERE t.name = 'Pad'"));
}

TEST_F(BrowserPage, TheActiveFiltersStripShowsTheFiltersInForceAndAPressTakesThatOneAway)
{
    std::string document = kBrowserPageDocument;
    document.insert(document.find("</presetbrowser>"),
                    R"(<activefilterscomponent title="Active Filters" x="0" y="282" w="100" h="18" item-h="16" elem-by-row="2" cross="1"/>)");
    // A bank named as a type: two filters of the same name.
    std::vector<LibrarySpec> presets = SmallLibrary();
    presets.push_back({"Pad", "Warm Pad", "Pad", "Ivo"});
    ASSERT_NE(BuildPage(presets, document), nullptr);
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetActiveFilterList(), &mController->GetActiveFilters());
    EXPECT_TRUE(strip->GetShownItems().empty());

    MouseClick(*mView, ItemCentre("List Types Filter", "Pad"));
    MouseClick(*mView, ItemCentre("List Packs Filter", "Pad"));
    EXPECT_EQ(RowNames(), SqlNames("WHERE t.name = 'Pad' AND p.pack IN (SELECT key_id FROM Packs WHERE name = 'Pad')"));
    ASSERT_EQ(strip->GetShownItems(), (std::vector<std::string>{"Pad", "Pad"}));
    EXPECT_TRUE(strip->IsItemSelected("Pad"));
    const int32_t kept = mController->GetActiveFilters().GetEntries()[0].category;

    // The second "Pad" goes, the first stays: the rows follow the filter left.
    MouseClick(*mView, mView->getLocalPoint(strip, strip->GetItemBounds(1).getCentre()).toFloat());
    ASSERT_EQ(strip->GetShownItems(), std::vector<std::string>{"Pad"});
    ASSERT_EQ(mController->GetActiveFilters().GetEntries().size(), 1u);
    EXPECT_EQ(mController->GetActiveFilters().GetEntries()[0].category, kept);
    const bool typeKept = mController->GetFilters().mTypes.mSelection.count("Pad") != 0;
    EXPECT_EQ(RowNames(), SqlNames(typeKept ? "WHERE t.name = 'Pad'"
                                            : "WHERE p.pack IN (SELECT key_id FROM Packs WHERE name = 'Pad')"));
    MouseClick(*mView, mView->getLocalPoint(strip, strip->GetItemBounds(0).getCentre()).toFloat());
    EXPECT_TRUE(strip->GetShownItems().empty());
    EXPECT_EQ(RowNames().size(), presets.size());
}

// The strip's items are buttons drawn on, each with a cross of the icon font's glyph that leaves
// the press to its item; a button keeps its cross when it shows another filter.
TEST_F(BrowserPage, TheActiveFiltersItemsAreButtonsWithACrossThatLeavesThePressToThem)
{
    std::string document = kBrowserPageDocument;
    document.insert(document.find("</presetbrowser>"),
                    R"(<activefilterscomponent title="Active Filters" x="0" y="262" w="200" h="38" predefined-style="Filter" item-h="18" elem-by-row="2" cross="1" item-active-color="FF2E6AB0" last-element="1" last-element-name="Clear"/>)");
    ASSERT_NE(BuildPage(SmallLibrary(), document), nullptr);
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    ASSERT_NE(strip, nullptr);
    MouseClick(*mView, ItemCentre("List Types Filter", "Pad"));
    MouseClick(*mView, ItemCentre("List Packs Filter", "Extra"));
    ASSERT_EQ(strip->GetShownItems(), (std::vector<std::string>{"Extra", "Pad", "Clear"}));

    std::vector<juce::Component*> crosses;
    for (size_t index = 0; index < 3; ++index)
    {
        SCOPED_TRACE(strip->GetShownItems()[index]);
        EditableButton* item = strip->GetItemButton(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParentComponent(), strip);
        EXPECT_EQ(item->getBounds(), strip->GetItemBounds(int(index)));
        EXPECT_EQ(item->GetText(), strip->GetShownItems()[index]);
        EXPECT_FALSE(item->IsEditable());
        const bool filter = index < 2;
        EXPECT_EQ(item->GetToggleState(), filter);
        auto* cross = dynamic_cast<Button*>(item->GetCross());
        if (!filter)
        {
            EXPECT_TRUE(cross == nullptr || !cross->isVisible());
            continue;
        }
        ASSERT_NE(cross, nullptr);
        crosses.push_back(cross);
        EXPECT_EQ(cross->getParentComponent(), item);
        EXPECT_EQ(cross->getName(), item->getName() + " delete");
        EXPECT_EQ(cross->GetIcon().mText, "\xEE\xA4\x85");
        EXPECT_TRUE(cross->isVisible());
        bool self = true, children = true;
        cross->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children);
        EXPECT_TRUE(item->getLocalBounds().contains(cross->getBounds()));
        EXPECT_GT(cross->getX(), item->getWidth() / 2);
    }

    // A press on the first item's cross takes its filter away; the button now showing Pad keeps
    // its cross.
    const juce::Rectangle<int> cross = crosses[0]->getBounds() + strip->GetItemButton(0)->getPosition();
    MouseClick(*mView, mView->getLocalPoint(strip, cross.getCentre()).toFloat());
    ASSERT_EQ(strip->GetShownItems(), (std::vector<std::string>{"Pad", "Clear"}));
    EXPECT_TRUE(mController->GetFilters().mPacks.mSelection.empty());
    EXPECT_EQ(strip->GetItemButton(0)->GetCross(), crosses[0]);
    EXPECT_EQ(strip->GetItemButton(0)->GetText(), "Pad");
}

// The strip's last element follows the filters while there is one: a press on it is told and
// removes nothing; no cross, not drawn as a filter.
TEST_F(BrowserPage, TheActiveFiltersLastElementIsToldWhenPressedAndShowsOnlyAfterFilters)
{
    std::string document = kBrowserPageDocument;
    document.insert(document.find("</presetbrowser>"),
                    R"(<activefilterscomponent title="Active Filters" x="0" y="262" w="200" h="38" predefined-style="Filter" item-h="18" elem-by-row="2" cross="1" item-active-color="FF2E6AB0" last-element="1" last-element-name="Clear"/>)");
    ASSERT_NE(BuildPage(SmallLibrary(), document), nullptr);
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    ASSERT_NE(strip, nullptr);
    int told = 0;
    boost::signals2::scoped_connection connection =
        boost::any_cast<DeclarativeUI::Signal<void()>*>(strip->FindSignal("LastAdditionalElementClicked")->value)
            ->connect([&] { ++told; });
    EXPECT_TRUE(strip->GetShownItems().empty());

    MouseClick(*mView, ItemCentre("List Types Filter", "Pad"));
    ASSERT_EQ(strip->GetShownItems(), (std::vector<std::string>{"Pad", "Clear"}));
    EXPECT_TRUE(strip->IsLastElement(1));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*strip), "browser", "active_filters_last_element"));
    MouseClick(*mView, mView->getLocalPoint(strip, strip->GetItemBounds(1).getCentre()).toFloat());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(mController->GetActiveFilters().GetEntries().size(), 1u);
    // The filter itself still goes with a press; the last element with it.
    MouseClick(*mView, mView->getLocalPoint(strip, strip->GetItemBounds(0).getCentre()).toFloat());
    EXPECT_TRUE(strip->GetShownItems().empty());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(RowNames().size(), 7u);
}

TEST_F(BrowserPage, TheSearchEditorsTitleTellsTheFiltersInForceAndWhatTheKeysDo)
{
    const std::string typeIn = " Type in to search presets then press Enter to apply filter, use arrow keys to select "
                               "filters or tab to exit the editor. ";
    std::string document = kBrowserPageDocument;
    document.insert(document.find("</presetbrowser>"),
                    R"(<activefilterscomponent title="Active Filters" x="0" y="282" w="100" h="18" item-h="16" elem-by-row="2"/>)");
    ASSERT_NE(BuildPage(SmallLibrary(), document), nullptr);
    SmartSearchBarPresetBrowser& bar = *mPage->GetSearchBar();
    bar.UpdateAccessibleTitle();
    EXPECT_EQ(bar.GetEditor().getTitle().toStdString(), "Search editor, Currently  no active filters." + typeIn);
    mController->GetFilters().mTypes.SelectItem("Pad", false, true, true);
    mController->GetFilters().mPacks.SelectItem("Extra", false, true, true);
    bar.SetTextBoxText("pa");
    bar.UpdateAccessibleTitle();
    EXPECT_EQ(bar.GetEditor().getTitle().toStdString(),
              "Search editor, Currently 2 Active filters : Extra, Pad,  Press Enter to filter by current name : pa, type "
              "in to change it, use arrow keys to select filters or tab to exit the editor. ");
    // Without a strip the pieces run on without a blank between them.
    mController->GetActiveFilters().DetachPanel();
    bar.SetTextBoxText("");
    bar.UpdateAccessibleTitle();
    EXPECT_EQ(bar.GetEditor().getTitle().toStdString(), "Search editor, Currently no active filters." + typeIn);
}

TEST_F(BrowserPage, TheInformationShowsTheSelectedPresetsAndWhatSeveralShare)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    const auto fields = [&] {
        return std::vector<std::string>{info.GetFieldText("Preset Name Editor"),
                                        info.GetFieldText("Preset Type Selector"),
                                        info.GetFieldText("Preset Pack Selector"),
                                        info.GetFieldText("Preset Sound Designer Editor")};
    };
    MouseClick(*mView, RowCentre(4));   // Echo Pad
    EXPECT_EQ(fields(), (std::vector<std::string>{"Echo Pad", "Pad", "Extra", "Ivo"}));
    // Amber Pad and Cold Lead share their bank and designer.
    mPage->GetPresetList()->SetSelection({0, 2}, false);
    EXPECT_EQ(fields(), (std::vector<std::string>{PresetInfoViewer::kMultipleSelection,
                                                  PresetInfoViewer::kMultipleSelection, "Core", "Mara"}));
    mPage->GetPresetList()->SetSelection({}, false);
    EXPECT_EQ(fields(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(BrowserPage, TheInformationWritesWhatSeveralUserPresetsShareAndKeepsWhatItWasNotGiven)
{
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true},
                         {"Mine", "Bow", "Pad", "Ivo", "", true},
                         {"Mine", "Cue", "Lead", "Ivo", "", true},
                         {"Core", "Dawn", "Pad", "Ivo"}},
                        EditingDocument()),
              nullptr);
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    const auto column = [&](const std::string& inColumn) {
        return Sql("SELECT p." + inColumn + " FROM Preset_Id p WHERE p.name IN ('Arc', 'Bow') ORDER BY p.name");
    };
    // Arc and Bow: their designers differ, so the field shows the placeholder and stays so.
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    ASSERT_TRUE(info.IsEditable());
    EXPECT_EQ(info.GetFieldText("Preset Sound Designer Editor"), PresetInfoViewer::kMultipleSelection);
    EXPECT_EQ(info.GetFieldText("Preset Name Editor"), std::string(PresetInfoViewer::kMultipleSelection) + " (2)");
    comment.GetEditor().setText("Warm and wide", false);
    EXPECT_TRUE(info.SaveChanges());
    EXPECT_EQ(column("comment"), "Warm and wide\nWarm and wide");
    EXPECT_EQ(Sql("SELECT sd.name FROM Preset_Id p JOIN Sound_Designers sd ON sd.key_id = p.sound_designer WHERE p.name IN "
                  "('Arc', 'Bow') ORDER BY p.name"),
              "Mara\nIvo");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE comment = 'Warm and wide'"), "2");
    // Nothing changed: nothing is written.
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    EXPECT_FALSE(info.SaveChanges());

    // A factory preset in the selection: shown, not edited.
    mPage->GetPresetList()->SetSelection({2, 3}, false);
    EXPECT_FALSE(info.IsEditable());
    comment.GetEditor().setText("Not mine", false);
    EXPECT_FALSE(info.SaveChanges());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE comment = 'Not mine'"), "0");
}

// Rows selected without a load, then the list narrowed: the selection stays on the presets still
// shown and leaves the others, instead of naming the presets that came onto its rows (or rows the
// list no longer has) to the information and to the list's keys.
TEST_F(BrowserPage, ANarrowedListKeepsTheSelectionOnItsPresets)
{
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true},
                         {"Mine", "Bow", "Pad", "Ivo", "", true},
                         {"Mine", "Cue", "Lead", "Ivo", "", true},
                         {"Mine", "Dawn", "Lead", "Ivo", "", true}},
                        EditingDocument()),
              nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    struct Case
    {
        std::vector<int> chosen;   // rows of Arc, Bow, Cue, Dawn
        const char* search;
        std::vector<std::string> rows;
        std::vector<int> selected;
        const char* shown;
    };
    for (const Case& c : {Case{{0, 1}, "w", {"Bow", "Dawn"}, {0}, "Bow"},   // Arc and Bow chosen
                          Case{{1, 3}, "arc", {"Arc"}, {}, ""}})            // Bow and Dawn chosen
    {
        mController->SetSearchText("");
        mController->filterPresetList(true, true);
        list.SetSelection(c.chosen, false);
        mController->SetSearchText(c.search);
        mController->filterPresetList(true, true);
        ASSERT_EQ(RowNames(), c.rows);
        EXPECT_EQ(list.GetSelectedRows(), c.selected) << c.search;
        EXPECT_EQ(mController->GetModel().mSelectedRows, std::vector<int32_t>(c.selected.begin(), c.selected.end()))
            << c.search;
        EXPECT_EQ(info.GetFieldText("Preset Name Editor"), c.shown) << c.search;
    }
    // What the information writes goes to the preset still chosen alone.
    mController->SetSearchText("w");
    mController->filterPresetList(true, true);
    list.SetSelection({0, 1}, false);   // Bow, Dawn
    mController->SetSearchText("bow");
    mController->filterPresetList(true, true);
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    comment.GetEditor().setText("Chosen", false);
    EXPECT_TRUE(info.SaveChanges());
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id WHERE comment = 'Chosen'"), "Bow");
}

using BrowserPageTyping = BrowserPageOnScreen;

// The page's selection signal may come again while the user types (the list refills after the
// viewer's own write): the field being typed in keeps the text, which leaving it then writes;
// another selection shows its own texts.
TEST_F(BrowserPageTyping, TheSameSelectionShownAgainLeavesTheFieldBeingTypedIn)
{
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}}, EditingDocument()),
              nullptr);
    ASSERT_NO_FATAL_FAILURE(Show());
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& comment = *dynamic_cast<TextBox*>(Find("Preset Comments Editor"));
    mPage->GetPresetList()->SetSelection({0}, false);
    const juce::Point<int> at = comment.getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) && XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s)) << at.toString();
    comment.GetEditor().setText("Typed", false);
    ASSERT_TRUE(CallSlot<void()>(info, "ShowSelectedPreset"));
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "Typed");
    EXPECT_TRUE(info.SaveChanges());
    EXPECT_EQ(Sql("SELECT comment FROM Preset_Id WHERE name = 'Arc'"), "Typed");

    comment.GetEditor().setText("Half", false);
    mPage->GetPresetList()->SetSelection({1}, false);
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "");
}

// Control with a digit toggles the user's tag of that place on the selected presets (the number
// pad's digits too; not with Alt, nor without a selection), and so does the preset toolbar's key;
// Delete while a tag's presets are shown takes that tag from the selection. A screen reader is
// told what changed.
TEST_F(BrowserPage, ControlAndADigitTagTheSelectionAndDeleteUnderATagUntagsIt)
{
    std::string document = kBrowserPageDocument;
    const std::string toolbar = R"(
      <browser_toolbar_preset title="Toolbar" x="0" y="270" w="300" h="26">
        <button title="Toolbar_Preset_Favorite" x="0" y="0" w="20" h="20"/>
        <button title="Toolbar_Preset_Previous" x="20" y="0" w="20" h="20"/>
        <button title="Toolbar_Preset_Preset" x="40" y="0" w="200" h="20"/>
        <button title="Toolbar_Preset_Next" x="240" y="0" w="20" h="20"/>
        <button title="Toolbar_Settings_Button" x="260" y="0" w="20" h="20"/>
      </browser_toolbar_preset>)" + std::string(kPresetSavePopupElement);
    document.insert(document.rfind("</components>"), toolbar);
    ASSERT_NE(BuildPage(SmallLibrary(), document), nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    std::vector<std::string> told;
    PresetBrowserController::SetAnnouncementsEnabled(true);
    PresetBrowserController::SetAnnouncementPoster([&](const std::string& inText) { told.push_back(inText); });
    const auto tagged = [&](const std::string& inTag) {
        return Sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = '" + inTag + "' ORDER BY p.name");
    };
    const auto file = [&](const std::string& inName) {
        return fs::path(Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inName + "'")).filename().string();
    };
    const auto key = [](int inCode, int inModifiers) { return juce::KeyPress(inCode, juce::ModifierKeys(inModifiers), 0); };
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    list.SetSelection({0, 2}, false);   // Amber Pad, Cold Lead
    EXPECT_TRUE(list.keyPressed(key('1', ctrl)));
    EXPECT_EQ(tagged("Red"), "Amber Pad\nCold Lead");
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::numberPad2, ctrl)));
    EXPECT_EQ(tagged("Orange"), "Amber Pad\nCold Lead");
    EXPECT_TRUE(list.keyPressed(key('1', ctrl)));   // both carry it: both lose it
    EXPECT_EQ(tagged("Red"), "");
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], "Preset " + file("Amber Pad") + "," + file("Cold Lead") + " added to tag Red");
    EXPECT_EQ(told[2], "Preset " + file("Amber Pad") + "," + file("Cold Lead") + " removed from tag Red");
    // The toolbar hands its tag keys to the list.
    auto* bar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->keyPressed(key('3', ctrl)));
    EXPECT_EQ(tagged("Yellow"), "Amber Pad\nCold Lead");
    // Not the tag keys: with Alt, or without a selection.
    EXPECT_EQ(PresetsResultList::TagDigit(key('4', ctrl | juce::ModifierKeys::altModifier)), 0);
    EXPECT_EQ(PresetsResultList::TagDigit(key('4', 0)), 0);
    list.SetSelection({}, false);
    list.keyPressed(key('4', ctrl));
    EXPECT_EQ(tagged("Green"), "");
    // A tag hidden from the menus is not counted: the digits go by the tags the TAGS list shows,
    // in its order (Red, Orange and Yellow shown; Orange hidden, the second is Yellow and there is
    // no third).
    Sql("UPDATE Tags_V2 SET show_in_menu = 0 WHERE name = 'Orange'");
    TagsController& tags = mController->GetTagsController();
    tags.LoadTagsFromDatabase();
    ASSERT_EQ(tags.GetTags().size(), 2u);
    EXPECT_EQ(tags.GetTags()[1].name, "Yellow");
    list.SetSelection({0, 2}, false);
    EXPECT_TRUE(list.keyPressed(key('2', ctrl)));
    EXPECT_EQ(tagged("Yellow"), "");
    EXPECT_EQ(tagged("Orange"), "Amber Pad\nCold Lead");
    EXPECT_TRUE(list.keyPressed(key('3', ctrl)));
    EXPECT_EQ(tagged("Green"), "");
    EXPECT_EQ(tagged("Yellow"), "");
    Sql("UPDATE Tags_V2 SET show_in_menu = 1 WHERE name = 'Orange'");
    tags.LoadTagsFromDatabase();

    // Under Orange, Delete takes it from the selected preset.
    mController->GetTagsController().SetCurrentTag("Orange", false);
    const std::vector<std::string> rows = RowNames();
    const auto cold = std::find(rows.begin(), rows.end(), "Cold Lead");
    ASSERT_NE(cold, rows.end());
    list.SetSelection({int(cold - rows.begin())}, false);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(tagged("Orange"), "Amber Pad");
    // The liked presets are no tag's: under them Delete unlikes the selection and makes no tag.
    const int coldRow = int(cold - rows.begin());
    list.SetRowsLiked({coldRow}, true);
    ASSERT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = 'Cold Lead'"), "1");
    mController->GetTagsController().SetCurrentTag(TagsController::kLikedTag, false);
    list.SetSelection({coldRow}, false);
    EXPECT_TRUE(list.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id WHERE name = 'Cold Lead'"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM Tags_V2 WHERE name = 'Liked'"), "0");
    PresetBrowserController::SetAnnouncementPoster({});
    PresetBrowserController::SetAnnouncementsEnabled(false);
}

TEST_F(BrowserPage, TheInformationOfSeveralPresetsIsWhatTheDatabaseSaysTheyShare)
{
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}}, EditingDocument()),
              nullptr);
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    // The database's comment (the files have none): several presets are shown without their files.
    Sql("UPDATE Preset_Id SET comment = 'Shared';");
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "Shared");
    EXPECT_EQ(info.GetFieldText("Preset Type Selector"), "Pad");
    EXPECT_EQ(info.GetFieldText("Preset Pack Selector"), "Mine");
    EXPECT_EQ(info.GetFieldText("Preset Sound Designer Editor"), PresetInfoViewer::kMultipleSelection);
    Sql("UPDATE Preset_Id SET comment = 'Own' WHERE name = 'Bow';");
    mPage->GetPresetList()->SetSelection({0}, false);
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), "");   // the file's
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    EXPECT_EQ(info.GetFieldText("Preset Comments Editor"), PresetInfoViewer::kMultipleSelection);
}

TEST_F(BrowserPage, ANameThatIsNoPlainFileNameRenamesNothing)
{
    ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}}, EditingDocument()),
              nullptr);
    auto& info = *dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
    auto& name = *dynamic_cast<TextBox*>(Find("Preset Name Editor"));
    const fs::path bank = BrowserLibrary::mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine";
    for (const char* hostile : {"../Arc", "Sub/Arc", "Bow", " ", "CON"})
    {
        SCOPED_TRACE(hostile);
        mPage->GetPresetList()->SetSelection({0}, false);
        ASSERT_EQ(info.GetFieldText("Preset Name Editor"), "Arc");
        name.GetEditor().setText(hostile, false);
        EXPECT_FALSE(info.SaveChanges());
        EXPECT_EQ(Sql("SELECT name FROM Preset_Id ORDER BY name"), "Arc\nBow");
        EXPECT_TRUE(fs::exists(bank / "Arc"));
        EXPECT_EQ(info.GetFieldText("Preset Name Editor"), "Arc") << "the field shows the preset again";
    }
    EXPECT_FALSE(fs::exists(bank.parent_path() / "Arc"));
    EXPECT_FALSE(fs::exists(bank / "Sub"));
}

TEST_F(BrowserPage, CountTextsFollowTheResultsAndTheSelection)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    PresetsResultListHeader& header = *mPage->GetHeader();
    struct Case
    {
        int selected, results;
        const char* text;
    };
    for (const Case& c : {Case{0, 1, "1 preset"}, Case{3, 5, "5 presets ( 3 selected )"}, Case{1, 5, "5 presets"},
                          Case{0, 0, "0 preset"}})
    {
        header.SetPresetCount(c.selected, c.results);
        EXPECT_EQ(header.GetCountText(), c.text);
    }
}

// A screen reader reads the list as its last selected preset (liked or not), or as how many
// presets it holds, under the bank chosen.
TEST_F(BrowserPage, TheListsTitleIsTheSelectedPresetOrHowManyAreFound)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    PresetsResultList& list = *mPage->GetPresetList();
    const auto title = [&] { return list.getTitle().toStdString(); };
    list.SetSelection({}, false);
    EXPECT_EQ(title(), "7 presets found");
    EXPECT_EQ(list.getDescription().toStdString(), "PRL Body");
    MouseClick(*mView, RowCentre(4));
    EXPECT_EQ(title(), "Echo Pad");
    list.SetRowsLiked({4}, true);
    list.SetSelection({1, 4}, false);
    EXPECT_EQ(title(), "Echo Pad, liked");
    EXPECT_EQ(list.getDescription().toStdString(), "");
    // A bank without the loaded preset: nothing is selected.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string("Core")));
    ASSERT_TRUE(list.GetSelectedRows().empty());
    EXPECT_EQ(title(), "Core presets, 4 presets found");
}

TEST_F(BrowserPage, IsDrawnWithItsFiltersRowsAndSelection)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    MouseClick(*mView, RowCentre(1));
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "browser", "page_row_selected"));
}

TEST_F(BrowserPage, MissingFilesAreToldInTheMessagePopupWithAWayToReinstall)
{
    std::string document = kBrowserPageDocument;
    const std::string end = "</components>";
    document.replace(document.find(end), end.size(), R"(
    <message-popup title="MessagePopup" x="80" y="60" w="240" h="130" hide="1" bg-color="FF23252B">
      <label title="MessagePopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF"/>
      <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-color="FFD8DEE9" text-multiline="1"/>
      <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
      <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
    </message-popup></components>)");
    ASSERT_NE(BuildPage(SmallLibrary(), document), nullptr);
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    // What the plug-in's controller reaches through the browser controller.
    ASSERT_EQ(mController->GetBrowserView(), mPage);
    mController->GetBrowserView()->DisplayMissingFilePopup();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "Reinstall");
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "browser", "page_missing_files"));
    // No product information here: Reinstall opens nothing and closes.
    popup->OnButtonClicked(popup->GetButton(1));
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(BrowserPage, AListStyleWithoutARequiredAttributeNamesIt)
{
    struct Case
    {
        std::string drop;
        std::string error;
    };
    for (const Case& c : {Case{"title-color=\"FFF2F4F8\"", "PRL Header: Attribute (title-color) required not defined"},
                          Case{"row-height=\"24\"", "PRL Header: Attribute (row-height) required not defined"}})
    {
        SCOPED_TRACE(c.drop);
        std::string document = kBrowserPageDocument;
        document.replace(document.find(c.drop), c.drop.size(), "");
        Index({});
        mPresetManager = &mManager;
        EXPECT_FALSE(Build(document));
        EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
    }
}

} // namespace

// A click on a row commits the search typed so far at the field's next focus loss (the text box's
// pending validation) and closes its suggestions at once.
TEST_F(BrowserPage, ARowClickClosesTheSearchSuggestions)
{
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    SmartSearchBarPresetBrowser& bar = *mPage->GetSearchBar();
    bar.SetTextBoxText("a");
    bar.RunSearch();
    ASSERT_TRUE(bar.GetResultDialog()->IsOpen());
    MouseClick(*mView, RowCentre(1));
    EXPECT_EQ(mManager.mLoadedPaths.size(), 1u);
    EXPECT_FALSE(bar.GetResultDialog()->IsOpen());
    EXPECT_EQ(bar.GetEntryText(), "a");
}

TEST_F(BrowserPage, ASearchKeyWithoutThePagesListIsLoggedAndNotTaken)
{
    LogCapture log({"gui"}, "browser_page_search_keys");
    ASSERT_NE(BuildPage(SmallLibrary()), nullptr);
    SmartSearchBarPresetBrowser& bar = *mPage->GetSearchBar();
    const std::string missing = "Missing components in SmartSearchBarPresetBrowser::keyPressed.";
    EXPECT_TRUE(bar.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(log.Count(missing), 0u);
    // The controller let the page go: no list to walk to.
    mController->resetBrowserComponent();
    bar.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(log.Count(missing), 1u) << log.All();
}

} // namespace Corvane::Test
