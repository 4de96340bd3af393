// The builder's own creators: the element rows of the meters, the about panel, the LFO shape
// screen, the filter-response, effect and envelope-shape screens, the animated image, the scales, the modulation drag source's display and the regenerating MSEG editors; the action rows of the discrete
// converters, the parameter-change notifier and the sliding and resizable tabbed groups.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/actions/ParamChangedNotifier.h"
#include "jucecorvanelib/src/actions/ABComparison.h"
#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"
#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"
#include "jucecorvanelib/src/actions/FunctionGenerator.h"
#include "jucecorvanelib/src/actions/MouseDispatcher.h"
#include "jucecorvanelib/src/actions/MultiComponentListener.h"
#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/src/actions/MiniPresetManager.h"
#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"
#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"
#include "jucecorvanelib/src/actions/Positionner.h"
#include "jucecorvanelib/src/actions/RelativePositionner.h"
#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/actions/SlidingTabbedGroup.h"
#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"
#include "jucecorvanelib/src/widgets/AboutPanel.h"
#include "jucecorvanelib/src/widgets/CpuMeter.h"
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/EnvelopeShapeScreens.h"
#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"
#include "jucecorvanelib/src/widgets/EQFrequencyDisplay.h"
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "jucecorvanelib/src/widgets/MultiBandEQ.h"
#include "jucecorvanelib/src/widgets/Oscilloscope.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"
#include "jucecorvanelib/src/widgets/ModulationDragSourceDisplay.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/ReverbScreen.h"
#include "jucecorvanelib/src/widgets/Scales.h"
#include "jucecorvanelib/src/widgets/VuMeterViews.h"
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/TessavarFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/VantrelFilterScreen.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::ISmartComponentListener;
using DeclarativeUI::SmartComponent;

// Written by hand because the meter's constructor wants a parameter id and the controller
// generator, not the XML node. The id is therefore read from the element first and passed in as a
// plain number.
SmartComponent* CreateCpuMeter(const ElementContext& inContext)
{
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(&inContext.mNode, inContext.mTitle, inContext.mShared, "param", 5);
    // The cast makes the id unsigned, so a negative value would not stay recognisable as such: -1
    // would arrive as 4294967295.
    return new CpuMeter(inContext.mTitle, inContext.mShared.mParamControllerGenerator, uint32_t(parameters.mParamId));
}


SmartComponent* CreateAboutPanel(const ElementContext& inContext)
{
    // Held by a unique_ptr until it is initialised, so that an exception from InitFromXML destroys
    // the half-built panel. The release version is supplied here by the code and does not come
    // from the element.
    auto panel = std::make_unique<AboutPanel>(inContext.mTitle, kReleaseVersion);
    // Second stage of the construction: the constructor received only the title and the version,
    // and the element's own content is read here. The panel must not be handed out before this has
    // run.
    panel->InitFromXML(&inContext.mNode, inContext.mTitle, inContext.mShared);
    // From here the caller owns the panel, through a raw pointer.
    return panel.release();
}

// The frames come from the animation action; the element has no attributes of its own.
SmartComponent* CreateAnimatedImage(const ElementContext& inContext)
{
    return new GLAnimatedImage(inContext.mTitle);
}

// Builds the display from the title alone. The XML node and the shared data are not passed on, so
// an attribute written on this element has no effect through this creator.
SmartComponent* CreateDragSourceDisplay(const ElementContext& inContext)
{
    return new ModulationDragSourceDisplay(inContext.mTitle);
}

