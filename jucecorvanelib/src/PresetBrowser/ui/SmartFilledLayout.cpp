// The filter panel's layout options: flowing rows, items as wide as their names, room under the
// rows, items drawn as their pictures, titles outside the items, the items' glyph; and what the
// panel is to the accessibility layer.
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/JuceText.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSource = "jucecorvanelib/src/PresetBrowser/SmartFilledComponent";

// "x,y,w,h": four whole numbers; any other count of parts leaves the bounds as they are.
void ReadBounds(const std::string& inText, const std::string& inAttribute, const std::string& inPanel,
                std::array<int, 4>& ioBounds)
{
    std::vector<std::string> parts;
    SplitString(inText, parts, ",");
    if (parts.size() != 4)
        return;
    std::array<int, 4> bounds{};
    for (size_t index = 0; index < 4; ++index)
    {
        const std::string& part = parts[index];
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || end == part.c_str() || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw CException(inPanel + ": " + inAttribute + " \"" + inText + "\" is not four numbers", kSource, __LINE__);
        bounds[index] = int(value);
    }
    ioBounds = bounds;
}

// The toolkit's view of a panel: a button while it takes the arrows, else nothing of its own.
class SimpleFilledComponentDefaultAH : public DeclarativeUI::SmartComponent::SmartComponentAH
{
public:
    explicit SimpleFilledComponentDefaultAH(DeclarativeUI::SmartComponent& ioPanel)
        : SmartComponentAH(ioPanel, juce::AccessibilityRole::button)
    {
    }
};

class SimpleFilledComponentIgnoredAH : public DeclarativeUI::SmartComponent::SmartComponentAH
{
public:
    explicit SimpleFilledComponentIgnoredAH(DeclarativeUI::SmartComponent& ioPanel)
        : SmartComponentAH(ioPanel, juce::AccessibilityRole::ignored)
    {
    }
};
} // namespace

void SmartFilledComponent::ReadLayoutAttributes(SmartFilledComponent& ioPanel, const rapidxml::xml_node<char>* inNode,
                                                const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    const auto flag = [&](const char* inAttribute) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, inStyle, false, ioShared.mDoubleConstants);
    };
    ioPanel.mDynamicWidth = flag("dynamic-width");
    ioPanel.mAdaptToChildrenWidth = flag("adapt-to-children-width");
    if (ioPanel.mAdaptToChildrenWidth)
        ioPanel.mFlowLayout = true;
    ioPanel.mCrossRoom = XMLUtils::GetDoubleAttribute("cross", inNode, inStyle, ioShared.mDoubleConstants, 0.0, std::numeric_limits<double>::max()) > 0.0;
    ioPanel.mBottomPadding = flag("bottom-padding");
    ioPanel.mElementResize = flag("element-resize");
    ioPanel.mTitleOutside = flag("display-title-out-of-element");
    ioPanel.mTitleIsButton = flag("is-title-button");
    ReadBounds(XMLUtils::GetStringAttribute("element-bounds", inNode, inStyle, ""), "element-bounds", ioPanel.GetTitle(),
               ioPanel.mElementBounds);
    ReadBounds(XMLUtils::GetStringAttribute("title-bounds", inNode, inStyle, ""), "title-bounds", ioPanel.GetTitle(),
               ioPanel.mTitleBounds);
    ioPanel.mTitleFontRatio = XMLUtils::GetBoundedAttribute<float>("title-fontsize-ratio", inNode, inStyle, 1.0f,
                                                                   ioShared.mDoubleConstants, std::numeric_limits<float>::max());
    if (const std::string justification = XMLUtils::GetStringAttribute("title-justification", inNode, inStyle, "");
        !justification.empty())
        ioPanel.mTitleJustification = TextDrawable::GetJustificationFromAttribute(justification, ioPanel.GetTitle());
    if (XMLUtils::FindAttribute("icon-text", inNode, inStyle) != nullptr)
    {
        ioPanel.mItemIcon = Button::ReadIconAttributes(inNode, ioShared);
        if (const juce::Typeface::Ptr typeface = AFont::GetInstance()->LoadFont(ioPanel.mItemIcon->mFontName); typeface != nullptr)
            ioPanel.mItemIconFont = juce::Font(typeface);
    }
}

float SmartFilledComponent::ItemIconPixels() const
{
    if (mItemIcon && mItemIcon->mSize > 0.0f)
        return mItemIcon->mSize;
    return GetDrawable().mText.GetFontSize() / std::max(GetScale(), 0.01f);
}

