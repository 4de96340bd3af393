/*
 * Animates an overlay by moving fake copies of real widgets over their places. Create checks the
 * attributes, and GetComponents makes one hidden fake per child node and adds it to the host.
 * StartAnimation sets the fakes' starting state, shows the host and starts the timer;
 * timerCallback then advances them, counting in mStep, until the steps are used up and the host is
 * hidden again. The mover owns its fakes and listens to the host, whose destruction leaves the
 * mover alive but idle.
 */
#include "jucecorvanelib/src/actions/KnobMover.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr float kMiddle = 0.5f;
}

FakeSlider::FakeSlider(Slider& inSlider) : SmartComponent("Fake " + inSlider.GetTitle()), mSlider(inSlider) {}

// Draws from mCurrent, read as a fraction of the travel, instead of the slider's own value: a
// strip or rotary knob picks a frame, a fader moves its handle. Other styles draw nothing.
void FakeSlider::PaintContent(juce::Graphics& g)
{
    const int count = mSlider.mNbImages;
    const Slider::Style kind = mSlider.GetStyle();
    if (kind != Slider::kRotaryKnob && kind != Slider::kVerticalFader && kind != Slider::kHorizontalFader)
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (count > 0 || kind == Slider::kRotaryKnob)
    {
        // Frames count from 1. With 64 images, 0.5 gives floor(32) + 1 = 33, and 1.0 gives 64,
        // clamped to 63, so frame 64. A rotary knob without an image count asks for frame 1.
        const int index = count > 0 ? std::clamp(int(std::floor(float(count) * mCurrent)), 0, count - 1) + 1 : 1;
        const juce::Image frame = mSlider.GetImageFromStripAttribute("image", index);
        if (frame.isValid())
            g.drawImage(frame, 0, 0, width, height, 0, 0, frame.getWidth(), frame.getHeight());
        return;
    }
    const juce::Image handle = mSlider.GetImageAttribute("image");
    if (!handle.isValid() || handle.getWidth() == 0 || handle.getHeight() == 0)
        return;
    if (kind == Slider::kVerticalFader)
    {
        // The handle is scaled to the fader's width and keeps its proportions. y runs down from
        // the top, hence 1 - mCurrent: a height of 100 with a handle of 20 at 0.25 gives y = 80 *
        // 0.75 = 60.
        const int h = int(std::floor(float(handle.getHeight()) * float(width) / float(handle.getWidth())));
        const int y = int(std::floor(float(height - h) * (1.0f - mCurrent)));
        g.drawImage(handle, 0, y, width, h, 0, 0, handle.getWidth(), handle.getHeight());
        return;
    }
    const int w = int(std::floor(float(handle.getWidth()) * float(height) / float(handle.getHeight())));
    const int x = int(std::floor(float(width - w) * mCurrent));
    g.drawImage(handle, x, 0, w, height, 0, 0, handle.getWidth(), handle.getHeight());
}

FakeComponent::FakeComponent(SmartComponent& inWidget) : SmartComponent("Fake " + inWidget.GetTitle()), mWidget(inWidget)
{
}

void FakeComponent::PaintContent(juce::Graphics& g)
{
    const juce::Rectangle<int> own = mWidget.getLocalBounds();
    if (own.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState state(g);
    // The widget paints at its own size, so the context is stretched to the fake's: 100 wide in a
    // fake 200 wide is drawn at scale 2. An empty widget has returned above, before the division.
    g.addTransform(juce::AffineTransform::scale(float(getWidth()) / float(own.getWidth()),
                                                float(getHeight()) / float(own.getHeight())));
    mWidget.PaintContent(g);
}

KnobMover* KnobMover::Create(const Node& inNode, const std::string& inName, SmartComponent* inHost, SShared& ioShared)
{
    const auto required = [&](const char* inAttribute) {
        const auto* attribute = inNode.first_attribute(inAttribute);
        ::XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inAttribute, {});
        return std::string(XMLUtils::AttributeText(attribute));
    };
    // atoi gives 0 for text that is not a number. A step count of 0 makes the first tick end the
    // animation.
    const int32_t duration = int32_t(std::atoi(required("time-ms").c_str()));
    const int32_t steps = int32_t(std::atoi(required("nb-step").c_str()));
    std::string type = required("type");
    if (type != "show" && type != "hide")
        throw CException("Invalid type for knob mover: valid types are 'show' and 'hide'.", __FILE__, __LINE__);
    // Held by unique_ptr until the children are read: if GetComponents throws, the destructor
    // takes the mover off the host's listeners and deletes the fakes made so far.
    auto mover = std::make_unique<KnobMover>(inName, inHost, duration, steps, std::move(type));
    mover->GetComponents(inNode, ioShared);
    return mover.release();
}

KnobMover::KnobMover(const std::string& inName, SmartComponent* inHost, int32_t inDuration, int32_t inStepCount,
                     std::string inType)
    : ISmartComponentListener(inName),
      mHost(inHost),
      mDuration(inDuration),
      mStepCount(inStepCount),
      mType(std::move(inType))
{
    RegisterSlot<void()>("StartAnimation", DeclarativeUI::e_void_void, [this] { StartAnimation(); });
    RegisterSlot<void()>("StopAnimation", DeclarativeUI::e_void_void, [this] { StopAnimation(); });
    RegisterSignal("AnimationEnded", DeclarativeUI::e_void_void, &mEnded);
    RegisterSignal("AnimationLastStep", DeclarativeUI::e_void_void, &mLastStep);
    mHost->AddListener(this);
}

