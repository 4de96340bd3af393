// The base of the sample browser's lists: the shared look, the rows' life, the selection look,
// the removal popup and the scrolling to a row.
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr int32_t kDeletePopup = 1;
} // namespace

std::string ToLower(std::string inText)
{
    for (char& c : inText)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return inText;
}

std::vector<std::string> SplitAtSemicolons(const std::string& inText)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = inText.find(';'); at != std::string::npos; at = inText.find(';', start))
    {
        parts.push_back(inText.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(inText.substr(start));
    return parts;
}

std::vector<std::string> ExtensionsOfWildcard(std::string inWildcard)
{
    inWildcard.erase(std::remove(inWildcard.begin(), inWildcard.end(), '*'), inWildcard.end());
    return SplitAtSemicolons(ToLower(std::move(inWildcard)));
}

bool HasAcceptedExtension(const std::string& inPath, const std::vector<std::string>& inExtensions)
{
    const std::string extension = ToLower(std::filesystem::path(inPath).extension().string());
    return std::find(inExtensions.begin(), inExtensions.end(), extension) != inExtensions.end();
}

NewSampleBrowserList::NewSampleBrowserList(const std::string& inName, SShared& ioShared)
    : SmartComponent(inName), ISmartComponentListener(inName), mShared(ioShared)
{
    for (auto [name, colour] : {std::pair{"SetTextColorSelected", &SampleItemStyle::textColourSelected},
                                std::pair{"SetBorderColorSelected", &SampleItemStyle::borderColourSelected},
                                std::pair{"SetBgColorSelected", &SampleItemStyle::bgColourSelected}})
        RegisterSlot<void(const std::string&)>(name, DeclarativeUI::e_void_string,
                                               [this, colour = colour](const std::string& inText) {
                                                   mStyle.*colour = AColour::GetColourFromString(mShared, inText);
                                               });
}

NewSampleBrowserList::~NewSampleBrowserList()
{
    for (const auto& row : mItems)
        removeChildComponent(row.get());
    while (!mItems.empty())
        mItems.pop_back();
}

void NewSampleBrowserList::ReadAttributes(NewSampleBrowserList& ioList, const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    SampleItemStyle& s = ioList.mStyle;
    for (auto [name, colour] : {std::pair{"text-color-selected", &SampleItemStyle::textColourSelected},
                                std::pair{"border-color-selected", &SampleItemStyle::borderColourSelected},
                                std::pair{"bg-color-selected", &SampleItemStyle::bgColourSelected}})
        if (const auto* attribute = XMLUtils::FindAttribute(name, inNode, style))
            s.*colour = AColour::GetColourFromAttribute(attribute, ioShared);
    for (auto [name, value] : {std::pair{"item-height", &SampleItemStyle::itemHeight},
                               std::pair{"item-padding-x", &SampleItemStyle::rightMargin},
                               std::pair{"item-padding-y", &SampleItemStyle::rowGap}})
        s.*value = XMLUtils::GetBoundedFloatAttribute(ioShared, name, inNode, style, s.*value);
    s.displayIcon = XMLUtils::GetBoolAttribute("display-icon", inNode, style, s.displayIcon, ioShared.mDoubleConstants);
    s.fontSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "fontsize", inNode, style, 14.0f);
    s.sampleIcon = XMLUtils::GetResolvedStringAttribute(ioShared, "sample-icon", inNode, style, s.sampleIcon);
    s.folderIcon = XMLUtils::GetResolvedStringAttribute(ioShared, "folder-icon", inNode, style, s.folderIcon);
}

void NewSampleBrowserList::ReadDrawableMetrics()
{
    const ADrawable& drawable = GetDrawable();
    const float scale = drawable.GetScale();
    mStyle.font = drawable.mText.GetFont();
    mStyle.textInset = int(drawable.mText.GetArea().getX());
    float thickness = 0.0f;
    if (drawable.GetBorderEnabled())
    {
        thickness = drawable.mBorder.GetThickness() * scale;
        if (thickness > 0.0f && thickness < 0.1f)
            thickness = 0.1f;
    }
    mStyle.borderThickness = thickness;
    mStyle.cornerSize = drawable.GetRoundedCornersSize() * scale;
}

