#include "vodizivudo/src/GUI/VuvorBaseView.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/UIBuilder/ModeMarker.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "vodizivudo/src/GUI/ComputerKeyboard.h"
#include "vodizivudo/src/GUI/EditorBrowserKeys.h"
#include "vodizivudo/src/GUI/EditorCallScope.h"
#include "vodizivudo/src/GUI/EditorNotices.h"
#include "vodizivudo/src/GUI/EditorUndoKeys.h"
#include "vodizivudo/src/GUI/FreeMemory.h"
#include "vodizivudo/src/GUI/TextFieldFocus.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/sdk/juce/HostKeyboardFocus.h"
#include "vodizivudo/src/VST3/sdk/juce/HostWindowLoss.h"
#include "vodizivudo/src/VST3/sdk/juce/PointerPoll.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"
#include "vodizivudo/src/VST3/sdk/juce/WindowManagerAtoms.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Corvane::VodizivUdo
{

using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::tresult;
using Steinberg::ViewRect;

// The component on the host's window: the base view of the declarative GUI.
class VuvorBaseView::Component : public JuceCorvaneLib::BaseView
{
public:
    Component(VuvorBaseView& inOwner, JuceCorvaneLib::UIBuilder* inBuilder, bool inLoaded)
        : BaseView(inBuilder, nullptr, inLoaded), mOwner(inOwner),
          mKeyboard(inOwner.mController, inOwner.mController.GetHostName() == kStandaloneWrapperName)
    {
        setOpaque(true);
    }

    void resized() override
    {
        BaseView::resized();
        mOwner.ResizeHostToRoot();
    }

    // The rebuild timer ran out: the controller's editor builds its GUI again and the view shows
    // the new root.
    void Rebuild() override
    {
        if (IControllerEditor* editor = mOwner.mController.GetEditor())
            editor->RebuildEditor();
    }

    // Keys no widget took: the preset browser's and the log keys, in debug mode shift with R
    // rebuilds the GUI and shift with D opens or closes the debug window (with ctrl or command
    // also the widget editor), escape (the store panel's popups close, then the root's "KeyPressedEchap"), undo and redo, the computer
    // keyboard's notes, the zoom keys (command with + or -); any other key is sent to the host's
    // window.
    bool keyPressed(const juce::KeyPress& inKey) override
    {
        const JuceCorvaneLib::ViewTooltips* tooltips = GetBuilder() != nullptr ? GetBuilder()->GetTooltips() : nullptr;
        JuceCorvaneLib::MessageManager* bar = tooltips != nullptr ? tooltips->GetMessageManager() : nullptr;
        // The key handler is called from the toolkit's message loop: an error escaping it would end
        // the host's process, so a browser key that cannot act is logged and taken.
        try
        {
            if (HandleBrowserKey(inKey, GetBuilder(), bar))
                return true;
        }
        catch (const std::exception& error)
        {
            CLOG("gui", 4, "Editor key ", inKey.getTextDescription().toStdString(), ": ", error.what());
            return true;
        }
        const juce::ModifierKeys modifiers = inKey.getModifiers();
        if ((inKey.getKeyCode() == 'R' || inKey.getKeyCode() == 'r') && modifiers.isShiftDown())
        {
            if (!JuceCorvaneLib::HasModeMarkerFile("debug"))
                return false;
            RequestRebuild();
            return true;
        }
        if ((inKey.getKeyCode() == 'D' || inKey.getKeyCode() == 'd') && modifiers.isShiftDown())
        {
            if (!JuceCorvaneLib::HasModeMarkerFile("debug") || GetBuilder() == nullptr)
                return false;
            GetBuilder()->ToggleDebugWindow(modifiers.isCtrlDown() || modifiers.isCommandDown());
            grabKeyboardFocus();
            return true;
        }
        if (inKey.getKeyCode() == juce::KeyPress::escapeKey && !modifiers.isAnyModifierKeyDown())
        {
            if (GetBuilder() != nullptr)
                GetBuilder()->CloseSoundStore();
            if (mOwner.mRoot != nullptr)
                mOwner.mRoot->EmitKeyPressedEscape();
            return true;
        }
        if (HandleUndoRedoKey(inKey, mOwner.mController.GetHostName(), mOwner.mController.GetUndoSystem(), bar))
            return true;
        if (mKeyboard.KeyDown(inKey.getKeyCode()))
            return true;
        const int code = inKey.getKeyCode();
        const bool command = modifiers.withoutMouseButtons() == juce::ModifierKeys(juce::ModifierKeys::commandModifier);
        const bool commandShift = modifiers.withoutMouseButtons() ==
                                  juce::ModifierKeys(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
        const bool plus = code == '+' || code == juce::KeyPress::numberPadAdd;
        const bool minus = code == '-' || code == juce::KeyPress::numberPadSubtract;
        if (mOwner.mRoot != nullptr && ((plus && command) || (code == '+' && commandShift) || (minus && command)))
        {
            mOwner.mRoot->Zoom(plus);
            return true;
        }
        if (BaseView::keyPressed(inKey))
            return true;
        // A key the panel does not use (space for the transport, a letter outside a text field)
        // is the host's.
        juce::ComponentPeer* peer = getPeer();
        return peer != nullptr && PassKeyToHostWindow(peer->getNativeHandle(), inKey.getKeyCode(),
                                                      inKey.getModifiers().getRawFlags());
    }

    // A released key ends its note; a focus change ends every note.
    bool keyStateChanged(bool inIsKeyDown) override
    {
        mKeyboard.KeyStateChanged(inIsKeyDown);
        return false;
    }
    void focusLost(FocusChangeType inCause) override
    {
        mKeyboard.ReleaseAllKeys();
        BaseView::focusLost(inCause);
        mOwner.PollSoon();
    }
    void focusOfChildComponentChanged(FocusChangeType inCause) override
    {
        mKeyboard.ReleaseAllKeys();
        BaseView::focusOfChildComponentChanged(inCause);
        mOwner.PollSoon();
    }
    void focusGained(FocusChangeType inCause) override
    {
        BaseView::focusGained(inCause);
        mOwner.PollSoon();
    }
    void visibilityChanged() override
    {
        BaseView::visibilityChanged();
        mOwner.PollSoon();
    }

    // Drawn over the whole panel: the panel has been painted.
    void PaintOverlay(juce::Graphics& g) override
    {
        BaseView::PaintOverlay(g);
        mOwner.mPainted = true;
    }

    // While another view of the editor shows the panel: its picture.
    void paint(juce::Graphics& g) override
    {
        BaseView::paint(g);
        if (!mOwner.ShowsRoot() && mOwner.mPicture.isValid())
            g.drawImage(mOwner.mPicture, getLocalBounds().toFloat());
    }

    // A press on the picture (made as the pointer entered the view, before the window poll
    // brought the panel): the panel comes here, and the press goes to what it lands on there.
    void mouseDown(const juce::MouseEvent& inEvent) override
    {
        BaseView::mouseDown(inEvent);
        if (mOwner.ShowsRoot() || mOwner.mRoot == nullptr)
            return;
        mOwner.AskForRoot();
        if (mOwner.ShowsRoot())
            PressAgain(localPointToGlobal(inEvent.position), inEvent.mods);
    }

private:
    // Once the toolkit has ended its handling of the press on the picture: that press released,
    // and pressed again where it was (on the panel now); released too when the button already
    // was, else the button's release ends it.
    void PressAgain(juce::Point<float> inScreenPosition, juce::ModifierKeys inPress)
    {
        juce::MessageManager::callAsync([view = SafePointer<Component>(this), inScreenPosition, inPress] {
            juce::ComponentPeer* peer = view != nullptr ? view->getPeer() : nullptr;
            if (peer == nullptr || !view->mOwner.ShowsRoot())
                return;
            const juce::Point<float> position = peer->globalToLocal(inScreenPosition);
            const auto send = [&](juce::ModifierKeys inModifiers) {
                peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, inModifiers,
                                       juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            };
            const juce::ModifierKeys released = inPress.withoutMouseButtons();
            send(released);
            send(inPress);
            if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
                send(released);
        });
    }

    VuvorBaseView& mOwner;
    ComputerKeyboard mKeyboard;
    // A click in a text field gives it the keyboard also under a window manager.
    TextFieldFocus mTextFieldFocus{*this};
};

VuvorBaseView::VuvorBaseView(BaseController& inController, VuvorViewComp* inRoot, JuceCorvaneLib::UIBuilder* inBuilder,
                             bool inGuiLoaded, bool inShowRoot)
    : EditorView(&inController), mController(inController), mRoot(nullptr)
{
    const EditorCallScope scope(mController);
    mComponent = std::make_unique<Component>(*this, inBuilder, inGuiLoaded);
    AttachRoot(inRoot, inBuilder, inShowRoot);
    startTimer(mPollBackOff.Period());
}

VuvorBaseView::~VuvorBaseView()
{
    // Released by a host after the module's end (LetGoOfToolkit ran at terminate): nothing of the
    // module's toolkit or loop is there to touch.
    if (mController.RefusesHostCalls())
        return;
    LetGoOfToolkit();
}

void VuvorBaseView::LetGoOfToolkit()
{
    if (!mComponent)
        return;
    const EditorCallScope scope(mController);
    stopTimer();
    DetachRoot();
    LeaveDesktop();
    mComponent.reset();
    ForgetAttached();
    systemWindow = nullptr;
}

void VuvorBaseView::LeaveDesktop()
{
    if (mComponent && mComponent->isOnDesktop())
    {
        // A host that destroyed its window a moment ago and removes the view now: the window's
        // destruction is read first, and the toolkit then asks nothing of it as it lets go.
        SyncDisplayEvents();
        mComponent->removeFromDesktop();
    }
    ForgetEditorWindows(this);
}

void VuvorBaseView::ForgetAttached()
{
    if (!mCountedAttached)
        return;
    mCountedAttached = false;
    CountAttachedView(false);
}

JuceCorvaneLib::BaseView* VuvorBaseView::GetComponent() const
{
    return mComponent.get();
}

tresult VuvorBaseView::queryInterface(const Steinberg::TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IPlugViewContentScaleSupport::iid, IPlugViewContentScaleSupport)
    return EditorView::queryInterface(iid, obj);
}

void VuvorBaseView::AttachRoot(VuvorViewComp* inRoot, JuceCorvaneLib::UIBuilder* inBuilder, bool inShow)
{
    DetachRoot();
    mRoot = inRoot;
    mComponent->SetBuilder(inBuilder);
    if (mRoot == nullptr)
        return;
    if (!inShow)
    {
        TakePicture();
        // The size of the panel the other view shows.
        rect = RootRect();
        return;
    }
    ShowRoot();
}

void VuvorBaseView::DetachRoot()
{
    if (ShowsRoot())
        mRoot->AttachToBaseView(nullptr);
    mRoot = nullptr;
    mPicture = {};
    if (mComponent)
        mComponent->SetBuilder(nullptr);
}

bool VuvorBaseView::ShowsRoot() const
{
    return mRoot != nullptr && mComponent && mRoot->GetBaseView() == mComponent.get();
}

void VuvorBaseView::TakePicture()
{
    if (mRoot == nullptr || mRoot->getWidth() <= 0 || mRoot->getHeight() <= 0)
        return;
    // At the scale the root is drawn: the picture is as sharp as the panel.
    const float scale = float(mRoot->GetScaledBounds().getWidth()) / float(mRoot->getWidth());
    mPicture = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, scale);
    if (mComponent)
        mComponent->repaint();
}

