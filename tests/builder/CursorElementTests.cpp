// The cursor ("cursor") built from small documents over a discrete test parameter: where its bar
// and overlay sit for a value, the step a drag picks (one edit gesture, nothing for the same
// step), its handle hidden until hovered and following the bar, and the refusal of margins across its direction.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/Cursor.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class CursorElement : public Corvane::Test::BuilderTest
{
protected:
    CursorElement()
    {
        mParams[0] = {"Steps", {"1", "2", "3", "4", "5"}, 0};
        mParams[1] = {"Three", {"a", "b", "c"}, 1};
    }
    Cursor* BuildCursor(const std::string& inAttributes, const std::string& inChildren = {})
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><cursor title="C" x="20" y="20" )" + inAttributes +
                   ">" + inChildren + "</cursor></components></rootnode>"))
            return nullptr;
        return dynamic_cast<Cursor*>(Find("C"));
    }
    void Send(Cursor& ioCursor, float inValue) { ioCursor.GetParameterControllerAtIndex(0)->SetValue(true, inValue); }
};

} // namespace

TEST_F(CursorElement, TheBarAndOverlaySitAtTheValue)
{
    // Defaults: vertical, a 5-pixel bar across the width; value 0 centres it on the bottom edge.
    Cursor* cursor = BuildCursor(R"(w="40" h="100" param="Steps")");
    ASSERT_NE(cursor, nullptr) << Error();
    EXPECT_EQ(cursor->GetBar(), juce::Rectangle<float>(0.0f, 97.5f, 40.0f, 5.0f));
    // Horizontal, clamped or not, at the end of a 100-pixel track with a 10-pixel bar.
    for (const auto& [clamp, x] : std::vector<std::pair<const char*, float>>{{"1", 90.0f}, {"0", 95.0f}})
    {
        cursor = BuildCursor(std::string(R"(w="100" h="20" param="Steps" horizontal="1" cursor-thickness="10" selector-clamp-to-edges=")") +
                             clamp + R"(" upper-overlay-color="80FFFFFF" cursor-color="FF6FB7FF")");
        ASSERT_NE(cursor, nullptr) << Error();
        Send(*cursor, 1.0f);
        EXPECT_EQ(cursor->GetBar().getX(), x) << clamp;
        EXPECT_EQ(cursor->GetOverlay().getWidth(), 0.0f);
    }
    Send(*cursor, 0.25f);
    EXPECT_EQ(cursor->GetOverlay(), juce::Rectangle<float>(25.0f, 0.0f, 75.0f, 20.0f));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*cursor), "builder", "cursor-quarter"));
    // Vertical with margins: the middle of three steps sits in the middle of the track.
    cursor = BuildCursor(R"(w="20" h="120" param="Three" margin-top="10" margin-bottom="10")");
    ASSERT_NE(cursor, nullptr) << Error();
    Send(*cursor, 0.5f);
    EXPECT_EQ(cursor->GetBar().getCentreY(), 60.0f);
}

TEST_F(CursorElement, ADragPicksTheStepUnderThePointerAsOneGesture)
{
    Cursor* cursor = BuildCursor(R"(w="200" h="20" param="Steps" horizontal="1")");
    ASSERT_NE(cursor, nullptr) << Error();
    struct Row
    {
        float mX;
        const char* mWritten;
    };
    for (const Row& row : std::vector<Row>{{49.0f, "Steps 1"}, {260.0f, "Steps 4"}, {-30.0f, "Steps 0"}})
    {
        mBuilder->mJournal.clear();
        cursor->SetValueFromMouse({row.mX, 10.0f});
        EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin Steps", row.mWritten, "end Steps"})) << row.mX;
    }
    // The same step again writes nothing.
    mBuilder->mJournal.clear();
    cursor->SetValueFromMouse({-5.0f, 10.0f});
    EXPECT_TRUE(mBuilder->mJournal.empty());
    // With the pointer: a drag from the bar to the right end.
    Corvane::Test::MouseDrag(*mView, mView->getLocalPoint(cursor, cursor->GetBar().getCentre()),
                             mView->getLocalPoint(cursor, juce::Point<float>(199.0f, 10.0f)));
    EXPECT_EQ(cursor->GetValue(), 1.0f);
}

TEST_F(CursorElement, TheHandleFollowsTheBarHiddenUntilHoveredAndMarginsMustFollowTheDirection)
{
    Cursor* cursor = BuildCursor(R"(w="40" h="100" param="Steps" selector-hover-only="1")",
                                 R"(<smartcomponent title="C_CursorSelector" x="0" y="0" w="40" h="12" bg-color="FF6FB7FF"/>)");
    ASSERT_NE(cursor, nullptr) << Error();
    ASSERT_NE(cursor->GetSelector(), nullptr);
    EXPECT_FALSE(cursor->GetSelector()->isVisible());
    // Centred on the bar, at the bottom for value 0.
    EXPECT_EQ(cursor->GetSelector()->getBounds().getCentreY(), 100);
    Send(*cursor, 0.5f);
    EXPECT_EQ(cursor->GetSelector()->getBounds().getCentreY(), 50);

    EXPECT_FALSE(BuildCursor(R"(w="40" h="100" param="Steps" horizontal="1" margin-top="2")"));
    EXPECT_NE(Error().find("C: you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal"),
              std::string::npos) << Error();
    EXPECT_FALSE(BuildCursor(R"(w="40" h="100" param="Steps" margin-left="2")"));
    EXPECT_NE(Error().find("C: you cannot use margin-left or margin-right attr if cursor drag direction is vertical"),
              std::string::npos) << Error();
}
