// The parameter-bound multi-point editor's construction from its element, its slots and signals,
// its status, and its grid and playback marker.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using Node = rapidxml::xml_node<char>;

BasicMultiPointEnvelopEditor* BasicMultiPointEnvelopEditor::Create(const Node* inNode, const std::string& inName,
                                                                   SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(inName, ioShared.mParamControllerGenerator,
                                                                 parameters.mParamIds);
    editor->InitFromXML(parameters.mParamNames, inNode, ioShared);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *editor, false);
    return editor.release();
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& inName,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           const std::vector<uint32_t>& inParamIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inParamIds, this)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSlot<void(int)>("ShowRandom", SignatureIndexOf<void(int)>, [this](int inValue) {
        const bool show = inValue != 0;
        if (show == mShowRandom)
            return;
        mShowRandom = show;
        CreateChildren(false);
    });
    RegisterSignal("SendLastPtPosition", SignatureIndexOf<void(double)>, &mSendLastPtPositionSignal);
    RegisterSlot<void()>("LastPtPositionAsked", SignatureIndexOf<void()>, [this] { SendLastPointPosition(); });
    RegisterSignal("IsFirstPointSelected", SignatureIndexOf<void(int)>, &mIsFirstPointSelectedSignal);
    RegisterSignal("IsLastPointSelected", SignatureIndexOf<void(int)>, &mIsLastPointSelectedSignal);
    RegisterSlot<void(int, int)>("Status", SignatureIndexOf<void(int, int)>, [this](int inEditor, int inStatus) {
        if (mIndex == inEditor + 1)
            SetStatus(inStatus);
    });
    RegisterSlot<void(double, double)>("SetGridSize", SignatureIndexOf<void(double, double)>, [this](double inX, double) {
        const int cells = int(3.0f * float(inX));
        mGridSize = cells <= 0 ? 128 : cells == 1 ? 64 : 32;
        repaint();
    });
    RegisterSlot<void()>("ResetEditedPoint", SignatureIndexOf<void()>, [this] { SelectPoint(0, true); });
    RegisterSlot<void(int)>("SetEditedPoint", SignatureIndexOf<void(int)>, [this](int inIndex) { SelectPoint(inIndex, true); });
    RegisterSlot<void(int)>("UpdatingParamBlock", SignatureIndexOf<void(int)>,
                            [this](int inValue) { mUpdatingParamBlock = inValue > 0; });
    SetStatus(3);
}

void BasicMultiPointEnvelopEditor::BuildParamIndexLists()
{
    const int m = mMaxPointCount;
    mPointParamIndices.clear();
    mCurveParamIndices.clear();
    for (int i = 0; i < m; ++i)
    {
        mPointParamIndices.push_back(mHasLevel ? 2 * i : i);
        if (mHasLevel)
            mPointParamIndices.push_back(2 * i + 1);
    }
    if (m < 2)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
    if (!mHasTension)
        return;
    for (int j = 0; j + 1 < m; ++j)
        mCurveParamIndices.push_back(2 * m + j);
    if (mCurveParamIndices.empty())
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 1 segment");
}

// Names are recognised in list order; for each the first matching test wins.
void BasicMultiPointEnvelopEditor::ReadAuxiliaryNames(const std::vector<std::string>& inParamNames, const Node* inNode,
                                                      const Node* inStyle)
{
    const int m = mMaxPointCount;
    const auto number = [](const std::string& inName, size_t inFrom) {
        size_t end = inFrom;
        while (end < inName.size() && std::isdigit(static_cast<unsigned char>(inName[end])) != 0)
            ++end;
        return end == inFrom ? 0L : std::strtol(inName.substr(inFrom, std::min<size_t>(end - inFrom, 9)).c_str(), nullptr, 10);
    };
    const auto random = [&](int inEntry, int inListIndex) {
        if (mRandomParamIndices.empty())
            mRandomParamIndices.assign(size_t(mHasLevel ? 2 * m : m), -1);
        mRandomParamIndices[size_t(inEntry)] = inListIndex;
    };
    const std::pair<const char*, int*> contained[] = {
        {"Edited Point", &mEditedPointParam},      {"Edited X", &mEditedXParam},
        {"Edited Y", &mEditedYParam},              {"Feedback Current Phase", &mPhaseSegmentParam},
        {"Current Phase Position", &mPhasePositionParam}, {"Bipolar", &mBipolarParam},
        {"Added Point", &mAddedPointParam},        {"Removed Point", &mRemovedPointParam},
        {"LinkFirstAndLast", &mLinkParam},         {"Scale", &mScaleParam},
        {"Snap To Grid", &mSnapParam},
    };
    for (size_t i = 0; i < inParamNames.size(); ++i)
    {
        const std::string& name = inParamNames[i];
        const int listIndex = int(i);
        if (name == "EnvelopLastActivePointIndex")
        {
            mActivePointCountParam = listIndex;
            continue;
        }
        bool matched = false;
        for (const auto& [text, member] : contained)
            if (name.find(text) != std::string::npos)
            {
                *member = listIndex;
                matched = true;
                if (member == &mSnapParam)
                    XMLUtils::GetRequiredAttribute("grid-size", inNode, inStyle);
                break;
            }
        if (matched)
            continue;
        if (name.rfind("RandX", 0) == 0)
        {
            const long n = number(name, 5);
            if (n >= 1 && n <= m)
                random(mHasLevel ? int(n - 1) * 2 : int(n - 1), listIndex);
        }
        else if (mHasLevel && name.rfind("RandY", 0) == 0)
        {
            const long n = number(name, 5);
            if (n >= 1 && n <= m)
                random(int(2 * n - 1), listIndex);
        }
    }
}

