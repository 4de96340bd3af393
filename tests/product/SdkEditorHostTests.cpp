// The product's editor in the VST3 SDK's editor host, on a private X server without and with a
// window manager (openbox): the host opens, shows and closes it and ends with exit status 0 (that
// host's run loop fails at its end when a plug-in left a registration in it), and a size chosen
// in the panel's Size menu grows the host's window, which the panel then fills, as the Keys
// switch grows it by the keyboard and back; keys typed after a
// click in a text field (the MIDI page's CC cell, the preset search, the save dialog's name, a new
// playlist's name) reach the field, also where a window manager gives the host's window the
// keyboard on every click, and keys the panel does not use reach the host's window; only the sizes
// that fit the screen are offered.
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "SdkEditorHost.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

class SdkEditorHostTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (const std::string reason = SdkEditorHost::SkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
    }
    static std::string Name(bool inWindowManager) { return inWindowManager ? "openbox" : "bare"; }
};

// Pointer positions in the panel's layout at 100 %.
constexpr int kSizeChoiceX = 1140, kSizeChoiceY = 775;
// The list the Size choice opens below the panel: its second entry.
constexpr int kSizeListX = 1142, kSizeList150Y = 857;

} // namespace

TEST_P(SdkEditorHostTest, OpensShowsAndClosesTheEditorWithExitStatusZero)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << "no editor painted in the host's window:\n" << host.Output();
    const juce::Image picture = host.Capture(window);
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-" + Name(GetParam())).empty());
    EXPECT_EQ(picture.getWidth(), 1200);
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

