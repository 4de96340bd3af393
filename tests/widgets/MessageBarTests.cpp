// The message bar and the parameter tooltips shown on it: what the description label says for a
// hovered parameter in each description mode, temporary texts that hold the label, the popup's
// gating, the bar that asks the engine for the text (its answer, the "@" form and the request
// timer), the managers' bookkeeping when a widget goes, and the view's OpenGL hooks reaching the
// popup.
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/TextTooltip.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::UiSession;

namespace
{

// Parameters by id: 1 Cutoff "3.2 dB" (described "Filter cutoff"), 2 the engine request, 3 the
// engine's answer (a data parameter holding a text).
struct World
{
    std::string mAnswer;
    std::vector<float> mRequests;
    std::string mDescription = "Filter cutoff";
};

struct Param : IParameterController
{
    Param(uint32_t inId, World& ioWorld) : mId(inId), mWorld(ioWorld) {}
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return 0.5f; }
    bool IsDiscrete() const override { return false; }
    int32_t GetDiscreteValueCount() const override { return 0; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return mId == 1 ? "Cutoff" : "p" + std::to_string(mId); }
    std::string GetDisplayName() const override { return GetName(); }
    std::string GetValueText() const override { return mId == 1 ? "3.2 dB" : ""; }
    const std::string& GetDescription() const override { return mWorld.mDescription; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    uint32_t GetDataSize() const override { return mId == 3 ? 32 : 0; }
    DataBlock GetData() const override
    {
        return {reinterpret_cast<const uint8_t*>(mWorld.mAnswer.c_str()), uint32_t(mWorld.mAnswer.size())};
    }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock&, bool) override {}
    void SetValue(bool, float inValue) override
    {
        if (mId == 2)
            mWorld.mRequests.push_back(inValue);
    }
    void BeginGesture() override {}
    void EndGesture() override {}

    uint32_t mId;
    World& mWorld;
    std::vector<std::string> mNames;
};

struct Generator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled*) override
    {
        return std::make_unique<Param>(inId, mWorld);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    World mWorld;
};

class Knob : public SmartComponent, public IViewControlled
{
public:
    Knob(Generator& ioGenerator) : SmartComponent("knob"), IViewControlled(&ioGenerator, {1}, this)
    {
        setBounds(40, 40, 50, 50);
    }
    void ParameterValueChanged(int32_t) override {}
};

// A view of 400 x 300 with a description label, a knob bound to Cutoff and a bar built from the
// element's text, its tooltip managers showing on it.
class MessageBarTest : public Corvane::Test::UiTest
{
protected:
    void Make(const std::string& inElement)
    {
        mText = inElement;
        mDocument.parse<0>(mText.data());
        mShared.mParamControllerGenerator = &mGenerator;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Request" ? 2 : inName == "Answer" ? 3 : -1;
        };
        mRoot.setSize(400, 300);
        mLabel.setBounds(0, 280, 400, 20);
        mRoot.addAndMakeVisible(mLabel);
        mRoot.addAndMakeVisible(mKnob);
        mShared.mSharedComponents[MessageManager::kDescriptionLabelName] = &mLabel;
        mBar.reset(MessageManager::Create(mDocument.first_node(), "Message Manager", mShared));
        mRoot.addAndMakeVisible(*mBar);
        mBar->SetRootComponent(&mRoot);
        mBar->UpdateAfterChildrenLoading();
        mBar->InitAfterAllGUILoaded(mShared);
        mManager = std::make_unique<ParamTooltipManager>(mBar.get());
        mManager->Register(&mKnob, &mKnob);
        mKnob.mTooltipPopup = true;
        auto* signal = boost::any_cast<Signal<void(int)>*>(mBar->FindSignal("is-showing-tooltip")->value);
        signal->connect([this](int inShowing) { mShowing.push_back(inShowing); });
    }
    void Enter() { mManager->onSmartComponentMouseEnter(&mKnob, SmartComponent::SyntheticMouseEvent()); }
    void Exit() { mManager->onSmartComponentMouseExit(&mKnob, SmartComponent::SyntheticMouseEvent()); }
    std::string Label() const { return mLabel.GetText(); }

    std::string mText;
    rapidxml::xml_document<char> mDocument;
    Corvane::JuceCorvaneLib::SShared mShared;
    Generator mGenerator;
    SmartComponent mRoot{"View Component"};
    AutoScrollLabel mLabel{MessageManager::kDescriptionLabelName};
    Knob mKnob{mGenerator};
    // Before the bar and its manager: a manager that goes while a widget is hovered hides the bar.
    std::vector<int> mShowing;
    std::unique_ptr<MessageManager> mBar;
    std::unique_ptr<ParamTooltipManager> mManager;
};