void BasicMultiPointEnvelopEditor::InitFromXML(const std::vector<std::string>& inParamNames, const Node* inNode,
                                               SShared& ioShared)
{
    IMultiPointEnvelopeEditor::InitFromXML(inParamNames, inNode, ioShared);
    mParamNames = inParamNames;
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    ReadAuxiliaryNames(inParamNames, inNode, style);
    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, constants);
    };
    const auto colour = [&](const char* inName) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(juce::Colour(0u));
    };
    const auto real = [&](const char* inName, double inDefault) {
        return XMLUtils::GetDoubleAttribute(inName, inNode, style, constants, inDefault,
                                            double(std::numeric_limits<float>::max()));
    };
    mIndex = XMLUtils::GetBoundedAttribute<int32_t>("index", inNode, style, 1, constants, INT32_MAX);
    mSustainPointImage = XMLUtils::GetResolvedStringAttribute(ioShared, "sustain-point-img", inNode, style, "");
    // A subclass's constructor may have chosen other defaults than these two; the element overrides them.
    mHasTension = flag("has-tension", mHasTension);
    mDisplayColour = colour("display-color");
    mHighlightColour = colour("hl-color");
    mLinkFirstAndLast = flag("link-first-last", false);
    mZeroFirstAndLast = flag("zero-first-last", false);
    mZeroLastY = flag("zero-last-y", mZeroLastY);
    mShowRandom = flag("show-random", false);
    mDisplayGrid = flag("display-grid", true);
    if (const double magnetism = real("magnetism", -1.0); magnetism >= 0.0 && magnetism <= 0.5)
        mMagnetism = float(magnetism);
    mDisplayFeedbackLine = flag("display-feedback-line", false);
    if (mSnapParam != -1)
    {
        mGridSize = XMLUtils::GetBoundedAttribute<int32_t>("grid-size", inNode, style, -1, constants, INT32_MAX);
        mGridSizeY = XMLUtils::GetBoundedAttribute<int32_t>("grid-size-y", inNode, style, -1, constants, INT32_MAX);
    }
    mGridAlpha = float(real("grid-color-alpha", 0.08));
    mSnapGridFactor = float(real("grid-color-alpha-snap-to-grid-factor", 2.5));
    mQuarterLineFactor = float(real("grid-color-alpha-quarter-line-factor", 2.8));
    mInvertLinkParam = flag("invert-link-param", false);
    mActiveColour = mSegmentColour;
    BuildParamIndexLists();
}

// ---- status --------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::SetStatus(int inStatus)
{
    mStatus = inStatus;
    if (inStatus != 0)
        toFront(false);
    else
        toBack();
    SetInteractive(inStatus == 3);
    mDrawAlpha = inStatus != 0;
    mDrawGlow = inStatus == 3;
    switch (inStatus)
    {
    case 0: mSegmentColour = mHighlightColour.withAlpha(juce::uint8(0x33)); break;
    case 1:
        mSegmentColour = mDisplayColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 2:
        mSegmentColour = mHighlightColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 3:
        mSegmentColour = mActiveColour;
        mFillAlpha = mAlphaMultiplier * 0.1f;
        break;
    default: break;
    }
    setInterceptsMouseClicks(inStatus == 3, inStatus == 3);
    repaint();
}

