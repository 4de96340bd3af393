#pragma once
// The product's editor in the headless host with its preset browser: the list's rows counted from
// the screen, the database the plug-in fills, and where the browser's rows and filter items lie.
// The settings file is the test's own, as the browser keeps its header's choices there.

#include "EditorHost.h"
#include "PresetDbTestUtils.h"

#include <filesystem>

namespace ProductTest
{

using Corvane::Test::CaptureScreen;
using Corvane::Test::XdoTool;

constexpr int kRowHeight = 28;   // "Browser List" at 100 %
constexpr int kShownRows = 20;   // as many as the list's 570 px show

inline bool ClickAt(juce::Point<int> inPoint, int inRepeat = 1)
{
    return XdoTool({"mousemove", std::to_string(inPoint.x), std::to_string(inPoint.y)}) &&
           XdoTool({"click", "--repeat", std::to_string(inRepeat), "--delay", "60", "1"});
}

inline bool MovePointer(juce::Point<int> inTo)
{
    return XdoTool({"mousemove", std::to_string(inTo.x), std::to_string(inTo.y)});
}

// A drag by the X server's pointer in twelve steps, pressed at once and resting on the target
// before the release as a hand does (a playlist rested on opens).
inline bool DragTo(juce::Point<int> inFrom, juce::Point<int> inTo)
{
    if (!MovePointer(inFrom) || !XdoTool({"mousedown", "1"}))
        return false;
    for (int step = 1; step <= 12; ++step)
    {
        MovePointer(inFrom + (inTo - inFrom) * step / 12);
        std::this_thread::sleep_for(30ms);
    }
    std::this_thread::sleep_for(600ms);
    return XdoTool({"mouseup", "1"});
}

// A press on a menu's item once it shows highlighted (its row's lower edge changes colour), held
// (HeldMenuPress): a sub-menu pressed briefly as soon as it shows lost the press, and its item
// never ran.
inline bool PressMenuItem(juce::Point<int> inAt)
{
    const juce::Rectangle<int> edge{inAt.x - 40, inAt.y + 8, 80, 2};
    const juce::Image before = CaptureScreen(edge);
    if (!MovePointer(inAt))
        return false;
    if (!WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(edge), before, 12).mShare > 0.5; }, 10s))
        return false;
    return HeldMenuPress();
}

