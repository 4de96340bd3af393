/*
 * Turns mouse gestures, slots and parameter changes into step values, and paints the row with its
 * grid, play position and inactive tail. A factory reads the XML attributes and builds the
 * component, whose constructor works out where each parameter group sits; the step list is filled
 * later, once the children are loaded, and until then the mouse handlers do nothing. Edits from
 * the pointer and from the slots meet in one write method that opens host gestures and an undo
 * transaction as needed, so each edit path must finish by closing them. Values read back from the
 * parameters then drive step colours, linked widths and the dimmed region.
 */
#include "jucecorvanelib/src/widgets/StepSequencer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/GridChoices.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kStepSequencerSource = "jucecorvanelib/src/widgets/StepSequencer";
// The largest finite float, passed as the upper limit for number attributes so that in practice
// they are not capped.
constexpr float kStepMaxFloat = 3.4028235e38f;

// A popup-menu press: the right button or Ctrl.
bool IsPopupClick(const juce::MouseEvent& inEvent)
{
    return inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown();
}

juce::Colour WithAlphaScaled(juce::Colour inColour, float inFactor)
{
    // The cap at 255 keeps a factor above 1 from wrapping in the uint8_t cast. For example, alpha
    // 255 with factor 0.35 gives 89.25, rounded to 89.
    return inColour.withAlpha(uint8_t(std::min(255.0f, std::round(float(inColour.getAlpha()) * inFactor))));
}
} // namespace

SStepSequencerAttribute SStepSequencerAttribute::Read(const Node* inNode, SShared& ioShared)
{
    SStepSequencerAttribute record;
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // An attribute found in neither the element nor its style leaves the colour as it was, so
    // whatever the record holds before the call acts as the default.
    const auto colour = [&](const char* inName, juce::Colour& ioColour) {
        if (const auto* attribute = XMLUtils::FindAttribute(inName, inNode, style))
            ioColour = AColour::GetColourFromAttribute(attribute, ioShared);
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto size = [&](const char* inName, size_t inDefault) {
        return XMLUtils::GetBoundedAttribute<size_t>(inName, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                     std::numeric_limits<size_t>::max());
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedAttribute<float>(inName, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                    kStepMaxFloat);
    };
    colour("accent-color", record.mAccentColour);
    colour("current-color", record.mCurrentColour);
    // The current colour is the default for the axis, so this copy must come after "current-color"
    // is read and before "axis-color" is looked up.
    record.mAxisColour = record.mCurrentColour;
    colour("axis-color", record.mAxisColour);
    record.mDrawGradient = flag("draw-gradient", true);
    if (record.mDrawGradient)
        record.mGradientAlpha = number("gradient-alpha", 0.3f);
    record.mResetValue = number("reset-value", 0.5f);
    record.mStepMargin = number("step-margin", 4.0f);
    record.mGlowOnAxis = flag("glow-on-axis", false);
    record.mMaxStep = size("max-step", record.mMaxStep);
    record.mMinStep = size("min-step", record.mMinStep);
    record.mLink = flag("link", true);
    record.mAccent = flag("accent", true);
    record.mAutoLayout = flag("auto-layout", false);
    record.mUniformStepsColour = flag("uniform-steps-color", false);
    colour("grid-color", record.mGridColour);
    record.mHorizontalGrid = size("horizontal-grid", 1);
    record.mVerticalGrid = size("vertical-grid", 1);
    return record;
}

StepSequencer* StepSequencer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = parameters.mParamIds;
    // A single id stands in when no list was given, with -1 meaning none. The constructor still
    // demands at least two ids.
    if (ids.empty() && parameters.mParamId != -1)
        ids.push_back(uint32_t(parameters.mParamId));
    // The unique_ptr frees the sequencer if a later setup call throws; on success release() hands
    // ownership to the caller.
    auto sequencer = std::make_unique<StepSequencer>(inName, SStepSequencerAttribute::Read(inNode, ioShared),
                                                     ioShared.mParamControllerGenerator, ids);
    sequencer->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(sequencer.get(), *sequencer, ioShared.mParamTooltipManager, parameters);
    return sequencer.release();
}

