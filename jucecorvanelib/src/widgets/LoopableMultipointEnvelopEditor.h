#pragma once
// LoopableMultipointEnvelopEditor, element "loopablemultisegment": the parameter-bound multi-point
// envelope editor with a loop from a loop start point to a loop end point, the envelope's sustain
// point. Both are stepped parameters holding a point index, found among the bound parameters by
// name ("Loop Start", "Sustain Point"); a third ("Display Sust Point") shows the loop. While the
// loop is shown (and the editor is edited, status 3) two pins mark its edges, drag from point to
// point and the area between them is painted; while it is hidden the sustain point carries its
// sustain mark and a double click on a point makes it the sustain point. Both indices stay on the
// same points while points are added and removed (EnvelopeLoop keeps the rules).
// Threads: message thread.

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/EnvelopeLoop.h"
#include "jucecorvanelib/src/widgets/LooperPin.h"

namespace Corvane::JuceCorvaneLib
{

class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor,
                                        public LooperPin::Owner,
                                        public LooperPinAttributes
{
public:
    static LoopableMultipointEnvelopEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared);

    LoopableMultipointEnvelopEditor(const std::string& inName,
                                    DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                    const std::vector<uint32_t>& inParamIds);
    ~LoopableMultipointEnvelopEditor() override;

    // ---- pins -------------------------------------------------------------------------------------
    void OnPinPressed(int inKind) override;
    void OnPinReleased(int inKind) override;
    void OnPinDragged(int inKind, juce::Point<int> inTopLeft) override;
    // The sustain and loop start parameters as read now.
    virtual void LoopEndChanged();
    // Makes the point the sustain point (indices 1 .. count - 2, or count - 1 with the loop on the
    // last point); another index changes nothing.
    virtual void SetLoopEnd(int inIndex, bool inWrite);
    void SetLoopShown(bool inShown);

    // ---- overrides ------------------------------------------------------------------------------------
    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     SShared& ioShared) override;
    using SmartComponent::InitFromXML;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void PaintOverlay(juce::Graphics& g) override;
    void SetStatus(int inStatus) override;
    int AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve, float inRightCurve) override;
    void RemovePoint(int inIndex, bool inWithUndo) override;
    void SetActivePointCount(int inCount) override;
    void ResetPointLevel(DraggablePoint& ioPoint, int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void ParameterValueChanged(int32_t inParamId) override;

    int GetLoopStart() const { return mLoop->mStart; }
    int GetLoopEnd() const { return mLoop->mEnd; }
    bool IsLoopShown() const { return mLoop->mShown; }
    LooperPin& GetStartPin() { return *mStartPin; }
    LooperPin& GetEndPin() { return *mEndPin; }

private:
    // The centre x of point i; -1 outside the active points.
    int PointCentreX(int inIndex) const;
    void PlaceStartPin();
    void PlaceEndPin();
    // Writes an index parameter as index / (max points - 1).
    void WriteIndex(int inListIndex, int inIndex);
    // Writes and places what a loop rule asks.
    void Apply(const EnvelopeLoop::Effects& inEffects);
    // Only the sustain point carries the sustain mark (the loop hidden).
    void MarkSustainPoint();
    int PinSide() const { return int(mPinSize * float(getHeight())); }

    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    int mDraggedPin = -1;
    int mLoopStartParam = -1;
    int mSustainParam = -1;
    int mLoopDisplayParam = -1;
    std::unique_ptr<EnvelopeLoop> mLoop;
};

} // namespace Corvane::JuceCorvaneLib
