#pragma once
// TutoFocusComponent ("tuto_focus_component"): the layer over the whole editor while a tutorial
// runs. It darkens everything but the places the screen on show points at (its focus components,
// its zones and any open popup), outlines them in the focus colour ("focus-color", yellow by
// default), draws each zone's id in a badge at its corner and the tooltips of the zone under the
// mouse, lets clicks through only where it does not darken, and hands the wheel to the main
// scrolling view ("viewport", a zoomable component, whose scrolling it follows; focus components
// and zones inside a scrolling view are cut to what of them shows). The outline has rounded
// corners. A "SidePanel Tabs Container" stays undarkened without an outline; a "Keyboard" is
// darkened through its own fill colour while the overlay shows. It is drawn
// through the view's OpenGL texture when the view has a context and painted by the toolkit
// otherwise; both show the same.
// Slot "ViewportScrolled" (int, ignored): the geometry follows the viewport.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/Tutorials/TutorialRecords.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <juce_events/juce_events.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZoomableComponent;

class TutoFocusComponent : public OpenGLRenderedSmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           private juce::AsyncUpdater
{
public:
    using Zones = std::vector<Tutorials::Zone>;
    using Tooltips = std::unordered_map<std::string, std::vector<Tutorials::Tooltip>>;

    // CException for a "viewport" that names no component, or whose scrolling cannot be followed.
    static TutoFocusComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);
    TutoFocusComponent(const std::string& inName, SShared& ioShared);
    ~TutoFocusComponent() override;

    void SetZones(const Zones& inZones);
    void SetTooltips(const Tooltips& inTooltips);
    void SetFocusComponents(const std::set<DeclarativeUI::SmartComponent*>& inComponents);
    void AddTopLevelComponent(DeclarativeUI::SmartComponent* inComponent);
    // Rebuilds the undarkened region, its outline and the darkened rest (nothing while hidden).
    void UpdateFocus();

    const std::set<DeclarativeUI::SmartComponent*>& GetTopLevelComponents() const { return mTopLevelComponents; }
    const juce::RectangleList<int>& GetFocusRects() const { return mFocusRects; }
    const juce::RectangleList<int>& GetDarkRects() const { return mDarkRects; }
    const std::vector<juce::Line<float>>& GetOutline() const { return mOutline; }
    // The outline as drawn: one closed path a cluster of rectangles, corners rounded.
    const juce::Path& GetOutlinePath() const { return mOutlinePath; }
    const Zones& GetZones() const { return mZones; }
    juce::Colour GetFocusColour() const { return mFocusColour; }
    juce::Colour GetTextColour() const { return mTextColour; }
    const std::string& GetHoveredZone() const { return mHoveredZone; }
    bool AreTooltipsShown() const { return mShowTooltips; }

    // The outline of a union of rectangles that do not overlap: the parts of their edges that no
    // other rectangle covers on the far side.
    static std::vector<juce::Line<float>> TraceOutline(const juce::RectangleList<int>& inRects);
    // Rectangles at the overlay's edges are pulled 4 pixels in, so that their outline shows.
    static juce::Rectangle<int> InsetAtEdges(juce::Rectangle<int> inRect, int inWidth, int inHeight);
    // The edges chained into closed sub-paths with their corners rounded (radius 5).
    static juce::Path RoundedOutline(const std::vector<juce::Line<float>>& inLines);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    bool hitTest(int inX, int inY) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void visibilityChanged() override;

    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent*, bool) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { triggerAsyncUpdate(); }
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void handleAsyncUpdate() override { UpdateFocus(); }
    void UpdateScale();
    Tutorials::Bounds Scaled(const Tutorials::Bounds& inBounds) const;
    // Each record with a parent placed below the parent's top (by its offset) or, in a scrolling
    // view, where the view shows it, and cut at the parent's or the view's bottom; the tooltips
    // of a placed zone follow it.
    void PlaceZones(Zones& ioRecords, bool inFollowScroll);
    void AddFocusRect(juce::Rectangle<int> inRect);
    juce::Component* FindByName(const std::string& inName) const;

    SShared& mShared;
    juce::Colour mMaskColour{0x64000000};
    juce::Colour mFocusColour{0xffffff00};
    juce::Colour mTextColour{0xff000000};
    juce::Font mFont;
    std::set<DeclarativeUI::SmartComponent*> mFocusComponents;
    std::set<DeclarativeUI::SmartComponent*> mTopLevelComponents;
    juce::RectangleList<int> mFocusRects;
    juce::RectangleList<int> mDarkRects;
    Zones mZones;
    Tooltips mTooltips;
    std::vector<juce::Line<float>> mOutline;
    juce::Path mOutlinePath;
    // For each focus component (by name) the scrolling view that cuts it, taken on first sight.
    std::unordered_map<std::string, juce::Component*> mContainerByName;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
    DeclarativeUI::SmartComponent* mKeyboard = nullptr;
    juce::Colour mKeyboardColour;
    float mLastScale = 1.0f;
    float mTitleHeight = 40.0f;
    float mTextHeight = 34.0f;
    bool mShowTooltips = false;
    bool mLockHover = false;
    std::string mHoveredZone;
    int mAppliedScroll = 0;
    ZoomableComponent* mViewport = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
