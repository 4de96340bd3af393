#pragma once
// RelativePositionner ("relative-positionner"): keeps a component ("comp") placed against another,
// its reference: above, below, left or right of it, shifted by "offset" times the component's own
// height (above, below) or width (left, right), optionally taking the reference's width or height
// and left or top edge ("adapt_size") and its visibility ("adapt_visibility", on by default).
// Several placements may be given as "condition" children, each guarded by the visibility of an
// "if_comp"; the first whose condition holds decides. The placement is redone whenever a
// reference or condition component moves, is resized or has its visibility applied, once the view
// is built, and at the slot "reposition". Once a watched component goes, nothing is placed again.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct SRelativePositionnerInfo
{
    DeclarativeUI::SmartComponent* mReference = nullptr;
    int32_t mDirection = 0;   // 0 top, 1 bottom, 2 left, 3 right
    float mOffset = 0.0f;
    bool mAdaptSize = false;
    bool mAdaptVisibility = true;
    DeclarativeUI::SmartComponent* mCondition = nullptr;
};

class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // CException for a missing or unknown component, an unknown direction, placement attributes
    // without a reference, or a malformed boolean.
    static RelativePositionner* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    static SRelativePositionnerInfo GetInfo(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared);
    RelativePositionner(const std::string& inName, DeclarativeUI::SmartComponent* inComponent,
                        std::vector<SRelativePositionnerInfo> inInfos);
    ~RelativePositionner() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override { Reposition(); }
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent*) override;
    void onAllGUILoaded() override { Reposition(); }

    void Reposition();
    // True when this placement decided where the component is (or that it stays hidden).
    bool ApplyInfo(const SRelativePositionnerInfo& inInfo);

private:
    DeclarativeUI::SmartComponent* mComponent;
    std::vector<SRelativePositionnerInfo> mInfos;
    bool mDisabled = false;
};

} // namespace Corvane::JuceCorvaneLib
