// The search bar's result dialog on a private X server, typed into and walked with the X server's
// keyboard and pointer: the types, subtypes and banks whose names hold the text, each row within its
// limit and its width, the arrow keys' walk through the rows and back to the bar, Return or a
// click making a label a filter (the list then holds what the database says), a label of a filter
// in force drawn so and taken away again, Escape closing the dialog, and Return without a label
// validating the search (the list focused, its first preset loaded). The arrows from either end of
// the text walk the filters in force, Return removes one, and the keyboard comes back to the text.
#include "BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "tests/presetdb/PostedTasks.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <algorithm>
#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace
{

class SearchDialog : public BrowserPageOnScreen
{
protected:
    // Five types hold an "a", one of the three banks.
    virtual std::vector<LibrarySpec> Library() const
    {
        return {{"Core", "Amber Pad", "Pad", "Mara", "Warm"}, {"Core", "Deep Bass", "Bass", "Ivo"},
                {"Extra", "Brass Stab", "Brass", "Ivo"},      {"Extra", "Cold Lead", "Lead", "Mara"},
                {"Drums", "Arp Line", "Arp", "Ivo"},          {"Drums", "Glass Keys", "Keys", "Ivo"}};
    }
    virtual std::string Document() const { return kBrowserPageDocument; }
    void SetUp() override
    {
        ASSERT_NE(BuildPage(Library(), Document()), nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
        mBar = mPage->GetSearchBar();
        ASSERT_NE(mBar, nullptr);
        mDialog = mBar->GetResultDialog();
        ASSERT_NE(mDialog, nullptr);
    }

    void Click(juce::Component& inComponent)
    {
        MoveTo(inComponent.localPointToGlobal(inComponent.getLocalBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // Typed into the bar (after what it holds, unless the click selected it); the dialog has
    // answered.
    void Type(const std::string& inText)
    {
        ASSERT_NO_FATAL_FAILURE(Click(*mBar));
        ASSERT_TRUE(UiSession::RunUntil([&] { return mBar->GetEditor().hasKeyboardFocus(false); }, 20s));
        ASSERT_TRUE(XdoTool({"type", "--delay", "30", inText}));
        const auto typed = [&] {
            const std::string text = mBar->GetEntryText();
            return text.size() >= inText.size() && text.compare(text.size() - inText.size(), inText.size(), inText) == 0;
        };
        ASSERT_TRUE(UiSession::RunUntil([&] { return typed() && !mBar->IsRefreshPending(); }, 20s)) << mBar->GetEntryText();
    }
    void Key(const std::string& inKey, const std::function<bool()>& inThen)
    {
        ASSERT_TRUE(XdoTool({"key", inKey}));
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE(UiSession::RunUntil(inThen, 20s))
            << "after " << inKey << ", the focus in " << (focused != nullptr ? focused->getName() : "nothing");
    }
    // The label of each row in order, as "<category> <value>".
    Strings Labels() const
    {
        Strings labels;
        for (const SearchResultComponent* label : mDialog->GetItems())
            labels.push_back(std::string(SearchResults::CategoryName(label->mInfo.mCategory)) + " " + label->mInfo.mValue);
        return labels;
    }
    bool Focused(size_t inIndex) const
    {
        return mDialog->GetSelected() == inIndex && mDialog->GetItems()[inIndex]->hasKeyboardFocus(false);
    }
    Strings SqlTypeNames(const std::string& inCondition) const
    {
        Strings names;
        std::string text = Sql("SELECT p.name FROM Preset_Id p LEFT JOIN Types_V2 t ON t.key_id = p.type_v2 "
                               "LEFT JOIN Packs k ON k.key_id = p.pack " + inCondition + " ORDER BY p.name COLLATE NOCASE");
        for (size_t start = 0; !text.empty() && start != std::string::npos;)
        {
            const size_t end = text.find('\n', start);
            names.push_back(text.substr(start, end == std::string::npos ? end : end - start));
            start = end == std::string::npos ? end : end + 1;
        }
        return names;
    }

    SmartSearchBarPresetBrowser* mBar = nullptr;
    SearchResultDialog* mDialog = nullptr;
};

} // namespace

TEST_F(SearchDialog, ShowsTheRowsThatHoldTheTextUnderTheBarAndTheArrowKeysWalkThem)
{
    ASSERT_NO_FATAL_FAILURE(Type("a"));
    ASSERT_TRUE(mDialog->IsOpen());
    const Strings labels = Labels();
    // Three types of the five, the subtypes the database links to a preset (two at most), the
    // bank.
    const std::string subtypes = Sql("SELECT DISTINCT 'Subtype ' || s.name FROM Subtypes_V2 s INNER JOIN Preset_Id p ON "
                                     "p.subtype_v2 = s.key_id WHERE LOWER(s.name) LIKE '%a%' LIMIT 2");
    ASSERT_FALSE(subtypes.empty());
    const size_t subtypeCount = size_t(std::count(subtypes.begin(), subtypes.end(), '\n')) + 1;
    ASSERT_EQ(labels.size(), 3 + subtypeCount + 1) << ::testing::PrintToString(labels);
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(labels[index].rfind("Type ", 0), 0u) << labels[index];
        EXPECT_NE(labels[index].find_first_of("aA", 5), std::string::npos) << labels[index];
    }
    Strings found(labels.begin() + 3, labels.begin() + 3 + long(subtypeCount));
    std::string joined;
    for (const std::string& label : found)
        joined += (joined.empty() ? "" : "\n") + label;
    EXPECT_EQ(joined, subtypes);
    EXPECT_EQ(labels.back(), "Bank Extra");
    // Three rows under the bar, as wide as the bar; the labels side by side in their row.
    EXPECT_EQ(mDialog->GetVisibleRows(), 3);
    EXPECT_EQ(mDialog->getScreenBounds(),
              juce::Rectangle<int>(mBar->getScreenX(), mBar->getScreenBounds().getBottom(), mBar->getWidth(), 3 * 24));
    const auto& items = mDialog->GetItems();
    EXPECT_EQ(items[0]->getY(), items[1]->getY());
    EXPECT_EQ(items[1]->getX(), items[0]->getRight() + 4);
    EXPECT_EQ(items[0]->getWidth(), int(items[0]->mInfo.mValue.size()) * 7 + 12);
    EXPECT_FALSE(mDialog->GetZone(0)->isVisible());
    EXPECT_TRUE(mDialog->GetZone(2)->isVisible());
    EXPECT_LT(mDialog->GetZone(1)->getY(), mDialog->GetZone(2)->getY());
    const juce::Point<int> corner = mDialog->getScreenPosition() + juce::Point<int>(2, 2);
    EXPECT_TRUE(UiSession::RunUntil(
        [&] { return CaptureScreen({corner.x, corner.y, 1, 1}).getPixelAt(0, 0) == juce::Colour(0xFF2A2F3Au); }, 20s))
        << "the dialog is not drawn";
    EXPECT_TRUE(MatchesPicture(CaptureScreen(mView->getScreenBounds()), "browser", "search-result-dialog"));

    // Down into the first row, down a row at a time, and the last label stays.
    const size_t typeRow = 0, subtypeRow = 3, bankRow = 3 + subtypeCount;
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(typeRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(subtypeRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(bankRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(bankRow); }));
    // Left and Right along a row (and past its end into the next); Up to the first label of the
    // row before, from the first row back to the bar.
    ASSERT_NO_FATAL_FAILURE(Key("Left", [&] { return Focused(bankRow - 1); }));
    ASSERT_NO_FATAL_FAILURE(Key("Right", [&] { return Focused(bankRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Up", [&] { return Focused(subtypeRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Up", [&] { return Focused(typeRow); }));
    ASSERT_NO_FATAL_FAILURE(Key("Right", [&] { return Focused(1); }));
    EXPECT_EQ(items[1]->GetDrawable().mBackground.GetColour(), juce::Colour(0xFF2E6AB0u)) << "the selected label";
    EXPECT_EQ(items[0]->GetDrawable().mBackground.GetColour(), juce::Colour(0xFF323845u));
    ASSERT_NO_FATAL_FAILURE(Key("Up", [&] { return mBar->hasKeyboardFocus(true) && !mDialog->GetSelected().has_value(); }));
    EXPECT_EQ(mBar->GetEntryText(), "a");

    // Return on a label: its type is the filter, the bar empties, the list takes the focus with its
    // first row.
    ASSERT_NO_FATAL_FAILURE(Type("s"));
    ASSERT_TRUE(mDialog->IsOpen());
    const std::string chosen = mDialog->GetItems()[0]->mInfo.mValue;
    const juce::Component::SafePointer<juce::Component> label(mDialog->GetItems()[0]);
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(0); }));
    ASSERT_NO_FATAL_FAILURE(Key("Return", [&] { return !mDialog->IsOpen(); }));
    EXPECT_NE(label.getComponent(), nullptr) << "the suggestions were read again while the label was chosen";
    EXPECT_EQ(mController->GetFilters().mTypes.mSelection, std::set<std::string>{chosen});
    EXPECT_EQ(mBar->GetEntryText(), "");
    EXPECT_EQ(RowNames(), SqlTypeNames("WHERE t.name = '" + chosen + "'"));
    EXPECT_TRUE(mPage->GetPresetList()->hasKeyboardFocus(false));
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{0});
}

TEST_F(SearchDialog, AClickedLabelIsAFilterAndALabelOfAFilterInForceTakesItAway)
{
    // A label chosen validates the search as Return does.
    std::vector<std::string> validated;
    std::vector<boost::signals2::scoped_connection> connections;
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(mBar->FindSignal("FilterValidated")->value)
                                 ->connect([&](int inValue) { validated.push_back(std::to_string(inValue)); }));
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(mBar->FindSignal("FilterValidatedVoid")->value)
                                 ->connect([&] { validated.push_back("void"); }));
    ASSERT_NO_FATAL_FAILURE(Type("xtr"));
    ASSERT_EQ(Labels(), Strings{"Bank Extra"});
    const juce::Colour plain = mDialog->GetItems()[0]->GetDrawable().mText.GetColour();
    EXPECT_EQ(plain, juce::Colour(0xFFE6E9EFu));
    ASSERT_NO_FATAL_FAILURE(Click(*mDialog->GetItems()[0]));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mDialog->IsOpen(); }, 20s));
    EXPECT_EQ(mController->GetFilters().mPacks.mSelection, std::set<std::string>{"Extra"});
    EXPECT_EQ(RowNames(), SqlTypeNames("WHERE k.name = 'Extra'"));
    EXPECT_EQ(mBar->GetEntryText(), "");
    EXPECT_EQ(validated, (Strings{"1", "0", "void"}));

    ASSERT_NO_FATAL_FAILURE(Type("ext"));
    ASSERT_EQ(Labels(), Strings{"Bank Extra"});
    EXPECT_EQ(mDialog->GetItems()[0]->GetDrawable().mText.GetColour(), juce::Colour(0xFFFFB628u)) << "a filter in force";
    ASSERT_NO_FATAL_FAILURE(Click(*mDialog->GetItems()[0]));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mController->GetFilters().mPacks.mSelection.empty(); }, 20s));
    EXPECT_EQ(RowNames().size(), 6u);
}

