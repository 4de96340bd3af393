#pragma once
// Ribbon: a touch strip bound to one parameter, as a pitch ribbon works. A press takes its point
// as the centre (snapped to the ends within 2 % of them); a drag right or left of it moves the
// parameter above or below 0.5, one full width of travel worth 0.5; the release springs it back to
// 0.5 within the press's edit gesture. The cursor image (the "image" attribute, drawn as a square
// of the strip's height) shows the finger, or the value when it changes from elsewhere, and goes
// one second after the value has come back to the centre.
// Threads: message thread (mouse, parameter notifications and the timer).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstdint>
#include <string>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;

class Ribbon : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kHideDelayMs = 1000;

    // The element "ribbon"; CException without "image" or for an image that is not found.
    static Ribbon* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~Ribbon() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    bool IsCursorShown() const { return mShown; }
    int32_t GetTouchX() const { return mTouchX; }
    // The cursor's left edge as the next paint draws it.
    int32_t CursorLeft() const;
    bool IsHideTimerRunning() const { return isTimerRunning(); }
    // What the timer does when it fires.
    void timerCallback() override;

private:
    float Value() const;
    int ImageWidth() const;

    bool mShown = false;
    int32_t mTouchX = -1;
    int32_t mDragX = -1;
    bool mDragging = false;
    bool mPressed = false;
    bool mReturning = false;
};

} // namespace Corvane::JuceCorvaneLib
