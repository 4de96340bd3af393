/*
 * Sets up what the browser tests share: preset files in a temporary folder, a controller that
 * indexes them, and a page built over that controller from document text, which can also be shown
 * in a real window and driven by the X server's pointer. The calls depend on each other: BuildPage
 * indexes the library before it builds, the row and item lookups read the page it leaves in mPage,
 * and Show puts the built view into the window that MoveTo and Drag act on. The document texts are
 * edited by searching for exact fragments, so changing a text can break the functions that cut
 * into it.
 */
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace Corvane::Test
{

using namespace JuceCorvaneLib;
namespace fs = boost::filesystem;

namespace
{
// The search bar's dialog: its eight rows, each a caption and the flex row of its labels.
std::string SearchResultDialogElement()
{
    // Eight rows of 24 pixels make 192, the height given to both the dialog and its flex-vertical
    // below. A ninth row would need those two heights raised to 216.
    const std::pair<const char*, const char*> rows[] = {
        {"Instrument", "INSTR."}, {"Type", "TYPE"},         {"Subtype", "SUBTYPE"},   {"Style", "STYLE"},
        {"Banks", "BANK"},        {"SoundStore", "STORE"}, {"Designer", "DESIGNER"}, {"Artist", "ARTIST"}};
    std::string element = R"(    <search-result-dialog title="SearchResultDialog" x="100" y="28" w="300" h="192" hide="1" bg-color="FF2A2F3A" hover-color="FF2E6AB0"
      item-bg-color="FF323845" item-text-color="FFE6E9EF" item-text-color-active="FFFFB628" item-h="18" item-gap="4"
      item-padding="12" char-width="7" item-fontsize="12" item-rounded-corners-size="4">
      <flex-vertical title="Search Result Rows" x="0" y="0" w="300" h="192">
)";
    int y = 0;
    // The first string of a pair becomes part of three titles, for example "Banks Filter Zone",
    // "Banks Filter Caption" and "Banks Filter Result"; the second is just the text shown, here
    // "BANK".
    for (const auto& [zone, caption] : rows)
    {
        const std::string name(zone);
        // The caption takes x 0 to 60 (6 pixels of indent and 54 of width) and the result row the
        // remaining 240 of the zone's 300 pixels.
        element += "        <smartcomponent title=\"" + name + " Filter Zone\" x=\"0\" y=\"" + std::to_string(y) +
                   "\" w=\"300\" h=\"24\">\n          <label title=\"" + name +
                   " Filter Caption\" x=\"6\" y=\"0\" w=\"54\" h=\"24\" text=\"" + caption +
                   "\" text-color=\"FF8F98A8\" text-fontsize=\"10\" text-justify=\"l\"/>\n          <flex-horizontal title=\"" +
                   name + " Filter Result\" x=\"60\" y=\"0\" w=\"240\" h=\"24\" align-items=\"center\" text-fontsize=\"12\"/>\n"
                   "        </smartcomponent>\n";
        // The rows start at 0, 24, 48 and so on; the eighth starts at 168 and ends at 192, flush
        // with the dialog's bottom edge.
        y += 24;
    }
    return element + "      </flex-vertical>\n    </search-result-dialog>\n";
}

std::string WithSearchResultDialog(std::string inDocument)
{
    const std::string mark = "%SEARCH_RESULT_DIALOG%";
    // The marker must occur in the document: without it find gives npos and replace throws
    // std::out_of_range, which here would happen during static initialisation, before a test runs.
    return inDocument.replace(inDocument.find(mark), mark.size(), SearchResultDialogElement());
}
} // namespace

