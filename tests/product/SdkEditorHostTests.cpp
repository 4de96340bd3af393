// The product's editor in the VST3 SDK's editor host, on a private X server without and with a
// window manager (openbox): the host opens, shows and closes it and ends with exit status 0 (that
// host's run loop fails at its end when a plug-in left a registration in it), and a size chosen
// in the panel's Size menu grows the host's window, which the panel then fills, as the Keys
// switch grows it by the keyboard and back; keys typed after a
// click in a text field (the MIDI page's CC cell, the preset search, the save dialog's name, a new
// playlist's name) reach the field, also where a window manager gives the host's window the
// keyboard on every click, and keys the panel does not use reach the host's window; a number typed
// after a click on a value or its knob is taken, a value typed with a unit read in it; only the sizes that fit the screen with a host's
// window around them, within the work area a desktop's panel leaves, are offered, and the Keys
// switch at a size that would not fit takes the largest that does (or says why none does).
// Skipped when the host is not beside the checkout (LUMO_VALIDATOR_TOOLS names another folder).

#include "PanelBounds.h"
#include "SdkEditorHost.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The picture of an area of the window once it has stopped changing (drawn whole, not only begun):
// two looks a tenth of a second apart the same. Invalid when it did not within the wait.
juce::Image Settled(SdkEditorHost& ioHost, Window inWindow, juce::Rectangle<int> inArea)
{
    juce::Image last, now;
    const bool settled = Corvane::Test::WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            now = ioHost.Capture(inWindow, inArea);
            const bool same = last.isValid() && now.isValid() && Corvane::Test::ComparePictures(now, last, 0).mDifferingPixels == 0;
            last = now;
            return same;
        },
        30s);
    return settled ? now : juce::Image();
}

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

namespace
{

// The Keys switch's place in the panel's layout at 100 %, and the keyboard's height there.
constexpr int kKeysSwitchX = 1018, kKeyboardLayoutHeight = 120;

// Whether the picture of the host's window shows the keyboard in its lowest strip of the height
// given: a white key's lower end, and the black key above it (at 100 %).
bool ShowsKeyboard(const juce::Image& inPicture, int inPanelHeight)
{
    return inPicture.isValid() && inPicture.getHeight() == inPanelHeight + kKeyboardLayoutHeight &&
           inPicture.getPixelAt(36, inPanelHeight + 90).getBrightness() > 0.8f &&
           inPicture.getPixelAt(52, inPanelHeight + 30).getBrightness() < 0.3f;
}

// Whether the text the Size choice shows (in the picture of the host's window at the zoom) stands
// whole inside the box: room on both sides of it, about its middle (a text too long for the box
// runs from its left edge to its right one).
bool SizeChoiceTextReadsWhole(const juce::Image& inPicture, double inZoom)
{
    // The box in the panel's layout at 100 % (within its outline).
    const juce::Rectangle<int> box = juce::Rectangle<double>(1103, 766, 74, 18).transformedBy(
                                         juce::AffineTransform::scale(float(inZoom))).toNearestInt();
    int left = INT_MAX, right = -1;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (inPicture.getPixelAt(x, y).getBrightness() > 0.6f)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int margin = juce::roundToInt(4 * inZoom);
    return right >= 0 && left - box.getX() >= margin && box.getRight() - right >= margin &&
           std::abs((left + right) / 2 - box.getCentreX()) <= margin;
}

// Chooses 150 % in the Size choice's list of the host's window at 100 %; whether the window grew.
bool Choose150Percent(SdkEditorHost& ioHost, Window inWindow)
{
    if (!ioHost.Click(inWindow, kSizeChoiceX, kSizeChoiceY))
        return false;
    // The list opens below the panel once the click has been taken.
    return Corvane::Test::WaitFor(
               [&] {
                   if (ioHost.GetWindowBounds(inWindow).getWidth() != 1200)
                       return true;
                   ioHost.Click(inWindow, kSizeListX, kSizeList150Y);
                   std::this_thread::sleep_for(300ms);
                   return ioHost.GetWindowBounds(inWindow).getWidth() != 1200;
               },
               30s) &&
           Corvane::Test::WaitFor([&] { return ioHost.GetWindowBounds(inWindow).getWidth() == 1800; }, 30s);
}

} // namespace