TEST_F(SearchDialog, NothingFoundShowsNoDialogAndEscapeOrAClickElsewhereClosesIt)
{
    // Letters in no name: nothing to show.
    ASSERT_NO_FATAL_FAILURE(Type("zq"));
    EXPECT_FALSE(mDialog->IsOpen());
    EXPECT_FALSE(mDialog->isVisible());
    EXPECT_TRUE(mDialog->GetItems().empty());
    ASSERT_NO_FATAL_FAILURE(Key("BackSpace", [&] { return mBar->GetEntryText() == "z"; }));
    ASSERT_NO_FATAL_FAILURE(Key("BackSpace", [&] { return mBar->GetEntryText().empty(); }));

    ASSERT_NO_FATAL_FAILURE(Type("ra"));
    ASSERT_TRUE(mDialog->IsOpen());
    ASSERT_NO_FATAL_FAILURE(Key("Escape", [&] { return !mDialog->IsOpen(); }));
    EXPECT_EQ(mBar->GetEntryText(), "ra");
    EXPECT_TRUE(mBar->GetEditor().hasKeyboardFocus(false));
    EXPECT_TRUE(mController->GetFilters().mTypes.mSelection.empty());

    // A click elsewhere (a row under the dialog's reach) closes it too.
    ASSERT_NO_FATAL_FAILURE(Type("b"));
    ASSERT_TRUE(mDialog->IsOpen());
    MoveTo(RowOnScreen("Glass Keys"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !mDialog->IsOpen(); }, 20s));
}

