/*
 * Keeps a local copy of a step pattern and synchronises it with a data parameter, a discrete
 * length parameter and a set of toggle buttons. The constructor validates both parameters and
 * collects the offered lengths, while the buttons are gathered only after the children have
 * loaded. Clicks and length changes alter the copy and write it out; a pattern notification goes
 * the other way, refreshing the copy, the buttons and the length parameter.
 */
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
constexpr const char* kRhythmOrigin = "RhythmicPatternEditor";
enum : size_t
{
    kRhythmPattern = 0,
    kRhythmLength = 1,
};

// A leading decimal integer (white space and a sign allowed before it); false without digits.
bool RhythmLeadingInteger(const std::string& inText, long& outValue)
{
    // strtol leaves end at begin when it finds no number; text after the digits is ignored, so "16
    // steps" gives 16.
    const char* begin = inText.c_str();
    char* end = nullptr;
    outValue = std::strtol(begin, &end, 10);
    return end != begin;
}
} // namespace

RhythmicPatternEditor* RhythmicPatternEditor::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    // The order of these names must match kRhythmPattern and kRhythmLength, which index mParamIds.
    return new RhythmicPatternEditor(
        inName, ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, {"pattern", "length"}));
}

RhythmicPatternEditor::RhythmicPatternEditor(const std::string& inName, ParamListDescription inParams)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), 2),
      ISmartComponentListener(inName + "_Listener")
{
    if (mParamIds[kRhythmPattern] == -1)
        throw CException(inName + ": Missing required parameter pattern.", kRhythmOrigin, __LINE__);
    const IParameterController* pattern = GetParameterController(mParamIds[kRhythmPattern]);
    if (pattern == nullptr || pattern->GetDataSize() == 0)
        throw CException("[RhythmicPatternEditor] " + inName + ": needs to have a data parameter", kRhythmOrigin, __LINE__);
    // An unbound length finds the default parameter, the pattern, which is not discrete.
    const IParameterController* length = GetParameterController(mParamIds[kRhythmLength]);
    if (length == nullptr || !length->IsDiscrete())
        throw CException("[RhythmicPatternEditor] " + inName + ": needs to have a discrete parameter for the pattern length",
                         kRhythmOrigin, __LINE__);
    for (const std::string& text : length->GetValueNames())
    {
        long value = 0;
        if (!RhythmLeadingInteger(text, value))
            throw CException("[RhythmicPatternEditor] " + inName + ": the length parameter must have integer discrete values",
                             kRhythmOrigin, __LINE__);
        // An entry's position equals its discrete value index, and ParameterValueChanged relies on
        // that in both directions, so no text may be skipped or sorted.
        mAllowedLengths.push_back(uint8_t(value & 0xFF));
    }
}

RhythmicPatternEditor::~RhythmicPatternEditor()
{
    // The list holds raw pointers, so the buttons must still exist when the editor is destroyed.
    for (Button* button : mStepButtons)
        button->RemoveListener(this);
}

void RhythmicPatternEditor::CollectSteps(juce::Component& inParent)
{
    for (juce::Component* child : inParent.getChildren())
    {
        // A button is entered before its own descendants are searched, which fixes the step
        // numbers.
        if (auto* button = dynamic_cast<Button*>(child))
            mStepButtons.push_back(button);
        CollectSteps(*child);
    }
}

void RhythmicPatternEditor::UpdateAfterChildrenLoading()
{
    // Appends to the list without clearing it first, so a second call would enter each button
    // twice.
    CollectSteps(*this);
    for (Button* button : mStepButtons)
        button->AddListener(this);
}

void RhythmicPatternEditor::WritePattern()
{
    // Only the length byte and the first 16 steps go out; the rest of the larger block stays
    // local.
    SetParamData(mParamIds[kRhythmPattern], {mBlock.data(), kStoredBytes}, false);
}

void RhythmicPatternEditor::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const auto found = std::find(mStepButtons.begin(), mStepButtons.end(), inComponent);
    if (found == mStepButtons.end())
        return;
    const auto step = size_t(found - mStepButtons.begin());
    if (1 + step >= kBlockBytes)
        return;
    // A step beyond the length is remembered but not sent. At length 8, step 10 sets byte 11,
    // which goes out with the next write.
    mBlock[1 + step] = (*found)->GetToggleState() ? 1 : 0;
    if (step < mBlock[0])
        WritePattern();
}

void RhythmicPatternEditor::ParameterValueChanged(int32_t inParamId)
{
    if (inParamId == mParamIds[kRhythmPattern])
    {
        const DataBlock data = GetParameterController(mParamIds[kRhythmPattern])->GetData();
        // Null data counts as size 0, so nothing is copied and the previous block stays.
        const size_t size = std::min<size_t>(data.mData != nullptr ? data.mSize : 0, kBlockBytes);
        std::copy(data.mData, data.mData + size, mBlock.begin());
        for (size_t i = 0; i < std::min(size, mStepButtons.size()) && 1 + i < kBlockBytes; ++i)
            mStepButtons[i]->SetToggleState(mBlock[1 + i] == 1);
        // The parameter takes the position, not the length itself: with lengths 4, 8 and 16, byte
        // 8 gives index 1. A length not offered sets 1.0, which the mapping further down reads as
        // the last entry.
        const auto length = std::find(mAllowedLengths.begin(), mAllowedLengths.end(), mBlock[0]);
        if (length != mAllowedLengths.end())
            SetParamDiscreteValue(mParamIds[kRhythmLength], int32_t(length - mAllowedLengths.begin()), false);
        else
            SetParamValue(mParamIds[kRhythmLength], false, 1.0f);
        return;
    }
    if (inParamId != mParamIds[kRhythmLength] || mAllowedLengths.empty())
        return;
    const IParameterController* controller = GetParameterController(mParamIds[kRhythmLength]);
    const auto count = long(mAllowedLengths.size());
    // Splits 0 to 1 into equal bins. With three lengths, 0.5 gives index 1, while 1.0 gives 3 and
    // needs the clamp to 2.
    const long index = std::clamp(long(std::floor(controller->GetValue() * float(count))), 0L, count - 1);
    const uint8_t length = mAllowedLengths[size_t(index)];
    if (length == mBlock[0])
        return;
    mBlock[0] = length;
    WritePattern();
    // Steps past the end keep their bytes in mBlock, so a longer length later brings them back
    // into use.
    for (size_t i = 0; i < mStepButtons.size(); ++i)
        mStepButtons[i]->setEnabled(i < length);
}

} // namespace Corvane::JuceCorvaneLib
