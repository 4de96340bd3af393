#pragma once
// MsegRegenDrawingFeature: three tools for a multi-segment envelope on a multi-point editor (the
// plain one, element "msegregen", and the loopable one, "loopablemsegregen"), bound by the names
// of its "param" list:
//  - "Regen On" above 0.5 takes a snapshot of the point levels and draws a random target for
//    each (a fixed random sequence); "Regen Amount" then crossfades the levels between the two
//    and writes them ("LinkFirstAndLast": the last point follows the first).
//  - "Drawing Tool" 1 (step), 2 (ramp up) or 3 (ramp down): a press or drag stamps the shape into
//    the grid column under the pointer, which gets exactly four points.
//  - A right-button drag marks a range; on release its points are removed, but the first.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <random>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

template <class Editor>
class MsegRegenDrawingFeature : public Editor, public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    enum Tool
    {
        kNoTool = 0,
        kStep = 1,
        kRampUp = 2,
        kRampDown = 3,
    };

    static MsegRegenDrawingFeature* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    using Editor::Editor;
    ~MsegRegenDrawingFeature() override;

    // The editor's own attributes and roles, then "Regen On", "Regen Amount" (any name containing
    // it), "Drawing Tool" and "cursor-color".
    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     SShared& ioShared) override;
    using Editor::InitFromXML;
    void ParameterValueChanged(int32_t inParamId) override;
    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintOverlay(juce::Graphics& g) override;

    void OnPointAdded(int inIndex) override;
    bool CanRemovePoint(int inIndex) override;
    void OnPointMoved(DraggablePoint& ioPoint, int inIndex) override;

    // Stamps the tool's shape into the grid column under the position.
    void DrawWithTool(juce::Point<int> inPosition);

    bool IsRegenActive() const { return mRegenActive; }
    const std::vector<float>& GetRegenFrom() const { return mRegenFrom; }
    const std::vector<float>& GetRegenTo() const { return mRegenTo; }
    int GetTool() const { return mTool; }
    const std::vector<juce::Point<int>>& GetPointCentres() const { return mPointCentres; }
    const std::vector<int>& GetCellPoints() const { return mCellPoints; }
    juce::Rectangle<int> GetEraseRange() const { return mEraseRange; }
    juce::Colour GetCursorColour() const { return mCursorColour; }

private:
    juce::Point<int> CentreOrNone(int inIndex) const;
    bool IsRole(int inListIndex, int32_t inParamId) const;
    void TakeSnapshot();
    void ApplyAmount(float inAmount);
    void ShowToolCursor();

    int mRegenOnIndex = -1;
    bool mRegenActive = false;
    int mRegenAmountIndex = -1;
    float mRegenAmount = 0.0f;
    std::vector<float> mRegenFrom, mRegenTo;
    std::mt19937 mRandom;
    int mDrawingToolIndex = -1;
    int mTool = kNoTool;
    std::vector<juce::Point<int>> mPointCentres;
    int mCurrentCell = -1;
    std::vector<int> mCellPoints;
    juce::Rectangle<int> mEraseRange;
    juce::MouseCursor mToolCursor, mEraseCursor;
    juce::Colour mCursorColour = juce::Colours::white;
};

extern template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
extern template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Corvane::JuceCorvaneLib
