#pragma once
// Stomps, element "stomps": a row of "nb-effects" effect slots, each with one view per effect type
// (children named "Effect..." ending in the slot's digit, in the order of the effect steps) and
// a parameter whose step chooses the slot's effect. Every effect type sits in at most one slot:
// choosing in one slot an effect another slot holds swaps the two slots' choices. A newly chosen
// effect is switched on (the last named child of its view, when a button), except while a preset
// loads, bracketed by the parameters "Start Loading Stomps" and "Stop Loading Stomps" of the list;
// when loading ends the slots left at "empty-index" take free effects, and the effects put in
// and those no slot uses get their parameters' defaults.
// StompCable, element "stomp-cable": a picture that records the two slots it joins.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator (the caller owns the result); CException for a bad element.
    static Stomps* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Stomps(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
           const std::vector<uint32_t>& inParamIds, int32_t inSlotCount);
    ~Stomps() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    bool IsLoading() const { return mLoading; }
    const std::vector<SmartComponent*>& GetEffectViews(size_t inSlot) const { return mEffectViews.at(inSlot); }

private:
    int32_t StepOf(uint32_t inParamId) const;
    bool IsHeldBySomeSlot(int32_t inStep) const;
    void EndLoading();
    void ResetEffect(int32_t inStep);
    void UpdateViews();

    std::vector<std::vector<SmartComponent*>> mEffectViews;
    int32_t mSlotCount = 0;
    std::vector<uint32_t> mSlotParamIds;
    std::map<uint32_t, float> mLastValues;
    bool mInitialised = false;
    bool mLoading = false;
    int32_t mStartLoadingParamId = -1;
    int32_t mStopLoadingParamId = -1;
    int32_t mEmptyIndex = -1;
};

class StompCable : public DeclarativeUI::SmartComponent
{
public:
    static StompCable* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    StompCable(const std::string& inName, int32_t inFromSlot, int32_t inToSlot)
        : SmartComponent(inName), mFromSlot(inFromSlot), mToSlot(inToSlot)
    {
    }

    int32_t GetFromSlot() const { return mFromSlot; }
    int32_t GetToSlot() const { return mToSlot; }

private:
    int32_t mFromSlot = 0;
    int32_t mToSlot = 0;
};

} // namespace Corvane::JuceCorvaneLib
