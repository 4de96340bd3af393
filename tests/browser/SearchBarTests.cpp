// The search field without the browser, element "smartsearchbar", typed into on the X server: it
// tells emptiness at every change and the text once typing pauses.
#include "tests/builder/BuilderTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

// "editable" 0 is overruled: a search field is always typed into.
const char* const kSearchBar = R"(<rootnode>
  <components x="0" y="0" w="400" h="300">
    <smartsearchbar title="Search" x="20" y="20" w="240" h="24" editable="0" refresh-delay="300" text-fontsize="13"
      bg-color="FF323845" text-color="FFE6E9EF"/>
  </components>
</rootnode>)";

class SearchBar : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void SetUp() override
    {
        ASSERT_TRUE(Build(kSearchBar)) << Error();
        mBar = dynamic_cast<SmartSearchBar*>(Find("Search"));
        ASSERT_NE(mBar, nullptr);
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(mBar->FindSignal("IsEmpty")->value)
                                      ->connect([this](int inEmpty) { mHeard.push_back("empty " + std::to_string(inEmpty)); }));
        mConnections.emplace_back(
            boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(mBar->FindSignal("SearchChangedString")->value)
                ->connect([this](const std::string& inText) { mHeard.push_back("search '" + inText + "'"); }));
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(mBar->FindSignal("SearchChanged")->value)
                                      ->connect([this] { ++mSearches; }));
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    }
    bool ClickIntoField()
    {
        const juce::Point<int> at = mBar->getScreenBounds().getCentre();
        return XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}) && XdoTool({"click", "1"}) &&
               UiSession::RunUntil([this] { return mBar->GetEditor().hasKeyboardFocus(false); }, 20s);
    }
    // Until the search was told that many times.
    bool WaitForSearches(int inCount)
    {
        return UiSession::RunUntil([&] { return mSearches >= inCount && !mBar->IsRefreshPending(); }, 20s);
    }

    SmartSearchBar* mBar = nullptr;
    Strings mHeard;
    int mSearches = 0;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// Three keys in a burst: emptiness at each, the text once; a deletion to empty likewise. Only name
// characters are taken, at most 32.
TEST_F(SearchBar, ItTellsEmptinessAtOnceAndTheTextOnceTypingPauses)
{
    ASSERT_TRUE(ClickIntoField());
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "pad"}));
    ASSERT_TRUE(WaitForSearches(1));
    EXPECT_EQ(mHeard, (Strings{"empty 0", "empty 0", "empty 0", "search 'pad'"}));

    mHeard.clear();
    ASSERT_TRUE(XdoTool({"key", "--delay", "40", "BackSpace", "BackSpace", "BackSpace"}));
    ASSERT_TRUE(WaitForSearches(2));
    EXPECT_EQ(mHeard, (Strings{"empty 0", "empty 0", "empty 1", "search ''"}));

    ASSERT_TRUE(XdoTool({"type", "--delay", "10", "a#b/c" + std::string(40, 'x')}));
    ASSERT_TRUE(WaitForSearches(3));
    EXPECT_EQ(mBar->GetText(), "abc" + std::string(29, 'x'));
}

// "ClearSearchBar": on a field with a text, emptiness told by the change and by the slot, the
// search once after the wait; on an empty field, emptiness once and the search all the same.
TEST_F(SearchBar, ClearSearchBarEmptiesTheFieldAndTellsTheSearchAfterTheWait)
{
    mBar->EnterText("warm");
    ASSERT_TRUE(WaitForSearches(1));
    struct Case
    {
        const char* what;
        Strings heard;
    };
    for (const Case& c : {Case{"with a text", {"empty 1", "empty 1", "search ''"}}, Case{"empty", {"empty 1", "search ''"}}})
    {
        SCOPED_TRACE(c.what);
        mHeard.clear();
        const int searches = mSearches;
        ASSERT_TRUE(CallSlot<void()>(*mBar, "ClearSearchBar"));
        ASSERT_TRUE(WaitForSearches(searches + 1));
        EXPECT_EQ(mBar->GetText(), "");
        EXPECT_EQ(mHeard, c.heard);
    }
}

} // namespace
} // namespace Corvane::Test
