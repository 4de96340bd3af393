#pragma once
// The mouse-over group feature (type "mousegroup"): the button and all its descendants form one
// mouse group, so the button shows its hover looks while the pointer is anywhere over the group.
// Entries and exits are told once, after the mouse events of a move were handled, so moving
// between members never makes the hover look flicker.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

namespace Corvane::JuceCorvaneLib
{

struct MouseGroupButton
{
    static constexpr const char* kType = "mousegroup";
};

class WithMouseOverGroup : public ButtonFeature
{
public:
    class MouseOverListener : public DeclarativeUI::MouseEnterGroup
    {
    public:
        explicit MouseOverListener(IButton& inButton) : MouseEnterGroup(inButton), mButton(inButton) {}
        void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
        void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

    private:
        IButton& mButton;
    };

    void SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared) override;
    static DeclarativeUI::AttributesMap AddAttributesToMap(DeclarativeUI::AttributesMap inMap) { return inMap; }

    std::unique_ptr<MouseOverListener> mMouseOverListener;
};

} // namespace Corvane::JuceCorvaneLib
