/*
 * Wraps a component and shows whether a region of it is highlighted, driven by four parameters:
 * on, edit, hover and the region itself. Create reads the XML and registers with the overlay,
 * UpdateAfterChildrenLoading finds the wrapped component and installs the edit button, and
 * InitAfterAllGUILoaded finds the label. After that, clicks and the slot only write the region
 * parameter, and ParameterValueChanged refreshes background, button, border and label. Pointer
 * events maintain mMouseOver, which affects the button's visibility. A region of (-1, -1) stands
 * for no highlight throughout.
 */
#include "jucecorvanelib/src/widgets/HighlightContainer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include <climits>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
const juce::Colour kTransparentBlack(0x00000000u);
const char* const kHighlightContainerSource = "jucecorvanelib/src/widgets/HighlightContainer";
// The edit icon of the icon font.
const char* const kEditIcon = "\xEE\xA5\xBD";   // U+E97D

// Halves round up, so alpha 255 gives 127.5 and then 128. The uint8 cast selects JUCE's 0 to 255
// overload of withAlpha; a float would be read as 0 to 1.
juce::Colour HalfAlpha(juce::Colour inColour)
{
    return inColour.withAlpha(juce::uint8(std::min(255, int(std::lround(inColour.getAlpha() * 0.5)))));
}
} // namespace

// ---- edit button -------------------------------------------------------------------------------

namespace
{
// The edit toggle: the edit icon of the icon font, in the highlight colour when on and at half its
// alpha when off.
std::unique_ptr<Button> MakeEditButton(const std::string& inName)
{
    auto button = std::make_unique<Button>(inName + " Edit", true);
    button->GetDrawable().SetFont(ALookAndFeel::GetInstance()->GetIconFont(), false);
    button->GetDrawable().SetText(kEditIcon);
    button->SetToggleAttributes(Button::ToggleAttributes{});
    // It has no background: the pointer hits its whole box, not only opaque pixels.
    button->SetAlphaHitTest(false);
    return button;
}

// Called again whenever mHighlightColour may have changed, because the button holds its own two
// colours.
void SetEditButtonColours(Button& ioButton, juce::Colour inHighlight)
{
    ioButton.SetTextColourActive(inHighlight);
    ioButton.SetTextColourInactive(HalfAlpha(inHighlight));
}
} // namespace

// ---- container ---------------------------------------------------------------------------------

const std::vector<std::string> HighlightContainer::kParamNames = {"highlight-on", "highlight-edit",
                                                                  "highlight-hover", "highlighted-region"};

HighlightContainer* HighlightContainer::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The parameter list comes whole from one place: the element if it has a multiple_params node,
    // otherwise the style. The two lists are not merged.
    const auto* paramNode = inNode->first_node("multiple_params") != nullptr ? inNode : style;
    SParameterAttribute params;
    params.mGenerator = ioShared.mParamControllerGenerator;
    if (paramNode != nullptr)
        params = ParametersAttributes::ReadParamAttributes(paramNode, inName, ioShared, "param", 5);

    std::string defaultComp = inName;
    // Derives the wrapped component's name from this one's: "Cutoff bg" gives "Cutoff", and the
    // label then defaults to "Cutoff Text". An explicit comp also changes the label's default.
    for (size_t at = defaultComp.find(" bg"); at != std::string::npos; at = defaultComp.find(" bg"))
        defaultComp.erase(at, 3);
    const std::string comp = XMLUtils::GetResolvedStringAttribute(ioShared, "comp", inNode, style, defaultComp);
    const std::string label = XMLUtils::GetResolvedStringAttribute(ioShared, "label", inNode, style, comp + " Text");

    DeclarativeUI::ParamListDescription description = ParametersAttributes::ParamListDescriptionOf(params, kParamNames);
    // Held by a unique_ptr until the end, so the exceptions below destroy the half-built
    // container. The caller owns the released pointer.
    auto container = std::make_unique<HighlightContainer>(inName, std::move(description));
    container->mCompName = comp;
    container->mLabelName = label;
    // All four parameters are mandatory; an id of -1 marks one that was not given.
    for (size_t i = 0; i < kParamNames.size(); ++i)
        if (container->mParamIds[i] == -1)
            throw CException(inName + ": Missing required parameter " + kParamNames[i] + ".",
                             "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList", 188);
    container->ReadSpecificAttributes(inNode, style, ioShared);
    return container.release();
}