// Creates the converter of the tag, then joins its input ("src"/"signal") and its output
// ("dest"/"slot") when given; a converter whose connection fails is destroyed.
ISmartComponentListener* CreateDiscreteConverterAction(const ActionContext& inContext, bool inParamConverter)
{
    const std::string& name = inContext.mTitle;
    // One base-class pointer holds whichever converter is created, so the connection code below is
    // written once for the three classes. It also owns the converter while the connections are
    // made, which is what destroys it when one of the throws below is reached.
    std::unique_ptr<DiscreteSignalConverter> converter;
    // The flag is tested first, and the tag is compared only when the flag is false. The view is
    // built from the name's pointer and length, so the comparison does not rely on a terminating
    // zero. For example, "discrete_signal_converter" with a false flag fails the comparison and
    // reaches the last branch. So would any other tag, which means a new kind of converter needs
    // its own branch before the else.
    if (inParamConverter)
        converter.reset(DiscreteParamConverter::Create(&inContext.mNode, name, inContext.mShared));
    else if (std::string_view(inContext.mNode.name(), inContext.mNode.name_size()) == "discrete_constant_converter")
        converter.reset(DiscreteConstantConverter::Create(&inContext.mNode, name, inContext.mShared));
    else
        converter.reset(DiscreteSignalConverter::Create(&inContext.mNode, name, inContext.mShared));
    // A Create that gives no converter is not treated as an error here: null goes back to the
    // caller and neither connection is attempted.
    if (converter == nullptr)
        return nullptr;

    // Both strings are handed to the helper together with the node and are then used to word the
    // error. With signal "value", source "knob" and a converter named "conv", the text reads
    // "Cannot connect signal value from component (knob) to discrete converter (conv)".
    std::string signal, source;
    // A null result means there is no input to join, so the converter simply stays without one.
    // Only a signal that was found but that the converter refuses raises the exception.
    if (DeclarativeUI::Signals* input = XMLUtils::ConnectSignalAttribute(inContext.mShared, inContext.mNode, signal, source))
        if (!converter->ConnectInputSignal(*input, signal))
            throw CException("Cannot connect signal " + signal + " from component (" + source +
                                 ") to discrete converter (" + name + ")",
                             "UIBuilder", __LINE__);
    std::string slot, destination;
    // Same rule as for the input: null skips the connection, and a refusal throws. The input may
    // already be joined at this point, but a failed output still gives up the whole converter, so
    // the caller never receives one with only half of its requested connections.
    if (DeclarativeUI::Slots* output = XMLUtils::ConnectSlotAttribute(inContext.mShared, inContext.mNode, slot, destination))
        if (!converter->ConnectOutputSlot(*output, slot))
            throw CException("Cannot connect discrete converter (" + name + ") to slot " + slot + " for component (" +
                                 destination + ")",
                             "UIBuilder", __LINE__);
    // Reached only when each requested connection has succeeded. The caller takes over ownership.
    return converter.release();
}

// The action rows hold functions that take only the context, so the flag of the shared creator is
// fixed by small wrappers such as this one.
ISmartComponentListener* CreateParamConverter(const ActionContext& inContext)
{
    return CreateDiscreteConverterAction(inContext, true);
}

// Serves two tags, the constant and the signal converter. The shared creator tells them apart by
// reading the node's name again.
ISmartComponentListener* CreateOtherConverter(const ActionContext& inContext)
{
    return CreateDiscreteConverterAction(inContext, false);
}

// The shared time scale follows the view's preset loads.
ISmartComponentListener* CreateEnvelopeAutoZoom(const ActionContext& inContext)
{
    // The manager is passed as a pointer without a test, unlike in the browser's creators, so on a
    // builder that has none Create is still called and receives null.
    return MultiEnvAutoZoom::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                    inContext.mBuilder.GetPresetManager());
}

// Errors are shown in the message popup of the builder's view.
ISmartComponentListener* CreateMiniPresetManager(const ActionContext& inContext)
{
    return MiniPresetManager::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                     inContext.mBuilder.GetViewComponent());
}

// A new voice group is copied through the builder's preset manager.
ISmartComponentListener* CreateGroupVoiceManager(const ActionContext& inContext)
{
    // The manager goes through as a pointer here too, so a missing one does not stop the creation
    // at this point.
    return GroupVoiceManager::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                     inContext.mBuilder.GetPresetManager());
}
} // namespace

