#pragma once
// ModulationDragSourceDisplay ("modulation_drag_source_display"): the hidden child of a modulation
// drag source that is dragged in its place and answers drop targets on its behalf. Until its
// source links it, it answers index 0 and is never dragged over.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/IDragSource.h"

namespace Corvane::JuceCorvaneLib
{

class ModulationDragSourceDisplay : public DeclarativeUI::SmartComponent, public IDragSource
{
public:
    explicit ModulationDragSourceDisplay(const std::string& inName) : SmartComponent(inName) {}

    // The source this display stands for (null unlinks it); not owned.
    void SetSource(IDragSource* inSource) { mSource = inSource; }
    IDragSource* GetSource() const { return mSource; }

    void DragEnded() override
    {
        if (mSource != nullptr)
            mSource->DragEnded();
    }
    uint8_t GetSourceIndex() const override { return mSource != nullptr ? mSource->GetSourceIndex() : 0; }
    bool IsDraggedOver(const juce::Component& inComponent) const override
    {
        return mSource != nullptr && mSource->IsDraggedOver(inComponent);
    }

private:
    IDragSource* mSource = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
