/*
 * Replaces the popup menu of a combobox with a window component shared through the root, whose
 * buttons serve as the entries. Create finds the window and listens to it, FindItems matches its
 * buttons to the parameter's texts by name, and OpenCustomComp refreshes, places and opens it.
 * Clicks come back through the listener callbacks to Choose, which writes the parameter. The
 * window is not owned and may disappear first, so its pointers are dropped in
 * onSmartComponentDestroyed. mOpen says whether clicks in the window count for this combobox.
 */
#include "jucecorvanelib/src/widgets/ComboboxCustom.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
// An expression attribute that is true when its value truncated to an integer is above 0.
bool ExpressionFlag(const Node* inNode, const Node* inStyle, std::string_view inName, bool inDefault,
                    const SShared& inShared)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    if (attribute == nullptr)
        return inDefault;
    // Truncation makes 0.5 false and 1 true; negative values are false.
    return int(XMLUtils::ReadBoundedValue<double>(*attribute, inName, inShared.mDoubleConstants,
                                                  std::numeric_limits<double>::max(), {})) > 0;
}
} // namespace

// The object stays in a unique_ptr until the last line, so an exception on the way destroys it and
// its destructor removes the listeners already added.
ComboboxCustom* ComboboxCustom::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute parameters =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto* windowAttribute = XMLUtils::GetRequiredAttribute("custom-comp", inNode, style, inName);
    const std::string windowName = ioShared.ResolveText(XMLUtils::AttributeText(windowAttribute));
    const auto found = ioShared.mSharedComponents.find(windowName);
    // An empty collection gets its own message, because it points to the order of definitions in
    // the XML rather than to a wrong name.
    if (ioShared.mSharedComponents.empty())
        throw CException("The RootComponent has not yet loaded its children so the custom component " + windowName +
                             " cannot be found. \nPlease move the custom component definition outside of this component",
                         __FILE__, __LINE__);
    if (found == ioShared.mSharedComponents.end())
        throw CException("The custom component " + windowName + " has not been found.", __FILE__, __LINE__);
    auto combobox = std::make_unique<ComboboxCustom>(inName, ioShared.mParamControllerGenerator,
                                                     uint32_t(parameters.mParamId));
    combobox->mWindowName = windowName;
    combobox->mWindow = found->second;
    if (combobox->mWindow == nullptr)
        throw CException("The window associated to ComboboxCustom " + inName +
                             " has not been found. It needs to be defined in the root XML",
                         __FILE__, __LINE__);
    combobox->mWindow->AddListener(combobox.get());
    combobox->mWindowPosition = dynamic_cast<DeclarativeUI::ReferencePositionHandler*>(combobox->mWindow);
    // From here on a non-null mWindow implies a non-null mWindowPosition, which OpenCustomComp
    // relies on when it uses the latter unchecked.
    if (combobox->mWindowPosition == nullptr)
        throw CException("The window associated to ComboboxCustom " + inName + " needs to be a ReferencePositionHandler.",
                         __FILE__, __LINE__);
    // The close button is optional: a missing child, or one that is not a button, leaves the
    // pointer null.
    combobox->mCloseButton = dynamic_cast<ButtonBase*>(combobox->mWindow->FindChild(windowName + "_Close", true));
    if (combobox->mCloseButton != nullptr)
        combobox->mCloseButton->AddListener(combobox.get());
    combobox->SetComboboxAttributes(inNode, ioShared, parameters, true);

    DeclarativeUI::ReferencePosition& position = combobox->mReferencePosition;
    const std::vector<std::string> containers = GetAttributeStringList(ioShared, "rf-container-ref", inNode, style, ";");
    if (!containers.empty())
    {
        // Named containers take the place of the combobox itself, which the constructor entered as
        // the default reference. Names without a shared component are passed over.
        position.mReferences.clear();
        position.mContainerRefs = containers;
        for (const std::string& name : containers)
            if (const auto container = ioShared.mSharedComponents.find(name);
                container != ioShared.mSharedComponents.end() && container->second != nullptr)
                position.mReferences[inName] = container->second;
    }
    position.ReadFromXML(inNode, style, inName, ioShared);
    const auto& constants = ioShared.mDoubleConstants;
    combobox->mCloseOnClick = ExpressionFlag(inNode, style, "close-on-click", true, ioShared);
    combobox->mSetItemText = XMLUtils::GetBoolAttribute("set-item-text", inNode, style, false, constants);
    combobox->mWindowText = XMLUtils::GetResolvedStringAttribute(ioShared, "custom-comp-text", inNode, style, "");
    combobox->mCloseOnDoubleClick = ExpressionFlag(inNode, style, "close-on-double-click", false, ioShared);
    combobox->mItemNamesFromTexts = XMLUtils::GetBoolAttribute("item-use-text-array", inNode, style, false, constants);
    return combobox.release();
}

