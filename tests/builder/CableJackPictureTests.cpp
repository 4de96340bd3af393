// A picture of patch-panel jacks built by the builder and shown on the private X server: plain
// input and output sockets, and stackable ones idle, highlighted, strongly highlighted and with a
// colour set through their slot.
#include "jucecorvanelib/src/widgets/StackableCableJacks.h"

#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class CableJackPicture : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    CableJackPicture() { Corvane::Test::UseBuiltContent(); }
};

// A socket and its caption, in the n-th column of 64 pixels.
std::string Socket(const char* inTag, const char* inTitle, const char* inCaption, int inColumn, const char* inExtra)
{
    const int left = 8 + 64 * inColumn;
    return std::string("<") + inTag + R"( title=")" + inTitle + R"(" predefined-style="Socket" x=")" +
           std::to_string(left + 12) + R"(" y="20" w="40" h="40" )" + inExtra + "/>" + R"(<label title=")" + inTitle +
           R"( Caption" x=")" + std::to_string(left) + R"(" y="68" w="64" h="16" text=")" + inCaption +
           R"(" text-color="FFD8DEE9" text-fontsize="11"/>)";
}

} // namespace

TEST_F(CableJackPicture, PlainAndStackableJacksInTheirHighlightStates)
{
    ASSERT_TRUE(Build(R"(<gui><predefined-styles><predefined-style title="Socket" bg-color="FF3B4252"
        rounded-corners-size="20" border="1" border-color="FF81A1C1"/></predefined-styles>
        <components x="0" y="0" w="PW" h="PH" bg-color="FF20262E">)" +
                      Socket("cableinput", "In", "input", 0, R"(none-index="0")") +
                      Socket("cableoutput", "Out", "output", 1, R"(out-target="A")") +
                      Socket("stackable_cableinput", "SIn", "idle", 2, "") +
                      Socket("stackable_cableinput", "Lit", "lit", 3, "") +
                      Socket("stackable_cableoutput", "Strong", "strong", 4, R"(out-target="A")") +
                      Socket("stackable_cableoutput", "Slot", "by slot", 5, R"(out-target="A")") +
                      "</components></gui>"))
        << Error();
    auto* lit = dynamic_cast<StackableCableInput*>(Find("Lit"));
    auto* strong = dynamic_cast<StackableCableOutput*>(Find("Strong"));
    auto* slot = dynamic_cast<StackableCableOutput*>(Find("Slot"));
    ASSERT_TRUE(lit != nullptr && strong != nullptr && slot != nullptr);
    lit->GetHighlight().mHighlighted = true;
    strong->GetHighlight().mHighlighted = true;
    strong->GetHighlight().mStrong = true;
    slot->GetHighlight().mHighlighted = true;
    boost::any_cast<std::function<void(const std::string&)>>(slot->FindSlot("SetHighlightColor")->value)("FFEBCB8B");
    mView->setTopLeftPosition(30, 30);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(150ms);
    // The row of sockets and captions at the top of the view.
    const juce::Image view = Corvane::Test::RenderComponent(*mView);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(view.getClippedImage({0, 0, 400, 96}).createCopy(), "builder",
                                              "cable-jacks"));
}