TEST_P(SdkEditorHostTest, TheSizeMenuAt150PercentGrowsTheHostsWindowAndThePanelFillsIt)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 2560, 1600, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    ASSERT_EQ(host.GetWindowBounds(window).getWidth(), 1200);
    const auto click = [&](int inX, int inY) { return host.Click(window, inX, inY); };
    ASSERT_TRUE(click(kSizeChoiceX, kSizeChoiceY));
    // The list opens below the panel, over the screen's background, once the click has been taken.
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            if (host.GetWindowBounds(window).getWidth() != 1200)
                return true;
            click(kSizeListX, kSizeList150Y);
            std::this_thread::sleep_for(300ms);
            return host.GetWindowBounds(window).getWidth() != 1200;
        },
        30s));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return host.GetWindowBounds(window).getWidth() == 1800; }, 30s))
        << host.GetWindowBounds(window).toString();
    const Window grown = host.WaitForPaintedEditor();
    ASSERT_EQ(grown, window);
    const juce::Image picture = host.Capture(window);
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-150-" + Name(GetParam())).empty());
    // The panel reaches the window's corner: its status row's right end, not the background.
    const juce::Colour corner = picture.getPixelAt(picture.getWidth() - 20, picture.getHeight() - 20);
    EXPECT_GT(corner.getBrightness(), 0.05f) << "the panel does not fill the grown window";
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// The message bar's Keys switch asks the host for a window taller by the keyboard, which shows
// below the panel, and off again for the panel's own height.
TEST_P(SdkEditorHostTest, TheKeysSwitchGrowsTheHostsWindowByTheKeyboardAndBack)
{
    constexpr int kKeysX = 1018, kPanelHeight = 790, kKeyboardHeight = 120;
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    ASSERT_EQ(host.GetWindowBounds(window).getHeight(), kPanelHeight);
    ASSERT_TRUE(host.Click(window, kKeysX, kSizeChoiceY));
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] { return host.GetWindowBounds(window).getHeight() == kPanelHeight + kKeyboardHeight; }, 30s))
        << host.GetWindowBounds(window).toString();
    EXPECT_EQ(host.GetWindowBounds(window).getWidth(), 1200);
    // The grown strip shows the keys: a white key's lower end and the black key above it.
    juce::Image picture;
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            picture = host.Capture(window);
            return picture.isValid() && picture.getHeight() == kPanelHeight + kKeyboardHeight &&
                   picture.getPixelAt(36, 880).getBrightness() > 0.8f && picture.getPixelAt(52, 820).getBrightness() < 0.3f;
        },
        30s));
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-keyboard-" + Name(GetParam())).empty());
    ASSERT_TRUE(host.Click(window, kKeysX, kSizeChoiceY));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return host.GetWindowBounds(window).getHeight() == kPanelHeight; }, 30s))
        << host.GetWindowBounds(window).toString();
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// The Size choice on a screen where 150 % does not fit and on one where it fits (200 % fits
// neither): the sizes that do not fit are disabled, their text saying why (the list is then wider
// than the choice), and the zoom key (ctrl with +) goes no larger than the largest that fits.
TEST_P(SdkEditorHostTest, TheSizeChoiceOffersTheSizesThatFitTheScreen)
{
    struct Screen
    {
        int mWidth, mHeight;
        int mLargestWidth;   // the window's width at the largest size that fits
    };
    for (const Screen screen : {Screen{1280, 1024, 1200}, Screen{1920, 1200, 1800}})
    {
        SCOPED_TRACE(std::to_string(screen.mWidth) + "x" + std::to_string(screen.mHeight));
        SdkEditorHost host;
        std::string error;
        ASSERT_TRUE(host.Start(GetParam(), screen.mWidth, screen.mHeight, error)) << error;
        const Window window = host.WaitForPaintedEditor();
        ASSERT_NE(window, 0u) << host.Output();
        ASSERT_EQ(host.GetWindowBounds(window).getWidth(), 1200);
        // The status row's left end: no control there; the panel gets the keyboard.
        ASSERT_TRUE(host.Click(window, 30, kSizeChoiceY));
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "100", "ctrl+plus", "ctrl+plus"}));
        if (screen.mLargestWidth != 1200)
            EXPECT_TRUE(Corvane::Test::WaitFor(
                [&] { return host.GetWindowBounds(window).getWidth() == screen.mLargestWidth; }, 30s))
                << host.GetWindowBounds(window).toString();
        // The list opens after the keys were handled: the window keeps the largest size that fits.
        const float zoom = float(screen.mLargestWidth) / 1200.0f;
        const std::vector<Window> before = host.ShownPopups();
        Window list = 0;
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] {
                for (const Window shown : host.ShownPopups())
                    if (std::find(before.begin(), before.end(), shown) == before.end())
                        list = shown;
                if (list == 0)
                    host.Click(window, juce::roundToInt(float(kSizeChoiceX) * zoom), juce::roundToInt(float(kSizeChoiceY) * zoom));
                return list != 0;
            },
            30s))
            << "the Size choice's list did not open";
        EXPECT_EQ(host.GetWindowBounds(window).getWidth(), screen.mLargestWidth);
        // The list once it painted: wide enough for a reason.
        juce::Image picture;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                picture = host.Capture(list);
                return picture.isValid() && !Corvane::Test::IsFlat(picture);
            },
            30s));
        EXPECT_GT(host.GetWindowBounds(list).getWidth(), 250) << "no reason beside a size that does not fit";
        EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product",
                                                "sdk-editor-host-size-list-" + std::to_string(screen.mWidth) + "-" +
                                                    Name(GetParam()))
                         .empty());
        ASSERT_TRUE(host.XdoTool({"key", "Escape"}));
        EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
    }
}

// Keys the panel does not use, typed while its window has the keyboard, reach the host's window:
// space (a host's transport) and a letter outside a text field.
TEST_P(SdkEditorHostTest, KeysThePanelDoesNotUseReachTheHostsWindow)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    host.WatchHostKeys(window);
    // The status row's left end: no control there; the panel gets the keyboard.
    ASSERT_TRUE(host.Click(window, 30, kSizeChoiceY));
    ASSERT_TRUE(host.XdoTool({"key", "--delay", "50", "space", "x"}));
    std::vector<unsigned long> keys;
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            for (const unsigned long key : host.TakeSentKeys())
                keys.push_back(key);
            return keys.size() >= 2;
        },
        30s));
    EXPECT_EQ(keys, (std::vector<unsigned long>{XK_space, XK_x}));
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