void VuvorBaseView::ShowPicture()
{
    if (!ShowsRoot())
        return;
    TakePicture();
    mRoot->AttachToBaseView(nullptr);
    mComponent->repaint();
}

void VuvorBaseView::ShowRoot()
{
    if (mRoot == nullptr || ShowsRoot())
        return;
    mPicture = {};
    mRoot->AttachToBaseView(mComponent.get());
    ResizeHostToRoot();
    if (isAttached() && !mWindowGone)
    {
        mRoot->RenewOpenGLContext();
        mRoot->setVisible(true);
        // The keyboard goes with the panel to a window that has it.
        if (const juce::ComponentPeer* peer = mComponent->getPeer(); peer != nullptr && peer->isFocused())
            mComponent->grabKeyboardFocus();
    }
    PollSoon();
}

void VuvorBaseView::AskForRoot()
{
    if (mRoot == nullptr || ShowsRoot() || !isAttached() || mWindowGone)
        return;
    if (IControllerEditor* editor = mController.GetEditor())
        editor->ShowRootIn(this);
}

ViewRect VuvorBaseView::RootRect() const
{
    if (mRoot == nullptr)
        return rect;
    const juce::Rectangle<int> bounds = mRoot->GetScaledBounds();
    return ViewRect(0, 0, bounds.getWidth(), bounds.getHeight());
}

