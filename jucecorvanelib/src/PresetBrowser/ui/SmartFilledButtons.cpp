// The filter panel's items as editable buttons (not editable): each shows its item in the panel's
// colours, and a press on one is the panel's press of that item.
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

class SmartFilledComponent::ItemButtonListener : public DeclarativeUI::ISmartComponentListener
{
public:
    explicit ItemButtonListener(SmartFilledComponent& ioPanel) : ISmartComponentListener(ioPanel.GetTitle() + "_Listener"), mPanel(ioPanel) {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inButton, const juce::MouseEvent& inEvent) override
    {
        mPanel.OnItemButtonPressed(inButton, inEvent);
    }
    // A double click on an item is the panel's, to those who listen to the panel.
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& inEvent) override
    {
        mPanel.mouseDoubleClick(inEvent.getEventRelativeTo(&mPanel));
    }
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inButton, const juce::MouseEvent&) override
    {
        mPanel.OnItemButtonHover(*inButton, true);
    }
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inButton, const juce::MouseEvent&) override
    {
        mPanel.OnItemButtonHover(*inButton, false);
    }

private:
    SmartFilledComponent& mPanel;
};

// An item button with the panel's picture of its item over it.
class SmartFilledComponent::ItemButton : public EditableButton
{
public:
    ItemButton(SmartFilledComponent& ioPanel, const std::string& inName) : EditableButton(inName, false), mPanel(ioPanel) {}
    void PaintContent(juce::Graphics& g) override
    {
        EditableButton::PaintContent(g);
        mPanel.PaintOverItemButton(g, *this, GetDrawable().mText.GetColour());
    }

private:
    SmartFilledComponent& mPanel;
};

void SmartFilledComponent::UseItemButtons(bool inHoldControls)
{
    mUsesItemComponents = true;
    mItemComponentsDrawItems = true;
    mItemButtons = true;
    mItemButtonsHoldControls = inHoldControls;
    if (inHoldControls)
        setWantsKeyboardFocus(false);
    if (mItemButtonListener == nullptr)
        mItemButtonListener = std::make_unique<ItemButtonListener>(*this);
}