TEST_F(MessageBarTest, TheLabelNamesTheHoveredParameterByTheBarsDescriptionMode)
{
    struct Case
    {
        const char* mElement;
        bool mNamesOnly;
        const char* mLabel;
    };
    const Case cases[] = {
        {R"(<messagemanager x="0" y="0" w="10" h="10"/>)", false, "Cutoff"},
        {R"(<messagemanager x="0" y="0" w="10" h="10" show-description="1"/>)", false, "Cutoff: Filter cutoff"},
        {R"(<messagemanager x="0" y="0" w="10" h="10" show-description="2"/>)", false, "Cutoff: 3.2 dB [Filter cutoff]"},
        {R"(<messagemanager x="0" y="0" w="10" h="10" show-description="2"/>)", true, "Cutoff [Filter cutoff]"},
        // Without parameter popups no parameter text at all.
        {R"(<messagemanager x="0" y="0" w="10" h="10" show-description="2" popup-active="0"/>)", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mElement);
        Make(c.mElement);
        mKnob.mTooltipDisplayOnlyParamName = c.mNamesOnly;
        Enter();
        EXPECT_EQ(Label(), c.mLabel);
        Exit();
        EXPECT_EQ(Label(), "");
        EXPECT_EQ(mManager->GetCurrent(), nullptr);
        mManager.reset();
        mBar.reset();
    }
}

TEST_F(MessageBarTest, ATemporaryTextHoldsTheLabelUntilItEnds)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    mBar->ShowTemporaryText("Undo: Cutoff", 300);
    Enter();
    EXPECT_EQ(Label(), "Undo: Cutoff");
    mBar->Hide();
    EXPECT_EQ(Label(), "Undo: Cutoff");
    // Leaving ends the refreshes that would show the knob's title again once the notice ends.
    Exit();
    EXPECT_EQ(Label(), "Undo: Cutoff");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Label().empty(); }, 20s));
    EXPECT_EQ(mShowing.back(), 0);
    // The slot of notices shows at once; "show-msg-window" does nothing.
    boost::any_cast<std::function<void(const std::string&)>>(mBar->FindSlot("show-msg-notif")->value)("Saved");
    EXPECT_EQ(Label(), "Saved");
    boost::any_cast<std::function<void(const std::string&)>>(mBar->FindSlot("show-msg-window")->value)("Other");
    EXPECT_EQ(Label(), "Saved");
}

TEST_F(MessageBarTest, ANewTextStartsTheLabelsSlideFromItsStartAndClearingPutsItBack)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    mLabel.setBounds(0, 280, 60, 20);
    mBar->ShowText("A description much longer than sixty pixels");
    EXPECT_TRUE(mLabel.isTimerRunning());
    for (int i = 0; i < 200 && mLabel.GetOffset() == 0.0f; ++i)
        mLabel.timerCallback();
    EXPECT_LT(mLabel.GetOffset(), 0.0f);
    // A text that fits shows from its start at once; a long one starts a slide from its start.
    mBar->ShowText("Hi");
    EXPECT_FALSE(mLabel.isTimerRunning());
    EXPECT_EQ(mLabel.GetOffset(), 0.0f);
    mBar->ShowText("Another description longer than the label");
    EXPECT_TRUE(mLabel.isTimerRunning());
    EXPECT_EQ(mLabel.GetElapsed(), 0.0f);
    mBar->Hide();
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(mLabel.isTimerRunning());

    // A component of that name that is no scrolling label is no label for the bar.
    SmartComponent plain(MessageManager::kDescriptionLabelName);
    mShared.mSharedComponents[MessageManager::kDescriptionLabelName] = &plain;
    mBar->InitAfterAllGUILoaded(mShared);
    EXPECT_EQ(mBar->GetDescriptionLabel(), nullptr);
    mBar->ShowText("Cutoff");
    EXPECT_EQ(plain.GetText(), "");
}

