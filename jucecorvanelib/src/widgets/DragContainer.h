#pragma once
// DragContainer: the drag-and-drop container of the widgets' drags. The toolkit keeps a dropped
// drag's image until a timer of its own finds the mouse button up, and a press that comes before
// that tick (a hand that drags again at once, or any press on a loaded machine) keeps the image
// and with it the drag: a new drag from the same source is refused as one already running, the
// container counts as dragging, and dragOperationEnded (where a dragged slot shows again) waits.
// This container ends a drag's image as soon as the release that dropped it has been handled,
// and, should that release not have reached it (a drop that rebuilt the pressed component), before
// it starts the drag of a later press: a drag pressed right after a drop starts, and the ended
// drag reaches dragOperationEnded before the new one reaches dragOperationStarted.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class DragContainer : public juce::DragAndDropContainer
{
public:
    DragContainer() = default;
    ~DragContainer() override;
    DragContainer(const DragContainer&) = delete;
    DragContainer& operator=(const DragContainer&) = delete;

    // The drag container that holds the component; null when none does.
    static DragContainer* Find(juce::Component* inComponent);

    // Starts a drag from the source as juce::DragAndDropContainer::startDragging does (from within
    // a press's mouseDown or mouseDrag), after ending the drags of earlier presses. False, and
    // nothing starts, while a drag of a held button runs.
    bool StartDrag(const juce::var& inDescription, juce::Component* inSource, const juce::ScaledImage& inImage = {},
                   bool inToOtherWindows = false, const juce::Point<int>* inImageOffset = nullptr);
    // Whether a drag runs whose press still holds (a released drag's image may not have gone yet).
    bool IsDragRunning() const;

private:
    struct Drag
    {
        juce::Component::SafePointer<juce::Component> mImage;
        juce::MouseInputSource::InputSourceType mSourceType = juce::MouseInputSource::InputSourceType::mouse;
        int mSourceIndex = 0;
        juce::Time mPressTime;
    };
    // Told of the releases within the container after its components' own listeners, among them
    // the drag image, which drops its drag there (a member of its own: the containers are
    // components too, whose mouseUp it must not share).
    class ReleaseListener : public juce::MouseListener
    {
    public:
        explicit ReleaseListener(DragContainer& inOwner) : mOwner(inOwner) {}
        void mouseUp(const juce::MouseEvent&) override { mOwner.EndFinishedDrags(); }

    private:
        DragContainer& mOwner;
    };
    // Whether the press that started the drag is over: its button is up, or a later press holds.
    static bool IsFinished(const Drag& inDrag);
    void EndFinishedDrags();

    std::vector<Drag> mDrags;
    ReleaseListener mReleases{*this};
    // The container's component while the listener is on it.
    juce::Component::SafePointer<juce::Component> mListened;
};

} // namespace Corvane::JuceCorvaneLib
