// The highlight container, the highlight overlay and the data-message text box built from one GUI
// document on the private X server: the container's edit button shows under the pointer, a click
// on it marks the whole control, and the overlay darkens everything but the marked control.
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

namespace
{

// Builds one document with a highlight container around a control, an overlay and a text box, and
// follows a single click through it. The pointer over the control brings up the edit button, the
// click on that writes the region parameter, and the opened overlay is then drawn around the
// marked container and compared with a picture. A region travels as eight bytes, the start float
// followed by the end float, so the test can compare the parameter's data with the bytes it
// expects.
std::string Region(float inStart, float inEnd)
{
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &inStart, 4);
    std::memcpy(bytes.data() + 4, &inEnd, 4);
    return bytes;
}

class HighlightElements : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    HighlightElements()
    {
        mParams[1] = {"On", {}, 0, 1.0f};
        mParams[2] = {"Edit", {}, 0, 1.0f};
        mParams[3] = {"Hover", {}, 0, 0.0f};
        // Hover starts at 0 and the region at -1, -1, which differs from the 0, 1 that the click
        // writes, so the wait for it cannot end early.
        mParams[4] = {"Region", {}, 0, 0.0f, Region(-1.0f, -1.0f)};
    }
    bool BuildDocument()
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH" bg-color="FF2E3440">
            <smartcomponent title="Other" x="220" y="40" w="120" h="60" bg-color="FFEBCB8B"/>
            <highlight_overlay title="Highlight Overlay" x="0" y="0" w="400" h="300" bg-color="C0000000"/>
            <highlightcontainer title="Cutoff bg" x="20" y="40" w="160" h="100" highlight-method="border"
                                highlight-color="FF88C0D0">
              <multiple_params title="highlight-on" param="On"/>
              <multiple_params title="highlight-edit" param="Edit"/>
              <multiple_params title="highlight-hover" param="Hover"/>
              <multiple_params title="highlighted-region" param="Region"/>
              <smartcomponent title="Cutoff" x="30" y="30" w="100" h="50" bg-color="FF5E81AC"/>
            </highlightcontainer>
            <data_message_textbox title="Message" x="20" y="200" w="200" h="30" text="Ready" bg-color="FF4C566A"
                                  text-color="FFFFFFFF"/>
          </components></gui>)");
    }
    // Waits until the desktop reports the new position, as the move arrives later. A failed
    // assertion returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    static void PointAt(const juce::Component& inComponent)
    {
        const juce::Point<int> at = inComponent.getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == at; }, 5s));
    }
};

} // namespace

TEST_F(HighlightElements, TheDocumentBuildsThemAndAClickMarksTheControl)
{
    ASSERT_TRUE(BuildDocument()) << Error();
    auto* container = dynamic_cast<HighlightContainer*>(Find("Cutoff bg"));
    auto* overlay = dynamic_cast<HighlightOverlay*>(Find("Highlight Overlay"));
    auto* message = dynamic_cast<TextBox*>(Find("Message"));
    ASSERT_NE(container, nullptr);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(message, nullptr);
    ShowOnScreen();

    // Under the pointer the edit button shows; a click on it marks the whole control.
    DeclarativeUI::SmartComponent* edit = container->FindChild("Cutoff bg Edit", false);
    ASSERT_NE(edit, nullptr);
    // The pointer goes to the control inside the container, and that has to be enough to show the
    // button.
    ASSERT_NO_FATAL_FAILURE(PointAt(*Find("Cutoff")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return edit->isShowing(); }, 5s));
    ASSERT_NO_FATAL_FAILURE(PointAt(*edit));
    // Dropped here so that the journal holds the click's write alone, without what the hovering
    // wrote.
    mBuilder->mJournal.clear();
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mBuilder->mParams[4].mData == Region(0.0f, 1.0f); }, 5s));
    EXPECT_EQ(mBuilder->mJournal, std::vector<std::string>{"data Region"});

    // Away from it, the overlay covers all but the marked container.
    overlay->Open();
    // The pointer is moved to the corner and waited for before drawing, since hovering changes
    // what the container shows.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "0", "0"}));
    ASSERT_TRUE(UiSession::RunUntil([] { return juce::Desktop::getMousePosition() == juce::Point<int>(); }, 5s));
    const juce::Image picture = Corvane::Test::RenderComponent(*mView);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "highlight-elements"));
}
