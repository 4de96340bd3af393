/*
 * Shows one pack, the store controller's current one, in child components looked up by name, and
 * turns a click on the action button into an install request. The children are found in
 * UpdateAfterChildrenLoading and each later use tests its pointer, so a design may leave some out.
 * Open and the UpdatePackInfo slot refill the whole panel through SetPackInfo, while
 * PackStateChanged rewrites just the sound count, from the number the last fill stored.
 */
#include "jucecorvanelib/src/SoundStore/ui/PackInfoViewer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

namespace Corvane::JuceCorvaneLib
{

PackInfoViewer* PackInfoViewer::Create(const std::string& inName, IPresetManager* inManager)
{
    SoundStoreController* controller = SoundStoreController::Of(inManager);
    if (controller == nullptr)
        throw CException("Can't use PackInfoViewer if there's no SoundStoreController !", __FILE__, __LINE__);
    return new PackInfoViewer(inName, *controller);
}

PackInfoViewer::PackInfoViewer(const std::string& inName, SoundStoreController& inController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(inController)
{
    using namespace DeclarativeUI;
    RegisterSlot<void(int)>("UpdatePackInfo", e_void_int, [this](int) { SetPackInfo(mController.GetCurrentPack()); });
    RegisterSlot<void()>("PackStateChanged", e_void_void, [this] { UpdateSoundCount(mController.GetCurrentPackPhase()); });
}

PackInfoViewer::~PackInfoViewer()
{
    // Unregistered while this object still exists, so that the button can't call a destroyed
    // listener.
    if (mActionButton != nullptr)
        mActionButton->RemoveListener(this);
    // Cleared only while the controller still points here; another viewer may have taken the place
    // and must keep it.
    if (mController.GetPackPage() == this)
        mController.SetPackPage(nullptr);
}

void PackInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mName = FindChild("Pack Info Name", true);
    mBaseline = FindChild("Pack Info Baseline", true);
    mDescription = FindChild("Pack Info Description", true);
    mDescriptionShort = FindChild("Pack Info Description Short", true);
    mCount = FindChild("Pack Info Count", true);
    mIcon = FindChild("Pack Info Icon", true);
    mInstruments = FindChild("Pack Info Instruments", true);
    // The cast gives null for a child of another type too, so a wrongly typed one counts as
    // absent.
    mActionButton = dynamic_cast<Button*>(FindChild("Pack Action Button", true));
    mBusy = FindChild("Pack Action Busy", true);
    mStatusBar = dynamic_cast<IStatusBar*>(FindChild("Pack Status Bar", true));
    if (mActionButton != nullptr)
        mActionButton->AddListener(this);
}

void PackInfoViewer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
}

void PackInfoViewer::Open()
{
    SmartComponent::Open();
    SetPackInfo(mController.GetCurrentPack());
}

void PackInfoViewer::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    // Without a button mActionButton is null, and a null sender would match it; the first test
    // prevents an install in that case.
    if (inComponent != nullptr && inComponent == mActionButton)
        mController.InstallCurrentPack();
}

void PackInfoViewer::SetPackInfo(const PackInfo& inPack)
{
    if (mName != nullptr)
        mName->SetText(inPack.name);
    if (mBaseline != nullptr)
        mBaseline->SetText(inPack.baseline);
    if (mIcon != nullptr && !inPack.iconsFolder.empty())
    {
        const std::string path = PurchasablePacksFilter::GetPackIconPath(inPack.iconsFolder, inPack.productId);
        // Refilling the panel with the same pack finds the same path and doesn't set the image
        // again.
        if (path != mIconPath)
        {
            mIconPath = path;
            mIcon->SetImageAttributeFromPath("bg-image", path);
        }
    }
    if (mInstruments != nullptr)
    {
        std::string names;
        // The separator is added once the string holds something: Piano and Bass give "Piano,
        // Bass", no instruments give an empty text.
        for (const PackInstrument& instrument : inPack.instruments)
            names += (names.empty() ? "" : ", ") + instrument.name;
        mInstruments->SetText(names);
    }
    // Stored before the call below, which reads the member and not the pack.
    mSoundCount = inPack.presetCount;
    UpdateSoundCount(mController.GetCurrentPackPhase());
    UpdateActionButton(inPack.state);
    repaint();
    if (mDescription != nullptr)
        mDescription->SetText(inPack.description);
    if (mDescriptionShort != nullptr)
        mDescriptionShort->SetText(inPack.description);
}

void PackInfoViewer::UpdateSoundCount(int32_t)
{
    // The phase has no influence on the text: 1 gives "1 Sound", 12 gives "12 Sounds".
    if (mCount != nullptr)
        mCount->SetText(std::to_string(mSoundCount) + " Sound" + (mSoundCount > 1 ? "s" : ""));
    UpdateLayout();
}

void PackInfoViewer::UpdateActionButton(int32_t inState)
{
    if (mActionButton == nullptr)
        return;
    // Put back to shown and enabled first, since an installed pack shown earlier left the button
    // disabled.
    mActionButton->setVisible(true);
    mActionButton->setEnabled(true);
    if (mBusy != nullptr)
        mBusy->setVisible(false);
    if (inState == Owned)
        mActionButton->SetText("Install");
    else if (inState == Installed)
    {
        mActionButton->SetText("Installed");
        mActionButton->setEnabled(false);
    }
    mActionButton->repaint();
}

void PackInfoViewer::ShowDownloadProgress(float inFraction)
{
    if (mStatusBar == nullptr)
        return;
    // Exactly zero means there is no progress to show.
    if (inFraction == 0.0f)
    {
        mStatusBar->HideProgress();
        return;
    }
    // The bar receives the address of this value, so it has to be a member that outlives the call,
    // not the argument.
    mProgress = inFraction;
    mStatusBar->ShowProgress(&mProgress, true, "");
}

} // namespace Corvane::JuceCorvaneLib