void SmartFilledComponent::ListenToItem(DeclarativeUI::SmartComponent& ioComponent)
{
    ioComponent.AddListener(mItemButtonListener.get());
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledComponent::MakeItemButton(size_t inShownIndex)
{
    auto button = std::make_unique<ItemButton>(*this, GetTitle() + " filters button " + std::to_string(inShownIndex));
    // The keys and the focus stay the panel's.
    button->setWantsKeyboardFocus(false);
    button->setMouseClickGrabsKeyboardFocus(false);
    button->GetHoverDrawable().SetBackgroundColour(mItemHoverColour);
    // In a panel that takes no presses (a preset's characteristics it may not edit) the items
    // still show what is chosen: no disabled veil (their disabled look is their own, FillItem).
    button->SetDisableColour(juce::Colour(0x00FFFFFFu));
    // The pictures by state (set once: the later toggle settings leave them).
    if (!(mItemImageOn + mItemImageOff + mItemImageDisable).empty())
    {
        Button::ToggleAttributes pictures;
        pictures.mClickOnMouseDown = true;
        pictures.mImageOn = mItemImageOn;
        pictures.mImageOff = mItemImageOff;
        pictures.mImageHoverOn = mItemImageOnHover;
        pictures.mImageHoverOff = mItemImageOffHover;
        pictures.mImageDisabled = mItemImageDisable;
        button->SetToggleAttributes(pictures);
    }
    button->SetDisplayLimit(mDisplayLimit);
    if (mItemIcon)
    {
        button->SetIconAttributes(*mItemIcon);
        // The glyph keeps the item's look (the icon's own would paint a black rounded button).
        button->SetDisableColour(juce::Colour(0x00FFFFFFu));
        button->GetHoverDrawable().SetBackgroundColour(mItemHoverColour);
    }
    button->AddListener(mItemButtonListener.get());
    return button;
}

void SmartFilledComponent::FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inName, bool inSelected)
{
    auto* button = dynamic_cast<EditableButton*>(&ioTile);
    if (!mItemButtons || button == nullptr)
        return;
    const int shown = TileIndex(&ioTile);
    const bool on = inSelected && !IsLastElement(shown);
    const bool faded = IsItemFaded(shown);
    // An item that is its picture writes no name (drawn transparent).
    const bool written = ShowsItemText(inName) && !mElementResize;
    const auto textColour = [written](juce::Colour inColour) { return written ? inColour : juce::Colour(0x00000000u); };
    // The panel decides the item's state; the press counts on the way down, as the panel's own did.
    Button::ToggleAttributes toggle;
    toggle.mClickOnMouseDown = true;
    // Under the pointer: the hover colours, a chosen item its own.
    toggle.mTextColourHover = textColour(mTextHoverColour);
    if (mHoverActiveColour != juce::Colour(0x00FFFFFFu))
        toggle.mHoverActiveColour = mHoverActiveColour;
    // With a border on the panel the items show theirs.
    const bool bordered = GetDrawable().GetBorderEnabled() && GetDrawable().mBorder.GetThickness() > 0.0f;
    const juce::Colour none(0x00FFFFFFu);
    const juce::Colour chosenBorder = mBorderActiveColour != none ? mBorderActiveColour : mTextActiveColour;
    if (bordered)
    {
        toggle.mBorderActive = chosenBorder;
        toggle.mBorderHover = mBorderHoverColour != none ? mBorderHoverColour : chosenBorder.withAlpha(HighlightAlpha());
    }
    button->SetToggleAttributes(toggle);
    for (ADrawable* look : {&button->GetDrawable(), &button->GetDisabledDrawable()})
    {
        look->SetFont(GetDrawable().mText.GetFont(), true);
        look->mText.SetJustification(GetItemJustification().getFlags());
        // An item that is its picture is fully rounded.
        look->SetRoundedCornersSize(mElementResize ? 200.0f * GetScale() : float(mCornerSize) * GetScale());
        if (mElementResize)
            look->SetRoundedCorners(15);
        look->SetBorderEnabled(bordered);
        if (bordered)
            look->mBorder.SetThickness(float(mItemBorderThickness) * GetScale());
    }
    if (bordered)
        button->SetBorderColourInactive(GetDrawable().mBorder.GetColour());
    const juce::Colour text = faded ? mItemDisableColour : GetDrawable().mText.GetColour();
    button->SetBackgroundColourInactive(mItemColour);
    button->SetBackgroundColourActive(mItemActiveColour);
    button->SetTextColourInactive(textColour(text));
    button->SetTextColourActive(textColour(mTextActiveColour));
    ADrawable& still = button->GetDisabledDrawable();
    still.SetBackgroundColour(mItemBgDisableColour != none ? mItemBgDisableColour : on ? mItemActiveColour : mItemColour);
    still.SetTextColour(textColour(on ? mTextActiveColour : text));
    if (bordered)
        still.mBorder.SetColour(mItemBorderDisableColour != none ? mItemBorderDisableColour
                                : on ? chosenBorder : GetDrawable().mBorder.GetColour());
    button->SetToggleState(on);
    // A faded item takes no press (its disabled look is its faded one).
    button->setEnabled(!faded);
    // The item the filter controller points at is drawn as under the pointer (an unchosen one in
    // white at 0x66 when the panel gives no hover colour).
    const bool highlighted = shown >= 0 && shown == mHighlighted;
    if (!on)
        button->GetHoverDrawable().SetBackgroundColour(highlighted && !mItemHoverColourGiven ? juce::Colour(0x66FFFFFFu)
                                                                                             : mItemHoverColour);
    button->SetHighlighted(highlighted);
    // How the keys go from item to item: the panel's arrows, or Tab through the items standing in
    // the accessibility layer.
    button->SetAccessibilityTexts(inName + (mArrowKeyNavigation ? ", use arrow keys to navigate through." : ", use tab to navigate through."),
                                  "", "", false);
    button->repaint();
    if (mTitleOutside && shown >= 0)
        FillTitle(size_t(shown), inName, on);
    StandInLayer(*button);
}

void SmartFilledComponent::LayoutItem(size_t inShownIndex)
{
    if (auto* button = mItemButtons && inShownIndex < mTiles.size() ? dynamic_cast<EditableButton*>(mTiles[inShownIndex].get()) : nullptr)
    {
        for (ADrawable* look : {&button->GetDrawable(), &button->GetDisabledDrawable()})
            look->mText.SetArea(GetItemLabelBounds(inShownIndex, button->getLocalBounds()).toFloat());
        // The glyph keeps its height whatever the item's width.
        if (mItemIcon)
            button->Button::SetIconSize(ItemIconPixels() * GetScale());
    }
}

