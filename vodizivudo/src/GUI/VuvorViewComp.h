#pragma once
// The root component of the plug-in's GUI ("VUVOR_VIEW_COMP"): the controller's editor keeps one
// for the controller's life and every editor view the host opens shows it. It adds to the view
// builder's root the editor-level signals and slots the GUI files connect to, the splash of an
// instrument being loaded, the zoom slots (the builder's next and previous resolution), and the
// content scale: the GUI is drawn at its design size and scaled by the host's factor and by the
// zoom of its resolution ("150%" draws the layout one and a half times as large), and the base
// view is as large as the scaled root.
// The height policy: the GUI is as tall as its resolution asks, cut down to what the screen leaves
// below the editor view, but never below 1150 pixels times the rendering scale. While an editor
// view shows the root, a size updater fits it every 100 ms: "CanOptimizeSize" tells the GUI
// whether fitting would make it taller, and the height changes only when asked ("OptimizeSize",
// or the first fitting after the view is attached).
// Signals: "CurrentGuiVariation" (string), "CurrentGuiBuildInvalid", "CurrentSlotEdited" (int),
// "SlotLoaded", "KeyPressedEchap", "SetAudioSettingsEnabled" (int), "GuiLoaded",
// "CanOptimizeSize" (int), "BaseViewLoaded", "UpOrDownArrowKeyPressed" (int, 1 up),
// "LeftOrRightArrowKeyPressed" (int, 1 right), "SizeItemDisabled" (int index, int disabled) and
// "SizeItemText" (string, int index) and "SizeItemShownTexts" (string: each size shown by its
// name), connected to the Size choice ("GUI Size") of the GUI built. Slots: "OpenAudioSettings", "OpenAbout",
// "OptimizeSize", "Automap", "FocusSearchBar", "ZoomIn", "ZoomOut".
// Sizes that fit: a resolution whose panel, with the room a host's window takes around it (its
// frame and toolbar), does not fit the work area of the screen the panel shows on (what the window
// manager's panels and docks leave, else the whole screen) is disabled in the Size choice, its
// text in the list saying why (the choice itself shows the size's name); the zoom keys go no
// larger than the largest that fits. A layout that grows (the keyboard shown below the panel) at a
// resolution where it would no longer fit takes the largest resolution where it does; where none
// does, the message bar says why.
// Threads: the message thread.

