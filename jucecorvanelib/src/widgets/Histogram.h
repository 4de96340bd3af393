#pragma once
// Histogram, element "histogram": a row of bars, one per bound parameter, that shows and edits a
// harmonic spectrum (levels or phases). Bar i stands for harmonic i + 1. Four tools paint the
// bars (draw, line, erase, scale; or chosen by the modifier keys), shape slots fill them (sine,
// saw, triangle, square, triangle phases), a restriction locks groups of harmonics, "Animate"
// grows them from the neutral line, and the feedback mode only marks their levels. A press, its
// drags and its release are one edit of the parameters written.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Histogram : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    // The element's creator; CException when "bars-count" differs from the number of parameters.
    static Histogram* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              const std::vector<uint32_t>& inParamIds, bool inSigned, float inShift, bool inFeedbackMode,
              const std::string& inTooltipLabel);
    ~Histogram() override;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;

    void SetRestriction(int inMode);
    void SetBarValue(int inBar, float inLevel);
    void UpdateTooltip(int inX);
    void EditAt(int inX, int inY, juce::ModifierKeys inModifiers);
    void Animate();

    int BarAt(int inX) const;
    float LevelAt(int inY) const;
    float GetDisplayed(int inBar) const { return mDisplayed[size_t(inBar)]; }
    bool IsLocked(int inBar) const { return mLocked[size_t(inBar)]; }
    bool IsAnimating() const { return isTimerRunning(); }
    const std::string& GetTooltipText() const { return mTooltip; }
    // One animation step, as the timer runs it.
    void timerCallback() override;

    int mTool = 0;   // 0 draw, 1 line, 2 erase, 3 scale, 4 by modifier keys

private:
    void SetAll(const std::function<float(int)>& inValueOfBar);
    void Write(int inBar, float inValue, bool inNotify);
    void EndGesture();

    std::vector<uint32_t> mIds;
    std::vector<float> mDisplayed;
    std::vector<float> mAtPress;
    std::vector<bool> mLocked;
    int mBarCount;
    bool mSigned;
    float mShift;
    bool mPressed = false;
    bool mDragged = false;
    int mPressBar = -1;
    int mCurrentBar = -1;
    float mPressLevel = 0.0f;
    float mCurrentLevel = 0.0f;
    float mLastY = 0.0f;
    int mRestriction = 0;
    float mNeutral;
    std::vector<float> mTargets;
    int mAnimationStep = 0;
    bool mFeedbackMode;
    std::string mTooltipLabel;
    DeclarativeUI::Signal<void()> mAnimationSignal;
    std::vector<DeclarativeUI::IParameterController*> mGesture;
};

} // namespace Corvane::JuceCorvaneLib
