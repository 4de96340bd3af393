/*
 * Turns step lists read from XML into timed transforms of components. Create fills mSteps; a
 * request, by slot or by the position parameter, then makes entries in mRuns for components that
 * have steps, and timerCallback moves these on until none is running. StartStep links the steps:
 * it loads the next one into the run, or closes the run when the list is used up. mCurrentSteps
 * remembers the step last shown, so that a resize of the root can place it again. Position changes
 * are followed once onAllGUILoaded has run.
 */
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/AnimationClock.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;
using Component = MultipleStepComponentAnimator::Component;

namespace
{
// Time between two frames in milliseconds, which gives 25 frames a second.
constexpr int kTickMs = 40;

MultipleStepComponentAnimator::AnimationStep ReadStep(const Node& inStep, const SShared& inShared, bool& outHasTime)
{
    // Attributes that are left out keep a usable default: numbers read as 0, the easing stays 0,
    // and the step is drawn as an image.
    MultipleStepComponentAnimator::AnimationStep step;
    const auto value = [&](const char* inName) {
        const auto* attribute = inStep.first_attribute(inName);
        return attribute == nullptr ? 0.0
                                    : VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute),
                                                                                 inShared.mDoubleConstants);
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        const auto* attribute = inStep.first_attribute(inName);
        return attribute == nullptr ? inDefault : xml_tools::ParseBool(XMLUtils::AttributeText(attribute), "step", inName);
    };
    if (const auto* easing = inStep.first_attribute("easing"))
        step.mEasing = GetEasingTypeFromName(XMLUtils::AttributeText(easing));
    step.mInitial = {value("initial-pos-x"), value("initial-pos-y"), value("initial-width"), value("initial-height")};
    step.mFinal = {value("final-pos-x"), value("final-pos-y"), value("final-width"), value("final-height")};
    step.mNoStart = value("no-start") != 0.0;
    step.mToFront = flag("to-front", false);
    step.mDrawAsImage = flag("draw-as-image", true);
    // The duration is read as a plain number, not as an expression like the positions. A step
    // without it is reported through outHasTime, and Create then leaves it out of the list.
    const auto* time = inStep.first_attribute("time-ms");
    outHasTime = time != nullptr;
    if (outHasTime)
        step.mDuration = std::atof(std::string(XMLUtils::AttributeText(time)).c_str());
    return step;
}

bool Contains(const std::string& inText, const char* inPart)
{
    return inText.find(inPart) != std::string::npos;
}
} // namespace

