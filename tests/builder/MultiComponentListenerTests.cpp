// The multi-component listener ("multicomponentlistener") built from a GUI document: which of its
// panels is the first one up, told at every visibility change, and what it refuses.
#include "jucecorvanelib/src/actions/MultiComponentListener.h"

#include "tests/builder/BuilderTestSupport.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class MultiComponentListening : public Corvane::Test::BuilderTest
{
protected:
    bool BuildWith(const std::string& inChildren)
    {
        const bool built = Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <smartcomponent title="Pages" x="0" y="0" w="200" h="100">
              <smartcomponent title="Page 0" x="0" y="0" w="200" h="100" hide="1"/>
              <smartcomponent title="Page 1" x="0" y="0" w="200" h="100"/>
              <smartcomponent title="Page 2" x="0" y="0" w="200" h="100" hide="1"/>
            </smartcomponent></components><actions>
            <multicomponentlistener title="Which">)" +
                                 inChildren + "</multicomponentlistener></actions></gui>");
        if (built)
            boost::any_cast<DeclarativeUI::Signal<void(int)>*>(
                dynamic_cast<MultiComponentListener*>(mBuilder->GetAction("Which"))->FindSignal("sendfirstvisible")->value)
                ->connect([this](int inIndex) { mSent.push_back(inIndex); });
        return built;
    }
    std::vector<int> Take() { return std::exchange(mSent, {}); }
    std::vector<int> mSent;
};

const char* const kPages =
    R"(<smartcomponent title="Page 0"/><smartcomponent title="Page 1"/><smartcomponent title="Page 2"/>)";

} // namespace

TEST_F(MultiComponentListening, EveryVisibilityChangeTellsTheFirstPanelUp)
{
    ASSERT_TRUE(BuildWith(kPages)) << Error();
    EXPECT_EQ(Take(), std::vector<int>{});   // nothing as the view is built
    Find("Page 2")->setVisible(true);
    EXPECT_EQ(Take(), std::vector<int>{1});   // two up: the lower position
    Find("Page 1")->setVisible(false);
    EXPECT_EQ(Take(), std::vector<int>{2});
    Find("Page 2")->setVisible(false);
    EXPECT_EQ(Take(), std::vector<int>{});   // none up: nothing
    Find("Page 0")->setVisible(true);
    EXPECT_EQ(Take(), std::vector<int>{0});
    // The common parent hidden: the panel up hears it and its own flag still counts.
    Find("Pages")->setVisible(false);
    EXPECT_EQ(Take(), std::vector<int>{0});
    // A watched panel destroyed: nothing is told any more.
    auto* pages = Find("Pages");
    pages->DeleteNamedChild(Find("Page 2"));
    Find("Page 1")->setVisible(true);
    EXPECT_EQ(Take(), std::vector<int>{});
}

TEST_F(MultiComponentListening, RefusesWhatIsNotAPanelBuiltBefore)
{
    const struct
    {
        std::string mChildren;
        std::string mError;
    } cases[] = {
        {R"(<button title="Page 0"/>)", "[MultiComponentListener] Unknown node button"},
        {"<smartcomponent/>", "Attribute (title) required not defined"},
        {R"(<smartcomponent title="Page 9"/>)", "The component Page 9 has not been found."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildWith(c.mChildren));
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
    // No panel: a listener that never tells.
    ASSERT_TRUE(BuildWith("")) << Error();
    Find("Page 0")->setVisible(true);
    EXPECT_EQ(Take(), std::vector<int>{});
}
