#pragma once
// SmartComponent: the base of every widget built from the user-interface XML.
//
// A toolkit component that also carries its look, owns the children its XML declares (its named
// children) and lays them out when it is resized, tells its listeners about input, size and
// visibility, publishes its settings as named attributes (GetAttributesMap) and creates its
// built-in signals only when somebody asks for them, so that a firing point of a signal nobody
// connected costs one pointer test.
//
// Layout: each named child has a resize mode. Resizing keeps the child's bounds as fractions of
// this component's size; UsingScale keeps unscaled bounds multiplied by GetScale; UsingDesktopScale
// multiplies them by half the desktop scale; None leaves the child where it is.
//
// Building (the UI builder's order): construct, make it a toolkit child of its parent, read its
// XML, hand it to the parent with AddNamedChild, build its XML children into it, then
// UpdateAfterChildrenLoading; once the whole view exists InitAfterAllGUILoaded and, at the very
// end of the build, InitAsynchronouslyAtTheEnd.
//
// Threads: the message thread, except the OpenGL pass which runs on the render thread.

#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/StateLook.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class BaseLookAndFeel;
class ComponentFXStack;
class CorvaneContext;
struct SShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class AccessibilityLayer;
class SmartComponent;

// Asked by a component for signal and slot names it does not know itself (a widget's parameter
// binding); at most one per component.
class IRegisterSignalSlotListener
{
public:
    virtual ~IRegisterSignalSlotListener() = default;
    virtual bool onSmartComponentSignalRegistered(SmartComponent* inComponent, const std::string& inName) = 0;
    virtual bool onSmartComponentSlotRegistered(SmartComponent* inComponent, const std::string& inName) = 0;
};

// Flex-item settings that a flex container's layout reads from its children.
struct FlexItemSettings
{
    juce::FlexItem::AlignSelf alignSelf = juce::FlexItem::AlignSelf::autoAlign;
    int order = 0;
    int flex = -1;
    int minWidth = 0;
    int maxWidth = -1;
    int minHeight = 0;
    int maxHeight = -1;
    int marginLeft = -1;
    int marginRight = -1;
    int marginTop = -1;
    int marginBottom = -1;
    bool forceScaleResize = true;
};

