#pragma once
// The multi-segment envelope editor (element "lumomultisegment"): a line's eight-stage envelope
// as a multi-point editor whose points end the stages: a point's distance from the previous one
// is its stage's rate, its height the stage's level. Point 0, the start, is fixed and hidden; the
// last point ends the envelope on level 0 and is drawn half transparent. The number of points
// follows the parameter named "End Stage" (N points for the value N - 3) and writes it when a
// point is added or removed; a double click on a point makes it the sustain point (the parameter
// named "Sustain Point"; again removes it), marked with the "sustain-point-img" image. A stage is
// never wider than the editor's width over (maximum points - 1).
//
// With the attribute "time-scale" ("level" for an amplitude or DCW envelope, "pitch" for a pitch
// envelope) the editor draws the stages on a time axis instead: its width spans the longest
// envelope of eight stages (each a full swing at the slowest rate; SpanSeconds), a point lies as
// far right of the previous one as its stage lasts (StageEnvelopeTimes: its rate and the levels
// on both sides), and a dragged point goes to the pointer as near as a rate takes it: its level
// from the pointer's height, then the rate whose stage ends nearest to the pointer's x. A stage
// between equal levels takes no time whatever its rate, so a drag across it keeps its rate (and
// its point lies on the previous one; the end point lies beneath the others). The
// points after a moved one keep their rates and move with it; an added or removed point leaves
// the other points' rates as they were.
//
// Parameter list: the x (rate) and y (level) of points 1 to M - 1 in pairs from list index 0, the
// last point's level left out (it is always 0); then the auxiliary parameters by name.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "lumo/src/controller/gui/ProductElements.h"
#include "lumo/src/controller/gui/StageEnvelopeTimes.h"

#include <optional>

namespace Corvane::Lumo
{

class LumoMultiSegmentEnvelope : public JuceCorvaneLib::BasicMultiPointEnvelopEditor
{
public:
    static LumoMultiSegmentEnvelope* Create(const ProductElementContext& inContext);

    LumoMultiSegmentEnvelope(const std::string& inName,
                             JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inParamIds);

    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     JuceCorvaneLib::SShared& ioShared) override;
    using SmartComponent::InitFromXML;
    void BuildParamIndexLists() override;
    void UpdateAfterChildrenLoading() override;
    void CreateChildren(bool inWriteLastPoint) override;
    void SetStatus(int inStatus) override;
    // From the end stage: its value + 3.
    int GetActivePointCount() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    void WritePointParams(int inIndex) override;
    int YValueToPixel(int inIndex) override;
    void NotifyPointAdded(int inIndex) override;
    void NotifyPointRemoved(int inIndex) override;
    int AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve, float inRightCurve) override;
    void MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift) override;
    void PlacePoint(int inIndex) override;
    int ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers) override;
    void RemovePoint(int inIndex, bool inWithUndo) override;
    float XPixelToValue(int inPixelX, int inPreviousIndex) override;
    int XValueToPixel(int inIndex) override;
    // The double click: toggles the sustain point.
    void ResetPointLevel(JuceCorvaneLib::DraggablePoint& ioPoint, int inIndex) override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The widest a stage can be, in whole pixels.
    int StageWidth() const;
    int GetSustainIndex() const { return mSustainIndex; }
    int GetSustainParam() const { return mSustainParam; }
    int GetEndStageParam() const { return mEndStageParam; }
    // On a time axis: the time the editor's width spans (at a rate multiplier of 1), and the time
    // point inIndex ends at, in seconds; 0 without a time axis.
    double SpanSeconds() const;
    double PointSeconds(int inIndex);

private:
    void HideStartPoint();
    void UpdateSustainMarker();
    void UpdateEndPointLook();
    void WriteEndStage();
    void ZeroLastLevel();
    // The time of the stage point inIndex ends, in ms (its rate, its level and the previous one's).
    double StageMs(int inIndex);
    double PixelsPerMs() const;

    int mSustainParam = -1;
    int mEndStageParam = -1;
    int mSustainIndex = 0;
    std::optional<StageEnvelopeTimes::Kind> mTimeScale;
};

} // namespace Corvane::Lumo
