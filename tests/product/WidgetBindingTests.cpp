// A widget bound to a parameter of the product's controller, as the editor binds its widgets: it
// follows the host's changes, and a drag or a wheel turn on it reaches the host as one edit
// (begin, perform, end), the engine hears the value, and the undo history holds one step per
// gesture.

#include "BoundElements.h"
#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorGuiParamController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Host::HostContext;
using namespace ProductTest;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 256;

// A vertical fader: a drag moves the value by the distance over the height, the wheel by a tenth
// of its turn; each gesture is one edit.
class Fader : public SmartComponent, public IViewControlled
{
public:
    Fader(IParameterControllerGenerator* inGenerator, uint32_t inParamId)
        : SmartComponent("fader"), IViewControlled(inGenerator, {inParamId}, this)
    {
        setBounds(0, 0, 40, 200);
        ParameterValueChanged(-1);
    }

    void ParameterValueChanged(int32_t) override
    {
        mShown = GetParameterController(-1)->GetValue();
        repaint();
    }
    void mouseDown(const juce::MouseEvent&) override
    {
        mStart = mShown;
        BeginNotifiedParamsGesture();
    }
    void mouseDrag(const juce::MouseEvent& inEvent) override
    {
        Write(mStart - float(inEvent.getDistanceFromDragStartY()) / float(getHeight()));
    }
    void mouseUp(const juce::MouseEvent&) override { EndNotifiedParamsGesture(); }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& inWheel) override
    {
        BeginNotifiedParamsGesture();
        Write(mShown + inWheel.deltaY * 0.1f);
        EndNotifiedParamsGesture();
    }

    float mShown = -1.0f;

private:
    void Write(float inValue) { SetNotifiedParamsValue(true, std::clamp(inValue, 0.0f, 1.0f)); }
    float mStart = 0.0f;
};

// Its own X server: the toolkit's mouse input opens a display connection, which must not be
// another test's server.
class WidgetBinding : public Corvane::Test::DisplayTest
{
};

} // namespace

TEST_F(WidgetBinding, AFaderFollowsTheHostAndItsGesturesAreEditsTheEngineHearsAndUndoKeeps)
{
    ProductInProcess product(kRate, kBlock);
    ASSERT_TRUE(product.mPlugin);
    const auto historyOpens = UndoHistoryOpens();
    product.Play(2, kBlock);
    const auto volume = product.mController->GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    Corvane::VodizivUdo::VuvorGuiParamControllerGenerator generator(product.mController);
    Fader fader(&generator, *volume);
    EXPECT_EQ(fader.GetParamName(-1), "Master Volume");

    // The host moves the parameter: the fader shows it.
    ASSERT_EQ(editController->setParamNormalized(*volume, 0.3), Steinberg::kResultOk);
    EXPECT_NEAR(fader.mShown, 0.3f, 1e-6f);
    const double quiet = product.NoteLevel(kBlock);
    host->TakeEdits();

    // A drag up to the top: one edit, the value at 1, the engine louder, one undo step.
    std::this_thread::sleep_until(historyOpens);
    auto& undo = product.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    Corvane::Test::MouseDrag(fader, {20.0f, 190.0f}, {20.0f, 10.0f});
    ProductTest::ExpectOneGesture(host->TakeEdits(), *volume, 1.0);
    EXPECT_FLOAT_EQ(fader.mShown, 1.0f);
    EXPECT_DOUBLE_EQ(editController->getParamNormalized(*volume), 1.0);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    const double loud = product.NoteLevel(kBlock);
    EXPECT_GT(loud, quiet * 2.0) << "loud " << loud << " quiet " << quiet;

    // A wheel turn, later than the history's joining window: one more edit and one more step.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    host->TakeEdits();
    Corvane::Test::MouseWheel(fader, {20.0f, 100.0f}, -2.0f);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *volume, 0.8);
    EXPECT_NEAR(fader.mShown, 0.8f, 1e-6f);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 2);

    // Undoing both steps gives the host's value back, and the fader follows.
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(fader.mShown, 1.0f, 1e-6f);
    ASSERT_TRUE(undo.Undo());
    EXPECT_NEAR(fader.mShown, 0.3f, 1e-6f);
    EXPECT_NEAR(editController->getParamNormalized(*volume), 0.3, 1e-6);
}
