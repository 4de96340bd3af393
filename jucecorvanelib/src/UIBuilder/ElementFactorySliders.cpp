// The element factory's rows of the sliders and knobs: every slider view name, each made through
// the slider factory (the view, or "slider" with its "view" attribute, and the feature set of its
// "type"), the simple slider's "knob" and "fader", the double slider's "double_knob" and
// "double_fader", the joystick, the hoverable knob and the keyboard selector. Sliders build no
// children from their element.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/Joystick.h"
#include "jucecorvanelib/src/widgets/KeyboardSelector.h"
#include "jucecorvanelib/src/widgets/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* MakeSlider(const ElementContext& inContext)
{
    inContext.mBuildChildren = false;
    return CreateSlider(inContext.mNode, inContext.mTitle, inContext.mShared).release();
}

// A widget that reads its own element, children included.
template <class T>
DeclarativeUI::SmartComponent* MakeWithoutChildren(const ElementContext& inContext)
{
    inContext.mBuildChildren = false;
    return CreateFromXml<T>(inContext);
}
} // namespace

std::vector<ElementRow> SliderElementRows()
{
    std::vector<ElementRow> rows;
    rows.push_back({"slider", &MakeSlider});
    for (const std::string& view : GetSliderViewNames())
        if (view != "slider")
            rows.push_back({view, &MakeSlider});
    // The self-contained sliders of the older elements.
    rows.push_back({"knob", &MakeWithoutChildren<Slider>});
    rows.push_back({"fader", &MakeWithoutChildren<Slider>});
    rows.push_back({"double_knob", &MakeWithoutChildren<DoubleSlider>});
    rows.push_back({"double_fader", &MakeWithoutChildren<DoubleSlider>});
    rows.push_back({"joystick", &MakeWithoutChildren<Joystick>});
    rows.push_back({"hoverable_knob", &MakeWithoutChildren<HoverableSlider>});
    rows.push_back({"keyboardselector", &MakeWithoutChildren<KeyboardSelector>});
    rows.push_back({"opengl_knob", &MakeWithoutChildren<OpenGLSlider>});
    return rows;
}

} // namespace Corvane::JuceCorvaneLib
