// The preset browser of the product's panel in the headless host under a private X server, driven
// by the X server's own mouse and keyboard: the Browse button opens it over the panel, a type
// filter (taken away again under the list), the search and a type it suggests narrow the rows to
// the factory presets the database holds, a double click
// and the arrow keys load presets (the host hears the new values) whose information shows, a header
// arrow reorders the rows, and Close gives the panel back. The preset bar's Save asks for a name
// in the save dialog and saves a user preset, with the styles and genres pressed there, that the
// list, the database, the folder and a new instance of the plug-in hold; saving it again under its name asks before overwriting. A row
// dragged onto a tag of the tag list is tagged (the tag file and the database agree), and a press
// on the tag shows only the presets it carries. A playlist made by New takes rows dragged onto it,
// the database and its file agree, a click in its editor loads one and a drag there reorders them;
// the host's program changes then load the song's presets by number.
// The preset menu of the information's "..." button tags the loaded preset and adds it to a
// playlist, made from the same menu; a right click on a row loads it and opens its menu.

#include "ProductBrowserHost.h"

#include <algorithm>

using namespace ProductTest;

namespace
{

TEST_F(ProductBrowser, OpensFromThePresetBarFiltersSearchesLoadsSortsAndCloses)
{
    OpenEditor();
    Screenshot();
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Browser Button").getCentre()));
    const int all = SqlCount("");
    ASSERT_GT(all, kShownRows);
    ASSERT_TRUE(ShowsRows(kShownRows)) << "the list shows " << ShownRows() << " rows";   // as many as fit
    EXPECT_TRUE(ShowsPicture("product_browser_open"));
    const juce::Image open = Screenshot();

    // The types column lists the factory bank's types in order: "Bass" first.
    ASSERT_TRUE(ClickAt(FilterItemCentre("Browser Types Scroll", 0)));
    const int bass = SqlCount(" AND t.name = 'Bass'");
    ASSERT_GT(bass, 0);
    EXPECT_TRUE(ShowsRows(bass)) << ShownRows() << " rows, " << bass << " basses";
    EXPECT_TRUE(ShowsPicture("product_browser_type_filter"));
    // The filter shows under the list; a press there takes it away.
    const juce::Rectangle<int> strip = PanelBounds("Active Filters");
    ASSERT_TRUE(ClickAt({strip.getX() + 40, strip.getY() + 15}));
    EXPECT_TRUE(ShowsRows(kShownRows));

    // Typing narrows the rows once typing pauses and offers the matching type under the field.
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "pad"}));
    // The search looks into names and comments.
    const int pads = SqlCount(" AND (LOWER(p.name) LIKE '%pad%' OR LOWER(p.comment) LIKE '%pad%')");
    ASSERT_GT(pads, 0);
    EXPECT_TRUE(ShowsRows(pads)) << ShownRows() << " rows, " << pads << " presets say pad";
    const juce::Rectangle<int> bar = PanelBounds("searchbar");
    EXPECT_TRUE(WaitFor(
        [&] {
            return CaptureScreen({bar.getX() + 4, bar.getBottom() + 4, 4, 4}).getPixelAt(1, 1) == juce::Colour(0xFF2A2F3Au);
        },
        10s))
        << "no suggestion under the search field";
    EXPECT_TRUE(ShowsPicture("product_browser_search"));
    // Down walks into the suggestions, Return makes the first (the type) a filter: the field
    // empties and the rows are that type's; the strip takes the filter away again.
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    const int padType = SqlCount(" AND t.name = 'Pad'");
    ASSERT_GT(padType, 0);
    EXPECT_TRUE(ShowsRows(std::min(padType, kShownRows))) << ShownRows() << " rows, " << padType << " pads";
    ASSERT_TRUE(ClickAt({strip.getX() + 40, strip.getY() + 15}));
    EXPECT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(ClickAt(PanelBounds("clear_searchbar_button").getCentre()));
    EXPECT_TRUE(ShowsRows(kShownRows));

    // A double click on a row loads its preset; the arrow key loads the next one.
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(ClickAt(RowCentre(2), 2));
    EXPECT_TRUE(WaitForPresetLoad()) << "the host heard no new values";
    ASSERT_TRUE(XdoTool({"key", "Down"}));
    EXPECT_TRUE(WaitForPresetLoad()) << "Down loaded nothing";
    // The information column shows the selected preset's fields.
    EXPECT_TRUE(ShowsPicture("product_browser_info"));

    // The type column's arrow reorders the rows.
    const juce::Image before = CaptureScreen(PanelBounds("PRL Scroll"));
    ASSERT_TRUE(ClickAt(PanelBounds("PRL Header Sort Button 2").getCentre()));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            return Corvane::Test::ComparePictures(CaptureScreen(PanelBounds("PRL Scroll")), before, 12).mShare > 0.01;
        },
        10s));
    EXPECT_TRUE(ShowsRows(kShownRows));

    // Close: the panel shows again where the list was (its knobs show the preset loaded).
    const juce::Rectangle<int> filters = PanelBounds("PRL Scroll");
    ASSERT_TRUE(ClickAt(PanelBounds("Browser Close Button").getCentre()));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(150ms);
            return Corvane::Test::ComparePictures(CaptureScreen(filters), open.getClippedImage(filters), 12).mShare > 0.05;
        },
        20s));
}

