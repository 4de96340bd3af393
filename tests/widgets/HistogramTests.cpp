// The harmonic histogram over fake parameters: its attributes as written, the four tools as one
// edit each, the half-turn shift, restrictions, the shape slots, the grow animation, the tooltip
// and a picture.
#include "MultiPointFixture.h"

#include "jucecorvanelib/src/widgets/Histogram.h"

namespace {

// Eight bars bound to ids 100 .. 107.
class HistogramTest : public MultiPointEditor
{
protected:
    HistogramTest()
    {
        for (int i = 0; i < 8; ++i)
            mIds["H" + std::to_string(i)] = 100 + i;
    }

    std::unique_ptr<Histogram> BuildHistogram(const std::string& inAttributes, int inBars = 8)
    {
        std::string text = "<histogram " + inAttributes + ">";
        for (int i = 0; i < inBars; ++i)
            text += R"(<multiple_params param="H)" + std::to_string(i) + R"("/>)";
        mTexts.push_back(std::make_unique<std::string>(text + "</histogram>"));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        std::unique_ptr<Histogram> histogram(Histogram::Create(mDocuments.back()->first_node(), "h", mShared));
        histogram->setBounds(0, 0, 160, 100);
        mBank.mJournal.clear();
        return histogram;
    }
    float Value(int inBar) { return mBank.mValues[uint32_t(100 + inBar)]; }
    // A press at one point, a drag to another and the release.
    static void Stroke(Histogram& ioHistogram, juce::Point<float> inFrom, juce::Point<float> inTo,
                       juce::ModifierKeys inMods = {})
    {
        ioHistogram.mouseDown(Event(inFrom, inFrom, inMods));
        ioHistogram.mouseDrag(Event(inFrom, inTo, inMods));
        ioHistogram.mouseUp(Event(inFrom, inTo, inMods));
    }
};

} // namespace

TEST_F(HistogramTest, AttributesAreReadAsWritten)
{
    EXPECT_EQ(BuildHistogram(R"(bars-count="8" signed="true")")->GetDisplayed(0), 0.0f);   // unsigned
    EXPECT_EQ(BuildHistogram(R"(bars-count="8" signed="1")")->GetDisplayed(0), 0.5f);
    try
    {
        BuildHistogram("");
        ADD_FAILURE() << "sixteen bars expected";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Histogram: The number of bars is different from the number of parameters"),
                  std::string::npos);
    }
}

TEST_F(HistogramTest, ToolsEditTheBarsAsOneEditPerStroke)
{
    auto histogram = BuildHistogram(R"(bars-count="8")");
    // Line from bar 2 at the bottom to bar 6 at the top: 0, 0.25, 0.5, 0.75, 1.
    histogram->mTool = 1;
    Stroke(*histogram, {45.0f, 100.0f}, {125.0f, 0.0f});
    for (int bar = 2; bar <= 6; ++bar)
        EXPECT_FLOAT_EQ(Value(bar), 0.25f * float(bar - 2)) << bar;
    for (int bar = 2; bar <= 6; ++bar)
        EXPECT_EQ(std::count(mBank.mJournal.begin(), mBank.mJournal.end(), "begin " + std::to_string(100 + bar)), 1);
    EXPECT_EQ(mBank.mJournal.back().rfind("end", 0), 0u);
    // Draw: the bar under the mouse at the mouse's level; a position past the width is the last bar.
    histogram->mTool = 0;
    Stroke(*histogram, {300.0f, 25.0f}, {300.0f, 25.0f});
    EXPECT_FLOAT_EQ(Value(7), 0.75f);
    // Erase over bars 3 to 5; the modifier tool: Ctrl erases.
    histogram->mTool = 2;
    Stroke(*histogram, {65.0f, 0.0f}, {105.0f, 0.0f});
    EXPECT_FLOAT_EQ(Value(3), 0.0f);
    EXPECT_FLOAT_EQ(Value(5), 0.0f);
    EXPECT_FLOAT_EQ(Value(6), 1.0f);
    histogram->mTool = 4;
    Stroke(*histogram, {125.0f, 50.0f}, {125.0f, 50.0f}, juce::ModifierKeys::ctrlModifier);
    EXPECT_FLOAT_EQ(Value(6), 0.0f);
    // Scale: 10 px up multiplies every bar that is not empty by 1.1.
    histogram->mTool = 3;
    Stroke(*histogram, {10.0f, 50.0f}, {10.0f, 40.0f});
    EXPECT_FLOAT_EQ(Value(7), 0.825f);
    EXPECT_FLOAT_EQ(Value(4), 0.0f);
}

