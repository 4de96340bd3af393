#pragma once
// The pack page's panel ("pack-info-viewer"): fills the named children the designer placed in it
// with the current pack of the store controller (name, baseline, description, instruments with
// their icons, the sound count, the pack icon) and keeps its action button ("Pack Action Button")
// in step with the pack's state; a click on it asks the controller to install the pack. The
// download progress goes to its "Pack Status Bar" when it has one.
// Slots "UpdatePackInfo" (int, ignored) and "PackStateChanged".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SoundStore/PackInfo.h"
#include "jucecorvanelib/src/SoundStore/StoreViews.h"

namespace Corvane::JuceCorvaneLib
{

class Button;
class IPresetManager;
class IStatusBar;
class SimpleFilledComponent;
class SoundStoreController;

class PackInfoViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener, public IPackPage
{
public:
    // Throws CException when the manager's browser controller is not the store's.
    static PackInfoViewer* Create(const std::string& inName, IPresetManager* inManager);
    PackInfoViewer(const std::string& inName, SoundStoreController& inController);
    ~PackInfoViewer() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void Open() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    void SetPackInfo(const PackInfo& inPack);
    // IPackPage.
    void UpdateSoundCount(int32_t inPhase) override;
    void UpdateActionButton(int32_t inState) override;
    void ShowDownloadProgress(float inFraction) override;

    Button* GetActionButton() const { return mActionButton; }

private:
    SoundStoreController& mController;
    DeclarativeUI::SmartComponent* mName = nullptr;
    DeclarativeUI::SmartComponent* mBaseline = nullptr;
    DeclarativeUI::SmartComponent* mDescription = nullptr;
    DeclarativeUI::SmartComponent* mDescriptionShort = nullptr;
    DeclarativeUI::SmartComponent* mCount = nullptr;
    DeclarativeUI::SmartComponent* mIcon = nullptr;
    DeclarativeUI::SmartComponent* mInstruments = nullptr;
    Button* mActionButton = nullptr;
    DeclarativeUI::SmartComponent* mBusy = nullptr;
    IStatusBar* mStatusBar = nullptr;
    double mProgress = 0.0;
    int32_t mSoundCount = 0;
    std::string mIconPath;
};

} // namespace Corvane::JuceCorvaneLib