TEST_F(SearchDialog, ReturnWithoutALabelValidatesTheSearchAndBackspaceOutsideTheEditorTellsOfDelete)
{
    std::vector<int> validated;
    int validatedVoid = 0, deleted = 0;
    std::vector<boost::signals2::scoped_connection> connections;
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(mBar->FindSignal("FilterValidated")->value)
                                 ->connect([&](int inValue) { validated.push_back(inValue); }));
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(mBar->FindSignal("FilterValidatedVoid")->value)
                                 ->connect([&] { ++validatedVoid; }));
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(mBar->FindSignal("DeleteKeyPressed")->value)
                                 ->connect([&] { ++deleted; }));

    // Outside the editor (here on a label, which hands the field the keys it does not take)
    // Backspace tells of a deletion and deletes nothing.
    ASSERT_NO_FATAL_FAILURE(Type("a"));
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return Focused(0); }));
    ASSERT_NO_FATAL_FAILURE(Key("BackSpace", [&] { return deleted == 1; }));
    EXPECT_EQ(mBar->GetEntryText(), "a");
    ASSERT_NO_FATAL_FAILURE(Key("Up", [&] { return mBar->GetEditor().hasKeyboardFocus(false); }));
    EXPECT_TRUE(validated.empty());

    // Return in the editor: the search is validated, the list takes the focus and loads its first row.
    ASSERT_NO_FATAL_FAILURE(Type("mber"));
    mManager.mLoadedPaths.clear();
    ASSERT_NO_FATAL_FAILURE(Key("Return", [&] { return validatedVoid == 1; }));
    EXPECT_TRUE(UiSession::RunUntil([&] { return mPage->GetPresetList()->hasKeyboardFocus(false); }, 2s));
    EXPECT_EQ(validated, (std::vector<int>{1, 0}));
    EXPECT_EQ(validatedVoid, 1);
    EXPECT_FALSE(mDialog->IsOpen());
    ASSERT_EQ(RowNames(), Strings{"Amber Pad"});
    EXPECT_EQ(mPage->GetPresetList()->GetSelectedRows(), std::vector<int>{0});
    ASSERT_EQ(mManager.mLoadedPaths.size(), 1u);
    EXPECT_EQ(mManager.mLoadedPaths[0], mController->GetFilters().mPresetList[0].filePath);
    EXPECT_EQ(deleted, 1);
}

