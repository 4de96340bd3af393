/*
 * Builds a fixed-size component whose children inherit the look-and-feel passed in. Add places
 * each child, shows it and takes ownership, handing back a reference for setup;
 * AddComboSliderScrollbar uses it to lay out a sample set with fixed values. The look-and-feel is
 * borrowed, so it must outlive the panel.
 */
#pragma once
// A dark panel holding JUCE's standard widgets under a look-and-feel, for the pictures of the
// look-and-feel offscreen and in a window.

#include "jucecorvanelib/src/ALookAndFeel.h"

#include <memory>
#include <vector>

namespace Corvane::Test {

class WidgetPanel : public juce::Component
{
public:
    WidgetPanel(juce::LookAndFeel& inLookAndFeel, int inWidth, int inHeight)
    {
        setLookAndFeel(&inLookAndFeel);
        setSize(inWidth, inHeight);
    }
    // Detaches the look-and-feel while the children still exist, as members are destroyed after
    // this body.
    ~WidgetPanel() override { setLookAndFeel(nullptr); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff27272d)); }

    template <class Widget>
    Widget& Add(std::unique_ptr<Widget> inWidget, juce::Rectangle<int> inBounds)
    {
        // Taken before the move below empties inWidget; it stays valid as mOwned grows, since only
        // the pointers move.
        auto& widget = *inWidget;
        widget.setBounds(inBounds);
        addAndMakeVisible(widget);
        mOwned.push_back(std::move(inWidget));
        return widget;
    }

    // Combo boxes (one disabled), a bar and a linear slider, two scrollbars: 300 x 150.
    void AddComboSliderScrollbar()
    {
        auto& combo = Add(std::make_unique<juce::ComboBox>(), {10, 10, 130, 24});
        combo.addItemList({"Sine", "Saw", "Square"}, 1);
        // Ids count from 1, so 2 selects "Saw".
        combo.setSelectedId(2, juce::dontSendNotification);
        auto& disabled = Add(std::make_unique<juce::ComboBox>(), {150, 10, 130, 24});
        disabled.addItem("Off", 1);
        disabled.setSelectedId(1, juce::dontSendNotification);
        disabled.setEnabled(false);
        auto& bar = Add(std::make_unique<juce::Slider>(juce::Slider::LinearBar, juce::Slider::NoTextBox),
                        {10, 50, 130, 16});
        bar.setColour(juce::Slider::thumbColourId, juce::Colour(0xff008ff7));
        bar.setRange(0.0, 10.0);
        // The range is set first because a value is clamped to it; 6.5 of 10 fills 65% of the bar.
        bar.setValue(6.5, juce::dontSendNotification);
        auto& linear =
            Add(std::make_unique<juce::Slider>(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), {150, 46, 130, 24});
        linear.setRange(0.0, 1.0);
        linear.setValue(0.3, juce::dontSendNotification);
        auto& vertical = Add(std::make_unique<juce::ScrollBar>(true), {10, 80, 10, 60});
        vertical.setRangeLimits(0.0, 100.0);
        // Takes start and size, so the thumb spans 20 to 50 of 100.
        vertical.setCurrentRange(20.0, 30.0);
        auto& horizontal = Add(std::make_unique<juce::ScrollBar>(false), {30, 120, 250, 10});
        horizontal.setRangeLimits(0.0, 100.0);
        horizontal.setCurrentRange(50.0, 40.0);
    }

private:
    std::vector<std::unique_ptr<juce::Component>> mOwned;
};

} // namespace Corvane::Test
