#pragma once
// EffectPedals, element "effect-pedals": a pedalboard of N positions, a pedal at position 0 and
// effect slots after it, joined by cable pictures. Its parameters, in order: the output routing
// (step 0: the direct output), the pedal (its step chooses the pedal view, step 0: no pedal), then
// one per slot (its step chooses the effect view, step 0: empty). The pedal views (children whose
// names hold "Pedal") and effect views ("Effect") stand in their places; the cables shown join the
// active positions: in, a link between neighbours in the chain, out (normal or direct), or one
// "no stomp" cable when nothing is active. An effect chosen in one slot leaves every other slot.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class EffectPedals : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator (the caller owns the result); CException for a bad element.
    static EffectPedals* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    EffectPedals(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds);
    ~EffectPedals() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    const std::vector<int32_t>& GetChain() const { return mChain; }
    // The cables by kind, null where a picture was missing.
    SmartComponent* GetInCable(size_t inPosition) const { return At(mInCables, inPosition); }
    SmartComponent* GetOutCable(size_t inPosition) const { return At(mOutCables, inPosition); }
    SmartComponent* GetDirectOutCable(size_t inPosition) const { return At(mDirectOutCables, inPosition); }
    SmartComponent* GetLinkCable(size_t inFrom, size_t inTo) const;
    SmartComponent* GetNoStompCable(bool inDirect) const { return inDirect ? mNoStompDirectCable : mNoStompCable; }

private:
    static SmartComponent* At(const std::vector<SmartComponent*>& inList, size_t inIndex)
    {
        return inIndex < inList.size() ? inList[inIndex] : nullptr;
    }
    int32_t StepOf(uint32_t inParamId) const;
    // A cable named so with that picture, placed in front (or at the back); null without picture.
    SmartComponent* Place(const std::string& inName, const std::string& inImage, juce::Point<int> inAt,
                          juce::Point<int> inExtra, bool inAtBack, bool inFromBottom);
    void Refresh(int32_t inChangedId);

    std::vector<SmartComponent*> mPedals;
    std::vector<SmartComponent*> mEffects;
    float mSlotWidth = 0.0f;
    int32_t mPositionCount = 0;
    std::vector<int32_t> mChain;
    std::string mCableInImage;
    std::vector<std::string> mCableOutImages;
    std::vector<std::string> mCableDirectOutImages;
    std::vector<std::string> mCableLinkImages;
    std::string mNoStompImage;
    std::string mNoStompDirectImage;
    std::vector<SmartComponent*> mInCables;
    std::vector<SmartComponent*> mOutCables;
    std::vector<SmartComponent*> mDirectOutCables;
    std::vector<std::vector<SmartComponent*>> mLinkCables;
    SmartComponent* mNoStompCable = nullptr;
    SmartComponent* mNoStompDirectCable = nullptr;
    uint32_t mOutputParamId = 0;
    uint32_t mPedalParamId = 0;
    std::vector<uint32_t> mSlotParamIds;
};

} // namespace Corvane::JuceCorvaneLib