StepSequencer::StepSequencer(const std::string& inName, const SStepSequencerAttribute& inAttributes,
                             IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, {}, this), ISmartComponentListener(inName),
      mAttributes(inAttributes), mIds(inParamIds), mHorizontalGrid(inAttributes.mHorizontalGrid),
      mVerticalGrid(inAttributes.mVerticalGrid)
{
    const size_t n = mAttributes.mMaxStep;
    if (n < 2)
        throw CException("Invalid number of steps, must be at least 2", kStepSequencerSource, __LINE__);
    if (mIds.size() < 2)
        throw CException("[StepSequencer] Needs the length and the position parameters", kStepSequencerSource, __LINE__);
    // Links, then accents, then the grid choices, each group only when it is on.
    size_t next = 2;
    mFirstLink = next;
    if (mAttributes.mLink)
        next += n;
    mFirstAccent = next;
    if (mAttributes.mAccent)
        next += n;
    mGridChoiceA = next;
    mGridChoiceB = next + 1;
    if (mAttributes.mLink && mIds.size() < n + 2)
        throw CException("[StepSequencer] Not enough link parameters given", kStepSequencerSource, __LINE__);
    // mGridChoiceA is one past the last accent, so it doubles as the smallest list size that holds
    // them all: 34 ids for 16 steps with links and accents. The grid choices themselves may be
    // absent.
    if (mAttributes.mAccent && mIds.size() < mGridChoiceA)
        throw CException("[StepSequencer] Not enough accent parameters given", kStepSequencerSource, __LINE__);
    // The ids are passed in the order of mIds, because ParamValue checks an index against mIds and
    // then uses that same index to fetch the controller.
    Init(mIds);

    mLinkValues.assign(mAttributes.mLink ? n : 0, 0.0f);
    mAccentValues.assign(mAttributes.mAccent ? n : 0, 0.0f);
    for (size_t i = 0; i < mLinkValues.size(); ++i)
        mLinkValues[i] = ParamValue(mFirstLink + i);
    for (size_t i = 0; i < mAccentValues.size(); ++i)
        mAccentValues[i] = ParamValue(mFirstAccent + i);
    const auto index = [&](size_t inIndex) {
        const IParameterController* controller = GetParameterControllerAtIndex(inIndex);
        const int32_t count = controller->GetDiscreteValueCount();
        return count > 1 ? size_t(std::lround(controller->GetValue() * float(count - 1))) : size_t(0);
    };
    mPlayingStep = index(1);
    mActiveLength = index(0);
    // Divisions 1 to 24 are the fallback list; the value names of the second grid parameter
    // replace it below when that parameter exists.
    for (uint8_t k = 1; k <= 24; ++k)
        mGridChoicesB.push_back(k);
    if (mIds.size() > mGridChoiceA)
        mGridChoicesA = GridChoices::FromValueNames(GetParameterControllerAtIndex(mGridChoiceA)->GetValueNames());
    if (mIds.size() > mGridChoiceB)
        mGridChoicesB = GridChoices::FromValueNames(GetParameterControllerAtIndex(mGridChoiceB)->GetValueNames());
}

StepSequencer::~StepSequencer()
{
    for (SmartComponent* step : mSteps)
        step->RemoveListener(this);
}

uint32_t StepSequencer::IdAt(size_t inIndex) const
{
    return inIndex < mIds.size() ? mIds[inIndex] : kNoParam;
}

float StepSequencer::ParamValue(size_t inIndex) const
{
    // A position past the end of the list reads as 0, so callers can ask for an optional parameter
    // without testing for it first.
    return inIndex < mIds.size() ? GetParameterControllerAtIndex(inIndex)->GetValue() : 0.0f;
}

void StepSequencer::UpdateAfterChildrenLoading()
{
    mSteps.clear();
    for (juce::Component* child : getChildren())
        if (auto* step = dynamic_cast<SmartComponent*>(child))
            mSteps.push_back(step);
    // From here on one index serves mSteps, mLinkValues and mAccentValues alike.
    // UpdateStepAppearance indexes the value vectors by step without a bounds check and relies on
    // this equality.
    if (mSteps.size() != mAttributes.mMaxStep)
        throw CException("Incompatible number of steps and sliders in sequencer", kStepSequencerSource, __LINE__);
    // The first step's colours stand for the whole row. They must be read before
    // UpdateStepAppearance runs, since that overwrites the foreground with the playing or accent
    // colour.
    ADrawable& first = mSteps.front()->GetDrawable();
    mStepBackgroundColour = first.mBackground.GetColour();
    mStepColour = first.mForeground.GetColour();
    // Half-transparent black dims the inactive steps unless the first step is an ISlider whose
    // disabled colour is not fully transparent.
    mDimmingColour = juce::Colour(0x80000000u);
    if (const auto* slider = dynamic_cast<const ISlider*>(mSteps.front()); slider != nullptr && !slider->GetDisabledColour().isTransparent())
        mDimmingColour = slider->GetDisabledColour();
    for (SmartComponent* step : mSteps)
        step->AddListener(this);
    SetSliderOwnDrag(false);
    // The natural widths are recorded before UpdateStepAppearance stretches linked steps, because
    // they are what a step returns to when its link is switched off.
    mUnlinkedWidths.clear();
    if (mAttributes.mLink)
        for (SmartComponent* step : mSteps)
            mUnlinkedWidths.push_back(step->getWidth());
    UpdateStepAppearance();
}

