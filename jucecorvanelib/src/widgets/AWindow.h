#pragma once
// AWindow: the element "window", a top-level popup with a title bar (its title, centred or from
// "title-text-x", and a separator line) and a close button in the bar's right-hand corner. It
// opens, places itself and closes as every top-level component does; the close button closes it
// whatever "close-on-click" says. The title bar keeps its share of the window's height.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class Button;

class AWindow : public ATopLevelComponent
{
public:
    struct AWindowAttributes
    {
        AWindowAttributes();
        std::string mTitle;
        int mTitleHeight = 26;
        bool mShowCloseButton = true;
        juce::Colour mTitleBackgroundColour;
        juce::Colour mTitleTextColour;
        juce::Colour mCloseButtonHoverColour{0x00FFFFFFu};
        juce::Colour mTitleSeparatorColour;
        float mTitleTextX = -1.0f;
        int mCloseButtonSize = 0;
    };

    // CException "<element>: Attribute (window-title) required not defined" without a title.
    static AWindow* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    AWindow(const std::string& inName, const AWindowAttributes& inAttributes);
    ~AWindow() override;

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    Button& GetCloseButton() const { return *mCloseButton; }
    float GetTitleFraction() const { return mTitleFraction; }

private:
    std::string mTitle;
    int mTitleHeight;
    float mTitleFraction = 0.0f;
    bool mShowCloseButton;
    Button* mCloseButton = nullptr;   // a named child once the children are loaded
    std::unique_ptr<Button> mOwnedCloseButton;
    float mTitleTextX;
    juce::Colour mTitleBackgroundColour;
    juce::Colour mTitleTextColour;
    juce::Colour mTitleSeparatorColour;
};

} // namespace Corvane::JuceCorvaneLib