// Filters cleared by the browser (a bank chosen from the toolbar or the preset bar) take the search
// away too: the field no longer shows a text the list is not searched for.
TEST_F(SearchDialog, FiltersClearedByTheBrowserEmptyTheField)
{
    ASSERT_NO_FATAL_FAILURE(Type("amber"));
    ASSERT_EQ(RowNames(), Strings{"Amber Pad"});
    mPage->SelectPack("Core", false);
    EXPECT_EQ(RowNames(), SqlTypeNames("WHERE k.name = 'Core'"));
    EXPECT_EQ(mBar->GetEntryText(), "");
    EXPECT_FALSE(mDialog->IsOpen());
    EXPECT_FALSE(mBar->IsRefreshPending());

    // Typed again, the same text searches the bank again.
    ASSERT_NO_FATAL_FAILURE(Type("amber"));
    EXPECT_EQ(RowNames(), Strings{"Amber Pad"});
}

class SearchDialogLongNames : public SearchDialog
{
protected:
    std::vector<LibrarySpec> Library() const override
    {
        return {{"Pads", "One", "Bass", "Ivo"}, {"Arcadia Sounds Of The Far North", "Two", "Bass", "Ivo"}};
    }
};

TEST_F(SearchDialogLongNames, ALabelTooWideForWhatIsLeftOfItsRowIsLeftOut)
{
    // The bank row is 240 wide: the two banks' labels (40 and 229, with the gap between them) do
    // not both fit, whatever the database's order; the one that comes second is left out.
    ASSERT_NO_FATAL_FAILURE(Type("a"));
    const Strings labels = Labels();
    ASSERT_EQ(labels.size(), 2u) << ::testing::PrintToString(labels);
    EXPECT_EQ(labels[0], "Type Bass");
    EXPECT_EQ(labels[1].rfind("Bank ", 0), 0u);
    EXPECT_EQ(mDialog->GetItems()[1]->mIndex, 1);
    EXPECT_LE(mDialog->GetItems()[1]->getRight(), mDialog->GetResults(4)->getWidth());
}

