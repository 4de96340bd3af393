/*
 * Runs a popup from XML to closing. The build first reads the option bits and reference names,
 * then UpdateAfterChildrenLoading finds the parent and hangs the panel under it, and
 * InitAfterAllGUILoaded resolves the references once the whole view exists. Open does nothing
 * until the parent is known. The popup listens to its parent, its panel and the component that
 * last had the focus, and drops its pointers to the parent and that component when they are
 * destroyed. Two reference positions are kept: a working one that may change while open, and a
 * saved one that Close restores.
 */
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <sstream>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// White with alpha 0, so the alpha test in PaintContent skips the fill and a panel without
// darkening paints no tint.
constexpr juce::uint32 kNoTint = 0x00FFFFFFu;

// The outermost smart component above the popup: the built view.
SmartComponent* ViewRoot(SmartComponent& inComponent)
{
    // Starting from the component itself means the result is never null. The walk goes on past
    // parents that are not smart components, so one of those in between does not end the search.
    SmartComponent* root = &inComponent;
    for (juce::Component* c = inComponent.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c))
            root = smart;
    return root;
}
} // namespace

// ---- the panel ------------------------------------------------------------------------------------

void ATopLevelComponent::TransparentPanel::SetTint(juce::Colour inColour)
{
    mOpenGLOverlayColour = inColour;
    repaint();
}

void ATopLevelComponent::TransparentPanel::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // The OpenGL pass draws the tint over the panel itself; painted views need it here.
    if (!IsOpenGLRendered() && mOpenGLOverlayColour.getAlpha() != 0)
        g.fillAll(mOpenGLOverlayColour);
}

// ---- creation -------------------------------------------------------------------------------------

ATopLevelComponent* ATopLevelComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    // The unique_ptr frees the popup if reading the XML throws; after that the caller receives a
    // raw pointer.
    auto component = std::make_unique<ATopLevelComponent>(inName, kCenterOnOpening);
    component->InitFromXML(inNode, inName, ioShared);
    return component.release();
}

ATopLevelComponent::ATopLevelComponent(const std::string& inName, uint8_t inOptions)
    : SmartComponent(inName), ISmartComponentListener(inName), mPanel(inName + "_TransparentPanel"),
      mOptions(inOptions)
{
    mPanel.AddListener(this);
    mPanel.SetClickOnMouseDown(true);
    mPanel.setVisible(false);
    setWantsKeyboardFocus(true);
}

ATopLevelComponent::~ATopLevelComponent()
{
    // The pointers tested here are null if their component was destroyed first, see
    // onSmartComponentDestroyed. The panel is a member of this object but a child of the parent,
    // so it is taken out of there before the member goes away.
    mPanel.RemoveListener(this);
    if (mParent != nullptr)
        mParent->RemoveListener(this);
    if (mPreviousFocus != nullptr)
        mPreviousFocus->RemoveListener(this);
    if (juce::Component* holder = mPanel.getParentComponent())
        holder->removeChildComponent(&mPanel);
    DisconnectIncoming();
}

void ATopLevelComponent::InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    // Sets or clears one bit and leaves the others alone. The current bit is the default, so an
    // absent attribute keeps what the constructor was given. From 0x10, "close-on-escape" true
    // gives 0x12, and "center-on-opening" false then gives 0x02.
    const auto flag = [&](const char* inAttribute, uint8_t inBit) {
        const bool on = XMLUtils::GetBoolAttribute(inAttribute, inNode, style, (mOptions & inBit) != 0, constants);
        mOptions = on ? uint8_t(mOptions | inBit) : uint8_t(mOptions & ~inBit);
    };
    flag("close-on-click", kCloseOnClick);
    flag("close-on-escape", kCloseOnEscape);
    flag("darkening-parent", kDarkeningParent);
    flag("center-on-opening", kCenterOnOpening);
    flag("capture-all-keys", kCaptureAllKeys);
    // Depends on the flags read above: the colour is looked up only when darkening is on, and
    // without the attribute the half-transparent black default stays.
    if ((mOptions & kDarkeningParent) != 0)
        if (const auto colour = AColour::GetOptionalColourAttribute("darkening-color", inNode, style, ioShared))
            mDarkeningColour = *colour;
    const std::string references =
        XMLUtils::GetResolvedStringAttribute(ioShared, "rf-container-ref", inNode, style, "");
    mSavedReferencePosition.mContainerRefs.clear();
    // Names are separated by semicolons and empty pieces are dropped, so "a;;b" gives a and b.
    // Their order matters, because InitAfterAllGUILoaded leaves the last one selected.
    std::stringstream list(references);
    for (std::string name; std::getline(list, name, ';');)
        if (!name.empty())
            mSavedReferencePosition.mContainerRefs.push_back(name);
    if (!mSavedReferencePosition.mContainerRefs.empty())
        mSavedReferencePosition.ReadFromXML(inNode, style, inName, ioShared);
    mOverlayDisabled =
        XMLUtils::GetBoolAttribute("disable-transparent-overlay", inNode, style, mOverlayDisabled, constants);
}