// The sequencer takes every press over the row; a slider that drags itself gets the mouse back.
void StepSequencer::SetSliderOwnDrag(bool inOwnDrag)
{
    for (SmartComponent* step : mSteps)
    {
        // With both flags false, JUCE passes clicks on a step and its children through to the
        // sequencer, which is how one drag can cross several steps.
        step->setInterceptsMouseClicks(inOwnDrag, inOwnDrag);
        if (auto* slider = dynamic_cast<ISlider*>(step))
            slider->mUnboundedDrag = inOwnDrag;
    }
}

size_t StepSequencer::StepAt(float inX) const
{
    // Starting at 0 means a point left of the first step still picks it, and a point in a gap
    // picks the step to its left. With left edges at 0, 24 and 48, x = 22 gives step 0, x = 30
    // gives step 1 and x = 500 gives step 2.
    size_t step = 0;
    for (size_t i = 1; i < mSteps.size(); ++i)
        if (float(mSteps[i]->getX()) <= inX)
            step = i;
    return std::min(step, mSteps.empty() ? size_t(0) : mSteps.size() - 1);
}

void StepSequencer::mouseDown(const juce::MouseEvent& inEvent)
{
    // The check for an empty row also protects the direct use of mSteps[mAnchorStep] below, as
    // StepAt returns 0 when there are no steps.
    if ((!isEnabled() && !GetReactToMouseWhenDisabled()) || mSteps.empty())
        return;
    const float x = inEvent.position.x, y = inEvent.position.y;
    if (x < 0.0f || y < 0.0f)
        return;
    mPressed = true;
    mCurrentStep = mAnchorStep = StepAt(x);
    // With the line or reset tool selected, a popup-menu press falls through and draws like an
    // ordinary press.
    if (IsPopupClick(inEvent) && mActiveTool == kDraw)
    {
        // The pressed slider drags itself for this gesture.
        mActiveTool = kSliderDrags;
        mSelfDragging = mSteps[mAnchorStep];
        // The steps do not intercept the mouse, so the event is forwarded by hand, converted to
        // the slider's own coordinates. mouseDrag and mouseUp do the same until the gesture ends.
        mSelfDragging->mouseDown(inEvent.getEventRelativeTo(mSelfDragging));
        return;
    }
    // The anchor stays fixed for the whole gesture as the line tool's starting point. Since y
    // grows downwards it is inverted: height 200 and y = 50 give 0.75.
    mAnchorValue = (float(getHeight()) - y) / float(getHeight());
    DrawAt(x, y);
}

void StepSequencer::DrawAt(float inX, float inY)
{
    // The order matters: ApplyTool writes to mCurrentStep, so that is set first, and the cached
    // parameter values are refreshed before the steps are coloured and sized from them.
    mCurrentStep = StepAt(inX);
    ApplyTool(inX, inY);
    UpdateFromParameters();
    UpdateStepAppearance();
    repaint();
}

void StepSequencer::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mPressed)
        return;
    if (mActiveTool == kSliderDrags)
    {
        if (mSelfDragging != nullptr)
            mSelfDragging->mouseDrag(inEvent.getEventRelativeTo(mSelfDragging));
        return;
    }
    DrawAt(inEvent.position.x, inEvent.position.y);
}

void StepSequencer::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!mPressed)
        return;
    mPressed = false;
    if (mActiveTool == kSliderDrags && mSelfDragging != nullptr)
        mSelfDragging->mouseUp(inEvent.getEventRelativeTo(mSelfDragging));
    mSelfDragging = nullptr;
    // Undoes the temporary switch to kSliderDrags, so the next press uses the selected tool again.
    mActiveTool = mSelectedTool;
    EndGestures();
}