// 150 % chosen where the screen has room for it (2560 x 1600) and the editor opened again on a
// 1920 x 1200 screen, at that size from the settings (a window manager fits that window to the
// screen as it opens it, and the panel takes 100 % for the smaller window): the Keys switch at
// 150 % would need 1840 x 1445 for the panel, the keyboard and a host's window; the panel steps
// down to the largest size where they fit (100 %, 1200 x 910), its keyboard in sight.
TEST_P(SdkEditorHostTest, TheKeysSwitchAtASizeThatWouldNotFitStepsDownToTheLargestThatFits)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("lumo-sdk-keys-step-down-" + std::to_string(::getpid()) + "-" + Name(GetParam()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SdkEditorHost::Options options;
    options.mUserFolder = folder.string();
    {
        SdkEditorHost host;
        std::string error;
        ASSERT_TRUE(host.Start(GetParam(), 2560, 1600, error, options)) << error;
        const Window window = host.WaitForPaintedEditor();
        ASSERT_NE(window, 0u) << host.Output();
        ASSERT_TRUE(Choose150Percent(host, window)) << host.GetWindowBounds(window).toString();
        EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
    }
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error, options)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    // The window once it lies within the screen, and its size has stopped changing.
    juce::Rectangle<int> last;
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            std::this_thread::sleep_for(200ms);
            const juce::Rectangle<int> now = host.GetWindowBounds(window);
            const bool settled = now == last && now.getBottom() <= 1200 && host.IsPainted(window);
            last = now;
            return settled;
        },
        30s))
        << last.toString();
    EXPECT_EQ(last.getWidth(), GetParam() ? 1200 : 1800) << "the editor did not open at the size chosen before";
    const double zoom = last.getWidth() / 1200.0;
    // The choice shows the size it is at, which does not fit, by its name only.
    const juce::Image before = host.Capture(window);
    ASSERT_TRUE(before.isValid());
    EXPECT_TRUE(SizeChoiceTextReadsWhole(before, zoom));
    EXPECT_FALSE(Corvane::Test::SavePicture(before, "product", "sdk-editor-host-150-on-1200-" + Name(GetParam())).empty());
    ASSERT_TRUE(host.Click(window, juce::roundToInt(kKeysSwitchX * zoom), juce::roundToInt(kSizeChoiceY * zoom)));
    juce::Image picture;
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            picture = host.Capture(window);
            return picture.getWidth() == 1200 && ShowsKeyboard(picture, 790);
        },
        30s))
        << host.GetWindowBounds(window).toString();
    ASSERT_LE(host.GetWindowBounds(window).getBottom(), 1200) << host.GetWindowBounds(window).toString();
    ASSERT_TRUE(picture.isValid());
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-keys-at-150-on-1200-" + Name(GetParam()))
                     .empty());
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A work area a desktop's panel leaves (2560 x 1350 of a 2560 x 1700 screen): 200 % (2440 x 1660
// with a host's window) does not fit it, though it fits the screen; the zoom keys stop at 150 %;
// the Keys switch there (1840 x 1445) steps down to 100 %.
TEST_P(SdkEditorHostTest, TheWorkAreaAWindowManagerAnnouncesBoundsTheSizes)
{
    SdkEditorHost host;
    std::string error;
    SdkEditorHost::Options options;
    options.mWorkArea = {0, 0, 2560, 1350};
    ASSERT_TRUE(host.Start(GetParam(), 2560, 1700, error, options)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    ASSERT_TRUE(host.Click(window, 30, kSizeChoiceY));
    ASSERT_TRUE(host.XdoTool({"key", "--delay", "100", "ctrl+plus", "ctrl+plus"}));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return host.GetWindowBounds(window).getWidth() == 1800; }, 30s))
        << host.GetWindowBounds(window).toString();
    // The second key asked for nothing larger.
    ASSERT_TRUE(host.XdoTool({"key", "ctrl+plus"}));
    ASSERT_TRUE(host.Click(window, juce::roundToInt(kKeysSwitchX * 1.5), juce::roundToInt(kSizeChoiceY * 1.5)));
    juce::Image picture;
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            picture = host.Capture(window);
            return picture.getWidth() == 1200 && ShowsKeyboard(picture, 790);
        },
        30s))
        << host.GetWindowBounds(window).toString();
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// On a screen without room for the panel with its keyboard at any size (1280 x 900: 100 % with the
// keyboard and a host's window needs 1240 x 990), the Keys switch says so on the message bar.
TEST_P(SdkEditorHostTest, TheKeysSwitchWhereNoSizeFitsSaysWhy)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1280, 900, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    // The message bar's text, left of its switches: empty while the pointer rests on nothing.
    const juce::Rectangle<int> message(20, 765, 880, 20);
    // The switch's own description first, while the pointer rests on it.
    const juce::Rectangle<int> bounds = host.GetWindowBounds(window);
    ASSERT_TRUE(host.XdoTool({"mousemove", std::to_string(bounds.getX() + kKeysSwitchX),
                              std::to_string(bounds.getY() + kSizeChoiceY)}));
    juce::Image described;
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            described = host.Capture(window, message);
            return described.isValid() && !Corvane::Test::IsFlat(described);
        },
        30s))
        << "the switch's description did not show";
    ASSERT_TRUE(host.XdoTool({"click", "1"}));
    // Another text than the description, the pointer off the switch.
    ASSERT_TRUE(host.XdoTool({"mousemove", std::to_string(bounds.getX() + 30), std::to_string(bounds.getY() + kSizeChoiceY)}));
    EXPECT_TRUE(Corvane::Test::WaitFor(
        [&] {
            const juce::Image now = host.Capture(window, message);
            return now.isValid() && !Corvane::Test::IsFlat(now) &&
                   Corvane::Test::ComparePictures(now, described, 16).mDifferingPixels > 0;
        },
        30s))
        << "the message bar did not say why";
    const juce::Image picture = host.Capture(window, {0, 740, 1200, 60});
    ASSERT_TRUE(picture.isValid());
    EXPECT_FALSE(Corvane::Test::SavePicture(picture, "product", "sdk-editor-host-keys-no-size-fits-" + Name(GetParam()))
                     .empty());
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// The Size choice on screens where 150 % does not fit (its panel and the room of a host's window
// around it: 1840 x 1265) and on one where it fits (200 % fits none): the sizes that do not fit are
// disabled, their text saying why (the list is then wider than the choice), and the zoom key (ctrl
// with +) goes no larger than the largest that fits.
TEST_P(SdkEditorHostTest, TheSizeChoiceOffersTheSizesThatFitTheScreen)
{
    struct Screen
    {
        int mWidth, mHeight;
        int mLargestWidth;   // the window's width at the largest size that fits
    };
    for (const Screen screen : {Screen{1280, 1024, 1200}, Screen{1920, 1200, 1200}, Screen{2560, 1600, 1800}})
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
        const Window list =
            host.ClickForPopup(window, juce::roundToInt(float(kSizeChoiceX) * zoom), juce::roundToInt(float(kSizeChoiceY) * zoom));
        ASSERT_NE(list, 0u) << "the Size choice's list did not open";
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
    // Once an area of the window has stopped changing (a dialog drawn whole, not only begun).
    const auto settled = [&](juce::Rectangle<int> inArea) { return Settled(host, window, inArea).isValid(); };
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

namespace
{

// A click on a value or its knob (in the window's coordinates), and the wait for the plug-in to
// have taken it: the keyboard, given to the host's window first (where a window manager puts it at
// the click), comes to the plug-in's window, as the clicked control takes it for a typed key. Keys
// typed before then reach the host's window: on a loaded machine the host takes the click a while
// after it was made.
bool ClickForTypedKey(SdkEditorHost& ioHost, Window inWindow, const juce::Rectangle<int>& inClicked)
{
    return ioHost.GiveKeyboardAgain(inWindow) && ioHost.Click(inWindow, inClicked.getCentreX(), inClicked.getCentreY()) &&
           Corvane::Test::WaitFor([&] { return ioHost.KeyboardInside(inWindow); }, 30s);
}

// Moves the pointer to the status row's left end, where no control is: resting on a knob, it
// shows the knob's value in a bubble over the value a while later.
bool ParkPointer(SdkEditorHost& ioHost, Window inWindow)
{
    const juce::Rectangle<int> bounds = ioHost.GetWindowBounds(inWindow);
    return ioHost.XdoTool({"mousemove", std::to_string(bounds.getX() + 30), std::to_string(bounds.getY() + kSizeChoiceY)});
}

} // namespace

// A click on a value (the one under a knob, or a value of its own) or on its knob, then a number
// and Return: the value's editor opens at the first digit and takes the number, also where the
// window manager gives the host's window the keyboard at each click. Ten tries over five controls,
// each one after the Return that closed the editor before, the keyboard with the host's window.
TEST_P(SdkEditorHostTest, ANumberTypedAfterAClickOnAValueOrItsKnobIsTaken)
{
    struct Control
    {
        const char* mClicked;
        const char* mValue;
    };
    const std::vector<Control> controls{{"Line 1 Level Value", "Line 1 Level Value"},
                                        {"Line 1 DCW", "Line 1 DCW Value"},
                                        {"Line 2 Level Value", "Line 2 Level Value"},
                                        {"Line 1 Pan", "Line 1 Pan Value"},
                                        {"Master Tune Value", "Master Tune Value"}};
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    int taken = 0;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const Control& control = controls[size_t(attempt) % controls.size()];
        const juce::Rectangle<int> clicked = PanelBounds(control.mClicked);
        // The value's text, clear of the corner marks that show while it holds the keyboard.
        const juce::Rectangle<int> text = PanelBounds(control.mValue).reduced(4, 3);
        ASSERT_FALSE(clicked.isEmpty() || text.isEmpty()) << control.mClicked;
        SCOPED_TRACE(std::string(control.mClicked) + ", try " + std::to_string(attempt + 1));
        // The text's look with the pointer away from the control is the one compared.
        ASSERT_TRUE(ParkPointer(host, window));
        const juce::Image before = Settled(host, window, text);
        ASSERT_TRUE(before.isValid());
        ASSERT_TRUE(ClickForTypedKey(host, window, clicked)) << "the click was not taken";
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", attempt < 5 ? "2" : "6", attempt < 5 ? "3" : "1", "Return"}));
        ASSERT_TRUE(ParkPointer(host, window));
        const bool changed = Corvane::Test::WaitFor(
            [&] { return Corvane::Test::ComparePictures(host.Capture(window, text), before, 16).mDifferingPixels > 0; }, 30s);
        EXPECT_TRUE(changed) << "the number typed did not reach the value";
        taken += changed ? 1 : 0;
    }
    EXPECT_EQ(taken, 10);
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// Glide's value typed with units through the host's window, also where the window manager gives
// the host's window the keyboard at each click: "1 s" at 0 ms gives 1.00 s, "50 ms" then 46.7 ms,
// and the same times in the other unit ("1000 ms", "0.0467 s") show the same texts again.
TEST_P(SdkEditorHostTest, AValueTypedWithAUnitIsReadInIt)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    const juce::Rectangle<int> value = PanelBounds("Portamento Value"), knob = PanelBounds("Portamento");
    ASSERT_FALSE(value.isEmpty() || knob.isEmpty());
    // The value's text, clear of the corner marks that show while it holds the keyboard.
    const juce::Rectangle<int> text = value.reduced(4, 3);
    const auto differ = [](const juce::Image& inA, const juce::Image& inB) {
        return Corvane::Test::ComparePictures(inA, inB, 16).mDifferingPixels > 0;
    };
    ASSERT_TRUE(ParkPointer(host, window));
    const juce::Image zero = Settled(host, window, text);
    ASSERT_TRUE(zero.isValid());
    // Its picture once two in a row agree and the knob's value bubble, which shows over it for a
    // while after the knob was used, has gone: the text area's edge, where no text reaches, is the
    // value's own background as at the start.
    const auto plain = [&](const juce::Image& inText) {
        const juce::Rectangle<int> edge(0, 0, 1, inText.getHeight());
        return Corvane::Test::ComparePictures(inText.getClippedImage(edge), zero.getClippedImage(edge), 4).mDifferingPixels == 0;
    };
    const auto settled = [&] {
        juce::Image now;
        EXPECT_TRUE(Corvane::Test::WaitFor(
            [&] {
                now = Settled(host, window, text);
                return now.isValid() && plain(now);
            },
            60s))
            << "the knob's value bubble stayed over the value";
        return now;
    };
    // A click on the value or its knob (in turn: two clicks on one would be a double click), the
    // text and Return; the value's text, the pointer away, once it has changed from the one before
    // and settled.
    const auto type = [&](const juce::Rectangle<int>& inClicked, const char* inTyped, const juce::Image& inBefore) {
        EXPECT_TRUE(ClickForTypedKey(host, window, inClicked)) << "the click before " << inTyped << " was not taken";
        EXPECT_TRUE(host.XdoTool({"type", "--delay", "30", "--", inTyped}));
        EXPECT_TRUE(host.XdoTool({"key", "Return"}));
        EXPECT_TRUE(ParkPointer(host, window));
        EXPECT_TRUE(Corvane::Test::WaitFor([&] { return differ(host.Capture(window, text), inBefore); }, 30s))
            << inTyped << " did not change the value";
        return settled();
    };
    const juce::Image second = type(value, "1 s", zero);
    const juce::Image glide = type(knob, "50 ms", second);
    const juce::Image again = type(value, "1000 ms", glide);
    EXPECT_FALSE(differ(again, second)) << "1000 ms does not read as 1 s";
    EXPECT_TRUE(differ(again, zero));
    const juce::Image back = type(knob, "0.0467 s", again);
    EXPECT_FALSE(differ(back, glide)) << "0.0467 s does not read as 46.7 ms";
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

// The tutorial editor, the settings menu's last entry where the authors' marker file is: a new
// tutorial's name field takes the letter typed after a click on it, each time after a number was
// typed into a value of the panel (the keyboard goes from the host's window to the editor's own).
TEST_P(SdkEditorHostTest, TheTutorialEditorsFieldTakesTheKeysBetweenNumbersTypedOnThePanel)
{
    SdkEditorHost host;
    std::string error;
    ASSERT_TRUE(host.Start(GetParam(), 1920, 1200, error)) << error;
    const Window window = host.WaitForPaintedEditor();
    ASSERT_NE(window, 0u) << host.Output();
    // The menus read the marker when they open.
    std::filesystem::create_directories(host.GetDataFolder() + "/Corvane");
    std::ofstream(host.GetDataFolder() + "/Corvane/tutoeditormode.txt") << "\n";
    // A menu's item at the height given from its top (negative: from its bottom) pressed as a
    // hand does, the press held past the menu's look at its button.
    const auto pressItem = [&](Window inMenu, int inFromTop) {
        const juce::Rectangle<int> bounds = host.GetWindowBounds(inMenu);
        const int y = inFromTop >= 0 ? bounds.getY() + inFromTop : bounds.getBottom() + inFromTop;
        // Drawn whole first: two pictures a tenth of a second apart the same.
        juce::Image shown;
        Corvane::Test::WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                const juce::Image now = host.Capture(inMenu);
                const bool same = shown.isValid() && now.isValid() && !Corvane::Test::IsFlat(now) &&
                                  Corvane::Test::ComparePictures(now, shown, 0).mDifferingPixels == 0;
                shown = now;
                return same;
            },
            30s);
        return host.XdoTool({"mousemove", std::to_string(bounds.getX() + 40), std::to_string(y)}) &&
               Corvane::Test::WaitFor(
                   [&] { return Corvane::Test::ComparePictures(host.Capture(inMenu), shown, 12).mDifferingPixels > 50; },
                   10s) &&
               host.XdoTool({"mousedown", "1"}) && (std::this_thread::sleep_for(400ms), host.XdoTool({"mouseup", "1"}));
    };
    const juce::Rectangle<int> settings = PanelBounds("Toolbar_Settings_Button");
    const Window settingsMenu = host.ClickForPopup(window, settings.getCentreX(), settings.getCentreY());
    ASSERT_NE(settingsMenu, 0u) << "the settings menu did not open";
    ASSERT_TRUE(pressItem(settingsMenu, -14));
    Window tutorials = 0;
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return (tutorials = host.FindWindow("Tutorial Editor")) != 0; }, 30s))
        << "no tutorial editor";
    // Below the panel, as an author puts it (it opens over the panel, on top of it), as wide: put
    // there once it has drawn itself (its menu has shown), and again before each try while it is
    // elsewhere. The toolkit gives a window the bounds it knows of again at a picture it draws
    // without one kept (its first, and one after a few seconds without any), which undoes a size
    // or place given in the moment before it has heard of them: the editor then covered the
    // panel's value.
    const int width = host.GetWindowBounds(tutorials).getWidth();
    const auto placeBelowThePanel = [&] {
        return Corvane::Test::WaitFor(
            [&] {
                const juce::Rectangle<int> placed = host.GetWindowBounds(tutorials);
                if (placed.getY() >= 830 && placed.getBottom() <= 1200)
                    return true;
                host.XdoTool({"windowsize", std::to_string(tutorials), std::to_string(width), "300"});
                host.XdoTool({"windowmove", std::to_string(tutorials), "0", "830"});
                return false;
            },
            30s);
    };
    // The name row: its field after the prompt, as wide as the prompt (at most 200 pixels), as
    // tall as the toolbar; the text inside its outline.
    const int prompt = std::min(200, (width / 3 - 2 * (width / 15)) / 2);
    const juce::Rectangle<int> nameField(prompt, 0, prompt, 30);
    const juce::Rectangle<int> field = nameField.reduced(6, 4);
    const juce::Rectangle<int> value = PanelBounds("Line 1 Level Value");
    const juce::Rectangle<int> valueText = value.reduced(4, 3);
    const auto changed = [&](Window inWindow, juce::Rectangle<int> inArea, const juce::Image& inBefore) {
        return Corvane::Test::WaitFor(
            [&] { return Corvane::Test::ComparePictures(host.Capture(inWindow, inArea), inBefore, 16).mDifferingPixels > 0; },
            30s);
    };
    // Its menu (the toolbar's first button, a fifth of a third of the window wide), New: the field
    // shows its outline where the toolbar was, pictured while the menu shows (wherever the window
    // then is).
    const Window tutorialMenu = host.ClickForPopup(tutorials, width / 30, 15);
    ASSERT_NE(tutorialMenu, 0u) << "the tutorial editor's menu did not open";
    const juce::Image beforeNew = host.Capture(tutorials, nameField);
    ASSERT_TRUE(pressItem(tutorialMenu, 14));
    ASSERT_TRUE(changed(tutorials, nameField, beforeNew)) << "no name field";
    int taken = 0;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        ASSERT_TRUE(placeBelowThePanel()) << host.GetWindowBounds(tutorials).toString();
        const juce::Image number = host.Capture(window, valueText);
        ASSERT_TRUE(ClickForTypedKey(host, window, value)) << "the click on the value was not taken";
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", attempt % 2 == 0 ? "3" : "4", "Return"}));
        EXPECT_TRUE(changed(window, valueText, number)) << "the number typed did not reach the value";
        const juce::Image name = host.Capture(tutorials, field);
        ASSERT_TRUE(host.Click(tutorials, field.getCentreX(), field.getCentreY()));
        ASSERT_TRUE(host.XdoTool({"key", "--delay", "30", "ctrl+a", attempt % 2 == 0 ? "x" : "y"}));
        const bool typed = changed(tutorials, field, name);
        EXPECT_TRUE(typed) << "the letter typed did not reach the name field";
        taken += typed ? 1 : 0;
    }
    EXPECT_EQ(taken, 10);
    EXPECT_FALSE(Corvane::Test::SavePicture(host.Capture(tutorials), "product", "sdk-editor-host-tutorial-name-" + Name(GetParam()))
                     .empty());
    EXPECT_EQ(host.CloseAndWait(window), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, SdkEditorHostTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& inInfo) { return inInfo.param ? "Openbox" : "Bare"; });


