/*
 * Shifts a group of named components down to make room for a panel, and remembers each one's old
 * and new bounds in mMoved so that Release can undo it.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PushedDown.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

void PushedDown::SetNames(const std::string& inNames)
{
    mNames.clear();
    for (const juce::String& name : juce::StringArray::fromTokens(juce::String(inNames), ";", ""))
        if (name.trim().isNotEmpty())
            mNames.push_back(name.trim().toStdString());
}

void PushedDown::Push(juce::Component& inRoot, int inBottom)
{
    // Undoes an earlier push first, so the bounds recorded below are the unpushed ones and
    // repeated pushes do not add up.
    Release();
    auto* root = dynamic_cast<DeclarativeUI::SmartComponent*>(&inRoot);
    if (root == nullptr || mNames.empty())
        return;
    std::vector<juce::Component*> found;
    for (const std::string& name : mNames)
        if (juce::Component* component = root->FindChild(name, true); component != nullptr)
            found.push_back(component);
    if (found.empty() || found.front()->getParentComponent() == nullptr)
        return;
    const int top = found.front()->getParentComponent()->getLocalPoint(&inRoot, juce::Point<int>(0, inBottom)).y;
    const int distance = top - found.front()->getY();
    if (distance <= 0)
        return;
    for (size_t index = 0; index < found.size(); ++index)
    {
        juce::Component& component = *found[index];
        const juce::Rectangle<int> original = component.getBounds();
        // With a distance of 20, a last component at y 200 and 150 high goes to y 220 and height
        // 130. The minimum stops its top at its bottom edge, so the height never drops below zero.
        const juce::Rectangle<int> placed =
            index + 1 < found.size() ? original.translated(0, distance)
                                     : original.withTop(std::min(original.getY() + distance, original.getBottom()));
        component.setBounds(placed);
        mMoved.push_back({&component, original, placed});
    }
}

void PushedDown::Release()
{
    // Bounds that differ from mPlaced mean something else has moved the component since, and that
    // newer position is kept.
    for (const Moved& moved : mMoved)
        if (moved.mComponent != nullptr && moved.mComponent->getBounds() == moved.mPlaced)
            moved.mComponent->setBounds(moved.mOriginal);
    mMoved.clear();
}

} // namespace Corvane::JuceCorvaneLib
