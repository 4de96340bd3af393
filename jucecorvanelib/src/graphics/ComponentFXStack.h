#pragma once
// The effects of one component, in painting order, declared on its XML element as "fx1",
// "fx2", ... (the first missing or empty number ends the list), each with its attributes behind
// "fx<i>-": "drop-shadow" ("fx<i>-drop-shadow-..."), "inner-shadow" ("fx<i>-inner-shadow-...",
// "...-over-children" for layer 2) and "dual-inner-shadow" ("fx<i>-dual-inner-shadow-..."),
// every one with "fx<i>-use-cache" and "fx<i>-on".
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib {

class ComponentFXStack
{
public:
    // A new stack for the component, or null when the element declares no effect. An unknown
    // type throws CException and nothing is returned.
    static std::unique_ptr<ComponentFXStack> ReadFromXML(juce::Component& inComponent, const ADrawable& inDrawable,
                                                         const rapidxml::xml_node<char>* inNode,
                                                         const rapidxml::xml_node<char>* inFallback,
                                                         const SShared& inShared);
    // Appends copies of every effect to the target's stack (made when it has none); a type it
    // cannot make is logged and skipped.
    void CopyTo(juce::Component& inTarget, const ADrawable& inTargetDrawable,
                std::unique_ptr<ComponentFXStack>& ioTargetStack) const;

    const std::vector<std::unique_ptr<IComponentFX>>& GetEffects() const { return mEffects; }
    void Append(std::unique_ptr<IComponentFX> inEffect) { mEffects.push_back(std::move(inEffect)); }

private:
    std::vector<std::unique_ptr<IComponentFX>> mEffects;
};

} // namespace Corvane::JuceCorvaneLib
