#pragma once
// Flex ("flex-horizontal", "flex-vertical"): a container that lays its named children out in a
// row or a column with the toolkit's flex box. Each child brings its flex-item settings from its
// own element ("flex", "flex-order", "align-self", min/max sizes, "flex-margin-*"). The container
// lays out again when it is resized, shown or hidden, and when a child is resized, destroyed, or
// shown or hidden (unless "ignore-visible-state": hidden children then take part as well). With
// "adapt-to-children-length" its length along its growth axis follows its content, at once or,
// with "animate-resize", eased over "animation-duration" milliseconds.
//
// Derived containers may set the flex box and the fill flags themselves and call PerformLayout.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class Flex : public SmartComponent, public ISmartComponentListener, public juce::Timer
{
public:
    // Throws CException "<attribute>: '<value>' doesn't exist." for a name outside its table.
    static Flex* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                        bool inHorizontal);
    explicit Flex(const std::string& inName);
    ~Flex() override;

    void InitFlexFromXML(const rapidxml::xml_node<char>* inNode, SShared& ioShared, const rapidxml::xml_node<char>* inStyle,
                     bool inHorizontal);

    void setVisible(bool inVisible) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void InitAsynchronouslyAtTheEnd() override;
    void UpdateLayout() override;
    void ShowingChanged(bool inShowing) override;
    void AddNamedChild(SmartComponent* inChild) override;
    std::unique_ptr<SmartComponent> ReleaseNamedChild(const std::string& inName) override;
    void RemoveNamedChild(SmartComponent* inChild) override;
    void DeleteNamedChild(SmartComponent* inChild) override;
    const AttributesMap& GetAttributesMap() const override;
    bool IsFlexContainer() const override { return true; }

    void onSmartComponentResized(SmartComponent* inChild) override;
    void onSmartComponentDestroyed(SmartComponent* inChild) override;
    void onSmartComponentShowingChanged(SmartComponent* inChild, bool inShowing) override;
    void timerCallback() override;

    // Lays the children out (nothing before the view is built, while hidden unless asked, while
    // laying out or while a resize animation runs).
    virtual void PerformLayout();
    // One tick of the resize animation.
    void AnimateResizeStep();
    void SetDirection(int32_t inDirection);
    void SetWrap(int32_t inWrap);

    bool IsAnimating() const { return mAnimating; }
    bool GrowsVertically() const { return mGrowsVertically; }
    bool IsFarItemLast() const { return mFarItemIsLast; }
    // The milliseconds the resize animation reads (the steady clock; tests give their own).
    static std::function<int64_t()> sClock;

protected:
    void UpdateGrowth();
    void StopAnimation();
    void ResizeTo(int inLength);

    bool mIgnoreVisibleState = false;
    bool mIgnoreOwnVisibleState = false;
    bool mForceScaleResize = true;
    bool mInitialised = false;
    bool mAdaptToChildrenLength = false;
    int32_t mUnboundedLength = 100000;
    bool mAnimateResize = false;
    bool mFarItemIsLast = true;
    bool mGrowsVertically = false;
    // The flex box's settings as the toolkit's enumerators number them.
    int32_t mDirection = 0;
    int32_t mWrap = 0;
    int32_t mAlignContent = 1;
    int32_t mAlignItems = 1;
    int32_t mJustifyContent = 0;
    juce::FlexBox mFlexBox;
    bool mAnimating = false;
    double mProgress = 0.0;
    double mRate = 0.0;
    int32_t mTargetLength = 0;
    int32_t mStartLength = 0;
    int32_t mLengthDelta = 0;
    int32_t mAnimationDuration = 500;
    int64_t mLastTick = 0;
    bool mGrowing = false;
    int32_t mFramesPerSecond = 1000;
    int32_t mEasingType = 2;
    bool mFillWidth = false;
    bool mFillHeight = false;
    bool mInLayout = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
