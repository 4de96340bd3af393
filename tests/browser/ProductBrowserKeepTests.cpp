// What the product's browser keeps, changes and takes away, in the headless host under a private X
// server with the X server's own mouse and keyboard: the header's liked-first and featured buttons
// stay as the user left them, in the settings file and in the next instance of the plug-in (the
// liked row first again); the information renames a user preset and rewrites its comment (file, row and list
// agree), refuses a name another preset has, and leaves a factory preset as it is; Delete there
// asks before a user preset's file and rows go, and refuses a factory preset.

#include "ProductBrowserHost.h"

#include <fstream>
#include <sstream>

using namespace ProductTest;

namespace
{

bool Near(juce::Colour inA, juce::Colour inB)
{
    return std::abs(int(inA.getRed()) - int(inB.getRed())) < 30 && std::abs(int(inA.getGreen()) - int(inB.getGreen())) < 30 &&
           std::abs(int(inA.getBlue()) - int(inB.getBlue())) < 30;
}

std::string ReadText(const std::filesystem::path& inPath)
{
    std::ifstream in(inPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProductBrowserKeep : public ProductBrowser
{
protected:
    // Whether the area shows something else than it did in the picture (a popup over it), or the
    // same again.
    bool Covered(juce::Rectangle<int> inArea, const juce::Image& inBefore, bool inCovered)
    {
        return WaitFor(
            [&] {
                const double share =
                    Corvane::Test::ComparePictures(CaptureScreen(inArea), inBefore.getClippedImage(inArea), 12).mShare;
                return inCovered ? share > 0.25 : share < 0.01;
            },
            20s);
    }
    // The area's pixels once they match the picture (the pointer moved off the panel first).
    bool ShowsAgain(juce::Rectangle<int> inArea, const juce::Image& inPicture)
    {
        return XdoTool({"mousemove", "5", "5"}) && WaitFor(
                                                       [&] {
                                                           std::this_thread::sleep_for(100ms);
                                                           return Corvane::Test::ComparePictures(CaptureScreen(inArea), inPicture, 12)
                                                                      .mShare < 0.01;
                                                       },
                                                       20s);
    }
    // Where the message popup's button shows: it fits its height to the message, so its buttons
    // keep their places across but not down; found by the blue of its Ok button (empty when the
    // popup does not show).
    juce::Point<int> PopupButton(const std::string& inButton)
    {
        const juce::Rectangle<int> ok = PanelBounds("MessagePopup Buttons 1");
        const juce::Rectangle<int> popup = PanelBounds("MessagePopup");
        const juce::Image column = CaptureScreen({ok.getCentreX(), popup.getY(), 1, popup.getHeight()});
        int top = -1, bottom = -1;
        for (int y = 0; y < column.getHeight(); ++y)
            if (column.getPixelAt(0, y) == juce::Colour(0xFF2E6AB0u))
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (top < 0)
            return {};
        return {PanelBounds(inButton).getCentreX(), popup.getY() + (top + bottom) / 2};
    }
    bool PressPopupButton(const std::string& inButton)
    {
        juce::Point<int> at;
        return WaitFor([&] { return !(at = PopupButton(inButton)).isOrigin(); }, 20s) && ClickAt(at);
    }
    std::filesystem::path SettingsFile() const
    {
        return std::filesystem::path(mDataFolder) / "config" / "Corvane" / "Lumo V" / "plugin.pref.xml";
    }
    // A user preset of that name saved through the preset bar's Save, over the panel; its file.
    std::filesystem::path SaveUserPreset(const std::string& inName)
    {
        const juce::Image panel = Screenshot();
        const juce::Rectangle<int> dialog = PanelBounds("PresetSavePopup");
        const std::filesystem::path file = std::filesystem::path(Database()).parent_path() / "Lumo V" / "User" / "User" / inName;
        const bool saved = ClickAt(PanelBounds("Preset Save Button").getCentre()) && Covered(dialog, panel, true) &&
                           Focused("PresetSavePopup Save Preset Name Editor") &&
                           XdoTool({"type", "--delay", "40", inName}) &&
                           ClickAt(PanelBounds("PresetSavePopup Save Buttons Ok").getCentre()) && Covered(dialog, panel, false) &&
                           WaitFor([&] { return std::filesystem::exists(file) && SqlCount(" AND p.name = '" + inName + "'") == 1; }, 20s);
        EXPECT_TRUE(saved) << file;
        return file;
    }
    // The browser opened and the search typed; true once the rows that many.
    bool Search(const std::string& inText, int inRows)
    {
        if (!ClickAt(PanelBounds("Preset Browser Button").getCentre()) || !ShowsRows(kShownRows))
            return false;
        return ClickAt(PanelBounds("searchbar").getCentre()) && XdoTool({"type", "--delay", "40", inText}) && ShowsRows(inRows);
    }
    // A click into the information's field, its text replaced by the typed one.
    bool Retype(const std::string& inField, const std::string& inText)
    {
        return ClickAt(PanelBounds(inField).getCentre()) && Focused(inField) && XdoTool({"key", "ctrl+a"}) &&
               XdoTool({"type", "--delay", "40", inText});
    }
    void Restart()
    {
        CloseEditor();
        mPlugin.reset();
        mPlugin = PreparedInstance(*mModule, mRunLoop.get());
        ASSERT_TRUE(mPlugin);
    }
};

TEST_F(ProductBrowserKeep, TheHeadersLikedFirstAndFeaturedChoicesComeBackInTheNextInstance)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const juce::Rectangle<int> header = PanelBounds("PRL Header");
    const juce::Rectangle<int> firstRow{header.getX(), RowCentre(0).y - kRowHeight / 2, header.getWidth(), kRowHeight};
    ASSERT_TRUE(XdoTool({"mousemove", "5", "5"}));
    const juce::Image opened = SettledPicture(header.getUnion(firstRow));

    // The fourth row's heart likes it; the liked-first button then puts it on top.
    ASSERT_TRUE(ClickAt({PanelBounds("PRL Scroll").getX() + 15, RowCentre(3).y}));
    ASSERT_TRUE(WaitFor([&] { return SqlCount(" AND p.favorite = 1") == 1; }, 20s));
    ASSERT_TRUE(ClickAt(PanelBounds("PRL Header Favorites Button").getCentre()));
    // The featured star, on at first, lies where the header's layout put it: found by its colour.
    const juce::Image shownHeader = CaptureScreen(header);
    juce::Rectangle<int> star;
    for (int y = 0; y < shownHeader.getHeight(); ++y)
        for (int x = 40; x < shownHeader.getWidth() / 2; ++x)
            if (Near(shownHeader.getPixelAt(x, y), juce::Colour(0xFF6FB7FFu)))
                star = star.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : star.getUnion({x, y, 1, 1});
    ASSERT_FALSE(star.isEmpty()) << "no featured star in the header";
    ASSERT_TRUE(ClickAt(header.getTopLeft() + star.getCentre()));
    const auto kept = [&](const std::string& inKey, const std::string& inValue) {
        return ReadText(SettingsFile()).find("name=\"" + inKey + "\" value=\"" + inValue + "\"") != std::string::npos;
    };
    EXPECT_TRUE(WaitFor(
        [&] {
            return kept("Pref_presetbrowserresultlist_favorites", "1.000000") &&
                   kept("Pref_presetbrowserresultlist_featured", "0.000000");
        },
        20s))
        << ReadText(SettingsFile());
    ASSERT_TRUE(XdoTool({"mousemove", "5", "5"}));
    const juce::Image chosen = SettledPicture(header.getUnion(firstRow));
    ASSERT_GT(Corvane::Test::ComparePictures(chosen, opened, 12).mShare, 0.01) << "the buttons and the top row look as before";

    // The next instance's browser opens with the buttons as they were left and the liked row on top.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    EXPECT_TRUE(ShowsAgain(header.getUnion(firstRow), chosen));
}

TEST_F(ProductBrowserKeep, DeleteAsksBeforeAUserPresetGoesAndRefusesAFactoryPreset)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    OpenEditor();
    const juce::Rectangle<int> question = PanelBounds("MessagePopup");
    // A user preset, found by its name and chosen in the browser.
    const std::filesystem::path file = SaveUserPreset("Zebra Quill");
    ASSERT_TRUE(Search("zebra quill", 1)) << ShownRows() << " rows";
    ASSERT_TRUE(ClickAt(RowCentre(0)));
    const juce::Image browser = Screenshot();

    // Delete asks first; Cancel leaves the preset.
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Info Delete Button").getCentre()));
    ASSERT_TRUE(Covered(question, browser, true)) << "no question";
    EXPECT_TRUE(ShowsPicture("product_delete_question"));
    ASSERT_TRUE(PressPopupButton("MessagePopup Buttons 2"));
    ASSERT_TRUE(Covered(question, browser, false));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(SqlCount(" AND p.name = 'Zebra Quill'"), 1);

    // Ok: the file, its row and the list's row go.
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Info Delete Button").getCentre()));
    ASSERT_TRUE(Covered(question, browser, true));
    ASSERT_TRUE(PressPopupButton("MessagePopup Buttons 1"));
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(file); }, 20s));
    EXPECT_TRUE(WaitFor([&] { return SqlCount(" AND p.name = 'Zebra Quill'") == 0; }, 20s));
    EXPECT_TRUE(ShowsRows(0)) << ShownRows() << " rows";

    // A factory preset is refused; Ok closes the refusal and every factory preset stays.
    const int all = SqlCount("");
    ASSERT_TRUE(ClickAt(PanelBounds("clear_searchbar_button").getCentre()));
    ASSERT_TRUE(ShowsRows(kShownRows));
    mPlugin->GetHostContext()->TakeEdits();
    ASSERT_TRUE(ClickAt(RowCentre(0)));
    ASSERT_TRUE(WaitForPresetLoad());
    const juce::Image factory = Screenshot();
    ASSERT_TRUE(ClickAt(PanelBounds("Preset Info Delete Button").getCentre()));
    ASSERT_TRUE(Covered(question, factory, true)) << "no refusal";
    EXPECT_TRUE(ShowsPicture("product_delete_refused"));
    ASSERT_TRUE(PressPopupButton("MessagePopup Buttons 1"));
    EXPECT_TRUE(Covered(question, factory, false));
    EXPECT_EQ(SqlCount(""), all);
}