TEST_F(MessageBarTest, TheEndOfATemporaryTextClearsTheBarItRedirectsTo)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    SmartComponent toolbar("toolbar");
    MessageManager toolbarBar("toolbar bar");
    toolbar.addAndMakeVisible(toolbarBar);
    toolbarBar.UpdateAfterChildrenLoading();
    toolbarBar.SetRedirectTarget(mBar.get());
    mBar->ShowText("Cutoff");
    toolbarBar.ShowTemporaryText("Redo", 100);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Label().empty(); }, 20s));
}

TEST_F(MessageBarTest, ThePopupShowsAfterTheWidgetsDelayOnlyWhenTheWidgetAsksForIt)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10" popup-bg-color="FF203040" popup-text-color="FFFFEE00"/>)");
    Enter();
    TooltipComponent& popup = mBar->GetPopup();
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup.isVisible(); }, 20s));
    EXPECT_EQ(popup.getParentComponent(), &mRoot);
    EXPECT_EQ(popup.GetText(), "3.2 dB");
    EXPECT_EQ(popup.GetDrawable().mText.GetColour(), juce::Colour(0xFFFFEE00));
    // Beside the knob, not over it.
    EXPECT_GE(popup.getX(), mKnob.getRight());
    Exit();
    EXPECT_FALSE(popup.isVisible());

    mKnob.mTooltipPopup = false;
    Enter();
    UiSession::RunFor(600ms);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(Label(), "Cutoff");
}

TEST_F(MessageBarTest, TheControlledBarAsksTheEngineAndShowsItsAnswer)
{
    const char* element = R"(<messagemanager x="0" y="0" w="10" h="10" show-description="2">
        <multiple_params param="Request"/><multiple_params param="Answer"/></messagemanager>)";
    Make(element);
    auto* bar = dynamic_cast<MessageManagerControlled*>(mBar.get());
    ASSERT_NE(bar, nullptr);
    Enter();
    EXPECT_EQ(bar->GetValueText(), "waitingforengine");
    EXPECT_EQ(Label(), "");
    // Every 20 ms the hovered index goes to the request parameter.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mGenerator.mWorld.mRequests.size() >= 2; }, 20s));
    EXPECT_EQ(mGenerator.mWorld.mRequests.front(), 1.0f);
    mGenerator.mWorld.mAnswer = std::string("3.2 dB") + std::string(10, '\0');
    bar->ParameterValueChanged(3);
    EXPECT_EQ(bar->GetValueText(), "3.2 dB");
    // The description mode 2 refresh of the manager.
    mManager->onSmartComponentMouseMove(&mKnob, SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(Label(), "Cutoff: 3.2 dB [Filter cutoff]");
    // Another parameter's change is not the answer.
    mGenerator.mWorld.mAnswer = "other";
    bar->ParameterValueChanged(1);
    EXPECT_EQ(bar->GetValueText(), "3.2 dB");

    // Leaving stops the requests and forgets the parameter; entering again asks again.
    Exit();
    EXPECT_EQ(bar->GetHoveredIndex(), -1);
    EXPECT_FALSE(bar->isTimerRunning(MessageManager::kEngineRequestTimer));
    Enter();
    EXPECT_EQ(bar->GetValueText(), "waitingforengine");
    EXPECT_TRUE(bar->isTimerRunning(MessageManager::kEngineRequestTimer));
}

TEST_F(MessageBarTest, AnAnswerEndingWithAnAtTakesTheDescription)
{
    struct Case
    {
        const char* mDescription;
        const char* mLabel;
    };
    for (const Case& c : {Case{"Waveform", "Saw, Waveform"}, Case{"", "Saw  "}})
    {
        SCOPED_TRACE(c.mDescription);
        Make(R"(<messagemanager x="0" y="0" w="10" h="10" show-description="0" popup-active="0">
            <multiple_params param="Request"/><multiple_params param="Answer"/></messagemanager>)");
        mKnob.SmartComponent::GetAttributesMap().GetAttribute("tooltip").mSetter(mKnob, AttributeValue(c.mDescription));
        auto texts = std::make_unique<TextTooltipManager>(*mBar);
        texts->Register(&mKnob);
        auto* bar = dynamic_cast<MessageManagerControlled*>(mBar.get());
        bar->SetHoveredParameter(&mKnob);
        mGenerator.mWorld.mAnswer = "Saw@";
        bar->ParameterValueChanged(3);
        EXPECT_EQ(Label(), "");
        texts->onSmartComponentMouseEnter(&mKnob, SmartComponent::SyntheticMouseEvent());
        EXPECT_EQ(Label(), c.mLabel);
        texts.reset();
        mManager.reset();
        mBar.reset();
    }
}

