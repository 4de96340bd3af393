#pragma once
// TELookAndFeel: the tutorial editor's plain, flat buttons (a filled rectangle with a one-pixel
// outline, rounded only at the free ends of buttons joined side by side). Each editor component
// holds its own instance. It derives from the library's base look-and-feel, not from the shared
// one, whose end also ends the shared colour and font tables.
// Threads: the message thread (painting).

#include "jucecorvanelib/src/ALookAndFeel.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

// The flat button background shared by the authoring tools' look-and-feels.
void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& inButton, const juce::Colour& inBackground,
                              bool inMouseOver, bool inPressed);

class TELookAndFeel : public BaseLookAndFeel
{
public:
    TELookAndFeel() : BaseLookAndFeel("") {}
    void drawButtonBackground(juce::Graphics& g, juce::Button& inButton, const juce::Colour& inBackground,
                              bool inMouseOver, bool inPressed) override;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