// Built at run time during static initialisation, so read it from functions and not from another
// source file's namespace-scope initialisers. The marker stands after the closing presetbrowser
// tag, which makes the dialog a sibling of the page, later in the document. Titles, indentation
// and closing tags matter here: EditingDocument and PageDocumentWith search for them literally.
const std::string kBrowserPageDocument = WithSearchResultDialog(R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
    <predefined-style title="Filter" bg-color="FF262B35" text-color="FFC3C9D4" text-fontsize="12" item-h="20" padding="2"
      elem-by-row="1" item-bg-color="FF323845" item-active-color="FF2E6AB0" item-hover-color="FF3A4150"
      text-color-active="FFFFFFFF" item-disable-color="FF5A6272" item-rounded-corners-size="3"/>
    <predefined-style title="Header Button" bg-color="FF1E222A" text-color="FF8F98A8" text-fontsize="12"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <presetbrowser title="Browser" x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartfilledcomponent title="List Types Filter" x="0" y="30" w="100" h="120" predefined-style="Filter"/>
      <smartfilledcomponent title="List Packs Filter" x="0" y="160" w="100" h="120" predefined-style="Filter"/>
      <smartsearchbarpresetbrowser title="searchbar" x="100" y="0" w="300" h="28" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="13" refresh-delay="50"/>
      <presetbrowserresultlistheader title="PRL Header" x="100" y="30" w="300" h="30" predefined-style="List">
        <button title="PRL Header Favorites Button" x="0" y="6" w="18" h="18" predefined-style="Header Button" icon-font="Corvane.ttf" icon-text="&#xEAAC;" icon-fontsize="14"/>
        <button title="PRL Header Featured Button" x="80" y="6" w="18" h="18" predefined-style="Header Button" icon-font="Corvane.ttf" icon-text="&#xE900;" icon-fontsize="14"/>
        <button title="PRL Header Sort Button 1" x="70" y="6" w="16" h="18" monostable="true" predefined-style="Header Button" text=""/>
        <button title="PRL Header Sort Button 2" x="170" y="6" w="16" h="18" monostable="true" predefined-style="Header Button" text=""/>
        <button title="PRL Header Sort Button 3" x="270" y="6" w="16" h="18" monostable="true" predefined-style="Header Button" text=""/>
      </presetbrowserresultlistheader>
      <zoomablecomponent title="PRL Scroll" x="100" y="60" w="300" h="240" attached_comp="PRL Body" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="300" h="240" predefined-style="List"/>
      </zoomablecomponent>
      <preset-viewer title="Preset Info" x="0" y="0" w="100" h="28" bg-color="FF1B1E24">
        <label title="Preset Name Editor" x="4" y="4" w="96" h="20" text-color="FFE6E9EF" text-fontsize="12" text-justify="l"/>
        <label title="Preset Sound Designer Editor" x="0" y="0" w="1" h="1"/>
        <label title="Preset Pack Selector" x="0" y="0" w="1" h="1"/>
        <label title="Preset Type Selector" x="0" y="0" w="1" h="1"/>
      </preset-viewer>
    </presetbrowser>
%SEARCH_RESULT_DIALOG%  </components>
  <actions>
    <connect src="Browser" signal="ResultListSelectionChanged" dest="Preset Info" slot="ShowSelectedPreset"/>
  </actions>
</rootnode>)");

std::string EditingDocument()
{
    // Works on a copy, since the shared document is const and serves the other tests unchanged.
    std::string document = kBrowserPageDocument;
    for (const char* field : {"Preset Name Editor", "Preset Sound Designer Editor"})
    {
        const std::string label = std::string("<label title=\"") + field + "\"";
        // Swaps just the opening of the tag. The position and style attributes that follow stay as
        // they are, and because the labels close themselves there is no end tag to rename.
        document.replace(document.find(label), label.size(), std::string("<textbox title=\"") + field + "\" editable=\"true\"");
    }
    const std::string end = "</preset-viewer>";
    // The end tag is replaced by the new text box followed by the same end tag, so the box becomes
    // the last child of the preset viewer.
    document.replace(document.find(end), end.size(),
                     "<textbox title=\"Preset Comments Editor\" x=\"0\" y=\"0\" w=\"90\" h=\"20\" editable=\"true\"/>" + end);
    return document;
}

std::string PageDocumentWith(const std::string& inPageElements, const std::string& inConnections)
{
    std::string page = kBrowserPageDocument;
    // The search text includes the line break and four spaces before the end tag, so the page's
    // indentation is part of the contract. The elements go in ahead of that line break and should
    // therefore begin with one of their own, as kPresetSavePopupElement does.
    page.insert(page.find("\n    </presetbrowser>"), inPageElements);
    // The position is searched for after the first insertion, which has shifted the actions
    // further down. The new connections land before the existing one from the browser to the
    // preset viewer.
    page.insert(page.find("<actions>") + std::string("<actions>").size(), inConnections);
    return page;
}

// Starts with a line break and ends without one, which fits the point where PageDocumentWith
// inserts page elements. Its children are placed relative to the popup's own corner at (50, 40).
const char* const kPresetSavePopupElement = R"(
      <preset-save-popup title="PresetSavePopup" x="50" y="40" w="300" h="210" hide="1">
        <label title="PresetSavePopup Toolbar_Save Title" x="10" y="4" w="280" h="20"/>
        <textbox title="PresetSavePopup Save Preset Name Editor" x="10" y="30" w="280" h="22" editable="true"/>
        <textbox title="PresetSavePopup Save Author Name Editor" x="10" y="56" w="280" h="22" editable="true"/>
        <browsercombobox title="PresetSavePopup Save Pack Selector" x="10" y="82" w="280" h="22" item-type="Packs">
          <textbox title="Pack text" x="0" y="0" w="258" h="22" editable="true"/><button title="Pack button" x="258" y="0" w="22" h="22"/>
        </browsercombobox>
        <browsercombobox title="PresetSavePopup Save Type Selector" x="10" y="108" w="280" h="22" item-type="Types">
          <textbox title="Type text" x="0" y="0" w="258" h="22" editable="true"/><button title="Type button" x="258" y="0" w="22" h="22"/>
        </browsercombobox>
        <textbox title="PresetSavePopup Save Comment Name Editor" x="10" y="134" w="280" h="40" editable="true"/>
        <button title="PresetSavePopup Save Buttons Cancel" x="10" y="180" w="80" h="22" text="Cancel"/>
        <button title="PresetSavePopup Save Buttons Ok" x="210" y="180" w="80" h="22" text="Save"/>
      </preset-save-popup>)";

