// The panel's preset toolbar in the headless host under a private X server, driven by the X
// server's own mouse: a preset chosen in the preset list, and the previous and next buttons, load a
// preset of the factory bank. The host hears that every parameter value changed, and the panel shows
// what a second instance restored from the first one's state shows. After a load both versions of
// the A/B switch are the preset loaded.

#include "EditorHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace ProductTest;

namespace
{

using Corvane::Test::CaptureScreen;
using Corvane::Test::XdoTool;

// The bounding box of the pixels of the area that differ between the two pictures of the area,
// leaving out those inside the ignored rectangles.
juce::Rectangle<int> ChangedRegion(const juce::Image& inBefore, const juce::Image& inAfter, juce::Rectangle<int> inArea,
                                   const std::vector<juce::Rectangle<int>>& inIgnored)
{
    // Pixel by pixel only on the rows that differ at all: the screen is a few million pixels,
    // taken again every 150 ms while a menu settles, and nearly all of its rows stay the same.
    if (!inBefore.isValid() || !inAfter.isValid())
        return {};
    const juce::Image before = inBefore.convertedToFormat(juce::Image::ARGB);
    const juce::Image after = inAfter.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData bitsBefore(before, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData bitsAfter(after, juce::Image::BitmapData::readOnly);
    const int width = std::min({inArea.getWidth(), before.getWidth(), after.getWidth()});
    const int height = std::min({inArea.getHeight(), before.getHeight(), after.getHeight()});
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
    {
        const juce::uint8* lineBefore = bitsBefore.getLinePointer(y);
        const juce::uint8* lineAfter = bitsAfter.getLinePointer(y);
        if (std::memcmp(lineBefore, lineAfter, size_t(width) * size_t(bitsBefore.pixelStride)) == 0)
            continue;
        for (int x = 0; x < width; ++x)
        {
            const juce::Colour a = bitsBefore.getPixelColour(x, y), b = bitsAfter.getPixelColour(x, y);
            if (std::abs(int(a.getRed()) - int(b.getRed())) + std::abs(int(a.getGreen()) - int(b.getGreen())) +
                    std::abs(int(a.getBlue()) - int(b.getBlue())) <=
                24)
                continue;
            const juce::Point<int> at = inArea.getPosition() + juce::Point<int>(x, y);
            if (std::any_of(inIgnored.begin(), inIgnored.end(), [&](const auto& inRect) { return inRect.contains(at); }))
                continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1) + inArea.getPosition();
}

bool MoveTo(juce::Point<int> inPoint)
{
    return XdoTool({"mousemove", std::to_string(inPoint.x), std::to_string(inPoint.y)});
}

bool ClickAt(juce::Point<int> inPoint)
{
    return MoveTo(inPoint) && XdoTool({"click", "1"});
}

class PresetBar : public EditorHost
{
protected:
    void SetUp() override
    {
        EditorHost::SetUp();
        const Screen* screen = DefaultScreenOfDisplay(mDisplay);
        mScreen = juce::Rectangle<int>(0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    }

    // The menu that appears after the action outside the menus already open: where the pixels
    // changed, once they stop changing. The message bar, which shows what the pointer rests on,
    // is left out.
    juce::Rectangle<int> MenuAfter(const std::function<bool()>& inAction, juce::Rectangle<int> inOpenMenus = {})
    {
        const juce::Image before = CaptureScreen(mScreen);
        if (!inAction())
            return {};
        juce::Rectangle<int> last, region;
        WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                region = ChangedRegion(before, CaptureScreen(mScreen), mScreen, {inOpenMenus, PanelBounds("Status Bar")});
                const bool settled = !region.isEmpty() && region == last;
                last = region;
                return settled;
            },
            20s);
        return region;
    }

    // The host's view of the parameters: every value by id.
    std::map<Steinberg::Vst::ParamID, double> Values(Vst3Plugin& inPlugin)
    {
        std::map<Steinberg::Vst::ParamID, double> values;
        Steinberg::Vst::IEditController& controller = *inPlugin.GetController();
        for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(i, info);
            values[info.id] = controller.getParamNormalized(info.id);
        }
        return values;
    }

    // The panel between the preset bar and the message bar.
    juce::Image Controls()
    {
        return Screenshot().getClippedImage(
            mPanel.withTrimmedTop(PanelBounds("Preset Bar").getBottom()).withBottom(PanelBounds("Status Bar").getY()));
    }

    juce::Rectangle<int> mScreen;
    juce::Rectangle<int> mPanel;
};

TEST_F(PresetBar, APresetChosenInTheMenuOrSteppedToIsLoadedAndShownByEveryControl)
{
    const juce::Rectangle<int> loader = PanelBounds("Toolbar_Preset_Preset");
    const juce::Rectangle<int> previous = PanelBounds("Toolbar_Preset_Previous");
    const juce::Rectangle<int> next = PanelBounds("Toolbar_Preset_Next");
    ASSERT_FALSE(loader.isEmpty() || previous.isEmpty() || next.isEmpty()) << "the panel has no preset bar";
    OpenEditor();
    mPanel = juce::Rectangle<int>(0, 0, mSize.getWidth(), mSize.getHeight());
    const auto initial = Values(*mPlugin);
    const juce::Image initialControls = Controls();
    mPlugin->GetHostContext()->TakeEdits();

    // The menu at the loader: All Packs, its All Presets, then the first preset listed. The preset
    // database is filled in the background at start-up: until it is, the menu is empty.
    juce::Rectangle<int> packs;
    ASSERT_TRUE(WaitFor(
        [&] {
            // The panel settles first: the initial preset may still be arriving.
            Screenshot();
            packs = MenuAfter([&] { return ClickAt(loader.getCentre()); });
            // The menu opens under the preset's name.
            if (std::abs(packs.getX() - loader.getX()) <= 8 && packs.getY() >= loader.getBottom() - 8 &&
                packs.getBottom() > loader.getBottom() + 40)
                return true;
            std::this_thread::sleep_for(500ms);
            return false;
        },
        60s))
        << "no menu opened at the preset name";
    // The pointer rests on the menu's first item, All Packs, whose sub-menu opens beside it: its
    // first item, All Presets, is on the same row, and its own sub-menu (every preset, in tall
    // columns) opens beside that. The menus open so far are the changed region's left part.
    const int row = packs.getY() + 12;
    juce::Rectangle<int> open = packs, presets;
    for (int level = 0; level < 2 && presets.isEmpty(); ++level)
    {
        const juce::Rectangle<int> next = MenuAfter([&] { return MoveTo({open.getRight() - 40, row}); }, open);
        ASSERT_FALSE(next.isEmpty()) << "no sub-menu opened at level " << level;
        if (next.getHeight() > 500)
            presets = next;
        else
            open = open.getUnion(next);
    }
    ASSERT_FALSE(presets.isEmpty()) << "All Presets opened no sub-menu";
    // A menu takes no release in the first quarter second after its window was made; the
    // sub-menu was made before it was seen settled here.
    const auto presetsSeen = std::chrono::steady_clock::now();
    const juce::Image menuShown = CaptureScreen(presets);
    std::this_thread::sleep_until(presetsSeen + 300ms);
    ASSERT_TRUE(ClickAt({presets.getX() + 30, presets.getY() + 12}));
    ASSERT_TRUE(WaitForPresetLoad()) << "the host was not told of the new values";
    // On a loaded machine the menus may still show for a while after the load: the panel's
    // pictures are taken once they went.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(50ms);
            return Corvane::Test::ComparePictures(CaptureScreen(presets), menuShown, 16).mShare > 0.3;
        },
        30s))
        << "the menus stayed";

    // The values changed where the preset sets them, and a second instance restored from this
    // one's state shows the same controls.
    const auto loaded = Values(*mPlugin);
    size_t changed = 0;
    for (const auto& [id, value] : loaded)
        changed += std::abs(value - initial.at(id)) > 1e-6 ? 1 : 0;
    EXPECT_GT(changed, 10u);
    const juce::Image loadedControls = Controls();
    EXPECT_GT(Corvane::Test::ComparePictures(loadedControls, initialControls, 16).mDifferingPixels, 200);
    std::vector<uint8_t> state;
    ASSERT_TRUE(mPlugin->GetState(state));

    // Next loads another preset; Previous comes back to the chosen one.
    // As a user would, the next click waits until the bar shows the preset just loaded.
    const juce::Image chosenName = CaptureScreen(loader);
    ASSERT_TRUE(ClickAt(next.getCentre()));
    ASSERT_TRUE(WaitForPresetLoad()) << "Next loaded nothing";
    ASSERT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(50ms);
            return Corvane::Test::ComparePictures(CaptureScreen(loader), chosenName, 16).mDifferingPixels > 20;
        },
        30s))
        << "the bar kept the chosen preset's name";
    EXPECT_NE(Values(*mPlugin), loaded);
    ASSERT_TRUE(ClickAt(previous.getCentre()));
    ASSERT_TRUE(WaitForPresetLoad()) << "Previous loaded nothing";
    EXPECT_EQ(Values(*mPlugin), loaded);
    MoveTo({mSize.getWidth() / 2, mSize.getHeight() + 20});
    const juce::Image steppedBack = Controls();
    CloseEditor();

    std::unique_ptr<Vst3Plugin> restored = PreparedInstance(*mModule, mRunLoop.get());
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->SetState(state));
    EXPECT_EQ(Values(*restored), loaded);
    std::swap(mPlugin, restored);
    OpenEditor();
    const juce::Image reference = Controls();
    CloseEditor();
    std::swap(mPlugin, restored);
    EXPECT_TRUE(Corvane::Test::PicturesMatch(loadedControls, reference, "product", "preset-bar-loaded", {16, 0.001}));
    EXPECT_TRUE(Corvane::Test::PicturesMatch(steppedBack, reference, "product", "preset-bar-stepped", {16, 0.001}));
}

} // namespace

