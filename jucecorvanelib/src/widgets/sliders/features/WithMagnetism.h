#pragma once
// WithMagnetism (feature sets "magnetic" and the "magnetic..." sets): chosen values of the painted
// parameter hold a drag for a stretch of mouse travel. A piecewise-linear map joins the value
// (0..1) to a drag space in which every magnet has a stretch of its own; a drag moves along the
// drag space and reads the value back through the map. The map comes from <zone> children (a
// point at "val" or "mapped-val" over "size" or "from"/"to", or a range "val-from".."val-to") or
// from <magnet-values> children (a list of magnets of one width). The wheel jumps from a zone
// end across a gap to the next zone, and a zone's "tooltip" template ("{expression:precision}"
// over nval, zval and mval) replaces the slider's tooltip while the value lies in it.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

namespace Corvane::JuceCorvaneLib
{

struct MagnetZone
{
    float mDragFrom = 0.0f;
    float mDragTo = 0.0f;
    float mValueFrom = 0.0f;
    float mValueTo = 0.0f;
    bool mSkipAtDragStart = false;
    std::string mTooltip;

    bool IsPoint() const { return mValueFrom == mValueTo; }
};

class WithMagnetism : public SliderFeature
{
public:
    // The seven CException texts of the zone readers ("(<name>) WithMagnetism: ...").
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);
    bool HandleMouseWheel(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel, int32_t& ioParamId);
    DraggedValue ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta);
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos);

    // Appends the zones of the node's <magnet-values> children.
    void GenerateMagnetValues(const std::string& inName, const rapidxml::xml_node<char>& inNode, SShared& ioShared);
    // The zone of a value: the one holding it, else the nearest.
    const MagnetZone& ZoneOfValue(float inValue) const;
    // The value at a drag position (the position itself outside every zone).
    float ValueAtDrag(float inDrag) const;
    // A zone's tooltip template expanded at a value; false when an expression fails.
    bool ExpandTooltip(const std::string& inTemplate, float inValue, const MagnetZone& inZone, float inMapped,
                       std::string& outText) const;

    std::vector<MagnetZone> mZones;
    bool mPressedUnmoved = false;
    bool mJustMoved = false;
    float mPressValue = -1.0f;

private:
    float Normalised(float inDisplayed) const;
};

} // namespace Corvane::JuceCorvaneLib
