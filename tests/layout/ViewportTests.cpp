// The scrolling viewport's wheel: what it scrolls and what it hands on to its parent, for each
// modifier and for viewports that scroll one way only; and the OpenGL view adapter, which tells
// its widgets of the OpenGL context once however often it is rendered.
#include "jucecorvanelib/src/widgets/BaseViewOpenGLAdapter.h"
#include "jucecorvanelib/src/widgets/CorvaneViewport.h"

#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// A parent that keeps the wheel its viewport hands on.
struct WheelParent : juce::Component
{
    WheelParent()
    {
        addAndMakeVisible(mViewport);
        mViewport.setBounds(0, 0, 100, 100);
        mContent.setSize(400, 400);
        mViewport.setViewedComponent(&mContent, false);
    }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& inWheel) override { mReceived = inWheel; }
    juce::Component mContent;
    CorvaneViewport mViewport;
    std::optional<juce::MouseWheelDetails> mReceived;
};

juce::MouseWheelDetails Wheel(float inX, float inY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = inX;
    wheel.deltaY = inY;
    return wheel;
}

class Viewports : public Corvane::Test::UiTest
{
};

} // namespace

// A wheel unit is 14 single steps (16 pixels each here), at least a pixel; a negative delta
// scrolls down or right.
TEST_F(Viewports, TheWheelScrollsAndHandsOnWhatItDoesNotUse)
{
    struct Case
    {
        const char* mWhat;
        bool mHorizontalToo;
        juce::ModifierKeys mModifiers;
        juce::MouseWheelDetails mWheel;
        juce::Point<int> mPosition;
        std::optional<juce::Point<float>> mHandedOn;   // the deltas the parent gets
    };
    const juce::ModifierKeys none;
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const Case cases[] = {
        {"down", true, none, Wheel(0.0f, -0.5f), {0, 112}, std::nullopt},
        {"both ways", true, none, Wheel(-0.25f, -0.5f), {56, 112}, std::nullopt},
        {"a tiny turn", true, none, Wheel(0.0f, -0.001f), {0, 1}, std::nullopt},
        {"Ctrl", true, ctrl, Wheel(0.0f, -0.5f), {0, 0}, juce::Point<float>(0.0f, -0.5f)},
        {"Shift", true, shift, Wheel(0.0f, -0.5f), {112, 0}, std::nullopt},
        {"sideways, vertical only", false, none, Wheel(-0.5f, 0.0f), {0, 0}, juce::Point<float>(-0.5f, 0.0f)},
        {"both ways, vertical only", false, none, Wheel(-0.5f, -0.5f), {0, 112}, juce::Point<float>(-0.5f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        WheelParent parent;
        parent.mViewport.setScrollBarsShown(true, c.mHorizontalToo, true, c.mHorizontalToo);
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, c.mModifiers, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &parent.mViewport, &parent.mViewport, juce::Time(), {},
                                     juce::Time(), 1, false);
        parent.mViewport.mouseWheelMove(event, c.mWheel);
        EXPECT_EQ(parent.mViewport.getViewPosition(), c.mPosition);
        ASSERT_EQ(parent.mReceived.has_value(), c.mHandedOn.has_value());
        if (c.mHandedOn)
            EXPECT_EQ(juce::Point<float>(parent.mReceived->deltaX, parent.mReceived->deltaY), *c.mHandedOn);
    }
}

// Each listener hears of every change of the visible area, until it leaves.
TEST_F(Viewports, ListenersHearOfTheVisibleArea)
{
    struct Listener : CorvaneViewport::IListener
    {
        void OnVisibleAreaChanged(const juce::Rectangle<int>& inArea) override { mAreas.push_back(inArea); }
        std::vector<juce::Rectangle<int>> mAreas;
    } listener;
    WheelParent parent;
    parent.mViewport.AddListener(&listener);
    parent.mViewport.AddListener(&listener);
    parent.mViewport.setViewPosition(30, 40);
    ASSERT_FALSE(listener.mAreas.empty());
    EXPECT_EQ(listener.mAreas.back().getPosition(), juce::Point<int>(30, 40));
    const size_t heard = listener.mAreas.size();
    parent.mViewport.RemoveListener(&listener);
    parent.mViewport.setViewPosition(0, 0);
    EXPECT_EQ(listener.mAreas.size(), heard);
}

TEST_F(Viewports, TheAdapterTellsItsWidgetsOfTheContextOnce)
{
    struct Widget : DeclarativeUI::SmartComponent
    {
        using SmartComponent::SmartComponent;
        void OpenGLContextCreated() override { ++mToldCount; }
        int mToldCount = 0;
    };
    BaseViewOpenGLAdapter adapter("Slot 1 View Comp");
    auto* widget = new Widget("Knob");
    adapter.addAndMakeVisible(widget);
    adapter.AddNamedChild(widget);
    for (int frame = 0; frame < 3; ++frame)
        adapter.RenderOpenGLChildren({});
    EXPECT_EQ(widget->mToldCount, 1);
    EXPECT_TRUE(adapter.IsOpenGLInitialised());
}
