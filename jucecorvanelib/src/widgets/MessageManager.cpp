/*
 * Shows hover texts, parameter values and short notices in a view's description label and in a
 * popup beside the hovered widget. A bar is built from its XML node, finds its parent once the
 * children are loaded, and finds its popup host and label once the whole GUI exists. ShowText and
 * ShowPopup are virtual and lead to ShowPlainText and ShowPlainPopup, so the controlled form can
 * hold back a widget's text or join it to the engine's answer. There SetHoveredParameter starts
 * the request timer, timerCallback sends the request and ParameterValueChanged takes the answer,
 * with mValueText as their shared state. The temporary text timer also acts as a lock: while it
 * runs, ShowPlainText and Hide do nothing.
 */
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"

#include <climits>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamDisplayInfo;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kDefaultPopupFontHeight = 14.0f;
constexpr float kDefaultBarFontHeight = 36.0f;

// A height of zero would give a font or popup with no size, so inDefault stands in for it.
float FontHeightOf(const ADrawable& inDrawable, float inDefault)
{
    const float height = inDrawable.mText.GetFont().getHeight();
    return height > 0.0f ? height : inDefault;
}

bool EndsWithAt(const std::string& inText)
{
    // The empty test comes first because back() on an empty string is undefined.
    return !inText.empty() && inText.back() == '@';
}
} // namespace

// ---- creation -------------------------------------------------------------------------------------

MessageManager* MessageManager::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    std::unique_ptr<MessageManager> bar;
    if (inNode->first_node("multiple_params") != nullptr)
    {
        const SParameterAttribute parameters =
            ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
        std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
        // The controlled form reads these ids by position, 0 for the request and 1 for the answer,
        // so the order of the list must be kept.
        bar = std::make_unique<MessageManagerControlled>(inName, ioShared.mParamControllerGenerator, ids);
    }
    else
        bar = std::make_unique<MessageManager>(inName);
    // ReadAttributes falls back on the drawable's text colour, so anything InitFromXML does to the
    // drawable has to be done by then.
    bar->InitFromXML(inNode, ioShared);
    bar->ReadAttributes(inNode, style, ioShared);
    // Until here the unique_ptr frees the bar if reading an attribute throws; from here the caller
    // owns it.
    return bar.release();
}

void MessageManager::ReadAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                    SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    // The controlled form tests for three modes: 0 writes engine answers to the label, 1 lets
    // widget descriptions through while a parameter is hovered, and 2 joins both.
    mShowDescriptionMode =
        XMLUtils::GetBoundedAttribute<int32_t>("show-description", inNode, nullptr, 0, constants, INT_MAX);
    mPopupActive = XMLUtils::GetBoolAttribute("popup-active", inNode, nullptr, true, constants);
    mTextPopupActive = XMLUtils::GetBoolAttribute("text-popup-active", inNode, nullptr, false, constants);
    mPopupBackgroundColour = AColour::GetOptionalColourAttribute("popup-bg-color", inNode, inStyle, ioShared)
                                 .value_or(juce::Colours::black);
    mPopupTextColour = AColour::GetOptionalColourAttribute("popup-text-color", inNode, inStyle, ioShared)
                           .value_or(GetDrawable().mText.GetColour());
    mTooltipRoot = XMLUtils::GetResolvedStringAttribute(ioShared, "tooltip-root", inNode, inStyle, "");
}

MessageManager::MessageManager(const std::string& inName)
    : SmartComponent(inName), ISmartComponentListener(inName), mPopup(inName + "_Popup")
{
    RegisterSignal("is-showing-tooltip", DeclarativeUI::SignatureIndexOf<void(int)>, &mShowingSignal);
    using TextSlot = void(const std::string&);
    // Accepts the call and discards the text, so a connection to this slot shows nothing.
    RegisterSlot<TextSlot>("show-msg-window", DeclarativeUI::SignatureIndexOf<TextSlot>, [](const std::string&) {});
    // ShowText is virtual, so in the controlled form a notice passes through the rules of its
    // override.
    RegisterSlot<TextSlot>("show-msg-notif", DeclarativeUI::SignatureIndexOf<TextSlot>,
                           [this](const std::string& inText) { ShowText(inText); });
    // Replaces the mode read from the XML. Nothing is redrawn here; the next text or engine answer
    // uses the new mode.
    RegisterSlot<void(int)>("ShowDescription", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inMode) { mShowDescriptionMode = inMode; });
    // The bar itself lets clicks through, while its children still get them.
    setInterceptsMouseClicks(false, true);
}

