#pragma once
// ZoomableComponent (element "zoomablecomponent") scrolls and zooms one large child, its attached
// component ("attached_comp"), inside a viewport with styled scrollbars. Dragging scrolls
// horizontally; with Command held (or without "button-combos") dragging zooms the child's width
// around the pressed point, with Shift+Command its height; Command+double-click fits the child
// again; the buttons "h_zoom_in" and "h_zoom_out" zoom by a tenth; the slot "ZoomToFit" (double p)
// widens the child so that its first part p (0 < p < 1, at least 1/256) fills the container, and
// shows the whole child for any other p. "ZoomChanged" (visible length, visible start; fractions of
// the child's width) tells each change of the part of the child that shows, whatever moved it; the
// slot "NewZoom" takes such a window (the child as wide as the box over the length, scrolled to the
// start) without telling it back, so a time ruler can be connected both ways. "IsScrolling" tells
// 1 at each scroll and 0 half a second after the last. The container can follow the child's height or
// width ("adapt-to-children-height"/"-width", capped by "max-height"/"max-width"), keeps the
// scroll proportion across layouts, and scrolls by itself while a dragged child rests near its
// top or bottom edge (slot "ChildDraggedY").
//
// ZoomableHeader (element "zoomableheader", inside a zoomable component) stays pinned to one
// edge of the viewport ("fixed-edge": top, bottom, left, right): a column header follows the
// horizontal scroll, a row header the vertical one.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/CorvaneViewport.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class ZoomableHeader;

class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer
{
public:
    static constexpr int kScrollEndTimer = 0;
    static constexpr int kAutoScrollTimer = 1;
    static constexpr int kScrollEndMs = 500;
    // The time rulers above or below an editor zoom at most 256 times.
    static constexpr double kSmallestFitPart = 1.0 / 256.0;

    // The viewport that tells its owner of every change of the visible area.
    class Viewport : public CorvaneViewport
    {
    public:
        using CorvaneViewport::CorvaneViewport;
        void visibleAreaChanged(const juce::Rectangle<int>& inArea) override
        {
            CorvaneViewport::visibleAreaChanged(inArea);
            if (mOnVisibleAreaChanged)
                mOnVisibleAreaChanged(inArea);
        }
        std::function<void(const juce::Rectangle<int>&)> mOnVisibleAreaChanged;
    };

    // CException for "controller_comp", for both adapt flags, or without "attached_comp".
    static ZoomableComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    ZoomableComponent(const std::string& inName, std::string inAttachedName, bool inZooming, bool inStretchWidth,
                      bool inButtonCombos, bool inUseKeyboard);
    ~ZoomableComponent() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    // CException when the attached component is not a named child.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override
    {
        AdaptToChildren();
        AnnounceWindow();
    }
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback(int inTimerId) override;

    // The viewport's visible area moved (ignored while it is the whole container).
    void OnVisibleAreaChanged(const juce::Rectangle<int>& inArea);
    // The container's height (or width) follows the attached component, within its cap.
    void AdaptToChildren();
    void OnChildDraggedY(int inY);
    void ZoomToFit(double inPart);
    // The window (visible length, visible start) as "ZoomChanged" tells it; a length of 0 or less
    // is ignored.
    void NewZoom(double inVisible, double inStart);
    // A view position through the viewport's clamping, the content keeping its size.
    void ScrollTo(juce::Point<int> inPosition);
    void ScrollToProportion(double inX, double inY);
    void AddHeader(ZoomableHeader& inHeader) { mHeaders.push_back(&inHeader); }

    Viewport& GetViewport() { return mViewport; }
    DeclarativeUI::SmartComponent* GetAttached() const { return mAttached; }
    void SetScrollbarWidth(int inPixels);
    int GetScrollbarWidth() const { return int(GetScale() * float(mScrollbarWidth)); }
    void SetScrollbarColour(juce::Colour inColour);
    juce::Colour GetScrollbarColour() const;
    void SetScrollbarBackgroundColour(juce::Colour inColour);
    juce::Colour GetScrollbarBackgroundColour() const;
    bool GetAdaptToChildrenHeight() const { return mAdaptHeight; }
    void SetAdaptToChildrenHeight(bool inOn) { mAdaptHeight = inOn; }
    bool GetAdaptToChildrenWidth() const { return mAdaptWidth; }
    void SetAdaptToChildrenWidth(bool inOn) { mAdaptWidth = inOn; }

private:
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                        SShared& ioShared);
    void RestoreScroll();
    void Zoom(float inFactor, int inAnchorX);
    // Emits "ZoomChanged" when the part of the child that shows differs from the last told.
    void AnnounceWindow();

    Viewport mViewport;
    std::string mAttachedName;
    DeclarativeUI::SmartComponent* mAttached = nullptr;
    bool mZooming;
    bool mZoomDragActive = false;
    bool mStretchWidth;
    juce::Point<float> mMouseDownScreen;
    juce::Point<int> mLastMouse{-1, -1};
    juce::Point<int> mDefaultScroll;
    juce::Point<float> mScrollProportion;
    bool mResizeOnlyOnScaleChange = false;
    float mLastScale = 0.0f;
    int mAutoScrollStep = 0;
    Button* mZoomIn = nullptr;
    Button* mZoomOut = nullptr;
    bool mButtonCombos;
    bool mScrollXOnDrag = true;
    bool mForceScrollToEnd = false;
    double mAspectRatio = -1.0;
    double mLastAspectRatio = -1.0;
    double mScrollbarWidth = 5.0;
    bool mScrolling = false;
    bool mAdaptHeight = false;
    int mMaxHeight = 0;
    bool mAdaptWidth = false;
    int mMaxWidth = 0;
    DeclarativeUI::Signal<void(int)> mIsScrolling;
    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
    juce::Point<double> mAnnouncedWindow{-1.0, -1.0};
    bool mTakingWindow = false;
    std::vector<ZoomableHeader*> mHeaders;
};

class ZoomableHeader : public DeclarativeUI::SmartComponent
{
public:
    enum Edge : int
    {
        kTop = 1,
        kBottom = 2,
        kLeft = 4,
        kRight = 8
    };

    // CException without "fixed-edge" or for a value other than top, bottom, left, right.
    static ZoomableHeader* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);
    ZoomableHeader(const std::string& inName, int inEdge) : SmartComponent(inName), mEdge(inEdge) {}

    // std::runtime_error when the parent is no zoomable component.
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void OnVisibleAreaChanged();
    int GetEdge() const { return mEdge; }

private:
    ZoomableComponent* mContainer = nullptr;
    juce::Rectangle<int> mDesignBounds;
    int mEdge;
};

} // namespace Corvane::JuceCorvaneLib
