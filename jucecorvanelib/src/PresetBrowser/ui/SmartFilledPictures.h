#pragma once
// Filter panels whose items show pictures.
// SmartFilledWithImage, element "smartfilledwithimage": each item shows the picture its filter
// controller gives for it (the panel's own "image-path" among others) as a square at the top of
// the item, "image-horizontal-padding" in from its sides and "image-top-padding" down from its
// top, with "image-corner" rounded corners, shown while the item matches; the name is written
// below it. The arrows are left to the view; a click sends the keys to the result list.
// SmartFilledIcon, element "smartfilledicon": each item's name is the path of a picture; its item
// is as wide as the picture drawn at the item's height (its own aspect ratio), and the panel lies
// beside it (a press there chooses nothing). An item whose file does not exist keeps its place
// and shows its name.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

namespace Corvane::JuceCorvaneLib
{

class SmartFilledWithImage : public SmartFilledComponent
{
public:
    static SmartFilledWithImage* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    explicit SmartFilledWithImage(const std::string& inName);

    // The picture's square inside an item.
    juce::Rectangle<int> GetPictureBounds(juce::Rectangle<int> inItem) const;
    // The picture an item shows: its filter controller's, none without one.
    std::string GetPicturePath(const std::string& inName);

    int mImageHorizontalPadding = 15;
    int mImageTopPadding = 15;
    int mImageCorner = 0;

protected:
    // Reads the element's attributes into a panel made by the caller.
    static void ReadPictureAttributes(SmartFilledWithImage& ioPanel, const rapidxml::xml_node<char>* inNode,
                                      SShared& ioShared);
    juce::Rectangle<int> GetItemTextBounds(juce::Rectangle<int> inItem) const override;
    void PaintItemPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName,
                          bool inMatching) override;
};

class SmartFilledIcon : public SmartFilledComponent
{
public:
    static SmartFilledIcon* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared);
    using SmartFilledComponent::SmartFilledComponent;

    // Where the item's picture is drawn; empty when its file does not exist.
    juce::Rectangle<int> GetIconBounds(juce::Rectangle<int> inItem, const std::string& inName) const;
    void mouseDown(const juce::MouseEvent& inEvent) override;

protected:
    bool ShowsItemText(const std::string& inName) const override;
    // The item of a picture takes the picture's width.
    void LayoutItem(size_t inShownIndex) override;
    void PaintItemPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName,
                          bool inMatching) override;
};

} // namespace Corvane::JuceCorvaneLib