// The window is placed relative to this combobox unless Create sets other references. The slots
// are registered at once rather than on request by name, and the text given to OpenCustomComp is
// ignored.
ComboboxCustom::ComboboxCustom(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               uint32_t inParamId)
    : Combobox(inName, inGenerator, {inParamId}), ISmartComponentListener(inName + "_Listener")
{
    mReferencePosition.mReferences[inName] = this;
    mReferencePosition.mReferenceName = inName;
    using TextSlot = void(const std::string&);
    RegisterSlot<TextSlot>("OpenCustomComp", DeclarativeUI::SignatureIndexOf<TextSlot>,
                           [this](const std::string&) { OpenCustomComp(); });
    RegisterSlot<void()>("OpenCustomCompVoid", DeclarativeUI::SignatureIndexOf<void()>, [this] { OpenCustomComp(); });
    RegisterSlot<void()>("CloseCustomComp", DeclarativeUI::SignatureIndexOf<void()>, [this] { CloseCustomComp(); });
}

ComboboxCustom::~ComboboxCustom()
{
    // The window and its buttons can outlive this object and would otherwise call a destroyed
    // listener.
    StopListeningToItems();
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
    if (mWindow != nullptr)
        mWindow->RemoveListener(this);
    // The base destructor disconnects too, but by then this class's members are gone, and the
    // slots registered here use them.
    DisconnectIncoming();
}

void ComboboxCustom::StopListeningToItems()
{
    for (ButtonBase* item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
    mItems.clear();
}

// ---- items ----------------------------------------------------------------------------------------

void ComboboxCustom::FindItems()
{
    // Old registrations go first, so a repeated search does not leave this object listening to
    // buttons it no longer tracks.
    StopListeningToItems();
    if (mWindow == nullptr)
        return;
    const int32_t count = GetTextCount();
    const std::vector<std::string>& texts = GetParamValueNames(-1);
    for (int32_t k = 0; k < count; ++k)
    {
        const std::string name = mItemNamesFromTexts && size_t(k) < texts.size()
                                     ? mWindowName + "_" + texts[size_t(k)]
                                     : mWindowName + "_Item" + std::to_string(k + 1);
        auto* item = dynamic_cast<ButtonBase*>(mWindow->FindChild(name, true));
        if (item != nullptr)
            item->AddListener(this);
        // A missing button is stored as null, since skipping it would shift the later entries to
        // wrong text indices.
        mItems.push_back(item);
    }
}

// Brings the buttons in line with the parameter and the order; null places are skipped.
void ComboboxCustom::UpdateItems()
{
    if (mWindow != nullptr && !mWindowText.empty())
        mWindow->SetText(mWindowText);
    const int32_t current = GetParamIdxDisplayed();
    const std::vector<int32_t>& toDisplay = mOrder.GetParamToDisplay();
    for (size_t k = 0; k < mItems.size(); ++k)
    {
        ButtonBase* item = mItems[k];
        if (item == nullptr)
            continue;
        item->SetToggleState(int32_t(k) == current);
        item->setEnabled(!mOrder.IsDisabled(int32_t(k)));
        // A text with display position -1 is hidden: with the mapping 0, -1, 1 the second button
        // disappears. Buttons beyond the mapping stay visible.
        item->setVisible(!(k < toDisplay.size() && toDisplay[k] == -1));
        if (mSetItemText)
            item->SetText(GetMenuText(int32_t(k)));
    }
    if (current != -1 && size_t(current) < mItems.size() && mItems[size_t(current)] != nullptr)
        mItems[size_t(current)]->SetToggleState(true);
}

void ComboboxCustom::UpdateViewFromModel(int32_t inIndex)
{
    Combobox::UpdateViewFromModel(inIndex);
    // A hidden window is left alone, because OpenCustomComp refreshes the buttons before showing
    // it.
    if (!mItems.empty() && mWindow != nullptr && mWindow->isVisible())
        UpdateItems();
}

// ---- opening and choosing -------------------------------------------------------------------------

void ComboboxCustom::OpenCustomComp()
{
    mOpen = true;
    // The buttons are searched again when the number of texts has changed or the list was emptied.
    if (mItems.size() != size_t(GetTextCount()))
        FindItems();
    UpdateItems();
    if (mWindow == nullptr)
        return;
    // The window is shared, so this combobox's own reference position is handed over at each
    // opening, before the window appears.
    mWindowPosition->SetReferencePositionCopy(mReferencePosition);
    mWindow->Open();
}

void ComboboxCustom::CloseCustomComp()
{
    if (mWindow != nullptr)
        mWindow->Close();
    mOpen = false;
}

// Goes straight to SmartComponent for the press and skips Combobox's handling, which would open
// the popup menu as well.
void ComboboxCustom::mouseDown(const juce::MouseEvent& inEvent)
{
    const bool reacts = !IsDisabledHere() || GetReactToMouseWhenDisabled();
    if (reacts && HasParameterController() && GetTextCount() > 0)
    {
        SmartComponent::mouseDown(inEvent);
        OpenCustomComp();
        return;
    }
    JCL_LOG_AT("parameters", CLog::kError, "isMouseEnabled() = ", reacts,
               " GetParameterController().IsValid() = ", HasParameterController());
}

// Gives the text index of a button, or -1 for a component that is not an entry. Null places are
// passed over, so a null argument also gives -1.
int32_t ComboboxCustom::ItemOf(const SmartComponent* inComponent) const
{
    for (size_t k = 0; k < mItems.size(); ++k)
        if (mItems[k] != nullptr && mItems[k] == inComponent)
            return int32_t(k);
    return -1;
}

void ComboboxCustom::Choose(size_t inItem, bool inClose)
{
    const int32_t count = GetTextCount();
    // Item 2 of 4 entries, counted from 0, gives 2 / 3, about 0.667. A single entry gives 0, which
    // avoids dividing by zero.
    const float value = count > 1 ? float(inItem) / float(count - 1) : 0.0f;
    // One edit gesture, as every other choice of a combobox.
    BeginNotifiedParamsGesture();
    SetParamValue(-1, true, value);
    EndNotifiedParamsGesture();
    EmitValueWritten(value);
    if (inClose)
        CloseCustomComp();
    else
        UpdateItems();
    if (mClickOnItemSignal)
        (*mClickOnItemSignal)(int(inItem));
}

void ComboboxCustom::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // The window can be shown without this combobox having opened it; clicks made then must not
    // change the parameter.
    if (!mOpen)
        return;
    // A click on the window itself closes it only with mCloseOnClick, the close button in any
    // case. The null test keeps a null component from matching an absent close button.
    if ((inComponent == mWindow && mCloseOnClick) || (inComponent != nullptr && inComponent == mCloseButton))
    {
        CloseCustomComp();
        return;
    }
    // When a double click is to close the window, a single click already writes the value but
    // leaves the window open for the second click.
    if (const int32_t item = ItemOf(inComponent); item >= 0)
        Choose(size_t(item), !mCloseOnDoubleClick);
}