// Like the save popup this is a pointer to a literal, ready before any run-time initialisation,
// unlike the page document. Both popups share the same rectangle and are hidden at first; in both,
// button 1 is at the right and button 2 at the left.
const char* const kViewPopupsElements = R"(
    <text-input-popup title="TextInputPopup" x="80" y="60" w="240" h="130" hide="1" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
      <label title="TextInputPopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
      <label title="TextInputPopup Message" x="10" y="34" w="220" h="10" text-color="FFD8DEE9"/>
      <textbox title="TextInputPopup Text Entry" x="10" y="50" w="220" h="26" editable="true" bg-color="FF1E1E1E" text-color="FFFFFFFF"/>
      <button title="TextInputPopup Buttons 1" x="140" y="96" w="90" h="24" monostable="true" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
      <button title="TextInputPopup Buttons 2" x="10" y="96" w="90" h="24" monostable="true" bg-color="FF4C566A" text-color="FFFFFFFF"/>
    </text-input-popup>
    <message-popup title="MessagePopup" x="80" y="60" w="240" h="130" hide="1" bg-color="FF23252B" border-color="FF6A6F7A" border="1">
      <label title="MessagePopup Title" x="10" y="8" w="220" h="22" text-color="FFFFFFFF" text-fontsize="16"/>
      <label title="MessagePopup Message" x="10" y="34" w="220" h="50" text-color="FFD8DEE9" text-justify="tl" text-multiline="1"/>
      <button title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" monostable="true" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
      <button title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" monostable="true" bg-color="FF4C566A" text-color="FFFFFFFF"/>
    </message-popup>
)";