// ---- building -------------------------------------------------------------------------------------

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + GetTitle() + " should be a smartcomponent",
                         "jucecorvanelib/src/widgets/ATopLevelComponent", 53);
    mParent->AddListener(this);
    // A popup waits closed until it is opened.
    if (!mPanel.isVisible())
        setVisible(false);
    if (!mOverlayDisabled && mPanel.getParentComponent() != mParent)
    {
        // addChildComponent adds the panel without showing it; Open makes it visible.
        mParent->addChildComponent(mPanel);
        mPanel.AttachToParentContext();
    }
}

void ATopLevelComponent::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    if (!mSavedReferencePosition.mContainerRefs.empty())
    {
        // The references may lie anywhere in the view, so the search starts at the outermost smart
        // component and not at the popup.
        SmartComponent* root = ViewRoot(*this);
        for (const std::string& name : mSavedReferencePosition.mContainerRefs)
        {
            mSavedReferencePosition.mReferences[name] = root->GetRequiredChild(name, true);
            // Overwritten on each pass: with "a;b" both are stored and b is the one selected.
            mSavedReferencePosition.mReferenceName = name;
        }
    }
    // From here on the working copy is the one that moves the popup, and the saved one stays as
    // loaded.
    mReferencePosition = mSavedReferencePosition;
    if (!mReferencePosition.mReferences.empty() && mReferencePosition.mChangeCompPos)
        mReferencePosition.InitRefPosition(*this);
}

void ATopLevelComponent::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // A popup on screen is opened again so that the panel takes the parent's new size and the
    // stacking is renewed. This also takes the focus and emits OpenFinished once more.
    if (isShowing())
        Open();
    else
        UpdatePosition();
}

// ---- opening and closing --------------------------------------------------------------------------

void ATopLevelComponent::Open()
{
    if (mParent == nullptr)
        return;
    // The popup itself is not recorded when it is reopened with the focus, or Close would hand the
    // focus back to the component it is hiding.
    if (auto* focused = dynamic_cast<SmartComponent*>(juce::Component::getCurrentlyFocusedComponent());
        focused != nullptr && focused != this)
    {
        if (mPreviousFocus != nullptr && mPreviousFocus != focused)
            mPreviousFocus->RemoveListener(this);
        // Listening to the component lets onSmartComponentDestroyed clear the pointer if it dies
        // while the popup is open.
        mPreviousFocus = focused;
        mPreviousFocus->AddListener(this);
    }
    mPanel.setSize(mParent->getWidth(), mParent->getHeight());
    mPanel.SetTint((mOptions & kDarkeningParent) != 0 ? mDarkeningColour : juce::Colour(kNoTint));
    mPanel.setVisible(true);
    setVisible(true);
    UpdatePosition();
    // The panel goes to the front first and the popup after it, so the popup ends above the panel.
    // The false arguments leave the focus alone; it is taken explicitly below.
    mPanel.toFront(false);
    setAlwaysOnTop(true);
    toFront(false);
    grabKeyboardFocus();
    // Emitted last, so the slots find the popup visible, placed and stacked.
    if (mOpenFinished)
        (*mOpenFinished)();
}

void ATopLevelComponent::Close()
{
    mPanel.setVisible(false);
    setAlwaysOnTop(false);
    // The focus moves while the popup is still visible; hiding a focused component first would let
    // JUCE pass the focus on by itself.
    if (mPreviousFocus != nullptr)
    {
        mPreviousFocus->grabKeyboardFocus();
        mPreviousFocus->RemoveListener(this);
        mPreviousFocus = nullptr;
    }
    setVisible(false);
    // Undoes what SetReferencePosition changed, so the next opening starts from the declared
    // reference.
    mReferencePosition = mSavedReferencePosition;
}

