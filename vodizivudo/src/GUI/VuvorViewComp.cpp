#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

namespace Corvane::VodizivUdo
{

using namespace JuceCorvaneLib::DeclarativeUI;
using Text = const std::string&;

VuvorViewComp::VuvorViewComp() : ViewComp(kName)
{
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
    // The audio settings, the about box, the size fitting and the automatic mapping belong to
    // the standalone application and to panels this plug-in does not have: logged only.
    for (const char* name : {"OpenAudioSettings", "OpenAbout", "OptimizeSize", "Automap"})
        RegisterSlot<void()>(name, e_void_void,
                             [slot = std::string(name)] { CLOG("gui", 1, "[VuvorViewComp] ", slot, ": nothing to open"); });
    RegisterSlot<void()>("FocusSearchBar", e_void_void, [] {});
    RegisterSlot<void()>("ZoomIn", e_void_void, [this] { Zoom(true); });
    RegisterSlot<void()>("ZoomOut", e_void_void, [this] { Zoom(false); });
}

VuvorViewComp::~VuvorViewComp()
{
    // The connections end before the signals they read go.
    DisconnectIncoming();
}

void VuvorViewComp::AttachToBaseView(JuceCorvaneLib::BaseView* inBaseView)
{
    if (inBaseView == nullptr)
    {
        if (JuceCorvaneLib::BaseView* previous = GetBaseView())
        {
            DeleteOpenGLContext();
            previous->removeChildComponent(this);
            previous->SetViewComponent(nullptr);
        }
        SetBaseView(nullptr);
        return;
    }
    SetBaseView(inBaseView);
    resized();
    mBaseViewLoaded();
}

void VuvorViewComp::ShowSplash(const std::string& inName)
{
    mCurrentGuiVariation(inName.empty() ? std::string() : "images/instrument_splash/" + inName + ".jpg");
}

void VuvorViewComp::SetContentScale(float inScale)
{
    const float previous = mContentScale;
    mContentScale = inScale > 0.0f ? inScale : 1.0f;
    setTransform(mContentScale == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale(mContentScale));
    JuceCorvaneLib::BaseView* base = GetBaseView();
    if (mContentScale != previous && base != nullptr && base->isOnDesktop())
        RenewOpenGLContext();
    resized();
}

void VuvorViewComp::RenewOpenGLContext()
{
    if (mContentScale == 1.0f)
        CreateOpenGLContext();
    else
        DeleteOpenGLContext();
}

juce::Rectangle<int> VuvorViewComp::GetScaledBounds() const
{
    return {0, 0, juce::roundToInt(float(getWidth()) * mContentScale), juce::roundToInt(float(getHeight()) * mContentScale)};
}

void VuvorViewComp::resized()
{
    ViewComp::resized();
    if (JuceCorvaneLib::BaseView* base = GetBaseView())
        base->setSize(GetScaledBounds().getWidth(), GetScaledBounds().getHeight());
}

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
    if (inIn)
        builder->SelectNextResolution();
    else
        builder->SelectPreviousResolution();
}

} // namespace Corvane::VodizivUdo
