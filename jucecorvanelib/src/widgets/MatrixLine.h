#pragma once
// A matrix of on/off cells. MatrixLine ("matrixline") is one row bound to one parameter whose
// plain value is a bit field, one bit per cell ("nb-column" cells, 24 at most; "mask" says which
// exist): each cell shows "img-on" or "img-off", and a click on a cell toggles its bit in one edit.
// MatrixHighlight ("matrixhighlight") holds the rows: it draws grid lines through the cell
// centres ("color") and, while the pointer is over it, a cross-hair ("hl-color") through the
// cell under the pointer, which its rows tell it of ("mouse-to-parent", on by default).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // CException for an image that cannot be found.
    static MatrixLine* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MatrixLine(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId,
               uint32_t inMask, int32_t inColumns, bool inMouseToParent);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    bool IsHovered() const override { return isMouseOver(); }

    // The cells that are on (the parameter's plain value as a whole number).
    uint32_t GetBits() const;
    // The cell a press at x selects.
    int32_t ColumnAt(int inX) const;
    uint32_t GetMask() const { return mMask; }

private:
    uint32_t mMask;
    int32_t mColumns;
    float mColumnStep = 0.0f;
    int32_t mCellSize = 0;
    int32_t mHalfCell = 0;
    bool mMouseToParent;
};

class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static MatrixHighlight* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MatrixHighlight(const std::string& inName, int32_t inColumns, juce::Colour inGrid, juce::Colour inHighlight);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { mHover = true; }
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { mHover = false; }
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* inRow, const juce::MouseEvent& inEvent) override;

    int32_t GetHoveredColumn() const { return mHoveredColumn; }
    int32_t GetHoveredRowTop() const { return mHoveredRowTop; }
    bool IsPointerOver() const { return mHover; }
    const std::vector<int32_t>& GetColumnCentres() const { return mColumnCentres; }

private:
    int32_t mColumns;
    juce::Colour mGrid;
    juce::Colour mHighlight;
    float mColumnStep = 0.0f;
    int32_t mRowHeight = 0;
    int32_t mHalfRowHeight = 0;
    int32_t mFirstRowX = 0;
    std::vector<int32_t> mColumnCentres;
    std::vector<int32_t> mRowTops;
    int32_t mHoveredColumn = 0;
    int32_t mHoveredRowTop = 0;
    bool mHover = false;
};

} // namespace Corvane::JuceCorvaneLib
