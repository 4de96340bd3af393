// The filter panels with pictures, from documents of their own: where the picture of an item
// goes beside or above its name, and an icon item whose file is missing showing its name.
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledPictures.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class FilterPanelPictures : public Corvane::Test::BuilderTest
{
protected:
    std::string WritePicture(const std::string& inName, int inWidth, int inHeight, juce::Colour inColour = {})
    {
        const std::string path = Write(inName, "");
        juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
        image.clear(image.getBounds(), inColour);
        juce::File file(path);
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
        return path;
    }
};

} // namespace

TEST_F(FilterPanelPictures, PicturesTakeTheirPlaceInTheItems)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="400" h="300">
        <smartfilledwithimage title="Pictures" x="0" y="0" w="200" h="220" item-h="200"/>
        <smartfilledwithimage title="Padded" x="200" y="0" w="200" h="220" item-h="200" image-horizontal-padding="30" image-top-padding="5" image-corner="8"/>
        <smartfilledicon title="Icons" x="0" y="220" w="400" h="40" item-h="20" elem-by-row="2"/>
      </components></gui>)"))
        << Error();
    auto& pictures = dynamic_cast<SmartFilledWithImage&>(*Find("Pictures"));
    // An item 200 wide with the default paddings: a 170 x 170 square 15 in and 15 down.
    EXPECT_EQ(pictures.GetPictureBounds({0, 0, 200, 200}), juce::Rectangle<int>(15, 15, 170, 170));
    auto& padded = dynamic_cast<SmartFilledWithImage&>(*Find("Padded"));
    EXPECT_EQ(padded.GetPictureBounds({10, 20, 200, 200}), juce::Rectangle<int>(40, 25, 140, 140));
    EXPECT_EQ(padded.mImageCorner, 8);
    // Without a filter controller no picture is given.
    EXPECT_EQ(pictures.GetPicturePath("Any"), "");

    // An icon at the item's height and its own aspect ratio; a missing file leaves the item as it is.
    auto& icons = dynamic_cast<SmartFilledIcon&>(*Find("Icons"));
    const std::string wide = WritePicture("icons/wide.png", 40, 20);
    EXPECT_EQ(icons.GetIconBounds({5, 6, 100, 20}, wide), juce::Rectangle<int>(5, 6, 40, 20));
    EXPECT_TRUE(icons.GetIconBounds({5, 6, 100, 20}, mFolder + "/icons/missing.png").isEmpty());
}

// The icons are item buttons: one whose file exists is as wide as its picture at its height
// (drawn over its fill, no name written), the panel beside it; one whose file is missing keeps
// its place and writes its name.
TEST_F(FilterPanelPictures, IconItemsAreButtonsThatDrawTheirPicture)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="400" h="40">
        <smartfilledicon title="Icons" x="0" y="0" w="400" h="40" item-h="20" elem-by-row="2"
          item-bg-color="FF203040" text-color="FFFFFFFF" text-fontsize="12"/>
      </components></gui>)"))
        << Error();
    auto& icons = dynamic_cast<SmartFilledIcon&>(*Find("Icons"));
    const std::string red = WritePicture("icons/red.png", 40, 20, juce::Colour(0xFFFF0000u));
    const std::string missing = mFolder + "/icons/missing.png";
    icons.FillItems({red, missing}, false, true);
    const juce::Rectangle<int> first = icons.GetItemBounds(0);
    const juce::Rectangle<int> second = icons.GetItemBounds(1);
    ASSERT_GT(first.getWidth(), 60);
    for (const auto& [index, bounds] : {std::pair{0, first.withWidth(40)}, std::pair{1, second}})
    {
        auto* button = dynamic_cast<EditableButton*>(icons.GetItemComponent(size_t(index)));
        ASSERT_NE(button, nullptr) << index;
        EXPECT_EQ(button->getBounds(), bounds) << index;
    }
    // Laid out again, the picture's item keeps the picture's width.
    icons.UpdateLayout();
    EXPECT_EQ(icons.GetItemComponent(0)->getBounds(), first.withWidth(40));
    const juce::Image image = RenderComponent(icons);
    // The picture 40 wide at the item's height, the fill beyond it, and no text over either.
    const auto count = [&](juce::Rectangle<int> inArea, auto inTest) {
        int found = 0;
        for (int y = inArea.getY(); y < inArea.getBottom(); ++y)
            for (int x = inArea.getX(); x < inArea.getRight(); ++x)
                found += inTest(image.getPixelAt(x, y)) ? 1 : 0;
        return found;
    };
    const auto isRed = [](juce::Colour inPixel) { return inPixel.getRed() > 240 && inPixel.getGreen() < 16; };
    const auto isLight = [](juce::Colour inPixel) { return inPixel.getRed() > 150 && inPixel.getGreen() > 150 && inPixel.getBlue() > 150; };
    EXPECT_EQ(count(first.withWidth(40).reduced(1), isRed), 38 * 18);
    EXPECT_EQ(count(first.withTrimmedLeft(41), isRed), 0);
    const auto isFill = [](juce::Colour inPixel) { return inPixel == juce::Colour(0xFF203040u); };
    EXPECT_EQ(count(first.withTrimmedLeft(41), isFill), 0) << "the panel, not the item, beside the picture";
    EXPECT_GT(count(second, isFill), 20);
    EXPECT_EQ(count(first, isLight), 0);
    // The missing file's item writes its name.
    EXPECT_GT(count(second, isLight), 20);
}

namespace
{

class FilterPanelIconsOnScreen : public FilterPanelPictures
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    void TearDown() override
    {
        if (mIcons != nullptr)
            mIcons->SetModel(nullptr);
    }
    bool Click(juce::Point<int> inLocal)
    {
        const juce::Point<int> at = mIcons->localPointToGlobal(inLocal);
        return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) &&
               Corvane::Test::XdoTool({"click", "1"});
    }
    SmartFilledController mFilter;
    SmartFilledIcon* mIcons = nullptr;
};

} // namespace

// A press beside a picture's item, in the rest of its cell, chooses nothing; one on the picture
// chooses its item.
TEST_F(FilterPanelIconsOnScreen, APressBesideAPictureChoosesNothing)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="400" h="40">
        <smartfilledicon title="Icons" x="0" y="0" w="400" h="40" item-h="20" elem-by-row="2"/>
      </components></gui>)"))
        << Error();
    mIcons = &dynamic_cast<SmartFilledIcon&>(*Find("Icons"));
    const std::string red = WritePicture("icons/red.png", 40, 20, juce::Colour(0xFFFF0000u));
    mFilter.mItems = {red, mFolder + "/icons/missing.png"};
    mFilter.mAvailable = {mFilter.mItems.begin(), mFilter.mItems.end()};
    mIcons->SetModel(&mFilter);
    mFilter.AddView(mIcons);
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    const juce::Rectangle<int> cell = mIcons->GetItemBounds(0);
    ASSERT_GT(cell.getWidth(), 80);
    // Beside it first: had it chosen the item, the press on the picture would take it away again.
    struct Presses : juce::MouseListener
    {
        void mouseDown(const juce::MouseEvent&) override { ++count; }
        int count = 0;
    } presses;
    mIcons->addMouseListener(&presses, false);
    ASSERT_TRUE(Click({cell.getX() + 60, cell.getCentreY()}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return presses.count > 0; }, std::chrono::seconds(20)));
    mIcons->removeMouseListener(&presses);
    EXPECT_TRUE(mFilter.mSelection.empty());
    ASSERT_TRUE(Click({cell.getX() + 20, cell.getCentreY()}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !mFilter.mSelection.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(mFilter.mSelection, std::set<std::string>{red});
}