// Members are initialised in declaration order, so mEditButton must be declared after
// mOwnedEditButton, whose pointer it reads.
HighlightContainer::HighlightContainer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription)
    : SmartComponent(inName),
      IViewControlledWithParamList(this, std::move(inDescription), uint32_t(kParamNames.size())),
      ISmartComponentListener(inName),
      mOwnedEditButton(MakeEditButton(inName)),
      mEditButton(mOwnedEditButton.get())
{
    SetEditButtonColours(*mEditButton, mHighlightColour);
}

HighlightContainer::~HighlightContainer()
{
    // The desktop holds a plain pointer to its global listeners, so a hovered container has to
    // withdraw before it goes away.
    if (mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void HighlightContainer::ReadSpecificAttributes(const rapidxml::xml_node<char>* inNode,
                                                const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    const std::string name = getName().toStdString();
    if (const auto* colour = XMLUtils::FindAttribute("highlight-color", inNode, inStyle))
        mHighlightColour = AColour::GetColourFromAttribute(colour, ioShared);
    // The constructor coloured the button with the default highlight colour, so it is coloured
    // again now that the attribute has been read.
    SetEditButtonColours(*mEditButton, mHighlightColour);
    if (const auto* colour = XMLUtils::FindAttribute("highlighted-bg-color", inNode, inStyle))
        mHighlightedBgColour = AColour::GetColourFromAttribute(colour, ioShared);

    // A missing attribute reads as an empty string and selects the knob method. That method
    // requires a Highlightable component, which UpdateAfterChildrenLoading checks.
    const std::string method = XMLUtils::GetResolvedStringAttribute(ioShared, "highlight-method", inNode, inStyle, "");
    if (method.empty() || method == "knob")
        mHighlightMethod = kKnob;
    else if (method == "border")
        mHighlightMethod = kBorder;
    else if (method == "none")
        mHighlightMethod = kNone;
    else
        throw CException(name + ": highlight-method unknown: " + method, kHighlightContainerSource, 431);
    const std::string labelMethod =
        XMLUtils::GetResolvedStringAttribute(ioShared, "label-highlight-method", inNode, inStyle, "");
    if (labelMethod.empty() || labelMethod == "text-colour")
        mLabelHighlightMethod = kTextColour;
    else if (labelMethod == "toggle")
        mLabelHighlightMethod = kToggle;
    else if (labelMethod == "open-close")
        mLabelHighlightMethod = kOpenClose;
    else
        throw CException(name + ": highlight-method unknown: " + labelMethod, kHighlightContainerSource, 444);
    mHoverOnly = XMLUtils::GetOptionalPrefixedBool(ioShared, "hover-only", {}, inNode, inStyle).value_or(false);
    // -1 marks a value that was not given; PlaceEditButton replaces each one separately with its
    // default.
    const auto number = [&](std::string_view inName) {
        return XMLUtils::GetBoundedAttribute<int>(inName, inNode, inStyle, -1, ioShared.mDoubleConstants, INT_MAX);
    };
    mEditButtonPosition = {number("enable-x"), number("enable-y")};
    mEditButtonSize = {number("enable-w"), number("enable-h")};

    // Both messages name the overlay by its main name.
    const auto& shared = ioShared.mSharedComponents;
    // The overlay may be registered under either name, but it must already be in the shared
    // components when this element is created.
    auto found = shared.find(HighlightOverlay::kName);
    if (found == shared.end())
        found = shared.find("SD Tips Overlay");
    if (found == shared.end() || found->second == nullptr)
        throw CException(std::string("highlightcontainer: can't find component \"") + HighlightOverlay::kName + "\"",
                         kHighlightContainerSource, 465);
    auto* overlay = dynamic_cast<HighlightOverlay*>(found->second);
    if (overlay == nullptr)
        throw CException(std::string("highlightcontainer: component \"") + HighlightOverlay::kName +
                             "\" doesn't have the right type.",
                         kHighlightContainerSource, 470);
    // Last, after every check that can throw here, so a container that fails to build is not
    // handed to the overlay.
    overlay->AddContainer(this);
}

void HighlightContainer::UpdateAfterChildrenLoading()
{
    mComp = FindChild(mCompName, true);
    if (mComp == nullptr)
        throw CException("HighlightContainer: can't find component '" + mCompName + "'", kHighlightContainerSource, 103);
    if (mHighlightMethod == kKnob)
    {
        mHighlightable = dynamic_cast<Highlightable*>(mComp);
        if (mHighlightable == nullptr)
            throw CException("HighlightContainer: comp '" + mCompName + "' is not highlightable.", kHighlightContainerSource, 119);
        // From here the region index refers to the parameter the component itself reports, so
        // GetRegion and WriteRegion work on that component's highlight.
        ReplaceParameterController(kRegion, uint32_t(mHighlightable->GetHighlightParamId()), true);
    }
    else if (mHighlightMethod == kBorder)
    {
        // Highlighting with this method only swaps the border colour, so a border must exist
        // beforehand. One that was disabled is enabled in fully transparent white, at least with a
        // positive thickness, and stays invisible until highlighted.
        ADrawable& look = mComp->GetDrawable();
        if (look.GetBorderEnabled())
            mNormalBorderColour = look.mBorder.GetColour();
        else
        {
            look.SetBorderEnabled(true);
            if (look.mBorder.GetThickness() <= 0.0f)
                look.mBorder.SetThickness(2.0f);
            look.mBorder.SetColour(juce::Colour(0x00FFFFFFu));
            mNormalBorderColour = juce::Colour(0x00FFFFFFu);
        }
    }

    // Runs once: after the release the owner is empty, so a later call does not add a second
    // button. mEditButton keeps pointing to the same object.
    if (mOwnedEditButton != nullptr)
    {
        Button* button = mOwnedEditButton.release();
        button->SetDrawableContext(GetDrawableContext());
        button->UpdateAfterChildrenLoading();
        // addChildComponent leaves the button hidden, unlike addAndMakeVisible; UpdateEditButton
        // decides when it shows.
        addChildComponent(button);
        AddNamedChild(button);
        PlaceEditButton(mEditButtonPosition, mEditButtonSize);
    }
    SetEditButtonColours(*mEditButton, mHighlightColour);
    // Must follow the adding of the button, since its clicks reach onSmartComponentClicked through
    // this registration.
    ListenToDescendants(*this);
    UpdateEditButton();
}

void HighlightContainer::PlaceEditButton(juce::Point<int> inPosition, juce::Point<int> inSize)
{
    mEditButtonPosition = inPosition;
    mEditButtonSize = inSize;
    // The requested position and size are stored even when the container has no area yet; only the
    // placement is skipped.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const int x = inPosition.x == -1 ? 6 : inPosition.x;
    const int y = inPosition.y == -1 ? 6 : inPosition.y;
    const int w = inSize.x == -1 ? 24 : inSize.x;
    const int h = inSize.y == -1 ? 34 : inSize.y;
    mEditButton->setBounds(x, y, w, h);
    // With the default 24 by 34 button the font size is 40.8 and the text area is 48 by 68,
    // starting at (-12, -17), so it stays centred on the button.
    mEditButton->GetDrawable().mText.SetFontSize(1.2f * float(h));
    // The glyph may overflow the button.
    mEditButton->GetDrawable().mText.SetArea({-w / 2.0f, -h / 2.0f, 2.0f * w, 2.0f * h});
    mEditButton->RememberChildBounds();
}

void HighlightContainer::ListenToDescendants(SmartComponent& ioComponent)
{
    // The descent passes only through SmartComponents: one nested inside a plain JUCE child is not
    // listened to.
    for (juce::Component* child : ioComponent.getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
        {
            smart->AddListener(this);
            ListenToDescendants(*smart);
        }
}

void HighlightContainer::InitAfterAllGUILoaded(SShared& ioShared)
{
    // The label is optional. With no name or no match mLabel stays null, which UpdateHighlight
    // checks before touching it.
    const auto found = mLabelName.empty() ? ioShared.mSharedComponents.end()
                                          : ioShared.mSharedComponents.find(mLabelName);
    mLabel = found != ioShared.mSharedComponents.end() ? found->second : nullptr;
    if (mLabel == nullptr)
        return;
    // The normal colour has to be saved before the next line can overwrite it, as it is what
    // UpdateHighlight restores.
    mNormalLabelColour = mLabel->GetDrawable().mText.GetColour();
    mLabel->GetDrawable().SetTextColour(IsHighlighted() ? mHighlightColour : mNormalLabelColour);
}

bool HighlightContainer::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "HasHighlight")
        return SmartComponent::RegisterSignalImpl(inName);
    // The signal exists only once it has been asked for, so ParameterValueChanged tests the
    // pointer before emitting.
    mHasHighlightSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    RegisterSignal(inName, DeclarativeUI::SignatureIndexOf<void(int)>, mHasHighlightSignal.get());
    return true;
}

bool HighlightContainer::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "RemoveHighlight")
        return SmartComponent::RegisterSlotImpl(inName);
    // Removes the highlight by writing the "no region" pair to the parameter, the same way as
    // switching the edit button off.
    RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] {
        WriteRegion(-1.0f, -1.0f);
        repaint();
    });
    return true;
}

