#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledTypes.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetFilterHost.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

SmartFilledTypes* SmartFilledTypes::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    auto panel = std::make_unique<SmartFilledTypes>(inName);
    ReadAttributes(*panel, inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto number = [&](const char* inAttribute, int inDefault) {
        return XMLUtils::GetBoundedAttribute<int>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                  std::numeric_limits<int>::max());
    };
    panel->mTitleHeight = number("title-h", 20);
    panel->mSubtypeItemHeight = number("subtype-item-h", 16);
    panel->mSubtypeElementsPerRow = std::max(1, number("subtype-elem-by-row", 2));
    return panel.release();
}

SmartFilledTypes::SmartFilledTypes(const std::string& inName) : SmartFilledComponent(inName)
{
    mArrowKeyNavigation = false;
    mFocusResultsAfterClick = true;
    // Each type's button holds its subtypes panel, which takes the keys.
    UseItemButtons(true);
}

SmartFilledTypes::~SmartFilledTypes()
{
    // The subtypes controller forgets the panels before the tiles delete them.
    for (auto& [tile, panel] : mSubtypePanels)
        panel->SetModel(nullptr);
    if (SmartFilledController* model = GetModel(); model != nullptr && model->mController != nullptr)
        for (auto& [tile, panel] : mSubtypePanels)
            model->mController->GetSubtypesController().RemoveView(panel);
}

juce::Rectangle<int> SmartFilledTypes::GetItemTextBounds(juce::Rectangle<int> inItem) const
{
    // The type's name on its first line, its subtypes under it.
    const float s = GetScale();
    return inItem.withHeight(std::min(inItem.getHeight(), int(float(mTitleHeight) * s))).reduced(int(6.0f * s), 0);
}

SmartFilledComponent& SmartFilledTypes::SubtypesPanelOf(DeclarativeUI::SmartComponent& ioTile)
{
    if (const auto found = mSubtypePanels.find(&ioTile); found != mSubtypePanels.end())
        return *found->second;
    auto* panel = new SmartFilledComponent(GetTitle() + " subtypes filter " + ioTile.GetTitle());
    panel->UseItemButtons();
    panel->mItemHeight = mSubtypeItemHeight;
    panel->mElementsPerRow = mSubtypeElementsPerRow;
    panel->mPadding = std::max(1, mPadding);
    panel->mCornerSize = mCornerSize;
    panel->mNotMatching = mNotMatching;
    panel->mItemColour = mItemColour;
    panel->mItemActiveColour = mItemActiveColour;
    panel->mItemHoverColour = mItemHoverColour;
    panel->mItemHoverColourGiven = mItemHoverColourGiven;
    panel->mTextActiveColour = mTextActiveColour;
    panel->mTextHoverColour = mTextHoverColour;
    panel->mItemDisableColour = mItemDisableColour;
    panel->mFocusResultsAfterClick = true;
    panel->mTextJustification = juce::Justification::centred;
    panel->GetDrawable().mText.SetColour(GetDrawable().mText.GetColour());
    panel->GetDrawable().mText.SetFont(GetDrawable().mText.GetFont().withHeight(GetDrawable().mText.GetFont().getHeight() * 0.85f));
    panel->GetDrawable().mBackground.SetColour(juce::Colour(0x00FFFFFFu));
    ioTile.addAndMakeVisible(panel);
    ioTile.AddNamedChild(panel);
    mSubtypePanels[&ioTile] = panel;
    return *panel;
}

void SmartFilledTypes::LayoutItem(size_t inShownIndex)
{
    SmartFilledComponent::LayoutItem(inShownIndex);
    DeclarativeUI::SmartComponent* tile = GetItemComponent(inShownIndex);
    if (tile == nullptr)
        return;
    const float s = GetScale();
    const int title = int(float(mTitleHeight) * s);
    const int inset = int(6.0f * s);
    SmartFilledComponent& panel = SubtypesPanelOf(*tile);
    panel.setBounds(inset, title, std::max(tile->getWidth() - 2 * inset, 0), std::max(tile->getHeight() - title, 0));
    panel.UpdateLayout();
}