void StepSequencer::ApplyTool(float inX, float inY)
{
    // Dragging past the left edge writes nothing, whereas dragging above or below the row still
    // writes, with the value clamped to 1 or 0.
    if (inX < 0.0f)
        return;
    mCurrentValue = std::clamp((float(getHeight()) - inY) / float(getHeight()), 0.0f, 1.0f);
    switch (mActiveTool)
    {
    case kDraw: SetStepValue(mCurrentStep, mCurrentValue); break;
    case kLine:
    {
        // Press and pointer on the same step leave no line to interpolate, and count would be 0 in
        // the division below.
        if (mAnchorStep == mCurrentStep)
        {
            SetStepValue(mAnchorStep, mCurrentValue);
            break;
        }
        // The ends are ordered so that the unsigned subtraction cannot wrap and the loop runs left
        // to right in either drag direction. A press on step 2 at 0.2 with the pointer on step 6
        // at 0.6 gives count 4 and writes 0.2, 0.3, 0.4, 0.5 and 0.6. Steps drawn earlier in the
        // drag keep their last value when the line gets shorter.
        const bool anchorFirst = mAnchorStep < mCurrentStep;
        const size_t low = anchorFirst ? mAnchorStep : mCurrentStep;
        const float vLow = anchorFirst ? mAnchorValue : mCurrentValue;
        const float vHigh = anchorFirst ? mCurrentValue : mAnchorValue;
        const size_t count = anchorFirst ? mCurrentStep - mAnchorStep : mAnchorStep - mCurrentStep;
        for (size_t i = 0; i <= count; ++i)
            SetStepValue(low + i, vLow + float(i) * (vHigh - vLow) / float(count));
        break;
    }
    case kReset: SetStepValue(mCurrentStep, mAttributes.mResetValue); break;
    default: break;
    }
}

void StepSequencer::SetStepValue(size_t inStep, float inValue)
{
    if (inStep >= mAttributes.mMaxStep || inStep >= mSteps.size())
        return;
    SmartComponent* step = mSteps[inStep];
    auto* bound = dynamic_cast<IViewControlled*>(step);
    if (bound == nullptr || !bound->HasParameterController())
        return;
    IParameterController* controller = bound->GetParameterController(-1);
    // Repeated writes to the same step while the pointer stays on it reuse the open gesture. Only
    // a change of step closes one and begins another.
    if (step != mEdited)
    {
        // The host follows one edit gesture at a time: the step edited before closes its own,
        // and the gesture's steps make one undo step together.
        EndEditedStep();
        IUndoTransactions* undo = mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions()
                                                                           : nullptr;
        // A transaction that someone else already opened is joined, not nested. mTransactionOpen
        // stays false in that case, so EndGestures leaves closing it to its owner.
        if (undo != nullptr && !mTransactionOpen && !undo->IsTransactionOpen())
        {
            undo->BeginTransaction("Step sequencer");
            mTransactionOpen = true;
        }
        controller->BeginGesture();
        mEdited = step;
    }
    float position = std::clamp(inValue, 0.0f, 1.0f);
    // The first matching type takes the write. The last branch sets the controller directly,
    // without any slider's mapping.
    if (auto* slider = dynamic_cast<ISlider*>(step))
        slider->SetValueWithMapping(slider->GetCurrentParamId(), slider->mCustomMapping, false, position);
    else if (auto* plain = dynamic_cast<Slider*>(step))
        plain->SetValueFromGui(&position);
    else
        controller->SetValue(true, position);
}

void StepSequencer::EndEditedStep()
{
    if (mEdited != nullptr)
        if (auto* bound = dynamic_cast<IViewControlled*>(mEdited); bound != nullptr && bound->HasParameterController())
            bound->GetParameterController(-1)->EndGesture();
    mEdited = nullptr;
}

float StepSequencer::GetStepValue(size_t inStep) const
{
    if (inStep >= mSteps.size())
        return 0.0f;
    if (const auto* slider = dynamic_cast<const ISlider*>(mSteps[inStep]))
        return slider->GetPosition(-1);
    if (const auto* plain = dynamic_cast<const Slider*>(mSteps[inStep]); plain != nullptr && plain->HasParameterController())
    {
        const float value = plain->GetParameterController(-1)->GetValue();
        // A reversed Slider shows the complement of its parameter, so a stored 0.3 is returned as
        // 0.7.
        return plain->mReverse ? 1.0f - value : value;
    }
    return 0.0f;
}

