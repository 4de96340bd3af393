/*
 * Draws rows of on/off cells stored as the bits of a parameter, and a grid with a cross-hair
 * behind such rows. A row keeps no copy of its bits: painting and clicking read the parameter, a
 * click writes it back, and a change notification just repaints. Layout computes the column step
 * that both painting and hit testing use, so it has to run before either. After loading, a row
 * registers its parent as listener, and the pointer moves reported that way select the grid's
 * highlighted column and row.
 */
#include "jucecorvanelib/src/widgets/MatrixLine.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace DeclarativeUI;

// The bit field passes through a float when it is written, and a float holds whole numbers exactly
// only up to 2^24, so 24 cells is also the most that survive the trip.
constexpr int32_t kMatrixLineMaxColumns = 24;
constexpr uint32_t kCellBits = 0xFFFFFFu;

std::string Resolved(const SShared& inShared, const char* inName, const Node* inNode, const Node* inStyle)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    return attribute != nullptr ? inShared.ResolveText(XMLUtils::AttributeText(attribute)) : std::string();
}
} // namespace

// The caller owns the returned row. It stays in a unique_ptr until the end, so a missing image
// that throws does not leak it.
MatrixLine* MatrixLine::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    std::string onPath, offPath;
    // The prefix supplies both file names, and img-on or img-off then replaces its own one. An
    // empty result counts as not given.
    if (const std::string prefix = Resolved(ioShared, "img-path", inNode, style); !prefix.empty())
    {
        onPath = prefix + "On.png";
        offPath = prefix + "Off.png";
    }
    if (const std::string on = Resolved(ioShared, "img-on", inNode, style); !on.empty())
        onPath = on;
    if (const std::string off = Resolved(ioShared, "img-off", inNode, style); !off.empty())
        offPath = off;

    // Without the attribute the row has 24 columns. Text that is not a number reads as 0 and is
    // raised to 2 by the clamp.
    int32_t columns = kMatrixLineMaxColumns;
    if (const auto* count = inNode->first_attribute("nb-column"))
        columns = std::atoi(std::string(XMLUtils::AttributeText(count)).c_str());
    // Between 2 and 24 cells: one cell would leave no step between cells.
    columns = std::clamp(columns, 2, kMatrixLineMaxColumns);
    // A row without a mask has no cells: nothing is painted and no click toggles anything.
    uint32_t mask = 0;
    if (const auto* maskAttribute = XMLUtils::FindAttribute("mask", inNode, style))
    {
        const std::string text(XMLUtils::AttributeText(maskAttribute));
        // Base 0 lets the text choose its notation, so 31, 0x1F and 037 give the same mask.
        const uint32_t value = uint32_t(std::strtoul(text.c_str(), nullptr, 0));
        if (value == 0)
            CLOG("description", 3, "unknown mask :", text);
        // Shifting up and back drops mask bits beyond the last column. With 8 columns the shift is
        // 16, and 0x1FF becomes 0xFF.
        const uint32_t shift = uint32_t(kMatrixLineMaxColumns - columns);
        mask = ((value << shift) & kCellBits) >> shift;
    }
    bool toParent = true;
    if (const auto* attribute = XMLUtils::FindAttribute("mouse-to-parent", inNode, style))
        toParent = xml_tools::ParseBool(XMLUtils::AttributeText(attribute), "matrixline", "mouse-to-parent");

    auto line = std::make_unique<MatrixLine>(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId),
                                             mask, columns, toParent);
    if (!onPath.empty() && !line->SetImageAttributeFromPath("img-on", onPath))
        throw CException("Can't find image " + onPath + " for matrixline " + inName, "Create", __LINE__);
    if (!offPath.empty() && !line->SetImageAttributeFromPath("img-off", offPath))
        throw CException("Can't find image " + offPath + " for matrixline " + inName, "Create", __LINE__);
    IViewControlled::RegisterParamTooltip(line.get(), *line, ioShared.mParamTooltipManager, parameter);
    return line.release();
}

MatrixLine::MatrixLine(const std::string& inName, IParameterControllerGenerator* inGenerator, uint32_t inParamId,
                       uint32_t inMask, int32_t inColumns, bool inMouseToParent)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this), mMask(inMask), mColumns(inColumns),
      mMouseToParent(inMouseToParent)
{
}