void SmartFilledTypes::FillItem(DeclarativeUI::SmartComponent& ioTile, const std::string& inType, bool inSelected)
{
    SmartFilledComponent::FillItem(ioTile, inType, inSelected);
    SmartFilledComponent& panel = SubtypesPanelOf(ioTile);
    SmartFilledController* model = GetModel();
    if (model != nullptr && model->mController != nullptr)
    {
        FilterSubtypesController& subtypes = model->mController->GetSubtypesController();
        // One panel a type: the tile's panel now shows this type.
        auto& views = subtypes.mTypedViews;
        views.erase(std::remove_if(views.begin(), views.end(),
                                   [&](const FilterSubtypesController::TypedView& inView) {
                                       return inView.type == inType || inView.panel == &panel;
                                   }),
                    views.end());
        subtypes.AddTypedView({inType, &panel});
        panel.SetModel(&subtypes);
        panel.FillItems(subtypes.GetSubtypes(inType), false, true);
    }
    panel.setVisible(IsItemMatching(inType));
}

bool SmartFilledTypes::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    const juce::ModifierKeys mods = inKey.getModifiers();
    const int count = int(GetShownItems().size());
    if (code == juce::KeyPress::tabKey)
    {
        // The key comes before the toolkit moves the focus: the next type is taken here.
        const int candidate = mCurrentType + (mods.isShiftDown() ? -1 : 1);
        if (candidate >= 0 && candidate < count)
            mCurrentType = candidate;
        // A type's button wants the keys only while it holds them (a Tab from outside the panel
        // never stops on a type).
        for (int index = 0; index < count; ++index)
            if (DeclarativeUI::SmartComponent* tile = GetItemComponent(size_t(index));
                tile != nullptr && index != mCurrentType && tile->GetAccessibilityLayer() == nullptr)
                tile->setWantsKeyboardFocus(false);
        if (DeclarativeUI::SmartComponent* tile = GetItemComponent(size_t(std::clamp(mCurrentType, 0, std::max(count - 1, 0)))))
        {
            tile->setWantsKeyboardFocus(true);
            tile->grabKeyboardFocus();
        }
        return true;
    }
    const bool backward = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey;
    const bool forward = code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey;
    if ((backward || forward) && !mods.isAnyModifierKeyDown())
    {
        if (mCurrentType >= 0 && mCurrentType < count)
            if (SmartFilledComponent* subtypes = GetSubtypesPanel(GetShownItems()[size_t(mCurrentType)]))
                subtypes->FocusFirstOrLastItem(forward);
        return true;
    }
    return SmartFilledComponent::keyPressed(inKey);
}

void SmartFilledTypes::focusOfChildComponentChanged(FocusChangeType inCause)
{
    SmartFilledComponent::focusOfChildComponentChanged(inCause);
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    for (size_t index = 0; index < GetShownItems().size(); ++index)
        if (DeclarativeUI::SmartComponent* tile = GetItemComponent(index))
        {
            if (focused != nullptr && (focused == tile || tile->isParentOf(focused)))
                mCurrentType = int(index);
            else if (tile->getWantsKeyboardFocus() && !tile->hasKeyboardFocus(true) && tile->GetAccessibilityLayer() == nullptr)
                tile->setWantsKeyboardFocus(false);
        }
}

SmartFilledComponent* SmartFilledTypes::GetSubtypesPanel(const std::string& inType) const
{
    const auto& shown = GetShownItems();
    for (size_t index = 0; index < shown.size(); ++index)
        if (shown[index] == inType)
            if (DeclarativeUI::SmartComponent* tile = GetItemComponent(index))
                if (const auto found = mSubtypePanels.find(tile); found != mSubtypePanels.end())
                    return found->second;
    return nullptr;
}

} // namespace Corvane::JuceCorvaneLib