tresult VuvorBaseView::isPlatformTypeSupported(Steinberg::FIDString type)
{
    return type != nullptr && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue
                                                                                             : kResultFalse;
}

tresult VuvorBaseView::attached(void* parent, Steinberg::FIDString type)
{
    // After the module's end the view touches nothing of it (its static objects may be gone).
    if (mController.RefusesHostCalls())
        return kResultFalse;
    if (!mComponent)
    {
        CLOG("gui", 4, "VuvorBaseView::attached after the editor was released");
        return kResultFalse;
    }
    if (parent == nullptr)
    {
        CLOG("gui", 4, "VuvorBaseView::attached called with a null parent.");
        return kResultFalse;
    }
    if (isPlatformTypeSupported(type) != kResultTrue)
    {
        CLOG("gui", 4, "VuvorBaseView::attached called with unsupported type ", type != nullptr ? type : "(null)");
        return kResultFalse;
    }
    // Attached again without a removal between: the old window is left first.
    if (isAttached())
        removed();
    const EditorCallScope scope(mController);
    CLOG("gui", 2, "In : VuvorBaseView::attached");
    mWindowGone = false;
    LeaveDesktop();
    mComponent->setVisible(false);
    // The host may run without a window manager.
    EnsureWindowManagerAtoms();
    // Its OpenGL render thread reads display events the message loop must then be woken for.
    WatchDisplayUseOffMessageThread();
    // A click in it, where a window manager gave the keyboard to the host's window, takes it back.
    WatchClicksForKeyboard();
    // The X11 window id travels as the pointer's value.
    mComponent->addToDesktop(0, parent);
    if (const juce::ComponentPeer* peer = mComponent->getPeer())
        WatchEditorWindows(this, (unsigned long)peer->getNativeHandle(), (unsigned long)parent, [this] { OnWindowGone(); });
    systemWindow = parent;
    attachedToParent();
    if (!mCountedAttached)
    {
        mCountedAttached = true;
        CountAttachedView(true);
    }
    mComponent->setVisible(true);
    mPainted = false;
    mReturnMemoryAfterPaint = true;
    PollSoon();
    if (ShowsRoot())
    {
        mRoot->RenewOpenGLContext();
        mRoot->setVisible(true);
        // The first fitting after opening gives the root the height the screen leaves it.
        mRoot->SetApplyOptimisedHeight(true);
        ResizeHostToRoot();
    }
    // The first picture now, not at the toolkit's next repaint tick and the host loop's wake-up
    // after it; the window's exposure is taken in first, or it would paint the picture again.
    if (juce::ComponentPeer* peer = mComponent->getPeer())
    {
        SyncDisplayEvents();
        peer->performAnyPendingRepaintsNow();
    }
    if (JuceCorvaneLib::UIBuilder* builder = mComponent->GetBuilder())
        ShowBrowserNotice(builder, builder->GetTooltips() != nullptr ? builder->GetTooltips()->GetMessageManager() : nullptr);
    CLOG("gui", 2, "Out : VuvorBaseView::attached");
    return kResultOk;
}

