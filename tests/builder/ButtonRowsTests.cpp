// The buttons and the ADSR envelope editor built from a GUI document through the element
// factory: each tag gives its class, bound to the parameters the document names, and a click or a
// drag on the private X server writes those parameters through the builder's controllers in one
// gesture.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

using namespace std::chrono_literals;

namespace
{

using Corvane::Test::UiSession;

class ButtonRows : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ButtonRows()
    {
        Corvane::Test::UseBuiltContent();
        mParams[1] = {"Power", {"Off", "On"}, 0};
        mParams[2] = {"Loop", {"Off", "On"}, 1};
        mParams[3] = {"Wave", {"Sine", "Saw", "Square", "Noise"}, 0};
        mParams[10] = {"Attack", {}, 0, 0.25f};
        mParams[11] = {"Decay", {}, 0, 0.25f};
        mParams[12] = {"Sustain", {}, 0, 0.5f};
        mParams[13] = {"Release", {}, 0, 0.25f};
        mParams[14] = {"AttackCurve", {}, 0, 0.5f};
    }
    // The pointer goes back where it was, away from the widgets of the tests that follow.
    ~ButtonRows() override { juce::Desktop::setMousePosition(mPointer); }

    // Buttons take clicks where they paint: each has a background.
    bool BuildPanel()
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <button title="Plain" bg-color="FF3B4252" x="0" y="0" w="60" h="20" text="Go"/>
            <icon-button title="Icon" bg-color="FF3B4252" x="60" y="0" w="20" h="20" icon-text="A"/>
            <buttoncontrolled title="Power" bg-color="FF3B4252" param="Power" x="0" y="30" w="60" h="20"/>
            <icon-buttoncontrolled title="Loop" bg-color="FF3B4252" param="Loop" x="60" y="30" w="20" h="20" icon-text="B"/>
            <circularbutton title="Wave" bg-color="FF3B4252" param="Wave" x="0" y="60" w="60" h="20" values-skipped="2"/>
            <ibutton title="Next" type="increment" param="Wave" increment="1" x="60" y="60" w="20" h="20"/>
            <ibutton title="Switch" type="toggle-switch" param="Power" x="90" y="60" w="40" h="20"/>
            <adsrenvelope title="Envelope" x="0" y="100" w="300" h="100" point-size="20" allow-curve-edition="true">
              <multiple_params param="Attack" title="attack"/><multiple_params param="Decay" title="decay"/>
              <multiple_params param="Sustain" title="sustain"/><multiple_params param="Release" title="release"/>
              <multiple_params param="AttackCurve" title="att_curve"/>
            </adsrenvelope>
          </components></gui>)");
    }

    juce::Point<float> CentreOf(const std::string& inName) const
    {
        return mView->getLocalArea(Find(inName), Find(inName)->getLocalBounds()).getCentre().toFloat();
    }
    // The pointer of the X server is put over the button first: a button takes a release as a
    // click only while the pointer is over it.
    void Click(const std::string& inName)
    {
        juce::Desktop::setMousePosition(mView->localPointToGlobal(CentreOf(inName)).roundToInt());
        UiSession::RunFor(std::chrono::milliseconds(20));
        Corvane::Test::MouseClick(*mView, CentreOf(inName));
    }
    int32_t Index(uint32_t inId) const { return mBuilder->mParams.at(inId).mIndex; }
    Strings Journal() { return std::exchange(mBuilder->mJournal, {}); }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ButtonRows, EachTagBuildsItsClassBoundToItsParameters)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    const struct
    {
        const char* mName;
        bool (*mIsItsClass)(DeclarativeUI::SmartComponent*);
        int32_t mParamId;   // -1: unbound
    } rows[] = {
        {"Plain", [](auto* c) { return dynamic_cast<Button*>(c) != nullptr; }, -1},
        {"Icon", [](auto* c) { return dynamic_cast<Button*>(c) != nullptr; }, -1},
        {"Power", [](auto* c) { return dynamic_cast<ButtonControlled*>(c) != nullptr; }, 1},
        {"Loop", [](auto* c) { return dynamic_cast<ButtonControlled*>(c) != nullptr; }, 2},
        {"Wave", [](auto* c) { return dynamic_cast<CircularButton*>(c) != nullptr; }, 3},
        {"Next", [](auto* c) { return dynamic_cast<IButton*>(c) != nullptr; }, 3},
        {"Switch", [](auto* c) { return dynamic_cast<IButton*>(c) != nullptr; }, 1},
        {"Envelope", [](auto* c) { return dynamic_cast<ADSREnvelope*>(c) != nullptr; }, 10},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mName);
        auto* component = Find(row.mName);
        ASSERT_NE(component, nullptr);
        EXPECT_TRUE(row.mIsItsClass(component));
        auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
        if (row.mParamId < 0)
            EXPECT_EQ(controlled, nullptr);
        else
        {
            ASSERT_NE(controlled, nullptr);
            EXPECT_EQ(int32_t(controlled->GetParamIdFromIdx(0)), row.mParamId);
        }
    }
    // The bound buttons show their parameters; the icon forms carry their icon.
    EXPECT_FALSE(dynamic_cast<Button*>(Find("Power"))->GetToggleState());
    EXPECT_TRUE(dynamic_cast<Button*>(Find("Loop"))->GetToggleState());
    EXPECT_TRUE(dynamic_cast<Button*>(Find("Icon"))->GetIcon().mHasIcon);
    EXPECT_TRUE(dynamic_cast<Button*>(Find("Loop"))->GetIcon().mHasIcon);
    EXPECT_FALSE(dynamic_cast<Button*>(Find("Power"))->GetIcon().mHasIcon);
}

