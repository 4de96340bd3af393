#pragma once
// TooltipComponent: the one tooltip bubble of an editor view. A small box with a pointer on the
// side that faces the widget it explains (its target), showing the value of the parameter under
// the mouse or a text tooltip, or, instead of its own text, a tooltip layout of the view whose
// "<layout>_param_name" and "<layout>_param_value" children receive the title and the text.
//
// The view's message manager owns it, writes the target and placement fields when the mouse
// rests on a widget, runs its timer as the show delay and hands it the infos to show. The height
// the owner sets drives the whole bubble: pointer, padding and corner radius are shares of it.
// Under OpenGL its painting is kept in a texture and painted again only when it changes.
//
// An empty file "tooltipmode.txt" in the maker's program-data folder appends the parameter's
// name and value number to every parameter tooltip (for sound designers).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TooltipComponent : public OpenGLRenderedSmartComponent, public juce::Timer
{
public:
    struct TooltipContent
    {
        DeclarativeUI::SmartComponent* mLayout = nullptr;
        DeclarativeUI::SmartComponent* mTitle = nullptr;
        DeclarativeUI::SmartComponent* mValue = nullptr;
    };

    explicit TooltipComponent(const std::string& inName);
    ~TooltipComponent() override;

    // Shows the layout (a component of the view) instead of the plain text; null: the text again.
    void SetContentComponent(DeclarativeUI::SmartComponent* inLayout);
    // Shows the first flagged info of the list, else the first; an empty list changes nothing.
    void ShowParamInfos(const std::vector<DeclarativeUI::ParamDisplayInfo>& inInfos);
    // Places the bubble next to the target (or at its anchor): on its right, else its left (first
    // when the target asks for it), else under it (over its own caption and value), where it
    // covers no control of the target's section nor a modulation pop-up open beside it
    // (PopupPlacement.h).
    void UpdatePosition();
    virtual void StopDelayTimer() { stopTimer(); }
    void timerCallback() override { stopTimer(); }
    void PaintContent(juce::Graphics& g) override;

    // The bubble's background and the colour of lines that have none of their own.
    void SetColours(juce::Colour inBackground, juce::Colour inText)
    {
        mBackgroundColour = inBackground;
        mDefaultTextColour = inText;
    }
    bool GetShowParamIdentifiers() const { return mShowParamIdentifiers; }
    bool IsPlacedOnLeft() const { return mPlaceOnLeft; }
    // Placed above or under its target: no pointer on its sides.
    bool IsPlacedOverOrUnder() const { return mPlaceOverOrUnder; }

    // Written by the owner.
    DeclarativeUI::SmartComponent* mTarget = nullptr;
    juce::Point<int> mAnchor{INT_MAX, INT_MAX};
    bool mPlaceOnLeft = false;
    bool mPlacementRequested = true;
    float mOffsetXLeft = 0.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;

private:
    bool HasAnchor() const { return mAnchor.x != INT_MAX || mAnchor.y != INT_MAX; }

    bool mPlaceOverOrUnder = false;

    juce::Colour mDefaultTextColour = juce::Colours::white;
    juce::Colour mBackgroundColour = juce::Colours::black;
    float mLineHeight = 0.0f;
    float mPointerInset = 0.0f;
    float mPointerWidth = 0.0f;
    bool mShowParamIdentifiers = false;
    std::unordered_map<std::string, TooltipContent> mContents;
    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mContentTitle = nullptr;
    DeclarativeUI::SmartComponent* mContentValue = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