MessageManager::~MessageManager()
{
    stopTimer(kEngineRequestTimer);
    stopTimer(kTemporaryTextTimer);
    DisconnectIncoming();
    // The popup is a member of the bar but a child of its host, so it leaves the host before it is
    // destroyed with the bar.
    if (juce::Component* host = mPopup.getParentComponent())
        host->removeChildComponent(&mPopup);
}

// ---- building -------------------------------------------------------------------------------------

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // A parent of another type leaves the earlier pointer as it is; UpdateAfterChildrenLoading is
    // the place that insists on the type.
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
        mParentComponent = parent;
}

void MessageManager::UpdateAfterChildrenLoading()
{
    mParentComponent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParentComponent == nullptr)
        throw CException("The parent component of toplevel " + GetTitle() + " should be a smartcomponent",
                         "jucecorvanelib/src/widgets/MessageManager", 66);
    // Lets the mouse through to whatever lies under the bubble, so the popup does not take clicks
    // from the widget it describes.
    mPopup.setInterceptsMouseClicks(false, true);
    ADrawable& look = mPopup.GetDrawable();
    mPopup.SetColours(mPopupBackgroundColour, mPopupTextColour);
    // The popup takes over the bar's font, with a height of 36 when the bar's font has none.
    // SetFont is skipped when the popup already has that font.
    juce::Font font = GetDrawable().mText.GetFont();
    font.setHeight(FontHeightOf(GetDrawable(), kDefaultBarFontHeight));
    if (look.mText.GetFont() != font)
        look.SetFont(font, true);
}

// Both lookups go by name in mSharedComponents, so the components must be registered there first.
// An unknown tooltip-root throws, while a missing description label only leaves mDescriptionLabel
// null, and the label methods then do nothing.
void MessageManager::InitAfterAllGUILoaded(SShared& ioShared)
{
    // Without a root from the builder, the component that is top level at this moment becomes the
    // host.
    mPopupHost = mRootComponent != nullptr ? mRootComponent : getTopLevelComponent();
    if (!mTooltipRoot.empty())
    {
        const auto found = ioShared.mSharedComponents.find(mTooltipRoot);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("Widget (" + mTooltipRoot + ") not found on node messagemanager", __FILE__, __LINE__);
        mPopupHost = found->second;
    }
    const auto label = ioShared.mSharedComponents.find(kDescriptionLabelName);
    // Only a label that scrolls a long text can show the bar's texts.
    mDescriptionLabel =
        label != ioShared.mSharedComponents.end() ? dynamic_cast<AutoScrollLabel*>(label->second) : nullptr;
}

// ---- OpenGL ---------------------------------------------------------------------------------------

void MessageManager::RenderOpenGLChildren(juce::Point<int> inOffset)
{
    // mOpenGLEnabled makes this a single step; without it the popup would be told of a new context
    // on each frame.
    if (mUseOpenGL && !mOpenGLEnabled)
    {
        mPopup.OpenGLContextCreated();
        mOpenGLEnabled = true;
    }
    SmartComponent::RenderOpenGLChildren(inOffset);
}

// The popup draws with its host's drawing state; a context the view made before the popup joined
// its host gives it its texture now.
void MessageManager::JoinHostContext()
{
    auto* host = dynamic_cast<SmartComponent*>(mPopupHost);
    if (host == nullptr)
        return;
    CorvaneContext* context = host->GetDrawableContext();
    // A null context is handed on as well; only the texture step below needs a live one. The
    // texture test keeps a popup that already has one from being set up twice.
    mPopup.SetDrawableContext(context);
    if (context != nullptr && context->mOpenGLContext != nullptr && mPopup.GetCachedTexture() == nullptr)
        mPopup.OpenGLContextCreated();
}

void MessageManager::OpenGLContextCreated()
{
    SmartComponent::OpenGLContextCreated();
    // Once in a host the popup hears the view's hooks through the host.
    if (mPopup.getParentComponent() == nullptr)
    {
        mPopup.OpenGLContextCreated();
        mOpenGLEnabled = true;
    }
}

