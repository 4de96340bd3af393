/*
 * Root component of the plug-in's GUI: it keeps the layout size, the zoom, the host's scale and
 * the screen in step. The layout keeps its own units, a transform draws it at the scale, and
 * resized passes the scaled size to the base view. A timer repeats UpdateSizeToScreen, which
 * follows display changes, offers a better height and refreshes which entries of the size choice
 * fit. Growth requested through SetSize may step down to a smaller resolution first. The fitting
 * code shares a cached work area, which mWorkAreaRead marks as current, and the flags
 * mSettingViewSize and mSteppingDown keep nested size changes from interfering.
 */
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "vodizivudo/src/VST3/sdk/juce/DirectRendering.h"
#include "vodizivudo/src/VST3/sdk/juce/ScreenWorkArea.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::VodizivUdo
{

using namespace JuceCorvaneLib::DeclarativeUI;
using Text = const std::string&;

VuvorViewComp::VuvorViewComp() : ViewComp(kName)
{
    // Signals are found by these names when components are connected, as UpdateFittingSizes does
    // with "SizeItemText", so a renamed one must be changed at its connections too.
    RegisterSignal("CurrentGuiVariation", e_void_string, &mCurrentGuiVariation);
    RegisterSignal("CurrentGuiBuildInvalid", e_void_void, &mCurrentGuiBuildInvalid);
    RegisterSignal("CurrentSlotEdited", e_void_int, &mCurrentSlotEdited);
    RegisterSignal("SlotLoaded", e_void_void, &mSlotLoaded);
    RegisterSignal("KeyPressedEchap", e_void_void, &mKeyPressedEchap);
    RegisterSignal("SetAudioSettingsEnabled", e_void_int, &mSetAudioSettingsEnabled);
    RegisterSignal("GuiLoaded", e_void_void, &mGuiLoaded);
    RegisterSignal("CanOptimizeSize", e_void_int, &mCanOptimizeSize);
    RegisterSignal("BaseViewLoaded", e_void_void, &mBaseViewLoaded);
    RegisterSignal("UpOrDownArrowKeyPressed", e_void_int, &mUpOrDownArrowKeyPressed);
    RegisterSignal("LeftOrRightArrowKeyPressed", e_void_int, &mLeftOrRightArrowKeyPressed);
    RegisterSignal("SizeItemDisabled", e_void_int_int, &mSizeItemDisabled);
    RegisterSignal("SizeItemText", e_void_string_int, &mSizeItemText);
    RegisterSignal("SizeItemShownTexts", e_void_string, &mSizeItemShownTexts);
    // The audio settings, the about box and the automatic mapping belong to the standalone
    // application and to panels this plug-in does not have: logged only.
    for (const char* name : {"OpenAudioSettings", "OpenAbout"})
        RegisterSlot<void()>(name, e_void_void,
                             [slot = std::string(name)] { CLOG("gui", 1, "[VuvorViewComp] ", slot, ": nothing to open"); });
    // The flag is consumed by the update that follows at once. If no GUI has asked for a height
    // yet, that update returns early and the flag waits for a later pass.
    RegisterSlot<void()>("OptimizeSize", e_void_void, [this] {
        mApplyOptimisedHeight = true;
        UpdateSizeToScreen();
    });
    RegisterSlot<void()>("Automap", e_void_void, [] { CLOG("gui", 1, "[VuvorViewComp] Automap: nothing to open"); });
    RegisterSlot<void()>("FocusSearchBar", e_void_void, [] {});
    RegisterSlot<void()>("ZoomIn", e_void_void, [this] { Zoom(true); });
    RegisterSlot<void()>("ZoomOut", e_void_void, [this] { Zoom(false); });
}

void VuvorViewComp::SizeUpdaterTimer::timerCallback(int inTimerId)
{
    if (inTimerId == 0)
    {
        // The back-off picks the next interval from whether this pass changed anything. The timer
        // is restarted only for a different interval, since it repeats by itself.
        const int next = mBackOff.Next(mOwner.UpdateSizeToScreen());
        if (next != getTimerInterval(0))
            startTimer(0, next);
        return;
    }
    // Any other timer is a one-shot: it stops itself and puts timer 0 back on the interval the
    // back-off gives after a change.
    stopTimer(1);
    startTimer(0, mBackOff.Next(true));
}

VuvorViewComp::~VuvorViewComp()
{
    // The timer goes first because its callback calls into this component.
    mSizeUpdater.reset();
    // The connections end before the signals they read go.
    DisconnectIncoming();
}

void VuvorViewComp::AttachToBaseView(JuceCorvaneLib::BaseView* inBaseView)
{
    if (inBaseView == nullptr)
    {
        if (JuceCorvaneLib::BaseView* previous = GetBaseView())
        {
            // The context is removed while this component is still a child of the base view; only
            // then are the two separated.
            DeleteOpenGLContext();
            previous->removeChildComponent(this);
            previous->SetViewComponent(nullptr);
        }
        SetBaseView(nullptr);
        mSizeUpdater.reset();
        return;
    }
    // The base view is set before the rest because resized sends it the scaled size and the first
    // timer pass asks it for its builder. The signal comes last, when its receivers can already
    // use the attached view.
    SetBaseView(inBaseView);
    mWorkAreaRead = false;
    mSizeUpdater = std::make_unique<SizeUpdaterTimer>(*this);
    mSizeUpdater->startTimer(0, kSizeUpdateMs);
    resized();
    mBaseViewLoaded();
}

// An empty name sends an empty path; "piano" sends "images/instrument_splash/piano.jpg".
void VuvorViewComp::ShowSplash(const std::string& inName)
{
    mCurrentGuiVariation(inName.empty() ? std::string() : "images/instrument_splash/" + inName + ".jpg");
}

// A scale of zero or below is replaced by 1, as NeededSize multiplies by it. The layout size does
// not change here, so resized is called by hand to give the base view its new scaled size.
void VuvorViewComp::SetContentScale(float inScale)
{
    mContentScale = inScale > 0.0f ? inScale : 1.0f;
    ApplyDrawnScale();
    resized();
}

// Takes the size with the zoom included and divides it out: 1500 x 900 at zoom 1.5 is a layout of
// 1000 x 600. mSettingViewSize makes SetSize accept that without looking for a smaller resolution.
// The closing resized is needed when only the zoom changed, as the layout size then stays the same
// and the toolkit reports no resize.
void VuvorViewComp::SetViewSize(int inWidth, int inHeight, float inZoom)
{
    mZoom = inZoom > 0.0f ? inZoom : 1.0f;
    ApplyDrawnScale();
    // The toolkit draws paths and text at the transformed size: sharp at every zoom.
    mSettingViewSize = true;
    SetSize(juce::roundToInt(float(inWidth) / mZoom), juce::roundToInt(float(inHeight) / mZoom));
    mSettingViewSize = false;
    resized();
}

// Only growth is checked against the screen. The height is compared with the requested one where
// there is one, because the actual height may have been fitted to the screen since.
void VuvorViewComp::SetSize(int inWidth, int inHeight)
{
    const int height = GetRequestedHeight() > 0 ? GetRequestedHeight() : getHeight();
    JuceCorvaneLib::BaseView* base = GetBaseView();
    JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    const size_t current = CurrentResolutionIndex();
    if (mSettingViewSize || builder == nullptr || (inWidth <= getWidth() && inHeight <= height))
    {
        ViewComp::SetSize(inWidth, inHeight);
        return;
    }
    // Forces a fresh reading, so that the decision below does not rest on a work area that has
    // changed since. An unknown area or an unknown current resolution leaves the size as asked.
    mWorkAreaRead = false;
    if (GetWorkArea().isEmpty() || current >= builder->GetResolutions().size() || Fits(current, inWidth, inHeight))
    {
        ViewComp::SetSize(inWidth, inHeight);
        return;
    }
    size_t chosen = 0;
    bool fits = false;
    // Walks down from the resolution below the current one: from index 3 it tries 2, 1, 0 and
    // stops at the first that fits, the nearest to the current size. From index 0 nothing is
    // tried, and chosen stays 0.
    for (size_t i = current; i-- > 0 && !fits;)
        if (Fits(i, inWidth, inHeight))
        {
            chosen = i;
            fits = true;
        }
    if (!fits)
    {
        // Nothing fits, so the message gives the figures for index 0, the resolution that is used
        // anyway.
        const juce::Rectangle<int> needed = NeededSize(0, inWidth, inHeight), area = GetWorkArea();
        const std::string why = "No size fits the screen: the panel needs " + std::to_string(needed.getWidth()) + " x " +
                                std::to_string(needed.getHeight()) + " with a host's window, the screen has " +
                                std::to_string(area.getWidth()) + " x " + std::to_string(area.getHeight());
        CLOG("gui", 2, "[VuvorViewComp] ", why);
        if (builder->GetTooltips() != nullptr && builder->GetTooltips()->GetMessageManager() != nullptr)
            builder->GetTooltips()->GetMessageManager()->ShowTemporaryText(why, kNoFitNoticeMs);
    }
    // The resolution's layout size first; the switches that are on grow it again (the builder
    // tells them), to the size asked for here. The base view (and so the host's window) takes
    // only that last size: a host answering the size between late would shrink the panel again.
    mSteppingDown = true;
    if (chosen != current)
        builder->SetResolution(builder->GetResolutions()[chosen].mName);
    // Setting the resolution may already have led to the requested size; it is asked for again
    // only if not.
    if (getWidth() != inWidth || GetRequestedHeight() != inHeight)
        ViewComp::SetSize(inWidth, inHeight);
    // The flag must be cleared before resized, which otherwise would leave the base view at its
    // old size.
    mSteppingDown = false;
    resized();
}

// A scale of exactly 1 removes the transform, and the OpenGL context is used only in that state.
// It is therefore renewed when the state flips, as from 1 to 1.25, but not from 1.25 to 1.5.
void VuvorViewComp::ApplyDrawnScale()
{
    const float scale = GetDrawnScale();
    const bool wasScaled = isTransformed();
    setTransform(scale == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale(scale));
    JuceCorvaneLib::BaseView* base = GetBaseView();
    if (wasScaled != isTransformed() && base != nullptr && base->isOnDesktop())
        RenewOpenGLContext();
}

void VuvorViewComp::RenewOpenGLContext()
{
    // No real display has scale 0, so the next UpdateSizeToScreen that finds a display sees a
    // change and lays the base view out again.
    mDisplayScale = 0.0f;
    // A software rasteriser paints what the toolkit paints, at a far higher cost.
    if (GetDrawnScale() == 1.0f && DisplayRendersOpenGLInHardware())
        CreateOpenGLContext();
    else
        DeleteOpenGLContext();
}

// The size on the outside of the transform: a layout of 1000 x 600 drawn at 1.25 gives 1250 x 750.
juce::Rectangle<int> VuvorViewComp::GetScaledBounds() const
{
    const float scale = GetDrawnScale();
    return {0, 0, juce::roundToInt(float(getWidth()) * scale), juce::roundToInt(float(getHeight()) * scale)};
}

void VuvorViewComp::resized()
{
    ViewComp::resized();
    JuceCorvaneLib::BaseView* base = GetBaseView();
    // While SetSize steps down, the sizes in between stay inside this component; the base view
    // gets the final one afterwards.
    if (base != nullptr && !mSteppingDown)
        base->setSize(GetScaledBounds().getWidth(), GetScaledBounds().getHeight());
}

const juce::Displays::Display* VuvorViewComp::FindDisplay(juce::Point<int> inScreenPoint) const
{
    // The toolkit answers the nearest display; only one that holds the point counts.
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(inScreenPoint);
    return display != nullptr && display->totalArea.contains(inScreenPoint) ? display : nullptr;
}

// Height this component can take from the top of the base view to the bottom of the display's
// usable area, never below the scaled minimum. INT_MAX means no known limit, which leaves the
// requested height as it is in UpdateSizeToScreen.
int VuvorViewComp::GetAvailableScreenHeight() const
{
    const int minimum = int(GetScale() * float(kMinimumHeight));
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    if (base == nullptr || !base->isVisible())
        return std::max(minimum, ViewComp::GetAvailableScreenHeight());
    const juce::Displays::Display* display = FindDisplay(getScreenPosition());
    if (display == nullptr)
        return INT_MAX;
    // In the root's own units: a scaled root takes more of the screen.
    const float left = float(display->userArea.getBottom() - base->getScreenY()) / GetDrawnScale();
    return std::max(int(left), minimum);
}

// One pass of fitting to the screen, run by the timer and by the OptimizeSize slot. The result
// tells the timer whether something changed and so sets its pace; changes to the size choice's
// entries are not counted.
bool VuvorViewComp::UpdateSizeToScreen()
{
    bool changed = false;
    JuceCorvaneLib::BaseView* base = GetBaseView();
    if (base != nullptr)
    {
        const juce::Displays::Display* display = FindDisplay(getScreenPosition());
        if (display != nullptr && float(display->scale) != mDisplayScale)
        {
            mDisplayScale = float(display->scale);
            base->resized();
            changed = true;
        }
    }
    UpdateFittingSizes();
    // Nothing asked for a size yet (no GUI built): there is no height to fit.
    if (GetRequestedHeight() <= 0)
        return changed;
    // With 900 requested, 752 available and a current height of 600, the fitted height is 752 and
    // there is room to grow. The signal is sent only when that answer changes.
    const int fitted = std::min(GetRequestedHeight(), GetAvailableScreenHeight());
    const bool canOptimise = getHeight() < fitted;
    if (canOptimise != mCanOptimise)
    {
        mCanOptimise = canOptimise;
        mCanOptimizeSize(canOptimise ? 1 : 0);
        changed = true;
    }
    if (mApplyOptimisedHeight)
    {
        // Cleared before the bounds change, so one request is applied once.
        mApplyOptimisedHeight = false;
        setBounds(getX(), getY(), getWidth(), fitted);
        changed = true;
    }
    if (mRepaintOnUpdate)
        repaint();
    return changed;
}

// Screen pixels a resolution would take, host window frame included. An empty result means that it
// cannot be told, for want of a builder or a valid index.
juce::Rectangle<int> VuvorViewComp::NeededSize(size_t inIndex, int inLayoutWidth, int inLayoutHeight) const
{
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    const JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    if (builder == nullptr || inIndex >= builder->GetResolutions().size())
        return {};
    // The layout keeps its size at every zoom (a page opened beside the panel widens it): the
    // resolution's zoom times the layout, times the host's scale.
    const float zoom = float(std::strtod(builder->GetResolutions()[inIndex].mName.c_str(), nullptr) / 100.0);
    const float scale = (zoom > 0.0f ? zoom : 1.0f) * mContentScale;
    return {0, 0, juce::roundToInt(float(inLayoutWidth) * scale) + kHostFrameWidth,
            juce::roundToInt(float(inLayoutHeight) * scale) + kHostFrameHeight};
}

juce::Rectangle<int> VuvorViewComp::GetWorkArea() const
{
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    if (base == nullptr || !base->isOnDesktop())
        return {};
    const juce::Displays::Display* display = FindDisplay(base->getScreenPosition());
    if (display == nullptr)
        return {};
    // The window manager is asked once and the answer kept, as the timer comes through here for
    // each entry of the size choice. Code that needs a current value clears mWorkAreaRead first.
    if (!mWorkAreaRead)
    {
        mWindowManagerWorkArea = ReadWindowManagerWorkArea();
        mWorkAreaRead = true;
    }
    // In the screen's pixels, as the host's are: the screen's, within the window manager's.
    const juce::Rectangle<int> screen = (display->userArea.toDouble() * display->scale).toNearestInt();
    const juce::Rectangle<int> within = screen.getIntersection(mWindowManagerWorkArea);
    return (within.isEmpty() ? screen : within).withZeroOrigin();
}

// The largest panel, in screen pixels, that leaves space for a host's frame; empty when the work
// area is unknown, and never negative on a tiny screen.
juce::Rectangle<int> VuvorViewComp::GetRoomForPanel()
{
    mWorkAreaRead = false;
    const juce::Rectangle<int> area = GetWorkArea();
    if (area.isEmpty())
        return {};
    return {0, 0, std::max(0, area.getWidth() - kHostFrameWidth), std::max(0, area.getHeight() - kHostFrameHeight)};
}

// Anything unknown counts as fitting, so no resolution is refused before the view is on a screen.
// A size exactly equal to the area fits.
bool VuvorViewComp::Fits(size_t inIndex, int inLayoutWidth, int inLayoutHeight) const
{
    const juce::Rectangle<int> area = GetWorkArea();
    const juce::Rectangle<int> needed = NeededSize(inIndex, inLayoutWidth, inLayoutHeight);
    return area.isEmpty() || needed.isEmpty() ||
           (needed.getWidth() <= area.getWidth() && needed.getHeight() <= area.getHeight());
}

bool VuvorViewComp::FitsScreen(size_t inIndex) const
{
    return Fits(inIndex, getWidth(), getHeight());
}

// A current name missing from the list gives the list's size, not 0, so callers check the range
// before using the index. Without a builder it is 0.
size_t VuvorViewComp::CurrentResolutionIndex() const
{
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    const JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    if (builder == nullptr)
        return 0;
    const auto& resolutions = builder->GetResolutions();
    return size_t(std::find_if(resolutions.begin(), resolutions.end(),
                               [&](const auto& inResolution) { return inResolution.mName == builder->GetCurrentResolution(); }) -
                  resolutions.begin());
}

// The bare name means that the size fits. UpdateFittingSizes relies on the text differing
// otherwise, since it compares texts to notice a change.
std::string VuvorViewComp::GetSizeItemText(size_t inIndex) const
{
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    const JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    if (builder == nullptr || inIndex >= builder->GetResolutions().size())
        return {};
    const std::string& name = builder->GetResolutions()[inIndex].mName;
    if (FitsScreen(inIndex))
        return name;
    const juce::Rectangle<int> needed = NeededSize(inIndex);
    const juce::Rectangle<int> area = GetWorkArea();
    return name + " (needs " + std::to_string(needed.getWidth()) + " x " + std::to_string(needed.getHeight()) +
           " with a host's window; the screen has " + std::to_string(area.getWidth()) + " x " +
           std::to_string(area.getHeight()) + ")";
}

void VuvorViewComp::UpdateFittingSizes()
{
    const JuceCorvaneLib::BaseView* base = GetBaseView();
    const JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    const size_t count = builder != nullptr ? builder->GetResolutions().size() : 0;
    // The Size choice of a GUI built since is connected and told everything.
    SmartComponent* choice = builder != nullptr ? builder->GetSharedComponent(kSizeChoiceName) : nullptr;
    // A rebuilt GUI brings a new choice component. Forgetting the sent texts makes the loop below
    // send each entry again.
    if (choice != mSizeChoice.getComponent())
    {
        mSizeChoice = choice;
        mSizeItemTexts.clear();
        if (choice != nullptr)
        {
            SignalConnector(*this, *choice).Connect("SizeItemText", "SetItemText");
            SignalConnector(*this, *choice).Connect("SizeItemDisabled", "SetItemDisabled");
            SignalConnector(*this, *choice).Connect("SizeItemShownTexts", "AddRenamedElements");
            // The choice (narrow) shows the size's name; the list says why one does not fit.
            std::string shown;
            // Pairs of text and shown text, joined by semicolons: resolutions "100" and "150" give
            // "100,100;150,150". It is sent after connecting, as the new choice would miss it
            // otherwise.
            for (const auto& resolution : builder->GetResolutions())
                shown += (shown.empty() ? "" : ";") + resolution.mName + "," + resolution.mName;
            mSizeItemShownTexts(shown);
        }
    }
    // New entries start empty and so differ from any real text, which makes the first pass send
    // them.
    mSizeItemTexts.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        std::string text = GetSizeItemText(i);
        if (text == mSizeItemTexts[i])
            continue;
        mSizeItemTexts[i] = std::move(text);
        mSizeItemText(mSizeItemTexts[i], int(i));
        mSizeItemDisabled(int(i), FitsScreen(i) ? 0 : 1);
    }
}

