#pragma once
// The vocabulary of composed sliders: the views (XML "view", or the element's tag) and the
// feature sets (XML "type"), each set a tag naming it and its features in the order the composer
// asks them. Every set combines with every view; SliderFactory.cpp makes one creation map of all
// the pairs from these two lists, so a new view or feature set is one line here.
// Threads: any (types and constants only).

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/GestureFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/SwitchAndSumFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/ValueFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <string>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

// A feature set: its tag (kName is the XML "type") and its features in order.
template <class Tag, class... Features>
struct SliderFeatureSet
{
    using TagType = Tag;
    template <class View>
    using Composed = SliderComposer<View, Tag, Features...>;
};

#define LUMO_SLIDER_FEATURE_SET_TAG(Tag, Text)                                                                        \
    struct Tag                                                                                                        \
    {                                                                                                                 \
        static constexpr const char* kName = Text;                                                                    \
        static const std::string& Name()                                                                              \
        {                                                                                                             \
            static const std::string name(kName);                                                                     \
            return name;                                                                                              \
        }                                                                                                             \
    };

LUMO_SLIDER_FEATURE_SET_TAG(NoFeature, "")
LUMO_SLIDER_FEATURE_SET_TAG(Fader, "fader")
LUMO_SLIDER_FEATURE_SET_TAG(MappedSensitivity, "mapped_sensitivity")
LUMO_SLIDER_FEATURE_SET_TAG(Constrained, "constrained")
LUMO_SLIDER_FEATURE_SET_TAG(CustomReset, "customreset")
LUMO_SLIDER_FEATURE_SET_TAG(Discretized, "discretized")
LUMO_SLIDER_FEATURE_SET_TAG(DiscretizedMappedSensitivity, "discretizedmappedsensitivity")
LUMO_SLIDER_FEATURE_SET_TAG(CustomResetFader, "customresetfader")
LUMO_SLIDER_FEATURE_SET_TAG(MouseUpNotifier, "mouseupnotifier")
LUMO_SLIDER_FEATURE_SET_TAG(MouseDownParam, "mousedownparam")
LUMO_SLIDER_FEATURE_SET_TAG(ConstrainedFader, "constrainedfader")
LUMO_SLIDER_FEATURE_SET_TAG(Double, "double")
LUMO_SLIDER_FEATURE_SET_TAG(Ghost, "ghost")
LUMO_SLIDER_FEATURE_SET_TAG(GhostFader, "ghostfader")
LUMO_SLIDER_FEATURE_SET_TAG(Magnetic, "magnetic")
LUMO_SLIDER_FEATURE_SET_TAG(DoubleMagnetic, "doublemagnetic")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticFader, "magneticfader")
LUMO_SLIDER_FEATURE_SET_TAG(HiddenAndVarying, "hiddenandvarying")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticHiddenAndVarying, "magnetichiddenandvarying")
LUMO_SLIDER_FEATURE_SET_TAG(Switch, "switch")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticSwitch, "magneticswitch")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticFaderSwitch, "magneticfaderswitch")
LUMO_SLIDER_FEATURE_SET_TAG(ParameterSum, "parametersum")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticDiscretized, "magneticdiscretized")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticConstrainedFader, "magneticconstrainedfader")

#undef LUMO_SLIDER_FEATURE_SET_TAG

// The views a slider element may name.
using SliderViews = std::tuple<ISlider, SoftBar, SoftKnob>;

// The feature sets, in the order of the vocabulary.
using SliderFeatureSets = std::tuple<SliderFeatureSet<NoFeature, WithNoFeature>,
                                     SliderFeatureSet<Fader, WithFader>,
                                     SliderFeatureSet<MappedSensitivity, WithMappedSensitivity>,
                                     SliderFeatureSet<Constrained, WithParamConstrainer>,
                                     SliderFeatureSet<CustomReset, WithCustomResetValue>,
                                     SliderFeatureSet<Discretized, WithDiscretization>,
                                     SliderFeatureSet<DiscretizedMappedSensitivity, WithDiscretization,
                                                      WithMappedSensitivity>,
                                     SliderFeatureSet<CustomResetFader, WithCustomResetValue, WithFader>,
                                     SliderFeatureSet<MouseUpNotifier, WithNotifyOnMouseUp>,
                                     SliderFeatureSet<MouseDownParam, WithMouseDownParam>,
                                     SliderFeatureSet<ConstrainedFader, WithParamConstrainer, WithFader>,
                                     SliderFeatureSet<Double, WithSecondaryParam>,
                                     SliderFeatureSet<Ghost, WithGhost>,
                                     SliderFeatureSet<GhostFader, WithGhost, WithFader, WithDiscretization>,
                                     SliderFeatureSet<Magnetic, WithMagnetism>,
                                     SliderFeatureSet<DoubleMagnetic, WithSecondaryParam, WithMagnetism>,
                                     SliderFeatureSet<MagneticFader, WithMagnetism, WithFader>,
                                     SliderFeatureSet<HiddenAndVarying, WithHideOnDefaultValue, WithVaryingColor>,
                                     SliderFeatureSet<MagneticHiddenAndVarying, WithMagnetism, WithHideOnDefaultValue,
                                                      WithVaryingColor>,
                                     SliderFeatureSet<Switch, WithSwitch>,
                                     SliderFeatureSet<MagneticSwitch, WithMagnetism, WithSwitch>,
                                     SliderFeatureSet<MagneticFaderSwitch, WithMagnetism, WithFader, WithSwitch>,
                                     SliderFeatureSet<ParameterSum, WithParamSum>,
                                     SliderFeatureSet<MagneticDiscretized, WithMagnetism, WithDiscretization>,
                                     SliderFeatureSet<MagneticConstrainedFader, WithMagnetism, WithParamConstrainer,
                                                      WithFader>>;

} // namespace Corvane::JuceCorvaneLib