void MessageManager::OpenGLContextClosing()
{
    // The popup closes before the base class does, the reverse of the order in
    // OpenGLContextCreated.
    if (mPopup.getParentComponent() == nullptr)
    {
        mPopup.OpenGLContextClosing();
        mOpenGLEnabled = false;
    }
    SmartComponent::OpenGLContextClosing();
}

// ---- the label ------------------------------------------------------------------------------------

void MessageManager::SetLabelText(const std::string& inText)
{
    // An unchanged text returns early. The engine may send the same value repeatedly, and each
    // write would start the scroll from the beginning again.
    if (mDescriptionLabel == nullptr || mDescriptionLabel->GetText() == inText)
        return;
    mDescriptionLabel->SetText(inText);
    mDescriptionLabel->StartScroll();
    mDescriptionLabel->repaint();
}

void MessageManager::ClearLabel()
{
    if (mDescriptionLabel == nullptr)
        return;
    mDescriptionLabel->SetText("");
    mDescriptionLabel->ResetScroll();
}

void MessageManager::ShowPlainText(const std::string& inText)
{
    // A text that comes in during a temporary one is dropped, not queued, so it appears only if it
    // is sent again. With no label the showing signal still goes out.
    if (!HasParent() || isTimerRunning(kTemporaryTextTimer))
        return;
    SetLabelText(inText);
    EmitShowing(1);
}

void MessageManager::ShowText(const std::string& inText)
{
    ShowPlainText(inText);
}

void MessageManager::ShowTemporaryText(const std::string& inText, int inMilliseconds)
{
    // The timer has to stop before ShowText, because ShowPlainText refuses texts while it runs. A
    // second notice sent 500 ms into one of 2000 ms thus replaces it and gets its own full time.
    stopTimer(kTemporaryTextTimer);
    ShowText(inText);
    startTimer(kTemporaryTextTimer, inMilliseconds);
}

void MessageManager::timerCallback(int inTimerId)
{
    if (inTimerId != kTemporaryTextTimer)
        return;
    // JUCE timers repeat until they are stopped, so this makes the notice end once.
    stopTimer(kTemporaryTextTimer);
    EmitShowing(0);
    ClearLabel();
    // Calling the target's callback directly makes it stop its own timer, send its signal and
    // clear its label at the same moment.
    if (mRedirectTarget != nullptr)
        mRedirectTarget->timerCallback(kTemporaryTextTimer);
}

void MessageManager::Hide()
{
    // A temporary text blocks the whole method, so the popup and its delay are left alone too.
    if (isTimerRunning(kTemporaryTextTimer))
        return;
    EmitShowing(0);
    ClearLabel();
    StopPopupDelay();
    mPopup.setVisible(false);
    if (mPopup.isOnDesktop())
        mPopup.removeFromDesktop();
}

// ---- the popup ------------------------------------------------------------------------------------

void MessageManager::RestartPopupDelay(int inMilliseconds)
{
    // ShowPlainPopup does not bring the popup up while this timer runs, so each restart puts off
    // its appearance.
    mPopup.stopTimer();
    mPopup.startTimer(inMilliseconds);
}

void MessageManager::StopPopupDelay()
{
    if (mPopup.isTimerRunning())
        mPopup.stopTimer();
}

bool MessageManager::IsMenuWidget(const SmartComponent& inWidget) const
{
    // Classes derived from Combobox count as well.
    return dynamic_cast<const Combobox*>(&inWidget) != nullptr;
}

// Turns the widget's tooltip offsets into the popup's scale: an offset of 10 at scale 1.5 becomes
// 15. UpdatePosition comes last so that it runs with target, anchor and offsets all set.
void MessageManager::PlacePopup(SmartComponent& inWidget)
{
    const float scale = mPopup.GetScale();
    mPopup.mTarget = &inWidget;
    mPopup.mAnchor = inWidget.GetPopupPosition();
    mPopup.mOffsetXLeft = inWidget.GetTooltipOffsetXLeft() * scale;
    mPopup.mOffsetX = inWidget.GetTooltipOffset().x * scale;
    mPopup.mOffsetY = inWidget.GetTooltipOffset().y * scale;
    mPopup.mPlaceOnLeft = inWidget.GetTooltipOnLeft();
    mPopup.mPlacementRequested = true;
    mPopup.UpdatePosition();
}