// ---- parameters --------------------------------------------------------------------------------

float HighlightContainer::Value(size_t inIndex) const
{
    // A missing controller reads as 0, which the callers treat as off.
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(inIndex);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

std::pair<float, float> HighlightContainer::GetRegion() const
{
    std::pair<float, float> region{-1.0f, -1.0f};
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(kRegion);
    if (controller == nullptr)
        return region;
    const DeclarativeUI::DataBlock data = controller->GetData();
    // A block too short for two floats counts as no region. The values are copied with memcpy
    // because the bytes need not be aligned for float.
    if (data.mData == nullptr || data.mSize < 2 * sizeof(float))
        return region;
    std::memcpy(&region.first, data.mData, sizeof(float));
    std::memcpy(&region.second, data.mData + sizeof(float), sizeof(float));
    return region;
}

void HighlightContainer::WriteRegion(float inStart, float inEnd)
{
    // Same layout as GetRegion reads: start, then end, in native byte order. The buffer is local,
    // so its address is valid only during the call.
    uint8_t bytes[2 * sizeof(float)];
    std::memcpy(bytes, &inStart, sizeof(float));
    std::memcpy(bytes + sizeof(float), &inEnd, sizeof(float));
    SetParamData(int32_t(GetParamIdFromIdx(int32_t(kRegion))), {bytes, uint32_t(sizeof(bytes))}, true);
}

bool HighlightContainer::HasRegion() const
{
    const auto region = GetRegion();
    // Only the exact pair (-1, -1) means no region; one end at -1 is not enough. Comparing floats
    // directly works here because -1 is represented exactly.
    return region.first != -1.0f || region.second != -1.0f;
}

bool HighlightContainer::IsActive() const
{
    // Hover is enough by itself. With on set and edit off, the container is active unless
    // mHoverOnly is set; then it also needs edit.
    return Value(kHover) > 0.5f || (Value(kOn) > 0.5f && (!mHoverOnly || Value(kEdit) > 0.5f));
}

bool HighlightContainer::IsEditable() const
{
    return IsActive() && Value(kEdit) > 0.5f;
}

void HighlightContainer::ParameterValueChanged(int32_t inParamId)
{
    const auto is = [&](ParamIndex inIndex) { return inParamId == int32_t(GetParamIdFromIdx(int32_t(inIndex))); };
    if (is(kOn) || is(kHover))
    {
        // Cleared directly instead of through SetMouseOver, so a global listener stays registered.
        // This is why mGlobalListener is tracked apart from mMouseOver.
        mMouseOver = false;
        UpdateBackground();
        UpdateEditButton();
        UpdateHighlight();
    }
    else if (is(kEdit))
    {
        mMouseOver = false;
        UpdateBackground();
        UpdateEditButton();
        // Edit affects IsActive only in hover-only mode, so otherwise the highlight need not be
        // refreshed.
        if (mHoverOnly)
            UpdateHighlight();
    }
    else if (is(kRegion))
    {
        UpdateBackground();
        UpdateEditButton();
        // The button follows the parameter, so it also shows the right state when the region was
        // changed from elsewhere, for example by the slot.
        mEditButton->SetToggleState(HasRegion());
        UpdateHighlight();
    }
    else
        return;
    // Computed after any of the four parameters changes, but emitted only when the result differs
    // from the last one, so receivers see transitions and not every region edit.
    const bool hasHighlight = HasRegion() && (IsEditable() || Value(kHover) != 0.0f);
    if (hasHighlight != mHasHighlight)
    {
        mHasHighlight = hasHighlight;
        if (mHasHighlightSignal)
            (*mHasHighlightSignal)(hasHighlight ? 1 : 0);
    }
}

void HighlightContainer::UpdateBackground()
{
    const bool dark = HasRegion() && Value(kHover) > 0.0f;
    // While hovered with a region, the background is filled with square corners; otherwise it is
    // transparent and the corners are rounded again.
    GetDrawable().SetBackgroundColour(dark ? mHighlightedBgColour : kTransparentBlack);
    GetDrawable().SetRoundedCorners(dark ? 0 : int(ADrawable::Sides::All));
    repaint();
}

void HighlightContainer::UpdateEditButton()
{
    // An existing region keeps the button visible without the pointer, so the highlight can still
    // be switched off. Without one, it appears only on hover.
    mEditButton->setVisible(IsEditable() && (HasRegion() || mMouseOver));
    repaint();
}

void HighlightContainer::UpdateHighlight()
{
    const bool highlighted = IsHighlighted();
    // Handled before the label, because the function returns early when there is no label.
    if (mHighlightMethod == kBorder && mComp != nullptr)
    {
        mComp->GetDrawable().mBorder.SetColour(highlighted ? mHighlightColour : mNormalBorderColour);
        mComp->repaint();
    }
    if (mLabel == nullptr)
        return;
    if (mLabelHighlightMethod == kOpenClose)
        mLabel->OpenOrClose(highlighted ? 1 : 0);
    else if (mLabelHighlightMethod == kToggle)
    {
        if (auto* toggle = dynamic_cast<ISettableToggleState*>(mLabel))
            toggle->SetToggleState(highlighted);
    }
    else
        mLabel->GetDrawable().SetTextColour(highlighted ? mHighlightColour : mNormalLabelColour);
    mLabel->repaint();
}

// ---- hover and clicks --------------------------------------------------------------------------

void HighlightContainer::SetMouseOver(bool inOver)
{
    // Without this test every enter or exit event would repaint through UpdateEditButton.
    if (inOver == mMouseOver)
        return;
    mMouseOver = inOver;
    // While hovered the container also hears the pointer leave through other components.
    if (inOver && !mGlobalListener)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    else if (!inOver && mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mGlobalListener = inOver;
    UpdateEditButton();
}

bool HighlightContainer::InsideMargin(const juce::MouseEvent& inEvent, int inMargin) const
{
    const juce::Point<int> at = inEvent.getEventRelativeTo(const_cast<HighlightContainer*>(this)).getPosition();
    // The margin is cut from all four sides: with width 100 and margin 1, x from 1 to 98 is
    // inside. The position is converted first, as the event may belong to another component.
    return at.x >= inMargin && at.x < getWidth() - inMargin && at.y >= inMargin && at.y < getHeight() - inMargin;
}

void HighlightContainer::onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&)
{
    SetMouseOver(true);
}

void HighlightContainer::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent& inEvent)
{
    juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    // Looks for the nearest container around the component now under the pointer. If it is another
    // one, this container is no longer hovered, even where the two overlap. If it is this one, or
    // there is none, the position decides below.
    for (juce::Component* c = under; c != nullptr; c = c->getParentComponent())
        if (auto* other = dynamic_cast<HighlightContainer*>(c))
        {
            if (other != this)
            {
                SetMouseOver(false);
                return;
            }
            break;
        }
    SetMouseOver(InsideMargin(inEvent, 1));
}

