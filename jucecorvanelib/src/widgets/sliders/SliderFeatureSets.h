/*
 * Describes at compile time which slider classes exist, as two tuples that serve as type lists and
 * are passed around only as null pointers. SliderFactory.cpp walks SliderViews and calls
 * AddSliderCreators for each view; that template walks SliderFeatureSets and stores one creator
 * per set, keyed by the view's name and the tag's kName. With 9 views and 46 sets this makes 414
 * map insertions, and one more set adds 9 composed classes to the build. The map keeps the first
 * entry of a key, so a repeated name would silently leave the later set unreachable.
 */
#pragma once
// The vocabulary of composed sliders: the views (XML "view", or the element's tag) and the
// feature sets (XML "type"), each set a tag naming it and its features in the order the composer
// asks them. Every set combines with every view; SliderFactory.cpp makes one creation map of all
// the pairs from these two lists, so a new feature set is one line here and a new view one line
// and a file of its own (SliderCreation<View>.cpp).
// Threads: any (types and constants only).

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/GestureFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/SwitchAndSumFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/TimedFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/ValueFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <string>
#include <tuple>

namespace Corvane::JuceCorvaneLib
{

// A feature set: its tag (kName is the XML "type") and its features in order.
template <class Tag, class... Features>
struct SliderFeatureSet
{
    using TagType = Tag;
    // Joins the set with a view: for GhostFader and SoftKnob it names SliderComposer<SoftKnob,
    // GhostFader, WithGhost, WithFader, WithDiscretization>. Naming the type does not build it;
    // MakeSlider does, in the file that instantiates the view's creators, so including this header
    // alone stays cheap. The tag is part of the composed type, so two sets with equal features
    // would still be different classes. Feature order is part of it too, and it does not follow
    // the wording of the tag: FaderFeedback lists WithFeedback before WithFader. Take the order
    // from the tuple below, not from the name.
    template <class View>
    using Composed = SliderComposer<View, Tag, Features...>;
};

// Defines an empty type that stands for one feature set. kName is a constant that the creation map
// joins into its keys, while Name() gives the same text as a std::string built on the first call
// and kept until the program ends, so callers may hold the reference. The definition already ends
// with its semicolon, which is why the uses below have none. The macro is undefined after the last
// tag so that it does not leak into the files that include this header.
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

// A tag on its own creates no slider: it also needs an entry in SliderFeatureSets below, which
// pairs it with its features. The text, not the type name, is what an XML "type" must match,
// exactly and with case: DoubleAndModulation answers to "doubleandmod" and ModulationFader to
// "modfader". Changing a text therefore breaks the XML that uses it, while renaming a tag type
// does not. Keep the texts distinct, and do not use "slider" as one, because CreateSlider treats
// that type as no feature and would not look it up.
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
LUMO_SLIDER_FEATURE_SET_TAG(Modulation, "modulation")
LUMO_SLIDER_FEATURE_SET_TAG(Feedback, "feedback")
LUMO_SLIDER_FEATURE_SET_TAG(FaderFeedback, "faderfeedback")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticModulation, "magneticmodulation")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticModFader, "magneticmodfader")
LUMO_SLIDER_FEATURE_SET_TAG(DoubleAndModulation, "doubleandmod")
LUMO_SLIDER_FEATURE_SET_TAG(ModulationFader, "modfader")
LUMO_SLIDER_FEATURE_SET_TAG(DoubleModulationFader, "doublemodfader")
LUMO_SLIDER_FEATURE_SET_TAG(ModulationDiscretized, "modulationdiscretized")
LUMO_SLIDER_FEATURE_SET_TAG(Highlight, "highlight")
LUMO_SLIDER_FEATURE_SET_TAG(ModulationHighlight, "modulationhighlight")
LUMO_SLIDER_FEATURE_SET_TAG(ModulationHighlightDiscretized, "modulationhighlightdiscretized")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticModulationHighlightDiscretized, "magneticmodulationhighlightdiscretized")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticModulationHighlight, "magneticmodulationhighlight")
LUMO_SLIDER_FEATURE_SET_TAG(RandomFader, "randomfader")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticRandomFader, "magneticrandomfader")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticFeedback, "magneticfeedback")
LUMO_SLIDER_FEATURE_SET_TAG(RandomFaderAndTooltip, "radomfaderandtooltip")
LUMO_SLIDER_FEATURE_SET_TAG(MagneticHiddenAndVaryingFeedback, "magnetichiddenandvaryingfeedback")
LUMO_SLIDER_FEATURE_SET_TAG(AutoFade, "autofade")
LUMO_SLIDER_FEATURE_SET_TAG(AutoFold, "autofold")

#undef LUMO_SLIDER_FEATURE_SET_TAG

// The views a slider element may name.
using SliderViews =
    std::tuple<ISlider, SoftBar, SoftKnob, SoftImageKnob, SlidingKnob, ImageSlider, CurveSlopeSlider, TextSlider,
               ImageTextSlider>;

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
                                                      WithFader>,
                                     SliderFeatureSet<Modulation, WithModulationDisplay>,
                                     SliderFeatureSet<Feedback, WithFeedback>,
                                     SliderFeatureSet<FaderFeedback, WithFeedback, WithFader>,
                                     SliderFeatureSet<MagneticModulation, WithMagnetism, WithModulationDisplay>,
                                     SliderFeatureSet<MagneticModFader, WithMagnetism, WithModulationDisplay, WithFader>,
                                     SliderFeatureSet<DoubleAndModulation, WithModulationDisplay, WithSecondaryParam>,
                                     SliderFeatureSet<ModulationFader, WithModulationDisplay, WithFader>,
                                     SliderFeatureSet<DoubleModulationFader, WithModulationDisplay, WithFader,
                                                      WithSecondaryParam>,
                                     SliderFeatureSet<ModulationDiscretized, WithModulationDisplay, WithDiscretization>,
                                     SliderFeatureSet<Highlight, WithHighlightedRegion>,
                                     SliderFeatureSet<ModulationHighlight, WithModulationDisplay, WithHighlightedRegion>,
                                     SliderFeatureSet<ModulationHighlightDiscretized, WithModulationDisplay,
                                                      WithHighlightedRegion, WithDiscretization>,
                                     SliderFeatureSet<MagneticModulationHighlightDiscretized, WithModulationDisplay,
                                                      WithHighlightedRegion, WithDiscretization, WithMagnetism>,
                                     SliderFeatureSet<MagneticModulationHighlight, WithMagnetism, WithModulationDisplay,
                                                      WithHighlightedRegion>,
                                     SliderFeatureSet<RandomFader, WithFaderRandom>,
                                     SliderFeatureSet<MagneticRandomFader, WithMagnetism, WithFaderRandom>,
                                     SliderFeatureSet<MagneticFeedback, WithMagnetism, WithFeedback>,
                                     SliderFeatureSet<RandomFaderAndTooltip, WithFaderRandomAndTooltip>,
                                     SliderFeatureSet<MagneticHiddenAndVaryingFeedback, WithMagnetism,
                                                      WithHideOnDefaultValue, WithVaryingColor, WithFeedback>,
                                     SliderFeatureSet<AutoFade, WithAutoFade>,
                                     SliderFeatureSet<AutoFold, WithAutoFoldFader>>;

} // namespace Corvane::JuceCorvaneLib
