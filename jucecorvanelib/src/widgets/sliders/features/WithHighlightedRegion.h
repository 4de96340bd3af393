#pragma once
// WithHighlightedRegion (feature sets "highlight" and the "...highlight..." sets): a highlighted
// range of values kept in the 8-byte data parameter titled "highlighted-region" (start and end as
// two floats, (-1, -1): none), drawn by the view in "highlight-color" while the parameter titled
// "highlight-on" (or "highlight-hover") is on. While "highlight-edit" is on, drags move the end
// of the range (with shift, ctrl or the right button its start), at least 0.05 apart, and a double
// click puts a range of 0.25 at the value. "HasHighlight" tells whether one is shown; the slot
// "RemoveHighlight" and a highlight container (Highlightable) clear or create it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class WithHighlightedRegion : public SliderFeature, public Highlightable
{
public:
    struct Region
    {
        float mStart = -1.0f;
        float mEnd = -1.0f;
        bool operator==(const Region& inOther) const { return mStart == inOther.mStart && mEnd == inOther.mEnd; }
        bool operator!=(const Region& inOther) const { return !(*this == inOther); }
        bool Exists() const { return mStart != -1.0f || mEnd != -1.0f; }
    };

    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // CException without the region parameter or when it is not an 8-byte data parameter.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    void ParameterValueChanged(int32_t inParamId);
    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId);

    // A range of 0.25 from the value when there is none.
    void AddDefaultHighlight();
    void RemoveHighlight();
    void SetRegion(Region inRegion);
    // The range the region parameter holds.
    Region ReadRegion() const;
    // Editing: the edit parameter on, and the on (or hover) parameter on when there is one.
    bool IsEditing() const;
    bool IsVisible() const;

    // Highlightable
    int32_t GetHighlightParamId() override;
    void BeginHighlightEdit(DeclarativeUI::SmartComponent* /*inClicked*/, const juce::MouseEvent& /*inEvent*/) override
    {
        AddDefaultHighlight();
    }
    void ClearHighlight() override { RemoveHighlight(); }

    juce::Colour mHighlightColour{0xFFFFFF00u};
    bool mEditRange = true;
    int32_t mRegionIndex = -1;
    int32_t mOnIndex = -1;
    int32_t mEditIndex = -1;
    int32_t mHoverIndex = -1;
    Region mRegion;
    bool mEditingStart = false;
    bool mDisplayExtremities = true;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mHasHighlightSignal;
    bool mHasHighlight = false;

private:
    bool IsOn(int32_t inIndex) const;
    void WriteRegion(Region inRegion, bool inOwnEdit);
};

} // namespace Corvane::JuceCorvaneLib
