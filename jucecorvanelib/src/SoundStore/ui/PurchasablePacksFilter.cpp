#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Text = const std::string&;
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

juce::Rectangle<int> PurchasablePacksFilter::GetDownloadBounds(int inShownIndex) const
{
    const juce::Rectangle<int> tile = GetItemBounds(inShownIndex);
    const int size = std::min(tile.getHeight() - 8, int(16.0f * GetScale()));
    return {tile.getRight() - size - 6, tile.getCentreY() - size / 2, size, size};
}

void PurchasablePacksFilter::mouseDown(const juce::MouseEvent& inEvent)
{
    const int index = ItemAt(inEvent.getPosition());
    if (index >= 0 && GetDownloadBounds(index).contains(inEvent.getPosition()))
    {
        const std::string name = GetShownItems()[size_t(index)];
        if (!mController.IsPackInstalled(name) && !mController.IsPackDownloadRequested(mController.GetPackProductId(name)))
            mController.InstallPackByName(name);
        return;
    }
    SmartFilledComponent::mouseDown(inEvent);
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
    if (info.state == Installed && !mController.HasPackDownload(inPackName) && !mController.IsPackInstalled(inPackName))
        return Syncing;
    return info.state;
}

void PurchasablePacksFilter::PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inBounds, juce::Colour inText)
{
    const int index = ItemAt(inBounds.getCentre());
    if (index < 0)
        return;
    const std::string name = GetShownItems()[size_t(index)];
    const int32_t state = ShownState(name);
    const juce::Rectangle<int> control = GetDownloadBounds(index);
    g.setColour(inText.withMultipliedAlpha(0.7f));
    g.setFont(GetDrawable().mText.GetFont().withHeight(GetDrawable().mText.GetFont().getHeight() * 0.8f));
    // Under the name, which the panel draws across the middle of the tile.
    const int line = inBounds.getHeight() / 3;
    g.drawText(StateLabel(state), inBounds.withTop(inBounds.getBottom() - line - 2).withHeight(line).reduced(6, 0),
               juce::Justification::centredLeft, true);
    // The download control: an arrow while the pack can be fetched, a tick once it is installed,
    // dimmed while its download is awaited.
    const bool requested = mController.IsPackDownloadRequested(mController.GetPackProductId(name));
    const bool installed = state == Installed;
    g.setColour(inText.withMultipliedAlpha(requested ? 0.35f : 0.9f));
    const juce::Rectangle<float> box = control.toFloat().reduced(2.0f);
    juce::Path glyph;
    if (installed)
    {
        glyph.startNewSubPath(box.getX(), box.getCentreY());
        glyph.lineTo(box.getCentreX() - 1.0f, box.getBottom() - 2.0f);
        glyph.lineTo(box.getRight(), box.getY() + 2.0f);
    }
    else
    {
        glyph.startNewSubPath(box.getCentreX(), box.getY());
        glyph.lineTo(box.getCentreX(), box.getBottom() - 3.0f);
        glyph.startNewSubPath(box.getX() + 2.0f, box.getCentreY());
        glyph.lineTo(box.getCentreX(), box.getBottom() - 3.0f);
        glyph.lineTo(box.getRight() - 2.0f, box.getCentreY());
        glyph.startNewSubPath(box.getX(), box.getBottom());
        glyph.lineTo(box.getRight(), box.getBottom());
    }
    g.strokePath(glyph, juce::PathStrokeType(1.6f));
    const auto progress = mProgress.find(name);
    if (progress != mProgress.end() && progress->second > 0.0f)
    {
        const juce::Rectangle<int> bar = inBounds.removeFromBottom(3).reduced(4, 0);
        g.setColour(inText.withMultipliedAlpha(0.25f));
        g.fillRect(bar);
        g.setColour(inText);
        g.fillRect(bar.withWidth(int(float(bar.getWidth()) * std::min(1.0f, progress->second))));
    }
}

void PurchasablePacksFilter::SetPackTileState(const std::string&, int32_t)
{
    repaint();
}

void PurchasablePacksFilter::SetPackProgress(const std::string& inPackName, float inProgress)
{
    if (inProgress == 0.0f)
        mProgress.erase(inPackName);
    else
        mProgress[inPackName] = inProgress;
    repaint();
}

void PurchasablePacksFilter::RefreshPackDownloadState(const std::string&)
{
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