TEST_F(ProductBrowser, SavesAUserPresetUnderANewNameThatStaysAfterARestartAndAsksBeforeOverwriting)
{
    OpenEditor();
    const juce::Image before = Screenshot();
    const juce::Rectangle<int> dialog = PanelBounds("PresetSavePopup");
    const juce::Rectangle<int> question = PanelBounds("MessagePopup");
    // Whether the area shows something else than the panel (a popup over it).
    double last = 0.0;   // the share of the last look, for the failure message
    const auto covered = [&](juce::Rectangle<int> inArea, bool inCovered) {
        return WaitFor(
            [&] {
                const double share =
                    Corvane::Test::ComparePictures(CaptureScreen(inArea), before.getClippedImage(inArea), 12).mShare;
                last = share;
                return inCovered ? share > 0.25 : share < 0.01;
            },
            20s);
    };
    // The dialog over the panel; half a second after it opens its name field takes the keys.
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Save Button").getCentre()));
    ASSERT_TRUE(covered(dialog, true)) << "no save dialog " << last;
    ASSERT_TRUE(Focused("PresetSavePopup Save Preset Name Editor"));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Night Glow"}));
    ASSERT_TRUE(ClickAt(PanelBounds("PresetSavePopup Save Comment Name Editor").getCentre()));
    ASSERT_TRUE(Focused("PresetSavePopup Save Comment Name Editor"));
    ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "made in the test"}));
    // The sound's first two styles pressed on, the first taken off again, the first genre on.
    for (int item : {0, 1, 0})
        ASSERT_TRUE(ClickAt(FilterItemCentre("Save Styles Scroll", item)));
    ASSERT_TRUE(ClickAt(FilterItemCentre("Save Genres Scroll", 0)));
    EXPECT_TRUE(ShowsPicture("product_save_dialog"));
    // A new style: the wheel down to the end of the styles, where " + " opens a field for its name.
    const juce::Rectangle<int> stylesScroll = PanelBounds("Save Styles Scroll");
    ASSERT_TRUE(MovePointer(stylesScroll.getCentre()));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "40", "--delay", "10", "5"}));
    // The last item is the lowest one drawn over the list's background.
    int plusBottom = 0;
    ASSERT_TRUE(WaitFor([&] {
        const juce::Image shot = CaptureScreen(stylesScroll);
        for (int y = shot.getHeight() - 1; y > 0 && plusBottom == 0; --y)
            if (shot.getPixelAt(10, y) != juce::Colour(0xFF1E222Au))
                plusBottom = stylesScroll.getY() + y;
        return plusBottom > stylesScroll.getY() + 24;
    }, 20s));
    ASSERT_TRUE(ClickAt({stylesScroll.getCentreX(), plusBottom - 10}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Glassy"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    EXPECT_TRUE(ShowsPicture("product_save_dialog_new_style"));
    ASSERT_TRUE(ClickAt(PanelBounds("PresetSavePopup Save Buttons Ok").getCentre()));
    EXPECT_TRUE(covered(dialog, false));

    // The file in the user folder's "User" bank, its row, and the list's only row for its name.
    const std::filesystem::path file =
        std::filesystem::path(Database()).parent_path() / "Lumo V" / "User" / "User" / "Night Glow";
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }, 20s)) << file;
    EXPECT_TRUE(WaitFor([&] { return SqlCount(" AND p.name = 'Night Glow' AND p.comment = 'made in the test'") == 1; },
                        20s));
    // Its characteristics: a genre, the second style and the new one.
    EXPECT_EQ(Sql("SELECT ct.name, c.name = 'Glassy' FROM Preset_Characteristics pc JOIN Characteristics c ON "
                  "c.key_id = pc.characteristic_key JOIN Characteristics_Types ct ON ct.key_id = c.type_key JOIN Preset_Id p "
                  "ON p.key_id = pc.preset_key WHERE p.name = 'Night Glow' ORDER BY ct.name, c.name = 'Glassy'"),
              "Genres|0\nStyles|0\nStyles|1");
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Browser Button").getCentre()));
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "night glow"}));
    EXPECT_TRUE(ShowsRows(1)) << ShownRows() << " rows";
    // Selected there, its information takes one more style at a press (the first, two a row).
    const auto styles = [&] {
        return Sql("SELECT COUNT(*) FROM Preset_Characteristics pc JOIN Characteristics c ON c.key_id = pc.characteristic_key "
                   "JOIN Characteristics_Types ct ON ct.key_id = c.type_key JOIN Preset_Id p ON p.key_id = pc.preset_key "
                   "WHERE p.name = 'Night Glow' AND ct.name = 'Styles'");
    };
    ASSERT_EQ(styles(), "2");
    ASSERT_TRUE(ClickAt(RowCentre(0)));
    const juce::Rectangle<int> infoStyles = PanelBounds("Info Styles Scroll");
    ASSERT_TRUE(WaitFor([&] { return ClickAt({infoStyles.getX() + 50, infoStyles.getY() + 15}) && styles() == "3"; }, 20s))
        << styles() << " styles";
    ASSERT_TRUE(ClickAt(PanelBounds("clear_searchbar_button").getCentre()));
    EXPECT_TRUE(ShowsRows(kShownRows)) << ShownRows() << " rows after clearing the search";
    // A press beside the list first: the search's suggestions, when they show, take the first press
    // outside them to close (Close would not hear it).
    ASSERT_TRUE(ClickAt(PanelBounds("Browser Close Button").getCentre() - juce::Point<int>(0, 40)));
    ASSERT_TRUE(ClickAt(PanelBounds("Browser Close Button").getCentre()));
    ASSERT_TRUE(covered(dialog, false)) << "the browser did not close " << last;

    // The bar now shows the saved preset: Save offers its name again and asks before writing over
    // it; Cancel there gives the dialog back, whose Cancel leaves the file as it was.
    const auto written = std::filesystem::last_write_time(file);
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Save Button").getCentre()));
    ASSERT_TRUE(covered(dialog, true));
    ASSERT_TRUE(ClickAt(PanelBounds("PresetSavePopup Save Buttons Ok").getCentre()));
    // The question in the middle, the dialog's Save button below it gone.
    const juce::Rectangle<int> saveButton = PanelBounds("PresetSavePopup Save Buttons Ok");
    const juce::Point<int> save{saveButton.getX() + 6, saveButton.getCentreY()};
    const auto saveShown = [&](bool inShown) {
        return WaitFor([&] { return (CaptureScreen({save.x, save.y, 1, 1}).getPixelAt(0, 0) == juce::Colour(0xFF2E6AB0u)) == inShown; },
                       20s);
    };
    EXPECT_TRUE(covered(question, true) && saveShown(false)) << "no overwrite question " << last;
    EXPECT_TRUE(ShowsPicture("product_save_overwrite"));
    ASSERT_TRUE(ClickAt(PanelBounds("MessagePopup Buttons 2").getCentre()));
    ASSERT_TRUE(saveShown(true)) << "Cancel did not bring the dialog back";
    ASSERT_TRUE(ClickAt(PanelBounds("PresetSavePopup Save Buttons Cancel").getCentre()));
    EXPECT_TRUE(covered(dialog, false));
    EXPECT_EQ(std::filesystem::last_write_time(file), written);

    // A new instance of the plug-in lists the preset.
    CloseEditor();
    mPlugin.reset();
    mPlugin = PreparedInstance(*mModule, mRunLoop.get());
    ASSERT_TRUE(mPlugin);
    OpenEditor();
    Screenshot();
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Browser Button").getCentre()));
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "night glow"}));
    EXPECT_TRUE(ShowsRows(1)) << ShownRows() << " rows after the restart";
}