void SmartFilledComponent::ShowItemDescription(int inShownIndex)
{
    if (mModel == nullptr || !IsOnPage(inShownIndex))
        return;
    const juce::Component* top = getTopLevelComponent();
    const juce::Rectangle<int> item = top->getLocalArea(this, GetItemBounds(inShownIndex));
    FilterItemButton button{item.getX(), item.getY(), item.getWidth(), item.getHeight(), mShown[size_t(inShownIndex)]};
    // Where the item stands in its row (on a page: the page's first item and the last of its row).
    const int per = std::max(1, mElementsPerRow);
    bool first = false;
    bool last = false;
    // Flowing rows have no fixed row length: neither end is known.
    if (mFlowLayout)
    {
    }
    else if (IsPaging())
    {
        first = inShownIndex == int(GetPageStart());
        last = inShownIndex + 1 == per + int(GetPageStart());
    }
    else
    {
        first = inShownIndex % per == 0;
        last = (inShownIndex + 1) % per == 0;
    }
    mModel->ShowItemDescription(&button, first, last, mElementResize ? 100.0f : GetScale() * 10.0f);
}

juce::uint8 SmartFilledComponent::HighlightAlpha() const
{
    if (mHighlightAlpha <= 0.0f)
        return 0;
    if (mHighlightAlpha >= 1.0f)
        return 255;
    return juce::uint8(std::lround(mHighlightAlpha * 255.0f));
}

int SmartFilledComponent::TileIndex(const DeclarativeUI::SmartComponent* inTile) const
{
    for (size_t index = 0; index < mShown.size() && index < mTiles.size(); ++index)
        if (mTiles[index].get() == inTile)
            return int(index);
    return -1;
}

void SmartFilledComponent::PaintOverItemButton(juce::Graphics& g, const DeclarativeUI::SmartComponent& inButton, juce::Colour inText)
{
    const int index = TileIndex(&inButton);
    if (index < 0)
        return;
    const std::string& name = mShown[size_t(index)];
    if (mElementResize)
        PaintElementPicture(g, inButton.getLocalBounds(), name);
    PaintItemPicture(g, inButton.getLocalBounds(), name, IsItemMatching(name));
    PaintItemExtra(g, inButton.getLocalBounds(), inText, index);
}

void SmartFilledComponent::OnItemButtonPressed(DeclarativeUI::SmartComponent* inButton, const juce::MouseEvent& inEvent)
{
    int index = TileIndex(inButton);
    // A press on an item's title button is a press on the item.
    for (size_t title = 0; index < 0 && title < mTitles.size() && title < mShown.size(); ++title)
        if (mTitles[title].get() == inButton)
            index = int(title);
    // A press for a pop-up menu the panel takes is no selection press.
    if (index >= 0 && !(inEvent.mods.isPopupMenu() && OnItemPopupMenu(index, inEvent)))
    {
        // As a press on the panel: it takes the keys (when it wants them and the item, standing in
        // the accessibility layer by itself, does not hold them) and the ring.
        if (getWantsKeyboardFocus() && !inButton->hasKeyboardFocus(true))
            grabKeyboardFocus();
        mFocused = index;
        PressItem(index, mCommandSelection && inEvent.mods.isCommandDown());
    }
    // The button turned itself over on the press; the panel's state is what it shows.
    RefreshAllItems();
}

std::vector<juce::Rectangle<int>> SmartFilledComponent::GetSeparatorBounds() const
{
    std::vector<juce::Rectangle<int>> lines;
    if (!mSeparator || mFlowLayout)
        return lines;
    // Two pixels at the panel's scale (one below it), just above the row's cells (an item drawn as
    // its picture lies "element-bounds" down in its cell).
    const int thickness = int(2.0f * GetScale()) < 2 ? 1 : int(2.0f * GetScale());
    const int offset = (mElementResize ? int(float(mElementBounds[1]) * GetScale()) : 0) + thickness;
    const int per = std::max(1, mElementsPerRow);
    for (size_t index = GetPageStart() + size_t(per); index < GetPageEnd(); index += size_t(per))
        lines.emplace_back(0, GetItemBounds(int(index)).getY() - offset, getWidth(), thickness);
    return lines;
}

void SmartFilledComponent::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    g.setColour(mSeparatorColour);
    for (const juce::Rectangle<int>& line : GetSeparatorBounds())
        g.fillRect(line);
    if (!mItemButtons || !IsOnPage(mFocused) || !hasKeyboardFocus(false))
        return;
    g.setColour(mTextHoverColour);
    g.drawRoundedRectangle(GetItemBounds(mFocused).toFloat().reduced(0.75f), float(mCornerSize) * GetScale(), 1.5f);
}

} // namespace Corvane::JuceCorvaneLib