// Writes one file per spec and only then creates the controller, so the files are already on disk
// when Initialize runs. The reference returned, like mController, does not own the controller: the
// manager does.
PresetBrowserController& BrowserLibrary::Index(const std::vector<LibrarySpec>& inPresets)
{
    for (const LibrarySpec& spec : inPresets)
    {
        PresetData preset;
        preset.mId.mName = spec.name;
        preset.mId.mBank = spec.bank;
        // Must agree with the User or Factory folder chosen for the path below, as both come from
        // the same flag.
        preset.mId.mIsFactory = !spec.user;
        preset.mId.mInstrument = int32_t(PresetBrowserController::kOwnInstrumentId);
        preset.mId.mSoundDesigner = spec.designer;
        preset.mId.mType = spec.type;
        preset.mId.mSubtype = spec.subtype;
        preset.mValues["Volume"] = 0.5f;
        // The file is named after the preset, with no extension added. Amber Pad of SmallLibrary
        // goes to the product's folder, then Factory/Core/Amber Pad.
        const fs::path path = mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / (spec.user ? "User" : "Factory") / spec.bank /
                               spec.name;
        // The parent folders have to exist before the file is written. For the second preset of a
        // bank they already do, and create_directories accepts that.
        fs::create_directories(path.parent_path());
        WritePresetFile(path.string(), preset);
    }
    auto controller = std::make_unique<PresetBrowserController>(
        DatabasePath(), &mManager, std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    controller->Initialize(true, false, false);
    // The raw pointer is taken before the move below, which leaves the local unique_ptr null.
    mController = controller.get();
    mManager.SetPresetBrowserController(std::move(controller));
    return *mController;
}

std::string BrowserLibrary::Sql(const std::string& inQuery) const
{
    // Queries the database file through sqlite3 instead of asking the controller, so a test can
    // compare what was stored with what the browser shows.
    return JuceCorvaneLib::Test::TrimLines(JuceCorvaneLib::Test::RunSqlite3(DatabasePath(), inQuery));
}

// Reports a failed build without ending the test, because a fatal assertion cannot be used in a
// function that returns a value. Callers must check the result for null before using the page.
PresetBrowser* BrowserPageTest::BuildPage(const std::vector<LibrarySpec>& inPresets, const std::string& inDocument)
{
    UseBuiltContent();
    Index(inPresets);
    // Set before Build, so that the page is built against the manager that already holds the
    // indexed controller.
    mPresetManager = &mManager;
    if (!Build(inDocument))
    {
        ADD_FAILURE() << Error();
        return nullptr;
    }
    // Stays null as well when the document has no element titled "Browser" or that element is of
    // another type; this case adds no failure of its own.
    mPage = dynamic_cast<PresetBrowser*>(Find("Browser"));
    return mPage;
}

std::vector<std::string> BrowserPageTest::RowNames() const
{
    std::vector<std::string> names;
    for (const SBrowserRow& row : mPage->GetPresetList()->mRows)
        names.push_back(row.mTexts[0]);
    return names;
}

juce::Point<float> BrowserPageTest::ItemCentre(const std::string& inPanel, const std::string& inItem) const
{
    auto& panel = *dynamic_cast<SmartFilledComponent*>(Find(inPanel));
    const auto& shown = panel.GetShownItems();
    const auto found = std::find(shown.begin(), shown.end(), inItem);
    EXPECT_NE(found, shown.end()) << inItem << " is not shown in " << inPanel;
    // The iterator's distance from the start is the item's index among the items shown now, so the
    // bounds follow the panel's current content.
    const juce::Rectangle<int> item = panel.GetItemBounds(int(found - shown.begin()));
    return mView->getLocalPoint(&panel, item.getCentre()).toFloat();
}

const std::vector<LibrarySpec>& BrowserPageTest::SmallLibrary()
{
    // Created at the first call, so it does not depend on static initialisation order. The
    // initials run from A to G in the order listed, which keeps the sequence the same when sorted
    // by name. All seven are factory presets without a subtype, by the defaults of LibrarySpec.
    static const std::vector<LibrarySpec> presets = {
        {"Core", "Amber Pad", "Pad", "Mara"},   {"Core", "Brass Stab", "Brass", "Ivo"},
        {"Core", "Cold Lead", "Lead", "Mara"},  {"Core", "Deep Bass", "Bass", "Ivo"},
        {"Extra", "Echo Pad", "Pad", "Ivo"},    {"Extra", "Fuzz Bass", "Bass", "Mara"},
        {"Extra", "Glass Keys", "Keys", "Ivo"},
    };
    return presets;
}

BrowserPageOnScreen::~BrowserPageOnScreen()
{
    // The window only borrows the view, which belongs to the base class. It is detached here,
    // while both still exist, because mHost is destroyed before the base.
    mHost.removeAllChildren();
    mHost.removeFromDesktop();
}

void BrowserPageOnScreen::Show()
{
    using namespace std::chrono_literals;
    // The page's point (x, y) is from here on the screen's (40 + x, 40 + y), and the size equals
    // that of the test documents.
    mHost.setBounds(40, 40, 400, 300);
    mHost.addAndMakeVisible(*mView);
    mHost.addToDesktop(0);
    mHost.setVisible(true);
    mHost.toFront(true);
    // The window system answers asynchronously, so the messages run until the window is really
    // there. A failure here returns only from Show, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHost.isShowing() && mHost.getPeer() != nullptr; }, 20s));
}

void BrowserPageOnScreen::MoveTo(juce::Point<int> inScreen)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inScreen.x), std::to_string(inScreen.y)}));
    // xdotool moves the pointer in another process; waiting until the toolkit reports exactly this
    // position keeps the following step from acting on the old one.
    ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == inScreen; }, 20s));
}

void BrowserPageOnScreen::Drag(juce::Point<int> inFrom, juce::Point<int> inTo, const std::function<bool()>& inOver)
{
    using namespace std::chrono_literals;
    MoveTo(inFrom);
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    // A short move with the button down turns the press into a drag. Starting at a row's centre,
    // 12 pixels into a height of 24, 9 more end at 21, still inside the same row.
    MoveTo(inFrom + juce::Point<int>(0, 9));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHost.isDragAndDropActive(); }, 20s));
    MoveTo(inTo + juce::Point<int>(4, 3));
    // The pointer arrives beside the goal first and then moves once more, so a target around it
    // sees a move after the entry.
    MoveTo(inTo);
    // The button is still down here, so the caller's condition can look at states that exist only
    // during the drag, such as a lit target.
    ASSERT_TRUE(UiSession::RunUntil(inOver, 20s));
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mHost.isDragAndDropActive(); }, 20s));
    // Leaves a little time after the drag has ended before the caller checks its results.
    UiSession::RunFor(50ms);
}

juce::Point<int> BrowserPageOnScreen::RowOnScreen(const std::string& inName) const
{
    const auto names = RowNames();
    const int row = int(std::find(names.begin(), names.end(), inName) - names.begin());
    PresetsResultList& list = *mPage->GetPresetList();
    const int h = list.GetRowHeight();
    // Rows are stacked from the list's own top: the row with index 2 at a height of 24 has its
    // centre at 2 * 24 + 12 = 60. The conversion to the screen takes in the window's position and
    // any scrolling. The name must be among the rows.
    return list.localPointToGlobal(juce::Point<int>(list.getWidth() / 2, row * h + h / 2));
}

} // namespace Corvane::Test
