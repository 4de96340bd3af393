#include "jucecorvanelib/src/widgets/PopupPlacement.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The section the owner lies in: its nearest ancestor below the parent that paints a background.
const juce::Component* SectionOf(const juce::Component& inOwner, const juce::Component& inParent)
{
    for (const juce::Component* c = inOwner.getParentComponent(); c != nullptr && c != &inParent;
         c = c->getParentComponent())
        if (const auto* smart = dynamic_cast<const DeclarativeUI::SmartComponent*>(c))
        {
            const ADrawable& look = const_cast<DeclarativeUI::SmartComponent*>(smart)->GetDrawable();
            if (look.mBackground.GetColour().getAlpha() > 0)
                return c;
        }
    return nullptr;
}

bool IsControl(const juce::Component& inComponent)
{
    return dynamic_cast<const DeclarativeUI::IViewControlled*>(&inComponent) != nullptr ||
           dynamic_cast<const ButtonBase*>(&inComponent) != nullptr;
}
} // namespace

juce::Rectangle<int> PlacePopupBeside(const juce::Component& inPopup, const juce::Component& inOwner,
                                      const std::vector<juce::Rectangle<int>>& inPlaces,
                                      const std::function<bool(juce::Rectangle<int>)>& inForbidden,
                                      const std::function<bool(const juce::Component&)>& inIgnored)
{
    const juce::Component* parent = inPopup.getParentComponent();
    if (parent == nullptr || inPlaces.empty())
        return inPlaces.empty() ? juce::Rectangle<int>() : inPlaces.front();
    const juce::Component* section = SectionOf(inOwner, *parent);
    // The controls around, in the parent's coordinates, those of the owner's section apart.
    std::vector<juce::Rectangle<int>> near, others;
    std::function<void(const juce::Component&, bool)> walk = [&](const juce::Component& inComponent, bool inSection) {
        if (!inComponent.isVisible() || &inComponent == &inPopup || &inComponent == &inOwner ||
            (inIgnored && inIgnored(inComponent)))
            return;
        const bool inOwnSection = inSection || &inComponent == section;
        // A control holding the owner (a cell that takes drops) is the owner's own place.
        if (IsControl(inComponent) && !inComponent.isParentOf(&inOwner))
        {
            (inOwnSection ? near : others).push_back(parent->getLocalArea(&inComponent, inComponent.getLocalBounds()));
            return;
        }
        for (const juce::Component* child : inComponent.getChildren())
            walk(*child, inOwnSection);
    };
    for (const juce::Component* child : parent->getChildren())
        walk(*child, false);
    const auto covered = [](const std::vector<juce::Rectangle<int>>& inControls, juce::Rectangle<int> inPlace) {
        size_t count = 0;
        for (const juce::Rectangle<int>& control : inControls)
            count += control.intersects(inPlace) ? 1 : 0;
        return count;
    };
    const juce::Rectangle<int> inside = parent->getLocalBounds();
    const juce::Rectangle<int>* best = nullptr;
    std::pair<size_t, size_t> bestCost;
    for (const juce::Rectangle<int>& place : inPlaces)
    {
        if (!inside.contains(place) || (inForbidden && inForbidden(place)))
            continue;
        const std::pair<size_t, size_t> cost{covered(near, place), covered(others, place)};
        if (cost.first == 0)
            return place;
        if (best == nullptr || cost < bestCost)
        {
            best = &place;
            bestCost = cost;
        }
    }
    return best != nullptr ? *best : inPlaces.front();
}

} // namespace Corvane::JuceCorvaneLib