void StepSequencer::EndGestures()
{
    // The last step's gesture closes before the transaction that contains it. The generator needs
    // no null check below, because mTransactionOpen is set only after its undo object was
    // obtained.
    EndEditedStep();
    if (mTransactionOpen)
        if (IUndoTransactions* undo = mParameterControllerGenerator->GetUndoTransactions())
            undo->EndTransaction();
    mTransactionOpen = false;
}

void StepSequencer::UpdateFromParameters()
{
    const size_t n = mAttributes.mMaxStep;
    for (size_t i = 0; i < mLinkValues.size(); ++i)
        mLinkValues[i] = ParamValue(mFirstLink + i);
    for (size_t i = 0; i < mAccentValues.size(); ++i)
        mAccentValues[i] = ParamValue(mFirstAccent + i);
    // The position is cut into n equal slices. With n = 16, 0.5 gives step 8, while 1.0 would give
    // 16 and is clamped to 15, the last valid index.
    mPlayingStep = size_t(std::clamp<long>(long(ParamValue(1) * float(n)), 0, long(n) - 1));
    // The length runs linearly from min step to max step and is rounded. With 1 and 16, a value of
    // 0.25 gives 1 + 3.75 = 4.75, so 5 steps.
    const float span = float(mAttributes.mMaxStep) - float(mAttributes.mMinStep);
    const auto length = size_t(std::max(0.0f, std::round(float(mAttributes.mMinStep) + span * ParamValue(0))));
    if (length != mActiveLength)
    {
        mActiveLength = length;
        repaint();
    }
}

void StepSequencer::UpdateStepAppearance()
{
    for (size_t i = 0; i < mSteps.size(); ++i)
    {
        SmartComponent* step = mSteps[i];
        juce::Colour colour = mStepColour;
        // The playing step's colour takes precedence over its accent.
        if (i == mPlayingStep)
            colour = mAttributes.mCurrentColour;
        else if (mAttributes.mAccent && mAccentValues[i] > 0.0f)
            colour = mAttributes.mAccentColour;
        // Colours and, below, widths are changed only when they differ, which spares repaints and
        // resizes as this runs on every drag event and most parameter changes.
        if (step->GetDrawable().mForeground.GetColour() != colour)
        {
            step->GetDrawable().mForeground.SetColour(colour);
            step->repaint();
        }
        // A linked step is widened up to the left edge of the next one, closing the gap: at x = 0
        // with its neighbour at 24, a 20 pixel step becomes 24 wide. The last step has no
        // neighbour and keeps its width.
        if (mAttributes.mLink && i + 1 < mSteps.size() && i < mUnlinkedWidths.size())
        {
            const int width = mLinkValues[i] > 0.0f ? mSteps[i + 1]->getX() - step->getX() : mUnlinkedWidths[i];
            if (width != step->getWidth())
                step->setSize(width, step->getHeight());
        }
    }
}

void StepSequencer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (mSteps.empty())
        return;
    const size_t n = mSteps.size();
    if (mAttributes.mAutoLayout)
    {
        const ADrawable& drawable = GetDrawable();
        // The border's line width is already scaled (at least 0.1 when there is one).
        const float border = drawable.GetBorderEnabled() ? drawable.mBorder.GetLineWidth() : 0.0f;
        const int gap = int(mAttributes.mStepMargin * GetScale());
        const float width = float(getWidth()) - 2.0f * border;
        // Steps are placed only if there is room for all the gaps and more than one pixel per
        // step. For 16 steps with a gap of 4 the threshold is 60 + 16 = 76.
        if (width - 2.0f * border > float(int(n - 1) * gap + int(n)))
        {
            int x = int(border);
            for (size_t i = 0; i < n; ++i)
            {
                // Each step takes an equal share of what is left after the remaining gaps, so
                // rounding errors are absorbed along the row. With no border, width 103, four
                // steps and gap 4, the widths are 23, 23, 23 and 22, ending exactly at 103. The
                // int casts matter: the gap count is negative here and would wrap as size_t.
                const int w = int(std::round((width - float(x) + float((int(i) - int(n - 1)) * gap)) / float(n - i)));
                mSteps[i]->setBounds(x, mSteps[i]->getY(), w, mSteps[i]->getHeight());
                x += gap + w;
            }
        }
    }
    if (mAttributes.mLink)
    {
        // Widths are taken again after the steps are placed and before links stretch them;
        // otherwise unlinking would restore sizes from the previous layout.
        mUnlinkedWidths.clear();
        for (SmartComponent* step : mSteps)
            mUnlinkedWidths.push_back(step->getWidth());
        UpdateStepAppearance();
    }
}