TEST_F(ProductBrowser, ARowDraggedOntoATagIsTaggedAndThePressedTagShowsItsPresets)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const auto tagged = [&](const std::string& inTag) {
        return TrimLines(RunSqlite3(Database(), "SELECT p.file_path FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = "
                                                "pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = '" +
                                                    inTag + "'"));
    };
    ASSERT_EQ(tagged("Orange"), "");

    // The second row dragged by the pointer onto Orange, the second tag (24 px items, 4 px apart).
    const juce::Rectangle<int> tags = PanelBounds("Browser Tags Scroll");
    const juce::Point<int> orange{tags.getX() + 60, tags.getY() + 28 + 12};
    const juce::Point<int> row = RowCentre(1);
    const auto move = MovePointer;
    ASSERT_TRUE(move(row));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    for (int step = 1; step <= 12; ++step)
    {
        ASSERT_TRUE(move(row + (orange - row) * step / 12));
        std::this_thread::sleep_for(30ms);
    }
    // Resting on the tag: it lights while the drag is over it.
    EXPECT_TRUE(WaitFor([&] { return CaptureScreen({tags.getX() + 150, orange.y, 1, 1}).getPixelAt(0, 0) == juce::Colour(0xFF2E6AB0u); },
                        20s));
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] { return !tagged("Orange").empty(); }, 20s));
    const std::string path = tagged("Orange");
    EXPECT_EQ(path.find('\n'), std::string::npos) << "more than the dragged preset: " << path;
    // The database and the tag file hold the same preset: a factory preset of the bundle by the
    // place it stands for under the data folder.
    std::string file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mDataFolder))
        if (entry.path().filename() == "Orange.json")
            file = xml_tools::ReadFileToString(entry.path().string());
    const std::string presets = std::filesystem::path(Database()).parent_path().string();
    ASSERT_EQ(path.rfind(presets + "/Lumo V/Factory/", 0), 0u) << path;
    EXPECT_NE(file.find("\"" + path.substr(presets.size()) + "\""), std::string::npos) << file;

    // A press on Orange lists that preset alone (the pointer comes to it anew: the drop left it
    // there unseen by the tag); All lists every preset again.
    ASSERT_TRUE(move(orange + juce::Point<int>(0, 40)));
    ASSERT_TRUE(ClickAt(orange));
    EXPECT_TRUE(ShowsRows(1)) << ShownRows() << " rows under Orange";
    EXPECT_TRUE(ShowsPicture("product_browser_tag"));
    ASSERT_TRUE(ClickAt(PanelBounds("Browser Tags All Button").getCentre()));
    EXPECT_TRUE(ShowsRows(kShownRows));
}