float BasicMultiPointEnvelopEditor::GetLastPointPosition()
{
    if (!ShownInItsView(*this))
        return 0.0f;
    if ((mStatus != 2 && mStatus != 3) || mPointComponents.empty() || getWidth() <= 0)
        return 0.0f;
    return float(double(LastPointRight()) / double(getWidth()));
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || mPointComponents.empty() || getWidth() <= 0)
        return;
    mSendLastPtPositionSignal(double(LastPointRight()) / double(getWidth()));
}

int BasicMultiPointEnvelopEditor::LastPointRight() const
{
    const DraggablePoint& last = *mPointComponents.back();
    return last.getX() + last.getWidth();
}

// ---- painting ------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::PaintGrid(juce::Graphics& g)
{
    if (!mDisplayGrid)
        return;
    const juce::Colour base = mDrawable.mBorder.GetColour();
    const float factor = mGridAlpha * (mSnapEnabled ? mSnapGridFactor : 1.0f);
    const int baseAlpha = std::min(255, int(std::lround(factor * float(base.getAlpha()))));
    const int width = getWidth();
    const int height = getHeight();
    const auto lines = [&](int inCells, bool inColumns) {
        for (int i = 1; i <= inCells; ++i)
        {
            const float lineFactor = i % 4 == 0 && i != inCells ? mQuarterLineFactor : 1.0f;
            g.setColour(base.withAlpha(juce::uint8(std::min(255, int(std::lround(lineFactor * float(baseAlpha)))))));
            if (inColumns && height > 0)
                g.fillRect(int(int64_t(i) * width / inCells), 0, 1, height);
            else if (!inColumns && width > 0)
                g.fillRect(0, int(int64_t(i) * height / inCells), width, 1);
        }
    };
    if (mGridSize > 0)
        lines(mGridSize, true);
    if (mGridSizeY > 0)
        lines(mGridSizeY, false);
}

bool BasicMultiPointEnvelopEditor::GetPhaseMarker(juce::Point<float>& outCentre) const
{
    const int64_t p = mPhaseSegment;
    if (p <= 0 || p >= mActivePointCount || size_t(p) >= mPointComponents.size())
        return false;
    const juce::Point<int> from = CentreOf(int(p - 1));
    const juce::Point<int> to = CentreOf(int(p));
    const float x = float(from.x) + mPhaseFraction * float(to.x - from.x);
    const float y = from.x == to.x ? float(ZoomedY(from.y)) : float(SegmentYAt(int(p - 1), x));
    outCentre = {x, y};
    return true;
}

void BasicMultiPointEnvelopEditor::RepaintPhaseMarker()
{
    juce::Point<float> centre;
    juce::Rectangle<int> area;
    if (GetPhaseMarker(centre) && !mPointComponents.empty())
    {
        const float d = float(mPointComponents.front()->getHeight());
        const juce::Rectangle<float> marker = mDisplayFeedbackLine
                                                  ? juce::Rectangle<float>(centre.x - 0.2f * d, centre.y, 1.0f,
                                                                           float(getHeight()))
                                                  : juce::Rectangle<float>(centre.x - 0.2f * d, centre.y - 0.2f * d,
                                                                           0.4f * d, 0.4f * d);
        area = marker.getSmallestIntegerContainer().getIntersection(getLocalBounds());
    }
    if (!mPhaseMarkerArea.isEmpty())
        repaint(mPhaseMarkerArea);
    if (!area.isEmpty())
        repaint(area);
    mPhaseMarkerArea = area;
}

void BasicMultiPointEnvelopEditor::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    PaintGrid(g);
    PaintCurve(g);
    juce::Point<float> centre;
    if (!GetPhaseMarker(centre) || mPointComponents.empty())
        return;
    const float d = float(mPointComponents.front()->getHeight());
    g.setColour(mSegmentColour.withAlpha(juce::uint8(mDrawGlow ? 0xFF : 0x66)));
    if (mDisplayFeedbackLine)
        g.fillRect(centre.x - 0.2f * d, centre.y, 1.0f, float(getHeight()));
    else
        g.fillEllipse(centre.x - 0.2f * d, centre.y - 0.2f * d, 0.4f * d, 0.4f * d);
}

} // namespace Corvane::JuceCorvaneLib