float StepSequencer::GridLineFactor(size_t inLine, size_t inDivisions)
{
    if (inDivisions <= 11)
        return 1.0f;
    if (inDivisions == 12)
        return inLine % 3 == 0 ? 1.0f : 0.35f;
    if (inDivisions == 16)
        return inLine % 4 == 0 ? 1.0f : 0.35f;
    if (inDivisions == 32 && inLine % 8 == 4)
        return 0.675f;
    return inLine % 8 == 0 ? 1.0f : 0.35f;
}

void StepSequencer::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float w = float(getWidth() - 2), h = float(getHeight() - 2);
    // At least one column avoids dividing by zero below. A vertical grid of 0 needs no such care,
    // as its loop then never runs.
    const size_t columns = std::max<size_t>(mHorizontalGrid, 1);
    juce::Colour last = mAttributes.mGridColour;
    for (size_t i = 0; i <= columns; ++i)
    {
        last = WithAlphaScaled(mAttributes.mGridColour, GridLineFactor(i, columns));
        g.setColour(last);
        g.drawRect(juce::Rectangle<float>(float(i) * w / float(columns) + 1.0f, 1.0f, 2.0f, h), 1.0f);
    }
    g.setColour(last);
    g.drawRect(juce::Rectangle<float>(1.0f, 1.0f, w, 2.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(1.0f, float(getHeight() - 1), w, 2.0f), 1.0f);
    g.setColour(WithAlphaScaled(mAttributes.mGridColour, 0.35f));
    for (size_t k = 1; k < mVerticalGrid; ++k)
        g.drawRect(juce::Rectangle<float>(1.0f, float(k) * h / float(mVerticalGrid) + 1.0f, w, 2.0f), 1.0f);
    // The step columns in groups of four, every other group fainter.
    juce::Colour previous;
    for (size_t group = 0; group * 4 < mSteps.size(); ++group)
    {
        juce::Colour colour = mStepBackgroundColour;
        // Comparing with the previous group's colour produces the alternation: a full group is
        // followed by a faint one, and a faint one by a full one.
        if (group > 0 && !mAttributes.mUniformStepsColour && previous == mStepBackgroundColour)
            colour = WithAlphaScaled(mStepBackgroundColour, 0.6f);
        previous = colour;
        g.setColour(colour);
        for (size_t i = group * 4; i < std::min(mSteps.size(), group * 4 + 4); ++i)
            g.fillRect(mSteps[i]->getBounds());
    }
}

void StepSequencer::PaintOverlay(juce::Graphics& g)
{
    if (!mSteps.empty())
    {
        // The saved state confines the clip to the steps' extent and restores it before the base
        // class and disabled overlays are painted.
        juce::Graphics::ScopedSaveState state(g);
        const int left = mSteps.front()->getX(), right = mSteps.back()->getRight();
        g.reduceClipRegion(left, 0, right - left, getHeight());
        const float axis = float(getHeight()) * 0.5f;
        if (mAttributes.mGlowOnAxis)
        {
            juce::Path path;
            path.startNewSubPath(0.0f, axis);
            path.lineTo(float(getWidth()), axis);
            ALookAndFeel::GetInstance()->StrokePathWithGlow(g, path, mAttributes.mAxisColour, 2.0f, 16.0f);
        }
        else
        {
            g.setColour(mAttributes.mAxisColour);
            g.drawLine(0.0f, axis, float(getWidth()), axis, 2.0f);
        }
        if (mAttributes.mDrawGradient && mPlayingStep < mSteps.size())
        {
            const SmartComponent* playing = mSteps[mPlayingStep];
            const float r = float(playing->getRight()), width = float(playing->getWidth());
            // The gradient trails five step widths behind the playing step's right edge, or starts
            // at 0 for the first five steps. With a right edge of 200 and a width of 25 it starts
            // at 75.
            const float from = mPlayingStep < 5 ? 0.0f : r - 5.0f * width;
            const float alpha = std::clamp(mAttributes.mGradientAlpha, 0.0f, 1.0f);
            g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.0f), from, 0.0f,
                                                   mAttributes.mAxisColour.withAlpha(uint8_t(std::round(alpha * 255.0f))),
                                                   r, 0.0f, false));
            g.fillRect(juce::Rectangle<float>(from, 0.0f, r - from, float(getHeight())));
        }
        // The active length is also the index of the first inactive step: length 12 of 16 dims
        // steps 12 to 15. At full length there is no such step and the index would be out of
        // range.
        if (mActiveLength < mSteps.size())
        {
            const SmartComponent* first = mSteps[mActiveLength];
            g.setColour(mDimmingColour);
            g.fillRect(juce::Rectangle<int>::leftTopRightBottom(first->getX(), first->getY(), mSteps.back()->getRight(),
                                                                 mSteps.back()->getBottom()));
        }
    }
    SmartComponent::PaintOverlay(g);
    PaintDisabledOverlay(g);
}

