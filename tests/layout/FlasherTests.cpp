// The component flasher as the builder makes it: the colours it paints the components at each tick
// (the test runs the ticks itself), a colour changed by something else during a flash, the end
// of a flash on request, and the declarations refused.
#include "jucecorvanelib/src/actions/ComponentFlasher.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;

namespace
{

class Flashers : public Corvane::Test::BuilderTest
{
protected:
    // Returns null both when the build fails and when "Flash" is not a ComponentFlasher, so
    // callers print or check Error() to tell what happened.
    ComponentFlasher* BuildFlasher(const std::string& inAttributes, const std::string& inChildren)
    {
        const std::string text = R"(<gui><components x="0" y="0" w="PW" h="PH">
            <smartcomponent title="Pad" x="0" y="0" w="40" h="20" bg-color="FF203040"/>
            <smartcomponent title="Key" x="50" y="0" w="40" h="20" bg-color="FF000000"/></components>
          <actions><component-flasher title="Flash" )" + inAttributes + ">" + inChildren +
                                 "</component-flasher></actions></gui>";
        if (!Build(text))
            return nullptr;
        return dynamic_cast<ComponentFlasher*>(mBuilder->GetAction("Flash"));
    }
    // The colour the component shows, from a picture of it.
    juce::Colour Shown(const char* inName) const
    {
        // The point (20, 10) is the middle of a 40 x 20 component. With a plain background one
        // pixel is enough to tell its colour.
        return Corvane::Test::RenderComponent(*Find(inName)).getPixelAt(20, 10);
    }
    static void Flash(ComponentFlasher& ioFlasher)
    {
        // The slot's value is a boost::any that must hold exactly std::function<void()>; any other
        // signature makes any_cast throw. Calling it this way starts the flash through the slot,
        // not through a direct method call.
        boost::any_cast<std::function<void()>>(ioFlasher.FindSlot("FlashComponents")->value)();
    }
};

::testing::AssertionResult Near(juce::Colour inActual, juce::Colour inExpected)
{
    // The largest difference of the three channels decides. The channel values are promoted to int
    // before the subtraction, so a negative difference is handled by std::abs. Alpha is not
    // compared.
    const int difference = std::max({std::abs(inActual.getRed() - inExpected.getRed()),
                                      std::abs(inActual.getGreen() - inExpected.getGreen()),
                                      std::abs(inActual.getBlue() - inExpected.getBlue())});
    // Two steps of 255 are allowed for rounding in the mix: 0x80 against 0x7E passes, 0x80 against
    // 0x7D fails.
    if (difference <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inActual.toDisplayString(true) << " instead of "
                                         << inExpected.toDisplayString(true);
}

// The same value as the bg-color of "Pad" in BuildFlasher; the expected mixes start from it, so
// the two must change together.
const juce::Colour kPad(0xFF203040);
const juce::Colour kRed(0xFFFF0000);

} // namespace

TEST_F(Flashers, TheColourRisesHoldsAndFadesTickByTick)
{
    // 20 ticks a second: 2 ticks of fade-in, 2 of hold, 4 of fade-out; half strength.
    ComponentFlasher* flasher = BuildFlasher(R"(refresh-rate="20" fade-in="100" hold="100" fade-out="200"
                                                flash-color="80FF0000")",
                                             R"(<smartcomponent title="Pad" flash-type="bg-color"/>)");
    ASSERT_NE(flasher, nullptr) << Error();
    // The alpha 0x80 of the flash colour acts as the strength of the mix, so the expected colour
    // is opaque red mixed in at 128 / 255. At full flash the pad's red channel goes from 32 to
    // about 32 + 0.502 * 223 = 144.
    const float strength = 128.0f / 255.0f;
    Flash(*flasher);
    EXPECT_TRUE(flasher->isTimerRunning());
    // The level at each tick of 50 ms. It climbs over ticks 0 to 2, holds until tick 4 and falls
    // by a quarter a tick to reach 0 at tick 8, which is 2 + 2 + 4.
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t tick = 0; tick < expected.size(); ++tick)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        // Tick 0 is painted by the slot itself, so the callback is run only from tick 1 on.
        if (tick > 0)
            flasher->timerCallback();
        EXPECT_TRUE(Near(Shown("Pad"), kPad.interpolatedWith(kRed, strength * expected[tick])));
        if (tick == 2)
            EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("Pad")), "layout",
                                                      "flasher-full"));
    }
    // At tick 8 the pad already has its resting colour, yet the timer still runs; it takes one
    // more callback to end the flash.
    EXPECT_TRUE(flasher->isTimerRunning());
    flasher->timerCallback();   // the tick after the resting colour is back stops
    EXPECT_FALSE(flasher->isTimerRunning());
    // "Pad" is the only target declared here, so the first entry is the one that flashed.
    EXPECT_FALSE(flasher->GetTargets().begin()->second.mActive);
}

TEST_F(Flashers, AColourSetMeanwhileIsLeftAndFinishRestores)
{
    // The defaults: full strength at once, then 20 ticks down.
    ComponentFlasher* flasher = BuildFlasher("", R"(<smartcomponent title="Pad" flash-type="bg-color"/>
        <smartcomponent title="Key" flash-type="bg-color" flash-color="FF00FF00"/>)");
    ASSERT_NE(flasher, nullptr) << Error();
    Flash(*flasher);
    // With no flash-color given, the pad flashes white, while the colour on the "Key" element
    // applies to that component alone.
    EXPECT_TRUE(Near(Shown("Pad"), juce::Colours::white));
    EXPECT_TRUE(Near(Shown("Key"), juce::Colour(0xFF00FF00)));
    const juce::Colour blue(0xFF0000FF);
    // The background is set directly between two ticks, behind the flasher's back. From here on
    // neither a tick nor FinishFlash may paint over it.
    Find("Key")->GetDrawable().mBackground.SetColour(blue);
    flasher->timerCallback();
    // The first of the 20 falling ticks leaves 19 / 20 of the white: the red channel is 32 + 0.95
    // * 223, about 244.
    EXPECT_TRUE(Near(Shown("Pad"), kPad.interpolatedWith(juce::Colours::white, 19.0f / 20.0f)));
    EXPECT_TRUE(Near(Shown("Key"), blue));
    // Ends the flash 19 ticks early: the timer stops and the pad gets its resting colour at once.
    boost::any_cast<std::function<void()>>(flasher->FindSlot("FinishFlash")->value)();
    EXPECT_FALSE(flasher->isTimerRunning());
    EXPECT_TRUE(Near(Shown("Pad"), kPad));
    EXPECT_TRUE(Near(Shown("Key"), blue));
}

TEST_F(Flashers, RefusedDeclarations)
{
    // Three different refusals: a component the view doesn't have, a flash-type that is not known,
    // and a known attribute that can't be flashed because it is no writable colour.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<smartcomponent title="Nobody" flash-type="bg-color"/>)", "[ComponentFlasher] Unknown component Nobody"},
        {R"(<smartcomponent title="Pad" flash-type="glow"/>)",
         "[ComponentFlasher] Unknown flash-type in component-flasher Flash: glow"},
        {R"(<smartcomponent title="Pad" flash-type="bg-image-margin-x"/>)",
         "[ComponentFlasher] Attribute bg-image-margin-x for SmartComponent Pad is not a color or is read only"},
    };
    for (const auto& [children, message] : cases)
    {
        SCOPED_TRACE(children);
        EXPECT_EQ(BuildFlasher("", children), nullptr);
        // The message is searched for inside the error text, so words around it don't matter.
        EXPECT_NE(Error().find(message), std::string::npos) << Error();
    }
}
