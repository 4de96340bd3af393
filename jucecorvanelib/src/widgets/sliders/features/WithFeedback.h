#pragma once
// WithFeedback (feature sets "feedback", "faderfeedback", "magneticfeedback" and the base of the
// modulation display): a value that comes back from the engine drawn over the slider, from the
// parameter titled "feedback". An ordinary parameter shows its value; a data parameter gives a
// window of floats or bytes ("feedback-data-type", "-offset", "-size"). With a history
// ("feedback-history-size") the slider shows the minimum, maximum and mean of the newest values
// (the mean over "feedback-smooth-window" of them), as a range or a span from the neutral point.
// The slots "ShowHideFeedback" and "HideShowFeedback", or the parameter titled "assigned" (one of
// its bytes with "use-assign-param-as-data"), switch it on and off, hiding the slider too with
// "hide-slider-if-not-assigned".
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class WithFeedback : public SliderFeature
{
public:
    enum FeedbackDataType : int32_t
    {
        kFloat = 0,
        kByte = 1,
    };
    // "float", "byte"; CException "<name>: feedback-data-type unknown: <text>".
    static FeedbackDataType ParseDataType(const std::string& inText, const std::string& inName);

    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    // Reads and checks the attributes against the feedback parameter's data size and registers
    // the three slots; CException for a float window of a size not a multiple of 4 or a window
    // beyond the data.
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void PaintFeature(juce::Graphics& g);
    void ParameterValueChanged(int32_t inParamId);

    // The statistics of a history of N values at most, oldest first (reversed with inReverse).
    static ValueRangeRecord ComputeRecord(const std::vector<float>& inHistory, size_t inHistorySize,
                                          uint32_t inSmoothWindow, bool inReverse);
    // Shows or hides the feedback (the show slots and the "assigned" parameter).
    void SetAssigned(bool inAssigned);

    bool mReverse = false;
    bool mHideMainParam = false;
    uint32_t mSmoothWindow = 0;
    bool mOverModulation = false;
    FeedbackDataType mDataType = kFloat;
    size_t mDataOffset = 0;
    size_t mCurrentDataOffset = 0;
    size_t mDataSize = 0;
    size_t mHistorySize = 0;
    juce::Colour mColour{0xFFFF0000u};
    bool mHideSliderIfNotAssigned = false;
    bool mAssigned = true;
    bool mDisplaySpan = false;
    bool mSmoothSpan = false;
    int32_t mFeedbackIndex = -1;
    int32_t mAssignedIndex = -1;
    ValueRangeRecord mRecord;
    std::vector<float> mHistory;
    bool mUseAssignParamAsData = false;
    size_t mDestinationIndex = 0;

protected:
    // The feedback value of an ordinary parameter (the slider's and the feature's reversal).
    float FeedbackValue() const;
    // The value window of a data parameter's block.
    DeclarativeUI::DataBlock Window(const DeclarativeUI::IParameterController& inController) const;
    void ClearHistory();
};

} // namespace Corvane::JuceCorvaneLib
