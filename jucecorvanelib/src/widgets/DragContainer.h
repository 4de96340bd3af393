#pragma once
// DragContainer: the drag-and-drop container of the widgets' drags. The toolkit keeps a dropped
// drag's image until a timer of its own finds the mouse button up, and a press that comes before
// that tick (a hand that drags again at once, or any press on a loaded machine) keeps the image
// and with it the drag: a new drag from the same source is refused as one already running, and
// the container counts as dragging. This container notes the release of each of its drags and ends
// a released drag's image before it starts the next one, so a drag pressed right after a drop
// starts; the ended drag reaches dragOperationEnded before the new one reaches
// dragOperationStarted.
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

    // The drag container that holds the component (itself included); null when none does.
    static DragContainer* Find(juce::Component* inComponent);

    // Starts a drag from the source as juce::DragAndDropContainer::startDragging does (from within
    // a press's mouseDown or mouseDrag), after ending the drags whose button has been released.
    // False, and nothing starts, while a drag of a held button runs.
    bool StartDrag(const juce::var& inDescription, juce::Component* inSource, const juce::ScaledImage& inImage = {},
                   bool inToOtherWindows = false, const juce::Point<int>* inImageOffset = nullptr);
    // Whether a drag runs whose button is still held (a released drag's image may still show).
    bool IsDragRunning() const;

private:
    struct Drag
    {
        juce::Component::SafePointer<juce::Component> mImage;
        int mSourceIndex = 0;
        bool mReleased = false;
    };
    // Told of every release on the desktop while drags are noted (a member of its own: the
    // containers are components too, whose mouseUp it must not share).
    class ReleaseListener : public juce::MouseListener
    {
    public:
        explicit ReleaseListener(DragContainer& inOwner) : mOwner(inOwner) {}
        void mouseUp(const juce::MouseEvent& inEvent) override;

    private:
        DragContainer& mOwner;
    };
    void EndReleasedDrags();
    // Drops the notes of drags that have ended; stops listening when none is left.
    void ForgetEndedDrags();

    std::vector<Drag> mDrags;
    ReleaseListener mReleases{*this};
    bool mListening = false;
};

} // namespace Corvane::JuceCorvaneLib
