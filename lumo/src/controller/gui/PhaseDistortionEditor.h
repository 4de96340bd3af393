#pragma once
// The phase-distortion editor (element "phasedistortioneditor"): a multi-point envelope editor
// whose points shape a line's phase distortion, drawn over a centre cross and, behind the points,
// the distortion function the engine reports: the floats (0 at the bottom, 1 at the top) of its
// bound data parameter whose name contains "DCW Function", as a glowing line that runs level past
// both edges. Every point takes the editor's colour. The function's line is rebuilt when its
// parameter changes and repainted only when it differs.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "lumo/src/controller/gui/ProductElements.h"

namespace Corvane::Lumo
{

class PhaseDistortionEditor : public JuceCorvaneLib::BasicMultiPointEnvelopEditor
{
public:
    static PhaseDistortionEditor* Create(const ProductElementContext& inContext);

    PhaseDistortionEditor(const std::string& inName,
                          JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const std::vector<uint32_t>& inParamIds);

    // The function's line in an editor of that size with points of that size (whole pixels).
    static juce::Path BuildFunctionPath(int inWidth, int inHeight, int inPointSize, const float* inSamples,
                                        size_t inCount);

    void InitFromXML(const std::vector<std::string>& inParamNames, const rapidxml::xml_node<char>* inNode,
                     JuceCorvaneLib::SShared& ioShared) override;
    using SmartComponent::InitFromXML;
    void UpdateAfterChildrenLoading() override;
    void CreateChildren(bool inWriteLastPoint) override;
    int AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve, float inRightCurve) override;
    void SetActivePointCount(int inCount) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    int32_t GetFunctionIndex() const { return mFunctionIndex; }
    const juce::Path& GetFunctionPath() const { return mFunctionPath; }
    int32_t GetFunctionRepaints() const { return mFunctionRepaints; }

private:
    void Recolour();
    void UpdateFunctionCurve();

    int32_t mFunctionIndex = -1;
    juce::Path mFunctionPath;
    int32_t mFunctionRepaints = 0;
};

} // namespace Corvane::Lumo
