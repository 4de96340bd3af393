#pragma once
// CurveEditor ("curve-editor"): the drawing surface of a curve held in a data parameter as n
// floats in -1..1 (the curve small view's "Curve"), with eight tools chosen by the "SetActive"
// slot: 0 free drawing, 1 line, 2 exponential ramp, 3 sine, 4 noise, 5 square, 6 eraser,
// 7 ramp adjustment (what a ramp's release leaves; its next press is a ramp again). Free drawing
// and the eraser write the curve while the mouse moves; the other tools show their shape as a
// preview over the dragged range and write it at the release. A press to its release is one edit
// gesture of the curve. Every committed change is a snapshot of the whole curve in the editor's
// own history, walked by the "Undo" and "Redo" slots.
//
// Coordinates: a pointer (x, y) is nx = 2x / width - 1, ny = 1 - 2y / height (both clamped to
// -1..1); point j sits at column j * width / n, so the last point is one step short of the edge.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/CurveSmallView.h"

#include <deque>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CurveEditor : public CurveSmallView
{
public:
    struct EditorAttributes
    {
        CurveSmallView::Attributes mView;
        float mGlowSize = 1.0f;
        float mAlphaValue = 1.0f;
    };

    // Reads "color", "glow-size" and "alpha-value" (element, then its predefined style).
    static CurveEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    CurveEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                const std::vector<std::string>& inTitles, const EditorAttributes& inAttributes,
                DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // The slots' work. A tool outside 0..7 is refused (the tool stays).
    void SetTool(int inTool);
    void Undo();
    void Redo();

    // Rebuilds the curve, fill and preview paths.
    void UpdateCurvePaths();
    // Records the committed curve unless it equals the newest snapshot.
    void PushUndoSnapshot();

    // ---- read access ------------------------------------------------------------------------------
    int GetTool() const { return mTool; }
    float GetCurvature() const { return mCurvature; }
    const std::vector<float>& GetWorkingCopy() const { return mWorking; }
    const std::deque<std::vector<float>>& GetUndoHistory() const { return mUndo; }
    const std::deque<std::vector<float>>& GetRedoHistory() const { return mRedo; }
    const juce::Path& GetPreviewPath() const { return mPreviewPath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    // The point index of a normalised x: round((nx + 1) h), halves away from zero.
    int IndexOf(float inNormalisedX) const;
    juce::Point<float> Normalise(juce::Point<int> inPixel) const;

private:
    // Hands the curve to the parameter (with or without notification).
    void WriteCurve(const std::vector<float>& inValues, bool inNotify);
    // The ramp of tool 2 over the range s..e to the level.
    void Ramp(int inStart, int inEnd, float inLevel);
    void ApplyTool(juce::Point<float> inPointer);

    juce::Path mPreviewPath;
    juce::Path mFillPath;
    int mTool = 0;
    float mCurvature = 1.0f;
    juce::Colour mPreviewColour{0xFFFF00FFu};
    bool mPreviewActive = false;
    bool mDrawing = false;
    bool mRestoring = false;
    bool mGestureOpen = false;
    juce::Point<float> mLastPoint;
    juce::Point<float> mPressPoint;
    std::vector<float> mWorking;
    std::deque<std::vector<float>> mUndo;
    std::deque<std::vector<float>> mRedo;
    juce::Point<float> mEditRange;    // (xa, xb)
    juce::Point<float> mRangeLevels;  // (ya, yb)
    juce::Point<float> mSavedRange;
    juce::Point<float> mReleasePoint;
    int32_t mNoiseState = 0;
    bool mLoaded = false;
    float mGlowSize;
    float mAlphaValue;
};

} // namespace Corvane::JuceCorvaneLib