tresult VuvorBaseView::removed()
{
    // A second removal (or one without attached) has nothing left to do.
    if (!isAttached())
        return kResultOk;
    // A host that ends its process through exit removes the view from its own static objects' end,
    // after the module's are gone: the toolkit, the controller's parameters and the X requests
    // they would make are not there to touch, and the process ends.
    if (mController.RefusesHostCalls())
    {
        systemWindow = nullptr;
        return kResultOk;
    }
    {
        const EditorCallScope scope(mController);
        LeaveWindow();
    }
    systemWindow = nullptr;
    mWindowGone = false;
    removedFromParent();
    ForgetAttached();
    return kResultOk;
}

void VuvorBaseView::OnWindowGone()
{
    if (!isAttached() || mWindowGone)
        return;
    const EditorCallScope scope(mController);
    CLOG("gui", 2, "VuvorBaseView: the host's window was destroyed before the view was removed");
    mWindowGone = true;
    // The toolkit lets go of its window now, asking nothing of it (HostWindowLoss.h); the host's
    // removal later finds nothing left to do but to say so.
    LeaveWindow();
}

void VuvorBaseView::LeaveWindow()
{
    if (ShowsRoot())
    {
        mRoot->DeleteOpenGLContext();
        // The panel goes on in another view the host shows.
        if (IControllerEditor* editor = mController.GetEditor())
            editor->OnViewRemoved(this);
    }
    LeaveDesktop();
    mComponent->setVisible(false);
}

