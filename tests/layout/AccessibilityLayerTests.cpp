// The accessibility layers a built view declares: the tree under the main layer, the focus order
// walked with Tab and Shift+Tab, the shortcuts, and the declarations refused.
#include "jucecorvanelib/src/UIBuilder/AccessibilityLayers.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

// Builds small views from XML and checks the accessibility layers that come out of their
// declarations. The components A to E are the same in each view; BuildLayers adds a test's layers
// to them, and the tests reach the result through Manager once the build has succeeded. Three
// tests share the tree in kLayers, and the last feeds in declarations that must fail and reads the
// error text.
const std::string kComponents = R"(<components x="0" y="0" w="PW" h="PH">
    <smartcomponent title="A" x="0" y="0" w="40" h="20"/><smartcomponent title="B" x="50" y="0" w="40" h="20"/>
    <smartcomponent title="C" x="0" y="30" w="40" h="20"/><smartcomponent title="D" x="50" y="30" w="40" h="20"/>
    <smartcomponent title="E" x="0" y="60" w="40" h="20"/></components>)";

class AccessibilityLayers : public Corvane::Test::BuilderTest
{
protected:
    // The layers go into the actions element and name their components by title, so a title
    // missing from kComponents makes the build fail, with the reason in Error().
    bool BuildLayers(const std::string& inLayers)
    {
        return Build("<gui>" + kComponents + "<actions>" + inLayers + "</actions></gui>");
    }
    AccessibilityLayersManager& Manager() const { return mBuilder->GetAccessibilityLayers(); }
};

// The main layer places "Second" before "First", the reverse of both their declarations and the
// alphabet, so a test can tell which order counts. E is listed twice, by "Second" and by "Nobody",
// which no layer places.
const char* const kLayers = R"(
    <accessibilitylayer title="Main Layer">
      <smartcomponent title="A" name="Cutoff" description="Filter cutoff" help="Drag up or down" shortcut="Ctrl+Shift+K"/>
      <smartcomponent title="B" name="Resonance"/>
      <accessibilitylayer title="Second"/>
      <accessibilitylayer title="First"/>
    </accessibilitylayer>
    <accessibilitylayer title="First" keep-focus="1"><smartcomponent title="C"/><smartcomponent title="D"/></accessibilitylayer>
    <accessibilitylayer title="Second"><smartcomponent title="E"/></accessibilitylayer>
    <accessibilitylayer title="Nobody"><smartcomponent title="E"/></accessibilitylayer>)";

} // namespace

TEST_F(AccessibilityLayers, TheLayersFormATreeUnderTheMainLayer)
{
    ASSERT_TRUE(BuildLayers(kLayers)) << Error();
    EXPECT_TRUE(Find("A")->getWantsKeyboardFocus());
    DeclaredAccessibilityLayer* main = Manager().GetMainLayer();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetComponents(), (std::vector<SmartComponent*>{Find("A"), Find("B")}));
    // In the order the main layer's element places them, whatever their names.
    DeclaredAccessibilityLayer* first = Manager().GetLayer("First");
    DeclaredAccessibilityLayer* second = Manager().GetLayer("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main->GetSublayers(), (std::vector<DeclaredAccessibilityLayer*>{second, first}));
    EXPECT_EQ(first->GetParent(), main);
    EXPECT_EQ(first->GetComponents(), (std::vector<SmartComponent*>{Find("C"), Find("D")}));
    EXPECT_EQ(Find("C")->GetAccessibilityLayer(), first);
    // A top-level layer nobody places gets no layer.
    EXPECT_EQ(Manager().GetLayer("Nobody"), nullptr);
    // The unplaced "Nobody" lists E too, yet E belongs to "Second".
    EXPECT_EQ(Find("E")->GetAccessibilityLayer(), second);
}

