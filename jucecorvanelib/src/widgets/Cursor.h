#pragma once
// Cursor ("cursor"): one discrete parameter shown as a thin bar at the value's place along a
// track, vertical (the value grows upwards) or "horizontal" (it grows to the right), with an
// optional translucent overlay beyond the bar ("upper-overlay-color") and an optional handle, the
// child "<name>_CursorSelector" (shown only while the pointer is over the cursor with
// "selector-hover-only"). A drag of the bar or of the handle sets the step under the pointer, as
// one edit gesture; the pointer is hidden during the drag and comes back on the bar.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Cursor : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::ISmartComponentListener
{
public:
    static Cursor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    Cursor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    // CException for margins across the drag direction.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // Places bar, overlay and handle for the stored value (no repaint).
    void UpdateCursorPosition();
    // The step under the position (the cursor's coordinates), written when it changes.
    void SetValueFromMouse(juce::Point<float> inPosition);

    juce::Rectangle<float> GetBar() const { return mBar; }
    juce::Rectangle<float> GetOverlay() const { return mOverlay; }
    DeclarativeUI::SmartComponent* GetSelector() const { return mSelector; }
    float GetValue() const { return mValue; }

private:
    void UpdateSizes();
    DeclarativeUI::IParameterController* Controller() const;
    juce::MouseCursor ResizeCursor() const;
    void StartUnboundedDrag(const juce::MouseEvent& inEvent);
    void EndDrag(const juce::MouseEvent& inEvent);

    float mValue = 0.0f;
    bool mHorizontal = false;
    juce::Rectangle<float> mBar;
    float mThickness = 5.0f;
    juce::Colour mCursorColour{0xff000000};
    float mCornerSize = 0.0f;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    float mMarginTop = 0.0f, mMarginBottom = 0.0f, mMarginLeft = 0.0f, mMarginRight = 0.0f;
    bool mSelectorHoverOnly = false;
    bool mSelectorClampToEdges = false;
    juce::Colour mUpperOverlayColour{0x00ffffff};
    juce::Rectangle<float> mOverlay;
};

} // namespace Corvane::JuceCorvaneLib