TEST_F(ProductBrowser, APlaylistMadeByNewTakesDraggedRowsThatItsEditorShowsAndLoads)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const auto sql = [&](const std::string& inQuery) { return TrimLines(RunSqlite3(Database(), inQuery)); };
    const auto inPlaylist = [&] {
        return sql("SELECT p.name FROM Playlist_Presets pp JOIN Preset_Id p ON p.key_id = pp.preset_key JOIN Playlist_Songs s ON "
                   "s.key_id = pp.song_key ORDER BY s.idx, pp.idx");
    };

    // New, then Return in the naming popup: "Playlist 1" with its first song.
    ASSERT_TRUE(ClickAt(PanelBounds("New Playlist Button").getCentre()));
    // Return in its field once the field takes the keys.
    ASSERT_TRUE(AcceptName());
    ASSERT_TRUE(WaitFor([&] { return sql("SELECT name FROM Playlists_V2") == "Playlist 1"; }, 20s));
    // Its song is written after it: the reader may see the playlist first.
    EXPECT_TRUE(WaitFor([&] { return sql("SELECT name FROM Playlist_Songs") == "Song 1"; }, 20s))
        << sql("SELECT name FROM Playlist_Songs");

    // Two rows dragged onto it, one after the other: resting on it opens it (the editor covers the
    // list), the drop adds the row and gives the list back for the next.
    const juce::Rectangle<int> menu = PanelBounds("Browser Playlists Scroll");
    const juce::Point<int> playlist{menu.getX() + 60, menu.getY() + 12};
    const auto move = MovePointer;
    const auto drag = DragTo;
    const std::string first = sql("SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name COLLATE NOCASE LIMIT 1");
    const std::string second =
        sql("SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name COLLATE NOCASE LIMIT 1 OFFSET 1");
    ASSERT_TRUE(drag(RowCentre(0), playlist));
    ASSERT_TRUE(WaitFor([&] { return inPlaylist() == first; }, 20s)) << inPlaylist();
    ASSERT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(drag(RowCentre(1), playlist));
    ASSERT_TRUE(WaitFor([&] { return inPlaylist() == first + "\n" + second; }, 20s)) << inPlaylist();
    ASSERT_TRUE(ShowsRows(kShownRows));
    // A click on it opens its editor.
    ASSERT_TRUE(move(playlist + juce::Point<int>(0, 60)));
    ASSERT_TRUE(ClickAt(playlist));

    // The editor shows Song 1 and the two presets (28 px each); the file holds them in that order.
    const juce::Rectangle<int> editor = PanelBounds("Playlist Editor Zoomable");
    const auto item = [&](int inIndex) { return juce::Point<int>{editor.getX() + 200, editor.getY() + inIndex * 28 + 14}; };
    const auto playlistFile = [&] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDataFolder))
            if (entry.path().filename() == "Playlist 1.json")
                return xml_tools::ReadFileToString(entry.path().string());
        return std::string();
    };
    // The file is written once the rows are.
    const auto fileLists = [&](const std::string& inUpper, const std::string& inLower) {
        const std::string text = playlistFile();
        const size_t upper = text.find("\"" + inUpper + "\"");
        const size_t lower = text.find("\"" + inLower + "\"");
        return upper != std::string::npos && lower != std::string::npos && upper < lower;
    };
    EXPECT_TRUE(WaitFor([&] { return fileLists(first, second); }, 20s)) << playlistFile();

    // A click on a preset of the playlist loads it: the preset bar shows its name.
    ASSERT_TRUE(move(item(2) + juce::Point<int>(0, 40)));
    ASSERT_TRUE(ClickAt(item(2)));
    EXPECT_TRUE(WaitForPresetLoad());
    EXPECT_TRUE(ShowsPicture("product_playlist_editor"));

    // The second preset dragged onto the upper half of the first goes before it: the database and
    // the file both hold the new order.
    ASSERT_TRUE(drag(item(2), item(1) - juce::Point<int>(0, 8)));
    ASSERT_TRUE(WaitFor([&] { return inPlaylist() == second + "\n" + first; }, 20s)) << inPlaylist();
    EXPECT_TRUE(WaitFor([&] { return fileLists(second, first); }, 20s)) << playlistFile();
    // And back: the upper preset dragged onto the lower half of the one under it.
    ASSERT_TRUE(drag(item(1), item(2) + juce::Point<int>(0, 8)));
    ASSERT_TRUE(WaitFor([&] { return inPlaylist() == first + "\n" + second; }, 20s)) << inPlaylist();
    EXPECT_TRUE(WaitFor([&] { return fileLists(first, second); }, 20s)) << playlistFile();

    // Program changes on the first channel, in the blocks the host plays, count the song's presets:
    // 0 loads the first, 1 the second, 0 the first again. The host hears each preset's values, the
    // engine plays it, and the editor marks its row.
    Steinberg::Vst::IEditController& controller = *mPlugin->GetController();
    const Steinberg::Vst::ParamID programChange = FindParamByTitle(controller, "VST_ProgramChange_");
    ASSERT_NE(programChange, Steinberg::Vst::kNoParamId);
    const auto programChangeLoads = [&](int inNumber) {
        std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
        float* outputs[] = {left.data(), right.data()};
        mPlugin->GetHostContext()->TakeEdits();
        return mPlugin->Process({}, {{programChange, 0, inNumber / 127.0}}, outputs, kThreadsBlock) && WaitForPresetLoad();
    };
    ASSERT_TRUE(move(editor.getBottomRight() + juce::Point<int>(20, 20)));
    ASSERT_TRUE(programChangeLoads(0)) << "program change 0 loaded nothing";
    EXPECT_TRUE(ShowsPicture("product_playlist_program_change"));
    const std::vector<double> firstValues = PresetValues(controller);
    const double firstLevel = RenderNoteLevel(*mPlugin);
    ASSERT_TRUE(programChangeLoads(1)) << "program change 1 loaded nothing";
    EXPECT_NE(PresetValues(controller), firstValues);
    EXPECT_NE(RenderNoteLevel(*mPlugin), firstLevel) << "the engine plays the first preset still";
    // The program-change parameter's own value may follow the load a moment later.
    ASSERT_TRUE(programChangeLoads(0)) << "program change 0 did not load the first preset again";
    EXPECT_TRUE(WaitFor([&] { return PresetValues(controller) == firstValues; }, 20s));
}

