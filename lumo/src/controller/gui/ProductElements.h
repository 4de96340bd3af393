#pragma once
// What the product's own elements share: the element tags, the three inputs of every creator,
// the discrete value of a bound parameter, a click written as one edit, and the buttons an
// element drives, named by its "component" children.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class Button;
class UIBuilder;
}

namespace Corvane::Lumo
{

namespace ProductTags
{
// Widgets, made by the product builder's component hook.
inline constexpr std::string_view kMultiSegment = "lumomultisegment";
inline constexpr std::string_view kPhaseDistortionEditor = "phasedistortioneditor";
inline constexpr std::string_view kWaveformDisplay = "lumowaveformdisplay";
inline constexpr std::string_view kCompressorScreen = "compressorscreen";
inline constexpr std::string_view kDelayScreen = "delayscreen";
inline constexpr std::string_view kEventListener = "lumoeventlistener";
inline constexpr std::string_view kParamSelector = "param-selector";
inline constexpr std::string_view kMacroContentPanel = "macro-content-panel";
// Non-visual elements of the actions node, made by its action hook.
inline constexpr std::string_view kLineManager = "linemanager";
inline constexpr std::string_view kModParamDisplay = "modparamdisplay";
inline constexpr std::string_view kEnvelopeCopy = "simple_envelope_copy";
inline constexpr std::string_view kEnvelopeCopyPaste = "envelope_copy_paste";
} // namespace ProductTags

// What every product element is made from: its element, its (resolved) title and the build.
struct ProductElementContext
{
    const rapidxml::xml_node<char>& mNode;
    const std::string& mTitle;
    JuceCorvaneLib::SShared& mShared;
    JuceCorvaneLib::UIBuilder& mBuilder;
};

// The element's parameters in order: the one of "param" first, then those of its
// "multiple_params" forms. CException "No parameter attribute for node <title>" when it names none.
std::vector<uint32_t> ReadParameterList(const ProductElementContext& inContext);

// The index of the parameter's current value among its n values (round(v * (n - 1))); 0 for a
// parameter of fewer than two values.
int32_t DiscreteValue(const JuceCorvaneLib::DeclarativeUI::IParameterController& inController);
// Value k of n as the normalised k / (n - 1); 0 when n is 1 or less.
float NormalisedOfDiscrete(int32_t inIndex, int32_t inCount);
// Writes the value as one edit of the host (begin, perform, end) and tells the element.
void WriteAsOneEdit(JuceCorvaneLib::DeclarativeUI::IViewControlled& ioElement, uint32_t inParamId, float inValue);

// Reads the element's "component" children in document order: each names ("name", required) a
// button anywhere under the builder's view and its role ("title", required). The role is checked
// first (inCheckRole throws the element's own message for a role it does not know); a component
// that is missing or not a button throws "[<inTag>] Button <name> does not exist."; otherwise the
// listener listens to the button and inStore keeps it. Other children are skipped.
void ReadRoleButtons(const rapidxml::xml_node<char>& inNode, JuceCorvaneLib::UIBuilder& inBuilder,
                     const std::string& inTag, JuceCorvaneLib::DeclarativeUI::ISmartComponentListener& ioListener,
                     const std::function<void(const std::string& inRole, const std::string& inName)>& inCheckRole,
                     const std::function<void(const std::string& inRole, JuceCorvaneLib::Button& inButton)>& inStore);

} // namespace Corvane::Lumo