void HighlightContainer::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != mEditButton)
        return;
    if (mEditButton->GetToggleState())
    {
        // With the knob method the component takes over the event, so no region is written here.
        // The other methods switch on the full range, 0 to 1.
        if (mHighlightMethod == kKnob && mHighlightable != nullptr)
        {
            mHighlightable->BeginHighlightEdit(inComponent, inEvent);
            return;
        }
        WriteRegion(0.0f, 1.0f);
    }
    else
        WriteRegion(-1.0f, -1.0f);
    repaint();
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& inEvent)
{
    // When not yet hovered, an enter counts without a position test. While hovered, enters of
    // other components arrive too through the global listener, so the position decides.
    SetMouseOver(mMouseOver ? InsideMargin(inEvent, 0) : true);
    if (inEvent.eventComponent == this)
        SmartComponent::mouseEnter(inEvent);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& inEvent)
{
    SetMouseOver(InsideMargin(inEvent, mMouseOver ? 0 : 1));
    // The base class must see only this component's own events, not those the global listener
    // delivers for others.
    if (inEvent.eventComponent == this)
        SmartComponent::mouseExit(inEvent);
}

// Defines an override that passes on the container's own events and drops those of other
// components, for the handlers that need nothing more.
#define LUMO_OWN_EVENTS_ONLY(method)                                                                                   \
    void HighlightContainer::method(const juce::MouseEvent& inEvent)                                                  \
    {                                                                                                                  \
        if (inEvent.eventComponent == this)                                                                            \
            SmartComponent::method(inEvent);                                                                           \
    }
LUMO_OWN_EVENTS_ONLY(mouseMove)
LUMO_OWN_EVENTS_ONLY(mouseDown)
LUMO_OWN_EVENTS_ONLY(mouseDrag)
LUMO_OWN_EVENTS_ONLY(mouseUp)
LUMO_OWN_EVENTS_ONLY(mouseDoubleClick)
#undef LUMO_OWN_EVENTS_ONLY

void HighlightContainer::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    // The component an event belongs to already receives it, so forwarding it from here would let
    // the parent act on it a second time.
    if (inEvent.eventComponent != this)
        return;
    // The container does not use the wheel itself. The event is converted to the parent's
    // coordinates so that something like a scrolling parent sees the right position.
    if (juce::Component* parent = getParentComponent())
        parent->mouseWheelMove(inEvent.getEventRelativeTo(parent), inWheel);
}

} // namespace Corvane::JuceCorvaneLib