namespace
{
class SearchDialogWithFilters : public SearchDialog
{
protected:
    std::string Document() const override
    {
        return PageDocumentWith(
            R"(<activefilterscomponent title="Active Filters" x="0" y="282" w="100" h="18" item-h="16" elem-by-row="2"/>)");
    }
};
} // namespace

TEST_F(SearchDialogWithFilters, TheArrowsAtTheTextsEndsWalkTheFiltersInForceAndReturnRemovesOne)
{
    std::vector<std::string> told;
    PresetBrowserController::SetAnnouncementsEnabled(true);
    PresetBrowserController::SetAnnouncementPoster([&](const std::string& inText) { told.push_back(inText); });
    auto& strip = *dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    const auto ring = [&](int inItem) { return strip.hasKeyboardFocus(false) && strip.GetFocusedItem() == inItem; };
    const auto inEditor = [&] { return mBar->GetEditor().hasKeyboardFocus(false); };

    // No filter in force: the keys are told so and the caret stays in the editor.
    ASSERT_NO_FATAL_FAILURE(Type("l"));
    ASSERT_NO_FATAL_FAILURE(Key("Right", [&] { return told.size() == 1; }));
    EXPECT_EQ(told.back(), "No active filter");
    EXPECT_TRUE(inEditor());
    ASSERT_NO_FATAL_FAILURE(Key("BackSpace", [&] { return mBar->GetEntryText().empty() && !mBar->IsRefreshPending(); }));
    ASSERT_NO_FATAL_FAILURE(Key("Down", [&] { return told.size() == 2; }));
    EXPECT_EQ(told.back(), "No filter found");

    mController->GetFilters().mTypes.SelectItem("Pad", false, true, true);
    mController->GetFilters().mPacks.SelectItem("Core", true, true, true);
    const Strings filters = strip.GetShownItems();
    ASSERT_EQ(filters.size(), 2u);
    // Right at the text's end takes the first filter, Right along them, then back to the text.
    ASSERT_NO_FATAL_FAILURE(Type("a"));
    ASSERT_NO_FATAL_FAILURE(Key("Right", [&] { return ring(0); }));
    EXPECT_EQ(strip.getTitle().toStdString(),
              filters[0] + ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.");
    ASSERT_NO_FATAL_FAILURE(Key("Right", [&] { return ring(1); }));
    // The item with the ring is drawn as under the pointer, the other not.
    EXPECT_TRUE(strip.GetItemButton(1)->IsHovered());
    EXPECT_FALSE(strip.GetItemButton(0)->IsHovered());
    ASSERT_NO_FATAL_FAILURE(Key("Right", inEditor));
    EXPECT_FALSE(strip.GetItemButton(1)->IsHovered());
    // Left only from the text's start, to the last filter; Return removes the filter with the
    // ring, the rows follow, and with the last one gone the keyboard is back in the text.
    ASSERT_NO_FATAL_FAILURE(Key("Left", [&] { return mBar->GetEditor().getCaretPosition() == 0; }));
    EXPECT_TRUE(inEditor());
    ASSERT_NO_FATAL_FAILURE(Key("Left", [&] { return ring(1); }));
    ASSERT_NO_FATAL_FAILURE(Key("Return", [&] { return strip.GetShownItems() == Strings{filters[0]}; }));
    EXPECT_TRUE(ring(0));
    EXPECT_EQ(mController->GetActiveFilters().GetEntries().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Key("Return", [&] { return strip.GetShownItems().empty(); }));
    EXPECT_TRUE(UiSession::RunUntil(inEditor, 20s));
    EXPECT_EQ(RowNames(), SqlTypeNames("WHERE p.name LIKE '%a%'"));

    // Tab leaves the editor for the field, where the arrows look for filters too.
    ASSERT_NO_FATAL_FAILURE(Key("Tab", [&] { return mBar->hasKeyboardFocus(false); }));
    ASSERT_NO_FATAL_FAILURE(Key("Left", [&] { return told.size() == 3; }));
    EXPECT_EQ(told.back(), "No active filter");
    PresetBrowserController::SetAnnouncementPoster({});
    PresetBrowserController::SetAnnouncementsEnabled(false);
}

namespace
{
// The rows of a search or a filter read on the controller's worker, as in the product: they come
// when the test hands them over.
class SearchDialogWithWorker : public SearchDialog
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearchDialog::SetUp());
        mController->SetBackgroundPoster(mTasks.Poster());
    }
    void TearDown() override { mController->SetBackgroundPoster(nullptr); }
    void RunUntilRefilled()
    {
        while (mController->IsRefillPending())
            ASSERT_TRUE(mTasks.RunNext()) << "no refill came back";
    }
    Corvane::JuceCorvaneLib::Test::PostedTasks mTasks;
};
} // namespace