// A preset loaded by the bar's Next is both versions of the A/B switch: B plays the preset the bar
// names, not the sound from before the load, and after an edit of A, B is still the preset as
// loaded (which Copy or the next load change, not the load before).
TEST_F(PresetBar, AfterAPresetLoadTheOtherVersionIsThePresetLoaded)
{
    const juce::Rectangle<int> next = PanelBounds("Toolbar_Preset_Next");
    const juce::Rectangle<int> ab = PanelBounds("AB Switch");
    ASSERT_FALSE(next.isEmpty() || ab.isEmpty());
    OpenEditor();
    mPanel = juce::Rectangle<int>(0, 0, mSize.getWidth(), mSize.getHeight());
    const auto initial = Values(*mPlugin);
    Screenshot();
    mPlugin->GetHostContext()->TakeEdits();
    // The preset database is filled in the background at start-up: Next loads once it is.
    ASSERT_TRUE(WaitFor([&] { return ClickAt(next.getCentre()) && WaitForPresetLoad(); }, 60s)) << "Next loaded nothing";
    // The values the preset sets, once the host has heard them all.
    std::map<Steinberg::Vst::ParamID, double> loaded;
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto now = Values(*mPlugin);
            const bool settled = now == loaded;
            loaded = now;
            std::this_thread::sleep_for(100ms);
            return settled;
        },
        30s));
    std::vector<Steinberg::Vst::ParamID> set;
    for (const auto& [id, value] : loaded)
        if (std::abs(value - initial.at(id)) > 1e-6)
            set.push_back(id);
    ASSERT_GT(set.size(), 10u);
    const auto differing = [&](const std::map<Steinberg::Vst::ParamID, double>& inExpected) {
        size_t count = 0;
        const auto now = Values(*mPlugin);
        for (const Steinberg::Vst::ParamID id : set)
            count += std::abs(now.at(id) - inExpected.at(id)) > 1e-6 ? 1 : 0;
        return count;
    };
    const juce::Image barBefore = CaptureScreen(PanelBounds("Preset Bar"));

    // B: the preset loaded, nothing of the sound before the load.
    ASSERT_TRUE(ClickAt(ab.getCentre()));
    ASSERT_TRUE(WaitFor(
        [&] { return Corvane::Test::ComparePictures(CaptureScreen(ab), barBefore.getClippedImage(ab), 16).mDifferingPixels > 20; },
        30s))
        << "the switch does not show B";
    mPlugin->GetHostContext()->TakeEdits();
    EXPECT_EQ(differing(loaded), 0u) << "B is not the preset loaded";
    ASSERT_TRUE(MoveTo({mSize.getWidth() / 2, mSize.getHeight() / 2}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(PanelBounds("Preset Bar")), "product",
                                              "preset-bar-b-after-load", {16, 0.01}));

    // Back to A, an edit of it (the host's), and B once more: the preset as loaded.
    ASSERT_TRUE(ClickAt(ab.getCentre()));
    ASSERT_TRUE(WaitFor(
        [&] { return Corvane::Test::ComparePictures(CaptureScreen(ab), barBefore.getClippedImage(ab), 16).mDifferingPixels == 0; },
        30s))
        << "the switch does not show A again";
    const Steinberg::Vst::ParamID edited = set.front();
    const double editedValue = loaded.at(edited) > 0.5 ? 0.1 : 0.9;
    ASSERT_EQ(mPlugin->GetController()->setParamNormalized(edited, editedValue), Steinberg::kResultOk);
    ASSERT_TRUE(ClickAt(ab.getCentre()));
    EXPECT_TRUE(WaitFor([&] { return differing(loaded) == 0; }, 30s)) << differing(loaded) << " values are not the preset's";
    ASSERT_TRUE(ClickAt(ab.getCentre()));
    EXPECT_TRUE(WaitFor([&] { return std::abs(Values(*mPlugin).at(edited) - editedValue) < 1e-6; }, 30s))
        << "A lost its edit";
}
