#pragma once
// The two-parameter pads. XYPad ("xypad"): a press or a drag sets its "XYPad X" and "XYPad Y"
// parameters from the mouse and moves its child "<name> Pin" to show them (X grows to the right,
// Y upwards; the pin stays inside the pad); an optional "XYPad Lock" parameter, unless
// "force-lock", hides the pin when the mouse leaves go while Lock is 0. XYParameterPin
// ("xyparameterpin"): a small component placed inside its parent by its two parameters (first X,
// second Y) and dragged to change them; moves caused by parameter changes glide over "time-ms"
// in 20 ms steps; a double click (on its parent too with "reset-from-parent") resets both.
// A press to its release is one edit gesture of both parameters.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class XYPad : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    // CException "XYPad <name>: needs to have at least X and Y params." with fewer than two.
    static XYPad* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    XYPad(const std::string& inName, DeclarativeUI::ParamListDescription inParams);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // CException without the pin child.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The values a pin centred on the pixel stands for.
    virtual juce::Point<float> PositionToValues(int inX, int inY) const;
    void UpdatePinPosition();
    void SetPinHovered(bool inHovered);

    SmartComponent* GetPin() const { return mPin; }
    juce::Point<float> GetValues() const { return {mX, mY}; }
    bool IsPinHovered() const { return mPinHovered; }

    bool mJumpToMouse = true;
    bool mForceLock = true;

private:
    bool HitsPin(juce::Point<int> inPosition) const;
    // X then Y from the mouse, the pin placed.
    void WriteFromMouse(juce::Point<int> inPosition);
    bool LockIsOff() const;
    DeclarativeUI::IParameterController* Role(size_t inRole) const;

    SmartComponent* mPin = nullptr;
    SmartComponent* mPinHover = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mDraggingPin = false;
    bool mPinHovered = false;
    bool mGestureOpen = false;
};

class XYParameterPin : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::ISmartComponentListener
{
public:
    static XYParameterPin* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    XYParameterPin(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~XYParameterPin() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void parentSizeChanged() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    bool GetShouldSaveBounds() const override { return false; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent& inEvent) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;

    // Places the pin from its values (gliding when animated and placed before).
    void UpdatePosition(bool inAnimate);
    // One step of the glide.
    void AnimationStep();
    void SetAnimationTime(int inMilliseconds);
    bool IsAnimating() const;
    juce::Point<float> GetValues() const { return {mX, mY}; }
    juce::Point<int> GetAnimationTarget() const { return mTarget; }

    bool mResetFromParent = false;

private:
    class Timer;
    juce::Point<int> TargetOf(float inX, float inY) const;
    void LookUpParent();

    DeclarativeUI::SmartComponent* mParent = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mAnimationMs = 0;
    juce::Point<int> mStart;
    juce::Point<int> mTarget;
    std::chrono::steady_clock::time_point mStartTime;
    bool mPlaced = false;
    juce::Point<int> mDragStart;
    bool mGestureOpen = false;
    bool mListening = false;
    std::unique_ptr<Timer> mTimer;
};

} // namespace Corvane::JuceCorvaneLib
