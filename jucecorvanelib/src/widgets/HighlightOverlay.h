#pragma once
// Highlight overlay, element "highlight_overlay", named "Highlight Overlay": a layer over the view
// that paints its background colour everywhere except over the highlighted containers that are
// showing and over the components named in "leds" (comma-separated), which always stay visible.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class HighlightContainer;
struct SShared;

class HighlightOverlay : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kName = "Highlight Overlay";

    // The element's creator; the caller owns the result. Another name than kName throws.
    static HighlightOverlay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);

    explicit HighlightOverlay(const std::string& inName);

    // A container to leave uncovered while it has a region; containers stay for the overlay's life.
    void AddContainer(HighlightContainer* inContainer) { mContainers.push_back(inContainer); }
    const std::vector<HighlightContainer*>& GetContainers() const { return mContainers; }
    const std::vector<std::string>& GetLedNames() const { return mLedNames; }

    // The "leds" components, from the build's shared components (CException for a missing one).
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void Open() override;
    void Close() override;
    // Takes away the bounds of every showing highlighted container and always-visible component.
    virtual void SubtractHighlightedAreas(juce::RectangleList<int>& ioArea);

private:
    std::vector<HighlightContainer*> mContainers;   // not owned
    std::vector<DeclarativeUI::SmartComponent*> mAlwaysVisible;   // not owned
    std::vector<std::string> mLedNames;
};

} // namespace Corvane::JuceCorvaneLib