uint32_t MatrixLine::GetBits() const
{
    const IParameterController* controller = GetParameterController(-1);
    // Rounded: the plain value of a normalised float lands beside the whole number it stands for.
    return uint32_t(std::max(0L, std::lround(controller->ToPlain(controller->GetValue()))));
}

// Moves each cell's hit area a quarter cell to the left of its image. At width 480, height 24 and
// 10 columns the step is about 50.67, so x 44 gives column 0 and x 45 gives column 1. The result
// can lie past the last column, so callers must check the range.
int32_t MatrixLine::ColumnAt(int inX) const
{
    return mColumnStep > 0.0f ? int32_t(float(mCellSize / 4 + inX) / mColumnStep) : 0;
}

void MatrixLine::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    mCellSize = getHeight();
    mHalfCell = getHeight() / 2;
    // Puts the first cell at the left edge and the last one against the right edge. Create's
    // minimum of two columns keeps the divisor above zero.
    mColumnStep = float(getWidth() - 2 * mHalfCell) / float(mColumns - 1);
    repaint();
}

void MatrixLine::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const uint32_t bits = GetBits();
    const juce::Image on = GetImageAttribute("img-on");
    const juce::Image off = GetImageAttribute("img-off");
    for (int32_t i = 0; i < mColumns; ++i)
    {
        // A masked-out cell still takes up its column, so the others keep their positions.
        if ((mMask & (1u << i)) == 0)
            continue;
        const juce::Image& image = (bits & (1u << i)) != 0 ? on : off;
        if (!image.isValid())
            continue;
        const int x = int(float(i) * mColumnStep);
        // An odd height makes the last cell one pixel too wide, because mHalfCell is rounded down:
        // at width 240, height 25 and 10 columns it starts at 216 and is cut from 25 to 24.
        const int w = x + mCellSize > getWidth() ? getWidth() - x : mCellSize;
        g.drawImage(image, x, 0, w, mCellSize, 0, 0, image.getWidth(), image.getHeight());
    }
}

void MatrixLine::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    const int32_t column = ColumnAt(inEvent.getPosition().x);
    // The range tests must come before the shift, since ColumnAt may return a column that does not
    // exist.
    if (column >= 0 && column < mColumns && (mMask & (1u << column)) != 0)
    {
        IParameterController* controller = GetParameterController(-1);
        // Only the pressed cell's bit flips; the other bits, including those outside the mask, go
        // back as they were read.
        const uint32_t bits = GetBits() ^ (1u << column);
        BeginNotifiedParamsGesture();
        SetNotifiedParamsValue(true, controller->ToNormalised(float(bits)));
        EndNotifiedParamsGesture();
    }
    SmartComponent::mouseDown(inEvent);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter(inEvent);
}

void MatrixLine::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(inEvent);
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    // With the flag off no listener is added, so the parent hears nothing through this row. A
    // parent that is not a listener is skipped.
    if (!mMouseToParent)
        return;
    if (auto* listener = dynamic_cast<ISmartComponentListener*>(getParentComponent()))
        AddListener(listener);
}

void MatrixLine::ParameterValueChanged(int32_t /*inParamId*/)
{
    repaint();
}

// ---- MatrixHighlight ----------------------------------------------------------------------------

MatrixHighlight* MatrixHighlight::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    int32_t columns = 0;
    if (const auto* count = inNode->first_attribute("columns"))
        columns = std::atoi(std::string(XMLUtils::AttributeText(count)).c_str());
    // A default juce::Colour is fully transparent, so lines whose colour attribute is absent do
    // not show.
    juce::Colour grid, highlight;
    if (const auto* colour = inNode->first_attribute("color"))
        grid = AColour::GetColourFromAttribute(colour, ioShared);
    if (const auto* colour = inNode->first_attribute("hl-color"))
        highlight = AColour::GetColourFromAttribute(colour, ioShared);
    return new MatrixHighlight(inName, columns, grid, highlight);
}

