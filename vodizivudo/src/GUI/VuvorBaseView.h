#pragma once
// The plug-in's editor as the host sees it: the IPlugView that createView returns. It embeds the
// editor's component (a BaseView holding the controller's root component) in the host's X11
// window ("X11EmbedWindowID"), reports the size the host gave it (the root's until it is attached),
// snaps the sizes a host proposes to the GUI's resolutions (none larger than the work area of the
// screen it shows on), follows the host's content scale, asks the host's frame to resize when the
// GUI changes size (the size counts once the host answers with onSize; after a refusal the GUI
// goes back to the resolution the host's size holds), and makes the root's OpenGL context while
// it is attached (painted by the toolkit when no context can be made or the display's OpenGL is
// a software rasteriser). Every 100 ms it
// polls its window: a change of visibility goes to the controller's "GUI Visible", and when the
// window loses the keyboard focus the parameter tooltip is hidden (the toolkit's view of the
// window: the focus lies in it or one of its children, and it is shown). The first poll after the
// panel is painted gives the heap's free pages back to the system.
//
// Keys no widget takes: first the preset browser's and the log keys (EditorBrowserKeys); shift
// with R rebuilds the GUI from its files while the "debug" mode marker file exists (the
// controller's editor builds it again 200 ms later); escape emits the root's "KeyPressedEchap";
// inside the standalone application the undo and redo keys step the history
// and the letter keys play notes (the computer keyboard); command with + or - zooms to the next
// or previous resolution.
//
// The toolkit's message loop runs from the frame's run loop while the host offers one (the
// platform layer's view attaches the module's loop to it), else on the module's own thread.
// Every host call holds the module's loop and makes its thread the toolkit's message thread for
// its duration.
// Threads: the host's UI thread.

#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "vodizivudo/src/VST3/sdk/PluginView.h"

#include "vodizivudo/src/GUI/PollBackOff.h"

#include <memory>

namespace Corvane::VodizivUdo
{

class BaseController;
class VuvorViewComp;

class VuvorBaseView : public Steinberg::Vst::EditorView,
                      public Steinberg::IPlugViewContentScaleSupport,
                      private juce::Timer
{
public:
    // The window poll's period while the window's states change, and the longest it grows to
    // while they stay (a focus or visibility change of the panel polls soon again).
    static constexpr int kPollMs = 100;
    static constexpr int kStillPollMs = 1600;

    // The root component is the controller's; the view shows it while it lives.
    // Without inShowRoot the root stays where it is (another view of the editor shows it) and this
    // view shows its picture.
    VuvorBaseView(BaseController& inController, VuvorViewComp* inRoot, JuceCorvaneLib::UIBuilder* inBuilder,
                  bool inGuiLoaded, bool inShowRoot = true);
    ~VuvorBaseView() override;

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(EditorView)

    Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult removed() override;
    Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult canResize() override;
    Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;
    Steinberg::tresult setContentScaleFactor(ScaleFactor factor) override;

    // The editor takes its root and builder back (terminate, or the root is replaced): the view
    // shows nothing from then on.
    void DetachRoot();
    // The root was rebuilt: the view shows the new one (or, without inShow, its picture).
    void AttachRoot(VuvorViewComp* inRoot, JuceCorvaneLib::UIBuilder* inBuilder, bool inShow = true);
    VuvorViewComp* GetRoot() const { return mRoot; }
    // Whether the root is in this view (not only its picture).
    bool ShowsRoot() const;
    // The root goes (to another view of the editor): this view keeps its picture.
    void ShowPicture();
    // The root comes into this view.
    void ShowRoot();
    // The editor is released with the view still held by the host (terminate): the view leaves
    // its window, stops its poll and destroys its component; what the host calls afterwards
    // answers that there is nothing to show, and its release touches nothing of the toolkit.
    void LetGoOfToolkit();
    JuceCorvaneLib::BaseView* GetComponent() const;
    // The component's size changed: the host's window follows.
    void ResizeHostToRoot();
    // The window poll's current period.
    int PollPeriodMs() const { return getTimerInterval(); }

private:
    // The window poll; its period follows what it finds (PollBackOff).
    void timerCallback() override;
    // Whether the poll found a change: the window shown or hidden, its key focus, the memory of
    // the first paint given back (or still to give back).
    bool Poll();
    // The next poll at the fast period.
    void PollSoon();

    class Component;
    // No longer counted among the views attached to a host window.
    void ForgetAttached();
    // The component leaves its window (the host's window, or one the host destroyed).
    void LeaveDesktop();
    // The host destroyed its window while the view was attached.
    void OnWindowGone();
    // What a removal and a destroyed window share: the panel to another view, the component off
    // its window.
    void LeaveWindow();
    // The picture of the root as it shows now.
    void TakePicture();
    // The user turned to this view while it shows the picture: the editor moves the root here.
    void AskForRoot();
    // The root's scaled size as the view's rectangle.
    Steinberg::ViewRect RootRect() const;
    // The resolution whose scaled size is the largest one within the rectangle (the smallest when
    // none fits); null without resolutions.
    const JuceCorvaneLib::UIBuilder::Resolution* ResolutionWithin(const Steinberg::ViewRect& inRect) const;

    BaseController& mController;
    VuvorViewComp* mRoot;
    std::unique_ptr<Component> mComponent;
    bool mResizingFromHost = false;
    bool mCountedAttached = false;   // counted among the views attached to a host window
    bool mWindowGone = false;        // the host destroyed the window the view is attached to
    juce::Image mPicture;            // the root's picture while another view shows the root
    // The window's states at the last poll; true at first, so a hidden or unfocused start is told.
    bool mIsShowing = true;
    bool mIsKeyWindow = true;
    // The first poll after the first paint of an attached view gives the paint's passing
    // allocations back to the system (FreeMemory.h).
    bool mPainted = false;
    bool mReturnMemoryAfterPaint = false;
    PollBackOff mPollBackOff{kPollMs, kStillPollMs};
};

} // namespace Corvane::VodizivUdo