TEST_P(SdkEditorHostTest, KeysTypedAfterAClickInATextFieldReachIt)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const auto click = [&](int inX, int inY) { return host.Click(window, inX, inY); };
    // Whether an area of the window shows one colour only.
    const auto flat = [&](juce::Rectangle<int> inArea) {
        const juce::Image picture = host.Capture(window);
        if (!picture.isValid())
            return false;
        const juce::Colour first = picture.getPixelAt(inArea.getX(), inArea.getY());
        for (int y = inArea.getY(); y < inArea.getBottom(); y += 2)
            for (int x = inArea.getX(); x < inArea.getRight(); x += 2)
                if (picture.getPixelAt(x, y) != first)
                    return false;
        return true;
    };
    // Whether an area of the window differs from the picture taken before.
    const auto changed = [&](juce::Rectangle<int> inArea, const juce::Image& inBefore) {
        const juce::Image picture = host.Capture(window);
        return picture.isValid() && Corvane::Test::ComparePictures(picture.getClippedImage(inArea),
                                                                    inBefore.getClippedImage(inArea), 16)
                                            .mDifferingPixels > 0;
    };
    // Once an area of the window has stopped changing (a dialog drawn whole, not only begun): the
    // pictures of two looks a tenth of a second apart are the same.
    const auto settled = [&](juce::Rectangle<int> inArea) {
        juce::Image last;
        return Corvane::Test::WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                const juce::Image picture = host.Capture(window);
                const bool same = last.isValid() && picture.isValid() &&
                                  Corvane::Test::ComparePictures(picture.getClippedImage(inArea),
                                                                 last.getClippedImage(inArea), 0)
                                          .mDifferingPixels == 0;
                last = picture;
                return same;
            },
            30s);
    };
    // The MIDI page (the bar's MIDI button): the first row's CC cell takes a number typed.
    const juce::Image beforeMidi = host.Capture(window);
    ASSERT_TRUE(click(954, kSizeChoiceY));
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed({610, 400, 570, 350}, beforeMidi); }, 30s))
        << "the MIDI page did not open";
    const juce::Rectangle<int> firstCc(696, 476, 40, 18);
    const juce::Image beforeCc = host.Capture(window);
    ASSERT_TRUE(click(716, 485));
    // The cell's editor shows, its text ("1") replaced by the number typed, taken on Return.
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed(firstCc, beforeCc); }, 30s)) << "no editor in the CC cell";
    const juce::Image editing = host.Capture(window);
    ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "Home", "shift+End"}));
    ASSERT_TRUE(host.XdoTool({"type", "--delay", "30", "74"}));
    ASSERT_TRUE(host.XdoTool({"key", "Return"}));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return changed(firstCc, editing); }, 30s)) << "the CC typed was not taken";
    EXPECT_FALSE(Corvane::Test::SavePicture(host.Capture(window), "product", "sdk-editor-host-midi-" + Name(GetParam()))
                     .empty());
    // The page closed (its x) leaves the panel as it was for the browser.
    ASSERT_TRUE(click(1155, 423));
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !changed({610, 400, 570, 350}, beforeMidi); }, 30s))
        << "the MIDI page did not close";

    // The browser (its Browse button): the preset list fills its rows.
    const juce::Rectangle<int> lowerRows(470, 360, 440, 330);
    const juce::Image beforeBrowser = host.Capture(window);
    ASSERT_TRUE(click(835, 25));
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed(lowerRows, beforeBrowser) && !flat(lowerRows); }, 30s))
        << "the browser did not open";

    // The search field: "pad" leaves a few presets, the lower rows empty.
    const juce::Image beforeSearch = host.Capture(window);
    ASSERT_TRUE(click(600, 76));
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] { return changed({470, 62, 460, 28}, beforeSearch) && host.KeyboardInside(window); }, 30s))
        << "the search field did not take the keyboard";
    ASSERT_TRUE(host.XdoTool({"type", "--delay", "30", "pad"}));
    // Below the seven pads and the end of the list (pushed down under the suggestions): empty.
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return flat({470, 430, 440, 260}); }, 30s))
        << "the search did not filter the list";
    EXPECT_FALSE(Corvane::Test::SavePicture(host.Capture(window), "product", "sdk-editor-host-search-" + Name(GetParam()))
                     .empty());

    // A new playlist: its dialog's name field has the keyboard; the name typed names the playlist.
    const std::filesystem::path playlists = std::filesystem::path(host.GetDataFolder()) / "Corvane/Presets/Lumo V/Playlists";
    const juce::Image beforePlaylist = host.Capture(window);
    ASSERT_TRUE(click(410, 601));
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed({430, 310, 340, 140}, beforePlaylist); }, 30s))
        << "no playlist dialog";
    ASSERT_TRUE(settled({430, 310, 340, 140})) << "the playlist dialog did not settle";
    const juce::Image beforeField = host.Capture(window);
    ASSERT_TRUE(click(600, 370));
    // The field shows it has the keyboard (its caret), and the keyboard is with the plug-in's window.
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] { return changed({430, 350, 340, 40}, beforeField) && host.KeyboardInside(window); }, 30s))
        << "the name field did not take the keyboard";
    ASSERT_TRUE(host.XdoTool({"key", "ctrl+a"}));
    const juce::Image beforeDrones = host.Capture(window);
    // As key strokes: "xdotool type" at times lost the first capital letter typed into the host's
    // process (one run in four or five), the plug-in seeing no key for it.
    ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "shift+d", "r", "o", "n", "e", "s"}));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return changed({430, 350, 340, 40}, beforeDrones); }, 30s))
        << "the name typed did not show";
    EXPECT_FALSE(Corvane::Test::SavePicture(host.Capture(window), "product", "sdk-editor-host-playlist-" + Name(GetParam()))
                     .empty());
    ASSERT_TRUE(host.XdoTool({"key", "Return"}));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return std::filesystem::exists(playlists / "Drones"); }, 30s))
        << "no playlist named as typed: " << [&] {
               std::string names;
               std::error_code ignored;
               for (const auto& entry : std::filesystem::directory_iterator(playlists, ignored))
                   names += entry.path().filename().string() + "; ";
               return names;
           }();

    // The save dialog's name: the preset is saved under the name typed.
    const std::filesystem::path user = std::filesystem::path(host.GetDataFolder()) / "Corvane/Presets/Lumo V/User/User";
    const juce::Image beforeSave = host.Capture(window);
    ASSERT_TRUE(click(930, 25));
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return changed({190, 195, 820, 370}, beforeSave); }, 30s))
        << "no save dialog";
    ASSERT_TRUE(settled({190, 195, 820, 370})) << "the save dialog did not settle";
    const juce::Image beforeNameField = host.Capture(window);
    ASSERT_TRUE(click(435, 248));
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] { return changed({300, 236, 300, 24}, beforeNameField) && host.KeyboardInside(window); }, 30s))
        << "the name field did not take the keyboard";
    ASSERT_TRUE(host.XdoTool({"key", "ctrl+a"}));
    const juce::Image beforeName = host.Capture(window);
    ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "shift+w", "a", "r", "m", "space", "shift+p", "a", "d", "space", "shift+t", "w", "o"}));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return changed({300, 236, 300, 24}, beforeName); }, 30s))
        << "the name typed did not show";
    EXPECT_FALSE(Corvane::Test::SavePicture(host.Capture(window), "product", "sdk-editor-host-save-" + Name(GetParam()))
                     .empty());
    ASSERT_TRUE(click(940, 542));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return std::filesystem::exists(user / "Warm Pad Two"); }, 30s))
        << "no preset saved under the name typed";
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });
