#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Text = const std::string&;
using DeclarativeUI::SmartComponent;

constexpr const char* kActionSuffix = " action";
constexpr const char* kDownloadSuffix = " download";
constexpr const char* kDownloadedSuffix = " downloaded";
constexpr const char* kProgressSuffix = " progress";

// A scaled edge as a whole pixel, kept inside the 32-bit range.
int ClampedEdge(double inValue)
{
    if (inValue <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (inValue >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(inValue);
}
} // namespace

PurchasablePacksFilter::IndexedButton::IndexedButton(const std::string& inName, bool inIsToggle, size_t inTileIndex,
                                                     int32_t inKind)
    : Button(inName, inIsToggle), mTileIndex(inTileIndex), mControlKind(inKind)
{
    SetAlphaHitTest(true);
}

PurchasablePacksFilter* PurchasablePacksFilter::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared, IPresetManager* inManager)
{
    SoundStoreController* controller = SoundStoreController::Of(inManager);
    if (controller == nullptr)
        throw CException("Can't use PurchasablePacksFilter if there's no SoundStoreController !", __FILE__, __LINE__);
    auto panel = std::make_unique<PurchasablePacksFilter>(inName, *controller);
    ReadAttributes(*panel, inNode, ioShared);
    return panel.release();
}

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& inName, SoundStoreController& inController)
    : SmartFilledComponent(inName), mController(inController)
{
    UseItemComponents();
    RegisterSlot<void(Text)>("FilterBanks", DeclarativeUI::e_void_string, [this](Text inText) {
        if (SmartFilledController* model = GetModel())
        {
            SqlText query("SELECT name FROM Purchasable_Packs WHERE name LIKE ? ORDER BY product_id DESC",
                          {"%" + inText + "%"});
            model->RunItemsQuery(query, true);
            model->RefreshViews();
        }
        repaint();
    });
}

void PurchasablePacksFilter::UpdateAfterChildrenLoading()
{
    SmartFilledComponent::UpdateAfterChildrenLoading();
    const auto find = [this](const char* inSuffix) {
        SmartComponent* found = FindChild(GetTitle() + inSuffix, true);
        if (found != nullptr)
        {
            found->setVisible(false);
            found->SetResizeMode(SmartComponent::None);
        }
        return found;
    };
    mActionTemplate = dynamic_cast<Button*>(find(" Action Template"));
    mDownloadTemplate = dynamic_cast<Button*>(find(" Download Template"));
    mDownloadedTemplate = find(" Downloaded Template");
    mStatusBarTemplate = dynamic_cast<CircularStatusBar*>(find(" Status Bar Template"));
}

juce::Rectangle<int> PurchasablePacksFilter::ScaledControlBounds(juce::Rectangle<float> inTemplate, float inScale)
{
    const double s = inScale;
    const int left = ClampedEdge(std::floor(double(inTemplate.getX()) * s));
    const int top = ClampedEdge(std::floor(double(inTemplate.getY()) * s));
    const int right = ClampedEdge(std::ceil(double(inTemplate.getX()) * s + double(inTemplate.getWidth()) * s));
    const int bottom = ClampedEdge(std::ceil(double(inTemplate.getY()) * s + double(inTemplate.getHeight()) * s));
    return {left, top, right - left, bottom - top};
}

SmartComponent* PurchasablePacksFilter::FindControl(const SmartComponent& inTile, const char* inSuffix)
{
    return inTile.FindChild(inTile.GetTitle() + inSuffix, false);
}

void PurchasablePacksFilter::LayoutItem(size_t inShownIndex)
{
    SmartComponent* tile = GetItemComponent(inShownIndex);
    if (tile == nullptr)
        return;
    const struct
    {
        SmartComponent* model;
        const char* suffix;
    } controls[] = {{mActionTemplate, kActionSuffix},
                    {mDownloadTemplate, kDownloadSuffix},
                    {mDownloadedTemplate, kDownloadedSuffix},
                    {mStatusBarTemplate, kProgressSuffix}};
    for (const auto& c : controls)
    {
        if (c.model == nullptr)
            continue;
        const std::string name = tile->GetTitle() + c.suffix;
        // The tile got its controls at its first layout.
        if (tile->FindChild(name, false) != nullptr)
            return;
        std::unique_ptr<SmartComponent> control;
        if (c.model == mActionTemplate)
            control = std::make_unique<IndexedButton>(name, false, inShownIndex, kActionControl);
        else if (c.model == mDownloadTemplate)
            control = std::make_unique<IndexedButton>(name, true, inShownIndex, kDownloadControl);
        else if (c.model == mDownloadedTemplate)
            control = std::make_unique<SmartComponent>(name);
        else
        {
            auto bar = std::make_unique<CircularStatusBar>(name);
            bar->mRadius = mStatusBarTemplate->mRadius;
            bar->mThickness = mStatusBarTemplate->mThickness;
            control = std::move(bar);
        }
        control->SetDrawableContext(c.model->GetDrawableContext());
        // The look of the template: its drawable's settings and, for a button, its per-state ones.
        DeclarativeUI::AttributesMap::CopyAttributes(*control, *c.model);
        // Its own: the tile it goes into shows no text of its own.
        control->GetDrawable().SetTextDisplay(c.model->GetDrawable().GetTextDisplay());
        control->SetDisableColour(c.model->GetDisableColour());
        control->setBounds(ScaledControlBounds(c.model->getBounds().toFloat(), GetScale()));
        control->SetResizeMode(SmartComponent::None);
        SmartComponent* raw = control.get();
        tile->addChildComponent(raw);
        raw->toFront(false);
        raw->setVisible(c.model != mStatusBarTemplate);
        tile->AddNamedChild(control.release());
        raw->UpdateAfterChildrenLoading();
        if (c.model != mStatusBarTemplate)
            raw->AddListener(this);
        raw->AttachToParentContext();
        if (auto* button = dynamic_cast<Button*>(raw))
        {
            // The off look is the template's own look (the copied on look leaves it unset).
            button->SetTextColourInactive(c.model->GetDrawable().mText.GetColour());
            button->SetBackgroundColourInactive(c.model->GetDrawable().mBackground.GetColour());
            button->SetToggleState(button->GetToggleState());
        }
        if (c.model == mDownloadTemplate || c.model == mDownloadedTemplate)
            UpdateTileDownloadState(*tile);
    }
    UpdateItem(inShownIndex);
}