// New proposes "Playlist 1" selected: a name typed replaces it. Rows dragged onto the playlist one
// after another, each resting on it long enough to open it, all go in: after each drop the list
// shows again.
TEST_F(ProductBrowser, ANameTypedReplacesTheProposedOneAndRowsDropOntoThePlaylistOneAfterAnother)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    ASSERT_TRUE(ClickAt(PanelBounds("New Playlist Button").getCentre()));
    ASSERT_TRUE(NamingPopupTakesTheKeys());
    ASSERT_TRUE(XdoTool({"type", "Gig set"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT name FROM Playlists_V2") == "Gig set"; }, 20s)) << Sql("SELECT name FROM Playlists_V2");
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT name FROM Playlist_Songs") == "Song 1"; }, 20s));

    std::string expected;
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        const std::string name = RowName(row);
        expected += (row > 0 ? "\nSong 1:" : "Song 1:") + name;
        ASSERT_TRUE(DragTo(RowCentre(row), PlaylistItem(0)));
        ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Gig set") == expected; }, 20s)) << PlaylistPresets("Gig set");
        ASSERT_TRUE(ShowsRows(kShownRows));
        EXPECT_EQ(RowName(row), name);
    }
    EXPECT_TRUE(ShowsPicture("product_playlist_drops_keep_the_list"));
}

// Two presets of one playlist copied in its editor by the keys and pasted into another after its
// song's header; one of them dragged from that editor back onto the first playlist is pasted at
// its end. The database and the files follow.
TEST_F(ProductBrowser, PresetsCopiedInOnePlaylistArePastedIntoAnotherAndDraggedBackOntoTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const std::string first = RowName(0), second = RowName(1);
    ASSERT_TRUE(NewPlaylist(1));
    ASSERT_TRUE(DragTo(RowCentre(0), PlaylistItem(0)));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 1") == "Song 1:" + first; }, 20s)) << PlaylistPresets("Playlist 1");
    ASSERT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(DragTo(RowCentre(1), PlaylistItem(0)));
    const std::string both = "Song 1:" + first + "\nSong 1:" + second;
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 1") == both; }, 20s)) << PlaylistPresets("Playlist 1");
    ASSERT_TRUE(ShowsRows(kShownRows));
    ASSERT_TRUE(NewPlaylist(2));

    // Playlist 1 in the editor: a click loads its first preset, Shift and a click select the
    // second too, Control+C copies them.
    const juce::Rectangle<int> editor = PanelBounds("Playlist Editor Zoomable");
    const auto item = [&](int inIndex) { return juce::Point<int>{editor.getX() + 200, editor.getY() + inIndex * 28 + 14}; };
    // An item's row without text (no bright pixel in its name column).
    const auto empty = [&](int inIndex) {
        const juce::Image row = CaptureScreen({editor.getX() + 40, editor.getY() + inIndex * 28 + 4, 160, 20});
        for (int y = 0; y < row.getHeight(); ++y)
            for (int x = 0; x < row.getWidth(); ++x)
                if (row.getPixelAt(x, y).getBrightness() > 0.6f)
                    return false;
        return true;
    };
    ASSERT_TRUE(MovePointer(PlaylistItem(0) + juce::Point<int>(0, 60)));
    ASSERT_TRUE(ClickAt(PlaylistItem(0)));
    ASSERT_TRUE(WaitFor([&] { return !empty(2); }, 20s)) << "Playlist 1 does not show";
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(ClickAt(item(1)));
    ASSERT_TRUE(WaitForPresetLoad());
    // The editor marks the loaded item once the load has reached it (on a loaded machine after the
    // host heard of the load), and that selects the item alone again: Shift waits for it.
    SettledPicture(editor);
    const juce::Rectangle<int> secondItem{editor.getX(), editor.getY() + 2 * 28, editor.getWidth(), 28};
    const juce::Image unselected = CaptureScreen(secondItem);
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    const bool extended = ClickAt(item(2));
    ASSERT_TRUE(XdoTool({"keyup", "shift"}) && extended);
    const auto secondSelected = [&] {
        return Corvane::Test::ComparePictures(CaptureScreen(secondItem), unselected, 12).mShare > 0.05;
    };
    ASSERT_TRUE(WaitFor(secondSelected, 20s)) << "Shift and a click did not select the second item";
    SettledPicture(editor);
    ASSERT_TRUE(secondSelected()) << "the second item lost its selection";
    ASSERT_TRUE(XdoTool({"key", "ctrl+c"}));

    // Playlist 2: its song's header selected, Control+V pastes both after it.
    ASSERT_TRUE(ClickAt(PlaylistItem(1)));
    ASSERT_TRUE(WaitFor([&] { return empty(1); }, 20s)) << "Playlist 2 does not show";
    ASSERT_TRUE(ClickAt(item(0)));
    ASSERT_TRUE(XdoTool({"key", "ctrl+v"}));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 2") == both; }, 20s)) << PlaylistPresets("Playlist 2");
    EXPECT_EQ(PlaylistPresets("Playlist 1"), both);
    const auto fileLists = [&](const std::string& inPlaylist, const std::vector<std::string>& inNames) {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDataFolder))
            if (entry.path().filename() == inPlaylist + ".json")
                text = xml_tools::ReadFileToString(entry.path().string());
        size_t at = 0;
        for (const std::string& name : inNames)
            if ((at = text.find("\"" + name + "\"", at)) == std::string::npos)
                return false;
        return true;
    };
    EXPECT_TRUE(WaitFor([&] { return fileLists("Playlist 2", {first, second}); }, 20s));

    // The first preset of Playlist 2 dragged onto Playlist 1: pasted at its end.
    ASSERT_TRUE(WaitFor([&] { return !empty(2); }, 20s));
    ASSERT_TRUE(DragTo(item(1), PlaylistItem(0)));
    ASSERT_TRUE(WaitFor([&] { return PlaylistPresets("Playlist 1") == both + "\nSong 1:" + first; }, 20s))
        << PlaylistPresets("Playlist 1");
    EXPECT_TRUE(WaitFor([&] { return fileLists("Playlist 1", {first, second, first}); }, 20s));
    EXPECT_EQ(PlaylistPresets("Playlist 2"), both);
}

} // namespace

