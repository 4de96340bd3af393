/*
 * Paints pictures into the items of two filter panels and sizes the layout around them. One panel
 * asks its filter controller for a picture and puts it as a square above the name; the other takes
 * the item's name as a file path and narrows or widens the item's button to the picture's aspect
 * ratio. In both, a single bounds method is the source for painting as well as for placing the
 * text or the button, so a change there moves them together. Neither panel stores a picture:
 * painting asks LoadPicture for it each time.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledPictures.h"

#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
juce::Image LoadPicture(const std::string& inPath)
{
    // An empty path gives a null image without a file being looked up;
    // SmartFilledWithImage::PaintItemPicture tests isValid before it draws.
    return inPath.empty() ? juce::Image() : LoadPictureFile(juce::File(ToJuceString(inPath)));
}
} // namespace

// ---- pictures above the names -------------------------------------------------------------------

SmartFilledWithImage* SmartFilledWithImage::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    // The unique_ptr frees the panel if reading an attribute throws; after release() the caller
    // owns it.
    auto panel = std::make_unique<SmartFilledWithImage>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    ReadPictureAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

SmartFilledWithImage::SmartFilledWithImage(const std::string& inName) : SmartFilledComponent(inName)
{
    mArrowKeyNavigation = false;
    mFocusResultsAfterClick = true;
    mTextJustification = juce::Justification::centred;
}

void SmartFilledWithImage::ReadPictureAttributes(SmartFilledWithImage& ioPanel, const rapidxml::xml_node<char>* inNode,
                                                 SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto number = [&](const char* inAttribute, int inDefault) {
        return XMLUtils::GetBoundedAttribute<int>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                  std::numeric_limits<int>::max());
    };
    ioPanel.mImageHorizontalPadding = number("image-horizontal-padding", 15);
    ioPanel.mImageTopPadding = number("image-top-padding", 15);
    ioPanel.mImageCorner = number("image-corner", 0);
}

// The side comes from the item's width alone, so a low, wide item gets a square taller than
// itself. At scale 2 with both paddings 15, an item 200 wide at (10, 20) gives a side of 200 - 60
// = 140 at (40, 50). Paddings wider than the item give an empty square, not a negative one.
juce::Rectangle<int> SmartFilledWithImage::GetPictureBounds(juce::Rectangle<int> inItem) const
{
    const float s = GetScale();
    const int side = int(float(inItem.getWidth()) - 2.0f * float(mImageHorizontalPadding) * s);
    return {int(float(inItem.getX()) + float(mImageHorizontalPadding) * s),
            int(float(inItem.getY()) + float(mImageTopPadding) * s), std::max(side, 0), std::max(side, 0)};
}

std::string SmartFilledWithImage::GetPicturePath(const std::string& inName)
{
    return GetModel() != nullptr ? GetModel()->GetItemImage(inName) : std::string();
}

// At least the lowest quarter of the item is kept for the name. With scale 1 and paddings of 15, a
// 100 by 120 item has its picture end at 85 and the text start there; at 100 by 100 the text
// starts at 75, over the picture's last 10 pixels.
juce::Rectangle<int> SmartFilledWithImage::GetItemTextBounds(juce::Rectangle<int> inItem) const
{
    // The name under the picture, in what the item leaves below it.
    const int top = std::min(GetPictureBounds(inItem).getBottom(), inItem.getBottom() - int(float(inItem.getHeight()) * 0.25f));
    return inItem.withTop(top).reduced(int(4.0f * GetScale()), 0);
}

void SmartFilledWithImage::PaintItemPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName,
                                            bool inMatching)
{
    // Tested before loading, so an item that does not match costs no file access.
    if (!inMatching)
        return;
    const juce::Image picture = LoadPicture(GetPicturePath(inName));
    if (!picture.isValid())
        return;
    const juce::Rectangle<float> square = GetPictureBounds(inItem).toFloat();
    // Restores the clip region on leaving, so the rounded corners do not cut what is drawn
    // afterwards.
    juce::Graphics::ScopedSaveState state(g);
    if (mImageCorner > 0)
    {
        juce::Path clip;
        clip.addRoundedRectangle(square, float(mImageCorner) * GetScale());
        g.reduceClipRegion(clip);
    }
    g.drawImage(picture, square, juce::RectanglePlacement::stretchToFit);
}

// ---- pictures as items --------------------------------------------------------------------------

SmartFilledIcon* SmartFilledIcon::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledIcon>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    panel->UseItemButtons();
    return panel.release();
}

// Keeps the item's place and height and derives the width: a 300 by 150 picture in an item 40 high
// becomes 80 wide. The error_code overload keeps a malformed path from throwing, and the test of
// the picture's height guards the division.
juce::Rectangle<int> SmartFilledIcon::GetIconBounds(juce::Rectangle<int> inItem, const std::string& inName) const
{
    std::error_code error;
    if (!std::filesystem::exists(inName, error))
        return {};
    const auto size = CorvaneImageManager::GetImageFileSize(inName);
    if (!size || size->second <= 0)
        return {};
    const double width = double(size->first) * double(inItem.getHeight()) / double(size->second);
    return {inItem.getX(), inItem.getY(), int(std::lround(std::max(width, 0.0))), inItem.getHeight()};
}

// The width depends only on the height, which stays as it was, so laying out the same button again
// gives the same result.
void SmartFilledIcon::LayoutItem(size_t inShownIndex)
{
    if (DeclarativeUI::SmartComponent* button = GetItemComponent(inShownIndex))
        if (const juce::Rectangle<int> icon = GetIconBounds(button->getBounds(), GetShownItems()[inShownIndex]); !icon.isEmpty())
            button->setBounds(icon);
    SmartFilledComponent::LayoutItem(inShownIndex);
}

void SmartFilledIcon::mouseDown(const juce::MouseEvent& inEvent)
{
    // Beside a picture's item, in the rest of its cell, lies the panel.
    const int item = ItemAt(inEvent.getPosition());
    if (const DeclarativeUI::SmartComponent* button = item >= 0 ? GetItemComponent(size_t(item)) : nullptr;
        button != nullptr && !button->getBounds().contains(inEvent.getPosition()))
    {
        // Goes past SmartFilledComponent's handler to the one below it, so the press is not taken
        // as one on the item.
        DeclarativeUI::SmartComponent::mouseDown(inEvent);
        return;
    }
    SmartFilledComponent::mouseDown(inEvent);
}

bool SmartFilledIcon::ShowsItemText(const std::string& inName) const
{
    return GetIconBounds({0, 0, 1, 1}, inName).isEmpty();
}

// The matching flag is ignored here: unlike in SmartFilledWithImage, an item that does not match
// still has its picture drawn.
void SmartFilledIcon::PaintItemPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName, bool)
{
    const juce::Rectangle<int> icon = GetIconBounds(inItem, inName);
    if (!icon.isEmpty())
        g.drawImage(LoadPicture(inName), icon.toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace Corvane::JuceCorvaneLib
