/*
 * Starts drags through the toolkit and remembers for each the image component and the press that
 * began it. StartDrag finds the held input source, lets the toolkit start, then finds the new
 * image by comparing the possible places before and after. While drags are recorded, a mouse
 * listener on the container calls EndFinishedDrags at each release, which closes the images whose
 * press is over. IsFinished makes that decision for both the clean-up and IsDragRunning.
 */
#include "jucecorvanelib/src/widgets/DragContainer.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// The held input source nearest to the source's centre: the one the toolkit gives the drag.
const juce::MouseInputSource* DraggingSource(const juce::Component& inSource)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto centre = inSource.getScreenBounds().getCentre().toFloat();
    const juce::MouseInputSource* found = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < desktop.getNumDraggingMouseSources(); ++i)
        if (const auto* source = desktop.getDraggingMouseSource(i))
            if (const float distance = source->getScreenPosition().getDistanceSquaredFrom(centre); distance < nearest)
            {
                nearest = distance;
                found = source;
            }
    // Null when no button is held, which makes StartDrag refuse.
    return found;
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
    // The safe pointer reads null once the component itself is gone, so the listener is taken off
    // only a component that still exists.
    if (mListened != nullptr)
        mListened->removeMouseListener(&mReleases);
}

DragContainer* DragContainer::Find(juce::Component* inComponent)
{
    return inComponent != nullptr ? inComponent->findParentComponentOfClass<DragContainer>() : nullptr;
}

bool DragContainer::StartDrag(const juce::var& inDescription, juce::Component* inSource, const juce::ScaledImage& inImage,
                              bool inToOtherWindows, const juce::Point<int>* inImageOffset)
{
    // This class is no component itself; the class deriving from it has to be one as well, or no
    // drag can start.
    auto* self = dynamic_cast<juce::Component*>(this);
    if (inSource == nullptr || self == nullptr)
        return false;
    // Comes before the toolkit is asked, since a leftover image would make it refuse a new drag
    // from the same source.
    EndFinishedDrags();
    const juce::MouseInputSource* source = DraggingSource(*inSource);
    if (IsDragRunning() || source == nullptr)
        return false;
    const std::vector<juce::Component*> before = ImagePlaces(*self);
    const int drags = getNumCurrentDrags();
    startDragging(inDescription, inSource, inImage, inToOtherWindows, inImageOffset, source);
    // startDragging returns nothing, so an unchanged count is the sign that it refused.
    if (getNumCurrentDrags() == drags)
        return false;
    // The drag's image is the one component that came into the container or onto the desktop.
    juce::Component* image = nullptr;
    for (juce::Component* place : ImagePlaces(*self))
        if (std::find(before.begin(), before.end(), place) == before.end())
            image = place;
    if (image != nullptr)
    {
        // The time of the press is kept because type and index stay the same when the same mouse
        // is pressed again.
        mDrags.push_back({image, source->getType(), source->getIndex(), source->getLastMouseDownTime()});
        if (mListened == nullptr)
        {
            // One listener serves all recorded drags; the true also brings in the events of nested
            // children.
            mListened = self;
            self->addMouseListener(&mReleases, true);
        }
    }
    return true;
}

bool DragContainer::IsDragRunning() const
{
    // Finished drags whose image still exists are taken off the toolkit's count: with two current
    // drags and one of them finished, one is running.
    const auto finished = std::count_if(mDrags.begin(), mDrags.end(),
                                        [](const Drag& inDrag) { return inDrag.mImage != nullptr && IsFinished(inDrag); });
    return getNumCurrentDrags() > int(finished);
}

bool DragContainer::IsFinished(const Drag& inDrag)
{
    for (const juce::MouseInputSource& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getType() == inDrag.mSourceType && source.getIndex() == inDrag.mSourceIndex)
            return !source.isDragging() || source.getLastMouseDownTime() != inDrag.mPressTime;
    // An input source that no longer exists cannot hold its press, so the drag counts as finished.
    return true;
}

void DragContainer::EndFinishedDrags()
{
    // Escape is the toolkit's own end of a drag: its image goes at once. The ending drag's
    // dragOperationEnded may start or end others, hence the copy.
    const std::vector<Drag> drags = mDrags;
    for (const Drag& drag : drags)
        if (drag.mImage != nullptr && IsFinished(drag))
            drag.mImage->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // Drops the records whose image is gone, however it went. An image that survives keeps its
    // record, and with it the listener, for a later attempt.
    mDrags.erase(std::remove_if(mDrags.begin(), mDrags.end(), [](const Drag& inDrag) { return inDrag.mImage == nullptr; }),
                 mDrags.end());
    if (mDrags.empty() && mListened != nullptr)
    {
        mListened->removeMouseListener(&mReleases);
        mListened = nullptr;
    }
}

} // namespace Corvane::JuceCorvaneLib
