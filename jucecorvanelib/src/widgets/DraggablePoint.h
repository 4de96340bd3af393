#pragma once
// DraggablePoint: the round or square handle of one breakpoint of an envelope editor. It never
// moves itself: every press, drag, release and double click goes to its owner (the editor, its
// parent component) with the centre the gesture proposes, clamped to the owner's area; the owner
// turns it into parameter values and places the point again. Ctrl makes a drag four times finer;
// the wheel scrolls or zooms the owner first. The owner's PointStyle gives every point its look:
// outline and fill, an image, a radial shadow, a centre dot, a ring when circled, the point's
// text; a hovered point grows over a few 20 ms steps and shrinks back when left.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

// The common look of an owner's points, read from its element's "pt-" attributes.
struct PointStyle
{
    int mShape = 0;   // 0 circle, 1 square
    bool mFilled = false;
    juce::Colour mColour{0xFFFFFFFFu};
    juce::Colour mFillColour{0x00FFFFFFu};   // transparent white: the colour
    juce::Colour mCircleColour{0x00FFFFFFu}; // of the ring; transparent white: the colour
    bool mCircled = false;                   // the ring (circles only)
    std::string mImageName;                  // the point's "bg-image"
    bool mDisplayImage = false;              // circles show the image instead of fill and outline
    bool mDisplayOnHoverOnly = false;
    bool mShadow = false;
    juce::Colour mShadowColour{0xFF000000u};
    float mShadowSize = 0.0f;   // radius, centre offset: multiples of the diameter
    float mShadowX = 0.0f;
    float mShadowY = 0.0f;
    float mBorderThickness = 2.0f;
    juce::Colour mDotColour{0x00000000u};
    float mDotSize = 0.0f;
    bool mFlatDesign = false;
};

class DraggablePoint : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                    const juce::MouseEvent& inEvent) = 0;
        virtual void OnPointMouseUp(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointMouseDown(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointDoubleClicked(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseEnter(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseExit(DraggablePoint&, int, const juce::MouseEvent&) {}
        virtual void OnPointMouseWheel(DraggablePoint&, int, const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
        // Where the last point ends, as a part of the editor's width, for a time scale several
        // editors share; 0 for an editor that sets none.
        virtual float GetLastPointPosition() { return 0.0f; }
        // Whether an editor sets a shared time scale: only when it and every component up the
        // tree are visible (the window itself may not be on screen yet while its view opens).
        static bool ShownInItsView(const juce::Component& inEditor)
        {
            for (const juce::Component* c = &inEditor; c != nullptr; c = c->getParentComponent())
                if (!c->isVisible())
                    return false;
            return true;
        }

        // Fills the style from the "pt-" attributes, "flat-design", "circled-pt", "circled-pt-color",
        // "diplay-pt-img", "display-pt-on-hover" and "display-pt-shadow" of the element (or its
        // style).
        void ReadDraggablePointStyle(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

        PointStyle mPointStyle;
    };

    static constexpr float kNormalDiameter = 10.400001f;   // at scale 1
    static constexpr float kHoveredDiameter = 15.6f;
    static constexpr float kRingDiameter = 23.4f;

    DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, juce::Point<int> inCentre,
                   int inReferenceSize);
    ~DraggablePoint() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    bool hitTest(int inX, int inY) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    // The style, its image name as the point's "bg-image".
    void SetStyle(const PointStyle& inStyle);
    const PointStyle& GetStyle() const { return mStyle; }
    // Each repaints only on a change.
    void SetFilled(bool inFilled);
    void SetFillColour(juce::Colour inColour);
    void SetCircled(bool inCircled);
    bool IsCircled() const { return mStyle.mCircled; }
    float GetDiameter() const { return mDiameter; }
    // One step of the hover animation (every 20 ms while the point grows or shrinks).
    void timerCallback() override;
    // The centre in the owner's coordinates, and placing the point there (its size kept).
    juce::Point<int> GetCentre() const { return {getX() + getWidth() / 2, getY() + getWidth() / 2}; }
    void SetCentre(juce::Point<int> inCentre);
    int GetIndex() const { return mIndex; }
    // The centre a drag started from; moved when the content scrolled under a running drag.
    juce::Point<int> GetDragOrigin() const { return mPressCentre; }
    void ShiftDragOrigin(int inDx) { mPressCentre.x += inDx; }
    // An editor that keeps its points in order renumbers them after an insertion or a removal.
    void SetIndex(int inIndex) { mIndex = inIndex; }
    // The proposed centre of a drag: the press centre moved by the mouse travel (a quarter of it
    // with Ctrl), clamped to [0, width] x [0, height] of the owner.
    static juce::Point<int> DraggedCentre(juce::Point<int> inPressCentre, juce::Point<float> inTravel, bool inFine,
                                          int inOwnerWidth, int inOwnerHeight);

    juce::Point<float> mNormalisedPosition{1.0f, 1.0f};
    bool mSustainMark = false;
    // The colour an editor gives its points; transparent white: the style's colour.
    juce::Colour mPointColour{0x00FFFFFFu};

private:
    juce::Point<int> Clamped(juce::Point<int> inCentre) const;

    Owner* mOwner;
    int mIndex;
    int mReferenceSize;
    juce::Point<int> mPressCentre;
    float mDiameter = 10.4f;
    PointStyle mStyle;
    bool mGrowing = false;
    bool mShrinking = false;
};

} // namespace Corvane::JuceCorvaneLib
