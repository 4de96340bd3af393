/*
 * A button whose press opens an asynchronous popup menu and turns the chosen item into parameter
 * writes or a confirmed removal request. Create checks that its parameters were given before it
 * hands the object out; InitAfterAllGUILoaded then resolves the watched component and the message
 * popup by name, which must happen before either can be used. From there mouseDown leads to
 * ShowMenu and the menu's callback to Choose, while the listener callbacks turn pointer events of
 * the watched component into hover writes. Menu choices are written inside an edit gesture, hover
 * changes without one.
 */
#include "jucecorvanelib/src/widgets/HighlightMenu.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kHighlightParamNames[] = {"highlight-on", "highlight-edit", "highlight-hover"};
} // namespace

HighlightMenu* HighlightMenu::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared)
{
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    DeclarativeUI::ParamListDescription description = ParametersAttributes::ReadParamListDescription(
        inNode, inName, ioShared, {kHighlightParamNames[0], kHighlightParamNames[1], kHighlightParamNames[2]});
    // Called for its failure when the attribute is missing; the value itself is read, resolved, by
    // the next call.
    XMLUtils::GetRequiredAttribute("button", inNode, nullptr, inName);
    const std::string watched = XMLUtils::GetResolvedStringAttribute(ioShared, "button", inNode, nullptr, "");
    auto menu = std::make_unique<HighlightMenu>(inName, toggle.mIsToggle, std::move(description));
    // An id of -1 marks a parameter that was not given. The names stand in the order of
    // ParamIndex, so i finds both the id and the name for the message; a throw here also frees the
    // menu through its unique_ptr.
    for (size_t i = 0; i < 3; ++i)
        if (menu->mParamIds[i] == -1)
            throw CException(inName + ": Missing required parameter " + kHighlightParamNames[i] + ".", __FILE__,
                             __LINE__);
    menu->SetToggleAttributes(toggle);
    menu->mWatchedName = watched;
    return menu.release();
}

HighlightMenu::HighlightMenu(const std::string& inName, bool inIsToggle, DeclarativeUI::ParamListDescription inDescription)
    : Button(inName, inIsToggle), IViewControlledWithParamList(this, std::move(inDescription), 3)
{
    RegisterSignal("RemoveAll", DeclarativeUI::SignatureIndexOf<void()>, &mRemoveAll);
}

HighlightMenu::~HighlightMenu()
{
    // Null when no component was found or when the watched one died first, so a dead component is
    // not asked to drop its listener.
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

void HighlightMenu::InitAfterAllGUILoaded(SShared& ioShared)
{
    Button::InitAfterAllGUILoaded(ioShared);
    // An unknown name is no error: mWatched stays null and the pointer callbacks then do nothing.
    // The message popup below is mandatory and throws instead.
    const auto found = ioShared.mSharedComponents.find(mWatchedName);
    if (found != ioShared.mSharedComponents.end() && found->second != nullptr)
    {
        mWatched = found->second;
        mWatched->AddListener(this);
    }
    mMessagePopup = dynamic_cast<IMessagePopup*>(GetRequiredComponent(ioShared, "MessagePopup", GetTitle(), ""));
    if (mMessagePopup == nullptr)
        throw CException("[" + GetTitle() + "] Mandatory component MessagePopup is not a message popup.", __FILE__,
                         __LINE__);
}

bool HighlightMenu::IsSet(ParamIndex inIndex) const
{
    // A normalised value counts as on above the middle; exactly 0.5 is off.
    return GetParameterController(mParamIds[size_t(inIndex)])->GetValue() > 0.5f;
}

void HighlightMenu::Write(ParamIndex inIndex, float inValue, bool inAsEdit)
{
    const int32_t id = mParamIds[size_t(inIndex)];
    if (!inAsEdit)
    {
        SetParamValue(id, false, inValue);
        return;
    }
    // Opened before the write and kept alive to the end of the function, so the new value is set
    // within the gesture.
    EditGestureGroup gesture;
    gesture.Open(GetParameterController(id));
    SetParamValue(id, false, inValue);
}

void HighlightMenu::mouseDown(const juce::MouseEvent& inEvent)
{
    // A disabled button still opens its menu.
    if (!IsDisabledHere() || mReactToMouseWhenDisabled)
        Button::mouseDown(inEvent);
    ShowMenu();
}

juce::PopupMenu HighlightMenu::BuildMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Sound Design Tips");
    menu.addItem(kShowTips, "Show Tips", true, IsSet(kOn));
    menu.addItem(kEditTips, "(Advanced) Edit Tips", true, IsSet(kEdit));
    menu.addSeparator();
    menu.addItem(kRemoveAll, "Remove All", true, false);
    return menu;
}

void HighlightMenu::ShowMenu()
{
    // Plug-in windows run no modal loop of their own: the choice comes back when the menu closes.
    mMenuOpen = true;
    // The button may be deleted while the menu is open; the pointer then turns null and the
    // callback leaves without touching it.
    juce::Component::SafePointer<HighlightMenu> self(this);
    BuildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self](int inItem) {
        if (self == nullptr)
            return;
        // Cleared for a dismissed menu too, which arrives as item 0 and falls through Choose
        // without effect.
        self->mMenuOpen = false;
        self->Choose(inItem);
    });
}

void HighlightMenu::Choose(int inItem)
{
    switch (inItem)
    {
    case kShowTips:
        Write(kOn, IsSet(kOn) ? 0.0f : 1.0f, true);
        break;
    case kEditTips:
        if (IsSet(kEdit))
            Write(kEdit, 0.0f, true);
        else
        {
            // Switching editing on also forces the tips on, as a second write with its own
            // gesture; switching editing off leaves kOn as it is.
            Write(kEdit, 1.0f, true);
            Write(kOn, 1.0f, true);
        }
        break;
    case kRemoveAll:
        AskToRemoveAll();
        break;
    default:
        break;
    }
}

void HighlightMenu::AskToRemoveAll()
{
    if (mMessagePopup == nullptr)
        return;
    // The "Ok" action runs after this function has returned, so it checks that the button still
    // exists before it fires the signal.
    juce::Component::SafePointer<HighlightMenu> self(this);
    mMessagePopup->SetType(1);
    mMessagePopup->SetMessage("Are you sure you want to remove all Sound Design Tips from this preset?");
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self != nullptr)
                self->mRemoveAll();
            return true;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void HighlightMenu::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // A click copies kOn into kHover: with the tips off, hover drops to 0 although the pointer is
    // still over the component, and goes back to 1 at the next enter.
    if (inComponent == mWatched && mWatched != nullptr)
        Write(kHover, GetParameterController(mParamIds[kOn])->GetValue(), false);
}

void HighlightMenu::onSmartComponentMouseEnter(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent != mWatched || mWatched == nullptr)
        return;
    Write(kHover, 1.0f, false);
    if (mDiscreteParameterValueChangedSignal)
        (*mDiscreteParameterValueChangedSignal)(1);
}

void HighlightMenu::onSmartComponentMouseExit(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent != mWatched || mWatched == nullptr)
        return;
    Write(kHover, 0.0f, false);
    if (mDiscreteParameterValueChangedSignal)
        (*mDiscreteParameterValueChangedSignal)(0);
}

void HighlightMenu::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Dropping the pointer here keeps the destructor from calling into the destroyed component.
    if (inComponent == mWatched)
        mWatched = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
