#pragma once
// ButtonBase: what every button has, so that grouping actions drive either button family (the
// classic image-and-text Button and the composable IButton): a toggle state read and set.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"

namespace Corvane::JuceCorvaneLib
{

class ButtonBase : public DeclarativeUI::SmartComponent, public IToggleState
{
public:
    using SmartComponent::SmartComponent;
    bool GetToggleState() const override = 0;
    virtual void SetToggleState(bool inState) = 0;

    // The colour that stands for "not given": transparent white.
    static constexpr juce::uint32 kUnsetArgb = 0x00FFFFFFu;
    static bool IsUnset(juce::Colour inColour) { return inColour.getARGB() == kUnsetArgb; }

    // A click with the right button or the ctrl key: the popup-menu click.
    static bool IsPopupClick(const juce::MouseEvent& inEvent)
    {
        return inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown();
    }

protected:
    // Creates (once) and registers a signal of the button's own.
    template <class Sig>
    void MakeSignal(std::unique_ptr<DeclarativeUI::Signal<Sig>>& ioSignal, const std::string& inName)
    {
        // A second request keeps the signal and its connections: the name table holds the first
        // object's address, which a replacement would leave dangling.
        if (ioSignal != nullptr)
            return;
        ioSignal = std::make_unique<DeclarativeUI::Signal<Sig>>();
        RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<Sig>, ioSignal.get());
    }
    template <class Sig, class... Args>
    static void Emit(const std::unique_ptr<DeclarativeUI::Signal<Sig>>& inSignal, Args&&... inArgs)
    {
        if (inSignal)
            (*inSignal)(std::forward<Args>(inArgs)...);
    }
};

} // namespace Corvane::JuceCorvaneLib