// Arrow keys are reported as 1 for up or right and 0 for down or left, and returning true stops
// them from travelling further. Other keys go to the base class.
bool VuvorViewComp::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        mUpOrDownArrowKeyPressed(code == juce::KeyPress::upKey ? 1 : 0);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        mLeftOrRightArrowKeyPressed(code == juce::KeyPress::rightKey ? 1 : 0);
        return true;
    }
    return ViewComp::keyPressed(inKey);
}

void VuvorViewComp::Zoom(bool inIn)
{
    JuceCorvaneLib::BaseView* base = GetBaseView();
    JuceCorvaneLib::UIBuilder* builder = base != nullptr ? base->GetBuilder() : nullptr;
    if (builder == nullptr)
        return;
    if (!inIn)
    {
        // Zooming out needs no check against the screen, as it makes the panel smaller.
        builder->SelectPreviousResolution();
        return;
    }
    const auto& resolutions = builder->GetResolutions();
    const auto current = std::find_if(resolutions.begin(), resolutions.end(), [&](const auto& inResolution) {
        return inResolution.mName == builder->GetCurrentResolution();
    });
    mWorkAreaRead = false;
    // The next larger that fits; none past the largest that fits.
    for (size_t i = current == resolutions.end() ? resolutions.size() : size_t(current - resolutions.begin()) + 1;
         i < resolutions.size(); ++i)
        if (FitsScreen(i))
        {
            builder->SetResolution(resolutions[i].mName);
            return;
        }
}

} // namespace Corvane::VodizivUdo