void PurchasablePacksFilter::FillItem(SmartComponent& inTile, const std::string& inName, bool)
{
    // The panel draws the pack's name; the tile holds its controls.
    inTile.GetDrawable().SetTextDisplay(false);
    const PackShortInfo info = mController.GetPresetPackShortInfo(inName);
    mProductIds[info.name] = info.productId;
    UpdateTileDownloadState(inTile);
    ApplyTileState(inTile, ShownState(inName));
}

std::string PurchasablePacksFilter::StateLabel(int32_t inState)
{
    switch (inState)
    {
    case Installed:
        return "Installed";
    case Syncing:
        return "Syncing...";
    default:
        return "Owned";
    }
}

int32_t PurchasablePacksFilter::ShownState(const std::string& inPackName) const
{
    const PackShortInfo info = mController.GetPresetPackShortInfo(inPackName);
    if (info.state == Installed && GetModel() != nullptr && !mController.HasPackDownload(inPackName) &&
        !mController.IsPackInstalled(inPackName))
        return Syncing;
    return info.state;
}

void PurchasablePacksFilter::ApplyTileState(SmartComponent& inTile, int32_t inState)
{
    auto* action = dynamic_cast<Button*>(FindControl(inTile, kActionSuffix));
    if (action == nullptr)
        return;
    action->SetText(StateLabel(inState));
    action->setEnabled(false);
    action->setVisible(true);
    inTile.repaint();
}

void PurchasablePacksFilter::UpdateTileDownloadState(SmartComponent& inTile)
{
    if (GetModel() == nullptr)
        return;
    auto* download = dynamic_cast<Button*>(FindControl(inTile, kDownloadSuffix));
    SmartComponent* downloaded = FindControl(inTile, kDownloadedSuffix);
    const std::string& name = inTile.GetText();
    auto known = mProductIds.find(name);
    if (known == mProductIds.end())
        known = mProductIds.emplace(name, mController.GetPackProductId(name)).first;
    const bool requested = mController.IsPackDownloadRequested(known->second);
    const bool installed = !requested && mController.IsPackInstalled(name);
    if (download != nullptr)
    {
        download->SetToggleState(requested);
        download->setEnabled(!requested);
        download->setVisible(!installed);
    }
    if (downloaded != nullptr)
        downloaded->setVisible(installed);
}

void PurchasablePacksFilter::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    const auto* button = dynamic_cast<const IndexedButton*>(inComponent);
    if (button == nullptr || GetModel() == nullptr)
        return;
    const SmartComponent* tile = GetItemComponent(button->mTileIndex);
    if (tile == nullptr)
        return;
    const std::string name = tile->GetText();
    if (button->mControlKind == kDownloadControl ||
        (button->mControlKind == kActionControl && !mController.IsPackInstalled(name)))
        mController.InstallPackByName(name);
}

void PurchasablePacksFilter::SetPackTileState(const std::string& inPackName, int32_t inState)
{
    if (mActionTemplate == nullptr)
        return;
    if (SmartComponent* tile = FindItemComponent(inPackName))
        ApplyTileState(*tile, inState);
}

void PurchasablePacksFilter::SetPackProgress(const std::string& inPackName, float inProgress)
{
    if (mStatusBarTemplate == nullptr)
        return;
    SmartComponent* tile = FindItemComponent(inPackName);
    auto* bar = tile != nullptr ? dynamic_cast<CircularStatusBar*>(FindControl(*tile, kProgressSuffix)) : nullptr;
    if (bar == nullptr)
        return;
    double& value = mProgress[bar];
    value = double(inProgress);
    bar->setVisible(inProgress != 0.0f);
    if (inProgress == 0.0f)
        bar->HideProgress();
    else if (!bar->IsInProgress())
        bar->ShowProgress(&value, false, std::string());
    tile->repaint();
}

void PurchasablePacksFilter::RefreshPackDownloadState(const std::string& inPackName)
{
    if (SmartComponent* tile = FindItemComponent(inPackName))
        UpdateTileDownloadState(*tile);
}

} // namespace Corvane::JuceCorvaneLib
