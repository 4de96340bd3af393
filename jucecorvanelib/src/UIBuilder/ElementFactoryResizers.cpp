// The element factory's rows of the window resizer buttons: each one made is told of every later
// resolution change of its builder, so that a button that is on enlarges the view again.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/UIBuilder/WindowResizerButton.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <class T>
DeclarativeUI::SmartComponent* CreateResizer(const ElementContext& inContext)
{
    T* button = T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    // The builder outlives the views it builds; a button gone since is skipped.
    inContext.mBuilder.AddResolutionListener([safe = juce::Component::SafePointer<T>(button)] {
        if (T* alive = safe.getComponent())
            alive->ApplyResize();
    });
    return button;
}
} // namespace

std::vector<ElementRow> ResizerElementRows()
{
    return {
        {"windowresizerbutton", &CreateResizer<WindowResizerButton>},
        {"windowresizerbuttoncontrolled", &CreateResizer<WindowResizerButtonControlled>},
    };
}

} // namespace Corvane::JuceCorvaneLib