KnobMover::~KnobMover()
{
    stopTimer();
    if (mHost != nullptr)
        mHost->RemoveListener(this);
    DestroyFakes();
}

std::vector<SmartComponent*> KnobMover::AllFakes() const
{
    std::vector<SmartComponent*> fakes(mFakeSliders.begin(), mFakeSliders.end());
    fakes.insert(fakes.end(), mFakeComponents.begin(), mFakeComponents.end());
    return fakes;
}

void KnobMover::DestroyFakes()
{
    for (SmartComponent* fake : AllFakes())
        delete fake;   // leaves its parent as it goes
    mFakeSliders.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents(const Node& inNode, SShared& ioShared)
{
    DestroyFakes();
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view kind(child->name(), child->name_size());
        if (kind != "knob" && kind != "smartcomponent")
            throw CException("[Fake Animator] Unknown node " + std::string(kind), "GetComponents", __LINE__);
        const auto* title = child->first_attribute("title");
        ::XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", {});
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("The child component " + name + " has not been found.", __FILE__, __LINE__);
        if (kind == "knob")
        {
            auto* slider = dynamic_cast<Slider*>(found->second);
            if (slider == nullptr)
                throw CException("The child component " + name + " is not a slider.", __FILE__, __LINE__);
            mFakeSliders.push_back(new FakeSlider(*slider));
        }
        else
            mFakeComponents.push_back(new FakeComponent(*found->second));
    }
    // The bounds are copied without conversion, so the host and the widgets' parent need a common
    // origin for the fakes to cover the widgets.
    for (FakeSlider* fake : mFakeSliders)
        fake->setBounds(fake->GetSlider().getBounds());
    for (FakeComponent* fake : mFakeComponents)
        fake->setBounds(fake->GetWidget().getBounds());
    for (SmartComponent* fake : AllFakes())
    {
        mHost->addChildComponent(fake);
        fake->juce::Component::setVisible(false);
    }
    mHost->setVisible(false);
}

void KnobMover::StartAnimation()
{
    stopTimer();
    if (mHost == nullptr)
        return;
    const bool show = mType == "show";
    for (FakeSlider* fake : mFakeSliders)
    {
        // Read at each start, so the sweep uses the value shown now: a slider at 0.8 goes from 0.5
        // to 0.8 for "show" and from 0.8 to 0.5 for "hide".
        const float shown = fake->GetSlider().GetDisplayedValue();
        fake->mStart = fake->mCurrent = show ? kMiddle : shown;
        fake->mEnd = show ? shown : kMiddle;
    }
    for (FakeComponent* fake : mFakeComponents)
        fake->setAlpha(show ? 0.0f : 1.0f);
    // Taken again because the widgets may have moved since GetComponents.
    for (FakeSlider* fake : mFakeSliders)
        fake->setBounds(fake->GetSlider().getBounds());
    for (FakeComponent* fake : mFakeComponents)
        fake->setBounds(fake->GetWidget().getBounds());
    for (SmartComponent* fake : AllFakes())
        fake->juce::Component::setVisible(true);
    mHost->setVisible(true);
    // Whole milliseconds a tick, at least 1: 500 ms in 20 steps gives 25, while 10 ms in 20 steps
    // gives 0 and so 1. A step count of 0 or less is not divided by.
    startTimer(std::max(1, mStepCount > 0 ? mDuration / mStepCount : mDuration));
}

void KnobMover::timerCallback()
{
    if (mHost == nullptr)
        return;
    // With 10 steps, nine ticks (mStep 0 to 8) move the fakes and the tenth ends the run. A slider
    // going from 0.5 to 1.0 gains 0.05 a tick and has reached 0.95 after the ninth. mLastStep
    // fires just before the last move; with fewer than two steps it does not fire.
    if (mStep < mStepCount - 1)
    {
        if (mStep == mStepCount - 2)
            mLastStep();
        for (FakeSlider* fake : mFakeSliders)
            fake->mCurrent += (fake->mEnd - fake->mStart) / float(mStepCount);
        const float progress = float(mStep) / float(mStepCount);
        for (FakeComponent* fake : mFakeComponents)
            fake->setAlpha(mType == "hide" ? 1.0f - progress : progress);
        mHost->repaint();
        ++mStep;
        return;
    }
    stopTimer();
    for (FakeSlider* fake : mFakeSliders)
        fake->juce::Component::setVisible(false);
    // Slots connected to this signal run while the host is still shown.
    mEnded();
    mStep = 0;
    mHost->setVisible(false);
}

void KnobMover::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent != mHost)
        return;
    stopTimer();
    // The host is taking its children down with it: the fakes leave it first.
    for (SmartComponent* fake : AllFakes())
        mHost->removeChildComponent(fake);
    DestroyFakes();
    // Null keeps the destructor from unregistering with a host that is gone, and makes
    // StartAnimation and timerCallback return early.
    mHost = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
