#pragma once
// SDLookAndFeel: the sound-design window's plain widgets: a white scrollbar with a black track,
// flat buttons rounded only at the free ends of joined buttons, and toggle buttons drawn as a
// white triangle that turns when on. Each band and page owns its own instance.
// Threads: the message thread (painting).

#include "jucecorvanelib/src/ALookAndFeel.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SDLookAndFeel : public BaseLookAndFeel
{
public:
    SDLookAndFeel() : BaseLookAndFeel("SDLookAndFeel") {}
    ~SDLookAndFeel() override = default;

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