std::unique_ptr<juce::AccessibilityHandler> SmartFilledComponent::createAccessibilityHandler()
{
    if (mArrowKeyNavigation)
        return std::make_unique<SimpleFilledComponentDefaultAH>(*this);
    return std::make_unique<SimpleFilledComponentIgnoredAH>(*this);
}

void SmartFilledComponent::StandInLayer(DeclarativeUI::SmartComponent& ioItem)
{
    DeclarativeUI::AccessibilityLayer* layer = GetAccessibilityLayer();
    if (mArrowKeyNavigation || layer == nullptr || layer->IndexOfComponent(&ioItem) >= 0)
        return;
    const int panel = layer->IndexOfComponent(this);
    if (layer->InsertComponent(&ioItem, std::max(panel, 0) + mLayerInsertPosition))
        ++mLayerInsertPosition;
}

void SmartFilledComponent::LetFocusLeaveItems()
{
    // Items standing in the layer pass the keys on as a Tab would, before they are hidden (hidden,
    // the focus would be nowhere); one at a time, as the focus moves along them.
    if (mArrowKeyNavigation || GetAccessibilityLayer() == nullptr)
        return;
    for (const std::unique_ptr<DeclarativeUI::SmartComponent>& tile : mTiles)
        if (tile->isVisible() && tile->hasKeyboardFocus(true))
            tile->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
}

void SmartFilledComponent::FocusFirstOrLastItem(bool inFirst)
{
    grabKeyboardFocus();
    FocusEnd(inFirst);
}

int SmartFilledComponent::NameWidth(const std::string& inName) const
{
    const float s = GetScale();
    const juce::Font font = GetDrawable().mText.GetFont();
    // Room for rounded corners only on a panel that rounds its own: a flowing item's own corners, a
    // grid item the panel's.
    int corners = 0;
    if (GetDrawable().GetRoundedCorners() != 0)
        corners = mFlowLayout ? int(s * float(mCornerSize)) : int(GetDrawable().GetRoundedCornersSize());
    int width = int(std::ceil(font.getStringWidthFloat(ToJuceString(inName)))) + corners + 10;
    // The glyph beside the name (a glyph above it takes no width).
    if (mItemIcon && !mItemIcon->mVertical && !mItemIcon->mText.empty() && ItemIconPixels() > 0.0f)
    {
        const juce::Font glyph = mItemIconFont.withHeight(ItemIconPixels() * s);
        width += int(std::ceil(glyph.getStringWidthFloat(ToJuceString(mItemIcon->mText)))) + 18;
    }
    return width;
}

int SmartFilledComponent::LayoutFlow()
{
    const float s = GetScale();
    const int gap = std::max(int(float(mPadding) * s), 1);
    const int height = int(float(mItemHeight) * s);
    const int pitch = height + gap;
    mFlowCells.clear();
    int x = 0;
    int row = 0;
    for (const std::string& name : mShown)
    {
        int width = std::max(NameWidth(name), 2 * height);
        if (mCrossRoom && !IsLastElement(int(mFlowCells.size())))
            width += int(30.0f * s);
        // A name wider than the panel keeps to the panel (shortened where drawn).
        if (getWidth() > 0 && !mAdaptToChildrenWidth)
            width = std::min(width, getWidth());
        // A row ends where the next item would pass the panel's width (a row holds one at least);
        // a panel as wide as its items has one row.
        if (!mAdaptToChildrenWidth && x > 0 && x + width + gap > getWidth())
        {
            ++row;
            x = 0;
        }
        mFlowCells.emplace_back(x, row * pitch, width, height);
        x += width + gap;
    }
    mFlowWidth = x;
    return mFlowCells.empty() ? 0 : row + 1;
}

int SmartFilledComponent::RowsHeight(int inRows) const
{
    const float s = GetScale();
    if (inRows == 0)
        return int(s);
    const int below = mBottomPadding ? (inRows + 1) * (mPadding * 2) + mItemHeight / 2 : mPadding * (inRows + 1);
    return int(float(inRows * (mItemHeight + 1) + below) * s);
}

DeclarativeUI::SmartComponent* SmartFilledComponent::GetItemTitle(size_t inShownIndex) const
{
    return inShownIndex < mShown.size() && inShownIndex < mTitles.size() ? mTitles[inShownIndex].get() : nullptr;
}