MultipleStepComponentAnimator* MultipleStepComponentAnimator::Create(const Node& inNode, const std::string& inName,
                                                                     SShared& ioShared, Component* inViewRoot)
{
    // The view's root serves unless the node names another component, which must already be in
    // mSharedComponents.
    Component* root = inViewRoot;
    if (const auto* component = inNode.first_attribute("component"))
    {
        const std::string name(XMLUtils::AttributeText(component));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("The Animator root component " + name + " has not been found.", __FILE__, __LINE__);
        root = found->second;
    }
    if (root == nullptr)
        throw CException("The Animator root component has not been found.", __FILE__, __LINE__);
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(&inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = parameters.mParamIds;
    std::vector<std::string> names = parameters.mParamNames;
    // A single parameter is the disable parameter; none binds nothing.
    if (ids.empty() && parameters.mParamId != -1)
    {
        ids.push_back(uint32_t(parameters.mParamId));
        names.assign(1, "Disable");
    }
    // Held by a unique_ptr while the children are read, so that an exception below destroys the
    // animator, whose destructor takes it off the root's listeners again.
    auto animator = std::make_unique<MultipleStepComponentAnimator>(inName, *root, ioShared.mParamControllerGenerator,
                                                                     ids, names);
    if (const auto* oneWay = inNode.first_attribute("is-one-way"))
        animator->mOneWay = VodizivUdo::ArithmeticExpression::ParseBool(
            XMLUtils::AttributeText(oneWay), "ms-component-animator", "is-one-way", ioShared.mDoubleConstants);
    for (const Node* child = inNode.first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
    {
        const auto* title = child->first_attribute("title");
        ::XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", {});
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("[MultipleStepComponentAnimator] Unknown component " + name, "Create", __LINE__);
        Component* component = found->second;
        // Two children with the same title share one list: the steps of the second are appended to
        // those of the first. A child without timed steps leaves an empty list, which the requests
        // pass over.
        std::vector<AnimationStep>& steps = animator->mSteps[component];
        for (const Node* step = child->first_node("step"); step != nullptr; step = step->next_sibling("step"))
        {
            bool hasTime = false;
            const AnimationStep read = ReadStep(*step, ioShared, hasTime);
            if (hasTime)
                steps.push_back(read);
        }
        // Stored unchecked against the number of steps; onAllGUILoaded compares it and ignores an
        // index past the end.
        if (child->first_attribute("init-step") != nullptr)
            animator->mInitialSteps[component] = XMLUtils::GetBoundedAttribute<uint64_t>(
                "init-step", child, nullptr, std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max());
    }
    // Ownership passes to the caller.
    return animator.release();
}

MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& inName, Component& inRoot,
                                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                             const std::vector<uint32_t>& inParamIds,
                                                             const std::vector<std::string>& inParamNames)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mRoot(&inRoot)
{
    mRoot->AddListener(this);
    for (size_t i = 0; i < inParamIds.size() && i < inParamNames.size(); ++i)
    {
        // "Disable" is looked for first, so a name holding both words counts as the disable
        // parameter. If several names match, the last one is kept.
        if (Contains(inParamNames[i], "Disable"))
            mDisableParam = int32_t(inParamIds[i]);
        else if (Contains(inParamNames[i], "Position"))
            mPositionParam = int32_t(inParamIds[i]);
    }
    RegisterSignal("mscompanim_isrunning", DeclarativeUI::e_void_int, &mIsRunning);
    RegisterSignal("mscompanim_ended", DeclarativeUI::e_void_void, &mEnded);
    RegisterSignal("mscompanim_direction", DeclarativeUI::e_void_int, &mDirectionSignal);
    RegisterSlot<void(int)>("animate", DeclarativeUI::e_void_int, [this](int inValue) { Animate(inValue); });
    RegisterSlot<void()>("animateVoid", DeclarativeUI::e_void_void, [this] { Animate(1); });
    RegisterSlot<void()>("interuptVoid", DeclarativeUI::e_void_void, [this] { Interrupt(); });
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    stopTimer();
    // mRoot is null once the root has been destroyed, and there is then no list left to leave.
    if (mRoot != nullptr)
        mRoot->RemoveListener(this);
}

juce::Rectangle<double> MultipleStepComponentAnimator::Scaled(const juce::Rectangle<double>& inFractions) const
{
    // Fractions become pixels of the root's present size: an x of 0.5 in a root 800 wide gives
    // 400. Without a root the result is an empty rectangle at 0.
    const double width = mRoot != nullptr ? mRoot->getWidth() : 0.0;
    const double height = mRoot != nullptr ? mRoot->getHeight() : 0.0;
    return {inFractions.getX() * width, inFractions.getY() * height, inFractions.getWidth() * width,
            inFractions.getHeight() * height};
}

void MultipleStepComponentAnimator::DrawAt(Component& ioComponent, const juce::Rectangle<double>& inArea)
{
    // The bounds stay as laid out and serve as the fixed source of the transform, so repeated
    // calls do not build on each other. Empty bounds would divide by zero below.
    const juce::Rectangle<int> bounds = ioComponent.getBounds();
    if (bounds.isEmpty())
        return;
    // Scale first, then shift so that the left edge lands on the target. With bounds x 100, width
    // 200 and a target x 300, width 100, sx is 0.5 and the shift 300 - 50 = 250: the edges 100 and
    // 300 go to 300 and 400.
    const double sx = inArea.getWidth() / bounds.getWidth();
    const double sy = inArea.getHeight() / bounds.getHeight();
    ioComponent.setTransform(juce::AffineTransform(float(sx), 0.0f, float(inArea.getX() - bounds.getX() * sx), 0.0f,
                                                   float(sy), float(inArea.getY() - bounds.getY() * sy)));
}

bool MultipleStepComponentAnimator::FirstStepDrawsAsImage(Component& inComponent) const
{
    // The first step decides for the whole run, in both directions, so freezing at the start and
    // thawing at the end follow the same answer.
    const auto found = mSteps.find(&inComponent);
    return found != mSteps.end() && !found->second.empty() && found->second.front().mDrawAsImage;
}

void MultipleStepComponentAnimator::AnimateComponent(Component& ioComponent, int32_t inDirection)
{
    if (inDirection == 0 && mOneWay)
        return;
    const std::vector<AnimationStep>& steps = mSteps[&ioComponent];
    if (mDisabled || mTutorialRunning)
    {
        // No run is made here: the component jumps to the end of its path, which is the final
        // rectangle of the last step forward and the initial rectangle of step 0 backward.
        if (!steps.empty())
            SetStepState(ioComponent, inDirection != 0 ? steps.size() - 1 : 0, inDirection != 0);
        return;
    }
    if (const auto found = mRuns.find(&ioComponent); found != mRuns.end())
    {
        StepRun& run = found->second;
        // Back along its path, in the time it has played.
        if (run.mRunning)
        {
            // The new run needs as long as the old one has played: after 100 of 400 ms, mElapsed
            // becomes 300 and 100 ms remain. The requested direction is not looked at here.
            run.mDirection = 1 - run.mDirection;
            std::swap(run.mStart, run.mTarget);
            run.mElapsed = run.mDuration - run.mElapsed;
        }
        // A component that has already ended stays listed while others still move, and a request
        // in that time leaves it where it is.
        return;
    }
    if (FirstStepDrawsAsImage(ioComponent))
    {
        // Frozen before its first frame; StartStep thaws it when the path ends.
        ioComponent.SetFrozen(true);
        ioComponent.RefreshCachedImages();
    }
    mRuns[&ioComponent] = StepRun{};
    // The start index lies one outside the list, since StartStep moves on before it plays. With
    // three steps, forward goes from -1 to 0 and backward from 3 to 2.
    if (inDirection != 0)
        StartStep(ioComponent, inDirection, -1);
    else
        StartStep(ioComponent, 0, int64_t(steps.size()));
}

void MultipleStepComponentAnimator::StartStep(Component& ioComponent, int32_t inDirection, int64_t inStep)
{
    const std::vector<AnimationStep>& steps = mSteps[&ioComponent];
    StepRun& run = mRuns[&ioComponent];
    // Called with the step just finished. An index that leaves the list at either end closes the
    // run below.
    const int64_t next = inDirection == 1 ? inStep + 1 : inStep - 1;
    if (next >= 0 && next < int64_t(steps.size()))
    {
        mCurrentSteps[&ioComponent] = uint64_t(next);
        const AnimationStep& step = steps[size_t(next)];
        const bool forward = inDirection != 0;
        const juce::Rectangle<double> left = forward ? step.mInitial : step.mFinal;
        const juce::Rectangle<double> reached = forward ? step.mFinal : step.mInitial;
        run.mStep = int32_t(next);
        run.mDirection = inDirection;
        run.mTarget = Scaled(reached);
        // A no-start step begins where the component is drawn now, transform included, so it joins
        // on without a jump from wherever it was left.
        run.mStart = step.mNoStart ? ioComponent.getBounds().toDouble().transformedBy(ioComponent.getTransform())
                                   : Scaled(left);
        if (step.mToFront)
            ioComponent.toFront(false);
        run.mDuration = step.mDuration;
        run.mEasing = step.mEasing;
        // Zero marks that no tick has been seen yet, so the first frame of a step adds no time.
        run.mPreviousTick = 0;
        run.mElapsed = 0.0;
        run.mRunning = true;
        return;
    }
    // The entry is kept, marked as not running, because timerCallback is walking through mRuns
    // when it calls this. It clears the map after the loop, once no run is left.
    run.mRunning = false;
    run.mStart = run.mTarget = {-1.0, -1.0, -1.0, -1.0};
    run.mDuration = 0.0;
    run.mEasing = 0;
    run.mPreviousTick = 0;
    run.mElapsed = 0.0;
    if (FirstStepDrawsAsImage(ioComponent))
    {
        ioComponent.SetFrozen(false);
        ioComponent.RepaintPaintedBounds();
    }
}

void MultipleStepComponentAnimator::SetStepState(Component& ioComponent, size_t inStep, bool inAtEnd)
{
    const std::vector<AnimationStep>& steps = mSteps[&ioComponent];
    if (inStep >= steps.size())
        return;
    const AnimationStep& step = steps[inStep];
    if (step.mToFront)
        ioComponent.toFront(false);
    DrawAt(ioComponent, Scaled(inAtEnd ? step.mFinal : step.mInitial));
    // Noted so that onSmartComponentResized can scale the same step to the new size.
    mCurrentSteps[&ioComponent] = inStep;
}

void MultipleStepComponentAnimator::SetTutorialRunning(bool inRunning)
{
    mTutorialRunning = inRunning;
    if (!inRunning || mRuns.empty())
        return;
    // Runs still moving go to the end of their path in their present direction, and the cached
    // images are given up. This has to be done here, because timerCallback only stops while a
    // tutorial runs.
    for (auto& [component, run] : mRuns)
    {
        const std::vector<AnimationStep>& steps = mSteps[component];
        if (run.mRunning && !steps.empty())
            SetStepState(*component, run.mDirection != 0 ? steps.size() - 1 : 0, run.mDirection != 0);
        if (FirstStepDrawsAsImage(*component))
        {
            component->SetFrozen(false);
            component->RepaintPaintedBounds();
        }
    }
    mRuns.clear();
    Stopped(true);
}

void MultipleStepComponentAnimator::Stopped(bool inEnded)
{
    // The timer stops before the signals go out, so an animation that a slot starts in answer
    // keeps its timer.
    stopTimer();
    mIsRunning(0);
    if (inEnded)
        mEnded();
}

void MultipleStepComponentAnimator::timerCallback()
{
    // Also reached straight from Animate, so a request that jumped to its end still reports 0 and
    // then the end.
    if (mDisabled || mTutorialRunning)
    {
        Stopped(true);
        return;
    }
    if (mRuns.empty())
        return;
    const int64_t now = AnimationClock::Now();
    for (auto& [component, run] : mRuns)
    {
        if (!run.mRunning)
            continue;
        // The clock's difference is divided down to whole milliseconds, the unit of mDuration:
        // 40700000 counts as 40.
        if (run.mPreviousTick != 0)
            run.mElapsed += double((now - run.mPreviousTick) / 1000000);
        run.mPreviousTick = now;
        if (run.mStart.getPosition() != run.mTarget.getPosition())
        {
            // A step without duration goes straight to its target, which also avoids a division by
            // zero.
            const double t = run.mDuration == 0.0 ? 1.0 : std::min(run.mElapsed / run.mDuration, 1.0);
            const double e = ApplyEasing(run.mEasing, float(t));
            // Not past the target; an overshoot before the start is kept.
            const auto along = [e](double inStart, double inTarget) {
                // From 0 to 100 an eased 1.1 gives 110 and is held at 100, while -0.1 gives -10
                // and stays. From 100 to 0 the limit is turned round: 1.1 gives -10 and is held at
                // 0.
                const double value = inStart + e * (inTarget - inStart);
                return inTarget >= inStart ? std::min(value, inTarget) : std::max(value, inTarget);
            };
            DrawAt(*component, {along(run.mStart.getX(), run.mTarget.getX()), along(run.mStart.getY(), run.mTarget.getY()),
                                along(run.mStart.getWidth(), run.mTarget.getWidth()),
                                along(run.mStart.getHeight(), run.mTarget.getHeight())});
        }
        // Tested after drawing, so the target has been shown before the next step loads. StartStep
        // finds the existing entry and inserts none, so run stays valid in this loop.
        if (run.mElapsed > run.mDuration || run.mDuration == 0.0)
            StartStep(*component, run.mDirection, run.mStep);
    }
    // Arming the timer here lets a request draw its first frame by calling this method directly.
    // The running signal goes out on every frame, and a last frame follows it with 0.
    startTimer(kTickMs);
    mIsRunning(1);
    if (std::none_of(mRuns.begin(), mRuns.end(), [](const auto& inRun) { return inRun.second.mRunning; }))
    {
        mRuns.clear();
        Stopped(true);
    }
}

void MultipleStepComponentAnimator::Animate(int inValue)
{
    // Kept for two readers: the position parameter, which ignores a direction already taken, and
    // the resize, which picks the end of the step to show.
    mDirection = inValue > 0;
    const int32_t direction = inValue > 0 ? 1 : inValue;
    stopTimer();
    for (auto& [component, steps] : mSteps)
        if (!steps.empty())
            AnimateComponent(*component, direction);
    // Sent before timerCallback, so listeners know the direction before they hear that the
    // animation runs.
    mDirectionSignal(direction);
    timerCallback();
}

void MultipleStepComponentAnimator::Interrupt()
{
    // Components stay where the last frame drew them. The running signal goes to 0 if the timer
    // was on, but the end is not reported.
    mRuns.clear();
    if (isTimerRunning())
        Stopped(false);
}

void MultipleStepComponentAnimator::ParameterValueChanged(int32_t inParamId)
{
    DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    const float value = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    if (inParamId == mDisableParam)
    {
        mDisabled = value > 0.0f;
        return;
    }
    if (inParamId != mPositionParam)
        return;
    // The upper half of the range, 0.5 included, asks for forward. Nothing happens before
    // onAllGUILoaded, or when the direction is the one already taken.
    const bool direction = value >= 0.5f;
    if (direction == mDirection || !mInitialised)
        return;
    mDirection = direction;
    stopTimer();
    for (auto& [component, steps] : mSteps)
        if (!steps.empty())
            AnimateComponent(*component, direction ? 1 : 0);
    mDirectionSignal(direction ? 1 : 0);
    timerCallback();
}

void MultipleStepComponentAnimator::onAllGUILoaded()
{
    // The chosen step is shown at its initial rectangle.
    for (const auto& [component, step] : mInitialSteps)
        if (step < mSteps[component].size())
            SetStepState(*component, size_t(step), false);
    // Must be set before the call below, which would otherwise return without doing anything.
    mInitialised = true;
    if (mPositionParam != -1)
    {
        // The state asked for at the start is shown at once.
        const bool disabled = mDisabled;
        // Disabled for this one call so that the request jumps instead of playing. mDirection
        // starts as false, so a value of 0.7 jumps to the forward end and 0.2 changes nothing.
        mDisabled = true;
        ParameterValueChanged(mPositionParam);
        mDisabled = disabled;
    }
}

void MultipleStepComponentAnimator::onSmartComponentResized(Component* inComponent)
{
    if (inComponent != mRoot)
        return;
    // The transforms hold pixels of the old size, so the noted steps are scaled anew, at their
    // final rectangle after a forward request and at their initial one otherwise.
    for (const auto& [component, step] : mCurrentSteps)
        SetStepState(*component, size_t(step), mDirection);
}

void MultipleStepComponentAnimator::onSmartComponentDestroyed(Component* inComponent)
{
    if (inComponent != mRoot)
        return;
    stopTimer();
    // Keeps the destructor from calling a component that is gone, and makes Scaled work without
    // it.
    mRoot = nullptr;
    mRuns.clear();
}

} // namespace Corvane::JuceCorvaneLib