namespace
{
using Corvane::Test::CaptureScreen;

// Where the preset menu's Red tag shows its icon (a disc or a ring of E41D1D): the icon's box in
// the area, empty while no menu shows there.
juce::Rectangle<int> RedTagIcon(const juce::Image& inArea)
{
    juce::Rectangle<int> box;
    for (int y = 0; y < inArea.getHeight(); ++y)
        for (int x = 0; x < inArea.getWidth(); ++x)
        {
            const juce::Colour c = inArea.getPixelAt(x, y);
            if (std::abs(int(c.getRed()) - 0xE4) < 24 && c.getGreen() < 0x50 && c.getBlue() < 0x50)
                box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({x, y, 1, 1});
        }
    return box;
}

} // namespace

TEST_F(ProductBrowser, ThePresetMenuTagsTheLoadedPresetAndAddsItToAPlaylist)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const auto sql = [&](const std::string& inQuery) { return TrimLines(RunSqlite3(Database(), inQuery)); };
    const auto tagged = [&](const std::string& inTag) {
        return sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = '" + inTag + "' ORDER BY p.name");
    };
    const std::string first = sql("SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name COLLATE NOCASE LIMIT 1");
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(ClickAt(RowCentre(0), 2));
    ASSERT_TRUE(WaitForPresetLoad());

    // The menu opens at the pointer, beside the information's "..." button; the area it may take.
    const juce::Point<int> button = PanelBounds("Preset Info Menu Button").getCentre();
    const juce::Rectangle<int> area{button.x - 320, button.y, 340, 330};
    const auto openMenu = [&](juce::Rectangle<int>& outIcon) {
        if (!ClickAt(button))
            return false;
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                outIcon = RedTagIcon(CaptureScreen(area));
                return outIcon.getWidth() > 6;
            },
            20s);
    };
    // A press on Red's row gives the loaded preset the tag.
    juce::Rectangle<int> icon;
    ASSERT_TRUE(openMenu(icon));
    const juce::Point<int> red = area.getTopLeft() + icon.getCentre();
    // Its icon is a ring while the preset does not carry it: the centre shows the menu behind.
    EXPECT_TRUE(RedTagIcon(CaptureScreen({red.x, red.y, 1, 1})).isEmpty());
    ASSERT_TRUE(PressMenuItem(red + juce::Point<int>(60, 0)));
    ASSERT_TRUE(WaitFor([&] { return tagged("Red") == first; }, 20s)) << tagged("Red");

    // Opened again, Red is a disc; the menu as it shows.
    ASSERT_TRUE(WaitFor([&] { return RedTagIcon(CaptureScreen(area)).isEmpty(); }, 20s));
    ASSERT_TRUE(openMenu(icon));
    EXPECT_TRUE(WaitFor([&] { return RedTagIcon(CaptureScreen({red.x, red.y, 1, 1})).getWidth() == 1; }, 5s));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(area), "browser", "product_preset_menu",
                                              Corvane::Test::PictureTolerance{12, 0.01}));
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    ASSERT_TRUE(WaitFor([&] { return RedTagIcon(CaptureScreen(area)).isEmpty(); }, 20s));

    // "+ New Playlist" of "Add To Playlist" names a new playlist that takes the preset (the name
    // field wants a press before it takes the keys); then that playlist's entry adds the preset
    // again. The menu's rows are 22 px apart, "Add To Playlist" 32 px under the last tag (the
    // tags the tag list shows); its sub-menu opens to the left, its first entry level with it.
    const int tags = std::atoi(sql("SELECT COUNT(*) FROM Tags_V2 WHERE show_in_menu = 1").c_str());
    ASSERT_EQ(tags, 3);
    const auto firstPlaylistEntry = [&] {
        juce::Rectangle<int> shown;
        if (!openMenu(shown))
            return false;
        const juce::Point<int> add = red + juce::Point<int>(60, (tags - 1) * 22 + 32);
        const juce::Rectangle<int> beside{red.x - 150, add.y - 8, 120, 16};
        const juce::Image before = CaptureScreen(beside);
        if (!XdoTool({"mousemove", std::to_string(add.x), std::to_string(add.y)}))
            return false;
        if (!WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(beside), before, 12).mShare > 0.2; }, 10s))
            return false;
        return PressMenuItem({red.x - 60, add.y});
    };
    const auto inPlaylist = [&] { return sql("SELECT p.name FROM Playlist_Presets pp JOIN Preset_Id p ON p.key_id = pp.preset_key"); };
    ASSERT_TRUE(firstPlaylistEntry());
    const juce::Rectangle<int> popup = PanelBounds("TextInputPopup");
    const auto pixel = [](juce::Point<int> inAt) { return CaptureScreen({inAt.x, inAt.y, 1, 1}).getPixelAt(0, 0); };
    ASSERT_TRUE(WaitFor([&] { return pixel(popup.getTopLeft() + juce::Point<int>(12, 12)) == juce::Colour(0xFF2A2F3Au); }, 20s));
    ASSERT_TRUE(ClickAt(PanelBounds("TextInputPopup Text Entry").getCentre()));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(WaitFor([&] { return sql("SELECT name FROM Playlists_V2") == "Playlist 1" && inPlaylist() == first; }, 20s))
        << inPlaylist();
    ASSERT_TRUE(firstPlaylistEntry());
    EXPECT_TRUE(WaitFor([&] { return inPlaylist() == first + "\n" + first; }, 20s)) << inPlaylist();
}