#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "vodizivudo/src/GUI/PollBackOff.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class VuvorViewComp : public JuceCorvaneLib::ViewComp
{
public:
    static constexpr const char* kName = "VUVOR_VIEW_COMP";
    // The size updater's period while the screen's answer changes, and the longest it grows to
    // while it does not.
    static constexpr int kSizeUpdateMs = 100;
    static constexpr int kStillSizeUpdateMs = 1600;
    static constexpr int kMinimumHeight = 1150;
    // The GUI's Size choice (a combobox of the resolutions).
    static constexpr const char* kSizeChoiceName = "GUI Size";
    // The room a host's window takes around the panel (frame, title and toolbar), in the
    // screen's pixels.
    static constexpr int kHostFrameWidth = 40;
    static constexpr int kHostFrameHeight = 80;
    // How long the message bar says why a grown panel fits no size.
    static constexpr int kNoFitNoticeMs = 10000;

    // Timer 0 fits the root to the screen, every kSizeUpdateMs while that changes something and
    // less often while it does not (up to kStillSizeUpdateMs); timer 1 is a one-shot delay after
    // which timer 0 runs.
    class SizeUpdaterTimer : public juce::MultiTimer
    {
    public:
        explicit SizeUpdaterTimer(VuvorViewComp& inOwner) : mOwner(inOwner) {}
        void timerCallback(int inTimerId) override;

    private:
        VuvorViewComp& mOwner;
        PollBackOff mBackOff{kSizeUpdateMs, kStillSizeUpdateMs};
    };

    VuvorViewComp();
    ~VuvorViewComp() override;

    // Attaches the root to an editor view's base view (null detaches it): the size updater runs
    // while attached; emits "BaseViewLoaded" for a view.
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
    // A resolution: the root takes the layout's size (the size divided by the zoom) and is drawn
    // at the zoom.
    void SetViewSize(int inWidth, int inHeight, float inZoom) override;
    // The layout's size; one that grows beyond what the screen has room for at the resolution
    // takes a smaller resolution first (see above).
    void SetSize(int inWidth, int inHeight) override;
    float GetZoom() const { return mZoom; }
    // The OpenGL context made anew while the panel is at its own size; none while it is scaled
    // (the OpenGL pass draws the panel at its own size, the toolkit paints a scaled one) or while
    // the display's OpenGL is a software rasteriser (DirectRendering.h): the toolkit paints then.
    void RenewOpenGLContext();
    float GetContentScale() const { return mContentScale; }
    // The size the root takes in its base view (design size times the content scale and zoom).
    juce::Rectangle<int> GetScaledBounds() const;

    // The height the screen leaves for the GUI: with an editor view shown, what the display leaves
    // below its top (in the root's units: divided by its drawn scale), else the toolkit's answer;
    // never below 1150 x the rendering scale; the largest int when no display holds the root.
    int GetAvailableScreenHeight() const override;
    // A change of the display's scale refreshes the view's layout; "CanOptimizeSize" when fitting
    // would change; applies the fitted height when asked. Whether any of them happened.
    bool UpdateSizeToScreen();
    // The next size update sets the fitted height (the editor view, when attached).
    void SetApplyOptimisedHeight(bool inApply) { mApplyOptimisedHeight = inApply; }
    // Every size update repaints the whole root.
    void SetRepaintOnUpdate(bool inRepaint) { mRepaintOnUpdate = inRepaint; }
    SizeUpdaterTimer* GetSizeUpdater() const { return mSizeUpdater.get(); }

    bool keyPressed(const juce::KeyPress& inKey) override;
    void resized() override;

    // The next larger of the GUI's resolutions that fits the screen (or the next smaller).
    void Zoom(bool inIn);
    // Whether the resolution (by index) fits the screen the panel shows on: true while the panel
    // shows on none.
    bool FitsScreen(size_t inIndex) const;
    // The Size choice's text of the resolution: its name, with what it needs and what the screen
    // has when it does not fit (empty when unknown).
    std::string GetSizeItemText(size_t inIndex) const;
    // What the work area leaves for the panel once a host's window is around it, in the screen's
    // pixels; empty while the panel shows on no screen. The window manager's work area is read
    // again first (a host's request for a size).
    juce::Rectangle<int> GetRoomForPanel();

protected:
    // The display that contains a screen point; null when none does.
    virtual const juce::Displays::Display* FindDisplay(juce::Point<int> inScreenPoint) const;

private:
    // The panel's size at the resolution for the layout's size (in the host's pixels), with the
    // room of a host's window around it; and the work area of the screen it shows on (empty when
    // it shows on none).
    juce::Rectangle<int> NeededSize(size_t inIndex, int inLayoutWidth, int inLayoutHeight) const;
    juce::Rectangle<int> NeededSize(size_t inIndex) const { return NeededSize(inIndex, getWidth(), getHeight()); }
    bool Fits(size_t inIndex, int inLayoutWidth, int inLayoutHeight) const;
    juce::Rectangle<int> GetWorkArea() const;
    // The builder's current resolution by index (the count when none).
    size_t CurrentResolutionIndex() const;
    // Tells the Size choice the texts and disabled states that changed.
    void UpdateFittingSizes();

    // The drawn scale: the host's content scale times the resolution's zoom.
    float GetDrawnScale() const { return mContentScale * mZoom; }
    void ApplyDrawnScale();

    // The window manager's work area as last read (empty: none announced), read once after each
    // attachment and again for each growth, zoom and host request, not on every size update.
    mutable juce::Rectangle<int> mWindowManagerWorkArea;
    mutable bool mWorkAreaRead = false;
    bool mSettingViewSize = false;
    bool mSteppingDown = false;   // a grown layout takes a smaller resolution: the base view waits
    float mContentScale = 1.0f;
    float mZoom = 1.0f;
    float mDisplayScale = 0.0f;
    bool mApplyOptimisedHeight = false;
    bool mCanOptimise = false;
    bool mRepaintOnUpdate = false;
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
    JuceCorvaneLib::DeclarativeUI::Signal<void(int, int)> mSizeItemDisabled;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&, int)> mSizeItemText;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&)> mSizeItemShownTexts;
    // The Size choice's texts last told (empty: not told).
    std::vector<std::string> mSizeItemTexts;
    juce::Component::SafePointer<JuceCorvaneLib::DeclarativeUI::SmartComponent> mSizeChoice;
    // Last, so that it stops before the signals it emits go.
    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
};

} // namespace Corvane::VodizivUdo