bool StepSequencer::RegisterSlotImpl(const std::string& inName)
{
    const auto operation = [&](void (StepSequencer::*inOperation)()) {
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, inOperation] { (this->*inOperation)(); });
        return true;
    };
    if (inName == "SelectCurrentTool")
    {
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inTool) { SelectCurrentTool(inTool); });
        return true;
    }
    if (inName == "EraseAll")
        return operation(&StepSequencer::EraseAll);
    if (inName == "Randomize")
        return operation(&StepSequencer::Randomize);
    if (inName == "ShiftLeft" || inName == "ShiftRight")
    {
        // The direction is resolved now and captured as a bool, because inName is a reference that
        // the stored slot must not depend on later.
        const bool left = inName == "ShiftLeft";
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, left] { ShiftSteps(left); });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

void StepSequencer::SelectCurrentTool(int32_t inTool)
{
    // kSliderDrags lies above kReset and is refused, so it can be entered only through a
    // popup-menu press.
    if (inTool < kDraw || inTool > kReset)
        return;
    mActiveTool = mSelectedTool = inTool;
}

void StepSequencer::EraseAll()
{
    AsOneGesture([&] {
        for (size_t i = 0; i < mAttributes.mMaxStep; ++i)
            SetStepValue(i, mAttributes.mResetValue);
    });
}

void StepSequencer::Randomize()
{
    AsOneGesture([&] {
        for (size_t i = 0; i < mAttributes.mMaxStep; ++i)
            SetStepValue(i, std::min(juce::Random::getSystemRandom().nextFloat(), 0.9999999f));
    });
}

void StepSequencer::ShiftSteps(bool inLeft)
{
    // Just the active steps rotate; those beyond the active length, and the link and accent
    // parameters, are left alone.
    const size_t length = std::min(mActiveLength, mSteps.size());
    if (length < 2)
        return;
    // All values are read before the first write, since writing in place would overwrite values
    // still to be moved. Shifting 0.1, 0.2, 0.3 left gives 0.2, 0.3, 0.1, and shifting right gives
    // 0.3, 0.1, 0.2.
    std::vector<float> values(length);
    for (size_t i = 0; i < length; ++i)
        values[i] = GetStepValue(i);
    if (inLeft)
        std::rotate(values.begin(), values.begin() + 1, values.end());
    else
        std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
    AsOneGesture([&] {
        for (size_t i = 0; i < length; ++i)
            SetStepValue(i, values[i]);
    });
}

void StepSequencer::ParameterValueChanged(int32_t inParamId)
{
    const auto id = uint32_t(inParamId);
    // IdAt returns kNoParam for an absent grid choice, so excluding that id keeps it from matching
    // a parameter that is not there.
    if (id != kNoParam && id == IdAt(mGridChoiceA))
    {
        mHorizontalGrid = GridChoices::Choose(mGridChoicesA, ParamValue(mGridChoiceA));
        repaint();
        return;
    }
    if (id != kNoParam && id == IdAt(mGridChoiceB))
    {
        mVerticalGrid = GridChoices::Choose(mGridChoicesB, ParamValue(mGridChoiceB));
        repaint();
        return;
    }
    // Any other parameter leads to a fresh read of length, position, links and accents together,
    // so it does not matter which one changed.
    UpdateFromParameters();
    UpdateStepAppearance();
}

} // namespace Corvane::JuceCorvaneLib