// A right click on a row of the list loads that preset (the host hears its values) and opens the
// row's menu at the pointer, whose Red tags it.
TEST_F(ProductBrowser, ARightClickedRowIsLoadedAndItsMenuTagsIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const std::string third = RowName(2);
    mPlugin->GetHostContext()->TakeEdits();
    const juce::Point<int> row = RowCentre(2);
    ASSERT_TRUE(MovePointer(row));
    ASSERT_TRUE(XdoTool({"click", "3"}));
    ASSERT_TRUE(WaitForPresetLoad());
    // The menu opens at the pointer (down, to its right or its left as the screen has room).
    const juce::Rectangle<int> area{row.x - 300, row.y - 20, 600, 340};
    juce::Rectangle<int> icon;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            icon = RedTagIcon(CaptureScreen(area));
            return icon.getWidth() > 6;
        },
        20s)) << "no menu; the screen: "
              << Corvane::Test::SavePicture(CaptureScreen({0, 0, 1200, 790}), "browser", "right-click-without-menu");
    ASSERT_TRUE(PressMenuItem(area.getTopLeft() + icon.getCentre() + juce::Point<int>(60, 0)));
    const auto tagged = [&] {
        return Sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = 'Red'");
    };
    EXPECT_TRUE(WaitFor([&] { return tagged() == third; }, 20s)) << tagged();
}
