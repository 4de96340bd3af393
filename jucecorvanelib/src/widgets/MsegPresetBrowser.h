#pragma once
// MsegPresetBrowser, element "msegpresetbrowser": a strip of preset buttons for envelope shapes.
// Its children N_Preset1, N_Preset2 ... (N the browser's name, up to the first missing number)
// are shown in the placeholder slots N_Slot1, N_Slot2 ..., a window of them that the scroll
// buttons N_ScrollLeft and N_ScrollRight move by "scroll-step". A click on a preset button has the
// linked local preset manager load that preset into the envelope the bound parameter selects,
// as one undo step "MSEG Envelope : Preset Load"; a failed load opens the view's message popup
// with the manager's error text.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;

class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public LocalPresetManager::GuiHandler
{
public:
    // The element's creator; the caller owns the result. CException for a bad "index-at-zero".
    static MsegPresetBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);

    MsegPresetBrowser(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<uint32_t>& inParamIds, uint64_t inScrollStep, bool inIndexAtZero);
    ~MsegPresetBrowser() override;

    // Finds the scroll buttons (CException without one), the slots and the preset buttons.
    void UpdateAfterChildrenLoading() override;
    // CException without a manager, with as many presets as buttons, or without the view's
    // message popup.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    // Shows the window of preset buttons from the first visible one in the slots.
    void RefreshButtons();

    uint64_t GetFirstVisible() const { return mFirstVisible; }
    int64_t GetTarget() const { return mTarget; }
    size_t GetPresetButtonCount() const { return mPresetButtons.size(); }

private:
    void LoadPreset(size_t inIndex);

    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    DeclarativeUI::SmartComponent* mLeftScroll = nullptr;
    DeclarativeUI::SmartComponent* mRightScroll = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> mPresetButtons;
    IMessagePopup* mMessagePopup = nullptr;
    uint64_t mFirstVisible = 0;
    int64_t mTarget = 0;
    uint64_t mScrollStep;
    bool mIndexAtZero;
    DeclarativeUI::Signal<void()> mPresetLoadedSignal;
};

} // namespace Corvane::JuceCorvaneLib
