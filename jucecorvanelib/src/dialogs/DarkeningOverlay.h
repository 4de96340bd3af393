#pragma once
// The half-transparent panel a popup lays over its parent while it is open: it darkens what is
// behind and takes the clicks meant for it.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

class DarkeningOverlay : public juce::Component
{
public:
    // Brings the popup to the front of its parent's children, covers the parent just below it and
    // centres the popup; nothing without a parent.
    void ShowBehind(juce::Component& inPopup)
    {
        juce::Component* parent = inPopup.getParentComponent();
        if (parent == nullptr)
            return;
        setBounds(parent->getLocalBounds());
        parent->addAndMakeVisible(*this);
        inPopup.toFront(false);
        toBehind(&inPopup);
        inPopup.setCentrePosition(parent->getLocalBounds().getCentre());
    }
    void Hide()
    {
        setVisible(false);
        if (juce::Component* parent = getParentComponent())
            parent->removeChildComponent(this);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0x80000000)); }
};

} // namespace Corvane::JuceCorvaneLib