MatrixHighlight::MatrixHighlight(const std::string& inName, int32_t inColumns, juce::Colour inGrid,
                                 juce::Colour inHighlight)
    : SmartComponent(inName), ISmartComponentListener(inName), mColumns(inColumns), mGrid(inGrid),
      mHighlight(inHighlight), mColumnCentres(size_t(std::max(inColumns, 0)), 0)
{
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mRowTops.resize(size_t(getNumChildComponents()));
    // Measured again now that the rows exist; a layout without children returns before it sets any
    // geometry.
    UpdateLayout();
}

void MatrixHighlight::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (getNumChildComponents() == 0)
        return;
    // The first child stands for all rows: its x, width and height place every column centre, so
    // rows need the same bounds apart from their y. The column count must also match the rows'
    // own, or the lines miss the cells.
    const juce::Component& first = *getChildComponent(0);
    mFirstRowX = first.getX();
    mRowHeight = first.getHeight();
    mHalfRowHeight = mRowHeight / 2;
    mColumnStep = mColumns > 1 ? float(first.getWidth() - mRowHeight) / float(mColumns - 1) : 0.0f;
    mRowTops.resize(size_t(getNumChildComponents()));
    for (size_t i = 0; i < mRowTops.size(); ++i)
        mRowTops[i] = getChildComponent(int(i))->getY();
    // With the first row at x 10, 240 wide and 24 high, and 10 columns, the step is 24 and column
    // 2 is centred at 12 + 10 + 48 = 70.
    for (size_t j = 0; j < mColumnCentres.size(); ++j)
        mColumnCentres[j] = mRowHeight / 2 + mFirstRowX + int32_t(float(j) * mColumnStep);
}

void MatrixHighlight::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mColumnCentres.empty() || mRowTops.empty())
        return;
    const float thin = 0.005f * float(getHeight());
    const float thick = 0.01f * float(getHeight());
    // Vertical lines stop at the middle of the last child, which therefore has to be the lowest
    // row.
    const float bottom = float(mHalfRowHeight + mRowTops.back());
    const float width = float(getWidth());
    g.setColour(mGrid);
    for (const int32_t centre : mColumnCentres)
        g.drawLine(float(centre), 0.0f, float(centre), bottom, thin);
    for (const int32_t top : mRowTops)
        g.drawLine(0.0f, float(mRowHeight / 2 + top), width, float(mRowHeight / 2 + top), thin);
    // When the pointer is away the cross-hair is still drawn, but in a colour with zero alpha, so
    // it leaves no mark.
    g.setColour(mHover ? mHighlight : juce::Colour(0x00FFFFFFu));
    if (mHoveredColumn >= 0 && size_t(mHoveredColumn) < mColumnCentres.size())
    {
        const float x = float(mColumnCentres[size_t(mHoveredColumn)]);
        g.drawLine(x, 0.0f, x, bottom, thick);
    }
    const float y = float(mRowHeight / 2 + mHoveredRowTop);
    g.drawLine(0.0f, y, width, y, thick);
}

void MatrixHighlight::onSmartComponentMouseMove(SmartComponent* inRow, const juce::MouseEvent& inEvent)
{
    const int32_t rowTop = inRow->getY();
    int32_t column = -1;
    if (mColumns >= 1)
    {
        // A column reaches half a step to either side of its centre, and the first match wins:
        // with centres 12 and 36, x 24 is 12 from both and gives column 0. With no match the
        // column stays -1 and only the horizontal line is drawn.
        const float tolerance = std::round(mColumnStep) * 0.5f;
        for (size_t j = 0; j < mColumnCentres.size() && column == -1; ++j)
            if (std::abs(float(inEvent.x - mColumnCentres[j])) <= tolerance)
                column = int32_t(j);
    }
    // Moves within the same cell change nothing, so they cause no repaint.
    if (column != mHoveredColumn || rowTop != mHoveredRowTop)
    {
        mHoveredColumn = column;
        mHoveredRowTop = rowTop;
        repaint();
    }
    SmartComponent::mouseMove(inEvent);
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& inEvent)
{
    mHover = true;
    repaint();
    SmartComponent::mouseEnter(inEvent);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& inEvent)
{
    // JUCE also sends an exit when the pointer passes from this component onto a child row; the
    // row's enter callback sets the flag again.
    mHover = false;
    repaint();
    SmartComponent::mouseExit(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
