#include "jucecorvanelib/src/widgets/DragContainer.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// The held input source nearest to the source's centre: the one the toolkit gives the drag.
int DraggingSourceIndex(const juce::Component& inSource)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto centre = inSource.getScreenBounds().getCentre().toFloat();
    int index = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < desktop.getNumDraggingMouseSources(); ++i)
        if (const auto* source = desktop.getDraggingMouseSource(i))
            if (const float distance = source->getScreenPosition().getDistanceSquaredFrom(centre); distance < nearest)
            {
                nearest = distance;
                index = source->getIndex();
            }
    return index;
}

// The components a drag image can be put into: the container's children and the desktop's own.
std::vector<juce::Component*> ImagePlaces(juce::Component& inContainer)
{
    std::vector<juce::Component*> places(inContainer.getChildren().begin(), inContainer.getChildren().end());
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        places.push_back(desktop.getComponent(i));
    return places;
}

} // namespace

DragContainer::~DragContainer()
{
    if (mListening)
        juce::Desktop::getInstance().removeGlobalMouseListener(&mReleases);
}

DragContainer* DragContainer::Find(juce::Component* inComponent)
{
    return inComponent != nullptr ? inComponent->findParentComponentOfClass<DragContainer>() : nullptr;
}

bool DragContainer::StartDrag(const juce::var& inDescription, juce::Component* inSource, const juce::ScaledImage& inImage,
                              bool inToOtherWindows, const juce::Point<int>* inImageOffset)
{
    auto* self = dynamic_cast<juce::Component*>(this);
    if (inSource == nullptr || self == nullptr)
        return false;
    EndReleasedDrags();
    if (IsDragRunning())
        return false;
    const int sourceIndex = DraggingSourceIndex(*inSource);
    const std::vector<juce::Component*> before = ImagePlaces(*self);
    const int drags = getNumCurrentDrags();
    startDragging(inDescription, inSource, inImage, inToOtherWindows, inImageOffset);
    if (getNumCurrentDrags() == drags)
        return false;
    // The drag's image is the one component that came into the container or onto the desktop.
    juce::Component* image = nullptr;
    for (juce::Component* place : ImagePlaces(*self))
        if (std::find(before.begin(), before.end(), place) == before.end())
            image = place;
    if (image != nullptr)
    {
        mDrags.push_back({image, sourceIndex, false});
        if (!std::exchange(mListening, true))
            juce::Desktop::getInstance().addGlobalMouseListener(&mReleases);
    }
    return true;
}

bool DragContainer::IsDragRunning() const
{
    const auto released = std::count_if(mDrags.begin(), mDrags.end(),
                                        [](const Drag& inDrag) { return inDrag.mImage != nullptr && inDrag.mReleased; });
    return getNumCurrentDrags() > int(released);
}

void DragContainer::ReleaseListener::mouseUp(const juce::MouseEvent& inEvent)
{
    // Only noted here: the image drops the drag after this, in the same release.
    for (Drag& drag : mOwner.mDrags)
        if (drag.mSourceIndex == inEvent.source.getIndex())
            drag.mReleased = true;
}

void DragContainer::EndReleasedDrags()
{
    // Escape is the toolkit's own end of a drag: its image goes at once. The ending drag's
    // dragOperationEnded may start or end others, hence the copy.
    const std::vector<Drag> drags = mDrags;
    for (const Drag& drag : drags)
        if (drag.mReleased && drag.mImage != nullptr)
            drag.mImage->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ForgetEndedDrags();
}

void DragContainer::ForgetEndedDrags()
{
    mDrags.erase(std::remove_if(mDrags.begin(), mDrags.end(), [](const Drag& inDrag) { return inDrag.mImage == nullptr; }),
                 mDrags.end());
    if (mDrags.empty() && std::exchange(mListening, false))
        juce::Desktop::getInstance().removeGlobalMouseListener(&mReleases);
}

} // namespace Corvane::JuceCorvaneLib
