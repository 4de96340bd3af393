// The multi-point envelope editors, the harmonic histogram and the voice modulator built from a GUI
// document through the element factory: each tag gives its class, bound to the parameters the
// document names.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/Histogram.h"
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/VoiceModulator.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Fixture whose parameters have ids 1 to 8, in the order of the names array; the document refers
// to them by name, so a name changed here must change in the document too.
class EnvelopeRows : public Corvane::Test::BuilderTest
{
protected:
    EnvelopeRows()
    {
        Corvane::Test::UseBuiltContent();
        const char* names[] = {"X0", "Y0", "X1", "Y1", "C0", "Count", "Start", "Sustain"};
        for (uint32_t i = 0; i < 8; ++i)
            mParams[i + 1] = {names[i], {}, 0, 0.0f};
        // Id 6 is "Count", the sixth name. Its full value of 1.0 is what the test reads back as
        // two active points in an editor declared with max-points="2".
        mParams[6].mValue = 1.0f;
    }
};

// The six parameter elements both envelope editors share. The five point parameters use their own
// name as title, while Count is bound under the title EnvelopLastActivePointIndex.
std::string PointList()
{
    std::string text;
    for (const char* name : {"X0", "Y0", "X1", "Y1", "C0"})
        text += std::string(R"(<multiple_params param=")") + name + R"(" title=")" + name + R"("/>)";
    return text + R"(<multiple_params param="Count" title="EnvelopLastActivePointIndex"/>)";
}

} // namespace

TEST_F(EnvelopeRows, EachTagBuildsItsWidget)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <multisegment title="Mseg" x="0" y="0" w="200" h="80" segment-color="FF4FC3F7" max-points="2">)" +
                      PointList() + R"(</multisegment>
        <loopablemultisegment title="Loop" x="0" y="90" w="200" h="80" segment-color="FF4FC3F7" max-points="2">)" +
                      PointList() + R"(<multiple_params param="Start" title="Loop Start"/>
          <multiple_params param="Sustain" title="Sustain Point"/></loopablemultisegment>
        <histogram title="Bars" x="210" y="0" w="100" h="80" bars-count="2">
          <multiple_params param="Y0"/><multiple_params param="Y1"/></histogram>
        <voicemodulator title="Voices" x="210" y="90" w="100" h="20" param="Count">
          <smartcomponent title="Voice1" x="0" y="0" w="20" h="20"/></voicemodulator>
      </components></gui>)"))
        << Error();
    auto* mseg = dynamic_cast<BasicMultiPointEnvelopEditor*>(Find("Mseg"));
    // Stops the test on a missing widget or another class, since the next lines dereference the
    // pointer.
    ASSERT_NE(mseg, nullptr);
    EXPECT_EQ(mseg->GetActiveCount(), 2);
    EXPECT_EQ(mseg->GetEntries().size(), 6u);
    auto* loop = dynamic_cast<LoopableMultipointEnvelopEditor*>(Find("Loop"));
    ASSERT_NE(loop, nullptr);
    // The six shared entries plus Loop Start and Sustain Point.
    EXPECT_EQ(loop->GetEntries().size(), 8u);
    EXPECT_NE(dynamic_cast<Histogram*>(Find("Bars")), nullptr);
    EXPECT_NE(dynamic_cast<VoiceModulator*>(Find("Voices")), nullptr);
}