TEST_F(ProductBrowserKeep, TheInformationRenamesAndRewritesAUserPresetAndRefusesATakenName)
{
    using namespace Corvane::JuceCorvaneLib::Test;
    OpenEditor();
    const std::filesystem::path plum = SaveUserPreset("Zebra Plum");
    const std::filesystem::path quill = SaveUserPreset("Zebra Quill");
    ASSERT_TRUE(Search("zebra", 2)) << ShownRows() << " rows";
    ASSERT_TRUE(ClickAt(RowCentre(1)));   // Zebra Quill, after Zebra Plum
    const juce::Rectangle<int> bar = PanelBounds("Toolbar_Preset_Preset");
    const juce::Image quillBar = SettledPicture(bar);

    // A new name renames the file and the row, and the list shows it.
    ASSERT_TRUE(Retype("Preset Name Editor", "Zebra Glass"));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    const std::filesystem::path glass = quill.parent_path() / "Zebra Glass";
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(glass) && !std::filesystem::exists(quill); }, 20s));
    EXPECT_TRUE(WaitFor([&] { return SqlCount(" AND p.name = 'Zebra Glass'") == 1 && SqlCount(" AND p.name = 'Zebra Quill'") == 0; }, 20s));
    // The preset bar names the loaded preset anew.
    EXPECT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(bar), quillBar, 12).mShare > 0.02; }, 20s));
    // A comment written, then the designer field clicked: leaving the comment writes it. The
    // information shows the renamed preset first (on a loaded machine it may still be refilling
    // its fields), and the comment's field has drawn what was typed before the pointer leaves it.
    // On a loaded machine the list's refill after the rename can still reach the information and
    // take back what was typed before it was written: the comment is then typed again.
    const juce::Rectangle<int> comment = PanelBounds("Preset Comments Editor");
    SettledPicture(PanelBounds("Preset Name Editor").getUnion(comment));
    const auto commented = [&] { return SqlCount(" AND p.name = 'Zebra Glass' AND p.comment = 'bright and glassy'") == 1; };
    for (int attempt = 0; attempt < 3 && !commented(); ++attempt)
    {
        ASSERT_TRUE(Retype("Preset Comments Editor", "bright and glassy"));
        SettledPicture(comment);
        ASSERT_TRUE(ClickAt(PanelBounds("Preset Sound Designer Editor").getCentre()));
        WaitFor(commented, 10s);
    }
    EXPECT_TRUE(commented());
    EXPECT_TRUE(WaitFor([&] { return ReadText(glass).find("bright and glassy") != std::string::npos; }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    ASSERT_TRUE(XdoTool({"mousemove", "5", "5"}));
    EXPECT_TRUE(ShowsPicture("product_info_edited"));

    // The other preset's name is refused as written, and the fields show the preset again.
    const juce::Image before = Screenshot();
    ASSERT_TRUE(Retype("Preset Name Editor", "Zebra Plum"));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(Covered(PanelBounds("MessagePopup"), before, true)) << "no refusal";
    EXPECT_TRUE(ShowsPicture("product_info_name_taken"));
    ASSERT_TRUE(PressPopupButton("MessagePopup Buttons 1"));
    EXPECT_TRUE(Covered(PanelBounds("MessagePopup"), before, false));
    EXPECT_TRUE(std::filesystem::exists(glass) && std::filesystem::exists(plum));
    EXPECT_EQ(SqlCount(" AND p.name = 'Zebra Plum'"), 1);
    EXPECT_EQ(SqlCount(" AND p.name = 'Zebra Glass'"), 1);

    // A factory preset's name does not take the keys.
    ASSERT_TRUE(ClickAt(PanelBounds("searchbar").getCentre()));
    ASSERT_TRUE(XdoTool({"key", "ctrl+a"}) && XdoTool({"type", "--delay", "40", "acid bass"}));
    ASSERT_TRUE(ShowsRows(1)) << ShownRows() << " rows";
    // The information shows the factory preset before the keys come (on a loaded machine the
    // selection reaches it later: the keys would go into the user preset's name still shown).
    const juce::Rectangle<int> name = PanelBounds("Preset Name Editor");
    const juce::Image glassName = SettledPicture(name);
    ASSERT_TRUE(ClickAt(RowCentre(0)));
    ASSERT_TRUE(WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(name), glassName, 12).mShare > 0.02; }, 20s));
    SettledPicture(name);
    ASSERT_TRUE(ClickAt(name.getCentre()));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Oops"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    EXPECT_EQ(SqlCount(" AND p.name = 'Acid Bass'"), 1);
    EXPECT_EQ(SqlCount(" AND p.name LIKE '%Oops%'"), 0);
}

} // namespace
