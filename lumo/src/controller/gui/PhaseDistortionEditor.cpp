/*
 * A multi-point envelope editor that also draws a curve read from a data parameter, beneath the
 * envelope. InitFromXML finds that parameter by its name, and UpdateFunctionCurve turns its
 * samples into a stored path when loading ends and whenever the parameter changes. The overrides
 * that can bring in new points call the base class first and then Recolour, so that the points
 * take the segment colour. PaintContent layers the cross, the stored curve and the envelope, in
 * that order.
 */
#include "lumo/src/controller/gui/PhaseDistortionEditor.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::Lumo
{

PhaseDistortionEditor* PhaseDistortionEditor::Create(const ProductElementContext& inContext)
{
    const JuceCorvaneLib::SParameterAttribute parameters = JuceCorvaneLib::ParametersAttributes::ReadParamAttributes(
        &inContext.mNode, inContext.mTitle, inContext.mShared, "param", 5);
    auto editor = std::make_unique<PhaseDistortionEditor>(inContext.mTitle, inContext.mShared.mParamControllerGenerator,
                                                          parameters.mParamIds);
    // Point positions are absolute unless the element asks otherwise.
    editor->mXRelative = false;
    editor->InitFromXML(parameters.mParamNames, &inContext.mNode, inContext.mShared);
    JuceCorvaneLib::DeclarativeUI::IViewControlled::ResetParamIds(&inContext.mNode, inContext.mTitle,
                                                                  inContext.mShared, parameters, *editor, false);
    return editor.release();
}

PhaseDistortionEditor::PhaseDistortionEditor(const std::string& inName,
                                             JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const std::vector<uint32_t>& inParamIds)
    : BasicMultiPointEnvelopEditor(inName, inGenerator, inParamIds)
{
}

void PhaseDistortionEditor::InitFromXML(const std::vector<std::string>& inParamNames,
                                        const rapidxml::xml_node<char>* inNode, JuceCorvaneLib::SShared& ioShared)
{
    BasicMultiPointEnvelopEditor::InitFromXML(inParamNames, inNode, ioShared);
    // A later match replaces an earlier one.
    const auto& entries = GetEntries();
    // The position found here is what later serves to fetch the controller and to recognise its
    // parameter id. The name only has to contain the text, in this exact case. Without a match the
    // index is left as it was, and a negative one switches the function curve off.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mController != nullptr && entries[i].mController->GetName().find("DCW Function") != std::string::npos)
            mFunctionIndex = int32_t(i);
}

juce::Path PhaseDistortionEditor::BuildFunctionPath(int inWidth, int inHeight, int inPointSize, const float* inSamples,
                                                    size_t inCount)
{
    juce::Path path;
    if (inCount == 0)
        return path;   // no function reported: nothing to draw
    // Samples of 0 to 1 span the height less one point, which leaves half a point free at top and
    // bottom, as the envelope's points need. Despite its name, centre is the y of sample 0, near
    // the bottom: with height 210 and point size 10, h is 200 and centre 205, so sample 0 lies at
    // 205 and sample 1 at 5.
    const float h = float(inHeight - inPointSize);
    const float centre = h + float(inPointSize / 2);
    const float w = float(inWidth);
    // The line starts 5 pixels left of the component and ends 5 pixels right of it, so the
    // stroke's ends fall outside the visible area. With width 400 and 4 samples, the points lie at
    // x -5, 0, 100, 200, 300 and 405, the first and last repeating their neighbour's height.
    path.startNewSubPath(-5.0f, centre - inSamples[0] * h);
    for (size_t i = 0; i < inCount; ++i)
        path.lineTo(float(i) * w / float(inCount), centre - inSamples[i] * h);
    path.lineTo(w + 5.0f, centre - inSamples[inCount - 1] * h);
    return path;
}

void PhaseDistortionEditor::UpdateFunctionCurve()
{
    if (mFunctionIndex < 0)
        return;
    const JuceCorvaneLib::DeclarativeUI::DataBlock block =
        GetParameterControllerAtIndex(size_t(mFunctionIndex))->GetData();
    const auto* samples = reinterpret_cast<const float*>(block.mData);
    // A null block counts as 0 samples and gives an empty path, which clears a curve drawn
    // earlier. The size is in bytes, 4 to a float.
    juce::Path path =
        BuildFunctionPath(getWidth(), getHeight(), PointSize(), samples, samples != nullptr ? block.mSize / 4 : 0);
    if (path == mFunctionPath)
        return;
    mFunctionPath.swapWithPath(path);
    ++mFunctionRepaints;
    repaint();
}

// Only points whose colour differs are changed and repainted, so calling this after each operation
// that may create points costs little.
void PhaseDistortionEditor::Recolour()
{
    for (auto& point : mPointComponents)
        if (point->mPointColour != mSegmentColour)
        {
            point->mPointColour = mSegmentColour;
            point->repaint();
        }
}

void PhaseDistortionEditor::UpdateAfterChildrenLoading()
{
    BasicMultiPointEnvelopEditor::UpdateAfterChildrenLoading();
    Recolour();
    UpdateFunctionCurve();
}

void PhaseDistortionEditor::CreateChildren(bool inWriteLastPoint)
{
    BasicMultiPointEnvelopEditor::CreateChildren(inWriteLastPoint);
    Recolour();
}

int PhaseDistortionEditor::AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve, float inRightCurve)
{
    // The base class creates the point, so the recolouring has to follow it; the index is passed
    // on unchanged.
    const int index = BasicMultiPointEnvelopEditor::AddPoint(inPixelX, inPixelY, inWithUndo, inLeftCurve, inRightCurve);
    Recolour();
    return index;
}

void PhaseDistortionEditor::SetActivePointCount(int inCount)
{
    BasicMultiPointEnvelopEditor::SetActivePointCount(inCount);
    Recolour();
}

void PhaseDistortionEditor::ParameterValueChanged(int32_t inParamId)
{
    BasicMultiPointEnvelopEditor::ParameterValueChanged(inParamId);
    // The sign test comes first so that a negative index is not used for the id lookup.
    if (mFunctionIndex >= 0 && uint32_t(inParamId) == GetParamIdFromIdx(mFunctionIndex))
        UpdateFunctionCurve();
}

void PhaseDistortionEditor::PaintContent(juce::Graphics& g)
{
    // Calls SmartComponent directly and so passes over the painting of
    // BasicMultiPointEnvelopEditor; the envelope is drawn by PaintCurve at the end instead.
    SmartComponent::PaintContent(g);
    // The centre cross.
    g.setColour(juce::Colour(0x66151515u));
    if (getWidth() > 0)
        g.fillRect(0, getHeight() / 2, getWidth(), 1);
    if (getHeight() > 0)
        g.fillRect(getWidth() / 2, 0, 1, getHeight());
    // Stroke widths follow the height: at twice the reference height, 3 and 9 become 6 and 18.
    // Without a positive reference height the scale is 1, which also avoids dividing by 0.
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    if (!mFunctionPath.isEmpty())
        JuceCorvaneLib::ALookAndFeel::GetInstance()->StrokePathWithGlow(g, mFunctionPath, juce::Colour(0x666e94edu),
                                                                      3.0f * scale, 9.0f * scale);
    // The envelope itself on top, without the grid of the plain editor.
    PaintCurve(g);
}

} // namespace Corvane::Lumo