void NewSampleBrowserList::UpdateAfterChildrenLoading()
{
    const ADrawable& drawable = GetDrawable();
    mStyle.justification = drawable.mText.GetJustification();
    mStyle.textColour = drawable.mText.GetColour();
    const std::optional<juce::Colour> hover = GetHoverLook().Read().mBackground.GetOwnColour();
    mStyle.hoverColour = hover.has_value() ? *hover : juce::Colour(SampleItemStyle::kUnset);
    mStyle.borderColour = drawable.mBorder.GetColour();
    mStyle.bgColour = drawable.mBackground.GetColour();
    ReadDrawableMetrics();
}

void NewSampleBrowserList::InitAfterAllGUILoaded(SShared& ioShared)
{
    const auto found = ioShared.mSharedComponents.find("MessagePopup");
    mMessagePopup = found != ioShared.mSharedComponents.end() ? dynamic_cast<IMessagePopup*>(found->second) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    juce::Component* parent = getParentComponent();
    while (parent != nullptr && dynamic_cast<SmartComponent*>(parent) == nullptr)
        parent = parent->getParentComponent();
    mZoomableParent = dynamic_cast<ZoomableComponent*>(parent);
    if (mZoomableParent == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + GetTitle() + "\" should be a zoomablecomponent");
}

void NewSampleBrowserList::PaintContent(juce::Graphics&) {}

void NewSampleBrowserList::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mLayoutInProgress)
        return;
    ReadDrawableMetrics();
    mStyle.scale = GetScale();
    LayoutItems();
}

void NewSampleBrowserList::ShowingChanged(bool inShowing)
{
    if (mZoomableParent != nullptr && mSelectedIndex >= 0 && size_t(mSelectedIndex) < mItems.size())
    {
        const int h = mItems.front()->getHeight();
        const juce::Point<int> inViewport =
            mZoomableParent->GetViewport().getLocalPoint(this, juce::Point<int>(0, h * int(mSelectedIndex)));
        mZoomableParent->GetViewport().autoScroll(inViewport.x, inViewport.y, 3 * h, std::numeric_limits<int>::max());
    }
    SmartComponent::ShowingChanged(inShowing);
}

void NewSampleBrowserList::focusLost(FocusChangeType)
{
    setWantsKeyboardFocus(mPrevWantsKeyboardFocus);
}

void NewSampleBrowserList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    auto* row = dynamic_cast<NewSampleBrowserItem*>(inComponent);
    if (row != nullptr && row->GetTitle() != mSelectedName)
        SelectItem(row, false);
}