// Return typed before the search's rows come, or a label chosen before its filter's rows come:
// the preset loaded with the first row is the first of the rows asked for, not of those before.
TEST_F(SearchDialogWithWorker, TheFirstRowLoadedIsTheFirstOfTheRowsAskedFor)
{
    PresetsResultList& list = *mPage->GetPresetList();
    // Return right after the text: the search is still to be read.
    ASSERT_NO_FATAL_FAILURE(Click(*mBar));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mBar->GetEditor().hasKeyboardFocus(false); }, 20s));
    mManager.mLoadedPaths.clear();
    ASSERT_TRUE(XdoTool({"type", "--delay", "30", "cold"}));
    ASSERT_NO_FATAL_FAILURE(Key("Return", [&] { return !mBar->IsRefreshPending() && mController->IsRefillPending(); }));
    ASSERT_NO_FATAL_FAILURE(RunUntilRefilled());
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.hasKeyboardFocus(false); }, 20s));
    ASSERT_EQ(RowNames(), Strings{"Cold Lead"});
    EXPECT_EQ(mManager.mLoadedPaths, Strings{mController->GetFilters().mPresetList[0].filePath});

    // A bank chosen among the suggestions of "a": the rows of the bank, not of the search.
    ASSERT_NO_FATAL_FAILURE(Type("a"));
    ASSERT_NO_FATAL_FAILURE(RunUntilRefilled());
    ASSERT_TRUE(UiSession::RunUntil([&] { return mDialog->IsOpen(); }, 20s));
    ASSERT_EQ(Labels().back(), "Bank Extra");
    mManager.mLoadedPaths.clear();
    ASSERT_NO_FATAL_FAILURE(Click(*mDialog->GetItems().back()));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mDialog->IsOpen(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(RunUntilRefilled());
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.hasKeyboardFocus(false); }, 20s));
    ASSERT_EQ(RowNames(), SqlTypeNames("WHERE k.name = 'Extra'"));
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{0});
    EXPECT_EQ(mManager.mLoadedPaths, Strings{mController->GetFilters().mPresetList[0].filePath});
}