class SmartComponent : public juce::Component,
                       public AttributesHolder,
                       public IDrawable::RepaintHandler,
                       public Slots,
                       public Signals
{
public:
    enum ResizeMode : int32_t
    {
        None = 0,
        Resizing = 1,
        UsingScale = 2,
        UsingDesktopScale = 3
    };

    struct NamedChild
    {
        std::string name;
        std::unique_ptr<SmartComponent> child;
        double relX = 0.0, relY = 0.0, relW = 0.0, relH = 0.0;   // fractions of the parent's size
        double x = 0.0, y = 0.0, w = 0.0, h = 0.0;               // unscaled bounds
    };

    explicit SmartComponent(const std::string& inName);
    ~SmartComponent() override;

    // ---- toolkit overrides -------------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void setVisible(bool inVisible) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void focusGained(FocusChangeType inCause) override;
    void focusLost(FocusChangeType inCause) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void moved() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The accessibility handler of smart components: the toolkit's title, description and help
    // texts, and a press action that acts as the return key.
    class SmartComponentAH : public juce::AccessibilityHandler
    {
    public:
        SmartComponentAH(SmartComponent& inComponent, juce::AccessibilityRole inRole);
        juce::String getTitle() const override;
        juce::String getDescription() const override;
        juce::String getHelp() const override;
        virtual void Press();

    private:
        juce::Component::SafePointer<SmartComponent> mComponent;
    };

    // ---- own virtual interface ---------------------------------------------------------------
    // Creates a signal or slot asked for by name (a widget's own names first, then the built-in
    // ones, the parameter binding's and, for slots, the attribute slots); false for a name nobody
    // knows. A widget class that overrides them hands every other name to its base class.
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // "SetAttributeInt", "SetAttributeDouble", "SetAttributeStr", "SetAttributeColor", and "Set" +
    // an attribute's name in CamelCase ("SetTextUnderline" writes "text-underline").
    bool RegisterSetAttributeSlot(std::string_view inName);
    // "ActivateComponentFX_<n>": switches effect n (from 1) of the component's effects on or off.
    bool RegisterEffectSlot(const std::string& inName);
    // The OpenGL pass over the children (render thread), with the offset of this component in
    // the root's coordinates.
    virtual void RenderOpenGLChildren(juce::Point<int> inOffset);
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded(SShared& /*ioShared*/) {}
    // The last step of a build, after every InitAfterAllGUILoaded: for widgets that make many
    // children late. Runs synchronously.
    virtual void InitAsynchronouslyAtTheEnd() {}
    // The own content: the current drawable's background, the background image, noise, border,
    // text, the extra drawables and the foreground; a content image instead of all of it.
    virtual void PaintContent(juce::Graphics& g);
    // Fills the outline with the disable colour when the component or an ancestor is disabled
    // (widgets call it from their content).
    virtual void PaintDisabledOverlay(juce::Graphics& g);
    // After the children: the highlight of an inspected component.
    virtual void PaintOverlay(juce::Graphics& g);
    virtual void PrePaint() {}
    virtual void RenderOpenGLWithinParentContext() {}
    virtual void OpenGLContextCreated();
    virtual void OpenGLContextClosing();
    // Gives up what this component and its smart children hold on the GPU (what they give up when
    // the OpenGL context closes); the caller makes the view's OpenGL context current first.
    void ReleaseOpenGLResources() { OpenGLContextClosing(); }
    virtual bool IsOpenGLRendered() const { return mOpenGLRendered; }
    void SetOpenGLRendered(bool inRendered) { mOpenGLRendered = inRendered; }
    virtual void AttachToParentContext();
    // Tells the context that pictures of the view need the OpenGL layer when this component
    // draws with OpenGL.
    virtual void RegisterInContext();
    virtual void SetDrawableContext(CorvaneContext* inContext);
    // The drawables' bounds follow the component's size.
    virtual void UpdateDrawableBounds();
    // Lays the named children out by their resize modes.
    virtual void UpdateLayout();
    virtual void UpdateRenderingScale();
    virtual void SetSize(int inWidth, int inHeight);
    virtual void SetHeight(int inHeight);
    virtual void SetWidth(int inWidth);
    // The height of the user area of the display showing this component, below its y position.
    virtual int GetAvailableScreenHeight() const;
    // The look scale of the view's drawing context, 1 without one.
    virtual float GetScale() const;
    virtual juce::Rectangle<int> GetScaledBounds() const;
    virtual void UpdateOnColorChanged() {}
    virtual void Open() { setVisible(true); }
    virtual void Close() { setVisible(false); }
    virtual void OpenOrClose(int inValue);
    virtual void CloseOrOpen(int inValue);
    virtual bool IsHovered() const;
    virtual void SetUrl(const std::string& inUrl);
    virtual bool GetShouldSaveBounds() const { return mShouldSaveBounds; }
    virtual void SetShouldSaveBounds(bool inValue) { mShouldSaveBounds = inValue; }
    // Tells the listeners, the visible named children and the "IsShown" signal.
    virtual void ShowingChanged(bool inShowing);
    // Opacity 0..1 of this component, and of its named children when asked.
    virtual void SetAlpha(float inAlpha, bool inAlsoNamedChildren);
    virtual void SetReturnKeyClicks(bool inValue) { mReturnKeyClicks = inValue; }
    virtual void SetContentImage(const juce::Image& inImage);
    // Takes ownership; the caller makes the child a toolkit child.
    virtual void AddNamedChild(SmartComponent* inChild);
    // The first child of that name, given back to the caller; null when none.
    virtual std::unique_ptr<SmartComponent> ReleaseNamedChild(const std::string& inName);
    // Forgets the child without deleting it.
    virtual void RemoveNamedChild(SmartComponent* inChild);
    virtual void DeleteNamedChild(SmartComponent* inChild);
    virtual void DeleteAllNamedChildren();
    virtual bool NeedsOpenGLRendering() const;
    // Sets the size to the image's where the current width or height is not above 0.
    virtual void SetSizeFromImage(const std::string& inImageAttribute);
    virtual juce::Point<int> GetPopupPosition() const { return mPopupPosition; }
    // The tooltip bubble goes to the left of this component ("tooltip-on-left").
    bool GetTooltipOnLeft() const { return mTooltipOnLeft; }
    // The description text ("tooltip"), the wait before a tooltip popup shows, the popup's
    // offsets (left side, right side, vertical) and the component a popup points at instead.
    const std::string& GetTooltipText() const { return mTooltip; }
    int32_t GetTooltipDelayMs() const { return mTooltipDelayMs; }
    juce::Point<float> GetTooltipOffset() const { return {mTooltipOffsetX, mTooltipOffsetY}; }
    float GetTooltipOffsetXLeft() const { return mTooltipOffsetXLeft; }
    SmartComponent* GetTooltipContainer() const { return mTooltipContainer; }
    virtual void SetAccessibilityTexts(const std::string& inTitle, const std::string& inDescription,
                                       const std::string& inHelp, bool inNotify);
    const AttributesMap& GetAttributesMap() const override;
    // Hook for a widget's own attributes, called near the end of InitFromXML.
    virtual void InitSpecificFromXML(const rapidxml::xml_node<char>* /*inNode*/,
                                     const rapidxml::xml_node<char>* /*inStyle*/, SShared& /*ioShared*/)
    {
    }
    // Whether the children are laid out by a flex box (they then read their flex-item attributes).
    virtual bool IsFlexContainer() const { return false; }

    // ---- look --------------------------------------------------------------------------------
    // The drawable of the state shown: disabled (the component or an ancestor), else hovered,
    // else the base drawable. A state's look is made when it is first shown or written.
    virtual ADrawable* GetCurrentDrawable();
    // "disable-bg-image", "bg-image-hover" or "bg-image", by the state and the images held.
    virtual std::string GetCurrentBackgroundImageKey() const;
    // A setting of one of the component's drawables changed: its area is repainted.
    void RequestRepaint(IDrawable* inDrawable) override;
    // The outline of the current drawable, and the outline inside its border.
    virtual juce::Path GetShape();
    virtual juce::Path GetInnerShape();
    // Sets the text of the base drawable; a new text fires "TextChanged" and "TextChangedVoid",
    // fits the size when asked and repaints.
    virtual void SetText(std::string_view inText);
    const std::string& GetText() const { return mDrawable.GetText(); }
    // The height of the text (one font height for no text) plus inExtra, recorded in the parent
    // without the padding; the component gets the padding above and below.
    void FitHeightToText(const std::string& inText, int inExtra);
    // The width of the text with a blank either side, plus the padding on both sides.
    void FitWidthToText();
    ADrawable& GetDrawable() { return mDrawable; }
    const ADrawable& GetDrawable() const { return mDrawable; }
    // The hover and disabled looks, made when absent: for writing (GetHoverLook().Read() reads
    // without making).
    ADrawable& GetHoverDrawable() { return mHoverLook.Get(); }
    ADrawable& GetDisabledDrawable() { return mDisabledLook.Get(); }
    const StateLook& GetHoverLook() const { return mHoverLook; }
    const StateLook& GetDisabledLook() const { return mDisabledLook; }
    // The extra drawables of the "graphics" element, painted after the text.
    const std::vector<std::unique_ptr<IDrawable>>& GetDrawables() const { return mDrawables; }
    // The extra drawable of that name, null when none has it.
    IDrawable* FindDrawable(const std::string& inName) const;
    // Adds an extra drawable, painted after those there; it repaints this component and takes its
    // drawing context (its bounds and area are the caller's).
    void AddDrawable(std::unique_ptr<IDrawable> inDrawable);
    // Takes the extra drawables away: they paint here no more.
    std::vector<std::unique_ptr<IDrawable>> TakeDrawables();
    ComponentFXStack* GetComponentFX() const { return mComponentFX.get(); }

    // ---- frozen painting -----------------------------------------------------------------------
    // This component or an ancestor paints a cached picture instead of itself and its children.
    bool IsPaintedFromCachedImage() const;
    // Freezing (animations, resizing) paints the component from a picture rendered once by the
    // next RefreshCachedImages; unfreezing repaints it live.
    void SetFrozen(bool inFrozen);
    bool IsFrozen() const { return mPaintFromCachedImage; }
    // Renders the pictures of frozen components that need one, down the tree; the view runs it
    // before painting.
    virtual void RefreshCachedImages();
    // A picture of the component at the scale of its display (null without a display); the view's
    // top component also shows what is drawn with OpenGL.
    juce::Image RenderToCachedImage();
    // Asks the view's OpenGL context for a new frame (nothing without one or while not showing).
    void TriggerOpenGLRepaint();

    // ---- XML ---------------------------------------------------------------------------------
    // Reads the component's generic attributes from its element (and the element's predefined
    // style): placement and size from layout expressions, look, behaviour, then the widget's own
    // attributes. Runs once, after the component became a toolkit child of its parent and before
    // the parent lists it as a named child. Throws CException naming the component.
    void InitFromXML(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    // The host detection's code 2 was seen by the first component read (cursor moves after a
    // drag with a hidden cursor need it).
    static bool GetHostCodeTwoFlag();

    // ---- input -------------------------------------------------------------------------------
    // "Component <name> (x:<x>,y:<y>)(w:<w>,h:<h>)" and the parent's name and size.
    std::string Describe(int inX, int inY) const;
    void LogGuiEvent(const std::string& inEvent, const juce::MouseEvent& inMouse) const;
    // A mouse event of the main mouse source with every other field zero, for simulated gestures.
    static juce::MouseEvent SyntheticMouseEvent();
    // Shows the hover state without the mouse; with an event, also enter or exit.
    void SetHovered(bool inHovered, const juce::MouseEvent* inEvent = nullptr);
    // Opens the url attribute: http and https addresses only, through the desktop's opener.
    void OpenUrl() const;
    // Where opened addresses go instead of the desktop's opener (tests); empty: the opener.
    static std::function<void(const std::string&)> sUrlOpener;
    void SetAccessibilityLayer(AccessibilityLayer* inLayer) { mAccessibilityLayer = inLayer; }
    AccessibilityLayer* GetAccessibilityLayer() const { return mAccessibilityLayer; }
    bool GetReactToMouseWhenDisabled() const { return mReactToMouseWhenDisabled; }
    // Disabled by its own flag rather than only through an ancestor (the toolkit does not tell
    // the two apart when both hold; then this answers false).
    bool IsDisabledItself() const;
    // "istrigonmousedown": the listeners hear the click on the press rather than on the release.
    void SetClickOnMouseDown(bool inValue) { mClickOnMouseDown = inValue; }
    bool GetClickOnMouseDown() const { return mClickOnMouseDown; }
    // The flag from "istrigonmousedown" of the element or its style, when given (for widgets
    // whose creators do not decide it themselves).
    void ReadClickOnMouseDown(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle);
    // "alpha-hit-test": off, the whole rectangle takes clicks, whatever its look.
    void SetAlphaHitTest(bool inOn) { mIgnoreAlphaInHitTest = !inOn; }
    // The title that messages name the component by.
    std::string GetTitle() const { return getName().toStdString(); }

    // ---- named children ----------------------------------------------------------------------
    SmartComponent* FindChild(const std::string& inName, bool inRecursive) const;
    // Throws CException with the message, or "[SmartComponent] Mandatory child <name> not found".
    SmartComponent* GetRequiredChild(const std::string& inName, bool inRecursive,
                                     const std::string& inMessage = {}) const;
    // The child found is removed from its holder (list and toolkit children) and given back.
    std::unique_ptr<SmartComponent> TakeChild(const std::string& inName, bool inRecursive);
    const std::vector<NamedChild>& GetNamedChildren() const { return mNamedChildren; }
    const std::string& GetLastAddedChildName() const { return mLastAddedChildName; }
    // Records this component's current bounds in its nearest smart ancestor's entry.
    void RememberChildBounds();

    // ---- listeners ---------------------------------------------------------------------------
    void AddListener(ISmartComponentListener* inListener);
    void RemoveListener(ISmartComponentListener* inListener);
    const std::set<ISmartComponentListener*>& GetListeners() const { return mListeners; }
    void SetRegisterSignalSlotListener(IRegisterSignalSlotListener* inListener)
    {
        mRegisterSignalSlotListener = inListener;
    }
    IRegisterSignalSlotListener* GetRegisterSignalSlotListener() const { return mRegisterSignalSlotListener; }

    // ---- geometry ----------------------------------------------------------------------------
    void SetRotation(float inDegrees);
    float GetRotation() const { return mRotation; }
    ResizeMode GetResizeMode() const { return mResizeMode; }
    void SetResizeMode(ResizeMode inMode) { mResizeMode = inMode; }
    // Updates this component's entry in its smart parent with the given size.
    void RecordBoundsInParent(const juce::Rectangle<int>& inBounds);
    // "disable-color": what covers the component while it is disabled (transparent white: nothing).
    juce::Colour GetDisableColour() const { return mDisableColour; }
    void SetDisableColour(juce::Colour inColour) { mDisableColour = inColour; }
    // The visibility last asked for with setVisible (stored before the listeners are asked).
    bool GetRequestedVisibility() const { return mLastVisibility; }
    // The size the component's own XML node gave it.
    int GetDeclaredWidth() const { return mXmlBounds[2]; }
    int GetDeclaredHeight() const { return mXmlBounds[3]; }
    CorvaneContext* GetDrawableContext() const { return mDrawableContext; }
    // True when this component or an ancestor is disabled.
    bool IsDisabledHere() const { return !isEnabled(); }

    // ---- image attributes --------------------------------------------------------------------
    static const std::string kNoImage;   // "NO_IMAGE"
    bool SetImageAttribute(const std::string& inName, const std::string& inValue, bool inReport);
    bool SetImageAttributeFromPath(const std::string& inName, const std::string& inPath);
    juce::Image GetImageAttribute(const std::string& inName) const;
    bool GetImageSizeAttribute(const std::string& inName, int& outWidth, int& outHeight) const;
    bool GetStripImageSizeAttribute(const std::string& inName, int inIndex, int& outWidth, int& outHeight) const;
    juce::Image GetImageFromStripAttribute(const std::string& inName, int inIndex) const;
    std::string GetBackgroundImageName() const;
    // The stored text of an image attribute, empty when absent.
    std::string GetImageAttributeText(const std::string& inName) const;
    void RemoveImageAttribute(const std::string& inName) { mImageAttributes.erase(inName); }

    // ---- members read by widgets, builders and the attribute table -----------------------------
    const std::string& GetUrl() const { return mUrl; }
    bool GetFitHeightToText() const { return mFitHeightToText; }
    bool GetFitWidthToText() const { return mFitWidthToText; }
    void SetFitHeightToText(bool inValue);
    void SetFitWidthToText(bool inValue);
    FlexItemSettings& GetFlexItem() { return mFlexItem; }
    const FlexItemSettings& GetFlexItem() const { return mFlexItem; }
    // The area the component paints, in its parent's coordinates (its bounds unless widened).
    virtual juce::Rectangle<int> GetPaintedBounds() const;
    // Repaints the painted area.
    void RepaintPaintedBounds();
    // The outline the descendants are painted inside ("clip-children": the shape, or the shape
    // inside the border with "clip-inside-borders"); none without clipping.
    virtual std::optional<juce::Path> GetChildrenClipPath();
    // The toolkit's repaint-on-mouse-activity flag, which it does not let read back.
    void SetRepaintsOnMouseActivity(bool inValue)
    {
        mRepaintsOnMouseActivity = inValue;
        setRepaintsOnMouseActivity(inValue);
    }
    bool GetRepaintsOnMouseActivity() const { return mRepaintsOnMouseActivity; }
    void OnAttributeMemberChanged() override { RepaintPaintedBounds(); }

    uint64_t mViewFlags = 0;   // written by the controller on the views it builds; not read here
    // The debug tools' marks: listened to by an open debug window (an Alt-click then selects
    // instead of toggling), selected in it (a Shift-click or Shift-drag then moves instead of
    // operating the widget), and highlighted (PaintOverlay).
    bool mDebugInspected = false;
    bool mDebugSelected = false;
    bool mHighlight = false;
    // Marked by the tutorial editor as part of the step being edited (PaintOverlay).
    bool mEditorHighlight = false;
    bool mTooltipDisplayOnlyParamName = false;
    bool mTooltipEnabled = true;

protected:
    // A built-in signal: created on first request, fired through the member.
    template <class Sig>
    using SignalPtr = std::unique_ptr<boost::signals2::signal<Sig>>;
    template <class Sig, class... Args>
    static void Fire(const SignalPtr<Sig>& inSignal, Args&&... inArgs)
    {
        if (inSignal)
            (*inSignal)(std::forward<Args>(inArgs)...);
    }

    struct BuiltInSignals
    {
        SignalPtr<void(const std::string&)> mComponentChanged;
        SignalPtr<void(const std::string&)> mMouseDown;
        SignalPtr<void()> mMouseDownVoid;
        SignalPtr<void()> mMouseUpVoid;
        SignalPtr<void(int)> mMouseClick;
        SignalPtr<void()> mMouseDoubleClickVoid;
        SignalPtr<void(int)> mMouseHover;
        SignalPtr<void()> mIsVisible;
        SignalPtr<void()> mIsNotVisible;
        SignalPtr<void()> mSwitchToVisible;
        SignalPtr<void()> mSwitchToNotVisible;
        SignalPtr<void(int)> mHeightChanged;
        SignalPtr<void(int)> mWidthChanged;
        SignalPtr<void(int)> mComponentDraggedY;
        SignalPtr<void(const std::string&)> mTextChanged;
        SignalPtr<void()> mTextChangedVoid;
        SignalPtr<void(int)> mVisibilityChanged;
        SignalPtr<void(int)> mIsShown;
        SignalPtr<void(int)> mEnablementChanged;
        SignalPtr<void(const std::string&)> mNewTooltipMessage;
    };

    template <class Sig>
    void CreateBuiltInSignal(SignalPtr<Sig>& ioSignal, const std::string& inName);
    // Sets the image attribute, or removes it for an empty name, and repaints.
    void SetBackgroundImageSlot(const std::string& inAttribute, const std::string& inImage);

    // The nearest ancestor that is a smart component, null when none.
    SmartComponent* FindSmartParent() const;

    // The component's own look (named as the component) and the looks of its hover and disabled
    // states, which inherit what they do not set from it (made when first written or shown: most
    // components' states change nothing).
    ADrawable mDrawable;
    StateLook mHoverLook{mDrawable};
    StateLook mDisabledLook{mDrawable};
    std::vector<std::unique_ptr<IDrawable>> mDrawables;
    // After the drawable: the effects read their outline from it.
    std::unique_ptr<ComponentFXStack> mComponentFX;
    BuiltInSignals mBuiltInSignals;
    std::vector<NamedChild> mNamedChildren;
    std::string mLastAddedChildName;
    std::set<ISmartComponentListener*> mListeners;
    IRegisterSignalSlotListener* mRegisterSignalSlotListener = nullptr;
    std::unordered_map<std::string, std::string> mImageAttributes;
    CorvaneContext* mDrawableContext = nullptr;

    ResizeMode mResizeMode = Resizing;
    FlexItemSettings mFlexItem;
    int32_t mXmlBounds[4] = {0, 0, 0, 0};
    float mExcludedRegion[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    double mPaintingBounds[4] = {0.0, 0.0, 0.0, 0.0};
    std::unique_ptr<BaseLookAndFeel> mLookAndFeel;
    juce::Image mCachedImage;
    juce::Image mContentImage;
    bool mPaintFromCachedImage = false;
    bool mCachedImageNeedsRefresh = false;
    bool mAncestorPaintsFromCache = false;
    AccessibilityLayer* mAccessibilityLayer = nullptr;
    juce::Colour mDisableColour = juce::Colour(0xD4555555u);
    juce::Colour mOpenGLOverlayColour = juce::Colour(0x00FFFFFFu);
    std::string mUrl;
    bool mBgNoise = false;
    float mBgNoiseAlpha = 1.0f;
    float mRotation = 0.0f;
    bool mCheckBounds = true;
    bool mShouldSaveBounds = true;
    bool mOpenGLRendered = false;
    bool mForcedHover = false;
    bool mLastVisibility = true;
    bool mReactToMouseWhenDisabled = false;
    bool mIgnoreAlphaInHitTest = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    bool mBgImageCorners = false;
    float mBgImageMarginX = 0.0f;
    float mBgImageMarginY = 0.0f;
    bool mClipChildren = false;
    bool mClipInsideBorders = false;
    bool mFitHeightToText = false;
    bool mFitWidthToText = false;
    int32_t mPaddingForFitToText = 0;
    juce::Point<int> mPopupPosition{INT_MAX, INT_MAX};
    std::string mTooltip;
    int32_t mTooltipDelayMs = 350;
    float mTooltipOffsetXLeft = 0.0f;
    float mTooltipOffsetX = 0.0f;
    float mTooltipOffsetY = 0.0f;
    bool mTooltipOnLeft = false;
    SmartComponent* mTooltipContainer = nullptr;
    bool mReturnKeyClicks = true;
    bool mClickOnMouseDown = false;
    bool mRepaintsOnMouseActivity = false;

private:
    // Reduces the clip to the children outlines of every smart ancestor (descendants of a
    // component that clips its children paint only inside its outline).
    void ClipToAncestorOutlines(juce::Graphics& g);
    bool ReactsToMouse() const;
    void RenderEffects(juce::Graphics& g, int32_t inLayer);
    // What the view's OpenGL pass draws for this component, read back (null when nothing is).
    juce::Image RenderOpenGLLayer();
    void UpdateAncestorPaintsFromCache();
    bool HandleLayerKey(const juce::KeyPress& inKey);
    void InitLookAndBehaviourFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                     SShared& ioShared, double inWidth, double inHeight);
    void InitTextFittingFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                SShared& ioShared);
    void InitDrawablesFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared);
    void InitStateColoursFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                 SShared& ioShared);
    void InitGraphicsFromXML(const rapidxml::xml_node<char>& inGraphics, SShared& ioShared);
    SmartComponent* FindChildImpl(const std::string& inName, bool inRecursive, int inNesting) const;
    // The component whose named children hold the child, searched down from here.
    SmartComponent* FindHolderOf(const SmartComponent* inChild);

    friend struct SmartComponentAttributes;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