TEST_F(AccessibilityLayers, TabAndShiftTabWalkTheLayers)
{
    ASSERT_TRUE(BuildLayers(kLayers)) << Error();
    // The focus arrives where a candidate is taken; each step asks the candidate's layer.
    SmartComponent* at = Find("A");
    // Moves one component on and returns its title. When there is no candidate it returns "none"
    // and leaves at unchanged, so a further step would ask from the same component.
    const auto step = [&](bool inForward) {
        SmartComponent* next = at->GetAccessibilityLayer()->GetNextComponent(inForward);
        if (next != nullptr)
        {
            next->GetAccessibilityLayer()->onSmartComponentFocusGained(next);
            at = next;
        }
        return next == nullptr ? std::string("none") : next->GetTitle();
    };
    Manager().GetMainLayer()->onSmartComponentFocusGained(at);
    std::vector<std::string> forward;
    // Six steps are one more than a full round of the five components: from A through B, E, C and
    // D back to A, then B again.
    for (int i = 0; i < 6; ++i)
        forward.push_back(step(true));
    // A layer's components, then its sublayers in their order. Offscreen nothing shows, so "First"
    // lets the focus leave; past the end the order starts again.
    EXPECT_EQ(forward, (std::vector<std::string>{"B", "E", "C", "D", "A", "B"}));
    std::vector<std::string> backward;
    for (int i = 0; i < 2; ++i)
        backward.push_back(step(false));
    // The walk back starts at B, where the forward one stopped: A comes first, then the wrap from
    // the first component to the last, D.
    EXPECT_EQ(backward, (std::vector<std::string>{"A", "D"}));
    // A braced list evaluates its calls from left to right, so the titles stand in the order
    // walked.
    const std::vector<std::string> back = {step(false), step(false), step(false)};
    EXPECT_EQ(back, (std::vector<std::string>{"C", "E", "B"}));
    EXPECT_EQ(Manager().GetMainLayer()->FindFirstOrLastLeafComponent(true), Find("A"));
    // The last leaf is D, not E, because "First" is the main layer's last sublayer.
    EXPECT_EQ(Manager().GetMainLayer()->FindFirstOrLastLeafComponent(false), Find("D"));
}

TEST_F(AccessibilityLayers, AShortcutKeyFindsItsComponent)
{
    ASSERT_TRUE(BuildLayers(kLayers)) << Error();
    const std::string text = DeclarativeUI::LayerShortcutText(
        juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 'K');
    EXPECT_EQ(text, "Ctrl+Shift+k");
    // The search starts in C's layer, "First", and still finds A, which the main layer lists;
    // declared with a capital K, the shortcut matches the lower-case text.
    EXPECT_EQ(Find("C")->GetAccessibilityLayer()->FindShortcut(text), Find("A"));
    // The order of the modifiers counts: the same keys written Shift first find nothing.
    EXPECT_EQ(Manager().FindShortcut("Shift+Ctrl+k"), nullptr);
}

TEST_F(AccessibilityLayers, RefusedDeclarations)
{
    // The first case shows that shortcuts differing only in the key's case clash.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<accessibilitylayer title="Main Layer"><smartcomponent title="A" shortcut="Ctrl+K"/>
            <smartcomponent title="B" shortcut="Ctrl+k"/></accessibilitylayer>)",
         "[AccessibilityLayersManager] The shortcut Ctrl+k is already used"},
        {R"(<accessibilitylayer title="Main Layer"><smartcomponent title="Z"/></accessibilitylayer>)",
         "[AccessibilityLayer] The component Z, child of the accessibility layer Main Layer has not been found."},
        {R"(<accessibilitylayer title="Main Layer"><smartcomponent title="A"/><smartcomponent title="A"/>
            </accessibilitylayer>)",
         "[AccessibilityLayer] The component A is already a child of Main Layer"},
        {R"(<accessibilitylayer title="Main Layer"><button title="A"/></accessibilitylayer>)",
         "[AccessibilityLayersManager] Unknown node button"},
    };
    for (const auto& [layers, message] : cases)
    {
        SCOPED_TRACE(layers);
        EXPECT_FALSE(BuildLayers(layers));
        EXPECT_NE(Error().find(message), std::string::npos) << Error();
    }
}
