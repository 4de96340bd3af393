#pragma once
// NoteCurveEditor ("notecurveeditor"): a multi-point envelope over the MIDI notes 0..127 (up to 32
// points, bendable segments) drawn over a keyboard grid with a dashed line and a label per octave
// ("C-2" .. "C8"); the notes played light up as glows that fade in 20 steps of 60 ms.
//
// Parameter list: 0..127 the note feedback parameters, 128 the curve (a data parameter holding the
// 384-byte block below, which presets restore), 129 the note table (128 floats, the curve's value
// at each note, 1 at the top; sent only with "send-to-processor", the default). Every edit sends
// the whole block (and the table) as one edit gesture of them from the press to the release.
//
// Block, little-endian: int32 point count; float x[32] (0..1, left to right); float y[32] (0..1,
// 0 at the top); float curve[31] of the segments in -t..t (t the editor's "max-tension"); entries
// past the count are 0.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/MultiPointEnvelopeEditor.h"

#include <array>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

struct NoteCurveBlock
{
    static constexpr int kMaxPoints = 32;
    int32_t mCount = 0;
    float mX[kMaxPoints] = {};
    float mY[kMaxPoints] = {};
    float mCurve[kMaxPoints - 1] = {};
};
static_assert(sizeof(NoteCurveBlock) == 384, "the note curve block is 384 bytes");

class NoteCurveEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kNotes = 128;

    // CException "Note curve editor - Wrong number of parameters" for fewer than 129 parameters
    // (130 with "send-to-processor").
    static NoteCurveEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inParamIds);

    // ---- the base's values, from the editor's copy of the block --------------------------------------
    int GetActivePointCount() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    float ReadSegmentCurve(int inSegment) override;
    float XPixelToValue(int inPixelX, int inPreviousIndex) override;
    float YPixelToValue(int inPixelY) override;
    int XValueToPixel(int inIndex) override;
    int YValueToPixel(int inIndex) override;
    void WritePointParams(int inIndex) override;
    void WriteActivePointCount() override {}
    void WriteSegmentCurve(int inSegment) override;
    void OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void NotifyPointMoved(int inIndex) override;
    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     SShared& ioShared) override;
    using SmartComponent::InitFromXML;
    void PaintContent(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;

    // The block of the editor's points and segments, handed to the curve parameter (and the table
    // to the note table parameter).
    void SendCurveData();
    NoteCurveBlock BuildBlock() const;
    // The curve's value at each note from the point components (1 at the top).
    std::array<float, kNotes> ComputeNoteTable() const;
    const NoteCurveBlock& GetBlock() const { return mBlock; }
    int GetGlowCounter(int inNote) const { return mGlowCounters[size_t(ClampNote(inNote))]; }
    int GetGlowHeight(int inNote) const { return mGlowHeights[size_t(ClampNote(inNote))]; }
    bool IsGlowing() const { return isTimerRunning(); }

    bool mSendToProcessor = true;

protected:
    void BeginEditGesture() override;
    void EndEditGesture() override { mGesture.CloseAll(); }

private:
    static int ClampNote(int inNote) { return inNote < 0 ? 0 : (inNote >= kNotes ? kNotes - 1 : inNote); }
    int PointMargin() const;
    void ReadBlockFromParameter();

    std::vector<uint32_t> mNoteFeedbackIds;
    uint32_t mCurveParamId;
    uint32_t mTableParamId = IViewControlled::kNoParam;
    NoteCurveBlock mBlock;
    std::array<int, kNotes> mGlowCounters{};
    std::array<int, kNotes> mGlowHeights{};
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