// Needs a parent, at least one line, one of the two popup switches and permission for the current
// widget. That permission starts as false, so SetPopupAllowed(true) must come first. When the
// height is set here, a font of 14 at scale 2 gives int(14 * 2 * 1.5) = 42.
void MessageManager::ShowPlainPopup(const std::vector<ParamDisplayInfo>& inLines, SmartComponent* inAnchor)
{
    if (!HasParent() || !(mPopupActive || mTextPopupActive) || !mPopupAllowedForCurrent || inLines.empty())
        return;
    // The bubble's height drives its whole shape; one that has none yet takes the line height.
    if (inAnchor == nullptr || mPopup.getHeight() == 0)
        mPopup.setSize(mPopup.getWidth(),
                       int(FontHeightOf(mPopup.GetDrawable(), kDefaultPopupFontHeight) * mPopup.GetScale() * 1.5f));
    // Skipped while the delay runs or the popup is up. The lines are still handed over below, so a
    // visible popup can change its text without being added again.
    if (!mPopup.isTimerRunning() && !mPopup.isVisible())
    {
        if (mPopupHost != nullptr)
        {
            mPopup.setVisible(true);
            mPopupHost->addAndMakeVisible(mPopup);
            // Runs at each new showing, after the popup has joined the host, so it takes the
            // context the host has now.
            JoinHostContext();
        }
        if (inAnchor != nullptr)
            mPopup.mTarget = inAnchor;
        mPopup.setAlwaysOnTop(true);
        // The false argument leaves the keyboard focus where it is, so a popup does not interrupt
        // typing.
        mPopup.toFront(false);
    }
    mPopup.ShowParamInfos(inLines);
}

void MessageManager::ShowPopup(const std::vector<ParamDisplayInfo>& inLines, SmartComponent* inAnchor)
{
    ShowPlainPopup(inLines, inAnchor);
}

// ---- the controlled form --------------------------------------------------------------------------