// Pairs element tags with creators. Most rows use the generic CreateFromXml; the named creators
// serve classes whose constructors need something other than the node. "softvumeter" is the one
// row here that goes through CreateOwnContentFromXml, so keep that difference when editing the
// list. The last two rows wrap different editors in the same regenerating template: "msegregen"
// takes the basic editor and "loopablemsegregen" the loopable one.
std::vector<ElementRow> CreatorElementRows()
{
    return {
        {"cpumeter", &CreateCpuMeter},
        {"softvumeter", &CreateOwnContentFromXml<SoftVuMeter>},
        {"imagevumeter", &CreateFromXml<ImageVuMeter>},
        {"aboutpanel", &CreateAboutPanel},
        {"lfoscreen", &CreateFromXml<LfoShapeScreen>},
        {"oscilloscope", &CreateFromXml<Oscilloscope>},
        {"opengl_oscilloscope", &CreateFromXml<OpenGLOscilloscope>},
        {"spectrum", &CreateFromXml<Spectrum>},
        {"eq_spectrum", &CreateFromXml<EQSpectrum>},
        {"circular-bands-view", &CreateFromXml<CircularBandsViewer>},
        {"multibandeq", &CreateFromXml<MultiBandEQ>},
        {"feedbacktracer", &CreateFromXml<FeedbackTracer>},
        {"streamfeedbacktracer", &CreateFromXml<StreamFeedbackTracer>},
        {"env-follower-visualizer", &CreateFromXml<EnvFollowerVisualizer>},
        {"filterscreen_multimode", &CreateFromXml<MultiModeBiquadScreen>},
        {"filterscreen_phaser", &CreateFromXml<PhaserFilterScreen>},
        {"filterscreen_comb", &CreateFromXml<CombFilterScreen>},
        {"filterscreen_cluster", &CreateFromXml<ClusterFilterScreen>},
        {"filterscreen_formant", &CreateFromXml<FormantFilterScreen>},
        {"filterscreen_lofi", &CreateFromXml<LoFiFilterScreen>},
        {"filterscreen_tessavar", &CreateFromXml<TessavarFilterScreen>},
        {"filterscreen_surgeon", &CreateFromXml<SurgeonFilterScreen>},
        {"filterscreen_vantrel", &CreateFromXml<VantrelFilterScreen>},
        {"grainshapescreen", &CreateFromXml<GrainShapeScreen>},
        {"trancegateshapescreen", &CreateFromXml<TranceGateShapeScreen>},
        {"distortion-screen", &CreateFromXml<DistortionScreen>},
        {"reverb-screen", &CreateFromXml<ReverbScreen>},
        {"glanimatedimage", &CreateAnimatedImage},
        {"scales", &CreateFromXml<Scales>},
        {"modulation_drag_source_display", &CreateDragSourceDisplay},
        {"msegregen", &CreateFromXml<MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>>},
        {"loopablemsegregen", &CreateFromXml<MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>>},
    };
}

// Pairs action tags with creators. "discrete_constant_converter" is also compared as text in
// CreateDiscreteConverterAction, so both places must change together: if only the row were
// renamed, the tag would fall through to the plain signal converter without an error. The class is
// not always the one the tag suggests: "sliding_tabbed_group" builds SlidingTabbedGroupControlled
// and "resizable_tabbed_group" builds ResizableTabbedGroupBase.
std::vector<ActionRow> CreatorActionRows()
{
    return {
        {"discrete_param_converter", &CreateParamConverter},
        {"discrete_constant_converter", &CreateOtherConverter},
        {"discrete_signal_converter", &CreateOtherConverter},
        {"param_changed_notifier", &CreateActionFromXml<ParamChangedNotifier>},
        {"abcomparison", &CreateActionFromXml<ABComparison>},
        {"unisonpolyconstrainer", &CreateActionFromXml<UnisonPolyConstrainer>},
        {"exclusive_combobox", &CreateActionFromXml<ExclusiveComboboxValue>},
        {"multienvautozoom", &CreateEnvelopeAutoZoom},
        {"mouseboundsscroll", &CreateActionFromXml<MouseBoundsScroll>},
        {"click_and_drag_selector", &CreateActionFromXml<ClickAndDragSelector>},
        {"groupvoicemanager", &CreateGroupVoiceManager},
        {"mini_preset_manager", &CreateMiniPresetManager},
        {"positionner", &CreateActionFromXml<Positionner>},
        {"multicomponentlistener", &CreateActionFromXml<MultiComponentListener>},
        {"mouse_dispatcher", &CreateActionFromXml<MouseDispatcher>},
        {"envelopepanelmanager", &CreateActionFromXml<EnvelopePanelManager>},
        {"env_tabbed_group", &CreateActionFromXml<EnvelopeTabbedGroup>},
        {"msegpanelmanager", &CreateActionFromXml<MsegPanelManager>},
        {"function-generator", &CreateActionFromXml<FunctionGenerator>},
        {"relative-positionner", &CreateActionFromXml<RelativePositionner>},
        {"sliding_tabbed_group", &CreateActionFromXml<SlidingTabbedGroupControlled>},
        {"resizable_tabbed_group", &CreateActionFromXml<ResizableTabbedGroupBase>},
    };
}

} // namespace Corvane::JuceCorvaneLib