class ProductBrowser : public EditorHostOwnSettings
{
protected:
    // The rows of the list that show a text, counted from the screen's pixels: a row band holds
    // a text when bright pixels lie in its name column.
    // While the search's suggestions show, the list lies under them, pushed down by as much as
    // they reach below its header's place.
    int ShownRows()
    {
        const int pushed = std::max(0, SuggestionsBottom() - PanelBounds("PRL Header").getY());
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll").translated(0, pushed).withTrimmedBottom(pushed);
        const juce::Image shot = CaptureScreen(list);
        int rows = 0;
        for (int top = 0; top + kRowHeight <= list.getHeight(); top += kRowHeight)
        {
            int bright = 0;
            for (int y = top + 4; y < top + kRowHeight - 4; ++y)
                for (int x = 30; x < 160; ++x)
                    bright += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
            rows += bright > 8 ? 1 : 0;
        }
        return rows;
    }
    // The first line under the search's suggestions (their colour down from the search field's
    // lower left corner, clear of their rounded corners and left of their captions); the
    // field's lower edge while none show.
    int SuggestionsBottom()
    {
        const juce::Rectangle<int> bar = PanelBounds("searchbar");
        const juce::Image column = CaptureScreen({bar.getX() + 7, bar.getBottom(), 1, 400});
        int y = 4;
        if (column.getPixelAt(0, y) != juce::Colour(0xFF2A2F3Au))
            return bar.getBottom();
        while (y < column.getHeight() && column.getPixelAt(0, y) == juce::Colour(0xFF2A2F3Au))
            ++y;
        return bar.getBottom() + y;
    }
    // Waits until the list shows that many rows (and stays so for a moment).
    bool ShowsRows(int inRows)
    {
        int last = -1;
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                const int now = ShownRows();
                const bool settled = now == inRows && last == inRows;
                last = now;
                return settled;
            },
            20s);
    }
    // The browser's reference picture, compared once the screen has come to show it: a loaded
    // machine paints what the test did some time after the test sees its first sign.
    ::testing::AssertionResult ShowsPicture(const std::string& inName,
                                            Corvane::Test::PictureTolerance inTolerance = {12, 0.01})
    {
        return Corvane::Test::MatchesPicture(SettledPictureShowing({}, inName, inTolerance, "browser"), "browser",
                                             inName, inTolerance);
    }
    // The editor, and the browser over it showing its first rows.
    void OpenBrowser()
    {
        OpenEditor();
        Screenshot();
        ASSERT_TRUE(ClickAt(PanelBounds("Preset Browser Button").getCentre()));
        ASSERT_TRUE(ShowsRows(kShownRows));
    }
    std::string Database()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDataFolder))
            if (entry.path().extension() == ".db3")
                return entry.path().string();
        return {};
    }
    int SqlCount(const std::string& inCondition)
    {
        using namespace Corvane::JuceCorvaneLib::Test;
        return std::atoi(TrimLines(RunSqlite3(Database(), "SELECT COUNT(*) FROM Preset_Id p LEFT JOIN Types_V2 t ON "
                                                         "t.key_id = p.type_v2 WHERE p.hide_in_browser = 0" +
                                                             inCondition))
                             .c_str());
    }
    juce::Point<int> RowCentre(int inRow)
    {
        const juce::Rectangle<int> list = PanelBounds("PRL Scroll");
        return {list.getX() + list.getWidth() / 2, list.getY() + inRow * kRowHeight + kRowHeight / 2};
    }
    // The playlists' presets in the database, "song:preset" a line in their order.
    std::string PlaylistPresets(const std::string& inPlaylist)
    {
        return Sql("SELECT s.name || ':' || p.name FROM Playlist_Presets pp JOIN Preset_Id p ON p.key_id = pp.preset_key "
                   "JOIN Playlist_Songs s ON s.key_id = pp.song_key JOIN Playlists_V2 l ON l.key_id = s.playlist_key "
                   "WHERE l.name = '" + inPlaylist + "' ORDER BY s.idx, pp.idx");
    }
    std::string Sql(const std::string& inQuery)
    {
        using namespace Corvane::JuceCorvaneLib::Test;
        return TrimLines(RunSqlite3(Database(), inQuery));
    }
    // The name of the list's row, in the list's first order.
    std::string RowName(int inRow)
    {
        return Sql("SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name COLLATE NOCASE LIMIT 1 OFFSET " +
                   std::to_string(inRow));
    }
    // Return in the naming popup once it shows (its corner in its own colour).
    // The naming popup drawn and its field taking the keys: the field begins editing a while after
    // the popup opens (a key before that is lost), and shows it (its focus look, then the caret).
    bool NamingPopupTakesTheKeys()
    {
        const juce::Rectangle<int> popup = PanelBounds("TextInputPopup");
        const juce::Point<int> corner = popup.getTopLeft() + juce::Point<int>(12, 12);
        if (!WaitFor([&] { return CaptureScreen({corner.x, corner.y, 1, 1}).getPixelAt(0, 0) == juce::Colour(0xFF2A2F3Au); }, 20s))
            return false;
        const juce::Rectangle<int> field = PanelBounds("TextInputPopup Text Entry");
        const juce::Image opened = CaptureScreen(field);
        return WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(field), opened, 0).mDifferingPixels > 0; }, 20s);
    }
    bool AcceptName() { return NamingPopupTakesTheKeys() && XdoTool({"key", "Return"}); }
    // A new playlist by New and the name it proposes.
    bool NewPlaylist(int inPlaylists)
    {
        return ClickAt(PanelBounds("New Playlist Button").getCentre()) && AcceptName() &&
               WaitFor([&] { return Sql("SELECT COUNT(*) FROM Playlists_V2") == std::to_string(inPlaylists); }, 20s);
    }
    // The middle of a playlist's item in the browser's playlists (24 px items, 4 px apart).
    juce::Point<int> PlaylistItem(int inIndex)
    {
        const juce::Rectangle<int> menu = PanelBounds("Browser Playlists Scroll");
        return {menu.getX() + 60, menu.getY() + inIndex * 28 + 12};
    }
    // The editor's All presets, and the list again.
    bool BackToTheList()
    {
        const juce::Rectangle<int> back = PanelBounds("Playlist Panel Back Button");
        return MovePointer(back.getCentre() + juce::Point<int>(0, 30)) && ClickAt(back.getCentre()) && ShowsRows(kShownRows);
    }
    // Waits until the text field shows its focus border (its left edge in the focus colour).
    bool Focused(const std::string& inField)
    {
        const juce::Rectangle<int> field = PanelBounds(inField);
        return WaitFor(
            [&] {
                const juce::Colour edge = CaptureScreen({field.getX(), field.getCentreY(), 1, 1}).getPixelAt(0, 0);
                return std::abs(int(edge.getBlue()) - 0xFF) < 40 && std::abs(int(edge.getRed()) - 0x6F) < 40;
            },
            20s);
    }
    // The item's centre in a filter column of one item a row, 24 px high with 3 px between.
    juce::Point<int> FilterItemCentre(const std::string& inScroll, int inIndex)
    {
        const juce::Rectangle<int> column = PanelBounds(inScroll);
        return {column.getX() + column.getWidth() / 2, column.getY() + inIndex * 27 + 12};
    }
};

} // namespace ProductTest
