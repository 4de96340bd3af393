// The texts an accessibility layer gives its listed components, read through the toolkit's
// accessibility handlers of the built view on the private X server (handlers exist only for
// components in a window).
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::Test;

namespace
{

class AccessibilityHandlers : public BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
};

} // namespace

TEST_F(AccessibilityHandlers, ListedComponentsGiveTheirTextsToTheHandlers)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <smartcomponent title="A" x="0" y="0" w="40" h="20"/><smartcomponent title="B" x="50" y="0" w="40" h="20"/>
      </components><actions>
        <accessibilitylayer title="Main Layer">
          <smartcomponent title="A" name="Cutoff" description="Filter cutoff" help="Drag up or down" shortcut="Ctrl+Shift+K"/>
          <smartcomponent title="B" name="Resonance"/>
        </accessibilitylayer></actions></gui>)"))
        << Error();
    mView->addToDesktop(0);
    mView->setVisible(true);
    const juce::AccessibilityHandler* handler = Find("A")->getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getTitle(), "Cutoff");
    EXPECT_EQ(handler->getDescription(), "Filter cutoff");
    EXPECT_EQ(handler->getHelp(), "Shortcut: Ctrl+Shift+K . Drag up or down");
    ASSERT_NE(Find("B")->getAccessibilityHandler(), nullptr);
    EXPECT_EQ(Find("B")->getAccessibilityHandler()->getTitle(), "Resonance");
    mView->removeFromDesktop();
}
