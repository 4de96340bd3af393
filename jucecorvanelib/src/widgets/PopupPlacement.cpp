#include "jucecorvanelib/src/widgets/PopupPlacement.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <optional>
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

// A caption, a title or any other text shown.
bool IsText(const juce::Component& inComponent)
{
    const auto* smart = dynamic_cast<const DeclarativeUI::SmartComponent*>(&inComponent);
    return smart != nullptr && !smart->GetText().empty();
}

// The owner with its own parts: the cell holding only it, its caption and its value, when it has one.
const juce::Component& OwnPlaceOf(const juce::Component& inOwner, const juce::Component* inSection,
                                  const juce::Component& inParent)
{
    const juce::Component* own = &inOwner;
    for (const juce::Component* holder = own->getParentComponent();
         holder != nullptr && holder != inSection && holder != &inParent && holder->getNumChildComponents() <= 3;
         holder = holder->getParentComponent())
        own = holder;
    return *own;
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
    const juce::Component& own = OwnPlaceOf(inOwner, section, *parent);
    const juce::Rectangle<int> ownArea = parent->getLocalArea(&own, own.getLocalBounds());
    // Next to the owner: within a quarter of its smaller side of its place.
    const int reach = std::max(8, std::min(ownArea.getWidth(), ownArea.getHeight()) / 4);
    // The controls and texts around, in the parent's coordinates, those of the owner's section next
    // to it apart.
    std::vector<juce::Rectangle<int>> near, others;
    std::function<void(const juce::Component&, bool)> walk = [&](const juce::Component& inComponent, bool inSection) {
        if (!inComponent.isVisible() || &inComponent == &inPopup || &inComponent == &own ||
            (inIgnored && inIgnored(inComponent)))
            return;
        const bool inOwnSection = inSection || &inComponent == section;
        // A control holding the owner (a cell that takes drops) is the owner's own place.
        if ((IsControl(inComponent) || IsText(inComponent)) && !inComponent.isParentOf(&own))
        {
            const juce::Rectangle<int> area = parent->getLocalArea(&inComponent, inComponent.getLocalBounds());
            (inOwnSection && ownArea.expanded(reach).intersects(area) ? near : others).push_back(area);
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
    const auto allowed = [&](juce::Rectangle<int> inPlace) {
        return inside.contains(inPlace) && !(inForbidden && inForbidden(inPlace));
    };
    // Each place as offered, else moved along the owner's side by up to its size, or on away
    // from the owner past what it covers next to it, by up to its own size: of the places that
    // cover nothing next to the owner, the one that covers the fewest others, then the nearest.
    std::optional<juce::Rectangle<int>> clear;
    std::pair<size_t, int> clearCost;
    for (const juce::Rectangle<int>& place : inPlaces)
    {
        const juce::Point<int> away = place.getY() >= ownArea.getCentreY()        ? juce::Point<int>(0, 1)
                                      : place.getBottom() <= ownArea.getCentreY() ? juce::Point<int>(0, -1)
                                      : place.getX() >= ownArea.getCentreX()      ? juce::Point<int>(1, 0)
                                                                                  : juce::Point<int>(-1, 0);
        const juce::Point<int> along(away.y, away.x);
        const int furthest = away.x != 0 ? std::max(ownArea.getWidth(), place.getWidth())
                                         : std::max(ownArea.getHeight(), place.getHeight());
        const int aside = away.x != 0 ? place.getHeight() : place.getWidth();
        for (int distance = 0; distance <= furthest; distance += 4)
            for (int shift = 0; shift <= aside; shift += 4)
                for (const int sign : {1, -1})
                {
                    const juce::Rectangle<int> moved = place + away * distance + along * (shift * sign);
                    if (!allowed(moved) || covered(near, moved) != 0)
                        continue;
                    const std::pair<size_t, int> cost{covered(others, moved), distance + shift};
                    if (!clear || cost < clearCost)
                    {
                        clear = moved;
                        clearCost = cost;
                    }
                }
    }
    if (clear)
        return *clear;
    // Covering some next to the owner wherever it goes: the place that covers the fewest of them,
    // then the fewest others.
    const juce::Rectangle<int>* best = nullptr;
    std::pair<size_t, size_t> bestCost;
    for (const juce::Rectangle<int>& place : inPlaces)
    {
        if (!allowed(place))
            continue;
        const std::pair<size_t, size_t> cost{covered(near, place), covered(others, place)};
        if (best == nullptr || cost < bestCost)
        {
            best = &place;
            bestCost = cost;
        }
    }
    return best != nullptr ? *best : inPlaces.front();
}

} // namespace Corvane::JuceCorvaneLib