tresult VuvorBaseView::getSize(ViewRect* size)
{
    if (size == nullptr || mRoot == nullptr)
        return kResultFalse;
    // The size the host last granted: a size the panel asked for counts once the host answers it
    // with onSize (hosts compare it with their request and do nothing while they are equal).
    *size = rect;
    return kResultOk;
}

const JuceCorvaneLib::UIBuilder::Resolution* VuvorBaseView::ResolutionWithin(const ViewRect& inRect) const
{
    const JuceCorvaneLib::UIBuilder* builder = mComponent ? mComponent->GetBuilder() : nullptr;
    if (builder == nullptr || builder->GetResolutions().empty())
        return nullptr;
    const float scale = mRoot != nullptr ? mRoot->GetContentScale() : 1.0f;
    const JuceCorvaneLib::UIBuilder::Resolution* best = nullptr;
    const JuceCorvaneLib::UIBuilder::Resolution* smallest = nullptr;
    for (const auto& resolution : builder->GetResolutions())
    {
        const int w = juce::roundToInt(float(resolution.mWidth) * scale);
        const int h = juce::roundToInt(float(resolution.mHeight) * scale);
        if (smallest == nullptr || resolution.mWidth < smallest->mWidth)
            smallest = &resolution;
        if (w <= inRect.getWidth() && h <= inRect.getHeight() && (best == nullptr || resolution.mWidth > best->mWidth))
            best = &resolution;
    }
    return best != nullptr ? best : smallest;
}

tresult VuvorBaseView::onSize(ViewRect* newSize)
{
    if (newSize == nullptr || !mComponent || mController.RefusesHostCalls())
        return kResultFalse;
    const EditorCallScope scope(mController);
    const JuceCorvaneLib::UIBuilder::Resolution* resolution = ResolutionWithin(*newSize);
    if (resolution != nullptr && mRoot != nullptr && resolution->mName != mComponent->GetBuilder()->GetCurrentResolution())
    {
        mResizingFromHost = true;
        mComponent->GetBuilder()->SetResolution(resolution->mName);
        mResizingFromHost = false;
    }
    rect = *newSize;
    if (auto* peer = mComponent->getPeer())
        peer->updateBounds();
    return kResultOk;
}

tresult VuvorBaseView::setFrame(Steinberg::IPlugFrame* frame)
{
    if (mController.RefusesHostCalls())
        return frame == nullptr ? Steinberg::kResultTrue : kResultFalse;
    const EditorCallScope scope(mController);
    return CPluginView::setFrame(frame);
}

tresult VuvorBaseView::canResize()
{
    const JuceCorvaneLib::UIBuilder* builder = mComponent ? mComponent->GetBuilder() : nullptr;
    return builder != nullptr && builder->GetResolutions().size() > 1 ? kResultTrue : kResultFalse;
}

tresult VuvorBaseView::checkSizeConstraint(ViewRect* rectToCheck)
{
    if (rectToCheck == nullptr || mRoot == nullptr)
        return kResultFalse;
    const EditorCallScope scope(mController);
    int w = mRoot->GetScaledBounds().getWidth();
    int h = mRoot->GetScaledBounds().getHeight();
    // No size is offered that leaves no room for the host's window on the work area of the screen
    // the panel shows on (what the window manager's panels and docks leave).
    ViewRect within = *rectToCheck;
    if (const juce::Rectangle<int> room = mRoot->GetRoomForPanel(); !room.isEmpty())
    {
        within.right = within.left + std::min(within.getWidth(), room.getWidth());
        within.bottom = within.top + std::min(within.getHeight(), room.getHeight());
    }
    if (const JuceCorvaneLib::UIBuilder::Resolution* resolution = ResolutionWithin(within))
    {
        w = juce::roundToInt(float(resolution->mWidth) * mRoot->GetContentScale());
        h = juce::roundToInt(float(resolution->mHeight) * mRoot->GetContentScale());
    }
    rectToCheck->right = rectToCheck->left + w;
    rectToCheck->bottom = rectToCheck->top + h;
    return kResultOk;
}