void ATopLevelComponent::UpdatePosition()
{
    if (mParent == nullptr)
        return;
    if (!mReferencePosition.mReferences.empty())
    {
        // The computed place is in pixels and is turned into a share of the parent's size: x 200
        // in a parent 800 wide becomes 0.25, and 0.25 * 800 gives 200 again below. A fixed
        // position skips this, so its values are used as shares directly. A parent without width
        // or height gives 0 instead of a division by zero.
        if (!mReferencePosition.mFixedPosition)
        {
            mReferencePosition.ComputeRefPosition(*this);
            mReferencePosition.mX = mParent->getWidth() > 0 ? mReferencePosition.mX / float(mParent->getWidth()) : 0.f;
            mReferencePosition.mY =
                mParent->getHeight() > 0 ? mReferencePosition.mY / float(mParent->getHeight()) : 0.f;
        }
        if (mReferencePosition.mChangeCompPos)
            setTopLeftPosition(int(float(mParent->getWidth()) * mReferencePosition.mX),
                               int(float(mParent->getHeight()) * mReferencePosition.mY));
        return;
    }
    if ((mOptions & kCenterOnOpening) != 0)
    {
        // A popup of 300 x 200 in a parent of 800 x 600 goes to 250, 200. The panel is sized here
        // too, because a resize of the parent arrives through this method without Open.
        setTopLeftPosition(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2);
        mPanel.setSize(mParent->getWidth(), mParent->getHeight());
    }
}

void ATopLevelComponent::SetReferencePosition(const std::string& inName)
{
    mReferencePosition.mReferenceName = inName;
    try
    {
        mReferencePosition.InitRefPosition(*this);
    }
    catch (const std::exception& e)
    {
        // A failure ends here, so the popup stays where it was and the exception does not reach
        // the slot's caller.
        CLOG_ERROR("[ATopLevelComponent]", "Can not set the reference position: ", e.what());
        return;
    }
    UpdatePosition();
}

// ---- input ----------------------------------------------------------------------------------------

bool ATopLevelComponent::keyPressed(const juce::KeyPress& inKey)
{
    // The raw flags can also hold mouse button bits, so only the keyboard modifiers are compared.
    // Shift+Escape does not close and goes to the base class.
    const auto modifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                           juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    if (inKey.getKeyCode() == juce::KeyPress::escapeKey && (inKey.getModifiers().getRawFlags() & modifiers) == 0 &&
        (mOptions & kCloseOnEscape) != 0)
    {
        Close();
        return true;
    }
    // The base class gets the key first. With kCaptureAllKeys the answer is true even if nothing
    // used the key, which stops JUCE from offering it to the parents.
    return SmartComponent::keyPressed(inKey) || (mOptions & kCaptureAllKeys) != 0;
}

void ATopLevelComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    // Clicks on the parent or the previously focused component arrive here as well, since the
    // popup listens to them; they must not close it.
    if (inComponent != &mPanel)
        return;
    JCL_LOG_AT("gui", CLog::kInfo, "Click on transparent panel ", mPanel.GetTitle());
    if ((mOptions & kCloseOnClick) != 0)
        Close();
}

void ATopLevelComponent::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Both tests are needed, as the parent may also be the component that had the focus.
    if (inComponent == mParent)
        mParent = nullptr;
    if (inComponent == mPreviousFocus)
        mPreviousFocus = nullptr;
}

void ATopLevelComponent::onSmartComponentResized(SmartComponent* inComponent)
{
    if (inComponent == mParent)
        UpdatePosition();
}

// ---- signals and slots ----------------------------------------------------------------------------

bool ATopLevelComponent::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "OpenFinished")
        return SmartComponent::RegisterSignalImpl(inName);
    // Created on the first registration only, so Open skips the call when nobody asked for the
    // signal. The registry gets a raw pointer and the popup stays the owner.
    if (!mOpenFinished)
        mOpenFinished = std::make_unique<DeclarativeUI::Signal<void()>>();
    RegisterSignal("OpenFinished", DeclarativeUI::SignatureIndexOf<void()>, mOpenFinished.get());
    return true;
}

bool ATopLevelComponent::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "SetReferencePosition")
        return SmartComponent::RegisterSlotImpl(inName);
    using Sig = void(const std::string&);
    RegisterSlot<Sig>("SetReferencePosition", DeclarativeUI::SignatureIndexOf<Sig>,
                      [this](const std::string& inReference) { SetReferencePosition(inReference); });
    return true;
}

} // namespace Corvane::JuceCorvaneLib
