#pragma once
// Status bars: the progress of a lengthy operation, a value in 0..1 or indeterminate (below 0 or
// above 1), with an optional status text.
//   StatusBar ("statusbar") hosts the toolkit's progress bar, which draws value and text itself.
//   ProgressBar ("progressbar") draws its own bar, a sweeping segment while indeterminate, and
//   the text over it.
//   CircularStatusBar ("circularstatusbar") draws the value as an arc round its centre.
// A bar follows a value given to ShowProgress (the polling bars read it every 100 ms while they
// are visible), its slot "SetProgress" (double), or, with "param", a progress parameter and an
// optional status-text parameter; then a hide timer ends the display "time-to-hide" ms after
// the operation completed.
// Threads: the message thread; a value given to ShowProgress is only read there.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    static constexpr int kHideTimer = 0;
    static constexpr int kPollTimer = 1;

    explicit IStatusBar(const std::string& inName);
    ~IStatusBar() override;

    // The value must stay valid until HideProgress.
    virtual void ShowProgress(double* inValue, bool inShowPercent, const std::string& inText) = 0;
    virtual void HideProgress() = 0;
    virtual bool IsInProgress() const = 0;
    void timerCallback(int inTimerId) override;
    void PaintContent(juce::Graphics& g) override;

    // "<text>: " (with inConcatenate and a text) or nothing, then the rounded percentage unless
    // the value is indeterminate.
    static std::string ProgressText(double inValue, const std::string& inText, bool inConcatenate);
    static bool IsIndeterminate(double inValue) { return !(inValue >= 0.0 && inValue <= 1.0); }

    double mProgress = 0.0;
    std::string mStatusText;
    bool mCloseOnHide = false;
};

class StatusBar : public IStatusBar
{
public:
    using IStatusBar::IStatusBar;
    ~StatusBar() override;
    void ShowProgress(double* inValue, bool inShowPercent, const std::string& inText) override;
    void HideProgress() override;
    bool IsInProgress() const override { return mToolkitBar != nullptr; }
    juce::ProgressBar* GetToolkitBar() const { return mToolkitBar.get(); }

private:
    std::unique_ptr<juce::ProgressBar> mToolkitBar;
};

class IPollingStatusBar : public IStatusBar
{
public:
    using IStatusBar::IStatusBar;
    void ShowProgress(double* inValue, bool inShowPercent, const std::string& inText) override;
    void HideProgress() override;
    bool IsInProgress() const override { return mRunning; }
    void timerCallback(int inTimerId) override;
    void visibilityChanged() override;

    bool mConcatenate = false;

protected:
    double* mPolledValue = nullptr;
    double mLastValue = 0.0;
    bool mRunning = false;
    bool mShowPercent = false;
    int mPollPeriodMs = 100;
};

class ProgressBar : public IPollingStatusBar
{
public:
    using IPollingStatusBar::IPollingStatusBar;
    void PaintContent(juce::Graphics& g) override;
    // The filled span of a width: the value's share, or the sweeping segment of an indeterminate
    // value at that clock time.
    static juce::Range<float> FilledSpan(double inValue, float inWidth, int64_t inMilliseconds);

    bool mFullHide = false;
};

class CircularStatusBar : public IPollingStatusBar
{
public:
    using IPollingStatusBar::IPollingStatusBar;
    void PaintContent(juce::Graphics& g) override;

    float mRadius = 0.0f;
    float mThickness = 1.0f;
};

// The parameter-bound bars: the first parameter is the progress, a second one (a data parameter)
// the status text. CException "StatusBar first param should be a float (Progress)" when the first
// is a data parameter, "StatusBar first param should be data (Status)" when the second is not one.
template <class T>
class StatusBarControlled : public T, public DeclarativeUI::IViewControlled
{
public:
    StatusBarControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const std::vector<uint32_t>& inParamIds, int inTimeToHideMs);
    void ParameterValueChanged(int32_t inParamId) override;

    int32_t mProgressParamId = -1;
    int32_t mStatusParamId = -1;
    int mTimeToHideMs = 1000;
};

// The creators of the three elements.
namespace StatusBars
{
DeclarativeUI::SmartComponent* CreateStatusBar(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared);
DeclarativeUI::SmartComponent* CreateProgressBar(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared);
DeclarativeUI::SmartComponent* CreateCircularStatusBar(const rapidxml::xml_node<char>* inNode,
                                                       const std::string& inName, SShared& ioShared);
} // namespace StatusBars

} // namespace Corvane::JuceCorvaneLib