TEST_F(ButtonRows, ClicksAndDragsWriteTheBoundParametersInOneGesture)
{
    ASSERT_TRUE(BuildPanel()) << mBuilder->GetLastError();
    mView->setTopLeftPosition(30, 30);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(std::chrono::milliseconds(100));
    Journal();
    Click("Power");
    EXPECT_EQ(Index(1), 1);
    EXPECT_EQ(Journal(), (Strings{"begin Power", "Power 1", "end Power"}));
    Click("Loop");
    EXPECT_EQ(Index(2), 0);
    EXPECT_EQ(Journal(), (Strings{"begin Loop", "Loop 0", "end Loop"}));
    // The circular button steps over the skipped value; the increment button wraps.
    Click("Wave");
    Click("Wave");
    EXPECT_EQ(Index(3), 3);
    Journal();
    Click("Next");
    EXPECT_EQ(Index(3), 0);

    // The attack's point dragged half a stage to the right: a longer attack, one gesture of the
    // parameters the point moves.
    auto* envelope = dynamic_cast<ADSREnvelope*>(Find("Envelope"));
    const juce::Point<float> attack =
        mView->getLocalPoint(envelope, envelope->GetPoint(2).getBounds().getCentre().toFloat());
    Journal();
    Corvane::Test::MouseDrag(*mView, attack, attack + juce::Point<float>(50, 0));
    EXPECT_GT(mBuilder->mParams.at(10).mValue, 0.25f);
    const Strings journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().rfind("begin", 0), 0u);
    EXPECT_EQ(journal.back().rfind("end", 0), 0u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "begin Attack"), journal.end());

    // The attack's bend handle dragged up with the X server's pointer: the curve parameter in one
    // gesture; the pointer hides during the drag and shows again on the handle.
    BendableSegment* handle = envelope->GetHandle(0);
    ASSERT_NE(handle, nullptr);
    const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<int> press = handle->getScreenBounds().getCentre();
    const auto xdo = [](std::vector<std::string> inArguments) { return Corvane::Test::XdoTool(inArguments); };
    ASSERT_TRUE(xdo({"mousemove", std::to_string(press.x), std::to_string(press.y)}));
    UiSession::RunFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(xdo({"mousedown", "1"}));
    for (int step = 0; step < 3; ++step)
    {
        ASSERT_TRUE(xdo({"mousemove_relative", "--", "0", "-10"}));
        UiSession::RunFor(std::chrono::milliseconds(30));
    }
    const bool hidden = UiSession::RunUntil([&] { return mouse.isUnboundedMouseMovementEnabled(); }, 20s);
    ASSERT_TRUE(xdo({"mouseup", "1"}));
    EXPECT_TRUE(hidden);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mouse.isDragging(); }, 20s));
    EXPECT_FALSE(mouse.isUnboundedMouseMovementEnabled());
    EXPECT_NE(mBuilder->mParams.at(14).mValue, 0.5f);
    const Strings bent = Journal();
    ASSERT_GE(bent.size(), 3u);
    EXPECT_EQ(bent.front(), "begin AttackCurve");
    EXPECT_EQ(bent.back(), "end AttackCurve");
    for (size_t i = 1; i + 1 < bent.size(); ++i)
        EXPECT_EQ(bent[i].rfind("AttackCurve ", 0), 0u) << bent[i];
    const juce::Point<int> centre = handle->getScreenBounds().getCentre();
    ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == centre; }, 20s))
        << juce::Desktop::getMousePosition().toString() << " " << centre.toString();
}

} // namespace