void SmartFilledComponent::FillTitle(size_t inShownIndex, const std::string& inName, bool inSelected)
{
    if (mTitles.size() <= inShownIndex)
        mTitles.resize(inShownIndex + 1);
    std::unique_ptr<DeclarativeUI::SmartComponent>& title = mTitles[inShownIndex];
    if (title == nullptr)
    {
        if (mTitleIsButton)
        {
            auto button = std::make_unique<Button>(GetTitle() + " title " + inName, true);
            ListenToItem(*button);
            button->setWantsKeyboardFocus(false);
            title = std::move(button);
        }
        else
        {
            title = std::make_unique<DeclarativeUI::SmartComponent>(GetTitle() + " title " + inName);
            // A plain title is words only: a press there is no press of the item.
            title->setInterceptsMouseClicks(false, false);
        }
        addChildComponent(title.get());
        title->AttachToParentContext();
    }
    title->setName(ToJuceString(GetTitle() + " title " + inName));
    ADrawable& look = title->GetDrawable();
    juce::Font font = GetDrawable().mText.GetFont();
    look.SetFont(font.withHeight(font.getHeight() * mTitleFontRatio), true);
    look.mText.SetJustification(mTitleJustification);
    look.SetBackgroundColour(juce::Colour(0x00FFFFFFu));
    const juce::Colour none(0x00FFFFFFu);
    const juce::Colour plain = mTitleTextColour != none ? mTitleTextColour : GetDrawable().mText.GetColour();
    const juce::Colour chosen = mTitleTextSelectedColour != none ? mTitleTextSelectedColour : mTextActiveColour;
    if (auto* button = dynamic_cast<Button*>(title.get()))
    {
        // Its border in the chosen items' border colour (under the pointer at 0x99), as thick as the
        // panel's while the panel shows one (at least 0.1).
        Button::ToggleAttributes toggle;
        toggle.mBorderActive = mBorderActiveColour;
        toggle.mBorderHover = mBorderActiveColour.withAlpha(juce::uint8(0x99));
        button->SetToggleAttributes(toggle);
        float thickness = GetDrawable().GetBorderEnabled() ? GetDrawable().mBorder.GetThickness() * GetScale() : 0.0f;
        if (thickness > 0.0f && thickness < 0.1f)
            thickness = 0.1f;
        look.SetBorderEnabled(true);
        look.mBorder.SetThickness(thickness);
        button->SetTextColourInactive(plain);
        button->SetTextColourActive(chosen);
        button->SetBackgroundColourInactive(none);
        button->SetBackgroundColourActive(none);
        button->SetToggleState(inSelected);
    }
    else
        look.mText.SetColour(inSelected ? chosen : plain);
    title->SetText(inName);
    title->setEnabled(isEnabled());
    PlaceTitle(inShownIndex);
    title->repaint();
}

void SmartFilledComponent::PlaceTitle(size_t inShownIndex)
{
    DeclarativeUI::SmartComponent* title = GetItemTitle(inShownIndex);
    if (title == nullptr)
        return;
    const DeclarativeUI::SmartComponent* tile = GetItemComponent(inShownIndex);
    const std::string& name = mShown[inShownIndex];
    const bool shown = tile != nullptr && tile->isVisible() && IsItemMatching(name);
    title->setVisible(shown);
    if (!shown)
        return;
    const float s = GetScale();
    int width = int(float(mTitleBounds[2]) * s);
    // A title button is as wide as its name.
    if (mTitleIsButton)
        width = int(std::ceil(title->GetDrawable().mText.GetFont().getStringWidthFloat(ToJuceString(name)))) + 20;
    title->setBounds(tile->getX() + int(float(mTitleBounds[0]) * s), tile->getY() + int(float(mTitleBounds[1]) * s), width,
                     int(float(mTitleBounds[3]) * s));
}

void SmartFilledComponent::PaintElementPicture(juce::Graphics& g, juce::Rectangle<int> inItem, const std::string& inName)
{
    const std::string path = GetItemImage(inName, false);
    const juce::Image picture = path.empty() ? juce::Image() : LoadPictureFile(juce::File(ToJuceString(path)));
    if (!picture.isValid())
        return;
    const juce::Rectangle<float> area = inItem.toFloat();
    juce::Graphics::ScopedSaveState state(g);
    juce::Path clip;
    clip.addRoundedRectangle(area, std::min(200.0f * GetScale(), std::min(area.getWidth(), area.getHeight()) / 2.0f));
    g.reduceClipRegion(clip);
    g.drawImage(picture, area, juce::RectanglePlacement::stretchToFit);
}

} // namespace Corvane::JuceCorvaneLib
