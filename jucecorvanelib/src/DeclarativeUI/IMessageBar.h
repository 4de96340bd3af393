#pragma once
// IMessageBar: what the tooltip managers ask of a view's message bar. The bar writes description
// texts into the view's description label and shows parameter lines in its popup beside the
// hovered widget; the managers only tell it what is hovered and what to show. A bar may redirect
// everything to another bar (a toolbar's bar to the main view's): GetTarget answers that one.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

class IMessageBar
{
public:
    virtual ~IMessageBar() = default;

    // The bar that shows: the redirect target when one is set, else this one.
    virtual IMessageBar& GetTarget() = 0;
    virtual void ShowText(const std::string& inText) = 0;
    // Shows the lines in the popup, pointing at the anchor (none: the popup keeps its place).
    virtual void ShowPopup(const std::vector<ParamDisplayInfo>& inLines, SmartComponent* inAnchor) = 0;
    // Clears the label and the popup unless a temporary text runs.
    virtual void Hide() = 0;
    // Places the popup for the hovered widget (its anchor, offsets and side).
    virtual void PlacePopup(SmartComponent& inWidget) = 0;
    // Whether the hovered widget asked for a popup.
    virtual void SetPopupAllowed(bool inAllowed) = 0;
    // The popup's show delay: restarted with the widget's delay, or stopped.
    virtual void RestartPopupDelay(int inMilliseconds) = 0;
    virtual void StopPopupDelay() = 0;
    virtual bool IsPopupActive() const = 0;
    virtual bool IsTextPopupActive() const = 0;
    // 0: titles, 1: descriptions, 2: title and value with the description in brackets.
    virtual int GetShowDescriptionMode() const = 0;
    virtual juce::Colour GetPopupTextColour() const = 0;
    // A widget whose click opens a menu that a tooltip would cover.
    virtual bool IsMenuWidget(const SmartComponent& inWidget) const = 0;
    // The bar asks the engine for the hovered parameter's text itself (its controlled form).
    virtual bool AsksEngine() const { return false; }
    virtual void SetHoveredParameter(IViewControlled* /*inBinding*/) {}
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