tresult VuvorBaseView::setContentScaleFactor(ScaleFactor factor)
{
    if (!(factor > 0.0f) || factor > 8.0f)
        return kResultFalse;
    const EditorCallScope scope(mController);
    if (mRoot != nullptr)
        mRoot->SetContentScale(factor);
    return kResultOk;
}

void VuvorBaseView::PollSoon()
{
    // Not while the component goes (its focus leaves as it is deleted).
    if (!mComponent)
        return;
    const int fast = mPollBackOff.Next(true);
    if (!isTimerRunning() || getTimerInterval() != fast)
        startTimer(fast);
}

void VuvorBaseView::timerCallback()
{
    const int next = mPollBackOff.Next(Poll());
    if (next != getTimerInterval())
        startTimer(next);
}

bool VuvorBaseView::Poll()
{
    if (!mComponent)
        return false;
    // Showing the picture: the pointer over this window brings the panel here (and keeps the
    // poll fast meanwhile).
    if (!ShowsRoot() && mRoot != nullptr)
    {
        if (const juce::ComponentPeer* peer = mComponent->getPeer(); peer != nullptr && IsPointerOverWindow(peer->getNativeHandle()))
            AskForRoot();
        return true;
    }
    // A paint still to come keeps the poll fast, so that its memory goes back soon after it.
    bool changed = mReturnMemoryAfterPaint;
    if (mReturnMemoryAfterPaint && mPainted)
    {
        mReturnMemoryAfterPaint = false;
        ReturnFreeMemory();
    }
    const bool showing = mComponent->isShowing();
    const juce::ComponentPeer* peer = mComponent->getPeer();
    const bool key = peer != nullptr ? peer->isFocused() : mComponent->hasKeyboardFocus(true);
    // The view showing the picture of a panel another view shows tells nothing of it.
    if (showing != mIsShowing && ShowsRoot())
    {
        mIsShowing = showing;
        mController.SetGuiVisible(showing);
        changed = true;
    }
    if (key == mIsKeyWindow)
        return changed;
    mIsKeyWindow = key;
    if (key)
        return true;
    const JuceCorvaneLib::UIBuilder* builder = mComponent->GetBuilder();
    const JuceCorvaneLib::ViewTooltips* tooltips = builder != nullptr ? builder->GetTooltips() : nullptr;
    if (auto* manager = tooltips != nullptr ? tooltips->GetParamTooltipManager() : nullptr)
        manager->Hide(JuceCorvaneLib::DeclarativeUI::ParamTooltipManager::kHideDelayMs);
    return true;
}

void VuvorBaseView::ResizeHostToRoot()
{
    if (mRoot == nullptr)
        return;
    const ViewRect wanted = RootRect();
    if (wanted.getWidth() == rect.getWidth() && wanted.getHeight() == rect.getHeight())
        return;
    ViewRect request = wanted;
    // Before the host's window exists the host takes the size from getSize.
    if (mResizingFromHost || plugFrame == nullptr || !isAttached())
    {
        rect = request;
        return;
    }
    // The host answers with onSize (now or later). A refusal keeps the old rectangle, and the
    // panel goes back to the size that fits it.
    if (plugFrame->resizeView(this, &request) == kResultTrue)
        return;
    const ViewRect granted = rect;
    const JuceCorvaneLib::UIBuilder::Resolution* resolution = ResolutionWithin(granted);
    if (resolution != nullptr && resolution->mName != mComponent->GetBuilder()->GetCurrentResolution())
    {
        mResizingFromHost = true;
        mComponent->GetBuilder()->SetResolution(resolution->mName);
        mResizingFromHost = false;
    }
    rect = granted;
}

} // namespace Corvane::VodizivUdo
