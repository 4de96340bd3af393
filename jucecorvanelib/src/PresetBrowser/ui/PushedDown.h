#pragma once
// Components that a panel floating over them pushes down while it shows, so that it covers none of
// them: the first lies right under the panel's bottom edge and the others move down as far; the
// last keeps its bottom edge and gives up the height, so that a column under the panel ends where
// it ended (a scrolled list shows fewer rows and still reaches its last).

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PushedDown
{
public:
    // The components' names, separated by ';' (as an element's attribute gives them).
    void SetNames(const std::string& inNames);
    // Moves the components found under inRoot so that the first one's top lies at inBottom in
    // inRoot's coordinates; nothing moves when it lies lower already.
    void Push(juce::Component& inRoot, int inBottom);
    // Puts the components back where they were, unless their layout placed them anew meanwhile.
    void Release();

private:
    struct Moved
    {
        juce::Component::SafePointer<juce::Component> mComponent;
        juce::Rectangle<int> mOriginal;
        juce::Rectangle<int> mPlaced;
    };
    std::vector<std::string> mNames;
    std::vector<Moved> mMoved;
};

} // namespace Corvane::JuceCorvaneLib
