// The element factory's rows of the sliders and knobs: every slider view name, each made through
// the slider factory (the view, or "slider" with its "view" attribute, and the feature set of its
// "type"), the simple slider's "knob" and "fader", the double slider's "double_knob" and
// "double_fader", the joystick and the hoverable knob. Sliders build no children from their
// element.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/Joystick.h"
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

DeclarativeUI::SmartComponent* MakeSimpleSlider(const ElementContext& inContext)
{
    inContext.mBuildChildren = false;
    return Slider::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

std::vector<ElementRow> SliderElementRows()
{
    std::vector<ElementRow> rows;
    rows.push_back({"slider", &MakeSlider});
    for (const std::string& view : GetSliderViewNames())
        if (view != "slider")
            rows.push_back({view, &MakeSlider});
    // The self-contained slider of the older elements.
    rows.push_back({"knob", &MakeSimpleSlider});
    rows.push_back({"fader", &MakeSimpleSlider});
    for (const char* tag : {"double_knob", "double_fader"})
        rows.push_back({tag, [](const ElementContext& inContext) -> DeclarativeUI::SmartComponent* {
                            inContext.mBuildChildren = false;
                            return DoubleSlider::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
                        }});
    rows.push_back({"joystick", [](const ElementContext& inContext) -> DeclarativeUI::SmartComponent* {
                        inContext.mBuildChildren = false;
                        return Joystick::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
                    }});
    rows.push_back({"hoverable_knob", [](const ElementContext& inContext) -> DeclarativeUI::SmartComponent* {
                        inContext.mBuildChildren = false;
                        return HoverableSlider::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
                    }});
    return rows;
}

} // namespace Corvane::JuceCorvaneLib
