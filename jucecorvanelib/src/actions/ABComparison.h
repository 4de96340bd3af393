#pragma once
// ABComparison ("abcomparison"): two complete settings of the instrument, the one it plays (A)
// and a kept one (B). "SwitchStates" exchanges them (the parameters then play B, and A is kept),
// "DuplicateState" copies A over B; each is one undo step ("Switch A / B", "Duplicate A / B").
//
// The node's parameters ("param" and its "multiple_params") name, by their titles, three of
// them: "LastVSTParam", the last host parameter compared (host ids 0 up to it), "LastInternalParam",
// the last internal one (internal ids from the first up to it), and "ABView", the parameter that
// tells which of the two versions is shown. Only the parameters that are part of a setting take
// part (IParameterControllerGenerator::IsSettingParameter); data parameters keep
// their blocks (at most kMaxDataSize bytes each).
//
// The slot "SwitchStates" leaves "ABView" as it is (the button bound to it shows the version);
// undoing or redoing a switch flips it. "StartSwitchingStates" (int) tells 1 when a switch
// begins and 0 when it ends.
//
// A fourth named parameter, "PresetLoading" (optional: 1 while a preset loads), makes each load's
// end start the comparison anew, as opening the editor does: both versions are the preset loaded
// (no undo step), so that the version not shown is never the one from before the load under the
// loaded preset's name.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static constexpr uint32_t kMaxDataSize = 5120;
    using Block = std::array<uint8_t, kMaxDataSize>;

    // CException when the list lacks one of the three named parameters.
    static ABComparison* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    // inParamIds: the compared ids, the view parameter last; inLoadingParam: the parameter a
    // preset load raises (kNoParam: none), compared or not.
    ABComparison(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds, uint32_t inLoadingParam = kNoParam);
    ~ABComparison() override;

    // The ids compared: host ids 0..inLastHost, then internal ids up to inLastInternal, each that
    // is part of a setting; the view parameter last.
    static std::vector<uint32_t> ComparedIds(DeclarativeUI::IParameterControllerGenerator& inGenerator,
                                             uint32_t inLastHost, uint32_t inLastInternal, uint32_t inView);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override { ResyncStates(); }

    void SwitchStates();
    void DuplicateCurrentState();
    // A becomes the parameters' present values and data; then B a copy of A (no undo step).
    void ResyncStates();

    uint32_t GetViewParam() const { return mViewParam; }
    const std::map<uint32_t, float>& GetCurrentValues() const { return mCurrentValues; }
    const std::map<uint32_t, float>& GetStoredValues() const { return mStoredValues; }

private:
    struct DataEntry
    {
        Block mSwap{};
        Block mStored{};
        Block mCurrent{};
    };

    DeclarativeUI::IParameterController* Controller(uint32_t inParamId) const;
    uint32_t DataLength(uint32_t inParamId) const;
    void WriteValue(uint32_t inParamId, float inValue);
    void FlipViewParam();
    void CopyCurrentOverStored();
    // The undo and redo of a step reach the action only while it lives (the history outlives the
    // editor that made it).
    std::function<bool()> WhileAlive(std::function<void()> inCall) const;

    uint32_t mViewParam = kNoParam;
    uint32_t mLoadingParam = kNoParam;
    bool mLoading = false;
    // By id, ascending: thousands of them, looked up at every parameter change.
    std::vector<std::pair<uint32_t, DeclarativeUI::IParameterController*>> mControllers;
    std::map<uint32_t, float> mCurrentValues;
    std::map<uint32_t, float> mStoredValues;
    std::map<uint32_t, std::unique_ptr<DataEntry>> mData;
    bool mSwitching = false;
    DeclarativeUI::Signal<void(int)> mStartSwitchingStates;
    std::shared_ptr<ABComparison*> mAlive;
};

} // namespace Corvane::JuceCorvaneLib
