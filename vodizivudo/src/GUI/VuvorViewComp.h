#pragma once
// The root component of the plug-in's GUI ("VUVOR_VIEW_COMP"): the controller's editor keeps one
// for the controller's life and every editor view the host opens shows it. It adds to the view
// builder's root the editor-level signals and slots the GUI files connect to, the splash of an
// instrument being loaded, the zoom slots (the builder's next and previous resolution), and the
// content scale: the GUI is drawn at its design size and scaled by the host's factor, and the
// base view is as large as the scaled root.
// Signals: "CurrentGuiVariation" (string), "CurrentGuiBuildInvalid", "CurrentSlotEdited" (int),
// "SlotLoaded", "KeyPressedEchap", "SetAudioSettingsEnabled" (int), "GuiLoaded",
// "CanOptimizeSize" (int), "BaseViewLoaded", "UpOrDownArrowKeyPressed" (int, 1 up),
// "LeftOrRightArrowKeyPressed" (int, 1 right). Slots: "OpenAudioSettings", "OpenAbout",
// "OptimizeSize", "Automap", "FocusSearchBar", "ZoomIn", "ZoomOut".
// Threads: the message thread.

#include "jucecorvanelib/src/UIBuilder/ViewComp.h"

#include <functional>
#include <string>

namespace Corvane::VodizivUdo
{

class VuvorViewComp : public JuceCorvaneLib::ViewComp
{
public:
    static constexpr const char* kName = "VUVOR_VIEW_COMP";
    VuvorViewComp();
    ~VuvorViewComp() override;

    // Attaches the root to a base view (null detaches it); emits "BaseViewLoaded" for a view.
    void AttachToBaseView(JuceCorvaneLib::BaseView* inBaseView);
    // Emits "CurrentGuiVariation" with the splash image of the instrument, or "" to hide it.
    void ShowSplash(const std::string& inName);
    void EmitGuiLoaded() { mGuiLoaded(); }
    void EmitSlotEdited(int inSlot) { mCurrentSlotEdited(inSlot); }
    void EmitSlotLoaded() { mSlotLoaded(); }
    void EmitGuiBuildInvalid() { mCurrentGuiBuildInvalid(); }
    void EmitKeyPressedEscape() { mKeyPressedEchap(); }
    void EmitAudioSettingsEnabled(int inEnabled) { mSetAudioSettingsEnabled(inEnabled); }

    // The content scale: the root keeps its design size and is drawn scaled.
    void SetContentScale(float inScale);
    // The OpenGL context made anew while the panel is at its own size; none while it is scaled:
    // the OpenGL pass draws the panel at its own size, the toolkit paints a scaled one.
    void RenewOpenGLContext();
    float GetContentScale() const { return mContentScale; }
    // The size the root takes in its base view (design size times the content scale).
    juce::Rectangle<int> GetScaledBounds() const;

    bool keyPressed(const juce::KeyPress& inKey) override;
    void resized() override;

    // The next larger (or smaller) of the GUI's resolutions.
    void Zoom(bool inIn);

private:

    float mContentScale = 1.0f;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&)> mCurrentGuiVariation;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mCurrentGuiBuildInvalid;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mCurrentSlotEdited;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mSlotLoaded;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mKeyPressedEchap;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mSetAudioSettingsEnabled;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mGuiLoaded;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mCanOptimizeSize;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mBaseViewLoaded;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mUpOrDownArrowKeyPressed;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mLeftOrRightArrowKeyPressed;
};

} // namespace Corvane::VodizivUdo
