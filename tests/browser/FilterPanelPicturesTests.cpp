// The filter panels with pictures, from documents of their own: where the picture of an item
// goes beside or above its name, and an icon item whose file is missing showing its name.
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledPictures.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class FilterPanelPictures : public Corvane::Test::BuilderTest
{
protected:
    std::string WritePicture(const std::string& inName, int inWidth, int inHeight)
    {
        const std::string path = Write(inName, "");
        juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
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
