/*
 * Shows store packs as tiles, each with its own action button, download toggle, downloaded mark
 * and progress bar cloned from hidden template children. UpdateAfterChildrenLoading has to find
 * the templates before LayoutItem can clone them into a tile; FillItem writes the pack's texts,
 * icon and states. Later changes come from the controller by pack name, find the tile and touch
 * just the control concerned. A click goes the other way: the button knows its tile's index, the
 * tile's text gives the pack name, and the controller is asked to install that pack.
 */
#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"

#include <boost/filesystem.hpp>

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Text = const std::string&;
using DeclarativeUI::SmartComponent;

// A control is named after its tile's title plus one of these. LayoutItem creates it under that
// name and FindControl looks for the same one, so both must share the suffixes: the tile "X" holds
// "X action".
constexpr const char* kActionSuffix = " action";
constexpr const char* kDownloadSuffix = " download";
constexpr const char* kDownloadedSuffix = " downloaded";
constexpr const char* kProgressSuffix = " progress";

// A scaled edge as a whole pixel, kept inside the 32-bit range.
int ClampedEdge(double inValue)
{
    // Both limits are tested before the cast, because converting a double beyond the range of int
    // is undefined in C++.
    if (inValue <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (inValue >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(inValue);
}

ADrawable* FindTileDrawable(const SmartComponent& inTile, const std::string& inName)
{
    // Null also when the drawable exists but is no ADrawable, so callers test the result.
    return dynamic_cast<ADrawable*>(inTile.FindDrawable(inName));
}
} // namespace

// The index is the tile's place among the shown items, not a pack id. The click handler reads the
// pack name from that tile at the time of the click, so the button needs no update when the tile
// comes to show another pack.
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
    // Owned by the unique_ptr while the attributes are read, so an exception there frees the
    // panel; release at the end hands it to the caller.
    auto panel = std::make_unique<PurchasablePacksFilter>(inName, *controller);
    ReadAttributes(*panel, inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Without the attribute the colour is fully transparent, the same as FillItem gives to a pack
    // that isn't new, so new and old packs then look alike.
    panel->mNotificationColour = AColour::GetOptionalColourAttribute("notification-color", inNode, style, ioShared)
                                     .value_or(juce::Colour(0x00000000u));
    panel->mPresetCountColourAsBaseline = XMLUtils::GetBoolAttribute("preset-count-color-as-baseline", inNode, style,
                                                                     false, ioShared.mDoubleConstants);
    return panel.release();
}

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& inName, SoundStoreController& inController)
    : SmartFilledComponent(inName), mController(inController)
{
    // The tiles are item buttons that hold their controls (at their right: the names at the left).
    UseItemButtons(true);
    mTextJustification = juce::Justification::centredLeft;
    RegisterSlot<void(Text)>("FilterBanks", DeclarativeUI::e_void_string, [this](Text inText) {
        if (SmartFilledController* model = GetModel())
        {
            // The text is passed as a parameter instead of being pasted into the statement, and
            // the percent signs let it match anywhere in the name: "bass" becomes "%bass%". An
            // empty text becomes "%%", which matches every name and so brings the full list back.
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
    // Keeps the text colour the design gave the baseline. FillItem recolours the tiles' own
    // baselines when they are chosen and needs this value to paint them back.
    for (const auto& [drawable, area] : mItemDrawables)
        if (drawable->GetName() == "Sound Bank Baseline")
            if (const auto* baseline = dynamic_cast<const ADrawable*>(drawable.get()))
                mBaselineColour = baseline->mText.GetColour();
    // A template is just a pattern, so it is hidden, and its bounds must stay at the design's
    // size: LayoutItem multiplies them by the scale, and bounds already resized would be scaled
    // twice.
    const auto find = [this](const char* inSuffix) {
        SmartComponent* found = FindChild(GetTitle() + inSuffix, true);
        if (found != nullptr)
        {
            found->setVisible(false);
            found->SetResizeMode(SmartComponent::None);
        }
        return found;
    };
    // The lookup hides the child before the cast, so a template of the wrong type disappears as
    // well but gives a null pointer and therefore no clones.
    mActionTemplate = dynamic_cast<Button*>(find(" Action Template"));
    mDownloadTemplate = dynamic_cast<Button*>(find(" Download Template"));
    mDownloadedTemplate = find(" Downloaded Template");
    mStatusBarTemplate = dynamic_cast<CircularStatusBar*>(find(" Status Bar Template"));
}

juce::Rectangle<int> PurchasablePacksFilter::ScaledControlBounds(juce::Rectangle<float> inTemplate, float inScale)
{
    // Near edges round down and far edges round up, so the control never gets smaller than its
    // scaled template. Bounds of x 10, y 5, width 21, height 11 at scale 1.5 have edges 15, 7.5,
    // 46.5 and 24, which become 15, 7, 47 and 24: width 32, height 17.
    const double s = inScale;
    const int left = ClampedEdge(std::floor(double(inTemplate.getX()) * s));
    const int top = ClampedEdge(std::floor(double(inTemplate.getY()) * s));
    const int right = ClampedEdge(std::ceil(double(inTemplate.getX()) * s + double(inTemplate.getWidth()) * s));
    const int bottom = ClampedEdge(std::ceil(double(inTemplate.getY()) * s + double(inTemplate.getHeight()) * s));
    return {left, top, right - left, bottom - top};
}

std::string PurchasablePacksFilter::GetPackIconPath(const std::string& inIconsFolder, int32_t inProductId)
{
    const std::string prefix = inIconsFolder.empty() ? std::string() : inIconsFolder + "/";
    boost::system::error_code error;
    // The pack's own icon is tried before the default: folder "icons" and product 42 test
    // "icons/42.png", then "icons/default.png". The overload with an error code reports a failed
    // check there instead of throwing.
    for (const std::string& candidate : {prefix + std::to_string(inProductId) + ".png", prefix + "default.png"})
        if (boost::filesystem::exists(candidate, error))
            return candidate;
    return {};
}

bool PurchasablePacksFilter::ShowsItemText(const std::string&) const
{
    // Depends on the panel's drawables and not on the name passed in, so the answer is the same
    // for all items.
    for (const auto& drawable : mItemDrawables)
        if (drawable.first->GetName() == "Sound Bank Name")
            return false;
    return true;
}

SmartComponent* PurchasablePacksFilter::FindControl(const SmartComponent& inTile, const char* inSuffix)
{
    // Built from the tile's title, not its text: the text is the name of the pack the tile shows.
    return inTile.FindChild(inTile.GetTitle() + inSuffix, false);
}

void PurchasablePacksFilter::LayoutItem(size_t inShownIndex)
{
    SmartFilledComponent::LayoutItem(inShownIndex);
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
    // The order of the table is the order in which the clones are made and brought to the front,
    // so a later one lies above an earlier one.
    for (const auto& c : controls)
    {
        if (c.model == nullptr)
            continue;
        // One control found is enough to stop for all of them, because a tile gets its clones in a
        // single pass; going on would create duplicates.
        const std::string name = tile->GetTitle() + c.suffix;
        // The tile got its controls at its first layout.
        if (tile->FindChild(name, false) != nullptr)
            return;
        std::unique_ptr<SmartComponent> control;
        // Comparing with the template's pointer tells which kind of clone to make. Null templates
        // were skipped above, so two absent ones can't be mistaken for each other.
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
        // A tile's buttons take clicks only where they are drawn, whatever their template says.
        if (auto* indexed = dynamic_cast<IndexedButton*>(control.get()))
            indexed->SetAlphaHitTest(true);
        control->setBounds(ScaledControlBounds(c.model->getBounds().toFloat(), GetScale()));
        control->SetResizeMode(SmartComponent::None);
        // The unique_ptr gives up the control at release below, and the remaining steps go on
        // through this pointer.
        SmartComponent* raw = control.get();
        tile->addChildComponent(raw);
        raw->toFront(false);
        // The progress bar starts hidden; SetPackProgress shows it once a value other than zero
        // arrives.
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
        // Runs after each of these two clones. On the first run the other one may not exist yet,
        // which the null tests in UpdateTileDownloadState allow for.
        if (c.model == mDownloadTemplate || c.model == mDownloadedTemplate)
            UpdateTileDownloadState(*tile);
    }
    // The tile may have been filled before it had controls to fill, so it is updated again now.
    UpdateItem(inShownIndex);
}

void PurchasablePacksFilter::FillItem(SmartComponent& inTile, const std::string& inName, bool inSelected)
{
    // The tile's drawables show the pack (its button the name when there is none of them).
    SmartFilledComponent::FillItem(inTile, inName, inSelected);
    const juce::Colour nameColour = inSelected ? mTextActiveColour : GetDrawable().mText.GetColour();
    const juce::Colour baselineColour = inSelected ? mTextActiveColour : mBaselineColour;
    const PackShortInfo info = mController.GetPresetPackShortInfo(inName);
    // Remembered under the pack's name so that UpdateTileDownloadState, called further down, finds
    // the id without asking the controller.
    mProductIds[info.name] = info.productId;
    const auto fill = [&inTile](const char* inDrawable, const std::string& inText, juce::Colour inColour) {
        if (ADrawable* drawable = FindTileDrawable(inTile, inDrawable))
        {
            drawable->SetText(inText);
            drawable->SetTextColour(inColour);
        }
    };
    fill("Sound Bank Name", info.name, nameColour);
    fill("Sound Bank Count", std::to_string(info.presetCount) + " presets",
         mPresetCountColourAsBaseline ? baselineColour : nameColour);
    fill("Sound Bank Baseline", info.baseline, baselineColour);
    if (auto* icon = dynamic_cast<DrawableImage*>(inTile.FindDrawable("Sound Bank Icon")))
        icon->SetImagePath(GetPackIconPath(info.iconsFolder, info.productId));
    // The badge is made invisible through its colour and stays in the tile, so the same drawable
    // works when the tile shows another pack.
    if (ADrawable* badge = FindTileDrawable(inTile, "Sound Bank New Icon"))
        badge->SetTextColour(info.isNew ? mNotificationColour : juce::Colour(0x00000000u));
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
    // States other than the two above all read "Owned".
    default:
        return "Owned";
    }
}

int32_t PurchasablePacksFilter::ShownState(const std::string& inPackName) const
{
    const PackShortInfo info = mController.GetPresetPackShortInfo(inPackName);
    // A pack recorded as installed stays so while the controller has a download for it or finds it
    // installed; with neither it shows as syncing. The state is tested first, so a pack in another
    // state costs no further calls to the controller.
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
    // The controller is asked for the id only when the name isn't in the map yet; emplace then
    // returns the new entry, so both ways end with a valid iterator.
    auto known = mProductIds.find(name);
    if (known == mProductIds.end())
        known = mProductIds.emplace(name, mController.GetPackProductId(name)).first;
    const bool requested = mController.IsPackDownloadRequested(known->second);
    // A pending request outranks an installed pack, which leaves three outcomes. Requested: the
    // toggle is on, disabled and visible, with no mark. Installed: the toggle is hidden and the
    // mark shown. Neither: the toggle is off, visible and ready for a click.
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
    // The downloaded mark reports to this listener too; being no IndexedButton, it is dropped
    // here.
    const auto* button = dynamic_cast<const IndexedButton*>(inComponent);
    if (button == nullptr || GetModel() == nullptr)
        return;
    const SmartComponent* tile = GetItemComponent(button->mTileIndex);
    if (tile == nullptr)
        return;
    // A copy, so the name stays valid even if the install request leads to the tile's text being
    // changed.
    const std::string name = tile->GetText();
    // The download button needs no installed check, as UpdateTileDownloadState hides it for an
    // installed pack.
    if (button->mControlKind == kDownloadControl ||
        (button->mControlKind == kActionControl && !mController.IsPackInstalled(name)))
        mController.InstallPackByName(name);
}

void PurchasablePacksFilter::SetPackTileState(const std::string& inPackName, int32_t inState)
{
    // Without the template no tile has an action button, so the search for the tile is saved. The
    // state is applied as given, without the check ShownState makes for FillItem.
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
    // The bar gets the address of this entry, and a std::map doesn't move its elements when others
    // are added. A first value of 0.25 starts the bar; a following 0.5 just overwrites the number
    // it reads.
    double& value = mProgress[bar];
    value = double(inProgress);
    bar->setVisible(inProgress != 0.0f);
    // Zero ends the display. A bar already running isn't started again, since it follows the
    // shared value.
    if (inProgress == 0.0f)
        bar->HideProgress();
    else if (!bar->IsInProgress())
        bar->ShowProgress(&value, false, std::string());
    tile->repaint();
}

void PurchasablePacksFilter::RefreshPackDownloadState(const std::string& inPackName)
{
    // A pack filtered out has no tile and is skipped; FillItem reads the download state again when
    // a tile is filled with it.
    if (SmartComponent* tile = FindItemComponent(inPackName))
        UpdateTileDownloadState(*tile);
}

void PurchasablePacksFilter::SetPlayLit(SmartComponent* inComponent, bool inLit)
{
    ADrawable* play = inComponent != nullptr ? FindTileDrawable(*inComponent, "Sound Bank Play") : nullptr;
    if (play == nullptr)
        return;
    // Both colours are white and differ in alpha alone, so the drawable goes out by turning
    // transparent.
    const juce::Colour colour(inLit ? 0xFFFFFFFFu : 0x00FFFFFFu);
    play->SetTextColour(colour);
    play->mBorder.SetColour(colour);
}

void PurchasablePacksFilter::OnItemButtonHover(SmartComponent& ioTile, bool inEntered)
{
    if (inEntered)
    {
        // The entry into a new tile can be told before the exit from the old one, so the old one
        // is put out here. Its late exit then matches neither branch and can't clear the new tile.
        if (mHoveredTile != nullptr && mHoveredTile != &ioTile)
            SetPlayLit(mHoveredTile, false);
        mHoveredTile = &ioTile;
        SetPlayLit(&ioTile, true);
    }
    else if (mHoveredTile == &ioTile)
    {
        SetPlayLit(&ioTile, false);
        mHoveredTile = nullptr;
    }
}

void PurchasablePacksFilter::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    SetPlayLit(inComponent, true);
}

void PurchasablePacksFilter::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    SetPlayLit(inComponent, false);
}

// The pointer over the panel outside the tiles (the tiles tell their own entering and leaving).
void PurchasablePacksFilter::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartFilledComponent::mouseMove(inEvent);
    const int shown = ItemAt(inEvent.getPosition());
    // A negative index means no item under the pointer and is tested before the cast, which would
    // turn it into a huge size_t.
    SmartComponent* tile = shown >= 0 ? GetItemComponent(size_t(shown)) : nullptr;
    // A move within one tile, or one that stays outside them all, ends here without recolouring
    // anything.
    if (tile == mHoveredTile)
        return;
    if (mHoveredTile != nullptr)
        onSmartComponentMouseExit(mHoveredTile, inEvent);
    mHoveredTile = tile;
    if (tile != nullptr)
        onSmartComponentMouseEnter(tile, inEvent);
}

void PurchasablePacksFilter::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartFilledComponent::mouseExit(inEvent);
    if (mHoveredTile != nullptr)
        onSmartComponentMouseExit(mHoveredTile, inEvent);
    // Forgotten as well as put out, so that coming back to the same tile counts as a change in
    // mouseMove and lights it again.
    mHoveredTile = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