MessageManagerControlled::MessageManagerControlled(const std::string& inName,
                                                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                   const std::vector<uint32_t>& inParamIds)
    : MessageManager(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

MessageManagerControlled::~MessageManagerControlled()
{
    // The base destructor stops this timer too, but it runs after the members of this class are
    // gone, and this class's callback uses them.
    stopTimer(kEngineRequestTimer);
}

// The value text is passed in rather than read from mValueText, so ShowPopup can leave out the
// final "@" without changing the stored answer.
ParamDisplayInfo MessageManagerControlled::HoveredLine(const std::string& inValueText) const
{
    ParamDisplayInfo line;
    line.mParamId = mHoveredIndex;
    line.mTitle = mHoveredName;
    line.mText = inValueText;
    line.mColour = kUnsetColour;
    return line;
}

// Despite its name, mHoveredIndex holds the parameter's id. The same id again returns early, which
// keeps the answer already received. A null binding, or one without a controller, ends the hover.
void MessageManagerControlled::SetHoveredParameter(DeclarativeUI::IViewControlled* inBinding)
{
    if (inBinding != nullptr && inBinding->HasParameterController())
    {
        const DeclarativeUI::IParameterController* controller = inBinding->GetParameterController(-1);
        const int32_t index = int32_t(controller->GetParamId());
        if (index == mHoveredIndex)
            return;
        mHoveredControl = inBinding;
        mHoveredIndex = index;
        // The placeholder is not empty, so ShowPopup, and ShowText outside mode 1, hold back the
        // widget's own text until an answer replaces it.
        mValueText = kWaitingForEngine;
        mHoveredName = inBinding->GetParamTooltipName(-1);
        mIdText = std::to_string(controller->GetParamId());
        startTimer(kEngineRequestTimer, kEngineRequestMs);
        return;
    }
    // The state is emptied before ShowText(""), which would otherwise return early or show the old
    // value once more.
    mHoveredControl = nullptr;
    mHoveredIndex = -1;
    mValueText.clear();
    mIdText.clear();
    if (!mPopupActive && !mTextPopupActive)
        ShowText("");
    if ((mDescriptionLabel != nullptr && mDescriptionLabel->isVisible()) || mPopup.isVisible())
        Hide();
    stopTimer(kEngineRequestTimer);
}

void MessageManagerControlled::timerCallback(int inTimerId)
{
    if (inTimerId != kEngineRequestTimer)
    {
        MessageManager::timerCallback(inTimerId);
        return;
    }
    mIdText = mHoveredControl != nullptr && mHoveredControl->HasParameterController()
                  ? std::to_string(mHoveredControl->GetParameterController(-1)->GetParamId())
                  : std::string();
    // The timer is left running, so the request is repeated for as long as the hover lasts. The id
    // travels as a float, which is exact for whole numbers up to 16777216.
    const uint32_t request = GetParamIdFromIdx(0);
    if (request != kNoParam)
        SetParamValue(int32_t(request), true, float(mHoveredIndex));
}

void MessageManagerControlled::ParameterValueChanged(int32_t inParamId)
{
    // An answer can still arrive after the hover has ended; it is then ignored.
    if (mHoveredIndex == -1)
        return;
    const uint32_t answer = GetParamIdFromIdx(1);
    if (inParamId != int32_t(answer))
        return;
    // Copied by size because the block need not end with a zero. Eight bytes holding "50 %" and
    // four zeros are cut to four characters below.
    const DeclarativeUI::DataBlock block = GetParameterController(int32_t(answer))->GetData();
    std::string text =
        block.mData != nullptr ? std::string(reinterpret_cast<const char*>(block.mData), block.mSize) : std::string();
    // The engine pads its text with zeros to the parameter's size.
    text.resize(std::strlen(text.c_str()));
    mValueText = text;
    // The "@" stays in mValueText as the mark that ShowText and ShowPopup look for.
    if (EndsWithAt(mValueText))
        return;
    if (mPopupActive || mTextPopupActive)
    {
        SmartComponent* widget = mHoveredControl != nullptr ? mHoveredControl->GetControlledComponent() : nullptr;
        SmartComponent* container = widget != nullptr ? widget->GetTooltipContainer() : nullptr;
        // A tooltip container takes the widget's place as anchor. With no hovered control both are
        // null, and the popup keeps the target it has.
        ShowPlainPopup({HoveredLine(mValueText)}, container != nullptr ? container : widget);
        // The popup already carries the value, so the label gets the title alone. Without popups
        // the label below gets both, as in "Gain: 50 %".
        if (mShowDescriptionMode == 0 && HasParent())
        {
            SetLabelText(mHoveredName);
            EmitShowing(1);
        }
        return;
    }
    if (mShowDescriptionMode == 0 && HasParent())
    {
        SetLabelText(mHoveredName + ": " + mValueText);
        EmitShowing(1);
    }
}

void MessageManagerControlled::ShowText(const std::string& inText)
{
    // Gives a text such as "Gain: 50 % [Output level]"; the brackets are left out when there is no
    // description.
    if (mShowDescriptionMode == 2 && !mValueText.empty() && mValueText != kWaitingForEngine)
    {
        std::string full = mHoveredName + ": " + mValueText;
        if (!inText.empty())
            full += " [" + inText + "]";
        if (HasParent())
        {
            SetLabelText(full);
            EmitShowing(1);
        }
        return;
    }
    if (mShowDescriptionMode == 0 && EndsWithAt(mValueText))
    {
        // "50 %@" and "Output level" become "50 %, Output level". The mark is then gone, so a
        // further description is held back below until the next answer.
        mValueText.back() = inText.empty() ? ' ' : ',';
        mValueText += " " + inText;
        ShowPlainText(mValueText);
        return;
    }
    if (mHoveredIndex != -1 && mShowDescriptionMode != 1 && !mValueText.empty())
        return;
    ShowPlainText(inText);
}

void MessageManagerControlled::ShowPopup(const std::vector<ParamDisplayInfo>& inLines, SmartComponent* inAnchor)
{
    // "50 %@" gives a first line "50 %", followed by the widget's own lines. mValueText keeps its
    // mark, so ShowText can still join the description to it.
    if (EndsWithAt(mValueText))
    {
        std::vector<ParamDisplayInfo> lines;
        lines.push_back(HoveredLine(mValueText.substr(0, mValueText.size() - 1)));
        lines.insert(lines.end(), inLines.begin(), inLines.end());
        ShowPlainPopup(lines, inAnchor);
        return;
    }
    if (mHoveredIndex != -1 && !mValueText.empty())
        return;
    ShowPlainPopup(inLines, inAnchor);
}

} // namespace Corvane::JuceCorvaneLib