TEST_F(HistogramTest, ShiftRestrictionsAndShapes)
{
    mBank.mValues[100] = 0.25f;
    auto shifted = BuildHistogram(R"(bars-count="8" shift="0.5")");
    shifted->ParameterValueChanged(100);
    EXPECT_FLOAT_EQ(shifted->GetDisplayed(0), 0.75f);
    // A full bar whose shifted value wraps to 0 stays full.
    shifted->SetBarValue(1, 0.9f);
    EXPECT_FLOAT_EQ(Value(1), 0.4f);
    mBank.mValues[101] = 0.5f;
    shifted->ParameterValueChanged(101);
    EXPECT_FLOAT_EQ(shifted->GetDisplayed(1), 1.0f);

    auto histogram = BuildHistogram(R"(bars-count="8")");
    boost::any_cast<std::function<void(int)>>(histogram->FindSlot("SwitchRestriction")->value)(3);
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_EQ(histogram->IsLocked(bar), bar != 0 && bar != 1 && bar != 3 && bar != 7) << bar;
    histogram->SetBarValue(2, 1.0f);
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
    // The shapes write every bar, locked or not.
    boost::any_cast<std::function<void()>>(histogram->FindSlot("SawtoothHarmonics")->value)();
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_FLOAT_EQ(Value(bar), 1.0f / float(bar + 1));
    boost::any_cast<std::function<void()>>(histogram->FindSlot("TriangleHarmonics")->value)();
    EXPECT_FLOAT_EQ(Value(2), 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(Value(3), 0.0f);
    histogram->UpdateTooltip(50);
    EXPECT_EQ(histogram->GetTooltipText(), "Harmonic 3 Level: 0.111");
}

TEST_F(HistogramTest, TheBarsGrowBackToTheirValues)
{
    auto histogram = BuildHistogram(R"(bars-count="8")");
    boost::any_cast<std::function<void()>>(histogram->FindSlot("SquareHarmonics")->value)();
    int triggered = 0;
    boost::any_cast<Signal<void()>*>(histogram->FindSignal("AnimationTriggered")->value)->connect([&] { ++triggered; });
    histogram->Animate();
    EXPECT_TRUE(histogram->IsAnimating());
    EXPECT_FLOAT_EQ(histogram->GetDisplayed(0), 0.0f);
    histogram->Animate();   // running: nothing
    EXPECT_EQ(triggered, 1);
    // Half way (t = 0.5 at the sixth tick) the bars are at half their targets.
    for (int tick = 0; tick < 6; ++tick)
        histogram->timerCallback();
    EXPECT_FLOAT_EQ(histogram->GetDisplayed(0), 0.5f);
    for (int tick = 0; tick < 6 && histogram->IsAnimating(); ++tick)
        histogram->timerCallback();
    EXPECT_FALSE(histogram->IsAnimating());
    EXPECT_FLOAT_EQ(histogram->GetDisplayed(2), 1.0f / 3.0f);
}

TEST_F(HistogramTest, PictureOfTheBars)
{
    auto histogram = BuildHistogram(R"(bars-count="8" x="0" y="0" w="160" h="100" bg-color="ff1e2127" fg-color="ff4fc3f7")");
    histogram->SmartComponent::InitFromXML(mDocuments.back()->first_node(), mShared);
    histogram->setBounds(0, 0, 160, 100);
    boost::any_cast<std::function<void()>>(histogram->FindSlot("SawtoothHarmonics")->value)();
    histogram->SetRestriction(1);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*histogram), "widgets", "histogram"));
}