void NewSampleBrowserList::onItemRemoved(NewSampleBrowserItem* inItem)
{
    if (inItem == nullptr || mMessagePopup == nullptr)
        return;
    const std::string name = inItem->GetTitle();
    mMessagePopup->SetType(kDeletePopup);
    const std::string message = GetDeleteMessage(name);
    mMessagePopup->SetMessage(message);
    mMessagePopup->FitToMessage(message);
    mMessagePopup->SetButton(
        0, "Ok",
        [this, name] {
            DeleteItem(name);
            return true;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void NewSampleBrowserList::SetFolder(const std::string& inPath, bool inForce, bool inIsFactory, bool inWithDefaultItem)
{
    if (inPath == mFolder && !inForce)
        return;
    mFolder = inPath;
    for (const auto& row : mItems)
    {
        BeforeItemRemoved(row.get());
        removeChildComponent(row.get());
    }
    while (!mItems.empty())
        mItems.pop_back();
    std::error_code error;
    if (!std::filesystem::exists(inPath, error))
        return;
    Populate(inIsFactory, inWithDefaultItem);
    mLayoutInProgress = true;
    const int height = LayoutItems();
    setBounds(getX(), getY(), getWidth(), height);
    mLayoutInProgress = false;
}

void NewSampleBrowserList::ClearSelection()
{
    if (mSelectedIndex >= 0 && size_t(mSelectedIndex) < mItems.size())
        SetRowLook(*mItems[size_t(mSelectedIndex)], false, true);
    mSelectedIndex = -1;
    mSelectedName.clear();
    repaint();
}

void NewSampleBrowserList::SelectByName(const std::string& inName, bool /*inCue*/)
{
    mSelectedIndex = -1;
    mSelectedName.clear();
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const bool selected = mItems[i]->GetTitle() == inName;
        if (selected)
        {
            mSelectedIndex = int64_t(i);
            mSelectedName = inName;
        }
        SetRowLook(*mItems[i], selected, true);
    }
}

void NewSampleBrowserList::SelectByShownName(const std::string& inName)
{
    const auto look = [this](NewSampleBrowserItem& ioRow, bool inSelected) {
        ioRow.SetItemColour(inSelected ? mStyle.textColourSelected : mStyle.textColour);
        SetRowBorder(ioRow, inSelected ? mStyle.borderColourSelected : mStyle.borderColour);
        ioRow.repaint();
    };
    if (inName.empty())
    {
        if (mSelectedIndex == -1)
            return;
        if (size_t(mSelectedIndex) < mItems.size())
            look(*mItems[size_t(mSelectedIndex)], false);
        mSelectedIndex = -1;
        mSelectedName.clear();
        repaint();
        return;
    }
    mSelectedName.clear();
    mSelectedIndex = -1;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const std::filesystem::path path(mItems[i]->GetTitle());
        const std::string shown = mStyle.showFileExtension ? path.filename().string() : path.stem().stem().string();
        const bool selected = shown == inName;
        if (selected)
        {
            mSelectedName = inName;
            mSelectedIndex = int64_t(i);
        }
        look(*mItems[i], selected);
    }
}

void NewSampleBrowserList::SelectCurrentItem(bool inConfirm)
{
    if (mItems.empty())
        return;
    const int64_t cue = GetSelectedIndex(false);
    const int64_t index = cue == -1 ? 0 : cue % int64_t(mItems.size());
    SelectItem(mItems[size_t(index)].get(), inConfirm);
    SetSelectedIndex(index, inConfirm);
}

void NewSampleBrowserList::SetRowBorder(NewSampleBrowserItem& ioRow, juce::Colour inColour)
{
    const auto& own = ioRow.GetDrawable().mBorder.GetOwnColour();
    if (!own.has_value() || *own != inColour)
        ioRow.GetDrawable().mBorder.SetColour(inColour);
}

void NewSampleBrowserList::SetRowLook(NewSampleBrowserItem& ioRow, bool inSelected, bool inBorder) const
{
    ioRow.SetItemColour(inSelected ? mStyle.textColourSelected : mStyle.textColour);
    const juce::Colour background = inSelected ? mStyle.bgColourSelected : mStyle.bgColour;
    const auto& own = ioRow.GetDrawable().mBackground.GetOwnColour();
    if (!own.has_value() || *own != background)
        ioRow.GetDrawable().mBackground.SetColour(background);
    const juce::Colour hover = inSelected ? mStyle.bgColourSelected : mStyle.hoverColour;
    const bool hasHover = hover.getARGB() != SampleItemStyle::kUnset;
    // Without a hover colour the row keeps its own background under the mouse.
    ioRow.GetHoverDrawable().mBackground.SetColour(hasHover ? hover : background);
    ioRow.setRepaintsOnMouseActivity(hasHover);
    if (inBorder)
        SetRowBorder(ioRow, inSelected ? mStyle.borderColourSelected : mStyle.borderColour);
    ioRow.repaint();
}

void NewSampleBrowserList::ApplyItemStyle(NewSampleBrowserItem& ioRow) const
{
    ADrawable& drawable = ioRow.GetDrawable();
    if (drawable.mBackground.GetOwnColour() != std::optional<juce::Colour>(mStyle.bgColour) && ioRow.GetTitle() != mSelectedName)
        drawable.mBackground.SetColour(mStyle.bgColour);
    if (ioRow.GetTitle() != mSelectedName)
        ioRow.SetItemColour(mStyle.textColour);
    // The tree arrow keeps this colour through selections.
    if (DeclarativeUI::SmartComponent* arrow = ioRow.GetFolderIcon())
        arrow->GetDrawable().SetTextColour(mStyle.textColour);
    drawable.mText.SetFont(mStyle.font);
    drawable.mText.SetFontSize(mStyle.fontSize * mStyle.scale);
    drawable.mText.SetJustification(mStyle.justification);
    if (ioRow.GetTitle() != mSelectedName)
    {
        const bool hasHover = mStyle.hoverColour.getARGB() != SampleItemStyle::kUnset;
        ioRow.GetHoverDrawable().mBackground.SetColour(hasHover ? mStyle.hoverColour : mStyle.bgColour);
        ioRow.setRepaintsOnMouseActivity(hasHover);
    }
    if (mStyle.borderThickness > 0.0f)
    {
        drawable.mBorder.SetThickness(mStyle.borderThickness);
        drawable.SetBorderEnabled(true);
    }
    if (mStyle.cornerSize > 0.0f)
    {
        drawable.SetRoundedCorners(int(ADrawable::Sides::All));
        drawable.SetRoundedCornersSize(mStyle.cornerSize);
    }
    const float h = float(ioRow.getHeight());
    float glyph = 0.0f;
    if (ioRow.GetLogo() != nullptr)
        glyph = h * (ioRow.mIsFolder ? 0.9f : 0.4f);
    else if (ioRow.GetFolderIcon() != nullptr)
        glyph = h * (ioRow.mIsFolder ? 0.8f : 0.4f);
    const float remove = ioRow.GetRemoveButton() != nullptr ? h : 0.0f;
    const float x = glyph + float(mStyle.textInset);
    drawable.mText.SetArea({x, 0.0f, std::max(0.0f, float(ioRow.getWidth()) - x - remove), h});
}

NewSampleBrowserItem* NewSampleBrowserList::MakeRow(const std::string& inName, bool inIsFactory, bool inIsBank,
                                                    bool inIsDefault, bool inIsFolder, bool inTreeItem)
{
    const bool soundDesign = mIsSoundDesignMode && mIsSoundDesignMode();
    return new NewSampleBrowserItem(inName, inIsFactory, inIsBank, mStyle, inIsDefault, inIsFolder, inTreeItem,
                                    soundDesign);
}

NewSampleBrowserItem& NewSampleBrowserList::AddRow(std::unique_ptr<NewSampleBrowserItem> inRow, int64_t inIndex,
                                                   bool inRemovable)
{
    NewSampleBrowserItem& row = *inRow;
    const size_t at = inIndex < 0 ? mItems.size() : std::min(size_t(inIndex), mItems.size());
    mItems.insert(mItems.begin() + std::ptrdiff_t(at), std::move(inRow));
    row.SetDrawableContext(GetDrawableContext());
    row.setVisible(true);
    addAndMakeVisible(row);
    row.AddListener(this);
    if (inRemovable)
        row.mContainer = this;
    return row;
}

void NewSampleBrowserList::RemoveRowAt(size_t inIndex)
{
    if (inIndex >= mItems.size())
        return;
    removeChildComponent(mItems[inIndex].get());
    mItems[inIndex]->RemoveListener(this);
    mItems.erase(mItems.begin() + std::ptrdiff_t(inIndex));
}

int NewSampleBrowserList::LayoutRows(float inIndentPerDepth)
{
    mStyle.showFileExtension = false;
    const float w = float(getWidth());
    const float s = GetScale();
    const float margin = mStyle.rightMargin < 0.0f ? w * 0.031f : s * mStyle.rightMargin;
    const int h = int(s * mStyle.itemHeight);
    const int gap = mStyle.rowGap < 0.0f ? 0 : int(s * mStyle.rowGap);
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const int x = int(float(mItems[i]->mDepth) * inIndentPerDepth);
        mItems[i]->setBounds(x, int(i) * (h + gap), int(w) - (int(margin) + x), h);
        ApplyItemStyle(*mItems[i]);
    }
    return int(mItems.size() + 1) * h;
}

void NewSampleBrowserList::ScrollToRow(const NewSampleBrowserItem& inRow)
{
    if (mZoomableParent == nullptr)
        return;
    const juce::Point<int> inViewport = mZoomableParent->GetViewport().getLocalPoint(
        this, juce::Point<int>(inRow.getX(), inRow.getY() + inRow.getHeight() / 2));
    mZoomableParent->GetViewport().autoScroll(inViewport.x, inViewport.y, inRow.getHeight() / 2, getHeight());
}

void NewSampleBrowserList::TakeKeyboardFocus()
{
    if (hasKeyboardFocus(false))
        return;
    mPrevWantsKeyboardFocus = getWantsKeyboardFocus() && isEnabled();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

} // namespace Corvane::JuceCorvaneLib