void ComboboxCustom::onSmartComponentDoubleClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!mOpen || !mCloseOnDoubleClick)
        return;
    if (const int32_t item = ItemOf(inComponent); item >= 0)
        Choose(size_t(item), true);
}

bool ComboboxCustom::onSmartComponentVisibilityChanged(SmartComponent* inComponent, bool inVisible)
{
    // The window can also be hidden by something other than CloseCustomComp, and the flag must
    // follow.
    if (inComponent == mWindow && !inVisible && mOpen)
        mOpen = false;
    return true;
}

void ComboboxCustom::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // The close button and the items were found inside the window, so the loss of one is taken as
    // the loss of the whole. Dropping the pointers together keeps the destructor and later calls
    // from using a dangling one.
    if (inComponent == mWindow || inComponent == mCloseButton || ItemOf(inComponent) >= 0)
    {
        mWindow = nullptr;
        mWindowPosition = nullptr;
        mCloseButton = nullptr;
        mItems.clear();
        mOpen = false;
    }
}

// ---- layout ---------------------------------------------------------------------------------------

void ComboboxCustom::UpdateAfterChildrenLoading()
{
    // The buttons are collected first, because the base call ends in UpdateViewFromModel, which
    // refreshes them if the window is visible.
    FindItems();
    Combobox::UpdateAfterChildrenLoading();
    if (mWindow != nullptr)
        mReferencePosition.InitRefPosition(*mWindow);
}

// Keeps an open window at its relative place when the layout changes; a fixed position is left as
// it is.
void ComboboxCustom::UpdateLayout()
{
    Combobox::UpdateLayout();
    if (!mOpen || mWindow == nullptr || mReferencePosition.mFixedPosition)
        return;
    // mX and mY are fractions of the parent's size: 0.25 in a parent 800 wide puts the left edge
    // at 200.
    if (juce::Component* parent = mWindow->getParentComponent())
        mWindow->setTopLeftPosition(int(float(parent->getWidth()) * mReferencePosition.mX),
                                    int(float(parent->getHeight()) * mReferencePosition.mY));
}

} // namespace Corvane::JuceCorvaneLib