TEST_F(MessageBarTest, AWidgetDestroyedWhileHoveredLeavesTheManagerAndTheBarClears)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    auto other = std::make_unique<Knob>(mGenerator);
    mManager->Register(other.get(), other.get());
    mManager->onSmartComponentMouseEnter(other.get(), SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(Label(), "Cutoff");
    const SmartComponent* gone = other.get();
    other.reset();
    EXPECT_EQ(mManager->GetCurrent(), nullptr);
    EXPECT_EQ(mManager->Find(gone), nullptr);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(mManager->GetCount(), 1u);
}

// A view takes its children down in any order: a hovered widget that goes after the description
// label leaves the bar without a label to clear.
TEST_F(MessageBarTest, AWidgetDestroyedWhileHoveredAfterTheLabelLeavesTheBarWithoutItsLabel)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    auto label = std::make_unique<AutoScrollLabel>(MessageManager::kDescriptionLabelName);
    mShared.mSharedComponents[MessageManager::kDescriptionLabelName] = label.get();
    mBar->InitAfterAllGUILoaded(mShared);
    auto other = std::make_unique<Knob>(mGenerator);
    mManager->Register(other.get(), other.get());
    mManager->onSmartComponentMouseEnter(other.get(), SmartComponent::SyntheticMouseEvent());
    EXPECT_EQ(label->GetText(), "Cutoff");
    label.reset();
    EXPECT_EQ(mBar->GetDescriptionLabel(), nullptr);
    other.reset();
    EXPECT_EQ(mManager->GetCurrent(), nullptr);
    mBar->ShowText("Saved");
}

// A tooltip layout with an OpenGL side: counts the view's context hooks that reach it.
struct OpenGLLayout : SmartComponent
{
    OpenGLLayout() : SmartComponent("layout") {}
    void OpenGLContextCreated() override { ++mCreated; }
    void OpenGLContextClosing() override { ++mClosed; }
    int mCreated = 0;
    int mClosed = 0;
};

TEST_F(MessageBarTest, TheViewsOpenGLHooksReachThePopupThroughTheBarUntilItHasAHost)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    OpenGLLayout layout;
    TooltipComponent& popup = mBar->GetPopup();
    popup.SetContentComponent(&layout);

    // The first frame switches the popup's OpenGL side on, when the builder draws with OpenGL.
    mBar->mUseOpenGL = false;
    mBar->RenderOpenGLChildren({0, 0});
    EXPECT_EQ(layout.mCreated, 0);
    EXPECT_FALSE(mBar->IsPopupOpenGLEnabled());
    mBar->mUseOpenGL = true;
    mBar->RenderOpenGLChildren({0, 0});
    mBar->RenderOpenGLChildren({0, 0});
    EXPECT_EQ(layout.mCreated, 1);
    EXPECT_TRUE(mBar->IsPopupOpenGLEnabled());

    // The view's hooks pass through the bar to the popup outside the tree.
    mRoot.OpenGLContextClosing();
    EXPECT_EQ(layout.mClosed, 1);
    EXPECT_FALSE(mBar->IsPopupOpenGLEnabled());
    mRoot.OpenGLContextCreated();
    EXPECT_EQ(layout.mCreated, 2);
    EXPECT_TRUE(mBar->IsPopupOpenGLEnabled());

    // Shown, the popup is in its host and hears them once, through the host.
    Enter();
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup.isVisible(); }, 20s));
    ASSERT_EQ(popup.getParentComponent(), &mRoot);
    mRoot.OpenGLContextClosing();
    mRoot.OpenGLContextCreated();
    EXPECT_EQ(layout.mClosed, 2);
    EXPECT_EQ(layout.mCreated, 3);
}

TEST_F(MessageBarTest, ABarWithoutASmartParentIsRefused)
{
    Make(R"(<messagemanager x="0" y="0" w="10" h="10"/>)");
    juce::Component plain;
    MessageManager orphan("Orphan");
    plain.addAndMakeVisible(orphan);
    try
    {
        orphan.UpdateAfterChildrenLoading();
        FAIL() << "accepted";
    }
    catch (const Corvane::CException& e)
    {
        EXPECT_EQ(std::string(e.what()), "The parent component of toplevel Orphan should be a smartcomponent"
                                         "(jucecorvanelib/src/widgets/MessageManager:66)");
    }
}

} // namespace
